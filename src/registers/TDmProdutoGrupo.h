#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Product groups (TbProdutoGrupo), for reporting.
class TDmProdutoGrupo : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmProdutoGrupo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Names containing Texto as typed (blanks are not wildcards).
    void PesquisarPorNome(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
