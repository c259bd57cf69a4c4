// Golden prepared pages for the layout's edge cases: each page dumped as one primitive per
// line and compared whole, so a band moved by a millimetre or printed twice shows up.
#include "RelatorioTeste.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/TPreparador.h"

#include <QBuffer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

class LeiauteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before every test, so each test gets its own SQLite test database and the
        // rows one test creates never reach another.
        m_banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*m_banco);
    }

    // Binds the fixture connection to the test database. Every test creates its tables and rows
    // first and calls this afterwards.
    void Conectar() { ConectarNoBancoTeste(m_conexao, *m_banco); }

    // Builds a preparer on the fixture connection and returns the laid-out pages. Parameters
    // default to an empty list. Tests that must call something on the preparer before preparing
    // construct TPreparador themselves instead.
    TRelatorioPreparado Preparar(const TModeloRelatorio& modelo, const TLista& parametros = {})
    {
        TPreparador preparador(modelo, &m_conexao, parametros);
        return preparador.Preparar();
    }

    // Pairs a dataset name with its SQL. Band and object expressions refer to the dataset by this
    // name, as "L" in [L."Nome"].
    static TConjuntoDadosModelo Conjunto(const QString& nome, const QString& sql) { return { nome, sql }; }

    // Owned by the fixture and created fresh in SetUp. The helpers dereference it, so it must not
    // be used before SetUp.
    std::unique_ptr<BancoTeste> m_banco;
    // Passed by address to every TPreparador, so it has to outlive each preparer. Inside a test
    // body it always does.
    T_DmModeloConexao m_conexao;
};

// Dumps every page under a "-- página N" header numbered from 1. It is used only as the failure
// message of the page-count assertions, so a wrong count shows the whole layout.
QString Paginas(const TRelatorioPreparado& r)
{
    QStringList saida;
    for (int i = 0; i < r.Paginas.size(); ++i)
        saida.append(QStringLiteral("-- página %1\n").arg(i + 1) + r.PaginaComoTexto(i));
    return saida.join(QLatin1Char('\n'));
}

// Reads every column in Id order, so rows print in creation order: Item 1, Item 2 and so on.
const QString Todas = QStringLiteral("SELECT Id, Grupo, Nome, Valor, Dia FROM TbLinha ORDER BY Id");

} // namespace

TEST_F(LeiauteTest, BandaQuePreencheAPaginaExatamenteNaoDeixaPaginaVazia)
{
    // Header 10 mm + 5 rows of 14 mm = the 80 mm of room: exactly one page for 5 rows, two
    // full pages for 10, and the summary of the 10 on a third page of its own.
    struct TCaso
    {
        // Number of rows the query keeps through "Id <= Linhas". Ten rows always exist.
        int Linhas;
        bool Sumario;
        // Expected page count. Only the last of these pages is compared in full.
        int Paginas;
        QString Ultima;
    };
    // Trace of the first case: the header fills 10 to 20, and rows start at 20, 34, 48, 62 and 76.
    // The fifth row ends at 90, the exact bottom of the 80 mm of room below the 10 mm top margin,
    // so no sixth page-break row appears.
    const QList<TCaso> casos = {
        { 5, false, 1,
            "texto 10.0 10.0 80.0x10.0 \"Cabeçalho\"\ntexto 10.0 20.0 80.0x14.0 \"Item 1\"\n"
            "texto 10.0 34.0 80.0x14.0 \"Item 2\"\ntexto 10.0 48.0 80.0x14.0 \"Item 3\"\n"
            "texto 10.0 62.0 80.0x14.0 \"Item 4\"\ntexto 10.0 76.0 80.0x14.0 \"Item 5\"" },
        { 10, false, 2,
            "texto 10.0 10.0 80.0x10.0 \"Cabeçalho\"\ntexto 10.0 20.0 80.0x14.0 \"Item 6\"\n"
            "texto 10.0 34.0 80.0x14.0 \"Item 7\"\ntexto 10.0 48.0 80.0x14.0 \"Item 8\"\n"
            "texto 10.0 62.0 80.0x14.0 \"Item 9\"\ntexto 10.0 76.0 80.0x14.0 \"Item 10\"" },
        { 10, true, 3, "texto 10.0 10.0 80.0x10.0 \"Cabeçalho\"\ntexto 10.0 20.0 80.0x10.0 \"Fim\"" },
    };
    // Ten rows are created once for all cases. Each case narrows them with its own WHERE clause
    // instead of recreating the table.
    CriarLinhas(*m_banco, 10);
    Conectar();
    for (const TCaso& caso : casos) {
        TModeloRelatorio m = Modelo();
        m.ConjuntosDados = { Conjunto(QStringLiteral("L"),
            QStringLiteral("SELECT Nome FROM TbLinha WHERE Id <= %1 ORDER BY Id").arg(caso.Linhas)) };
        m.Bandas = { Banda(TTipoBanda::CabecalhoPagina, QStringLiteral("Cab"), 10,
                         { Texto(QStringLiteral("T"), 0, 0, 80, 10, QStringLiteral("Cabeçalho")) }),
            Dados(QStringLiteral("Dados"), QStringLiteral("L"), 14,
                { Texto(QStringLiteral("N"), 0, 0, 80, 14, QStringLiteral("[L.\"Nome\"]")) }) };
        // Only the third case adds the summary. With ten rows both pages are full, so the summary
        // must open a page of its own after the page header.
        if (caso.Sumario)
            m.Bandas.append(Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 10,
                { Texto(QStringLiteral("F"), 0, 0, 80, 10, QStringLiteral("Fim")) }));
        const TRelatorioPreparado r = Preparar(m);
        SCOPED_TRACE(caso.Linhas);
        // ASSERT_EQ inside the loop returns from the whole test, so a wrong count skips the
        // remaining cases. It also keeps index caso.Paginas - 1 on the next line inside the page
        // list.
        ASSERT_EQ(r.Paginas.size(), caso.Paginas) << Paginas(r).toStdString();
        EXPECT_EQ(r.PaginaComoTexto(caso.Paginas - 1), caso.Ultima);
    }
}

TEST_F(LeiauteTest, MemoMaiorQueAPaginaContinuaNaSeguinte)
{
    // 30 lines of 4.23 mm in 80 mm: 18 lines on the first page, 12 on the second, none lost.
    CriarLinhas(*m_banco, 1);
    Conectar();
    QStringList linhas;
    // Numbers are zero-padded to two digits ("linha 01" to "linha 30"), so every line has the same
    // width and the same 4.23 mm height.
    for (int i = 1; i <= 30; ++i)
        linhas.append(QStringLiteral("linha %1").arg(i, 2, 10, QLatin1Char('0')));
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
    // The band is only 5 mm high; the trailing true on the memo lets it grow with its 30 lines.
    // The 80.0 height on page 1 shows that growth.
    m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("L"), 5,
                     { Texto(QStringLiteral("Memo"), 0, 0, 80, 5, linhas.join(QLatin1Char('\n')), true) }),
        Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 5,
            { Texto(QStringLiteral("F"), 0, 0, 80, 5, QStringLiteral("Fim")) }) };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_EQ(r.Paginas.size(), 2) << Paginas(r).toStdString();
    EXPECT_EQ(r.PaginaComoTexto(0),
        QStringLiteral("texto 10.0 10.0 80.0x80.0 \"") + linhas.mid(0, 18).join(QLatin1Char('|')) + "\"");
    // The 12 remaining lines take 12 × 4.23 = 50.76, printed as 50.8. The summary therefore starts
    // at 10 + 50.8 = 60.8.
    EXPECT_EQ(r.PaginaComoTexto(1),
        QStringLiteral("texto 10.0 10.0 80.0x50.8 \"") + linhas.mid(18).join(QLatin1Char('|'))
            + "\"\ntexto 10.0 60.8 80.0x5.0 \"Fim\"");
}

TEST_F(LeiauteTest, BandaMaisAltaQueAPaginaSemNadaDivisivelECortadaESegue)
{
    // A fixed 120 mm band cannot fit anywhere: it is cut once per row, never looping.
    CriarLinhas(*m_banco, 2);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
    // The band is 120 mm but its only object is 10 mm high, so each page shows just that text at
    // the top margin.
    m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("L"), 120,
        { Texto(QStringLiteral("N"), 0, 0, 80, 10, QStringLiteral("[L.\"Nome\"]")) }) };
    const TRelatorioPreparado r = Preparar(m);
    // Two rows give exactly two pages, one cut band per row. An endless run of empty pages would
    // fail this count.
    ASSERT_EQ(r.Paginas.size(), 2);
    EXPECT_EQ(r.PaginaComoTexto(0), "texto 10.0 10.0 80.0x10.0 \"Item 1\"");
    EXPECT_EQ(r.PaginaComoTexto(1), "texto 10.0 10.0 80.0x10.0 \"Item 2\"");
}

TEST_F(LeiauteTest, ManterJuntoLevaAMemoInteiraParaAProximaPagina)
{
    // Two rows of 30 mm leave 20 mm; a memo of 6 lines (25.4 mm) follows in the summary.
    struct TCaso
    {
        bool ManterJunto;
        QString Pagina1Fim;
        QString Pagina2;
    };
    // Six lines of 4.23 mm need 25.38 mm, printed as 25.4. That is more than the 20 mm left after
    // two 30 mm rows (10 to 70).
    const QString seis = QStringLiteral("a1\na2\na3\na4\na5\na6");
    const QList<TCaso> casos = {
        { false, "texto 10.0 70.0 80.0x20.0 \"a1|a2|a3|a4\"", "texto 10.0 10.0 80.0x8.5 \"a5|a6\"" },
        { true, "texto 10.0 40.0 80.0x30.0 \"Item 2\"", "texto 10.0 10.0 80.0x25.4 \"a1|a2|a3|a4|a5|a6\"" },
    };
    CriarLinhas(*m_banco, 2);
    Conectar();
    for (const TCaso& caso : casos) {
        TModeloRelatorio m = Modelo();
        m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
        TBandaModelo sumario = Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 5,
            { Texto(QStringLiteral("M"), 0, 0, 80, 5, seis, true) });
        // Only this flag differs between the cases. The rest of the model is rebuilt identically
        // each time.
        sumario.ManterJunto = caso.ManterJunto;
        m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("L"), 30,
                         { Texto(QStringLiteral("N"), 0, 0, 80, 30, QStringLiteral("[L.\"Nome\"]")) }),
            sumario };
        const TRelatorioPreparado r = Preparar(m);
        SCOPED_TRACE(caso.ManterJunto);
        ASSERT_EQ(r.Paginas.size(), 2) << Paginas(r).toStdString();
        // Linhas splits a page dump into one primitive per entry. last() is therefore the
        // lowest-placed primitive on the page.
        EXPECT_EQ(Linhas(r.PaginaComoTexto(0)).last(), caso.Pagina1Fim);
        EXPECT_EQ(r.PaginaComoTexto(1), caso.Pagina2);
    }
}

TEST_F(LeiauteTest, CabecalhoDeGrupoFicaComSuaPrimeiraLinha)
{
    // Title 27 + group 1 (header 5, three rows of 10, footer 10) = 72 mm; group 2's header
    // fits in the 8 mm left but its first row does not.
    struct TCaso
    {
        bool ManterComDados;
        QString Pagina1Fim;
        QString Pagina2Inicio;
    };
    const QList<TCaso> casos = {
        { false, "texto 10.0 82.0 80.0x5.0 \"Grupo G2\"", "texto 10.0 10.0 80.0x10.0 \"Item 4\"" },
        { true, "texto 10.0 72.0 80.0x10.0 \"Total G1: 9,00\"", "texto 10.0 10.0 80.0x5.0 \"Grupo G2\"" },
    };
    // The expected lines show the third argument splitting the six rows into groups of three: Item
    // 4 opens G2.
    CriarLinhas(*m_banco, 6, 3);
    Conectar();
    for (const TCaso& caso : casos) {
        TModeloRelatorio m = Modelo();
        m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
        TBandaModelo cabecalho = Banda(TTipoBanda::CabecalhoGrupo, QStringLiteral("CabG"), 5,
            { Texto(QStringLiteral("G"), 0, 0, 80, 5, QStringLiteral("Grupo [L.\"Grupo\"]")) });
        // The condition is a bare field reference here. The next test writes it in brackets, so
        // both forms are exercised.
        cabecalho.Condicao = QStringLiteral("L.\"Grupo\"");
        cabecalho.BandaDados = QStringLiteral("Dados");
        cabecalho.ManterComDados = caso.ManterComDados;
        TObjetoModelo total = Texto(
            QStringLiteral("S"), 0, 0, 80, 10, QStringLiteral("Total [L.\"Grupo\"]: [SUM(L.\"Valor\")]"));
        // The expected totals ("9,00", "22,50") show this format printing two decimals with a
        // comma separator.
        total.Formato = QStringLiteral(",0.00");
        TBandaModelo rodape = Banda(TTipoBanda::RodapeGrupo, QStringLiteral("RodG"), 10, { total });
        rodape.BandaCabecalho = QStringLiteral("CabG");
        // The 27 mm title has no objects: it prints nothing but still takes room. Trace: title 10
        // to 37, G1 header 37 to 42, rows 42 to 72, G1 footer 72 to 82. That leaves 8 mm, enough
        // for the 5 mm G2 header but not its 10 mm row.
        m.Bandas = { Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 27), cabecalho,
            Dados(QStringLiteral("Dados"), QStringLiteral("L"), 10,
                { Texto(QStringLiteral("N"), 0, 0, 80, 10, QStringLiteral("[L.\"Nome\"]")) }),
            rodape };
        const TRelatorioPreparado r = Preparar(m);
        SCOPED_TRACE(caso.ManterComDados);
        ASSERT_EQ(r.Paginas.size(), 2) << Paginas(r).toStdString();
        // Without ManterComDados the G2 header stays alone at 82 on page 1. With it, the header
        // moves to page 2 and page 1 ends at the G1 footer.
        EXPECT_EQ(Linhas(r.PaginaComoTexto(0)).last(), caso.Pagina1Fim);
        EXPECT_EQ(Linhas(r.PaginaComoTexto(1)).first(), caso.Pagina2Inicio);
        // In both cases the footer on page 2 sums only G2's three rows. section() pulls out the
        // text between the first pair of quotes.
        EXPECT_EQ(Linhas(r.PaginaComoTexto(1)).last().section(QLatin1Char('"'), 1, 1), "Total G2: 22,50");
    }
}

TEST_F(LeiauteTest, RodapeDeGrupoNoFimDaPaginaESomaSoOSeuGrupo)
{
    // Groups of two rows take 40 mm each: group 2's footer ends exactly at the page's end,
    // group 3 starts page 2; page footers hold a per-page count.
    CriarLinhas(*m_banco, 6, 2);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.AlturaPagina = 110; // 90 mm of room: 80 for bands and 10 for the page footer
    m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
    TBandaModelo cabecalho = Banda(TTipoBanda::CabecalhoGrupo, QStringLiteral("CabG"), 10,
        { Texto(QStringLiteral("G"), 0, 0, 80, 10, QStringLiteral("Grupo [L.\"Grupo\"]")) });
    // The bracketed form of the group condition, unlike the bare field in the previous test.
    cabecalho.Condicao = QStringLiteral("[L.\"Grupo\"]");
    cabecalho.BandaDados = QStringLiteral("Dados");
    TObjetoModelo total
        = Texto(QStringLiteral("S"), 0, 0, 80, 10, QStringLiteral("Total [L.\"Grupo\"]: [SUM(L.\"Valor\")]"));
    total.Formato = QStringLiteral(",0.00");
    TBandaModelo rodape = Banda(TTipoBanda::RodapeGrupo, QStringLiteral("RodG"), 10, { total });
    rodape.BandaCabecalho = QStringLiteral("CabG");
    // The page footer comes first in the band list yet prints at 90, the bottom of the 80 mm given
    // to the other bands. Band order in the model does not decide its place on the page.
    m.Bandas = { Banda(TTipoBanda::RodapePagina, QStringLiteral("RodP"), 10,
                     { Texto(QStringLiteral("P"), 0, 0, 80, 10, QStringLiteral("[COUNT()] linhas")) }),
        cabecalho,
        Dados(QStringLiteral("Dados"), QStringLiteral("L"), 10,
            { Texto(QStringLiteral("N"), 0, 0, 80, 10, QStringLiteral("[L.\"Nome\"]")) }),
        rodape };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_EQ(r.Paginas.size(), 2) << Paginas(r).toStdString();
    // Two groups of 40 mm fill 10 to 90 exactly. G2's footer therefore ends on the boundary, and
    // G3 does not start on page 1.
    EXPECT_EQ(r.PaginaComoTexto(0),
        "texto 10.0 10.0 80.0x10.0 \"Grupo G1\"\n"
        "texto 10.0 20.0 80.0x10.0 \"Item 1\"\n"
        "texto 10.0 30.0 80.0x10.0 \"Item 2\"\n"
        "texto 10.0 40.0 80.0x10.0 \"Total G1: 4,50\"\n"
        "texto 10.0 50.0 80.0x10.0 \"Grupo G2\"\n"
        "texto 10.0 60.0 80.0x10.0 \"Item 3\"\n"
        "texto 10.0 70.0 80.0x10.0 \"Item 4\"\n"
        "texto 10.0 80.0 80.0x10.0 \"Total G2: 10,50\"\n"
        "texto 10.0 90.0 80.0x10.0 \"4 linhas\"");
    // COUNT() restarts per page: 4 rows on page 1, 2 here. The footer keeps its 90 mm position
    // even though the bands end at 50.
    EXPECT_EQ(r.PaginaComoTexto(1),
        "texto 10.0 10.0 80.0x10.0 \"Grupo G3\"\n"
        "texto 10.0 20.0 80.0x10.0 \"Item 5\"\n"
        "texto 10.0 30.0 80.0x10.0 \"Item 6\"\n"
        "texto 10.0 40.0 80.0x10.0 \"Total G3: 16,50\"\n"
        "texto 10.0 90.0 80.0x10.0 \"2 linhas\"");
}

TEST_F(LeiauteTest, MestreDetalhePorParametroAtravessaPaginas)
{
    // Masters of 10 mm, four details of 10 mm each: the second master's details go on
    // after the page break under the repeated page header.
    CriarLinhas(*m_banco, 8, 4);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("Grupos"),
                             QStringLiteral("SELECT DISTINCT Grupo FROM TbLinha ORDER BY Grupo")),
        Conjunto(QStringLiteral("Itens"),
            QStringLiteral("SELECT Nome, Valor FROM TbLinha WHERE Grupo = :Grupo ORDER BY Id")) };
    // The detail text sits at X 5 in its band, so it prints at 15, the 10 mm margin plus 5.
    TBandaModelo detalhe = Banda(TTipoBanda::DadosDetalhe, QStringLiteral("Det"), 10,
        { Texto(QStringLiteral("I"), 5, 0, 75, 10, QStringLiteral("[Itens.\"Nome\"]")) });
    detalhe.ConjuntoDados = QStringLiteral("Itens");
    detalhe.BandaMestre = QStringLiteral("Mestre");
    m.Bandas = { Banda(TTipoBanda::CabecalhoPagina, QStringLiteral("Cab"), 10,
                     { Texto(QStringLiteral("C"), 0, 0, 80, 10, QStringLiteral("Página [Page]")) }),
        Dados(QStringLiteral("Mestre"), QStringLiteral("Grupos"), 10,
            { Texto(QStringLiteral("G"), 0, 0, 80, 10, QStringLiteral("[Grupos.\"Grupo\"]")) }),
        detalhe };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_EQ(r.Paginas.size(), 2) << Paginas(r).toStdString();
    // Header 10 to 20, G1 at 20, its items 30 to 70, G2 at 70 and Item 5 at 80 fill page 1. The G2
    // master is not repeated on page 2; its details simply continue.
    EXPECT_EQ(r.PaginaComoTexto(0),
        "texto 10.0 10.0 80.0x10.0 \"Página 1\"\n"
        "texto 10.0 20.0 80.0x10.0 \"G1\"\n"
        "texto 15.0 30.0 75.0x10.0 \"Item 1\"\n"
        "texto 15.0 40.0 75.0x10.0 \"Item 2\"\n"
        "texto 15.0 50.0 75.0x10.0 \"Item 3\"\n"
        "texto 15.0 60.0 75.0x10.0 \"Item 4\"\n"
        "texto 10.0 70.0 80.0x10.0 \"G2\"\n"
        "texto 15.0 80.0 75.0x10.0 \"Item 5\"");
    EXPECT_EQ(r.PaginaComoTexto(1),
        "texto 10.0 10.0 80.0x10.0 \"Página 2\"\n"
        "texto 15.0 20.0 75.0x10.0 \"Item 6\"\n"
        "texto 15.0 30.0 75.0x10.0 \"Item 7\"\n"
        "texto 15.0 40.0 75.0x10.0 \"Item 8\"");
}

TEST_F(LeiauteTest, PaginaNDeMUsaOTotalDaSegundaPassagem)
{
    // With a 10 mm footer, 70 mm remain for 10 mm rows. Items 1 to 7 fill page 1, the footer sits
    // at 80, and Item 8 opens page 2.
    CriarLinhas(*m_banco, 12);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
    // Each footer prints [TotalPages] as 2, including page 1's, which is laid out before the page
    // count is known.
    m.Bandas = {
        Banda(TTipoBanda::RodapePagina, QStringLiteral("Rod"), 10,
            { Texto(QStringLiteral("P"), 0, 0, 80, 10, QStringLiteral("Página [Page] de [TotalPages]")) }),
        Dados(QStringLiteral("Dados"), QStringLiteral("L"), 10,
            { Texto(QStringLiteral("N"), 0, 0, 80, 10, QStringLiteral("[L.\"Nome\"]")) })
    };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_EQ(r.Paginas.size(), 2);
    // A title is laid out before its page opens and still knows it is on page 1.
    TModeloRelatorio comTitulo = m;
    comTitulo.Bandas.prepend(Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 5,
        { Texto(QStringLiteral("T"), 0, 0, 80, 5, QStringLiteral("[Page]/[TotalPages]")) }));
    // Only the first primitive is checked: the title at the top margin with "1/2".
    EXPECT_EQ(Linhas(Preparar(comTitulo).PaginaComoTexto(0)).first(), "texto 10.0 10.0 80.0x5.0 \"1/2\"");
    EXPECT_EQ(Linhas(r.PaginaComoTexto(0)).last(), "texto 10.0 80.0 80.0x10.0 \"Página 1 de 2\"");
    EXPECT_EQ(Linhas(r.PaginaComoTexto(1)).last(), "texto 10.0 80.0 80.0x10.0 \"Página 2 de 2\"");
    EXPECT_EQ(Linhas(r.PaginaComoTexto(1)).first(), "texto 10.0 10.0 80.0x10.0 \"Item 8\"");
}

TEST_F(LeiauteTest, BandaFilhaSubRelatorioEObjetosGraficos)
{
    CriarLinhas(*m_banco, 4, 2);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("Grupos"),
                             QStringLiteral("SELECT DISTINCT Grupo FROM TbLinha ORDER BY Grupo")),
        Conjunto(QStringLiteral("Itens"),
            QStringLiteral("SELECT Nome FROM TbLinha WHERE Grupo = :Grupo ORDER BY Id")) };
    // The subreport object has only X set. Its band "Det" is named both here and by the detail's
    // BandaMestre, and its items print at 30 (margin 10 plus X 20).
    TObjetoModelo sub;
    sub.Tipo = TTipoObjeto::SubRelatorio;
    sub.Nome = QStringLiteral("Sub");
    sub.X = 20;
    sub.BandaSubRelatorio = QStringLiteral("Det");
    // Only the width is set, so the line runs horizontally at the band top, from 10 to 90, as the
    // dump shows.
    TObjetoModelo linha;
    linha.Tipo = TTipoObjeto::Linha;
    linha.Nome = QStringLiteral("L1");
    linha.Largura = 80;
    TObjetoModelo marca;
    marca.Tipo = TTipoObjeto::CaixaMarcacao;
    marca.Nome = QStringLiteral("Par");
    marca.X = 70;
    marca.Largura = marca.Altura = 4;
    // The checkbox text is an expression. It prints "vazia" for G1 and "marcada" for G2, and its X
    // of 70 lands at 80.
    marca.Texto = QStringLiteral("[Grupos.\"Grupo\"] == \"G2\"");
    TBandaModelo mestre = Dados(QStringLiteral("Mestre"), QStringLiteral("Grupos"), 5,
        { Texto(QStringLiteral("G"), 0, 0, 60, 5, QStringLiteral("[Grupos.\"Grupo\"]")), marca, sub });
    // After each master the 2 mm child band prints. Trace: master 10 to 15, child line at 15,
    // details at 17 and 22, next master at 27.
    mestre.BandaFilha = QStringLiteral("Filha");
    TBandaModelo detalhe = Banda(TTipoBanda::DadosDetalhe, QStringLiteral("Det"), 5,
        { Texto(QStringLiteral("I"), 0, 0, 40, 5, QStringLiteral("[Itens.\"Nome\"]")) });
    detalhe.ConjuntoDados = QStringLiteral("Itens");
    detalhe.BandaMestre = QStringLiteral("Mestre");
    m.Bandas = { mestre, Banda(TTipoBanda::Filha, QStringLiteral("Filha"), 2, { linha }), detalhe };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_EQ(r.Paginas.size(), 1);
    EXPECT_EQ(r.PaginaComoTexto(0),
        "texto 10.0 10.0 60.0x5.0 \"G1\"\n"
        "caixaMarcacao 80.0 10.0 4.0x4.0 vazia\n"
        "linha 10.0 15.0 90.0 15.0\n"
        "texto 30.0 17.0 40.0x5.0 \"Item 1\"\n"
        "texto 30.0 22.0 40.0x5.0 \"Item 2\"\n"
        "texto 10.0 27.0 60.0x5.0 \"G2\"\n"
        "caixaMarcacao 80.0 27.0 4.0x4.0 marcada\n"
        "linha 10.0 32.0 90.0 32.0\n"
        "texto 30.0 34.0 40.0x5.0 \"Item 3\"\n"
        "texto 30.0 39.0 40.0x5.0 \"Item 4\"");
}

TEST_F(LeiauteTest, ImagemDeCampoDeArquivoEDeLogo)
{
    // The same picture from a BLOB column, a file and a logo; a missing file prints nothing.
    QImage imagem(20, 10, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    // The picture is encoded as PNG in memory so it can be stored in the BLOB column below.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // The temporary folder and foto.png are removed when pasta goes out of scope at the end of the
    // test.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("foto.png"));
    imagem.save(arquivo);
    // The photo table is created straight through the test database before Conectar, like the rows
    // in the other tests.
    m_banco->Executar(QStringLiteral("CREATE TABLE TbFoto (Id INTEGER PRIMARY KEY, Foto BLOB)"));
    QSqlQuery q(m_banco->db());
    q.prepare(QStringLiteral("INSERT INTO TbFoto VALUES (1, ?)"));
    q.addBindValue(png);
    ASSERT_TRUE(q.exec());
    Conectar();
    // Builds a 20 × 10 mm image object. A field source takes its expression from Texto; file and
    // logo sources take a path or logo name from Origem.
    auto foto = [](const QString& nome, double x, TOrigemImagem origem, const QString& texto) {
        TObjetoModelo o;
        o.Tipo = TTipoObjeto::Imagem;
        o.Nome = nome;
        o.X = x;
        o.Largura = 20;
        o.Altura = 10;
        o.OrigemImagem = origem;
        (origem == TOrigemImagem::Campo ? o.Texto : o.Origem) = texto;
        return o;
    };
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("F"), QStringLiteral("SELECT Id, Foto FROM TbFoto")) };
    m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("F"), 10,
        { foto(QStringLiteral("Campo"), 0, TOrigemImagem::Campo, QStringLiteral("[F.\"Foto\"]")),
            foto(QStringLiteral("Arquivo"), 20, TOrigemImagem::Arquivo, arquivo),
            foto(QStringLiteral("Logo"), 40, TOrigemImagem::Logo, QStringLiteral("escola")),
            foto(QStringLiteral("Falta"), 60, TOrigemImagem::Arquivo,
                pasta.filePath(QStringLiteral("x.png"))) }) };
    // The preparer is built directly because the logo has to be registered on it before Preparar
    // runs.
    TPreparador preparador(m, &m_conexao, TLista());
    preparador.DefinirLogo(QStringLiteral("escola"), imagem);
    const TRelatorioPreparado r = preparador.Preparar();
    // Only three images print, at 10, 30 and 50; the missing file at X 60 leaves nothing at 70.
    // "20x10" is the picture's pixel size.
    EXPECT_EQ(r.PaginaComoTexto(0),
        "imagem 10.0 10.0 20.0x10.0 20x10\n"
        "imagem 30.0 10.0 20.0x10.0 20x10\n"
        "imagem 50.0 10.0 20.0x10.0 20x10");
}

TEST_F(LeiauteTest, PreparadorGuardaSuaCopiaDoModeloEDosParametros)
{
    CriarLinhas(*m_banco, 1);
    Conectar();
    TModeloRelatorio m = Modelo();
    m.Bandas = { Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 10,
        { Texto(QStringLiteral("T"), 0, 0, 80, 10, QStringLiteral("Escola [Escola]")) }) };
    TLista parametros;
    parametros.Add(QStringLiteral("Escola"), QStringLiteral("Azul"));
    // The model and parameters are changed only after the preparer exists, so the output "Escola
    // Azul" proves it prepared from what it had at construction.
    TPreparador preparador(m, &m_conexao, parametros);
    m.Bandas[0].Objetos[0].Texto = QStringLiteral("mudou depois");
    parametros.Clear();
    EXPECT_EQ(preparador.Preparar().PaginaComoTexto(0), "texto 10.0 10.0 80.0x10.0 \"Escola Azul\"");
}

TEST_F(LeiauteTest, TextoQueNaoCabeNemUmaLinhaNuncaSePerdeNemTravaOLeiaute)
{
    // A 78 mm band leaves 2 mm: the memo (lines of 4.2 mm) goes whole to the next page.
    // A 300 pt font has lines taller than a page: one line per page, each cut to the page.
    CriarLinhas(*m_banco, 1);
    Conectar();
    struct TCaso
    {
        // Height of the title placed before the memo. Zero removes the title entirely.
        double AlturaAntes;
        double Tamanho;
        QStringList Paginas;
    };
    const QList<TCaso> casos = {
        { 78, 10, { "texto 10.0 10.0 80.0x78.0 \"x\"", "texto 10.0 10.0 80.0x12.7 \"a|b|c\"" } },
        { 0, 300,
            { "texto 10.0 10.0 80.0x80.0 \"a\"", "texto 10.0 10.0 80.0x80.0 \"b\"",
                "texto 10.0 10.0 80.0x127.0 \"c\"" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Tamanho);
        TModeloRelatorio m = Modelo();
        TObjetoModelo memo = Texto(QStringLiteral("M"), 0, 0, 80, 4, QStringLiteral("a\nb\nc"), true);
        // Only the font size differs between the cases. The memo object stays 4 mm high in both.
        memo.Fonte.Tamanho = caso.Tamanho;
        m.Bandas = { Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), caso.AlturaAntes,
                         { Texto(QStringLiteral("X"), 0, 0, 80, caso.AlturaAntes, QStringLiteral("x")) }),
            Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 4, { memo }) };
        // The title is dropped so that the large-font memo starts at the top of page 1.
        if (caso.AlturaAntes == 0)
            m.Bandas.removeFirst();
        const TRelatorioPreparado r = Preparar(m);
        ASSERT_EQ(r.Paginas.size(), caso.Paginas.size()) << Paginas(r).toStdString();
        for (int i = 0; i < r.Paginas.size(); ++i)
            EXPECT_EQ(r.PaginaComoTexto(i), caso.Paginas[i]);
    }
}

TEST_F(LeiauteTest, TextoRicoResolveSuasExpressoesCresceEContinuaNaPaginaSeguinte)
{
    // 30 paragraphs of rich text, each naming the row's field: every line printed exactly
    // once over the pages, in order, and the page text, PDF and HTML come from the same lines.
    CriarLinhas(*m_banco, 1);
    Conectar();
    QByteArray corpo;
    QStringList esperadas;
    for (int i = 1; i <= 30; ++i) {
        // In RTF, \par separates paragraphs and {\b ...} sets bold. Each paragraph carries a field
        // expression that must resolve to the row's name.
        corpo += (i > 1 ? "\\par " : "") + QByteArray("{\\b linha} ") + QByteArray::number(i)
            + " de [L.\"Nome\"]";
        esperadas << QStringLiteral("linha %1 de Item 1").arg(i);
    }
    // The whole RTF document is Latin-1 text, one font table, and the 30 paragraphs.
    TObjetoModelo rico = Texto(QStringLiteral("Rico"), 0, 0, 80, 5,
        QString::fromLatin1("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs20 " + corpo + "\\par}"),
        true);
    rico.Tipo = TTipoObjeto::TextoRico;
    TModeloRelatorio m = Modelo();
    m.ConjuntosDados = { Conjunto(QStringLiteral("L"), Todas) };
    m.Bandas = { Dados(QStringLiteral("Dados"), QStringLiteral("L"), 5, { rico }) };
    const TRelatorioPreparado r = Preparar(m);
    ASSERT_GE(r.Paginas.size(), 2) << Paginas(r).toStdString();
    QStringList impressas;
    for (const TPaginaPreparada& pagina : r.Paginas) {
        for (const TPrimitiva& p : pagina.Primitivas) {
            // Every primitive on every page must come from the rich-text object.
            ASSERT_TRUE(p.Rico);
            // No line may pass the bottom margin. The 1e-6 tolerance absorbs floating-point
            // rounding.
            EXPECT_LE(p.Retangulo.bottom(), pagina.Altura - m.MargemInferior + 1e-6);
            impressas += p.Linhas;
        }
    }
    // Comparing the whole list catches a lost, doubled or reordered line across page breaks.
    EXPECT_EQ(impressas, esperadas);
}

TEST_F(LeiauteTest, TextoRicoDadoPorUmaExpressaoEImpressoComoEsta)
{
    // A header kept in the database is data: brackets in it are printed, never run.
    CriarLinhas(*m_banco, 1);
    Conectar();
    TLista parametros;
    parametros.Add(QStringLiteral("CABECALHO"),
        QStringLiteral("{\\rtf1\\ansi\\f0\\fs20 Escola [Maior(1, 2)] {\\i Azul}\\par}"));
    // The object's text is only the parameter expression. The RTF, brackets included, arrives as
    // the parameter's value.
    TObjetoModelo rico = Texto(QStringLiteral("Cab"), 0, 0, 80, 10, QStringLiteral("[CABECALHO]"));
    rico.Tipo = TTipoObjeto::TextoRico;
    TModeloRelatorio m = Modelo();
    m.Bandas = { Banda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 10, { rico }) };
    const TRelatorioPreparado r = Preparar(m, parametros);
    ASSERT_EQ(r.Paginas.size(), 1);
    ASSERT_EQ(r.Paginas[0].Primitivas.size(), 1);
    // The italic group is flattened into plain text, while [Maior(1, 2)] stays literal instead of
    // being evaluated.
    EXPECT_EQ(r.Paginas[0].Primitivas[0].Linhas, QStringList { QStringLiteral("Escola [Maior(1, 2)] Azul") });
    // The HTML export is built from the same primitives and keeps the brackets too.
    EXPECT_TRUE(ExportacaoRelatorio::Html(r).contains(QStringLiteral("Escola [Maior(1, 2)] ")));
}
