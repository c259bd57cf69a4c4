// The dataset's filter, sort and master/detail link.
#include "data/TDataSet.h"

#include "data/ComparacaoValores.h"
#include "data/TDataLink.h"
#include "data/TDataSource.h"
#include "data/TDriverPostgres.h"
#include "data/TFiltroExpressao.h"
#include "util/Excecoes.h"

#include "data/TDataSetInterno.h"
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace TDataSetInterno;

// ------------------------------------------------------------- filter, sort, master/detail

void TDataSet::CompilarFiltro()
{
    // With filtering off or a blank expression the compiled filter is dropped, so LinhaVisivel
    // then tests only OnFilterRecord, and only while Filtered is on.
    if (!m_filtrado || m_filtro.trimmed().isEmpty()) {
        m_filtroCompilado.reset();
        return;
    }
    // Names in the expression resolve to field indexes here (-1 for an unknown name), and
    // comparisons follow FiltroSemCaixa. A throw from Compilar leaves m_filtroCompilado unchanged,
    // which AplicarNovoFiltro relies on.
    m_filtroCompilado = TFiltroExpressao::Compilar(
        m_filtro,
        [this](const QString& nome) {
            const TField* campo = FindField(nome);
            return campo ? campo->Index() : -1;
        },
        m_filtroSemCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// An empty result means there is no master row (no source, master closed or empty);
// ReconstruirVisiveis then shows no detail rows. Values come in MasterFields order, and an unknown
// master field name raises through FieldByName.
QVariantList TDataSet::ValoresMestre() const
{
    QVariantList valores;
    const TDataSet* mestre = m_fonteMestre ? m_fonteMestre->DataSet() : nullptr;
    if (!mestre || !mestre->Active() || mestre->IsEmpty())
        return valores;
    for (const QString& nome : m_camposMestre)
        valores.append(mestre->FieldByName(nome)->Value());
    return valores;
}

bool TDataSet::LinhaVisivel(const Linha& linha)
{
    if (m_filtrado && (m_filtroCompilado || OnFilterRecord)) {
        // Points m_linhaLeitura at the tested row so that field reads inside OnFilterRecord see
        // this row instead of the current one.
        Restaurar<const Linha*> leitura(m_linhaLeitura, &linha);
        // The expression is checked first; OnFilterRecord runs only for rows the expression
        // accepts.
        if (m_filtroCompilado
            && !m_filtroCompilado->Avaliar([&linha](int i) { return linha.valores[static_cast<size_t>(i)]; }))
            return false;
        if (OnFilterRecord && !OnFilterRecord(*this))
            return false;
    }
    return true;
}

void TDataSet::ReconstruirVisiveis(const Linha* manter)
{
    m_visiveis.clear();
    m_visiveis.reserve(m_linhas.size());

    // Master link: the detail fields must equal the master's current values.
    std::vector<int> detalhe;
    QVariantList mestre;
    // The link applies only with both a master source and master fields; a master source without
    // MasterFields leaves every row visible.
    const bool comMestre = m_fonteMestre && !m_camposMestre.isEmpty();
    if (comMestre) {
        mestre = ValoresMestre();
        if (mestre.isEmpty()) {
            m_atual = -1;
            return; // no master row: no detail rows
        }
        // DetailFields falls back to MasterFields, so detalhe[i] lines up with mestre[i] by
        // position: MasterFields "Id" with no DetailFields compares each row's Id with the
        // master's Id.
        detalhe = ResolverCampos(DetailFields());
    }
    const bool filtrando = m_filtrado && (m_filtroCompilado || OnFilterRecord);
    for (const auto& linha : m_linhas) {
        bool ok = true;
        // A null master value matches no row, so a master row with a null key shows an empty
        // detail.
        for (size_t i = 0; ok && i < detalhe.size(); ++i)
            ok = !EhNulo(mestre[static_cast<qsizetype>(i)])
                && ValoresIguais(
                    linha->valores[static_cast<size_t>(detalhe[i])], mestre[static_cast<qsizetype>(i)]);
        if (ok && filtrando)
            ok = LinhaVisivel(*linha);
        if (ok)
            m_visiveis.push_back(linha.get());
    }
    // The cursor stays on `manter` only if that row is still visible; otherwise it is -1 and the
    // caller picks a position.
    m_atual = manter ? PosicaoDe(manter) : -1;
}

// Parses "Nome DESC, Id" into (index of Nome, descending) and (index of Id, ascending); any second
// word other than DESC means ascending, and an unknown field name raises through FieldByName.
void TDataSet::Ordenar()
{
    if (m_ordem.trimmed().isEmpty()) {
        m_camposOrdem.clear();
        return;
    }
    m_camposOrdem.clear();
    for (const QString& parte : m_ordem.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList palavras = parte.simplified().split(QLatin1Char(' '));
        if (palavras.isEmpty() || palavras.first().isEmpty())
            continue;
        const bool desc
            = palavras.size() > 1 && palavras.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        m_camposOrdem.emplace_back(FieldByName(palavras.first())->Index(), desc);
    }
    // A stable sort keeps the previous order among rows with equal keys.
    std::stable_sort(m_linhas.begin(), m_linhas.end(),
        [this](const std::unique_ptr<Linha>& a, const std::unique_ptr<Linha>& b) {
            return AntesNaOrdem(*a, *b);
        });
}

bool TDataSet::AntesNaOrdem(const Linha& a, const Linha& b) const
{
    for (const auto& [indice, desc] : m_camposOrdem) {
        const auto i = static_cast<size_t>(indice);
        // Text is compared ignoring letter case here, whatever FiltroSemCaixa says.
        const int c = CompararValores(a.valores[i], b.valores[i], Qt::CaseInsensitive);
        if (c != 0)
            return desc ? c > 0 : c < 0;
    }
    // Rows equal on every sort field are not "before" each other, as std::stable_sort requires.
    return false;
}

int TDataSet::PosicaoDe(const Linha* linha) const
{
    const auto it = std::find(m_visiveis.begin(), m_visiveis.end(), linha);
    return it == m_visiveis.end() ? -1 : static_cast<int>(it - m_visiveis.begin());
}

void TDataSet::Refiltrar()
{
    VerificarAtivo();
    // A pending edit is posted or cancelled before the rows are rebuilt, since the edited row may
    // stop being visible.
    CheckBrowseMode();
    RecomecarNaPrimeiraVisivel();
}

void TDataSet::RecomecarNaPrimeiraVisivel()
{
    // No row is kept: the cursor always restarts on the first visible row, with Bof true and Eof
    // only when nothing is visible.
    ReconstruirVisiveis(nullptr);
    m_atual = m_visiveis.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visiveis.empty();
    Notificar(TEventoFonte::Conjunto);
    // Only AfterScroll fires here; there is no BeforeScroll.
    AfterScroll(*this);
}

void TDataSet::SetFilter(const QString& expressao)
{
    if (expressao == m_filtro)
        return;
    const QString anterior = m_filtro;
    m_filtro = expressao;
    // While closed or unfiltered the expression is only stored.
    if (Active() && m_filtrado)
        AplicarNovoFiltro([this, anterior] { m_filtro = anterior; });
}

void TDataSet::SetFiltered(bool filtrado)
{
    if (filtrado == m_filtrado)
        return;
    m_filtrado = filtrado;
    // Turning filtering off also goes through AplicarNovoFiltro, which clears the compiled filter
    // and shows every row again.
    if (Active())
        AplicarNovoFiltro([this, filtrado] { m_filtrado = !filtrado; });
}

void TDataSet::SetFiltroSemCaixa(bool semCaixa)
{
    if (semCaixa == m_filtroSemCaixa)
        return;
    m_filtroSemCaixa = semCaixa;
    if (Active() && m_filtrado)
        AplicarNovoFiltro([this, semCaixa] { m_filtroSemCaixa = !semCaixa; });
}

void TDataSet::AplicarNovoFiltro(const std::function<void()>& desfazer)
{
    // A filter that does not compile is refused and the working one stays.
    try {
        CompilarFiltro();
    } catch (...) {
        // The setter's change is undone and the old filter recompiled before the error is
        // rethrown, so the working filter stays in force.
        desfazer();
        CompilarFiltro();
        throw;
    }
    Refiltrar();
}

QString TDataSet::IndexFieldNames() const
{
    QStringList nomes;
    // Drops ASC/DESC from Sort: "Nome DESC, Id" reads back as "Nome;Id".
    for (const QString& parte : m_ordem.split(QLatin1Char(','), Qt::SkipEmptyParts))
        nomes.append(parte.simplified().section(QLatin1Char(' '), 0, 0));
    return nomes.join(QLatin1Char(';'));
}

void TDataSet::SetIndexFieldNames(const QString& campos)
{
    // Each listed field becomes an ascending sort key.
    SetSort(DividirCampos(campos).join(QLatin1String(", ")));
}

void TDataSet::SetSort(const QString& ordem)
{
    // The previous order text is restored if sorting raises.
    const QString anterior = m_ordem;
    m_ordem = ordem;
    if (!Active())
        return;
    CheckBrowseMode();
    // The current row is remembered by pointer so the cursor follows it to its new position.
    const Linha* atual = m_atual >= 0 ? m_visiveis[static_cast<size_t>(m_atual)] : nullptr;
    try {
        if (m_ordem.trimmed().isEmpty()) {
            m_camposOrdem.clear();
            std::stable_sort(m_linhas.begin(), m_linhas.end(),
                [](const std::unique_ptr<Linha>& a, const std::unique_ptr<Linha>& b) {
                    // An empty sort returns the rows to their order of ids.
                    return a->id < b->id;
                });
        } else {
            Ordenar();
        }
    } catch (...) {
        m_ordem = anterior;
        throw;
    }
    ReconstruirVisiveis(atual);
    // When the remembered row is gone, the cursor falls to the first visible row; no scroll events
    // fire here.
    if (m_atual < 0 && !m_visiveis.empty())
        m_atual = 0;
    Notificar(TEventoFonte::Conjunto);
}

void TDataSet::SetMasterSource(TDataSource* fonte)
{
    if (fonte == m_fonteMestre)
        return;
    // A dataset cannot be its own master.
    if (fonte && fonte->DataSet() == this)
        throw EDatabaseError(QStringLiteral("Referência circular entre mestre e detalhe."));
    m_fonteMestre = fonte;
    // Without a new source, MasterChanged re-filters so every row is visible again.
    m_linkMestre.reset();
    if (fonte) {
        m_linkMestre = std::make_unique<TDataLinkMestre>(this);
        m_linkMestre->SetDataSource(fonte);
    } else {
        MasterChanged();
    }
}

void TDataSet::SetMasterFields(const QString& campos)
{
    m_camposMestre = DividirCampos(campos);
    // Changing the field lists re-selects the detail rows at once when open.
    MasterChanged();
}

QString TDataSet::DetailFields() const
{
    // Empty DetailFields means the detail uses the master's field names.
    return (m_camposDetalhe.isEmpty() ? m_camposMestre : m_camposDetalhe).join(QLatin1Char(';'));
}

void TDataSet::SetDetailFields(const QString& campos)
{
    m_camposDetalhe = DividirCampos(campos);
    MasterChanged();
}

void TDataSet::MasterChanged()
{
    // A new master row: the detail rows are chosen again and the cursor goes to the first.
    if (Active())
        Refiltrar();
}
