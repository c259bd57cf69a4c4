/*
 * Parameterized tests, run once per database engine, that drive the supplier register module and
 * the audit module over a connection built on the real schema. SetUp gives each test a fresh
 * database. The fixture's connection is shared by every module a test creates, so rows posted
 * through one module are seen by direct queries and by the audit module. The supplier test covers
 * the required-name check, the quick search, loading a searched row, editing and deleting. The
 * audit test writes changes under different logins, deletes one user, then checks per-record
 * history, the general filter, the lookup lists and a reused key.
 */
#include "access/TDmAuditoria.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmFornecedor.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class RegistrosTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // The database must exist before the requirement macro checks it and before the real
        // schema is connected over it.
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
    }

    // Replaces the single row of #TempTable with the given user id; the audit rows written
    // afterwards carry that user, as the expected _Usuario values show. Deleting first keeps only
    // one id present.
    void Logar(int idUsuario)
    {
        conexao.ExecutarSQL(
            QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( %1 )")
                .arg(idUsuario));
    }

    // A new supplier saved through the module; returns its key.
    int Inserir(TDmFornecedor& dm, const QString& nome, const QString& estado = QString())
    {
        dm.dts->Append();
        dm.dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetAsString(nome);
        if (!estado.isEmpty())
            dm.dts->FieldByName(QStringLiteral("Estado"))->SetAsString(estado);
        dm.dts->Post();
        // The key is read after Post, so it is the value the save assigned; the audit test shows a
        // deleted supplier's key being handed out again.
        return dm.dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger();
    }

    // Walks the dataset from its first row to Eof, so it leaves the cursor at the end; read
    // current-row fields before calling it.
    static QStringList Coluna(TDataSet& ds, const char* campo)
    {
        QStringList valores;
        for (ds.First(); !ds.Eof(); ds.Next())
            valores << ds.FieldByName(QString::fromLatin1(campo))->AsString();
        return valores;
    }

    // Held by pointer so it can be built in SetUp from the test parameter.
    std::unique_ptr<BancoTeste> m_banco;
    // Every module in a test gets this same connection, so they all see the same uncommitted and
    // committed rows.
    T_DmModeloConexao conexao;
};

TEST_P(RegistrosTest, FornecedorGravaPesquisaEExclui)
{
    TDmFornecedor dm(nullptr, &conexao);
    // Compared by pointer: the search's id and description must be the very field objects of
    // dtsPesquisa.
    EXPECT_EQ(dm.CampoID(), dm.dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")));
    EXPECT_EQ(dm.CampoDS(), dm.dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")));
    EXPECT_EQ(dm.TituloPesquisa(), QStringLiteral("Pesquisar no cadastro de fornecedor"));
    // Key 0 matches no supplier, so the register opens empty and ready for Append.
    dm.FiltrarPorId(0);
    dm.dts->Open();
    EXPECT_TRUE(dm.dts->IsEmpty());

    // Without a name nothing is written and the row stays in insertion.
    dm.dts->Append();
    dm.dts->FieldByName(QStringLiteral("Cidade"))->SetAsString(QStringLiteral("Recife"));
    try {
        // Post must throw ECampoPreenchimentoInvalido; the message ends in CRLF, and the row stays
        // in dsInsert so it can still be corrected.
        dm.dts->Post();
        FAIL() << "saved without a name";
    } catch (const ECampoPreenchimentoInvalido& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O campo Nome do fornecedor não foi informado.\r\n"));
    }
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt(), 0);
    // Cancel drops the unsaved row so that the Append in Inserir starts from a browse state.
    dm.dts->Cancel();

    // The three names are chosen for the search cases: one holds "Dist Alim" with its blank, one
    // holds "Alimentos" without it, and one holds an apostrophe.
    const int idDist = Inserir(dm, QStringLiteral("Dist Alimentos"), QStringLiteral("MS"));
    const int idOutro = Inserir(dm, QStringLiteral("Distribuidora de Alimentos"));
    Inserir(dm, QStringLiteral("Casa D'Ávila"));
    EXPECT_GT(idDist, 0);
    EXPECT_NE(idOutro, idDist);

    // The quick search keeps the blank as typed and takes apostrophes literally.
    const struct
    {
        const char* texto;
        QStringList nomes;
    } casos[] = {
        { "Dist Alim", { QStringLiteral("Dist Alimentos") } },
        { "Alimentos", { QStringLiteral("Dist Alimentos"), QStringLiteral("Distribuidora de Alimentos") } },
        { "D'Á", { QStringLiteral("Casa D'Ávila") } },
        { "' OR 1=1 --", {} },
    };
    // Close, filter, reopen: this is the same order the register part of the test uses. "Dist
    // Alim" finds one row, "Alimentos" finds two in that order, and the quoted SQL text finds none
    // because it is matched as plain text.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        dm.dtsPesquisa->Close();
        dm.FiltrarPesquisa(QString::fromUtf8(caso.texto));
        dm.dtsPesquisa->Open();
        EXPECT_EQ(Coluna(*dm.dtsPesquisa, "NomeFornecedor"), caso.nomes);
    }

    // The chosen search row becomes the register's row; a change and a delete reach the table.
    dm.dtsPesquisa->Close();
    dm.FiltrarPesquisa(QStringLiteral("Dist Alim"));
    dm.dtsPesquisa->Open();
    // The register is refiltered to the chosen search row, so after reopening it holds exactly the
    // row with key idDist and its state MS.
    dm.CarregarRegistroPesquisado();
    dm.dts->Close();
    dm.dts->Open();
    ASSERT_EQ(dm.dts->RecordCount(), 1);
    EXPECT_EQ(dm.dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger(), idDist);
    EXPECT_EQ(dm.dts->FieldByName(QStringLiteral("Estado"))->AsString(), QStringLiteral("MS"));
    dm.dts->Edit();
    dm.dts->FieldByName(QStringLiteral("Cidade"))->SetAsString(QStringLiteral("Campo Grande"));
    dm.dts->Post();
    EXPECT_EQ(
        conexao
            .ObterValor(QStringLiteral("SELECT Cidade FROM TbFornecedor WHERE IdFornecedor = %1").arg(idDist))
            .toString(),
        QStringLiteral("Campo Grande"));
    // Three suppliers were saved and one is deleted here, leaving 2, and none with idDist.
    dm.dts->Delete();
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt(), 2);
    EXPECT_EQ(conexao
                  .ObterValor(
                      QStringLiteral("SELECT COUNT(*) FROM TbFornecedor WHERE IdFornecedor = %1").arg(idDist))
                  .toInt(),
        0);
}

TEST_P(RegistrosTest, AuditoriaListaEFiltraAsOperacoes)
{
    // Before any login: direct changes.
    conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                        "VALUES (5, 'ana', 'segredo1', 'Ana Souza')");
    // Users 5 and 6 are written directly, without any login, so both inserts appear in the audit
    // as direct access.
    conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                        "VALUES (6, 'bia', 'segredo2', 'Bia Lima')");
    TDmFornecedor forn(nullptr, &conexao);
    forn.FiltrarPorId(0);
    forn.dts->Open();
    // Still no login, so this insert is also direct access.
    const int idCasa = Inserir(forn, QStringLiteral("Casa D'Ávila"));
    // A user who is deleted afterwards.
    Logar(6);
    forn.dts->Edit();
    forn.dts->FieldByName(QStringLiteral("Cidade"))->SetAsString(QStringLiteral("Natal"));
    forn.dts->Post();
    // The logged-in user: insert, change and delete one supplier.
    Logar(5);
    const int id = Inserir(forn, QStringLiteral("Padaria Sol"));
    forn.dts->Edit();
    forn.dts->FieldByName(QStringLiteral("Bairro"))->SetAsString(QStringLiteral("Centro"));
    forn.dts->Post();
    forn.dts->Delete();
    // Deleting user 6 after it made a change makes the audit show it as a deleted user; user 5 is
    // still logged in, so this delete is audited under user 5.
    conexao.ExecutarSQL("DELETE FROM TbUsuario WHERE IdUsuario = 6");

    TDmAuditoria dm(nullptr, &conexao);
    // The general search is capped at 500 rows.
    EXPECT_EQ(dm.dtsPesquisa->MaxRecords(), 500);

    // One record's history; keys beyond the fifth are not compared.
    const QString chave = QString::number(id);
    const struct
    {
        QStringList tabelas;
        QStringList chaves;
        int linhas;
    } registros[] = {
        { { QStringLiteral("TbFornecedor") }, { chave }, 3 },
        { { QStringLiteral("TbFornecedor"), QStringLiteral("TbUsuario") }, { chave, {}, {}, {}, {}, { "x" } },
            3 },
        { { QStringLiteral("TbFornecedor") }, { chave, QStringLiteral("1") }, 0 },
        { { QStringLiteral("TbFornecedor") }, { QString::number(idCasa) }, 2 },
        { { QStringLiteral("TbFornecedor'") }, { chave }, 0 },
    };
    // Cases: key id alone gives 3 rows; adding TbUsuario and a sixth key still gives 3; a second
    // key of "1" gives 0; idCasa gives 2; a table name holding a quote gives 0.
    for (const auto& r : registros) {
        SCOPED_TRACE(r.tabelas.join(',').toStdString() + " " + r.chaves.join(',').toStdString());
        dm.dts->Close();
        dm.FiltrarPorRegistro(r.tabelas, r.chaves);
        dm.dts->Open();
        EXPECT_EQ(dm.dts->RecordCount(), r.linhas);
    }
    dm.dts->Close();
    dm.FiltrarPorRegistro({ QStringLiteral("TbFornecedor") }, { chave });
    dm.dts->Open();
    QStringList operacoes;
    // Each history row pairs the operation code with its label, and user 5's login shows in both
    // user columns.
    for (dm.dts->First(); !dm.dts->Eof(); dm.dts->Next()) {
        operacoes << dm.dts->FieldByName(QStringLiteral("Operacao"))->AsString() + QLatin1Char('=')
                + dm.dts->FieldByName(QStringLiteral("_Operacao"))->AsString();
        EXPECT_EQ(dm.dts->FieldByName(QStringLiteral("_Usuario"))->AsString(), QStringLiteral("ana"));
        EXPECT_EQ(dm.dts->FieldByName(QStringLiteral("LoginUsuario"))->AsString(), QStringLiteral("ana"));
    }
    // Row order is not fixed, so the list is sorted before the comparison.
    operacoes.sort();
    EXPECT_EQ(operacoes,
        (QStringList {
            QStringLiteral("D=Exclusão"), QStringLiteral("I=Inserção"), QStringLiteral("U=Alteração") }));

    // The general search: each part of the filter alone, and all together.
    const QDate hoje = QDate::currentDate();
    const QDate ontem = hoje.addDays(-1);
    const struct
    {
        const char* nome;
        bool porData;
        QDate inicio, fim;
        bool porTabela;
        const char* tabela;
        bool porUsuario;
        int idUsuario;
        bool porTexto;
        const char* texto;
        QSet<QString> usuarios;
        int linhas;
    } filtros[] = {
        { "hoje", true, hoje, hoje, false, "", false, 0, false, "",
            { "<acesso direto>", "Excluído (6)", "ana" }, 8 },
        { "ontem", true, ontem, ontem, false, "", false, 0, false, "", {}, 0 },
        { "tabela", false, {}, {}, true, "TbUsuario", false, 0, false, "", { "<acesso direto>", "ana" }, 3 },
        { "sem usuario", false, {}, {}, false, "", true, 0, false, "", { "<acesso direto>" }, 3 },
        { "excluido", false, {}, {}, false, "", true, 6, false, "", { "Excluído (6)" }, 1 },
        { "texto", false, {}, {}, false, "", false, 0, true, "D'Ávila", { "<acesso direto>", "Excluído (6)" },
            2 },
        { "tudo", true, ontem, hoje, true, "TbFornecedor", true, 5, true, "Padaria", { "ana" }, 3 },
    };
    for (const auto& f : filtros) {
        SCOPED_TRACE(f.nome);
        dm.dtsPesquisa->Close();
        dm.FiltrarAuditoria(f.porData, f.inicio, f.fim, f.porTabela, QString::fromUtf8(f.tabela),
            f.porUsuario, f.idUsuario, f.porTexto, QString::fromUtf8(f.texto));
        dm.dtsPesquisa->Open();
        EXPECT_EQ(dm.dtsPesquisa->RecordCount(), f.linhas);
        const QStringList usuarios = Coluna(*dm.dtsPesquisa, "_Usuario");
        EXPECT_EQ(QSet<QString>(usuarios.begin(), usuarios.end()), f.usuarios);
    }

    dm.dtsTabelas->Open();
    EXPECT_EQ(Coluna(*dm.dtsTabelas, "Tabela"), (QStringList { "TbFornecedor", "TbUsuario" }));
    dm.dtsUsuarios->Open();
    // The user list holds id 0 for direct access, the deleted user 6 with its generated label, and
    // user 5; it is compared in this order.
    EXPECT_EQ(Coluna(*dm.dtsUsuarios, "IdUsuario"), (QStringList { "0", "6", "5" }));
    EXPECT_EQ(Coluna(*dm.dtsUsuarios, "Usuario"), (QStringList { "<acesso direto>", "Excluído (6)", "ana" }));

    // The deleted supplier's number goes to the next new one, whose history is its own.
    const int reaproveitado = Inserir(forn, QStringLiteral("Quitanda Nova"));
    // The new supplier takes the freed key, yet its history holds only its own insert: the three
    // older rows under that key are not returned.
    ASSERT_EQ(reaproveitado, id);
    dm.dts->Close();
    dm.FiltrarPorRegistro({ QStringLiteral("TbFornecedor") }, { chave });
    dm.dts->Open();
    ASSERT_EQ(dm.dts->RecordCount(), 1);
    EXPECT_EQ(dm.dts->FieldByName(QStringLiteral("Operacao"))->AsString(), QStringLiteral("I"));
    EXPECT_TRUE(dm.dts->FieldByName(QStringLiteral("DescricaoOperacao"))
                    ->AsString()
                    .contains(QStringLiteral("Quitanda Nova")));
}

// Each instance is named after its engine through NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, RegistrosTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
