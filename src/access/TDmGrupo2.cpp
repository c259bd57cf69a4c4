/*
 * Lists every group by name and edits them through the base module's three commands. The insert
 * takes a new group's number from NextId, so IdGrupo is never sent. The update finds the row by
 * :OLD_IdGrupo, the number as it was read.
 */
#include "access/TDmGrupo2.h"

TDmGrupo2::TDmGrupo2(QObject* parent, T_DmModeloConexao* conexao) : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmGrupo2"));
    dts->SetCommandText(
        QStringLiteral("SELECT\tg.IdGrupo,\r\tg.NomeGrupo\rFROM\tTbGrupo g\rORDER\tBY g.NomeGrupo"));
    dts->AddField(QStringLiteral("IdGrupo"), TFieldType::ftInteger);
    TField* nome = dts->AddField(QStringLiteral("NomeGrupo"), TFieldType::ftString, 50);
    nome->SetDisplayLabel(QStringLiteral("Nome do grupo"));
    nome->SetRequired(true);
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT\tINTO TbGrupo\r\t( IdGrupo, NomeGrupo )\r\tSELECT NextId(IdGrupo,TbGrupo), :NomeGrupo"));
    cmdUpdate->SetCommandText(
        QStringLiteral("UPDATE\tTbGrupo\rSET\tNomeGrupo = :NomeGrupo\rWHERE\tIdGrupo = :OLD_IdGrupo"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE\tTbGrupo\r\nWHERE\tIdGrupo = :IdGrupo"));
    DataModuleCreate();
}
