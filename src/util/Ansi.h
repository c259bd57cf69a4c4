#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// Windows-1252, the code page of the legacy files and of the password scrambling.
/// Qt's own converters do not offer it, hence these two functions.

/// One byte per character; a character with no Windows-1252 byte becomes '?'.
QByteArray ParaAnsi(QStringView texto);

/// The Windows-1252 byte of a character, or -1 when the code page has none (the control
/// characters of the five undefined bytes give those bytes back).
int ByteAnsi(char32_t Caractere);
/// The character of one Windows-1252 byte (as DeAnsi reads it).
QChar CaractereAnsi(unsigned char Byte);

/// One character per byte. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
/// 0x90, 0x9D) map to the control characters of the same value, so every byte round-trips.
QString DeAnsi(QByteArrayView bytes);
