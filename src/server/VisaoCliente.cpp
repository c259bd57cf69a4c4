/*
 * Rebuilds the vwCliente view from the base query of VisaoClientePasso3, optionally joined by
 * UNION ALL to a branch that reads personal data from an integration view. DefinirVisaoIntegracao
 * resolves the requested name against the catalog (NomeNoCatalogo), reads its columns
 * (ColunasDaVisao), checks the required ones and builds the branch (RamoIntegracao). Then, in one
 * transaction, it stores the name, drops and recreates the view, test-reads it and confirms. Each
 * failure raises EKelvora with a Portuguese message.
 */
#include "server/VisaoCliente.h"

#include "data/TTransacao.h"
#include "data/T_DmModeloConexao.h"
#include "server/EsquemaBanco.h"
#include "server/passos/Passos.h"
#include "util/Excecoes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// One personal column: its name in vwCliente and the PostgreSQL type its value is cast to.
struct TColunaPessoal
{
    const char* Nome;
    const char* TipoPostgres;
};

// The personal data vwCliente takes from the integration view, with the types of
// TbClienteNaoIntegrado, so that both halves of the union agree.
const QList<TColunaPessoal>& ColunasPessoais()
{
    // UNION ALL pairs columns by position, so this order, with Foto moved last by RamoIntegracao,
    // fixes where each value lands in the integration branch.
    static const QList<TColunaPessoal> colunas = {
        { "NomeCliente", "VARCHAR(50)" },
        { "Login", "VARCHAR(15)" },
        { "Senha", "VARCHAR(200)" },
        { "Sexo", "VARCHAR(1)" },
        { "DataNascimento", "TIMESTAMP" },
        { "RG", "VARCHAR(20)" },
        { "Email", "VARCHAR(40)" },
        { "Fone", "VARCHAR(20)" },
        { "Celular", "VARCHAR(20)" },
        { "Logradouro", "VARCHAR(50)" },
        { "Complemento", "VARCHAR(30)" },
        { "Bairro", "VARCHAR(40)" },
        { "Cidade", "VARCHAR(40)" },
        { "UF", "VARCHAR(2)" },
        { "Cep", "VARCHAR(9)" },
        { "Foto", "BYTEA" },
    };
    return colunas;
}

QString Citar(const QString& identificador)
{
    QString texto = identificador;
    // Doubles embedded double quotes, so a"b becomes "a""b" and the whole text reads as one
    // identifier.
    return QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QSqlQuery& Executar(QSqlQuery& q, const QString& sql)
{
    // Returns the query so the caller can go on using it. The message carries the failing SQL
    // text.
    if (!q.exec(sql))
        throw EKelvora(QStringLiteral("Não foi possível recriar a visão de clientes: %1\n\n%2")
                           .arg(q.lastError().text(), sql));
    return q;
}

/// The catalog's spelling of a table or view of the current schema named `nome` in any
/// letter case; the exact spelling wins over others.
QString NomeNoCatalogo(const QSqlDatabase& db, TMotor motor, const QString& nome)
{
    QSqlQuery q(db);
    // The name is bound as a parameter, so it never enters this SQL text. PostgreSQL is searched
    // only in current_schema(), among tables, views, materialized views, foreign tables and
    // partitioned tables.
    q.prepare(motor == TMotor::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                             "AND lower(name) = lower(?)")
            : QStringLiteral("SELECT c.relname FROM pg_class c "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'f', 'p') "
                             "AND lower(c.relname) = lower(?)"));
    q.addBindValue(nome);
    if (!q.exec())
        throw EKelvora(QStringLiteral("Não foi possível ler o catálogo do banco de dados: %1")
                           .arg(q.lastError().text()));
    QStringList achados;
    while (q.next())
        achados << q.value(0).toString();
    // Asked for "VwAlunos", a catalog holding only "vwalunos" returns "vwalunos". One holding
    // "VWALUNOS" and "vwAlunos" raises the ambiguity error. One holding "VwAlunos" among others
    // returns it.
    if (achados.contains(nome))
        return nome;
    if (achados.size() == 1)
        return achados.first();
    if (achados.isEmpty())
        throw EKelvora(
            QStringLiteral("A visão de integração \"%1\" não existe no banco de dados.").arg(nome));
    throw EKelvora(QStringLiteral("O nome \"%1\" é ambíguo no banco de dados (%2); informe-o com as "
                                  "letras maiúsculas e minúsculas exatas.")
                       .arg(nome, achados.join(QStringLiteral(", "))));
}

/// The view's columns by lower-case name, with their real spelling.
QHash<QString, QString> ColunasDaVisao(const QSqlDatabase& db, const QString& nome)
{
    QSqlQuery q(db);
    // WHERE 1 = 0 returns no rows, but the record still lists the view's columns.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Citar(nome));
    if (!q.exec(sql))
        throw EKelvora(QStringLiteral("Não foi possível ler a visão de integração \"%1\": %2")
                           .arg(nome, q.lastError().text()));
    QHash<QString, QString> colunas;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        colunas.insert(registro.fieldName(i).toLower(), registro.fieldName(i));
    return colunas;
}

QString RamoIntegracao(TMotor motor, const QString& visao, const QHash<QString, QString>& colunas)
{
    const bool pg = motor == TMotor::PostgreSQL;
    QStringList documentos;
    QString foto;
    for (const TColunaPessoal& c : ColunasPessoais()) {
        const QString nome = QString::fromLatin1(c.Nome);
        const QString real = colunas.value(nome.toLower());
        const QString valor = real.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("i.") + Citar(real);
        // On PostgreSQL each value is cast to its TbClienteNaoIntegrado type so both halves of the
        // union agree, and a cast to VARCHAR(n) cuts longer text. SQLite takes the value as it is.
        const QString expressao
            = (pg ? QStringLiteral("CAST(%1 AS %2)").arg(valor, QLatin1String(c.TipoPostgres)) : valor)
            + QStringLiteral(" AS ") + Citar(nome);
        // The photo closes the select list, as in the first half of the union.
        if (nome == QLatin1String("Foto"))
            foto = expressao;
        else
            documentos << expressao;
    }
    // The view's key is compared as text (VARCHAR(20) or TEXT) with TbCliente.ChaveCliente. The
    // caller has already checked that a chavecliente column exists.
    return QStringLiteral(
        "SELECT  c.\"IdCliente\", c.\"ChaveCliente\", c.\"IdClienteTipo\",\n"
        "        %1,\n"
        "        c.\"ValorMaximoConsumoDiario\", c.\"NumeroCartaoPermanente\", "
        "c.\"PercentualDescontoAutomatico\",\n"
        "        c.\"Observacoes\", c.\"CampoAgrupamento1\", c.\"CampoAgrupamento2\", "
        "c.\"CampoAgrupamento3\",\n"
        "        c.\"CampoAgrupamento4\", c.\"CampoAgrupamento5\",\n"
        "        t.\"NomeClienteTipo\",\n"
        "        t.\"StPermiteSaldoNegativo\" AS \"ClienteTipo_StPermiteSaldoNegativo\",\n"
        "        t.\"ValorMaximoConsumoDiario\" AS \"ClienteTipo_ValorMaximoConsumoDiario\",\n"
        "        %2\n"
        "FROM    \"TbCliente\" c\n"
        "INNER   JOIN %3 i ON CAST(i.%4 AS %5) = c.\"ChaveCliente\"\n"
        "INNER   JOIN \"TbClienteTipo\" t ON t.\"IdClienteTipo\" = c.\"IdClienteTipo\"\n"
        // A client the program keeps is never listed twice.
        "WHERE   NOT EXISTS ( SELECT 1 FROM \"TbClienteNaoIntegrado\" n "
        "WHERE n.\"IdCliente\" = c.\"IdCliente\" )\n")
        .arg(documentos.join(QStringLiteral(",\n        ")), foto, Citar(visao),
            Citar(colunas.value(QStringLiteral("chavecliente"))),
            pg ? QStringLiteral("VARCHAR(20)") : QStringLiteral("TEXT"));
}

} // namespace

QStringList ColunasObrigatoriasIntegracao()
{
    return { QStringLiteral("ChaveCliente"), QStringLiteral("NomeCliente") };
}

QStringList ColunasOpcionaisIntegracao()
{
    // Takes every name of ColunasPessoais that is not required, in that order, Foto included.
    // ChaveCliente is not in that list, so only NomeCliente is left out.
    QStringList l;
    for (const TColunaPessoal& c : ColunasPessoais())
        if (!ColunasObrigatoriasIntegracao().contains(QString::fromLatin1(c.Nome)))
            l << QString::fromLatin1(c.Nome);
    return l;
}

void DefinirVisaoIntegracao(T_DmModeloConexao& conexao, const QString& nomeView)
{
    const TMotor motor = conexao.Motor();
    QSqlDatabase db = conexao.Database();
    // A blank or whitespace-only name leaves nome empty. The view then keeps only its first half,
    // and NomeViewIntegracao is set to NULL.
    const QString pedido = nomeView.trimmed();
    QString sql = EsquemaInterno::TraduzirNeutro(EsquemaInterno::VisaoClientePasso3(), motor).trimmed();
    QString nome;
    if (!pedido.isEmpty()) {
        nome = NomeNoCatalogo(db, motor, pedido);
        // vwCliente itself is refused, since the new definition would read the very view it
        // replaces.
        if (nome.compare(QLatin1String("vwCliente"), Qt::CaseInsensitive) == 0)
            throw EKelvora(QStringLiteral("A visão de integração não pode ser a própria vwCliente."));
        const QHash<QString, QString> colunas = ColunasDaVisao(db, nome);
        QStringList faltando;
        // Required columns are looked up by their lower-case keys, so ChaveCliente matches
        // chavecliente or CHAVECLIENTE.
        for (const QString& c : ColunasObrigatoriasIntegracao())
            if (!colunas.contains(c.toLower()))
                faltando << c;
        if (!faltando.isEmpty())
            throw EKelvora(QStringLiteral("A visão de integração \"%1\" não tem as colunas obrigatórias: %2.")
                               .arg(nome, faltando.join(QStringLiteral(", "))));
        sql += QStringLiteral("\nUNION ALL\n") + RamoIntegracao(motor, nome, colunas);
    }

    // Everything from here to Confirmar runs in one transaction, and a throw before Confirmar
    // leaves it unconfirmed.
    TTransacao transacao(conexao);
    conexao
        .Executar(QStringLiteral("UPDATE TbParametroGlobal SET NomeViewIntegracao = :NomeViewIntegracao"),
            [&nome](const QString&) {
                // An empty name binds a null string, so the column becomes NULL rather than empty
                // text. Otherwise the catalog's spelling is stored.
                return nome.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(nome);
            })
        .finish();
    QSqlQuery q(db);
    // The view is dropped before it is created again, so vwCliente must already exist.
    Executar(q, QStringLiteral("DROP VIEW %1").arg(Citar(QStringLiteral("vwCliente"))));
    Executar(q, QStringLiteral("CREATE VIEW %1 AS %2").arg(Citar(QStringLiteral("vwCliente")), sql));
    // Reading it proves the integration view's values fit (types, a view that reads vwCliente).
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Citar(QStringLiteral("vwCliente")))))
        throw EKelvora(QStringLiteral("Não foi possível usar a visão de integração \"%1\": %2")
                           .arg(nome, q.lastError().text()));
    q.finish();
    transacao.Confirmar();
    // The schema is reloaded only after the commit, once the new view is in place.
    conexao.RecarregarEsquema();
}
