/*
 * Declares the adjustment-type data module, which edits its table and answers the quick search
 * through IPesquisaRapida.
 */
#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// The reasons a stock adjustment may give (TbTipoAjusteEstoque).
class TDmTipoAjusteEstoque : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmTipoAjusteEstoque(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
