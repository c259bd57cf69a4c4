#pragma once

#include "data/T_DmModeloDataset.h"

class TDataSource;

/// The items of stock documents (TbProdutoMovimentacaoItem): product, quantity, and the unit
/// value (entries and returns) or the adjustment type (adjustments).
class TDmProdutoMovimentacaoItem : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmProdutoMovimentacaoItem(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The items of the document current in Fonte, following it.
    void VincularMovimentacao(TDataSource* Fonte);
    /// The items of one document; 0 opens an empty list.
    void FiltrarMovimentacao(int IdProdutoMovimentacao);
};
