/*
 * Runs every client statement listed in instrucoes.json through the T-SQL translator against the
 * real schema on SQLite and on PostgreSQL, and checks the normalised engine errors the client
 * depends on. BancoComEsquema owns the test database. Preparar must run first: it registers the
 * SQLite functions, updates the schema, loads the dictionary the dialect translates with, and
 * creates the session temporary tables. ExecutarTSql then translates, binds and runs a text, and
 * returns a normalised error instead of failing. The seed rows are written either inside each
 * statement's rolled-back transaction or once through Semear, and the parameterised tests run once
 * per engine.
 */
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/FuncoesSQLite.h"
#include "data/sql/NormalizacaoErros.h"
#include "data/sql/SqlDialeto.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

// Every statement the client sends (collected in instrucoes.json), translated and executed on a
// real schema of each engine, and the engine errors the client must recognise.

namespace {

// Anything that is not SQLite maps to PostgreSQL.
TMotor MotorDe(Motor motor)
{
    return motor == Motor::SQLite ? TMotor::SQLite : TMotor::PostgreSQL;
}

// One entry of instrucoes.json; the main test executes only entries whose Tipo is "consulta",
// "comando" or "lote".
struct TInstrucaoCliente
{
    QString Nome;
    QString Sql;
    // Holds values already converted by ValorCliente, keyed by the parameter name without its
    // colon.
    QVariantMap Parametros;
    QString Tipo;
};

/// A value as a data module would bind it: dates as dates, money as Money, binaries as bytes.
QVariant ValorCliente(const QJsonValue& v)
{
    // A JSON null or absent value becomes an empty QVariant.
    if (v.isNull() || v.isUndefined())
        return {};
    if (v.isBool())
        return v.toBool();
    if (v.isDouble()) {
        // Whole numbers are integers ("15"); numbers written with decimals ("15.0") are money.
        const QVariant numero = v.toVariant();
        // Qt keeps a number written without a fractional part as an integer type, so 15 takes this
        // branch, while 15.0 arrives as a double and becomes Money.
        if (numero.typeId() == QMetaType::LongLong || numero.typeId() == QMetaType::Int)
            return numero.toLongLong();
        return QVariant::fromValue(Money::DeDouble(v.toDouble()));
    }
    const QString s = v.toString();
    // This is checked before the date formats. A string of 0x followed by whole hex pairs, such as
    // 0x0A0B, becomes the two bytes 0A and 0B. An odd digit count such as 0xABC fails the match
    // and stays text.
    static const QRegularExpression hexa(QStringLiteral("^0x([0-9A-Fa-f]{2})+$"));
    if (hexa.match(s).hasMatch())
        return QByteArray::fromHex(s.mid(2).toLatin1());
    // Only the exact yyyy-MM-dd form is a date. A string with a time fails here and is tried as a
    // date-time next, and anything else stays a string.
    if (const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd")); d.isValid())
        return d;
    if (const QDateTime dh = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")); dh.isValid())
        return dh;
    return s;
}

QList<TInstrucaoCliente> LerInstrucoes()
{
    QFile arquivo(QStringLiteral(KELVORA_DIR_TESTES_SERVER "/instrucoes.json"));
    // A missing file yields an empty list, which the main test reports through its non-empty
    // assertion. Unparseable JSON also ends up empty, because array() of an invalid document is
    // empty.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QList<TInstrucaoCliente> lista;
    for (const QJsonValue& v : QJsonDocument::fromJson(arquivo.readAll()).array()) {
        const QJsonObject o = v.toObject();
        TInstrucaoCliente i;
        i.Nome = o.value(QStringLiteral("nome")).toString();
        i.Sql = o.value(QStringLiteral("sql")).toString();
        i.Tipo = o.value(QStringLiteral("tipo")).toString();
        const QJsonObject parametros = o.value(QStringLiteral("parametros")).toObject();
        // Each parameter is converted once here, so every use of the entry binds the same typed
        // values.
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            i.Parametros.insert(it.key(), ValorCliente(it.value()));
        lista.append(i);
    }
    return lista;
}

/// A database with the real schema, the SQLite functions and the connection's temporary tables.
class BancoComEsquema
{
public:
    // Only stores the engine; nothing touches the database until Preparar runs.
    explicit BancoComEsquema(Motor motor) : Banco(motor), MotorSql(MotorDe(motor)) { }

    // Order matters here. The dialect is built from the dictionary, which is loaded after the
    // schema update. The temporary tables are created through the dialect, so they come last.
    void Preparar()
    {
        QSqlDatabase db = Banco.db();
        if (MotorSql == TMotor::SQLite) {
            RegistrarFuncoesSQLite(db);
            Banco.Executar(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
        AtualizadorEsquema::Atualizar(db, MotorSql);
        Dicionario = DicionarioEsquema::Carregar(db, MotorSql);
        Dialeto = std::make_unique<SqlDialeto>(MotorSql, Dicionario);
        ExecutarOuFalhar(QStringLiteral("CREATE TABLE #TempTable ( IdUsuario INT )"));
        ExecutarOuFalhar(QStringLiteral("CREATE TABLE #TbFuncionalidade ( IdFuncionalidade INT, "
                                        "NomeFuncionalidade VARCHAR(150) )"));
        // #TempTable holds user 3, the same id the seed gives TbUsuario.
        ExecutarOuFalhar(QStringLiteral("INSERT INTO #TempTable ( IdUsuario ) VALUES ( 3 )"));
    }

    /// Translates and runs a text; the failure, normalised, when the engine refuses it.
    std::optional<EErroBancoDados> ExecutarTSql(
        const QString& tsql, const QVariantMap& parametros = {}, int* linhas = nullptr)
    {
        // One T-SQL text may translate into several statements. They run in order, and the first
        // failure stops the rest.
        const QList<TInstrucaoTraduzida> instrucoes = Dialeto->Traduzir(tsql);
        for (const TInstrucaoTraduzida& instrucao : instrucoes) {
            QSqlQuery q(Banco.db());
            // Rows are only counted, never revisited, so a forward-only cursor is enough.
            q.setForwardOnly(true);
            QVariantList valores;
            bool ok = true;
            if (instrucao.Parametros.isEmpty()) {
                // PostgreSQL cannot prepare DDL (CREATE TEMPORARY TABLE ...).
                ok = q.exec(instrucao.Sql);
            } else {
                ok = q.prepare(instrucao.Sql);
                for (qsizetype i = 0; ok && i < instrucao.Parametros.size(); ++i) {
                    const QString& nome = instrucao.Parametros[i];
                    // A missing value records a non-fatal test failure but is still bound, because
                    // QVariantMap::value then returns an empty QVariant.
                    if (!parametros.contains(nome))
                        ADD_FAILURE() << "parâmetro sem valor: " << nome.toStdString();
                    // valores keeps the converted values so that the error context shows exactly
                    // what was bound.
                    valores.append(SqlDialeto::ValorParametro(MotorSql, parametros.value(nome)));
                    q.bindValue(int(i), valores.last());
                }
                // A failed prepare skips both binding and exec, leaving ok false with its error in
                // lastError.
                ok = ok && q.exec();
            }
            if (!ok) {
                const QSqlError erro = q.lastError();
                // The failed query is finished before its connection is handed, inside the
                // context, to NormalizarErro.
                q.finish();
                TContextoErro contexto { MotorSql, Banco.db(), tsql, instrucao.Sql, instrucao.Parametros,
                    valores };
                return NormalizarErro(erro, contexto, *Dicionario);
            }
            // For a statement that is not a SELECT, n stays 0. So linhas reports the last
            // statement run, select or not, while Colunas keeps the record of the last SELECT
            // only.
            int n = 0;
            while (q.isSelect() && q.next())
                ++n;
            if (linhas)
                *linhas = n;
            if (q.isSelect())
                Colunas = q.record();
        }
        return std::nullopt;
    }

    // Used for setup steps. A refused statement becomes a non-fatal test failure carrying the
    // normalised detail, and the test goes on.
    void ExecutarOuFalhar(const QString& tsql)
    {
        if (const auto erro = ExecutarTSql(tsql))
            ADD_FAILURE() << tsql.toStdString() << "\n" << erro->Detalhe().toStdString();
    }

    QString NomeBanco() const
    {
        // This fixed name is what %1 in the expected constraint messages becomes on SQLite.
        if (MotorSql == TMotor::SQLite)
            return QStringLiteral("teste");
        return Banco.db().databaseName();
    }

    BancoTeste Banco;
    TMotor MotorSql;
    QSqlRecord Colunas; ///< of the last query run
    // Passed to the dialect in Preparar; both are null until then.
    std::shared_ptr<const DicionarioEsquema> Dicionario;
    std::unique_ptr<SqlDialeto> Dialeto;
};

/// Rows the statements refer to (canteen 1, user 3, group 2, client 12, account 10, products 7
/// and 9, supplier 4, register 2 with opening 15 and movement 40, consumption 30, stock
/// movement 8, report 5), written as the client writes T-SQL.
const char* const Semente[] = {
    "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Cantina Central', 1)",
    "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario, TempoProtecaoTela, StAtivo) "
    "VALUES (3, 'joana', NULL, 'Joana Lima', 5, 1)",
    "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (2, 'Supervisores')",
    "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
    "ValorMaximoConsumoDiario) "
    "VALUES (1, 'Aluno', 0, 15)",
    "INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, NumeroCartaoPermanente) VALUES (12, "
    "'R12', 1, 1234)",
    "INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, Login) "
    "VALUES (12, 12, 'Ana Maria da Silva', '12/345')",
    "INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (10, 12, 50)",
    "INSERT INTO TbProdutoGrupo (IdProdutoGrupo, NomeProdutoGrupo) VALUES (1, 'Bebidas')",
    "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, StAtivo) "
    "VALUES (7, '123', 'Suco de laranja', 'FIN', 3.5, 1)",
    "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, StAtivo, "
    "StProdutoRefeicao) VALUES (9, '456', 'Arroz carreteiro', 'PRE', 12, 1, 1)",
    "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque) VALUES (7, 1, 40)",
    "INSERT INTO TbFornecedor (IdFornecedor, NomeFornecedor) VALUES (4, 'Dist Alimentos Ltda')",
    "INSERT INTO TbTipoAjusteEstoque (IdTipoAjusteEstoque, Descricao) VALUES (1, 'Perda por validade')",
    "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (2, 1, 'Caixa 1', 1)",
    "INSERT INTO TbCaixaAbertura (IdCaixaAbertura, IdCaixa, DataHoraAbertura, IdUsuarioAbertura) "
    "VALUES (15, 2, '05/03/2026 08:00', 3)",
    "INSERT INTO TbCaixaMovimentacao (IdCaixaMovimentacao, IdCaixaAbertura, Observacao) VALUES (40, 15, "
    "'Venda')",
    "INSERT INTO TbLancamentoConsumo (IdLancamentoConsumo, IdConta, IdCantina, NumeroCartaoUtilizado, "
    "IdUsuarioAtendente, DataHoraConsumo) VALUES (30, 10, 1, 1234, 3, '05/03/2026 10:00')",
    "INSERT INTO TbProdutoMovimentacao (IdProdutoMovimentacao, IdCantina, Datahora, IdUsuario, "
    "StMovimentacaoConcluida, TipoMovimentacao) VALUES (8, 1, '05/03/2026 09:00', 3, 0, 'ENT')",
    // The catalogue starts with the delivered model reports only.
    "DELETE FROM TbRelatorioFuncionalidade",
    "DELETE FROM TbRelatorio",
    "INSERT INTO TbRelatorio (IdRelatorio, CdRelatorio, NomeRelatorio, Formato, Conteudo, Modulo) "
    "VALUES (5, 'ComprovanteDeConsumo', 'Comprovante de consumo', 'FR3', 0x3C3F, 'CAN')",
    "INSERT INTO #TbFuncionalidade (IdFuncionalidade, NomeFuncionalidade) VALUES ( 16, 'Relatórios' )",
};

/// "INSERT [INTO] T ( a, b ) VALUES ( :a, ... )" or "... SELECT ..., :b": the column each
/// parameter is written to.
QHash<QString, QString> ColunasDosParametros(const QString& tsql, QString* tabela)
{
    // Group 1 is the table, with # allowed for temporaries. Group 2 is the column list. Group 3 is
    // everything after "VALUES (" or after SELECT. DotMatchesEverything lets a statement span
    // several lines.
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*INSERT\\s+(?:INTO\\s+)?([#\\w]+)\\s*\\(([^)]*)\\)\\s*(?:VALUES\\s*\\(|SELECT)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(tsql);
    QHash<QString, QString> mapa;
    // A statement of any other shape, such as an UPDATE or DELETE, gives an empty map and leaves
    // *tabela untouched.
    if (!m.hasMatch())
        return mapa;
    *tabela = m.captured(1);
    const QStringList colunas = m.captured(2).split(QLatin1Char(','));
    // The values, split at the commas outside parentheses.
    QStringList valores;
    QString atual;
    int nivel = 0;
    // The opening parenthesis of VALUES is consumed by the pattern, so its closing one takes nivel
    // to -1, and that character and everything after it are dropped. For " :a, UPPER(:b, 1) )" the
    // values are ":a" and "UPPER(:b, 1)".
    for (const QChar c : m.captured(3)) {
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')'))
            --nivel;
        if (c == QLatin1Char(',') && nivel == 0) {
            valores.append(atual.trimmed());
            atual.clear();
        } else if (nivel >= 0) {
            atual += c;
        }
    }
    valores.append(atual.trimmed());
    // Columns pair with values by position, and only bare parameters map. In "INSERT T (x, y)
    // SELECT 3, :Id" the map holds y -> Id, while an expression such as UPPER(:b) maps nothing.
    for (qsizetype i = 0; i < colunas.size() && i < valores.size(); ++i)
        if (valores[i].startsWith(QLatin1Char(':')))
            mapa.insert(colunas[i].trimmed(), valores[i].mid(1));
    return mapa;
}

class InstrucoesExecucaoTest : public ::testing::TestWithParam<Motor>
{
};

TEST_P(InstrucoesExecucaoTest, CadaInstrucaoDoClienteExecuta)
{
    BancoComEsquema b(GetParam());
    KELVORA_EXIGIR_BANCO(b.Banco);
    b.Preparar();
    const QList<TInstrucaoCliente> instrucoes = LerInstrucoes();
    ASSERT_FALSE(instrucoes.isEmpty()) << "instrucoes.json vazio ou ausente";

    // Result columns must be named as the schema or the statement's alias spells them.
    QSet<QString> grafias;
    // grafias holds each schema column name as spelled. grafiaPorChave maps the lower-case form
    // back to that spelling, to recognise a name that differs only in case.
    QHash<QString, QString> grafiaPorChave;
    for (const TObjetoEsquema& o : b.Dicionario->Objetos()) {
        for (const TColunaEsquema& c : o.Colunas) {
            grafias.insert(c.Nome);
            grafiaPorChave.insert(c.Nome.toLower(), c.Nome);
        }
    }
    // A result column passes when its name appears exactly in the schema or in the statement, or
    // is one of PostgreSQL's default names. It is flagged only when it matches either source while
    // ignoring case, so IdUsuario returned as idusuario is wrong, while a name found nowhere is
    // left alone.
    auto nomesErrados = [&](const TInstrucaoCliente& instrucao) {
        QStringList errados;
        for (int i = 0; i < b.Colunas.count(); ++i) {
            const QString nome = b.Colunas.fieldName(i);
            // PostgreSQL's names for expressions without alias.
            static const QSet<QString> semAlias = { QStringLiteral("case"), QStringLiteral("coalesce"),
                QStringLiteral("max"), QStringLiteral("min"), QStringLiteral("count"), QStringLiteral("sum"),
                QStringLiteral("?column?") };
            if (grafias.contains(nome) || instrucao.Sql.contains(nome) || semAlias.contains(nome))
                continue;
            if (grafiaPorChave.contains(nome.toLower()) || instrucao.Sql.contains(nome, Qt::CaseInsensitive))
                errados.append(nome);
        }
        return errados;
    };

    QSqlDatabase db = b.Banco.db();
    int executadas = 0;
    QStringList falhas;
    for (const TInstrucaoCliente& instrucao : instrucoes) {
        // Entries of other types are skipped and not counted in executadas.
        if (instrucao.Tipo != QLatin1String("consulta") && instrucao.Tipo != QLatin1String("comando")
            && instrucao.Tipo != QLatin1String("lote"))
            continue;
        // Each statement runs in its own transaction, rolled back after it, so the seed and
        // whatever the statement changes never reach the next one.
        ASSERT_TRUE(db.transaction()) << db.lastError().text().toStdString();
        QString falha;
        try {
            // Deletes run on the bare schema (their rows would be referenced by the others').
            const bool exclusao
                = instrucao.Sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)
                && !instrucao.Sql.contains(QLatin1String("#TempTable"));
            // Without the seed, a delete finds no rows referencing the ones it removes, so no
            // foreign key refuses it. A delete that mentions #TempTable is still seeded.
            if (!exclusao)
                for (const char* s : Semente)
                    b.ExecutarOuFalhar(QString::fromUtf8(s));
            // An insert with a key of its own replaces a row of the same key (the payment types
            // the schema ships, for one).
            QString tabela;
            // Only an INSERT with a recognisable column list yields columns. For anything else
            // tabela stays empty and no primary key matches.
            const QHash<QString, QString> colunas = ColunasDosParametros(instrucao.Sql, &tabela);
            for (const TChaveUnica& chave : b.Dicionario->ChavesUnicas()) {
                if (!chave.Primaria || chave.Tabela.compare(tabela, Qt::CaseInsensitive) != 0)
                    continue;
                QStringList condicoes;
                for (const QString& c : chave.Colunas)
                    if (colunas.contains(c))
                        condicoes.append(c + QStringLiteral(" = :") + colunas.value(c));
                // This runs only when every key column is given by a parameter. For example,
                // "INSERT INTO TbCantina (IdCantina, ...) VALUES (:IdCantina, ...)" first runs
                // "DELETE FROM TbCantina WHERE IdCantina = :IdCantina" with the same values. A
                // refusal of that delete is ignored.
                if (condicoes.size() == chave.Colunas.size())
                    b.ExecutarTSql(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ")
                            + condicoes.join(QStringLiteral(" AND ")),
                        instrucao.Parametros);
            }
            // The temporary tables the statement creates already exist on this connection.
            static const QRegularExpression criacao(
                QStringLiteral("CREATE\\s+TABLE\\s+(#\\w+)"), QRegularExpression::CaseInsensitiveOption);
            // Each #name the statement creates is dropped first, through the translator, so the
            // tables made in Preparar do not make the CREATE fail.
            for (auto it = criacao.globalMatch(instrucao.Sql); it.hasNext();) {
                const QString temporaria = it.next().captured(1);
                b.ExecutarOuFalhar(
                    QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1").arg(temporaria));
            }
            // Cleared so the spelling check sees only the columns produced by this statement.
            b.Colunas = QSqlRecord();
            if (const auto erro = b.ExecutarTSql(instrucao.Sql, instrucao.Parametros))
                falha = erro->Mensagem() + QStringLiteral(" | ") + erro->Detalhe();
            else if (const QStringList errados = nomesErrados(instrucao); !errados.isEmpty())
                falha = QStringLiteral("colunas com outra grafia: ") + errados.join(QStringLiteral(", "));
        } catch (const EKelvora& e) {
            // An EKelvora thrown while handling the statement becomes that statement's failure
            // instead of ending the loop.
            falha = e.Mensagem();
        }
        // Rolled back whether the statement failed or not.
        db.rollback();
        ++executadas;
        if (!falha.isEmpty())
            falhas.append(instrucao.Nome + QStringLiteral(": ") + falha);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " de " << executadas << " instruções falharam:\n"
                                  << falhas.join(QLatin1Char('\n')).toStdString();
    // Guards against a file that parses but leaves almost nothing to run.
    EXPECT_GT(executadas, 200);
    RecordProperty("executadas", executadas);
}

/// Runs the seed once, outside any transaction, for the error tests.
void Semear(BancoComEsquema& b)
{
    // Outside a transaction the rows persist for the rest of the test, so every case sees the same
    // seed.
    for (const char* s : Semente)
        b.ExecutarOuFalhar(QString::fromUtf8(s));
}

TEST_P(InstrucoesExecucaoTest, ViolacaoDeChaveEstrangeiraDaOTextoDoServidorComARestricaoReal)
{
    BancoComEsquema b(GetParam());
    KELVORA_EXIGIR_BANCO(b.Banco);
    b.Preparar();
    Semear(b);
    // These extra rows give each constraint something to conflict with: user 6 in group 2, user 7
    // closing opening 15, and canteen 5 holding register 6.
    b.ExecutarOuFalhar(
        QStringLiteral("INSERT INTO TbUsuario (IdUsuario, Login, NomeUsuario) VALUES (6, 'rui', 'Rui')"));
    b.ExecutarOuFalhar(QStringLiteral("INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (6, 2)"));
    b.ExecutarOuFalhar(
        QStringLiteral("INSERT INTO TbUsuario (IdUsuario, Login, NomeUsuario) VALUES (7, 'ivo', 'Ivo')"));
    b.ExecutarOuFalhar(
        QStringLiteral("UPDATE TbCaixaAbertura SET IdUsuarioFechamento = 7 WHERE IdCaixaAbertura = 15"));
    b.ExecutarOuFalhar(QStringLiteral("INSERT INTO TbCantina (IdCantina, NomeCantina) VALUES (5, 'Anexo')"));
    b.ExecutarOuFalhar(
        QStringLiteral("INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa) VALUES (6, 5, 'Anexo 1')"));
    // Replaces %1 in the expected texts.
    const QString banco = b.NomeBanco();
    const struct
    {
        const char* TSql;
        QVariantMap Parametros;
        // The exact message expected, with %1 standing where the database name goes.
        QString Esperado;
    } casos[] = {
        { "DELETE TbCantina WHERE IdCantina = :IdCantina", { { QStringLiteral("IdCantina"), 5 } },
            QStringLiteral(
                "The DELETE statement conflicted with the REFERENCE constraint \"FK_TbCaixa_TbCantina\". "
                "The conflict occurred in database \"%1\", table \"dbo.TbCaixa\", column 'IdCantina'.") },
        // A table referenced by many: only the key that holds a row is named.
        { "DELETE FROM TbUsuario WHERE IdUsuario = :IdUsuario", { { QStringLiteral("IdUsuario"), 6 } },
            QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint "
                           "\"FK_TbUsuarioGrupo_TbUsuario\". "
                           "The conflict occurred in database \"%1\", table \"dbo.TbUsuarioGrupo\", column "
                           "'IdUsuario'.") },
        { "DELETE FROM TbUsuario WHERE IdUsuario = :IdUsuario", { { QStringLiteral("IdUsuario"), 7 } },
            QStringLiteral(
                "The DELETE statement conflicted with the REFERENCE constraint "
                "\"FK_TbCaixaAbertura_TbUsuario_IdUsuarioFechamento\". The conflict occurred in database "
                "\"%1\", table \"dbo.TbCaixaAbertura\", column 'IdUsuarioFechamento'.") },
        { "INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) SELECT 3, :IdCantina, 'Caixa 3', 1",
            { { QStringLiteral("IdCantina"), 99 } },
            QStringLiteral(
                "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_TbCaixa_TbCantina\". "
                "The conflict occurred in database \"%1\", table \"dbo.TbCantina\", column 'IdCantina'.") },
        { "UPDATE TbCaixa SET IdCantina = :IdCantina WHERE IdCaixa = 2",
            { { QStringLiteral("IdCantina"), 99 } },
            QStringLiteral(
                "The UPDATE statement conflicted with the FOREIGN KEY constraint \"FK_TbCaixa_TbCantina\". "
                "The conflict occurred in database \"%1\", table \"dbo.TbCantina\", column 'IdCantina'.") },
        { "UPDATE TbGrupo SET IdGrupo = 5 WHERE IdGrupo = :IdGrupo", { { QStringLiteral("IdGrupo"), 2 } },
            QStringLiteral("The UPDATE statement conflicted with the REFERENCE constraint "
                           "\"FK_TbUsuarioGrupo_TbGrupo\". "
                           "The conflict occurred in database \"%1\", table \"dbo.TbUsuarioGrupo\", column "
                           "'IdGrupo'.") },
        { "INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) VALUES ( 1, 'Outra', 1 )", {},
            QStringLiteral("Violation of PRIMARY KEY constraint 'PK_TbCantina'. "
                           "Cannot insert duplicate key in object 'dbo.TbCantina'.") },
        { "UPDATE TbUsuario SET Login = :Login WHERE IdUsuario = 6",
            { { QStringLiteral("Login"), QStringLiteral("joana") } },
            QStringLiteral("Violation of UNIQUE KEY constraint 'UK_TbUsuario_Login'. "
                           "Cannot insert duplicate key in object 'dbo.TbUsuario'.") },
    };
    // Each case must fail with exactly the SQL Server-style message, carry engine detail, and not
    // be taken as a lost connection.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.TSql);
        const auto erro = b.ExecutarTSql(QString::fromUtf8(c.TSql), c.Parametros);
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->Mensagem().toStdString(),
            QString(c.Esperado).replace(QStringLiteral("%1"), banco).toStdString());
        EXPECT_FALSE(erro->Detalhe().isEmpty());
        EXPECT_FALSE(erro->ConexaoPerdida());
    }
    // Nothing the normalisation tried on the side stayed behind.
    int linhas = 0;
    // Register 3 and any register in canteen 99 must not exist, proving the refused insert and
    // update left no rows behind. Canteen 1 must still have exactly its seeded row.
    EXPECT_FALSE(b.ExecutarTSql(
        QStringLiteral("SELECT * FROM TbCaixa WHERE IdCantina = 99 OR IdCaixa = 3"), {}, &linhas));
    EXPECT_EQ(linhas, 0);
    EXPECT_FALSE(b.ExecutarTSql(QStringLiteral("SELECT * FROM TbCantina WHERE IdCantina = 1"), {}, &linhas));
    EXPECT_EQ(linhas, 1);
}

TEST_P(InstrucoesExecucaoTest, DataHoraGravadaELidaComAHoraDoCliente)
{
    BancoComEsquema b(GetParam());
    KELVORA_EXIGIR_BANCO(b.Banco);
    b.Preparar();
    Semear(b);
    // A server in another time zone must not move the client's wall-clock time.
    if (GetParam() == Motor::PostgreSQL)
        b.Banco.Executar(QStringLiteral("SET TIME ZONE 'Pacific/Chatham'"));
    const QDateTime fechamento(QDate(2026, 3, 5), QTime(18, 45, 30));
    // The value is written with a parameter and then matched with the same parameter, so the WHERE
    // equality holds only if the stored value round-trips unchanged.
    ASSERT_FALSE(b.ExecutarTSql(QStringLiteral("UPDATE TbCaixaAbertura SET DataHoraFechamento = :Fim "
                                               "WHERE IdCaixaAbertura = 15"),
        { { QStringLiteral("Fim"), fechamento } }));
    ASSERT_FALSE(
        b.ExecutarTSql(QStringLiteral("SELECT Texto = CONVERT(VARCHAR(19), ca.DataHoraFechamento, 120), "
                                      "Dia = CONVERT(VARCHAR(10), ca.DataHoraFechamento, 103) "
                                      "FROM TbCaixaAbertura ca WHERE ca.DataHoraFechamento = :Fim"),
            { { QStringLiteral("Fim"), fechamento } }));
    // The read is repeated without parameters, running the first translated statement directly, so
    // the values can be fetched by column name.
    QSqlQuery q(b.Banco.db());
    const QString sql
        = b.Dialeto
              ->Traduzir(QStringLiteral("SELECT Texto = CONVERT(VARCHAR(19), "
                                        "ca.DataHoraFechamento, 120), Dia = CONVERT(VARCHAR(10), "
                                        "ca.DataHoraFechamento, 103) FROM TbCaixaAbertura ca"))
              .front()
              .Sql;
    ASSERT_TRUE(q.exec(sql) && q.next()) << q.lastError().text().toStdString();
    // Style 120 gives the ISO year-month-day form and style 103 gives day/month/year. Both must
    // show the client's wall-clock time whatever the session time zone is.
    EXPECT_EQ(q.value(QStringLiteral("Texto")).toString().toStdString(), "2026-03-05 18:45:30");
    EXPECT_EQ(q.value(QStringLiteral("Dia")).toString().toStdString(), "05/03/2026");
}

TEST(InstrucoesExecucaoEntreMotoresTest, ColunasDeTextoDasVisoesTemOMesmoTipoNosDoisMotores)
{
    // "+" is concatenation or addition by the operand types. SQLite declares no type for a
    // view column computed by an expression; a text column must still be known as text there,
    // or the same statement would translate differently on the two engines.
    BancoComEsquema sqlite(Motor::SQLite);
    BancoComEsquema postgres(Motor::PostgreSQL);
    KELVORA_EXIGIR_BANCO(sqlite.Banco);
    KELVORA_EXIGIR_BANCO(postgres.Banco);
    sqlite.Preparar();
    postgres.Preparar();
    QStringList divergentes;
    int textos = 0;
    // The PostgreSQL dictionary is the reference. Each text column of each view must also be text
    // in the SQLite dictionary, and a column SQLite lacks counts as divergent.
    for (const TObjetoEsquema& o : postgres.Dicionario->Objetos()) {
        if (o.Tipo != TObjetoEsquema::TTipo::Visao)
            continue;
        for (const TColunaEsquema& c : o.Colunas) {
            if (c.Tipo != TTipoColuna::Texto)
                continue;
            ++textos;
            const TColunaEsquema* noSQLite = sqlite.Dicionario->Coluna(o.Nome, c.Nome);
            if (!noSQLite || noSQLite->Tipo != TTipoColuna::Texto)
                divergentes.append(o.Nome + QLatin1Char('.') + c.Nome);
        }
    }
    // Ensures the comparison was not vacuous.
    EXPECT_GT(textos, 0);
    EXPECT_TRUE(divergentes.isEmpty()) << divergentes.join(QStringLiteral(", ")).toStdString();
}

TEST_P(InstrucoesExecucaoTest, FiltroDeDatasComFnDateTruncInclusivoNasDuasPontas)
{
    BancoComEsquema b(GetParam());
    KELVORA_EXIGIR_BANCO(b.Banco);
    b.Preparar();
    Semear(b);
    // The opening of the seed is on 05/03/2026 at 08:00.
    const struct
    {
        const char* TSql;
        QVariantMap Parametros;
        // The number of rows the statement must return.
        int Linhas;
    } casos[] = {
        { "SELECT * FROM TbCaixaAbertura ca WHERE dbo.FnDateTrunc( ca.DataHoraAbertura ) BETWEEN "
          "'05/03/2026' AND "
          "'05/03/2026'",
            {}, 1 },
        { "SELECT * FROM TbCaixaAbertura ca WHERE dbo.FnDateTrunc( ca.DataHoraAbertura ) BETWEEN "
          "'01/03/2026' AND "
          "'04/03/2026'",
            {}, 0 },
        { "SELECT * FROM TbCaixaAbertura ca WHERE dbo.FnDateTrunc( ca.DataHoraAbertura ) BETWEEN :Ini AND "
          ":Fim",
            { { QStringLiteral("Ini"), QDate(2026, 3, 5) }, { QStringLiteral("Fim"), QDate(2026, 3, 5) } },
            1 },
        { "SELECT * FROM TbCaixaAbertura ca WHERE dbo.FnDateTrunc( ca.DataHoraAbertura ) BETWEEN :Ini AND "
          ":Fim",
            { { QStringLiteral("Ini"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)) },
                { QStringLiteral("Fim"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)) } },
            1 },
        { "SELECT * FROM TbCaixaAbertura ca WHERE ca.DataHoraAbertura BETWEEN '05/03/2026' AND '05/03/2026 "
          "07:59'",
            {}, 0 },
        { "SELECT * FROM TbCaixaAbertura ca WHERE ca.DataHoraAbertura > :Ini AND YEAR(ca.DataHoraAbertura) = "
          "2026 "
          "AND MONTH(ca.DataHoraAbertura) = 3 AND DATEDIFF(day, ca.DataHoraAbertura, '06/03/2026') = 1",
            { { QStringLiteral("Ini"), QDate(2026, 3, 5) } }, 1 },
    };
    // Truncation compares whole days, so a same-day BETWEEN keeps the 08:00 opening, and a
    // date-time bound at midnight of that day still includes it. The raw column checked against
    // that day up to 07:59 excludes it. The last case needs the opening to be after midnight of
    // its day and one day before the DATEDIFF target.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.TSql);
        // Starting at -1 shows whether ExecutarTSql wrote the count at all.
        int linhas = -1;
        const auto erro = b.ExecutarTSql(QString::fromUtf8(c.TSql), c.Parametros, &linhas);
        // The message is streamed only when the assertion fails, that is when erro holds a value,
        // so the dereference has a value to read.
        ASSERT_FALSE(erro.has_value()) << erro->Detalhe().toStdString();
        EXPECT_EQ(linhas, c.Linhas);
    }
}

TEST(InstrucoesExecucaoPostgresTest, ConexaoDerrubadaDaErroDeRedeGeral)
{
    BancoComEsquema b(Motor::PostgreSQL);
    KELVORA_EXIGIR_BANCO(b.Banco);
    b.Preparar();
    QSqlQuery pid(b.Banco.db());
    // The backend process id of b's own connection identifies the session to terminate.
    ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
    const int idProcesso = pid.value(0).toInt();
    pid.finish();
    {
        // A unique connection name keeps the clone from colliding with other registered
        // connections.
        const QString nome = QStringLiteral("derrubar_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(b.Banco.db(), nome);
        ASSERT_TRUE(outra.open()) << outra.lastError().text().toStdString();
        QSqlQuery q(outra);
        // Terminates b's server process from the second connection; b's own connection is not
        // told.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(idProcesso)));
        q.finish();
        outra.close();
        // Qt's removeDatabase expects no live QSqlDatabase copy of the connection, so the handle
        // is reset first.
        outra = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    // The next statement on the dead connection must come back as the SQL Server-style network
    // error, flagged as a lost connection.
    const auto erro
        = b.ExecutarTSql(QStringLiteral("SELECT u.IdUsuario FROM TbUsuario u WHERE u.IdUsuario = :Id"),
            { { QStringLiteral("Id"), 3 } });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Mensagem().toStdString(), "General network error.");
    EXPECT_TRUE(erro->ConexaoPerdida());
    EXPECT_FALSE(erro->Detalhe().isEmpty());
}

// Each parameterised test runs once per engine, with the test named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, InstrucoesExecucaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
