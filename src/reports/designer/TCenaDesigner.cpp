/*
 * Mirrors the document's template as canvas items, and rebuilds all of them whenever the document
 * emits ModeloAlterado, keeping the selection by band and object index. Items change only their
 * own position, size or pending height. On mouse release, ConfirmarArrastes collects those results
 * and sends them to the document as one undo step, and the rebuild that follows replaces every
 * item. Arrow keys, double clicks and clicks in insertion mode are likewise turned into document
 * calls or into the EdicaoPedida and InsercaoPedida signals.
 */
#include "reports/designer/TCenaDesigner.h"

#include "reports/designer/Alinhamento.h"
#include "reports/designer/ItensCena.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <algorithm>

using namespace EscalaDesigner;

namespace {
constexpr double EspacoEntreBandas = 10; // px
}

TCenaDesigner::TCenaDesigner(TDocumentoDesigner* documento, QObject* parent)
    : QGraphicsScene(parent), m_documento(documento)
{
    setBackgroundBrush(QColor(0xa0, 0xa8, 0xb0));
    connect(documento, &TDocumentoDesigner::ModeloAlterado, this, &TCenaDesigner::Reconstruir);
    Reconstruir();
}

void TCenaDesigner::DefinirGrade(double mm)
{
    m_grade = mm;
    Reconstruir();
}

void TCenaDesigner::Reconstruir()
{
    // Selection survives by position in the template; an undone insertion simply drops it.
    const QList<TRefObjeto> selecionados = Selecionados();
    const int banda = BandaSelecionada();
    // Signals are blocked while items are deleted and reselected, so listeners get a single
    // selectionChanged at the end instead of one during the rebuild; the blocking state the scene
    // had before is then put back.
    const bool bloqueado = signalsBlocked();
    blockSignals(true);
    clear();
    m_bandas.clear();
    m_objetos.clear();
    const TModeloRelatorio& modelo = m_documento->Modelo();
    // Each band's origin lies below its caption strip, and each band moves the next one down by
    // its height plus the caption plus 10 px. Example: bands of 15 and 10 mm start at y 16 and at
    // 16 + 56.7 + 16 + 10 = 98.7.
    double y = AlturaTitulo;
    for (int b = 0; b < modelo.Bandas.size(); ++b) {
        const TBandaModelo& dados = modelo.Bandas[b];
        auto* item = new TItemBanda(b, dados, modelo.LarguraUtil(), m_grade);
        item->setPos(0, y);
        addItem(item);
        m_bandas.append(item);
        for (int o = 0; o < dados.Objetos.size(); ++o) {
            auto* objeto = new TItemObjeto({ b, o }, dados.Objetos[o], m_grade);
            objeto->setParentItem(item);
            m_objetos.append(objeto);
        }
        y += Px(dados.Altura) + AlturaTitulo + EspacoEntreBandas;
    }
    // The scene is at least 50 mm tall, with a 20 px margin on every side.
    setSceneRect(QRectF(-20, -20, Px(modelo.LarguraUtil()) + 40, std::max(y, Px(50)) + 40));
    Selecionar(selecionados);
    // A band is reselected only when no object was selected, matching BandaSelecionada, which
    // reports -1 while objects are selected.
    if (selecionados.isEmpty())
        SelecionarBanda(banda);
    blockSignals(bloqueado);
    emit selectionChanged();
}

QList<TRefObjeto> TCenaDesigner::Selecionados() const
{
    QList<TRefObjeto> refs;
    for (TItemObjeto* item : m_objetos)
        if (item->isSelected())
            refs.append(item->Ref());
    return refs;
}

int TCenaDesigner::BandaSelecionada() const
{
    if (!Selecionados().isEmpty())
        return -1;
    for (TItemBanda* item : m_bandas)
        if (item->isSelected())
            return item->Indice();
    return -1;
}

void TCenaDesigner::Selecionar(const QList<TRefObjeto>& refs)
{
    clearSelection();
    for (const TRefObjeto& ref : refs)
        if (TItemObjeto* item = ItemObjeto(ref))
            item->setSelected(true);
}

void TCenaDesigner::SelecionarBanda(int banda)
{
    clearSelection();
    if (TItemBanda* item = ItemBanda(banda))
        item->setSelected(true);
}

TItemObjeto* TCenaDesigner::ItemObjeto(TRefObjeto ref) const
{
    for (TItemObjeto* item : m_objetos)
        if (item->Ref() == ref)
            return item;
    return nullptr;
}

TItemBanda* TCenaDesigner::ItemBanda(int banda) const
{
    return banda >= 0 && banda < m_bandas.size() ? m_bandas[banda] : nullptr;
}

QPointF TCenaDesigner::OrigemBanda(int banda) const
{
    TItemBanda* item = ItemBanda(banda);
    return item ? item->pos() : QPointF();
}

int TCenaDesigner::BandaEm(const QPointF& ponto) const
{
    for (TItemBanda* item : m_bandas)
        if (item->sceneBoundingRect().contains(ponto))
            return item->Indice();
    return -1;
}

void TCenaDesigner::mouseReleaseEvent(QGraphicsSceneMouseEvent* evento)
{
    // The base handler runs first so items finish their own release before their results are read.
    QGraphicsScene::mouseReleaseEvent(evento);
    ConfirmarArrastes();
}

void TCenaDesigner::ConfirmarArrastes()
{
    // Only the first band with a pending height is committed, and then the method returns, because
    // AlterarBanda rebuilds the scene and deletes every item these lists point to.
    for (TItemBanda* item : m_bandas) {
        if (item->AlturaPendente() < 0)
            continue;
        TBandaModelo banda = m_documento->Modelo().Bandas[item->Indice()];
        banda.Altura = item->AlturaPendente();
        m_documento->AlterarBanda(item->Indice(), banda); // rebuilds the scene
        return;
    }
    QList<TRefObjeto> refs;
    QList<QRectF> retangulos;
    bool redimensionou = false;
    for (TItemObjeto* item : m_objetos) {
        const QRectF r = item->RetanguloMm();
        // Objects whose rectangle matches the template are skipped; if any one object was resized,
        // the whole step is labelled Redimensionar, otherwise Mover.
        if (r == item->RetanguloOriginal())
            continue;
        redimensionou = redimensionou || r.size() != item->RetanguloOriginal().size();
        refs.append(item->Ref());
        retangulos.append(r);
    }
    if (!refs.isEmpty())
        m_documento->DefinirGeometria(
            refs, retangulos, redimensionou ? QStringLiteral("Redimensionar") : QStringLiteral("Mover"));
}

void TCenaDesigner::keyPressEvent(QKeyEvent* evento)
{
    const QList<TRefObjeto> refs = Selecionados();
    QPointF passo;
    switch (evento->key()) {
    case Qt::Key_Left:
        passo = { -1, 0 };
        break;
    case Qt::Key_Right:
        passo = { 1, 0 };
        break;
    case Qt::Key_Up:
        passo = { 0, -1 };
        break;
    case Qt::Key_Down:
        passo = { 0, 1 };
        break;
    default:
        return QGraphicsScene::keyPressEvent(evento);
    }
    if (refs.isEmpty())
        return QGraphicsScene::keyPressEvent(evento);
    // A step is one grid unit in mm, or 1 mm when there is no grid, and Shift resizes instead of
    // moving. Values come from the document, not from the items, and are clamped at 0: with a 2.5
    // mm grid, Left takes X from 10 to 7.5, and from 1 to 0.
    passo *= m_grade > 0 ? m_grade : 1.0;
    const bool redimensionar = evento->modifiers() & Qt::ShiftModifier;
    QList<QRectF> retangulos;
    for (const TRefObjeto& ref : refs) {
        const TObjetoModelo& o = m_documento->Objeto(ref);
        QRectF r(o.X, o.Y, o.Largura, o.Altura);
        if (redimensionar)
            r.setSize(QSizeF(std::max(0.0, r.width() + passo.x()), std::max(0.0, r.height() + passo.y())));
        else
            r.moveTopLeft(QPointF(std::max(0.0, r.x() + passo.x()), std::max(0.0, r.y() + passo.y())));
        retangulos.append(r);
    }
    m_documento->DefinirGeometria(
        refs, retangulos, redimensionar ? QStringLiteral("Redimensionar") : QStringLiteral("Mover"));
    evento->accept();
}

void TCenaDesigner::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento)
{
    // items() lists the topmost item first, so the first object item under the pointer is the one
    // edited; clicks elsewhere go to the base class.
    for (QGraphicsItem* item : items(evento->scenePos())) {
        if (auto* objeto = dynamic_cast<TItemObjeto*>(item)) {
            const TRefObjeto ref = objeto->Ref();
            Selecionar({ ref });
            emit EdicaoPedida(ref);
            evento->accept();
            return;
        }
    }
    QGraphicsScene::mouseDoubleClickEvent(evento);
}

void TCenaDesigner::mousePressEvent(QGraphicsSceneMouseEvent* evento)
{
    // Insertion works once per mode: a left click on a band clears the mode and emits
    // InsercaoPedida with the point in band millimetres, snapped and clamped at 0. The scene does
    // not add the object itself, and a click outside every band leaves the mode set.
    const int banda = m_insercao && evento->button() == Qt::LeftButton ? BandaEm(evento->scenePos()) : -1;
    if (banda < 0)
        return QGraphicsScene::mousePressEvent(evento);
    const TTipoObjeto tipo = *m_insercao;
    m_insercao.reset();
    const QPointF local = evento->scenePos() - OrigemBanda(banda);
    const QPointF mm(
        std::max(0.0, Encaixar(Mm(local.x()), m_grade)), std::max(0.0, Encaixar(Mm(local.y()), m_grade)));
    evento->accept();
    emit InsercaoPedida(tipo, banda, mm);
}
