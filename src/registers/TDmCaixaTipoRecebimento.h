#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// The payment types the cash register takes (TbCaixaTipoRecebimento), keyed by a code the
/// user types; "DIN", "CHQ" and "CHP" are the ones the cash windows rely on.
class TDmCaixaTipoRecebimento : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    explicit TDmCaixaTipoRecebimento(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void FiltrarAtivos();
    /// The active types but one (the balance adjustment moves money from it to another).
    void FiltrarAtivosExceto(const QString& CdTipoRecebimento);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
};
