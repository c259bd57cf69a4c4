#pragma once

#include "data/TEvento.h"
#include "data/TField.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;
class TDataSource;

/// What changed in a dataset, as its data sources pass it on to their controls.
enum class TEventoFonte : int { Ativo, Conjunto, Rolagem, Registro, Estado, Atualizar, Leiaute };
class TFiltroExpressao;
class TDataLinkMestre;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

/// Options of Locate and Lookup.
enum class TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

/// Identifies a row for as long as it exists; 0 is "no bookmark".
using TBookmark = quint64;

/// The client-side dataset: rows held in memory (loaded from a query or built in code),
/// typed fields, a cursor with the classic states and events, old values, locate,
/// bookmarks, a local filter, sorting, master/detail and control notification.
/// It never writes to a database: whoever owns it writes through commands in its events.
///
/// Events, in the order a caller sees them:
///  Open:   BeforeOpen, AfterOpen, AfterScroll     Close: BeforeClose, AfterClose
///  Edit:   BeforeEdit, OnStateChange, AfterEdit
///  Insert/Append: BeforeInsert, BeforeScroll, OnStateChange, OnNewRecord, AfterInsert, AfterScroll
///  Post:   (controls write pending text), BeforePost, OnStateChange, AfterPost
///  Cancel: BeforeCancel, OnStateChange, AfterCancel (then AfterScroll if an insert was undone)
///  Delete: BeforeDelete, BeforeScroll, OnStateChange, AfterDelete, AfterScroll
///  Moves (First, Next, Locate, GotoBookmark...): BeforeScroll, AfterScroll
/// A raise in a Before* handler aborts the operation and leaves the dataset as it was.
/// Moving while editing posts first (like the classic CheckBrowseMode).
class TDataSet : public QObject
{
    Q_OBJECT

public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // --- fields ---
    /// Adds a field definition (only while closed).
    TField* AddField(
        const QString& nome, TFieldType tipo, int tamanho = 0, TFieldKind tipoCampo = TFieldKind::fkData);
    int FieldCount() const { return static_cast<int>(m_campos.size()); }
    TField* Fields(int indice) const { return m_campos[static_cast<size_t>(indice)].get(); }
    QList<TField*> ListaCampos() const;
    /// By name, ignoring letter case; nullptr when there is none.
    TField* FindField(const QString& nome) const;
    /// By name, ignoring letter case; raises EDatabaseError "Campo 'X' não encontrado.".
    TField* FieldByName(const QString& nome) const;
    /// Removes every field (only while closed).
    void ClearFields();
    /// Field definitions were changed from outside (labels, visibility): tell controls.
    void NotificarLeiaute();

    // --- open and close ---
    bool Active() const { return m_estado != TDataSetState::dsInactive; }
    void SetActive(bool ativo) { ativo ? Open() : Close(); }
    void Open();
    void Close();
    /// Opens an empty dataset with the defined fields (an in-memory table).
    void CreateDataSet();
    /// Closes, loads every row of an executed query and opens. Persistent fields are
    /// matched to columns by name (ignoring case; a data field without a column raises);
    /// without persistent data fields, one field is made per column.
    void CarregarDe(QSqlQuery& consulta);
    /// Removes every row, staying open.
    void EmptyDataSet();

    TDataSetState State() const { return m_estado; }
    bool Modified() const { return m_modificado; }
    /// A row is being edited or inserted.
    bool EmEdicao() const { return m_estado == TDataSetState::dsEdit || m_estado == TDataSetState::dsInsert; }

    // --- navigation ---
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distancia);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_visiveis.empty(); }
    /// Rows visible through the filter and the master link.
    int RecordCount() const { return static_cast<int>(m_visiveis.size()); }
    /// 1-based position of the current row; 0 when there is none.
    int RecNo() const { return m_atual < 0 ? 0 : m_atual + 1; }
    void SetRecNo(int recNo);

    // --- editing ---
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    /// Posts or cancels a pending edit (posts when modified).
    void CheckBrowseMode();

    // --- search and bookmarks ---
    /// Fields separated by ";"; one value, or a QVariantList with one value per field.
    bool Locate(const QString& campos, const QVariant& valores, TLocateOptions opcoes = {});
    /// The values of resultFields (";"-separated: a QVariantList) in the first row that
    /// matches, without moving; null when none does.
    QVariant Lookup(const QString& campos, const QVariant& valores, const QString& resultFields) const;
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark marcador) const;
    /// Raises EDatabaseError when the row no longer exists or is filtered out.
    void GotoBookmark(TBookmark marcador);

    // --- filter, sort, master/detail ---
    /// Local filter expression (see TFiltroExpressao); takes effect while Filtered.
    QString Filter() const { return m_filtro; }
    void SetFilter(const QString& expressao);
    bool Filtered() const { return m_filtrado; }
    void SetFiltered(bool filtrado);
    bool FiltroSemCaixa() const { return m_filtroSemCaixa; }
    void SetFiltroSemCaixa(bool semCaixa);
    /// A row filter in code, applied with the expression while Filtered; read the
    /// dataset's fields inside it as usual.
    std::function<bool(TDataSet&)> OnFilterRecord;
    /// Re-applies the filter, the master link and the sort to every row.
    void Refiltrar();

    /// Sort: "Campo1;Campo2" ascending.
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& campos);
    /// Sort: "Campo1 ASC, Campo2 DESC" (empty: load order).
    QString Sort() const { return m_ordem; }
    void SetSort(const QString& ordem);

    /// Master/detail: only the rows whose DetailFields equal the master row's MasterFields
    /// are visible; a new row takes the master's values. DetailFields default to MasterFields.
    TDataSource* MasterSource() const { return m_fonteMestre; }
    void SetMasterSource(TDataSource* fonte);
    QString MasterFields() const { return m_camposMestre.join(QLatin1Char(';')); }
    void SetMasterFields(const QString& campos);
    QString DetailFields() const;
    void SetDetailFields(const QString& campos);

    // --- controls ---
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlesDesabilitados > 0; }
    /// Calculated fields are recalculated whenever a data field of the row changes.
    bool AutoCalcFields() const { return m_autoCalc; }
    void SetAutoCalcFields(bool autoCalc) { m_autoCalc = autoCalc; }

    // --- events ---
    TEvento<TDataSet&> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TEvento<TDataSet&> BeforeEdit, AfterEdit, BeforeInsert, AfterInsert;
    TEvento<TDataSet&> BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TEvento<TDataSet&> BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TEvento<TDataSet&> OnNewRecord, OnCalcFields, OnStateChange;

    // --- access for fields and views ---
    /// Value of a field in the row being read (current, or the one being filtered/calculated).
    QVariant ValorCampo(int indice) const;
    /// Value of a field in the visible row `linha` (0-based), e.g. for grids.
    QVariant ValorNaLinha(int linha, int indiceCampo) const;
    /// Display text of a field in the visible row `linha`, through the field's handlers
    /// (which read that row as if it were current).
    QString DisplayTextNaLinha(int linha, int indiceCampo) const;
    /// Value of the field before the current edit.
    QVariant ValorAntigo(int indice) const;
    /// Stores a field value in the current row (see TField::SetValue).
    void DefinirValorCampo(TField* campo, const QVariant& valor);
    /// 0-based position of the current row in the visible rows; -1 when none.
    int IndiceAtual() const { return m_atual; }
    /// True when the dataset has calculated or lookup fields.
    bool TemCamposCalculados() const;

protected:
    /// Loads the rows of a subclass's source (a query). The base loads the query given to
    /// CarregarDe, or nothing. Raising here leaves the dataset closed.
    virtual void InternalOpen();
    /// The master row changed; the base re-filters the rows in memory. A query dataset
    /// overrides it to re-run its statement with the master's values.
    virtual void MasterChanged();
    /// Loads rows from an executed query into the (closed) dataset.
    void CarregarLinhas(QSqlQuery& consulta);
    /// Replaces the rows of an open dataset with those of an executed query (a re-query):
    /// pending edits are posted first, the cursor goes to the first row.
    void RecarregarLinhas(QSqlQuery& consulta);
    /// A new row of a detail dataset takes the master's values (state is dsInsert).
    virtual void CopiarValoresMestre();
    /// Reads the master's current values for the detail fields.
    QVariantList ValoresMestre() const;

private:
    friend class TDataSource;
    friend class TDataLinkMestre;
    struct Linha;

    void AdicionarFonte(TDataSource* fonte);
    void RemoverFonte(TDataSource* fonte);
    void Notificar(TEventoFonte evento, TField* campo = nullptr);
    void VerificarAtivo() const;
    void VerificarFechado(const char* operacao) const;
    void SetEstado(TDataSetState estado);
    void Calcular(Linha& linha);
    void CalcularTodas();
    bool LinhaVisivel(const Linha& linha);
    void ReconstruirVisiveis(const Linha* manter);
    /// Rebuilds the visible rows and goes to the first one, telling controls and scroll handlers.
    void RecomecarNaPrimeiraVisivel();
    void Ordenar();
    /// Whether row a comes before row b in the current sort.
    bool AntesNaOrdem(const Linha& a, const Linha& b) const;
    void CompilarFiltro();
    void AplicarNovoFiltro(const std::function<void()>& desfazer);
    void MoverPara(int indice);
    void InserirLinha(bool noFim);
    int PosicaoDe(const Linha* linha) const;
    std::vector<int> ResolverCampos(const QString& campos) const;
    int ProcurarLinha(
        const std::vector<int>& campos, const QVariantList& valores, TLocateOptions opcoes) const;
    void AtualizarLinhaDepoisDePost(Linha* linha);

    std::vector<std::unique_ptr<TField>> m_campos;
    std::vector<std::unique_ptr<Linha>> m_linhas; // every row, in sort order
    std::vector<Linha*> m_visiveis; // rows that pass the filter and master link
    int m_atual = -1;
    bool m_eof = true;
    bool m_bof = true;
    TDataSetState m_estado = TDataSetState::dsInactive;
    bool m_modificado = false;
    std::unique_ptr<Linha> m_copiaEdicao; // stored values during an edit
    int m_posicaoAntesInsercao = -1;
    quint64 m_proximoId = 1;
    mutable const Linha* m_linhaLeitura = nullptr; // row being filtered, calculated or shown
    Linha* m_linhaCalculo = nullptr;
    QSqlQuery* m_consultaCarga = nullptr;

    QString m_filtro;
    bool m_filtrado = false;
    bool m_filtroSemCaixa = false;
    std::shared_ptr<const TFiltroExpressao> m_filtroCompilado;

    QString m_ordem;
    std::vector<std::pair<int, bool>> m_camposOrdem; // field index, descending

    TDataSource* m_fonteMestre = nullptr;
    std::unique_ptr<TDataLinkMestre> m_linkMestre;
    QStringList m_camposMestre;
    QStringList m_camposDetalhe;

    QList<TDataSource*> m_fontes;
    int m_controlesDesabilitados = 0;
    bool m_pendenteNotificacao = false;
    bool m_autoCalc = true;
};

/// Detaches a dataset's controls for a scope (a walk through its rows), also when the
/// scope ends with an error.
class TControlesDesligados
{
public:
    explicit TControlesDesligados(TDataSet& dataSet) : m_dataSet(dataSet) { m_dataSet.DisableControls(); }
    ~TControlesDesligados() { m_dataSet.EnableControls(); }
    TControlesDesligados(const TControlesDesligados&) = delete;
    TControlesDesligados& operator=(const TControlesDesligados&) = delete;

private:
    TDataSet& m_dataSet;
};
