/*
 * Builds the grid of operators and groups: every operator is paired with every group, and the pair
 * is marked 'V' when TbUsuarioGrupo links them and 'F' otherwise. FiltrarPorGrupo(2), for example,
 * gives one row for each operator, with 'V' on the members of group 2. No update command is set,
 * so a link is only ever inserted or deleted, found by both keys.
 */
#include "access/TDmUsuarioGrupo.h"

TDmUsuarioGrupo::TDmUsuarioGrupo(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmUsuarioGrupo"));
    dts->SetCommandText(QStringLiteral(
        "SELECT\t*\r\nFROM\t(\r\n\tSELECT\tu.IdUsuario,\r\n\t\tu.NomeUsuario,\r\n\t\tg.IdGrupo,\r\n"
        "\t\tg.NomeGrupo,\r\n\t\tISNULL( ( \tSELECT\t'V'\r\n\t\t\t\tFROM\tTbUsuarioGrupo ug\r\n"
        "\t\t\t\tWHERE\tg.IdGrupo = ug.IdGrupo AND\r\n\t\t\t\t\tu.IdUsuario = ug.IdUsuario ), 'F' ) "
        "AS FlagParticipante\r\n\tFROM\tTbUsuario u,\r\n\t\tTbGrupo g\r\n\t) T\r\n--FILTRO--\r\n"
        "ORDER\tBY NomeUsuario, NomeGrupo"));
    dts->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdGrupo"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    dts->AddField(QStringLiteral("NomeGrupo"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Nome do grupo"));
    dts->AddField(QStringLiteral("FlagParticipante"), TFieldType::ftString, 1);
    dts->OnNewRecord.Conectar([this](TDataSet& novo) {
        CopiarParametrosFiltro(novo, { QStringLiteral("IdUsuario"), QStringLiteral("IdGrupo") });
    });
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT\tINTO TbUsuarioGrupo\r\t( IdUsuario, IdGrupo )\r\tSELECT :IdUsuario, :IdGrupo"));
    cmdDelete->SetCommandText(QStringLiteral(
        "DELETE\tTbUsuarioGrupo\r\nWHERE\tIdUsuario = :IdUsuario AND\r\n\tIdGrupo = :IdGrupo"));
    DataModuleCreate();
}

void TDmUsuarioGrupo::FiltrarPorGrupo(int IdGrupo)
{
    // IdGrupo needs no T prefix because the outer query selects from the derived table alone.
    DefinirFiltro(QStringLiteral("WHERE IdGrupo = :IdGrupo"));
    DefinirParametroDts(
        QStringLiteral("IdGrupo"), dts->FieldByName(QStringLiteral("IdGrupo"))->DataType(), IdGrupo);
}

void TDmUsuarioGrupo::FiltrarPorUsuario(int IdUsuario)
{
    DefinirFiltro(QStringLiteral("WHERE IdUsuario = :IdUsuario"));
    DefinirParametroDts(
        QStringLiteral("IdUsuario"), dts->FieldByName(QStringLiteral("IdUsuario"))->DataType(), IdUsuario);
}
