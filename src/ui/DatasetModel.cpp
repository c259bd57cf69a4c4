/*
 * Maps a dataset, followed through its data source, onto a Qt table model and wires a QTableView
 * to it. Every column points at a field, and every cell is read through the dataset's per-row
 * accessors using that field's index. Layout and activation changes rebuild the columns and the
 * row count with a full model reset. Edits only repaint, and scrolling only emits LinhaAtualMudou.
 * LigarGradeAoDataset and CriarGradeDados turn that signal and the view's current-row signal into
 * a two-way row sync, then size the columns after every reset.
 */
#include "ui/DatasetModel.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent)
{
}

DatasetModel::DatasetModel(TDataSource* fonte, QObject* parent) : QAbstractTableModel(parent)
{
    SetDataSource(fonte);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant DatasetModel::data(const QModelIndex& indice, int papel) const
{
    // An invalid index, an out-of-range index, or one with a parent gives an empty QVariant.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TDataSet* dts = DataSet();
    const TField* campo = m_colunas.at(indice.column());
    // The dataset's count may already be below the cached m_linhas before the reset arrives, so
    // rows past RecordCount read as empty instead of reaching the dataset.
    if (!dts || indice.row() >= dts->RecordCount())
        return {};
    switch (papel) {
    case Qt::DisplayRole:
        return dts->DisplayTextNaLinha(indice.row(), campo->Index());
    case Qt::EditRole:
        return dts->ValorNaLinha(indice.row(), campo->Index());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(campo->Alignment());
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Vertical headers and sections outside the columns fall through to the base class.
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < m_colunas.size()) {
        if (papel == Qt::DisplayRole)
            return m_titulos.at(secao).isEmpty() ? m_colunas.at(secao)->DisplayLabel() : m_titulos.at(secao);
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_colunas.at(secao)->Alignment());
        if (papel == PapelNomeCampo)
            return m_colunas.at(secao)->FieldName();
        return {};
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

TField* DatasetModel::CampoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < m_colunas.size() ? m_colunas.at(coluna) : nullptr;
}

int DatasetModel::ColunaDoCampo(const TField* campo) const
{
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i) == campo)
            return static_cast<int>(i);
    return -1;
}

int DatasetModel::LinhaAtual() const
{
    const TDataSet* dts = DataSet();
    // RecNo counts from 1, so RecNo 1 is model row 0. An inactive dataset or a RecNo of 0 or less
    // gives -1.
    return Active() && dts->RecNo() > 0 ? dts->RecNo() - 1 : -1;
}

void DatasetModel::IrParaLinha(int linha)
{
    TDataSet* dts = DataSet();
    // Picking the row that is already current does nothing. Without that guard, the view's echo of
    // LinhaAtualMudou would move the dataset again.
    if (Active() && linha >= 0 && linha < dts->RecordCount() && linha != LinhaAtual())
        dts->SetRecNo(linha + 1);
}

void DatasetModel::DefinirColunas(const QList<TColunaGrade>& Colunas)
{
    m_colunasDefinidas = Colunas;
    Recarregar();
}

void DatasetModel::Recarregar()
{
    // Nothing is kept between reloads. When the dataset is inactive or the source is disabled, the
    // model ends up with no columns and no rows.
    beginResetModel();
    m_colunas.clear();
    m_titulos.clear();
    m_linhas = 0;
    const TDataSet* dts = DataSet();
    if (Active() && DataSource()->Enabled()) {
        // Without defined columns, every visible field is shown with an empty title, so headerData
        // falls back to the display label. The defined-columns loop below then adds nothing.
        if (m_colunasDefinidas.isEmpty()) {
            for (TField* campo : dts->ListaCampos())
                if (campo->Visible()) {
                    m_colunas.append(campo);
                    m_titulos.append(QString());
                }
        }
        for (const TColunaGrade& coluna : std::as_const(m_colunasDefinidas))
            if (TField* campo = dts->FindField(coluna.Campo)) {
                m_colunas.append(campo);
                m_titulos.append(coluna.Titulo);
            }
        m_linhas = dts->RecordCount();
    }
    endResetModel();
    // A reset clears the view's current index, so the row is announced again for the grid to
    // reselect it.
    Q_EMIT LinhaAtualMudou(LinhaAtual());
}

void DatasetModel::ActiveChanged()
{
    Recarregar();
}

void DatasetModel::LayoutChanged()
{
    Recarregar();
}

void DatasetModel::DataSetChanged()
{
    const TDataSet* dts = DataSet();
    const int linhas = Active() ? dts->RecordCount() : 0;
    // With no columns, a matching row count still goes through Recarregar, so the columns of a
    // dataset that just gained fields are built.
    if (linhas == m_linhas && !m_colunas.isEmpty()) {
        // Same shape (an edit was posted or cancelled): repaint instead of resetting the view.
        if (m_linhas > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_linhas - 1, columnCount() - 1));
        Q_EMIT LinhaAtualMudou(LinhaAtual());
        return;
    }
    Recarregar();
}

void DatasetModel::DataSetScrolled()
{
    Q_EMIT LinhaAtualMudou(LinhaAtual());
}

void DatasetModel::RecordChanged(TField* campo)
{
    const int linha = LinhaAtual();
    if (linha < 0 || linha >= m_linhas || m_colunas.isEmpty())
        return;
    // Calculated columns may follow any field: repaint the whole row.
    (void)campo;
    Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void DatasetModel::EditingChanged()
{
    // Entering or leaving edit mode repaints the current row like a field change.
    RecordChanged(nullptr);
}

void LigarGradeAoDataset(QTableView* Grade, DatasetModel* Modelo)
{
    Grade->setModel(Modelo);
    QObject::connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, Grade,
        [Modelo](const QModelIndex& atual) {
            // The row-change callback and the LinhaAtualMudou handler guard each other through
            // these row comparisons. This keeps one row change from bouncing between the grid and
            // the dataset.
            if (atual.isValid() && atual.row() != Modelo->LinhaAtual())
                Modelo->IrParaLinha(atual.row());
        });
    QObject::connect(Modelo, &DatasetModel::LinhaAtualMudou, Grade, [Grade](int linha) {
        // With no current row (-1), the grid keeps whatever selection it has.
        if (linha < 0)
            return;
        if (Grade->currentIndex().row() != linha)
            Grade->setCurrentIndex(Grade->model()->index(linha, 0));
        Grade->selectRow(linha);
    });
}

QTableView* CriarGradeDados(TDataSource* Fonte, QWidget* Pai)
{
    auto* grade = new QTableView(Pai);
    auto* modelo = new DatasetModel(Fonte, grade);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(false);
    grade->verticalHeader()->hide();
    // Rows are 8 pixels taller than the font's line height.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 8);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->horizontalHeader()->setHighlightSections(false);
    LigarGradeAoDataset(grade, modelo);
    // Columns take their fields' display widths (in characters), never less than their
    // titles, again after every reload: the header forgets its sizes when the model resets.
    // The grid's model may later be a proxy in front of this one (extra columns): columns
    // are matched to fields by name, and once more after the proxy has reset too.
    const auto ajustar = [grade, modelo] {
        const TDataSet* dados = modelo->DataSet();
        QAbstractItemModel* visto = grade->model();
        if (!dados || !visto)
            return;
        // One character is a digit's width: dates and numbers must fit their display widths.
        const int caractere = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QHeaderView* cabecalho = grade->horizontalHeader();
        for (int coluna = 0; coluna < visto->columnCount(); ++coluna) {
            const QString nome
                = visto->headerData(coluna, Qt::Horizontal, DatasetModel::PapelNomeCampo).toString();
            if (const TField* campo = nome.isEmpty() ? nullptr : dados->FindField(nome)) {
                grade->setColumnWidth(
                    coluna, qMax(caractere * campo->DisplayWidth() + 12, cabecalho->sectionSizeHint(coluna)));
            }
        }
    };
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, ajustar] {
        // The first call sizes the columns right away. The queued call runs after any proxy in
        // front of the model has finished its own reset.
        ajustar();
        QMetaObject::invokeMethod(grade, ajustar, Qt::QueuedConnection);
    });
    ajustar();
    return grade;
}
