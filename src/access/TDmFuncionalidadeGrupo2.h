#pragma once

#include "data/T_DmModeloDataset.h"

class TListaFuncionalidade;

/// The rights of one group (TbFuncionalidadeGrupo), edited in memory as the full list of the
/// catalogue's functionalities and written back as a whole: ExcluirDireitosGrupo, then
/// GravarDireito for every right above "no access", inside the caller's transaction.
class TDmFuncionalidadeGrupo2 : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmFuncionalidadeGrupo2(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOCommand* cmdDeleteGrupo;

    void FiltrarPorGrupo(int IdGrupo);
    /// Reads the group's rows and makes them the catalogue's full list, in memory: names
    /// from the catalogue, rows of numbers no longer in it dropped, missing functionalities
    /// added with TipoAcesso 0, ordered by name. Uses DmControleAcesso2's catalogue, or
    /// the built-in one when the access-control module does not exist.
    void CarregarFuncionalidades();
    void ExcluirDireitosGrupo(int IdGrupo);
    /// Writes one right; "no access" (0 or less) is never stored.
    void GravarDireito(int IdFuncionalidade, int IdGrupo, int TipoAcesso);

private:
    void CarregarFuncionalidades(const TListaFuncionalidade& Catalogo);
    void dtsNewRecord(TDataSet& DataSet);
    static void CalcularCampos(TDataSet& DataSet);
};
