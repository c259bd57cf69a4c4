/*
 * Adds a three-character calculated field and a calc-fields handler that writes "Sim" or "Não"
 * from the Boolean source field; the handler holds both field names by value and looks the fields
 * up on every call.
 */
#include "registers/CamposSimNao.h"

#include "data/TDataSet.h"
#include "data/TField.h"

void AdicionarCampoSimNao(
    TDataSet& DataSet, const QString& Origem, const QString& Calculado, const QString& Rotulo)
{
    DataSet.AddField(Calculado, TFieldType::ftString, 3, TFieldKind::fkCalculated)->SetDisplayLabel(Rotulo);
    DataSet.OnCalcFields.Conectar([Origem, Calculado](TDataSet& ds) {
        const TField* origem = ds.FieldByName(Origem);
        ds.FieldByName(Calculado)->SetAsString(
            origem->AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    });
}
