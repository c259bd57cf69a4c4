/*
 * Paints tab-stop ticks along a horizontal line and carries three arrow labels that the user drags
 * sideways. The ruler filters mouse events on its own labels. A left press records the marker and
 * half its width. Each move shifts the marker's left edge so that its centre follows the pointer,
 * and the vertical place never changes. A release emits MarcadorSolto.
 */
#include "ui/TReguaTexto.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int AlturaRegua = 26;
constexpr int LarguraMarcador = 9;
// A tab stop every half inch of the default tabs, at 96 pixels per inch.
constexpr int DistanciaTabulacao = 48;
constexpr int QuantidadeMarcas = 100;

} // namespace

TReguaTexto::TReguaTexto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(AlturaRegua);
    setAutoFillBackground(true);
    // FirstInd sits at the top (y 1); LeftInd and RightInd share the row below it (y 14).
    FirstInd = CriarMarcador(QStringLiteral("FirstInd"), QStringLiteral("▼"), 1);
    LeftInd = CriarMarcador(QStringLiteral("LeftInd"), QStringLiteral("▲"), 14);
    RightInd = CriarMarcador(QStringLiteral("RightInd"), QStringLiteral("▲"), 14);
}

QLabel* TReguaTexto::CriarMarcador(const QString& Nome, const QString& Seta, int Topo)
{
    auto* marcador = new QLabel(Seta, this);
    marcador->setObjectName(Nome);
    QFont fonte = marcador->font();
    fonte.setPixelSize(9);
    marcador->setFont(fonte);
    marcador->setAlignment(Qt::AlignCenter);
    marcador->setGeometry(0, Topo, LarguraMarcador, 10);
    marcador->setCursor(Qt::SizeHorCursor);
    marcador->installEventFilter(this);
    return marcador;
}

void TReguaTexto::PressionarMarcador(QLabel* Marcador, int X)
{
    m_marcador = Marcador;
    // Half the width, truncated: 9 / 2 = 4. A press at x 100 puts the left edge at 96, so the
    // arrow's centre sits under the pointer.
    m_deslocamento = Marcador->width() / 2;
    m_arrastando = true;
    MoverMarcador(X);
}

void TReguaTexto::MoverMarcador(int X)
{
    // Moves before a press, or after the release, leave the marker alone.
    if (!m_arrastando || !m_marcador)
        return;
    m_marcador->move(X - m_deslocamento, m_marcador->y());
}

void TReguaTexto::SoltarMarcador()
{
    if (!m_arrastando || !m_marcador)
        return;
    m_arrastando = false;
    emit MarcadorSolto(m_marcador);
}

bool TReguaTexto::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* marcador = qobject_cast<QLabel*>(objeto);
    if (marcador && (marcador == FirstInd || marcador == LeftInd || marcador == RightInd)) {
        const auto x = [this, evento] {
            // The event's own position is relative to the label, so the global position is mapped
            // into ruler coordinates.
            return mapFromGlobal(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint()).x();
        };
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            // Every press on a marker is consumed, but only the left button starts a drag.
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
                PressionarMarcador(marcador, x());
            return true;
        case QEvent::MouseMove:
            MoverMarcador(x());
            return true;
        case QEvent::MouseButtonRelease:
            SoltarMarcador();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TReguaTexto::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setPen(palette().color(QPalette::WindowText));
    // The tab-stop marks, then the line under them.
    for (int i = 1; i <= QuantidadeMarcas; ++i) {
        // With DeslocamentoLinha 6 the ticks fall at 54, 102, 150 and so on. The loop stops at the
        // first one past width − 6, and at 100 ticks at most.
        const int x = DeslocamentoLinha + i * DistanciaTabulacao;
        if (x > width() - DeslocamentoLinha)
            break;
        pintor.drawLine(x, 11, x, 15);
    }
    pintor.drawLine(DeslocamentoLinha, 12, width() - DeslocamentoLinha, 12);
}
