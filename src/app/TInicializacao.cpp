#include "app/TInicializacao.h"

#include "access/TDmControleAcesso2.h"
#include "access/forms/RegistroAcesso.h"
#include "app/AmbienteAplicacao.h"
#include "app/RegistroAjuda.h"
#include "app/TDmConfig.h"
#include "app/TFrmConfig.h"
#include "app/TFrmLogin.h"
#include "app/TFrmMenuPrincipal.h"
#include "app/TFrmSplash.h"
#include "app/TTratamentoErroModuloAtual.h"
#include "app/VerificacaoAtualizacao.h"
#include "backup/RegistroBackup.h"
#include "cash/RegistroCaixa.h"
#include "counter/forms/RegistroBalcao.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "importing/RegistroImportacao.h"
#include "meals/RegistroRefeicoes.h"
#include "registers/RegistroCadastros.h"
#include "reports/RegistroRelatorios.h"
#include "reports/designer/AbridorDesigner.h"
#include "server/ProcedimentosServidor.h"
#include "settings/RegistroParametros.h"
#include "stock/RegistroEstoque.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/RegistroInterface.h"
#include "ui/RegistroJanelas.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QApplication>
#include <QCursor>
#include <memory>

namespace {
const QString TituloAplicacao = QStringLiteral("Kelvora Cantina");
}

TInicializacao::TInicializacao(QStringList parametros)
    : m_parametros(std::move(parametros)), m_dmImagem(DmImagem), m_dmConfig(DmConfig),
      m_dmControleAcesso2(DmControleAcesso2), m_dmConexao(DmConexao)
{
    ExecutarLaco = [] {
        return QApplication::exec();
    };
}

TInicializacao::~TInicializacao()
{
    Finalizar();
}

int TInicializacao::Executar()
{
    // 1. The application's title. Not the display name: Qt would append that to every
    // window's caption, and captions are shown exactly as written.
    QApplication::setApplicationName(TituloAplicacao);
    PrepararAplicacao();
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<TTratamentoErroModuloAtual> tratamento;
    int codigoSaida = 0;
    // 2. Everything below is covered by the start-up error trap.
    try {
        // 3. Image lists, then the connection list (created on the very first run).
        m_dmImagem.Criar();
        // Each subsystem registers its windows.
        RegistrarInterface();
        RegistrarProcedimentosServidor();
        RegistrarAcesso();
        RegistrarCadastros();
        RegistrarParametros();
        RegistrarCaixa();
        RegistrarEstoque();
        RegistrarBalcao();
        RegistrarRefeicoes();
        RegistrarBackup([] { return DmConfig ? DmConfig->EntradaAtual() : TEntradaConexao {}; });
        RegistrarImportacao();
        RegistrarRelatorios();
        RegistrarDesigner();
        RegistrarAjuda();
        m_dmConfig.Criar();

        // 4-5. The connection dialog when there is no list yet or the command line asks.
        const QString parametro1 = m_parametros.isEmpty() ? QString() : m_parametros.first().toUpper();
        if (!DmConfig->ConfiguracaoPronta(true) || parametro1 == QLatin1String("CONFIG")
            || parametro1 == QLatin1String("CONFIG2")) {
            int resultado = 0;
            {
                TFrmConfig FrmConfig;
                resultado = FrmConfig.ExecutarConfiguracao(parametro1);
            }
            if (resultado != 1)
                return 0; // left without choosing: end quietly
        }

        // 6. Splash.
        auto FrmSplash = std::make_unique<TFrmSplash>();
        auto progresso = [this, &FrmSplash](const QString& texto) {
            TextosSplash.append(texto);
            FrmSplash->MostrarProgresso(texto);
        };
        FrmSplash->show();
        progresso(QStringLiteral("Iniciando sistema..."));

        // 7-8. Access control and the connection.
        m_dmControleAcesso2.Criar();
        m_dmConexao.Criar();
        // The hourglass while a statement runs.
        DmConexao->ConexaoWillExecute.Conectar([] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); });
        DmConexao->ConexaoExecuteComplete.Conectar([] { QGuiApplication::restoreOverrideCursor(); });

        // 9. Connect to the active entry.
        progresso(QStringLiteral("Abrindo conexão com o banco de dados..."));
        ConectarOuOferecerConfiguracao(*FrmSplash);

        // 10. Global parameters.
        DmControleAcesso2->CarregarParametrosGlobais();

        // 11. Update check; the updater may have been started, and then nobody logs in.
        progresso(QStringLiteral("Verificando atualizações disponíveis..."));
        VerificacaoAtualizacao::VerificarAtualizacao();

        // 12. Done with the splash.
        progresso(QStringLiteral("Preparando objetos principais do sistema..."));
        FrmSplash->hide();
        FrmSplash.reset();

        // 13. Main window.
        TFrmMenuPrincipal::ConexaoLocal = [] {
            return !DmConfig || !DmConfig->StBDLocal() || DmConfig->StBDLocal()->IsNull()
                || DmConfig->StBDLocal()->AsBoolean();
        };
        TFrmLogin::ConexaoLocal = TFrmMenuPrincipal::ConexaoLocal;
        FrmMenuPrincipal = new TFrmMenuPrincipal(m_parametros);
        FrmMenuPrincipal->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(FrmMenuPrincipal, &QObject::destroyed, qApp, [] {
            FrmMenuPrincipal = nullptr;
            QCoreApplication::quit();
        });

        // 14. From here on, errors in event handlers reach the error window.
        tratamento = std::make_unique<TTratamentoErroModuloAtual>();
        tratamento->Instalar();

        // 15. The title switch.
        if (DmConfig->EntradaAtual().BancoDados.contains(QLatin1String("QuiltraNorvel"))) {
            FrmMenuPrincipal->setWindowTitle(QStringLiteral("Kelvora Quiltra"));
            QApplication::setApplicationName(QStringLiteral("Kelvora Quiltra"));
        }

        // 16-17. Login, then the event loop.
        int resultadoLogin = 0;
        if (!VerificacaoAtualizacao::TerminacaoSolicitada()) {
            TFrmLogin FrmLogin(m_parametros);
            resultadoLogin = ExecutarModal(FrmLogin);
        }
        if (resultadoLogin == QDialog::Accepted) {
            FrmMenuPrincipal->show();
            LacoExecutado = true;
            ExecutarLaco();
        }
    } catch (const EAbort&) {
        // silent
    } catch (const EKelvora& e) {
        codigoSaida = 1;
        // 18. The start-up error box (the error window is not installed yet, or no longer).
        if (!e.Mensagem().isEmpty())
            Dialogos().Mensagem(QStringLiteral("Erro na inicialização : \r\n\r\n") + e.Mensagem()
                + QStringLiteral("\r\n\r\nO sistema será finalizado."));
    } catch (const std::exception& e) {
        codigoSaida = 1;
        const QString mensagem = QString::fromUtf8(e.what());
        if (!mensagem.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Erro na inicialização : \r\n\r\n") + mensagem
                + QStringLiteral("\r\n\r\nO sistema será finalizado."));
    }
    // 19. End.
    Finalizar();
    return codigoSaida;
}

void TInicializacao::ConectarOuOferecerConfiguracao(QWidget& splash)
{
    // A connection that cannot be opened must not lock the user out of the program: the
    // connection dialog is offered before the start-up ends with its error.
    for (;;) {
        try {
            DmConexao->ConectarBancoConfigurado(*DmConfig);
            return;
        } catch (const EAbort&) {
            throw;
        } catch (const EKelvora& e) {
            splash.hide();
            const bool abrir = Dialogos().PerguntaSimNao(QStringLiteral("Configuração de acesso ao sistema"),
                QStringLiteral("Não foi possível abrir o banco de dados da conexão ativa:\r\n\r\n")
                    + e.Mensagem()
                    + QStringLiteral("\r\n\r\nDeseja abrir a configuração de acesso ao sistema para escolher "
                                     "ou corrigir a conexão?"),
                TTipoMensagem::Aviso);
            int resultado = 0;
            if (abrir) {
                TFrmConfig FrmConfig;
                resultado = FrmConfig.ExecutarConfiguracao(QStringLiteral("CONFIG2"));
            }
            if (resultado != 1)
                throw;
            splash.show();
        }
    }
}

void TInicializacao::Finalizar()
{
    DefinirTratadorErros(nullptr);
    if (FrmMenuPrincipal) {
        QObject::disconnect(FrmMenuPrincipal, &QObject::destroyed, qApp, nullptr);
        delete FrmMenuPrincipal;
        FrmMenuPrincipal = nullptr;
    }
    m_dmConexao.Destruir();
    m_dmControleAcesso2.Destruir();
    m_dmConfig.Destruir();
    m_dmImagem.Destruir();
}
