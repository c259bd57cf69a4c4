#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

class Money;

/// Display masks as the windows and receipts use them, in the Brazilian locale
/// ("." thousands separator, "," decimal comma).
///
/// Numeric masks follow the classic FormatFloat subset: literal text before and after
/// (quoted with "..." or '...' or plain, e.g. "R$ "), "," anywhere among the digit
/// placeholders turns thousands separators on, "0" is a forced digit, "#" an optional
/// digit, "." marks the decimal point; the number of placeholders after "." is the
/// number of decimals, rounded half away from zero. A mask with ";" has a
/// negative section (and a zero section) as in FormatFloat; without it a negative value
/// gets a leading "-". Examples: ",0.00" 1234.5 -> "1.234,50"; ",0.000" 2 -> "2,000";
/// "R$ ,0.00" 3 -> "R$ 3,00"; "0" 2.5 -> "3"; "#,##0.00" -1234.5 -> "-1.234,50".
QString FormatarNumero(QStringView mascara, const Money& valor);
QString FormatarNumero(QStringView mascara, double valor);
/// "1 item", "0 item", "3 itens": the item count of a list as its windows write it.
QString TextoQuantidadeItens(int Quantidade);

/// Date/time masks in the classic FormatDateTime subset: d, dd, m, mm, yy, yyyy, h, hh,
/// n, nn (minutes), s, ss, z, zzz, "/" and ":" literal, quoted text literal. "m" right
/// after "h"/"hh" means minutes. Example: "dd/mm/yyyy hh:nn" -> "05/03/2026 07:09".
QString FormatarDataHora(QStringView mascara, const QDateTime& valor);
