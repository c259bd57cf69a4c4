/*
 * Tests, on SQLite and PostgreSQL in turn, that the schema's audit trail records each insert,
 * update and delete with the stamped user, the key values, a readable description and a timestamp.
 * SetUp opens a test database for the engine parameter and connects the fixture's connection. Each
 * test then builds a schema, either the current one through AtualizadorEsquema or the step-1 one
 * statement by statement, before writing data. Logar stamps a user on the connection the way a
 * login does, and Trilha reads one table's trail back through VwAuditoriaDescricao, oldest first,
 * with column positions fixed by its SELECT list.
 */
#include "data/T_DmModeloConexao.h"
#include "data/sql/FuncoesSQLite.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

class AuditoriaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarNoBancoTeste(conexao, *m_banco);
    }

    void CriarEsquema()
    {
        QSqlDatabase db = conexao.Database();
        // Reloading the connection's schema after the update lets later statements on this
        // connection see the tables and views the update just created.
        AtualizadorEsquema::Atualizar(db, conexao.Motor());
        conexao.RecarregarEsquema();
    }

    // The schema as step 1 left it, before the audit trail existed.
    void CriarEsquemaPasso1()
    {
        using namespace EsquemaInterno;
        const TMotor motor = conexao.Motor();
        const bool sqlite = motor == TMotor::SQLite;
        // Statements go in a fixed order: engine-specific DDL from the step-1 model, then the
        // engine's extras, then seed data translated from the neutral dialect, then a version row
        // for step 1. That last row is what makes VersaoInstalada report 1 in the upgrade test.
        QStringList sql = sqlite ? GerarSQLite(ModeloPasso1()) : GerarPostgres(ModeloPasso1());
        sql += sqlite ? ExtrasPasso1SQLite() : ExtrasPasso1Postgres();
        for (const QString& s : DadosIniciaisPasso1())
            sql << TraduzirNeutro(s, motor);
        sql << TraduzirNeutro(QStringLiteral("INSERT INTO \"TbVersaoEsquema\" (\"Passo\", \"Descricao\") "
                                             "VALUES (1, 'Criação do esquema da geração 1001')"),
            motor);
        QSqlQuery q(conexao.Database());
        // An ASSERT inside a void helper returns only from this helper, so a failing statement
        // stops the setup and reports the SQL together with the driver error.
        for (const QString& s : sql)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << "\n" << q.lastError().text().toStdString();
        conexao.RecarregarEsquema();
    }

    // Deleting first leaves exactly one user id in #TempTable, even when a test calls Logar more
    // than once.
    void Logar(int idUsuario)
    {
        // As the login stamps the user on its connection.
        conexao.ExecutarSQL(
            QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( %1 )")
                .arg(idUsuario));
    }

    // Each row becomes a list of column values in select order. finish() releases the result of
    // the query owned by the connection, so the next Executar can reuse it.
    QList<QVariantList> Linhas(const QString& sql)
    {
        QList<QVariantList> linhas;
        QSqlQuery& q = conexao.Executar(sql, nullptr);
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i);
            linhas << l;
        }
        q.finish();
        return linhas;
    }

    // The trail of one table, oldest first.
    QList<QVariantList> Trilha(const QString& tabela)
    {
        // Row positions 0 to 8 are Operacao, IdUsuario, Login, ValorChave1 to ValorChave3,
        // DescricaoOperacao, ChaveDescricao and DataHora, and the tests index by these. The table
        // name is pasted into the SQL text, so only literal names are passed.
        return Linhas(QStringLiteral("SELECT Operacao, IdUsuario, Login, ValorChave1, ValorChave2, "
                                     "ValorChave3, DescricaoOperacao, ChaveDescricao, DataHora "
                                     "FROM VwAuditoriaDescricao WHERE Tabela = '%1' ORDER BY IdLog")
                          .arg(tabela));
    }

    // m_banco is declared before conexao, so conexao is destroyed first, while the test database
    // it uses still exists.
    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
};

TEST_P(AuditoriaTest, AlteracoesDoUsuarioLogadoFicamNaTrilha)
{
    CriarEsquema();
    conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                        "VALUES (5, 'ana', 'segredo1', 'Ana Souza')");
    Logar(5);
    conexao.ExecutarSQL("INSERT INTO TbFornecedor (IdFornecedor, NomeFornecedor, Bairro) "
                        "VALUES (1, 'Padaria Sol', 'Centro')");
    conexao.ExecutarSQL("UPDATE TbFornecedor SET NomeFornecedor = 'Padaria Lua', Bairro = 'Norte', "
                        "Cidade = 'Recife' WHERE IdFornecedor = 1");
    conexao.ExecutarSQL("DELETE FROM TbFornecedor WHERE IdFornecedor = 1");

    // One row each for the insert, the update and the delete. ChaveDescricao holds the name as it
    // stood at that moment, which is why both the update and the delete show the new name.
    const QList<QVariantList> l = Trilha(QStringLiteral("TbFornecedor"));
    ASSERT_EQ(l.size(), 3);
    const char* operacoes[] = { "I", "U", "D" };
    const char* nomes[] = { "Padaria Sol", "Padaria Lua", "Padaria Lua" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(operacoes[i]);
        EXPECT_EQ(l[i][0].toString(), operacoes[i]);
        EXPECT_EQ(l[i][1].toInt(), 5);
        EXPECT_EQ(l[i][2].toString(), "ana");
        EXPECT_EQ(l[i][3].toString(), "1");
        EXPECT_TRUE(l[i][4].isNull());
        EXPECT_EQ(l[i][7].toString(), nomes[i]);
        EXPECT_FALSE(l[i][8].isNull());
    }
    // Only the changed columns, in the table's order; empty columns stay out of the listings.
    EXPECT_EQ(l[1][6].toString(),
        "NomeFornecedor: Padaria Sol -> Padaria Lua; Bairro: Centro -> Norte; "
        "Cidade:  -> Recife");
    // The insert lists only the columns that have values, so Cidade, which is still empty, is
    // absent.
    EXPECT_EQ(l[0][6].toString(), "IdFornecedor: 1; NomeFornecedor: Padaria Sol; Bairro: Centro");
    EXPECT_EQ(
        l[2][6].toString(), "IdFornecedor: 1; NomeFornecedor: Padaria Lua; Bairro: Norte; Cidade: Recife");

    // Composite keys fill the key values in order; a table without a name column is described
    // by its key. Passwords never reach the trail.
    conexao.ExecutarSQL("INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (3, 'Caixas')");
    conexao.ExecutarSQL("INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (5, 3)");
    // TbUsuario's trail has two rows: the user's own insert, made before Logar, and this password
    // change, which shows only "(alterada)".
    conexao.ExecutarSQL("UPDATE TbUsuario SET Senha = 'segredo2' WHERE IdUsuario = 5");
    const QList<QVariantList> g = Trilha(QStringLiteral("TbUsuarioGrupo"));
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0][3].toString(), "5");
    EXPECT_EQ(g[0][4].toString(), "3");
    EXPECT_TRUE(g[0][5].isNull());
    EXPECT_EQ(g[0][7].toString(), "TbUsuarioGrupo: 5, 3");
    const QList<QVariantList> u = Trilha(QStringLiteral("TbUsuario"));
    ASSERT_EQ(u.size(), 2);
    EXPECT_EQ(u[1][6].toString(), "Senha: (alterada)");
    EXPECT_FALSE(u[0][6].toString().contains("segredo"));
    EXPECT_EQ(u[0][7].toString(), "Ana Souza");
}

TEST_P(AuditoriaTest, AlteracaoSemUsuarioLogadoFicaSemUsuario)
{
    CriarEsquema();
    // The client's connection before any login.
    conexao.ExecutarSQL("INSERT INTO TbFornecedor (IdFornecedor, NomeFornecedor) VALUES (1, 'Padaria Sol')");
    // A direct access: a connection that never created the user table.
    QSqlDatabase direta = m_banco->db();
    if (GetParam() == Motor::SQLite)
        RegistrarFuncoesSQLite(direta);
    QSqlQuery q(direta);
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE %1 SET %2 = 'Padaria Lua'")
                           .arg(m_banco->Nome("TbFornecedor"), m_banco->Nome("NomeFornecedor"))))
        << q.lastError().text().toStdString();

    const QList<QVariantList> l = Trilha(QStringLiteral("TbFornecedor"));
    ASSERT_EQ(l.size(), 2);
    for (const QVariantList& linha : l) {
        // Neither row has a user: the insert ran before any Logar, and the update ran on a
        // connection that never created #TempTable.
        EXPECT_TRUE(linha[1].isNull());
        EXPECT_TRUE(linha[2].isNull());
    }
    EXPECT_EQ(l[1][6].toString(), "NomeFornecedor: Padaria Sol -> Padaria Lua");
}

TEST_P(AuditoriaTest, BancoNoPasso1PassaAAuditarDepoisDeAtualizado)
{
    CriarEsquemaPasso1();
    QSqlDatabase db = conexao.Database();
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(db, conexao.Motor()), 1);
    conexao.ExecutarSQL("INSERT INTO TbFornecedor (IdFornecedor, NomeFornecedor) VALUES (1, 'Padaria Sol')");
    // At step 1 this insert leaves no trail row, which is why the upgraded trail below holds
    // exactly one entry.
    EXPECT_EQ(conexao.ObterValor("SELECT COUNT(*) FROM TbLog").toInt(), 0);

    // Running the updater again on the step-1 database brings it to UltimoPasso in place, keeping
    // the existing supplier row.
    CriarEsquema();
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(db, conexao.Motor()), AtualizadorEsquema::UltimoPasso());
    Logar(7);
    conexao.ExecutarSQL("UPDATE TbFornecedor SET Telefone = '3333-0000' WHERE IdFornecedor = 1");

    const QList<QVariantList> l = Trilha(QStringLiteral("TbFornecedor"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0][0].toString(), "U");
    EXPECT_EQ(l[0][1].toInt(), 7);
    EXPECT_EQ(l[0][6].toString(), "Telefone:  -> 3333-0000");
}

// Each test runs once per engine, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, AuditoriaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
