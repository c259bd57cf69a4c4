/*
 * Implements the searchable register template: a search dataset that caps how many rows it loads,
 * the quick-search description a module registers, the search window call that copies a chosen row
 * into another dataset's fields, and stepping through search results. DataModuleCreate must run
 * after the descendant's constructor has set the statements, since it keeps the designed search
 * statement that DefinirFiltroPesquisa rewrites and asks the module, through IPesquisaRapida, to
 * call DefinirPesquisaRapida. Until that description is stored, the accessors guarded by
 * VerificarDefinida throw. Pesquisar picks the window kind from the description or from the
 * process-wide default.
 */
#include "data/T_DmModeloDatasetPesquisa.h"

#include "util/Funcoes.h"

#include "data/InterfacesPesquisa.h"
#include "data/TDmConexao.h"
#include "util/Excecoes.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace {

// Matched without regard to letter case, both when a filter is set and when the search dataset
// opens.
const QString Marcador = QStringLiteral("--FILTRO--");

// Shared by every module and nullptr until DefinirClasseFormPesquisaPadrao is called;
// ClasseFormPesquisa falls back to it only when a module named no window of its own.
TClasseFormPesquisa g_classePadrao = nullptr;

/// Reads an executed query through to at most `limite` rows; the dataset's loader sees a
/// query that simply ends there, so the rest is never fetched or converted.
class TResultadoLimitado : public QSqlResult
{
public:
    // Holds the source query by reference, so the source must outlive this result; starting before
    // the first row makes the first fetchNext yield row 0.
    TResultadoLimitado(QSqlQuery& origem, int limite)
        : QSqlResult(origem.driver()), m_origem(origem), m_limite(limite)
    {
        setForwardOnly(true);
        setSelect(origem.isSelect());
        setActive(origem.isActive());
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int indice) override { return m_origem.value(indice); }
    bool isNull(int indice) override { return m_origem.isNull(indice); }
    // The statement cannot be re-run through this result; it only exposes rows of a query that was
    // already executed.
    bool reset(const QString&) override { return false; }
    // Only the row right after the current one can be fetched, so any jump back or ahead fails, as
    // forward-only reading requires.
    bool fetch(int indice) override { return indice == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchNext() override
    {
        // With a limit of 50, rows 0 to 49 are reported, and the call for position 50 returns
        // false before asking the source, so a 51st row is never read.
        const int proxima = at() == QSql::BeforeFirstRow ? 0 : at() + 1;
        if (proxima >= m_limite || !m_origem.next())
            return false;
        setAt(proxima);
        return true;
    }
    bool fetchLast() override { return false; }
    // -1 reports the size as unknown, since rows past the limit are never counted.
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_origem.record(); }

private:
    QSqlQuery& m_origem;
    int m_limite;
};

} // namespace

// ------------------------------------------------------------------------ search dataset

TADODataSetPesquisa::TADODataSetPesquisa(QObject* parent, T_DmModeloConexao* conexao)
    : TADODataSet(parent, conexao)
{
}

// With no limit the base open runs unchanged. Otherwise the statement runs with the limit passed
// to the connection, and rows are loaded through TResultadoLimitado. The source query is finished
// on the success path and on the exception path, so neither leaves it active.
void TADODataSetPesquisa::InternalOpen()
{
    if (m_maxRecords <= 0) {
        TADODataSet::InternalOpen();
        return;
    }
    QSqlQuery& origem = Connection()->Executar(CommandText(), &Parameters(), m_maxRecords);
    try {
        QSqlQuery limitada(new TResultadoLimitado(origem, m_maxRecords));
        CarregarLinhas(limitada);
    } catch (...) {
        origem.finish();
        throw;
    }
    origem.finish();
}

// ------------------------------------------------------------------------ search module

T_DmModeloDatasetPesquisa::T_DmModeloDatasetPesquisa(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    // Every module starts with the 50-row cap; SetMaxRecords changes it, and 0 removes it.
    dtsPesquisa = new TADODataSetPesquisa(this, conexao);
    dtsPesquisa->setObjectName(QStringLiteral("dtsPesquisa"));
    dtsPesquisa->SetMaxRecords(LimitePadraoPesquisa);
    // The handler strips a marker that was never filled, so opening before any
    // DefinirFiltroPesquisa runs the designed statement without the placeholder.
    dtsPesquisa->BeforeOpen.Conectar([this](TDataSet& d) { dtsPesquisaBeforeOpen(d); });
}

T_DmModeloDatasetPesquisa::~T_DmModeloDatasetPesquisa() = default;

QString T_DmModeloDatasetPesquisa::NomeClasse() const
{
    return QString::fromLatin1(metaObject()->className());
}

void T_DmModeloDatasetPesquisa::DataModuleCreate()
{
    T_DmModeloDataset::DataModuleCreate();
    // Captured after the base creation; every later DefinirFiltroPesquisa starts again from this
    // text, not from the last filtered one.
    m_sqlOriginalPesquisa = dtsPesquisa->CommandText();
    auto* pesquisa = dynamic_cast<IPesquisaRapida*>(this);
    if (!pesquisa)
        throw EKelvora(QStringLiteral("A classe ") + NomeClasse()
            + QStringLiteral(" precisa implementar a interface IPesquisaRapida."));
    // Cleared before ConfigurarPesquisaRapida, so a module whose configuration never calls
    // DefinirPesquisaRapida stays undefined and its guarded getters throw.
    m_dados.Definida = false;
    pesquisa->ConfigurarPesquisaRapida();
    // Any list left from earlier use is dropped.
    m_listaParametros = TLista();
}

void T_DmModeloDatasetPesquisa::DefinirFiltroPesquisa(const QString& Filtro)
{
    // Closing first makes the new text apply on the next open. Example: "WHERE 1=1 --FILTRO--
    // ORDER BY x" with Filtro "AND A=1" becomes "WHERE 1=1  AND A=1  ORDER BY x". Only the first
    // marker is replaced, and Filtro is inserted as given.
    dtsPesquisa->Close();
    QString texto = m_sqlOriginalPesquisa;
    const qsizetype pos = texto.indexOf(Marcador, 0, Qt::CaseInsensitive);
    if (pos >= 0)
        texto.replace(pos, Marcador.size(), QLatin1Char(' ') + Filtro + QLatin1Char(' '));
    dtsPesquisa->SetCommandText(texto);
}

void T_DmModeloDatasetPesquisa::dtsPesquisaBeforeOpen(TDataSet&)
{
    // Works on the current text, so after a filter was set no marker remains and nothing changes.
    QString texto = dtsPesquisa->CommandText();
    const qsizetype pos = texto.indexOf(Marcador, 0, Qt::CaseInsensitive);
    if (pos >= 0) {
        texto.remove(pos, Marcador.size());
        dtsPesquisa->SetCommandText(texto);
    }
}

// ---------------------------------------------------------------------- quick search

void T_DmModeloDatasetPesquisa::DefinirPesquisaRapida(TField* CampoID, TField* CampoDS,
    const QString& CampoPesquisa, const QString& TituloPesquisa, bool ListarSemFiltro,
    TClasseFormPesquisa ClasseFormPesquisa)
{
    // Cleared first, so a failed check leaves the module undefined rather than keeping an earlier
    // description.
    m_dados.Definida = false;
    if (!CampoID)
        throw EKelvora(QStringLiteral("Atributo 'dtsPesquisaCampoID' não definido."));
    if (!CampoDS)
        throw EKelvora(QStringLiteral("Atributo 'dtsPesquisaCampoDS' não definido."));
    if (CampoPesquisa.isEmpty())
        throw EKelvora(QStringLiteral("Atributo 'CampoPesquisa' não definido."));
    if (TituloPesquisa.isEmpty())
        throw EKelvora(QStringLiteral("Atributo 'TituloPesquisa' não definido."));
    // The description is stored only when the module itself implements IPesquisaRapida.
    if (!dynamic_cast<IPesquisaRapida*>(this))
        throw EKelvora(QStringLiteral("A classe ") + NomeClasse()
            + QStringLiteral(" não implementa a interface IPesquisaRapida."));
    m_dados.ClasseFormPesquisa = ClasseFormPesquisa;
    m_dados.CampoID = CampoID;
    m_dados.CampoDS = CampoDS;
    m_dados.CampoPesquisa = CampoPesquisa;
    m_dados.TituloPesquisa = TituloPesquisa;
    m_dados.ListarSemFiltro = ListarSemFiltro;
    m_dados.Definida = true;
}

void T_DmModeloDatasetPesquisa::VerificarDefinida() const
{
    if (!m_dados.Definida)
        throw EKelvora(QStringLiteral(
            "Datamodule não permite pesquisa rápida. Entre em contato com o suporte técnico."));
}

TField* T_DmModeloDatasetPesquisa::CampoDS() const
{
    VerificarDefinida();
    return m_dados.CampoDS;
}

QString T_DmModeloDatasetPesquisa::CampoPesquisa() const
{
    VerificarDefinida();
    return m_dados.CampoPesquisa;
}

QString T_DmModeloDatasetPesquisa::TituloPesquisa() const
{
    VerificarDefinida();
    return m_dados.TituloPesquisa;
}

bool T_DmModeloDatasetPesquisa::ListarSemFiltro() const
{
    VerificarDefinida();
    return m_dados.ListarSemFiltro;
}

TClasseFormPesquisa T_DmModeloDatasetPesquisa::ClasseFormPesquisa() const
{
    VerificarDefinida();
    // Can still be nullptr when neither is set; Pesquisar turns that into an error.
    return m_dados.ClasseFormPesquisa ? m_dados.ClasseFormPesquisa : g_classePadrao;
}

void T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(TClasseFormPesquisa Classe)
{
    g_classePadrao = Classe;
}

// The window kind is resolved first, so a missing window throws before any list is stored. A
// nullptr Lista keeps the current list. The window's modal result is returned unchanged.
int T_DmModeloDatasetPesquisa::Pesquisar(const QString& Texto, const TLista* Lista)
{
    const TClasseFormPesquisa classe = ClasseFormPesquisa();
    if (!classe)
        throw EKelvora(
            QStringLiteral("ClasseFormPesquisa não definido. Entre em contato com o suporte técnico."));
    if (Lista) {
        if (!dynamic_cast<IPesquisaListaParametros*>(this))
            throw EKelvora(QStringLiteral(
                "Interface IPesquisaListaParametros não implementada. Não é possível usar lista."));
        m_listaParametros = *Lista;
    }
    return classe(*this, Texto);
}

void T_DmModeloDatasetPesquisa::PesquisarCampo(
    TField* CampoDestinoID, TField* CampoDestinoDS, const QString& Texto)
{
    // Reads m_dados without VerificarDefinida; with no description the source fields are nullptr,
    // and PesquisarCampos rejects them.
    PesquisarCampos(CampoDestinoID, { CampoDestinoDS }, Texto, { m_dados.CampoDS }, m_dados.CampoID);
}

void T_DmModeloDatasetPesquisa::PesquisarCampos(TField* CampoDestinoID, const QList<TField*>& CamposDestinoDS,
    const QString& Texto, const QList<TField*>& CamposOrigemDS, TField* CampoOrigemID)
{
    // The destination row must be in insert or edit, because the chosen values are written
    // straight into its fields.
    const TDataSet* destino = CampoDestinoID ? CampoDestinoID->DataSet() : nullptr;
    if (!destino || !destino->EmEdicao())
        throw EKelvora(QStringLiteral("É necessário estar inserindo ou alterando o registro."));
    if (!CampoOrigemID || CamposOrigemDS.isEmpty() || !CamposOrigemDS.first())
        throw EKelvora(QStringLiteral("Campo dtsPesquisaCampo__ não definido."));
    if (CamposDestinoDS.size() != CamposOrigemDS.size())
        throw EKelvora(QStringLiteral("Array de campos-descrição não têm a mesma quantidade de itens."));
    // A missing field further down would only be found after the window closed.
    for (qsizetype i = 0; i < CamposOrigemDS.size(); ++i)
        if (!CamposOrigemDS[i] || !CamposDestinoDS[i])
            throw EKelvora(QStringLiteral("Campo dtsPesquisaCampo__ não definido."));

    // Any result other than 1 leaves the destination untouched. Otherwise the key is copied by
    // value and each description by text, paired by position.
    if (Pesquisar(Texto, nullptr) != 1)
        return;
    CampoDestinoID->SetValue(CampoOrigemID->Value());
    for (qsizetype i = 0; i < CamposOrigemDS.size(); ++i)
        CamposDestinoDS[i]->SetAsString(CamposOrigemDS[i]->AsString());
}

// ------------------------------------------------------------- walking the search result

void T_DmModeloDatasetPesquisa::RegistroAnterior()
{
    // Does nothing without IPesquisaParaCadastro, with the search dataset closed, or at its first
    // row. Otherwise it steps back, lets the module load the row now current, and reopens dts.
    auto* cadastro = dynamic_cast<IPesquisaParaCadastro*>(this);
    if (!cadastro || !dtsPesquisa->Active() || dtsPesquisa->RecNo() <= 1)
        return;
    dtsPesquisa->Prior();
    cadastro->CarregarRegistroPesquisado();
    dts->Open();
}

void T_DmModeloDatasetPesquisa::ProximoRegistro()
{
    auto* cadastro = dynamic_cast<IPesquisaParaCadastro*>(this);
    // Stops when RecNo reaches RecordCount. With the 50-row cap, stepping ends at row 50 even if
    // the statement matched more.
    if (!cadastro || !dtsPesquisa->Active() || dtsPesquisa->RecNo() >= dtsPesquisa->RecordCount())
        return;
    dtsPesquisa->Next();
    cadastro->CarregarRegistroPesquisado();
    dts->Open();
}

// ------------------------------------------------------------------------ parameter list

void T_DmModeloDatasetPesquisa::DefinirListaParametros(const TLista& Lista)
{
    // Uses the same interface check that Pesquisar applies when it is given a list.
    if (!dynamic_cast<IPesquisaListaParametros*>(this))
        throw EKelvora(QStringLiteral("A classe ") + NomeClasse()
            + QStringLiteral(" precisa implementar a interface IPesquisaListaParametros."));
    m_listaParametros = Lista;
}

// ------------------------------------------------------------------------------ quoting

QString T_DmModeloDatasetPesquisa::QuotedStr(const QString& Texto)
{
    // The :: prefix calls the free function from util/Funcoes.h rather than this static member.
    return ::QuotedStr(Texto);
}

QString T_DmModeloDatasetPesquisa::PadraoLike(const QString& Texto)
{
    // Example: "ab" becomes QuotedStr("%ab%").
    return QuotedStr(QLatin1Char('%') + Texto + QLatin1Char('%'));
}
