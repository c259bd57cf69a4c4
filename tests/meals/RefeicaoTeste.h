#pragma once

#include "data/T_DmModeloConexao.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

/// Meal products on top of the demo school: 4 "Prato feito" (a final product marked as a
/// meal, 15.00), 5 "Arroz" (an ingredient, 3.00) and 6 "Sopa" (a final meal not in use).
/// Stock in Central: Prato feito 2, Arroz 8; in Anexo: Prato feito 1.
inline void CriarRefeicoes(T_DmModeloConexao& conexao)
{
    for (const char* sql : {
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo, StProdutoRefeicao) VALUES (4, '4', 'Prato feito', 'FIN', 15, 1, 1)",
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo, StProdutoRefeicao) VALUES (5, '5', 'Arroz', 'ING', 3, 1, 0)",
             "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
             "StAtivo, StProdutoRefeicao) VALUES (6, '6', 'Sopa', 'FIN', 9, 0, 1)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (4, 1, 2, 0)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (5, 1, 8, 0)",
             "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
             "VALUES (4, 2, 1, 0)",
         })
        conexao.ExecutarSQL(QString::fromUtf8(sql));
}
