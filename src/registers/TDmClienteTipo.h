#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Client types (TbClienteTipo): whether the balance may go negative and the daily limit.
class TDmClienteTipo : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmClienteTipo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Names containing Texto as typed (blanks are not wildcards).
    void PesquisarPorNome(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
