#pragma once

#include "stock/TFrmProdutoMovimentacao.h"

class TDataSource;
class TDBLookupCombo;
class TDmTipoAjusteEstoque;

/// "Ajuste de estoque": corrections of a canteen's stock, each item with an adjustment
/// type; a positive quantity raises the stock, a negative one lowers it.
class TFrmProdutoMovimentacaoAjuste : public TFrmProdutoMovimentacao
{
    Q_OBJECT

public:
    explicit TFrmProdutoMovimentacaoAjuste(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmTipoAjusteEstoque* DmTipoAjusteEstoque;
    TDataSource* DataSourceTipoAjuste;
    TDBLookupCombo* LcbTipoAjuste;

    QString TipoMovimentacao() const override { return QStringLiteral("AJU"); }

protected:
    QStringList ColunasMovimentacao() const override;
    QStringList ColunasItens() const override;
    void PrepararLookups() override;
    void AoMostrarItens() override;
};
