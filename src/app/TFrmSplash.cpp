/*
 * Draws the program's logo as a pixmap of any size and builds the frameless splash window that
 * shows it with a title, a subtitle and a status line. The start-up code puts each step's text in
 * the status line through MostrarProgresso, which forces the text onto the screen before the
 * caller goes on. TextoProgresso reads the last text back.
 */
#include "app/TFrmSplash.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

QPixmap LogotipoKelvora(int tamanho)
{
    // The pixmap is allocated at the application's pixel ratio and tagged with it, so tamanho
    // stays in logical pixels. On a screen with ratio 2.0, tamanho 96 allocates 192 by 192 device
    // pixels and the logo stays sharp.
    const qreal escala = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap imagem(QSize(tamanho, tamanho) * escala);
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, tamanho, tamanho);
    QLinearGradient fundo(area.topLeft(), area.bottomRight());
    fundo.setColorAt(0, QColor(0x1f, 0x6f, 0xb5));
    fundo.setColorAt(1, QColor(0x12, 0x45, 0x7a));
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(area.adjusted(2, 2, -2, -2), tamanho * 0.2, tamanho * 0.2);
    // A tray with a cup: the canteen.
    p.setBrush(QColor(255, 255, 255, 235));
    // Every shape sits on a 16 by 16 grid scaled to the requested size. For tamanho 96, u is 6, so
    // the tray starts at (18, 66) and measures 60 by 8.4 pixels.
    const qreal u = tamanho / 16.0;
    p.drawRoundedRect(QRectF(3 * u, 11 * u, 10 * u, 1.4 * u), 0.6 * u, 0.6 * u);
    QPainterPath xicara;
    xicara.addRoundedRect(QRectF(5 * u, 5.5 * u, 5 * u, 5 * u), 1.2 * u, 1.2 * u);
    p.drawPath(xicara);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 235), 0.9 * u));
    // Arc angles are in sixteenths of a degree: starting at -90 degrees and sweeping 180 draws the
    // right half of the circle, which forms the cup's handle.
    p.drawArc(QRectF(9.2 * u, 6.3 * u, 2.8 * u, 2.8 * u), -90 * 16, 180 * 16);
    p.setPen(QPen(QColor(255, 210, 90), 0.7 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5 * u, 4.6 * u), QPointF(6.9 * u, 3.2 * u));
    p.drawLine(QPointF(8.3 * u, 4.6 * u), QPointF(8.7 * u, 3.2 * u));
    return imagem;
}

TFrmSplash::TFrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    // The splash appears without taking focus away from the window the user is in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setStyleSheet(QStringLiteral("#Panel1 { background: white; border: 1px solid #b9c7d8; }"));
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(painel);

    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(36, 28, 36, 12);
    layout->setSpacing(10);
    auto* imagem = new QLabel(painel);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setPixmap(LogotipoKelvora(96));
    imagem->setAlignment(Qt::AlignCenter);
    layout->addWidget(imagem);

    Label1 = new QLabel(painel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont titulo = Label1->font();
    // Twice the label's default point size, in bold.
    titulo.setPointSizeF(titulo.pointSizeF() * 2.0);
    titulo.setBold(true);
    Label1->setFont(titulo);
    Label1->setStyleSheet(QStringLiteral("color: #12457a;"));
    // The creation handler replaces the design caption with the application title.
    Label1->setText(QApplication::applicationDisplayName().isEmpty()
            ? QStringLiteral("Kelvora Cantina")
            : QApplication::applicationDisplayName());
    layout->addWidget(Label1);

    Label2 = new QLabel(QStringLiteral("Kelvora Consultoria"), painel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #5a6b7d;"));
    layout->addWidget(Label2);

    Label3 = new QLabel(QStringLiteral("Cantina"), painel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->hide();
    layout->addWidget(Label3);
    layout->addSpacing(12);

    m_status = new QLabel(painel);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(
        QStringLiteral("color: #33475b; border-top: 1px solid #dde4ec; padding-top: 6px;"));
    layout->addWidget(m_status);

    // The resize comes before centring because the move uses rect(). The window is centred on the
    // primary screen's available area; when there is no primary screen it stays where it was
    // created.
    resize(460, 320);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFrmSplash::MostrarProgresso(const QString& texto)
{
    m_status->setText(texto);
    // repaint paints at once, and processEvents lets the window system show the result, since the
    // next start-up step blocks the event loop.
    repaint();
    QCoreApplication::processEvents();
}

QString TFrmSplash::TextoProgresso() const
{
    return m_status->text();
}
