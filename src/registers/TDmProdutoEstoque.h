#pragma once

#include "data/T_DmModeloDataset.h"

/// The stock of each product in each canteen (TbProdutoEstoque). Only the minimum stock is
/// written here: the quantity moves with stock documents and sales, and so do the rows.
class TDmProdutoEstoque : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmProdutoEstoque(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void FiltrarPorProduto(int IdProduto);
    void FiltrarPorProdutoCantina(int IdProduto, int IdCantina);
};
