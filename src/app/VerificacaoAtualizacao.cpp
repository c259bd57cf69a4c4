/*
 * Compares this client's version with the remote one and with the database's, and starts the
 * external updater. VerificarAtualizacao reads the already loaded global parameters, asks the user
 * when a newer version exists and calls ExecutarAtualizador, which finds the program through
 * CaminhoAtualizador and sets g_terminar once it has started. Start-up then reads
 * TerminacaoSolicitada to end instead of logging in; LimparTerminacao resets the flag.
 */
#include "app/VerificacaoAtualizacao.h"

#include "access/TDmControleAcesso2.h"
#include "app/TFrmErro.h"
#include "app/TFrmMensagemAtualizador.h"
#include "data/TDmConexao.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/TaluIni.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace VerificacaoAtualizacao {

namespace {

const QString Secao = QStringLiteral("Atualizador");
const QString ProgramaPadrao = QStringLiteral("kelvora-atualizador");

// Set only after the updater has started, and cleared only by LimparTerminacao.
bool g_terminar = false;

QString PastaCliente()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString CaminhoAtualizador()
{
    // A blank value, spaces included, falls back on the program's folder.
    QString pasta = LerTextoIni(Secao, QStringLiteral("Pasta"), QString()).trimmed();
    if (pasta.isEmpty())
        pasta = PastaCliente();
    const QString programa = LerTextoIni(Secao, QStringLiteral("Programa"), ProgramaPadrao).trimmed();
    // QDir::absoluteFilePath keeps an absolute Programa unchanged and joins a relative one to the
    // folder.
    return QDir(pasta).absoluteFilePath(programa.isEmpty() ? ProgramaPadrao : programa);
}

bool AtualizadorExiste()
{
    const QFileInfo arquivo(CaminhoAtualizador());
    // A directory or a non-executable file counts as absent.
    return arquivo.isFile() && arquivo.isExecutable();
}

QStringList ArgumentosAtualizador(const QString& URL, const QString& Executavel, const QString& ProxyServidor,
    int ProxyPorta, const QString& ProxyUsername, const QString& ProxySenha)
{
    QStringList argumentos { URL, Executavel };
    // An empty server or port 0 drops the whole proxy part: ("u", "c", "p", 0, "x", "y") gives
    // just ("u", "c"). User and password follow only after a proxy.
    if (!ProxyServidor.isEmpty() && ProxyPorta != 0) {
        argumentos << ProxyServidor << QString::number(ProxyPorta);
        if (!ProxyUsername.isEmpty() && !ProxySenha.isEmpty())
            argumentos << ProxyUsername << ProxySenha;
    }
    return argumentos;
}

bool ExecutarAtualizador(const QString& Executavel, const QString& URL, const QString& ProxyServidor,
    int ProxyPorta, const QString& ProxyUsername, const QString& ProxySenha)
{
    // Without the updater or a download address nothing starts and the result is false.
    if (!AtualizadorExiste() || URL.isEmpty())
        return false;
    // Each value is one argument of its own: no shell and no quoting in between, so a value
    // with quotes or blanks cannot become another argument.
    QProcess processo;
    processo.setProgram(CaminhoAtualizador());
    processo.setArguments(
        ArgumentosAtualizador(URL, Executavel, ProxyServidor, ProxyPorta, ProxyUsername, ProxySenha));
    processo.setWorkingDirectory(PastaCliente());
    // A failed start throws, leaving g_terminar unchanged.
    if (!processo.startDetached())
        throw EKelvora(QStringLiteral("O atualizador \"") + CaminhoAtualizador()
            + QStringLiteral("\" não pôde ser iniciado: ") + processo.errorString());
    g_terminar = true;
    return true;
}

void VerificarAtualizacao()
{
    // The missing-updater message is shown, but the check goes on.
    if (!AtualizadorExiste()) {
        TFrmMensagemAtualizador janela(QApplication::activeWindow());
        ExecutarModal(janela);
    }
    const TParametroGlobal& parametros = DmControleAcesso2->ParametroGlobal;
    const qint64 remota = parametros.AtualizadorArquivoRemotoVersao;
    // Example: a client at 1001070 and a remote at 1002000 have generations 1001 and 1002, so the
    // update is mandatory; a remote at 1001080 is newer but optional.
    const bool obrigatoria = Geracao(remota) > Geracao(VersaoCliente);
    if (remota > VersaoCliente) {
        const bool atualizar = Dialogos().PerguntaSimNao(QStringLiteral("Confirmação"),
            QStringLiteral("Existe uma atualização ")
                + (obrigatoria ? QStringLiteral("OBRIGATÓRIA") : QStringLiteral("disponível"))
                + QStringLiteral(" (versão ") + FormatarVersao(remota) + QStringLiteral(").")
                + QStringLiteral("\r\n\r\nDeseja atualizar agora?"));
        // Declining an optional update just continues; declining a mandatory one throws.
        if (atualizar)
            ExecutarAtualizador(QCoreApplication::applicationFilePath(),
                parametros.AtualizadorArquivoRemotoURL, parametros.AtualizadorProxyServidor,
                parametros.AtualizadorProxyPorta, parametros.AtualizadorProxyUsername,
                parametros.AtualizadorProxySenha);
        else if (obrigatoria)
            throw EKelvora(QStringLiteral("Atualização obrigatória não solicitada."));
    }
    // Only generations are compared: a database at 1001000 matches a client at 1001070, one at
    // 1000999 does not. This runs even after the updater has started.
    if (Geracao(parametros.AtualizadorVersaoBD) != Geracao(VersaoCliente))
        MostrarMensagemErro(QStringLiteral("Este executável não é compatível com o Banco de Dados.\r\n"
                                           "Entre em contato com o administrador da rede."),
            QStringLiteral("Versão do banco de dados: ") + FormatarVersao(parametros.AtualizadorVersaoBD)
                + QStringLiteral("\r\nVersão do executável: ") + FormatarVersao(VersaoCliente));
}

bool TerminacaoSolicitada()
{
    return g_terminar;
}

void LimparTerminacao()
{
    g_terminar = false;
}

} // namespace VerificacaoAtualizacao
