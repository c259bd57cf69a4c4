/*
 * Table-driven tests pin down how FormatarNumero renders Money values and doubles through numeric
 * masks, and how FormatarDataHora renders a QDateTime through date-time masks. Each row pairs a
 * mask and an input with the exact expected text, and every loop wraps its check in SCOPED_TRACE
 * so a failure names the row. The expected strings fix a Brazilian style: dot for thousands, comma
 * for decimals, half away from zero rounding, and quoted literal text kept verbatim.
 */
#include "util/Formatacao.h"
#include "util/Money.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Money values enter as SQL text through Money::DeTextoSql, so their decimal digits reach the
// formatter exactly: "1234.565" with two decimals rounds half away from zero to "1.234,57".
// Sections split by ';' choose the positive, negative and zero formats. The zero section also
// takes values that round to zero, like 0.001. An empty negative section falls back to the
// positive one with a minus sign. The last rows are the signed 64-bit bounds divided by 10,000.
TEST(FormatacaoTest, MascarasNumericasComMoney)
{
    const struct
    {
        const char16_t* mascara;
        const char16_t* valor; // database text
        const char* esperado;
    } casos[] = {
        { u",0.00", u"1234.5", "1.234,50" },
        { u",0.000", u"2", "2,000" },
        { u"R$ ,0.00", u"3", "R$ 3,00" },
        { u"R$ ,0.00", u"-3", "-R$ 3,00" },
        { u"0", u"2.5", "3" },
        { u"0", u"-2.5", "-3" },
        { u"#,##0.00", u"-1234.5", "-1.234,50" },
        { u",0.00", u"1234.565", "1.234,57" },
        { u",0.00", u"999.995", "1.000,00" },
        { u",0.00", u"-0.004", "0,00" }, // rounds to zero: no minus sign
        { u",0.00", u"0", "0,00" },
        { u",0.###", u"1", "1" },
        { u",0.###", u"1.25", "1,25" },
        { u",0.0##", u"1.2", "1,2" },
        { u"0.##", u"2.999", "3" },
        { u"#.##", u"0.5", ",5" },
        { u"#", u"0", "" },
        { u"000", u"7", "007" },
        { u",0", u"1234567", "1.234.567" },
        { u"0", u"1234567", "1234567" },
        { u",0.000000", u"1.5", "1,500000" },
        { u"'Total: ',0.00", u"1234.5", "Total: 1.234,50" },
        { u"\"R$\" 0.00 \"un.\"", u"4", "R$ 4,00 un." },
        { u"0.00;(0.00)", u"-5", "(5,00)" },
        { u"0.00;(0.00)", u"5", "5,00" },
        { u"0.00;(0.00);\"zero\"", u"0", "zero" },
        { u"0.00;(0.00);\"zero\"", u"0.001", "zero" },
        { u"0.00;;\"zero\"", u"-1", "-1,00" },
        { u"'a;b' 0", u"1", "a;b 1" },
        { u",0.0000", u"922337203685477.5807", "922.337.203.685.477,5807" },
        { u",0", u"-922337203685477.5808", "-922.337.203.685.478" },
        { u"", u"-1234.5", "-1234,5" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(
            QString::fromUtf16(c.mascara).toStdString() + " | " + QString::fromUtf16(c.valor).toStdString());
        EXPECT_EQ(FormatarNumero(c.mascara, *Money::DeTextoSql(c.valor)), QString::fromUtf8(c.esperado));
    }
}

// Doubles format as their shortest decimal reading, not their exact binary value: 0.1 + 0.2 gives
// "0,30", 1e20 keeps all 21 digits with separators, and 1e-7 rounds to zeros.
TEST(FormatacaoTest, MascarasNumericasComDoubleSemErroBinario)
{
    const struct
    {
        const char16_t* mascara;
        double valor;
        const char* esperado;
    } casos[] = {
        { u",0.00", 1.005, "1,01" }, // 1.00499999... in binary; the value meant is 1.005
        { u",0.00", 1234.5, "1.234,50" },
        { u"0", -2.5, "-3" },
        { u",0", 1e20, "100.000.000.000.000.000.000" },
        { u"0.0000", 1e-7, "0,0000" },
        { u",0.00", 0.1 + 0.2, "0,30" },
        { u"", 2.5, "2,5" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.mascara).toStdString());
        EXPECT_EQ(FormatarNumero(c.mascara, c.valor), QString::fromUtf8(c.esperado));
    }
    // NaN and negative infinity ignore the mask and come out as the fixed words "NAN" and "-INF".
    EXPECT_EQ(FormatarNumero(u",0.00", std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(FormatarNumero(u",0.00", -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

// One fixed timestamp, 2026-03-05 07:09:04.012, runs through every mask. "m" means month unless it
// follows an hour token, while "n" is always minutes. "zzz" pads milliseconds to three digits, and
// an empty mask prints date and time.
TEST(FormatacaoTest, MascarasDeDataHora)
{
    const QDateTime valor(QDate(2026, 3, 5), QTime(7, 9, 4, 12));
    const struct
    {
        const char16_t* mascara;
        const char* esperado;
    } casos[] = {
        { u"dd/mm/yyyy hh:nn", "05/03/2026 07:09" },
        { u"d/m/yy", "5/3/26" },
        { u"DD/MM/YYYY", "05/03/2026" },
        { u"hh:mm", "07:09" }, // "m" after an hour is minutes
        { u"hh:mm dd/mm", "07:09 05/03" },
        { u"h:n:s", "7:9:4" },
        { u"hh:nn:ss.zzz", "07:09:04.012" },
        { u"dd/mm/yyyy 'às' hh:nn", "05/03/2026 às 07:09" },
        { u"\"Data:\" dd-mm", "Data: 05-03" },
        { u"yyyymmdd", "20260305" },
        { u"dd mmm yyyy", "05 Mar 2026" },
        { u"", "05/03/2026 07:09:04" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.mascara).toStdString());
        EXPECT_EQ(FormatarDataHora(c.mascara, valor), QString::fromUtf8(c.esperado));
    }
    // With an empty mask a midnight time is left out and only the date is printed, while an
    // invalid QDateTime gives an empty string.
    EXPECT_EQ(FormatarDataHora(u"", QDateTime(QDate(2026, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2026"));
    EXPECT_EQ(FormatarDataHora(u"dd/mm/yyyy", QDateTime()), QString());
    // "mmm" uses Portuguese month abbreviations, as February shows.
    EXPECT_EQ(FormatarDataHora(u"mmm", QDateTime(QDate(2026, 2, 1), QTime())), QStringLiteral("Fev"));
}

} // namespace
