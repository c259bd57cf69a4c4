/*
 * Loads rows from a parameterized T-SQL statement into the in-memory TDataSet. When a master
 * source is set without MasterFields, the detail is driven by parameters.
 * PreencherParametrosMestre copies master field values into same-named parameters before
 * InternalOpen and on each master change, which then requeries. CopiarValoresMestre copies the
 * same values into new detail rows.
 */
#include "data/TADODataSet.h"

#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "util/Excecoes.h"

TADODataSet::TADODataSet(QObject* parent, T_DmModeloConexao* conexao) : TDataSet(parent), m_conexao(conexao)
{
}

T_DmModeloConexao* TADODataSet::Connection() const
{
    return ConexaoOuPadrao(m_conexao);
}

void TADODataSet::SetCommandText(const QString& texto)
{
    m_texto = texto;
    m_parametros.ParseSQL(texto);
}

bool TADODataSet::PreencherParametrosMestre()
{
    // Returns true when parameter linking does not apply (no master, or MasterFields matching in
    // memory). False therefore only means a linked master without a row.
    if (!MasterSource() || !MasterFields().isEmpty())
        return true;
    const TDataSet* mestre = MasterSource()->DataSet();
    const bool temLinha = mestre && mestre->Active() && !mestre->IsEmpty();
    for (int i = 0; i < m_parametros.Count(); ++i) {
        TParameter* p = m_parametros.Items(i);
        // Without a master row the linked parameters are null, so no detail row matches.
        if (const TField* campo = mestre ? mestre->FindField(p->Name()) : nullptr)
            p->SetValue(temLinha ? campo->Value() : QVariant());
    }
    return temLinha;
}

void TADODataSet::InternalOpen()
{
    // The result is ignored: with no master row the linked parameters are null and the statement
    // still runs, giving an empty detail.
    PreencherParametrosMestre();
    QSqlQuery& q = Connection()->Executar(m_texto, &m_parametros);
    CarregarLinhas(q);
    // The query is the connection's; finish releases its result once the rows are copied into
    // memory.
    q.finish();
}

void TADODataSet::Requery()
{
    QSqlQuery& q = Connection()->Executar(m_texto, &m_parametros);
    RecarregarLinhas(q);
    q.finish();
}

void TADODataSet::MasterChanged()
{
    if (!MasterSource() || !MasterFields().isEmpty()) {
        TDataSet::MasterChanged();
        return;
    }
    if (!Active())
        return;
    // A pending detail edit is posted or cancelled before the requery replaces its rows.
    CheckBrowseMode();
    PreencherParametrosMestre();
    Requery();
}

void TADODataSet::CopiarValoresMestre()
{
    TDataSet::CopiarValoresMestre();
    if (!MasterSource() || !MasterFields().isEmpty())
        return;
    const TDataSet* mestre = MasterSource()->DataSet();
    if (!mestre || !mestre->Active() || mestre->IsEmpty())
        return;
    for (int i = 0; i < m_parametros.Count(); ++i) {
        const QString& nome = m_parametros.Items(i)->Name();
        TField* campo = FindField(nome);
        const TField* origem = mestre->FindField(nome);
        // Parameters without a same-named field on both sides are skipped, and so are calculated
        // and read-only fields.
        if (campo && origem && !campo->Calculado() && !campo->ReadOnly())
            campo->SetValue(origem->Value());
    }
}
