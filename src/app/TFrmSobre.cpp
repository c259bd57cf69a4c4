/*
 * Builds the about dialog: a white left panel with the logo and a read-only contact text, and on
 * the right two group boxes of labels, a read-only notice and an OK button. The label texts are
 * filled once, at the end of the constructor, from the connection settings and the access-control
 * module as they are at that moment; nothing refreshes them later. The dialog's size is then fixed
 * to fit those texts.
 */
#include "app/TFrmSobre.h"

#include "access/TDmControleAcesso2.h"
#include "app/TDmConfig.h"
#include "app/TFrmSplash.h"
#include "data/TDmConexao.h"
#include "util/Funcoes.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the contact text and the notice: read-only and frameless, so both read as plain text
// on their background rather than as edit fields.
QPlainTextEdit* Memo(const QString& texto, QWidget* pai)
{
    auto* memo = new QPlainTextEdit(texto, pai);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    return memo;
}

} // namespace

TFrmSobre::TFrmSobre(QWidget* parent) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setStyleSheet(QStringLiteral("TFrmSobre { background-color: #ddeeff; }"));
    auto* principal = new QHBoxLayout(this);

    auto* painel = new QWidget(this);
    painel->setAutoFillBackground(true);
    painel->setStyleSheet(QStringLiteral("background-color: white;"));
    auto* esquerda = new QVBoxLayout(painel);
    auto* logotipo = new QLabel(painel);
    logotipo->setObjectName(QStringLiteral("ImageLogotipo"));
    logotipo->setFixedSize(190, 130);
    logotipo->setAlignment(Qt::AlignCenter);
    // The logo is drawn at 112 pixels inside the fixed 190 by 130 label and centred, which leaves
    // a margin on every side.
    logotipo->setPixmap(LogotipoKelvora(112));
    esquerda->addWidget(logotipo);
    auto* empresa = Memo(QStringLiteral("Kelvora Consultoria\nRua das Palmeiras, 100 - Centro\n"
                                        "Curitiba/PR - 80000-000\nTelefone: (11) 4000-0000\n"
                                        "www.kelvora.com.br\nsuporte@kelvora.com.br"),
        painel);
    empresa->setFixedWidth(190);
    esquerda->addWidget(empresa);
    principal->addWidget(painel);

    auto* direita = new QVBoxLayout;
    // Creates an empty label carrying an object name; the texts are set further down, once every
    // label exists.
    const auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    auto* versao = new QGroupBox(QStringLiteral("  Informações sobre a versão  "), this);
    auto* layoutVersao = new QVBoxLayout(versao);
    LabelVersaoServidor = rotulo("LabelVersaoServidor");
    LabelVersaoNumero = rotulo("LabelVersaoNumero");
    layoutVersao->addWidget(LabelVersaoServidor);
    layoutVersao->addWidget(LabelVersaoNumero);
    direita->addWidget(versao);
    auto* usuario = new QGroupBox(QStringLiteral("  Informações sobre o usuário  "), this);
    auto* layoutUsuario = new QVBoxLayout(usuario);
    LabelCantina = rotulo("LabelCantina");
    LabelUsuario = rotulo("LabelUsuario");
    LabelServidor = rotulo("LabelServidor");
    LabelBanco = rotulo("LabelBanco");
    for (QLabel* l : { LabelCantina, LabelUsuario, LabelServidor, LabelBanco })
        layoutUsuario->addWidget(l);
    direita->addWidget(usuario);
    auto* aviso = Memo(QStringLiteral("Este programa é protegido pela lei de direitos autorais. A reprodução "
                                      "ou distribuição não autorizada deste programa, ou de qualquer parte "
                                      "dele, é proibida e sujeita a sanções civis e criminais."),
        this);
    aviso->setFixedHeight(70);
    direita->addWidget(aviso);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // The OK button has the accept role, so pressing it emits accepted, which runs Fechar.
    connect(botoes, &QDialogButtonBox::accepted, this, &TFrmSobre::Fechar);
    direita->addWidget(botoes);
    principal->addLayout(direita);

    // Either global module may be absent. The dialog then shows empty server, database, canteen
    // and user values and a database version of 0 instead of failing.
    const TEntradaConexao entrada = DmConfig ? DmConfig->EntradaAtual() : TEntradaConexao {};
    const int versaoBanco = DmControleAcesso2 ? DmControleAcesso2->ParametroGlobal.AtualizadorVersaoBD : 0;
    LabelVersaoServidor->setText(QStringLiteral("Versão do banco de dados: ") + FormatarVersao(versaoBanco));
    LabelVersaoNumero->setText(QStringLiteral("Versão do aplicativo cliente: ")
        + FormatarVersao(VersaoCliente) + QStringLiteral(" (09/09/2009)"));
    LabelCantina->setText(QStringLiteral("Cantina: ")
        + (DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.NomeCantina : QString()));
    LabelUsuario->setText(QStringLiteral("Usuário: ")
        + (DmControleAcesso2 ? DmControleAcesso2->Operador.NomeUsuario : QString()));
    LabelServidor->setText(QStringLiteral("Servidor: ") + entrada.NomeServidor);
    LabelBanco->setText(QStringLiteral("Banco: ") + entrada.BancoDados);
    // The size hint is taken only after the texts are set, so the longest label decides the width.
    // Fixing the size stops the user from resizing the dialog.
    setFixedSize(sizeHint());
}
