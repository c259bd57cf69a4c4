/*
 * Data module over the links between cash registers and users. The main SELECT joins each
 * TbCaixaUsuario row to its user, register and canteen so the grid can show names, while the write
 * statements touch only the pair IdCaixa and IdUsuario, leaving the joined columns for display
 * only. The search dataset lists the linked users by name.
 */
#include "registers/TDmCaixaUsuario.h"

#include "data/TDataSource.h"
#include "registers/CamposSimNao.h"

TDmCaixaUsuario::TDmCaixaUsuario(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixaUsuario"));
    dts->SetCommandText(QStringLiteral(
        "SELECT can.IdCantina, can.NomeCantina, cu.IdCaixa, c.NomeCaixa, cu.IdUsuario, u.NomeUsuario, "
        "u.Login, u.StAtivo FROM TbCaixaUsuario cu INNER JOIN TbUsuario u ON u.IdUsuario = cu.IdUsuario "
        "INNER JOIN TbCaixa c ON c.IdCaixa = cu.IdCaixa INNER JOIN TbCantina can ON can.IdCantina = "
        "c.IdCantina --FILTRO-- ORDER BY cu.IdCaixa, cu.IdUsuario"));
    dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetVisible(false);
    dts->AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Cantina"));
    TField* caixa = dts->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    caixa->SetRequired(true);
    caixa->SetVisible(false);
    dts->AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30)
        ->SetDisplayLabel(QStringLiteral("Caixa"));
    TField* usuario = dts->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
    usuario->SetRequired(true);
    usuario->SetVisible(false);
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    dts->AddField(QStringLiteral("Login"), TFieldType::ftString, 15);
    // The user's active flag belongs to TbUsuario and is never written here; it is shown as
    // "Sim"/"Não" through _StAtivo.
    dts->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean)->SetVisible(false);
    AdicionarCampoSimNao(
        *dts, QStringLiteral("StAtivo"), QStringLiteral("_StAtivo"), QStringLiteral("Ativo"));

    // Only the two keys are stored; the names come back through the joins when the dataset is read
    // again.
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbCaixaUsuario ( IdCaixa, IdUsuario ) SELECT :IdCaixa, :IdUsuario"));
    // The pair is the key, so the row is found by both old values, and changing either member
    // rewrites the link.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbCaixaUsuario SET IdCaixa = :IdCaixa, IdUsuario = :IdUsuario WHERE IdCaixa = :OLD_IdCaixa "
        "AND IdUsuario = :OLD_IdUsuario"));
    // Deletes one pair only; other users of the same register stay linked.
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbCaixaUsuario WHERE IdCaixa = :IdCaixa AND IdUsuario = :IdUsuario"));

    dtsPesquisa->SetCommandText(QStringLiteral(
        "SELECT cu.IdCaixa, cu.IdUsuario, u.NomeUsuario FROM TbCaixaUsuario cu INNER JOIN TbUsuario u ON "
        "u.IdUsuario = cu.IdUsuario --FILTRO-- ORDER BY cu.IdCaixa, cu.IdUsuario"));
    dtsPesquisa->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    DataModuleCreate();
}

void TDmCaixaUsuario::VincularACaixa(TDataSource* Fonte)
{
    // c.IdCaixa equals cu.IdCaixa through the join. The parameter is declared with no value, and
    // the master link set next ties the rows to the register current in Fonte.
    DefinirFiltro(QStringLiteral("WHERE c.IdCaixa = :IdCaixa"));
    DefinirParametroDts(
        QStringLiteral("IdCaixa"), dts->FieldByName(QStringLiteral("IdCaixa"))->DataType(), QVariant());
    dts->SetMasterSource(Fonte);
}

void TDmCaixaUsuario::ConfigurarPesquisaRapida()
{
    // The search returns IdUsuario, not the pair, and shows the user name.
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdUsuario")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeUsuario")), QStringLiteral("usuário"),
        QStringLiteral("Pesquisar no cadastro usuários"), false);
}

void TDmCaixaUsuario::FiltrarPesquisa(const QString& Texto)
{
    // Matches on the user name through u, the TbUsuario alias.
    DefinirFiltroPesquisa(QStringLiteral("WHERE u.NomeUsuario LIKE ") + PadraoLike(Texto));
}
