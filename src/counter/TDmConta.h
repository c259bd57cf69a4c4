#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

class TADOStoredProc;

/// Client accounts (vwConta) and the identification of an account by card number.
class TDmConta : public T_DmModeloDatasetPesquisa, public IPesquisaRapida, public IPesquisaParaCadastro
{
    Q_OBJECT

public:
    explicit TDmConta(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The identification rowset: one row for a known card number, none for an unknown one.
    TADOStoredProc* SpIdentificarConta_NumeroCartao;
    TADOStoredProc* SpCartaoRotativoDesvincularCliente;

    void IdentificarConta(int NumeroCartao);
    void DesvincularCartaoRotativo(int NumeroCartaoRotativo);
    void FiltrarNumeroCartao(int NumeroCartao);
    void PesquisarPorNumeroOuNome(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override { PesquisarPorNumeroOuNome(Texto); }
    void CarregarRegistroPesquisado() override;
};
