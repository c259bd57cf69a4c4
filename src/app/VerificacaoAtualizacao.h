#pragma once

#include <QString>
#include <QStringList>

/// The start-up comparison of this client's version with the newest one available and with
/// the database's, and the hand-over to the updater program.
namespace VerificacaoAtualizacao {

/// The generation of a version: its number without the last three digits (1001 for 1001070).
constexpr qint64 Geracao(qint64 Versao)
{
    return Versao / 1000;
}

/// Where the updater is looked for: [Atualizador] Pasta (default: the program's folder) and
/// Programa (default: the updater script installed beside the program) in TALU.INI.
QString CaminhoAtualizador();
bool AtualizadorExiste();

/// The updater's arguments: the download address and the client's path, then the proxy
/// server and port when both are set and, with them, user and password when both are set.
QStringList ArgumentosAtualizador(const QString& URL, const QString& Executavel, const QString& ProxyServidor,
    int ProxyPorta, const QString& ProxyUsername, const QString& ProxySenha);

/// Starts the updater (detached, in the client's folder) when it exists and URL is set, and
/// asks the application to end. False when nothing was started.
bool ExecutarAtualizador(const QString& Executavel, const QString& URL, const QString& ProxyServidor,
    int ProxyPorta, const QString& ProxyUsername, const QString& ProxySenha);

/// The start-up check, with the global parameters already loaded. Raises EKelvora
/// "Atualização obrigatória não solicitada." when a mandatory update is declined.
void VerificarAtualizacao();

/// Whether the updater was started and the program must end instead of logging in.
bool TerminacaoSolicitada();
/// Forgets a request (a new start in the same process: tests).
void LimparTerminacao();

} // namespace VerificacaoAtualizacao
