/*
 * Tests the window that imports client photos from a folder of JPEG files named by the client's
 * enrolment. The fixture connects to a test database with the real schema, grants full rights,
 * collects errors in `erros` and creates one client type for the clients the tests insert. Helpers
 * write the files into a temporary folder, insert clients with or without a photo, read a photo
 * back and build the lines the window writes to its processing log. Each test scripts the folder
 * choice and the overwrite question, opens the window and presses F11, and then compares the log,
 * the stored photos and the toolbar state. Every test runs once per engine listed at the bottom.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TADOCommand.h"
#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmClienteFoto.h"
#include "registers/TFrmClienteImportarFoto.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>
#include <optional>

namespace {

// The log line written when the import is stopped, before the summary of what was done so far.
const QString Cancelamento
    = QStringLiteral("Processamento cancelado pelo usuário. As fotos importadas até aqui foram mantidas.");

/// A real JPEG picture, padded after its end marker to Tamanho bytes when given.
QByteArray Jpeg(QColor cor, int Tamanho = 0)
{
    // 100 x 120 pixels, the size the window's instructions recommend.
    QImage imagem(100, 120, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(imagem.save(&buffer, "JPEG"));
    buffer.close();
    // Zero bytes are appended after the JPEG data, so the file size is exactly `Tamanho`; with
    // 65536 the file sits at the 64 KB limit (64 × 1024) and is accepted, while 65537 is one byte
    // over and is refused. The EXPECT_LE check ensures the encoded picture fits before padding.
    if (Tamanho > 0) {
        EXPECT_LE(dados.size(), Tamanho);
        dados.append(QByteArray(Tamanho - dados.size(), '\0'));
    }
    return dados;
}

class ImportarFotoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Access type 2 shows the import action. The client type with id 1 is inserted here because
    // every client row the helpers write refers to it.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmControleAcesso2 = &acesso;
        acesso.Operador.Permissoes = { { TFrmClienteImportarFoto::IdFuncionalidadeImportarFoto, 2 } };
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        ASSERT_TRUE(pasta.isValid());
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                                           "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) "
                                           "VALUES ( 1, 'Aluno', 0, 0 )"));
    }
    // Clears the error handler, which captures `this`; no modal executor is installed in these
    // tests.
    void TearDown() override { DefinirTratadorErros(nullptr); }

    /// A client the program keeps: key "R" + Numero, with its login and photo.
    void Cliente(int Numero, const QString& Nome, const QString& Login, const QByteArray& Foto = {})
    {
        // The number serves as the client id and as the personal data key, and "R" + number as the
        // client key; for example, 2 gives IdCliente 2, ChaveCliente "R2" and personal data key 2.
        Cliente(Numero, QStringLiteral("R%1").arg(Numero), Numero, Nome, Login, Foto);
    }
    /// TbCliente row IdCliente with key Chave; its personal data under key ChaveNaoIntegrado.
    void Cliente(int IdCliente, const QString& Chave, int ChaveNaoIntegrado, const QString& Nome,
        const QString& Login, const QByteArray& Foto = {})
    {
        // First the TbCliente row, then its TbClienteNaoIntegrado row, which holds the name, the
        // login matched against file names and the photo.
        TADOCommand cliente(nullptr, &conexao);
        cliente.SetCommandText(
            QStringLiteral("INSERT INTO TbCliente ( IdCliente, ChaveCliente, IdClienteTipo ) "
                           "VALUES ( :IdCliente, :ChaveCliente, 1 )"));
        cliente.Parameters().ParamByName(QStringLiteral("IdCliente"))->SetValue(IdCliente);
        cliente.Parameters().ParamByName(QStringLiteral("ChaveCliente"))->SetValue(Chave);
        conexao.ExecutarComando(cliente);
        TADOCommand dados(nullptr, &conexao);
        dados.SetCommandText(QStringLiteral(
            "INSERT INTO TbClienteNaoIntegrado ( ChaveCliente, IdCliente, NomeCliente, "
            "Login, Foto ) VALUES ( :ChaveCliente, :IdCliente, :NomeCliente, :Login, :Foto )"));
        TParameters& p = dados.Parameters();
        p.ParamByName(QStringLiteral("ChaveCliente"))->SetValue(ChaveNaoIntegrado);
        p.ParamByName(QStringLiteral("IdCliente"))->SetValue(IdCliente);
        p.ParamByName(QStringLiteral("NomeCliente"))->SetValue(Nome);
        p.ParamByName(QStringLiteral("Login"))->SetValue(Login);
        TParameter* foto = p.ParamByName(QStringLiteral("Foto"));
        // Typed as a blob so the bytes bind as binary; an empty photo is stored as NULL, meaning
        // the client has none.
        foto->SetDataType(TFieldType::ftBlob);
        foto->SetValue(Foto.isEmpty() ? QVariant() : QVariant(Foto));
        conexao.ExecutarComando(dados);
    }
    // Reads the photo by the personal data key; a NULL photo comes back as an empty array.
    QByteArray Foto(int ChaveNaoIntegrado)
    {
        return conexao
            .ObterValor(QStringLiteral("SELECT Foto FROM TbClienteNaoIntegrado WHERE ChaveCliente = %1")
                            .arg(ChaveNaoIntegrado))
            .toByteArray();
    }
    // Returns the written bytes so a test keeps the exact content to compare with the database and
    // with the sizes in the log.
    QByteArray Arquivo(const QString& Nome, const QByteArray& Dados)
    {
        QFile arquivo(pasta.filePath(Nome));
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(Dados);
        return Dados;
    }
    // For example, a 700-byte "1001.jpg" gives "1001.jpg (700 bytes)  -  " followed by the result
    // text.
    static QString Linha(const QString& Nome, const QByteArray& Dados, const QString& Resultado)
    {
        return Nome + QStringLiteral(" (") + QString::number(Dados.size()) + QStringLiteral(" bytes)  -  ")
            + Resultado;
    }

    /// The window, shown and active, with the import running through F11.
    std::unique_ptr<TFrmClienteImportarFoto> AbrirJanela()
    {
        // The window is shown and waited on until active, so that F11 is delivered to it.
        auto janela = std::make_unique<TFrmClienteImportarFoto>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }
    static void F11(TFrmClienteImportarFoto& janela)
    {
        // The key goes to the focused control when there is one, as typing does.
        QWidget* foco = janela.focusWidget();
        QTest::keyClick(foco ? foco : &janela, Qt::Key_F11);
    }
    static QStringList Linhas(const TFrmClienteImportarFoto& janela)
    {
        return janela.MemoProcessamento->toPlainText().split(QLatin1Char('\n'));
    }
    // The summary starts with an empty line and then gives four counters in this order.
    static QStringList Resumo(int Importados, int SemCliente, int Recusados, int ComFoto)
    {
        return { QString(), QStringLiteral("Fotos importadas: %1").arg(Importados),
            QStringLiteral("Arquivos sem cliente com esta matrícula: %1").arg(SemCliente),
            QStringLiteral("Arquivos recusados: %1").arg(Recusados),
            QStringLiteral("Clientes que já tinham foto: %1").arg(ComFoto) };
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    // Declared after `conexao`, so the folder is removed before the connection closes.
    QTemporaryDir pasta;
    QStringList erros;
};

} // namespace

// Imports a mixed folder twice, first keeping existing photos and then overwriting them, and
// checks each file's log line, the summary and what was stored.
TEST_P(ImportarFotoTelaTest, ImportaPorMatriculaERecusaOQueNaoEFoto)
{
    const QByteArray antiga = Jpeg(Qt::gray);
    struct Caso
    {
        int Botao; ///< 0 "Sim, sobrescrever", 1 "Não, apenas quem não tem foto"
        bool Sobrescreve;
    };
    for (const Caso caso : { Caso { 1, false }, Caso { 0, true } }) {
        SCOPED_TRACE(caso.Botao);
        // The rows are cleared and rebuilt for each case, so the second case starts from the same
        // data as the first.
        conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbClienteNaoIntegrado"));
        conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbCliente"));
        // Login "12/345" is matched by file "12345.jpg": the slash is left out when looking for
        // the file.
        Cliente(1, QStringLiteral("Ana Souza"), QStringLiteral("12/345"));
        // Bruno already has a photo, so his file is the one that depends on the overwrite answer;
        // his "2001.JPG" also checks that an upper-case extension is accepted.
        Cliente(2, QStringLiteral("Bruno Lima"), QStringLiteral("2001"), antiga);
        Cliente(3, QStringLiteral("Carla Dias"), QStringLiteral("2002"));
        Cliente(4, QStringLiteral("Davi Rocha"), QStringLiteral("2003"));
        Cliente(5, QStringLiteral("Elisa Reis"), QStringLiteral("5005"));
        Cliente(6, QStringLiteral("Fábio Melo"), QStringLiteral("6006"));
        // Kept by another system: its key is not "R" + the key of its personal data.
        Cliente(9, QStringLiteral("A9"), 50, QStringLiteral("Gil Alves"), QStringLiteral("3003"));

        const QByteArray ana = Arquivo(QStringLiteral("12345.jpg"), Jpeg(Qt::red));
        const QByteArray bruno = Arquivo(QStringLiteral("2001.JPG"), Jpeg(Qt::blue));
        const QByteArray limite = Arquivo(QStringLiteral("2002.jpg"), Jpeg(Qt::green, 65536));
        const QByteArray grande = Arquivo(QStringLiteral("2003.jpg"), Jpeg(Qt::green, 65537));
        const QByteArray gil = Arquivo(QStringLiteral("3003.jpg"), Jpeg(Qt::yellow));
        const QByteArray ninguem = Arquivo(QStringLiteral("4004.jpg"), Jpeg(Qt::cyan));
        const QByteArray texto = Arquivo(QStringLiteral("5005.jpg"), QByteArray("não sou uma foto"));
        // A hidden file, a file with another extension and a folder named like a JPEG are all
        // expected to be skipped: none of them appears in the log.
        Arquivo(QStringLiteral(".6006.jpg"), Jpeg(Qt::black));
        Arquivo(QStringLiteral("6006.png"), Jpeg(Qt::black));
        ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("6006.jpg")));

        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        // Answers are used in order: first the folder choice, then the overwrite question.
        roteiro.ResponderPasta(pasta.path()).ResponderBotao(caso.Botao);
        auto janela = AbrirJanela();
        F11(*janela);

        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        ASSERT_EQ(roteiro.Chamadas().size(), 2u);
        EXPECT_EQ(roteiro.Chamadas()[0].Tipo, TDialogosRoteiro::TTipoChamada::SelecionarPasta);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto,
            QStringLiteral("Selecione a pasta onde encontram-se as fotos para importação"));
        const auto& pergunta = roteiro.Chamadas()[1];
        EXPECT_EQ(pergunta.Titulo, QStringLiteral("Importar fotos"));
        EXPECT_EQ(pergunta.Texto,
            QStringLiteral("Deseja efetuar o processamento de importação sobrescrevendo as fotos dos "
                           "clientes, caso existam?"));
        EXPECT_EQ(pergunta.Botoes,
            (QStringList { QStringLiteral("Sim, sobrescrever"),
                QStringLiteral("Não, apenas quem não tem foto"), QStringLiteral("Cancelar") }));
        EXPECT_EQ(pergunta.Icone, TTipoMensagem::Confirmacao);
        EXPECT_EQ(pergunta.IndicePadrao, 0);
        EXPECT_EQ(pergunta.IndiceCancelar, 2);

        const QString recusadoGrande
            = QStringLiteral(" não pode ser importado porque é maior que 64 KBytes ");
        // The log follows this name order. Of the seven files, 4004 has no client, while 2003 (too
        // large) and 5005 (not a JPEG) are refused.
        QStringList esperado = {
            Linha(QStringLiteral("12345.jpg"), ana, QStringLiteral(" sendo importado (inserindo).")),
            Linha(QStringLiteral("2001.JPG"), bruno,
                caso.Sobrescreve ? QStringLiteral(" sendo importado (substituindo). ")
                                 : QStringLiteral(" não importado, pois já existe foto. ")),
            Linha(QStringLiteral("2002.jpg"), limite, QStringLiteral(" sendo importado (inserindo).")),
            Linha(QStringLiteral("2003.jpg"), grande, recusadoGrande),
            Linha(QStringLiteral("3003.jpg"), gil, QStringLiteral(" sendo importado (inserindo).")),
            Linha(QStringLiteral("4004.jpg"), ninguem,
                QStringLiteral(" não existe cliente com esta matrícula.")),
            Linha(QStringLiteral("5005.jpg"), texto,
                QStringLiteral(" não pode ser importado porque não é um arquivo JPEG válido. ")),
        };
        // Overwriting imports 4 (Bruno included); keeping photos imports 3 and counts Bruno as a
        // client who already had one.
        esperado << Resumo(caso.Sobrescreve ? 4 : 3, 1, 2, caso.Sobrescreve ? 0 : 1)
                 << QStringLiteral("Processamento finalizado.");
        EXPECT_EQ(Linhas(*janela).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

        EXPECT_EQ(Foto(1), ana);
        EXPECT_EQ(Foto(2), caso.Sobrescreve ? bruno : antiga);
        EXPECT_EQ(Foto(3), limite);
        // No photo is stored for the refused files, for the skipped 6006 files or for key 50.
        for (int chave : { 4, 5, 6, 50 })
            EXPECT_TRUE(Foto(chave).isEmpty()) << chave;
        EXPECT_EQ(janela->ProgressBarImportacao->LabelPercentual->text(), QStringLiteral("100%"));
        EXPECT_TRUE(janela->actImportarFotos->isVisible());
        EXPECT_FALSE(janela->actCancelarImportacao->isVisible());
        // The files are removed and the same path is recreated, so the next case writes into an
        // empty folder that the temporary dir still owns.
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
    }
}

// Stops the import after the first file, once by the cancel action and once by closing the window,
// and checks that the first photo stays while the rest are not imported.
TEST_P(ImportarFotoTelaTest, CancelarMantemAsFotosJaImportadas)
{
    Cliente(1, QStringLiteral("Ana Souza"), QStringLiteral("1001"));
    Cliente(2, QStringLiteral("Bruno Lima"), QStringLiteral("1002"));
    Cliente(3, QStringLiteral("Carla Dias"), QStringLiteral("1003"));
    const QByteArray primeira = Arquivo(QStringLiteral("1001.jpg"), Jpeg(Qt::red));
    Arquivo(QStringLiteral("1002.jpg"), Jpeg(Qt::blue));
    Arquivo(QStringLiteral("1003.jpg"), Jpeg(Qt::green));

    // By the cancel button, or by closing the window, which then closes once the import stopped.
    for (const bool fechando : { false, true }) {
        SCOPED_TRACE(fechando);
        // Photos are cleared in every round, so the second round imports from the same starting
        // state.
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = NULL"));
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderPasta(pasta.path()).ResponderBotao(0);
        auto janela = AbrirJanela();
        bool cancelou = false;
        // Runs when the log first reports a file, while the import is still under way: the actions
        // must be swapped at that point, and the stop is requested only once.
        QObject::connect(janela->MemoProcessamento, &QPlainTextEdit::textChanged, janela.get(), [&] {
            if (cancelou || !janela->MemoProcessamento->toPlainText().contains(QLatin1String("importado")))
                return;
            cancelou = true;
            EXPECT_TRUE(janela->actCancelarImportacao->isVisible());
            EXPECT_FALSE(janela->actImportarFotos->isVisible());
            // A close request during the import is refused, and it stops the import instead.
            if (fechando)
                EXPECT_FALSE(janela->close());
            else
                janela->actCancelarImportacao->trigger();
        });
        F11(*janela);
        ASSERT_TRUE(cancelou);

        // One imported line, the cancellation message and a summary that counts only that one
        // file.
        const QStringList esperado = QStringList {
            Linha(QStringLiteral("1001.jpg"), primeira, QStringLiteral(" sendo importado (inserindo).")),
            Cancelamento,
        } + Resumo(1, 0, 0, 0);
        EXPECT_EQ(Linhas(*janela).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        EXPECT_EQ(Foto(1), primeira);
        EXPECT_TRUE(Foto(2).isEmpty());
        EXPECT_TRUE(Foto(3).isEmpty());
        EXPECT_EQ(janela->ProgressBarImportacao->LabelPercentual->text(),
            QStringLiteral("Processamento cancelado"));
        EXPECT_TRUE(janela->actImportarFotos->isVisible());
        EXPECT_FALSE(janela->actCancelarImportacao->isVisible());
        // The window is still open right after the import; the close is carried out only when
        // pending events run, and only in the closing round.
        EXPECT_TRUE(janela->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(janela->isVisible(), !fechando);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    }
}

// A file that disappears after the folder was listed ends the import with one error, keeping the
// photo already imported.
TEST_P(ImportarFotoTelaTest, ErroDeLeituraParaOProcessamento)
{
    Cliente(1, QStringLiteral("Ana Souza"), QStringLiteral("1001"));
    Cliente(2, QStringLiteral("Bruno Lima"), QStringLiteral("1002"));
    const QByteArray primeira = Arquivo(QStringLiteral("1001.jpg"), Jpeg(Qt::red));
    Arquivo(QStringLiteral("1002.jpg"), Jpeg(Qt::blue));
    Arquivo(QStringLiteral("1003.jpg"), Jpeg(Qt::green));

    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    roteiro.ResponderPasta(pasta.path()).ResponderBotao(0);
    auto janela = AbrirJanela();
    // The second file goes away after the folder was listed.
    QObject::connect(janela->MemoProcessamento, &QPlainTextEdit::textChanged, janela.get(),
        [&] { QFile::remove(pasta.filePath(QStringLiteral("1002.jpg"))); });
    F11(*janela);

    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Não foi possível abrir o arquivo \"")))
        << erros[0].toStdString();
    const QStringList linhas = Linhas(*janela);
    // Only two lines: processing stops at the failing file, so there is no line for 1003 and no
    // summary.
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'|').toStdString();
    EXPECT_EQ(linhas[0],
        Linha(QStringLiteral("1001.jpg"), primeira, QStringLiteral(" sendo importado (inserindo).")));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("1002.jpg ("))) << linhas[1].toStdString();
    EXPECT_EQ(Foto(1), primeira);
    EXPECT_TRUE(Foto(2).isEmpty());
    // The photo dataset must not be left in edit mode, and the toolbar must be back to its idle
    // state.
    EXPECT_FALSE(janela->DmClienteFoto->dts->EmEdicao());
    EXPECT_TRUE(janela->actImportarFotos->isVisible());
    EXPECT_FALSE(janela->actCancelarImportacao->isVisible());
}

// Cancelling the folder choice or the question, or picking a folder with no JPEG files, must leave
// the log, the stored photos and the errors unchanged, apart from the one expected error.
TEST_P(ImportarFotoTelaTest, SemPastaSemRespostaOuSemFotosNadaMuda)
{
    Cliente(1, QStringLiteral("Ana Souza"), QStringLiteral("1001"));
    Arquivo(QStringLiteral("1001.jpg"), Jpeg(Qt::red));
    QTemporaryDir vazia;
    QFile outro(vazia.filePath(QStringLiteral("1001.png")));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.close();

    struct Caso
    {
        QString Pasta;
        std::optional<int> Botao; ///< nullopt: the question is not asked; -1: its close box
        const char* Erro;
    };
    // An empty path means the folder choice was cancelled, so the question is never asked. Button
    // 2 is "Cancelar". The empty folder holds only a .png file, so no JPEG is found.
    const Caso casos[] = {
        { QString(), std::nullopt, nullptr },
        { pasta.path(), 2, nullptr },
        { pasta.path(), -1, nullptr },
        { vazia.path(), 0, "Nenhum arquivo com a extensão jpeg foi encontrado na pasta indicada." },
    };
    for (const Caso& caso : casos) {
        // -9 stands for a question that is never asked.
        SCOPED_TRACE(caso.Pasta.toStdString() + " " + std::to_string(caso.Botao.value_or(-9)));
        erros.clear();
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderPasta(caso.Pasta);
        if (caso.Botao)
            roteiro.ResponderBotao(*caso.Botao);
        auto janela = AbrirJanela();
        // The log is filled beforehand, to check that none of these cases clears it.
        janela->MemoProcessamento->setPlainText(QStringLiteral("anterior"));
        F11(*janela);
        EXPECT_EQ(janela->MemoProcessamento->toPlainText(), QStringLiteral("anterior"));
        EXPECT_EQ(erros, caso.Erro ? QStringList { QString::fromUtf8(caso.Erro) } : QStringList());
        EXPECT_TRUE(Foto(1).isEmpty());
    }
}

// Checks the title and tab, the page visibility for each access type, the single visible action
// and the fixed instruction text.
TEST_P(ImportarFotoTelaTest, JanelaEDireitos)
{
    struct Caso
    {
        int TipoAcesso;
        bool Pagina;
    };
    // Access type 0 hides the page and every action; types 1 and 2 both show the page with only
    // the import action.
    for (const Caso caso : { Caso { 0, false }, Caso { 1, true }, Caso { 2, true } }) {
        SCOPED_TRACE(caso.TipoAcesso);
        acesso.Operador.Permissoes
            = { { TFrmClienteImportarFoto::IdFuncionalidadeImportarFoto, caso.TipoAcesso } };
        TFrmClienteImportarFoto janela(nullptr, &conexao);
        janela.PersistirPosicao = false;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Importar fotos dos clientes"));
        EXPECT_EQ(janela.PageControlCadastro->tabText(0), QStringLiteral("Importar fotos"));
        EXPECT_EQ(janela.PageControlCadastro->isTabVisible(0), caso.Pagina);
        T_FrmModeloCadastroToolbar* t = janela.ToolbarImportar;
        // Only the import is offered.
        QStringList visiveis;
        for (QAction* acao : t->ToolBarCadastro->actions())
            if (acao->isVisible())
                visiveis << acao->text();
        EXPECT_EQ(
            visiveis, caso.Pagina ? QStringList { QStringLiteral("F11-Importar fotos") } : QStringList());
        EXPECT_TRUE(janela.MemoProcessamento->isReadOnly());
    }
    TFrmClienteImportarFoto janela(nullptr, &conexao);
    QStringList instrucoes;
    // The first instruction is split over two labels; the list follows the order `findChildren`
    // returns.
    for (QLabel* rotulo : janela.GroupBoxInstrucoes->findChildren<QLabel*>())
        instrucoes << rotulo->text();
    EXPECT_EQ(janela.GroupBoxInstrucoes->title(), QStringLiteral("Instruções"));
    EXPECT_EQ(instrucoes,
        (QStringList {
            QStringLiteral("1) O tamanho ideal para as fotos é de 100 x 120 pixels (largura x altura). "
                           "Arquivos com fotos maiores não trarão melhoria visual e tornarão a "
                           "utilização do"),
            QStringLiteral("sistema lenta."),
            QStringLiteral("2) Formato do arquivo a ser importado: <matrícula>.jpg. Exemplo: 1234.jpg"),
            QStringLiteral(
                "3) Caso a matrícula contenha barra \"/\", esta será ignorada ao procurar o arquivo.") }));
}

// Names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, ImportarFotoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });
