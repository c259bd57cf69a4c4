/*
 * Converts between text and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 up map to the code
 * point of equal value, and only the 32 bytes in between go through TabelaAlta, which is read one
 * way by CaractereAnsi and searched the other way by ByteAnsi.
 */
#include "util/Ansi.h"

#include <QList>

namespace {

// Bytes 0x80..0x9F; everything else in Windows-1252 equals Latin-1.
constexpr char16_t TabelaAlta[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

int ByteAnsi(char32_t Caractere)
{
    // ASCII and the Latin-1 upper half need no table lookup.
    if (Caractere < 0x80 || (Caractere >= 0xA0 && Caractere <= 0xFF))
        return int(Caractere);
    // The table also holds the undefined bytes' control characters, so they round-trip.
    for (int i = 0; i < 32; ++i) {
        if (TabelaAlta[i] == Caractere)
            return 0x80 + i;
    }
    // No byte exists for this character, so ParaAnsi writes '?' in its place.
    return -1;
}

QChar CaractereAnsi(unsigned char Byte)
{
    return (Byte >= 0x80 && Byte < 0xA0) ? QChar(TabelaAlta[Byte - 0x80]) : QChar(Byte);
}

QByteArray ParaAnsi(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // toUcs4 joins surrogate pairs, so a character beyond the BMP is looked up once and gives a
    // single '?', not two.
    for (const char32_t codigo : texto.toUcs4()) {
        const int byte = ByteAnsi(codigo);
        bytes.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return bytes;
}

QString DeAnsi(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char c : bytes)
        *destino++ = CaractereAnsi(static_cast<unsigned char>(c));
    return texto;
}
