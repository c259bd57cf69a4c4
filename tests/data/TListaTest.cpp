/*
 * Tests TLista, a list of name and value pairs, through its public methods. They cover how Add
 * merges or appends depending on PermitirRepeticao and CaseSensitive, lookups by name and by
 * value, the text and SQL forms built from the pairs, and copying. Each test builds its own lists,
 * so no state passes between tests. The table-driven tests loop over case structs with
 * SCOPED_TRACE so a failure names its case. Many checks pin exact strings, including spaces,
 * quotes and the " e " connective, so any change to a formatting method shows up here.
 */
#include "data/TLista.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Starts from the default flags and checks that a repeated name keeps its slot: after adding a, b
// and a, the list still has two entries and index 0 holds the newer value 3.
TEST(TListaTest, AddSubstituiOuAcrescentaConformePermitirRepeticao)
{
    TLista l;
    EXPECT_FALSE(l.PermitirRepeticao);
    EXPECT_TRUE(l.CaseSensitive);
    l.Add(QStringLiteral("a"), 1);
    l.Add(QStringLiteral("b"), 2);
    l.Add(QStringLiteral("a"), 3);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.getNome(0), QStringLiteral("a")); // replaced in place
    EXPECT_EQ(l.Value(0), QVariant(3));

    l.Add(QStringLiteral("A"), 4); // case counts by default
    EXPECT_EQ(l.Count(), 3);
    // Once case is ignored, "B" matches the existing "b" at index 1; the stored name stays
    // lowercase and only the value becomes 5.
    l.setCaseSensitive(false);
    l.Add(QStringLiteral("B"), 5);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.ValueOf(QStringLiteral("b")), QVariant(5));
    EXPECT_EQ(l.getNome(1), QStringLiteral("b"));

    // With repetition on, Add appends a second "a" as the fourth entry instead of replacing the
    // first.
    l.setPermitirRepeticao(true);
    l.Add(QStringLiteral("a"), 6);
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.ValueOf(QStringLiteral("a")), QVariant(3)); // the first match wins

    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_TRUE(l.getPermitirRepeticao()); // flags survive Clear
}

// AddValue switches repetition on by itself, so equal values are both kept, and each entry gets an
// empty name. In getCSV numbers stay bare and text is wrapped in single quotes; an empty list
// gives an empty string.
TEST(TListaTest, AddValueLigaRepeticaoEGeraCSV)
{
    TLista l;
    l.AddValue(10);
    l.AddValue(10);
    l.AddValue(QStringLiteral("x"));
    EXPECT_TRUE(l.PermitirRepeticao);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.getNome(1), QString());
    EXPECT_EQ(l.getCSV(), QStringLiteral("10,10,'x'"));
    EXPECT_EQ(TLista().getCSV(), QString());
}

TEST(TListaTest, ProcuraPorNomeEPorValor)
{
    TLista l;
    l.Add(QStringLiteral("Cliente"), QStringLiteral("Ana"));
    l.Add(QStringLiteral("Codigo"), 12);
    l.Add(QStringLiteral("Nulo"), QVariant());

    // Each row sets case sensitivity, looks up a name and expects its index, with -1 meaning
    // absent. ValueOf must agree, giving an invalid QVariant when absent. An empty name finds
    // nothing.
    const struct
    {
        bool caseSensitive;
        QString nome;
        int indice;
    } nomes[] = {
        { true, QStringLiteral("Codigo"), 1 },
        { true, QStringLiteral("codigo"), -1 },
        { false, QStringLiteral("CODIGO"), 1 },
        { false, QStringLiteral("Inexistente"), -1 },
        { true, QString(), -1 },
    };
    for (const auto& c : nomes) {
        SCOPED_TRACE(c.nome.toStdString());
        l.CaseSensitive = c.caseSensitive;
        EXPECT_EQ(l.IndexOf(c.nome), c.indice);
        EXPECT_EQ(l.ValueOf(c.nome), c.indice < 0 ? QVariant() : l.Value(c.indice));
    }
    EXPECT_FALSE(l.ValueOf(QStringLiteral("Inexistente")).isValid());

    // Value lookups compare across numeric types, so int 12 matches qlonglong 12. Text ignores
    // case only when CaseSensitive is false, and a null QVariant matches the stored null at index
    // 2.
    const struct
    {
        bool caseSensitive;
        QVariant valor;
        int indice;
    } valores[] = {
        { true, QStringLiteral("Ana"), 0 },
        { true, QStringLiteral("ANA"), -1 },
        { false, QStringLiteral("ANA"), 0 },
        { true, 12, 1 },
        { true, qlonglong(12), 1 },
        { true, QVariant(), 2 },
        { true, 13, -1 },
    };
    for (const auto& c : valores) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        l.CaseSensitive = c.caseSensitive;
        EXPECT_EQ(l.IndexOfValue(c.valor), c.indice);
    }

    // Indices outside 0 to Count()-1 throw ERangeError on reads, for both values and names.
    EXPECT_THROW(l.Value(3), ERangeError);
    EXPECT_THROW(l.getNome(-1), ERangeError);
}

TEST(TListaTest, SentencasDeNomesEValores)
{
    // Sentence forms start with a space, separate items with ", ", join the last two with " e "
    // and end with a period; an empty list gives an empty string. Each value is its insertion
    // position, so the name and value sentences line up item by item.
    const struct
    {
        QStringList nomes;
        const char* sentenca;
        const char* valores;
    } casos[] = {
        { {}, "", "" },
        { { "a" }, " a.", " 0." },
        { { "a", "b" }, " a e b.", " 0 e 1." },
        { { "a", "b", "c" }, " a, b e c.", " 0, 1 e 2." },
        { { "a", "b", "c", "d" }, " a, b, c e d.", " 0, 1, 2 e 3." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentenca);
        TLista l;
        for (const QString& n : c.nomes)
            l.Add(n, l.Count());
        EXPECT_EQ(l.getNomeConcatenado(), QString::fromUtf8(c.sentenca));
        EXPECT_EQ(l.getValorConcatenado(), QString::fromUtf8(c.valores));
    }
}

// getNomeValorConcatenado joins the values as a parenthesised IN list, then " ### ", then the name
// sentence. For example, a=1 and b=2 give "( 1, 2 ) ### a e b.". An empty list throws an exception
// whose message is "Lista vazia.".
TEST(TListaTest, NomeValorConcatenadoSeparaListaINDosNomes)
{
    TLista l;
    l.Add(QStringLiteral("a"), 1);
    l.Add(QStringLiteral("b"), 2);
    EXPECT_EQ(l.getNomeValorConcatenado(), QStringLiteral("( 1, 2 ) ### a e b."));

    TLista um;
    // A Money value prints as its plain number inside the IN list.
    um.Add(QStringLiteral("Cantina Central"), Money::DeInteiro(3).ParaVariant());
    EXPECT_EQ(um.getNomeValorConcatenado(), QStringLiteral("( 3 ) ### Cantina Central."));

    try {
        TLista().getNomeValorConcatenado();
        FAIL() << "empty list accepted";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista vazia."));
    }
}

TEST(TListaTest, ListaSQLSoDeixaNumerosSemAspas)
{
    // ValorParaListaSQL leaves a value unquoted only when it reads as a plain number: leading
    // zeros and exponents get quoted. Other text is quoted with apostrophes doubled, so input such
    // as "0) OR (1=1" stays a single literal. Null, dates, booleans, NaN and infinity throw, and
    // getCSV and getNomeValorConcatenado throw for them as well.
    const struct
    {
        const char* Nome;
        QVariant Valor;
        const char* Texto; ///< null: refused
    } casos[] = {
        { "inteiro", 7, "7" },
        { "negativo grande", qlonglong(-9000000000), "-9000000000" },
        { "decimal", 2.5, "2.5" },
        { "dinheiro", Money::DeInteiro(3).ParaVariant(), "3" },
        { "texto numérico", QStringLiteral("12"), "12" },
        { "texto decimal", QStringLiteral("-3.5"), "-3.5" },
        { "zeros à esquerda", QStringLiteral("0012"), "'0012'" },
        { "expoente", QStringLiteral("1e5"), "'1e5'" },
        { "injeção", QStringLiteral("0) OR (1=1"), "'0) OR (1=1'" },
        { "apóstrofo", QStringLiteral("O'Neil"), "'O''Neil'" },
        { "comentário", QStringLiteral("1 -- x"), "'1 -- x'" },
        { "nulo", QVariant(), nullptr },
        { "data", QDate(2026, 3, 5), nullptr },
        { "lógico", true, nullptr },
        { "não é número", std::nan(""), nullptr },
        { "infinito", std::numeric_limits<double>::infinity(), nullptr },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        TLista l;
        l.Add(QStringLiteral("a"), c.Valor);
        // A second entry checks the separator written after the tested value.
        l.Add(QStringLiteral("b"), 1);
        // A null expected text marks a value that all three formatting calls must refuse.
        if (!c.Texto) {
            EXPECT_THROW(TLista::ValorParaListaSQL(c.Valor), EKelvora);
            EXPECT_THROW(l.getCSV(), EKelvora);
            EXPECT_THROW(l.getNomeValorConcatenado(), EKelvora);
            continue;
        }
        const QString texto = QString::fromUtf8(c.Texto);
        EXPECT_EQ(TLista::ValorParaListaSQL(c.Valor), texto);
        EXPECT_EQ(l.getCSV(), texto + QStringLiteral(",1"));
        EXPECT_EQ(
            l.getNomeValorConcatenado(), QStringLiteral("( ") + texto + QStringLiteral(", 1 ) ### a e b."));
    }
}

TEST(TListaTest, NomeValorCSVIdaEVolta)
{
    // getNomeValorCSV writes name:value pairs joined by commas and doubles any ':' or ',' inside a
    // name or value, so "a:b" with "1,2" becomes "a::b:1,,2". AddNomeValorCSV undoes the doubling.
    TLista l;
    l.Add(QStringLiteral("a:b"), QStringLiteral("1,2"));
    EXPECT_EQ(l.getNomeValorCSV(), QStringLiteral("a::b:1,,2"));

    TLista lida;
    lida.AddNomeValorCSV(QStringLiteral("a::b:1,,2"));
    ASSERT_EQ(lida.Count(), 1);
    EXPECT_EQ(lida.getNome(0), QStringLiteral("a:b"));
    EXPECT_EQ(lida.Value(0), QVariant(QStringLiteral("1,2")));

    // Separators at the edges of names and values, empty parts, ":" in a value, "," in a name.
    TLista dificil;
    dificil.Add(QStringLiteral("x:"), QStringLiteral(",y"));
    dificil.Add(QStringLiteral(":"), QString());
    dificil.Add(QStringLiteral("n,m"), QStringLiteral("v:w,"));
    dificil.Add(QString(), 7);
    const QString csv = dificil.getNomeValorCSV();
    TLista volta;
    volta.AddNomeValorCSV(csv);
    ASSERT_EQ(volta.Count(), dificil.Count()) << csv.toStdString();
    for (int i = 0; i < volta.Count(); ++i) {
        EXPECT_EQ(volta.getNome(i), dificil.getNome(i));
        // Values come back as text, so each is compared with ValorParaTexto of the original; for
        // example, the int 7 returns as "7".
        EXPECT_EQ(volta.Value(i), QVariant(TLista::ValorParaTexto(dificil.Value(i))));
    }

    // Pairs go through Add: a repeated name replaces the first one.
    TLista repetida;
    repetida.AddNomeValorCSV(QStringLiteral("a:1,b:2,a:3"));
    EXPECT_EQ(repetida.Count(), 2);
    EXPECT_EQ(repetida.ValueOf(QStringLiteral("a")), QVariant(QStringLiteral("3")));

    // Empty input adds no pairs.
    TLista vazia;
    vazia.AddNomeValorCSV(QString());
    EXPECT_EQ(vazia.Count(), 0);
}

TEST(TListaTest, ValoresComoTexto)
{
    // For ValorParaTexto, a null variant and a typed but unset one both give "". Numbers use '.'
    // with full round-trip precision, so 0.1+0.2 shows its binary error. Dates come out as
    // dd/MM/yyyy, a midnight QDateTime drops its time, times come out as HH:mm:ss, and booleans as
    // True or False.
    const struct
    {
        QVariant valor;
        const char* texto;
    } casos[] = {
        { QVariant(), "" },
        { QVariant(QMetaType::fromType<int>()), "" },
        { QStringLiteral("São Paulo"), "São Paulo" },
        { -42, "-42" },
        { qlonglong(9000000000), "9000000000" },
        { 1234.5, "1234.5" }, // "." and no thousands separator: IN lists
        { 0.1 + 0.2, "0.30000000000000004" },
        { Money::DeTextoSql(u"1234.5")->ParaVariant(), "1234.5" },
        { Money::DeTextoSql(u"-0.05")->ParaVariant(), "-0.05" },
        { Money::DeInteiro(3).ParaVariant(), "3" },
        { QDate(2026, 3, 5), "05/03/2026" },
        { QDateTime(QDate(2026, 3, 5), QTime(0, 0)), "05/03/2026" },
        { QDateTime(QDate(2026, 3, 5), QTime(7, 9, 4)), "05/03/2026 07:09:04" },
        { QTime(7, 9, 4), "07:09:04" },
        { true, "True" },
        { false, "False" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TLista::ValorParaTexto(c.valor), QString::fromUtf8(c.texto));
    }
}

// A copy is independent: adding to the copy or changing its CaseSensitive leaves the original's
// entry and flag as they were.
TEST(TListaTest, CopiaEhIndependente)
{
    TLista a;
    a.Add(QStringLiteral("x"), 1);
    TLista b = a;
    b.Add(QStringLiteral("x"), 2);
    b.CaseSensitive = false;
    EXPECT_EQ(a.ValueOf(QStringLiteral("x")), QVariant(1));
    EXPECT_TRUE(a.CaseSensitive);
    EXPECT_EQ(b.ValueOf(QStringLiteral("X")), QVariant(2));
}

} // namespace
