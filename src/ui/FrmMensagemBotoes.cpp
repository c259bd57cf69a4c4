/*
 * Builds a fixed-size message dialog whose geometry is worked out by hand from the font's average
 * character width and line height, in dialog units (a quarter of that width, an eighth of that
 * height). The constructor places the icon, the wrapped message and a centred row of buttons on
 * one panel. Each button ends the dialog with ResultadoBase plus its index, which Resposta turns
 * back into a zero-based index or -1. showEvent sets the first focus, keyPressEvent sends Esc to
 * the cancel button, and MostrarMensagemBotoes runs the dialog while guarding against its owner
 * deleting it.
 */
#include "ui/FrmMensagemBotoes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Button results start here so they stay clear of QDialog::Rejected (0) and Accepted (1). The
// third button ends the dialog with 102, and Resposta returns 2.
constexpr int ResultadoBase = 100;

// Windows' MulDiv for the non-negative values used here: rounded to the nearest integer.
int MulDiv(int valor, int numerador, int denominador)
{
    const qint64 produto = qint64(valor) * numerador;
    // Adding half the denominator before dividing rounds halves up: MulDiv(10, 7, 4) gives (140 +
    // 4) / 8 = 18, where 70 / 4 is 17.5.
    return int((2 * produto + denominador) / (2 * qint64(denominador)));
}

// The caption as drawn: "&&" is a literal ampersand, a single "&" marks the mnemonic.
QString TextoVisivel(const QString& legenda)
{
    QString texto;
    texto.reserve(legenda.size());
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        if (legenda[i] == QLatin1Char('&')) {
            // A doubled ampersand keeps one and skips the second. A lone or trailing one is
            // dropped, so "&Sim && Não" measures as "Sim & Não".
            if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&'))
                texto += legenda[++i];
            continue;
        }
        texto += legenda[i];
    }
    return texto;
}

QScreen* TelaDaJanela(const QWidget* janela)
{
    // Without a parent, or when the parent has no screen, the primary screen is used. That can
    // still be null, and the constructor then falls back to 1024x768.
    if (janela && janela->screen())
        return janela->screen();
    return QGuiApplication::primaryScreen();
}

QStyle::StandardPixmap IconePadrao(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso:
        return QStyle::SP_MessageBoxWarning;
    case TTipoMensagem::Erro:
        return QStyle::SP_MessageBoxCritical;
    case TTipoMensagem::Informacao:
        return QStyle::SP_MessageBoxInformation;
    case TTipoMensagem::Confirmacao:
    case TTipoMensagem::Personalizado:
        break;
    }
    // Confirmacao gets the question icon. The constructor never asks for Personalizado, because
    // that type shows no icon.
    return QStyle::SP_MessageBoxQuestion;
}

} // namespace

TFrmMensagemBotoes::TFrmMensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
    const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco, QWidget* parent,
    QSize TamanhoTela)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_indiceCancelar(IndiceCancelar),
      m_indicePadrao(IndicePadrao), m_semFoco(SemFoco)
{
    setWindowTitle(Titulo);
    setLayoutDirection(QGuiApplication::layoutDirection());

    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("Panel1"));
    m_painel->setFocusPolicy(Qt::ClickFocus);

    const QFontMetrics fm(font());
    const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width is the advance of the 52 letters divided by 52, truncated. With cx = 7,
    // horzMargin = MulDiv(8, 7, 4) = 14 and the minimum button width = MulDiv(50, 7, 4) = 88.
    const int cx = fm.horizontalAdvance(alfabeto) / 52;
    const int cy = fm.height();

    const int horzMargin = MulDiv(8, cx, 4);
    const int vertMargin = MulDiv(8, cy, 8);
    const int horzSpacing = MulDiv(10, cx, 4);
    const int vertSpacing = MulDiv(10, cy, 8);
    int buttonWidth = MulDiv(50, cx, 4);
    for (const QString& legenda : Botoes)
        buttonWidth = qMax(buttonWidth, fm.horizontalAdvance(TextoVisivel(legenda)) + 8);
    const int buttonHeight = MulDiv(14, cy, 8);
    const int buttonSpacing = MulDiv(4, cx, 4);

    QScreen* tela = TelaDaJanela(parent);
    const QRect areaTela = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize tamanhoTela = TamanhoTela.isValid() ? TamanhoTela : areaTela.size();

    const int flagsTexto = Qt::TextWordWrap | Qt::TextExpandTabs;
    const QRect retanguloTexto
        = fm.boundingRect(QRect(0, 0, tamanhoTela.width() / 2, 0), flagsTexto, Mensagem);
    const int textWidth = retanguloTexto.width();
    const int textHeight = retanguloTexto.height();

    const bool comIcone = Tipo != TTipoMensagem::Personalizado;
    // The 32-pixel icon and one horizontal spacing stand left of the text.
    const int iconTextWidth = comIcone ? textWidth + 32 + horzSpacing : textWidth;
    const int iconTextHeight = comIcone ? qMax(textHeight, 32) : textHeight;

    const int n = int(Botoes.size());
    // The group holds n buttons with n - 1 gaps between them; with no buttons it is 0 wide.
    const int buttonGroupWidth = n > 0 ? n * buttonWidth + (n - 1) * buttonSpacing : 0;

    const int clientWidth = qMax(iconTextWidth, buttonGroupWidth) + 2 * horzMargin;
    // A button row's height is reserved even when Botoes is empty.
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    setFixedSize(clientWidth, clientHeight);
    m_painel->setGeometry(0, 0, clientWidth, clientHeight);
    // The window is centred on tamanhoTela, offset by the available area's top-left corner, which
    // skips taskbars.
    move(areaTela.topLeft()
        + QPoint((tamanhoTela.width() - clientWidth) / 2, (tamanhoTela.height() - clientHeight) / 2));

    if (comIcone) {
        auto* imagem = new QLabel(m_painel);
        imagem->setObjectName(QStringLiteral("Image"));
        imagem->setPixmap(style()->standardIcon(IconePadrao(Tipo), nullptr, this).pixmap(32, 32));
        imagem->setGeometry(horzMargin, vertMargin, 32, 32);
    }

    auto* mensagem = new QLabel(m_painel);
    mensagem->setObjectName(QStringLiteral("Message"));
    mensagem->setTextFormat(Qt::PlainText);
    mensagem->setWordWrap(true);
    mensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mensagem->setText(Mensagem);
    mensagem->setGeometry(
        horzMargin + iconTextWidth - textWidth + (clientWidth - horzMargin - iconTextWidth) / 2, vertMargin,
        textWidth, textHeight);

    // The first button starts at half the unused width, which centres the row.
    int esquerda = (clientWidth - buttonGroupWidth) / 2;
    const int topo = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < n; ++i) {
        auto* botao = new QPushButton(Botoes[i], m_painel);
        botao->setObjectName(QStringLiteral("Botao_") + QString::number(i));
        // With autoDefault, a focused button clicks itself on Enter before the key reaches the
        // dialog's keyPressEvent.
        botao->setAutoDefault(true);
        botao->setGeometry(esquerda, topo, buttonWidth, buttonHeight);
        connect(botao, &QPushButton::clicked, this, [this, i] { done(ResultadoBase + i); });
        m_botoes << botao;
        esquerda += buttonWidth + buttonSpacing;
    }
}

int TFrmMensagemBotoes::Resposta() const
{
    // Rejected, Accepted or the 0 held before any run all map to -1.
    return result() >= ResultadoBase ? result() - ResultadoBase : -1;
}

QPushButton* TFrmMensagemBotoes::Botao(int Indice) const
{
    return Indice >= 0 && Indice < m_botoes.size() ? m_botoes[Indice] : nullptr;
}

void TFrmMensagemBotoes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // An out-of-range IndicePadrao leaves the focus where Qt puts it by default.
    if (m_semFoco)
        m_painel->setFocus(Qt::ActiveWindowFocusReason);
    else if (QPushButton* padrao = Botao(m_indicePadrao))
        padrao->setFocus(Qt::ActiveWindowFocusReason);
}

void TFrmMensagemBotoes::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Clicking the cancel button makes the result carry its index. Without a valid index,
        // reject gives Resposta -1.
        if (QPushButton* cancelar = Botao(m_indiceCancelar))
            cancelar->click();
        else
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the focused button answers Enter; there is no default button to fall back on.
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

std::unique_ptr<TFrmMensagemBotoes> CriarMensagemBotoes(const QString& Titulo, const QString& Mensagem,
    TTipoMensagem Tipo, const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco,
    QSize TamanhoTela)
{
    // The active modal window comes first, so a message raised from inside a modal dialog stacks
    // above it. The parent may be null.
    QWidget* mae = QApplication::activeModalWidget();
    if (!mae)
        mae = QApplication::activeWindow();
    return std::make_unique<TFrmMensagemBotoes>(
        Titulo, Mensagem, Tipo, Botoes, IndiceCancelar, IndicePadrao, SemFoco, mae, TamanhoTela);
}

int MostrarMensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
    const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco)
{
    auto dialogo = CriarMensagemBotoes(Titulo, Mensagem, Tipo, Botoes, IndiceCancelar, IndicePadrao, SemFoco);
    // The owner window may go while the dialog runs, taking its child with it.
    QPointer<TFrmMensagemBotoes> vivo(dialogo.get());
    dialogo->exec();
    if (!vivo) {
        (void)dialogo.release();
        return -1;
    }
    return dialogo->Resposta();
}
