#pragma once

#include "stock/TFrmProdutoMovimentacao.h"

class TDataSource;
class TDBEdit;
class TDBLookupCombo;
class TDmCantina;

/// "Transferência de produtos": goods sent from the chosen canteen to another one in use.
class TFrmProdutoMovimentacaoTransferencia : public TFrmProdutoMovimentacao
{
    Q_OBJECT

public:
    explicit TFrmProdutoMovimentacaoTransferencia(
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The canteens in use other than the origin.
    TDmCantina* DmCantinaDestino;
    TDataSource* DataSourceCantinaDestino;
    TDBLookupCombo* LcbCantinaDestino;
    TDBEdit* EdtItensCantinaDestino;

    QString TipoMovimentacao() const override { return QStringLiteral("TRF"); }

protected:
    QStringList ColunasMovimentacao() const override;
    QStringList ColunasItens() const override;
    void PrepararLookups() override;
    void AoEscolherCantina() override;
    void AoMostrarItens() override;
};
