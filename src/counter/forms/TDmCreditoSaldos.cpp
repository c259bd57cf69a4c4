/*
 * Reads two balances afresh from database views. An account's balance comes from vwConta through
 * the module's main dataset, and one payment type's balance within a register opening comes from
 * VwCaixaSaldo through dtsCaixaSaldo. Each query sets its filter and parameters, then LerSaldo
 * reopens the dataset, reads its single row and closes it again, so no balance is held between
 * calls.
 */
#include "counter/forms/TDmCreditoSaldos.h"

#include "data/TADODataSet.h"
#include "data/TField.h"
#include "util/Money.h"

namespace {

// Both datasets share the balance field's two-decimal, thousands-grouped display. Only the
// precision differs: 12 for the account and 32 for the register.
void CampoSaldo(TDataSet& ds, int precisao)
{
    TField* campo = ds.AddField(QStringLiteral("SaldoAtual"), TFieldType::ftBCD, precisao);
    campo->SetDecimais(2);
    campo->SetDisplayFormat(QStringLiteral(",0.00"));
}

/// The balance of the dataset's only row, read afresh; zero without a row.
Money LerSaldo(TADODataSet& ds)
{
    // Close followed by Open forces a new read even if the dataset was left open, so a balance
    // changed by another writer is seen.
    ds.Close();
    ds.Open();
    // An empty result yields zero, so an unknown account, or a payment type the opening never had,
    // reads as 0.00 rather than failing.
    const Money saldo = ds.IsEmpty() ? Money() : ds.FieldByName(QStringLiteral("SaldoAtual"))->AsMoney();
    ds.Close();
    return saldo;
}

} // namespace

TDmCreditoSaldos::TDmCreditoSaldos(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmCreditoSaldos"));
    dts->SetCommandText(
        QStringLiteral("SELECT\tct.IdConta,\r\n\tct.SaldoAtual\r\n\r\nFROM\tvwConta ct\r\n\r\n"
                       "--FILTRO--"));
    dts->AddField(QStringLiteral("IdConta"), TFieldType::ftInteger)->SetReadOnly(true);
    CampoSaldo(*dts, 12);

    dtsCaixaSaldo = new TADODataSet(this, conexao);
    dtsCaixaSaldo->setObjectName(QStringLiteral("dtsCaixaSaldo"));
    dtsCaixaSaldo->SetCommandText(
        QStringLiteral("SELECT\tcs.IdCaixaAbertura,\r\n\tcs.CdTipoRecebimento,\r\n\tcs.SaldoAtual\r\n\r\n"
                       "FROM\tVwCaixaSaldo cs\r\n\r\n--FILTRO--"));
    dtsCaixaSaldo->AddField(QStringLiteral("IdCaixaAbertura"), TFieldType::ftInteger);
    dtsCaixaSaldo->AddField(QStringLiteral("CdTipoRecebimento"), TFieldType::ftString, 3);
    CampoSaldo(*dtsCaixaSaldo, 32);
    DataModuleCreate();
    DefinirCamposChave({ QStringLiteral("IdConta") });
}

Money TDmCreditoSaldos::SaldoConta(int IdConta)
{
    DefinirFiltro(QStringLiteral("WHERE  ct.IdConta = :IdConta"));
    DefinirParametroDts(QStringLiteral("IdConta"), TFieldType::ftInteger, IdConta);
    return LerSaldo(*dts);
}

Money TDmCreditoSaldos::SaldoCaixa(int IdCaixaAbertura, const QString& CdTipoRecebimento)
{
    DefinirFiltroDataset(dtsCaixaSaldo,
        QStringLiteral(
            "WHERE  cs.IdCaixaAbertura = :IdCaixaAbertura AND cs.CdTipoRecebimento = :CdTipoRecebimento"));
    DefinirParametro(dtsCaixaSaldo->Parameters(), QStringLiteral("IdCaixaAbertura"), IdCaixaAbertura,
        TFieldType::ftInteger);
    DefinirParametro(dtsCaixaSaldo->Parameters(), QStringLiteral("CdTipoRecebimento"), CdTipoRecebimento,
        TFieldType::ftString);
    return LerSaldo(*dtsCaixaSaldo);
}
