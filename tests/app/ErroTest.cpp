/*
 * Tests the program's error handler and its error window: how raised database and program errors
 * become the sentence the user reads, which errors show nothing, how a lost connection asks for
 * the program to end, how the installed handler acts as a safety net, and that an open transaction
 * is undone before the window appears. JanelasDeErro takes over the modal executor, so every
 * window is recorded and closed with "Continuar" instead of waiting for a user. ConexaoGlobal
 * publishes the test connection through the global DmConexao. TratadorTeste counts shutdown
 * requests so the test process keeps running. Each helper must be created before the call under
 * test and destroyed after it, because each one sets global state and resets it.
 */
#include "app/TFrmErro.h"
#include "app/TTratamentoErroModuloAtual.h"
#include "data/TDmConexao.h"
#include "data/sql/EErroBancoDados.h"
#include "support/ConexaoTeste.h"
#include "ui/ExecucaoModal.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Expected sentences, compared character for character with what the handler shows, so any change
// to the handler's wording must be copied here.
const QString TextoConexaoPerdida
    = QStringLiteral("A conexão com o banco de dados foi perdida. Por favor reinicie o sistema.");
const QString TextoTimeout
    = QStringLiteral("A consulta ao banco de dados demorou mais que o permitido (timeout expired).");
const QString TextoChaveUnica
    = QStringLiteral("Não foi possível efetuar a operação por existir uma ou mais informações "
                     "duplicadas (chave única duplicada).");
const QString TextoChavePrimaria
    = QStringLiteral("Não foi possível efetuar a operação por existir uma ou mais informações "
                     "duplicadas (chave primária duplicada).");

// Builds the dependent-record sentence around the table name the handler extracts; for example,
// "Conta" gives the sentence ending in `na tabela "Conta".`
QString TextoDependente(const QString& tabela)
{
    return QStringLiteral("Não foi possível excluir o registro por existir informação dependente "
                          "na tabela \"")
        + tabela + QStringLiteral("\".");
}

/// One error window as the user saw it.
struct TJanelaVista
{
    QString Mensagem;
    QString Detalhe;
    // True when the "Exibir detalhes" checkbox was not hidden, meaning the window offered the
    // engine detail.
    bool DetalheOferecido = false;
};

/// Answers every error window with "Continuar" and records what it showed; `AoMostrar` runs
/// while the window is open.
class JanelasDeErro
{
public:
    // While this object lives, every modal dialog goes through the lambda below instead of a real
    // event loop.
    JanelasDeErro()
    {
        DefinirExecutorModal([this](QDialog& dialogo) {
            auto* janela = qobject_cast<TFrmMensagemErro*>(&dialogo);
            // Any other dialog fails the test but is still rejected, so the code under test gets a
            // result and goes on.
            if (janela == nullptr) {
                ADD_FAILURE() << "unexpected window " << dialogo.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            // The texts are read before the window closes because closing clears both memos, as
            // ExibirDetalhesAlternaAAltura checks.
            Vistas.push_back({ janela->MemoErro->toPlainText(), janela->MemoDetalhe->toPlainText(),
                !janela->chkExibirDetalhe->isHidden() });
            // The hook runs before the click, so it sees the state at display time, such as the
            // shutdown count or whether a transaction is open.
            if (AoMostrar)
                AoMostrar(*janela);
            // Clicking closes the window as a user would, so result() reports Accepted.
            janela->btnFecharJanela->click();
            return janela->result();
        });
    }
    // Puts the default executor back so later dialogs do not reach a destroyed object; copying is
    // deleted because the lambda captures this.
    ~JanelasDeErro() { DefinirExecutorModal(nullptr); }
    JanelasDeErro(const JanelasDeErro&) = delete;
    JanelasDeErro& operator=(const JanelasDeErro&) = delete;

    std::vector<TJanelaVista> Vistas;
    std::function<void(TFrmMensagemErro&)> AoMostrar;
};

/// The global connection, set for one test and reset afterwards.
class ConexaoGlobal
{
public:
    // Lets the handler reach the test's connection through the global pointer.
    explicit ConexaoGlobal(TDmConexao* conexao) { DmConexao = conexao; }
    // Clearing the pointer here keeps later tests from seeing a connection that no longer exists.
    ~ConexaoGlobal() { DmConexao = nullptr; }
    ConexaoGlobal(const ConexaoGlobal&) = delete;
    ConexaoGlobal& operator=(const ConexaoGlobal&) = delete;
};

/// A handler that must not end the test program.
class TratadorTeste : public TTratamentoErroModuloAtual
{
public:
    TratadorTeste()
    {
        // Swaps the shutdown request for a counter, so a lost-connection case does not end the
        // test process.
        SolicitarEncerramento = [this] {
            ++Encerramentos;
        };
    }
    int Encerramentos = 0;
};

// ---------------------------------------------------------------------------------------------
// Translation of the raised message

struct TCasoTraducao
{
    const char* Descricao;
    std::exception_ptr Erro;
    QString Mostrada;
};

// Wraps a server message as a database error with a fixed engine text; the test below checks that
// this text never reaches the window.
std::exception_ptr ErroBanco(const QString& mensagem)
{
    return std::make_exception_ptr(EErroBancoDados(mensagem, QStringLiteral("engine text")));
}

// Each case raises one exception and checks the single sentence shown. Some cases pin the order of
// checks: timeout wins over key violations, unique key wins over primary key, and matching is
// case-sensitive.
TEST(ErroTratamento, TraduzAsMensagensDoServidor)
{
    const QString semTraducao = QStringLiteral("Falha inesperada ao gravar");
    // A worked case for the fallback: for "Ref_Conta" there is no "FK_", so the table name runs
    // from the fifth character of the message up to the next underscore; from "DELETE statement…"
    // that gives "TE statement … 'Ref".
    const TCasoTraducao casos[] = {
        { "timeout",
            ErroBanco(QStringLiteral("Timeout expired. The timeout period elapsed prior to completion of the "
                                     "operation or the server is not responding.")),
            TextoTimeout },
        { "reference constraint: dependent table without its Tb prefix",
            ErroBanco(QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint "
                                     "\"FK_TbLancamentoConsumo_TbConta\". The conflict occurred in database "
                                     "\"dbCantina\", table \"dbo.TbLancamentoConsumo\", column 'IdConta'.")),
            TextoDependente(QStringLiteral("LancamentoConsumo")) },
        { "column reference constraint",
            ErroBanco(QStringLiteral("DELETE statement conflicted with COLUMN REFERENCE constraint "
                                     "'FK_TbCliente_TbTipoCliente'. The conflict occurred in database "
                                     "'dbCantina'.")),
            TextoDependente(QStringLiteral("Cliente")) },
        { "table reference constraint",
            ErroBanco(QStringLiteral("DELETE statement conflicted with TABLE REFERENCE constraint "
                                     "'FK_TbCartaoRotativo_TbCantina'.")),
            TextoDependente(QStringLiteral("CartaoRotativo")) },
        { "reference conflict without FK_: the piece from the fifth character up to the next _",
            ErroBanco(QStringLiteral("DELETE statement conflicted with TABLE REFERENCE constraint "
                                     "'Ref_Conta'.")),
            TextoDependente(QStringLiteral("TE statement conflicted with TABLE REFERENCE constraint 'Ref")) },
        { "reference conflict without FK_ nor _: the rest of the message",
            ErroBanco(QStringLiteral("DELETE statement conflicted with the REFERENCE constraint")),
            TextoDependente(QStringLiteral("TE statement conflicted with the REFERENCE constraint")) },
        { "unique key",
            ErroBanco(QStringLiteral("Violation of UNIQUE KEY constraint 'UK_TbProduto_NomeProduto'. "
                                     "Cannot insert duplicate key in object 'dbo.TbProduto'.")),
            TextoChaveUnica },
        { "unique index",
            ErroBanco(QStringLiteral("Cannot insert duplicate key row in object 'dbo.TbCartao' with "
                                     "unique index 'IX_TbCartao_NumeroCartao'.")),
            TextoChaveUnica },
        { "primary key",
            ErroBanco(QStringLiteral("Violation of PRIMARY KEY constraint 'PK_TbCliente'. Cannot insert "
                                     "duplicate key in object 'dbo.TbCliente'.")),
            TextoChavePrimaria },
        { "timeout is tested before the key violations",
            ErroBanco(QStringLiteral("Violation of PRIMARY KEY constraint 'PK_TbConta'. Timeout expired")),
            TextoTimeout },
        { "unique is tested before primary",
            ErroBanco(QStringLiteral("Violation of PRIMARY KEY constraint 'PK_X' with unique index 'IX_X'.")),
            TextoChaveUnica },
        { "letter case counts", ErroBanco(QStringLiteral("violation of primary key constraint 'PK_TbConta'")),
            QStringLiteral("violation of primary key constraint 'PK_TbConta'") },
        { "General SQL error. lines are dropped, the other lines stay lines",
            std::make_exception_ptr(ECampoPreenchimentoInvalido(
                QStringLiteral("General SQL error.\r\nO campo \"Nome\" é obrigatório.\r\n"
                               "General SQL error.\r\nO campo \"CPF\" é obrigatório."))),
            QStringLiteral("O campo \"Nome\" é obrigatório.\nO campo \"CPF\" é obrigatório.") },
        { "only the first À becomes an apostrophe",
            ErroBanco(QStringLiteral("Não foi possível gravar Àdbo.TbConta' nem Àdbo.TbCliente'")),
            QStringLiteral("Não foi possível gravar 'dbo.TbConta' nem Àdbo.TbCliente'") },
        { "any other exception: its what()", std::make_exception_ptr(std::runtime_error("out of memory")),
            QStringLiteral("out of memory") },
        { "untranslated text passes through", ErroBanco(semTraducao), semTraducao },
    };

    // One handler serves every case; a fresh JanelasDeErro per case keeps Vistas to that case's
    // windows only.
    TratadorTeste tratador;
    for (const TCasoTraducao& caso : casos) {
        SCOPED_TRACE(caso.Descricao);
        JanelasDeErro janelas;
        tratador.TratarExcecao(nullptr, caso.Erro);
        // ASSERT leaves the whole test on a wrong count, because Vistas[0] would otherwise be read
        // out of range.
        ASSERT_EQ(janelas.Vistas.size(), 1u);
        EXPECT_EQ(janelas.Vistas[0].Mensagem.toStdString(), caso.Mostrada.toStdString());
        // The handler never shows the engine's detail.
        EXPECT_TRUE(janelas.Vistas[0].Detalhe.isEmpty());
        EXPECT_FALSE(janelas.Vistas[0].DetalheOferecido);
    }
    // No translated error, timeout included, asks for shutdown.
    EXPECT_EQ(tratador.Encerramentos, 0);
}

/// A handler whose module adjusts the messages no translation recognised.
class TratadorComModulo : public TTratamentoErro
{
public:
    int Chamadas = 0;

protected:
    // The prepended marker shows which messages went through the module hook.
    void TratarMensagemModulo(QString& Mensagem) override
    {
        ++Chamadas;
        Mensagem.prepend(QStringLiteral("[módulo] "));
    }
};

TEST(ErroTratamento, OModuloAjustaSoAsMensagensSemTraducao)
{
    TratadorComModulo tratador;
    JanelasDeErro janelas;
    // The "General SQL error." line is dropped and "Falha do servidor" has no translation, so the
    // hook marks it. The primary-key message is translated and skips the hook, which is why
    // Chamadas ends at 1.
    tratador.TratarExcecao(nullptr, ErroBanco(QStringLiteral("General SQL error.\r\nFalha do servidor")));
    tratador.TratarExcecao(nullptr, ErroBanco(QStringLiteral("Violation of PRIMARY KEY constraint 'PK_X'.")));
    ASSERT_EQ(janelas.Vistas.size(), 2u);
    EXPECT_EQ(janelas.Vistas[0].Mensagem, QStringLiteral("[módulo] Falha do servidor"));
    EXPECT_EQ(janelas.Vistas[1].Mensagem, TextoChavePrimaria);
    EXPECT_EQ(tratador.Chamadas, 1);
}

TEST(ErroTratamento, AbortarNaoMostraNada)
{
    TratadorTeste tratador;
    JanelasDeErro janelas;
    // Neither EAbort nor an empty exception_ptr opens a window.
    tratador.TratarExcecao(nullptr, std::make_exception_ptr(EAbort()));
    tratador.TratarExcecao(nullptr, std::exception_ptr());
    EXPECT_TRUE(janelas.Vistas.empty());

    // Once installed, the handler takes EAbort silently: ExecutarProtegido reports that the action
    // did not finish, and TratarExcecaoNaoCapturada reports that the exception was handled.
    tratador.Instalar();
    EXPECT_FALSE(ExecutarProtegido(nullptr, [] { Abortar(); }));
    EXPECT_TRUE(TratarExcecaoNaoCapturada(nullptr, std::make_exception_ptr(EAbort())));
    EXPECT_TRUE(janelas.Vistas.empty());
}

TEST(ErroTratamento, ConexaoPerdidaMostraDuasJanelasEPedeOEncerramento)
{
    TratadorTeste tratador;
    JanelasDeErro janelas;
    std::vector<int> encerramentosAoMostrar;
    // Recording the shutdown count each time a window opens shows when the request happens; {0, 1}
    // places it after the first window and before the second.
    janelas.AoMostrar = [&](TFrmMensagemErro&) {
        encerramentosAoMostrar.push_back(tratador.Encerramentos);
    };
    const QString original = QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. "
                                            "Check your network documentation.");

    // With the third constructor argument true, the handler shows the fixed lost-connection
    // sentence first and then the server's own text.
    tratador.TratarExcecao(nullptr, std::make_exception_ptr(EErroBancoDados(original, QString(), true)));

    ASSERT_EQ(janelas.Vistas.size(), 2u);
    EXPECT_EQ(janelas.Vistas[0].Mensagem, TextoConexaoPerdida);
    EXPECT_EQ(janelas.Vistas[1].Mensagem, original);
    EXPECT_FALSE(janelas.Vistas[0].DetalheOferecido);
    EXPECT_FALSE(janelas.Vistas[1].DetalheOferecido);
    // The end is asked for between the two windows, and only once.
    EXPECT_EQ(encerramentosAoMostrar, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(tratador.Encerramentos, 1);
}

/// The default request ends the event loop with success once the windows are closed. Run in
/// a fresh process: ending the loop leaves Qt unable to run event loops afterwards.
TEST(ErroTratamento, ConexaoPerdidaEncerraOProgramaPorPadrao)
{
    // The threadsafe style re-runs the test binary for the child, so the ended event loop does not
    // affect the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Child exit codes: 2 if the window count is wrong, 7 if exec returns 0 after the default
    // shutdown request, and 1 otherwise. The five-second timer exits with 3, so exec returns 3 and
    // the child exits with 1 instead of hanging.
    EXPECT_EXIT(
        {
            TTratamentoErroModuloAtual tratador;
            JanelasDeErro janelas;
            tratador.TratarExcecao(nullptr, ErroBanco(QStringLiteral("General network error.")));
            if (janelas.Vistas.size() != 2)
                std::_Exit(2);
            QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
            std::_Exit(QCoreApplication::exec() == 0 ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// With no handler installed, TratarExcecaoNaoCapturada returns false and shows nothing. The
// handler lives only inside the inner scope.
TEST(ErroTratamento, RedeDeSegurancaUsaOTratadorInstalado)
{
    JanelasDeErro janelas;
    const auto erro
        = std::make_exception_ptr(ERegistroNaoEncontrado(QStringLiteral("Registro não encontrado")));
    EXPECT_FALSE(TratarExcecaoNaoCapturada(nullptr, erro));
    {
        TratadorTeste tratador;
        tratador.Instalar();
        EXPECT_EQ(TTratamentoErro::Instalado(), &tratador);
        EXPECT_TRUE(TratarExcecaoNaoCapturada(nullptr, erro));
        // ExecutarProtegido catches the login error, passes it to the installed handler and
        // returns false; this is the second recorded window.
        EXPECT_FALSE(ExecutarProtegido(nullptr, [] { throw EErroLogin(QStringLiteral("Senha inválida")); }));
    }
    // A destroyed handler is no longer called.
    EXPECT_EQ(TTratamentoErro::Instalado(), nullptr);
    // The handler's destructor has cleared Instalado(), so this third call shows nothing and
    // Vistas stays at two.
    EXPECT_FALSE(TratarExcecaoNaoCapturada(nullptr, erro));
    ASSERT_EQ(janelas.Vistas.size(), 2u);
    EXPECT_EQ(janelas.Vistas[0].Mensagem, QStringLiteral("Registro não encontrado"));
    EXPECT_EQ(janelas.Vistas[1].Mensagem, QStringLiteral("Senha inválida"));
}

// ---------------------------------------------------------------------------------------------
// With a real connection: TbCliente <- TbConta

class ErroBancoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The global pointer is published last, once the connection is open to a database that has the
    // client and account tables.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        CriarClientesEContas(*banco);
        ConectarNoBancoTeste(conexao, *banco);
        global = std::make_unique<ConexaoGlobal>(&conexao);
    }

    // Every test here expects two clients before and after, so any change to the rows leaves this
    // count off.
    int Clientes() { return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbCliente")).toInt(); }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Declared after conexao, so it is destroyed first and clears the global pointer while the
    // connection still exists.
    std::unique_ptr<ConexaoGlobal> global;
};

// At the moment the window shows, the transaction has already been rolled back: no transaction is
// open and the third client's insert is gone.
TEST_P(ErroBancoTest, DesfazATransacaoAntesDeMostrar)
{
    TratadorTeste tratador;
    tratador.Instalar();
    JanelasDeErro janelas;
    bool emTransacaoAoMostrar = true;
    int clientesAoMostrar = -1;
    janelas.AoMostrar = [&](TFrmMensagemErro&) {
        emTransacaoAoMostrar = conexao.EmTransacao();
        clientesAoMostrar = Clientes();
    };

    EXPECT_FALSE(ExecutarProtegido(nullptr, [this] {
        conexao.IniciarTransacao();
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (3, 'Caio')"));
        // The two lines joined by \r\n reach the window joined by \n.
        throw ECampoPreenchimentoInvalido(QStringLiteral("O campo \"Nome\" é obrigatório.\r\n"
                                                         "O campo \"CPF\" é obrigatório."));
    }));

    ASSERT_EQ(janelas.Vistas.size(), 1u);
    EXPECT_EQ(janelas.Vistas[0].Mensagem,
        QStringLiteral("O campo \"Nome\" é obrigatório.\nO campo \"CPF\" é obrigatório."));
    EXPECT_FALSE(emTransacaoAoMostrar);
    EXPECT_EQ(clientesAoMostrar, 2);
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Clientes(), 2);
}

TEST_P(ErroBancoTest, MostraOsErrosDoServidorTraduzidos)
{
    TratadorTeste tratador;
    tratador.Instalar();
    JanelasDeErro janelas;

    // Deleting client 1 conflicts with a row in TbConta and shows the dependent sentence for
    // "Conta". Inserting client 2 again gives the primary-key sentence. Neither changes the client
    // count.
    EXPECT_FALSE(ExecutarProtegido(
        nullptr, [this] { conexao.ExecutarSQL(QStringLiteral("DELETE TbCliente WHERE IdCliente = 1")); }));
    EXPECT_FALSE(ExecutarProtegido(nullptr, [this] {
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (2, 'Bia')"));
    }));

    ASSERT_EQ(janelas.Vistas.size(), 2u);
    EXPECT_EQ(janelas.Vistas[0].Mensagem, TextoDependente(QStringLiteral("Conta")));
    EXPECT_EQ(janelas.Vistas[1].Mensagem, TextoChavePrimaria);
    EXPECT_EQ(Clientes(), 2);
}

// Each parameterised test runs once per engine, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(ErroMotores, ErroBancoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

// ---------------------------------------------------------------------------------------------
// The error window

TEST(ErroJanela, SemDetalhesNaoOfereceExibirDetalhes)
{
    // The \r\n makes two lines in the memo; with an empty detail, the checkbox stays hidden.
    const auto janela = CriarFrmMensagemErro(QStringLiteral("Primeira linha\r\nSegunda linha"), QString());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Mensagem do sistema"));
    EXPECT_EQ(janela->MemoErro->document()->blockCount(), 2);
    EXPECT_EQ(janela->MemoErro->toPlainText(), QStringLiteral("Primeira linha\nSegunda linha"));
    EXPECT_TRUE(janela->MemoErro->isReadOnly());
    EXPECT_TRUE(janela->chkExibirDetalhe->isHidden());
    EXPECT_EQ(janela->btnFecharJanela->text(), QStringLiteral("Continuar"));
    EXPECT_TRUE(janela->btnFecharJanela->isDefault());

    janela->show();
    EXPECT_EQ(janela->height(), TFrmMensagemErro::AlturaSemDetalhes);
    EXPECT_EQ(janela->focusWidget(), janela->btnFecharJanela);
    EXPECT_FALSE(janela->MemoDetalhe->isVisible());
}

TEST(ErroJanela, ExibirDetalhesAlternaAAltura)
{
    const QString detalhe
        = QStringLiteral("Versão do banco de dados: 1.001.069\r\nVersão do executável: 1.001.070");
    const auto janela = CriarFrmMensagemErro(QStringLiteral("Este executável não é compatível."), detalhe);
    EXPECT_FALSE(janela->chkExibirDetalhe->isHidden());
    EXPECT_EQ(janela->chkExibirDetalhe->text(), QStringLiteral("Exibir detalhes"));
    EXPECT_FALSE(janela->chkExibirDetalhe->isChecked());
    EXPECT_TRUE(janela->MemoDetalhe->isReadOnly());
    EXPECT_EQ(janela->MemoDetalhe->toPlainText(),
        QStringLiteral("Versão do banco de dados: 1.001.069\nVersão do executável: 1.001.070"));

    janela->show();
    // With a detail, the collapsed height is 188 and the expanded height is 307; unchecking brings
    // back exactly 188.
    EXPECT_EQ(janela->height(), 188);
    EXPECT_FALSE(janela->MemoDetalhe->isVisible());
    EXPECT_EQ(janela->focusWidget(), janela->btnFecharJanela);

    janela->chkExibirDetalhe->setChecked(true);
    EXPECT_EQ(janela->height(), 307);
    EXPECT_TRUE(janela->MemoDetalhe->isVisible());
    EXPECT_GT(janela->MemoDetalhe->height(), 50);

    janela->chkExibirDetalhe->setChecked(false);
    EXPECT_EQ(janela->height(), 188);
    EXPECT_FALSE(janela->MemoDetalhe->isVisible());

    // Closing accepts the dialog and clears both memos.
    janela->btnFecharJanela->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_TRUE(janela->MemoErro->toPlainText().isEmpty());
    EXPECT_TRUE(janela->MemoDetalhe->toPlainText().isEmpty());
}

TEST(ErroJanela, MostrarMensagemErroDestroiAJanelaAoFechar)
{
    QPointer<TFrmMensagemErro> mostrada;
    QString mensagem, detalhe;
    // reject() stands in for the close box. After the run, MostrarMensagemErro deletes the window,
    // and QPointer shows this by going null.
    DefinirExecutorModal([&](QDialog& dialogo) {
        mostrada = qobject_cast<TFrmMensagemErro*>(&dialogo);
        if (mostrada) {
            mensagem = mostrada->MemoErro->toPlainText();
            detalhe = mostrada->MemoDetalhe->toPlainText();
        }
        dialogo.reject(); // the close box
        return dialogo.result();
    });
    MostrarMensagemErro(QStringLiteral("Falha"), QStringLiteral("Detalhe técnico"));
    DefinirExecutorModal(nullptr);

    EXPECT_EQ(mensagem, QStringLiteral("Falha"));
    EXPECT_EQ(detalhe, QStringLiteral("Detalhe técnico"));
    EXPECT_TRUE(mostrada.isNull());
}

} // namespace
