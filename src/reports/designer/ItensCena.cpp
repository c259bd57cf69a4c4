/*
 * Draws the template on the canvas in pixels, while the template itself stays in millimetres,
 * converting with Px and Mm at 96 dpi. A band item paints a caption strip above its origin and the
 * band area below it, and lets its bottom edge be dragged. Object items are children of their
 * band; they snap moves in itemChange and resize through three handles. Neither kind of item
 * writes to the template: a band keeps the dragged height in m_alturaPendente and an object keeps
 * its size in m_tamanhoMm. The scene reads these values after the mouse is released and sends them
 * to the document.
 */
#include "reports/designer/ItensCena.h"

#include "reports/designer/Alinhamento.h"
#include "reports/engine/TextoRico.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

using namespace EscalaDesigner;

// The caption is the band's name, a dash and its kind; group headers add their condition and data
// bands add their dataset name.
QString TituloBanda(const TBandaModelo& banda)
{
    QString tipo;
    switch (banda.Tipo) {
    case TTipoBanda::Titulo:
        tipo = QStringLiteral("Título do relatório");
        break;
    case TTipoBanda::CabecalhoPagina:
        tipo = QStringLiteral("Cabeçalho de página");
        break;
    case TTipoBanda::RodapePagina:
        tipo = QStringLiteral("Rodapé de página");
        break;
    case TTipoBanda::CabecalhoGrupo:
        tipo = QStringLiteral("Cabeçalho de grupo: %1").arg(banda.Condicao);
        break;
    case TTipoBanda::DadosMestre:
        tipo = QStringLiteral("Dados mestre: %1").arg(banda.ConjuntoDados);
        break;
    case TTipoBanda::DadosDetalhe:
        tipo = QStringLiteral("Dados detalhe: %1").arg(banda.ConjuntoDados);
        break;
    case TTipoBanda::RodapeGrupo:
        tipo = QStringLiteral("Rodapé de grupo");
        break;
    case TTipoBanda::Sumario:
        tipo = QStringLiteral("Sumário");
        break;
    case TTipoBanda::Filha:
        tipo = QStringLiteral("Filha");
        break;
    }
    return QStringLiteral("%1 — %2").arg(banda.Nome, tipo);
}

// ------------------------------------------------------------------------------------ band

TItemBanda::TItemBanda(int indice, const TBandaModelo& banda, double larguraMm, double grade)
    : m_indice(indice), m_titulo(TituloBanda(banda)), m_larguraMm(larguraMm), m_alturaMm(banda.Altura),
      m_grade(grade)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    setZValue(0);
}

QRectF TItemBanda::boundingRect() const
{
    // The rectangle starts AlturaTitulo above the origin to hold the caption and reaches 3 px past
    // the bottom edge, so the lower half of NaBorda's zone still receives hover and press events.
    // Example: a 10 mm band is 37.8 px high, giving y from -16 to 40.8.
    return QRectF(0, -AlturaTitulo, Px(m_larguraMm), AlturaTitulo + Px(m_alturaMm) + 3);
}

void TItemBanda::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF area(0, 0, Px(m_larguraMm), Px(m_alturaMm));
    const QRectF titulo(0, -AlturaTitulo, area.width(), AlturaTitulo);
    // The caption turns a darker blue while the band is selected.
    painter->fillRect(titulo, isSelected() ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xdc, 0xe6, 0xf0));
    painter->setPen(QColor(0x30, 0x40, 0x50));
    QFont fonte = painter->font();
    fonte.setPixelSize(11);
    painter->setFont(fonte);
    painter->drawText(titulo.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_titulo);
    painter->fillRect(area, Qt::white);
    // A light line every 5 mm: the 1 mm grid itself would be a grey blur on screen.
    painter->setPen(QPen(QColor(0xee, 0xee, 0xee), 0));
    // The lines start at 5 mm and stop before the band's width and height, so none of them lies on
    // the outer rectangle drawn last. A pen of width 0 draws a cosmetic one-pixel line at any
    // zoom.
    for (double x = 5; x < m_larguraMm; x += 5)
        painter->drawLine(QPointF(Px(x), 0), QPointF(Px(x), area.height()));
    for (double y = 5; y < m_alturaMm; y += 5)
        painter->drawLine(QPointF(0, Px(y)), QPointF(area.width(), Px(y)));
    painter->setPen(QPen(QColor(0x90, 0xa0, 0xb0), 0));
    painter->drawRect(area);
}

bool TItemBanda::NaBorda(const QPointF& ponto) const
{
    // True within 3 px on either side of the bottom edge, in item coordinates, where the area
    // starts at y = 0.
    return ponto.y() >= Px(m_alturaMm) - 3 && ponto.y() <= Px(m_alturaMm) + 3;
}

void TItemBanda::hoverMoveEvent(QGraphicsSceneHoverEvent* evento)
{
    setCursor(NaBorda(evento->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QGraphicsObject::hoverMoveEvent(evento);
}

void TItemBanda::mousePressEvent(QGraphicsSceneMouseEvent* evento)
{
    // A drag starts only with the left button on the edge; other presses go to the base class,
    // which handles selection.
    m_arrastando = evento->button() == Qt::LeftButton && NaBorda(evento->pos());
    QGraphicsObject::mousePressEvent(evento);
}

void TItemBanda::mouseMoveEvent(QGraphicsSceneMouseEvent* evento)
{
    if (!m_arrastando)
        return QGraphicsObject::mouseMoveEvent(evento);
    // prepareGeometryChange must come before the height changes, because boundingRect depends on
    // the height. The height follows the pointer's y in mm through Encaixar with the grid, is
    // never below 1 mm, and is also stored as pending so the scene's release handler commits it.
    prepareGeometryChange();
    m_alturaMm = std::max(Encaixar(Mm(evento->pos().y()), m_grade), 1.0);
    m_alturaPendente = m_alturaMm;
    update();
}

void TItemBanda::mouseReleaseEvent(QGraphicsSceneMouseEvent* evento)
{
    // The pending height is left in place; the scene reads it after this handler returns, and the
    // rebuild that follows replaces the item.
    m_arrastando = false;
    QGraphicsObject::mouseReleaseEvent(evento);
}

// ---------------------------------------------------------------------------------- object

TItemObjeto::TItemObjeto(TRefObjeto ref, const TObjetoModelo& objeto, double grade)
    : m_ref(ref), m_objeto(objeto), m_grade(grade),
      m_original(objeto.X, objeto.Y, objeto.Largura, objeto.Altura),
      m_tamanhoMm(objeto.Largura, objeto.Altura)
{
    // ItemSendsGeometryChanges is required for itemChange to receive ItemPositionChange, where
    // moves are snapped. Objects sit at z 1, above the band's 0.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setPos(Px(objeto.X), Px(objeto.Y));
    setZValue(1);
    setToolTip(objeto.Nome);
}

QRectF TItemObjeto::RetanguloMm() const
{
    const QPointF p = pos();
    // Unmoved coordinates come back exactly as the template had them.
    const double x = qFuzzyCompare(p.x() + 1, Px(m_original.x()) + 1) ? m_original.x() : Mm(p.x());
    const double y = qFuzzyCompare(p.y() + 1, Px(m_original.y()) + 1) ? m_original.y() : Mm(p.y());
    return QRectF(x, y, m_tamanhoMm.width(), m_tamanhoMm.height());
}

QRectF TItemObjeto::boundingRect() const
{
    const double a = TamanhoAlca;
    // The rectangle is grown by half a handle on every side, so handles centred on the right and
    // bottom edges are painted and hit-tested in full.
    return QRectF(-a / 2, -a / 2, Px(m_tamanhoMm.width()) + a, Px(m_tamanhoMm.height()) + a);
}

void TItemObjeto::PintarConteudo(QPainter& painter, const QRectF& r) const
{
    const TObjetoModelo& o = m_objeto;
    QFont fonte(o.Fonte.Familia);
    // Points become pixels at 96 dpi, rounded: 10 pt gives 13.33 + 0.5, so 13 px, and the size is
    // never below 1 px.
    fonte.setPixelSize(std::max(1, int(o.Fonte.Tamanho * 96.0 / 72.0 + 0.5)));
    fonte.setBold(o.Fonte.Negrito);
    fonte.setItalic(o.Fonte.Italico);
    fonte.setUnderline(o.Fonte.Sublinhado);
    painter.setFont(fonte);
    const QPen contorno(o.Cor, std::max(1.0, Px(o.EspessuraLinha)));
    switch (o.Tipo) {
    case TTipoObjeto::Texto:
        painter.setPen(o.Cor);
        painter.drawText(r.adjusted(2, 1, -2, -1), int(o.Alinhamento) | Qt::TextWordWrap, o.Texto);
        break;
    case TTipoObjeto::TextoRico: {
        TOpcoesTextoRico opcoes;
        opcoes.Fonte = o.Fonte;
        opcoes.Cor = o.Cor;
        // Rich text is laid out at the object's width in mm and painted into a millimetre
        // rectangle with PxPorMm as the scale, not into the pixel rectangle r.
        const TTextoRico texto(o.Texto.toUtf8(), o.Largura, opcoes);
        texto.Pintar(painter, QRectF(0, 0, o.Largura, o.Altura), PxPorMm);
        break;
    }
    case TTipoObjeto::Imagem:
        painter.fillRect(r, QColor(0xf2, 0xf2, 0xf2));
        painter.setPen(Qt::darkGray);
        // An image bound to a field shows the field name from Texto in brackets; any other source
        // shows Origem.
        painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap,
            o.OrigemImagem == TOrigemImagem::Campo ? QStringLiteral("[%1]").arg(o.Texto) : o.Origem);
        break;
    case TTipoObjeto::Linha:
        painter.setPen(contorno);
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case TTipoObjeto::Retangulo:
        painter.setPen(contorno);
        painter.drawRect(r);
        break;
    case TTipoObjeto::CodigoBarras:
        painter.setPen(Qt::NoPen);
        // The bars depend only on their x position and do not encode Texto, which is printed at
        // the bottom; there is one bar every 4 px, and its width cycles from 1 to 3 px.
        for (double x = r.left() + 2; x < r.right() - 2; x += 4)
            painter.fillRect(QRectF(x, r.top() + 2, (int(x) % 3) + 1, r.height() * 0.7), Qt::black);
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignBottom | Qt::AlignHCenter, o.Texto);
        break;
    case TTipoObjeto::CaixaMarcacao: {
        painter.setPen(contorno);
        // The box is a square whose side is the smaller of width and height, drawn at the
        // top-left.
        const double lado = std::min(r.width(), r.height());
        painter.drawRect(QRectF(r.topLeft(), QSizeF(lado, lado)));
        break;
    }
    case TTipoObjeto::SubRelatorio:
        painter.fillRect(r, QBrush(QColor(0xc0, 0xd0, 0xe0), Qt::BDiagPattern));
        painter.setPen(Qt::darkBlue);
        painter.drawText(r, Qt::AlignCenter, o.BandaSubRelatorio);
        break;
    }
}

void TItemObjeto::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r(0, 0, Px(m_tamanhoMm.width()), Px(m_tamanhoMm.height()));
    painter->save();
    // Content is clipped 1 px beyond the rectangle so that large text or thick pens stay inside
    // the object; save and restore keep the clip and font away from the outline drawn next.
    painter->setClipRect(r.adjusted(-1, -1, 1, 1));
    PintarConteudo(*painter, r);
    painter->restore();
    // Rectangles and lines already draw their outline in PintarConteudo, so the border pass skips
    // them. Other objects without a border get a dotted grey guide so empty ones stay visible,
    // while a line gets none.
    if (m_objeto.Borda && m_objeto.Tipo != TTipoObjeto::Retangulo && m_objeto.Tipo != TTipoObjeto::Linha) {
        painter->setPen(QPen(m_objeto.Cor, std::max(1.0, Px(m_objeto.EspessuraLinha))));
        painter->drawRect(r);
    } else if (m_objeto.Tipo != TTipoObjeto::Linha) {
        painter->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
        painter->drawRect(r);
    }
    if (isSelected()) {
        painter->setPen(QPen(QColor(0x20, 0x60, 0xc0), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->setPen(QColor(0x20, 0x60, 0xc0));
        painter->setBrush(Qt::white);
        const double a = TamanhoAlca;
        // The three handles sit where AlcaEm looks for them: the middle of the right edge, the
        // middle of the bottom edge and the bottom-right corner.
        for (const QPointF& c :
            { QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom()), r.bottomRight() })
            painter->drawRect(QRectF(c.x() - a / 2, c.y() - a / 2, a, a));
    }
}

QVariant TItemObjeto::itemChange(GraphicsItemChange mudanca, const QVariant& valor)
{
    if (mudanca == ItemPositionChange) {
        // The proposed position is turned into mm, passed through Encaixar with the grid and
        // clamped at 0, so an object cannot go above or to the left of its band's corner; the
        // returned point replaces the one Qt proposed.
        const QPointF p = valor.toPointF();
        const double x = std::max(0.0, Encaixar(Mm(p.x()), m_grade));
        const double y = std::max(0.0, Encaixar(Mm(p.y()), m_grade));
        return QPointF(Px(x), Px(y));
    }
    return QGraphicsObject::itemChange(mudanca, valor);
}

TItemObjeto::TAlca TItemObjeto::AlcaEm(const QPointF& p) const
{
    // Handles exist only on a selected item, and the tolerance is a/2 + 1 = 4.5 px. The corner is
    // tested first because its zone lies on both the right line and the bottom line.
    if (!isSelected())
        return TAlca::Nenhuma;
    const double w = Px(m_tamanhoMm.width()), h = Px(m_tamanhoMm.height()), a = TamanhoAlca;
    const bool direita = std::abs(p.x() - w) <= a / 2 + 1;
    const bool base = std::abs(p.y() - h) <= a / 2 + 1;
    if (direita && base)
        return TAlca::Canto;
    if (direita && std::abs(p.y() - h / 2) <= a / 2 + 1)
        return TAlca::Direita;
    if (base && std::abs(p.x() - w / 2) <= a / 2 + 1)
        return TAlca::Base;
    return TAlca::Nenhuma;
}

void TItemObjeto::hoverMoveEvent(QGraphicsSceneHoverEvent* evento)
{
    switch (AlcaEm(evento->pos())) {
    case TAlca::Canto:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TAlca::Direita:
        setCursor(Qt::SizeHorCursor);
        break;
    case TAlca::Base:
        setCursor(Qt::SizeVerCursor);
        break;
    case TAlca::Nenhuma:
        setCursor(Qt::SizeAllCursor);
        break;
    }
    QGraphicsObject::hoverMoveEvent(evento);
}

void TItemObjeto::mousePressEvent(QGraphicsSceneMouseEvent* evento)
{
    // A press on a handle is accepted without calling the base handler, so the item grabs the
    // mouse for resizing without starting a move or changing the selection; any other press moves
    // and selects as usual.
    m_alca = evento->button() == Qt::LeftButton ? AlcaEm(evento->pos()) : TAlca::Nenhuma;
    if (m_alca == TAlca::Nenhuma)
        return QGraphicsObject::mousePressEvent(evento);
    evento->accept();
}

void TItemObjeto::mouseMoveEvent(QGraphicsSceneMouseEvent* evento)
{
    if (m_alca == TAlca::Nenhuma)
        return QGraphicsObject::mouseMoveEvent(evento);
    prepareGeometryChange();
    // Direita resizes only the width, Base only the height and Canto both; sizes follow the
    // pointer in item coordinates through Encaixar and are never below 0.
    if (m_alca != TAlca::Base)
        m_tamanhoMm.setWidth(std::max(Encaixar(Mm(evento->pos().x()), m_grade), 0.0));
    if (m_alca != TAlca::Direita)
        m_tamanhoMm.setHeight(std::max(Encaixar(Mm(evento->pos().y()), m_grade), 0.0));
    update();
}

void TItemObjeto::mouseReleaseEvent(QGraphicsSceneMouseEvent* evento)
{
    if (m_alca == TAlca::Nenhuma)
        return QGraphicsObject::mouseReleaseEvent(evento);
    // The new size stays in m_tamanhoMm for RetanguloMm, and the scene commits it.
    m_alca = TAlca::Nenhuma;
    evento->accept();
}
