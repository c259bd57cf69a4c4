#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Canteens (TbCantina).
class TDmCantina : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmCantina(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The active canteens (the login's choice).
    void FiltrarAtivas();
    void FiltrarPorId(int IdCantina);
    /// The active canteens other than the origin of a stock transfer.
    void FiltrarDestinosTransferencia(int IdCantinaOrigem);
    /// The canteens the logged-in operator may work in.
    void FiltrarDoUsuario();
    /// The active canteens with consumption postings where the logged-in operator may work.
    void FiltrarComConsumoDoUsuario();

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
