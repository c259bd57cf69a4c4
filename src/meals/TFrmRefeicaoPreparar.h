#pragma once

#include "meals/TFrmRefeicaoModelo.h"

/// "Preparar refeição": the products used up leave the canteen's stock and the meals made
/// enter it.
class TFrmRefeicaoPreparar : public TFrmRefeicaoModelo
{
    Q_OBJECT

public:
    explicit TFrmRefeicaoPreparar(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

protected:
    void Gravar(const TDmRefeicao::TRefeicao& Refeicao) override;
};
