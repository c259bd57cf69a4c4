#pragma once

#include "counter/forms/TFrmCreditoAdicionarDevolverModelo.h"

/// "Devolver crédito": cash from the register is paid back to the client and taken off the
/// account. Never more than the account holds nor more than the register's cash.
class TFrmCreditoDevolver : public TFrmCreditoAdicionarDevolverModelo
{
    Q_OBJECT

public:
    explicit TFrmCreditoDevolver(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QLabel* lblAjuda;

    /// "Ajuda": why only cash is paid back.
    void lblAjudaClick();

protected:
    void Finalizar() override;

private:
    /// The reason the return cannot be paid now; empty when it can.
    QString MotivoRecusa();
};
