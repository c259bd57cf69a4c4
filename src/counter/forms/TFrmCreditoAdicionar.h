#pragma once

#include "counter/forms/TFrmCreditoAdicionarDevolverModelo.h"

/// "Adicionar crédito": the client pays the value through the receipt window and the
/// account gets it.
class TFrmCreditoAdicionar : public TFrmCreditoAdicionarDevolverModelo
{
    Q_OBJECT

public:
    explicit TFrmCreditoAdicionar(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

protected:
    void Finalizar() override;
};
