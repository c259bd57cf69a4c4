#pragma once

#include <QSqlDatabase>
#include <QStringList>

/// Registers on an open SQLite connection the functions the schema and the SQL dialect
/// layer rely on:
/// - the schema's FnDateTrunc (a date-time text cut to "yyyy-MM-dd 00:00:00") and
///   FnExtrairNumero (the number in a text: its digits, leading zeros dropped, "0" for
///   zeros only, NULL without digits);
/// - upper and lower beyond ASCII, and a LIKE that ignores letter case and the accents of
///   Latin letters (ComparacaoTexto), as the server's collation does;
/// - kv_dateadd, kv_datediff, kv_datepart, kv_right, kv_replicate, kv_charindex and
///   kv_datahora (text in a T-SQL date style to a date-time text), which the dialect emits
///   for the T-SQL functions of the same meaning.
/// Dates are text "yyyy-MM-dd HH:mm:ss" on SQLite; every function here reads and writes that form.
/// Raises EDatabaseError when the connection is not an open SQLite connection.
void RegistrarFuncoesSQLite(const QSqlDatabase& db);

/// Names of the schema functions RegistrarFuncoesSQLite creates (SQLite keeps no catalog of them).
QStringList FuncoesEsquemaSQLite();
