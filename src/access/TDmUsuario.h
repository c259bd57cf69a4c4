#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// The operators who log in (TbUsuario): the register, its search and the checks other
/// windows make about an operator (canteens he may see, operators who served or moved stock).
class TDmUsuario : public T_DmModeloDatasetPesquisa,
                   public IPesquisaRapida,
                   public IPesquisaParaCadastro,
                   public IPesquisaMultipla
{
    Q_OBJECT

public:
    explicit TDmUsuario(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Default of a new operator's screen protection time, in minutes.
    static constexpr int TempoProtecaoTelaPadrao = 5;

    void ConfigurarPesquisaRapida() override;
    /// By number (as typed) or by a part of the name.
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
    /// Leaves the search list empty.
    void PrepararPesquisaMultipla() override;

    /// The search list holds the operator whose number or login is exactly Texto.
    void PesquisarPorIdOuLogin(const QString& Texto);
    void FiltrarPorId(int IdUsuario);
    /// Operators who served at least one sale.
    void FiltrarAtendentesConsumo();
    /// Operators who made at least one stock movement.
    void FiltrarUsuariosMovimentacao();
    /// Whether the operator is linked to the canteen.
    bool UsuarioPermitidoCantina(int IdUsuario, int IdCantina);

private:
    void dtsNewRecord(TDataSet& DataSet);
    static void CalcularCampos(TDataSet& DataSet);
};
