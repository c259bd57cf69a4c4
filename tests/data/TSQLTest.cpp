/*
 * Tests the SQL builder: simple text clauses (SELECT, ORDER BY, GROUP BY), named filter lists
 * (WHERE, HAVING), and TSQL, which rebuilds a dataset's statement from its initial text.
 * DataSetFalso is a fake dataset that lets each test read the statement written back and count the
 * writes. MontarSQLDataSet starts from SQLInicial, applies the replacement pairs, expands the
 * marker comments into clause text, then writes the result once to a closed dataset. The tests
 * also pin the comment tags on filters, case-insensitive names and markers, and the refusal of
 * filter names that could close a comment.
 */
#include "data/TSQL.h"
#include "data/ISQLDataSet.h"
#include "data/TSQL_Hard.h"
#include "data/TSQL_Simple.h"

#include "util/Excecoes.h"
#include <QStringList>

#include <gtest/gtest.h>

namespace {

/// Records what the builder does to its query.
class DataSetFalso : public ISQLDataSet
{
public:
    explicit DataSetFalso(QString sql) : m_sql(std::move(sql)) { }
    QString SQLText() const override { return m_sql; }
    void DefinirSQLText(const QString& sql) override
    {
        // The statement may change only while the dataset is closed.
        EXPECT_FALSE(m_aberto);
        m_sql = sql;
        ++definicoes;
    }
    // Closing is the only way to clear m_aberto, so the builder must call FecharSQL before
    // DefinirSQLText or the expectation there fails.
    void FecharSQL() override { m_aberto = false; }
    // Tests reopen the dataset between builds so that each build has to close it again.
    void Abrir() { m_aberto = true; }

    // Counts statement writes; each MontarSQLDataSet call is expected to add exactly one.
    int definicoes = 0;

private:
    QString m_sql;
    // Starts open, so a build that writes without closing first is caught.
    bool m_aberto = true;
};

constexpr auto OL_AND = TEnumOperadorLogico::OL_AND;
constexpr auto OL_OR = TEnumOperadorLogico::OL_OR;

// Each simple clause renders nothing while empty, with or without its keyword. AddStr appends text
// as given. GetSQLText puts the keyword first, with a tab between its words, and GetSQLText(false)
// returns only the text.
TEST(TSQLSimpleTest, ClausulasDeTexto)
{
    TSQL_Select select;
    TSQL_OrderBy orderBy;
    TSQL_GroupBy groupBy;
    const struct
    {
        TSQL_Simple* clausula;
        QString comClausula;
    } casos[] = {
        { &select, QStringLiteral("SELECT\tA, B") },
        { &orderBy, QStringLiteral("ORDER\tBY A, B") },
        { &groupBy, QStringLiteral("GROUP\tBY A, B") },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comClausula.toStdString());
        EXPECT_EQ(c.clausula->GetSQLText(), QString());
        EXPECT_EQ(c.clausula->GetSQLText(false), QString());
        c.clausula->AddStr(QStringLiteral("A, "));
        c.clausula->AddStr(QStringLiteral("B"));
        EXPECT_EQ(c.clausula->Text(), QStringLiteral("A, B"));
        EXPECT_EQ(c.clausula->GetSQLText(), c.comClausula);
        EXPECT_EQ(c.clausula->GetSQLText(false), QStringLiteral("A, B"));
        c.clausula->Clear();
        EXPECT_EQ(c.clausula->GetSQLText(), QString());
    }

    // RemoveStr deletes every match regardless of case and leaves the separators around it; an
    // empty argument changes nothing.
    TSQL_Simple s;
    s.SetText(QStringLiteral("a.Id, A.Nome, a.id"));
    s.RemoveStr(QStringLiteral("A.ID"));
    EXPECT_EQ(s.Text(), QStringLiteral(", A.Nome, "));
    s.RemoveStr(QString());
    EXPECT_EQ(s.Text(), QStringLiteral(", A.Nome, "));
}

// Each filter renders as one line: a condition in parentheses, its name in a comment, then CRLF.
// With the keyword, the first line starts with the keyword and drops its operator, and later lines
// start with a tab and their operator. Without the keyword the first line keeps its operator too,
// so the text can extend a WHERE already in the statement.
TEST(TSQLHardTest, FiltrosWhereEHaving)
{
    TSQL_Where where;
    TSQL_Having having;
    EXPECT_EQ(where.GetSQLText(), QString());
    EXPECT_EQ(where.GetSQLText(false), QString());

    // Both lists get the same three filters, so their output differs only in the keyword.
    for (TSQL_Hard* h : { static_cast<TSQL_Hard*>(&where), static_cast<TSQL_Hard*>(&having) }) {
        h->Add(QStringLiteral("Ativo"), QStringLiteral("c.StAtivo = 1"), OL_AND);
        h->Add(QStringLiteral("Nome"), QStringLiteral("c.Nome LIKE 'A%'"), OL_OR);
        h->Add(QStringLiteral("Tipo"), QStringLiteral("c.IdTipo = 2"), OL_AND);
    }
    const QString resto = QStringLiteral("\tOR (c.Nome LIKE 'A%') /*Nome*/\r\n"
                                         "\tAND (c.IdTipo = 2) /*Tipo*/\r\n");
    EXPECT_EQ(where.GetSQLText(), QStringLiteral("WHERE\t(c.StAtivo = 1) /*Ativo*/\r\n") + resto);
    EXPECT_EQ(having.GetSQLText(), QStringLiteral("HAVING\t(c.StAtivo = 1) /*Ativo*/\r\n") + resto);
    EXPECT_EQ(where.GetSQLText(false), QStringLiteral("\tAND (c.StAtivo = 1) /*Ativo*/\r\n") + resto);
    EXPECT_EQ(having.GetSQLText(false), where.GetSQLText(false));

    // Same name in another case: value and operator replaced in place.
    where.Add(QStringLiteral("ATIVO"), QStringLiteral("c.StAtivo = 0"), OL_OR);
    // Replacing keeps three entries and the original "Ativo" spelling.
    EXPECT_EQ(where.Count(), 3);
    EXPECT_EQ(where.GetSQLText(false), QStringLiteral("\tOR (c.StAtivo = 0) /*Ativo*/\r\n") + resto);
    // Text() gives a readable listing of each filter's name, value and operator rather than SQL.
    EXPECT_EQ(where.Text(),
        QStringLiteral("Lista de parâmetros: \r\n"
                       " - NomeFiltro: Ativo   ValorFiltro: c.StAtivo = 0   Operador: OR\r\n"
                       " - NomeFiltro: Nome   ValorFiltro: c.Nome LIKE 'A%'   Operador: OR\r\n"
                       " - NomeFiltro: Tipo   ValorFiltro: c.IdTipo = 2   Operador: AND\r\n"));

    where.Remove(QStringLiteral("nome"));
    where.Remove(QStringLiteral("Inexistente"));
    // Remove matched "Nome" despite its case and skipped the unknown name. With the keyword,
    // Ativo's OR is again left out.
    EXPECT_EQ(where.GetSQLText(),
        QStringLiteral("WHERE\t(c.StAtivo = 0) /*Ativo*/\r\n"
                       "\tAND (c.IdTipo = 2) /*Tipo*/\r\n"));
    where.Clear();
    EXPECT_EQ(where.GetSQLText(), QString());
    // Clear empties the filters, but the listing header remains.
    EXPECT_EQ(where.Text(), QStringLiteral("Lista de parâmetros: \r\n"));
}

TEST(TSQLHardTest, NomeQueFechariaOComentarioEhRecusado)
{
    TSQL_Where where;
    for (const char* nome : { "x*/ OR 1=1 /*", "/* */ OR 1=1 --", "a/*", "*/" }) {
        try {
            where.Add(QString::fromUtf8(nome), QStringLiteral("c.IdCliente = 0"));
            ADD_FAILURE() << "aceitou " << nome;
        } catch (const EKelvora& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Nome de filtro inválido"))) << nome;
        }
    }
    EXPECT_EQ(where.Count(), 0);
    where.Add(QStringLiteral("Nome com * e / soltos"), QStringLiteral("c.IdCliente = 0"));
    EXPECT_EQ(where.GetSQLText(), QStringLiteral("WHERE\t(c.IdCliente = 0) /*Nome com * e / soltos*/\r\n"));
}

/// One statement per case, the clauses the case fills, and the statement expected.
struct CasoMontagem
{
    const char* nome;
    QString sql;
    // Fills the TSQL's clauses or replacement pairs before the build.
    std::function<void(TSQL&)> preparar;
    QString esperado;
};

// Two WHERE filters, the second joined by OR, shared by several cases.
void DoisFiltros(TSQL& s)
{
    s.Where().Add(QStringLiteral("A"), QStringLiteral("x = 1"), OL_AND);
    s.Where().Add(QStringLiteral("B"), QStringLiteral("y = 2"), OL_OR);
}

TEST(TSQLTest, MontarSQLDataSetSubstituiMarcadores)
{
    // w2 is the filter pair with its WHERE keyword. e2 is the same pair continuing an existing
    // WHERE, so each line starts with its operator.
    const QString w2 = QStringLiteral("WHERE\t(x = 1) /*A*/\r\n\tOR (y = 2) /*B*/\r\n");
    const QString e2 = QStringLiteral("\tAND (x = 1) /*A*/\r\n\tOR (y = 2) /*B*/\r\n");
    const QString regiaoFull = QStringLiteral("SELECT * FROM TbX\r\n/*SQL_FULL_WHERE_BEGIN*/WHERE 1 = 1"
                                              "/*SQL_FULL_WHERE_END*/\r\nORDER BY 1");
    // Markers are comments in the initial SQL. FULL markers receive a clause with its keyword,
    // plain markers receive the text alone, and a BEGIN/END region is replaced together with
    // whatever lies between. An empty clause removes the marker or region, and marker names match
    // regardless of case. FULL markers are filled before plain ones, identical regions are
    // replaced together, and a BEGIN without END is left as written. Text inserted by a marker or
    // a replacement pair is not searched again.
    const CasoMontagem casos[] = {
        { "regiao FULL sem filtros some inteira", regiaoFull, [](TSQL&) {},
            "SELECT * FROM TbX\r\n\r\nORDER BY 1" },
        { "regiao FULL com dois filtros", regiaoFull, DoisFiltros,
            "SELECT * FROM TbX\r\n" + w2 + "\r\nORDER BY 1" },
        { "marcador FULL simples", "SELECT * FROM TbX /*SQL_FULL_WHERE*/", DoisFiltros,
            "SELECT * FROM TbX " + w2 },
        { "marcador simples continua o WHERE existente", "SELECT * FROM TbX WHERE x > 0\r\n/*SQL_WHERE*/",
            DoisFiltros, "SELECT * FROM TbX WHERE x > 0\r\n" + e2 },
        { "regiao simples", "SELECT * FROM TbX WHERE z = 0 /*SQL_WHERE_BEGIN*/AND 1 = 1/*SQL_WHERE_END*/",
            DoisFiltros, "SELECT * FROM TbX WHERE z = 0 " + e2 },
        { "marcadores sem diferenca de maiusculas e repetidos",
            "SELECT * FROM TbX /*sql_full_where*/ UNION SELECT * FROM TbY /*Sql_Full_Where*/", DoisFiltros,
            "SELECT * FROM TbX " + w2 + " UNION SELECT * FROM TbY " + w2 },
        { "FULL tem preferencia e o simples vem depois", "SELECT * FROM TbX /*SQL_WHERE*/ /*SQL_FULL_WHERE*/",
            DoisFiltros, "SELECT * FROM TbX " + e2 + " " + w2 },
        { "regioes iguais trocadas de uma vez e regiao diferente depois",
            "/*SQL_WHERE_BEGIN*/a/*SQL_WHERE_END*/ /*SQL_WHERE_BEGIN*/a/*SQL_WHERE_END*/ "
            "/*SQL_WHERE_BEGIN*/b/*SQL_WHERE_END*/",
            DoisFiltros, e2 + " " + e2 + " " + e2 },
        { "BEGIN sem END fica como esta", "SELECT * FROM TbX /*SQL_FULL_WHERE_BEGIN*/ WHERE 1 = 1",
            DoisFiltros, "SELECT * FROM TbX /*SQL_FULL_WHERE_BEGIN*/ WHERE 1 = 1" },
        { "todas as clausulas",
            "/*SQL_FULL_SELECT*/ FROM TbX /*SQL_FULL_WHERE*//*SQL_FULL_GROUPBY*/"
            "/*SQL_FULL_HAVING*//*SQL_FULL_ORDERBY*/",
            [](TSQL& s) {
                // Simple clauses add no line break, so the GROUP BY text runs straight into HAVING
                // in the expected statement.
                s.Select().AddStr(QStringLiteral("IdCantina, COUNT(*)"));
                s.Where().Add(QStringLiteral("Ativo"), QStringLiteral("StAtivo = 1"), OL_AND);
                s.GroupBy().AddStr(QStringLiteral("IdCantina"));
                s.Having().Add(QStringLiteral("Muitos"), QStringLiteral("COUNT(*) > 1"), OL_AND);
                s.OrderBy().AddStr(QStringLiteral("IdCantina"));
            },
            "SELECT\tIdCantina, COUNT(*) FROM TbX WHERE\t(StAtivo = 1) /*Ativo*/\r\n"
            "GROUP\tBY IdCantina"
            "HAVING\t(COUNT(*) > 1) /*Muitos*/\r\n"
            "ORDER\tBY IdCantina" },
        { "clausulas simples sem palavra-chave",
            "SELECT a /*SQL_SELECT*/ FROM TbX ORDER BY b /*SQL_ORDERBY*/ /*SQL_GROUPBY*/",
            [](TSQL& s) {
                // Plain markers insert only the added text, so the caller supplies the leading
                // comma.
                s.Select().AddStr(QStringLiteral(", c"));
                s.OrderBy().AddStr(QStringLiteral(", d"));
            },
            "SELECT a , c FROM TbX ORDER BY b , d " },
        { "filtro cujo nome e um marcador nao gera laco", "SELECT * FROM TbX /*SQL_FULL_WHERE*/",
            [](TSQL& s) { s.Where().Add(QStringLiteral("SQL_FULL_WHERE"), QStringLiteral("x = 1")); },
            "SELECT * FROM TbX WHERE\t(x = 1) /*SQL_FULL_WHERE*/\r\n" },
        { "pares de substituicao", "SELECT * FROM TbX WHERE IdCantina = :CANTINA OR Outra = :cantina",
            [](TSQL& s) { s.SetStringToReplace(QStringLiteral(":Cantina"), QStringLiteral("3")); },
            "SELECT * FROM TbX WHERE IdCantina = 3  /*:Cantina*/ OR Outra = 3  /*:Cantina*/" },
        { "substituicao ignora maiusculas e nao reprocessa o texto novo", "SELECT x FROM TbX",
            [](TSQL& s) { s.SetStringToReplace(QStringLiteral("x"), QStringLiteral("x + 1")); },
            "SELECT x + 1  /*x*/ FROM Tbx + 1  /*x*/" },
        { "substituicao pode trazer marcadores", "SELECT * FROM TbX --FILTRO_EXTRA--",
            [](TSQL& s) {
                // The replacement inserts a FULL marker that the build then fills, which shows
                // pairs are applied before markers are expanded.
                s.SetStringToReplace(
                    QStringLiteral("--FILTRO_EXTRA--"), QStringLiteral("/*SQL_FULL_WHERE*/"));
                s.Where().Add(QStringLiteral("A"), QStringLiteral("x = 1"));
            },
            "SELECT * FROM TbX WHERE\t(x = 1) /*A*/\r\n  /*--FILTRO_EXTRA--*/" },
    };
    // Each case uses a fresh fake dataset. The result must reach the dataset in one write, and
    // SQLInicial must keep the original text.
    for (const CasoMontagem& c : casos) {
        SCOPED_TRACE(c.nome);
        DataSetFalso ds(c.sql);
        TSQL sql(&ds);
        c.preparar(sql);
        sql.MontarSQLDataSet();
        EXPECT_EQ(sql.SQLAtual(), c.esperado);
        EXPECT_EQ(ds.SQLText(), c.esperado);
        EXPECT_EQ(ds.definicoes, 1);
        EXPECT_EQ(sql.SQLInicial(), c.sql);
    }
}

// Repeated builds start from the initial SQL, not from the text last written, so clauses and pairs
// removed between builds leave no trace.
TEST(TSQLTest, SempreMontaAPartirDoSQLInicial)
{
    DataSetFalso ds(QStringLiteral("SELECT * FROM TbX /*SQL_FULL_WHERE*/ -- :Id"));
    TSQL sql(&ds);
    sql.SetStringToReplace(QStringLiteral(":id"), QStringLiteral("1"));
    sql.SetStringToReplace(QStringLiteral(":ID"), QStringLiteral("2")); // same key
    // A key differing only in case overwrote the earlier pair; an unknown key gives an empty
    // string.
    EXPECT_EQ(sql.GetNewStringFromStringToReplace(QStringLiteral(":Id")), QStringLiteral("2"));
    EXPECT_EQ(sql.GetNewStringFromStringToReplace(QStringLiteral(":Outro")), QString());
    sql.Where().Add(QStringLiteral("A"), QStringLiteral("x = 1"));
    sql.MontarSQLDataSet();
    // The trailing comment holds the stored key ":id", not the ":Id" text it replaced.
    EXPECT_EQ(ds.SQLText(), QStringLiteral("SELECT * FROM TbX WHERE\t(x = 1) /*A*/\r\n -- 2  /*:id*/"));

    ds.Abrir();
    sql.ClearAll(); // clauses go, replacement pairs stay
    sql.MontarSQLDataSet();
    // With no filters, the FULL marker disappears and leaves the spaces around it.
    EXPECT_EQ(ds.SQLText(), QStringLiteral("SELECT * FROM TbX  -- 2  /*:id*/"));

    ds.Abrir();
    // Removal ignores case as well.
    sql.UnSetStringToReplace(QStringLiteral(":ID"));
    EXPECT_EQ(sql.GetNewStringFromStringToReplace(QStringLiteral(":Id")), QString());
    sql.SetStringToReplace(QString(), QStringLiteral("nada")); // an empty key is ignored
    sql.MontarSQLDataSet();
    EXPECT_EQ(ds.SQLText(), QStringLiteral("SELECT * FROM TbX  -- :Id"));
    EXPECT_EQ(sql.SQLInicial(), QStringLiteral("SELECT * FROM TbX /*SQL_FULL_WHERE*/ -- :Id"));
    // Three builds, so three writes.
    EXPECT_EQ(ds.definicoes, 3);
}

// DefinirExibidorMensagem sets a static callback. A plain build sends nothing, while
// MontarSQLDataSet(true) sends three messages: the SQL in the dataset before the build, the
// initial SQL, and the rebuilt SQL.
TEST(TSQLTest, MensagensDaMontagemVaoParaOExibidor)
{
    QStringList mensagens;
    TSQL::DefinirExibidorMensagem([&](const QString& m) { mensagens.append(m); });
    DataSetFalso ds(QStringLiteral("SELECT 1 /*SQL_FULL_WHERE*/"));
    TSQL sql(&ds);
    sql.MontarSQLDataSet();
    EXPECT_TRUE(mensagens.isEmpty());

    sql.Where().Add(QStringLiteral("A"), QStringLiteral("x = 1"));
    sql.MontarSQLDataSet(true);
    // The callback is static, so it is cleared here to keep later tests from writing into this
    // test's local list.
    TSQL::DefinirExibidorMensagem({});
    const QString depois = QStringLiteral("SELECT 1 WHERE\t(x = 1) /*A*/\r\n");
    const QStringList esperadas = {
        QStringLiteral("SQL atual do dataset: \r\n\r\nSELECT 1 "),
        QStringLiteral("SQL original do dataset: \r\n\r\nSELECT 1 /*SQL_FULL_WHERE*/"),
        QStringLiteral("SQL após a chamada do método MontarSQLDataSet: \r\n\r\n") + depois,
    };
    EXPECT_EQ(mensagens, esperadas);
}

} // namespace
