/*
 * Shows a frameless, tooltip-coloured window holding a word-wrapping plain-text label, sized to
 * its text, that hides itself after a fixed delay. Mostrar measures the text, sizes the label and
 * then the frame around it, places and shows the frame, and restarts the timer, whose timeout
 * calls hide. Esconder hides at once but leaves the timer running.
 */
#include "ui/TEspecialHint.h"

#include <QLabel>
#include <QToolTip>

namespace {
constexpr int MargemTexto = 3;
}

TEspecialHint::TEspecialHint(QWidget* owner, int Intervalo)
    : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("EspecialHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setPalette(QToolTip::palette());
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    setFont(QToolTip::font());

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setForegroundRole(QPalette::ToolTipText);

    m_timer.setInterval(Intervalo);
    // The timer keeps ticking after it has hidden the hint; hiding twice does nothing.
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void TEspecialHint::Mostrar(const QString& Texto, int Topo, int Esquerda, int LarguraMaxima)
{
    m_label->setText(Texto);
    const QRect texto = m_label->fontMetrics().boundingRect(
        QRect(0, 0, qMax(LarguraMaxima, 1), 0), Qt::TextWordWrap | Qt::TextExpandTabs, Texto);
    const int borda = frameWidth() + MargemTexto;
    // One pixel of slack so the label never wraps a line the measure kept whole.
    m_label->setGeometry(borda, borda, texto.width() + 1, texto.height());
    // Example: with a 1-pixel frame line borda is 4, so text measured at 100 by 30 gives a window
    // of 109 by 38.
    resize(texto.width() + 1 + 2 * borda, texto.height() + 2 * borda);
    move(Esquerda, Topo);
    show();
    raise();
    // Restarting means the hint stays up for the full interval after the latest Mostrar, even when
    // an earlier one was still pending.
    m_timer.stop();
    m_timer.start();
}

void TEspecialHint::Esconder()
{
    hide();
}

QString TEspecialHint::Texto() const
{
    return m_label->text();
}
