/*
 * Tests the value helpers CompararValores, TextoDoValor and ValorComecaCom, the LIKE matcher
 * TPadraoLike, and TFiltroExpressao compilation and evaluation. Comparisons are checked in both
 * argument orders, so each result has to be antisymmetric. The filter fixture compiles each
 * expression with a resolver that maps column names to indexes in a fixed table of rows.
 * Selecionar then evaluates the filter with a reader for each row and returns the indexes of the
 * rows it accepts.
 */
#include "data/TFiltroExpressao.h"
#include "data/ComparacaoValores.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Money from raw units. The tests equate Dinheiro(10000) with 1, so Dinheiro(125000) is 12.5.
QVariant Dinheiro(qint64 bruto)
{
    return QVariant::fromValue(Money::DeBruto(bruto));
}

// Reduces a comparison to -1, 0 or 1, because only the sign of CompararValores is checked.
int Sinal(int n)
{
    return int(n > 0) - int(n < 0);
}

// Type name plus the value's text, for trace messages. A variant with no type prints as "null".
std::string Descrever(const QVariant& v)
{
    return (QString::fromUtf8(v.typeName() ? v.typeName() : "null") + u'(' + TextoDoValor(v) + u')')
        .toStdString();
}

// ---- comparison ---------------------------------------------------------------------------------

// Every value is strictly greater than the one before it, whatever the two types: the
// comparison must give one total order across integers, doubles, Money and bool.
TEST(ComparacaoValores, NumerosFormamUmaOrdemTotalEntreTipos)
{
    constexpr qint64 maximo = std::numeric_limits<qint64>::max();
    constexpr qint64 minimo = std::numeric_limits<qint64>::min();
    // Checking every ordered pair proves one consistent order across all these types. A null comes
    // first, then NaN before any number. false and true count as 0 and 1, so false sits between
    // -2.4 and Dinheiro(1), which is 0.0001. 2^53 and 2^53+1 are the same as doubles, so they are
    // told apart only by exact integer comparison. Unsigned values above the qint64 maximum and
    // 1e20 must still rank above qint64's maximum.
    const std::vector<QVariant> crescentes = {
        QVariant(),
        QVariant(std::nan("")),
        QVariant(-1e300),
        QVariant(qlonglong(-1'000'000'000'000'000)),
        Dinheiro(minimo),
        QVariant(-3),
        Dinheiro(-25000),
        QVariant(-2.4),
        QVariant(false),
        Dinheiro(1),
        QVariant(0.5f),
        QVariant(true),
        Dinheiro(10001),
        QVariant(1.5),
        QVariant(uint(2)),
        Dinheiro(maximo),
        QVariant(qlonglong(9007199254740992)), // 2^53: the next two differ only beyond double
        QVariant(qlonglong(9007199254740993)),
        QVariant(9007199254740994.0),
        QVariant(qlonglong(maximo)),
        QVariant(qulonglong(9223372036854775808ULL)),
        QVariant(std::numeric_limits<qulonglong>::max()),
        QVariant(1e20),
    };
    for (size_t i = 0; i < crescentes.size(); ++i) {
        for (size_t j = 0; j < crescentes.size(); ++j) {
            SCOPED_TRACE(Descrever(crescentes[i]) + " x " + Descrever(crescentes[j]));
            const int esperado = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(Sinal(CompararValores(crescentes[i], crescentes[j])), esperado);
        }
    }
}

TEST(ComparacaoValores, MesmoValorEmTiposDiferentesEhIgual)
{
    // Every entry stands for one: integer and floating types, true, Money of 10000 raw, and text
    // such as "1,0" with a comma decimal or " 1.0000 " with spaces.
    const std::vector<QVariant> uns = {
        QVariant(1),
        QVariant(qlonglong(1)),
        QVariant(uint(1)),
        QVariant(qulonglong(1)),
        QVariant(short(1)),
        QVariant(true),
        QVariant(1.0),
        QVariant(1.0f),
        Dinheiro(10000),
        QVariant(u"1"_qs),
        QVariant(u"1,0"_qs),
        QVariant(u" 1.0000 "_qs),
    };
    for (const QVariant& a : uns)
        for (const QVariant& b : uns) {
            // Two texts are compared as strings, where "1" and "1,0" differ, so those pairs are
            // skipped.
            if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
                continue; // two texts compare as text
            SCOPED_TRACE(Descrever(a) + " x " + Descrever(b));
            EXPECT_EQ(CompararValores(a, b), 0);
        }
}

struct CasoComparacao
{
    QVariant a;
    QVariant b;
    int esperado;
    // Only text and byte comparisons look at case sensitivity; the default is case-sensitive.
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};

TEST(ComparacaoValores, CasosEntreTipos)
{
    const QDate dia(2024, 1, 5);
    const QDateTime meiaNoite(dia, QTime(0, 0));
    // Worked cases. Dinheiro(125000) is 12.5 and so above 12. Dinheiro(-1) is -0.0001, which is
    // below 0 but above -1. The qint64 minimum as Money is -922337203685477.5808, which lies
    // between the two integers given. Text is read as a number only when the other side is numeric
    // and the text parses, so "abc" and "1.234,5" are compared as text with the number's text. A
    // date equals the same day at midnight, and "31/02/2024", not being a real date, is compared
    // as text.
    const CasoComparacao casos[] = {
        // nulls: before everything, equal only to null
        { QVariant(), QVariant(QMetaType::fromType<int>()), 0 },
        { QVariant(QMetaType::fromType<QString>()), QVariant(u""_qs), -1 },
        { QVariant(), QVariant(0), -1 },
        { QVariant(QDate()), QVariant(), 0 },
        { QVariant(QDateTime()), QVariant(meiaNoite), -1 },
        // Money against integers and doubles, without overflow at the extremes
        { Dinheiro(125000), QVariant(12), 1 },
        { Dinheiro(-1), QVariant(0), -1 },
        { Dinheiro(-1), QVariant(-1), 1 },
        { Dinheiro(1000), QVariant(0.1), 0 },
        { Dinheiro(1000), QVariant(0.1000001), -1 },
        { Dinheiro(std::numeric_limits<qint64>::min()), QVariant(qlonglong(-922337203685478)), 1 },
        { Dinheiro(std::numeric_limits<qint64>::min()), QVariant(qlonglong(-922337203685477)), -1 },
        // integers against doubles, exactly
        { QVariant(-3), QVariant(-3.5), 1 },
        { QVariant(3), QVariant(3.5), -1 },
        { QVariant(qlonglong(std::numeric_limits<qint64>::max())), QVariant(0x1p63), -1 },
        { QVariant(qulonglong(9223372036854775808ULL)), QVariant(0x1p63), 0 },
        // text read as a number when the other side is one
        { QVariant(u"10"_qs), QVariant(9), 1 },
        { QVariant(u"12,5"_qs), Dinheiro(125000), 0 },
        { QVariant(u"-0.5"_qs), QVariant(0), -1 },
        { QVariant(u"1e3"_qs), QVariant(1000), 0 },
        { QVariant(u"99999999999999999999"_qs), QVariant(qlonglong(1)), 1 },
        { QVariant(u"TRUE"_qs), QVariant(true), 0 },
        { QVariant(u"abc"_qs), QVariant(5), 1 }, // not a number: "abc" against "5"
        { QVariant(u"1.234,5"_qs), QVariant(2), -1 }, // not a number either: "1.234,5" < "2"
        // dates, date-times, times and their text forms
        { QVariant(dia), QVariant(meiaNoite), 0 },
        { QVariant(dia), QVariant(QDateTime(dia, QTime(8, 0))), -1 },
        { QVariant(dia.addDays(1)), QVariant(QDateTime(dia, QTime(23, 59, 59))), 1 },
        { QVariant(u"05/01/2024"_qs), QVariant(dia), 0 },
        { QVariant(u"5/1/2024"_qs), QVariant(dia), 0 },
        { QVariant(u"2024-01-05"_qs), QVariant(meiaNoite), 0 },
        { QVariant(u"04/01/2024"_qs), QVariant(dia), -1 },
        { QVariant(u"05/01/2024 10:30"_qs), QVariant(QDateTime(dia, QTime(10, 30))), 0 },
        { QVariant(u"2024-01-05T10:30:15"_qs), QVariant(QDateTime(dia, QTime(10, 30, 15))), 0 },
        { QVariant(u"05/01/2024 00:00:01"_qs), QVariant(dia), 1 },
        { QVariant(u"31/02/2024"_qs), QVariant(dia), 1 }, // no such day: "31/02/2024" > "05/01/2024"
        { QVariant(QTime(9, 30)), QVariant(u"09:30:00"_qs), 0 },
        { QVariant(QTime(9, 30)), QVariant(u"10:00"_qs), -1 },
        // text and bytes
        { QVariant(u"B"_qs), QVariant(u"a"_qs), -1 },
        { QVariant(u"B"_qs), QVariant(u"a"_qs), 1, Qt::CaseInsensitive },
        { QVariant(u"ÁRVORE"_qs), QVariant(u"árvore"_qs), 0, Qt::CaseInsensitive },
        { QVariant(u"ÁRVORE"_qs), QVariant(u"árvore"_qs), -1 },
        { QVariant(QByteArray("abc")), QVariant(QByteArray("abd")), -1 },
        { QVariant(QByteArray("ABC")), QVariant(QByteArray("abc")), 0, Qt::CaseInsensitive },
    };
    for (const CasoComparacao& c : casos) {
        SCOPED_TRACE(Descrever(c.a) + " x " + Descrever(c.b));
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(Sinal(CompararValores(c.a, c.b, c.cs)), c.esperado);
        EXPECT_EQ(Sinal(CompararValores(c.b, c.a, c.cs)), -c.esperado);
    }
}

TEST(ComparacaoValores, TextoEChaveParcial)
{
    // Money text keeps four decimals, even at the qint64 minimum. Dates read dd/MM/yyyy, and a
    // null variant gives a null string.
    EXPECT_EQ(TextoDoValor(Dinheiro(-125000)), u"-12.5000"_qs);
    EXPECT_EQ(TextoDoValor(Dinheiro(std::numeric_limits<qint64>::min())), u"-922337203685477.5808"_qs);
    EXPECT_EQ(TextoDoValor(QVariant(QDate(2024, 1, 5))), u"05/01/2024"_qs);
    EXPECT_EQ(
        TextoDoValor(QVariant(QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9)))), u"05/01/2024 07:08:09"_qs);
    EXPECT_TRUE(TextoDoValor(QVariant()).isNull());

    // Non-text values are turned into text first, so 1234 starts with "12". An empty prefix
    // matches any non-null value; a null value, even a typed null string, never matches.
    EXPECT_TRUE(ValorComecaCom(QVariant(u"Maria"_qs), QVariant(u"Mar"_qs)));
    EXPECT_FALSE(ValorComecaCom(QVariant(u"Maria"_qs), QVariant(u"mar"_qs)));
    EXPECT_TRUE(ValorComecaCom(QVariant(u"Maria"_qs), QVariant(u"mar"_qs), Qt::CaseInsensitive));
    EXPECT_TRUE(ValorComecaCom(QVariant(1234), QVariant(u"12"_qs)));
    EXPECT_TRUE(ValorComecaCom(QVariant(u"x"_qs), QVariant(u""_qs)));
    EXPECT_FALSE(ValorComecaCom(QVariant(), QVariant(u""_qs)));
    EXPECT_FALSE(ValorComecaCom(QVariant(QMetaType::fromType<QString>()), QVariant(u"a"_qs)));
}

// ---- LIKE patterns ------------------------------------------------------------------------------

TEST(TPadraoLike, Curingas)
{
    struct Caso
    {
        QString padrao;
        QString texto;
        bool esperado;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
    };
    // % and * both match any run of characters, including an empty one, while _ matches exactly
    // one character. An emoji is two UTF-16 units, so one _ matches it and two do not.
    // Case-insensitive matching also folds accented capitals such as Á and Ç.
    const Caso casos[] = {
        { u"abc"_qs, u"abc"_qs, true },
        { u"abc"_qs, u"abcd"_qs, false },
        { u"ab%"_qs, u"abcd"_qs, true },
        { u"ab*"_qs, u"ab"_qs, true },
        { u"%cd"_qs, u"abcd"_qs, true },
        { u"%cd"_qs, u"abcde"_qs, false },
        { u"%bc%"_qs, u"abcd"_qs, true },
        { u"%bc%"_qs, u"acbd"_qs, false },
        { u"%"_qs, u""_qs, true },
        { u""_qs, u""_qs, true },
        { u""_qs, u"a"_qs, false },
        { u"a_c"_qs, u"abc"_qs, true },
        { u"a_c"_qs, u"ac"_qs, false },
        { u"%_"_qs, u""_qs, false },
        { u"a%b%c"_qs, u"axbxbxc"_qs, true },
        { u"a%b%c"_qs, u"axbxbxcx"_qs, false },
        { u"%a%b%"_qs, u"xxbxxaxx"_qs, false },
        { u"a**%b"_qs, u"ab"_qs, true },
        { u"_%_"_qs, u"ab"_qs, true },
        { u"_"_qs, u"😀"_qs, true }, // one character, two UTF-16 units
        { u"__"_qs, u"😀"_qs, false },
        { u"ÁR%"_qs, u"árvore"_qs, false },
        { u"ÁR%"_qs, u"árvore"_qs, true, Qt::CaseInsensitive },
        { u"%ÇÃO"_qs, u"ação"_qs, true, Qt::CaseInsensitive },
        { u"A_Ã%"_qs, u"abãx"_qs, true, Qt::CaseInsensitive },
        { u"A_Ã%"_qs, u"abãx"_qs, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.padrao + u" ~ "_qs + c.texto).toStdString());
        EXPECT_EQ(TPadraoLike(c.padrao, c.cs).Corresponde(c.texto), c.esperado);
    }
}

// ---- filter expressions -------------------------------------------------------------------------

// A tiny stand-in for a dataset: column names and rows of values.
class TFiltroExpressaoTest : public ::testing::Test
{
protected:
    // Row 2 holds a typed null Idade and an invalid date, and row 3 holds nulls in several
    // columns. The comparison and LIKE cases below use these rows to exercise three-valued logic.
    // "Flag Especial" has a space, so expressions must bracket it.
    const QStringList nomes = { u"Nome"_qs, u"Idade"_qs, u"Valor"_qs, u"Nascimento"_qs, u"Ativo"_qs,
        u"Flag Especial"_qs, u"Obs"_qs };
    const std::vector<std::vector<QVariant>> linhas = {
        { u"Ana"_qs, 30, Dinheiro(125000), QDate(1994, 3, 1), true, u"V"_qs, QVariant() },
        { u"bruno"_qs, 17, Dinheiro(0), QDate(2007, 7, 20), false, u"F"_qs, u"O'Brien"_qs },
        { u"Carla"_qs, QVariant(QMetaType::fromType<int>()), Dinheiro(999900), QVariant(QDate()), true,
            u"V"_qs, u"50% off"_qs },
        { QVariant(), 45, QVariant(), QDate(1979, 12, 31), QVariant(), QVariant(), u"a_b"_qs },
    };

    // indexOf matches names exactly, so a name in other case resolves to -1. The test for unknown
    // fields shows that this is reported as an error.
    std::shared_ptr<const TFiltroExpressao> Compilar(
        const QString& expressao, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return TFiltroExpressao::Compilar(
            expressao, [this](const QString& nome) { return int(nomes.indexOf(nome)); }, cs);
    }

    std::vector<int> Selecionar(const QString& expressao, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        // The filter is compiled once and then evaluated against every row, with the callback
        // reading column values by the indexes the resolver gave.
        const auto filtro = Compilar(expressao, cs);
        std::vector<int> aceitas;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const auto& linha = linhas[i];
            if (filtro->Avaliar([&linha](int campo) { return linha.at(size_t(campo)); }))
                aceitas.push_back(int(i));
        }
        return aceitas;
    }
};

TEST_F(TFiltroExpressaoTest, SelecionaAsLinhas)
{
    struct Caso
    {
        QString expressao;
        std::vector<int> esperadas;
        Qt::CaseSensitivity cs = Qt::CaseSensitive;
    };
    // Expected indexes of accepted rows. A comparison with a null operand is false, and negating
    // it stays false, so NOT (Idade = 30) still excludes row 2. An invalid date counts as null for
    // IS NULL. With AND binding tighter than OR, "Ana" OR ("Carla" AND 30) accepts only row 0.
    // Valor LIKE '12.5%' matches Money's text "12.5000". For Idade > Valor, row 0 has 30 > 12.5
    // and row 1 has 17 > 0, while rows 2 and 3 have a null side.
    const Caso casos[] = {
        { u"[Flag Especial] = 'V'"_qs, { 0, 2 } },
        { u""_qs, { 0, 1, 2, 3 } },
        { u"   "_qs, { 0, 1, 2, 3 } },
        // a null operand never satisfies a comparison, not even a negated one
        { u"Idade > 18"_qs, { 0, 3 } },
        { u"Idade <> 30"_qs, { 1, 3 } },
        { u"Idade != 30"_qs, { 1, 3 } },
        { u"NOT (Idade = 30)"_qs, { 1, 3 } },
        { u"Idade = NULL"_qs, {} },
        { u"Idade <> NULL"_qs, {} },
        { u"Idade IS NULL"_qs, { 2 } },
        { u"Nascimento IS NULL"_qs, { 2 } },
        { u"Idade IS NOT NULL"_qs, { 0, 1, 3 } },
        { u"NOT Idade IS NULL"_qs, { 0, 1, 3 } },
        // precedence: NOT over AND over OR; parentheses override
        { u"Nome = 'Ana' OR Nome = 'Carla' AND Idade = 30"_qs, { 0 } },
        { u"(Nome = 'Ana' OR Nome = 'Carla') AND Ativo = TRUE"_qs, { 0, 2 } },
        { u"NOT Ativo = TRUE AND Idade < 40"_qs, { 1 } },
        { u"NOT Ativo = TRUE OR Idade > 40"_qs, { 1, 3 } },
        { u"NOT NOT Ativo = TRUE"_qs, { 0, 2 } },
        { u"Idade >= 17 AND Idade <= 30"_qs, { 0, 1 } },
        { u"((Idade < 20)) OR ((Valor > 50))"_qs, { 1, 2 } },
        // keywords in any case, bracketed plain names
        { u"Nome = 'Ana' oR [Idade] iS nUlL"_qs, { 0, 2 } },
        { u"Ativo = false"_qs, { 1 } },
        // LIKE
        { u"Nome LIKE 'A%'"_qs, { 0 } },
        { u"Nome LIKE '%a'"_qs, { 0, 2 } },
        { u"Nome LIKE '_run*'"_qs, { 1 } },
        { u"Nome NOT LIKE '%r%'"_qs, { 0 } },
        { u"Obs LIKE '%''%'"_qs, { 1 } },
        { u"Obs LIKE 'a_b'"_qs, { 3 } },
        { u"Nome LIKE 'b%'"_qs, { 1 } },
        { u"Nome LIKE 'B%'"_qs, {} },
        { u"Nome LIKE 'B%'"_qs, { 1 }, Qt::CaseInsensitive },
        { u"Valor LIKE '12.5%'"_qs, { 0 } },
        { u"Nome LIKE Nome"_qs, { 0, 1, 2 } },
        // IN
        { u"Nome IN ('Ana', 'bruno')"_qs, { 0, 1 } },
        { u"Idade NOT IN (30, 45)"_qs, { 1 } },
        { u"Idade IN (17, NULL)"_qs, { 1 } },
        { u"Idade NOT IN (30, NULL)"_qs, {} },
        // quoted quotes, case sensitivity
        { u"Obs = 'O''Brien'"_qs, { 1 } },
        { u"Nome = 'ANA'"_qs, {} },
        { u"Nome = 'ANA'"_qs, { 0 }, Qt::CaseInsensitive },
        // numbers, Money, dates and fields on both sides
        { u"Valor > 10"_qs, { 0, 2 } },
        { u"Valor = 12.5"_qs, { 0 } },
        { u"Valor < '1,5'"_qs, { 1 } },
        { u"Idade > -1"_qs, { 0, 1, 3 } },
        { u"Idade > Valor"_qs, { 0, 1 } },
        { u"Nascimento < '01/01/1990'"_qs, { 3 } },
        { u"Nascimento >= '1994-03-01'"_qs, { 0, 1 } },
        { u"1 = 1"_qs, { 0, 1, 2, 3 } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao.toStdString());
        EXPECT_EQ(Selecionar(c.expressao, c.cs), c.esperadas);
    }
}

TEST_F(TFiltroExpressaoTest, CamposUsados)
{
    // Field indexes in order of first use, each given once: Idade 1, Nome 0, Obs 6. An expression
    // without fields, or an empty one, uses none.
    EXPECT_EQ(Compilar(u"Idade > 1 OR Nome = 'a' AND Idade < 9 OR Obs LIKE Nome"_qs)->CamposUsados(),
        (QList<int> { 1, 0, 6 }));
    EXPECT_TRUE(Compilar(u"1 = 1"_qs)->CamposUsados().isEmpty());
    EXPECT_TRUE(Compilar(u""_qs)->CamposUsados().isEmpty());
}

TEST_F(TFiltroExpressaoTest, ExpressoesInvalidasLevantamEDatabaseError)
{
    const QString aninhada = QString(1000, u'(') + u"Idade = 1"_qs + QString(1000, u')');
    // Each expression must throw EDatabaseError whose message starts with the fixed prefix and
    // quotes the whole expression. A bare field such as "Ativo" is not a condition, "1." is not a
    // number, and even 1000 levels of parentheses around a valid comparison must be refused.
    const QString invalidas[] = {
        u"Idade ="_qs,
        u"Idade 30"_qs,
        u"= 30"_qs,
        u"(Idade = 30"_qs,
        u"Idade = 30)"_qs,
        u"Idade = 'abc"_qs,
        u"[Nome = 'x'"_qs,
        u"[] = 1"_qs,
        u"Idade IS 3"_qs,
        u"Idade IS NOT"_qs,
        u"Idade NOT = 3"_qs,
        u"Idade IN 30"_qs,
        u"Idade IN ()"_qs,
        u"Idade IN (1,"_qs,
        u"Idade IN (1 2)"_qs,
        u"Nome LIKE"_qs,
        u"Idade = 30 AND"_qs,
        u"AND Idade = 3"_qs,
        u"Idade = 30 Nome = 'a'"_qs,
        u"Idade # 3"_qs,
        u"Idade ! 3"_qs,
        u"Idade = 1."_qs,
        u"Idade = 1.2.3"_qs,
        u"Ativo"_qs,
        u"NOT"_qs,
        u"Idade = AND"_qs,
        u"Idade == 3"_qs,
        aninhada,
    };
    for (const QString& expressao : invalidas) {
        SCOPED_TRACE(expressao.left(60).toStdString());
        try {
            Compilar(expressao);
            ADD_FAILURE() << "nenhum erro";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(u"Expressão de filtro inválida: "_qs))
                << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().contains(expressao)) << e.Mensagem().toStdString();
        }
    }

    try {
        Compilar(u"Idade ="_qs);
        ADD_FAILURE() << "nenhum erro";
    } catch (const EDatabaseError& e) {
        // Positions count from 1. "Idade =" has 7 characters, so the end of the expression is
        // reported at position 8.
        EXPECT_EQ(e.Mensagem(),
            u"Expressão de filtro inválida: esperado campo ou valor, encontrado fim "
            u"da expressão na posição 8 em \"Idade =\"."_qs);
    }
    try {
        // The second "OR" begins at character 15. The '%1' in the text checks that it is copied
        // into the message as written.
        Compilar(u"Idade = 30 OR OR Nome = '%1'"_qs);
        ADD_FAILURE() << "nenhum erro";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Mensagem(),
            u"Expressão de filtro inválida: esperado campo ou valor, encontrado \"OR\" "
            u"na posição 15 em \"Idade = 30 OR OR Nome = '%1'\"."_qs);
    }
}

TEST_F(TFiltroExpressaoTest, CampoDesconhecido)
{
    const struct
    {
        QString expressao;
        QString mensagem;
    } casos[] = {
        { u"Xyz = 1"_qs, u"Campo 'Xyz' não encontrado."_qs },
        { u"Idade = 1 OR [Campo X] IS NULL"_qs, u"Campo 'Campo X' não encontrado."_qs },
        { u"nome = 'Ana'"_qs, u"Campo 'nome' não encontrado."_qs },
        { u"Nome IN ('a', Outro)"_qs, u"Campo 'Outro' não encontrado."_qs },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expressao.toStdString());
        try {
            Compilar(c.expressao);
            ADD_FAILURE() << "nenhum erro";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Mensagem(), c.mensagem);
        }
    }
    // No resolver at all: every field is unknown.
    EXPECT_THROW(TFiltroExpressao::Compilar(u"Nome = 'a'"_qs, nullptr), EDatabaseError);
}

} // namespace
