#pragma once

#include "counter/TFrmLancamentoConsumoDetalheModelo.h"

/// The detail of a delivery to a client.
class TFrmEntregaProdutoDetalhe : public TFrmLancamentoConsumoDetalheModelo
{
    Q_OBJECT

public:
    explicit TFrmEntregaProdutoDetalhe(TDmLancamentoConsumo* LancamentoConsumo, QWidget* parent = nullptr,
        T_DmModeloConexao* conexao = nullptr);
};
