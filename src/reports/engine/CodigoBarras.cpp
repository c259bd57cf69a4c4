/*
 * Encodes text as barcode module widths. Code128 picks set C or B, maps each digit pair or
 * character to a value, appends the mod-103 check and the stop, and expands each value's pattern
 * into widths. Ean13 validates or adds the check digit, then builds a bar/space bit string from
 * guard patterns and per-digit codes, which Corridas turns into run widths.
 */
#include "reports/engine/CodigoBarras.h"

#include <QStringList>

namespace CodigoBarras {

namespace {

// Widths of bar, space, bar, space, bar, space for each Code 128 value; 106 is the stop.
const char* const Padroes128[] = { "212222", "222122", "222221", "121223", "121322", "131222", "122213",
    "122312", "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",
    "123221", "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321", "112313",
    "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321",
    "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", "331121",
    "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124", "121421",
    "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212",
    "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311",
    "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112" };

constexpr int InicioB = 104;
constexpr int InicioC = 105;
constexpr int Parada = 106;

const char* const CodigosL[] = { "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111",
    "0111011", "0110111", "0001011" };
const char* const CodigosG[] = { "0100111", "0110011", "0011011", "0100001", "0011101", "0111001", "0000101",
    "0010001", "0001001", "0010111" };
// Indexed by the first EAN-13 digit, which has no bars of its own: letter i says whether left
// digit i+1 uses an L or a G code.
const char* const Paridades[]
    = { "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL" };

bool SoDigitos(const QString& texto)
{
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // An empty text does not count as all digits, so it never takes set C or passes as EAN-13.
    return !texto.isEmpty();
}

/// Run lengths of a string of '1' (bar) and '0' (space) modules starting with a bar.
QList<int> Corridas(const QString& bits)
{
    QList<int> modulos;
    // Each pass consumes one run of equal characters; "1011" gives 1, 1, 2.
    for (qsizetype i = 0; i < bits.size();) {
        qsizetype j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        modulos.append(int(j - i));
        i = j;
    }
    return modulos;
}

} // namespace

std::optional<TBarras> Code128(const QString& texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    QList<int> valores;
    // Set C needs at least four digits in an even count. "1234" becomes values 105, 12, 34, while
    // "12" or "123" go to set B.
    if (SoDigitos(texto) && texto.size() % 2 == 0 && texto.size() >= 4) {
        valores.append(InicioC);
        for (qsizetype i = 0; i < texto.size(); i += 2)
            valores.append(texto.mid(i, 2).toInt());
    } else {
        valores.append(InicioB);
        for (QChar c : texto) {
            if (c.unicode() < 32 || c.unicode() > 126)
                return std::nullopt;
            // A set B value is the character code minus 32, so 'A' (65) becomes 33.
            valores.append(c.unicode() - 32);
        }
    }
    // The check value is the start value plus each later value times its position, mod 103. For
    // "1234": 105 + 1×12 + 2×34 = 185, and 185 % 103 = 82.
    int soma = valores[0];
    for (qsizetype i = 1; i < valores.size(); ++i)
        soma += int(i) * valores[i];
    valores.append(soma % 103);
    valores.append(Parada);
    TBarras barras;
    for (int v : valores) {
        for (const char* p = Padroes128[v]; *p; ++p)
            barras.Modulos.append(*p - '0');
    }
    barras.Legenda = texto;
    return barras;
}

int DigitoEan13(const QString& dozeDigitos)
{
    // Weights alternate 1, 3 from the first digit. This reads exactly the first 12 characters,
    // which must exist and be digits. For 123456789012 the sum is 92, so the digit is (10 − 2) %
    // 10 = 8.
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (dozeDigitos[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - soma % 10) % 10;
}

std::optional<TBarras> Ean13(const QString& texto)
{
    if (!SoDigitos(texto) || (texto.size() != 12 && texto.size() != 13))
        return std::nullopt;
    const int digito = DigitoEan13(texto);
    // A 13-digit text whose last digit disagrees with the computed one is refused rather than
    // corrected.
    if (texto.size() == 13 && texto[12].unicode() - '0' != digito)
        return std::nullopt;
    const QString completo = texto.left(12) + QString::number(digito);
    const char* paridade = Paridades[completo[0].unicode() - '0'];
    // 3 start guard + 42 left + 5 centre + 42 right + 3 end guard bits make 95 modules; the right
    // half uses the L codes with every bit inverted.
    QString bits = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i) {
        const int d = completo[i].unicode() - '0';
        bits += QLatin1String(paridade[i - 1] == 'L' ? CodigosL[d] : CodigosG[d]);
    }
    bits += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i) {
        QString r = QLatin1String(CodigosL[completo[i].unicode() - '0']);
        for (QChar& c : r)
            c = c == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        bits += r;
    }
    bits += QStringLiteral("101");
    return TBarras { Corridas(bits), completo };
}

} // namespace CodigoBarras
