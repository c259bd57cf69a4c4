/*
 * Checks how report text is evaluated when a report is prepared: bracketed expressions, aggregates
 * over a dataset, display formats, band and object event scripts, and script extensions registered
 * from C++. Time limits that stop endless scripts are also covered. SetUp fills a SQLite table
 * with four rows and registers a function, a failing function, a variable and a class in
 * RegistroScript; TearDown removes them by name, so later tests never see them. Sumario builds a
 * two-band report (data plus summary) and returns what the summary printed, which lets each test
 * focus on the summary objects it passes in.
 */
#include "RelatorioTeste.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/FormatoExibicao.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TPreparador.h"
#include "util/Money.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

/// A class scripts create with `new Contador(inicio)`.
class Contador : public QObject
{
    Q_OBJECT

public:
    // Scripts construct the class through its meta-object, which is why the constructor is
    // Q_INVOKABLE. Proximo increments before returning, so "new Contador(41).Proximo()" yields 42.
    Q_INVOKABLE explicit Contador(int inicio = 0) : m_valor(inicio) { }
    Q_INVOKABLE int Proximo() { return ++m_valor; }

private:
    int m_valor;
};

namespace {

class ExpressaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*m_banco);
        // Four rows in two groups. The last row, which the summary's field references read, is
        // Item 4 with Valor 6 and group G2.
        CriarLinhas(*m_banco, 4, 2);
        ConectarNoBancoTeste(m_conexao, *m_banco);
        RegistroScript::RegistrarFuncao({ QStringLiteral("Dobro"), QStringLiteral("Funções Kelvora"),
            QStringLiteral("function Dobro(Valor: Double): Double"), QStringLiteral("O dobro do valor."),
            [](const QVariantList& args) {
                return QVariant(args.value(0).toDouble() * 2);
            } });
        // This function throws an EKelvora. The failure test expects it to come back as an
        // ERelatorio that names the object and band.
        RegistroScript::RegistrarFuncao(
            { QStringLiteral("Recusar"), {}, {}, {}, [](const QVariantList&) -> QVariant {
                 throw EKelvora(QStringLiteral("Recusado pelo servidor"));
             } });
        RegistroScript::RegistrarVariavel(
            { QStringLiteral("CANTINA"), QStringLiteral("Kelvora"), QStringLiteral("Nome da cantina."), [] {
                 return QVariant(QStringLiteral("Central"));
             } });
        // Registered by meta-object, so scripts can use "new Contador(...)".
        RegistroScript::RegistrarClasse({ QStringLiteral("Contador"), {}, &Contador::staticMetaObject });
    }

    void TearDown() override
    {
        for (const char* nome : { "Dobro", "Recusar", "CANTINA", "Contador" })
            RegistroScript::Remover(QString::fromLatin1(nome));
    }

    /// The texts the summary prints after four rows (Valor 1.5, 3, 4.5, 6) in two groups.
    QStringList Sumario(const QList<TObjetoModelo>& objetos, const QString& script = {}, int limiteMs = 0)
    {
        TModeloRelatorio m = Modelo();
        // A tall page keeps all rows and the summary together. The data band has no objects, so
        // the last page's primitives are exactly the summary texts.
        m.AlturaPagina = 400;
        m.Script = script;
        m.ConjuntosDados = { { QStringLiteral("L"),
            QStringLiteral("SELECT Id, Grupo, Nome, Valor, Dia FROM TbLinha ORDER BY Id") } };
        m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("L"), 5, {}),
            Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 5, objetos) };
        TLista parametros;
        // Run parameters are readable by bare name in expressions: [Minimo * 2] gives 6.
        parametros.Add(QStringLiteral("Minimo"), 3);
        parametros.Add(QStringLiteral("Escola"), QStringLiteral("Escola Azul"));
        TPreparador preparador(m, &m_conexao, parametros);
        // Zero leaves the preparer's default limit in place.
        if (limiteMs > 0)
            preparador.DefinirLimiteTempo(limiteMs);
        const TRelatorioPreparado r = preparador.Preparar();
        QStringList textos;
        for (const TPrimitiva& p : r.Paginas.last().Primitivas)
            textos.append(p.Texto());
        return textos;
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao m_conexao;
};

} // namespace

TEST_F(ExpressaoTest, ExpressoesAgregadosEFormatos)
{
    struct TCaso
    {
        QString Texto;
        QString Formato;
        QString Esperado;
    };
    // Field references read the last row (Item 4, 6). Aggregates cover all four rows: SUM 1.5 + 3
    // + 4.5 + 6 = 15, and AVG 15/4 = 3.75. Output grouping uses '.' and decimals use ','. -0.004
    // rounds to "0,00" with no sign, and booleans print as Sim/Não.
    const QList<TCaso> casos = {
        { "[L.\"Nome\"]", {}, "Item 4" },
        { "Nome: [[L.\"Nome\"]] ([L.\"Id\"])", {}, "Nome: Item 4 (4)" },
        { "[L.\"Valor\"]", ",0.00", "6,00" },
        { "[L.\"Valor\"]", ",0.000", "6,000" },
        { "[SUM(L.\"Valor\")]", ",0.00", "15,00" },
        { "[SUM(L.\"Valor\" * 1000)]", ",0.00", "15.000,00" },
        { "[COUNT()]", {}, "4" },
        { "[COUNT(\"Dados\")]", {}, "4" },
        { "[AVG(L.\"Valor\")]", "0.00", "3,75" },
        { "[MIN(L.\"Valor\")]", ",0.00", "1,50" },
        { "[MAX(L.\"Valor\")]", ",0.00", "6,00" },
        { "[MIN(L.\"Nome\")]", {}, "Item 1" },
        { "[SUM(L.\"Valor\") / COUNT()]", "0.00", "3,75" },
        { "[L.\"Dia\"]", "dd/mm/yyyy", "04/03/2024" },
        { "[L.\"Dia\"]", "d \"de\" mmmm", "4 de março" },
        { "[1234567.891]", ",0.00", "1.234.567,89" },
        { "[-0.004]", "0.00", "0,00" },
        { "[-1234.5]", "#,##0.00", "-1.234,50" },
        { "[1 < 2]", {}, "Sim" },
        { "[Minimo * 2]", {}, "6" },
        { "[Escola]", {}, "Escola Azul" },
        { "[\"A\" + L.\"Grupo\"]", {}, "AG2" },
        { "[Dobro(21)]", {}, "42" },
        { "[CANTINA]", {}, "Central" },
        { "[new Contador(41).Proximo()]", {}, "42" },
        { "[Page] / [TotalPages]", {}, "1 / 1" },
        { "[Saudacao(\"Ana\")]", {}, "Olá, Ana" },
        { "[Linha]", {}, "4" },
        { "sem expressões", {}, "sem expressões" },
    };
    QList<TObjetoModelo> objetos;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        TObjetoModelo o = Texto(QStringLiteral("O%1").arg(i), 0, 0, 80, 5, casos[i].Texto);
        o.Formato = casos[i].Formato;
        objetos.append(o);
    }
    // Saudacao exists only in the report's own script, so it checks that template functions are
    // callable from expressions.
    const QStringList textos
        = Sumario(objetos, QStringLiteral("function Saudacao(n) { return 'Olá, ' + n; }"));
    // ASSERT rather than EXPECT, so the loop below never indexes past a shorter result.
    ASSERT_EQ(textos.size(), casos.size());
    for (qsizetype i = 0; i < casos.size(); ++i)
        EXPECT_EQ(textos[i], casos[i].Esperado) << casos[i].Texto.toStdString();
}

TEST_F(ExpressaoTest, FormatoDeValoresSemBanco)
{
    struct TCaso
    {
        QVariant Valor;
        QString Formato;
        QString Esperado;
    };
    // Money rounds half away from zero: 1234.565 gives "1.234,57" and -0.5 with "0" gives "-1".
    // With no format it shows two decimals. "nn" is minutes, since "mm" means month. A midnight
    // date-time without a format shows only the date, and a null value prints nothing.
    const QList<TCaso> casos = {
        { QVariant::fromValue(*Money::DeTextoSql(u"1234.565")), ",0.00", "1.234,57" },
        { QVariant::fromValue(*Money::DeTextoSql(u"-0.5")), "0", "-1" },
        { QVariant::fromValue(*Money::DeTextoSql(u"12.3456")), {}, "12,35" },
        { 2.5, {}, "2,5" },
        { 1000000, ",0", "1.000.000" },
        { QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "dd/mm/yyyy hh:mm", "02/01/2024 03:04" },
        { QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "hh:nn:ss", "03:04:05" },
        { QDateTime(QDate(2024, 1, 2), QTime(0, 0)), {}, "02/01/2024" },
        { QDate(2024, 12, 31), "yyyy-mm-dd", "2024-12-31" },
        { false, {}, "Não" },
        { QVariant(), ",0.00", "" },
    };
    for (const TCaso& caso : casos)
        EXPECT_EQ(FormatoExibicao::Formatar(caso.Valor, caso.Formato), caso.Esperado)
            << caso.Formato.toStdString() << " " << caso.Valor.toString().toStdString();
}

TEST_F(ExpressaoTest, EventosAntesEAoImprimirMudamBandaEObjeto)
{
    TModeloRelatorio m = Modelo();
    // "impressas" is a global of the report script that the data band's AoImprimir increments. The
    // summary then prints the count of rows actually printed.
    m.Script = QStringLiteral("var impressas = 0;\nfunction Alto() { return L.\"Valor\" > 4; }");
    m.ConjuntosDados
        = { { QStringLiteral("L"), QStringLiteral("SELECT Id, Nome, Valor FROM TbLinha ORDER BY Id") } };
    TObjetoModelo nome
        = Texto(QStringLiteral("N"), 0, 0, 40, 5, QStringLiteral("[L.\"Valor\"] [L.\"Nome\"]"));
    nome.Formato = QStringLiteral(",0.00");
    nome.AoImprimir = QStringLiteral("if (Alto()) { Objeto.Texto = Objeto.Texto + ' (alto)'; "
                                     "Objeto.Cor = '#ff0000'; Objeto.Negrito = true; }");
    TObjetoModelo oculto = Texto(QStringLiteral("X"), 40, 0, 40, 5, QStringLiteral("oculto"));
    oculto.AntesImprimir = QStringLiteral("Objeto.Visivel = false;");
    TBandaModelo dados = Dados(QStringLiteral("Dados"), QStringLiteral("L"), 5, { nome, oculto });
    // Row 2 is hidden; the band grows for row 3; arrays stay arrays in script code.
    dados.AntesImprimir = QStringLiteral("var ocultas = [2]; Banda.Visivel = ocultas.indexOf(L.\"Id\") < 0;\n"
                                         "if (L.\"Id\" == 3) Banda.Altura = 12;");
    dados.AoImprimir = QStringLiteral("impressas++;");
    m.Bandas = { dados,
        Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 5,
            { Texto(QStringLiteral("S"), 0, 0, 40, 5, QStringLiteral("[impressas] impressas")) }) };
    TLista parametros;
    const TRelatorioPreparado r = TPreparador(m, &m_conexao, parametros).Preparar();
    // Rows start at the 10 mm margin. Row 1 is at 10. Hidden row 2 takes no space. Row 3 is at 15
    // and grows to 12, so row 4 is at 27 and the summary at 32. The hidden row is not counted (3
    // impressas), and object X never appears.
    EXPECT_EQ(r.PaginaComoTexto(0),
        "texto 10.0 10.0 40.0x5.0 \"1,50 Item 1\"\n"
        "texto 10.0 15.0 40.0x5.0 \"4,50 Item 3 (alto)\"\n"
        "texto 10.0 27.0 40.0x5.0 \"6,00 Item 4 (alto)\"\n"
        "texto 10.0 32.0 40.0x5.0 \"3 impressas\"");
    // Primitive 1 is Item 3's row, the first with Valor above 4.
    EXPECT_EQ(r.Paginas[0].Primitivas[1].Cor, QColor(Qt::red));
    EXPECT_TRUE(r.Paginas[0].Primitivas[1].Fonte.Negrito);
    EXPECT_FALSE(r.Paginas[0].Primitivas[0].Fonte.Negrito);
}

TEST_F(ExpressaoTest, FuncaoRegistradaQueFalhaViraErroDoRelatorio)
{
    TObjetoModelo o = Texto(QStringLiteral("R"), 0, 0, 40, 5, QStringLiteral("[Recusar()]"));
    try {
        Sumario({ o });
        FAIL() << "sem erro";
    } catch (const ERelatorio& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Recusado pelo servidor"))) << e.what();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("objeto \"R\" da banda \"Sum\""))) << e.what();
    }
}

// Covers an endless loop in the template's top-level script and one inside a function called from
// an expression. Each error must name where it was interrupted.
TEST_F(ExpressaoTest, ScriptSemFimEInterrompidoComMensagem)
{
    struct TCaso
    {
        const char* Nome;
        QString Script;
        QString Texto;
        QString Onde;
    };
    const QList<TCaso> casos = {
        { "no script", QStringLiteral("while (true) {}"), QStringLiteral("x"),
            QStringLiteral("script do relatório") },
        { "numa expressão", QStringLiteral("function Laco() { for (;;) {} }"), QStringLiteral("[Laco()]"),
            QStringLiteral("objeto \"T\" da banda \"Sum\"") },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QElapsedTimer relogio;
        relogio.start();
        try {
            // A 300 ms limit. Reaching the catch with "foi interrompido" shows the loop was
            // stopped, not left to finish.
            Sumario({ Texto(QStringLiteral("T"), 0, 0, 40, 5, caso.Texto) }, caso.Script, 300);
            ADD_FAILURE() << "sem erro";
        } catch (const ERelatorio& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("foi interrompido"))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(caso.Onde)) << e.what();
        }
        // The stop must come well before 5 seconds, even on a slow machine.
        EXPECT_LT(relogio.elapsed(), 5000);
    }
    // The next run is not left interrupted.
    EXPECT_EQ(Sumario({ Texto(QStringLiteral("T"), 0, 0, 40, 5, QStringLiteral("[1 + 1]")) }),
        QStringList { QStringLiteral("2") });
}

#include "ExpressaoTest.moc"
