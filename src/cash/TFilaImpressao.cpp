/*
 * Reaches the system print queues by running the "lpstat" and "lp" command-line programs with
 * QProcess, each waiting at most EsperaMs for a result. Filas turns lpstat's output into a list of
 * queue names. EnviarTrabalhoBruto pipes bytes into one raw job. Each call is independent: there
 * is no state between calls.
 */
#include "cash/TFilaImpressao.h"

#include <QProcess>

namespace {

// Timeout in milliseconds (30 seconds) for starting a program and for its finishing.
constexpr int EsperaMs = 30000;

} // namespace

QStringList TFilaImpressao::Filas()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), { QStringLiteral("-e") });
    // A timeout, a crash or a non-zero exit all give an empty list, which looks the same as having
    // no queues.
    if (!lpstat.waitForFinished(EsperaMs) || lpstat.exitStatus() != QProcess::NormalExit
        || lpstat.exitCode() != 0)
        return {};
    QStringList filas;
    // One queue name per line; blank lines, including the one after the final newline, are
    // dropped.
    const QList<QByteArray> linhas = lpstat.readAllStandardOutput().split('\n');
    for (const QByteArray& linha : linhas) {
        const QString fila = QString::fromLocal8Bit(linha).trimmed();
        if (!fila.isEmpty())
            filas << fila;
    }
    return filas;
}

bool TFilaImpressao::EnviarTrabalhoBruto(const QString& Fila, const QByteArray& Dados)
{
    QProcess lp;
    lp.start(
        QStringLiteral("lp"), { QStringLiteral("-d"), Fila, QStringLiteral("-o"), QStringLiteral("raw") });
    // Fails fast when lp cannot be started, for example when it is not installed, before anything
    // is written.
    if (!lp.waitForStarted(EsperaMs))
        return false;
    lp.write(Dados);
    // Closing the write channel sends end-of-input; without it lp would keep waiting for more
    // bytes until the timeout.
    lp.closeWriteChannel();
    return lp.waitForFinished(EsperaMs) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}
