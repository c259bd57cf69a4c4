/*
 * Runs the program's start-up under GoogleTest, end to end, against a demo SQLite database that
 * the admin tool creates fresh for each test in a temporary folder named by KELVORA_HOME.
 * RoteiroJanelas installs itself as the modal executor and answers each modal window with the next
 * scripted step. TDialogosRoteiro, kept in place by TGuardaDialogos, answers questions and
 * messages. Tests that need the logged-in state set ExecutarLaco to a lambda that inspects the
 * main menu, the session or the database and returns 0. The tests then assert on splash texts, the
 * errors shown, the exit code and LacoExecutado.
 */
#include "access/TDmControleAcesso2.h"
#include "access/forms/TFrmFuncionalidadeGrupo4.h"
#include "admin/AdminBanco.h"
#include "app/TDmConfig.h"
#include "app/TFrmConfig.h"
#include "app/TFrmControleVersao.h"
#include "app/TFrmErro.h"
#include "app/TFrmLogOut.h"
#include "app/TFrmLogin.h"
#include "app/TFrmMenuPrincipal.h"
#include "app/TInicializacao.h"
#include "app/VerificacaoAtualizacao.h"
#include "data/TDmConexao.h"
#include "data/sql/FuncoesSQLite.h"
#include "support/AtivacaoJanela.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "ui/RegistroJanelas.h"
#include "ui/TFraKelvoCheckListBox.h"
#include "util/Excecoes.h"
#include "util/Senha.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <deque>
#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>

namespace {

/// Answers the program's modal windows in order: each step gets the window and returns
/// its result (or -1 to let the test fail: an unexpected window).
class RoteiroJanelas
{
public:
    using Passo = std::function<int(QDialog&)>;
    // Each modal window's class name goes into vistas before any step runs, so unexpected windows
    // are listed too and tests can check the full order of windows shown.
    RoteiroJanelas()
    {
        // The lambda captures this, so the executor must be removed before the object dies; the
        // destructor does that first.
        DefinirExecutorModal([this](QDialog& janela) {
            vistas.append(QString::fromLatin1(janela.metaObject()->className()));
            // With no step left, the failure message includes the error window's text when the
            // window is one, and the window is rejected so the program takes its cancel path
            // instead of blocking.
            if (passos.empty()) {
                const auto* erro = qobject_cast<TFrmMensagemErro*>(&janela);
                ADD_FAILURE() << "unexpected window " << janela.metaObject()->className() << " "
                              << (erro ? erro->MemoErro->toPlainText().toStdString() : std::string());
                return int(QDialog::Rejected);
            }
            // The step is moved out and popped before it runs, so a step can push_front a new step
            // for a window that opens while it is still running, such as the error window raised
            // by a click on the login button.
            Passo passo = std::move(passos.front());
            passos.pop_front();
            return passo(janela);
        });
    }
    // Clearing the executor comes before the check, so no later modal window reaches a destroyed
    // script; leftover steps mean windows that were scripted but never appeared.
    ~RoteiroJanelas()
    {
        DefinirExecutorModal(nullptr);
        EXPECT_TRUE(passos.empty()) << passos.size() << " window(s) never shown";
    }
    // Returns *this so steps can be chained in the order the windows are expected.
    RoteiroJanelas& Depois(Passo passo)
    {
        passos.push_back(std::move(passo));
        return *this;
    }
    std::deque<Passo> passos;
    QStringList vistas;
    QStringList errosMostrados;
};

/// Types login and password and presses "Entrar"; the window's own result decides.
RoteiroJanelas::Passo Entrar(const QString& login, const QString& senha)
{
    // Login and password are captured by value, so the step stays valid after Entrar returns and
    // can be queued for later. For a wrong password the result stays 0 and the window stays open,
    // which the login tests read.
    return [login, senha](QDialog& janela) {
        auto* frm = qobject_cast<TFrmLogin*>(&janela);
        EXPECT_NE(frm, nullptr) << "expected the login window";
        if (!frm)
            return int(QDialog::Rejected);
        frm->MaskEditUser->setText(login);
        frm->MaskEditPassWord->setText(senha);
        frm->BitLogin->click();
        return frm->result();
    };
}

// destino is captured by reference, so the list must outlive the queued step. Each error text
// shown is appended, and the window is accepted so the program goes on.
RoteiroJanelas::Passo ErroMostrado(QStringList& destino)
{
    return [&destino](QDialog& janela) {
        auto* erro = qobject_cast<TFrmMensagemErro*>(&janela);
        EXPECT_NE(erro, nullptr) << "expected the error window";
        if (erro)
            destino.append(erro->MemoErro->toPlainText());
        return int(QDialog::Accepted);
    };
}

/// The caption as the window system shows it (Qt may append the application's name there).
struct TituloNaPlataforma : QPlatformWindow
{
    // Inherits QPlatformWindow only to reach its protected static formatWindowTitle and is used
    // only through this function. The titles test compares captions after platform formatting with
    // " — " as the separator.
    static QString Formatar(const QString& titulo)
    {
        return formatWindowTitle(titulo, QStringLiteral(" — "));
    }
};

class ShellTest : public ::testing::Test
{
protected:
    // KELVORA_HOME is set before anything reads settings or databases, so every path the program
    // uses falls inside the temporary folder. A nonzero exit code from the admin tool's init stops
    // the test and prints its error stream.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        qputenv("KELVORA_HOME", pasta.path().toLocal8Bit());
        QString saida, erros;
        QTextStream s(&saida), e(&erros);
        ASSERT_EQ(AdminBanco::Executar(
                      { QStringLiteral("kelvora-admin"), QStringLiteral("init"), QStringLiteral("--sqlite"),
                          pasta.filePath(QStringLiteral("escola.db")), QStringLiteral("--demo") },
                      s, e),
            0)
            << erros.toStdString();
        // The updater is where the settings say (its absence is a window of its own), and the
        // demo's release notes are left to the tests about them.
        QFile atualizador(pasta.filePath(QStringLiteral("kelvora-atualizador")));
        ASSERT_TRUE(atualizador.open(QIODevice::WriteOnly));
        atualizador.write("#!/bin/sh\n");
        atualizador.close();
        // Owner-execute permission is added to the file's existing permissions so the program can
        // start the stub.
        atualizador.setPermissions(atualizador.permissions() | QFileDevice::ExeOwner);
        GravarTextoIni(QStringLiteral("Atualizador"), QStringLiteral("Pasta"), pasta.path());
        {
            // The inner scope destroys db and q before removeDatabase, since Qt warns when a
            // connection is removed while objects still use it. The connection uses its own name,
            // so it does not clash with the program's connections.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notas"));
            db.setDatabaseName(pasta.filePath(QStringLiteral("escola.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM TbControleVersao2")))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("notas"));
        // Window registrations are cleared in both SetUp and TearDown, so overrides registered by
        // one test never reach the next.
        RegistroJanelas::Limpar();
    }
    void TearDown() override
    {
        RegistroJanelas::Limpar();
        qunsetenv("KELVORA_HOME");
    }

    // Writes a single connection entry through TDmConfig that points at a file in the temporary
    // folder. The default is the demo database; a missing file name drives the tests of
    // connections that fail to open. The password is stored in the form CifrarSenha produces.
    void CriarListaConexoes(const QString& banco = QStringLiteral("escola.db"))
    {
        TDmConfig config;
        config.AdicionarConexao(QStringLiteral("(local)"), banco, QStringLiteral("local"),
            QStringLiteral("1"), CifrarSenha(QStringLiteral("x"), ChaveSenhaConexao(1), 1));
    }

    // Deleted with the fixture, which gives each test a fresh database, settings file and updater
    // stub.
    QTemporaryDir pasta;
};

} // namespace

// With no connection list, the first question offers to import a configuration and is answered no.
// The connection window then follows, and rejecting it ends with exit code 0 and no splash text.
TEST_F(ShellTest, SemListaDeConexoesOAssistenteVemPrimeiro)
{
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    dialogos.ResponderPergunta(false); // "Deseja importar um arquivo de configuração?"
    RoteiroJanelas janelas;
    janelas.Depois([](QDialog& janela) {
        EXPECT_NE(qobject_cast<TFrmConfig*>(&janela), nullptr);
        return int(QDialog::Rejected); // Esc: no connection chosen
    });
    // An empty argument list, as when the program is started with no options.
    TInicializacao inicio({});
    EXPECT_EQ(inicio.Executar(), 0);
    EXPECT_TRUE(inicio.TextosSplash.isEmpty()) << "the program ends quietly";
    EXPECT_FALSE(inicio.LacoExecutado);
    ASSERT_FALSE(dialogos.Chamadas().empty());
    EXPECT_EQ(
        dialogos.Chamadas().front().Texto, QStringLiteral("Deseja importar um arquivo de configuração?"));
}

// A refused login shows the error and keeps the login window open with the typed user. The same
// window then accepts the right password.
TEST_F(ShellTest, LoginRecusadoMostraOErroEMantemAJanela)
{
    CriarListaConexoes();
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    QStringList erros;
    RoteiroJanelas janelas;
    // ErroMostrado is pushed to the front before the click, so the error window that opens during
    // the click takes it rather than the end of the queue.
    janelas.Depois([&](QDialog& janela) {
        auto* login = qobject_cast<TFrmLogin*>(&janela);
        // A wrong password: the error window, and the login window stays with what was typed.
        janelas.passos.push_front(ErroMostrado(erros));
        Entrar(QStringLiteral("admin"), QStringLiteral("errada"))(janela);
        EXPECT_EQ(login->result(), 0);
        EXPECT_EQ(login->MaskEditUser->text(), QStringLiteral("admin"));
        // Then the right one.
        return Entrar(QStringLiteral("admin"), QStringLiteral("admin"))(janela);
    });
    TInicializacao inicio({});
    QStringList itensVisiveis;
    // Runs only after a successful login. It records the user panel's text to show whose session
    // reached the main window.
    inicio.ExecutarLaco = [&] {
        itensVisiveis.append(FrmMenuPrincipal->PainelUsuario->text());
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(erros, QStringList { QStringLiteral("Senha incorreta.") });
    EXPECT_TRUE(inicio.LacoExecutado);
    // All four splash texts are expected in this order; the last one comes only after the login
    // succeeded.
    EXPECT_EQ(inicio.TextosSplash,
        (QStringList { QStringLiteral("Iniciando sistema..."),
            QStringLiteral("Abrindo conexão com o banco de dados..."),
            QStringLiteral("Verificando atualizações disponíveis..."),
            QStringLiteral("Preparando objetos principais do sistema...") }));
    EXPECT_EQ(itensVisiveis, QStringList { QStringLiteral("Administrador do sistema") });
}

// A connection to a missing file, with configuration declined, shows a question and then one final
// message that wraps the cause between the error prefix and the closing sentence, separated by
// CRLF pairs.
TEST_F(ShellTest, ErroNaInicializacaoEncerraComAMensagem)
{
    CriarListaConexoes(QStringLiteral("nao-existe.db"));
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    // Two scripted answers in order: no to opening the configuration, then the fatal message.
    dialogos.ResponderPergunta(false).EsperarMensagem(); // no, do not open the configuration
    TInicializacao inicio({});
    inicio.Executar();
    ASSERT_EQ(dialogos.Chamadas().size(), 2u);
    EXPECT_TRUE(dialogos.Chamadas().front().Texto.startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados da conexão ativa:")));
    const QString texto = dialogos.Chamadas().back().Texto;
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Erro na inicialização : \r\n\r\nBanco de dados não encontrado:")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n\r\nO sistema será finalizado.")));
    EXPECT_FALSE(inicio.LacoExecutado);
}

// Answering yes to the configuration question lets the user repair the entry. The repaired
// connection is used in the same run, and the fix is saved for later starts.
TEST_F(ShellTest, ConexaoQueNaoAbreOfereceAConfiguracaoEmVezDeTrancarOUsuario)
{
    CriarListaConexoes(QStringLiteral("nao-existe.db"));
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    dialogos.ResponderPergunta(true); // open the configuration
    RoteiroJanelas janelas;
    janelas
        .Depois([](QDialog& janela) {
            // The user corrects the database of the entry, saves and selects it.
            auto* config = qobject_cast<TFrmConfig*>(&janela);
            EXPECT_NE(config, nullptr) << "expected the connection dialog";
            if (!config)
                return int(QDialog::Rejected);
            config->actAlterar->trigger();
            config->edtBancoDados->setText(QStringLiteral("escola.db"));
            // setText does not emit textEdited in Qt, so the signal is emitted by hand for the
            // form to react as if the user had typed.
            Q_EMIT config->edtBancoDados->textEdited(config->edtBancoDados->text());
            config->actGravar->trigger();
            config->actSelecionar->trigger();
            // Returns whatever result the triggered actions left on the dialog, so the program
            // decides from the form's own state.
            return config->result();
        })
        .Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    inicio.ExecutarLaco = [] {
        return 0;
    };
    inicio.Executar();
    EXPECT_TRUE(inicio.LacoExecutado) << "the corrected connection was used at once";
    ASSERT_EQ(dialogos.Chamadas().size(), 1u);
    EXPECT_TRUE(dialogos.Chamadas().front().Texto.contains(QStringLiteral("Banco de dados não encontrado:")));
    // And the next start connects without asking.
    TDmConfig lista;
    EXPECT_EQ(lista.EntradaAtual().BancoDados, QStringLiteral("escola.db"));
}

// The main window, connection window and logout window keep their captions after platform
// formatting. Start-up also sets the application name, window icon and desktop file name.
TEST_F(ShellTest, TitulosDasJanelasComoEscritos)
{
    CriarListaConexoes();
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    QStringList titulos;
    inicio.ExecutarLaco = [&] {
        // Built inside the lambda and destroyed when it returns, after their titles are read.
        TFrmConfig config;
        TFrmLogOut logout;
        for (QWidget* janela : std::initializer_list<QWidget*> { FrmMenuPrincipal, &config, &logout }) {
            janela->winId(); // a real platform window, as the user sees it
            titulos.append(TituloNaPlataforma::Formatar(janela->windowTitle()));
        }
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(titulos,
        (QStringList { QStringLiteral("Kelvora Cantina"), QStringLiteral("Configuração de acesso ao sistema"),
            QStringLiteral("Encerrar o sistema") }));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Kelvora Cantina"));
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the program's own icon";
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kelvora"));
}

// After start-up the default locale is pt_BR, so month names and Qt's own translated texts are
// Portuguese whatever locale the machine has.
TEST_F(ShellTest, TextosDoQtEmPortuguesQualquerQueSejaALinguaDaMaquina)
{
    CriarListaConexoes();
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    inicio.ExecutarLaco = [] {
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("março"));
    // Qt's own texts: the buttons of its dialogs and the line edit's context menu.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(
        QCoreApplication::translate("QLineEdit", "&Copy").remove(QLatin1Char('&')), QStringLiteral("Copiar"));
}

// A user can enter only the canteens he is linked to. The demo's "operador" is refused in the gym
// canteen and accepted in the central one.
TEST_F(ShellTest, LoginSoNasCantinasDoUsuario)
{
    CriarListaConexoes();
    QStringList erros;
    RoteiroJanelas janelas;
    janelas.Depois([&](QDialog& janela) {
        auto* login = qobject_cast<TFrmLogin*>(&janela);
        // findText returns -1 for a missing entry, so the EXPECT_GE checks below confirm that both
        // canteens are in the combo.
        const int ginasio = login->RxDBLookupComboCantina->findText(QStringLiteral("Cantina do Ginásio"));
        const int central = login->RxDBLookupComboCantina->findText(QStringLiteral("Cantina Central"));
        EXPECT_GE(ginasio, 0);
        EXPECT_GE(central, 0);
        // "operador" works only in the central canteen.
        login->RxDBLookupComboCantina->setCurrentIndex(ginasio);
        janelas.passos.push_front(ErroMostrado(erros));
        Entrar(QStringLiteral("operador"), QStringLiteral("operador"))(janela);
        EXPECT_EQ(login->result(), 0) << "entered a canteen he is not linked to";
        login->RxDBLookupComboCantina->setCurrentIndex(central);
        return Entrar(QStringLiteral("operador"), QStringLiteral("operador"))(janela);
    });
    TInicializacao inicio({});
    QString cantina;
    inicio.ExecutarLaco = [&] {
        // Reads the canteen the session actually recorded, not the combo's text.
        cantina = DmControleAcesso2->Operador.ParametroSessao.NomeCantina;
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(erros,
        QStringList { QStringLiteral(
            "Este usuário não tem acesso à cantina escolhida. Escolha uma das suas cantinas.") });
    EXPECT_EQ(cantina, QStringLiteral("Cantina Central"));
}

// Canteen id 987 stored as the last one used is not in the list. The combo stays empty instead of
// picking another canteen, and logging in without a choice shows an error.
TEST_F(ShellTest, CantinaLembradaQueSumiuNaoEscolheOutra)
{
    CriarListaConexoes();
    GravarInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), 987);
    QStringList erros;
    RoteiroJanelas janelas;
    janelas.Depois([&](QDialog& janela) {
        auto* login = qobject_cast<TFrmLogin*>(&janela);
        EXPECT_EQ(login->RxDBLookupComboCantina->currentIndex(), -1);
        login->MaskEditPassWord->setText(QStringLiteral("abc"));
        // The window is shown so displayText reflects the echo mode. Three typed characters show
        // as three asterisks.
        login->show();
        EXPECT_EQ(login->MaskEditPassWord->displayText(), QStringLiteral("***"));
        janelas.passos.push_front(ErroMostrado(erros));
        Entrar(QStringLiteral("admin"), QStringLiteral("admin"))(janela);
        EXPECT_EQ(login->result(), 0);
        // Rejecting ends the program without a session, which the LacoExecutado check confirms.
        return int(QDialog::Rejected);
    });
    TInicializacao inicio({});
    inicio.Executar();
    EXPECT_EQ(erros, QStringList { QStringLiteral("Escolha a cantina.") });
    EXPECT_FALSE(inicio.LacoExecutado);
}

TEST_F(ShellTest, BancoAlheioVazioOuMaisNovoEncerraComErroSemAlterarOArquivo)
{
    // Each call opens its own connection named "preparo" in a scope that closes before
    // removeDatabase. A failed ASSERT inside the lambda returns only from the lambda, not from the
    // test.
    const auto executarSQLite = [](const QString& arquivo, const QString& sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preparo"));
            db.setDatabaseName(arquivo);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("preparo"));
    };
    {
        // Opening WriteOnly creates a zero-byte file, which is closed when the scope ends.
        QFile vazio(pasta.filePath(QStringLiteral("vazio.db")));
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    executarSQLite(
        pasta.filePath(QStringLiteral("agenda.db")), QStringLiteral("CREATE TABLE Agenda (Nome TEXT)"));
    ASSERT_TRUE(
        QFile::copy(pasta.filePath(QStringLiteral("escola.db")), pasta.filePath(QStringLiteral("nova.db"))));
    // The copy of the demo database gets one more row in TbVersaoEsquema, which should make the
    // program reject it as newer than itself.
    executarSQLite(pasta.filePath(QStringLiteral("nova.db")),
        QStringLiteral(
            "INSERT INTO TbVersaoEsquema (Passo, Descricao, DataHora) VALUES (99, 'x', '2030-01-01')"));
    const struct
    {
        const char* Arquivo;
        const char* Mensagem;
    } casos[] = {
        { "vazio.db", "está vazio: não é um banco de dados do Kelvora Cantina" },
        { "agenda.db", "não foi criado por este sistema" },
        { "nova.db", "atualizado por uma versão mais nova do sistema" },
    };
    // For each file, the bytes are read before start-up and compared afterwards. So besides the
    // nonzero exit code and the specific message, the test proves that opening and rejecting the
    // file wrote nothing to it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.Arquivo));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        CriarListaConexoes(QString::fromLatin1(c.Arquivo));
        TDialogosRoteiro dialogos;
        TGuardaDialogos guarda(dialogos);
        dialogos.ResponderPergunta(false).EsperarMensagem(); // no, do not open the configuration
        TInicializacao inicio({});
        EXPECT_NE(inicio.Executar(), 0);
        EXPECT_FALSE(inicio.LacoExecutado);
        // Exactly two dialog calls: the declined configuration question and the final error
        // message.
        ASSERT_EQ(dialogos.Chamadas().size(), 2u);
        const QString texto = dialogos.Chamadas().back().Texto;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Mensagem))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Nada foi alterado."))) << texto.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes) << "the file changed";
    }
}

// The main window's title follows the database file's name. A copy of the demo named with
// "Quiltra" gives "Kelvora Quiltra" instead of the default title.
TEST_F(ShellTest, TituloQuiltraPeloNomeDoBanco)
{
    QFile::copy(
        pasta.filePath(QStringLiteral("escola.db")), pasta.filePath(QStringLiteral("dbQuiltraNorvel70.db")));
    CriarListaConexoes(QStringLiteral("dbQuiltraNorvel70.db"));
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    QString titulo;
    inicio.ExecutarLaco = [&] {
        titulo = FrmMenuPrincipal->windowTitle();
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(titulo, QStringLiteral("Kelvora Quiltra"));
}

// The admin sees the client action. After a logoff and a login as a user with no rights, only the
// four actions listed at the end stay visible, and the program keeps running.
TEST_F(ShellTest, MenuPelosDireitosLogoffELoginDeOutroUsuario)
{
    CriarListaConexoes();
    // Every window "exists" for this test, so only the rights decide.
    TFrmMenuPrincipal modelo;
    // A standalone menu is built only to list every action name, so a placeholder window can be
    // registered for each one.
    for (const TItemMenuPrincipal& item : modelo.ItensMenu())
        RegistroJanelas::Registrar<QWidget>(item.Acao);

    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    QStringList visiveisSemDireito, usuarios;
    bool processoContinua = true;
    inicio.ExecutarLaco = [&] {
        TFrmMenuPrincipal& menu = *FrmMenuPrincipal;
        menu.AplicarDireitos();
        EXPECT_TRUE(menu.Acao(QStringLiteral("actArquivoCliente"))->isVisible());
        // A user without rights: only Sair, Parâmetros globais and the Ajuda items.
        DmConexao->ExecutarSQL(
            QStringLiteral("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario, StAtivo) "
                           "VALUES (99, 'semdireito', '")
            + TDmControleAcesso2::GerarSenhaArmazenada(QStringLiteral("x"))
            + QStringLiteral("', 'Sem Direito', 1)"));
        DmConexao->ExecutarSQL(
            QStringLiteral("INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (99, 1)"));
        // Both steps are queued before EncerrarSessao, which opens the logout window and then the
        // login window modally before returning.
        janelas
            .Depois([](QDialog& j) {
                auto* logout = qobject_cast<TFrmLogOut*>(&j);
                EXPECT_NE(logout, nullptr);
                logout->ComboBox->setCurrentIndex(0); // Efetuar logoff
                logout->btnOk->click();
                return logout->result();
            })
            .Depois(Entrar(QStringLiteral("semdireito"), QStringLiteral("x")));
        menu.EncerrarSessao();
        for (const TItemMenuPrincipal& item : menu.ItensMenu())
            if (menu.Acao(item.Acao)->isVisible())
                visiveisSemDireito.append(item.Acao);
        usuarios.append(menu.PainelUsuario->text());
        // FechamentoConfirmado staying false shows that the logoff did not turn into closing the
        // program.
        processoContinua = !menu.FechamentoConfirmado;
        return 0;
    };
    inicio.Executar();
    EXPECT_TRUE(processoContinua);
    EXPECT_EQ(usuarios, QStringList { QStringLiteral("Sem Direito") });
    EXPECT_EQ(visiveisSemDireito,
        (QStringList { QStringLiteral("actUtilitariosParametroGlobal"),
            QStringLiteral("actAjudaControleVersao"), QStringLiteral("actAjudaSuporteTecnico"),
            QStringLiteral("actAjudaSobre") }));
}

// The canteen tables action is shown when the user has a nonzero right on any one of the
// functionalities of its tabs. A right of 0, or a right on another window's functionality, hides
// it.
TEST_F(ShellTest, TabelasDaCantinaParaQuemTemDireitoEmQualquerAba)
{
    TFrmMenuPrincipal menu;
    RegistroJanelas::Registrar<QWidget>(QStringLiteral("actArquivoTabelasCantina"));
    TGuardaControleAcesso guarda;
    TDmControleAcesso2 acesso;
    // The global access object points at a local one, so AplicarDireitos reads the permissions set
    // for each case.
    DmControleAcesso2 = &acesso;
    QAction* tabelas = menu.Acao(QStringLiteral("actArquivoTabelasCantina"));
    const struct
    {
        const char* caso;
        int funcionalidade;
        int direito;
        bool visivel;
    } casos[] = {
        { "canteens", Funcionalidade::Cantinas, 1, true },
        { "product groups alone", Funcionalidade::GrupoProdutos, 1, true },
        { "rotating cards", Funcionalidade::CartaoRotativo, 2, true },
        { "cash registers", Funcionalidade::Caixas, 1, true },
        { "register users", Funcionalidade::UsuariosCaixa, 1, true },
        { "payment types", Funcionalidade::TiposRecebimento, 1, true },
        { "client types", Funcionalidade::TiposCliente, 1, true },
        { "adjustment types", Funcionalidade::TiposAjuste, 1, true },
        { "right 0 on a page", Funcionalidade::GrupoProdutos, 0, false },
        { "a right of another window", Funcionalidade::Produtos, 2, false },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Permissoes is replaced as a whole each time, so exactly one functionality/right pair is
        // present for each case.
        acesso.Operador.Permissoes = { { caso.funcionalidade, caso.direito } };
        menu.AplicarDireitos();
        EXPECT_EQ(tabelas->isVisible(), caso.visivel);
    }
}

// An exception thrown while an action opens its window is shown to the user, and the transaction
// the factory opened is rolled back. The supplier count stays the same and no transaction remains
// open.
TEST_F(ShellTest, ErroDentroDeUmaAcaoEhDesfeitoEMostrado)
{
    CriarListaConexoes();
    // Starts a transaction and deletes every supplier before throwing, so any change left behind
    // would show in the count.
    const auto falhar = [](QWidget*) -> QWidget* {
        DmConexao->IniciarTransacao();
        DmConexao->ExecutarSQL(QStringLiteral("DELETE FROM TbFornecedor"));
        throw EKelvora(QStringLiteral("Falha ao abrir a janela."));
    };
    QStringList erros;
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    int fornecedoresDepois = -1;
    bool transacaoAberta = true;
    inicio.ExecutarLaco = [&] {
        const int antes = DmConexao->ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt();
        EXPECT_GT(antes, 0);
        // Queued before the trigger, because the error window opens during trigger() itself.
        janelas.Depois(ErroMostrado(erros));
        // After start-up's own registrations, so this window replaces the real one.
        RegistroJanelas::Registrar(
            QStringLiteral("actArquivoTabelasCantina"), QWidget::staticMetaObject, falhar);
        FrmMenuPrincipal->AplicarDireitos();
        FrmMenuPrincipal->Acao(QStringLiteral("actArquivoTabelasCantina"))->trigger();
        transacaoAberta = DmConexao->EmTransacao();
        fornecedoresDepois
            = DmConexao->ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt();
        EXPECT_EQ(fornecedoresDepois, antes);
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(erros, QStringList { QStringLiteral("Falha ao abrir a janela.") });
    EXPECT_FALSE(transacaoAberta);
}

// A right granted to a group through the group-rights form shows in the menu the next time a
// member of that group logs in.
TEST_F(ShellTest, DireitoDadoAoGrupoApareceNoMenuDoProximoLogin)
{
    CriarListaConexoes();
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    bool antes = true, depois = false;
    inicio.ExecutarLaco = [&] {
        TFrmMenuPrincipal& menu = *FrmMenuPrincipal;
        QAction* auditoria = menu.Acao(QStringLiteral("actUtilitariosAuditoria"));
        // Queues a logoff and a login whose password equals the login name, as for the demo users,
        // then runs the session change.
        const auto entrarComo = [&](const QString& login) {
            janelas
                .Depois([](QDialog& j) {
                    auto* logout = qobject_cast<TFrmLogOut*>(&j);
                    EXPECT_NE(logout, nullptr);
                    logout->ComboBox->setCurrentIndex(0); // Efetuar logoff
                    logout->btnOk->click();
                    return logout->result();
                })
                .Depois(Entrar(login, login));
            menu.EncerrarSessao();
        };
        entrarComo(QStringLiteral("operador"));
        antes = auditoria->isVisible();
        entrarComo(QStringLiteral("admin"));

        // The administrator gives the cashiers' group read access to the audit trail.
        const int grupo = DmConexao
                              ->ObterValor(QStringLiteral(
                                  "SELECT IdGrupo FROM TbGrupo WHERE NomeGrupo = 'Operadores de caixa'"))
                              .toInt();
        TFrmFuncionalidadeGrupo4 direitos;
        direitos.Carregar(grupo);
        direitos.actAlterar->trigger();
        // Marks option 1 on the list row whose Id is "10" and saves. Visibility is then read only
        // after the operator logs in again.
        const QList<TArrayRegistro> registros = direitos.ChkListBoxFuncionalidade->ObterRegistros();
        for (int i = 0; i < registros.size(); ++i)
            if (registros[i].Id == QStringLiteral("10"))
                direitos.ChkListBoxFuncionalidade->EscolherOpcao(i, 1);
        direitos.actGravar->trigger();

        entrarComo(QStringLiteral("operador"));
        depois = auditoria->isVisible();
        return 0;
    };
    inicio.Executar();
    EXPECT_FALSE(antes);
    EXPECT_TRUE(depois);
}

// Two subwindows that set themselves to 950×500 inside a 1000×700 main window, where the second is
// shifted by the cascade, must still lie fully inside the MDI viewport.
TEST_F(ShellTest, JanelaLargaAbreDentroDaAreaDeTrabalho)
{
    CriarListaConexoes();
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    QList<QRect> molduras;
    QRect area;
    inicio.ExecutarLaco = [&] {
        TFrmMenuPrincipal& menu = *FrmMenuPrincipal;
        menu.resize(1000, 700);
        // Wide windows that chose their size, opened one after the other (the cascade moves
        // the second one right and down).
        const auto larga = [](QWidget* janela) {
            janela->resize(950, 500);
            return janela;
        };
        // These factories replace the real windows for the two actions, and each one sizes its
        // widget before returning it.
        RegistroJanelas::Registrar(QStringLiteral("actArquivoCliente"), QFrame::staticMetaObject,
            [larga](QWidget* dono) -> QWidget* { return larga(new QFrame(dono)); });
        RegistroJanelas::Registrar(QStringLiteral("actArquivoTabelasCantina"), QLabel::staticMetaObject,
            [larga](QWidget* dono) -> QWidget* { return larga(new QLabel(dono)); });
        menu.AplicarDireitos();
        menu.Acao(QStringLiteral("actArquivoCliente"))->trigger();
        menu.Acao(QStringLiteral("actArquivoTabelasCantina"))->trigger();
        auto* mdi = menu.findChild<QMdiArea*>();
        EXPECT_NE(mdi, nullptr);
        if (mdi) {
            // QMdiSubWindow frames are children of the viewport, so their geometry and the
            // viewport rect share one coordinate system for contains().
            area = mdi->viewport()->rect();
            for (QMdiSubWindow* sub : mdi->subWindowList())
                molduras << sub->geometry();
        }
        // Closes the subwindows before the lambda returns.
        menu.FecharJanelasFilhas();
        return 0;
    };
    inicio.Executar();
    ASSERT_EQ(molduras.size(), 2);
    for (const QRect& moldura : molduras)
        EXPECT_TRUE(area.contains(moldura))
            << moldura.x() << "," << moldura.y() << " " << moldura.width() << "x" << moldura.height()
            << " fora de " << area.width() << "x" << area.height();
}

// With a cash register left open, the logoff asks for confirmation. Answering no keeps the session
// and the main window, and leaves TFrmCaixa as the only subwindow.
TEST_F(ShellTest, CaixaAbertoNoLogoffRespondidoNaoAbreOControleDeCaixa)
{
    CriarListaConexoes();
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    RoteiroJanelas janelas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    QStringList abertas;
    bool continuaLogado = false;
    inicio.ExecutarLaco = [&] {
        TFrmMenuPrincipal& menu = *FrmMenuPrincipal;
        const auto& operador = DmControleAcesso2->Operador;
        // Records an opening of the lowest-numbered register of the session's canteen by the
        // current user, so the logoff finds an open register.
        DmConexao->ExecutarSQL(QStringLiteral(
            "INSERT INTO TbCaixaAbertura ( IdCaixa, IdUsuarioAbertura ) SELECT MIN(IdCaixa), %1 "
            "FROM TbCaixa WHERE IdCantina = %2")
                                   .arg(operador.IdUsuario)
                                   .arg(operador.ParametroSessao.IdCantina));
        janelas.Depois([](QDialog& j) {
            auto* logout = qobject_cast<TFrmLogOut*>(&j);
            EXPECT_NE(logout, nullptr);
            logout->ComboBox->setCurrentIndex(0); // Efetuar logoff
            logout->btnOk->click();
            return logout->result();
        });
        dialogos.ResponderPergunta(false); // not leaving with the register open
        menu.EncerrarSessao();
        for (QMdiSubWindow* filha : menu.findChild<QMdiArea*>()->subWindowList())
            abertas << QString::fromLatin1(filha->widget()->metaObject()->className());
        // Logged in means the close was not confirmed and the main window is still visible.
        continuaLogado = !menu.FechamentoConfirmado && menu.isVisible();
        return 0;
    };
    inicio.Executar();
    EXPECT_EQ(dialogos.Chamadas().front().Texto,
        QStringLiteral("Seu usuário possui um caixa aberto. Gostaria sair do sistema mesmo assim?"));
    EXPECT_EQ(abertas, QStringList { QStringLiteral("TFrmCaixa") });
    EXPECT_TRUE(continuaLogado);
}

namespace {

// Runs one statement through its own connection named "ajuste", in a scope that closes before
// removeDatabase.
void ExecutarNoBanco(const QString& arquivo, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ajuste"));
        db.setDatabaseName(arquivo);
        ASSERT_TRUE(db.open());
        // The audit triggers call the functions the client's connections carry.
        RegistrarFuncoesSQLite(db);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ajuste"));
}

} // namespace

// A newer remote version accepted at start-up starts the updater with the download URL as its
// first argument and ends the program with 0, before any login window.
TEST_F(ShellTest, AtualizacaoAceitaIniciaOAtualizadorENinguemEntra)
{
    CriarListaConexoes();
    const QString saida = pasta.filePath(QStringLiteral("argumentos.txt"));
    QFile atualizador(pasta.filePath(QStringLiteral("kelvora-atualizador")));
    ASSERT_TRUE(atualizador.open(QIODevice::WriteOnly));
    // Replaces the SetUp stub with a script that writes $1 to a temporary file and renames it, so
    // the file appears only when complete.
    atualizador.write(
        QStringLiteral("#!/bin/sh\necho \"$1\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(saida).toUtf8());
    atualizador.close();
    ExecutarNoBanco(pasta.filePath(QStringLiteral("escola.db")),
        QStringLiteral("UPDATE TbParametroGlobal SET AtualizadorArquivoRemotoVersao = 1001071, "
                       "AtualizadorArquivoRemotoURL = 'https://atualizacao.example/k.deb'"));
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    dialogos.ResponderPergunta(true);
    RoteiroJanelas janelas; // no login window: any window fails the test
    TInicializacao inicio({});
    EXPECT_EQ(inicio.Executar(), 0);
    EXPECT_FALSE(inicio.LacoExecutado);
    // The updater runs as a separate process, so the test polls for its output every 20 ms for up
    // to 5 seconds.
    QDeadlineTimer prazo(5000);
    while (!QFile::exists(saida) && !prazo.hasExpired())
        QThread::msleep(20);
    QFile lido(saida);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll().trimmed(), "https://atualizacao.example/k.deb");
    VerificacaoAtualizacao::LimparTerminacao();
}

// A release note added to the emptied TbControleVersao2 is shown once, when the main window is
// first activated. Coming back to it later shows nothing.
TEST_F(ShellTest, NotasNovasMostradasUmaVezQuandoAJanelaPrincipalEhAtivada)
{
    CriarListaConexoes();
    ExecutarNoBanco(pasta.filePath(QStringLiteral("escola.db")),
        QStringLiteral(
            "INSERT INTO TbControleVersao2 (NumeroVersao, DataLiberacao, Modulo, StVisivelApenasSuporte, "
            "Descricao) VALUES (1001070, '2026-12-07 08:00:00', 'CANTINA', 0, 'Refeições.')"));
    RoteiroJanelas janelas;
    QStringList notas;
    janelas.Depois(Entrar(QStringLiteral("admin"), QStringLiteral("admin")));
    TInicializacao inicio({});
    inicio.ExecutarLaco = [&] {
        TFrmMenuPrincipal& menu = *FrmMenuPrincipal;
        // Queued before activation because the history window opens in response to it. The step
        // reads the version caption and text and then rejects the window.
        janelas.Depois([&notas](QDialog& j) {
            auto* historico = qobject_cast<TFrmControleVersao*>(&j);
            EXPECT_NE(historico, nullptr);
            if (historico)
                notas << historico->ComboVersao->currentText() << historico->MemoDescricao->toPlainText();
            j.reject();
            return j.result();
        });
        menu.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
        // Gives the event loop time to process the activation before the check that the step was
        // consumed.
        QTest::qWait(100);
        EXPECT_TRUE(janelas.passos.empty()) << "the history was not shown";
        // Coming back to the main window shows nothing more.
        VoltarDeOutraJanela(menu);
        QTest::qWait(100);
        return 0;
    };
    inicio.Executar();
    ASSERT_EQ(notas.size(), 2);
    // The inserted version number and release time come out as a dot-grouped number followed by
    // the date in day/month/year order.
    EXPECT_EQ(notas[0], "1.001.070 (07/12/2026)");
    EXPECT_TRUE(notas[1].endsWith(QStringLiteral("Refeições.\n"))) << notas[1].toStdString();
    // Only the login and history windows appeared, so the second activation opened nothing.
    EXPECT_EQ(
        janelas.vistas, (QStringList { QStringLiteral("TFrmLogin"), QStringLiteral("TFrmControleVersao") }));
}
