#pragma once

#include "meals/TFrmRefeicaoModelo.h"

/// "Transformar refeição em sobra": the leftovers obtained from meals enter the canteen's
/// stock and the meal leaves it by as much as they add up to.
class TFrmRefeicaoTransformarSobra : public TFrmRefeicaoModelo
{
    Q_OBJECT

public:
    explicit TFrmRefeicaoTransformarSobra(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

protected:
    void Gravar(const TDmRefeicao::TRefeicao& Refeicao) override;
};
