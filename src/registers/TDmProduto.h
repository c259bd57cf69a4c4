#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

/// Products (TbProduto): ingredients, goods for resale and dishes prepared in the canteen.
/// The select tells whether each product is an ingredient of some recipe.
class TDmProduto : public T_DmModeloDatasetPesquisa,
                   public IPesquisaRapida,
                   public IPesquisaParaCadastro,
                   public IPesquisaListaParametros
{
    Q_OBJECT

public:
    explicit TDmProduto(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// One product; SomenteAtivos keeps it only when active, Tipos (quoted codes such as
    /// "'PRE','FIN'") only when of one of those types.
    void FiltrarPorId(int IdProduto, bool SomenteAtivos = false, const QString& Tipos = QString());
    /// The exact code or any part of the name, as typed (no wildcards), restricted by the
    /// parameter list.
    void PesquisarPorCodigoOuNome(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
    QString GetFiltroListaParametros() const override;
};
