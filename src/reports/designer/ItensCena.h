#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QGraphicsObject>

/// Scene units are screen pixels at 96 dpi; the template is in millimetres.
namespace EscalaDesigner {
constexpr double PxPorMm = 96.0 / 25.4;
/// Height of the caption strip drawn above each band.
constexpr double AlturaTitulo = 16;
constexpr double TamanhoAlca = 7;
inline double Px(double mm)
{
    return mm * PxPorMm;
}
inline double Mm(double px)
{
    return px / PxPorMm;
}
} // namespace EscalaDesigner

QString TituloBanda(const TBandaModelo& banda);

/// A band on the canvas: its caption strip and its area. Its bottom edge is dragged to
/// change the height; the new height waits in AlturaPendente until the scene commits it.
class TItemBanda : public QGraphicsObject
{
    Q_OBJECT

public:
    TItemBanda(int indice, const TBandaModelo& banda, double larguraMm, double grade);

    int Indice() const { return m_indice; }
    /// The height dragged to (mm), or a negative number when nothing was dragged.
    double AlturaPendente() const { return m_alturaPendente; }
    double AlturaMm() const { return m_alturaMm; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* opcao, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* evento) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;

private:
    bool NaBorda(const QPointF& ponto) const;

    int m_indice;
    QString m_titulo;
    double m_larguraMm;
    double m_alturaMm;
    double m_grade;
    bool m_arrastando = false;
    double m_alturaPendente = -1;
};

/// An object on the canvas, a child of its band's item. Moves snap to the grid; the handles
/// at the right, the bottom and the corner resize it.
class TItemObjeto : public QGraphicsObject
{
    Q_OBJECT

public:
    TItemObjeto(TRefObjeto ref, const TObjetoModelo& objeto, double grade);

    TRefObjeto Ref() const { return m_ref; }
    /// Where the item stands now, in millimetres from the band's corner.
    QRectF RetanguloMm() const;
    /// The template's rectangle when the item was built.
    QRectF RetanguloOriginal() const { return m_original; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* opcao, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange mudanca, const QVariant& valor) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* evento) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;

private:
    enum class TAlca { Nenhuma, Direita, Base, Canto };
    TAlca AlcaEm(const QPointF& ponto) const;
    void PintarConteudo(QPainter& painter, const QRectF& r) const;

    TRefObjeto m_ref;
    TObjetoModelo m_objeto;
    double m_grade;
    QRectF m_original;
    QSizeF m_tamanhoMm;
    TAlca m_alca = TAlca::Nenhuma;
};
