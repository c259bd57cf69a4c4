#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

enum class Motor { SQLite, PostgreSQL };

/// Name for test output ("SQLite", "PostgreSQL"), usable as a parameterised test suffix.
std::string NomeMotor(Motor motor);

/// A fresh, empty database on one engine for one test, removed afterwards.
///
/// SQLite: a file in a temporary folder. PostgreSQL: the cluster named by the environment
/// (KELVORA_TEST_PGHOST, KELVORA_TEST_PGPORT, KELVORA_TEST_PGUSER, KELVORA_TEST_PGDATABASE,
/// optional KELVORA_TEST_PGPASSWORD), inside a schema of its own that is dropped at the end.
/// When the PostgreSQL variables are missing, `Disponivel()` is false and the test skips,
/// unless KELVORA_TEST_EXIGIR_PG=1 (set by the test command), which makes it fail instead.
class BancoTeste
{
public:
    explicit BancoTeste(Motor motor);
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    Motor motor() const { return m_motor; }
    bool Disponivel() const { return m_db.isOpen(); }
    /// Why the database is not available (empty when it is).
    QString Motivo() const { return m_motivo; }
    QSqlDatabase db() const { return m_db; }
    QString NomeConexao() const { return m_nomeConexao; }
    /// PostgreSQL: the schema that holds this test's tables (empty on SQLite).
    QString Schema() const { return m_schema; }
    /// SQLite: the database file.
    QString Arquivo() const { return m_db.databaseName(); }

    /// A schema name as this engine's DDL must write it: quoted on PostgreSQL, where the
    /// client's schema keeps the exact letter case.
    QString Nome(const char* nome) const
    {
        const QString texto = QString::fromLatin1(nome);
        return m_motor == Motor::PostgreSQL ? QLatin1Char('"') + texto + QLatin1Char('"') : texto;
    }

    /// Runs a statement and fails the current test on error.
    void Executar(const QString& sql);

    static bool PostgresExigido();

private:
    Motor m_motor;
    QString m_nomeConexao;
    QString m_schema;
    QString m_motivo;
    QSqlDatabase m_db;
    std::unique_ptr<QTemporaryDir> m_pasta;
};

/// A PostgreSQL database of its own on the test cluster (not a schema of the shared one),
/// created with per-database settings (e.g. "standard_conforming_strings = off", what every
/// session starts with) and dropped at the end: for server settings a test changes without
/// touching the sessions of other tests.
class BancoPostgresProprio
{
public:
    explicit BancoPostgresProprio(const QStringList& configuracoes = {});
    ~BancoPostgresProprio();
    BancoPostgresProprio(const BancoPostgresProprio&) = delete;
    BancoPostgresProprio& operator=(const BancoPostgresProprio&) = delete;

    bool Disponivel() const { return !m_nome.isEmpty() && m_motivo.isEmpty(); }
    QString Motivo() const { return m_motivo; }
    QString Nome() const { return m_nome; }
    /// A connection of Qt's own driver to this database (as the server's default session sees it).
    QSqlDatabase db() const { return m_db; }

private:
    QString m_nome;
    QString m_motivo;
    QString m_conexaoAdmin;
    QString m_conexaoBanco;
    QSqlDatabase m_db;
};

/// For a test body: skips (or fails when PostgreSQL is required) when the engine is missing.
#define KELVORA_EXIGIR_BANCO(banco)                                                                          \
    do {                                                                                                     \
        if (!(banco).Disponivel()) {                                                                         \
            if ((banco).motor() == Motor::PostgreSQL && !BancoTeste::PostgresExigido())                      \
                GTEST_SKIP() << (banco).Motivo().toStdString();                                              \
            FAIL() << (banco).Motivo().toStdString();                                                        \
        }                                                                                                    \
    } while (false)

/// Same for a dedicated PostgreSQL database.
#define KELVORA_EXIGIR_BANCO_PROPRIO(banco)                                                                  \
    do {                                                                                                     \
        if (!(banco).Disponivel()) {                                                                         \
            if (!BancoTeste::PostgresExigido())                                                              \
                GTEST_SKIP() << (banco).Motivo().toStdString();                                              \
            FAIL() << (banco).Motivo().toStdString();                                                        \
        }                                                                                                    \
    } while (false)
