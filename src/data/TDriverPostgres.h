#pragma once

#include <QSqlDriver>

struct pg_conn;

/// Qt SQL driver for PostgreSQL on libpq's extended query protocol. Qt's own driver sends
/// statements as simple queries, in which the server runs every statement of a text; here
/// each statement is parsed on its own (a text holding two is refused by the server) and
/// values travel apart from the statement text, never inside it.
///
/// The session always has standard_conforming_strings on (a backslash is an ordinary
/// character in a string), client_encoding UTF8 and DateStyle ISO; open() fails when the
/// server does not keep standard_conforming_strings on.
///
/// Values and result columns have the types Qt's driver gives them: integers, NUMERIC as
/// double (or its text under QSql::HighPrecision), dates, times, date-times (local time),
/// BYTEA as QByteArray, the rest as text; a column's QSqlField carries the type's OID
/// (typeID), length and precision as Qt's driver sets them.
class TDriverPostgres : public QSqlDriver
{
    Q_OBJECT

public:
    explicit TDriverPostgres(QObject* parent = nullptr);

    /// A libpq connection value in single quotes, for the keywords "chave=valor".
    static QString CitarValorConexao(const QString& valor);
    ~TDriverPostgres() override;

    bool hasFeature(DriverFeature recurso) const override;
    /// `opcoes`: libpq connection keywords "chave=valor" separated by ";".
    bool open(const QString& banco, const QString& usuario, const QString& senha, const QString& host,
        int porta, const QString& opcoes) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString& identificador, IdentifierType tipo) const override;
    /// The libpq connection (PGconn*).
    QVariant handle() const override;

    pg_conn* Conexao() const { return m_conexao; }
    /// A name for the next server-side prepared statement of this connection.
    QString NovoNomePreparada();

private:
    bool ExecutarControle(const char* sql, const QString& acao);

    pg_conn* m_conexao = nullptr;
    quint64 m_preparadas = 0;
};

/// Whether a query runs on this driver (the rest of the data layer asks instead of Qt's
/// engine tag, which a driver outside Qt cannot set).
bool EhDriverPostgres(const QSqlDriver* driver);
