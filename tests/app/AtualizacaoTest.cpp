// The start-up comparison of versions and the hand-over to the updater, and the release notes:
// what each login reads and which versions each user is still shown.
#include "access/TDmControleAcesso2.h"
#include "access/TDmControleVersao.h"
#include "app/TFrmControleVersao.h"
#include "app/TFrmErro.h"
#include "app/TFrmMensagemAtualizador.h"
#include "app/VerificacaoAtualizacao.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Only passed through: it must reach the updater as its first argument.
const QString Url = QStringLiteral("https://atualizacao.example/kelvora-cantina_1.1.deb");

/// An updater that writes each argument on a line of its own, in a folder the settings name.
class AtualizadorGravador
{
public:
    // The settings always point at the temporary folder, so the absent case has a folder with no
    // program in it.
    explicit AtualizadorGravador(bool Existe)
    {
        GravarTextoIni(QStringLiteral("Atualizador"), QStringLiteral("Pasta"), m_pasta.path());
        if (!Existe)
            return;
        QFile script(m_pasta.filePath(QStringLiteral("kelvora-atualizador")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a .tmp file renamed when complete, so a reader polling for the final
        // name never reads it half written; pwd records the working folder.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.tmp'\n"
                                    "pwd > '%1.pasta'\nmv '%1.tmp' '%1'\n")
                         .arg(Saida())
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    QString Saida() const { return m_pasta.filePath(QStringLiteral("argumentos.txt")); }

    /// The arguments it was started with; nullopt when it was not started.
    std::optional<QStringList> Argumentos(bool Esperar) const
    {
        // Waits five seconds when a start is expected and only 300 ms otherwise, long enough to
        // notice an unexpected start.
        QDeadlineTimer prazo(Esperar ? 5000 : 300);
        while (!QFile::exists(Saida()) && !prazo.hasExpired())
            QThread::msleep(20);
        QFile lido(Saida());
        if (!lido.open(QIODevice::ReadOnly))
            return std::nullopt;
        // SkipEmptyParts drops the piece after the final newline; an empty argument would vanish
        // as well.
        return QString::fromUtf8(lido.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString PastaTrabalho() const
    {
        QFile lido(Saida() + QStringLiteral(".pasta"));
        // Empty when the program never ran.
        return lido.open(QIODevice::ReadOnly) ? QString::fromUtf8(lido.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir m_pasta;
};

// One start-up scenario: the remote and database version numbers, the answer to the question, the
// proxy settings, and what must come out.
struct CasoVersao
{
    const char* Nome;
    int Remota;
    int Banco;
    bool AtualizadorExiste;
    std::optional<bool> Resposta; ///< the answer to the question; nullopt: no question expected
    const char* Pergunta; ///< the question's text
    QString Url;
    QString ProxyServidor;
    int ProxyPorta;
    QString ProxyUsuario;
    QString ProxySenha;
    // nullopt: the updater must not be started.
    std::optional<QStringList> Argumentos; ///< after the URL and the client's path
    // Empty: start-up goes on.
    const char* Erro; ///< what ends the start-up
    bool ErroBanco; ///< the database's generation is reported
};

} // namespace

TEST(VerificacaoAtualizacaoTest, VersoesComparadasEAtualizadorIniciadoComOsArgumentos)
{
    // The question texts use CR LF line breaks.
    const QString disponivel = QStringLiteral("Existe uma atualização disponível (versão 1.001.071).\r\n\r\n"
                                              "Deseja atualizar agora?");
    const QString obrigatoria
        = QStringLiteral("Existe uma atualização OBRIGATÓRIA (versão 1.002.000).\r\n\r\n"
                         "Deseja atualizar agora?");
    const QString p = QStringLiteral("proxy.escola.local");
    const QString u = QStringLiteral("ana");
    const QString s = QStringLiteral("se nha\"1");
    // Against the executable's 1001070, a higher remote number in the same thousand is offered as
    // available, 1002000 as mandatory, and an equal or lower one is ignored. A database at 1001999
    // passes, while 1002000 and 1000999 are reported incompatible. The proxy arguments follow the
    // URL and client path; they are left out when the port is 0, and user and password are left
    // out when the password is empty.
    const CasoVersao casos[] = {
        { "mesma versão", 1001070, 1001070, true, std::nullopt, "", Url, {}, 0, {}, {}, std::nullopt, "",
            false },
        { "mais velha no servidor", 1001069, 1001070, true, std::nullopt, "", Url, {}, 0, {}, {},
            std::nullopt, "", false },
        { "disponível, aceita", 1001071, 1001070, true, true, "d", Url, {}, 0, {}, {}, QStringList {}, "",
            false },
        { "disponível, recusada", 1001071, 1001070, true, false, "d", Url, {}, 0, {}, {}, std::nullopt, "",
            false },
        { "obrigatória, aceita com proxy", 1002000, 1001070, true, true, "o", Url, p, 3128, u, s,
            QStringList { p, QStringLiteral("3128"), u, s }, "", false },
        { "obrigatória, recusada", 1002000, 1001070, true, false, "o", Url, {}, 0, {}, {}, std::nullopt,
            "Atualização obrigatória não solicitada.", false },
        { "proxy sem porta", 1001071, 1001070, true, true, "d", Url, p, 0, u, s, QStringList {}, "", false },
        { "proxy sem senha", 1001071, 1001070, true, true, "d", Url, p, 8080, u, {},
            QStringList { p, QStringLiteral("8080") }, "", false },
        { "sem endereço", 1001071, 1001070, true, true, "d", {}, {}, 0, {}, {}, std::nullopt, "", false },
        { "sem atualizador", 1001071, 1001070, false, true, "d", Url, {}, 0, {}, {}, std::nullopt, "",
            false },
        { "banco da mesma geração", 1001070, 1001999, true, std::nullopt, "", Url, {}, 0, {}, {},
            std::nullopt, "", false },
        { "banco da geração seguinte", 1001070, 1002000, true, std::nullopt, "", Url, {}, 0, {}, {},
            std::nullopt, "", true },
        { "banco da geração anterior", 1001070, 1000999, true, std::nullopt, "", Url, {}, 0, {}, {},
            std::nullopt, "", true },
    };
    for (const CasoVersao& c : casos) {
        SCOPED_TRACE(c.Nome);
        // A fresh home folder per case keeps the settings written by one case from reaching the
        // next.
        TPastaKelvoraTemporaria home;
        AtualizadorGravador atualizador(c.AtualizadorExiste);
        TGuardaControleAcesso guarda;
        TDmControleAcesso2 acesso(nullptr, nullptr);
        acesso.ParametroGlobal.AtualizadorArquivoRemotoVersao = c.Remota;
        acesso.ParametroGlobal.AtualizadorVersaoBD = c.Banco;
        acesso.ParametroGlobal.AtualizadorArquivoRemotoURL = c.Url;
        acesso.ParametroGlobal.AtualizadorProxyServidor = c.ProxyServidor;
        acesso.ParametroGlobal.AtualizadorProxyPorta = c.ProxyPorta;
        acesso.ParametroGlobal.AtualizadorProxyUsername = c.ProxyUsuario;
        acesso.ParametroGlobal.AtualizadorProxySenha = c.ProxySenha;
        DmControleAcesso2 = &acesso;
        TDialogosRoteiro dialogos;
        TGuardaDialogos guardaDialogos(dialogos);
        // An answer is queued only where a question is expected.
        if (c.Resposta)
            dialogos.ResponderPergunta(*c.Resposta);
        QStringList janelas;
        QStringList errosBanco;
        TExecutorModalRoteiro executor;
        // Records the class of every modal window opened, so an unexpected window shows up in the
        // comparison below.
        executor.Roteiro = [&](QDialog& janela) {
            janelas << QString::fromLatin1(janela.metaObject()->className());
            if (auto* erro = qobject_cast<TFrmMensagemErro*>(&janela)) {
                QString texto = erro->MemoErro->toPlainText() + QStringLiteral(" | ")
                    + erro->MemoDetalhe->toPlainText();
                errosBanco << texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            }
        };
        // A previous case may have requested termination; the flag is reset so this case's result
        // is its own.
        VerificacaoAtualizacao::LimparTerminacao();

        QString erro;
        try {
            VerificacaoAtualizacao::VerificarAtualizacao();
        } catch (const EKelvora& e) {
            erro = e.Mensagem();
        }

        EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
        const auto& chamadas = dialogos.Chamadas();
        if (c.Resposta) {
            ASSERT_EQ(chamadas.size(), 1u);
            EXPECT_EQ(chamadas[0].Titulo, "Confirmação");
            EXPECT_EQ(chamadas[0].Texto, QString::fromLatin1(c.Pergunta) == "o" ? obrigatoria : disponivel);
        } else {
            EXPECT_TRUE(chamadas.empty());
        }
        QStringList esperadas;
        // A missing updater is explained in its own window and nothing is started.
        if (!c.AtualizadorExiste)
            esperadas << QStringLiteral("TFrmMensagemAtualizador");
        if (c.ErroBanco)
            esperadas << QStringLiteral("TFrmMensagemErro");
        EXPECT_EQ(janelas, esperadas);
        if (c.ErroBanco) {
            ASSERT_EQ(errosBanco.size(), 1);
            EXPECT_EQ(errosBanco[0],
                QStringLiteral("Este executável não é compatível com o Banco de Dados.\n"
                               "Entre em contato com o administrador da rede. | Versão do banco de dados: ")
                    + FormatarVersao(c.Banco) + QStringLiteral("\nVersão do executável: 1.001.070"));
        }
        // Waiting long only when a start is expected keeps the other cases fast.
        const std::optional<QStringList> argumentos = atualizador.Argumentos(c.Argumentos.has_value());
        // Termination is requested exactly when the updater was started.
        EXPECT_EQ(VerificacaoAtualizacao::TerminacaoSolicitada(), c.Argumentos.has_value());
        if (c.Argumentos) {
            ASSERT_TRUE(argumentos.has_value());
            EXPECT_EQ(
                *argumentos, QStringList({ c.Url, QCoreApplication::applicationFilePath() }) + *c.Argumentos);
            EXPECT_EQ(atualizador.PastaTrabalho(), QCoreApplication::applicationDirPath());
        } else {
            EXPECT_FALSE(argumentos.has_value());
        }
    }
    // Reset at the end so no later test sees a pending termination.
    VerificacaoAtualizacao::LimparTerminacao();
}

TEST(VerificacaoAtualizacaoTest, JanelaDoAtualizadorAusenteCresceParaAExplicacao)
{
    TFrmMensagemAtualizador janela;
    janela.show();
    EXPECT_FALSE(janela.MemoExplicacao->isVisible());
    // With the explanation hidden, the window stays below AlturaComExplicacao until the button is
    // clicked, after which the button is disabled.
    EXPECT_LT(janela.height(), TFrmMensagemAtualizador::AlturaComExplicacao);
    janela.BotaoSaibaMais->click();
    EXPECT_TRUE(janela.MemoExplicacao->isVisible());
    EXPECT_FALSE(janela.BotaoSaibaMais->isEnabled());
    EXPECT_GE(janela.height(), TFrmMensagemAtualizador::AlturaComExplicacao);
    // Every line of the explanation fits without wrapping.
    const QFontMetrics medida(janela.MemoExplicacao->font());
    for (const QString& linha : janela.MemoExplicacao->toPlainText().split(QLatin1Char('\n')))
        EXPECT_LE(medida.horizontalAdvance(linha) + 2 * janela.MemoExplicacao->document()->documentMargin(),
            janela.MemoExplicacao->viewport()->width())
            << linha.toStdString();
}

namespace {

class ControleVersaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Each case starts logged in as user 1 with seven notes, among them a remark in braces, a
    // module without a heading, a support-only note, and notes restricted to some units or hidden
    // from others.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        DmControleAcesso2 = acesso.get();
        Entrar(1, QStringLiteral("ana"));
        Nota(1001069, "2026-09-01 08:00:00", "CANTINA", "Caixa com total por tipo.");
        Nota(1001070, "2026-12-07 08:00:00", "CANTINA", "Refeições.{ Tabela nova TbRefeicao.}");
        Nota(1001070, "2026-12-07 08:00:00", "CANTINA", "Entrega mais rápida.");
        Nota(1001070, "2026-12-07 08:00:00", "SERVIDOR", "Índices novos.", false, "Escola A#Escola B");
        Nota(1001070, "2026-12-07 08:00:00", "SERVIDOR", "Chave de assinatura instalada.", true);
        Nota(1001070, "2026-12-07 08:00:00", "XYZ", "Outra coisa.", false, "", "Escola C#Escola D");
        Nota(1001071, "2026-12-20 08:00:00", "RELATORIO", "Ranking de vendas.");
    }

    void Entrar(int id, const QString& login)
    {
        acesso->Operador.IdUsuario = id;
        acesso->Operador.Login = login;
        // Only the history right, at access type 1; one test clears it to check the window stays
        // closed.
        acesso->Operador.Permissoes = { { Funcionalidade::HistoricoAtualizacoes, 1 } };
    }

    void Nota(int versao, const char* data, const char* modulo, const char* descricao, bool suporte = false,
        const char* visivel = "", const char* naoVisivel = "")
    {
        const auto texto = [](const char* t) {
            // An empty text becomes SQL NULL; others are quoted by QuotedStr.
            return *t ? T_DmModeloDatasetPesquisa::QuotedStr(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbControleVersao2 (NumeroVersao, DataLiberacao, Modulo, "
                           "StVisivelApenasSuporte, ListaUnidadeVisivel, ListaUnidadeNaoVisivel, Descricao) "
                           "VALUES (%1, '%2', %3, %4, %5, %6, %7)")
                .arg(versao)
                .arg(QString::fromLatin1(data), texto(modulo),
                    suporte ? QStringLiteral("1") : QStringLiteral("0"), texto(visivel), texto(naoVisivel),
                    texto(descricao)));
    }

    // The versions recorded as seen by that user, in the order they were logged.
    QStringList Vistas(int idUsuario)
    {
        QStringList vistas;
        QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT TextoLog FROM TbLog WHERE Tabela = "
                                                       "'ControleVersao2' AND IdUsuario = %1 ORDER BY IdLog")
                                            .arg(idUsuario),
            nullptr);
        while (q.next())
            vistas << q.value(0).toString();
        // finish releases the result set before the query object is used again.
        q.finish();
        return vistas;
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TGuardaControleAcesso guarda;
    std::unique_ptr<TDmControleAcesso2> acesso;
    TPastaKelvoraTemporaria home;
};

// Headings are framed by two lines of 76 dashes, each ended by CR LF.
const QString Traco(76, QLatin1Char('-'));

QString Cabecalho(const QString& nome)
{
    return Traco + QStringLiteral("\r\n") + nome + QStringLiteral("\r\n") + Traco + QStringLiteral("\r\n");
}

} // namespace

TEST_P(ControleVersaoTest, NotasComoCadaLoginAsLe)
{
    TDmControleVersao dm(nullptr, &conexao);
    const QString comum
        = Cabecalho(QStringLiteral("KELVORA CANTINA")) + QStringLiteral("Entrega mais rápida.\r\n");
    // For this login, remarks in braces and the support-only note are dropped and unit
    // restrictions are not shown; the module with no known heading gets a blank line instead.
    EXPECT_EQ(dm.TextoVersao(1001070),
        comum + QStringLiteral("Refeições.\r\n\r\n\r\n") + Cabecalho(QStringLiteral("BANCO DE DADOS"))
            + QStringLiteral("Índices novos.\r\n\r\n\r\n") + QStringLiteral("\r\nOutra coisa.\r\n"));

    // The zelador login sees the remarks, the support-only note and both kinds of unit
    // restriction, each marked with "**".
    Entrar(2, QStringLiteral("zelador"));
    EXPECT_EQ(dm.TextoVersao(1001070),
        comum + QStringLiteral("Refeições.{ Tabela nova TbRefeicao.}\r\n\r\n\r\n")
            + Cabecalho(QStringLiteral("BANCO DE DADOS"))
            + QStringLiteral("** Visível apenas para o suporte técnico:\r\nChave de assinatura instalada.\r\n"
                             "** Visível apenas para a(s) escola(s): Escola A, Escola B\r\nÍndices novos.\r\n"
                             "\r\n\r\n")
            + QStringLiteral(
                "\r\n** Visível para todas as ecolas, exceto: Escola C, Escola D\r\nOutra coisa.\r\n"));
    // Another version through the same module; an unknown one is empty.
    EXPECT_EQ(dm.TextoVersao(1001071),
        Cabecalho(QStringLiteral("RELATÓRIOS")) + QStringLiteral("Ranking de vendas.\r\n"));
    // A version with no notes yields an empty text.
    EXPECT_EQ(dm.TextoVersao(999), QString());

    // The lookup dataset lists each version once, oldest first, as the formatted number followed
    // by its release day.
    dm.dtsPesquisa->Open();
    QStringList versoes;
    for (dm.dtsPesquisa->First(); !dm.dtsPesquisa->Eof(); dm.dtsPesquisa->Next())
        versoes << dm.dtsPesquisa->FieldByName(QStringLiteral("_NumeroVersaoExibicao"))->AsString();
    EXPECT_EQ(versoes,
        (QStringList { QStringLiteral("1.001.069 (01/09/2026)"), QStringLiteral("1.001.070 (07/12/2026)"),
            QStringLiteral("1.001.071 (20/12/2026)") }));
}

TEST_P(ControleVersaoTest, ObservacoesEntreChavesSomemEmQualquerCaixa)
{
    // Two remarks in different letter case in one line, and a lone closing brace.
    Nota(1001072, "2026-12-21 08:00:00", "CANTINA", "Um {Nota} dois {NOTA} três.");
    Nota(1001073, "2026-12-22 08:00:00", "CANTINA", "Só fecha } aqui.");
    TDmControleVersao dm(nullptr, &conexao);
    // A remark goes wherever it occurs, in any letter case; a "}" that closes nothing stays.
    const QString cabecalho = Cabecalho(QStringLiteral("KELVORA CANTINA"));
    // The text around each remark stays, so two spaces remain where the remarks were.
    EXPECT_EQ(dm.TextoVersao(1001072), cabecalho + QStringLiteral("Um  dois  três.\r\n"));
    EXPECT_EQ(dm.TextoVersao(1001073), cabecalho + QStringLiteral("Só fecha } aqui.\r\n"));
}

TEST_P(ControleVersaoTest, CadaUsuarioVeUmaVezAsVersoesQueNaoViu)
{
    TExecutorModalRoteiro executor;
    QStringList mostradas;
    QStringList textos;
    bool irAoFim = false;
    // Records the version shown when the window opens and, after the optional walk to the newest,
    // the one left shown when it closes.
    executor.Roteiro = [&](QDialog& janela) {
        auto* frm = qobject_cast<TFrmControleVersao*>(&janela);
        ASSERT_NE(frm, nullptr);
        mostradas << frm->ComboVersao->currentText();
        textos << frm->MemoDescricao->toPlainText();
        if (irAoFim)
            while (frm->ToolbarVersoes->actLocalizarPesquisaProximo->isEnabled())
                frm->ToolbarVersoes->actLocalizarPesquisaProximo->trigger();
        mostradas << frm->ComboVersao->currentText();
        janela.reject();
    };
    const auto mostrarNovas = [this] {
        TFrmControleVersao janela(nullptr, &conexao);
        // True when there was something unseen to show.
        return janela.MostrarHistorico(true);
    };

    // Never opened: the oldest version; closing records it, and the next one is offered.
    EXPECT_TRUE(mostrarNovas());
    EXPECT_EQ(Vistas(1), QStringList { QStringLiteral("1001069") });
    // The memo keeps the lines, not their CR LF.
    EXPECT_EQ(textos.last(),
        QString(
            Cabecalho(QStringLiteral("KELVORA CANTINA")) + QStringLiteral("Caixa com total por tipo.\r\n"))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Walking to the newest records the newest: nothing is left to show.
    irAoFim = true;
    // This call opens at 1001070, the first unseen, and walks to 1001071; only the version shown
    // on closing is logged, so 1001070 never appears among the seen.
    EXPECT_TRUE(mostrarNovas());
    EXPECT_FALSE(mostrarNovas());
    EXPECT_EQ(Vistas(1), (QStringList { QStringLiteral("1001069"), QStringLiteral("1001071") }));
    // Two entries per showing call: the first call stays on the oldest, the second opens on
    // 1001070 and ends on 1001071.
    EXPECT_EQ(mostradas,
        (QStringList { QStringLiteral("1.001.069 (01/09/2026)"), QStringLiteral("1.001.069 (01/09/2026)"),
            QStringLiteral("1.001.070 (07/12/2026)"), QStringLiteral("1.001.071 (20/12/2026)") }));

    // Another user starts from the oldest; the menu's history opens on the newest.
    Entrar(2, QStringLiteral("bruno"));
    mostradas.clear();
    irAoFim = false;
    EXPECT_TRUE(mostrarNovas());
    {
        TFrmControleVersao janela(nullptr, &conexao);
        // The menu's history opens even with nothing unseen, on the newest, and the seen list
        // below shows it records that version too.
        EXPECT_TRUE(janela.MostrarHistorico(false));
    }
    EXPECT_EQ(mostradas.first(), QStringLiteral("1.001.069 (01/09/2026)"));
    EXPECT_EQ(mostradas.last(), QStringLiteral("1.001.071 (20/12/2026)"));
    EXPECT_EQ(Vistas(2), (QStringList { QStringLiteral("1001069"), QStringLiteral("1001071") }));

    // A new version arrives: each user is shown it once.
    Nota(1001072, "2026-12-21 08:00:00", "CANTINA", "Nova.");
    mostradas.clear();
    for (int id : { 1, 2 }) {
        Entrar(id, id == 1 ? QStringLiteral("ana") : QStringLiteral("bruno"));
        EXPECT_TRUE(mostrarNovas());
        EXPECT_FALSE(mostrarNovas());
    }
    // Each user's first call shows the new version, on opening and on closing, and the second
    // shows nothing, giving four entries.
    EXPECT_EQ(mostradas.size(), 4);
    EXPECT_EQ(mostradas.count(QStringLiteral("1.001.072 (21/12/2026)")), 4);
}

TEST_P(ControleVersaoTest, SemODireitoOuSemLoginNadaEhMostrado)
{
    TExecutorModalRoteiro executor;
    // With no permissions, and then with id 0 and no login, no window may open.
    acesso->Operador.Permissoes.clear();
    TFrmControleVersao::MostrarVersoesNovas(nullptr, &conexao);
    Entrar(0, QString());
    TFrmControleVersao::MostrarVersoesNovas(nullptr, &conexao);
    EXPECT_EQ(executor.Execucoes, 0);
    Entrar(1, QStringLiteral("ana"));
    TFrmControleVersao::MostrarVersoesNovas(nullptr, &conexao);
    // Restoring the user with the right opens it exactly once.
    EXPECT_EQ(executor.Execucoes, 1);
}

// Each instantiation is named after its engine, as in the other suites.
INSTANTIATE_TEST_SUITE_P(Motores, ControleVersaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });
