/*
 * Thin helpers that procedure code runs through its context: single-value reads, existence checks
 * and row counts, plus key allocation and row locks that branch on the database engine. Each
 * helper releases the context's query before it returns.
 */
#include "server/AuxiliaresProcedimento.h"

#include "data/T_DmModeloConexao.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace AuxiliaresProcedimento {

EErroBancoDados Erro(const QString& mensagem)
{
    return EErroBancoDados(mensagem, mensagem);
}

QVariant Ler(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores)
{
    QSqlQuery& q = ctx.Executar(sql, valores);
    const QVariant valor = q.next() ? q.value(0) : QVariant();
    // The query belongs to the context and is handed back by reference, so finish releases its
    // result before the caller runs another statement.
    q.finish();
    return valor;
}

bool Existe(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores)
{
    QSqlQuery& q = ctx.Executar(sql, valores);
    const bool existe = q.next();
    q.finish();
    return existe;
}

int Alterar(TContextoProcedimento& ctx, const QString& sql, const QVariantMap& valores)
{
    QSqlQuery& q = ctx.Executar(sql, valores);
    const int linhas = q.numRowsAffected();
    q.finish();
    return linhas;
}

int NovaChave(TContextoProcedimento& ctx, const QString& tabela, const QString& coluna)
{
    T_DmModeloConexao& conexao = ctx.Conexao();
    if (conexao.Motor() == TMotor::SQLite)
        return Ler(ctx, QStringLiteral("SELECT ISNULL(MAX(%1), 0) FROM %2").arg(coluna, tabela)).toInt() + 1;
    // One prepared statement for every key (a fresh one would cost three round trips).
    QSqlQuery& q = conexao.ExecutarNativo(QStringLiteral("SELECT nextval(pg_get_serial_sequence(?, ?))"),
        { QLatin1Char('"') + tabela + QLatin1Char('"'), coluna });
    if (!q.next())
        throw Erro(QStringLiteral("Não foi possível obter um novo número para %1.").arg(tabela));
    const int chave = q.value(0).toInt();
    q.finish();
    return chave;
}

void TravarLinha(TContextoProcedimento& ctx, const QString& tabela, const QString& coluna, int chave)
{
    T_DmModeloConexao& conexao = ctx.Conexao();
    if (conexao.Motor() != TMotor::PostgreSQL)
        return;
    // Table and column names come from the server code, never from a caller.
    conexao
        .ExecutarNativo(
            QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? FOR UPDATE").arg(tabela, coluna), { chave })
        .finish();
}

QDateTime Agora(TContextoProcedimento& ctx)
{
    return Ler(ctx, QStringLiteral("SELECT GETDATE()")).toDateTime();
}

QVariant IdOuNulo(const QVariant& valor)
{
    // Non-numeric text converts to 0 and so also becomes a null of type int. A value of 7 stays 7,
    // and -3 becomes null.
    if (valor.isNull() || valor.toInt() <= 0)
        return QVariant(QMetaType::fromType<int>());
    return valor.toInt();
}

} // namespace AuxiliaresProcedimento
