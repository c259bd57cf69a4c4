#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// The recipe of a product prepared in the canteen (TbProdutoReceita): one row per
/// ingredient with the quantity one preparation uses. The server refuses a recipe that
/// would make a product an ingredient of itself, directly or through other recipes.
class TDmProdutoReceita : public T_DmModeloDatasetPesquisa,
                          public IPesquisaRapida,
                          public IPesquisaParaCadastro
{
    Q_OBJECT

public:
    explicit TDmProdutoReceita(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void FiltrarPorProdutoPreparado(int IdProduto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
};
