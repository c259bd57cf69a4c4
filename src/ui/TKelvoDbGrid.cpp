/*
 * Adds two features to a QTableView that shows a DatasetModel: an optional leading check-mark
 * column and title-click sorting with type-ahead search. TModeloGradeKelvo sits between the view
 * and the DatasetModel and shifts every source column right by one while the mark column is shown.
 * It draws each row's check picture from its companion grid's marks and puts the sort picture in
 * the sort column's title. TKelvoDbGrid installs that proxy on first use, so the grid must already
 * show a DatasetModel before sorting or marking is enabled, and it keeps the dataset's current
 * record following the grid's current row. It keeps the marks keyed by the key field's value as
 * text, empties them just before the key's dataset opens, and clears the sort field on each new
 * record while sorting is on.
 */
#include "ui/TKelvoDbGrid.h"

#include "data/TDataSet.h"
#include "ui/DatasetModel.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Width of the mark column in pixels. When the header's minimum section size is larger, it is
// lowered to this value first, or the requested width would be clamped.
constexpr int LarguraColunaMarcacao = 20;
// Milliseconds of no typing after which the type-ahead text starts over. Each key restarts the
// single-shot timer.
constexpr int IntervaloPesquisa = 1500;

/// The check picture in the middle of the mark column's cells.
class TDelegateMarcacao : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Centres the check picture in the cell; the view draws it as the item's decoration, with no
    // text.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->decorationAlignment = Qt::AlignCenter;
        opcao->decorationPosition = QStyleOptionViewItem::Top;
        opcao->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TModeloGradeKelvo

TModeloGradeKelvo::TModeloGradeKelvo(TKelvoDbGrid* companheiro, QObject* parent)
    : QIdentityProxyModel(parent), m_companheiro(companheiro)
{
}

// Showing or hiding the column resets the whole model, because every column index shifts by one.
// Asking for the current state again does nothing, which avoids a needless reset and its default
// column widths.
void TModeloGradeKelvo::DefinirColunaMarcacao(bool exibir)
{
    const int deslocamento = exibir ? 1 : 0;
    if (deslocamento == m_deslocamento)
        return;
    beginResetModel();
    m_deslocamento = deslocamento;
    endResetModel();
}

// Maps a grid column to its source column, or -1 for the mark column or a column out of range.
// Example with the mark column shown: grid column 3 gives source column 2, and grid column 0 gives
// -1.
int TModeloGradeKelvo::ColunaOrigem(int coluna) const
{
    const int origem = coluna - m_deslocamento;
    return sourceModel() && origem >= 0 && origem < sourceModel()->columnCount() ? origem : -1;
}

// Only column 0's decoration is announced as changed, across every row. Nothing is emitted when
// the column is hidden or there are no rows.
void TModeloGradeKelvo::AtualizarMarcas()
{
    if (m_deslocamento > 0 && rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::DecorationRole });
}

// Every title is announced as changed, so the sort picture leaves the old sort column and appears
// on the new one.
void TModeloGradeKelvo::AtualizarTitulos()
{
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Builds its own flat indexes for every valid cell, including the mark column, which has no source
// cell to map from.
QModelIndex TModeloGradeKelvo::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TModeloGradeKelvo::parent(const QModelIndex& child) const
{
    (void)child;
    return {};
}

// Rebuilt through this model's own index, so a sibling can also land on the mark column.
QModelIndex TModeloGradeKelvo::sibling(int row, int column, const QModelIndex& idx) const
{
    return idx.isValid() ? index(row, column) : QModelIndex();
}

int TModeloGradeKelvo::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int TModeloGradeKelvo::columnCount(const QModelIndex& parent) const
{
    // One column more than the source while the mark column is shown.
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount() + m_deslocamento;
}

// The mark column maps to an invalid source index, so any source lookup for it finds nothing.
QModelIndex TModeloGradeKelvo::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this)
        return {};
    const int origem = ColunaOrigem(proxyIndex.column());
    return origem < 0 ? QModelIndex() : sourceModel()->index(proxyIndex.row(), origem);
}

QModelIndex TModeloGradeKelvo::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    // Source column c appears at grid column c + m_deslocamento.
    return createIndex(sourceIndex.row(), sourceIndex.column() + m_deslocamento);
}

// For the mark column, only the decoration and background roles answer, so the cell shows no text.
// The decoration is the checked or unchecked picture for the row's mark, taken from the companion
// grid.
QVariant TModeloGradeKelvo::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.model() != this)
        return {};
    if (m_deslocamento > 0 && indice.column() == 0) {
        switch (papel) {
        case Qt::DecorationRole:
            if (!m_companheiro)
                return {};
            return IconeImagem(TListaImagem::imlCheckbox,
                m_companheiro->LinhaMarcada(indice.row()) ? ImagemCheckbox::Marcado
                                                          : ImagemCheckbox::Desmarcado);
        case Qt::BackgroundRole:
            // The mark cell keeps the grid's colour, not the row's.
            if (m_companheiro && m_companheiro->Grade())
                return m_companheiro->Grade()->palette().brush(QPalette::Base);
            return {};
        default:
            return {};
        }
    }
    return QIdentityProxyModel::data(indice, papel);
}

// The mark column has an empty title. The sort column's title gets the picture from
// ImagemOrdenacaoAtual, or none when that is negative. Every other section reads the source title
// one position to the left.
QVariant TModeloGradeKelvo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || !sourceModel())
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    if (secao < m_deslocamento)
        return {};
    if (papel == Qt::DecorationRole && m_companheiro && secao == m_companheiro->ColunaOrdenacao()) {
        const int imagem = m_companheiro->ImagemOrdenacaoAtual();
        return imagem < 0 ? QVariant() : QVariant(IconeImagem(TListaImagem::imlOrdenacaoGrid, imagem));
    }
    return sourceModel()->headerData(secao - m_deslocamento, orientacao, papel);
}

// Mark cells can be enabled and selected but are never editable.
Qt::ItemFlags TModeloGradeKelvo::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    if (m_deslocamento > 0 && indice.column() == 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(indice);
}

// ---------------------------------------------------------------------------------------------
// TKelvoDbGrid

TKelvoDbGrid::TKelvoDbGrid(QTableView* Grade) : QObject(Grade), m_grade(Grade)
{
    // A null grid is refused before any signal is connected.
    if (!Grade)
        throw EKelvora(QStringLiteral("Grade não informada."));
    QHeaderView* titulos = Grade->horizontalHeader();
    titulos->setSectionsClickable(true);
    // Title clicks and cell clicks run inside ExecutarProtegido, so an exception from sorting or
    // marking does not leave through Qt's signal dispatch.
    connect(titulos, &QHeaderView::sectionClicked, this,
        [this](int coluna) { ExecutarProtegido(this, [this, coluna] { CliqueTitulo(coluna); }); });
    // Key presses on the grid come to eventFilter, for mark toggling and type-ahead search.
    Grade->installEventFilter(this);
    connect(Grade, &QAbstractItemView::clicked, this, [this](const QModelIndex& indice) {
        ExecutarProtegido(this, [this, indice] { CliqueCelula(indice); });
    });
}

TKelvoDbGrid::~TKelvoDbGrid()
{
    // Disconnects the dataset handlers, which capture this object, before it is destroyed.
    DesligarEventos();
}

// Once the proxy is installed, the DatasetModel is the proxy's source; before that, it is the
// grid's own model. Returns null when neither is a DatasetModel.
DatasetModel* TKelvoDbGrid::ModeloDados() const
{
    if (!m_grade)
        return nullptr;
    if (m_modelo)
        return qobject_cast<DatasetModel*>(m_modelo->sourceModel());
    return qobject_cast<DatasetModel*>(m_grade->model());
}

TDataSet* TKelvoDbGrid::DataSetGrade() const
{
    const DatasetModel* dados = ModeloDados();
    return dados ? dados->DataSet() : nullptr;
}

// Does nothing while the grid still shows this proxy. If the grid's model was replaced, a new
// proxy is built over the new one. Throws when the grid does not show a DatasetModel.
void TKelvoDbGrid::GarantirModelo()
{
    if (m_modelo && m_grade->model() == m_modelo)
        return;
    // Held in a QPointer so that the row handler sees null, not a dangling pointer, after the
    // dataset model is destroyed.
    QPointer<DatasetModel> dados = qobject_cast<DatasetModel*>(m_grade->model());
    if (!dados)
        throw EKelvora(QStringLiteral("A grade não mostra um conjunto de dados."));
    m_modelo = new TModeloGradeKelvo(this, m_grade);
    m_modelo->setSourceModel(dados);
    m_grade->setModel(m_modelo);
    // The grid got a new selection model: keep the dataset following the chosen row.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, m_grade,
        [this, dados](const QModelIndex& atual) {
            ExecutarProtegido(this, [this, dados, atual] {
                // Skips rows that are already current in the dataset, so a selection change caused
                // by the dataset moving does not reposition it again.
                if (!dados || !atual.isValid() || atual.row() == dados->LinhaAtual())
                    return;
                dados->IrParaLinha(atual.row());
                // Whoever follows the dataset may select the whole row from its first
                // column; the cell the user went to stays the current one.
                const QModelIndex agora = m_grade->currentIndex();
                if (agora.row() == atual.row() && agora.column() != atual.column())
                    m_grade->selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
            });
        });
    // Connected after the view's own handler: a reset gives every section its default width.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TKelvoDbGrid::AjustarColunaMarcacao);
}

// Runs after every proxy reset and after marking is switched. It sets column 0 back to the mark
// width and puts the grid's current cell back on the dataset's current row, because a reset leaves
// the view without one.
void TKelvoDbGrid::AjustarColunaMarcacao()
{
    if (!m_grade || !m_modelo)
        return;
    if (m_marcacao && m_modelo->columnCount() > 0) {
        QHeaderView* titulos = m_grade->horizontalHeader();
        if (titulos->minimumSectionSize() > LarguraColunaMarcacao)
            titulos->setMinimumSectionSize(LarguraColunaMarcacao);
        m_grade->setColumnWidth(0, LarguraColunaMarcacao);
    }
    const DatasetModel* dados = ModeloDados();
    const int linha = dados ? dados->LinhaAtual() : -1;
    if (linha >= 0 && m_grade->currentIndex().row() != linha)
        m_grade->setCurrentIndex(m_modelo->index(linha, m_modelo->ColunaGrade(0)));
}

// Turning sorting off forgets the sort field and the typed text, stops the timer, drops the
// new-record hook and redraws the titles. The dataset's current sort order is left as it is.
void TKelvoDbGrid::AtivarOrdenacao(bool Ativar)
{
    if (!Ativar) {
        m_ordenacao = false;
        m_campoOrdenacao.clear();
        m_textoPesquisa.clear();
        if (m_timerPesquisa)
            m_timerPesquisa->stop();
        LigarInsercao(nullptr);
        if (m_modelo)
            m_modelo->AtualizarTitulos();
        return;
    }
    GarantirModelo();
    if (!m_timerPesquisa) {
        m_timerPesquisa = new QTimer(this);
        m_timerPesquisa->setInterval(IntervaloPesquisa);
        m_timerPesquisa->setSingleShot(true);
        connect(m_timerPesquisa, &QTimer::timeout, this, [this] { m_textoPesquisa.clear(); });
    }
    // Editing is switched off so that typed keys search instead of opening an editor.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ordenacao = true;
    // The synthetic click reaches CliqueTitulo with sorting already on. The section is 1 when the
    // mark column is shown and 0 otherwise, so the first data column becomes the sort column, in
    // ascending order.
    LigarInsercao(DataSetGrade());
    // As if the first data column's title were clicked, for whoever else listens to it too.
    Q_EMIT m_grade->horizontalHeader()->sectionClicked(m_marcacao ? 1 : 0);
}

// Enabling marking needs a key field and throws without one. Disabling removes and later deletes
// the column-0 delegate. In both cases, the key name is stored and the key's dataset is hooked, or
// unhooked when the key is null.
void TKelvoDbGrid::AtivarMarcacao(TField* CampoChave, bool Ativar)
{
    if (Ativar && !CampoChave)
        throw EKelvora(QStringLiteral("Campo chave da marcação não informado."));
    if (Ativar) {
        GarantirModelo();
        m_marcacao = true;
        m_grade->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_grade->setItemDelegateForColumn(0, new TDelegateMarcacao(m_modelo));
        m_modelo->DefinirColunaMarcacao(true);
        AjustarColunaMarcacao();
    } else if (m_marcacao) {
        m_marcacao = false;
        if (QAbstractItemDelegate* delegado = m_grade->itemDelegateForColumn(0)) {
            m_grade->setItemDelegateForColumn(0, nullptr);
            delegado->deleteLater();
        }
        if (m_modelo)
            m_modelo->DefinirColunaMarcacao(false);
        AjustarColunaMarcacao();
    }
    // Marks are keyed by the key value converted to text; the field is looked up again by this
    // name each time it is needed.
    m_nomeChave = CampoChave ? CampoChave->FieldName() : QString();
    LigarAbertura(CampoChave ? CampoChave->DataSet() : nullptr);
}

TField* TKelvoDbGrid::CampoChave() const
{
    // Null when no dataset is hooked, no key name is set, or the dataset has no field of that
    // name.
    return m_dtsAbertura && !m_nomeChave.isEmpty() ? m_dtsAbertura->FindField(m_nomeChave) : nullptr;
}

bool TKelvoDbGrid::RegistroMarcado() const
{
    const TField* chave = CampoChave();
    // The current record's mark. False when there is no key, the dataset is closed, or it is
    // empty.
    if (!chave || !m_dtsAbertura->Active() || m_dtsAbertura->IsEmpty())
        return false;
    return m_marcas.ValueOf(TLista::ValorParaTexto(chave->Value())).toBool();
}

bool TKelvoDbGrid::LinhaMarcada(int Linha) const
{
    // Reads the key at the given row without moving the cursor. Rows outside 0 to RecordCount()-1
    // are unmarked.
    if (!CampoChave() || Linha < 0 || Linha >= m_dtsAbertura->RecordCount())
        return false;
    return m_marcas.ValueOf(TextoChave(Linha)).toBool();
}

QString TKelvoDbGrid::TextoChave(int Linha) const
{
    // The caller must already have checked that CampoChave() is non-null and that the row is in
    // range.
    return TLista::ValorParaTexto(m_dtsAbertura->ValorNaLinha(Linha, CampoChave()->Index()));
}

void TKelvoDbGrid::MarcarTodos()
{
    DefinirTodos(true);
}

void TKelvoDbGrid::DesmarcarTodos()
{
    DefinirTodos(false);
}

// Records Valor for every row's key. Does nothing without a key or when the dataset is closed.
void TKelvoDbGrid::DefinirTodos(bool Valor)
{
    if (!CampoChave() || !m_dtsAbertura->Active())
        return;
    // The rows are read where they are: the cursor and the controls never move.
    for (int linha = 0; linha < m_dtsAbertura->RecordCount(); ++linha)
        m_marcas.Add(TextoChave(linha), Valor);
    if (m_modelo)
        m_modelo->AtualizarMarcas();
}

void TKelvoDbGrid::AlternarMarca(int Linha)
{
    if (!CampoChave() || Linha < 0 || Linha >= m_dtsAbertura->RecordCount())
        return;
    // Flips the row's mark: a marked row becomes false, and an unmarked or never-seen row becomes
    // true.
    m_marcas.Add(TextoChave(Linha), !LinhaMarcada(Linha));
    if (m_modelo)
        m_modelo->AtualizarMarcas();
}

TField* TKelvoDbGrid::CampoOrdenacao() const
{
    const TDataSet* dts = DataSetGrade();
    return dts && !m_campoOrdenacao.isEmpty() ? dts->FindField(m_campoOrdenacao) : nullptr;
}

// The grid column that shows the sort field, already shifted past the mark column. Returns -1 when
// there is no sort field or the model has no column for it.
int TKelvoDbGrid::ColunaOrdenacao() const
{
    const DatasetModel* dados = ModeloDados();
    const TField* campo = CampoOrdenacao();
    if (!dados || !campo)
        return -1;
    const int coluna = dados->ColunaDoCampo(campo);
    if (coluna < 0)
        return -1;
    return m_modelo ? m_modelo->ColunaGrade(coluna) : coluna;
}

// The sort column's title picture: the calculated-field picture for calculated fields, otherwise
// the sort direction. Returns -1 when the dataset is closed or there is no sort column.
int TKelvoDbGrid::ImagemOrdenacaoAtual() const
{
    const TDataSet* dts = DataSetGrade();
    const TField* campo = CampoOrdenacao();
    if (!dts || !dts->Active() || !campo || ColunaOrdenacao() < 0)
        return -1;
    if (campo->Calculado())
        return ImagemOrdenacao::Calculado;
    return m_decrescente ? ImagemOrdenacao::Decrescente : ImagemOrdenacao::Crescente;
}

void TKelvoDbGrid::CliqueTitulo(int Coluna)
{
    if (m_marcacao && Coluna == 0)
        return; // the mark column neither sorts nor becomes the sort column
    const DatasetModel* dados = ModeloDados();
    TDataSet* dts = DataSetGrade();
    // The grid column is mapped back to a source column before the field is looked up; a click on
    // a column with no field is ignored.
    TField* campo
        = dados ? dados->CampoDaColuna(m_modelo ? m_modelo->ColunaOrigem(Coluna) : Coluna) : nullptr;
    if (!campo)
        return;
    // A closed dataset is not sorted, but the field is still remembered below. A calculated field
    // removes any sort order.
    if (dts->Active()) {
        if (campo->Calculado()) {
            dts->SetSort(QString());
        } else {
            // Clicking the current sort field again toggles the direction; any other field sorts
            // ascending. Example: sorted by NOME ascending, a click on NOME gives "NOME DESC", the
            // next click gives "NOME ", and a click on CODIGO gives "CODIGO ".
            m_decrescente = m_ordenacao && campo == CampoOrdenacao() && !m_decrescente;
            dts->SetSort(
                campo->FieldName() + (m_decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ")));
        }
    }
    // The field is remembered only while sorting is on. Otherwise the direction is reset, so every
    // title click sorts ascending.
    if (m_ordenacao)
        m_campoOrdenacao = campo->FieldName();
    else
        m_decrescente = false;
    if (m_modelo)
        m_modelo->AtualizarTitulos();
}

void TKelvoDbGrid::CliqueCelula(const QModelIndex& Indice)
{
    if (m_marcacao && Indice.isValid() && Indice.column() == 0)
        AlternarMarca(Indice.row());
}

// Each key adds its accent-free, upper-case character to the search text and moves to the first
// row whose formatted sort-field value starts with it. Example: typing "jo" looks for "JO", which
// matches "João" because it becomes "JOAO". The timer exists here because only
// AtivarOrdenacao(true) leads to this call.
void TKelvoDbGrid::Pesquisar(const QString& Caractere)
{
    m_timerPesquisa->stop();
    m_textoPesquisa += RemoverAcentos(Caractere).toUpper();
    TDataSet* dts = DataSetGrade();
    const TField* campo = CampoOrdenacao();
    if (dts && dts->Active() && campo) {
        // Rows are compared where they are, so a miss leaves the cursor untouched; accents
        // are ignored on both sides, as the typed text has none.
        for (int linha = 0; linha < dts->RecordCount(); ++linha) {
            const QString valor = campo->FormatarValor(dts->ValorNaLinha(linha, campo->Index()), false);
            if (RemoverAcentos(valor).toUpper().startsWith(m_textoPesquisa)) {
                const int coluna = m_grade->currentIndex().column();
                // SetRecNo counts records from 1, hence linha + 1.
                dts->SetRecNo(linha + 1);
                // Following the dataset may have sent the grid to its first column.
                if (coluna >= 0 && m_modelo && m_grade->currentIndex().column() != coluna)
                    m_grade->setCurrentIndex(m_modelo->index(linha, coluna));
                break;
            }
        }
    }
    m_timerPesquisa->start();
}

// Only a single printable character without Ctrl, Alt or Meta is considered; any other key goes to
// the view. With marking on, a space toggles the current record's mark. With a sort field set,
// every such key, space included, also goes to the search. Returning true keeps the key from the
// view.
bool TKelvoDbGrid::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_grade || evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const QString texto = tecla->text();
    if (texto.size() != 1 || !texto.at(0).isPrint()
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    bool tratada = false;
    ExecutarProtegido(this, [this, &texto, &tratada] {
        if (m_marcacao && texto == QLatin1String(" ")) {
            const TDataSet* dts = m_dtsAbertura;
            if (dts && dts->Active())
                AlternarMarca(dts->IndiceAtual());
            tratada = true;
        }
        if (m_ordenacao && !m_campoOrdenacao.isEmpty()) {
            Pesquisar(texto);
            // The view's own keyboard search would move the row on its own.
            tratada = true;
        }
    });
    return tratada;
}

// Applies only while sorting is on, and only when the new record belongs to the sort field's
// dataset. The field must also be stored, writable and already holding a value; that value is then
// cleared.
void TKelvoDbGrid::NovoRegistro(TDataSet& DataSet)
{
    TField* campo = m_ordenacao ? CampoOrdenacao() : nullptr;
    if (!campo || campo->DataSet() != &DataSet || campo->Calculado() || campo->ReadOnly() || campo->IsNull())
        return;
    campo->Clear();
}

// Moves the BeforeOpen hook: disconnects it from the previous dataset by its id, then connects it
// to the new one. Passing null only disconnects.
void TKelvoDbGrid::LigarAbertura(TDataSet* DataSet)
{
    if (m_dtsAbertura && m_idAbertura)
        m_dtsAbertura->BeforeOpen.Desconectar(m_idAbertura);
    m_idAbertura = 0;
    m_dtsAbertura = DataSet;
    if (!DataSet)
        return;
    // Emptied before the open, so every after-open handler already sees no marks.
    m_idAbertura = DataSet->BeforeOpen.Conectar([this](TDataSet&) {
        m_marcas.Clear();
        if (m_modelo)
            m_modelo->AtualizarMarcas();
    });
}

// Moves the OnNewRecord hook in the same way as LigarAbertura does.
void TKelvoDbGrid::LigarInsercao(TDataSet* DataSet)
{
    if (m_dtsInsercao && m_idInsercao)
        m_dtsInsercao->OnNewRecord.Desconectar(m_idInsercao);
    m_idInsercao = 0;
    m_dtsInsercao = DataSet;
    if (!DataSet)
        return;
    // On the new row (after its defaults) and before any after-insert handler runs.
    m_idInsercao = DataSet->OnNewRecord.Conectar([this](TDataSet& dts) { NovoRegistro(dts); });
}

void TKelvoDbGrid::DesligarEventos()
{
    LigarAbertura(nullptr);
    LigarInsercao(nullptr);
}
