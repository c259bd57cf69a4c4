/*
 * Backs up and restores the database. For SQLite it uses the library's online backup API directly;
 * for PostgreSQL it runs the psql, pg_dump and pg_restore client programs, with the connection
 * given through PG* environment variables. LerConfiguracao reads the folder, the count of files to
 * keep and the schedule. Backup files are named prefix-moment-extension, and Arquivos lists them
 * in time order, which is what FazerBackup and AplicarRetencao rely on. Each copy is written to a
 * ".parcial" file that is renamed only once it is complete. A restore first checks that the backup
 * and the target are this system's and that no other connection is using the target.
 */
#include "admin/BackupBanco.h"

#include "data/T_DmModeloConexao.h"
#include "data/sql/DicionarioEsquema.h"
#include "util/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>

#include <memory>
#include <sqlite3.h>

namespace {

// Always 17 characters, with the year first; MomentoArquivo relies on this fixed length.
const QString FormatoMomento = QStringLiteral("yyyy-MM-dd-HHmmss");

QString Extensao(TMotor motor)
{
    return motor == TMotor::SQLite ? QStringLiteral(".db") : QStringLiteral(".dump");
}

// Owner read and write only; backups hold the same data as the database, password hashes included.
void SomenteDono(const QString& arquivo)
{
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ------------------------------------------------------------------------------- SQLite

struct FecharSqlite
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using TSqlite = std::unique_ptr<sqlite3, FecharSqlite>;

QString ErroSqlite(sqlite3* db)
{
    // sqlite3_open_v2 can leave the handle null when it cannot allocate memory, so there is no
    // error text to read.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sem memória");
}

TSqlite AbrirSqlite(const QString& arquivo, int flags)
{
    sqlite3* db = nullptr;
    // The handle is owned before rc is checked, so it is closed even when the open fails.
    const int rc = sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, flags, nullptr);
    TSqlite banco(db);
    if (rc != SQLITE_OK)
        throw EKelvora(QStringLiteral("Não foi possível abrir %1: %2").arg(arquivo, ErroSqlite(db)));
    return banco;
}

/// Runs a statement; its result code (SQLITE_BUSY tells "in use").
int ExecutarSqlite(sqlite3* db, const char* sql)
{
    // Returns the full result code, extended bits included; callers mask with 0xff where they
    // compare with the primary codes.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void ExecutarOuFalhar(sqlite3* db, const char* sql, const QString& arquivo)
{
    if (ExecutarSqlite(db, sql) != SQLITE_OK)
        throw EKelvora(QStringLiteral("Falha em %1: %2").arg(arquivo, ErroSqlite(db)));
}

QString ValorSqlite(sqlite3* db, const char* sql, const QString& arquivo)
{
    sqlite3_stmt* instrucao = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &instrucao, nullptr) != SQLITE_OK)
        throw EKelvora(QStringLiteral("Falha em %1: %2").arg(arquivo, ErroSqlite(db)));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(instrucao, &sqlite3_finalize);
    const int rc = sqlite3_step(instrucao);
    if (rc == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(instrucao, 0)));
    if (rc == SQLITE_DONE)
        return {};
    throw EKelvora(QStringLiteral("Falha em %1: %2").arg(arquivo, ErroSqlite(db)));
}

// Every page in one step: the copy reads the source in a single read transaction, so it is
// the state of one moment however much is written meanwhile (WAL lets writers go on).
void CopiarPaginas(sqlite3* origem, sqlite3* destino, const QString& descricao)
{
    sqlite3_backup* copia = sqlite3_backup_init(destino, "main", origem, "main");
    if (!copia)
        throw EKelvora(QStringLiteral("Falha ao copiar %1: %2").arg(descricao, ErroSqlite(destino)));
    int rc = SQLITE_OK;
    // Busy or locked sources are retried every 100 ms up to 600 times, which is about a minute.
    // Any other result ends the loop, and only SQLITE_DONE counts as success.
    for (int tentativas = 0; tentativas < 600; ++tentativas) {
        rc = sqlite3_backup_step(copia, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(copia);
    if (rc != SQLITE_DONE)
        throw EKelvora(
            QStringLiteral("Falha ao copiar %1: %2").arg(descricao, QString::fromUtf8(sqlite3_errstr(rc))));
}

void VerificarIntegridade(sqlite3* db, const QString& arquivo)
{
    // quick_check returns the single row "ok" for a healthy file; anything else is the first
    // problem it reports.
    const QString resultado = ValorSqlite(db, "PRAGMA quick_check", arquivo);
    if (resultado != QLatin1String("ok"))
        throw EKelvora(QStringLiteral("O arquivo %1 está danificado: %2").arg(arquivo, resultado));
}

bool TemTabelaParametros(sqlite3* db, const QString& arquivo)
{
    // The presence of the TbParametroGlobal table is the mark of this system's database, in both
    // backups and targets.
    return ValorSqlite(db,
               "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'TbParametroGlobal'",
               arquivo)
        == QLatin1String("1");
}

// ----------------------------------------------------------------------------- PostgreSQL

QProcessEnvironment AmbientePostgres(const TBancoPostgres& banco)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PGHOST"), banco.Host);
    ambiente.insert(QStringLiteral("PGPORT"), banco.Porta);
    ambiente.insert(QStringLiteral("PGUSER"), banco.Usuario);
    ambiente.insert(QStringLiteral("PGDATABASE"), banco.Banco);
    ambiente.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("kelvora-admin"));
    // An empty password removes any inherited PGPASSWORD; with --no-password, the tools then fail
    // instead of waiting for a password prompt.
    if (banco.Senha.isEmpty())
        ambiente.remove(QStringLiteral("PGPASSWORD"));
    else
        ambiente.insert(QStringLiteral("PGPASSWORD"), banco.Senha);
    return ambiente;
}

/// libpq's connection text for a database name (only the name: the rest is in the environment).
QString ConexaoBanco(const QString& nome)
{
    QString escapado = nome;
    // Backslashes are doubled before quotes are escaped, so the added backslashes are not doubled
    // again. O'Brien becomes dbname='O\'Brien'.
    escapado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(escapado);
}

/// Runs a PostgreSQL client tool and returns its output; a failure raises with its messages.
QByteArray ExecutarFerramenta(
    const TBancoPostgres& banco, const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.setProcessEnvironment(AmbientePostgres(banco));
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.start();
    // Fails when the program cannot start, typically because it is not on the PATH.
    if (!processo.waitForStarted())
        throw EKelvora(
            QStringLiteral("Não foi possível executar %1 (instale o cliente do PostgreSQL).").arg(programa));
    // Closing standard input keeps the tool from waiting for input; the wait that follows has no
    // timeout.
    processo.closeWriteChannel();
    processo.waitForFinished(-1);
    const QByteArray saida = processo.readAllStandardOutput();
    // A crash or a nonzero exit raises the tool's standard error as the message; the output is
    // returned only on success.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw EKelvora(QStringLiteral("%1 falhou:\n%2")
                           .arg(programa, QString::fromUtf8(processo.readAllStandardError()).trimmed()));
    return saida;
}

QStringList ConsultarPostgres(const TBancoPostgres& banco, const QString& sql)
{
    // -X skips psqlrc, and -A, -t and -q print bare values; ON_ERROR_STOP makes an SQL error give
    // a nonzero exit.
    const QByteArray saida = ExecutarFerramenta(banco, QStringLiteral("psql"),
        { QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
            QStringLiteral("--no-password"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-F"), QStringLiteral("|"), QStringLiteral("-c"), sql });
    // One result row is split into its columns: "0|3|t" gives ["0", "3", "t"].
    return QString::fromUtf8(saida).trimmed().split(QLatin1Char('|'));
}

} // namespace

// ---------------------------------------------------------------------------- settings

TConfiguracaoBackup BackupBanco::LerConfiguracao(T_DmModeloConexao& conexao)
{
    // The starting values of TConfiguracaoBackup remain when TbParametroGlobal has no row, and the
    // count also remains when the column is NULL.
    TConfiguracaoBackup configuracao;
    {
        // A database not yet upgraded to the count keeps the default.
        const bool temQuantidade = conexao.Dicionario().Coluna(
            QStringLiteral("TbParametroGlobal"), QStringLiteral("KelvoBackup_QtdeArquivosMantidos"));
        QSqlQuery& q = conexao.Executar(temQuantidade
                ? QStringLiteral(
                    "SELECT pg.KelvoBackup_PastaDestinoBackup, pg.KelvoBackup_QtdeArquivosMantidos "
                    "FROM TbParametroGlobal pg")
                : QStringLiteral("SELECT pg.KelvoBackup_PastaDestinoBackup, NULL FROM TbParametroGlobal pg"),
            nullptr);
        // Only the first row of TbParametroGlobal is read.
        if (q.next()) {
            configuracao.Pasta = q.value(0).toString().trimmed();
            configuracao.Manter = q.value(1).isNull() ? configuracao.Manter : q.value(1).toInt();
        }
        q.finish();
    }
    QSqlQuery& q = conexao.Executar(
        QStringLiteral("SELECT ba.Hora, ba.StDiaSEG, ba.StDiaTER, ba.StDiaQUA, ba.StDiaQUI, ba.StDiaSEX, "
                       "ba.StDiaSAB, ba.StDiaDOM FROM TbBackupAgendamento ba ORDER BY ba.Hora"),
        nullptr);
    while (q.next()) {
        TAgendamentoBackup agendamento;
        agendamento.Hora = q.value(0).toInt();
        // Columns Monday to Sunday go to Dias[0] to Dias[6], matching the dayOfWeek() - 1 index
        // used in AgendaBackup.
        for (int i = 0; i < 7; ++i)
            agendamento.Dias[i] = q.value(i + 1).toBool();
        configuracao.Agendamentos.append(agendamento);
    }
    q.finish();
    return configuracao;
}

// ------------------------------------------------------------------------------- files

QString BackupBanco::Prefixo(const QString& nomeBanco)
{
    QString prefixo = nomeBanco;
    // Every character outside letters, digits, '_' and '-' becomes '_': "escola nova" gives
    // "escola_nova". An empty name gives "kelvora".
    prefixo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return prefixo.isEmpty() ? QStringLiteral("kelvora") : prefixo;
}

QString BackupBanco::NomeArquivo(const QString& prefixo, TMotor motor, const QDateTime& quando)
{
    // Prefix "escola" with SQLite gives "escola-" followed by the 17-character moment and ".db".
    return prefixo + QLatin1Char('-') + quando.toString(FormatoMomento) + Extensao(motor);
}

QDateTime BackupBanco::MomentoArquivo(const QFileInfo& arquivo, const QString& prefixo, TMotor motor)
{
    const QString nome = arquivo.fileName();
    const QString extensao = Extensao(motor);
    // The exact length excludes names the glob in Arquivos also matches, such as files of a prefix
    // "escola-nova" when the prefix is "escola". For "escola" and ".db" the length is 6 + 1 + 17 +
    // 3 = 27.
    const qsizetype tamanho = prefixo.size() + 1 + FormatoMomento.size() + extensao.size();
    if (nome.size() != tamanho || !nome.startsWith(prefixo + QLatin1Char('-')) || !nome.endsWith(extensao))
        return {};
    // A name that has the right shape but no real timestamp gives an invalid moment, and Arquivos
    // drops it.
    return QDateTime::fromString(nome.mid(prefixo.size() + 1, FormatoMomento.size()), FormatoMomento);
}

QFileInfoList BackupBanco::Arquivos(const QString& pasta, const QString& prefixo, TMotor motor)
{
    QFileInfoList arquivos;
    const QFileInfoList todos = QDir(pasta).entryInfoList(
        { prefixo + QStringLiteral("-*") + Extensao(motor) }, QDir::Files, QDir::Name);
    for (const QFileInfo& arquivo : todos)
        if (MomentoArquivo(arquivo, prefixo, motor).isValid())
            arquivos.append(arquivo);
    // The moment is written year first: the name order is the time order.
    return arquivos;
}

QStringList BackupBanco::AplicarRetencao(
    const QString& pasta, const QString& prefixo, TMotor motor, int manter)
{
    QStringList removidos;
    const QFileInfoList arquivos = Arquivos(pasta, prefixo, motor);
    // At least one file is always kept, since a count of 0 or less is treated as 1. With 5 files
    // and manter 3, the 2 oldest are removed. A file that cannot be removed is left out of the
    // returned list.
    const qsizetype excesso = arquivos.size() - qMax(1, manter);
    for (qsizetype i = 0; i < excesso; ++i)
        if (QFile::remove(arquivos.at(i).absoluteFilePath()))
            removidos.append(arquivos.at(i).fileName());
    return removidos;
}

void BackupBanco::PrepararPasta(const QString& pasta)
{
    if (pasta.isEmpty())
        throw EKelvora(QStringLiteral("A pasta onde serão salvos os arquivos de backup não foi informada "
                                      "(janela Backup, página Configuração)."));
    // A relative folder would depend on where the timer starts the command.
    if (QDir::isRelativePath(pasta))
        throw EKelvora(QStringLiteral("A pasta de backup \"%1\" deve ser um caminho completo.").arg(pasta));
    QDir dir(pasta);
    if (!dir.exists()) {
        // mkpath also creates missing parent folders; the owner-only permissions are set on the
        // last folder only, and only when it was just created.
        if (!dir.mkpath(QStringLiteral(".")))
            throw EKelvora(QStringLiteral("Não foi possível criar a pasta de backup %1.").arg(pasta));
        QFile::setPermissions(
            pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// ------------------------------------------------------------------------------ backups

void BackupBanco::CopiarSQLite(const QString& banco, const QString& destino)
{
    // Refuses to overwrite an existing backup with the same name.
    if (QFileInfo::exists(destino))
        throw EKelvora(QStringLiteral("O arquivo de backup %1 já existe.").arg(destino));
    const QString parcial = destino + QStringLiteral(".parcial");
    // Clears a leftover partial file from an earlier failed run.
    QFile::remove(parcial);
    try {
        {
            TSqlite origem = AbrirSqlite(banco, SQLITE_OPEN_READWRITE);
            // Lets statements on the source wait up to 10 seconds for locks held by other
            // connections.
            sqlite3_busy_timeout(origem.get(), 10000);
            TSqlite copia = AbrirSqlite(parcial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // Restricted before any page is written into it.
            SomenteDono(parcial);
            CopiarPaginas(origem.get(), copia.get(), banco);
            // One self-contained file, whatever journal the database uses.
            ExecutarOuFalhar(copia.get(), "PRAGMA journal_mode = DELETE", parcial);
            VerificarIntegridade(copia.get(), parcial);
        }
        if (!QFile::rename(parcial, destino))
            throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo de backup %1.").arg(destino));
    } catch (...) {
        QFile::remove(parcial);
        QFile::remove(parcial + QStringLiteral("-journal"));
        throw;
    }
}

void BackupBanco::CopiarPostgres(const TBancoPostgres& banco, const QString& destino)
{
    if (QFileInfo::exists(destino))
        throw EKelvora(QStringLiteral("O arquivo de backup %1 já existe.").arg(destino));
    const QString parcial = destino + QStringLiteral(".parcial");
    // Created owner-only before pg_dump writes a byte into it.
    QFile arquivo(parcial);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKelvora(QStringLiteral("Não foi possível criar o arquivo de backup %1.").arg(parcial));
    arquivo.close();
    SomenteDono(parcial);
    try {
        // pg_dump reads in one snapshot: a consistent copy while the program writes.
        ExecutarFerramenta(banco, QStringLiteral("pg_dump"),
            { QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file"),
                parcial });
        if (!QFile::rename(parcial, destino))
            throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo de backup %1.").arg(destino));
    } catch (...) {
        QFile::remove(parcial);
        throw;
    }
}

// ------------------------------------------------------------------------------ restore

bool BackupBanco::SQLiteEmUso(const QString& banco)
{
    TSqlite db = AbrirSqlite(banco, SQLITE_OPEN_READWRITE);
    // Connections in WAL mode hold a shared lock on the file while open, even idle.
    ExecutarOuFalhar(db.get(), "PRAGMA locking_mode = EXCLUSIVE", banco);
    const int rc = ExecutarSqlite(db.get(), "BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) {
        ExecutarSqlite(db.get(), "ROLLBACK");
        return false;
    }
    // Masking with 0xff reduces an extended code to its primary code, so busy and locked variants
    // all mean "in use".
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return true;
    throw EKelvora(QStringLiteral("Falha em %1: %2").arg(banco, ErroSqlite(db.get())));
}

void BackupBanco::RestaurarSQLite(const QString& backup, const QString& banco)
{
    if (!QFileInfo::exists(backup))
        throw EKelvora(QStringLiteral("O arquivo de backup %1 não existe.").arg(backup));
    // Copying a file onto itself is refused before either file is opened.
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(banco).canonicalFilePath())
        throw EKelvora(QStringLiteral("O backup e o banco de dados são o mesmo arquivo."));
    // The backup is opened read-only and checked for damage and for the marker table before the
    // target is touched.
    TSqlite origem = AbrirSqlite(backup, SQLITE_OPEN_READONLY);
    VerificarIntegridade(origem.get(), backup);
    if (!TemTabelaParametros(origem.get(), backup))
        throw EKelvora(QStringLiteral("O arquivo %1 não é um backup do Kelvora Cantina.").arg(backup));

    const bool existia = QFileInfo::exists(banco);
    // A missing target file is created, so a restore can build the database from nothing.
    TSqlite destino = AbrirSqlite(banco, SQLITE_OPEN_READWRITE | (existia ? 0 : SQLITE_OPEN_CREATE));
    if (!existia)
        SomenteDono(banco);
    // Held until the end: no one can open the database while it is being replaced.
    ExecutarOuFalhar(destino.get(), "PRAGMA locking_mode = EXCLUSIVE", banco);
    // Fails with busy or locked while any other connection has the file open, which is the "in
    // use" case.
    const int rc = ExecutarSqlite(destino.get(), "BEGIN EXCLUSIVE");
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw EKelvora(
            QStringLiteral("O banco de dados %1 está em uso por outra conexão: feche o programa em "
                           "todas as estações antes de restaurar. Nada foi alterado.")
                .arg(banco));
    if (rc != SQLITE_OK)
        throw EKelvora(QStringLiteral("Falha em %1: %2").arg(banco, ErroSqlite(destino.get())));
    // A target with no schema objects at all is accepted; any other target needs the marker table.
    const bool vazio
        = ValorSqlite(destino.get(), "SELECT COUNT(*) FROM sqlite_master", banco) == QLatin1String("0");
    const bool nosso = vazio || TemTabelaParametros(destino.get(), banco);
    // The commit ends the transaction so the backup API can write, while the exclusive locking
    // mode keeps other connections out until the handle closes.
    ExecutarOuFalhar(destino.get(), "COMMIT", banco);
    if (!nosso)
        throw EKelvora(QStringLiteral("O arquivo %1 não é um banco de dados do Kelvora Cantina; ele não será "
                                      "substituído.")
                           .arg(banco));
    // The backup's pages replace the whole content of the target.
    CopiarPaginas(origem.get(), destino.get(), backup);
    // CopiarSQLite writes backups in DELETE journal mode and the copied pages carry that mode, so
    // the restored file is switched to WAL here.
    ExecutarOuFalhar(destino.get(), "PRAGMA journal_mode = WAL", banco);
    VerificarIntegridade(destino.get(), banco);
    // The password hashes came back with the rows.
    SomenteDono(banco);
}

int BackupBanco::SessoesPostgres(const TBancoPostgres& banco)
{
    // Counts the other sessions on the same database; psql's own session is excluded by its
    // process id.
    return ConsultarPostgres(banco,
        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid()"))
        .value(0)
        .toInt();
}

void BackupBanco::RestaurarPostgres(const QString& backup, const TBancoPostgres& banco)
{
    if (!QFileInfo::exists(backup))
        throw EKelvora(QStringLiteral("O arquivo de backup %1 não existe.").arg(backup));
    const QByteArray indice
        = ExecutarFerramenta(banco, QStringLiteral("pg_restore"), { QStringLiteral("--list"), backup });
    if (!indice.contains("TbParametroGlobal"))
        throw EKelvora(QStringLiteral("O arquivo %1 não é um backup do Kelvora Cantina.").arg(backup));

    // One psql call returns three columns: other sessions, tables and views in the public schema,
    // and whether TbParametroGlobal exists ("t" or "f"). A free database of this system gives, for
    // example, "0|25|t".
    const QStringList estado = ConsultarPostgres(banco,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid()), (SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n "
                       "ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v')), "
                       "to_regclass('public.\"TbParametroGlobal\"') IS NOT NULL"));
    const int sessoes = estado.value(0).toInt();
    if (sessoes > 0)
        throw EKelvora(QStringLiteral("O banco de dados %1 está em uso por %2 outra(s) conexão(ões): feche o "
                                      "programa em todas as estações antes de restaurar. Nada foi alterado.")
                           .arg(banco.Banco)
                           .arg(sessoes));
    // A public schema with objects but without the marker table belongs to something else; an
    // empty one is accepted.
    if (estado.value(1).toInt() > 0 && estado.value(2) != QLatin1String("t"))
        throw EKelvora(
            QStringLiteral("O banco de dados %1 não é do Kelvora Cantina; ele não será substituído.")
                .arg(banco.Banco));
    // One transaction: a failed restore leaves the database as it was.
    ExecutarFerramenta(banco, QStringLiteral("pg_restore"),
        { QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
            QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), QStringLiteral("--no-password"), QStringLiteral("--dbname"),
            ConexaoBanco(banco.Banco), backup });
}
