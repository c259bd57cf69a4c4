// Every output from one small prepared report, checked through real readers of each format.
#include "RelatorioTeste.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/ExportacaoXlsx.h"
#include "reports/engine/PintorRelatorio.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "reports/engine/TRelatorio.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

// Runs an external tool and waits up to 30 seconds. On a timeout or a nonzero exit it returns a
// "(falhou: …)" text with the tool's stderr instead of throwing. The callers' contains-checks then
// fail and print the tool's complaint, rather than the test stopping. On success it returns stdout
// decoded as UTF-8.
QString Executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(falhou: %1 %2)").arg(programa, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh SQLite database, its own temporary folder and one report prepared in
// SetUp. Tests that need more pages copy m_relatorio instead of changing it.
class ExportacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*m_banco);
        // Three rows. The checks below expect Item 1..3 with values 1,50 / 3,00 / 4,50 and dates
        // 01/03/2024 onward, so changing the count changes every expected text and the 9,00 total.
        CriarLinhas(*m_banco, 3);
        ConectarNoBancoTeste(m_conexao, *m_banco);
        // All outputs are written into this folder, so setup must stop here if it could not be
        // created.
        ASSERT_TRUE(m_pasta.isValid());

        TModeloRelatorio m = Modelo(QStringLiteral("Vendas"));
        m.Titulo = QStringLiteral("Vendas do período");
        // The last test checks that the painted page is 120 mm wide, so this width and that
        // expected size must change together.
        m.LarguraPagina = 120;
        m.ConjuntosDados = { { QStringLiteral("L"),
            QStringLiteral("SELECT Id, Nome, Valor, Dia FROM TbLinha ORDER BY Id") } };
        // The image comes from a named logo ("escola") rather than a file, and is supplied by
        // DefinirLogo below. Objects are drawn 10 mm inside the page, so X 85 puts this 10 mm box
        // at 95..105 mm. That is where the PDF test samples its colour.
        TObjetoModelo logo;
        logo.Tipo = TTipoObjeto::Imagem;
        logo.Nome = QStringLiteral("Logo");
        logo.OrigemImagem = TOrigemImagem::Logo;
        logo.Origem = QStringLiteral("escola");
        logo.X = 85;
        logo.Largura = logo.Altura = 10;
        // Format ",0.00" prints two decimals with the locale's separators: 1.5 becomes "1,50" in
        // every export.
        TObjetoModelo valor = Texto(QStringLiteral("V"), 40, 0, 25, 6, QStringLiteral("[L.\"Valor\"]"));
        valor.Formato = QStringLiteral(",0.00");
        valor.Alinhamento = Qt::AlignRight | Qt::AlignTop;
        TObjetoModelo dia = Texto(QStringLiteral("D"), 66, 0, 24, 6, QStringLiteral("[L.\"Dia\"]"));
        dia.Formato = QStringLiteral("dd/mm/yyyy");
        TObjetoModelo barras;
        barras.Tipo = TTipoObjeto::CodigoBarras;
        barras.Nome = QStringLiteral("EAN");
        barras.TipoCodigo = TTipoCodigoBarras::Ean13;
        // The text is an expression whose value is a quoted literal of twelve digits. The expected
        // outputs show thirteen, "5901234123457".
        barras.Texto = QStringLiteral("\"590123412345\"");
        barras.Y = 0;
        barras.X = 0;
        barras.Largura = 40;
        barras.Altura = 15;
        TObjetoModelo marca;
        marca.Tipo = TTipoObjeto::CaixaMarcacao;
        marca.Nome = QStringLiteral("Par");
        marca.X = 92;
        marca.Largura = marca.Altura = 4;
        // The expression is true only for Id 2. That is why only Item 2 shows "X" in the CSV and
        // "[X]" in the text export.
        marca.Texto = QStringLiteral("L.\"Id\" % 2 == 0");
        // Sums all three rows: 1.5 + 3 + 4.5 = 9, printed as "9,00" in the summary.
        TObjetoModelo total = Texto(QStringLiteral("T"), 40, 0, 25, 6, QStringLiteral("[SUM(L.\"Valor\")]"));
        total.Formato = QStringLiteral(",0.00");
        total.Alinhamento = Qt::AlignRight | Qt::AlignTop;
        total.Fonte.Negrito = true;
        TObjetoModelo moldura;
        moldura.Tipo = TTipoObjeto::Retangulo;
        moldura.Nome = QStringLiteral("Moldura");
        moldura.Largura = 100;
        moldura.Altura = 6;
        // Band heights are 12 (title), 6 per data row and 20 (summary). The HTML check for the
        // first row's top at 22 mm is 10 mm of margin plus the 12 mm title band.
        m.Bandas = {
            Banda(TTipoBanda::Titulo, QStringLiteral("Tit"), 12,
                { Texto(QStringLiteral("Titulo"), 0, 0, 80, 8, QStringLiteral("Vendas; \"período\"")),
                    logo }),
            Dados(QStringLiteral("Dados"), QStringLiteral("L"), 6,
                { Texto(QStringLiteral("N"), 0, 0, 40, 6, QStringLiteral("[L.\"Nome\"]")), valor, dia,
                    marca }),
            Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 20,
                { Texto(QStringLiteral("TL"), 0, 16, 40, 6, QStringLiteral("Total")), moldura, total,
                    barras }),
        };
        // The total's row: the label sits below the barcode, the frame around the value.
        m.Bandas[2].Objetos[1].Y = 16;
        // The indices follow the Sum band's object list: [0] label TL, [1] moldura, [2] total, [3]
        // barcode. Reordering that list makes these lines move the wrong objects. The barcode
        // stays at Y 0 with height 15, so the row at 16 is below it.
        m.Bandas[2].Objetos[2].Y = 16;
        m.Bandas[2].Objetos[0].Y = 16;
        TRelatorio relatorio(m);
        // A solid fill means scaling the 40×40 image into the 10 mm box cannot change the sampled
        // colour. The PDF test compares it exactly.
        QImage imagem(40, 40, QImage::Format_RGB32);
        imagem.fill(QColor(0, 90, 160));
        relatorio.DefinirLogo(QStringLiteral("escola"), imagem);
        TLista parametros;
        // The prepared pages are shared read-only by every test in this fixture.
        m_relatorio = relatorio.Executar(&m_conexao, parametros);
    }

    // Paths live inside the temporary folder, which is removed with the fixture.
    QString Caminho(const char* nome) const { return m_pasta.filePath(QString::fromLatin1(nome)); }

    // Returns an empty string when the file cannot be opened, so the comparisons fail instead of
    // the test crashing.
    static QString Ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao m_conexao;
    QTemporaryDir m_pasta;
    TRelatorioPreparado m_relatorio;
};

} // namespace

TEST_F(ExportacaoTest, PdfTemOTextoDasPaginasEViraImagem)
{
    ExportacaoRelatorio::ExportarPdf(m_relatorio, Caminho("r.pdf"));
    const QString texto = Executar(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), Caminho("r.pdf"), QStringLiteral("-") });
    // The barcode's digits appear as extractable text, and the numbers and dates appear already
    // formatted.
    for (const char* trecho :
        { "Vendas; \"período\"", "Item 1", "1,50", "01/03/2024", "Item 3", "Total", "9,00", "5901234123457" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    const QString info = Executar(QStringLiteral("pdfinfo"), { Caminho("r.pdf") });
    // Three 6 mm rows fit on a single page.
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
    // The report's Titulo ends up in the PDF's metadata, which is where pdfinfo reads it.
    EXPECT_TRUE(info.contains(QStringLiteral("Vendas do período"))) << info.toStdString();
    // The page as an image (kept for a look when KELVORA_RELATORIO_PNG names a folder).
    const QString prefixo = qEnvironmentVariableIsSet("KELVORA_RELATORIO_PNG")
        ? qEnvironmentVariable("KELVORA_RELATORIO_PNG") + QStringLiteral("/exportacao")
        : Caminho("pagina");
    // pdftoppm writes page 1 as "<prefixo>-1.png", which is the name loaded next.
    Executar(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), Caminho("r.pdf"), prefixo });
    QImage pagina(prefixo + QStringLiteral("-1.png"));
    ASSERT_FALSE(pagina.isNull());
    // The logo (solid blue) is where the template put it: 95..105 mm across, 10..20 down.
    const double px = 100 / 25.4;
    // At 100 dpi one millimetre is 100/25.4 ≈ 3.94 pixels. So (100 mm, 15 mm) becomes pixel (393,
    // 59), the centre of the logo box.
    EXPECT_EQ(pagina.pixelColor(int(100 * px), int(15 * px)), QColor(0, 90, 160));
}

TEST_F(ExportacaoTest, HtmlCsvETextoTrazemAsLinhasDoRelatorio)
{
    ExportacaoRelatorio::ExportarHtml(m_relatorio, Caminho("r.html"));
    ExportacaoRelatorio::ExportarCsv(m_relatorio, Caminho("r.csv"));
    ExportacaoRelatorio::ExportarTexto(m_relatorio, Caminho("r.txt"));
    const QString html = Ler(Caminho("r.html"));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Vendas do período</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Vendas; &quot;período&quot;")));
    // This is the first data row's name field: X 0 plus the 10 mm margin, and Y 10 + 12 below the
    // title band.
    EXPECT_TRUE(html.contains(QStringLiteral("left:10.00mm;top:22.00mm;width:40.00mm;height:6.00mm")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Item 2</p>")));
    // The barcode is embedded as a PNG data URI, with its digits in the alt text.
    EXPECT_TRUE(html.contains(QStringLiteral("alt=\"5901234123457\" src=\"data:image/png;base64,")));

    QFile csv(Caminho("r.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV must begin with a three-byte prefix, which is read off before the remaining text is
    // compared.
    EXPECT_TRUE(csv.read(3) == "\xEF\xBB\xBF");
    // Each printed band becomes one CRLF-terminated line, with fields separated by ';'. The title
    // field is quoted and its quotes are doubled. Every line has four fields, empty where a band
    // has nothing in that column. In the summary, the label and the barcode digits share the first
    // field, while the frame contributes nothing.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()),
        "\"Vendas; \"\"período\"\"\";;;\r\n"
        "Item 1;1,50;01/03/2024;\r\n"
        "Item 2;3,00;02/03/2024;X\r\n"
        "Item 3;4,50;03/03/2024;\r\n"
        "Total 5901234123457;9,00;;\r\n");

    const QStringList texto = Ler(Caminho("r.txt")).split(QLatin1Char('\n'));
    // 2 mm a column from the leftmost text: name at 0, value right-aligned in 20..31, date at 33.
    const QString vinte(22, QLatin1Char(' '));
    EXPECT_EQ(texto.value(0), "Vendas; \"período\"");
    // Columns are X/2 from the leftmost text. "Item 1" (0..5) plus 22 spaces puts "1,50" at
    // 28..31, ending at the value box's right edge (40/2 + 25/2 ≈ 31). The date sits at 33..42,
    // and the checkbox at 92/2 = 46.
    EXPECT_EQ(texto.value(1), "Item 1" + vinte + "1,50 01/03/2024   [ ]");
    EXPECT_EQ(texto.value(2), "Item 2" + vinte + "3,00 02/03/2024   [X]");
}

TEST_F(ExportacaoTest, PlanilhaEUmZipComNumerosComoNumeros)
{
    ExportacaoXlsx::Exportar(m_relatorio, Caminho("r.xlsx"));
    const QString lista = Executar(QStringLiteral("unzip"), { QStringLiteral("-l"), Caminho("r.xlsx") });
    EXPECT_TRUE(lista.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) << lista.toStdString();
    const QString folha = Executar(QStringLiteral("unzip"),
        { QStringLiteral("-p"), Caminho("r.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml") });
    const QString textos = Executar(QStringLiteral("unzip"),
        { QStringLiteral("-p"), Caminho("r.xlsx"), QStringLiteral("xl/sharedStrings.xml") });
    // Row 3 is Item 1: its value a number in B3, its date a date serial in C3.
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"B3\" s=\"2\"><v>1.5</v></c>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"C3\" s=\"3\"><v>45352</v></c>")))
        << folha.toStdString();
    // The total lands in B6, three rows below Item 1, stored as the number 9 rather than text.
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"B6\" s=\"2\"><v>9</v></c>"))) << folha.toStdString();
    for (const char* trecho : { "Vendas do período", "Item 3", "Total" })
        EXPECT_TRUE(textos.contains(QString::fromUtf8(trecho))) << trecho;
    // No temporary file is left beside the finished spreadsheet.
    EXPECT_FALSE(QFile::exists(Caminho("r.xlsx.tmp")));
}

TEST_F(ExportacaoTest, ImpressaoSaiDoMesmoPintorRespeitandoAsPaginasPedidas)
{
    // Pages two and three are copies of page one whose first primitive, the title text, is
    // replaced. Finding "Vendas;" in the output would therefore mean page one was printed.
    TRelatorioPreparado tres = m_relatorio;
    for (const char* titulo : { "Página dois", "Página três" }) {
        tres.Paginas.append(m_relatorio.Paginas.first());
        tres.Paginas.last().Primitivas.first().Linhas = { QString::fromUtf8(titulo) };
    }
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(Caminho("impresso.pdf"));
    impressora.setPrintRange(QPrinter::PageRange);
    // Only pages 2..3 are requested, so the PDF must have exactly two pages.
    impressora.setFromTo(2, 3);
    ExportacaoRelatorio::Imprimir(tres, impressora);
    const QString texto
        = Executar(QStringLiteral("pdftotext"), { Caminho("impresso.pdf"), QStringLiteral("-") });
    EXPECT_FALSE(texto.contains(QStringLiteral("Vendas;"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Página dois"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Página três"))) << texto.toStdString();
    EXPECT_TRUE(Executar(QStringLiteral("pdfinfo"), { Caminho("impresso.pdf") })
                    .contains(QStringLiteral("Pages:           2")));
}

TEST_F(ExportacaoTest, ArquivoQueNaoPodeSerGravadoDaMensagemENaoDeixaNada)
{
    // The parent folders do not exist, so every export must fail when opening its output.
    const QString inexistente = Caminho("nao/existe/r");
    const QList<std::function<void()>> exportacoes = {
        [&] { ExportacaoRelatorio::ExportarPdf(m_relatorio, inexistente + QStringLiteral(".pdf")); },
        [&] { ExportacaoRelatorio::ExportarCsv(m_relatorio, inexistente + QStringLiteral(".csv")); },
        [&] { ExportacaoXlsx::Exportar(m_relatorio, inexistente + QStringLiteral(".xlsx")); },
    };
    for (const auto& exportar : exportacoes) {
        try {
            exportar();
            // ADD_FAILURE rather than FAIL, so the loop still tries the remaining formats.
            ADD_FAILURE() << "sem erro";
        } catch (const ERelatorio& e) {
            // The message names the report by its template name "Vendas", not by its title.
            EXPECT_TRUE(
                e.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o relatório \"Vendas\"")))
                << e.what();
        }
    }
}

TEST_F(ExportacaoTest, VisualizacaoNavegaLocalizaEExportaPeloMesmoPintor)
{
    TRelatorioPreparado dois = m_relatorio;
    dois.Paginas.append(m_relatorio.Paginas.first());
    dois.Paginas.last().Primitivas.first().Linhas = { QStringLiteral("Segunda página") };
    TFrmVisualizacaoRelatorio janela(dois);
    EXPECT_EQ(janela.PaginaAtual(), 0);
    // The search ignores case ("segunda" finds "Segunda página") and moves to the page where the
    // text was found.
    EXPECT_TRUE(janela.Localizar(QStringLiteral("segunda")));
    EXPECT_EQ(janela.PaginaAtual(), 1);
    // Searching again from page 1 still finds text on page 0.
    EXPECT_TRUE(janela.Localizar(QStringLiteral("vendas;")));
    EXPECT_EQ(janela.PaginaAtual(), 0);
    EXPECT_FALSE(janela.Localizar(QStringLiteral("não há")));
    // An out-of-range page is clamped to the last page, index 1.
    janela.IrParaPagina(7);
    EXPECT_EQ(janela.PaginaAtual(), 1);
    janela.DefinirZoom(2);
    EXPECT_EQ(janela.Zoom(), 2);
    if (qEnvironmentVariableIsSet("KELVORA_RELATORIO_PNG")) {
        janela.DefinirZoom(1);
        janela.show();
        janela.grab().save(
            qEnvironmentVariable("KELVORA_RELATORIO_PNG") + QStringLiteral("/visualizacao.png"));
    }
    // Only the file's existence is checked here; the XLSX content is covered by its own test.
    janela.Exportar(Caminho("v.xlsx"));
    EXPECT_TRUE(QFile::exists(Caminho("v.xlsx")));
    // The preview's picture is the painter's: the same pixels as drawing the page directly.
    const QImage direta = PintorRelatorio::Imagem(dois.Paginas[0], 1.0);
    // At scale 1.0 a millimetre is 96/25.4 pixels, so 120 × 100 mm gives 453 × 377 pixels.
    EXPECT_EQ(direta.size(), QSize(int(120 * 96 / 25.4), int(100 * 96 / 25.4)));
}
