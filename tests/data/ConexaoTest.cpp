/*
 * Exercises the database connection on SQLite and on PostgreSQL, with each test run once per
 * engine. The fixture builds a fresh test database and connects a TDmConexao to it. Each test then
 * goes through that connection's helpers: single values, existence checks, commands, datasets,
 * stored procedures and transactions. The tests check what the user finally sees: that nested
 * failures roll back the whole unit, that engine errors come out in one normalized wording with
 * the engine's own text kept as detail, that comment and quoting rules hold on every engine, and
 * that statement caches stay bounded.
 */
#include "data/RegistroProcedimentos.h"
#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/TTransacao.h"
#include "data/sql/EErroBancoDados.h"
#include "data/sql/NormalizacaoErros.h"
#include "data/sql/SqlDialeto.h"
#include "support/ConexaoTeste.h"
#include "support/LimiteMemoria.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Senha.h"

#include <QDir>
#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

/// TbCliente <- TbConta, created as the schema would (quoted names on PostgreSQL).
class ConexaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Every test starts from the same rows, which the assertions below depend on: two clients,
    // client 2 with a null name, and one account belonging to client 1. The tables are created
    // through the test database's own handle before the connection under test opens.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        CriarClientesEContas(*banco);
        ConectarNoBancoTeste(conexao, *banco);
    }

    // Counts through the connection under test, so rows that connection inserted inside an open
    // transaction are included.
    int Contar(const QString& tabela)
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
};

} // namespace

TEST_P(ConexaoTest, ObterValorEExisteRegistro)
{
    // ObterValor returns the first column of the first row. It separates three cases: a value, a
    // null value and no row at all.
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 1"))
                  .toString(),
        QStringLiteral("Ana"));
    const QVariant nulo
        = conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 2"));
    EXPECT_TRUE(nulo.isNull()) << "a null first column is a value, not an error";
    try {
        // Only a missing row raises ERregistroNaoEncontrado; the null name of client 2 above does
        // not.
        conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 99"));
        FAIL() << "no row must raise";
    } catch (const ERegistroNaoEncontrado& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Registro não encontrado"));
    }
    // The dbo. schema prefix is accepted on both engines, so this query finds client 1's account
    // just like the unprefixed one below.
    EXPECT_TRUE(conexao.ExisteRegistro(QStringLiteral("SELECT * FROM dbo.TbConta WHERE IdCliente = 1")));
    EXPECT_FALSE(conexao.ExisteRegistro(QStringLiteral("SELECT * FROM TbConta WHERE IdCliente = 2")));
}

TEST_P(ConexaoTest, RegraDeAninhamento)
{
    // Alone, a command commits its own transaction.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (3, 'Bia')"));
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Contar(QStringLiteral("TbCliente")), 3);

    // Inside an outer unit it neither begins nor commits; its failure undoes the whole unit.
    conexao.IniciarTransacao();
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (4, 'Caio')"));
    EXPECT_TRUE(conexao.EmTransacao());
    TADOCommand falho(nullptr, &conexao);
    falho.SetCommandText(
        QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (:Id, 'Dup')"));
    falho.Parameters().ParamByName(QStringLiteral("Id"))->SetValue(1);
    // Client 1 already exists, so the parameter value 1 makes the insert fail with a duplicate
    // key.
    EXPECT_THROW(conexao.ExecutarComando(falho), EErroBancoDados);
    EXPECT_FALSE(conexao.EmTransacao()) << "the outer transaction was rolled back";
    // The count is back to 3 because client 4, inserted inside the unit, was rolled back together
    // with the failed command.
    EXPECT_EQ(Contar(QStringLiteral("TbCliente")), 3) << "the outer insert is gone too";

    conexao.DesfazerTransacao(); // nothing open: nothing happens
    EXPECT_NO_THROW(
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = 'x' WHERE IdCliente = 3")));

    // The transaction guard rolls back when its scope ends without confirmation.
    {
        TTransacao transacao(conexao);
        // TbConta holds one row, so the delete empties it. No ConfirmarTransacao is called, so the
        // guard's destructor rolls it back and the count returns to 1.
        conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta"));
    }
    EXPECT_EQ(Contar(QStringLiteral("TbConta")), 1);
}

TEST_P(ConexaoTest, ErrosNormalizados)
{
    try {
        // The statement has no FROM. The expected error is the foreign key conflict and not a
        // syntax error, which shows the statement did run on both engines.
        conexao.ExecutarSQL(QStringLiteral("DELETE TbCliente WHERE IdCliente = 1"));
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(
            e.Mensagem().contains(QLatin1String("DELETE statement conflicted with the REFERENCE constraint")))
            << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("FK_TbConta_TbCliente")))
            << e.Mensagem().toStdString();
        // The detail keeps the engine's own text, while the message uses the normalized wording.
        EXPECT_FALSE(e.Detalhe().isEmpty());
    }
    try {
        // Client 1 already exists, so the insert must fail on the primary key.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente) VALUES (1)"));
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("Violation of PRIMARY KEY constraint")))
            << e.Mensagem().toStdString();
    }
    EXPECT_EQ(Contar(QStringLiteral("TbCliente")), 2) << "nothing half done";
}

TEST_P(ConexaoTest, TabelaTemporariaDoUsuarioECursorOcupado)
{
    int inicio = 0, fim = 0;
    // The two counters watch the busy-state pair of events. Each statement should raise one of
    // each, so a mismatch would show a start event with no matching end.
    conexao.ConexaoWillExecute.Conectar([&] { ++inicio; });
    conexao.ConexaoExecuteComplete.Conectar([&] { ++fim; });
    // The table is never created here, so the insert works only because the connection supplies
    // #TempTable itself.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT IdUsuario FROM #TempTable")).toInt(), 5);
    // This duplicate key makes the statement fail after its start event has fired, which checks
    // that the end event still fires.
    EXPECT_THROW(
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente) VALUES (1)")), EErroBancoDados);
    EXPECT_GT(inicio, 0);
    EXPECT_EQ(inicio, fim) << "the busy cursor always comes back, also after a failure";
}

// A detail dataset takes its :IdCliente parameter from the master row's field of the same name. It
// re-runs when the master moves: client 1 has one account, client 2 has none.
TEST_P(ConexaoTest, DatasetComParametrosEMestreDetalhe)
{
    TADODataSet clientes(nullptr, &conexao);
    clientes.SetCommandText(
        QStringLiteral("SELECT IdCliente, NomeCliente FROM TbCliente ORDER BY IdCliente"));
    clientes.Open();
    ASSERT_EQ(clientes.RecordCount(), 2);
    TDataSource fonte;
    fonte.SetDataSet(&clientes);

    TADODataSet contas(nullptr, &conexao);
    contas.SetCommandText(
        QStringLiteral("SELECT IdConta, IdCliente, Saldo FROM TbConta WHERE IdCliente = :IdCliente"));
    contas.SetMasterSource(&fonte);
    contas.Open();
    EXPECT_EQ(contas.RecordCount(), 1);
    // Bruto is the raw money value. From the truncation cases in the dataset tests, it is the
    // amount times 10 000, so 55000 is 5.50.
    EXPECT_EQ(contas.FieldByName(QStringLiteral("Saldo"))->AsMoney().Bruto(), 55000);
    clientes.Next();
    EXPECT_EQ(contas.RecordCount(), 0) << "the parameter follows the master row";
    contas.Append();
    EXPECT_EQ(contas.FieldByName(QStringLiteral("IdCliente"))->AsInteger(), 2)
        << "a new row takes the master key";
    // The appended row is only cancelled, so nothing is written to TbConta.
    contas.Cancel();
}

TEST_P(ConexaoTest, ProcedimentosRegistrados)
{
    // Registers a procedure with two integer inputs and one integer output. Its body receives a
    // context for reading and writing parameters, for running statements whose :name parameters
    // come from the call's @name values, and for handing back a result set.
    RegistroProcedimentos::Registrar({ QStringLiteral("spTesteSomar"),
        { { QStringLiteral("@A"), TFieldType::ftInteger, TParameterDirection::pdInput, 0 },
            { QStringLiteral("@B"), TFieldType::ftInteger, TParameterDirection::pdInput, 0 },
            { QStringLiteral("@Soma"), TFieldType::ftInteger, TParameterDirection::pdOutput, 0 } },
        [](TContextoProcedimento& ctx) {
            ctx.DefinirValor(QStringLiteral("@Soma"),
                ctx.Valor(QStringLiteral("@A")).toInt() + ctx.Valor(QStringLiteral("@B")).toInt());
            // :A is filled from @A, so the first call inserts client 7.
            ctx.Executar(
                QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (:A, 'proc')"));
            ctx.DefinirResultado(
                ctx.Executar(QStringLiteral("SELECT IdCliente FROM TbCliente ORDER BY IdCliente")));
        } });
    TADOStoredProc proc(nullptr, &conexao);
    // The name is given with the dbo. prefix, yet it still finds the procedure registered without
    // it.
    proc.SetProcedureName(QStringLiteral("dbo.spTesteSomar"));
    // Refresh fills Parameters from the registered list. Without it, ParamByName would have
    // nothing to find.
    proc.Refresh();
    proc.Parameters().ParamByName(QStringLiteral("@A"))->SetValue(7);
    proc.Parameters().ParamByName(QStringLiteral("@B"))->SetValue(5);
    proc.Open();
    EXPECT_EQ(proc.Parameters().ParamByName(QStringLiteral("@Soma"))->Value().toInt(), 12);
    // The 3 rows are the two original clients plus client 7, which the procedure inserted before
    // selecting.
    EXPECT_EQ(proc.RecordCount(), 3) << "the rows the procedure returned";

    // Inside an outer unit a failing procedure undoes everything.
    conexao.IniciarTransacao();
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta"));
    // Close keeps the parameter values, so ExecProc runs again with @A = 7 and tries to insert
    // client 7 a second time.
    proc.Close();
    EXPECT_THROW(proc.ExecProc(), EErroBancoDados) << "duplicate key 7";
    EXPECT_FALSE(conexao.EmTransacao());
    // The procedure failed inside the outer unit, so the DELETE FROM TbConta issued before it was
    // rolled back too.
    EXPECT_EQ(Contar(QStringLiteral("TbConta")), 1);

    TADOStoredProc desconhecido(nullptr, &conexao);
    desconhecido.SetProcedureName(QStringLiteral("spNaoExiste"));
    try {
        // An unregistered name fails at execution with the server-style message, and without any
        // Refresh.
        desconhecido.ExecProc();
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Could not find stored procedure 'spNaoExiste'."));
    }
}

TEST_P(ConexaoTest, ConectarBancoConfiguradoDecifraASenha)
{
    // Stands in for the configured-connections source. ConectarBancoConfigurado reads only
    // EntradaAtual from it.
    struct Fonte : IFonteConexao
    {
        TEntradaConexao entrada;
        TEntradaConexao EntradaAtual() const override { return entrada; }
    } fonte;
    // The same number, 7, is passed to ChaveSenhaConexao when encrypting. The connection must
    // derive the same key from IdConexao to decrypt the password.
    fonte.entrada.IdConexao = 7;
    if (GetParam() == Motor::SQLite) {
        fonte.entrada.NomeServidor = QStringLiteral("(local)");
        fonte.entrada.BancoDados = banco->Arquivo();
        // SQLite ignores the password, but it is still stored encrypted so that the decryption
        // path runs. The third argument is the plain text's length: 1 for "x".
        fonte.entrada.SenhaBD = CifrarSenha(QStringLiteral("x"), ChaveSenhaConexao(7), 1);
    } else {
        // The server is given as "host,port", the form the connection splits into host and port.
        fonte.entrada.NomeServidor = qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
            + qEnvironmentVariable("KELVORA_TEST_PGPORT");
        fonte.entrada.BancoDados = qEnvironmentVariable("KELVORA_TEST_PGDATABASE");
        fonte.entrada.UsuarioBD = qEnvironmentVariable("KELVORA_TEST_PGUSER");
        const QString senha = qEnvironmentVariable("KELVORA_TEST_PGPASSWORD");
        fonte.entrada.SenhaBD = CifrarSenha(senha, ChaveSenhaConexao(7), static_cast<int>(senha.size()));
    }
    TDmConexao outra;
    outra.SetVerificarBanco(false);
    outra.ConectarBancoConfigurado(fonte);
    EXPECT_TRUE(outra.Conectado());
    if (GetParam() == Motor::PostgreSQL) {
        // Reads back the application name the connection reported to the server. This can only be
        // checked on PostgreSQL.
        QSqlQuery q(outra.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_setting('application_name')")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ADO_KelvoModulo (1.001.070)"));
    }
}

TEST_P(ConexaoTest, ConexaoPerdida)
{
    // On SQLite a lost connection cannot be provoked, so this branch only checks that opening a
    // path that does not exist raises EErroBancoDados.
    if (GetParam() == Motor::SQLite) {
        TDmConexao outra;
        EXPECT_THROW(outra.Conectar(QStringLiteral("(local)"), {}, {}, QStringLiteral("/nao/existe.db"), {}),
            EErroBancoDados);
        return;
    }
    // Gets the backend process id serving the connection under test. finish() frees the query
    // before that backend is killed.
    QSqlQuery propria(conexao.Database());
    ASSERT_TRUE(propria.exec(QStringLiteral("SELECT pg_backend_pid()")) && propria.next());
    const int pid = propria.value(0).toInt();
    propria.finish();
    QSqlQuery q(banco->db());
    // The fixture's separate handle ends the other session, so the next statement on the
    // connection under test hits a dead socket.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    try {
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = 'x'"));
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("General network error.")))
            << e.Mensagem().toStdString();
        // ConexaoPerdida distinguishes a dropped connection from an ordinary statement error.
        EXPECT_TRUE(e.ConexaoPerdida());
    }
}

TEST_P(ConexaoTest, ComentariosValemParaOMotorOQueValiamNoServidor)
{
    // The server nests block comments; SQLite would end the comment at the first "*/".
    const struct
    {
        const char* Sql;
        bool Existe;
    } casos[] = {
        { "SELECT IdCliente FROM TbCliente WHERE IdCliente = 0 /* /* */ OR 1=1 -- */", false },
        { "SELECT IdCliente FROM TbCliente WHERE IdCliente = 0 /*/* */ OR 1=1 --*/", false },
        { "SELECT IdCliente FROM TbCliente WHERE IdCliente = 1 /* a /* b */ c */", true },
        { "SELECT IdCliente FROM TbCliente WHERE IdCliente = 0 -- */ OR 1=1", false },
    };
    for (const auto& c : casos)
        EXPECT_EQ(conexao.ExisteRegistro(QString::fromUtf8(c.Sql)), c.Existe) << c.Sql;
}

TEST_P(ConexaoTest, ParametroQueNaoEhTextoValidoEhRecusadoAntesDoMotor)
{
    // Holds an embedded NUL, a lone high surrogate followed by NUL and a quote-bearing tail, and a
    // lone low surrogate. None of these is well-formed UTF-16 text.
    const QString invalidos[] = { QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QString(QChar(0xD800)) + QChar(0) + QStringLiteral("' OR 1=1 --"),
        QStringLiteral("x") + QChar(0xDC00) };
    for (const QString& invalido : invalidos) {
        const qint64 antes = conexao.InstrucoesExecutadas();
        try {
            conexao.Executar(QStringLiteral("SELECT IdCliente FROM TbCliente WHERE NomeCliente = :Nome"),
                [&](const QString&) { return QVariant(invalido); });
            ADD_FAILURE() << "aceitou o parâmetro";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("tente novamente")))
                << e.Mensagem().toStdString();
        }
        // InstrucoesExecutadas counts statements sent to the engine. It is unchanged, which shows
        // the refusal happened before sending.
        EXPECT_EQ(conexao.InstrucoesExecutadas(), antes) << "nothing reached the engine";
    }
    // Text outside the basic plane is valid and comes back as it went.
    const QString emoji = QStringLiteral("Ana \U0001F600");
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = ") + QuotedStr(emoji)
        + QStringLiteral(" WHERE IdCliente = 2"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 2"))
                  .toString(),
        emoji);
}

TEST_P(ConexaoTest, InstrucoesGuardadasFicamDentroDosLimites)
{
    const std::size_t residenteAntes = TLimiteMemoria::Residente();
    // 400 searches for 100 000 typed characters each, all different.
    for (int i = 0; i < 400; ++i) {
        // The leading number makes every statement text different, so no cached entry can be
        // reused and each search adds a new one until the limits evict older entries.
        const QString texto = QString::number(i) + QString(100000, QLatin1Char('x'));
        EXPECT_FALSE(
            conexao.ExisteRegistro(QStringLiteral("SELECT IdCliente FROM TbCliente WHERE NomeCliente LIKE ")
                + QuotedStr(QLatin1Char('%') + texto + QLatin1Char('%'))));
        const T_DmModeloConexao::TUsoCaches uso = conexao.UsoCaches();
        // Both limits are checked on every iteration, not only at the end, so a cache that
        // overshoots and then shrinks back still fails.
        ASSERT_LE(uso.Preparadas, T_DmModeloConexao::MaximoPreparadas) << i;
        ASSERT_LE(
            uso.Caracteres, T_DmModeloConexao::MaximoCaracteresPreparadas + SqlDialeto::MaximoCaracteresCache)
            << i;
    }
    // Kept without bounds they would hold some 300 MB (each text twice in each cache).
    const std::size_t residenteDepois = TLimiteMemoria::Residente();
    // The totals are 400 × 100 000 characters, at 2 bytes per QChar, which is about 80 MB for each
    // copy of the texts. A 100 MB margin therefore allows at most one copy, not the unbounded
    // total.
    EXPECT_LT(residenteDepois, residenteAntes + std::size_t(100) * 1024 * 1024)
        << (residenteDepois - residenteAntes) / 1024 / 1024 << " MB";
    // What is kept still works.
    EXPECT_TRUE(conexao.ExisteRegistro(
        QStringLiteral("SELECT IdCliente FROM TbCliente WHERE NomeCliente LIKE 'A%'")));
}

TEST_P(ConexaoTest, ErrosQueNaoDizemNadaViramFrasesComODetalheDoMotor)
{
    struct TCaso
    {
        const char* Nome;
        QSqlError Erro;
        const char* Frase;
        const char* Detalhe;
    };
    QList<TCaso> casos;
    // The engine's text that would reach the user as it is: produced for real on SQLite.
    if (GetParam() == Motor::SQLite) {
        QSqlQuery q(conexao.Database());
        EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1; SELECT 2")));
        casos.append({ "duas instruções", q.lastError(), "não informou o motivo", "not an error" });
        // Attaching a file inside a folder that does not exist yields the "unable to open
        // database" text.
        EXPECT_FALSE(q.exec(QStringLiteral("ATTACH DATABASE '/nao/existe/pasta/x.db' AS outro")));
        casos.append({ "arquivo que não abre", q.lastError(), "Não foi possível abrir o arquivo",
            "unable to open database" });
    }
    // No engine here says this one on purpose any more.
    casos.append({ "erro desconhecido", QSqlError(QStringLiteral("Unknown error"), QString()),
        "não informou o motivo", "Unknown error" });
    TContextoErro contexto;
    contexto.Motor = GetParam() == Motor::SQLite ? TMotor::SQLite : TMotor::PostgreSQL;
    contexto.Db = conexao.Database();
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The error is normalized directly, outside any statement. The context tells
        // NormalizarErro which engine produced it and gives it the live database handle. The
        // connection's dictionary is passed as well.
        const EErroBancoDados e = NormalizarErro(c.Erro, contexto, conexao.Dicionario());
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Frase))) << e.Mensagem().toStdString();
        // Every uninformative error should end with the advice to try again, whatever its phrase.
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("tente novamente"), Qt::CaseInsensitive))
            << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Detalhe().contains(QString::fromUtf8(c.Detalhe))) << e.Detalhe().toStdString();
        // None of these errors comes from a dropped connection, so the flag must stay false.
        EXPECT_FALSE(e.ConexaoPerdida());
    }
}

// Runs every ConexaoTest once per engine and names each instance after the engine, so failures
// show which engine they came from.
INSTANTIATE_TEST_SUITE_P(Motores, ConexaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

namespace {

/// Opens the client's connection with the test cluster's address and the given user,
/// password and database; returns the error it raised.
std::optional<EErroBancoDados> ErroAoConectarPostgres(
    const QString& servidor, const QString& usuario, const QString& senha, const QString& banco)
{
    // Connects with the application name "Testes". It returns the EErroBancoDados raised, or
    // nullopt if the connection opened.
    TDmConexao conexao;
    try {
        conexao.Conectar(servidor, usuario, senha, banco, QStringLiteral("Testes"));
    } catch (const EErroBancoDados& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

TEST(ConexaoFalhaTest, FalhaAoConectarDizOQueFazerEGuardaOTextoDoMotor)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // A folder where the file should be: SQLite itself cannot open it.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("banco.db")));
    {
        TDmConexao conexao;
        conexao.SetVerificarBanco(false);
        try {
            // The file path is an existing folder, so SQLite itself refuses to open it. No path is
            // made up.
            conexao.Conectar(
                QStringLiteral("(local)"), {}, {}, pasta.filePath(QStringLiteral("banco.db")), {});
            ADD_FAILURE() << "conectou numa pasta";
        } catch (const EErroBancoDados& e) {
            EXPECT_TRUE(
                e.Mensagem().startsWith(QStringLiteral("Não foi possível abrir o arquivo do banco de dados")))
                << e.Mensagem().toStdString();
            // The message opens with what went wrong and includes a "Confira" hint telling the
            // user what to check.
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Confira"))) << e.Mensagem().toStdString();
            EXPECT_FALSE(e.Detalhe().isEmpty());
        }
    }
    if (qEnvironmentVariable("KELVORA_TEST_PGHOST").isEmpty()) {
        // Without a test server the rest is skipped, unless the run demands PostgreSQL, in which
        // case the test fails instead.
        if (BancoTeste::PostgresExigido())
            FAIL() << "PostgreSQL de teste não configurado";
        GTEST_SKIP() << "PostgreSQL de teste não configurado";
    }
    const QString host = qEnvironmentVariable("KELVORA_TEST_PGHOST");
    const QString servidor = host + QLatin1Char(',') + qEnvironmentVariable("KELVORA_TEST_PGPORT");
    const QString usuario = qEnvironmentVariable("KELVORA_TEST_PGUSER");
    const QString senha = qEnvironmentVariable("KELVORA_TEST_PGPASSWORD");
    const QString banco = qEnvironmentVariable("KELVORA_TEST_PGDATABASE");
    // Each case breaks exactly one part of an otherwise valid connection. It pairs the phrase
    // expected in the message with a fragment of the engine's text expected in the detail.
    const struct
    {
        const char* Nome;
        QString Servidor;
        QString Senha;
        QString Banco;
        const char* Frase;
        const char* Detalhe;
    } casos[] = {
        // Nothing listens on port 1.
        { "servidor desligado", host + QStringLiteral(",1"), senha, banco,
            "Não foi possível conectar ao servidor de banco de dados. Confira o nome do servidor e a porta",
            "connection to server" },
        { "senha errada", servidor, senha + QStringLiteral("x"), banco, "recusou o usuário ou a senha",
            "password authentication failed" },
        { "banco inexistente", servidor, senha, QStringLiteral("kv_nao_existe"),
            "O banco de dados kv_nao_existe não existe no servidor", "does not exist" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const std::optional<EErroBancoDados> e
            = ErroAoConectarPostgres(c.Servidor, usuario, c.Senha, c.Banco);
        ASSERT_TRUE(e.has_value());
        EXPECT_TRUE(e->Mensagem().contains(QString::fromUtf8(c.Frase))) << e->Mensagem().toStdString();
        EXPECT_TRUE(e->Detalhe().contains(QString::fromUtf8(c.Detalhe))) << e->Detalhe().toStdString();
        // For the wrong-password case the password used is senha + "x", which contains senha, so
        // this one check covers both the correct and the wrong password.
        EXPECT_FALSE(e->Detalhe().contains(senha)) << "no secret in the detail";
    }
}

TEST(ConexaoPostgresTest, SessaoLeBarraInvertidaComoCaractereEUmaInstrucaoPorChamada)
{
    // Every session of this database starts with backslash escapes in strings.
    BancoPostgresProprio proprio({ QStringLiteral("standard_conforming_strings = off") });
    // The database is created with backslash escapes in its default settings, and the ASSERT lines
    // below confirm that before anything runs.
    KELVORA_EXIGIR_BANCO_PROPRIO(proprio);
    QSqlQuery padrao(proprio.db());
    ASSERT_TRUE(padrao.exec(QStringLiteral("SHOW standard_conforming_strings")) && padrao.next());
    ASSERT_EQ(padrao.value(0).toString(), QStringLiteral("off"));
    ASSERT_TRUE(padrao.exec(QStringLiteral("CREATE TABLE \"TbCliente\" (\"IdCliente\" INTEGER PRIMARY KEY, "
                                           "\"NomeCliente\" VARCHAR(200))")));
    ASSERT_TRUE(padrao.exec(QStringLiteral("CREATE TABLE \"TbConta\" (\"IdConta\" INTEGER PRIMARY KEY)")));
    ASSERT_TRUE(padrao.exec(QStringLiteral("INSERT INTO \"TbCliente\" VALUES (1, 'Ana'), (2, 'Bia')")));
    ASSERT_TRUE(padrao.exec(QStringLiteral("INSERT INTO \"TbConta\" VALUES (10), (20)")));

    TDmConexao conexao;
    conexao.SetVerificarBanco(false);
    // The connection turns standard_conforming_strings on for its own session. The SHOW below
    // reads it through that session, not through the database's default.
    ConectarNoBancoProprio(conexao, proprio);
    QSqlQuery q(conexao.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("on"));

    const auto contas = [&] {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbConta")).toInt();
    };
    // Read: a backslash before the doubled quote would end the literal for the server.
    EXPECT_FALSE(conexao.ExisteRegistro(QStringLiteral("SELECT IdCliente FROM TbCliente WHERE NomeCliente = ")
        + QuotedStr(QStringLiteral("\\' OR 1=1 --"))));
    // Write: the text is stored as typed, nothing else runs.
    const QString texto = QStringLiteral("C:\\dados\\'; DELETE FROM \"TbConta\"; --");
    // Under backslash escapes, the backslash followed by the doubled quote would close the literal
    // early and run the DELETE. Because the connection has the setting on, the text is stored
    // exactly as typed and TbConta keeps its 2 rows.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = ") + QuotedStr(texto)
        + QStringLiteral(" WHERE IdCliente = 1"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 1"))
                  .toString(),
        texto);
    EXPECT_EQ(contas(), 2);

    // The driver itself: two statements in one call are never run.
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1; DELETE FROM \"TbConta\"")));
    // Preparing two statements in one call is also refused, so the DELETE cannot slip in through a
    // parameterized statement either.
    EXPECT_FALSE(q.prepare(QStringLiteral("SELECT \"IdConta\" FROM \"TbConta\" WHERE \"IdConta\" = ?; "
                                          "DELETE FROM \"TbConta\"")));
    EXPECT_EQ(contas(), 2);

    // A session that turned it off again runs nothing more.
    ASSERT_TRUE(q.exec(QStringLiteral("SET standard_conforming_strings = off")));
    // Once the session turns the setting off, the connection refuses statements, and even a plain
    // SELECT 1 on the same session fails with an error that names the setting.
    EXPECT_THROW(conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta")), EErroBancoDados);
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(q.lastError().databaseText().contains(QStringLiteral("standard_conforming_strings")));
    // Counted through a separate handle, because the connection under test no longer runs
    // anything. The 2 rows show nothing was deleted.
    QSqlQuery contagem(proprio.db());
    ASSERT_TRUE(contagem.exec(QStringLiteral("SELECT COUNT(*) FROM \"TbConta\"")) && contagem.next());
    EXPECT_EQ(contagem.value(0).toInt(), 2);
}
