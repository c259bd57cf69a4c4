#pragma once

#include "data/IAutoRefreshOnPost.h"
#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Rotating cards, read through vwCartaoRotativo (linked client, balance, friendly name);
/// writes go to TbCartaoRotativo. The card number is the key and is typed by the user.
class TDmCartaoRotativo : public T_DmModeloDatasetPesquisa,
                          public IPesquisaRapida,
                          public IPesquisaParaCadastro,
                          public IAutoRefreshOnPost
{
    Q_OBJECT

public:
    explicit TDmCartaoRotativo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Card 0, the direct sales' card, when it exists.
    void FiltrarCartaoZero();
    void FiltrarPorNumero(int Numero);

    void ConfigurarPesquisaRapida() override;
    /// "%" lists every card above 0; otherwise the text must be a card number.
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
    void ConfigurarAutoRefreshOnPost() override;
};
