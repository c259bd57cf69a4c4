/*
 * Checks the dot-matrix printer class by writing its keys to TALU.INI in a fresh folder, building
 * a TImpressoraMatricial and printing. Each test then compares either the text the object kept
 * (TextoImpresso) or the bytes that reached the port file. The cases cover alignment inside the
 * margin and columns, settings read with their defaults, accents stripped and CR LF endings, which
 * port spelling means the print queue, and the error box for an output that won't open or write.
 * Dialogs are answered from a TDialogosRoteiro queue while a TGuardaDialogos is alive.
 */
#include "cash/ImpressaoTeste.h"
#include "cash/TImpressoraMatricial.h"
#include "support/DialogosRoteiro.h"
#include "support/JanelasRoteiro.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A missing file yields a marker text instead of an empty array, so an absent output fails the
// comparison visibly rather than matching an expected empty file.
QByteArray LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("(arquivo ausente)");
}

class ImpressoraMatricialTest : public ::testing::Test
{
protected:
    // Relative port names are resolved in the application folder, which is where these tests
    // expect the printer to create its output files.
    QString NaPasta(const QString& nome) const { return QDir(PastaAplicacao()).filePath(nome); }

    // gtest builds a new fixture for each TEST_F, so each test gets its own throw-away folder and
    // starts from the TALU.INI defaults checked in LeAsConfiguracoes.
    TPastaKelvoraTemporaria m_pasta;
};

// One alignment case: margin and columns written to TALU.INI, then the Imprimir arguments, then
// the expected line without its CR LF.
struct CasoAlinhamento
{
    const char* nome;
    int margem;
    int colunas;
    QString texto;
    const char* alinhamento;
    QString direita;
    QString esperada;
};

TEST_F(ImpressoraMatricialTest, AlinhaCadaLinhaNaLarguraUtilDepoisDaMargem)
{
    // With margin 4 and 52 columns the text gets 48 columns after the margin. "esquerda cortada"
    // cuts the 60 x's to 41 so that 41 + "R$ 1,00" (7) fill 48. Centring "ABC" leaves 45 blanks,
    // split 23 in front and 22 behind, so both centre cases start after 4 + 23 = 27 blanks. The
    // repetition keeps whole copies of "abcde": 10 copies make 50, past the 48. Right alignment
    // lets 46 A's plus "R$ 1,00" overflow rather than cut them.
    const QList<CasoAlinhamento> casos = {
        { "esquerda com texto à direita", 4, 52, QStringLiteral("Caixa: Caixa 1"), "E",
            QStringLiteral("Operador: Ana"),
            QStringLiteral("    Caixa: Caixa 1                     Operador: Ana") },
        { "esquerda cortada", 4, 52, QString(60, u'x'), "E", QStringLiteral("R$ 1,00"),
            QStringLiteral("    xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxR$ 1,00") },
        { "esquerda sem texto à direita", 4, 52, QStringLiteral("Curto"), "E", {},
            QStringLiteral("    Curto                                           ") },
        { "direita", 4, 52, QStringLiteral("Total"), "D", QStringLiteral("R$ 10,00"),
            QStringLiteral("                                    Total   R$ 10,00") },
        { "direita longa não é cortada", 4, 52, QString(46, u'A'), "D", QStringLiteral("R$ 1,00"),
            QStringLiteral("    AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA   R$ 1,00") },
        { "centro, par", 4, 52, QStringLiteral("AB"), "C", {},
            QStringLiteral("                           AB                       ") },
        { "centro, um branco a mais na frente", 4, 52, QStringLiteral("ABC"), "C", {},
            QStringLiteral("                           ABC                      ") },
        { "centro cortado", 4, 52, QString(50, u'Z'), "C", {},
            QStringLiteral("    ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ") },
        { "régua dupla", 4, 52, QStringLiteral("="), "", {},
            QStringLiteral("    ================================================") },
        { "régua com R", 4, 52, QStringLiteral("-"), "R", {},
            QStringLiteral("    ------------------------------------------------") },
        { "repetição com a última cópia inteira", 4, 52, QStringLiteral("abcde"), "X", {},
            QStringLiteral("    abcdeabcdeabcdeabcdeabcdeabcdeabcdeabcdeabcdeabcde") },
        { "acentos removidos", 4, 52, QStringLiteral("Operação Crédito çÇãÃ ª º"), "E", {},
            QStringLiteral("    Operacao Credito cCaA a o                       ") },
        { "margem e colunas do TALU.INI", 2, 30, QStringLiteral("Caixa"), "E", QStringLiteral("Ana"),
            QStringLiteral("  Caixa                    Ana") },
        { "sem margem", 0, 20, QStringLiteral("="), "R", {}, QStringLiteral("====================") },
    };
    for (const CasoAlinhamento& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Written before the printer is built, so each case's printer reads that case's margin and
        // columns.
        ConfigurarImpressora({ { "MargemEsquerda", QString::number(caso.margem) },
            { "Colunas", QString::number(caso.colunas) } });
        // Preview with 0 columns keeps the Colunas from TALU.INI, as the column cases in the next
        // test show.
        TImpressoraMatricial impressora(true, 0);
        impressora.Imprimir(caso.texto, QString::fromLatin1(caso.alinhamento), caso.direita);
        // TextoImpresso holds every printed line followed by CR LF; here it holds exactly one.
        EXPECT_EQ(impressora.TextoImpresso(), caso.esperada + QStringLiteral("\r\n"));
    }
}

TEST_F(ImpressoraMatricialTest, LeAsConfiguracoesDoTaluIniEAsColunasDaPrevia)
{
    // Built before anything is written to TALU.INI, so these are the defaults the printer falls
    // back to.
    TConfiguracoesImpressora padrao = TImpressoraMatricial(false, 0).Configuracoes();
    EXPECT_EQ(padrao.Driver, QString());
    EXPECT_EQ(padrao.Porta, QStringLiteral("Teste de impressão.txt"));
    EXPECT_EQ(padrao.Matricial, 1);
    EXPECT_EQ(padrao.MargemEsquerda, 4);
    EXPECT_EQ(padrao.NumeroDriver, 1);
    EXPECT_EQ(padrao.Colunas, 52);
    EXPECT_EQ(padrao.PularLinhas, 14);

    ConfigurarImpressora({ { "Driver", QStringLiteral("balcao") }, { "Porta", QStringLiteral("REDE") },
        { "Matricial", QStringLiteral("0") }, { "MargemEsquerda", QStringLiteral("3") },
        { "NumeroDriver", QStringLiteral("2") }, { "Colunas", QStringLiteral("40") },
        { "PularLinhas", QStringLiteral("5") } });
    const TConfiguracoesImpressora lidas = TImpressoraMatricial(false, 0).Configuracoes();
    EXPECT_EQ(lidas.Driver, QStringLiteral("balcao"));
    EXPECT_EQ(lidas.Porta, QStringLiteral("REDE"));
    EXPECT_EQ(lidas.Matricial, 0);
    EXPECT_EQ(lidas.MargemEsquerda, 3);
    EXPECT_EQ(lidas.NumeroDriver, 2);
    EXPECT_EQ(lidas.PularLinhas, 5);

    struct Caso
    {
        bool previa;
        int colunas;
        int esperadas;
    };
    // Only a preview with a positive column count overrides TALU.INI: 80 outside preview, 0 and -1
    // in preview all keep the 40 written above, while preview with 80 gives 80.
    for (const Caso& caso : { Caso { false, 0, 40 }, Caso { false, 80, 40 }, Caso { true, 0, 40 },
             Caso { true, -1, 40 }, Caso { true, 80, 80 } }) {
        SCOPED_TRACE(testing::Message() << "prévia " << caso.previa << ", colunas " << caso.colunas);
        TImpressoraMatricial impressora(caso.previa, caso.colunas);
        EXPECT_EQ(impressora.Configuracoes().Colunas, caso.esperadas);
        // The width is always the column count less three, e.g. 40 gives 37.
        EXPECT_EQ(impressora.Largura(), caso.esperadas - 3);
    }
}

TEST_F(ImpressoraMatricialTest, EscreveNaPortaSemAcentosComCRLFReescrevendoOArquivo)
{
    const QString caminho = NaPasta(QStringLiteral("comprovante.txt"));
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        // 500 bytes of old content: if the port appended instead of rewriting, the file comparison
        // below would fail.
        antigo.write(QByteArray(500, 'v'));
    }
    ConfigurarImpressora({ { "Porta", QStringLiteral("comprovante.txt") } });
    TImpressoraMatricial impressora(false, 0);
    impressora.ImprimirLinha(QStringLiteral("Devolução à vista"));
    impressora.Imprimir(QStringLiteral("Operação"), QStringLiteral("E"), QStringLiteral("R$ 1,00"));
    // Each advanced line goes out as a blank followed by CR LF, the same form BytesEsperados uses
    // for the skipped lines.
    impressora.AvancarLinhas(2);
    // The file is read only after the port is closed.
    impressora.FecharSaida();

    EXPECT_EQ(LerArquivo(caminho),
        QByteArray("Devolucao a vista\r\n"
                   "    Operacao                                 R$ 1,00\r\n"
                   " \r\n"
                   " \r\n"));
    // The printed text keeps what ImprimirLinha was given; aligned lines are already plain.
    EXPECT_EQ(impressora.TextoImpresso(),
        QStringLiteral("Devolução à vista\r\n"
                       "    Operacao                                 R$ 1,00\r\n"
                       " \r\n"
                       " \r\n"));
}

TEST_F(ImpressoraMatricialTest, SoREDEMaiusculoEhAFilaDeImpressaoOutraGrafiaEhArquivo)
{
    // Lowercase, mixed case and a suffixed name are all file names in the application folder.
    // Driver names a queue that does not exist, so treating any of them as the queue would fail
    // instead of producing the file.
    for (const char* porta : { "rede", "Rede", "REDE.txt" }) {
        SCOPED_TRACE(porta);
        ConfigurarImpressora({ { "Porta", QString::fromLatin1(porta) },
            { "Driver", QStringLiteral("kelvora-fila-inexistente") } });
        TImpressoraMatricial impressora(false, 0);
        impressora.Imprimir(QStringLiteral("="));
        impressora.FecharSaida();
        EXPECT_EQ(LerArquivo(NaPasta(QString::fromLatin1(porta))),
            QByteArray("    ================================================\r\n"));
    }
}

// One output that cannot be used: port, Driver and NumeroDriver as written to TALU.INI, and the
// text of the error box expected.
struct CasoSaidaInvalida
{
    const char* nome;
    QString porta;
    QString driver;
    int numeroDriver;
    QString mensagem;
};

TEST_F(ImpressoraMatricialTest, SaidaQueNaoAbreMostraOErroENaoImprimeNada)
{
    // The folder does not exist, so the file can't be created there.
    const QString semPasta = NaPasta(QStringLiteral("pasta-inexistente/saida.txt"));
    const QString naoDefinida = QStringLiteral("Impressora não definida no arquivo TALU.INI");
    // The message depends on Driver: empty gives the "não definida" text, while a name gives "Erro
    // ao enviar para impressora <Driver>." With REDE and no Driver, NumeroDriver picks the queue;
    // zero and 9999 both end in the "não definida" text.
    const QList<CasoSaidaInvalida> casos = {
        { "arquivo sem Driver", semPasta, {}, 1, naoDefinida },
        { "arquivo com Driver", semPasta, QStringLiteral("Matricial"), 1,
            QStringLiteral("Erro ao enviar para impressora Matricial.") },
        { "fila inexistente", QStringLiteral("REDE"), QStringLiteral("kelvora-fila-inexistente"), 1,
            QStringLiteral("Erro ao enviar para impressora kelvora-fila-inexistente.") },
        { "sem Driver, número zero", QStringLiteral("REDE"), {}, 0, naoDefinida },
        { "sem Driver, número além da lista", QStringLiteral("REDE"), {}, 9999, naoDefinida },
    };
    for (const CasoSaidaInvalida& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ConfigurarImpressora({ { "Porta", caso.porta }, { "Driver", caso.driver },
            { "NumeroDriver", QString::number(caso.numeroDriver) } });
        TDialogosRoteiro roteiro;
        {
            TGuardaDialogos guarda(roteiro);
            // One OK answer for the error box; ImprimirTeste then throws EAbort and nothing is
            // kept as printed.
            roteiro.ResponderBotao(0);
            TImpressoraMatricial impressora(false, 0);
            EXPECT_THROW(impressora.ImprimirTeste(), EAbort);
            EXPECT_EQ(impressora.TextoImpresso(), QString());
        }
        // Exactly one box per case: the error is reported once.
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto, caso.mensagem);
        EXPECT_EQ(roteiro.Chamadas()[0].Icone, TTipoMensagem::Erro);
        // A failed open leaves no stray file, neither in the missing folder nor under the name
        // REDE.
        EXPECT_FALSE(QFile::exists(semPasta));
        EXPECT_FALSE(QFile::exists(NaPasta(QStringLiteral("REDE"))));
    }
}

TEST_F(ImpressoraMatricialTest, FalhaAoEscreverNoDispositivoMostraOErroEEncerra)
{
    // /dev/full opens but refuses each write, the one way to reach a failure after opening.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "sem /dev/full, o dispositivo que recusa toda escrita";
    ConfigurarImpressora({ { "Porta", QStringLiteral("/dev/full") } });
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    roteiro.ResponderBotao(0);
    TImpressoraMatricial impressora(false, 0);
    EXPECT_THROW(impressora.ImprimirTeste(), EAbort);
    // With Driver at its empty default, a failed write shows the same text as a port that won't
    // open without a Driver.
    EXPECT_EQ(
        roteiro.Textos(), QStringList { QStringLiteral("Impressora não definida no arquivo TALU.INI") });
}

TEST_F(ImpressoraMatricialTest, PaginaDeTesteNaPortaPadrao)
{
    // The window is widened by a second on each side, since the printed time has whole seconds.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    TImpressoraMatricial impressora(false, 0);
    impressora.ImprimirTeste();
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

    const QStringList linhas = LinhasImpressas(impressora.TextoImpresso());
    // Twelve lines of page plus the 14 blank lines of the default PularLinhas.
    ASSERT_EQ(linhas.size(), 12 + 14);
    const QString data = linhas[11].trimmed();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(data)
                    .hasMatch())
        << data.toStdString();
    const QDateTime impressa = QDateTime::fromString(data, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The lower bound's milliseconds are dropped to match the second resolution of the printed
    // time.
    EXPECT_TRUE(impressa >= antes.addMSecs(-antes.time().msec()) && impressa <= depois) << data.toStdString();
    const QStringList esperadas = {
        QStringLiteral("    ------------------------------------------------"),
        QStringLiteral("                   Kelvora Consultoria              "),
        QStringLiteral(" "),
        QStringLiteral("                   TESTE DE IMPRESSAO               "),
        QStringLiteral("    ------------------------------------------------"),
        QStringLiteral(" "),
        QStringLiteral("    Margem esquerda: 4                              "),
        QStringLiteral("    Colunas:         52                             "),
        QStringLiteral("    Linhas a pular:  14                             "),
        QStringLiteral(" "),
        QStringLiteral("    ------------------------------------------------"),
        QStringLiteral("    ") + data.leftJustified(48),
    };
    EXPECT_EQ(linhas.mid(0, 12), esperadas);
    // The remaining 14 lines are the fed blank lines, each a single space.
    for (int i = 12; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i], QStringLiteral(" ")) << "linha " << i;
    // The default port is a file in the program's folder, closed after the page.
    EXPECT_EQ(LerArquivo(NaPasta(QStringLiteral("Teste de impressão.txt"))), BytesEsperados(esperadas, 14));
}

} // namespace
