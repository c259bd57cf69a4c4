/*
 * Data module for the backup schedule rows: the constructor defines the query, the fields and the
 * insert, update and delete commands, then calls DataModuleCreate. Each row has an hour, a hidden
 * type set to "C" on new rows and shown through the calculated Clc_Tipo, and one required Sim/Não
 * flag per weekday named by CamposDias. ConfigurarAutoRefreshOnPost names the key by which a
 * posted row is found again.
 */
#include "backup/TDmBackupAgendamento.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TKelvoDominio.h"

const QStringList& TDmBackupAgendamento::CamposDias()
{
    // This order pairs by index with the labels in the constructor and with the editors and
    // columns in TFrmBackup, so any change must keep them aligned.
    static const QStringList campos { QStringLiteral("StDiaSEG"), QStringLiteral("StDiaTER"),
        QStringLiteral("StDiaQUA"), QStringLiteral("StDiaQUI"), QStringLiteral("StDiaSEX"),
        QStringLiteral("StDiaSAB"), QStringLiteral("StDiaDOM") };
    return campos;
}

TDmBackupAgendamento::TDmBackupAgendamento(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmBackupAgendamento"));
    dts->SetCommandText(QStringLiteral(
        "SELECT ba.IdBackupAgendamento, ba.Hora, ba.Tipo, ba.StDiaSEG, ba.StDiaTER, ba.StDiaQUA, "
        "ba.StDiaQUI, ba.StDiaSEX, ba.StDiaSAB, ba.StDiaDOM FROM TbBackupAgendamento ba --FILTRO-- "
        "ORDER BY ba.Hora"));
    dts->AddField(QStringLiteral("IdBackupAgendamento"), TFieldType::ftInteger)->SetVisible(false);
    TField* hora = dts->AddField(QStringLiteral("Hora"), TFieldType::ftInteger);
    hora->SetRequired(true);
    hora->SetDisplayLabel(QStringLiteral("Hora"));
    // The hour is stored as an integer and shown and typed through the base class's hour
    // converters.
    hora->OnGetText = &T_DmModeloDataset::CampoHoraGetText;
    hora->OnSetText = &T_DmModeloDataset::CampoHoraSetText;
    TField* tipo = dts->AddField(QStringLiteral("Tipo"), TFieldType::ftString, 1);
    tipo->SetRequired(true);
    tipo->SetVisible(false);
    // Same length and order as CamposDias, since at(i) reads both lists.
    const QStringList rotulos { QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
        QStringLiteral("Quinta"), QStringLiteral("Sexta"), QStringLiteral("Sábado"),
        QStringLiteral("Domingo") };
    for (qsizetype i = 0; i < CamposDias().size(); ++i) {
        TField* dia = dts->AddField(CamposDias().at(i), TFieldType::ftBoolean);
        dia->SetRequired(true);
        dia->SetDisplayLabel(rotulos.at(i));
        dia->SetDisplayValues(QStringLiteral("Sim;Não"));
    }
    dts->AddField(QStringLiteral("Clc_Tipo"), TFieldType::ftString, 20, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Tipo"));
    // Recomputed for each record from the description of Tipo in the backup-type domain.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("Clc_Tipo"))
            ->SetAsString(
                KelvoDominio_BackupTipo().Descricao(ds.FieldByName(QStringLiteral("Tipo"))->AsString()));
    });
    dts->OnNewRecord.Conectar(
        [](TDataSet& ds) { ds.FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("C")); });

    // The key is generated by NextId inside the statement, so the insert takes no
    // :IdBackupAgendamento.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbBackupAgendamento ( IdBackupAgendamento, Hora, Tipo, StDiaSEG, StDiaTER, StDiaQUA, "
        "StDiaQUI, StDiaSEX, StDiaSAB, StDiaDOM ) SELECT NextId(IdBackupAgendamento,TbBackupAgendamento), "
        ":Hora, :Tipo, :StDiaSEG, :StDiaTER, :StDiaQUA, :StDiaQUI, :StDiaSEX, :StDiaSAB, :StDiaDOM"));
    // The WHERE uses the key's old value, so the row is still found when the key itself was
    // changed.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbBackupAgendamento SET IdBackupAgendamento = :IdBackupAgendamento, Hora = :Hora, "
        "Tipo = :Tipo, StDiaSEG = :StDiaSEG, StDiaTER = :StDiaTER, StDiaQUA = :StDiaQUA, "
        "StDiaQUI = :StDiaQUI, StDiaSEX = :StDiaSEX, StDiaSAB = :StDiaSAB, StDiaDOM = :StDiaDOM "
        "WHERE IdBackupAgendamento = :OLD_IdBackupAgendamento"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbBackupAgendamento WHERE IdBackupAgendamento = :IdBackupAgendamento"));
    // Called last, after every field and command exists.
    DataModuleCreate();
}

void TDmBackupAgendamento::ConfigurarAutoRefreshOnPost()
{
    DefinirCamposChave({ QStringLiteral("IdBackupAgendamento") });
}
