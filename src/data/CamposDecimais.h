#pragma once

#include <QString>

class TDataSet;
class TField;

/// Decimal fields as the data modules declare them: a BCD field with its decimals, display
/// format and, when given, its caption.
TField* CampoDecimal(TDataSet& ds, const QString& nome, int precisao, int decimais, const QString& formato,
    const QString& rotulo = {});

/// Money as the database keeps it: two decimals, shown ",0.00".
inline TField* CampoDinheiro(TDataSet& ds, const QString& nome, const QString& rotulo = {}, int precisao = 12)
{
    return CampoDecimal(ds, nome, precisao, 2, QStringLiteral(",0.00"), rotulo);
}

/// A quantity: four decimals kept, shown ",0.000".
inline TField* CampoQuantidade(TDataSet& ds, const QString& nome, const QString& rotulo = {})
{
    return CampoDecimal(ds, nome, 18, 4, QStringLiteral(",0.000"), rotulo);
}
