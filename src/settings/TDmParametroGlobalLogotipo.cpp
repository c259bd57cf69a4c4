/*
 * Builds a data module over one logo column of TbParametroGlobal, whose name the caller passes in.
 * The query wraps that column in a one-row select with a fixed Id of 1. Insert and update become
 * an UPDATE of the column, and delete becomes an UPDATE that sets it to NULL, so the table's row
 * is never added or removed. Each post or delete reloads the session parameters.
 */
#include "settings/TDmParametroGlobalLogotipo.h"

#include "data/TDataSet.h"
#include "settings/RecargaParametros.h"

TDmParametroGlobalLogotipo::TDmParametroGlobalLogotipo(
    const QString& Coluna, QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao), m_coluna(Coluna)
{
    dts->SetCommandText(
        QStringLiteral("SELECT Id = 1, %1 FROM ( SELECT %1 FROM TbParametroGlobal ) pl --FILTRO--")
            .arg(Coluna));
    dts->AddField(QStringLiteral("Id"), TFieldType::ftInteger);
    dts->AddField(Coluna, TFieldType::ftBlob);

    // The UPDATE has no WHERE clause, so it writes the column in every row of the table; the table
    // keeps just one row.
    const QString gravar = QStringLiteral("UPDATE TbParametroGlobal SET %1 = :%1").arg(Coluna);
    cmdInsert->SetCommandText(gravar);
    cmdUpdate->SetCommandText(gravar);
    cmdDelete->SetCommandText(QStringLiteral("UPDATE TbParametroGlobal SET %1 = NULL").arg(Coluna));
    // After the template's re-read: the reports take the new logo at once.
    dts->AfterPost.Conectar([](TDataSet&) { RecarregarParametrosSessao(); });
    dts->AfterDelete.Conectar([](TDataSet&) { RecarregarParametrosSessao(); });
    DataModuleCreate();
}

void TDmParametroGlobalLogotipo::ConfigurarAutoRefreshOnPost()
{
    DefinirCamposChave({ QStringLiteral("Id") });
}
