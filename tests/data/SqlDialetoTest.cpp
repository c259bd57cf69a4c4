/*
 * Checks how the application's source statements are translated into SQLite and PostgreSQL text,
 * and the pieces around that translation. A hand-built DicionarioEsquema supplies canonical
 * spellings and column types. Each entry of Casos is translated by a fresh SqlDialeto per engine
 * and compared as text, together with its placeholder names. Further tests cover refusals with a
 * fixed message format, the per-text translation cache and its bounds, literals and invalid
 * Unicode, the tokenizer round trip, and parameter value conversion. They also cover SQLite's
 * registered functions, the dictionary loaded from a live catalog, the mapping of a lock-wait
 * failure and the ComLimite row-limit suffix.
 */
#include "data/sql/SqlDialeto.h"
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/FuncoesSQLite.h"
#include "data/sql/NormalizacaoErros.h"
#include "data/sql/SqlTokenizador.h"
#include "support/BancoTeste.h"
#include "support/LimiteMemoria.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Builds a schema column from its spelling and type, leaving the middle member empty.
TColunaEsquema Col(const char* nome, TTipoColuna tipo)
{
    return TColunaEsquema { QString::fromUtf8(nome), QString(), tipo };
}

// Short aliases keep each table of columns in the schema on one line.
constexpr auto Txt = TTipoColuna::Texto;
constexpr auto Int = TTipoColuna::Inteiro;
constexpr auto Dec = TTipoColuna::Decimal;
constexpr auto Dat = TTipoColuna::DataHora;
constexpr auto Bin = TTipoColuna::Binario;

/// A slice of the schema, with the spellings the statements get wrong on purpose.
std::shared_ptr<const DicionarioEsquema> Dicionario()
{
    using T = TObjetoEsquema::TTipo;
    // These names are the canonical spellings the translator writes back. TbProdutoMovimentacao
    // spells Datahora while VwAuditoria spells DataHora, so one typed column comes out differently
    // per table. fnRelatorioCategorizado is listed as a view, so calling it in FROM turns into a
    // plain view reference. The two functions have no columns, but listing them lets
    // dbo.FnDateTrunc pass where an unknown function is refused.
    QList<TObjetoEsquema> objetos = {
        { QStringLiteral("TbUsuario"), T::Tabela,
            { Col("IdUsuario", Int), Col("Login", Txt), Col("Senha", Txt), Col("NomeUsuario", Txt),
                Col("StAtivo", Int) } },
        { QStringLiteral("TbUsuarioCantina"), T::Tabela, { Col("IdUsuario", Int), Col("IdCantina", Int) } },
        { QStringLiteral("TbCantina"), T::Tabela,
            { Col("IdCantina", Int), Col("NomeCantina", Txt), Col("StAtivo", Int) } },
        { QStringLiteral("TbLog"), T::Tabela,
            { Col("IdLog", Int), Col("IdUsuario", Int), Col("Tabela", Txt), Col("TextoLog", Txt),
                Col("StExcluido", Int), Col("DataHora", Dat) } },
        { QStringLiteral("TbProdutoMovimentacao"), T::Tabela,
            { Col("IdProdutoMovimentacao", Int), Col("IdCantina", Int), Col("Datahora", Dat),
                Col("Valor", Dec) } },
        { QStringLiteral("TbProdutoReceita"), T::Tabela,
            { Col("IdProdutoPreparado", Int), Col("IdProduto", Int) } },
        { QStringLiteral("TbClienteNaoIntegrado"), T::Tabela,
            { Col("ChaveCliente", Int), Col("Foto", Bin) } },
        { QStringLiteral("TbRelatorio"), T::Tabela,
            { Col("IdRelatorio", Int), Col("NomeRelatorio", Txt), Col("Conteudo", Bin),
                Col("ListaCategoria", Txt) } },
        { QStringLiteral("VwAuditoria"), T::Visao,
            { Col("Tabela", Txt), Col("IdUsuario", Int), Col("DataHora", Dat),
                Col("DescricaoOperacao", Txt) } },
        { QStringLiteral("fnRelatorioCategorizado"), T::Visao,
            { Col("IdRelatorio", Int), Col("NomeRelatorio", Txt), Col("Categoria", Txt) } },
        { QStringLiteral("FnDateTrunc"), T::Funcao, {} },
        { QStringLiteral("FnExtrairNumero"), T::Funcao, {} },
    };
    // Translation needs no foreign keys.
    return std::make_shared<DicionarioEsquema>(objetos, QList<TChaveEstrangeira> {});
}

// gtest prints std::string values readably when an expectation fails.
std::string Texto(const QString& s)
{
    return s.toStdString();
}

// Any engine other than SQLite maps to PostgreSQL.
TMotor MotorDe(Motor motor)
{
    return motor == Motor::SQLite ? TMotor::SQLite : TMotor::PostgreSQL;
}

/// The engine texts of a translation joined by " ;; ", with the parameter names.
std::string Traduzido(const SqlDialeto& dialeto, const QString& tsql, QStringList* parametros = nullptr)
{
    QStringList textos;
    // A batch yields one translated instruction per statement. Joining them with " ;; " lets one
    // expected string cover a whole batch, and the parameter names of all statements are appended
    // in statement order.
    for (const TInstrucaoTraduzida& i : dialeto.Traduzir(tsql)) {
        textos.append(i.Sql);
        if (parametros)
            parametros->append(i.Parametros);
    }
    return Texto(textos.join(QStringLiteral(" ;; ")));
}

// What PostgreSQL's LIKE applies to both sides after lower().
#define DOBRA                                                                                                          \
    ", 'ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ', " \
    "'aaaaaaaaaaaaeeeeeeeeiiiiiiiioooooooooouuuuuuuuccnnyyy')"

// One row per construct; Construcao labels a failure through SCOPED_TRACE.
struct TCaso
{
    const char* Construcao;
    const char* TSql;
    const char* SQLite;
    const char* Postgres;
    // Left empty for cases whose translation has no placeholders.
    const char* Parametros = ""; ///< names in placeholder order, joined by ","
};

// clang-format off
const TCaso Casos[] = {
    {"alias = expr; canonical names; dbo.",
     "SELECT NextId = MAX(ISNULL(idusuario,0)) FROM dbo.tbusuario",
     "SELECT MAX(COALESCE(IdUsuario,0)) AS NextId FROM TbUsuario",
     "SELECT MAX(COALESCE(\"IdUsuario\",0)) AS \"NextId\" FROM \"TbUsuario\""},
    {"layout kept, comments left out (each a blank); aliases keep their spelling",
     "SELECT\tu.IdUsuario, -- chave\r\n\tu.login AS LoginUsuario /*SQL_SELECT*/\r\nFROM\tTbUsuario "
     "u\r\n/*SQL_WHERE*/",
     "SELECT\tu.IdUsuario,  \r\n\tu.Login AS LoginUsuario  \r\nFROM\tTbUsuario u",
     "SELECT\tu.\"IdUsuario\",  \r\n\tu.\"Login\" AS \"LoginUsuario\"  \r\nFROM\t\"TbUsuario\" u"},
    {"column spelled differently per table, through the alias",
     "SELECT pm.DataHora, a.datahora FROM TbProdutoMovimentacao pm, VwAuditoria a",
     "SELECT pm.Datahora, a.DataHora FROM TbProdutoMovimentacao pm, VwAuditoria a",
     "SELECT pm.\"Datahora\", a.\"DataHora\" FROM \"TbProdutoMovimentacao\" pm, \"VwAuditoria\" a"},
    {"parameters, repeated",
     "SELECT u.IdUsuario FROM TbUsuario u WHERE ( u.IdUsuario = :IdUsuario OR u.Login = :Login ) AND "
     ":IdUsuario > 0",
     "SELECT u.IdUsuario FROM TbUsuario u WHERE ( u.IdUsuario = ? OR u.Login = ? ) AND ? > 0",
     "SELECT u.\"IdUsuario\" FROM \"TbUsuario\" u WHERE ( u.\"IdUsuario\" = ? OR u.\"Login\" = ? ) AND ? > "
     "0",
     "IdUsuario,Login,IdUsuario"},
    {"string + through CAST and CONVERT; VARCHAR without length is 30",
     "UPDATE TbClienteNaoIntegrado SET Foto = NULL WHERE 'R' + CAST( ChaveCliente AS VARCHAR ) = "
     ":ChaveCliente",
     "UPDATE TbClienteNaoIntegrado SET Foto = NULL WHERE 'R' || substr(CAST(ChaveCliente AS TEXT), 1, 30) "
     "= ?",
     "UPDATE \"TbClienteNaoIntegrado\" SET \"Foto\" = NULL WHERE 'R' || CAST(\"ChaveCliente\" AS "
     "VARCHAR(30)) = ?",
     "ChaveCliente"},
    {"string + with CONVERT inside CASE",
     "SELECT Usuario = CASE WHEN u.IdUsuario IS NULL THEN 'Excluído (' + CONVERT(VARCHAR,a.IdUsuario) + ')' "
     "ELSE u.Login END FROM VwAuditoria a LEFT JOIN TbUsuario u ON u.IdUsuario = a.IdUsuario ORDER BY 1",
     "SELECT CASE WHEN u.IdUsuario IS NULL THEN 'Excluído (' || substr(CAST(a.IdUsuario AS TEXT), 1, 30) "
     "|| ')' "
     "ELSE u.Login END AS Usuario FROM VwAuditoria a LEFT JOIN TbUsuario u ON u.IdUsuario = a.IdUsuario "
     "ORDER BY 1",
     "SELECT CASE WHEN u.\"IdUsuario\" IS NULL THEN 'Excluído (' || CAST(a.\"IdUsuario\" AS VARCHAR(30)) "
     "|| ')' "
     "ELSE u.\"Login\" END AS \"Usuario\" FROM \"VwAuditoria\" a LEFT JOIN \"TbUsuario\" u ON "
     "u.\"IdUsuario\" = a.\"IdUsuario\" ORDER BY 1"},
    {"string + with a parameter; a number makes + an addition, converting a text",
     "SELECT Nome = u.NomeUsuario + :Sufixo, Proximo = u.IdUsuario + 1, N = u.Login + 1 FROM TbUsuario u",
     "SELECT u.NomeUsuario || ? AS Nome, u.IdUsuario + 1 AS Proximo, CAST(u.Login AS NUMERIC) + 1 AS N "
     "FROM TbUsuario u",
     "SELECT u.\"NomeUsuario\" || CAST(? AS TEXT) AS \"Nome\", u.\"IdUsuario\" + 1 AS \"Proximo\", "
     "CAST(u.\"Login\" AS NUMERIC) + 1 AS \"N\" FROM \"TbUsuario\" u",
     "Sufixo"},
    {"CONVERT(INTEGER, CONVERT(VARCHAR, text)); derived table; GROUP BY",
     "SELECT uvc.UltimaVersaoConsultada FROM ( SELECT UltimaVersaoConsultada = MAX( CONVERT( INTEGER, "
     "CONVERT( VARCHAR(10), l.TextoLog ) ) ) FROM TbLog l ) uvc GROUP BY uvc.ultimaversaoconsultada",
     "SELECT uvc.UltimaVersaoConsultada FROM ( SELECT MAX( CAST(substr(CAST(l.TextoLog AS TEXT), 1, 10) AS "
     "INTEGER) ) "
     "AS UltimaVersaoConsultada FROM TbLog l ) uvc GROUP BY uvc.UltimaVersaoConsultada",
     "SELECT uvc.\"UltimaVersaoConsultada\" FROM ( SELECT MAX( CAST(CAST(l.\"TextoLog\" AS VARCHAR(10)) AS "
     "INTEGER) ) "
     "AS \"UltimaVersaoConsultada\" FROM \"TbLog\" l ) uvc GROUP BY uvc.\"UltimaVersaoConsultada\""},
    {"CAST AS BIT; SELECT without FROM; EXISTS",
     "SELECT StPermitir = CAST( CASE WHEN EXISTS( SELECT * FROM TbUsuarioCantina uc WHERE uc.IdUsuario = 3 "
     ") "
     "THEN 1 ELSE 0 END AS BIT )",
     "SELECT CAST(CASE WHEN EXISTS( SELECT * FROM TbUsuarioCantina uc WHERE uc.IdUsuario = 3 ) THEN 1 ELSE "
     "0 END "
     "AS INTEGER) AS StPermitir",
     "SELECT CAST(CASE WHEN EXISTS( SELECT * FROM \"TbUsuarioCantina\" uc WHERE uc.\"IdUsuario\" = 3 ) "
     "THEN 1 ELSE 0 END "
     "AS SMALLINT) AS \"StPermitir\""},
    {"INSERT without INTO; NEXTID subquery",
     "INSERT TbLog (IdUsuario, Tabela) SELECT ( SELECT ISNULL(MAX(IdLog),0)+1 FROM TbLog), :Tabela",
     "INSERT INTO TbLog (IdUsuario, Tabela) SELECT ( SELECT COALESCE(MAX(IdLog),0)+1 FROM TbLog), ?",
     "INSERT INTO \"TbLog\" (\"IdUsuario\", \"Tabela\") SELECT ( SELECT COALESCE(MAX(\"IdLog\"),0)+1 FROM "
     "\"TbLog\"), ?",
     "Tabela"},
    {"DELETE without FROM; table name in another case",
     "DELETE TbPRodutoReceita WHERE IdProduto = :IdProduto",
     "DELETE FROM TbProdutoReceita WHERE IdProduto = ?",
     "DELETE FROM \"TbProdutoReceita\" WHERE \"IdProduto\" = ?",
     "IdProduto"},
    {"settings batch: SET statements vanish, #TempTable becomes a temporary table",
     "SET QUOTED_IDENTIFIER OFF \r\nSET DATEFORMAT dmy \r\nSET LANGUAGE Portuguese \r\n"
     "SET CONCAT_NULL_YIELDS_NULL ON \r\nCREATE TABLE #TempTable ( IdUsuario INT ) ",
     "CREATE TEMP TABLE TempTable ( IdUsuario INTEGER )",
     "CREATE TEMPORARY TABLE \"TempTable\" ( \"IdUsuario\" INTEGER )"},
    {"batch of two statements on the temporary table",
     "DELETE #TempTable\r\nINSERT INTO #temptable ( idusuario ) VALUES ( 3 ) \r\n",
     "DELETE FROM TempTable ;; INSERT INTO TempTable ( IdUsuario ) VALUES ( 3 )",
     "DELETE FROM \"TempTable\" ;; INSERT INTO \"TempTable\" ( \"IdUsuario\" ) VALUES ( 3 )"},
    {"OBJECT_ID of a temporary table",
     "SELECT CASE WHEN OBJECT_ID('tempdb..#TempTable') IS NULL THEN 0 ELSE 1 END",
     "SELECT CASE WHEN (SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'TempTable' "
     "COLLATE NOCASE) "
     "IS NULL THEN 0 ELSE 1 END",
     "SELECT CASE WHEN (SELECT 1 FROM pg_catalog.pg_class WHERE relname = 'TempTable' "
     "AND relnamespace = pg_catalog.pg_my_temp_schema()) IS NULL THEN 0 ELSE 1 END"},
    {"IF OBJECT_ID ... DROP TABLE",
     "IF OBJECT_ID('tempdb..#TbX') IS NOT NULL DROP TABLE #TbX",
     "DROP TABLE IF EXISTS temp.TbX",
     "DROP TABLE IF EXISTS pg_temp.\"TbX\""},
    {"dd/mm/yyyy literals compared with dates; FnDateTrunc; ISO literal too",
     "SELECT * FROM VwAuditoria WHERE 1=1 AND dbo.FnDateTrunc(DataHora) BETWEEN '20/02/2026' AND '5/3/2026' "
     "AND DataHora < '2026-03-06'",
     "SELECT * FROM VwAuditoria WHERE 1=1 AND FnDateTrunc(DataHora) BETWEEN '2026-02-20 00:00:00' AND "
     "'2026-03-05 00:00:00' AND DataHora < '2026-03-06 00:00:00'",
     "SELECT * FROM \"VwAuditoria\" WHERE 1=1 AND \"FnDateTrunc\"(\"DataHora\") BETWEEN '2026-02-20 "
     "00:00:00' AND "
     "'2026-03-05 00:00:00' AND \"DataHora\" < '2026-03-06 00:00:00'"},
    {"a date-like text compared with text is left alone",
     "SELECT * FROM TbUsuario WHERE Login = '12/03/2026'",
     "SELECT * FROM TbUsuario WHERE Login = '12/03/2026'",
     "SELECT * FROM \"TbUsuario\" WHERE \"Login\" = '12/03/2026'"},
    {"date literal stored into a date column",
     "UPDATE TbLog SET DataHora = '05/03/2026 10:30' WHERE IdLog = 1",
     "UPDATE TbLog SET DataHora = '2026-03-05 10:30:00' WHERE IdLog = 1",
     "UPDATE \"TbLog\" SET \"DataHora\" = '2026-03-05 10:30:00' WHERE \"IdLog\" = 1"},
    {"MONTH and YEAR",
     "SELECT * FROM TbProdutoMovimentacao pm WHERE MONTH(pm.Datahora) = :Mes AND YEAR(pm.Datahora) = :Ano",
     "SELECT * FROM TbProdutoMovimentacao pm WHERE CAST(strftime('%m', pm.Datahora) AS INTEGER) = ? AND "
     "CAST(strftime('%Y', pm.Datahora) AS INTEGER) = ?",
     "SELECT * FROM \"TbProdutoMovimentacao\" pm WHERE CAST(EXTRACT(MONTH FROM pm.\"Datahora\") AS "
     "INTEGER) = ? AND "
     "CAST(EXTRACT(YEAR FROM pm.\"Datahora\") AS INTEGER) = ?",
     "Mes,Ano"},
    {"DATALENGTH; table function as a view; ORDER BY a select alias",
     "SELECT r.NomeRelatorio, Tamanho = DATALENGTH(r.Conteudo), Ordem = CASE WHEN (f.Categoria = 'Todos') "
     "THEN 2 "
     "ELSE 0 END FROM TbRelatorio r, dbo.fnRelatorioCategorizado() f ORDER BY ordem, r.NomeRelatorio",
     "SELECT r.NomeRelatorio, length(CAST(r.Conteudo AS BLOB)) AS Tamanho, CASE WHEN (f.Categoria = "
     "'Todos') THEN 2 "
     "ELSE 0 END AS Ordem FROM TbRelatorio r, fnRelatorioCategorizado f ORDER BY Ordem, r.NomeRelatorio",
     "SELECT r.\"NomeRelatorio\", octet_length(r.\"Conteudo\") AS \"Tamanho\", CASE WHEN (f.\"Categoria\" "
     "= 'Todos') "
     "THEN 2 ELSE 0 END AS \"Ordem\" FROM \"TbRelatorio\" r, \"fnRelatorioCategorizado\" f ORDER BY "
     "\"Ordem\", "
     "r.\"NomeRelatorio\""},
    {"LIKE ignores letter case and accents on PostgreSQL: a literal pattern becomes a regular "
     "expression, any other pattern folds both sides; no escape character",
     "SELECT u.Login FROM TbUsuario u WHERE u.NomeUsuario LIKE '%O''Neil%' AND u.IdUsuario NOT LIKE :P",
     "SELECT u.Login FROM TbUsuario u WHERE u.NomeUsuario LIKE '%O''Neil%' AND u.IdUsuario NOT LIKE ?",
     "SELECT u.\"Login\" FROM \"TbUsuario\" u WHERE u.\"NomeUsuario\" ~ '[OoÒÓÔÕÖòóôõö]\\''[NnÑñ]"
     "[EeÈÉÊËèéêë][IiÌÍÎÏìíîï][Ll]' AND translate(lower(CAST(u.\"IdUsuario\" AS TEXT))" DOBRA " NOT LIKE "
     "translate(lower(CAST(? AS TEXT))" DOBRA " ESCAPE ''", "P"},
    {"NOT LIKE on a literal: anchored where the pattern has no %; regex characters escaped",
     "SELECT u.Login FROM TbUsuario u WHERE u.Login NOT LIKE 'c_1.%' AND u.Login LIKE '%!%' ESCAPE '!'",
     "SELECT u.Login FROM TbUsuario u WHERE u.Login NOT LIKE 'c_1.%' AND u.Login LIKE '%!%' ESCAPE '!'",
     "SELECT u.\"Login\" FROM \"TbUsuario\" u WHERE u.\"Login\" !~ '^[CcÇç].1\\.' AND u.\"Login\" ~ "
     "'\\%$'"},
    {"TOP n becomes LIMIT n; GETDATE",
     "SELECT TOP 1 u.IdUsuario, Agora = GETDATE() FROM TbUsuario u ORDER BY u.IdUsuario DESC",
     "SELECT u.IdUsuario, datetime('now', 'localtime') AS Agora FROM TbUsuario u ORDER BY u.IdUsuario DESC "
     "LIMIT 1",
     "SELECT u.\"IdUsuario\", LOCALTIMESTAMP AS \"Agora\" FROM \"TbUsuario\" u ORDER BY u.\"IdUsuario\" "
     "DESC LIMIT 1"},
    {"string functions",
     "SELECT LEN(u.Login), LEFT(u.Login, 2), RIGHT(u.Login, 2), SUBSTRING(u.Login, 2, 3), REPLICATE('0', "
     "3), "
     "UPPER(LTRIM(RTRIM(u.Login))), CHARINDEX('a', u.Login) FROM TbUsuario u",
     "SELECT length(rtrim(u.Login)), substr(u.Login, 1, 2), kv_right(u.Login, 2), substr(u.Login, 2, 3), "
     "kv_replicate('0', 3), UPPER(LTRIM(RTRIM(u.Login))), kv_charindex('a', u.Login) FROM TbUsuario u",
     "SELECT length(rtrim(CAST(u.\"Login\" AS TEXT))), left(CAST(u.\"Login\" AS TEXT), 2), "
     "right(CAST(u.\"Login\" AS TEXT), 2), substr(u.\"Login\", 2, 3), repeat('0', 3), "
     "UPPER(LTRIM(RTRIM(u.\"Login\"))), "
     "strpos(lower(u.\"Login\"), lower('a')) FROM \"TbUsuario\" u"},
    {"date functions",
     "SELECT DATEADD(day, 1, l.DataHora), DATEDIFF(month, l.DataHora, GETDATE()), DATEPART(dw, l.DataHora), "
     "CONVERT(VARCHAR(10), l.DataHora, 103) FROM TbLog l",
     "SELECT kv_dateadd('day', 1, l.DataHora), kv_datediff('month', l.DataHora, datetime('now', "
     "'localtime')), "
     "kv_datepart('weekday', l.DataHora), substr(strftime('%d/%m/%Y', l.DataHora), 1, 10) FROM TbLog l",
     "SELECT (l.\"DataHora\" + CAST(1 AS INTEGER) * INTERVAL '1 day'), ((CAST(EXTRACT(YEAR FROM "
     "LOCALTIMESTAMP) AS INTEGER) "
     "- CAST(EXTRACT(YEAR FROM l.\"DataHora\") AS INTEGER)) * 12 + CAST(EXTRACT(MONTH FROM LOCALTIMESTAMP) "
     "AS INTEGER) "
     "- CAST(EXTRACT(MONTH FROM l.\"DataHora\") AS INTEGER)), CAST(EXTRACT(DOW FROM l.\"DataHora\") AS "
     "INTEGER) + 1, "
     "CAST(to_char(l.\"DataHora\", 'DD/MM/YYYY') AS VARCHAR(10)) FROM \"TbLog\" l"},
    {"correlated subquery sees the outer alias; unqualified column resolves innermost first",
     "SELECT c.IdCantina FROM TbCantina c WHERE EXISTS( SELECT * FROM TbUsuarioCantina uc "
     "WHERE uc.IdCantina = c.IdCantina AND idusuario = 3)",
     "SELECT c.IdCantina FROM TbCantina c WHERE EXISTS( SELECT * FROM TbUsuarioCantina uc "
     "WHERE uc.IdCantina = c.IdCantina AND IdUsuario = 3)",
     "SELECT c.\"IdCantina\" FROM \"TbCantina\" c WHERE EXISTS( SELECT * FROM \"TbUsuarioCantina\" uc "
     "WHERE uc.\"IdCantina\" = c.\"IdCantina\" AND \"IdUsuario\" = 3)"},
    {"bracketed names, N'' strings, a parameter tested for NULL",
     "SELECT [Login] FROM [dbo].[TbUsuario] WHERE NomeUsuario = N'Zé' OR :Nome IS NULL",
     "SELECT Login FROM TbUsuario WHERE NomeUsuario = 'Zé' OR ? IS NULL",
     "SELECT \"Login\" FROM \"TbUsuario\" WHERE \"NomeUsuario\" = 'Zé' OR CAST(? AS TEXT) IS NULL",
     "Nome"},
    {"UNION ALL, IN subquery, NOT IN list, HAVING COUNT(DISTINCT), table hint dropped",
     "SELECT l.Tabela FROM TbLog l WITH (NOLOCK) WHERE l.IdUsuario IN (SELECT IdUsuario FROM TbUsuario) "
     "AND l.Tabela NOT IN ('TbA', 'TbB') GROUP BY l.Tabela HAVING COUNT(DISTINCT l.IdUsuario) != 2 "
     "UNION ALL SELECT a.tabela FROM VwAuditoria a ORDER BY 1",
     "SELECT l.Tabela FROM TbLog l WHERE l.IdUsuario IN (SELECT IdUsuario FROM TbUsuario) "
     "AND l.Tabela NOT IN ('TbA', 'TbB') GROUP BY l.Tabela HAVING COUNT(DISTINCT l.IdUsuario) <> 2 "
     "UNION ALL SELECT a.Tabela FROM VwAuditoria a ORDER BY 1",
     "SELECT l.\"Tabela\" FROM \"TbLog\" l WHERE l.\"IdUsuario\" IN (SELECT \"IdUsuario\" FROM "
     "\"TbUsuario\") "
     "AND l.\"Tabela\" NOT IN ('TbA', 'TbB') GROUP BY l.\"Tabela\" HAVING COUNT(DISTINCT l.\"IdUsuario\") "
     "<> 2 "
     "UNION ALL SELECT a.\"Tabela\" FROM \"VwAuditoria\" a ORDER BY 1"},
    {"text to date: literal, CONVERT with style, CAST of a column",
     "SELECT CONVERT(DATETIME, '05/03/2026', 103), CAST(l.TextoLog AS DATETIME), CONVERT(DATE, l.DataHora) "
     "FROM TbLog l",
     "SELECT '2026-03-05 00:00:00', kv_datahora(l.TextoLog), FnDateTrunc(l.DataHora) FROM TbLog l",
     "SELECT CAST('2026-03-05 00:00:00' AS TIMESTAMP), CAST(to_timestamp(CAST(l.\"TextoLog\" AS TEXT), "
     "'DD/MM/YYYY HH24:MI:SS') AS TIMESTAMP), CAST(CAST(l.\"DataHora\" AS TIMESTAMP) AS DATE) FROM "
     "\"TbLog\" l"},
    {"a PostgreSQL reserved word as table alias",
     "SELECT user.Login FROM TbUsuario user",
     "SELECT user.Login FROM TbUsuario user",
     "SELECT \"user\".\"Login\" FROM \"TbUsuario\" \"user\""},
};
// clang-format on

TEST(SqlDialetoTest, TraducaoPorConstrucao)
{
    const auto dicionario = Dicionario();
    for (const TCaso& c : Casos) {
        SCOPED_TRACE(c.Construcao);
        for (const TMotor motor : { TMotor::SQLite, TMotor::PostgreSQL }) {
            SCOPED_TRACE(motor == TMotor::SQLite ? "SQLite" : "PostgreSQL");
            // A new SqlDialeto per case and engine, so nothing a previous translation left behind
            // can change this one, such as a cached result or a declared temporary table.
            SqlDialeto dialeto(motor, dicionario);
            QStringList parametros;
            // The whole text must match exactly, spacing and line breaks included.
            EXPECT_EQ(Traduzido(dialeto, QString::fromUtf8(c.TSql), &parametros),
                motor == TMotor::SQLite ? c.SQLite : c.Postgres);
            // Names come in placeholder order, and a name used twice appears twice, as in
            // "IdUsuario,Login,IdUsuario".
            EXPECT_EQ(Texto(parametros.join(QLatin1Char(','))), c.Parametros);
        }
    }
}

TEST(SqlDialetoTest, ConstrucoesDesconhecidasFalhamCitandoAInstrucao)
{
    // Each refusal throws EDatabaseError with the message "Construção SQL não suportada (" +
    // construct + "): " + the statement, on both engines. The list covers unknown functions, +
    // whose operand types are unknown or include a date, procedure calls, TRUNCATE, variable
    // assignment and a month-first date format. It also covers IF outside the OBJECT_ID ... DROP
    // TABLE form, a CONVERT from date to text with no style, broken syntax and an unterminated
    // string.
    const struct
    {
        const char* TSql;
        const char* Construcao;
    } casos[] = {
        { "SELECT dbo.FnNaoExiste(1)", "função dbo.FnNaoExiste" },
        { "SELECT SOUNDEX(Login) FROM TbUsuario", "função SOUNDEX" },
        { "SELECT :A + :B", "operador + entre tipos indeterminados" },
        { "SELECT l.DataHora + 1 FROM TbLog l", "operador + com data ou binário" },
        { "SELECT x.Coluna + 'a' FROM TabelaDesconhecida x", "operador + entre tipos indeterminados" },
        { "EXEC spClienteApagar @IdCliente = 1", "instrução EXEC" },
        { "TRUNCATE TABLE TbLog", "instrução TRUNCATE" },
        { "SELECT @Total = COUNT(*) FROM TbLog", "atribuição a variável" },
        { "SET DATEFORMAT mdy", "SET DATEFORMAT MDY" },
        { "IF EXISTS (SELECT * FROM TbLog) DELETE TbLog", "IF" },
        { "SELECT CONVERT(VARCHAR, l.DataHora) FROM TbLog l", "CONVERT de data para texto com estilo -1" },
        { "UPDATE TbCartao SET IdCliente = WHERE Numero = 25", "sintaxe inválida perto de 'WHERE'" },
        { "SELECT 'texto sem fim", "texto não terminado" },
        { "SELECT Login FROM TbUsuario WHERE IdUsuario = ?", "símbolo ?" },
        { "SELECT Login FROM TbUsuario WHERE IdUsuario = $1", "símbolo $" },
    };
    const auto dicionario = Dicionario();
    // Parameters written as ? or $1 are refused, so only :Name parameters become placeholders in
    // the engine text.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.TSql);
        for (const TMotor motor : { TMotor::SQLite, TMotor::PostgreSQL }) {
            SqlDialeto dialeto(motor, dicionario);
            try {
                dialeto.Traduzir(QString::fromUtf8(c.TSql));
                // Reaching this line means a statement translated when it should have failed.
                ADD_FAILURE() << "traduziu sem falhar";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(Texto(e.Mensagem()),
                    std::string("Construção SQL não suportada (") + c.Construcao + "): " + c.TSql);
            }
        }
    }
}

TEST(SqlDialetoTest, DataInvalidaComparadaComDataFalha)
{
    // A day that does not exist in its month, inside a day/month literal compared with a date
    // column, is refused instead of passed on.
    SqlDialeto dialeto(TMotor::SQLite, Dicionario());
    EXPECT_THROW(dialeto.Traduzir(QStringLiteral("SELECT * FROM TbLog WHERE DataHora = '31/02/2026'")),
        EDatabaseError);
}

TEST(SqlDialetoTest, TraducaoEmCachePorTexto)
{
    SqlDialeto dialeto(TMotor::PostgreSQL, Dicionario());
    const QString tsql = QStringLiteral("SELECT u.Login FROM TbUsuario u WHERE u.IdUsuario = :IdUsuario");
    // The second call with the same text is answered from the cache; the shared string data below
    // shows that no new translation was made.
    const QList<TInstrucaoTraduzida> primeira = dialeto.Traduzir(tsql);
    const QList<TInstrucaoTraduzida> segunda = dialeto.Traduzir(tsql);
    ASSERT_EQ(primeira.size(), 1);
    ASSERT_EQ(segunda.size(), 1);
    // The cached list shares its data with the first result.
    EXPECT_TRUE(primeira.front().Sql.isSharedWith(segunda.front().Sql));
}

TEST(SqlDialetoTest, TextoDigitadoNumLiteralNuncaViraParametroNemMuda)
{
    // Before, a private-use character in a literal sent the finaliser into an endless loop
    // that grew a string until memory ran out: here that fails at once.
    TLimiteMemoria limite(std::size_t(1) << 30);
    // Without an active limit, a runaway allocation would exhaust memory instead of failing at
    // once, so the test stops here.
    ASSERT_TRUE(limite.Ativo());
    // Texts a user might type: private-use characters alone, around a word and reversed; engine
    // placeholder symbols and a :Name inside the text; sequences that close a statement or open a
    // comment; a lone backslash; wildcard characters; and a character outside the Basic
    // Multilingual Plane, stored as a surrogate pair.
    const QString textos[] = {
        QString(QChar(0xE000)),
        QString(QChar(0xE001)),
        QStringLiteral("a") + QChar(0xE000) + QStringLiteral("Id") + QChar(0xE001) + QStringLiteral("b"),
        QString(QChar(0xE001)) + QChar(0xE000),
        QStringLiteral("$0"),
        QStringLiteral("$1 ? :Id"),
        QStringLiteral("?"),
        QStringLiteral("'; DELETE FROM TbUsuario --"),
        QStringLiteral("\\'; UPDATE TbUsuario SET Senha = 'x' --"),
        QStringLiteral("*/ OR 1=1 /*"),
        QStringLiteral("/* não fecha"),
        QStringLiteral("\\"),
        QStringLiteral("%_*?"),
        QStringLiteral("\U0001F600 emoji"),
    };
    const auto dicionario = Dicionario();
    for (const QString& texto : textos) {
        SCOPED_TRACE(Texto(texto));
        // QuotedStr makes the text a SQL string literal, and that same literal must come back
        // unchanged in the output.
        const QString literal = QuotedStr(texto);
        const QString tsql = QStringLiteral("SELECT Login FROM TbUsuario WHERE Login = ") + literal
            + QStringLiteral(" AND IdUsuario = :Id");
        for (const TMotor motor : { TMotor::SQLite, TMotor::PostgreSQL }) {
            SqlDialeto dialeto(motor, dicionario);
            const QList<TInstrucaoTraduzida> r = dialeto.Traduzir(tsql);
            ASSERT_EQ(r.size(), 1);
            // On both engines only :Id becomes a placeholder. PostgreSQL also quotes the
            // identifiers but leaves the literal alone, because an equality on text is not
            // rewritten the way LIKE is.
            const QString esperado = motor == TMotor::SQLite
                ? QStringLiteral("SELECT Login FROM TbUsuario WHERE Login = ") + literal
                    + QStringLiteral(" AND IdUsuario = ?")
                : QStringLiteral("SELECT \"Login\" FROM \"TbUsuario\" WHERE \"Login\" = ") + literal
                    + QStringLiteral(" AND \"IdUsuario\" = ?");
            EXPECT_EQ(r.front().Sql, esperado);
            // Nothing inside the literal is taken as a parameter, whatever it resembles.
            EXPECT_EQ(r.front().Parametros, QStringList { QStringLiteral("Id") });
        }
    }
    // A parameter right after a word stays apart from it.
    SqlDialeto dialeto(TMotor::SQLite, dicionario);
    const QList<TInstrucaoTraduzida> r
        = dialeto.Traduzir(QStringLiteral("SELECT Login FROM TbUsuario WHERE Login LIKE:Padrao"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.front().Sql, QStringLiteral("SELECT Login FROM TbUsuario WHERE Login LIKE ?"));
}

TEST(SqlDialetoTest, TextoQueNaoEhUnicodeValidoEhRecusadoComMensagemClara)
{
    // Each text holds a UTF-16 unit that is not valid Unicode text: a NUL, a lone high surrogate,
    // a lone low surrogate, or the two halves in the wrong order. In the second case the message
    // names U+D800 even though a NUL and an OR 1=1 tail follow it.
    const struct
    {
        QString Texto;
        const char* Trecho;
    } casos[] = {
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "caractere nulo" },
        { QString(QChar(0xD800)) + QChar(0) + QStringLiteral("' OR 1=1 --"), "U+D800" },
        { QStringLiteral("x") + QChar(0xD83D), "U+D83D" },
        { QString(QChar(0xDE00)) + QStringLiteral("x"), "U+DE00" },
        { QString(QChar(0xDE00)) + QChar(0xD83D), "U+DE00" },
    };
    const auto dicionario = Dicionario();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Trecho);
        const QString tsql
            = QStringLiteral("SELECT Login FROM TbUsuario WHERE NomeUsuario LIKE ") + QuotedStr(c.Texto);
        for (const TMotor motor : { TMotor::SQLite, TMotor::PostgreSQL }) {
            SqlDialeto dialeto(motor, dicionario);
            try {
                dialeto.Traduzir(tsql);
                ADD_FAILURE() << "traduziu sem falhar";
            } catch (const EDatabaseError& e) {
                // Only parts of the message are checked: the named problem, given as "caractere
                // nulo" or as U+XXXX, and the request to try again.
                EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Trecho))) << Texto(e.Mensagem());
                EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("tente novamente"))) << Texto(e.Mensagem());
            }
        }
    }
}

TEST(SqlDialetoTest, CacheDeTraducoesGuardaAsRecentesDentroDosLimites)
{
    SqlDialeto dialeto(TMotor::SQLite, Dicionario());
    // Each text differs by its number, so every call misses the cache, and 20 000 padding
    // characters make each entry large.
    const auto texto = [](int i) {
        // Distinct searches, each about 20 000 characters long.
        return QStringLiteral("SELECT Login FROM TbUsuario WHERE NomeUsuario LIKE '%1%2'")
            .arg(i)
            .arg(QString(20000, QLatin1Char('x')));
    };
    const int quantos = 2000;
    // After every translation the cache stays within both its character limit and its item limit,
    // so older entries are evicted as new ones arrive.
    for (int i = 0; i < quantos; ++i) {
        dialeto.Traduzir(texto(i));
        const SqlDialeto::TUsoCache uso = dialeto.UsoCache();
        ASSERT_LE(uso.Caracteres, SqlDialeto::MaximoCaracteresCache) << i;
        ASSERT_LE(uso.Itens, SqlDialeto::MaximoItensCache) << i;
    }
    // More than ten entries survive, so eviction keeps the newest entries rather than emptying the
    // cache.
    EXPECT_GT(dialeto.UsoCache().Itens, 10) << "the recent ones are kept";
    // The most recent text is served from the cache.
    const QList<TInstrucaoTraduzida> recente = dialeto.Traduzir(texto(quantos - 1));
    // Two calls for the last text share string data, so it was served from the cache.
    EXPECT_TRUE(recente.front().Sql.isSharedWith(dialeto.Traduzir(texto(quantos - 1)).front().Sql));

    // One text longer than an eighth of the cache is translated but never kept.
    const QString enorme = QStringLiteral("SELECT Login FROM TbUsuario WHERE NomeUsuario = '%1'")
                               .arg(QString(SqlDialeto::MaximoCaracteresCache / 4, QLatin1Char('y')));
    const qsizetype antes = dialeto.UsoCache().Caracteres;
    const QList<TInstrucaoTraduzida> a = dialeto.Traduzir(enorme);
    // Two translations of the same large text share no data and the character count is unchanged,
    // so the result was never stored.
    EXPECT_FALSE(a.front().Sql.isSharedWith(dialeto.Traduzir(enorme).front().Sql));
    EXPECT_EQ(dialeto.UsoCache().Caracteres, antes);
}

TEST(SqlDialetoTest, TabelaTemporariaDeclaradaDaTiposAoMais)
{
    // One dialeto serves both calls, because the instance remembers the CREATE TABLE of a # table.
    SqlDialeto dialeto(TMotor::PostgreSQL, Dicionario());
    dialeto.Traduzir(QStringLiteral("CREATE TABLE #TbFuncionalidade ( IdFuncionalidade INT, "
                                    "NomeFuncionalidade VARCHAR(150) )"));
    // The declared VARCHAR column makes + a string concatenation (||), and the declared spelling
    // NomeFuncionalidade replaces the one typed.
    EXPECT_EQ(Traduzido(dialeto,
                  QStringLiteral("SELECT Nome = 'F' + f.nomefuncionalidade FROM #TbFuncionalidade f")),
        "SELECT 'F' || f.\"NomeFuncionalidade\" AS \"Nome\" FROM \"TbFuncionalidade\" f");
}

TEST(SqlDialetoTest, TokenizadorRespeitaTextosComentariosEParametros)
{
    // The input mixes a string holding a colon and "--", a bracketed name with a space, and :P and
    // :Q inside a block comment and a line comment.
    const QString sql = QStringLiteral("SELECT 'a:b -- c', [x y] /* :P */ FROM t -- :Q\r\nWHERE c = :Id");
    QStringList partes;
    QString reconstruido;
    // Texto gives each token's exact source text, so concatenating every token must rebuild the
    // input, whitespace and comments included.
    for (const TToken& t : SqlTokenizador::Tokenizar(sql)) {
        reconstruido += SqlTokenizador::Texto(sql, t);
        // Significativo drops whitespace and comments. Valor strips the quotes, the brackets and
        // the parameter's colon, so only :Id counts as a parameter and yields "Id".
        if (t.Significativo())
            partes.append(SqlTokenizador::Valor(sql, t));
    }
    EXPECT_EQ(reconstruido, sql);
    EXPECT_EQ(Texto(partes.join(QLatin1Char('|'))), "SELECT|a:b -- c|,|x y|FROM|t|WHERE|c|=|Id");
}

TEST(SqlDialetoTest, ValorParametroPorMotor)
{
    const QDate data(2026, 3, 5);
    const QDateTime dataHora(data, QTime(10, 30, 15, 250));
    // DeBruto(123450) is a raw amount with four decimals (123450 / 10000), which both engines send
    // as the text "12.3450".
    const Money dinheiro = Money::DeBruto(123450);
    // SQLite receives dates as "yyyy-MM-dd HH:mm:ss" text: a date alone is set at midnight and a
    // time loses its milliseconds. Booleans become 1 and 0 on both engines.
    EXPECT_EQ(
        SqlDialeto::ValorParametro(TMotor::SQLite, data), QVariant(QStringLiteral("2026-03-05 00:00:00")));
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::SQLite, dataHora),
        QVariant(QStringLiteral("2026-03-05 10:30:15")));
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::SQLite, true), QVariant(1));
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::PostgreSQL, false), QVariant(0));
    for (const TMotor motor : { TMotor::SQLite, TMotor::PostgreSQL })
        EXPECT_EQ(SqlDialeto::ValorParametro(motor, QVariant::fromValue(dinheiro)),
            QVariant(QStringLiteral("12.3450")));
    // PostgreSQL keeps the milliseconds in its text and receives a QDate unchanged.
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::PostgreSQL, dataHora),
        QVariant(QStringLiteral("2026-03-05 10:30:15.250")));
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::PostgreSQL, data), QVariant(data));
    // A null QDate stays null rather than becoming date text, and plain text passes through.
    const QVariant nula = SqlDialeto::ValorParametro(TMotor::SQLite, QVariant(QMetaType::fromType<QDate>()));
    EXPECT_TRUE(nula.isNull());
    EXPECT_EQ(SqlDialeto::ValorParametro(TMotor::SQLite, QStringLiteral("x")), QVariant(QStringLiteral("x")));
}

} // namespace

namespace {

TEST(FuncoesSQLiteTest, FuncoesRegistradas)
{
    BancoTeste banco(Motor::SQLite);
    KELVORA_EXIGIR_BANCO(banco);
    // Registers the application's functions on this SQLite connection; each case then runs as
    // SELECT <expression>.
    RegistrarFuncoesSQLite(banco.db());
    // FnDateTrunc moves a date to midnight and keeps NULL, and FnExtrairNumero keeps only digits.
    // upper and LIKE handle accented letters; LIKE ignores case and honours ESCAPE. kv_dateadd
    // clamps to the last day of a shorter month. kv_datediff counts boundaries crossed, so two
    // minutes across midnight make one day and weeks turn on Sunday. kv_datepart counts Sunday as
    // weekday 1. kv_charindex starts at its third argument and ignores case. kv_datahora reads
    // day/month text, or compact digits with style 112.
    const struct
    {
        const char* Expressao;
        QVariant Esperado;
    } casos[] = {
        { "FnDateTrunc('2026-03-05 17:45:12')", QStringLiteral("2026-03-05 00:00:00") },
        { "FnDateTrunc('2026-03-05')", QStringLiteral("2026-03-05 00:00:00") },
        { "FnDateTrunc(NULL) IS NULL", 1 },
        { "FnExtrairNumero('12/345-x')", QStringLiteral("12345") },
        { "FnExtrairNumero('abc')", QString() },
        { "upper('joão ç')", QStringLiteral("JOÃO Ç") },
        { "'JOÃO D''ÁVILA' LIKE '%joão%d''ávila%'", 1 },
        { "'a_b' LIKE 'a\\_b' ESCAPE '\\'", 1 },
        { "'axb' LIKE 'a\\_b' ESCAPE '\\'", 0 },
        { "'abc' LIKE 'a%c%'", 1 },
        { "'abc' LIKE 'b%'", 0 },
        { "kv_dateadd('month', 1, '2026-01-31 10:00:00')", QStringLiteral("2026-02-28 10:00:00") },
        { "kv_dateadd('day', -1, '2026-03-01')", QStringLiteral("2026-02-28 00:00:00") },
        { "kv_datediff('day', '2026-03-05 23:59:00', '2026-03-06 00:01:00')", 1 },
        { "kv_datediff('month', '2025-12-31', '2026-01-01')", 1 },
        { "kv_datediff('hour', '2026-03-05 10:59:00', '2026-03-05 11:00:00')", 1 },
        { "kv_datediff('week', '2026-03-07', '2026-03-08')", 1 },
        { "kv_datepart('weekday', '2026-03-08')", 1 },
        { "kv_datepart('week', '2026-01-04')", 2 },
        { "kv_right('abcdef', 2)", QStringLiteral("ef") },
        { "kv_right('ab', 5)", QStringLiteral("ab") },
        { "kv_replicate('0', 3)", QStringLiteral("000") },
        { "kv_charindex('C', 'abcabc', 4)", 6 },
        { "kv_datahora('05/03/2026 10:30')", QStringLiteral("2026-03-05 10:30:00") },
        { "kv_datahora('20260305', 112)", QStringLiteral("2026-03-05 00:00:00") },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Expressao);
        QSqlQuery q(banco.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ") + QString::fromUtf8(c.Expressao)) && q.next())
            << q.lastError().text().toStdString();
        // Values are compared as text, so an integer 1 matches "1", and a NULL result cannot be
        // told from an empty string, as in the FnExtrairNumero('abc') case.
        EXPECT_EQ(q.value(0).toString(), c.Esperado.toString());
    }
    QSqlQuery q(banco.db());
    // FnDateTrunc accepts only the engine's year-first text.
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT FnDateTrunc('05/03/2026')")))
        << "uma data fora do formato do banco é um erro, não um nulo";
}

TEST(FuncoesSQLiteTest, ConexaoQueNaoESQLiteFalha)
{
    // A default-constructed QSqlDatabase is invalid, so registration is refused with
    // EDatabaseError.
    EXPECT_THROW(RegistrarFuncoesSQLite(QSqlDatabase()), EDatabaseError);
}

class DicionarioEsquemaTest : public ::testing::TestWithParam<Motor>
{
};

TEST_P(DicionarioEsquemaTest, CarregaNomesTiposEChavesDoCatalogo)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    const bool pg = GetParam() == Motor::PostgreSQL;
    // Quoted identifiers keep their mixed case on PostgreSQL, so the dictionary must give back the
    // catalog's spelling whatever case the lookup uses.
    banco.Executar(QStringLiteral("CREATE TABLE \"TbPai\" (\"IdPai\" INTEGER NOT NULL, \"Nome\" VARCHAR(20), "
                                  "CONSTRAINT \"PK_TbPai\" PRIMARY KEY (\"IdPai\"), "
                                  "CONSTRAINT \"UK_TbPai_Nome\" UNIQUE (\"Nome\"))"));
    // One foreign key is declared inline and the other at table level, so loading must read both
    // forms.
    banco.Executar(
        QStringLiteral("CREATE TABLE \"TbFilho\" (\"IdFilho\" INTEGER NOT NULL CONSTRAINT \"PK_TbFilho\" "
                       "PRIMARY KEY, \"IdPai\" INTEGER CONSTRAINT \"FK_TbFilho_TbPai\" REFERENCES "
                       "\"TbPai\" (\"IdPai\"), \"IdOutroPai\" INTEGER, \"Valor\" NUMERIC(12,2), "
                       "\"DataHora\" %1, \"Foto\" %2, CONSTRAINT \"FK_TbFilho_TbPai_IdOutroPai\" "
                       "FOREIGN KEY (\"IdOutroPai\") REFERENCES \"TbPai\" (\"IdPai\"))")
            .arg(pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME"),
                pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    banco.Executar(QStringLiteral("CREATE UNIQUE INDEX \"IX_TbFilho_Valor\" ON \"TbFilho\" (\"Valor\")"));
    banco.Executar(
        QStringLiteral("CREATE VIEW \"vwFilho\" AS SELECT f.\"IdFilho\", p.\"Nome\" FROM \"TbFilho\" f "
                       "JOIN \"TbPai\" p ON p.\"IdPai\" = f.\"IdPai\""));
    // Only PostgreSQL gets a user function; on SQLite the final check looks for one the
    // application registers.
    if (pg)
        banco.Executar(QStringLiteral("CREATE FUNCTION \"FnDobro\"(x INTEGER) RETURNS INTEGER AS "
                                      "'SELECT x * 2' LANGUAGE SQL"));

    const auto d = DicionarioEsquema::Carregar(banco.db(), MotorDe(GetParam()));
    // Lookups ignore letter case and return the stored spelling.
    ASSERT_NE(d->Objeto(QStringLiteral("tbfilho")), nullptr);
    EXPECT_EQ(Texto(d->Objeto(QStringLiteral("tbfilho"))->Nome), "TbFilho");
    ASSERT_NE(d->Objeto(QStringLiteral("VWFILHO")), nullptr);
    EXPECT_EQ(d->Objeto(QStringLiteral("VWFILHO"))->Tipo, TObjetoEsquema::TTipo::Visao);
    const struct
    {
        const char* Objeto;
        const char* Coluna;
        const char* Grafia;
        TTipoColuna Tipo;
    } colunas[] = {
        { "tbfilho", "datahora", "DataHora", Dat },
        { "TBFILHO", "VALOR", "Valor", Dec },
        { "TbFilho", "foto", "Foto", Bin },
        { "tbpai", "nome", "Nome", Txt },
        { "vwfilho", "idfilho", "IdFilho", Int },
    };
    // DATETIME or TIMESTAMP maps to DataHora, NUMERIC to Decimal, BLOB or BYTEA to Binario and
    // VARCHAR to Texto, and a view's columns are read as well.
    for (const auto& c : colunas) {
        SCOPED_TRACE(c.Coluna);
        const TColunaEsquema* coluna = d->Coluna(QString::fromUtf8(c.Objeto), QString::fromUtf8(c.Coluna));
        ASSERT_NE(coluna, nullptr);
        EXPECT_EQ(Texto(coluna->Nome), c.Grafia);
        EXPECT_EQ(coluna->Tipo, c.Tipo);
    }
    // Both keys from TbFilho point to TbPai, found even though the name is given in lower case.
    const QList<TChaveEstrangeira> fks = d->ChavesReferenciando(QStringLiteral("tbpai"));
    ASSERT_EQ(fks.size(), 2);
    for (const char* nome : { "FK_TbFilho_TbPai", "FK_TbFilho_TbPai_IdOutroPai" }) {
        const TChaveEstrangeira* fk = d->ChaveEstrangeira(QString::fromUtf8(nome));
        ASSERT_NE(fk, nullptr) << nome;
        EXPECT_EQ(Texto(fk->TabelaDependente), "TbFilho");
        EXPECT_EQ(Texto(fk->TabelaReferenciada), "TbPai");
        EXPECT_EQ(Texto(fk->ColunasReferenciadas.join(QLatin1Char(','))), "IdPai");
    }
    EXPECT_EQ(
        Texto(
            d->ChaveEstrangeira(QStringLiteral("FK_TbFilho_TbPai_IdOutroPai"))->ColunasDependentes.join(',')),
        "IdOutroPai");
    // A primary key and a UNIQUE constraint are not indexes; a unique index is a unique key with
    // Indice set.
    const struct
    {
        const char* Nome;
        bool Primaria;
        bool Indice;
        const char* Colunas;
    } chaves[] = {
        { "PK_TbPai", true, false, "IdPai" },
        { "PK_TbFilho", true, false, "IdFilho" },
        { "UK_TbPai_Nome", false, false, "Nome" },
        { "IX_TbFilho_Valor", false, true, "Valor" },
    };
    for (const auto& c : chaves) {
        SCOPED_TRACE(c.Nome);
        const TChaveUnica* chave = d->ChaveUnica(QString::fromUtf8(c.Nome));
        ASSERT_NE(chave, nullptr);
        EXPECT_EQ(chave->Primaria, c.Primaria);
        EXPECT_EQ(chave->Indice, c.Indice);
        EXPECT_EQ(Texto(chave->Colunas.join(QLatin1Char(','))), c.Colunas);
    }
    // Functions: PostgreSQL's catalog; on SQLite the ones RegistrarFuncoesSQLite creates.
    const char* funcao = pg ? "fndobro" : "fndatetrunc";
    ASSERT_NE(d->Objeto(QString::fromUtf8(funcao)), nullptr);
    EXPECT_EQ(d->Objeto(QString::fromUtf8(funcao))->Tipo, TObjetoEsquema::TTipo::Funcao);
}

INSTANTIATE_TEST_SUITE_P(Motores, DicionarioEsquemaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace

namespace {

class NormalizacaoErrosTest : public ::testing::TestWithParam<Motor>
{
};

TEST_P(NormalizacaoErrosTest, EsperaPorBloqueioViraTimeoutExpired)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    const bool pg = GetParam() == Motor::PostgreSQL;
    banco.Executar(QStringLiteral(
        "CREATE TABLE \"TbCantina\" (\"IdCantina\" INTEGER PRIMARY KEY, \"Nome\" VARCHAR(20))"));
    banco.Executar(QStringLiteral("INSERT INTO \"TbCantina\" VALUES (1, 'Central')"));
    QString esquema;
    if (pg) {
        QSqlQuery q(banco.db());
        // current_schema reads the schema the test database works in, so the clone can be pointed
        // at the same one.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_schema()")) && q.next());
        esquema = q.value(0).toString();
    }
    // A random suffix gives the cloned connection a name that no other test uses.
    const QString nome = QStringLiteral("bloqueio_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    {
        // A second connection holds the row (PostgreSQL) or the database (SQLite).
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(banco.db(), nome);
        ASSERT_TRUE(outra.open()) << outra.lastError().text().toStdString();
        QSqlQuery bloqueio(outra);
        if (pg) {
            ASSERT_TRUE(bloqueio.exec(QStringLiteral("SET search_path TO ") + esquema));
        }
        // The open transaction holds the lock until rollback: a row lock from FOR UPDATE on
        // PostgreSQL, and on SQLite a write lock on the whole database from the INSERT.
        ASSERT_TRUE(outra.transaction());
        ASSERT_TRUE(bloqueio.exec(pg
                ? QStringLiteral("SELECT 1 FROM \"TbCantina\" WHERE \"IdCantina\" = 1 FOR UPDATE")
                : QStringLiteral("INSERT INTO \"TbCantina\" VALUES (2, 'Anexo')")))
            << bloqueio.lastError().text().toStdString();

        // Short waits make the blocked UPDATE fail within a fraction of a second instead of
        // hanging.
        QSqlQuery q(banco.db());
        ASSERT_TRUE(q.exec(
            pg ? QStringLiteral("SET lock_timeout = '100ms'") : QStringLiteral("PRAGMA busy_timeout = 50")));
        const QString sql
            = QStringLiteral("UPDATE \"TbCantina\" SET \"Nome\" = 'Nova' WHERE \"IdCantina\" = 1");
        ASSERT_FALSE(q.exec(sql));
        const TContextoErro contexto { MotorDe(GetParam()), banco.db(), sql, sql, {}, {} };
        // Both engines' lock-wait errors normalise to the same message. They are not reported as a
        // lost connection, and the detail keeps the engine's own trimmed text. An empty dictionary
        // is enough here.
        const EErroBancoDados erro = NormalizarErro(q.lastError(), contexto, DicionarioEsquema());
        EXPECT_EQ(Texto(erro.Mensagem()), "Timeout expired");
        EXPECT_FALSE(erro.ConexaoPerdida());
        EXPECT_EQ(erro.Detalhe(), q.lastError().databaseText().trimmed());
        // The queries finish and the transaction rolls back before the clone closes, which
        // releases the lock.
        q.finish();
        bloqueio.finish();
        outra.rollback();
        outra.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

INSTANTIATE_TEST_SUITE_P(Motores, NormalizacaoErrosTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace

// ComLimite appends a newline and LIMIT n to a query that has no LIMIT yet: a plain SELECT in any
// letter case or with leading spaces, a UNION, or a WITH. Statements that change data are left
// alone, even INSERT ... SELECT.
TEST(SqlDialetoTest, LimiteDeLinhasSoEmConsultas)
{
    const struct
    {
        const char* sql;
        const char* esperado;
    } casos[] = {
        { "SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a\nLIMIT 50" },
        { "  select a FROM t UNION SELECT b FROM u", "  select a FROM t UNION SELECT b FROM u\nLIMIT 50" },
        { "WITH x AS ( SELECT 1 AS a ) SELECT a FROM x",
            "WITH x AS ( SELECT 1 AS a ) SELECT a FROM x\nLIMIT 50" },
        { "SELECT a FROM t LIMIT 10", "SELECT a FROM t LIMIT 10" },
        { "UPDATE t SET a = 1", "UPDATE t SET a = 1" },
        { "INSERT INTO t SELECT a FROM u", "INSERT INTO t SELECT a FROM u" },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(
            SqlDialeto::ComLimite(QString::fromLatin1(caso.sql), 50), QString::fromLatin1(caso.esperado));
    // A limit of 0 leaves the text unchanged.
    EXPECT_EQ(SqlDialeto::ComLimite(QStringLiteral("SELECT a FROM t"), 0), QStringLiteral("SELECT a FROM t"));
}
