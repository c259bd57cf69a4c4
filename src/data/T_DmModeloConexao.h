#pragma once

#include "data/TEvento.h"
#include "data/sql/TCacheLru.h"
#include "data/sql/TMotor.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class DicionarioEsquema;
class SqlDialeto;
class TADOCommand;
class TADOStoredProc;
class TParameters;

/// The process's one database connection and the services every module uses to talk to
/// the database outside datasets. The client's SQL (T-SQL) is translated for the engine by
/// the dialect layer; errors come back in the classic server's wording (EErroBancoDados).
///
/// Nesting rule of ExecutarComando, ExecutarProcedimento and ExecutarSQL: begin a
/// transaction if none is open, execute, commit only what this call began; on any failure
/// roll back the open transaction (also an outer caller's) and raise the error again.
class T_DmModeloConexao : public QObject
{
    Q_OBJECT

public:
    explicit T_DmModeloConexao(QObject* parent = nullptr);
    ~T_DmModeloConexao() override;

    /// Closes the connection and opens it again on the given server. Servidor "(local)"
    /// selects the embedded engine and BancoDados is then the database file (relative to
    /// the program's folder, or absolute); any other Servidor is a PostgreSQL host, written
    /// "host", "host,port" or "host:port". The application name reaches the server as
    /// "ADO_" + NomeAplicacao. Failure raises EErroBancoDados with the engine's message.
    void Conectar(const QString& Servidor, const QString& Usuario, const QString& Senha,
        const QString& BancoDados, const QString& NomeAplicacao);
    void Desconectar();
    /// Lets Conectar create a missing database file (readable by its owner only) and open an
    /// empty database (the admin tool's init); off by default so a wrong path is reported
    /// instead of silently opening an empty database.
    void SetPermitirCriarArquivo(bool permitir) { m_permitirCriar = permitir; }
    /// On by default: before anything is written, Conectar refuses (EErroBancoDados, nothing
    /// changed) a file of zero bytes, a file that is not a SQLite database, a database of
    /// another program, an empty one (unless creating is allowed) and one whose schema is
    /// newer than this program (VerificacaoBanco). Off only for databases built by hand
    /// (tests of the data layer).
    void SetVerificarBanco(bool verificar) { m_verificarBanco = verificar; }
    /// Turns a server name that is an alias into "host,port" (the workstation's alias store).
    static void DefinirResolvedorServidor(std::function<QString(const QString&)> resolvedor);
    bool Conectado() const;
    TMotor Motor() const { return m_motor; }
    const SqlDialeto& Dialeto() const;
    /// The schema as the connection read it when it opened (re-read by RecarregarEsquema).
    const DicionarioEsquema& Dicionario() const;
    /// Re-reads the schema (after the schema was created or changed on this connection).
    void RecarregarEsquema();
    /// The underlying connection, for the server layer (schema and procedures) only.
    QSqlDatabase Database() const { return m_db; }

    // --- the services ---
    bool ExisteRegistro(const QString& SQL);
    /// First column of the first row; ERegistroNaoEncontrado "Registro não encontrado"
    /// when there is no row; a null column gives a null value.
    QVariant ObterValor(const QString& SQL);
    void DesfazerTransacao();
    void ExecutarProcedimento(TADOStoredProc& procedimento);
    void ExecutarComando(TADOCommand& comando);
    void ExecutarSQL(const QString& SQL);

    // --- transactions ---
    bool EmTransacao() const { return m_emTransacao; }
    /// Begins a write transaction (SQLite: BEGIN IMMEDIATE).
    void IniciarTransacao();
    void ConfirmarTransacao();
    /// Keeps concurrent writers from taking the same new key of a table until this
    /// transaction ends (NEXTID). Needs an open transaction.
    void ReservarChaves(const QString& tabela);

    // --- lower level, for datasets, commands and procedures ---
    /// Runs a T-SQL text with its ":Name" parameters taken from `parametros` (may be null);
    /// returns the query of its last statement, positioned before the first row. The query
    /// is the connection's prepared statement: read it at once, it is valid only until the
    /// next execution on this connection.
    /// With LimiteLinhas > 0 a final SELECT returns at most that many rows: the engine stops
    /// there instead of sending rows nobody reads.
    QSqlQuery& Executar(const QString& tsql, const TParameters* parametros, int LimiteLinhas = 0);
    /// The server layer's own statements, already in the engine's SQL, with positional values:
    /// through the same prepared statements (one round trip each). Same validity as Executar.
    QSqlQuery& ExecutarNativo(const QString& sqlMotor, const QVariantList& valores);
    /// Same, with parameter values given by a function of the name.
    QSqlQuery& Executar(
        const QString& tsql, const std::function<QVariant(const QString&)>& valor, int LimiteLinhas = 0);

    /// Around every execution: the application shows the busy cursor.
    TEvento<> ConexaoWillExecute;
    TEvento<> ConexaoExecuteComplete;
    /// After each successful Conectar, once the connection settings have been applied.
    TEvento<T_DmModeloConexao&> ConexaoAfterConnect;

    /// Diagnostics (benchmarks): receives each statement as the engine ran it, with the values
    /// bound to it. An empty function removes it.
    using TGravador = std::function<void(const QString& sqlMotor, const QVariantList& valores)>;
    void DefinirGravador(TGravador gravador) { m_gravador = std::move(gravador); }

    /// Number of statements sent since the connection opened (tests and diagnostics).
    qint64 InstrucoesExecutadas() const { return m_instrucoes; }
    /// Statements kept prepared and characters of SQL they hold, with the dialect's
    /// translation cache (tests and diagnostics). Both caches forget the least recently used
    /// statements beyond their bounds.
    struct TUsoCaches
    {
        qsizetype Preparadas = 0;
        qsizetype Caracteres = 0;
    };
    TUsoCaches UsoCaches() const;
    static constexpr qsizetype MaximoPreparadas = 500;
    static constexpr qsizetype MaximoCaracteresPreparadas = 4 * 1024 * 1024;

protected:
    /// The engine's equivalent of the classic settings batch: per-connection #TempTable,
    /// day/month/year literals (done by the dialect), null concatenation yielding null.
    virtual void AplicarConfiguracaoConexao();

private:
    template<typename F>
    void ComRegraDeAninhamento(F&& executar);
    QSqlQuery& ConsultaPreparada(const QString& sql);
    void FinalizarConsultas();
    [[noreturn]] void Falhar(const QSqlError& erro, const QString& original, const QString& sqlMotor,
        const QStringList& nomes, const QVariantList& valores);
    void ExecutarDireto(const QString& sqlMotor);

    QString m_nomeConexao;
    QSqlDatabase m_db;
    TMotor m_motor = TMotor::SQLite;
    std::shared_ptr<const DicionarioEsquema> m_dicionario;
    std::unique_ptr<SqlDialeto> m_dialeto;
    bool m_emTransacao = false;
    TGravador m_gravador;
    TCacheLru<QString, std::unique_ptr<QSqlQuery>> m_preparadas { MaximoPreparadas,
        MaximoCaracteresPreparadas };
    std::unique_ptr<QSqlQuery> m_direta; // the last statement run without preparing
    std::unique_ptr<QSqlQuery> m_avulsa; // the last prepared statement too long to keep
    qint64 m_instrucoes = 0;
    bool m_permitirCriar = false;
    bool m_verificarBanco = true;
};
