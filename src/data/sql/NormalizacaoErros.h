#pragma once

#include "data/sql/EErroBancoDados.h"
#include "data/sql/TMotor.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

class DicionarioEsquema;
struct TChaveEstrangeira;

/// What was running when the engine failed.
struct TContextoErro
{
    TMotor Motor = TMotor::SQLite;
    QSqlDatabase Db;
    QString SqlOriginal; ///< the T-SQL the client sent
    QString SqlMotor; ///< the engine statement that failed
    QStringList NomesParametros; ///< one per "?" of SqlMotor, in order
    QVariantList Valores; ///< the values bound, one per "?", as bound
};

/// Turns an engine error into the classic server's text, which the error handler and the
/// register toolbar recognise; the engine's own message becomes the detail:
/// - a delete of a referenced row: "The DELETE statement conflicted with the REFERENCE
///   constraint "FK_..."..." naming the real constraint (found on SQLite, which does not name
///   it, by re-running the statement with foreign keys deferred and asking which key breaks);
/// - an insert or update breaking a foreign key: "The INSERT (UPDATE) statement conflicted
///   with the FOREIGN KEY constraint "FK_..."...";
/// - duplicate keys: "Violation of PRIMARY KEY constraint 'PK_...'..." and "Violation of
///   UNIQUE KEY constraint 'UK_...'..." (a unique index: "...with unique index '...'.");
/// - a lost connection: "General network error." with ConexaoPerdida;
/// - lock and statement timeouts: "Timeout expired...";
/// - an engine text that tells the user nothing ("not an error", "unknown error") or a file
///   SQLite cannot open: a Portuguese sentence that says what to do, the engine's whole text
///   as the detail;
/// - anything else: the engine's message.
EErroBancoDados NormalizarErro(
    const QSqlError& erro, const TContextoErro& contexto, const DicionarioEsquema& dicionario);

/// A failure to open a connection ("unable to open database file", "connection to server
/// ... failed", a refused password, a missing database) as a Portuguese sentence that says
/// what to do; the engine's own text is the detail. `banco`: the file or database name.
EErroBancoDados NormalizarFalhaConexao(const QSqlError& erro, TMotor motor, const QString& banco);

/// The classic server's error for a delete refused because rows of `fk`'s dependent table
/// still reference the row ("The DELETE statement conflicted with the REFERENCE constraint
/// "FK_..."..."), for a server procedure that finds such rows before deleting anything.
/// `detalhe` becomes the error's detail.
EErroBancoDados ErroExclusaoComDependentes(
    const TChaveEstrangeira& fk, TMotor motor, const QSqlDatabase& db, const QString& detalhe);
