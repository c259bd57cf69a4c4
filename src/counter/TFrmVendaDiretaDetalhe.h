/*
 * Declares the direct-sale detail window, which only renames and retitles the shared
 * consumption-detail form.
 */
#pragma once

#include "counter/TFrmLancamentoConsumoDetalheModelo.h"

/// The detail of a direct sale.
class TFrmVendaDiretaDetalhe : public TFrmLancamentoConsumoDetalheModelo
{
    Q_OBJECT

public:
    explicit TFrmVendaDiretaDetalhe(TDmLancamentoConsumo* LancamentoConsumo, QWidget* parent = nullptr,
        T_DmModeloConexao* conexao = nullptr);
};
