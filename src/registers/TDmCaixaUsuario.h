#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

class TDataSource;

/// The operators who may work at each cash register (TbCaixaUsuario, one row per pair).
class TDmCaixaUsuario : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmCaixaUsuario(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The users of the register current in Fonte; a new row takes its IdCaixa.
    void VincularACaixa(TDataSource* Fonte);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
