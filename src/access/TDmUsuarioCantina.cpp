/*
 * Builds the grid of operators and canteens. The inner query pairs every operator with every
 * canteen and marks a pair 'V' when TbUsuarioCantina holds it and 'F' otherwise, so 3 operators
 * and 2 canteens give 6 rows before any filter. The filters narrow the derived table T to one
 * operator or one canteen, with the parameter typed like its key field. Writing a row inserts,
 * changes or deletes the link, found by both keys.
 */
#include "access/TDmUsuarioCantina.h"

TDmUsuarioCantina::TDmUsuarioCantina(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmUsuarioCantina"));
    dts->SetCommandText(QStringLiteral(
        "SELECT * \r\nFROM (\r\n\tSELECT\tu.IdUsuario,\r\n\t\tu.NomeUsuario,\r\n\t\tc.IdCantina,\r\n"
        "\t\tc.NomeCantina,\r\n\t\tFlagParticipante =\r\n\t\tISNULL( (\r\n\t\t\t\tSELECT 'V'\r\n"
        "\t\t\t\tFROM   TbUsuarioCantina uc\r\n\t\t\t\tWHERE  uc.IdUsuario = u.IdUsuario\r\n"
        "\t\t\t\tAND    uc.IdCantina = c.IdCantina\r\n\t\t       ), 'F' )\r\n\r\n"
        "\tFROM\tTbUsuario u, TbCantina c\r\n) T\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY IdUsuario, NomeCantina"));
    dts->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger)->SetRequired(true);
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetRequired(true);
    dts->AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Nome da cantina"));
    // Computed by the query, so it is read-only here and no command writes it.
    dts->AddField(QStringLiteral("FlagParticipante"), TFieldType::ftString, 1)->SetReadOnly(true);
    dts->OnNewRecord.Conectar([this](TDataSet& novo) {
        CopiarParametrosFiltro(novo, { QStringLiteral("IdUsuario"), QStringLiteral("IdCantina") });
    });
    cmdInsert->SetCommandText(QStringLiteral("INSERT \tINTO TbUsuarioCantina\r\n\t( IdUsuario, IdCantina "
                                             ")\r\nSELECT\r\n\t:IdUsuario, \r\n\t:IdCantina"));
    // The :OLD_ keys find the link as it was read before either key changed.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE \tTbUsuarioCantina\r\nSET\tIdUsuario = :IdUsuario,\r\n\tIdCantina = :IdCantina\r\n"
        "WHERE\tIdUsuario = :OLD_IdUsuario\r\n\tAND IdCantina = :OLD_IdCantina\r\n "));
    cmdDelete->SetCommandText(QStringLiteral(
        "DELETE \tFROM TbUsuarioCantina\r\nWHERE\tIdUsuario = :IdUsuario\r\n\tAND IdCantina = :IdCantina"));
    DataModuleCreate();
}

void TDmUsuarioCantina::FiltrarPorCantina(int IdCantina)
{
    DefinirFiltro(QStringLiteral("WHERE T.IdCantina = :IdCantina"));
    DefinirParametroDts(
        QStringLiteral("IdCantina"), dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantina);
}

void TDmUsuarioCantina::FiltrarPorUsuario(int IdUsuario)
{
    DefinirFiltro(QStringLiteral("WHERE T.IdUsuario = :IdUsuario"));
    DefinirParametroDts(
        QStringLiteral("IdUsuario"), dts->FieldByName(QStringLiteral("IdUsuario"))->DataType(), IdUsuario);
}
