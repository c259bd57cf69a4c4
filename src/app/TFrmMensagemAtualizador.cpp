/*
 * Builds a fixed-size information dialog saying the updater was not found. It shows an icon, a
 * bold title, instructions and a clickable address label, with OK and "Saiba mais..." buttons. The
 * window is first fixed to its compact size hint, with the explanation memo hidden. SaibaMais
 * shows the memo, sizes it to its longest hand-broken line and fixes the window again at a taller
 * size. Clicks on the address label reach eventFilter, which opens the address in the desktop
 * browser through ExecutarProtegido.
 */
#include "app/TFrmMensagemAtualizador.h"

#include "ui/TratamentoErros.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

TFrmMensagemAtualizador::TFrmMensagemAtualizador(QWidget* parent) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("FrmMensagemAtualizador"));
    setWindowTitle(QStringLiteral("Informações sobre a atualização do sistema"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    PersistirPosicao = false;
    DefinirCentralizarAoExibir(true);

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    auto* icone = new QLabel(this);
    // The icon side is the style's message-box icon size, so it matches the icon of a standard
    // message box.
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icone->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(lado, lado));
    icone->setAlignment(Qt::AlignTop);
    // The icon spans the three text rows in column 0; column 1 gets the spare width through the
    // stretch set below.
    topo->addWidget(icone, 0, 0, 3, 1);
    auto* titulo = new QLabel(QStringLiteral("Atualizador não encontrado."), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    topo->addWidget(titulo, 0, 1);
    topo->addWidget(
        new QLabel(QStringLiteral("Baixe o atualizador localizado no endereço abaixo, e copie-o\r\n"
                                  "para a mesma pasta na qual o sistema está instalado."),
            this),
        1, 1);
    LabelEndereco = new QLabel(QString::fromLatin1(EnderecoAtualizador), this);
    LabelEndereco->setObjectName(QStringLiteral("LabelEndereco"));
    QFont sublinhado = LabelEndereco->font();
    sublinhado.setUnderline(true);
    LabelEndereco->setFont(sublinhado);
    LabelEndereco->setStyleSheet(QStringLiteral("color: #0b57d0;"));
    LabelEndereco->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal; the filter catches its mouse release so the address can be
    // opened.
    LabelEndereco->installEventFilter(this);
    topo->addWidget(LabelEndereco, 2, 1);
    topo->setHorizontalSpacing(16);
    topo->setColumnStretch(1, 1);
    layout->addLayout(topo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BotaoOK = new QPushButton(QStringLiteral("&OK"), this);
    BotaoOK->setDefault(true);
    BotaoSaibaMais = new QPushButton(QStringLiteral("Saiba mais..."), this);
    botoes->addWidget(BotaoOK);
    botoes->addWidget(BotaoSaibaMais);
    layout->addLayout(botoes);

    MemoExplicacao = new QPlainTextEdit(this);
    MemoExplicacao->setObjectName(QStringLiteral("MemoExplicacao"));
    MemoExplicacao->setReadOnly(true);
    MemoExplicacao->setPlainText(
        QStringLiteral("O atualizador foi desenvolvido para garantir que você trabalhe sempre \n"
                       "com a versão mais atual do sistema. Quando uma nova atualização \n"
                       "estiver disponível, ele se encarregará de copiá-la para o seu \n"
                       "computador.\n"
                       "\n"
                       "Para tirar qualquer dúvida na cópia do atualizador para o seu \n"
                       "computador, entre em contato com nosso suporte técnico."));
    // The memo is hidden before setFixedSize(sizeHint()) below, so the first fixed size leaves no
    // room for it.
    MemoExplicacao->hide();
    // The height the window gains goes to the explanation, not between the lines above it.
    layout->addWidget(MemoExplicacao, 1);

    connect(BotaoOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotaoSaibaMais, &QPushButton::clicked, this, Protegido(this, [this] { SaibaMais(); }));
    // Locks the compact size; SaibaMais has to lift these limits before the window can grow.
    setFixedSize(sizeHint());
}

void TFrmMensagemAtualizador::SaibaMais()
{
    // The explanation sits below the first view; the window grows to show it.
    MemoExplicacao->show();
    // The explanation's lines are set by hand: the memo is as wide as the longest one.
    const QFontMetrics medida(MemoExplicacao->font());
    // Widest line in pixels; for example, lines of 380 and 410 pixels give 410.
    int largura = 0;
    for (const QString& linha : MemoExplicacao->toPlainText().split(QLatin1Char('\n')))
        largura = qMax(largura, medida.horizontalAdvance(linha));
    // documentMargin is a qreal; rounding it up keeps the text from being clipped by a fraction of
    // a pixel.
    const int margem = static_cast<int>(std::ceil(MemoExplicacao->document()->documentMargin()));
    // Frame and document margin on both sides plus 4 pixels of slack; a frame of 1 and a margin of
    // 4 give 2*(1+4)+4 = 14.
    const int margens = 2 * (MemoExplicacao->frameWidth() + margem) + 4;
    // No wrapping and no scroll bars: the computed width already fits every line, and seven line
    // heights fit the seven lines of the text, counting the blank one.
    MemoExplicacao->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoExplicacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoExplicacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoExplicacao->setFixedWidth(largura + margens);
    MemoExplicacao->setMinimumHeight(medida.lineSpacing() * 7 + margens);
    // Disabled so that a second click cannot run the resize again.
    BotaoSaibaMais->setEnabled(false);
    BotaoOK->setFocus();
    // Clears the fixed size set in the constructor; without this the window could not grow.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Activating the layout updates sizeHint to include the memo that is now visible, before
    // sizeHint is read below.
    layout()->activate();
    // Keeps the current width if it is wider, and takes at least AlturaComExplicacao in height, or
    // more if the layout needs it.
    setFixedSize(qMax(width(), sizeHint().width()), qMax(AlturaComExplicacao, sizeHint().height()));
}

void TFrmMensagemAtualizador::AbrirEndereco()
{
    // The URL is taken from the label's own text, so it is the address the user sees.
    QDesktopServices::openUrl(QUrl(LabelEndereco->text()));
}

bool TFrmMensagemAtualizador::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true consumes the release, so the label does nothing else with it.
    if (objeto == LabelEndereco && evento->type() == QEvent::MouseButtonRelease) {
        ExecutarProtegido(this, [this] { AbrirEndereco(); });
        return true;
    }
    return T_FrmModelo::eventFilter(objeto, evento);
}
