/*
 * Two desktop helpers. FocarSelecionar follows IFocoDelegado parts down to a real control, focuses
 * it when it can take the focus, and selects its text. ExecutarArquivo reproduces a shell open on
 * Qt. It cuts the texts, opens addresses with the desktop, turns file URLs into paths, locates the
 * file, and either starts an executable detached or opens the file with its associated program,
 * returning shell-style codes.
 */
#include "ui/FuncoesJanela.h"

#include <QAbstractSpinBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <QUrl>

namespace {

constexpr qsizetype LimiteTexto = 479;
constexpr int ShellSucesso = 33;
constexpr int ShellArquivoNaoEncontrado = 2;
constexpr int ShellFalha = 0;

// "http://...", "mailto:..."; a single letter before ":" is a Windows drive, not a scheme.
bool EhEndereco(const QString& texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    // Scheme-less text and file URLs are not addresses; ExecutarArquivo turns file URLs into paths
    // before this test.
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

QString LocalizarArquivo(const QString& arquivo, const QString& pasta)
{
    const QFileInfo info(arquivo);
    // The lookup order is Pasta first, then the current folder, then the PATH, and the PATH only
    // for names without a slash.
    if (info.isRelative() && !pasta.isEmpty()) {
        const QFileInfo naPasta(QDir(pasta).filePath(arquivo));
        if (naPasta.exists())
            return naPasta.absoluteFilePath();
    }
    if (info.exists())
        return info.absoluteFilePath();
    if (!arquivo.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(arquivo);
    return QString();
}

} // namespace

void FocarSelecionar(QWidget* Controle)
{
    if (!Controle)
        return;
    if (auto* composto = dynamic_cast<IFocoDelegado*>(Controle)) {
        // The part is handled the same way, so it may hand the call on again.
        FocarSelecionar(composto->ControleFoco());
        return;
    }
    if (Controle->isVisible() && Controle->isEnabled() && Controle->focusPolicy() != Qt::NoFocus) {
        try {
            Controle->setFocus(Qt::OtherFocusReason);
        } catch (...) {
            // A control that refuses the focus is simply left unfocused.
        }
    }
    // The text is selected even when the control was not focused.
    if (auto* edit = qobject_cast<QLineEdit*>(Controle))
        edit->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Controle))
        memo->selectAll();
    else if (auto* rico = qobject_cast<QTextEdit*>(Controle))
        rico->selectAll();
    else if (auto* numero = qobject_cast<QAbstractSpinBox*>(Controle))
        numero->selectAll();
}

int ExecutarArquivo(const QString& Arquivo, const QString& Parametros, const QString& Pasta, int ModoExibicao)
{
    Q_UNUSED(ModoExibicao);
    // Only the file name is trimmed; the parameters and the folder keep their blanks.
    QString arquivo = Arquivo.left(LimiteTexto).trimmed();
    const QString parametros = Parametros.left(LimiteTexto);
    const QString pasta = Pasta.left(LimiteTexto);
    if (arquivo.isEmpty())
        return ShellArquivoNaoEncontrado;

    if (const QUrl url(arquivo, QUrl::StrictMode); url.isLocalFile())
        arquivo = url.toLocalFile();
    else if (EhEndereco(arquivo))
        return QDesktopServices::openUrl(QUrl(arquivo)) ? ShellSucesso : ShellFalha;

    const QString caminho = LocalizarArquivo(arquivo, pasta);
    if (caminho.isEmpty())
        return ShellArquivoNaoEncontrado;
    const QFileInfo info(caminho);
    if (info.isFile() && info.isExecutable()) {
        // A folder that does not exist leaves the working folder empty, so the process starts in
        // this program's current folder.
        const QString pastaTrabalho = !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString();
        return QProcess::startDetached(caminho, QProcess::splitCommand(parametros), pastaTrabalho)
            ? ShellSucesso
            : ShellFalha;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)) ? ShellSucesso : ShellFalha;
}
