#pragma once

#include "data/IAutoRefreshOnPost.h"
#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

class TDataSource;

/// Cash registers, read through vwCaixa with their latest opening; writes go to TbCaixa.
class TDmCaixa : public T_DmModeloDatasetPesquisa, public IPesquisaRapida, public IAutoRefreshOnPost
{
    Q_OBJECT

public:
    explicit TDmCaixa(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The registers of the canteen current in Fonte; a new register takes its IdCantina.
    void VincularACantina(TDataSource* Fonte);
    /// The active registers the logged-in operator may work at: all of them for a cash
    /// supervisor, else those the register users list links to the operator.
    void FiltrarDisponiveisUsuario();
    /// The registers whose latest opening is the user's and still open.
    void FiltrarAbertosPorUsuario(int IdUsuario);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
    void ConfigurarAutoRefreshOnPost() override;
};
