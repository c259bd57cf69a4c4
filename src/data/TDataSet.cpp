/*
 * Implements an in-memory dataset. m_linhas owns every row in sort order, and m_visiveis points at
 * the rows that pass the filter, with m_atual indexing m_visiveis (-1 when empty). Open runs
 * InternalOpen, which derived classes use to fill rows through CarregarLinhas, then computes
 * calculated fields, sorts and builds the visible list. Edits change the visible row in place, and
 * Edit keeps m_copiaEdicao as the undo copy. Every change reaches attached data sources through
 * Notificar; DisableControls holds these back and replays them as one refresh. Each row carries a
 * unique id that serves as its bookmark.
 */
#include "data/TDataSet.h"

#include "data/ComparacaoValores.h"
#include "data/TDataLink.h"
#include "data/TDataSource.h"
#include "data/TDriverPostgres.h"
#include "data/TFiltroExpressao.h"
#include "util/Excecoes.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "data/TDataSetInterno.h"

using namespace TDataSetInterno;

TDataSet::TDataSet(QObject* parent) : QObject(parent)
{
}

TDataSet::~TDataSet()
{
    m_linkMestre.reset();
    // Iterates over a copy so the loop is unaffected if detaching a source changes m_fontes.
    const auto fontes = m_fontes;
    for (TDataSource* fonte : fontes)
        fonte->SetDataSet(nullptr);
}

// ---------------------------------------------------------------------------------- fields

TField* TDataSet::AddField(const QString& nome, TFieldType tipo, int tamanho, TFieldKind tipoCampo)
{
    VerificarFechado("adicionar campos");
    // FindField ignores letter case, so "Id" and "ID" count as duplicates.
    if (FindField(nome))
        throw EDatabaseError(QStringLiteral("Campo '%1' duplicado.").arg(nome));
    auto campo = std::make_unique<TField>(this, nome, tipo, tamanho, tipoCampo);
    // The field's index is its position in m_campos and also its slot in each row's valores
    // vector.
    campo->m_indice = FieldCount();
    m_campos.push_back(std::move(campo));
    return m_campos.back().get();
}

QList<TField*> TDataSet::ListaCampos() const
{
    QList<TField*> lista;
    lista.reserve(FieldCount());
    for (const auto& campo : m_campos)
        lista.append(campo.get());
    return lista;
}

TField* TDataSet::FindField(const QString& nome) const
{
    for (const auto& campo : m_campos)
        if (campo->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return campo.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& nome) const
{
    TField* campo = FindField(nome);
    if (!campo)
        throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return campo;
}

void TDataSet::ClearFields()
{
    VerificarFechado("remover campos");
    m_campos.clear();
}

void TDataSet::NotificarLeiaute()
{
    Notificar(TEventoFonte::Leiaute);
}

bool TDataSet::TemCamposCalculados() const
{
    for (const auto& campo : m_campos)
        if (campo->Calculado())
            return true;
    return false;
}

// ---------------------------------------------------------------------------- open/close

void TDataSet::Open()
{
    if (Active())
        return;
    // BeforeOpen can raise to cancel the open before any state changes.
    BeforeOpen(*this);
    try {
        m_linhas.clear();
        InternalOpen();
        // The state is still inactive here, so after the catch clears the rows the dataset simply
        // stays closed.
        if (m_campos.empty())
            throw EDatabaseError(QStringLiteral("O dataset %1 não tem campos.").arg(objectName()));
        CompilarFiltro();
        CalcularTodas();
        Ordenar();
        ReconstruirVisiveis(nullptr);
    } catch (...) {
        m_linhas.clear();
        m_visiveis.clear();
        throw;
    }
    // After opening, the cursor is on the first visible row with Bof true; Eof is true only when
    // no row passed the filter.
    m_atual = m_visiveis.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visiveis.empty();
    m_modificado = false;
    SetEstado(TDataSetState::dsBrowse);
    Notificar(TEventoFonte::Ativo);
    AfterOpen(*this);
    AfterScroll(*this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    BeforeClose(*this);
    m_copiaEdicao.reset();
    m_linhas.clear();
    m_visiveis.clear();
    m_filtroCompilado.reset();
    m_atual = -1;
    m_bof = m_eof = true;
    m_modificado = false;
    SetEstado(TDataSetState::dsInactive);
    Notificar(TEventoFonte::Ativo);
    AfterClose(*this);
}

void TDataSet::CreateDataSet()
{
    Close();
    Open();
}

void TDataSet::CarregarDe(QSqlQuery& consulta)
{
    Close();
    // m_consultaCarga points at the query while Open runs, so the base InternalOpen reads its
    // rows.
    Restaurar<QSqlQuery*> guarda(m_consultaCarga, &consulta);
    Open();
}

void TDataSet::EmptyDataSet()
{
    VerificarAtivo();
    // An edit in progress is cancelled first, so cancel handlers run before the rows disappear.
    if (EmEdicao())
        Cancel();
    m_linhas.clear();
    m_visiveis.clear();
    m_atual = -1;
    m_bof = m_eof = true;
    Notificar(TEventoFonte::Conjunto);
}

void TDataSet::InternalOpen()
{
    // Without a query from CarregarDe, the base class opens with no rows, which is how
    // CreateDataSet gives an empty dataset over fields added by hand.
    if (m_consultaCarga)
        CarregarLinhas(*m_consultaCarga);
}

void TDataSet::CarregarLinhas(QSqlQuery& consulta)
{
    const QSqlRecord registro = consulta.record();
    const int colunas = registro.count();
    bool temPersistentes = false;
    for (const auto& campo : m_campos)
        if (campo->FieldKind() == TFieldKind::fkData)
            temPersistentes = true;

    // Fields are created from the columns only when no fkData field exists. Once any fkData field
    // is defined, the result must supply a column for each of them.
    if (!temPersistentes) {
        const bool postgres = consulta.driver()
            && (EhDriverPostgres(consulta.driver())
                || consulta.driver()->dbmsType() == QSqlDriver::PostgreSQL);
        for (int c = 0; c < colunas; ++c) {
            const QSqlField coluna = registro.field(c);
            TFieldType tipo = TipoCampoDeMetaType(coluna.metaType());
            constexpr int OidNumeric = 1700;
            // On PostgreSQL, columns with the type id named OidNumeric become ftBCD whatever their
            // metatype, and their precision is kept as decimals.
            if (postgres && coluna.typeID() == OidNumeric)
                tipo = TFieldType::ftBCD;
            // Only string fields take a size; a negative length reported by the driver becomes 0.
            const int tamanho = tipo == TFieldType::ftString ? qMax(0, coluna.length()) : 0;
            TField* campo = AddField(coluna.name(), tipo, tamanho);
            if (tipo == TFieldType::ftBCD && coluna.precision() > 0)
                campo->SetDecimais(coluna.precision());
        }
    }

    // Column -> field, and every persistent data field must have its column.
    std::vector<std::pair<int, TField*>> mapa;
    for (const auto& campo : m_campos) {
        if (campo->FieldKind() != TFieldKind::fkData)
            continue;
        const int coluna = registro.indexOf(campo->FieldName());
        if (coluna < 0)
            throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(campo->FieldName()));
        mapa.emplace_back(coluna, campo.get());
    }

    // An inactive or non-select query still defines the fields but gives no rows.
    if (!consulta.isActive() || !consulta.isSelect())
        return;
    // A scrollable query that has already been read is rewound so every row loads; a forward-only
    // query continues from where it is.
    if (consulta.at() != QSql::BeforeFirstRow && !consulta.isForwardOnly())
        consulta.seek(QSql::BeforeFirstRow);
    const int nCampos = FieldCount();
    while (consulta.next()) {
        // Each row gets a fresh id and one slot per field; slots with no mapped column, such as
        // calculated ones, stay null here.
        auto linha = std::make_unique<Linha>(m_proximoId++, nCampos);
        for (const auto& [coluna, campo] : mapa)
            linha->valores[static_cast<size_t>(campo->Index())] = campo->Converter(consulta.value(coluna));
        m_linhas.push_back(std::move(linha));
    }
}

void TDataSet::RecarregarLinhas(QSqlQuery& consulta)
{
    VerificarAtivo();
    CheckBrowseMode();
    // The old rows are kept aside, so a failed reload puts them back and the dataset stays usable.
    std::vector<std::unique_ptr<Linha>> anteriores = std::move(m_linhas);
    m_linhas.clear();
    m_visiveis.clear();
    try {
        CarregarLinhas(consulta);
        CalcularTodas();
        Ordenar();
    } catch (...) {
        m_linhas = std::move(anteriores);
        ReconstruirVisiveis(nullptr);
        m_atual = m_visiveis.empty() ? -1 : 0;
        throw;
    }
    RecomecarNaPrimeiraVisivel();
}

// -------------------------------------------------------------------------------- state

void TDataSet::VerificarAtivo() const
{
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("Operação não permitida: o dataset %1 está fechado.").arg(objectName()));
}

void TDataSet::VerificarFechado(const char* operacao) const
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Não é possível %1 com o dataset %2 aberto.")
                                 .arg(QString::fromUtf8(operacao), objectName()));
}

void TDataSet::SetEstado(TDataSetState estado)
{
    // Setting the current state again sends no notification and runs no OnStateChange.
    if (m_estado == estado)
        return;
    m_estado = estado;
    Notificar(TEventoFonte::Estado);
    OnStateChange(*this);
}

void TDataSet::AdicionarFonte(TDataSource* fonte)
{
    if (!m_fontes.contains(fonte))
        m_fontes.append(fonte);
}

void TDataSet::RemoverFonte(TDataSource* fonte)
{
    m_fontes.removeAll(fonte);
}

void TDataSet::Notificar(TEventoFonte evento, TField* campo)
{
    if (m_fontes.isEmpty())
        return;
    // While controls are disabled, no event is sent. Any event other than Atualizar marks a
    // pending refresh, which EnableControls replays as one Estado and one Conjunto event.
    if (m_controlesDesabilitados > 0) {
        if (evento != TEventoFonte::Atualizar)
            m_pendenteNotificacao = true;
        return;
    }
    // Iterates over a copy so the loop is unaffected if a handler attaches or detaches a source.
    const auto fontes = m_fontes;
    for (TDataSource* fonte : fontes)
        fonte->Notificar(evento, evento == TEventoFonte::Registro ? campo : nullptr);
}

void TDataSet::DisableControls()
{
    ++m_controlesDesabilitados;
}

void TDataSet::EnableControls()
{
    // Extra EnableControls calls are ignored, so the counter never drops below zero.
    if (m_controlesDesabilitados == 0)
        return;
    // Only the outermost pair releases events: after two DisableControls and one EnableControls
    // they are still held.
    if (--m_controlesDesabilitados == 0 && m_pendenteNotificacao) {
        m_pendenteNotificacao = false;
        Notificar(TEventoFonte::Estado);
        Notificar(TEventoFonte::Conjunto);
    }
}

// ----------------------------------------------------------------------------- values

QVariant TDataSet::ValorCampo(int indice) const
{
    if (indice < 0)
        return {};
    // m_linhaLeitura, set during calculation and DisplayTextNaLinha, makes field reads come from
    // that row instead of the cursor row.
    if (m_linhaLeitura)
        return m_linhaLeitura->valores[static_cast<size_t>(indice)];
    if (m_atual < 0)
        return {};
    return m_visiveis[static_cast<size_t>(m_atual)]->valores[static_cast<size_t>(indice)];
}

QVariant TDataSet::ValorNaLinha(int linha, int indiceCampo) const
{
    if (linha < 0 || linha >= RecordCount() || indiceCampo < 0 || indiceCampo >= FieldCount())
        return {};
    return m_visiveis[static_cast<size_t>(linha)]->valores[static_cast<size_t>(indiceCampo)];
}

QString TDataSet::DisplayTextNaLinha(int linha, int indiceCampo) const
{
    if (linha < 0 || linha >= RecordCount() || indiceCampo < 0 || indiceCampo >= FieldCount())
        return {};
    const TField* campo = Fields(indiceCampo);
    if (!campo->OnGetText)
        return campo->FormatarValor(ValorNaLinha(linha, indiceCampo), true);
    // While this call runs, ValorCampo reads the requested row, so the OnGetText handler sees that
    // row without the cursor moving or any scroll event.
    Restaurar<const Linha*> leitura(m_linhaLeitura, m_visiveis[static_cast<size_t>(linha)]);
    return campo->DisplayText();
}

QVariant TDataSet::ValorAntigo(int indice) const
{
    // An inserted row has no stored version, so old values are null. During an edit they come from
    // the copy taken by Edit; otherwise they are the current values.
    if (m_estado == TDataSetState::dsInsert)
        return {};
    if (m_estado == TDataSetState::dsEdit && m_copiaEdicao)
        return m_copiaEdicao->valores[static_cast<size_t>(indice)];
    return ValorCampo(indice);
}

void TDataSet::DefinirValorCampo(TField* campo, const QVariant& valor)
{
    const auto indice = static_cast<size_t>(campo->Index());
    // Calculated and lookup fields accept values only inside Calcular, and the value goes to the
    // row being calculated rather than the cursor row.
    if (campo->Calculado()) {
        if (m_estado != TDataSetState::dsCalcFields || !m_linhaCalculo)
            throw EDatabaseError(QStringLiteral("O campo calculado '%1' só pode receber valor "
                                                "no cálculo dos campos.")
                                     .arg(campo->FieldName()));
        m_linhaCalculo->valores[indice] = campo->Converter(valor);
        return;
    }
    if (!EmEdicao())
        throw EDatabaseError(MsgNaoEdicao());
    if (campo->ReadOnly())
        throw EDatabaseError(
            QStringLiteral("O campo '%1' não pode ser modificado.").arg(campo->DisplayLabel()));
    Linha* linha = m_visiveis[static_cast<size_t>(m_atual)];
    QVariant novo = campo->Converter(valor);
    // The previous value is kept so that an OnValidate exception restores it, leaving the row and
    // m_modificado unchanged.
    QVariant anterior = std::move(linha->valores[indice]);
    linha->valores[indice] = std::move(novo);
    try {
        campo->OnValidate(*campo);
    } catch (...) {
        linha->valores[indice] = std::move(anterior);
        throw;
    }
    m_modificado = true;
    if (m_autoCalc)
        Calcular(*linha);
    campo->OnChange(*campo);
    Notificar(TEventoFonte::Registro, campo);
    // Controls showing calculated fields follow the recalculation; the others keep what is
    // being typed in them.
    if (m_autoCalc && !campo->Calculado()) {
        for (const auto& calculado : m_campos)
            if (calculado->FieldKind() == TFieldKind::fkCalculated)
                Notificar(TEventoFonte::Registro, calculado.get());
    }
}

void TDataSet::Calcular(Linha& linha)
{
    if (!TemCamposCalculados())
        return;
    // For the rest of this call the state is dsCalcFields and both read and write go to linha, so
    // OnCalcFields reads and fills this row.
    Restaurar<TDataSetState> estado(m_estado, TDataSetState::dsCalcFields);
    Restaurar<Linha*> calculo(m_linhaCalculo, &linha);
    Restaurar<const Linha*> leitura(m_linhaLeitura, &linha);
    for (const auto& campo : m_campos) {
        if (!campo->Calculado())
            continue;
        QVariant& destino = linha.valores[static_cast<size_t>(campo->Index())];
        // Each calculated slot is cleared first, so a field the handler does not set ends up null.
        destino = QVariant();
        // A lookup field is filled only when its lookup dataset is open and every key value is
        // non-null. With two key fields, the value passed to Lookup is a two-item list.
        if (campo->FieldKind() == TFieldKind::fkLookup && campo->LookupDataSet()
            && campo->LookupDataSet()->Active()) {
            const QStringList chaves = DividirCampos(campo->KeyFields());
            QVariantList valores;
            bool algumNulo = false;
            for (const QString& chave : chaves) {
                const QVariant v = FieldByName(chave)->Value();
                algumNulo = algumNulo || EhNulo(v);
                valores.append(v);
            }
            if (!algumNulo && !chaves.isEmpty()) {
                const QVariant chave = valores.size() == 1 ? valores.first() : QVariant(valores);
                destino = campo->Converter(campo->LookupDataSet()->Lookup(
                    campo->LookupKeyFields(), chave, campo->LookupResultField()));
            }
        }
    }
    OnCalcFields(*this);
}

void TDataSet::CalcularTodas()
{
    if (!TemCamposCalculados())
        return;
    for (auto& linha : m_linhas)
        Calcular(*linha);
}
// ------------------------------------------------------------------------------ navigation

void TDataSet::MoverPara(int indice)
{
    if (m_visiveis.empty()) {
        m_atual = -1;
        return;
    }
    // The index is clamped to the visible range, and moving to the current row sends no Rolagem
    // event.
    indice = qBound(0, indice, RecordCount() - 1);
    if (indice == m_atual)
        return;
    m_atual = indice;
    Notificar(TEventoFonte::Rolagem);
}

void TDataSet::First()
{
    VerificarAtivo();
    CheckBrowseMode();
    // A pending edit is posted or cancelled first. The scroll handlers fire even when the cursor
    // does not move.
    BeforeScroll(*this);
    MoverPara(0);
    m_bof = true;
    m_eof = m_visiveis.empty();
    AfterScroll(*this);
}

void TDataSet::Last()
{
    VerificarAtivo();
    CheckBrowseMode();
    BeforeScroll(*this);
    MoverPara(RecordCount() - 1);
    m_eof = true;
    m_bof = m_visiveis.empty();
    AfterScroll(*this);
}

int TDataSet::MoveBy(int distancia)
{
    VerificarAtivo();
    CheckBrowseMode();
    BeforeScroll(*this);
    int movidas = 0;
    if (!m_visiveis.empty()) {
        // Example: from index 2 of 5 rows, MoveBy(5) targets 7, is clamped to 4, returns 2 and
        // sets Eof. MoveBy(0) leaves both flags as they were.
        const int alvo = m_atual + distancia;
        const int limite = qBound(0, alvo, RecordCount() - 1);
        movidas = limite - m_atual;
        MoverPara(limite);
        if (distancia > 0) {
            m_bof = false;
            m_eof = alvo > limite;
        } else if (distancia < 0) {
            m_eof = false;
            m_bof = alvo < limite;
        }
    }
    AfterScroll(*this);
    return movidas;
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

void TDataSet::SetRecNo(int recNo)
{
    VerificarAtivo();
    CheckBrowseMode();
    // recNo is 1-based; a value out of range or equal to RecNo() is ignored without scroll events.
    if (recNo < 1 || recNo > RecordCount() || recNo == RecNo())
        return;
    BeforeScroll(*this);
    MoverPara(recNo - 1);
    m_bof = m_eof = false;
    AfterScroll(*this);
}

// --------------------------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode()
{
    VerificarAtivo();
    if (EmEdicao()) {
        // Atualizar lets controls write text not yet stored into the fields first, so that text
        // counts as a modification.
        Notificar(TEventoFonte::Atualizar);
        if (m_modificado)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    VerificarAtivo();
    if (EmEdicao())
        return;
    if (m_visiveis.empty()) {
        // Editing an empty view starts an insert instead.
        Insert();
        return;
    }
    BeforeEdit(*this);
    const Linha* linha = m_visiveis[static_cast<size_t>(m_atual)];
    // This copy is what Cancel restores and ValorAntigo reads.
    m_copiaEdicao = std::make_unique<Linha>(*linha);
    m_modificado = false;
    SetEstado(TDataSetState::dsEdit);
    AfterEdit(*this);
}

void TDataSet::Insert()
{
    InserirLinha(false);
}

void TDataSet::Append()
{
    InserirLinha(true);
}

void TDataSet::InserirLinha(bool noFim)
{
    VerificarAtivo();
    CheckBrowseMode();
    BeforeInsert(*this);
    BeforeScroll(*this);

    auto nova = std::make_unique<Linha>(m_proximoId++, FieldCount());
    Linha* ponteiro = nova.get();
    // Cancel returns the cursor to this index if the insert is abandoned.
    m_posicaoAntesInsercao = m_atual;
    // Insert places the new row before the current one in both lists; Append, or any insert into
    // an empty view, adds it at the end.
    const bool noFinal = noFim || m_visiveis.empty();
    auto posLinhas = m_linhas.end();
    if (!noFinal) {
        const Linha* atual = m_visiveis[static_cast<size_t>(m_atual)];
        posLinhas = std::find_if(
            m_linhas.begin(), m_linhas.end(), [atual](const auto& l) { return l.get() == atual; });
    }
    m_linhas.insert(posLinhas, std::move(nova));
    const int posVisivel = noFinal ? RecordCount() : m_atual;
    m_visiveis.insert(m_visiveis.begin() + posVisivel, ponteiro);
    m_atual = posVisivel;
    m_bof = false;
    // Eof is true only for Append, even when Insert into an empty view also put the row last.
    m_eof = noFim;
    m_copiaEdicao.reset();

    SetEstado(TDataSetState::dsInsert);
    try {
        // Master values, calculations and OnNewRecord run in insert state, so they can set values
        // on the new row.
        CopiarValoresMestre();
        Calcular(*ponteiro);
        OnNewRecord(*this);
    } catch (...) {
        // A failing new-record handler leaves no half row behind.
        m_visiveis.erase(m_visiveis.begin() + m_atual);
        m_linhas.erase(std::find_if(
            m_linhas.begin(), m_linhas.end(), [ponteiro](const auto& l) { return l.get() == ponteiro; }));
        m_atual = m_visiveis.empty() ? -1 : qBound(0, m_posicaoAntesInsercao, RecordCount() - 1);
        m_modificado = false;
        SetEstado(TDataSetState::dsBrowse);
        Notificar(TEventoFonte::Conjunto);
        throw;
    }
    // Cleared after the defaults are set: a row changed only by CopiarValoresMestre or OnNewRecord
    // counts as unmodified, and CheckBrowseMode cancels it.
    m_modificado = false;
    Notificar(TEventoFonte::Conjunto);
    AfterInsert(*this);
    AfterScroll(*this);
}

void TDataSet::CopiarValoresMestre()
{
    if (!m_fonteMestre || m_camposMestre.isEmpty())
        return;
    const QVariantList mestre = ValoresMestre();
    const QStringList detalhe = DividirCampos(DetailFields());
    // Master and detail fields are paired by position; extra names on either side are ignored.
    for (qsizetype i = 0; i < mestre.size() && i < detalhe.size(); ++i)
        FieldByName(detalhe[i])->SetValue(mestre[i]);
}

void TDataSet::Post()
{
    VerificarAtivo();
    if (!EmEdicao())
        throw EDatabaseError(MsgNaoEdicao());
    Notificar(TEventoFonte::Atualizar);
    // BeforePost runs after the controls have written their text, and it can raise to keep the
    // dataset in edit.
    BeforePost(*this);
    Linha* linha = m_visiveis[static_cast<size_t>(m_atual)];
    m_copiaEdicao.reset();
    m_modificado = false;
    SetEstado(TDataSetState::dsBrowse);
    AtualizarLinhaDepoisDePost(linha);
    Notificar(TEventoFonte::Conjunto);
    AfterPost(*this);
}

void TDataSet::AtualizarLinhaDepoisDePost(Linha* linha)
{
    // Only the posted row can have moved or left the filter: place it again alone.
    const bool visivel = LinhaVisivel(*linha);
    // With a sort order, the row is taken out and reinserted with upper_bound, landing after rows
    // with an equal key. The visible list is reinserted the same way only if the row still passes
    // the filter.
    if (!m_camposOrdem.empty()) {
        auto menor = [this](const Linha* a, const Linha* b) {
            return AntesNaOrdem(*a, *b);
        };
        auto it = std::find_if(
            m_linhas.begin(), m_linhas.end(), [linha](const auto& l) { return l.get() == linha; });
        std::unique_ptr<Linha> dono = std::move(*it);
        m_linhas.erase(it);
        auto destino = std::upper_bound(m_linhas.begin(), m_linhas.end(), linha,
            [&menor](const Linha* a, const std::unique_ptr<Linha>& b) { return menor(a, b.get()); });
        m_linhas.insert(destino, std::move(dono));
        m_visiveis.erase(m_visiveis.begin() + m_atual);
        if (visivel) {
            auto pos = std::upper_bound(m_visiveis.begin(), m_visiveis.end(), linha,
                [&menor](const Linha* a, const Linha* b) { return menor(a, b); });
            // The cursor follows the posted row to its new position.
            m_atual = static_cast<int>(pos - m_visiveis.begin());
            m_visiveis.insert(pos, linha);
        }
    } else if (!visivel) {
        m_visiveis.erase(m_visiveis.begin() + m_atual);
    }
    if (!visivel) {
        // The row left the view: the cursor goes to the row that now takes its place.
        m_atual = m_visiveis.empty() ? -1 : qMin(m_atual, RecordCount() - 1);
        m_eof = m_visiveis.empty();
    }
}

void TDataSet::Cancel()
{
    VerificarAtivo();
    if (!EmEdicao())
        return;
    BeforeCancel(*this);
    const bool eraInsercao = m_estado == TDataSetState::dsInsert;
    Linha* linha = m_visiveis[static_cast<size_t>(m_atual)];
    // A cancelled insert removes the new row entirely; a cancelled edit puts back the values
    // copied by Edit.
    if (eraInsercao) {
        m_visiveis.erase(m_visiveis.begin() + m_atual);
        m_linhas.erase(std::find_if(
            m_linhas.begin(), m_linhas.end(), [linha](const auto& l) { return l.get() == linha; }));
        m_atual = m_visiveis.empty() ? -1 : qBound(0, m_posicaoAntesInsercao, RecordCount() - 1);
        m_eof = m_visiveis.empty();
    } else if (m_copiaEdicao) {
        linha->valores = std::move(m_copiaEdicao->valores);
    }
    m_copiaEdicao.reset();
    m_modificado = false;
    SetEstado(TDataSetState::dsBrowse);
    Notificar(TEventoFonte::Conjunto);
    AfterCancel(*this);
    // Only a cancelled insert moves the cursor, so only that case fires AfterScroll.
    if (eraInsercao)
        AfterScroll(*this);
}

void TDataSet::Delete()
{
    VerificarAtivo();
    if (m_estado == TDataSetState::dsInsert) {
        // Deleting during an insert only cancels it; BeforeDelete and AfterDelete do not run.
        Cancel();
        return;
    }
    if (m_visiveis.empty())
        throw EDatabaseError(QStringLiteral("Não é possível excluir: não há registro."));
    Linha* linha = m_visiveis[static_cast<size_t>(m_atual)];
    if (m_estado == TDataSetState::dsEdit) {
        // The delete acts on the row as stored, not on unsaved edits.
        if (m_copiaEdicao)
            linha->valores = std::move(m_copiaEdicao->valores);
        m_copiaEdicao.reset();
        m_modificado = false;
        SetEstado(TDataSetState::dsBrowse);
        // A Registro event with no field tells controls to redraw the whole restored row.
        Notificar(TEventoFonte::Registro);
    }
    BeforeDelete(*this);
    BeforeScroll(*this);
    m_visiveis.erase(m_visiveis.begin() + m_atual);
    m_linhas.erase(
        std::find_if(m_linhas.begin(), m_linhas.end(), [linha](const auto& l) { return l.get() == linha; }));
    // The cursor keeps its index, which now holds the next row, or the new last row if the last
    // was deleted; Bof and Eof are set only when no row is left.
    m_atual = m_visiveis.empty() ? -1 : qMin(m_atual, RecordCount() - 1);
    m_eof = m_visiveis.empty();
    m_bof = m_visiveis.empty();
    Notificar(TEventoFonte::Conjunto);
    AfterDelete(*this);
    AfterScroll(*this);
}

// ---------------------------------------------------------------------- locate, bookmarks

std::vector<int> TDataSet::ResolverCampos(const QString& campos) const
{
    std::vector<int> indices;
    for (const QString& nome : DividirCampos(campos))
        indices.push_back(FieldByName(nome)->Index());
    return indices;
}

int TDataSet::ProcurarLinha(
    const std::vector<int>& campos, const QVariantList& valores, TLocateOptions opcoes) const
{
    const Qt::CaseSensitivity cs
        = opcoes.testFlag(TLocateOption::loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool parcial = opcoes.testFlag(TLocateOption::loPartialKey);
    for (size_t r = 0; r < m_visiveis.size(); ++r) {
        const Linha* linha = m_visiveis[r];
        bool ok = true;
        for (size_t i = 0; ok && i < campos.size(); ++i) {
            const QVariant& atual = linha->valores[static_cast<size_t>(campos[i])];
            const QVariant& procurado = valores[static_cast<qsizetype>(i)];
            // A null search value matches only null, and a null row value never matches a non-null
            // one. loPartialKey is a prefix test on string fields only.
            if (EhNulo(procurado)) {
                ok = EhNulo(atual);
            } else if (EhNulo(atual)) {
                ok = false;
            } else if (parcial
                && m_campos[static_cast<size_t>(campos[i])]->DataType() == TFieldType::ftString) {
                ok = atual.toString().startsWith(procurado.toString(), cs);
            } else {
                ok = CompararValores(atual, procurado, cs) == 0;
            }
        }
        if (ok)
            return static_cast<int>(r);
    }
    return -1;
}

namespace {
QVariantList ListaDeValores(const QVariant& valores, size_t campos)
{
    // With one field the value is used as given, even if it is a list; with several fields it must
    // be a list of exactly that many values.
    if (campos == 1)
        return { valores };
    if (valores.typeId() == QMetaType::QVariantList && valores.toList().size() == qsizetype(campos))
        return valores.toList();
    throw EDatabaseError(QStringLiteral("Número de valores diferente do número de campos."));
}
} // namespace

bool TDataSet::Locate(const QString& campos, const QVariant& valores, TLocateOptions opcoes)
{
    VerificarAtivo();
    CheckBrowseMode();
    const std::vector<int> indices = ResolverCampos(campos);
    const int encontrada = ProcurarLinha(indices, ListaDeValores(valores, indices.size()), opcoes);
    if (encontrada < 0)
        return false;
    BeforeScroll(*this);
    MoverPara(encontrada);
    m_bof = m_eof = false;
    AfterScroll(*this);
    return true;
}

QVariant TDataSet::Lookup(const QString& campos, const QVariant& valores, const QString& resultFields) const
{
    VerificarAtivo();
    const std::vector<int> indices = ResolverCampos(campos);
    // Lookup searches exactly and case-sensitively, and it neither moves the cursor nor ends an
    // edit.
    const int encontrada = ProcurarLinha(indices, ListaDeValores(valores, indices.size()), {});
    if (encontrada < 0)
        return {};
    const Linha* linha = m_visiveis[static_cast<size_t>(encontrada)];
    const std::vector<int> resultado = ResolverCampos(resultFields);
    // One result field gives its value; several give a list in the order named.
    if (resultado.size() == 1)
        return linha->valores[static_cast<size_t>(resultado.front())];
    QVariantList lista;
    for (int i : resultado)
        lista.append(linha->valores[static_cast<size_t>(i)]);
    return lista;
}

TBookmark TDataSet::GetBookmark() const
{
    // Bookmark 0 stands for no current row: BookmarkValid rejects it and GotoBookmark raises for
    // it.
    return m_atual < 0 ? 0 : m_visiveis[static_cast<size_t>(m_atual)]->id;
}

bool TDataSet::BookmarkValid(TBookmark marcador) const
{
    if (marcador == 0)
        return false;
    // Only visible rows count, so a bookmark to a deleted or filtered-out row is invalid.
    return std::any_of(
        m_visiveis.begin(), m_visiveis.end(), [marcador](const Linha* l) { return l->id == marcador; });
}

void TDataSet::GotoBookmark(TBookmark marcador)
{
    VerificarAtivo();
    CheckBrowseMode();
    const auto it = std::find_if(
        m_visiveis.begin(), m_visiveis.end(), [marcador](const Linha* l) { return l->id == marcador; });
    // A bookmark that is not found raises before any scroll handler runs, leaving the cursor where
    // it was.
    if (marcador == 0 || it == m_visiveis.end())
        throw EDatabaseError(QStringLiteral("Registro não encontrado."));
    BeforeScroll(*this);
    MoverPara(static_cast<int>(it - m_visiveis.begin()));
    m_bof = m_eof = false;
    AfterScroll(*this);
}
