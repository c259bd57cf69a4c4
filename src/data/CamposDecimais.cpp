/*
 * Adds a BCD field to the dataset with its precision, decimals and display format; the caption is
 * set only when one is given.
 */
#include "data/CamposDecimais.h"

#include "data/TDataSet.h"
#include "data/TField.h"

TField* CampoDecimal(TDataSet& ds, const QString& nome, int precisao, int decimais, const QString& formato,
    const QString& rotulo)
{
    TField* campo = ds.AddField(nome, TFieldType::ftBCD, precisao);
    campo->SetDecimais(decimais);
    campo->SetDisplayFormat(formato);
    if (!rotulo.isEmpty())
        campo->SetDisplayLabel(rotulo);
    return campo;
}
