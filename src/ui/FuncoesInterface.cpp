/*
 * Helpers that change widgets in place. AplicarEstado enables or disables one control and, for
 * edit boxes, recolours its Base and parks its focus policy in a dynamic property until it is
 * enabled again. Column fitting scales the visible columns in proportion to fill the viewport, and
 * an event filter parented to the grid plus a queued slot on modelReset re-run it.
 * MostrarParteJanela flushes cached layouts from the part up to its window before resizing.
 * DefinirEditavel and CaixaRotulada style and caption single boxes.
 */
#include "ui/FuncoesInterface.h"

#include "data/TDataSet.h"
#include "ui/DatasetModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// This dynamic property holds the focus policy, as an int, only while the control is disabled by
// AplicarEstado.
constexpr const char* PropriedadeFoco = "kelvora_focoOriginal";

bool EhCaixaDeEdicao(const QWidget* w)
{
    // Only these kinds of box are recoloured and taken out of the tab order; any other widget is
    // only enabled or disabled.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

void AplicarEstado(QWidget* w, bool habilitado)
{
    w->setEnabled(habilitado);
    if (!EhCaixaDeEdicao(w))
        return;
    QPalette paleta = w->palette();
    const QPalette padrao = QApplication::palette(w);
    const QColor cor = habilitado ? padrao.color(QPalette::Active, QPalette::Base)
                                  : padrao.color(QPalette::Active, QPalette::Button);
    // The colour is set in all three groups, otherwise the Disabled group would keep the style's
    // own disabled colour.
    for (const auto grupo : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        paleta.setColor(grupo, QPalette::Base, cor);
    w->setPalette(paleta);
    // Leave the tab order while disabled; come back with the policy the control had.
    if (!habilitado) {
        // Only the first disable records the policy, so a second disable does not overwrite it
        // with NoFocus.
        if (!w->property(PropriedadeFoco).isValid())
            w->setProperty(PropriedadeFoco, static_cast<int>(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
    } else if (w->property(PropriedadeFoco).isValid()) {
        w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->property(PropriedadeFoco).toInt()));
        // Clearing the property lets a later disable record the policy afresh.
        w->setProperty(PropriedadeFoco, QVariant());
    }
}

} // namespace

void HabilitarGrupo(QWidget* container, bool habilitado)
{
    if (!container)
        return;
    AplicarEstado(container, habilitado);
    // findChildren searches recursively, so nested containers and their controls change too.
    for (QWidget* filho : container->findChildren<QWidget*>())
        AplicarEstado(filho, habilitado);
}

void AjustarColunasGrade(QTableView* grade)
{
    if (!grade || !grade->model())
        return;
    QHeaderView* cabecalho = grade->horizontalHeader();
    const int colunas = grade->model()->columnCount();
    QList<int> visiveis;
    int usada = 0;
    for (int c = 0; c < colunas; ++c) {
        if (grade->isColumnHidden(c))
            continue;
        visiveis.append(c);
        usada += cabecalho->sectionSize(c);
    }
    // Hidden-only grids and zero total widths stop here, which also keeps the division below from
    // dividing by zero.
    if (visiveis.isEmpty() || usada <= 0)
        return;
    // Room for a vertical scroll bar unless there are rows enough to need one.
    const auto* modelo = qobject_cast<const DatasetModel*>(grade->model());
    const TDataSet* dts = modelo ? modelo->DataSet() : nullptr;
    const bool variasLinhas = dts && dts->Active() && dts->RecordCount() > 1;
    // A model other than DatasetModel keeps the reserve unless its scroll bar is already visible.
    const int reserva = variasLinhas || grade->verticalScrollBar()->isVisible()
        ? 0
        : grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    const int largura = grade->viewport()->width();
    const int livre = largura - usada - reserva;
    if (livre == 0)
        return;
    // Negative free space shrinks the columns by the same proportion.
    const int minimo = cabecalho->minimumSectionSize();
    for (int c : visiveis) {
        const int atual = cabecalho->sectionSize(c);
        // Each column grows by its share of the free width, truncated. With usada 300 and livre
        // 100, a 120 column becomes 160 and a 180 column becomes 240. Shrinking stops at the
        // header's minimum section size.
        cabecalho->resizeSection(c, qMax(minimo, atual + static_cast<int>(qint64(atual) * livre / usada)));
    }
    int novaUsada = 0;
    for (int c : visiveis)
        novaUsada += cabecalho->sectionSize(c);
    // Truncation and minimum clamps leave a rest. With three columns of 100 and livre 100, each
    // grows by 33, and the first takes the remaining 1.
    const int resto = largura - novaUsada - reserva;
    if (resto != 0)
        cabecalho->resizeSection(
            visiveis.first(), qMax(minimo, cabecalho->sectionSize(visiveis.first()) + resto));
}

namespace {

/// Fits the grid's columns again when the grid is resized.
class TAjusteColunasGrade : public QObject
{
public:
    explicit TAjusteColunasGrade(QTableView* grade) : QObject(grade) { grade->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize)
            AjustarColunasGrade(static_cast<QTableView*>(objeto));
        // The resize is passed on, not consumed.
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

void ManterColunasGradeAjustadas(QTableView* grade)
{
    if (!grade || !grade->model())
        return;
    new TAjusteColunasGrade(grade);
    // Queued: the grid gives its columns their own widths back after a reload, queued too.
    QObject::connect(grade->model(), &QAbstractItemModel::modelReset, grade, [grade] {
        QMetaObject::invokeMethod(
            grade, [grade] { AjustarColunasGrade(grade); }, Qt::QueuedConnection);
    });
    // The first fit happens at once, for the rows already loaded.
    AjustarColunasGrade(grade);
}

void MostrarParteJanela(QWidget* parte, bool visivel, int altura)
{
    parte->setVisible(visivel);
    QWidget* janela = parte->window();
    // Every layout between the part and its window holds hints cached with the part's old
    // visibility.
    for (QWidget* w = parte->parentWidget(); w && w != janela; w = w->parentWidget()) {
        if (w->layout())
            w->layout()->invalidate();
        w->updateGeometry();
    }
    if (QLayout* raiz = janela->layout()) {
        raiz->invalidate();
        // activate applies the layout now, even before the window's first show.
        raiz->activate();
    }
    // A negative altura takes the size hint's height; the width is always kept.
    janela->resize(janela->width(), altura >= 0 ? altura : janela->sizeHint().height());
}

void DefinirEditavel(QWidget* controle, bool editavel)
{
    if (auto* edit = qobject_cast<QLineEdit*>(controle))
        edit->setReadOnly(!editavel);
    else if (auto* caixa = qobject_cast<QAbstractSpinBox*>(controle))
        caixa->setReadOnly(!editavel);
    // An editable box always gets StrongFocus, whatever policy it had before.
    controle->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
    // From the application's palette: the box's own one already holds the last colour set.
    const QPalette padrao = QApplication::palette(controle);
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::Base, padrao.color(editavel ? QPalette::Base : QPalette::Button));
    controle->setPalette(paleta);
    controle->setAutoFillBackground(true);
}

QWidget* CaixaRotulada(const QString& Texto, QWidget* Controle, QWidget* Pai)
{
    auto* caixa = new QWidget(Pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* rotulo = new QLabel(Texto, caixa);
    // The buddy lets a mnemonic in the caption move the focus to the control. addWidget moves the
    // control into the new box.
    rotulo->setBuddy(Controle);
    layout->addWidget(rotulo);
    layout->addWidget(Controle);
    return caixa;
}
