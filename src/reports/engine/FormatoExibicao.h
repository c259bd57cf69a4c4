#pragma once

#include <QString>
#include <QVariant>

/// Text of a value in a report, with the classic display formats written the Brazilian way:
/// numbers ",0.00" / "#,##0.000" / "0" (thousands ".", decimals ","), dates and times
/// "dd/mm/yyyy hh:nn:ss" (mm is the month, nn the minutes; mm right after hh is minutes too).
/// Without a format: numbers with "," as decimal point and no thousands separator, dates
/// dd/mm/yyyy, date-times with the time unless it is midnight, booleans "Sim"/"Não".
namespace FormatoExibicao {

QString Formatar(const QVariant& valor, const QString& formato);

/// The value as the format reads it: a text holding an ISO date or a decimal number (what
/// SQLite gives for untyped columns) becomes a date or a number when the format asks for one.
QVariant Normalizar(const QVariant& valor, const QString& formato);

/// Number with the given decimals and optional thousands separator, Brazilian style.
QString Numero(double valor, int decimais, bool milhares);

} // namespace FormatoExibicao
