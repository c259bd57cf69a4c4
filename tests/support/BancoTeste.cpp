/*
 * Gives each test its own database. That is a SQLite file in a temporary folder, or a fresh schema
 * on a PostgreSQL server set through the KELVORA_TEST_PG* environment variables.
 * BancoPostgresProprio instead creates a whole new PostgreSQL database that can take
 * database-level settings. Each instance registers its Qt connections under names with a random
 * suffix, so instances do not collide, and records a failure reason in m_motivo instead of
 * throwing. The destructors drop what was created and unregister the connections.
 */
#include "support/BancoTeste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

std::string NomeMotor(Motor motor)
{
    return motor == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

bool BancoTeste::PostgresExigido()
{
    // Only the exact value 1 turns it on.
    return qEnvironmentVariable("KELVORA_TEST_EXIGIR_PG") == QLatin1String("1");
}

BancoTeste::BancoTeste(Motor motor) : m_motor(motor)
{
    // Twelve characters of a random UUID make the connection name, and for PostgreSQL the schema
    // name, unique per instance.
    const QString sufixo = QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_nomeConexao = QStringLiteral("teste_") + sufixo;
    if (motor == Motor::SQLite) {
        m_pasta = std::make_unique<QTemporaryDir>();
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
        m_db.setDatabaseName(m_pasta->filePath(QStringLiteral("teste.db")));
        // A failure to open is recorded in m_motivo, not thrown.
        if (!m_db.open())
            m_motivo = m_db.lastError().text();
        return;
    }
    const QString host = qEnvironmentVariable("KELVORA_TEST_PGHOST");
    // With no host, PostgreSQL is not set up: the reason is recorded and no connection is
    // registered.
    if (host.isEmpty()) {
        m_motivo = QStringLiteral("PostgreSQL de teste não configurado (KELVORA_TEST_PGHOST)");
        return;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nomeConexao);
    m_db.setHostName(host);
    m_db.setPort(qEnvironmentVariableIntValue("KELVORA_TEST_PGPORT"));
    m_db.setUserName(qEnvironmentVariable("KELVORA_TEST_PGUSER"));
    m_db.setDatabaseName(qEnvironmentVariable("KELVORA_TEST_PGDATABASE"));
    m_db.setPassword(qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"));
    if (!m_db.open()) {
        m_motivo = m_db.lastError().text();
        return;
    }
    // Lowercased because PostgreSQL folds unquoted names to lowercase, so the later DROP SCHEMA
    // names the same schema.
    m_schema = QStringLiteral("t_") + sufixo.toLower();
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("CREATE SCHEMA ") + m_schema)
        || !q.exec(QStringLiteral("SET search_path TO ") + m_schema)) {
        m_motivo = q.lastError().text();
        m_db.close();
    }
}

BancoTeste::~BancoTeste()
{
    // Only the PostgreSQL path sets m_schema, so SQLite skips the drop; its file goes with the
    // temporary folder.
    if (m_db.isOpen() && !m_schema.isEmpty()) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("DROP SCHEMA ") + m_schema + QStringLiteral(" CASCADE"));
    }
    m_db.close();
    // The handle is released before removeDatabase, which Qt otherwise reports as a connection
    // still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

void BancoTeste::Executar(const QString& sql)
{
    QSqlQuery q(m_db);
    // A failing statement records a test failure but does not stop the test.
    if (!q.exec(sql))
        ADD_FAILURE() << "SQL falhou: " << sql.toStdString() << "\n" << q.lastError().text().toStdString();
}

namespace {

// Registers the connection but does not open it; callers open it and read the error.
QSqlDatabase ConexaoPostgres(const QString& nomeConexao, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
    db.setHostName(qEnvironmentVariable("KELVORA_TEST_PGHOST"));
    db.setPort(qEnvironmentVariableIntValue("KELVORA_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("KELVORA_TEST_PGUSER"));
    db.setPassword(qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    return db;
}

} // namespace

BancoPostgresProprio::BancoPostgresProprio(const QStringList& configuracoes)
{
    if (qEnvironmentVariable("KELVORA_TEST_PGHOST").isEmpty()) {
        m_motivo = QStringLiteral("PostgreSQL de teste não configurado (KELVORA_TEST_PGHOST)");
        return;
    }
    const QString sufixo = QUuid::createUuid().toString(QUuid::Id128).left(12).toLower();
    m_conexaoAdmin = QStringLiteral("admin_") + sufixo;
    QSqlDatabase admin = ConexaoPostgres(m_conexaoAdmin, qEnvironmentVariable("KELVORA_TEST_PGDATABASE"));
    if (!admin.open()) {
        m_motivo = admin.lastError().text();
        return;
    }
    const QString nome = QStringLiteral("kv_") + sufixo;
    QSqlQuery q(admin);
    // On failure the admin connection stays registered, and the destructor removes it because
    // m_conexaoAdmin is already set.
    if (!q.exec(QStringLiteral("CREATE DATABASE ") + nome)) {
        m_motivo = q.lastError().text();
        return;
    }
    // Set only after the database exists, so the destructor drops only what was created.
    m_nome = nome;
    for (const QString& c : configuracoes)
        if (!q.exec(QStringLiteral("ALTER DATABASE %1 SET %2").arg(nome, c))) {
            m_motivo = q.lastError().text();
            m_nome.clear();
            // A failed setting drops the new database at once and clears m_nome, so the destructor
            // does not drop it again.
            q.exec(QStringLiteral("DROP DATABASE ") + nome);
            return;
        }
    m_conexaoBanco = QStringLiteral("proprio_") + sufixo;
    m_db = ConexaoPostgres(m_conexaoBanco, nome);
    if (!m_db.open())
        m_motivo = m_db.lastError().text();
}

BancoPostgresProprio::~BancoPostgresProprio()
{
    // The own connection is closed first, because PostgreSQL will not drop a database that a
    // session is still connected to.
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_conexaoBanco);
    }
    if (m_conexaoAdmin.isEmpty())
        return;
    {
        // false looks up the admin connection without reopening it if it is closed.
        QSqlDatabase admin = QSqlDatabase::database(m_conexaoAdmin, false);
        if (!m_nome.isEmpty() && admin.isOpen()) {
            QSqlQuery q(admin);
            // Sessions a test left open (a client connection in an error path) would keep it.
            q.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_nome));
        }
        admin.close();
    }
    // Removed after the block, so the local handle is gone first.
    QSqlDatabase::removeDatabase(m_conexaoAdmin);
}
