/*
 * Links each of the three stock movement windows (entry, transfer and adjustment) to the name of
 * the main-menu action that opens it, through the window registry.
 */
#include "stock/RegistroEstoque.h"

#include "stock/TFrmProdutoMovimentacaoAjuste.h"
#include "stock/TFrmProdutoMovimentacaoEntrada.h"
#include "stock/TFrmProdutoMovimentacaoTransferencia.h"
#include "ui/RegistroJanelas.h"

void RegistrarEstoque()
{
    RegistroJanelas::Registrar<TFrmProdutoMovimentacaoEntrada>(
        QStringLiteral("actMovimentacaoProdutoEntrada"));
    RegistroJanelas::Registrar<TFrmProdutoMovimentacaoTransferencia>(
        QStringLiteral("actMovimentacaoProdutoTransferencia"));
    RegistroJanelas::Registrar<TFrmProdutoMovimentacaoAjuste>(QStringLiteral("actMovimentacaoProdutoAjuste"));
}
