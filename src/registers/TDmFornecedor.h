#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Suppliers (TbFornecedor): the register and its search.
class TDmFornecedor : public T_DmModeloDatasetPesquisa, public IPesquisaRapida, public IPesquisaParaCadastro
{
    Q_OBJECT

public:
    explicit TDmFornecedor(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void FiltrarPorId(int IdFornecedor);
    /// Names containing Texto as typed (blanks are not wildcards).
    void PesquisarPorNome(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
};
