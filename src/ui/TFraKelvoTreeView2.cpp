/*
 * Builds a one-column tree from the rows of a dataset grouped by levels, each level having a key
 * field and a description field: a node is added whenever a level's key changes, and only
 * last-level nodes carry data. That data lives in m_dados, and each leaf holds a raw pointer to
 * its entry under PapelDados, so Montar clears both together. With check boxes on, Qt's
 * auto-tristate derives parent states, a proxy style draws the indicators from shared images, and
 * ChkMarcarTodos both mirrors the node states and drives MarcarTodos and DesmarcarTodos.
 */
#include "ui/TFraKelvoTreeView2.h"

#include "data/TDataSet.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <optional>

namespace {

// Pixels each level is indented.
constexpr int Recuo = 19;
// Item data role holding a leaf's TDadosTreeViewItem pointer as a quintptr; grouping nodes leave
// it unset.
constexpr int PapelDados = Qt::UserRole + 1;

/// Draws the nodes' check boxes with the shared state images.
class TEstiloCheckArvore : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
        const QWidget* widget) const override
    {
        // Only the item check indicator is replaced; everything else falls back to the base style.
        if (elemento != PE_IndicatorItemViewItemCheck) {
            QProxyStyle::drawPrimitive(elemento, opcao, pintor, widget);
            return;
        }
        int imagem = ImagemCheckTreeView::Desmarcado;
        // State_On wins over State_NoChange; a box with neither flag draws unchecked.
        if (opcao->state & State_On)
            imagem = ImagemCheckTreeView::Marcado;
        else if (opcao->state & State_NoChange)
            imagem = ImagemCheckTreeView::Parcial;
        IconeImagem(TListaImagem::imlCheckTreeView, imagem).paint(pintor, opcao->rect);
    }
};

} // namespace

TFraKelvoTreeView2::TFraKelvoTreeView2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraKelvoTreeView2"));
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setIndentation(Recuo);
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    // setStyle does not take ownership, so the style is parented to the tree and deleted with it.
    auto* estilo = new TEstiloCheckArvore;
    estilo->setParent(TreeView);
    TreeView->setStyle(estilo);

    PnlInferior = new QFrame(this);
    PnlInferior->setObjectName(QStringLiteral("PnlInferior"));
    ChkMarcarTodos = new QCheckBox(QStringLiteral("Marcar / Desmarcar todos"), PnlInferior);
    ChkMarcarTodos->setObjectName(QStringLiteral("ChkMarcarTodos"));
    // This initial state triggers nothing, as the connection below comes later;
    // AtualizarMarcarTodos then sets it from the nodes.
    ChkMarcarTodos->setChecked(true);
    auto* layoutInferior = new QHBoxLayout(PnlInferior);
    layoutInferior->setContentsMargins(4, 2, 4, 2);
    layoutInferior->addWidget(ChkMarcarTodos);
    layoutInferior->addStretch(1);
    PnlInferior->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView, 1);
    layout->addWidget(PnlInferior);

    // Any item change, including a state Qt derives for a parent, recomputes the mark-all box.
    connect(TreeView, &QTreeWidget::itemChanged, this, [this] { AtualizarMarcarTodos(); });
    // Checked marks every node, unchecked clears them, and a partially checked state does nothing.
    connect(ChkMarcarTodos, &QCheckBox::stateChanged, this, [this](int estado) {
        ExecutarProtegido(this, [this, estado] {
            if (estado == Qt::Checked)
                MarcarTodos();
            else if (estado == Qt::Unchecked)
                DesmarcarTodos();
        });
    });
}

TFraKelvoTreeView2::~TFraKelvoTreeView2() = default;

void TFraKelvoTreeView2::Configurar(bool CheckBoxes, bool ExpandirTodos, bool RecarregarDados,
    const QList<TField*>& CamposDados, const QList<TField*>& CamposDescricao,
    const QList<TField*>& FieldsExibicao_Id, bool ExibirPainelInferior)
{
    // Stored so Montar, also called by Recarregar, can rebuild with the same fields.
    m_checkBoxes = CheckBoxes;
    m_expandirTodos = ExpandirTodos;
    m_camposDados = CamposDados;
    m_camposDescricao = CamposDescricao;
    m_camposId = FieldsExibicao_Id;
    m_exibirPainelInferior = ExibirPainelInferior;
    Montar(RecarregarDados);
}

void TFraKelvoTreeView2::Montar(bool RecarregarDados)
{
    const QString classe = QString::fromLatin1(metaObject()->className());
    // Both checks raise before the tree is touched, leaving the current tree in place.
    if (m_camposId.isEmpty())
        throw EKelvora(classe
            + QStringLiteral(":Para a montagem do TreeView se faz necessário pelo menos a "
                             "existência de um campo(FieldsExibicao_Id)."));
    if (m_camposId.size() != m_camposDescricao.size())
        throw EKelvora(classe
            + QStringLiteral(":O arrays de campos ID e de DESCRIÇÃO usados para a montagem "
                             "do TreeView devem possuir o mesmo tamanho."));
    TreeView->hide();
    {
        // Signals are blocked so clearing does not fire itemChanged per node; the items go before
        // m_dados, so no item outlives the data its pointer refers to.
        const QSignalBlocker bloqueio(TreeView);
        TreeView->clear();
        m_dados.clear();
    }
    PnlInferior->setVisible(m_checkBoxes && m_exibirPainelInferior);
    // The dataset is taken from the last key field, and all fields are read from its current row.
    TDataSet* dts = m_camposId.last()->DataSet();
    if (RecarregarDados) {
        dts->Close();
        dts->Open();
    }

    const auto niveis = static_cast<int>(m_camposId.size());
    // chaves holds the last key seen at each level and nos the node made for it; a level's node is
    // the parent for the next level.
    std::vector<std::optional<QString>> chaves(static_cast<size_t>(niveis));
    std::vector<QTreeWidgetItem*> nos(static_cast<size_t>(niveis), nullptr);
    // Auto-tristate lets Qt derive each parent's state from its children.
    const Qt::ItemFlags flags = m_checkBoxes
        ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate
        : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    {
        const QSignalBlocker bloqueio(TreeView);
        TControlesDesligados controles(*dts);
        for (dts->First(); !dts->Eof(); dts->Next()) {
            for (int nivel = 0; nivel < niveis; ++nivel) {
                const auto n = static_cast<size_t>(nivel);
                const QString chave = m_camposId.at(nivel)->AsString();
                // An unchanged key reuses the existing node; an empty key makes none, and a deeper
                // level then hangs under whatever nos holds for the level above, or at top level
                // when that is null.
                if (chave.isEmpty() || (chaves[n] && *chaves[n] == chave))
                    continue;
                // A new key resets its level and every deeper one, so deeper nodes restart under
                // the new parent even when their keys repeat. Example with rows (A,1), (A,2),
                // (B,1): A and 1 come first, 2 joins A, then B resets level 1 and a new 1 is made
                // under B.
                for (size_t abaixo = n; abaixo < chaves.size(); ++abaixo) {
                    chaves[abaixo].reset();
                    nos[abaixo] = nullptr;
                }
                QTreeWidgetItem* pai = nivel > 0 ? nos[n - 1] : nullptr;
                auto* no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(TreeView);
                no->setText(0, m_camposDescricao.at(nivel)->AsString());
                no->setFlags(flags);
                // Only leaves get data: the key, each data field's name and value, and the
                // description, all read from the current row.
                if (nivel == niveis - 1) {
                    auto dados = std::make_unique<TDadosTreeViewItem>();
                    dados->Id = m_camposId.at(nivel)->Value();
                    for (const TField* campo : std::as_const(m_camposDados)) {
                        dados->NomesCampos.append(campo->FieldName());
                        dados->ValoresCampos.append(campo->Value());
                    }
                    dados->Descricao = m_camposDescricao.at(nivel)->Value();
                    // The raw pointer stays valid because the heap object is kept by the
                    // unique_ptr moved into m_dados until the next Montar.
                    no->setData(0, PapelDados, QVariant::fromValue(reinterpret_cast<quintptr>(dados.get())));
                    m_dados.push_back(std::move(dados));
                }
                // Setting a state is what makes the item show a check box.
                if (m_checkBoxes)
                    no->setCheckState(0, Qt::Unchecked);
                chaves[n] = chave;
                nos[n] = no;
            }
        }
    }
    if (m_expandirTodos) {
        TreeView->expandAll();
        if (TreeView->topLevelItemCount() > 0)
            TreeView->scrollToItem(TreeView->topLevelItem(0));
    }
    // Run once here because itemChanged was blocked during the build.
    AtualizarMarcarTodos();
    TreeView->show();
}

const TDadosTreeViewItem* TFraKelvoTreeView2::DadosNo(const QTreeWidgetItem* No) const
{
    if (!No)
        return nullptr;
    // A grouping node has no PapelDados value, which converts to 0, so this yields nullptr.
    return reinterpret_cast<const TDadosTreeViewItem*>(No->data(0, PapelDados).value<quintptr>());
}

int TFraKelvoTreeView2::EstadoNo(const QTreeWidgetItem* No) const
{
    if (!m_checkBoxes || !No)
        return 0;
    switch (No->checkState(0)) {
    case Qt::Checked:
        return EstadoMarcado;
    case Qt::PartiallyChecked:
        return EstadoParcial;
    default:
        return EstadoDesmarcado;
    }
}

QList<TDadosTreeViewItem> TFraKelvoTreeView2::ItensSelecionados() const
{
    QList<TDadosTreeViewItem> itens;
    if (m_checkBoxes) {
        // Walks every node in pre-order; DadosNo skips grouping nodes, and only marked leaves are
        // copied.
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
            const TDadosTreeViewItem* dados = DadosNo(*it);
            if (dados && EstadoNo(*it) == EstadoMarcado)
                itens.append(*dados);
        }
    } else if (const TDadosTreeViewItem* dados = DadosNo(TreeView->currentItem())) {
        itens.append(*dados);
    }
    return itens;
}

void TFraKelvoTreeView2::Recarregar()
{
    const QTreeWidgetItem* atual = TreeView->currentItem();
    const TDadosTreeViewItem* dadosAtual = DadosNo(atual);
    // A leaf is found again by its Id, any other node by its position in the pre-order walk: a
    // grouping node third in the walk is looked up as the third node after the rebuild.
    const std::optional<QVariant> chave = dadosAtual ? std::optional(dadosAtual->Id) : std::nullopt;
    int posicao = -1;
    if (atual) {
        int i = 0;
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it, ++i)
            if (*it == atual)
                posicao = i;
    }

    Montar(true);

    QTreeWidgetItem* escolhido = nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(TreeView); *it && !escolhido; ++it, ++i) {
        const TDadosTreeViewItem* dados = DadosNo(*it);
        // When an Id was kept, only a leaf with that Id matches; if none is left, nothing is
        // chosen by position.
        if (chave ? dados && dados->Id == *chave : i == posicao)
            escolhido = *it;
    }
    // The first top node is picked only when nothing was current before.
    if (!escolhido && !atual && TreeView->topLevelItemCount() > 0)
        escolhido = TreeView->topLevelItem(0);
    if (escolhido) {
        TreeView->setCurrentItem(escolhido);
        TreeView->scrollToItem(escolhido);
    }
    TreeView->setFocus();
    TreeView->viewport()->update();
}

void TFraKelvoTreeView2::DefinirTodos(Qt::CheckState Estado)
{
    {
        // Blocked so itemChanged does not recompute the mark-all box for every node; that is done
        // once afterwards.
        const QSignalBlocker bloqueio(TreeView);
        // Setting a top node sets its whole branch.
        for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
            TreeView->topLevelItem(i)->setCheckState(0, Estado);
    }
    AtualizarMarcarTodos();
}

void TFraKelvoTreeView2::MarcarTodos()
{
    // Raises before changing anything when the tree was built without check boxes.
    if (!m_checkBoxes)
        throw EKelvora(QStringLiteral("TreeView montando para não exibir checkbox, logo a procedure "
                                      "MarcarTodos não pode ser executada."));
    DefinirTodos(Qt::Checked);
}

void TFraKelvoTreeView2::DesmarcarTodos()
{
    if (!m_checkBoxes)
        throw EKelvora(QStringLiteral("TreeView montando para não exibir checkbox, logo a procedure "
                                      "DesmarcarTodos não pode ser executada."));
    DefinirTodos(Qt::Unchecked);
}

void TFraKelvoTreeView2::AtualizarMarcarTodos()
{
    if (!m_checkBoxes)
        return;
    int nos = 0;
    int desmarcados = 0;
    // Counts every node, grouping ones included, and partial nodes do not count as unchecked.
    // Example: 5 nodes with 2 unchecked make the box partial; 0 unchecked ticks it; 5 unchecked,
    // or an empty tree, clears it.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it, ++nos)
        desmarcados += EstadoNo(*it) == EstadoDesmarcado ? 1 : 0;
    // Blocked so setting the box does not fire stateChanged and mark or clear the whole tree.
    const QSignalBlocker bloqueio(ChkMarcarTodos);
    if (desmarcados > 0 && desmarcados < nos) {
        ChkMarcarTodos->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Ticked when every node is marked, clear when none is; a click then goes straight to
    // the other one.
    ChkMarcarTodos->setTristate(false);
    ChkMarcarTodos->setChecked(nos > 0 && desmarcados == 0);
}

QVariant TFraKelvoTreeView2::ValorDadoItem(const TDadosTreeViewItem& Item, const QString& NomeCampo) const
{
    // Names are compared upper-cased, so "codigo" finds "CODIGO"; the first match wins, and a
    // missing value at that index gives an invalid QVariant.
    for (int i = 0; i < Item.NomesCampos.size(); ++i)
        if (Item.NomesCampos.at(i).toUpper() == NomeCampo.toUpper())
            return Item.ValoresCampos.value(i);
    // Reached only when no name matches.
    throw EKelvora(QString::fromLatin1(TDadosTreeViewItem::NomeClasse)
        + QStringLiteral(": Não há dado complementar no item do TreeView com o nome \"") + NomeCampo
        + QStringLiteral("\"."));
}
