#include "app/TFrmErro.h"

#include "ui/ExecucaoModal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>

namespace {

constexpr int Largura = 520;
constexpr int Margem = 12;

QPlainTextEdit* CriarMemo(QWidget* pai, const QString& nome)
{
    auto* memo = new QPlainTextEdit(pai);
    memo->setObjectName(nome);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

/// Memo text keeps Windows line breaks out: each CR LF (or lone CR) becomes one line break.
QString ComoLinhas(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

} // namespace

TFrmMensagemErro::TFrmMensagemErro(QWidget* parent) : T_FrmModelo(parent)
{
    // Always in the middle of the screen, never where it was last closed.
    PersistirPosicao = false;
    DefinirCentralizarAoExibir(true);
    setObjectName(QStringLiteral("FrmMensagemErro"));
    setWindowTitle(QStringLiteral("Mensagem do sistema"));

    imgErro = new QLabel(this);
    imgErro->setObjectName(QStringLiteral("imgErro"));
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon icone = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    imgErro->setPixmap(icone.pixmap(lado, lado));
    imgErro->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgErro->setFixedWidth(lado + 8);

    MemoErro = CriarMemo(this, QStringLiteral("MemoErro"));

    chkExibirDetalhe = new QCheckBox(QStringLiteral("Exibir detalhes"), this);
    chkExibirDetalhe->setObjectName(QStringLiteral("chkExibirDetalhe"));

    btnFecharJanela = new QPushButton(QStringLiteral("Continuar"), this);
    btnFecharJanela->setObjectName(QStringLiteral("btnFecharJanela"));
    btnFecharJanela->setDefault(true);
    btnFecharJanela->setMinimumWidth(100);

    MemoDetalhe = CriarMemo(this, QStringLiteral("MemoDetalhe"));
    // The details sit on the menu colour, apart from the message itself.
    QPalette paleta = MemoDetalhe->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Window));
    MemoDetalhe->setPalette(paleta);

    // The message and the buttons fill the short window exactly; the details lie below them
    // and come into view when the window grows.
    auto* pnlPrincipal = new QWidget(this);
    pnlPrincipal->setFixedHeight(AlturaSemDetalhes - 2 * Margem);

    auto* linhaMensagem = new QHBoxLayout;
    linhaMensagem->addWidget(imgErro);
    linhaMensagem->addWidget(MemoErro, 1);

    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(chkExibirDetalhe);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(btnFecharJanela);

    auto* layoutPrincipal = new QVBoxLayout(pnlPrincipal);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);
    layoutPrincipal->setSpacing(Margem);
    layoutPrincipal->addLayout(linhaMensagem, 1);
    layoutPrincipal->addLayout(linhaBotoes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margem, Margem, Margem, Margem);
    layout->setSpacing(Margem);
    layout->addWidget(pnlPrincipal);
    layout->addWidget(MemoDetalhe, 1);

    connect(chkExibirDetalhe, &QCheckBox::toggled, this, &TFrmMensagemErro::AplicarExibirDetalhe);
    connect(btnFecharJanela, &QPushButton::clicked, this, &TFrmMensagemErro::Continuar);

    setFixedWidth(Largura);
    DefinirMensagem(QString(), QString());
}

void TFrmMensagemErro::DefinirMensagem(const QString& Mensagem, const QString& Detalhe)
{
    MemoErro->setPlainText(ComoLinhas(Mensagem));
    MemoDetalhe->setPlainText(ComoLinhas(Detalhe));
    chkExibirDetalhe->setVisible(!Detalhe.isEmpty());
    chkExibirDetalhe->setChecked(false);
    AplicarExibirDetalhe();
}

void TFrmMensagemErro::AplicarExibirDetalhe()
{
    const bool exibir = chkExibirDetalhe->isChecked();
    // Hidden details also leave the tab order, not only the visible area.
    MemoDetalhe->setVisible(exibir);
    setFixedHeight(exibir ? AlturaComDetalhes : AlturaSemDetalhes);
}

void TFrmMensagemErro::showEvent(QShowEvent* evento)
{
    T_FrmModelo::showEvent(evento);
    AplicarExibirDetalhe();
    btnFecharJanela->setFocus(Qt::OtherFocusReason);
}

void TFrmMensagemErro::Continuar()
{
    MemoErro->clear();
    MemoDetalhe->clear();
    accept();
}

std::unique_ptr<TFrmMensagemErro> CriarFrmMensagemErro(const QString& Mensagem, const QString& Detalhe)
{
    auto janela = std::make_unique<TFrmMensagemErro>();
    janela->DefinirMensagem(Mensagem, Detalhe);
    return janela;
}

void MostrarMensagemErro(const QString& Mensagem, const QString& Detalhe)
{
    // Parented to the active window so that it stays above it; the parent may go away while
    // the window is open, hence the guarded pointer.
    const QPointer<TFrmMensagemErro> janela = new TFrmMensagemErro(QApplication::activeWindow());
    const auto destruir = qScopeGuard([&janela] { delete janela.data(); });
    janela->DefinirMensagem(Mensagem, Detalhe);
    ExecutarModal(*janela);
}
