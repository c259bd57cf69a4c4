#pragma once

#include "data/T_DmModeloDataset.h"

class TADOStoredProc;
class TDataSource;

/// Credit postings (money put on or taken from an account) and the cash receipt's rows.
class TDmLancamentoCredito : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmLancamentoCredito(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADODataSet* dtsComprovanteCaixa;
    TADOStoredProc* SpLancamentoCreditoInserir;

    /// Ids not greater than zero are sent as "none"; the value is signed.
    void InserirLancamentoCredito(int IdConta, int IdLancamentoConsumo, int IdCaixaMovimentacao,
        int IdProdutoMovimentacao, const Money& Valor);
    void FiltrarCaixaMovimentacao(int IdCaixaMovimentacao);
    /// dts follows the cash movement that is current in Mestre.
    void VincularCaixaMovimentacao(TDataSource* Mestre);
    void FiltrarComprovanteCaixa(int IdCaixaMovimentacao);
};
