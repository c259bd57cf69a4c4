#pragma once

#include "data/sql/TMotor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QTextStream;
class T_DmModeloConexao;

struct TBancoPostgres;

/// What the command line of kelvora-admin asks for.
struct TPedidoAdmin
{
    enum class TComando { Init, Upgrade, Backup, Restore };

    TComando Comando = TComando::Init;
    TMotor Motor = TMotor::SQLite;
    QString ArquivoSQLite; ///< absolute path
    /// PostgreSQL: "host,port" as the connection expects it, database, user, password.
    QString Servidor;
    QString BancoDados;
    QString Usuario;
    QString Senha;
    bool Demo = false;
    /// Generated clients to add (a large school for benchmarks); 0 for none.
    int Clientes = 0;
    /// backup: make one now, whatever the schedule says.
    bool Agora = false;
    /// restore: the backup file to restore (absolute path).
    QString ArquivoBackup;
    bool Ajuda = false;
    /// Why the command line is unusable (empty when it is fine).
    QString Erro;
};

/// The logic of kelvora-admin: creates or upgrades a database schema on SQLite or
/// PostgreSQL and optionally seeds the demo school. The program's main only forwards to
/// Executar, so tests run everything without a process.
class AdminBanco
{
public:
    /// Exit codes of the tool.
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 1;
    static constexpr int UsoIncorreto = 2;

    /// Runs the tool: `argumentos` starts with the program name, as QCoreApplication gives
    /// it. Messages go to `saida`, errors to `erros`; returns the exit code.
    static int Executar(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

    /// Reads the command line; `senhaAmbiente` is PGPASSWORD, used when the connection text
    /// has no password item. A problem is reported in `TPedidoAdmin::Erro`.
    static TPedidoAdmin InterpretarArgumentos(const QStringList& argumentos, const QString& senhaAmbiente);

    /// Reads a PostgreSQL connection text "host=H port=P dbname=D user=U [password=S]"
    /// (values may be in single quotes, with \' and \\ inside) into the request.
    /// Returns false with `pedido.Erro` set when it is unusable.
    static bool InterpretarConexaoPostgres(const QString& texto, TPedidoAdmin& pedido);

    /// The usage text (--help).
    static QString TextoAjuda();

    /// Opens the connection the request names; only init may create a SQLite file or open an
    /// empty database.
    static void Conectar(T_DmModeloConexao& conexao, const TPedidoAdmin& pedido);

    /// Creates or upgrades the schema on an open connection and re-reads it; returns what
    /// was done, for the user. Upgrade refuses an empty database; both refuse a database of
    /// another generation or of another program, changing nothing (EKelvora).
    static QString PrepararEsquema(T_DmModeloConexao& conexao, TPedidoAdmin::TComando comando);

    /// backup: when the stored schedule says one is due at `agora` (or the request says
    /// --agora), copies the database into the stored folder and removes the oldest files
    /// beyond the stored count; returns what was done, for the user.
    static QString FazerBackup(
        T_DmModeloConexao& conexao, const TPedidoAdmin& pedido, const QDateTime& agora);
    /// restore: puts the backup file in place of the database the request names; refuses a
    /// database in use (EKelvora, nothing changed).
    static QString Restaurar(const TPedidoAdmin& pedido);
    /// The PostgreSQL database of a request, as the client tools reach it.
    static TBancoPostgres BancoPostgres(const TPedidoAdmin& pedido);
};
