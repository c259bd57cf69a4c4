#pragma once

#include <QVariant>
#include <Qt>

/// Three-way comparison of two field values, the one order the dataset uses to sort,
/// filter and locate. Null (invalid or null QVariant) sorts before everything and equals
/// only null. Numbers compare by value across types (integers, double, Money, bool as
/// 0/1) without going through double when both are integers or Money. Text compares with
/// the given case sensitivity. Dates, times and date-times compare chronologically (a
/// QDate equals the QDateTime at its midnight). When one side is text and the other a
/// number or a date, the text is converted first ("12,5" or "12.5"; "dd/mm/yyyy" with
/// optional " hh:mm[:ss]", or ISO); if that fails, both are compared as text.
/// Returns <0, 0 or >0.
int CompararValores(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

inline bool ValoresIguais(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return CompararValores(a, b, cs) == 0;
}

/// True for an invalid or null QVariant and for an invalid QDate, QTime or QDateTime: the
/// values CompararValores treats as null.
bool ValorNulo(const QVariant& valor);

/// The text form of a value, used when a value is compared as text, matched with LIKE or
/// searched by partial key: text as is; Money in database form ("-12.5000"); QDate
/// "dd/MM/yyyy", QDateTime "dd/MM/yyyy hh:mm:ss", QTime "hh:mm:ss"; QByteArray as UTF-8;
/// anything else as QVariant::toString(). A null value gives a null QString.
QString TextoDoValor(const QVariant& valor);

/// Partial-key match: the value's text form begins with the key's text form. A null value
/// matches nothing; an empty key matches every value that is not null.
bool ValorComecaCom(
    const QVariant& valor, const QVariant& prefixo, Qt::CaseSensitivity cs = Qt::CaseSensitive);
