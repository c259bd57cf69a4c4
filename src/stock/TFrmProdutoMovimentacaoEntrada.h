/*
 * Declares the goods-receipt window: the shared movement form plus a supplier lookup, the
 * supplier's name over the items and a per-item unit value.
 */
#pragma once

#include "stock/TFrmProdutoMovimentacao.h"

class TDBEdit;
class TFraDBEditLookup;

/// "Entrada de produtos": goods received from a supplier, raising the canteen's stock.
class TFrmProdutoMovimentacaoEntrada : public TFrmProdutoMovimentacao
{
    Q_OBJECT

public:
    explicit TFrmProdutoMovimentacaoEntrada(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TFraDBEditLookup* FraFornecedor;
    TDBEdit* EdtItensFornecedor;
    // Declared as TDBEdit; PrepararLookups stores a TDBNumberEdit here.
    TDBEdit* EdtValorUnitario;

    QString TipoMovimentacao() const override { return QStringLiteral("ENT"); }

protected:
    QStringList ColunasMovimentacao() const override;
    QStringList ColunasItens() const override;
    void PrepararLookups() override;
};
