/*
 * Classifies an existing database before the program uses it. An SQLite file or the current
 * PostgreSQL schema is read into a catalogue of table and view names and sorted as empty, this
 * system's, or foreign. For this system's, the highest schema step is read from TbVersaoEsquema.
 * Aceitar then turns that state into either an exception or a quiet return, depending on whether
 * creation is allowed and on how the step compares with PassoEsquemaCliente. Reading never writes:
 * the SQLite file is opened read-only.
 */
#include "data/VerificacaoBanco.h"

#include "data/sql/EErroBancoDados.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

namespace {

// Appended to each refusal to say the database was left as it was.
const QString NadaAlterado = QStringLiteral("Nada foi alterado.");

/// The tables and views of a schema (names as stored) and whether it has any object at all.
struct TCatalogo
{
    QStringList Nomes;
    bool TemObjetos = false;
};

// Ignores letter case, so "tbversaoesquema" matches "TbVersaoEsquema".
bool Contem(const QStringList& nomes, const char* nome)
{
    return nomes.contains(QString::fromLatin1(nome), Qt::CaseInsensitive);
}

// Only the two marker tables make a schema DoSistema; other objects without them make it Alheio,
// and no objects at all make it Vazio. Passo keeps its default here.
TEstadoBanco Classificar(const TCatalogo& catalogo)
{
    TEstadoBanco estado;
    if (!catalogo.TemObjetos)
        estado.Situacao = TSituacaoBanco::Vazio;
    else if (Contem(catalogo.Nomes, "TbParametroGlobal") && Contem(catalogo.Nomes, "TbVersaoEsquema"))
        estado.Situacao = TSituacaoBanco::DoSistema;
    else
        estado.Situacao = TSituacaoBanco::Alheio;
    return estado;
}

/// A read-only SQLite handle that goes away with the scope.
class TLeitorSQLite
{
public:
    // The open result is kept for Aberto. The destructor closes the handle even when opening
    // failed, because SQLite may allocate one on failure.
    explicit TLeitorSQLite(const QString& caminho)
    {
        const QByteArray nome = QFile::encodeName(caminho);
        m_codigo = sqlite3_open_v2(nome.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~TLeitorSQLite() { sqlite3_close(m_db); }
    TLeitorSQLite(const TLeitorSQLite&) = delete;
    TLeitorSQLite& operator=(const TLeitorSQLite&) = delete;

    bool Aberto() const { return m_codigo == SQLITE_OK; }
    // Uses the handle's message when there is a handle, and the text for the open code when none
    // was allocated.
    QString Erro() const { return QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_codigo)); }

    /// Runs a query and hands every row's first column to `linha`; false on error.
    template<typename F>
    bool Consultar(const char* sql, F&& linha)
    {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &q, nullptr) != SQLITE_OK)
            return false;
        // The loop ends at the first result that is not a row. Only SQLITE_DONE counts as success,
        // so an error partway through returns false after the statement is finalized.
        int codigo = SQLITE_ROW;
        while ((codigo = sqlite3_step(q)) == SQLITE_ROW)
            linha(q);
        sqlite3_finalize(q);
        return codigo == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    int m_codigo = SQLITE_OK;
};

} // namespace

namespace VerificacaoBanco {

// A missing path returns the default-constructed state without opening anything. A path that is
// not a file, or that cannot be read, throws. A zero-byte file is ArquivoVazio. A file is
// NaoSQLite when its first 16 bytes differ from the SQLite header.
TEstadoBanco LerArquivoSQLite(const QString& caminho)
{
    TEstadoBanco estado;
    const QFileInfo info(caminho);
    if (!info.exists())
        return estado;
    QFile arquivo(caminho);
    if (!info.isFile() || !arquivo.open(QIODevice::ReadOnly))
        throw EErroBancoDados(
            QStringLiteral("Não foi possível ler o arquivo do banco de dados %1. Confira se ele pode ser "
                           "lido e gravado por este usuário.")
                .arg(caminho),
            arquivo.errorString());
    if (info.size() == 0) {
        estado.Situacao = TSituacaoBanco::ArquivoVazio;
        return estado;
    }
    // The explicit size keeps the trailing zero byte, which building from the literal alone would
    // drop.
    static const QByteArray assinatura("SQLite format 3\0", 16);
    if (arquivo.read(assinatura.size()) != assinatura) {
        estado.Situacao = TSituacaoBanco::NaoSQLite;
        return estado;
    }
    // Closed before SQLite opens the same file.
    arquivo.close();

    TLeitorSQLite leitor(caminho);
    TCatalogo catalogo;
    const bool ok = leitor.Aberto()
        && leitor.Consultar("SELECT type, name FROM sqlite_master", [&catalogo](sqlite3_stmt* q) {
               const QString tipo
                   = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
               const QString nome
                   = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
               // Internal sqlite_ objects are skipped, so a file holding only those counts as
               // empty.
               if (nome.startsWith(QLatin1String("sqlite_")))
                   return;
               catalogo.TemObjetos = true;
               // Indexes and triggers mark the schema non-empty but are not names that are
               // matched.
               if (tipo == QLatin1String("table") || tipo == QLatin1String("view"))
                   catalogo.Nomes.append(nome);
           });
    // A failed open or catalogue read is reported as NaoSQLite, with SQLite's message as the
    // detail.
    if (!ok) {
        estado.Situacao = TSituacaoBanco::NaoSQLite;
        estado.Detalhe = leitor.Erro();
        return estado;
    }
    estado = Classificar(catalogo);
    // If the step query fails, the schema counts as foreign. An empty table gives a NULL MAX,
    // which sqlite3_column_int reads as 0.
    if (estado.Situacao == TSituacaoBanco::DoSistema
        && !leitor.Consultar("SELECT MAX(Passo) FROM TbVersaoEsquema",
            [&estado](sqlite3_stmt* q) { estado.Passo = sqlite3_column_int(q, 0); }))
        estado.Situacao = TSituacaoBanco::Alheio;
    return estado;
}

TEstadoBanco LerPostgres(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // The second column is true only for tables, views and partitioned tables. Materialized views,
    // foreign tables and sequences make the schema non-empty without adding names. Only the
    // current schema is inspected.
    if (!q.exec(
            QStringLiteral("SELECT c.relname, c.relkind IN ('r','v','p') FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r','v','m','p','f','S')")))
        throw EErroBancoDados(QStringLiteral("Não foi possível ler o catálogo do banco de dados. Tente "
                                             "novamente; se o erro continuar, entre em contato com o "
                                             "suporte técnico."),
            q.lastError().text());
    TCatalogo catalogo;
    while (q.next()) {
        catalogo.TemObjetos = true;
        if (q.value(1).toBool())
            catalogo.Nomes.append(q.value(0).toString());
    }
    TEstadoBanco estado = Classificar(catalogo);
    // The quoted identifiers keep their letter case in PostgreSQL. A NULL MAX converts to step 0.
    if (estado.Situacao == TSituacaoBanco::DoSistema) {
        if (q.exec(QStringLiteral("SELECT MAX(\"Passo\") FROM \"TbVersaoEsquema\"")) && q.next())
            estado.Passo = q.value(0).toInt();
        else
            estado.Situacao = TSituacaoBanco::Alheio;
    }
    return estado;
}

// Example: step 12 against a PassoEsquemaCliente of 10 yields a message naming both steps.
QString MensagemEsquemaMaisNovo(const QString& nome, int passo)
{
    return QStringLiteral("O banco de dados %1 foi atualizado por uma versão mais nova do sistema (passo %2 "
                          "do esquema; este programa conhece até o passo %3). %4 Atualize o programa para "
                          "usar este banco de dados.")
        .arg(nome)
        .arg(passo)
        .arg(PassoEsquemaCliente)
        .arg(NadaAlterado);
}

// Returns quietly only for Inexistente or Vazio when criar is set, and for DoSistema at or below
// PassoEsquemaCliente; every other case throws. A step equal to PassoEsquemaCliente is accepted,
// while one step higher is refused.
void Aceitar(const TEstadoBanco& estado, bool criar, const QString& nome)
{
    const QString confira = QStringLiteral("Confira o banco de dados escolhido na configuração da conexão.");
    switch (estado.Situacao) {
    case TSituacaoBanco::Inexistente:
        if (!criar)
            throw EErroBancoDados(QStringLiteral("Banco de dados não encontrado: %1. ").arg(nome) + confira,
                QStringLiteral("O arquivo não existe."));
        return;
    // Thrown whether or not criar is set, so an existing zero-byte file is never taken over.
    case TSituacaoBanco::ArquivoVazio:
        throw EErroBancoDados(QStringLiteral("O arquivo %1 está vazio: não é um banco de dados do Kelvora "
                                             "Cantina. %2 %3")
                                  .arg(nome, NadaAlterado, confira),
            QStringLiteral("O arquivo tem 0 bytes."));
    case TSituacaoBanco::NaoSQLite:
        throw EErroBancoDados(QStringLiteral("O arquivo %1 não é um banco de dados do Kelvora Cantina. %2 %3")
                                  .arg(nome, NadaAlterado, confira),
            estado.Detalhe.isEmpty() ? QStringLiteral("O arquivo não é um banco SQLite.") : estado.Detalhe);
    case TSituacaoBanco::Vazio:
        if (!criar)
            throw EErroBancoDados(QStringLiteral("O banco de dados %1 está vazio. %2 Crie o esquema com "
                                                 "kelvora-admin init, ou confira o banco de dados escolhido "
                                                 "na configuração da conexão.")
                                      .arg(nome, NadaAlterado),
                QStringLiteral("O banco de dados não tem tabelas."));
        return;
    case TSituacaoBanco::Alheio:
        throw EErroBancoDados(QStringLiteral("O banco de dados %1 não foi criado por este sistema. %2 %3")
                                  .arg(nome, NadaAlterado, confira),
            QStringLiteral("Faltam as tabelas TbParametroGlobal e TbVersaoEsquema."));
    case TSituacaoBanco::DoSistema:
        if (estado.Passo > PassoEsquemaCliente)
            throw EErroBancoDados(MensagemEsquemaMaisNovo(nome, estado.Passo),
                QStringLiteral("Passo do esquema: %1.").arg(estado.Passo));
        return;
    }
}

} // namespace VerificacaoBanco
