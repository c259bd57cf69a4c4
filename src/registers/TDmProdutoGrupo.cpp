/*
 * Sets up the product-group data module. It keeps two lists: one of groups sorted by name for
 * editing, and an unsorted one for the quick search. DefinirCampos gives both lists the same two
 * fields. Edits go through the insert, update and delete statements, and the quick search narrows
 * the second list by a name pattern.
 */
#include "registers/TDmProdutoGrupo.h"

namespace {

// Used for both the edit list and the search list, so both hide the key and show the name under
// the same caption.
void DefinirCampos(TDataSet& ds)
{
    ds.AddField(QStringLiteral("IdProdutoGrupo"), TFieldType::ftInteger)->SetVisible(false);
    ds.AddField(QStringLiteral("NomeProdutoGrupo"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do grupo de produto"));
}

} // namespace

TDmProdutoGrupo::TDmProdutoGrupo(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmProdutoGrupo"));
    dts->SetCommandText(QStringLiteral("SELECT pg.IdProdutoGrupo, pg.NomeProdutoGrupo FROM TbProdutoGrupo pg "
                                       "--FILTRO-- ORDER BY pg.NomeProdutoGrupo"));
    DefinirCampos(*dts);
    // Only the name is sent; NextId inside the statement supplies the new key.
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbProdutoGrupo ( IdProdutoGrupo, NomeProdutoGrupo ) "
                       "SELECT NextId(IdProdutoGrupo, TbProdutoGrupo), :NomeProdutoGrupo"));
    // The key is written from :IdProdutoGrupo while :OLD_IdProdutoGrupo still finds the row, so a
    // changed key is saved.
    cmdUpdate->SetCommandText(QStringLiteral("UPDATE TbProdutoGrupo SET IdProdutoGrupo = :IdProdutoGrupo, "
                                             "NomeProdutoGrupo = :NomeProdutoGrupo WHERE IdProdutoGrupo = "
                                             ":OLD_IdProdutoGrupo"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbProdutoGrupo WHERE IdProdutoGrupo = :IdProdutoGrupo"));
    dtsPesquisa->SetCommandText(
        QStringLiteral("SELECT pg.IdProdutoGrupo, pg.NomeProdutoGrupo FROM TbProdutoGrupo pg --FILTRO--"));
    DefinirCampos(*dtsPesquisa);
    DataModuleCreate();
}

void TDmProdutoGrupo::PesquisarPorNome(const QString& Texto)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE pg.NomeProdutoGrupo LIKE ") + PadraoLike(Texto));
}

void TDmProdutoGrupo::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdProdutoGrupo")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeProdutoGrupo")), QStringLiteral("Grupo de produto"),
        QStringLiteral("Pesquisar no cadastro de grupos de produto"), false);
}

void TDmProdutoGrupo::FiltrarPesquisa(const QString& Texto)
{
    PesquisarPorNome(Texto);
}
