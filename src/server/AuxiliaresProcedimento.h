#pragma once

#include "data/RegistroProcedimentos.h"
#include "data/sql/EErroBancoDados.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

/// Small helpers the procedure implementations share. Internal to the server layer.
namespace AuxiliaresProcedimento {

/// A refusal of the server: the text is what the user reads.
EErroBancoDados Erro(const QString& mensagem);

/// First column of the first row (null when there is none).
QVariant Ler(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores = {});
bool Existe(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores = {});
/// Rows changed by one statement.
int Alterar(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores = {});

/// The key a new row of a table whose key the database generates takes, given explicitly so
/// that one row can name the other before either is read back. PostgreSQL: the identity's
/// own sequence (no other session gets the number). SQLite: the caller's write transaction
/// keeps other writers out, and largest + 1 is what the row id would have been.
int NovaChave(TContextoProcedimento& ctx, const QString& tabela, const QString& coluna);

/// PostgreSQL: holds the row with that integer key until the transaction ends, so that two
/// workstations deciding on the same row take turns. SQLite's write transaction already
/// keeps other writers out.
void TravarLinha(TContextoProcedimento& ctx, const QString& tabela, const QString& coluna, int chave);

/// The database's current date and time (the server's clock, not the workstation's).
QDateTime Agora(TContextoProcedimento& ctx);

/// An integer parameter, with null, zero and negative values read as "none".
QVariant IdOuNulo(const QVariant& valor);

} // namespace AuxiliaresProcedimento
