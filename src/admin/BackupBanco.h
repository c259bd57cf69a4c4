#pragma once

#include "admin/AgendaBackup.h"
#include "data/sql/TMotor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

class T_DmModeloConexao;

/// What the database says about its backups.
struct TConfiguracaoBackup
{
    QString Pasta;
    int Manter = 7;
    QList<TAgendamentoBackup> Agendamentos;
};

/// A PostgreSQL database as the client tools reach it. The password only ever travels in
/// the tools' environment, never on their command line.
struct TBancoPostgres
{
    QString Host;
    QString Porta;
    QString Banco;
    QString Usuario;
    QString Senha;
};

/// Backup and restore of a database. SQLite is copied through SQLite's online backup
/// (one read transaction: a consistent copy while the program writes), PostgreSQL through
/// pg_dump and pg_restore. Files are named "<database>-YYYY-MM-DD-HHMMSS" (.db or .dump),
/// written under a temporary name and renamed when complete, readable by their owner only.
class BackupBanco
{
public:
    /// The destination folder, the number of files to keep and the schedule.
    static TConfiguracaoBackup LerConfiguracao(T_DmModeloConexao& conexao);

    /// The database name as the start of a file name (letters, digits, "_" and "-" only).
    static QString Prefixo(const QString& nomeBanco);
    static QString NomeArquivo(const QString& prefixo, TMotor motor, const QDateTime& quando);
    /// The backup files of one database in a folder, oldest first (other files are ignored).
    static QFileInfoList Arquivos(const QString& pasta, const QString& prefixo, TMotor motor);
    /// The moment in a backup file's name (invalid when it is not one).
    static QDateTime MomentoArquivo(const QFileInfo& arquivo, const QString& prefixo, TMotor motor);
    /// Removes the oldest backup files beyond `manter` (at least 1); returns the removed ones.
    static QStringList AplicarRetencao(
        const QString& pasta, const QString& prefixo, TMotor motor, int manter);
    /// Checks that the folder is absolute and creates it (owner only) when missing.
    static void PrepararPasta(const QString& pasta);

    static void CopiarSQLite(const QString& banco, const QString& destino);
    static void CopiarPostgres(const TBancoPostgres& banco, const QString& destino);

    /// Whether another connection has the SQLite database open.
    static bool SQLiteEmUso(const QString& banco);
    /// Sessions of other connections on the PostgreSQL database.
    static int SessoesPostgres(const TBancoPostgres& banco);

    /// Restores a backup into a database file, created when missing. Refuses (EKelvora,
    /// nothing changed) a file that is not a backup of this system, a database in use and
    /// an existing file that is not a database of this system.
    static void RestaurarSQLite(const QString& backup, const QString& banco);
    /// Restores a backup into an existing PostgreSQL database (empty or of this system), in
    /// one transaction; refuses a database with other sessions.
    static void RestaurarPostgres(const QString& backup, const TBancoPostgres& banco);
};
