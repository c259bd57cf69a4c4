#pragma once

#include "data/T_DmModeloDataset.h"

class TADOStoredProc;

/// Consumption items: the list being built at the counter (in memory) and the items of a
/// registered consumption; the procedures that write items and move stock.
class TDmLancamentoConsumoItem : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmLancamentoConsumoItem(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOStoredProc* SpLancamentoConsumoItemInserir;
    TADOStoredProc* SpProdutoEstoqueMovimentar;

    void AdicionarItem(int IdProduto, const QString& CodigoProduto, const QString& NomeProduto,
        const QString& TipoProduto, const Money& Quantidade, const Money& DescontoAutomatico,
        const Money& PrecoUnitario);
    void FiltrarLancamentoConsumo(int IdLancamentoConsumo);
    /// Sums over every row; the current row stays, the controls do not follow the walk.
    Money SomarQuantidade();
    Money SomarValorTotal();
    Money SomarDescontoAutomatico();
    /// The quantity of the rows of one product (it may be listed on several rows).
    Money SomarQuantidadeProduto(int IdProduto);
    /// Returns the new item's id.
    int InserirItem(
        int IdLancamentoConsumo, int IdProduto, const Money& Quantidade, const Money& PrecoUnitario);
    /// Positive lowers the canteen's stock of the product, negative raises it.
    void MovimentarEstoque(int IdCantina, int IdProduto, const Money& Quantidade);

private:
    /// IdProduto 0: every row.
    Money Somar(const QString& Campo, int IdProduto = 0);
};
