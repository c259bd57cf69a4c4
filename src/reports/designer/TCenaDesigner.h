#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QGraphicsScene>

#include <optional>

class TItemBanda;
class TItemObjeto;

/// The page on the canvas: the bands one below the other with their objects. It is rebuilt
/// from the template whenever the template changes; what the mouse moved or resized becomes
/// one undo step when the button is released.
class TCenaDesigner : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit TCenaDesigner(TDocumentoDesigner* documento, QObject* parent = nullptr);

    /// Grid step in millimetres (0: no snapping).
    double Grade() const { return m_grade; }
    void DefinirGrade(double mm);

    /// The selected objects in template order.
    QList<TRefObjeto> Selecionados() const;
    /// The selected band, or -1 (also -1 when objects are selected).
    int BandaSelecionada() const;
    void Selecionar(const QList<TRefObjeto>& refs);
    void SelecionarBanda(int banda);
    /// The band at a scene point (its caption or area), or -1.
    int BandaEm(const QPointF& ponto) const;
    TItemObjeto* ItemObjeto(TRefObjeto ref) const;
    TItemBanda* ItemBanda(int banda) const;
    /// Top-left corner of a band's area in scene coordinates.
    QPointF OrigemBanda(int banda) const;

    void Reconstruir();

    /// The next click on a band places a new object of this kind there (nullopt: none).
    void DefinirInsercao(std::optional<TTipoObjeto> tipo) { m_insercao = tipo; }
    std::optional<TTipoObjeto> Insercao() const { return m_insercao; }

signals:
    /// An object was double-clicked: the window opens its text for editing.
    void EdicaoPedida(TRefObjeto ref);
    /// A band was clicked while an insertion was pending: the kind, the band and the point
    /// in millimetres from its corner, snapped to the grid.
    void InsercaoPedida(TTipoObjeto tipo, int banda, const QPointF& mm);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;
    /// Arrow keys move the selected objects one grid step (1 mm without a grid); with Shift
    /// they resize them.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ConfirmarArrastes();

    TDocumentoDesigner* m_documento;
    double m_grade = 1.0;
    std::optional<TTipoObjeto> m_insercao;
    QList<TItemBanda*> m_bandas;
    QList<TItemObjeto*> m_objetos;
};
