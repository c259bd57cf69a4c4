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

char ByteAnsi(uint codigo)
{
    if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF))
        return static_cast<char>(codigo);
    for (int i = 0; i < 32; ++i) {
        if (TabelaAlta[i] == codigo)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray ParaAnsi(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const uint codigo : texto.toUcs4())
        bytes.append(ByteAnsi(codigo));
    return bytes;
}

QString DeAnsi(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *destino++ = (b >= 0x80 && b < 0xA0) ? QChar(TabelaAlta[b - 0x80]) : QChar(b);
    }
    return texto;
}
