/*
 * Holds the process's database connection. Conectar chooses SQLite for "(local)" and PostgreSQL
 * otherwise, opens the connection, applies per-connection settings, then loads the schema
 * dictionary and the dialect; Desconectar tears all of that down. Executar translates T-SQL
 * through the dialect and runs each resulting statement, either as direct text or through an LRU
 * cache of prepared queries, and returns the last statement's query, which stays valid only until
 * the next execution. Every failure passes through Falhar, which normalizes the driver error
 * against the dictionary and throws. The flag m_emTransacao is shared by IniciarTransacao,
 * ConfirmarTransacao, DesfazerTransacao and the nesting wrapper.
 */
#include "data/T_DmModeloConexao.h"

#include "data/RegistroProcedimentos.h"
#include "data/TADOCommand.h"
#include "data/TADOStoredProc.h"
#include "data/TDriverPostgres.h"
#include "data/TParameter.h"
#include "data/VerificacaoBanco.h"
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/EErroBancoDados.h"
#include "data/sql/FuncoesSQLite.h"
#include "data/sql/NormalizacaoErros.h"
#include "data/sql/SqlDialeto.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>

namespace {

// A function-local static, so one resolver is shared by every connection object. It stays empty
// until DefinirResolvedorServidor sets it, and while empty Conectar uses the server name as typed.
std::function<QString(const QString&)>& Resolvedor()
{
    static std::function<QString(const QString&)> resolvedor;
    return resolvedor;
}

/// Busy-cursor hooks around one execution, also when it raises.
class GuardaExecucao
{
public:
    explicit GuardaExecucao(T_DmModeloConexao& conexao) : m_conexao(conexao)
    {
        m_conexao.ConexaoWillExecute();
    }
    // Also runs during stack unwinding, so each ConexaoWillExecute is paired with exactly one
    // ConexaoExecuteComplete even when Falhar throws.
    ~GuardaExecucao() { m_conexao.ConexaoExecuteComplete(); }
    GuardaExecucao(const GuardaExecucao&) = delete;
    GuardaExecucao& operator=(const GuardaExecucao&) = delete;

private:
    T_DmModeloConexao& m_conexao;
};

/// A new, empty database file that only its owner can read: the users' password hashes
/// will live in it. SQLite gives its journal files the same permissions.
void CriarArquivoBanco(const QString& caminho)
{
    QFile arquivo(caminho);
    // NewOnly makes the open fail if the file already exists, so an existing file is never
    // truncated. The owner-only permissions are applied to the newly created file.
    if (!arquivo.open(
            QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EErroBancoDados(
            QStringLiteral("Não foi possível criar o arquivo do banco de dados %1. Confira se "
                           "a pasta existe e se este usuário pode gravar nela.")
                .arg(caminho),
            arquivo.errorString());
}

} // namespace

// Each instance registers under its own UUID-based connection name, so two objects never share or
// replace each other's QSqlDatabase registration.
T_DmModeloConexao::T_DmModeloConexao(QObject* parent)
    : QObject(parent), m_nomeConexao(QStringLiteral("kelvora_") + QUuid::createUuid().toString(QUuid::Id128))
{
}

T_DmModeloConexao::~T_DmModeloConexao()
{
    Desconectar();
}

void T_DmModeloConexao::DefinirResolvedorServidor(std::function<QString(const QString&)> resolvedor)
{
    Resolvedor() = std::move(resolvedor);
}

void T_DmModeloConexao::Desconectar()
{
    // Every QSqlQuery that refers to the connection (direct, oversized and cached prepared) is
    // destroyed before the database handle is closed.
    m_direta.reset();
    m_avulsa.reset();
    m_preparadas.Limpar();
    m_dialeto.reset();
    m_dicionario.reset();
    m_emTransacao = false;
    if (m_db.isValid()) {
        m_db.close();
        // The member handle is dropped before removeDatabase, so no copy of the connection is
        // still held when its name is unregistered.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nomeConexao);
    }
}

bool T_DmModeloConexao::Conectado() const
{
    // The dialect is part of the test: between a successful open and RecarregarEsquema the
    // connection is open but not yet usable by Executar.
    return m_db.isValid() && m_db.isOpen() && m_dialeto;
}

const SqlDialeto& T_DmModeloConexao::Dialeto() const
{
    if (!m_dialeto)
        throw EDatabaseError(QStringLiteral("Não há conexão com o banco de dados."));
    return *m_dialeto;
}

const DicionarioEsquema& T_DmModeloConexao::Dicionario() const
{
    return Dialeto().Dicionario();
}

void T_DmModeloConexao::Conectar(const QString& Servidor, const QString& Usuario, const QString& Senha,
    const QString& BancoDados, const QString& NomeAplicacao)
{
    // Always starts from a clean state, so a second call replaces the previous connection and its
    // caches.
    Desconectar();
    // Only the literal "(local)", ignoring case and surrounding spaces, selects SQLite. For
    // example " (Local) " is local, while "localhost" goes to PostgreSQL.
    const bool local = Servidor.trimmed().compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
    m_motor = local ? TMotor::SQLite : TMotor::PostgreSQL;
    QString nomeBanco = BancoDados;
    bool criado = false;
    if (local) {
        // A relative name is concatenated directly onto PastaAplicacao(); an absolute path is used
        // unchanged.
        const QString caminho = QDir::isAbsolutePath(BancoDados) ? BancoDados : PastaAplicacao() + BancoDados;
        nomeBanco = caminho;
        // Looked at read-only first: nothing below may write to a file that is not ours.
        if (m_verificarBanco)
            VerificacaoBanco::Aceitar(VerificacaoBanco::LerArquivoSQLite(caminho), m_permitirCriar, caminho);
        // A missing file is passed to Aceitar with an empty state, which decides whether creating
        // it is allowed. criado remembers the creation so that a failed open can delete the file
        // again.
        if (!QFileInfo::exists(caminho)) {
            VerificacaoBanco::Aceitar(TEstadoBanco {}, m_permitirCriar, caminho);
            CriarArquivoBanco(caminho);
            criado = true;
        }
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nomeConexao);
        m_db.setDatabaseName(caminho);
        // On a locked database SQLite waits up to 10000 ms before reporting the database as busy.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        QString servidor = Servidor.trimmed();
        if (Resolvedor()) {
            const QString resolvido = Resolvedor()(servidor);
            // An empty result from the resolver keeps the name as typed.
            if (!resolvido.isEmpty())
                servidor = resolvido;
        }
        QString host = servidor;
        int porta = 5432;
        // The last comma or colon splits host from port: "srv,5433" gives host "srv" and port
        // 5433. A separator at position 0, or a suffix that is not a positive number, leaves the
        // whole text as the host, on port 5432.
        const qsizetype sep = servidor.lastIndexOf(QRegularExpression(QStringLiteral("[,:]")));
        if (sep > 0) {
            bool ok = false;
            const int p = servidor.mid(sep + 1).trimmed().toInt(&ok);
            if (ok && p > 0) {
                porta = p;
                host = servidor.left(sep).trimmed();
            }
        }
        // Our own driver: every statement on the extended protocol, one statement per call.
        m_db = QSqlDatabase::addDatabase(new TDriverPostgres(), m_nomeConexao);
        m_db.setHostName(host);
        m_db.setPort(porta);
        m_db.setDatabaseName(BancoDados);
        m_db.setUserName(Usuario);
        m_db.setPassword(Senha);
        // SSL whenever the server offers it; the name the server sees is the classic one.
        m_db.setConnectOptions(QStringLiteral("sslmode=prefer;connect_timeout=15;application_name=")
            + TDriverPostgres::CitarValorConexao(QStringLiteral("ADO_") + NomeAplicacao));
    }
    // The error is copied before Desconectar discards the handle. A file created just above is
    // removed, so a failed attempt leaves nothing behind.
    if (!m_db.open()) {
        const QSqlError erro = m_db.lastError();
        Desconectar();
        if (criado)
            QFile::remove(nomeBanco);
        throw NormalizarFalhaConexao(erro, m_motor, nomeBanco);
    }
    // The PostgreSQL database's contents can only be checked once it is open. Any failure in
    // verification, settings or schema loading closes the connection again before rethrowing, so
    // Conectado never reports a half-prepared connection.
    try {
        if (!local && m_verificarBanco)
            VerificacaoBanco::Aceitar(VerificacaoBanco::LerPostgres(m_db), m_permitirCriar, BancoDados);
        AplicarConfiguracaoConexao();
        RecarregarEsquema();
    } catch (...) {
        Desconectar();
        throw;
    }
    // Listeners run only after the settings and the schema are in place.
    ConexaoAfterConnect(*this);
}

void T_DmModeloConexao::AplicarConfiguracaoConexao()
{
    if (m_motor == TMotor::SQLite) {
        ExecutarDireto(QStringLiteral("PRAGMA foreign_keys = ON"));
        ExecutarDireto(QStringLiteral("PRAGMA journal_mode = WAL"));
        RegistrarFuncoesSQLite(m_db);
        ExecutarDireto(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TempTable (IdUsuario INT)"));
    } else {
        ExecutarDireto(QStringLiteral("SET client_encoding TO 'UTF8'"));
        ExecutarDireto(
            QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS \"TempTable\" (\"IdUsuario\" INTEGER)"));
    }
}

void T_DmModeloConexao::RecarregarEsquema()
{
    // Cached statements were prepared against the old schema, so they are dropped before the
    // dictionary and the dialect are rebuilt. The dialect shares the new dictionary.
    m_preparadas.Limpar();
    m_avulsa.reset();
    m_dicionario = DicionarioEsquema::Carregar(m_db, m_motor);
    m_dialeto = std::make_unique<SqlDialeto>(m_motor, m_dicionario);
}

void T_DmModeloConexao::ExecutarDireto(const QString& sqlMotor)
{
    QSqlQuery q(m_db);
    // Counted before executing, so failed statements are included in InstrucoesExecutadas.
    ++m_instrucoes;
    if (!q.exec(sqlMotor))
        Falhar(q.lastError(), sqlMotor, sqlMotor, {}, {});
}

QSqlQuery& T_DmModeloConexao::ConsultaPreparada(const QString& sql)
{
    // On a cache hit the same QSqlQuery object is returned again, so its previous result set is
    // replaced when the caller executes it.
    if (std::unique_ptr<QSqlQuery>* guardada = m_preparadas.Buscar(sql))
        return **guardada;
    auto q = std::make_unique<QSqlQuery>(m_db);
    // Forward-only avoids buffering rows for backward navigation; high precision keeps numeric
    // values from being converted to double.
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(sql))
        Falhar(q->lastError(), sql, sql, {}, {});
    // Statements whose text carries typed values are endless: only the recent ones stay, and
    // a very long one is not kept at all. Entries go only here, before a reference is handed
    // out, and never the one being handed out.
    if (!m_preparadas.Cabe(sql.size())) {
        // A statement too long for the cache replaces the previous oversized one, whose reference
        // becomes invalid at the next such call.
        m_avulsa = std::move(q);
        return *m_avulsa;
    }
    return **m_preparadas.Inserir(sql, std::move(q), sql.size());
}

QSqlQuery& T_DmModeloConexao::ExecutarNativo(const QString& sqlMotor, const QVariantList& valores)
{
    // Values are bound by position, index 0 first, onto the cached statement.
    QSqlQuery& q = ConsultaPreparada(sqlMotor);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec())
        Falhar(q.lastError(), sqlMotor, sqlMotor, {}, {});
    return q;
}

void T_DmModeloConexao::FinalizarConsultas()
{
    // finish() releases each statement's active result set while keeping it prepared, so an unread
    // cursor cannot block COMMIT or ROLLBACK.
    m_preparadas.ParaCada([](std::unique_ptr<QSqlQuery>& q) { q->finish(); });
    if (m_avulsa)
        m_avulsa->finish();
    if (m_direta)
        m_direta->finish();
}

T_DmModeloConexao::TUsoCaches T_DmModeloConexao::UsoCaches() const
{
    TUsoCaches uso;
    uso.Preparadas = m_preparadas.Quantidade();
    // The character count adds the prepared-statement cache to the dialect's translation cache.
    uso.Caracteres = m_preparadas.Peso() + (m_dialeto ? m_dialeto->UsoCache().Caracteres : 0);
    return uso;
}

void T_DmModeloConexao::Falhar(const QSqlError& erro, const QString& original, const QString& sqlMotor,
    const QStringList& nomes, const QVariantList& valores)
{
    TContextoErro contexto;
    contexto.Motor = m_motor;
    contexto.Db = m_db;
    contexto.SqlOriginal = original;
    contexto.SqlMotor = sqlMotor;
    contexto.NomesParametros = nomes;
    contexto.Valores = valores;
    // Errors raised before the schema is loaded (for example in AplicarConfiguracaoConexao, after
    // Desconectar reset the dictionary) have nothing to normalize against, so the driver text is
    // used for both messages.
    if (!m_dicionario)
        throw EErroBancoDados(erro.text(), erro.text());
    EErroBancoDados normalizado = NormalizarErro(erro, contexto, *m_dicionario);
    // On a lost connection the cached statements and the transaction flag are cleared before the
    // error is raised.
    if (normalizado.ConexaoPerdida()) {
        // Nothing reconnects: the caller reports it and the program ends.
        m_preparadas.Limpar();
        m_avulsa.reset();
        m_emTransacao = false;
    }
    throw normalizado;
}

QSqlQuery& T_DmModeloConexao::Executar(const QString& tsql, const TParameters* parametros, int LimiteLinhas)
{
    return Executar(
        tsql,
        [parametros](const QString& nome) -> QVariant {
            // A null parameter list or an unknown name yields an invalid QVariant.
            const TParameter* p = parametros ? parametros->FindParam(nome) : nullptr;
            return p ? p->Value() : QVariant();
        },
        LimiteLinhas);
}

QSqlQuery& T_DmModeloConexao::Executar(
    const QString& tsql, const std::function<QVariant(const QString&)>& valor, int LimiteLinhas)
{
    if (!Conectado())
        throw EErroBancoDados(QStringLiteral("General network error."),
            QStringLiteral("Não há conexão com o banco de dados."), true);
    // One T-SQL text may translate into several engine statements. They all run in order, and only
    // the last one's query is returned.
    QList<TInstrucaoTraduzida> instrucoes = m_dialeto->Traduzir(tsql);
    // The row limit applies only to the last translated statement. For example, in a batch that
    // fills TempTable and then selects from it, only the SELECT is limited.
    if (LimiteLinhas > 0 && !instrucoes.isEmpty())
        instrucoes.last().Sql = SqlDialeto::ComLimite(instrucoes.last().Sql, LimiteLinhas);
    GuardaExecucao guarda(*this);
    QSqlQuery* ultima = nullptr;
    for (const TInstrucaoTraduzida& instrucao : instrucoes) {
        if (instrucao.Parametros.isEmpty() && m_motor == TMotor::PostgreSQL) {
            // PostgreSQL prepares no DDL (temporary tables, IF ... DROP): run such text as it is.
            m_direta = std::make_unique<QSqlQuery>(m_db);
            m_direta->setForwardOnly(true);
            m_direta->setNumericalPrecisionPolicy(QSql::HighPrecision);
            ++m_instrucoes;
            if (!m_direta->exec(instrucao.Sql))
                Falhar(m_direta->lastError(), tsql, instrucao.Sql, {}, {});
            if (m_gravador)
                m_gravador(instrucao.Sql, {});
            ultima = m_direta.get();
            continue;
        }
        QSqlQuery& q = ConsultaPreparada(instrucao.Sql);
        QVariantList valores;
        valores.reserve(instrucao.Parametros.size());
        for (qsizetype i = 0; i < instrucao.Parametros.size(); ++i) {
            const QVariant original = valor(instrucao.Parametros[i]);
            // Each string value goes through SqlDialeto::VerificarTexto before being converted for
            // the engine.
            if (original.typeId() == QMetaType::QString)
                SqlDialeto::VerificarTexto(original.toString());
            valores.append(SqlDialeto::ValorParametro(m_motor, original));
            q.bindValue(static_cast<int>(i), valores.last());
        }
        ++m_instrucoes;
        if (!q.exec())
            Falhar(q.lastError(), tsql, instrucao.Sql, instrucao.Parametros, valores);
        if (m_gravador)
            m_gravador(instrucao.Sql, valores);
        ultima = &q;
    }
    // When the translation yields no statement, nothing ran and there is no query to return.
    if (!ultima)
        throw EDatabaseError(QStringLiteral("Instrução SQL vazia."));
    return *ultima;
}

// ------------------------------------------------------------------------------ services

bool T_DmModeloConexao::ExisteRegistro(const QString& SQL)
{
    QSqlQuery& q = Executar(SQL, nullptr);
    // Reads only the first row, then finishes the query so no open cursor is left behind to block
    // a later COMMIT.
    const bool existe = q.next();
    q.finish();
    return existe;
}

QVariant T_DmModeloConexao::ObterValor(const QString& SQL)
{
    QSqlQuery& q = Executar(SQL, nullptr);
    if (!q.next()) {
        q.finish();
        throw ERegistroNaoEncontrado(QStringLiteral("Registro não encontrado"));
    }
    QVariant valor = q.value(0);
    q.finish();
    // A SQL NULL comes back as an invalid QVariant rather than a typed null.
    if (valor.isNull())
        return {};
    return valor;
}

template<typename F>
void T_DmModeloConexao::ComRegraDeAninhamento(F&& executar)
{
    // iniciou is true only for the outermost call. Nested calls run inside the caller's
    // transaction and leave the commit to it.
    const bool iniciou = !m_emTransacao;
    if (iniciou)
        IniciarTransacao();
    try {
        executar();
        if (iniciou)
            ConfirmarTransacao();
    } catch (...) {
        // A failure anywhere aborts the whole unit of work, also an outer caller's.
        DesfazerTransacao();
        // DesfazerTransacao does nothing when no transaction is open, so a failure outside any
        // transaction is simply rethrown.
        throw;
    }
}

void T_DmModeloConexao::ExecutarComando(TADOCommand& comando)
{
    ComRegraDeAninhamento([&] { comando.ExecutarSemTransacao(*this); });
}

void T_DmModeloConexao::ExecutarProcedimento(TADOStoredProc& procedimento)
{
    ComRegraDeAninhamento([&] { procedimento.ExecutarSemTransacao(*this); });
}

void T_DmModeloConexao::ExecutarSQL(const QString& SQL)
{
    // The result is finished at once, since ExecutarSQL returns nothing to read.
    ComRegraDeAninhamento([&] { Executar(SQL, nullptr).finish(); });
}

void T_DmModeloConexao::IniciarTransacao()
{
    if (m_emTransacao)
        throw EDatabaseError(QStringLiteral("Já existe uma transação aberta."));
    if (!Conectado())
        throw EErroBancoDados(QStringLiteral("General network error."),
            QStringLiteral("Não há conexão com o banco de dados."), true);
    GuardaExecucao guarda(*this);
    // On SQLite, BEGIN IMMEDIATE takes the write lock at once, so a competing writer waits at
    // BEGIN, up to the busy timeout, instead of failing midway through the transaction.
    ExecutarDireto(m_motor == TMotor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    // Set only after BEGIN succeeded; if ExecutarDireto throws, the flag stays false.
    m_emTransacao = true;
}

void T_DmModeloConexao::ConfirmarTransacao()
{
    if (!m_emTransacao)
        throw EDatabaseError(QStringLiteral("Não há transação aberta."));
    // A statement left open (a value read from the first row) would keep SQLite from committing.
    FinalizarConsultas();
    GuardaExecucao guarda(*this);
    ExecutarDireto(QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeds. If COMMIT throws, the transaction is still marked open,
    // so the nesting rule's DesfazerTransacao can roll it back.
    m_emTransacao = false;
}

void T_DmModeloConexao::DesfazerTransacao()
{
    if (!m_emTransacao)
        return;
    // Cleared first, so the flag is false whatever happens below, even a failed ROLLBACK.
    m_emTransacao = false;
    try {
        FinalizarConsultas();
        if (m_db.isOpen()) {
            QSqlQuery q(m_db);
            // Run outside ExecutarDireto: its result is ignored, and neither Falhar nor the
            // statement counter is involved.
            q.exec(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
        // Rolling back is best effort: the error that caused it is the one that matters.
    }
}

void T_DmModeloConexao::ReservarChaves(const QString& tabela)
{
    if (m_motor != TMotor::PostgreSQL)
        return; // SQLite: BEGIN IMMEDIATE already keeps other writers out
    if (!m_emTransacao)
        throw EDatabaseError(QStringLiteral("Não há transação aberta."));
    QString nome = tabela.trimmed();
    // "dbo.Clientes" becomes "Clientes", the form the dictionary holds.
    if (nome.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        nome = nome.mid(4);
    // The name is resolved through the dictionary, so only an existing table's stored name reaches
    // the LOCK text.
    const TObjetoEsquema* objeto = Dicionario().Objeto(nome);
    if (!objeto)
        throw EDatabaseError(QStringLiteral("Tabela '%1' não encontrada.").arg(nome));
    QString citado = objeto->Nome;
    // Embedded double quotes are doubled so the name stays one quoted identifier.
    citado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Blocks another workstation's NEXTID on the same table until this transaction ends;
    // plain reads go on.
    ExecutarDireto(QStringLiteral("LOCK TABLE \"") + citado + QStringLiteral("\" IN EXCLUSIVE MODE"));
}
