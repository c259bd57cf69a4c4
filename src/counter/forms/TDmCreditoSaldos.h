#pragma once

#include "data/T_DmModeloDataset.h"

/// The two balances a credit return is checked against before anything is written: the
/// account's and the register's for one payment type, as the database holds them now.
class TDmCreditoSaldos : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmCreditoSaldos(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The balance of one payment type in an opening.
    TADODataSet* dtsCaixaSaldo;

    /// The account's current balance (zero when the account is unknown).
    Money SaldoConta(int IdConta);
    /// The current balance of the payment type in the opening (zero when it has none yet).
    Money SaldoCaixa(int IdCaixaAbertura, const QString& CdTipoRecebimento);
};
