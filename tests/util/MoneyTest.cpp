/*
 * Tests Money, a fixed-point amount kept as a signed 64-bit raw count of ten-thousandths. So
 * Money::DeBruto(12345600) is 1.234,56, and the range runs from -922.337.203.685.477,5808 to
 * 922.337.203.685.477,5807. Amounts come in from Brazilian text, SQL text, doubles, integers and
 * QVariant, and go out as SQL text, formatted text, double and QVariant. Arithmetic works on the
 * raw integers, and each rounding shown goes half away from zero. The text parsers return an empty
 * optional on bad input, while the other conversions and the arithmetic throw ERangeError or
 * EConvertError.
 */
#include "util/Money.h"
#include "util/Excecoes.h"

#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

// Builds a Money straight from its raw ten-thousandths, so M(25000) is 2,5.
Money M(qint64 bruto)
{
    return Money::DeBruto(bruto);
}

// One parse case: the input text, and the expected raw count or nullopt when the parser must
// refuse it.
struct CasoTexto
{
    const char16_t* texto;
    std::optional<qint64> bruto;
};

TEST(MoneyTest, DeTextoBrasileiroLeDigitacaoDoUsuario)
{
    // The R$ mark may stand before or after the sign, blanks at the ends are dropped, and either
    // side of the comma may be empty. The largest accepted text is exactly Maximo, and one
    // ten-thousandth more is refused rather than wrapped.
    const CasoTexto casos[] = {
        { u"1.234,56", 12345600 },
        { u"-0,5", -5000 },
        { u"R$ 10,00", 100000 },
        { u"  R$ -3,5 ", -35000 },
        { u"-R$ 3,5", -35000 },
        { u"+7", 70000 },
        { u",5", 5000 },
        { u"12,", 120000 },
        { u"1.5", 150000 }, // "." is always a thousands separator
        { u"1.000.000", 10000000000 },
        { u"1,23455", 12346 }, // half away from zero at the fifth decimal
        { u"-1,23455", -12346 },
        { u"0,00004", 0 },
        { u"-0,00004", 0 },
        { u"922.337.203.685.477,5807", Maximo },
        { u"-922.337.203.685.477,5808", Minimo },
        { u"922.337.203.685.477,5808", std::nullopt },
        { u"99999999999999999999", std::nullopt },
        { u"", std::nullopt },
        { u"   ", std::nullopt },
        { u"R$", std::nullopt },
        { u"-", std::nullopt },
        { u"abc", std::nullopt },
        { u"12a", std::nullopt },
        { u"1,2,3", std::nullopt },
        { u"1,2.3", std::nullopt },
        { u"1 000", std::nullopt },
        { u"--1", std::nullopt },
        { u"1e3", std::nullopt },
        { u"US$ 10", std::nullopt },
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        const std::optional<Money> m = Money::DeTextoBrasileiro(QStringView(c.texto));
        // If presence differs, ASSERT ends the test, so *c.bruto is read only when both optionals
        // hold a value.
        ASSERT_EQ(m.has_value(), c.bruto.has_value());
        if (m) {
            EXPECT_EQ(m->Bruto(), *c.bruto);
        }
    }
}

// SQL form takes '.' as the decimal point and allows an exponent, but no thousands separator or
// currency mark. For example "1.5E-2" is 0,015 = 150 raw, and "5e-5" is exactly half a
// ten-thousandth, so it rounds up to 1. A zero mantissa stays zero whatever the exponent.
TEST(MoneyTest, DeTextoSqlLeFormaDoBanco)
{
    const CasoTexto casos[] = {
        { u"-1234.56", -12345600 },
        { u"1234.5600", 12345600 },
        { u"0", 0 },
        { u".5", 5000 },
        { u"5.", 50000 },
        { u"+2", 20000 },
        { u"1.23455", 12346 },
        { u"-1.23454", -12345 },
        { u"1e3", 10000000 },
        { u"1.5E-2", 150 },
        { u"-2.5e+1", -250000 },
        { u"1e-5", 0 },
        { u"5e-5", 1 },
        { u"0e999999999", 0 },
        { u"922337203685477.5807", Maximo },
        { u"-922337203685477.5808", Minimo },
        { u"922337203685478", std::nullopt },
        { u"1e16", std::nullopt },
        { u"", std::nullopt },
        { u"1,5", std::nullopt },
        { u"1.234,5", std::nullopt },
        { u"abc", std::nullopt },
        { u"1e", std::nullopt },
        { u"1.2.3", std::nullopt },
        { u".", std::nullopt },
        { u"R$ 1", std::nullopt },
    };
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        const std::optional<Money> m = Money::DeTextoSql(QStringView(c.texto));
        ASSERT_EQ(m.has_value(), c.bruto.has_value());
        if (m) {
            EXPECT_EQ(m->Bruto(), *c.bruto);
        }
    }
}

// DeDouble rounds to four places the decimal the double was written as. 0.1 + 0.2 gives exactly
// 3000 raw. NaN, infinities and values beyond the raw range throw; 1e15 fails because 1e19 raw
// exceeds about 9.22e18.
TEST(MoneyTest, DeDoubleArredondaODecimalPretendido)
{
    const struct
    {
        double valor;
        qint64 bruto;
    } casos[] = {
        { 10.129, 101290 },
        { -10.129, -101290 },
        // 1.00005 * 10000 is 10000.4999... in binary; the value meant is a half.
        { 1.00005, 10001 },
        { -1.00005, -10001 },
        { 0.1 + 0.2, 3000 },
        { 0.00004, 0 },
        { 123456789.12345, 1234567891235 },
        { 1e-300, 0 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(Money::DeDouble(c.valor).Bruto(), c.bruto);
    }
    for (double invalido :
        { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), 1e15, -1e300 }) {
        SCOPED_TRACE(invalido);
        EXPECT_THROW(Money::DeDouble(invalido), ERangeError);
    }
}

TEST(MoneyTest, DeVariantAceitaValoresDeCampoERecusaOResto)
{
    // Null variants and blank text count as zero, and integers are whole units, so 5 equals
    // DeInteiro(5). Text is read in SQL form: "12.5" gives 125000 raw.
    EXPECT_TRUE(Money::DeVariant(QVariant()).EhZero());
    EXPECT_TRUE(Money::DeVariant(QVariant(QMetaType::fromType<double>())).EhZero());
    EXPECT_TRUE(Money::DeVariant(QString()).EhZero());
    EXPECT_TRUE(Money::DeVariant(QStringLiteral("  ")).EhZero());
    EXPECT_EQ(Money::DeVariant(5), Money::DeInteiro(5));
    EXPECT_EQ(Money::DeVariant(qlonglong(-7)), Money::DeInteiro(-7));
    EXPECT_EQ(Money::DeVariant(5u), Money::DeInteiro(5));
    EXPECT_EQ(Money::DeVariant(2.5), M(25000));
    EXPECT_EQ(Money::DeVariant(QStringLiteral("12.5")), M(125000));
    EXPECT_EQ(Money::DeVariant(QByteArray("-0.01")), M(-100));
    EXPECT_EQ(Money::DeVariant(M(123).ParaVariant()), M(123));

    // Unreadable text such as "12,5", booleans and dates throw EConvertError. Numbers out of range
    // throw ERangeError instead; 1e15 whole units would need 1e19 raw.
    EXPECT_THROW(Money::DeVariant(QStringLiteral("abc")), EConvertError);
    EXPECT_THROW(Money::DeVariant(QStringLiteral("12,5")), EConvertError);
    EXPECT_THROW(Money::DeVariant(true), EConvertError);
    EXPECT_THROW(Money::DeVariant(QDate(2026, 3, 5)), EConvertError);
    EXPECT_THROW(Money::DeVariant(std::numeric_limits<qulonglong>::max()), ERangeError);
    EXPECT_THROW(Money::DeVariant(qlonglong(1e15)), ERangeError);
}

TEST(MoneyTest, TextoSqlEFormatacaoBrasileira)
{
    // Each result here has four decimals and a leading zero, and Minimo's text reads back through
    // DeTextoSql without overflow.
    EXPECT_EQ(M(-12345600).ParaTextoSql(), QStringLiteral("-1234.5600"));
    EXPECT_EQ(M(0).ParaTextoSql(), QStringLiteral("0.0000"));
    EXPECT_EQ(M(-5000).ParaTextoSql(), QStringLiteral("-0.5000"));
    EXPECT_EQ(M(7).ParaTextoSql(), QStringLiteral("0.0007"));
    EXPECT_EQ(M(Minimo).ParaTextoSql(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Money::DeTextoSql(M(Minimo).ParaTextoSql()), M(Minimo));

    // Formatar rounds half away from zero and groups thousands with '.'. 9999950 is 999,9950,
    // which carries to 1.000,00, and -10 is -0,0010, which shows as 0,00. Maximo at zero places
    // prints ...478, whereas Arredondado(0) on it throws.
    const struct
    {
        qint64 bruto;
        int casas;
        const char* esperado;
    } casos[] = {
        { 12345650, 2, "1.234,57" },
        { -12345650, 2, "-1.234,57" },
        { 12345649, 2, "1.234,56" },
        { 9999950, 2, "1.000,00" },
        { 12345678000, 2, "1.234.567,80" },
        { 12345678000, 0, "1.234.568" },
        { 1234, 4, "0,1234" },
        { 1234, 3, "0,123" },
        { -10, 2, "0,00" }, // rounds to zero: no sign
        { -50, 2, "-0,01" },
        { 0, 2, "0,00" },
        { Maximo, 4, "922.337.203.685.477,5807" },
        { Maximo, 0, "922.337.203.685.478" },
        { Minimo, 2, "-922.337.203.685.477,58" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bruto);
        EXPECT_EQ(M(c.bruto).Formatar(c.casas), QString::fromUtf8(c.esperado));
    }
    // With no argument two places are used, so 1,2345 shows as 1,23. Five or -1 places throw.
    EXPECT_EQ(M(12345).Formatar(), QStringLiteral("1,23"));
    EXPECT_THROW(M(1).Formatar(5), ERangeError);
    EXPECT_THROW(M(1).Formatar(-1), ERangeError);
}

// Truncado drops digits toward zero and Arredondado rounds half away from zero; casas is how many
// of the four decimals are kept. So 101290 (10,129) at two places gives 10,12 and 10,13. Minimo
// ends in 5808, and both cut it to ...5800, which is Minimo + 8.
TEST(MoneyTest, TruncadoCortaParaZeroEArredondadoAfastaDoZero)
{
    const struct
    {
        qint64 bruto;
        int casas;
        qint64 truncado;
        qint64 arredondado;
    } casos[] = {
        { 101290, 2, 101200, 101300 },
        { -101290, 2, -101200, -101300 },
        { 101249, 2, 101200, 101200 },
        { 101250, 2, 101200, 101300 },
        { -101250, 2, -101200, -101300 },
        { 15000, 0, 10000, 20000 },
        { -15000, 0, -10000, -20000 },
        { 14999, 0, 10000, 10000 },
        { 12345, 4, 12345, 12345 },
        { 12345, 3, 12340, 12350 },
        { Minimo, 2, Minimo + 8, Minimo + 8 },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bruto << " / " << c.casas);
        EXPECT_EQ(M(c.bruto).Truncado(c.casas).Bruto(), c.truncado);
        EXPECT_EQ(M(c.bruto).Arredondado(c.casas).Bruto(), c.arredondado);
    }
    EXPECT_THROW(M(Maximo).Arredondado(0), ERangeError); // ...5807 rounds up past the maximum
    EXPECT_THROW(M(1).Truncado(5), ERangeError);
    EXPECT_THROW(M(1).Arredondado(-1), ERangeError);
}

// Adding 0,1 ten times is exact here, unlike with double, and 100 - 33,33 - 66,67 is exactly zero.
// ParteInteira cuts toward zero, so -1,9999 gives -1.
TEST(MoneyTest, SomasFicamExatas)
{
    double somaDouble = 0;
    Money soma;
    const Money dezCentavos = *Money::DeTextoSql(u"0.1");
    for (int i = 0; i < 10; ++i) {
        somaDouble += 0.1;
        soma += dezCentavos;
    }
    ASSERT_NE(somaDouble, 1.0); // the reason Money exists
    EXPECT_EQ(soma, Money::DeInteiro(1));

    Money saldo = Money::DeInteiro(100);
    saldo -= *Money::DeTextoBrasileiro(u"33,33");
    EXPECT_EQ(saldo - *Money::DeTextoBrasileiro(u"66,67"), Money());
    EXPECT_EQ(-M(5) + M(3), M(-2));
    EXPECT_EQ(M(-5).Absoluto(), M(5));
    EXPECT_EQ(M(25000) * 3, M(75000));
    EXPECT_EQ(M(10000).ParteInteira(), 1);
    EXPECT_EQ(M(-19999).ParteInteira(), -1);
    EXPECT_DOUBLE_EQ(M(-12345).ParaDouble(), -1.2345);
    EXPECT_LT(M(-1), M(0));
}

// Both operands are amounts and the result is rounded to four places half away from zero. For
// example 100 / 0,15 = 666,66666... gives 666,6667.
TEST(MoneyTest, MultiplicadoEDivididoArredondamAQuatroCasas)
{
    const struct
    {
        const char16_t* a;
        const char16_t* b;
        const char16_t* produto;
        const char16_t* quociente;
    } casos[] = {
        { u"2.5", u"3.3333", u"8.3333", u"0.75" }, // 8.33325 and 0.750007... rounded
        { u"-2.5", u"3.3333", u"-8.3333", u"-0.75" }, { u"100", u"0.15", u"15", u"666.6667" },
        { u"10", u"3", u"30", u"3.3333" }, { u"20", u"-3", u"-60", u"-6.6667" },
        { u"0.0001", u"0.5", u"0.0001", u"0.0002" }, // 0.00005 rounds up; 0.0002 exact
        { u"-0.0001", u"0.4", u"0", u"-0.0003" }, // -0.00004 rounds to zero; -0.00025 away
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " " + QString::fromUtf16(c.b).toStdString());
        const Money a = *Money::DeTextoSql(c.a);
        const Money b = *Money::DeTextoSql(c.b);
        EXPECT_EQ(a.Multiplicado(b), *Money::DeTextoSql(c.produto));
        EXPECT_EQ(a.Dividido(b), *Money::DeTextoSql(c.quociente));
    }
    // Intermediate products beyond 64 bits still give the right result.
    EXPECT_EQ(M(Maximo).Multiplicado(Money::DeInteiro(1)), M(Maximo));
    EXPECT_EQ(M(Maximo).Dividido(Money::DeInteiro(1)), M(Maximo));
    // Dividing by a zero amount throws ERangeError.
    EXPECT_THROW(M(1).Dividido(Money()), ERangeError);
}

// -maximo succeeds but -minimo fails, since the negative side holds one more raw value.
// maximo.Dividido(M(1)) divides by 0,0001, which multiplies the amount by 10000 and overflows.
TEST(MoneyTest, EstouroLevantaERangeError)
{
    const Money maximo = M(Maximo);
    const Money minimo = M(Minimo);
    EXPECT_THROW(maximo + M(1), ERangeError);
    EXPECT_THROW(minimo - M(1), ERangeError);
    EXPECT_THROW(-minimo, ERangeError);
    EXPECT_THROW(minimo.Absoluto(), ERangeError);
    EXPECT_THROW(maximo * 2, ERangeError);
    EXPECT_THROW(minimo * -1, ERangeError);
    EXPECT_THROW(Money::DeInteiro(Maximo / 1000), ERangeError);
    EXPECT_THROW(maximo.Multiplicado(Money::DeInteiro(2)), ERangeError);
    EXPECT_THROW(maximo.Dividido(M(1)), ERangeError);
    Money m = maximo;
    EXPECT_THROW(m += M(1), ERangeError);
    EXPECT_EQ(m, maximo); // a failed operation leaves the value alone
    EXPECT_THROW(m -= M(-1), ERangeError);
    EXPECT_NO_THROW(-maximo);
    EXPECT_EQ(maximo + minimo, M(-1));
}

// ParaVariant stores the Money type itself, and QVariant equality compares the amounts. Converting
// to QString yields SQL text, which DeVariant reads back to the same amount.
TEST(MoneyTest, QVariantIdaEVolta)
{
    const Money m = *Money::DeTextoBrasileiro(u"1.234,5");
    const QVariant v = m.ParaVariant();
    EXPECT_EQ(v.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(v.value<Money>(), m);
    EXPECT_EQ(QVariant::fromValue(m), v);
    EXPECT_NE(QVariant::fromValue(M(1)), v);
    EXPECT_TRUE(v.canConvert<QString>());
    EXPECT_EQ(v.toString(), QStringLiteral("1234.5000"));
    EXPECT_DOUBLE_EQ(v.toDouble(), 1234.5);
    EXPECT_EQ(Money::DeVariant(v.toString()), m);
    const QVariant copia = v;
    EXPECT_EQ(Money::DeVariant(copia), m);
}

} // namespace
