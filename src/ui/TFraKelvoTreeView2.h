#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class TField;

/// What a leaf of the tree carries: its key, the data fields' names and values and its
/// description.
class TDadosTreeViewItem
{
public:
    static constexpr const char* NomeClasse = "TDadosTreeViewItem";

    QVariant Id;
    QStringList NomesCampos;
    QVariantList ValoresCampos;
    QVariant Descricao;
};

/// A tree built from a dataset ordered by its grouping levels (one key field and one
/// description field per level); the last level's nodes are leaves carrying the row's data.
/// Optionally with tri-state check boxes and a "mark all" box below.
class TFraKelvoTreeView2 : public QWidget
{
    Q_OBJECT

public:
    /// Node states.
    enum : int { EstadoDesmarcado = 1, EstadoMarcado = 2, EstadoParcial = 3 };

    explicit TFraKelvoTreeView2(QWidget* parent = nullptr);
    ~TFraKelvoTreeView2() override;

    /// Stores the configuration and builds the tree; the fields all belong to one dataset,
    /// whose rows must come grouped by the levels in order. RecarregarDados reopens it first.
    void Configurar(bool CheckBoxes, bool ExpandirTodos, bool RecarregarDados,
        const QList<TField*>& CamposDados, const QList<TField*>& CamposDescricao,
        const QList<TField*>& FieldsExibicao_Id, bool ExibirPainelInferior);
    /// With check boxes, the data of every marked leaf; without, the selected node's data
    /// (when it is a leaf).
    QList<TDadosTreeViewItem> ItensSelecionados() const;
    /// Reopens the dataset, rebuilds the tree and selects again the node that was selected.
    void Recarregar();
    void MarcarTodos();
    void DesmarcarTodos();
    /// The value of the item's data field NomeCampo (any letter case); raises when none.
    QVariant ValorDadoItem(const TDadosTreeViewItem& Item, const QString& NomeCampo) const;

    /// A node's state (EstadoDesmarcado, EstadoMarcado, EstadoParcial); 0 without check boxes.
    int EstadoNo(const QTreeWidgetItem* No) const;
    /// The data of a leaf; nullptr for a grouping node.
    const TDadosTreeViewItem* DadosNo(const QTreeWidgetItem* No) const;
    bool CheckBoxes() const { return m_checkBoxes; }

    QTreeWidget* TreeView;
    QFrame* PnlInferior;
    QCheckBox* ChkMarcarTodos;

private:
    void Montar(bool RecarregarDados);
    void DefinirTodos(Qt::CheckState Estado);
    void AtualizarMarcarTodos();

    bool m_checkBoxes = false;
    bool m_expandirTodos = false;
    bool m_exibirPainelInferior = false;
    QList<TField*> m_camposDados;
    QList<TField*> m_camposDescricao;
    QList<TField*> m_camposId;
    std::vector<std::unique_ptr<TDadosTreeViewItem>> m_dados;
};
