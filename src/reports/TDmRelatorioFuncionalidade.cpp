/*
 * Edits the links between reports and functionalities as a grid of every report crossed with every
 * functionality. FlagParticipante reads 'V' where a TbRelatorioFuncionalidade row exists for the
 * pair and 'F' otherwise. Inserting or deleting a grid row writes or removes only the link row;
 * the names come from the join and are never written. FiltrarPorRelatorio narrows the grid to one
 * report through the --FILTRO-- placeholder.
 */
#include "reports/TDmRelatorioFuncionalidade.h"

#include "data/TField.h"

TDmRelatorioFuncionalidade::TDmRelatorioFuncionalidade(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmRelatorioFuncionalidade"));
    // The cross join with the temporary #TbFuncionalidade gives a row for every pair, linked or
    // not; the outer SELECT wraps it so the filter and the ORDER BY can use the alias t.
    dts->SetCommandText(QStringLiteral(
        "SELECT * FROM ( SELECT r.IdRelatorio, r.NomeRelatorio, f.IdFuncionalidade, f.NomeFuncionalidade, "
        "FlagParticipante = ISNULL( ( SELECT 'V' FROM TbRelatorioFuncionalidade rf WHERE rf.IdRelatorio = "
        "r.IdRelatorio AND rf.IdFuncionalidade = f.IdFuncionalidade ), 'F' ) FROM TbRelatorio r, "
        "#TbFuncionalidade f ) t --FILTRO-- ORDER BY t.NomeRelatorio, t.NomeFuncionalidade"));
    dts->AddField(QStringLiteral("IdRelatorio"), TFieldType::ftInteger)->SetRequired(true);
    dts->AddField(QStringLiteral("NomeRelatorio"), TFieldType::ftString, 100);
    dts->AddField(QStringLiteral("IdFuncionalidade"), TFieldType::ftInteger)->SetRequired(true);
    dts->AddField(QStringLiteral("NomeFuncionalidade"), TFieldType::ftString, 150);
    dts->AddField(QStringLiteral("FlagParticipante"), TFieldType::ftString, 1);
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbRelatorioFuncionalidade ( IdRelatorio, "
                       "IdFuncionalidade ) VALUES ( :IdRelatorio, :IdFuncionalidade )"));
    cmdUpdate->SetCommandText(
        QStringLiteral("UPDATE TbRelatorioFuncionalidade SET IdRelatorio = :IdRelatorio, IdFuncionalidade = "
                       ":IdFuncionalidade "
                       "WHERE IdRelatorio = :OLD_IdRelatorio AND IdFuncionalidade = :OLD_IdFuncionalidade"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbRelatorioFuncionalidade WHERE IdRelatorio = "
                                             ":IdRelatorio AND IdFuncionalidade = :IdFuncionalidade"));
    dts->OnNewRecord.Conectar([this](TDataSet& ds) {
        CopiarParametrosFiltro(ds, { QStringLiteral("IdRelatorio"), QStringLiteral("IdFuncionalidade") });
    });
    DataModuleCreate();
}

void TDmRelatorioFuncionalidade::FiltrarPorRelatorio(int IdRelatorio)
{
    DefinirFiltro(QStringLiteral("WHERE t.IdRelatorio = :IdRelatorio"));
    // The parameter is bound with the IdRelatorio field's own data type, so the value matches the
    // integer column it is compared with.
    DefinirParametroDts(QStringLiteral("IdRelatorio"),
        dts->FieldByName(QStringLiteral("IdRelatorio"))->DataType(), IdRelatorio);
}
