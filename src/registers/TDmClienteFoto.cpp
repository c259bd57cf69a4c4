/*
 * Reads a client's photo from vwCliente and writes it back as the Foto column of
 * TbClienteNaoIntegrado. The dataset is narrowed to one client, either by following the current
 * row of a master dataset or by a fixed key, and each new row is given the ChaveCliente filter
 * parameter.
 */
#include "registers/TDmClienteFoto.h"

#include "data/TDataSource.h"

TDmClienteFoto::TDmClienteFoto(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmClienteFoto"));
    dts->SetCommandText(QStringLiteral(
        "SELECT c.IdCliente, c.ChaveCliente, c.NomeCliente, c.Foto FROM vwCliente c --FILTRO--"));
    dts->AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("ChaveCliente"), TFieldType::ftString, 21)->SetReadOnly(true);
    dts->AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 50);
    dts->AddField(QStringLiteral("Foto"), TFieldType::ftBlob);
    // The ChaveCliente field is read-only, so this parameter copy is what gives a new row the key
    // that the write commands search on.
    dts->OnNewRecord.Conectar(
        [this](TDataSet& ds) { CopiarParametrosFiltro(ds, { QStringLiteral("ChaveCliente") }); });

    // Insert and update share this statement, so adding a photo only fills Foto on a client row
    // that already exists. For example, the key "R42" matches the row whose ChaveCliente is 42.
    const QString gravar = QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = :Foto WHERE 'R' + CAST( "
                                          "ChaveCliente AS VARCHAR ) = :ChaveCliente");
    cmdInsert->SetCommandText(gravar);
    cmdUpdate->SetCommandText(gravar);
    // Deleting a photo clears the column and keeps the client row.
    cmdDelete->SetCommandText(QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = NULL WHERE 'R' + CAST( "
                                             "ChaveCliente AS VARCHAR ) = :ChaveCliente"));
    DataModuleCreate();
}

void TDmClienteFoto::VincularAoCliente(TDataSource* Fonte)
{
    DefinirFiltro(QStringLiteral("WHERE c.ChaveCliente = :ChaveCliente"));
    DefinirParametroDts(QStringLiteral("ChaveCliente"),
        dts->FieldByName(QStringLiteral("ChaveCliente"))->DataType(), QVariant());
    dts->SetMasterSource(Fonte);
}

void TDmClienteFoto::FiltrarPorChave(const QString& ChaveCliente)
{
    DefinirFiltro(QStringLiteral("WHERE c.ChaveCliente = :ChaveCliente"));
    DefinirParametroDts(QStringLiteral("ChaveCliente"),
        dts->FieldByName(QStringLiteral("ChaveCliente"))->DataType(), ChaveCliente);
}
