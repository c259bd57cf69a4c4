/*
 * Tests the canteen register modules (canteens, registers, register users, receipt types, rotating
 * cards, stock adjustment types) once per database engine, against rows seeded in SetUp. Every
 * module is built on the fixture's connection, so all of them see the same users, canteens,
 * registers, openings and cards. The user-scoped filters read the operator from the global
 * DmControleAcesso2. SetUp points that global at the fixture's object, and Operador changes that
 * object's user and supervisor right between cases. A filter is always set before its dataset is
 * opened, and Coluna then reads one column of the open dataset in the order the module returns
 * rows.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/EErroBancoDados.h"
#include "registers/TDmCaixa.h"
#include "registers/TDmCaixaTipoRecebimento.h"
#include "registers/TDmCaixaUsuario.h"
#include "registers/TDmCantina.h"
#include "registers/TDmCartaoRotativo.h"
#include "registers/TDmCliente.h"
#include "registers/TDmTipoAjusteEstoque.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"

#include <functional>
#include <gtest/gtest.h>

// The canteen tables' modules on a small school: the lists the counter, cash and stock
// windows ask of them, the master-detail chain of the tables window, and deletes refused
// while other rows use the record.

namespace {

// Each test builds its own BancoTeste and seed, so one test's writes and deletes never reach
// another.
class TabelasCantinaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        // The user-scoped filters and computed fields read the operator through this global, so it
        // must point at the fixture's object before any module runs.
        DmControleAcesso2 = &acesso;
        // Seed: Ana and Bia are active and Caio is not. Central and Anexo are active and Fechada
        // is not. Ana is linked to all three canteens, Bia only to Anexo, and Caio to none.
        // Registers 1 and 2 belong to Central, 3 (inactive) and 4 to Anexo. CAR is an inactive
        // receipt type, and no insert here creates CHP, CHQ or DIN, which the tests expect to
        // exist. Cards 0 and 30 have accounts, and card 0's account has consumption in Central and
        // in Fechada.
        for (const char* sql :
            {
                "INSERT INTO TbUsuario ( IdUsuario, Login, NomeUsuario, StAtivo ) VALUES "
                "( 1, 'ana', 'Ana', 1 ), ( 2, 'bia', 'Bia', 1 ), ( 3, 'caio', 'Caio', 0 )",
                "INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) VALUES "
                "( 1, 'Central', 1 ), ( 2, 'Anexo', 1 ), ( 3, 'Fechada', 0 )",
                "INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) VALUES "
                "( 1, 1 ), ( 1, 2 ), ( 1, 3 ), ( 2, 2 )",
                "INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) VALUES "
                "( 1, 1, 'Caixa 1', 1 ), ( 2, 1, 'Caixa 2', 1 ), ( 3, 2, 'Caixa velho', 0 ), "
                "( 4, 2, 'Caixa anexo', 1 )",
                "INSERT INTO TbCaixaUsuario ( IdCaixa, IdUsuario ) VALUES ( 1, 1 ), ( 3, 1 ), ( 4, 2 )",
                // Register 1 was closed by Ana and is open again by Bia; Ana keeps register 2
                // open; register 4 is closed; register 3 was never opened.
                "INSERT INTO TbCaixaAbertura ( IdCaixa, DataHoraAbertura, IdUsuarioAbertura, "
                "DataHoraFechamento ) VALUES ( 1, '2024-03-01 08:00:00', 1, '2024-03-01 17:00:00' )",
                "INSERT INTO TbCaixaAbertura ( IdCaixa, DataHoraAbertura, IdUsuarioAbertura ) "
                "VALUES ( 1, '2024-03-02 08:00:00', 2 )",
                "INSERT INTO TbCaixaAbertura ( IdCaixa, DataHoraAbertura, IdUsuarioAbertura ) "
                "VALUES ( 2, '2024-03-02 07:30:00', 1 )",
                "INSERT INTO TbCaixaAbertura ( IdCaixa, DataHoraAbertura, IdUsuarioAbertura, "
                "DataHoraFechamento ) VALUES ( 4, '2024-03-01 08:00:00', 1, '2024-03-01 18:15:30' )",
                "INSERT INTO TbCaixaTipoRecebimento ( CdTipoRecebimento, NomeTipoRecebimento, StAtivo ) "
                "VALUES ( 'CAR', 'Cartão', 0 )",
                "INSERT INTO TbCartaoRotativo ( NumeroCartaoRotativo ) VALUES ( 0 ), ( 25 ), ( 30 ), ( 250 )",
                "INSERT INTO TbConta ( NumeroCartaoRotativo, SaldoAtual ) VALUES ( 0, 0 ), ( 30, 7.5 )",
                // Consumption in the central canteen and in the closed one.
                "INSERT INTO TbLancamentoConsumo ( IdConta, IdCantina ) SELECT IdConta, 1 FROM TbConta "
                "WHERE NumeroCartaoRotativo = 0",
                "INSERT INTO TbLancamentoConsumo ( IdConta, IdCantina ) SELECT IdConta, 3 FROM TbConta "
                "WHERE NumeroCartaoRotativo = 0",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
    }

    // Replaces the whole permission list with one CaixaSupervisor right, so each call drops the
    // rights set by the previous one. 0 means no supervisor right, and the list test gives 1 and 2
    // to operators who then see every active register.
    void Operador(int IdUsuario, int DireitoSupervisor = 0)
    {
        acesso.Operador.IdUsuario = IdUsuario;
        acesso.Operador.Permissoes = { { Funcionalidade::CaixaSupervisor, DireitoSupervisor } };
    }

    // Reads every row as text, so numeric keys compare as strings such as "25". It leaves the
    // cursor at Eof, so callers that need a current record afterwards, as the master-detail test
    // does, must call First again.
    static QStringList Coluna(TDataSet& ds, const QString& campo)
    {
        QStringList valores;
        for (ds.First(); !ds.Eof(); ds.Next())
            valores << ds.FieldByName(campo)->AsString();
        return valores;
    }
    // The table name is concatenated into the SQL unquoted; it is only given fixed table names
    // here.
    int Contar(const QString& tabela)
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }

    // Declared first so it is destroyed last, after the connection that uses its database.
    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
};

} // namespace

// Each case sets a filter on a closed dataset, opens it, compares one column, and closes it again,
// so the next filter on the same module starts from a closed dataset.
TEST_P(TabelasCantinaTest, ListasFiltradas)
{
    TDmCantina cantina(nullptr, &conexao);
    TDmCaixa caixa(nullptr, &conexao);
    TDmCaixaTipoRecebimento tipo(nullptr, &conexao);
    TDmCartaoRotativo cartao(nullptr, &conexao);
    const QString nomeCantina = QStringLiteral("NomeCantina");
    const QString nomeCaixa = QStringLiteral("NomeCaixa");
    const QString codigo = QStringLiteral("CdTipoRecebimento");
    const QString numero = QStringLiteral("NumeroCartaoRotativo");
    // One case: the action that sets the filter, the dataset it fills, the column to read and the
    // rows expected, in the module's own order.
    struct Caso
    {
        const char* nome;
        // Some actions set the operator first with the comma operator, because the user filters
        // read it when they run.
        std::function<void()> filtrar;
        // Either dts or dtsPesquisa; the card search fills its own dataset and leaves dts alone.
        TDataSet* dataset;
        QString campo;
        QStringList esperados;
    };
    // Traced from the seed: the transfer destinations from canteen 1 leave out the source itself
    // and the inactive Fechada. Ana's canteens include Fechada, so the user filter does not drop
    // inactive canteens. Ana is linked to registers 1 and 3, but 3 is inactive, so she gets only
    // Caixa 1. Caio has no links, so only a supervisor right shows him registers 1, 2 and 4.
    // Register 4's opening is closed, so no one has it open. "%" leaves out card 0, and "25" does
    // not match 250.
    const Caso casos[] = {
        { "cantinas ativas", [&] { cantina.FiltrarAtivas(); }, cantina.dts, nomeCantina,
            { "Central", "Anexo" } },
        { "cantina por id", [&] { cantina.FiltrarPorId(2); }, cantina.dts, nomeCantina, { "Anexo" } },
        { "destinos de transferência", [&] { cantina.FiltrarDestinosTransferencia(1); }, cantina.dts,
            nomeCantina, { "Anexo" } },
        { "cantinas de Ana, ativas ou não", [&] { Operador(1), cantina.FiltrarDoUsuario(); }, cantina.dts,
            nomeCantina, { "Central", "Anexo", "Fechada" } },
        { "cantinas de Bia", [&] { Operador(2), cantina.FiltrarDoUsuario(); }, cantina.dts, nomeCantina,
            { "Anexo" } },
        { "cantinas de Caio", [&] { Operador(3), cantina.FiltrarDoUsuario(); }, cantina.dts, nomeCantina,
            {} },
        // Fechada has consumption but is inactive; Anexo is active without consumption.
        { "com consumo, Ana", [&] { Operador(1), cantina.FiltrarComConsumoDoUsuario(); }, cantina.dts,
            nomeCantina, { "Central" } },
        { "com consumo, Bia", [&] { Operador(2), cantina.FiltrarComConsumoDoUsuario(); }, cantina.dts,
            nomeCantina, {} },
        { "caixas de Ana", [&] { Operador(1), caixa.FiltrarDisponiveisUsuario(); }, caixa.dts, nomeCaixa,
            { "Caixa 1" } },
        { "caixas de Bia", [&] { Operador(2), caixa.FiltrarDisponiveisUsuario(); }, caixa.dts, nomeCaixa,
            { "Caixa anexo" } },
        { "caixas de Caio", [&] { Operador(3), caixa.FiltrarDisponiveisUsuario(); }, caixa.dts, nomeCaixa,
            {} },
        { "supervisor de leitura vê todos os ativos",
            [&] { Operador(3, 1), caixa.FiltrarDisponiveisUsuario(); }, caixa.dts, nomeCaixa,
            { "Caixa 1", "Caixa 2", "Caixa anexo" } },
        { "supervisor", [&] { Operador(2, 2), caixa.FiltrarDisponiveisUsuario(); }, caixa.dts, nomeCaixa,
            { "Caixa 1", "Caixa 2", "Caixa anexo" } },
        // The latest opening of register 1 is Bia's; Ana's earlier one no longer counts.
        { "abertos por Ana", [&] { caixa.FiltrarAbertosPorUsuario(1); }, caixa.dts, nomeCaixa,
            { "Caixa 2" } },
        { "abertos por Bia", [&] { caixa.FiltrarAbertosPorUsuario(2); }, caixa.dts, nomeCaixa,
            { "Caixa 1" } },
        { "abertos por Caio", [&] { caixa.FiltrarAbertosPorUsuario(3); }, caixa.dts, nomeCaixa, {} },
        { "tipos ativos", [&] { tipo.FiltrarAtivos(); }, tipo.dts, codigo, { "CHP", "CHQ", "DIN" } },
        { "tipos ativos exceto dinheiro", [&] { tipo.FiltrarAtivosExceto(QStringLiteral("DIN")); }, tipo.dts,
            codigo, { "CHP", "CHQ" } },
        { "cartão zero", [&] { cartao.FiltrarCartaoZero(); }, cartao.dts, numero, { "0" } },
        { "cartão por número", [&] { cartao.FiltrarPorNumero(25); }, cartao.dts, numero, { "25" } },
        { "cartão inexistente", [&] { cartao.FiltrarPorNumero(26); }, cartao.dts, numero, {} },
        { "pesquisa %", [&] { cartao.FiltrarPesquisa(QStringLiteral("%")); }, cartao.dtsPesquisa, numero,
            { "25", "30", "250" } },
        { "pesquisa 25", [&] { cartao.FiltrarPesquisa(QStringLiteral("25")); }, cartao.dtsPesquisa, numero,
            { "25" } },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.filtrar();
        caso.dataset->Open();
        QStringList esperados;
        for (const QString& e : caso.esperados)
            esperados << e;
        EXPECT_EQ(Coluna(*caso.dataset, caso.campo), esperados);
        // Closing here matters: the next case changes the filter, and that filter only takes
        // effect when the dataset is opened again.
        caso.dataset->Close();
    }
}

// Checks the computed fields of registers and cards that the cash and counter windows show.
TEST_P(TabelasCantinaTest, SituacaoDoCaixaEDoCartao)
{
    TDmCaixa caixa(nullptr, &conexao);
    caixa.dts->Open();
    // Register 1 was closed on the 1st and opened again on the 2nd, so only its latest opening
    // decides "(Caixa aberto)". Register 4's only opening was closed, so it shows that time as
    // dd/MM/yyyy hh:mm:ss. Register 3 was never opened, so its closing text is empty.
    const struct
    {
        const char* caixa;
        const char* fechamento;
        int aberto;
        const char* ativo;
    } caixas[] = {
        { "Caixa 1", "(Caixa aberto)", 1, "Sim" },
        { "Caixa anexo", "01/03/2024 18:15:30", 0, "Sim" },
        { "Caixa velho", "", 0, "Não" },
    };
    for (const auto& c : caixas) {
        SCOPED_TRACE(c.caixa);
        ASSERT_TRUE(caixa.dts->Locate(QStringLiteral("NomeCaixa"), QString::fromUtf8(c.caixa)));
        EXPECT_EQ(caixa.dts->FieldByName(QStringLiteral("_DataHoraFechamento"))->AsString(),
            QString::fromUtf8(c.fechamento));
        EXPECT_EQ(caixa.dts->FieldByName(QStringLiteral("StCaixaAberto"))->AsInteger(), c.aberto);
        EXPECT_EQ(caixa.dts->FieldByName(QStringLiteral("_StAtivo"))->AsString(), QString::fromUtf8(c.ativo));
    }

    // A card linked to a client shows the client; a free card with money is a visitor's.
    TDmCliente cliente(nullptr, &conexao);
    // The client row needs an existing client type, and the seed has none.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                                       "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) VALUES "
                                       "( 1, 'Aluno', 0, 15 )"));
    cliente.FiltrarPorId(0);
    cliente.dts->Open();
    cliente.dts->Append();
    cliente.dts->FieldByName(QStringLiteral("NomeCliente"))->SetAsString(QStringLiteral("Davi Souza"));
    cliente.dts->FieldByName(QStringLiteral("IdClienteTipo"))->SetValue(1);
    cliente.dts->Post();
    // IdCliente is read only after Post, once the new row has its key; the module then links card
    // 25 to that client.
    cliente.AssociarCartaoRotativo(cliente.dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger(), 25);
    TDmCartaoRotativo cartao(nullptr, &conexao);
    cartao.dts->Open();
    // Card 25 now has a client. Card 30 has no client but has an account with 7.50, so it counts
    // as a visitor's. Card 250 has neither, so it is only "not linked".
    const struct
    {
        int numero;
        bool vinculado, naoVinculado, visitante;
    } cartoes[] = { { 25, true, false, false }, { 30, false, false, true }, { 250, false, true, false } };
    for (const auto& c : cartoes) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(cartao.dts->Locate(QStringLiteral("NumeroCartaoRotativo"), c.numero));
        EXPECT_EQ(cartao.dts->FieldByName(QStringLiteral("StClienteVinculado"))->AsBoolean(), c.vinculado);
        EXPECT_EQ(
            cartao.dts->FieldByName(QStringLiteral("StClienteNaoVinculado"))->AsBoolean(), c.naoVinculado);
        EXPECT_EQ(cartao.dts->FieldByName(QStringLiteral("StClienteVisitante"))->AsBoolean(), c.visitante);
    }
    ASSERT_TRUE(cartao.dts->Locate(QStringLiteral("NumeroCartaoRotativo"), 25));
    EXPECT_EQ(cartao.dts->FieldByName(QStringLiteral("NomeCartaoRotativoAmigavel"))->AsString(),
        QStringLiteral("Davi Souza"));
    ASSERT_TRUE(cartao.dts->Locate(QStringLiteral("NumeroCartaoRotativo"), 30));
    EXPECT_EQ(cartao.dts->FieldByName(QStringLiteral("SaldoAtual"))->AsMoney(), Money::DeDouble(7.5));
}

// Every input here must be refused with EKelvora before the search dataset opens: letters, SQL
// text, a sign, an empty string, a number with "%" after it (although "%" alone is accepted) and
// an eleven-digit number.
TEST_P(TabelasCantinaTest, PesquisaDeCartaoSoAceitaNumeros)
{
    TDmCartaoRotativo cartao(nullptr, &conexao);
    for (const char* texto : { "abc", "25 OR 1=1", "-1", "", "1%", "99999999999" }) {
        SCOPED_TRACE(texto);
        EXPECT_THROW(cartao.FiltrarPesquisa(QString::fromUtf8(texto)), EKelvora);
        EXPECT_FALSE(cartao.dtsPesquisa->Active());
    }
    // The refused searches changed nothing: the four seeded cards remain.
    EXPECT_EQ(Contar(QStringLiteral("TbCartaoRotativo")), 4);
}

// The registers follow the current canteen through fonteCantina, and the register users follow the
// current register through fonteCaixa. The masters are opened before their details.
TEST_P(TabelasCantinaTest, CaixasSeguemACantinaEUsuariosSeguemOCaixa)
{
    TDmCantina cantina(nullptr, &conexao);
    TDmCaixa caixa(nullptr, &conexao);
    TDmCaixaUsuario usuario(nullptr, &conexao);
    TDataSource fonteCantina;
    fonteCantina.SetDataSet(cantina.dts);
    TDataSource fonteCaixa;
    fonteCaixa.SetDataSet(caixa.dts);
    caixa.VincularACantina(&fonteCantina);
    usuario.VincularACaixa(&fonteCaixa);
    cantina.dts->Open();
    caixa.dts->Open();
    usuario.dts->Open();
    // Central's registers. After Coluna the cursor is at Eof, so First moves back to register 1,
    // whose only linked user is Ana.
    EXPECT_EQ(Coluna(*caixa.dts, QStringLiteral("NomeCaixa")), QStringList({ "Caixa 1", "Caixa 2" }));
    caixa.dts->First();
    EXPECT_EQ(Coluna(*usuario.dts, QStringLiteral("Login")), QStringList({ "ana" }));

    // Moving the master is enough to refill both details, without reopening them.
    ASSERT_TRUE(cantina.dts->Locate(QStringLiteral("IdCantina"), 2));
    // Listed by name, not by id: Caixa anexo (4) comes before Caixa velho (3). So First selects
    // register 4, whose user is Bia.
    EXPECT_EQ(Coluna(*caixa.dts, QStringLiteral("NomeCaixa")), QStringList({ "Caixa anexo", "Caixa velho" }));
    caixa.dts->First();
    EXPECT_EQ(Coluna(*usuario.dts, QStringLiteral("Login")), QStringList({ "bia" }));

    // New rows take the current canteen and register; after saving, the register list comes
    // back on the new register.
    caixa.dts->Append();
    caixa.dts->FieldByName(QStringLiteral("NomeCaixa"))->SetAsString(QStringLiteral("Caixa novo"));
    caixa.dts->FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(true);
    caixa.dts->Post();
    const int novo = caixa.dts->FieldByName(QStringLiteral("IdCaixa"))->AsInteger();
    EXPECT_EQ(novo, 5);
    EXPECT_EQ(caixa.dts->FieldByName(QStringLiteral("NomeCaixa"))->AsString(), QStringLiteral("Caixa novo"));
    EXPECT_EQ(
        conexao.ObterValor(QStringLiteral("SELECT IdCantina FROM TbCaixa WHERE IdCaixa = 5")).toInt(), 2);
    // The user detail now follows register 5, which has no users yet.
    EXPECT_TRUE(usuario.dts->IsEmpty());
    usuario.dts->Append();
    // Only the user is set; IdCaixa 5 comes from the register master.
    usuario.dts->FieldByName(QStringLiteral("IdUsuario"))->SetValue(3);
    usuario.dts->Post();
    EXPECT_EQ(
        conexao.ObterValor(QStringLiteral("SELECT IdUsuario FROM TbCaixaUsuario WHERE IdCaixa = 5")).toInt(),
        3);
    // Refreshes the joined fields: Caio is inactive, so _StAtivo is "Não", and register 5 belongs
    // to Anexo.
    usuario.Atualizar();
    EXPECT_EQ(usuario.dts->FieldByName(QStringLiteral("_StAtivo"))->AsString(), QStringLiteral("Não"));
    EXPECT_EQ(usuario.dts->FieldByName(QStringLiteral("NomeCantina"))->AsString(), QStringLiteral("Anexo"));
}

// Deleting a record that other rows still reference must fail with the engine's constraint error,
// keep the row in the table and keep the dataset on it.
TEST_P(TabelasCantinaTest, ExclusaoDeRegistroEmUsoERecusada)
{
    // One reference per case, so that both engines name the same constraint.
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbUsuarioCantina WHERE IdCantina = 2"));
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbCaixaUsuario WHERE IdCaixa = 4"));
    // The latest opening is register 4's closed one. The movement and a CHQ receipt give the CHQ
    // type a reference. Card 30 is already referenced by its account.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCaixaMovimentacao ( IdCaixaAbertura ) SELECT "
                                       "MAX(IdCaixaAbertura) FROM TbCaixaAbertura"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCaixaLancamento ( IdCaixaMovimentacao, CdCaixaTipoLancamento, "
                       "CdTipoRecebimento, Valor ) "
                       "SELECT MAX(IdCaixaMovimentacao), 'REC', 'CHQ', 10 FROM TbCaixaMovimentacao"));
    TDmCantina cantina(nullptr, &conexao);
    TDmCaixa caixa(nullptr, &conexao);
    TDmCaixaTipoRecebimento tipo(nullptr, &conexao);
    TDmCartaoRotativo cartao(nullptr, &conexao);
    struct Caso
    {
        const char* nome;
        T_DmModeloDataset* modulo;
        QString campo;
        QVariant chave;
        QString tabela;
        QString restricao;
    };
    const Caso casos[] = {
        { "cantina com caixas", &cantina, "IdCantina", 2, "TbCantina", "FK_TbCaixa_TbCantina" },
        { "caixa com aberturas", &caixa, "IdCaixa", 4, "TbCaixa", "FK_TbCaixaAbertura_TbCaixa" },
        { "tipo com lançamentos", &tipo, "CdTipoRecebimento", "CHQ", "TbCaixaTipoRecebimento",
            "FK_TbCaixaLancamento_TbCaixaTipoRecebimento" },
        { "cartão com conta", &cartao, "NumeroCartaoRotativo", 30, "TbCartaoRotativo",
            "FK_TbConta_TbCartaoRotativo" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int antes = Contar(caso.tabela);
        caso.modulo->dts->Open();
        ASSERT_TRUE(caso.modulo->dts->Locate(caso.campo, caso.chave));
        try {
            caso.modulo->dts->Delete();
            ADD_FAILURE() << "deleted";
        } catch (const EKelvora& e) {
            // Both engines are expected to surface the same wording followed by the constraint's
            // name.
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("DELETE statement conflicted with the REFERENCE "
                                                             "constraint \"")
                + caso.restricao))
                << e.Mensagem().toStdString();
        }
        // The failed delete must not remove the row from the table.
        EXPECT_EQ(Contar(caso.tabela), antes);
        // The dataset must still hold the record, not drop it locally after the server refused.
        EXPECT_TRUE(caso.modulo->dts->Locate(caso.campo, caso.chave));
    }
    // Unused rows go.
    ASSERT_TRUE(cantina.dts->Locate(QStringLiteral("IdCantina"), 3));
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbLancamentoConsumo WHERE IdCantina = 3"));
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbUsuarioCantina WHERE IdCantina = 3"));
    cantina.dts->Delete();
    EXPECT_EQ(Contar(QStringLiteral("TbCantina")), 2);
}

// Required fields are checked by the module at Post. The error lists every missing field, one per
// line ending in \r\n, and the insert is cancelled until the fields are filled in.
TEST_P(TabelasCantinaTest, TiposGravadosPeloModulo)
{
    TDmTipoAjusteEstoque ajuste(nullptr, &conexao);
    ajuste.dts->Open();
    ajuste.dts->Append();
    try {
        ajuste.dts->Post();
        ADD_FAILURE() << "saved without a description";
    } catch (const ECampoPreenchimentoInvalido& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O campo Descrição não foi informado.\r\n"));
    }
    ajuste.dts->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Quebra"));
    ajuste.dts->Post();
    // The adjustment table starts empty in this test, so the first saved type gets id 1.
    EXPECT_EQ(ajuste.dts->FieldByName(QStringLiteral("IdTipoAjusteEstoque"))->AsInteger(), 1);
    // The lowercase "que" finds "Quebra", so this search ignores case.
    ajuste.FiltrarPesquisa(QStringLiteral("que"));
    ajuste.dtsPesquisa->Open();
    EXPECT_EQ(Coluna(*ajuste.dtsPesquisa, QStringLiteral("Descricao")), QStringList({ "Quebra" }));
    EXPECT_TRUE(ajuste.ListarSemFiltro());

    TDmCaixaTipoRecebimento tipo(nullptr, &conexao);
    tipo.dts->Open();
    tipo.dts->Append();
    tipo.dts->FieldByName(QStringLiteral("NomeTipoRecebimento"))->SetAsString(QStringLiteral("Pix"));
    try {
        tipo.dts->Post();
        ADD_FAILURE() << "saved without a code";
    } catch (const ECampoPreenchimentoInvalido& e) {
        // Both missing fields are reported together, in this order.
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("O campo Código não foi informado.\r\nO campo Ativo não foi informado.\r\n"));
    }
    tipo.dts->FieldByName(QStringLiteral("CdTipoRecebimento"))->SetAsString(QStringLiteral("PIX"));
    tipo.dts->FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(true);
    tipo.dts->Post();
    // Changing the key of a saved row updates that row in place, and its name stays Pix.
    tipo.dts->Edit();
    tipo.dts->FieldByName(QStringLiteral("CdTipoRecebimento"))->SetAsString(QStringLiteral("PX"));
    tipo.dts->Post();
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT NomeTipoRecebimento FROM TbCaixaTipoRecebimento "
                                             "WHERE CdTipoRecebimento = 'PX'"))
                  .toString(),
        QStringLiteral("Pix"));
    tipo.FiltrarPesquisa(QStringLiteral("cheque"));
    tipo.dtsPesquisa->Open();
    // Of CHP, CHQ, DIN, PX and the inactive CAR, the search "cheque" finds only CHP and CHQ.
    EXPECT_EQ(Coluna(*tipo.dtsPesquisa, QStringLiteral("CdTipoRecebimento")), QStringList({ "CHP", "CHQ" }));
}

// Each test runs against SQLite and PostgreSQL and is named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, TabelasCantinaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
