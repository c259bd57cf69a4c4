#pragma once

#include "data/TDataLink.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;
class TDataSet;
class TDataSource;
class TField;

/// One column of a grid that lists its own columns: the field shown and its title (empty:
/// the field's display label).
struct TColunaGrade
{
    QString Campo;
    QString Titulo;
};

/// Shows a dataset in a QTableView: one column per visible field, titled with its
/// display label, each cell in its display format and alignment. The model follows the
/// dataset through its data source and never changes it, except through IrParaLinha.
class DatasetModel : public QAbstractTableModel, public TDataLink
{
    Q_OBJECT

public:
    /// Header role giving the name of the field a column shows (also through proxy models).
    static constexpr int PapelNomeCampo = Qt::UserRole + 1;

    explicit DatasetModel(QObject* parent = nullptr);
    explicit DatasetModel(TDataSource* fonte, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    /// The field shown in a column, or nullptr.
    TField* CampoDaColuna(int coluna) const;
    /// The column that shows a field, or -1.
    int ColunaDoCampo(const TField* campo) const;
    /// The dataset's current row as a model row (-1 when there is none).
    int LinhaAtual() const;
    /// Moves the dataset to a model row (when the user picks a row in the view).
    void IrParaLinha(int linha);
    /// Shows these fields, in this order, whether visible or not, instead of every visible
    /// field: grids on one dataset may each show other columns. Empty: back to every visible
    /// field. Names the dataset does not have are left out.
    void DefinirColunas(const QList<TColunaGrade>& Colunas);

Q_SIGNALS:
    /// The dataset's current row changed (scroll, insert, delete, reload).
    void LinhaAtualMudou(int linha);

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(TField* campo) override;
    void EditingChanged() override;
    void LayoutChanged() override;

private:
    void Recarregar();
    QList<TField*> m_colunas;
    QStringList m_titulos; // a column's own title; empty: its field's label
    QList<TColunaGrade> m_colunasDefinidas;
    int m_linhas = 0;
};

/// Keeps a grid's selected row and its dataset's current row together, both ways.
void LigarGradeAoDataset(QTableView* Grade, DatasetModel* Modelo);

/// The read-only grid of the register windows: one line per record following the dataset's
/// current row, whole-row selection, no row numbers, no wrapped cells, each column as wide
/// as its field's display width (at least its title) and the last one filling the rest.
QTableView* CriarGradeDados(TDataSource* Fonte, QWidget* Pai);
