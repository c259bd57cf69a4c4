#pragma once

#include "data/sql/TMotor.h"

#include <QSqlDatabase>
#include <QString>

/// The last schema step this program knows. The server layer's list of steps ends there (a
/// test keeps the two equal); a database upgraded past it by a newer program is refused.
constexpr int PassoEsquemaCliente = 12;

/// What a database holds, as far as opening it goes.
enum class TSituacaoBanco {
    Inexistente, ///< SQLite: no such file
    ArquivoVazio, ///< SQLite: a file of zero bytes
    NaoSQLite, ///< SQLite: a file that is not a SQLite database
    Vazio, ///< no tables or views at all
    Alheio, ///< tables of another program
    DoSistema ///< this system's schema (global parameters and schema steps)
};

struct TEstadoBanco
{
    TSituacaoBanco Situacao = TSituacaoBanco::Inexistente;
    int Passo = 0; ///< DoSistema: the last schema step applied
    QString Detalhe; ///< NaoSQLite: what SQLite said
};

/// Looks at a database without changing anything in it, so that the connection can refuse
/// what is not this system's before it writes a byte (SQLite's journal mode, for one, is
/// written into the file's header).
namespace VerificacaoBanco {

/// A SQLite file, read through a read-only handle of its own. Raises EErroBancoDados when
/// the file exists but cannot be read.
TEstadoBanco LerArquivoSQLite(const QString& caminho);

/// The current schema of an open PostgreSQL connection (catalogue reads only).
TEstadoBanco LerPostgres(const QSqlDatabase& db);

/// Raises EErroBancoDados, with a message that says what to do, when a database in that
/// state may not be opened; `criar` admits a missing file and an empty database (the
/// admin tool's init). `nome`: the file or database, for the message.
void Aceitar(const TEstadoBanco& estado, bool criar, const QString& nome);

/// The refusal of a schema newer than this program knows.
QString MensagemEsquemaMaisNovo(const QString& nome, int passo);

} // namespace VerificacaoBanco
