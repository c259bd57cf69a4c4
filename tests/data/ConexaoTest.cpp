#include "data/EErroBancoDados.h"
#include "data/RegistroProcedimentos.h"
#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/TTransacao.h"
#include "support/ConexaoTeste.h"
#include "util/Excecoes.h"
#include "util/Senha.h"

#include <gtest/gtest.h>

namespace {

/// TbCliente <- TbConta, created as the schema would (quoted names on PostgreSQL).
class ConexaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        CriarClientesEContas(*banco);
        ConectarNoBancoTeste(conexao, *banco);
    }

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
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 1")).toString(),
              QStringLiteral("Ana"));
    const QVariant nulo = conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 2"));
    EXPECT_TRUE(nulo.isNull()) << "a null first column is a value, not an error";
    try {
        conexao.ObterValor(QStringLiteral("SELECT NomeCliente FROM TbCliente WHERE IdCliente = 99"));
        FAIL() << "no row must raise";
    } catch (const ERegistroNaoEncontrado& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Registro não encontrado"));
    }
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
    falho.SetCommandText(QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (:Id, 'Dup')"));
    falho.Parameters().ParamByName(QStringLiteral("Id"))->SetValue(1);
    EXPECT_THROW(conexao.ExecutarComando(falho), EErroBancoDados);
    EXPECT_FALSE(conexao.EmTransacao()) << "the outer transaction was rolled back";
    EXPECT_EQ(Contar(QStringLiteral("TbCliente")), 3) << "the outer insert is gone too";

    conexao.DesfazerTransacao(); // nothing open: nothing happens
    EXPECT_NO_THROW(conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = 'x' WHERE IdCliente = 3")));

    // The transaction guard rolls back when its scope ends without confirmation.
    {
        TTransacao transacao(conexao);
        conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta"));
    }
    EXPECT_EQ(Contar(QStringLiteral("TbConta")), 1);
}

TEST_P(ConexaoTest, ErrosNormalizados)
{
    try {
        conexao.ExecutarSQL(QStringLiteral("DELETE TbCliente WHERE IdCliente = 1"));
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("DELETE statement conflicted with the REFERENCE constraint")))
            << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("FK_TbConta_TbCliente"))) << e.Mensagem().toStdString();
        EXPECT_FALSE(e.Detalhe().isEmpty());
    }
    try {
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
    conexao.ConexaoWillExecute.Conectar([&] { ++inicio; });
    conexao.ConexaoExecuteComplete.Conectar([&] { ++fim; });
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT IdUsuario FROM #TempTable")).toInt(), 5);
    EXPECT_THROW(conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente) VALUES (1)")), EErroBancoDados);
    EXPECT_GT(inicio, 0);
    EXPECT_EQ(inicio, fim) << "the busy cursor always comes back, also after a failure";
}

TEST_P(ConexaoTest, DatasetComParametrosEMestreDetalhe)
{
    TADODataSet clientes(nullptr, &conexao);
    clientes.SetCommandText(QStringLiteral("SELECT IdCliente, NomeCliente FROM TbCliente ORDER BY IdCliente"));
    clientes.Open();
    ASSERT_EQ(clientes.RecordCount(), 2);
    TDataSource fonte;
    fonte.SetDataSet(&clientes);

    TADODataSet contas(nullptr, &conexao);
    contas.SetCommandText(QStringLiteral("SELECT IdConta, IdCliente, Saldo FROM TbConta WHERE IdCliente = :IdCliente"));
    contas.SetMasterSource(&fonte);
    contas.Open();
    EXPECT_EQ(contas.RecordCount(), 1);
    EXPECT_EQ(contas.FieldByName(QStringLiteral("Saldo"))->AsMoney().Bruto(), 55000);
    clientes.Next();
    EXPECT_EQ(contas.RecordCount(), 0) << "the parameter follows the master row";
    contas.Append();
    EXPECT_EQ(contas.FieldByName(QStringLiteral("IdCliente"))->AsInteger(), 2) << "a new row takes the master key";
    contas.Cancel();
}

TEST_P(ConexaoTest, ProcedimentosRegistrados)
{
    RegistroProcedimentos::Registrar(
        {QStringLiteral("spTesteSomar"),
         {{QStringLiteral("@A"), TFieldType::ftInteger, TParameterDirection::pdInput, 0},
          {QStringLiteral("@B"), TFieldType::ftInteger, TParameterDirection::pdInput, 0},
          {QStringLiteral("@Soma"), TFieldType::ftInteger, TParameterDirection::pdOutput, 0}},
         [](TContextoProcedimento& ctx) {
             ctx.DefinirValor(QStringLiteral("@Soma"),
                              ctx.Valor(QStringLiteral("@A")).toInt() + ctx.Valor(QStringLiteral("@B")).toInt());
             ctx.Executar(QStringLiteral("INSERT INTO TbCliente (IdCliente, NomeCliente) VALUES (:A, 'proc')"));
             ctx.DefinirResultado(ctx.Executar(QStringLiteral("SELECT IdCliente FROM TbCliente ORDER BY IdCliente")));
         }});
    TADOStoredProc proc(nullptr, &conexao);
    proc.SetProcedureName(QStringLiteral("dbo.spTesteSomar"));
    proc.Refresh();
    proc.Parameters().ParamByName(QStringLiteral("@A"))->SetValue(7);
    proc.Parameters().ParamByName(QStringLiteral("@B"))->SetValue(5);
    proc.Open();
    EXPECT_EQ(proc.Parameters().ParamByName(QStringLiteral("@Soma"))->Value().toInt(), 12);
    EXPECT_EQ(proc.RecordCount(), 3) << "the rows the procedure returned";

    // Inside an outer unit a failing procedure undoes everything.
    conexao.IniciarTransacao();
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta"));
    proc.Close();
    EXPECT_THROW(proc.ExecProc(), EErroBancoDados) << "duplicate key 7";
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Contar(QStringLiteral("TbConta")), 1);

    TADOStoredProc desconhecido(nullptr, &conexao);
    desconhecido.SetProcedureName(QStringLiteral("spNaoExiste"));
    try {
        desconhecido.ExecProc();
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Could not find stored procedure 'spNaoExiste'."));
    }
}

TEST_P(ConexaoTest, ConectarBancoConfiguradoDecifraASenha)
{
    struct Fonte : IFonteConexao
    {
        TEntradaConexao entrada;
        TEntradaConexao EntradaAtual() const override { return entrada; }
    } fonte;
    fonte.entrada.IdConexao = 7;
    if (GetParam() == Motor::SQLite) {
        fonte.entrada.NomeServidor = QStringLiteral("(local)");
        fonte.entrada.BancoDados = banco->Arquivo();
        fonte.entrada.SenhaBD = CifrarSenha(QStringLiteral("x"), ChaveSenhaConexao(7), 1);
    } else {
        fonte.entrada.NomeServidor = qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
                                     + qEnvironmentVariable("KELVORA_TEST_PGPORT");
        fonte.entrada.BancoDados = qEnvironmentVariable("KELVORA_TEST_PGDATABASE");
        fonte.entrada.UsuarioBD = qEnvironmentVariable("KELVORA_TEST_PGUSER");
        const QString senha = qEnvironmentVariable("KELVORA_TEST_PGPASSWORD");
        fonte.entrada.SenhaBD = CifrarSenha(senha, ChaveSenhaConexao(7), static_cast<int>(senha.size()));
    }
    TDmConexao outra;
    outra.ConectarBancoConfigurado(fonte);
    EXPECT_TRUE(outra.Conectado());
    if (GetParam() == Motor::PostgreSQL) {
        QSqlQuery q(outra.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT current_setting('application_name')")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ADO_KelvoModulo (1.001.070)"));
    }
}

TEST_P(ConexaoTest, ConexaoPerdida)
{
    if (GetParam() == Motor::SQLite) {
        TDmConexao outra;
        EXPECT_THROW(outra.Conectar(QStringLiteral("(local)"), {}, {}, QStringLiteral("/nao/existe.db"), {}),
                     EErroBancoDados);
        return;
    }
    QSqlQuery propria(conexao.Database());
    ASSERT_TRUE(propria.exec(QStringLiteral("SELECT pg_backend_pid()")) && propria.next());
    const int pid = propria.value(0).toInt();
    propria.finish();
    QSqlQuery q(banco->db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    try {
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET NomeCliente = 'x'"));
        FAIL();
    } catch (const EErroBancoDados& e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("General network error."))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.ConexaoPerdida());
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ConexaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) { return NomeMotor(info.param); });
