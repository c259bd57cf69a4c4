#pragma once

#include "data/TLista.h"

#include <QIdentityProxyModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QTimer>

class DatasetModel;
class TDataSet;
class TField;
class TKelvoDbGrid;

/// The grid's model as TKelvoDbGrid shows it: the dataset's columns, preceded by the mark
/// column when marking is on, and the sort mark as the decoration of the sorted title.
class TModeloGradeKelvo : public QIdentityProxyModel
{
    Q_OBJECT

public:
    TModeloGradeKelvo(TKelvoDbGrid* companheiro, QObject* parent);

    /// Shows or hides the mark column (column 0).
    void DefinirColunaMarcacao(bool exibir);
    bool ColunaMarcacao() const { return m_deslocamento > 0; }
    /// The source column of a grid column (-1 for the mark column or outside).
    int ColunaOrigem(int coluna) const;
    /// The grid column of a source column.
    int ColunaGrade(int colunaOrigem) const { return colunaOrigem + m_deslocamento; }
    /// Repaints the mark column, or the titles.
    void AtualizarMarcas();
    void AtualizarTitulos();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    QPointer<TKelvoDbGrid> m_companheiro;
    int m_deslocamento = 0;
};

/// A companion attached to a dataset grid (a QTableView showing a DatasetModel) that adds,
/// without replacing the grid: sorting by a click on a column title (again on the same
/// title reverses it, the title shows the sort mark), incremental search by typing in the
/// sorted column, and a check-box column that marks rows by their key. Whatever the grid
/// was connected to keeps working. The companion is owned by the grid.
/// The first AtivarOrdenacao or AtivarMarcacao puts TModeloGradeKelvo between the grid and
/// its DatasetModel (the dataset still follows the chosen row); the grid gets a new selection
/// model then, so whoever listens to it connects afterwards.
class TKelvoDbGrid : public QObject
{
    Q_OBJECT

public:
    /// Attaches to a grid; its model must be a DatasetModel (or is set to one later).
    explicit TKelvoDbGrid(QTableView* Grade);
    ~TKelvoDbGrid() override;

    /// Sorting by title clicks and incremental search; on: editing off, and the first
    /// data column sorted ascending.
    void AtivarOrdenacao(bool Ativar);
    /// The mark column (first, 20 pixels) with rows identified by CampoChave; reopening
    /// the key's dataset empties the marks in every case.
    void AtivarMarcacao(TField* CampoChave, bool Ativar);
    /// The current row's key is marked.
    bool RegistroMarcado() const;
    void MarcarTodos();
    void DesmarcarTodos();

    QTableView* Grade() const { return m_grade; }
    bool Ordenacao() const { return m_ordenacao; }
    bool Marcacao() const { return m_marcacao; }
    TField* CampoChave() const;
    /// Key as text -> Boolean.
    const TLista& Marcas() const { return m_marcas; }
    /// Whether the row (0-based, as the grid shows it) is marked.
    bool LinhaMarcada(int Linha) const;
    /// The grid column of the sort column; -1 when there is none.
    int ColunaOrdenacao() const;
    bool Decrescente() const { return m_decrescente; }
    /// The sort mark shown on the sort column's title (ImagemOrdenacao); -1 when none.
    int ImagemOrdenacaoAtual() const;
    QString TextoPesquisa() const { return m_textoPesquisa; }
    const QTimer* TimerPesquisa() const { return m_timerPesquisa; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    DatasetModel* ModeloDados() const;
    TDataSet* DataSetGrade() const;
    /// Puts our model between the grid and its DatasetModel (once).
    void GarantirModelo();
    void AjustarColunaMarcacao();
    void CliqueTitulo(int Coluna);
    void CliqueCelula(const QModelIndex& Indice);
    void AlternarMarca(int Linha);
    void DefinirTodos(bool Valor);
    void Pesquisar(const QString& Caractere);
    void NovoRegistro(TDataSet& DataSet);
    void LigarAbertura(TDataSet* DataSet);
    void LigarInsercao(TDataSet* DataSet);
    void DesligarEventos();
    TField* CampoOrdenacao() const;
    QString TextoChave(int Linha) const;

    QPointer<QTableView> m_grade;
    QPointer<TModeloGradeKelvo> m_modelo;
    bool m_ordenacao = false;
    bool m_marcacao = false;
    QString m_nomeChave; // by name: a reopened dataset may make its fields again
    TLista m_marcas;
    QString m_campoOrdenacao; // field name: survives the grid's model resets
    bool m_decrescente = false;
    QString m_textoPesquisa;
    QTimer* m_timerPesquisa = nullptr;

    QPointer<TDataSet> m_dtsAbertura;
    int m_idAbertura = 0;
    QPointer<TDataSet> m_dtsInsercao;
    int m_idInsercao = 0;
};
