#pragma once

#include <QString>

/// How LIKE compares text on both engines: without letter case and without the accents of
/// the Latin letters (the classic server's collation), so that "jose" finds "José".
namespace ComparacaoTexto {

/// The accented Latin letters folded (upper and lower case) and, at the same positions, the
/// plain lower-case letters they become. PostgreSQL applies them with translate(); SQLite's
/// LIKE uses the same pairs, so both engines agree on every letter of the list.
const QString& LetrasAcentuadas();
const QString& LetrasSemAcento();

/// One character as LIKE compares it: the plain letter for an accented Latin one, otherwise
/// its case-folded form.
char32_t Dobrar(char32_t caractere);

} // namespace ComparacaoTexto
