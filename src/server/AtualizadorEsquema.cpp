/*
 * Brings a SQLite or PostgreSQL database up to the schema described by the numbered steps of
 * Passos(). Atualizar refuses a non-empty database that lacks TbParametroGlobal, belongs to
 * another generation or lacks TbVersaoEsquema. It then applies every step above the highest one
 * recorded in TbVersaoEsquema, each in its own transaction together with its record. Finally it
 * raises the version stored in TbParametroGlobal and, on PostgreSQL only, moves identity sequences
 * past the existing keys. An empty database passes the checks and reads as version 0.
 */
#include "server/EsquemaBanco.h"

#include "data/VerificacaoBanco.h"
#include "data/sql/FuncoesSQLite.h"
#include "server/passos/Passos.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace EsquemaInterno;

namespace {

QString MensagemBancoEstranho()
{
    return QStringLiteral("O banco de dados não foi criado por este sistema; nada foi alterado.");
}

QString Ident(const QString& nome, TMotor motor)
{
    // PostgreSQL names are quoted so that their mixed case is kept rather than folded to lower
    // case; SQLite names are left bare.
    return motor == TMotor::PostgreSQL ? QLatin1Char('"') + nome + QLatin1Char('"') : nome;
}

bool ExisteTabela(const QSqlDatabase& db, TMotor motor, const QString& nome)
{
    QSqlQuery q(db);
    // Both lookups are limited to tables: in SQLite by the type column, and in PostgreSQL by the
    // current schema.
    if (motor == TMotor::SQLite) {
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    } else {
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND table_name = ?"));
    }
    q.addBindValue(nome);
    if (!q.exec())
        throw EKelvora(QStringLiteral("Não foi possível ler o catálogo do banco de dados: %1")
                           .arg(q.lastError().text()));
    // True exactly when the catalog returned a row.
    return q.next();
}

bool BancoVazio(const QSqlDatabase& db, TMotor motor)
{
    QSqlQuery q(db);
    // A database counts as empty when it has no objects other than SQLite's internal ones, or, on
    // PostgreSQL, no table, view, materialized view, partitioned table, foreign table or sequence
    // in the current schema.
    const QString sql = motor == TMotor::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE n.nspname = current_schema() AND c.relkind IN ('r','v','m','p','f','S')");
    if (!q.exec(sql) || !q.next())
        throw EKelvora(QStringLiteral("Não foi possível ler o catálogo do banco de dados: %1")
                           .arg(q.lastError().text()));
    return q.value(0).toLongLong() == 0;
}

void Executar(QSqlQuery& q, const QString& sql, const Passo& passo)
{
    // The error carries the step number, its description, the driver's message and the statement,
    // so a failing step can be identified.
    if (!q.exec(sql))
        throw EKelvora(QStringLiteral("Falha ao aplicar o passo %1 do esquema do banco de dados "
                                      "(%2):\n%3\n\n%4")
                           .arg(passo.Numero)
                           .arg(passo.Descricao, q.lastError().text(), sql.trimmed()));
}

void AplicarPasso(QSqlDatabase& db, TMotor motor, const Passo& passo)
{
    // The step's statements and its TbVersaoEsquema row commit together, so a step is recorded
    // only if all of its statements succeeded.
    if (!db.transaction())
        throw EKelvora(QStringLiteral("Não foi possível iniciar a transação do passo %1: %2")
                           .arg(passo.Numero)
                           .arg(db.lastError().text()));
    try {
        QSqlQuery q(db);
        // The statements depend on the engine and run in the order the step lists them; the first
        // failure aborts the step.
        for (const QString& sql : passo.Instrucoes(motor))
            Executar(q, sql, passo);
        QSqlQuery r(db);
        r.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                      .arg(Ident(QStringLiteral("TbVersaoEsquema"), motor),
                          Ident(QStringLiteral("Passo"), motor), Ident(QStringLiteral("Descricao"), motor)));
        r.addBindValue(passo.Numero);
        r.addBindValue(passo.Descricao);
        if (!r.exec())
            throw EKelvora(QStringLiteral("Não foi possível registrar o passo %1: %2")
                               .arg(passo.Numero)
                               .arg(r.lastError().text()));
        if (!db.commit())
            throw EKelvora(QStringLiteral("Não foi possível concluir o passo %1: %2")
                               .arg(passo.Numero)
                               .arg(db.lastError().text()));
    } catch (...) {
        // Any exception, whether from a statement, the record or the commit, rolls the transaction
        // back and is then passed on unchanged.
        db.rollback();
        throw;
    }
}

// Steps may add columns and objects but the version number only moves forward.
void RegistrarVersaoBancoDados(QSqlDatabase& db, TMotor motor)
{
    QSqlQuery q(db);
    const QString coluna = Ident(QStringLiteral("AtualizadorVersaoBD"), motor);
    // Only raises the version: a row already at 3005 stays at 3005 when VersaoBancoDados is 3004.
    // There is no key condition, so every row of the table is considered.
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL OR %2 < ?")
                  .arg(Ident(QStringLiteral("TbParametroGlobal"), motor), coluna));
    q.addBindValue(AtualizadorEsquema::VersaoBancoDados);
    q.addBindValue(AtualizadorEsquema::VersaoBancoDados);
    if (!q.exec())
        throw EKelvora(QStringLiteral("Não foi possível registrar a versão do banco de dados: %1")
                           .arg(q.lastError().text()));
}

} // namespace

int AtualizadorEsquema::VersaoInstalada(const QSqlDatabase& db, TMotor motor)
{
    // Without the step table, the database counts as having no step applied.
    if (!ExisteTabela(db, motor, QStringLiteral("TbVersaoEsquema")))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SELECT MAX(%1) FROM %2")
                .arg(Ident(QStringLiteral("Passo"), motor), Ident(QStringLiteral("TbVersaoEsquema"), motor)))
        || !q.next())
        throw EKelvora(
            QStringLiteral("Não foi possível ler a versão do esquema: %1").arg(q.lastError().text()));
    // MAX over an empty table is NULL, which toInt turns into 0.
    return q.value(0).toInt();
}

int AtualizadorEsquema::UltimoPasso()
{
    // Takes the number of the last entry of Passos(), which must not be empty; the comparison in
    // Atualizar relies on this being the highest step.
    return Passos().last().Numero;
}

void AtualizadorEsquema::VerificarGeracao(const QSqlDatabase& db, TMotor motor)
{
    if (!ExisteTabela(db, motor, QStringLiteral("TbParametroGlobal")))
        throw EKelvora(MensagemBancoEstranho());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2")
                    .arg(Ident(QStringLiteral("AtualizadorVersaoBD"), motor),
                        Ident(QStringLiteral("TbParametroGlobal"), motor))))
        throw EKelvora(MensagemBancoEstranho());
    if (!q.next())
        throw EKelvora(MensagemBancoEstranho());
    const qint64 versao = q.value(0).toLongLong();
    // The generation is the integer quotient by 1000, so 3012 and 3999 match each other and 4001
    // does not. A NULL version reads as 0, which is generation 0.
    if (versao / 1000 != VersaoBancoDados / 1000)
        throw EKelvora(QStringLiteral("O banco de dados pertence a outra geração do sistema (versão %1); "
                                      "nada foi alterado.")
                           .arg(FormatarVersao(versao)));
}

void AtualizadorEsquema::Atualizar(QSqlDatabase& db, TMotor motor)
{
    // The audit triggers call FnUsuarioAtual, which SQLite only knows on connections that
    // registered it: without it the upgrade itself could not write to an audited table.
    if (motor == TMotor::SQLite)
        RegistrarFuncoesSQLite(db);
    // Only a database that already holds objects must prove it belongs to this system; an empty
    // one is built from scratch by the steps.
    if (!BancoVazio(db, motor)) {
        VerificarGeracao(db, motor);
        if (!ExisteTabela(db, motor, QStringLiteral("TbVersaoEsquema")))
            throw EKelvora(MensagemBancoEstranho());
    }
    const int instalada = VersaoInstalada(db, motor);
    // A database recorded with a step beyond this program's last one is refused before anything
    // runs.
    if (instalada > UltimoPasso())
        throw EKelvora(VerificacaoBanco::MensagemEsquemaMaisNovo(db.databaseName(), instalada));
    // Steps run in the order of Passos(), skipping every number already recorded.
    for (const Passo& passo : Passos())
        if (passo.Numero > instalada)
            AplicarPasso(db, motor, passo);
    RegistrarVersaoBancoDados(db, motor);
    // Run last, after the steps have inserted their rows.
    SincronizarSequencias(db, motor);
}

void AtualizadorEsquema::SincronizarSequencias(QSqlDatabase& db, TMotor motor)
{
    // SQLite needs no adjustment here, so it returns at once.
    if (motor != TMotor::PostgreSQL)
        return;
    QSqlQuery q(db);
    for (const Tabela& t : ModeloPasso1().Tabelas) {
        for (const Coluna& c : t.Colunas) {
            if (!c.Identidade)
                continue;
            // setval with false makes the next generated value equal to MAX + 1: a highest key of
            // 41 gives 42, and an empty table gives 1.
            const QString sql = QStringLiteral("SELECT setval(pg_get_serial_sequence('\"%1\"', '%2'), "
                                               "COALESCE(MAX(\"%2\"), 0) + 1, false) FROM \"%1\"")
                                    .arg(t.Nome, c.Nome);
            if (!q.exec(sql))
                throw EKelvora(QStringLiteral("Não foi possível ajustar a sequência de %1: %2")
                                   .arg(t.Nome, q.lastError().text()));
        }
    }
}

QStringList AtualizadorEsquema::Tabelas()
{
    QStringList l;
    // The names come from the step-1 model, in its own order.
    for (const Tabela& t : ModeloPasso1().Tabelas)
        l << t.Nome;
    return l;
}

QStringList AtualizadorEsquema::Visoes()
{
    QStringList l;
    for (const Visao& v : ModeloPasso1().Visoes)
        l << v.Nome;
    return l;
}
