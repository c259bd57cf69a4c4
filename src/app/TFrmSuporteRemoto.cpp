/*
 * Builds the remote-support window, where the user enters the technician's address and port and
 * presses F9 to start a remote-desktop server program that connects out to them. The program name
 * and the default address come from the [SuporteRemoto] section of the settings file; the port
 * always starts at 5910 and is not read from the file. Conectar reads the program setting again on
 * each attempt, so a change in the file takes effect without reopening the window, while the
 * explanatory text keeps the value read at creation.
 */
#include "app/TFrmSuporteRemoto.h"

#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The settings section read for both the server program and the default address.
const QString Secao = QStringLiteral("SuporteRemoto");

QLabel* Negrito(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFrmSuporteRemoto::TFrmSuporteRemoto(QWidget* parent) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("FrmSuporteRemoto"));
    setWindowTitle(QStringLiteral("Suporte técnico remoto"));
    auto* layout = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Suporte"));
    layout->addWidget(abas);
    auto* conteudo = new QVBoxLayout(pagina);

    auto* barra = new QToolBar(pagina);
    barra->setObjectName(QStringLiteral("ToolbarSuporteRemoto"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actConectar = barra->addAction(QStringLiteral("F9-Conectar"));
    actConectar->setShortcut(Qt::Key_F9);
    // F9 works anywhere in this window, not only while the toolbar has focus.
    actConectar->setShortcutContext(Qt::WindowShortcut);
    // Conectar throws on each failed check, so the handler is wrapped in Protegido instead of
    // calling it directly.
    connect(actConectar, &QAction::triggered, this, Protegido(this, [this] { Conectar(); }));
    conteudo->addWidget(barra);

    const QString programa
        = LerTextoIni(Secao, QStringLiteral("Programa"), QString::fromLatin1(ProgramaPadrao));
    auto* memo = new QPlainTextEdit(pagina);
    memo->setReadOnly(true);
    // Only the file name of the configured program is inserted, so a full path in the setting
    // shows as just the executable's name.
    memo->setPlainText(
        QStringLiteral("O suporte técnico remoto da Kelvora é feito através do aplicativo \n"
                       "%1, livre, disponível em https://github.com/LibVNC/x11vnc (no Debian: "
                       "apt install x11vnc).\n\n"
                       "Ele precisa estar instalado e sendo executado em sua máquina para \n"
                       "permitir o acesso dos nossos técnicos.\n\n"
                       "Digite, abaixo, os dados fornecidos pelo técnico de suporte para que ele \n"
                       "possa auxiliá-lo.")
            .arg(QFileInfo(programa).fileName()));
    memo->setFixedHeight(150);
    conteudo->addWidget(memo);
    // Both fields use the system fixed-width font, so digits and dots line up.
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    conteudo->addWidget(Negrito(QStringLiteral("Endereço IP"), pagina));
    EditEnderecoIP = new QLineEdit(
        LerTextoIni(Secao, QStringLiteral("Endereco"), QString::fromLatin1(EnderecoPadrao)), pagina);
    EditEnderecoIP->setObjectName(QStringLiteral("EditEnderecoIP"));
    EditEnderecoIP->setFont(fixa);
    EditEnderecoIP->setMaximumWidth(200);
    conteudo->addWidget(EditEnderecoIP);
    conteudo->addWidget(Negrito(QStringLiteral("Porta"), pagina));
    EditPorta = new QLineEdit(QStringLiteral("5910"), pagina);
    EditPorta->setObjectName(QStringLiteral("EditPorta"));
    EditPorta->setFont(fixa);
    EditPorta->setMaximumWidth(80);
    conteudo->addWidget(EditPorta);
    conteudo->addStretch();
    resize(560, 380);
}

void TFrmSuporteRemoto::Conectar()
{
    // Both fields are trimmed before checking, so surrounding spaces in a pasted value do not
    // reach the checks or the command line.
    const QString endereco = EditEnderecoIP->text().trimmed();
    if (!EhEnderecoIP(endereco))
        throw EKelvora(QStringLiteral("O número IP informado não é válido."));
    const QString porta = EditPorta->text().trimmed();
    // The port must be an integer from 1 to 9999: 5910 passes, while 0 and 10000 raise the error.
    if (!EhNumeroInteiro(porta) || porta.toInt() < 1 || porta.toInt() > 9999)
        throw EKelvora(QStringLiteral("A porta informada não é válida."));
    const QString configurado
        = LerTextoIni(Secao, QStringLiteral("Programa"), QString::fromLatin1(ProgramaPadrao));
    // An absolute path in the setting is used as is. A bare name is searched for in the executable
    // search path, and an empty result means the program was not found.
    const QString programa
        = QFileInfo(configurado).isAbsolute() ? configurado : QStandardPaths::findExecutable(configurado);
    // Also rejects a path that exists but cannot be run, so startDetached is reached only with a
    // runnable program.
    if (programa.isEmpty() || !QFileInfo(programa).isExecutable())
        throw EKelvora(
            QStringLiteral("O aplicativo %1 não foi encontrado. Instale-o (no Debian: apt install "
                           "x11vnc) ou informe o programa em [SuporteRemoto] Programa no TALU.INI.")
                .arg(QFileInfo(configurado).fileName()));
    // x11vnc serves this display and connects out to the technician's listening viewer in
    // one start (the address is validated above, so it cannot carry options).
    if (!QProcess::startDetached(
            programa, { QStringLiteral("-connect"), endereco + QLatin1Char(':') + porta }))
        throw EKelvora(QStringLiteral("Não foi possível iniciar %1.").arg(programa));
}
