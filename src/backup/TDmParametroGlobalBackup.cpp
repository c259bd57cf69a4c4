/*
 * Extends the inherited global-parameter module with a required, validated field for the number of
 * kept backup files, and adds that field to the inherited update command.
 */
#include "backup/TDmParametroGlobalBackup.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "util/Excecoes.h"

TDmParametroGlobalBackup::TDmParametroGlobalBackup(QObject* parent, T_DmModeloConexao* conexao)
    : TDmParametroGlobal(parent, conexao)
{
    TField* manter = dts->AddField(QStringLiteral("KelvoBackup_QtdeArquivosMantidos"), TFieldType::ftInteger);
    manter->SetDisplayLabel(QStringLiteral("Quantidade de arquivos de backup mantidos"));
    manter->SetRequired(true);
    // Zero would let the command delete the backup it has just made.
    manter->OnValidate.Conectar([](TField& campo) {
        // Null passes here and is left to the required check; 0 or any negative number is refused.
        if (!campo.IsNull() && campo.AsInteger() < 1)
            throw EKelvora(QStringLiteral("Informe ao menos 1 arquivo de backup a manter."));
    });
    // Appending works only while the inherited command text ends in its SET list, with nothing
    // such as a WHERE after it.
    cmdUpdate->SetCommandText(cmdUpdate->CommandText()
        + QStringLiteral(", KelvoBackup_QtdeArquivosMantidos = :KelvoBackup_QtdeArquivosMantidos"));
}
