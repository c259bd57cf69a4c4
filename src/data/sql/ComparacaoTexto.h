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

/// A LIKE pattern ("%", "_", `escape` for a literal next character; null: none) as an
/// equivalent POSIX regular expression in which every letter stands for all the letters that
/// fold to it ("jose%" -> "^[jJ][oòóôõöOÒÓÔÕÖ][sS][eèéêëEÈÉÊË]"). PostgreSQL matches a column
/// against it without folding the column on every row.
QString ExpressaoRegular(const QString& padrao, QChar escape);

} // namespace ComparacaoTexto
