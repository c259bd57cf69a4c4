#include "data/sql/SqlDialeto.h"

#include "data/sql/DicionarioEsquema.h"
#include "data/sql/SqlAnalisador.h"
#include "data/sql/SqlGerador.h"
#include "data/sql/SqlMarcadores.h"
#include "data/sql/SqlTokensSignificativos.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <vector>

// The T-SQL the client sends is parsed into a small syntax tree (statements, queries, sources,
// expressions), the names are resolved against the schema dictionary and the FROM clauses in
// scope, and the tree is written back for the engine. Whatever the rewriter does not change is
// copied from the original text, blanks included; comments are left out. Parameters are marked
// in the generated text by their position ("$k") and turned into the engine's placeholders by
// reading that text the way the engine does, so that nothing a user typed into a literal can
// ever pass for one.
//
// Constructs rewritten, both engines unless noted:
// - "alias = expr" select items -> "expr AS alias"; aliases keep their spelling (quoted on
//   PostgreSQL, so result columns are named exactly as written);
// - schema names (tables, views, columns, functions) -> the schema's spelling, quoted on
//   PostgreSQL; "dbo." dropped; table aliases and keywords untouched;
// - ISNULL -> COALESCE; CAST/CONVERT with the target types and date styles used; VARCHAR
//   without length is VARCHAR(30), as on the server;
// - string "+" -> "||", decided from the operand types (schema columns through the aliases
//   in scope, literals, casts); an undecidable "+" is refused;
// - #Temp tables (CREATE/DROP/INSERT/DELETE/SELECT), OBJECT_ID('tempdb..#X') and the
//   "IF OBJECT_ID(...) ... DROP/CREATE TABLE" forms;
// - INSERT without INTO, DELETE without FROM; TOP n -> LIMIT n;
// - dd/mm/yyyy (and ISO) date literals compared with or stored into dates -> ISO text;
// - DATALENGTH, LEN, LEFT/RIGHT, SUBSTRING, REPLICATE, SPACE, CHARINDEX, GETDATE,
//   YEAR/MONTH/DAY, DATEPART, DATEADD, DATEDIFF, table functions written as views;
// - LIKE on PostgreSQL compares both sides folded by translate(lower(x), accented, plain)
//   (the server's collation ignores letter case and accents; SQLite's registered LIKE folds
//   alike), with no escape character, as on the server;
// - the settings batch's SET statements -> nothing.
// Anything else (an unknown function or statement, a variable, an undecidable "+") raises
// "Construção SQL não suportada (<what>): <statement>".
//
// The stages, each in its own file: the significant tokens (SqlTokensSignificativos), the
// syntax tree (SqlArvore.h), the parser (SqlAnalisador), the generator (SqlGerador: statements,
// expressions, functions and casts) and the engine's placeholders (SqlMarcadores).

using namespace DialetoInterno;

SqlDialeto::SqlDialeto(TMotor motor, std::shared_ptr<const DicionarioEsquema> dicionario)
    : m_motor(motor), m_dicionario(std::move(dicionario))
{
    if (!m_dicionario)
        m_dicionario = std::make_shared<DicionarioEsquema>();
    // Every connection has the table the settings batch creates (the acting user for the audit).
    m_temporarias.insert(QStringLiteral("temptable"),
        TTabelaTemporaria {
            QStringLiteral("TempTable"), { QStringLiteral("IdUsuario") }, { QStringLiteral("INT") } });
}

SqlDialeto::~SqlDialeto() = default;

QList<TInstrucaoTraduzida> SqlDialeto::Traduzir(const QString& tsql) const
{
    if (const QList<TInstrucaoTraduzida>* traduzida = m_cache.Buscar(tsql))
        return *traduzida;
    VerificarTexto(tsql);
    const std::vector<TTokenSignificativo> tokens = TokensSignificativos(tsql);
    Analisador analisador(tsql, tokens);
    const std::vector<PNo> instrucoes = analisador.Instrucoes();
    // Temporary tables declared by this text are only kept when the whole text translates.
    QHash<QString, TTabelaTemporaria> temporarias = m_temporarias;
    QStringList parametros;
    Gerador gerador(m_motor, *m_dicionario, temporarias, tsql, tokens, parametros);
    QList<TInstrucaoTraduzida> resultado;
    qsizetype peso = tsql.size();
    for (const PNo& instrucao : instrucoes) {
        const QString texto = gerador.Instrucao(instrucao.get());
        if (texto.trimmed().isEmpty())
            continue;
        resultado.append(SubstituirMarcadores(texto, parametros, m_motor, tsql));
        peso += resultado.last().Sql.size();
    }
    m_temporarias = temporarias;
    m_cache.Inserir(tsql, resultado, peso);
    return resultado;
}

void SqlDialeto::VerificarTexto(const QString& texto)
{
    const qsizetype tamanho = texto.size();
    for (qsizetype i = 0; i < tamanho; ++i) {
        const QChar caractere = texto[i];
        if (caractere.isHighSurrogate() && i + 1 < tamanho && texto[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (caractere.unicode() == 0)
            throw EDatabaseError(
                QStringLiteral("O texto contém um caractere nulo, que o banco de dados não aceita. "
                               "Apague esse caractere e tente novamente."));
        if (caractere.isSurrogate())
            throw EDatabaseError(
                QStringLiteral("O texto contém um caractere inválido (código %1), que o banco de dados não "
                               "aceita. Apague esse caractere (ou cole o texto de novo a partir do "
                               "original) e tente novamente.")
                    .arg(QStringLiteral("U+%1").arg(caractere.unicode(), 4, 16, QLatin1Char('0')).toUpper()));
    }
}

SqlDialeto::TUsoCache SqlDialeto::UsoCache() const
{
    return { m_cache.Quantidade(), m_cache.Peso() };
}

QVariant SqlDialeto::ValorParametro(TMotor motor, const QVariant& valor)
{
    const int tipo = valor.metaType().id();
    if (tipo == qMetaTypeId<Money>()) {
        if (valor.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return valor.value<Money>().ParaTextoSql();
    }
    if (tipo == QMetaType::Bool)
        return valor.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(valor.toBool() ? 1 : 0);
    if (motor == TMotor::PostgreSQL) {
        // The driver would send a date-time as UTC with an offset, which a TIMESTAMP column
        // turns into the server's wall-clock time; the client means its own.
        if (tipo == QMetaType::QDateTime) {
            if (valor.isNull() || !valor.toDateTime().isValid())
                return QVariant(QMetaType::fromType<QString>());
            return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        }
        return valor;
    }
    switch (tipo) {
    case QMetaType::QDate:
        if (valor.isNull() || !valor.toDate().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QDateTime:
        if (valor.isNull() || !valor.toDateTime().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        if (valor.isNull() || !valor.toTime().isValid())
            return QVariant(QMetaType::fromType<QString>());
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return valor;
    }
}

QString SqlDialeto::ComLimite(const QString& sqlMotor, int limite)
{
    static const QRegularExpression consulta(
        QStringLiteral("^\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limitada(
        QStringLiteral("\\bLIMIT\\s+\\d+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    if (limite <= 0 || !consulta.match(sqlMotor).hasMatch() || limitada.match(sqlMotor).hasMatch())
        return sqlMotor;
    return sqlMotor + QStringLiteral("\nLIMIT ") + QString::number(limite);
}
