/*
 * Exercises accounts, consumption and credit postings, stock movement, list filters, account
 * search and receipt printing on a seeded school, once per engine. SetUp writes the school with
 * plain SQL. Consumir reproduces a counter delivery by posting the header, items and debit inside
 * one transaction on the shared connection, rolling back on any exception. The four data modules
 * share that connection, so their writes join the transaction Consumir opens; the concurrency
 * tests instead give each thread its own connection and run only on PostgreSQL. Refusals are
 * compared as texts through Mensagem, and balances and stock are read back directly with SQL.
 */
#include "counter/TDmConta.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/RegistroProcedimentos.h"
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "util/Excecoes.h"
#include "util/Money.h"
#include "util/TaluIni.h"

#include <QDate>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Parses a fixed decimal literal such as "7.25" into Money. The optional result is dereferenced
// directly, so only well-formed literals are passed.
Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

/// A small school: a type without negative balance and a daily limit of 30, a type with
/// negative balance and no limit; two canteens; products with stock in canteen 1.
class ContaLancamentoTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        // User 5 is the attendant every Consumir posts with. Type 2's limit of 0 and product 2's
        // missing stock row are relied on by the tests below.
        for (const char* sql :
            {
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
                "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 30)",
                "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                "ValorMaximoConsumoDiario) VALUES (2, 'Funcionário', 1, 0)",
                "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
                "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (2, 'Anexo', 1)",
                "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
                "StAtivo) VALUES (1, '1', 'Suco', 'FIN', 4.5, 1)",
                "INSERT INTO TbProduto (IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
                "StAtivo) VALUES (2, '2', 'Lanche', 'PRE', 7.25, 1)",
                "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
                "VALUES (1, 1, 10, 2)",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // Clients: 100 pupil (card 1001, balance 50), 200 employee (card 2002, balance 5),
        // 300 pupil with an own limit of 12 (card 3003, balance 100).
        Cliente(100, 1, 1001, "50", QStringLiteral("Bruna Alves"));
        Cliente(200, 2, 2002, "5", QStringLiteral("Carlos Dias"));
        Cliente(300, 1, 3003, "100", QStringLiteral("Diana Reis"), "12");
        // Card 0 backs account 900 for direct sales, and 1001 shares its number with Bruna's
        // permanent card.
        for (int numero : { 0, 7, 8, 1001 })
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (%1)")
                    .arg(numero));
        // Card 7 is lent to Diana, client 300.
        conexao.ExecutarSQL(
            "UPDATE TbCartaoRotativo SET IdClienteVinculado = 300 WHERE NumeroCartaoRotativo = 7");
        conexao.ExecutarSQL(
            "INSERT INTO TbConta (IdConta, NumeroCartaoRotativo, SaldoAtual) VALUES (900, 0, 0)");
    }

    // Clears any procedure interceptor a test leaves behind, since it may capture that test's
    // locals.
    void TearDown() override { RegistroProcedimentos::DefinirInterceptacao({}); }

    // Writes a client, its non-integrated name row and its account. The account id equals the
    // client id, which Saldo and Consumir rely on: Saldo(100) is Bruna's balance.
    void Cliente(
        int id, int tipo, int cartao, const char* saldo, const QString& nome, const char* limite = nullptr)
    {
        // The key is 'R' plus the id and the notes are 'obs ' plus the id, as
        // IdentificacaoPorCartao checks. A missing limit is written as NULL, so the type's limit
        // applies.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, "
                                           "NumeroCartaoPermanente, ValorMaximoConsumoDiario, Observacoes) "
                                           "VALUES (%1, 'R%1', %2, %3, %4, 'obs %1')")
                                .arg(id)
                                .arg(tipo)
                                .arg(cartao)
                                .arg(limite ? QString::fromLatin1(limite) : QStringLiteral("NULL")));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, "
                           "Login) VALUES (%1, %1, '%2', 'l%1')")
                .arg(id)
                .arg(nome));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (%1, %1, %2)")
                .arg(id)
                .arg(QString::fromLatin1(saldo)));
    }

    Money Saldo(int idConta)
    {
        return Money::DeVariant(conexao.ObterValor(
            QStringLiteral("SELECT SaldoAtual FROM TbConta WHERE IdConta = %1").arg(idConta)));
    }
    // ISNULL around SUM makes a missing stock row read as zero, so Estoque(2, 1) is Money() before
    // product 2 ever moves there.
    Money Estoque(int idProduto, int idCantina)
    {
        return Money::DeVariant(conexao.ObterValor(QStringLiteral("SELECT ISNULL(SUM(QtdeEstoque), 0) FROM "
                                                                  "TbProdutoEstoque WHERE IdProduto = %1 AND "
                                                                  "IdCantina = %2")
                                                       .arg(idProduto)
                                                       .arg(idCantina)));
    }
    // The table name is appended as raw SQL.
    int Contar(const QString& tabela)
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }

    // Turns an EKelvora into its message and a normal return into "(sem erro)"; any other
    // exception passes through.
    template<typename F>
    QString Mensagem(F&& f)
    {
        try {
            f();
        } catch (const EKelvora& e) {
            return e.Mensagem();
        }
        return QStringLiteral("(sem erro)");
    }

    /// A delivery as the counter writes it: header, items, then the debit, in one transaction.
    int Consumir(int idConta, int idCantina, const QList<std::pair<int, const char*>>& itens,
        const Money& desconto = {})
    {
        // The transaction is opened on the shared connection before any posting, so a refusal at
        // the debit also undoes the header and items.
        conexao.IniciarTransacao();
        try {
            // Account 900 is card 0's, the direct sales' one.
            const int cartao = idConta == 900 ? 0 : idConta;
            const int id = consumo.InserirLancamentoConsumo(idCantina, 5, idConta, cartao, 0, desconto);
            Money total;
            for (const auto& [produto, quantidade] : itens) {
                // Prices match the seeded products: 4.5 for product 1 and 7.25 for any other.
                const Money preco = produto == 1 ? R("4.5") : R("7.25");
                item.InserirItem(id, produto, R(quantidade), preco);
                total += preco.Multiplicado(R(quantidade));
            }
            // A debit is a negative credit of the items' total less the discount. For example, 11
            // lanches give 11 × 7.25 = 79.75, posted as -79.75.
            credito.InserirLancamentoCredito(idConta, id, 0, 0, -(total - desconto));
            conexao.ConfirmarTransacao();
            return id;
        } catch (...) {
            // Rolled back and rethrown, so the caller and Mensagem see the original refusal and no
            // transaction stays open.
            conexao.DesfazerTransacao();
            throw;
        }
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
    // All four modules use conexao, which is declared before them and so built first.
    TDmConta conta { nullptr, &conexao };
    TDmLancamentoConsumo consumo { nullptr, &conexao };
    TDmLancamentoConsumoItem item { nullptr, &conexao };
    TDmLancamentoCredito credito { nullptr, &conexao };
};

TEST_P(ContaLancamentoTest, IdentificacaoPorCartao)
{
    struct Caso
    {
        int Cartao;
        int Conta; // -1: no row
        const char* Descricao;
        bool Reter;
        const char* Restante; // nullptr: no limit
        bool PermiteNegativo;
    };
    const Caso casos[] = {
        { 1001, 100, nullptr, false, nullptr, false }, // rotating card 1001 wins; its own account
        { 2002, 200, "Carlos Dias", false, nullptr, true }, // type allows negative, no limit
        { 3003, 300, "Diana Reis", false, "12.00", false }, // own limit over the type's 30
        { 7, 300, "Diana Reis", true, "12.00", false }, // rotating card lent to Diana
        { 4444, -1, nullptr, false, nullptr, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Cartao);
        // Each case reads the same identification dataset, which stays open even when no account
        // matches, as card 4444 shows.
        conta.IdentificarConta(c.Cartao);
        TDataSet& id = *conta.SpIdentificarConta_NumeroCartao;
        ASSERT_TRUE(id.Active());
        if (c.Conta < 0) {
            EXPECT_EQ(id.RecordCount(), 0);
            continue;
        }
        ASSERT_EQ(id.RecordCount(), 1);
        EXPECT_EQ(id.FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger(), c.Cartao);
        // Only card 7, the one lent to Diana, must be kept by the attendant.
        EXPECT_EQ(id.FieldByName(QStringLiteral("StAtendenteDeveReterCartaoRotativo"))->AsBoolean(), c.Reter);
        EXPECT_EQ(id.FieldByName(QStringLiteral("ClienteTipo_StPermiteSaldoNegativo"))->AsBoolean(),
            c.PermiteNegativo);
        TField* restante = id.FieldByName(QStringLiteral("ValorLimiteConsumoDiarioRestante"));
        if (c.Restante)
            EXPECT_EQ(restante->AsMoney(), R(c.Restante));
        else
            EXPECT_TRUE(restante->IsNull());
        // Card 1001 is also Bruna's permanent card, yet the rotating card wins and gets an account
        // of its own, so IdConta is not checked for it.
        if (c.Cartao == 1001) {
            // The card's own account is opened on first use, with no client.
            EXPECT_TRUE(id.FieldByName(QStringLiteral("IdCliente"))->IsNull());
            EXPECT_EQ(id.FieldByName(QStringLiteral("ContaDescricao"))->AsString(), "Cartão rotativo 1001");
            EXPECT_EQ(id.FieldByName(QStringLiteral("SaldoAtual"))->AsMoney(), Money());
            continue;
        }
        EXPECT_EQ(id.FieldByName(QStringLiteral("IdConta"))->AsInteger(), c.Conta);
        EXPECT_EQ(
            id.FieldByName(QStringLiteral("ContaDescricao"))->AsString(), QString::fromUtf8(c.Descricao));
        EXPECT_EQ(id.FieldByName(QStringLiteral("Cliente_Observacoes"))->AsString(),
            QStringLiteral("obs %1").arg(c.Conta));
    }
    // Identifying the same card again keeps its one account.
    conta.IdentificarConta(1001);
    // A second identification reuses the account created above instead of opening another.
    EXPECT_EQ(
        conexao.ObterValor("SELECT COUNT(*) FROM TbConta WHERE NumeroCartaoRotativo = 1001").toInt(), 1);
}

TEST_P(ContaLancamentoTest, DebitoAlemDoSaldoRecusadoSemDeixarNada)
{
    // Bruna (no negative balance) has 50: a delivery of 11 lanches (79.75) is refused whole.
    const QString mensagem = Mensagem([&] { Consumir(100, 1, { { 2, "11" } }); });
    // 11 lanches cost 79.75 against a balance of 50, and client 100's type forbids going negative.
    EXPECT_EQ(mensagem,
        QStringLiteral(
            "Saldo insuficiente na conta \"Bruna Alves\": o saldo atual é R$ 50,00 e o débito de R$ "
            "79,75 o deixaria negativo, o que o tipo do cliente não permite."));
    // The delivery is refused whole: no header, item or credit row remains, and the balance is
    // still 50.
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Contar("TbLancamentoConsumo"), 0);
    EXPECT_EQ(Contar("TbLancamentoConsumoItem"), 0);
    EXPECT_EQ(Contar("TbLancamentoCredito"), 0);
    EXPECT_EQ(Saldo(100), R("50"));

    // Carlos's type allows a negative balance: 5 - 14.50 = -9.50.
    Consumir(200, 1, { { 2, "2" } });
    // Two lanches cost 14.50.
    EXPECT_EQ(Saldo(200), R("-9.5"));
    // Exactly down to zero is allowed; a credit always is.
    credito.InserirLancamentoCredito(100, 0, 0, 0, R("-50"));
    EXPECT_EQ(Saldo(100), Money());
    // Adding 0.10 and 0.20 and then taking 0.30 brings the balance back to exactly zero, with no
    // leftover fraction.
    credito.InserirLancamentoCredito(100, 0, 0, 0, R("0.10"));
    credito.InserirLancamentoCredito(100, 0, 0, 0, R("0.20"));
    credito.InserirLancamentoCredito(100, 0, 0, 0, R("-0.30"));
    EXPECT_EQ(Saldo(100), Money());
    // The four direct postings here are -50, 0.10, 0.20 and -0.30. Carlos's debit is tied to a
    // consumption, so it is not counted.
    EXPECT_EQ(conexao
                  .ObterValor("SELECT COUNT(*) FROM TbLancamentoCredito WHERE IdLancamentoConsumo IS NULL "
                              "AND IdCaixaMovimentacao IS NULL")
                  .toInt(),
        4);
}

TEST_P(ContaLancamentoTest, LimiteDiario)
{
    // Diana's own limit (12) wins over her type's (30).
    Consumir(300, 1, { { 1, "2" } }); // 9.00
    // Two sucos (9.00) leave 3.00 of Diana's 12. One more suco at canteen 2 would reach 13.50, so
    // the limit counts across canteens.
    EXPECT_EQ(Mensagem([&] {
        Consumir(300, 2, { { 1, "1" } });
    }), // 4.50 at another canteen: 13.50
        QStringLiteral("Limite de consumo diário excedido na conta \"Diana Reis\": o consumo de R$ 4,50 "
                       "ultrapassa o valor restante para hoje, R$ 3,00."));
    // After the refusal only the first header remains; the balance is 100 - 9 = 91 and the stock
    // of product 1 in canteen 1 is 10 - 2 = 8.
    EXPECT_EQ(Contar("TbLancamentoConsumo"), 1);
    EXPECT_EQ(Saldo(300), R("91"));
    EXPECT_EQ(Estoque(1, 1), R("8"));

    // A discount lowers what counts: 7.25 - 4.25 = 3.00 fits exactly.
    Consumir(300, 2, { { 2, "1" } }, R("4.25"));
    // The balance is now 91 - 3 = 88, and the remaining limit is exactly zero.
    EXPECT_EQ(Saldo(300), R("88"));
    conta.IdentificarConta(3003);
    EXPECT_EQ(
        conta.SpIdentificarConta_NumeroCartao->FieldByName(QStringLiteral("ValorLimiteConsumoDiarioRestante"))
            ->AsMoney(),
        Money());

    // Yesterday's consumption does not count today.
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // Moving the account's consumption date back restarts today's count, so two more sucos (9.00)
    // fit and the balance goes from 88 to 79.
    conexao.ExecutarSQL(
        QStringLiteral("UPDATE TbConta SET DataConsumoDiario = '%1' WHERE IdConta = 300").arg(ontem));
    Consumir(300, 1, { { 1, "2" } });
    EXPECT_EQ(Saldo(300), R("79"));

    // The type's limit applies to Bruna (30); credit postings and cash do not count.
    credito.InserirLancamentoCredito(100, 0, 0, 0, R("100"));
    // The credit of 100 takes Bruna to 150 without using her limit. Four lanches cost 29.00,
    // leaving 1.00 of her 30.
    Consumir(100, 1, { { 2, "4" } }); // 29.00
    // A suco of 4.50 would bring the day to 33.50, over the type's 30.
    EXPECT_NE(Mensagem([&] { Consumir(100, 2, { { 1, "1" } }); }), QStringLiteral("(sem erro)"));
    // 150 - 29 = 121: the refused debit changed nothing.
    EXPECT_EQ(Saldo(100), R("121"));
}

TEST_P(ContaLancamentoTest, ItensBaixamEstoqueEMovimentacaoTemSinal)
{
    // Three sucos (13.50) and 1.5 lanches (10.875) make 24.375. Carlos may go negative, so the
    // balance check does not stop the delivery.
    Consumir(200, 1, { { 1, "3" }, { 2, "1.5" } });
    // Canteen 1 held 10 sucos.
    EXPECT_EQ(Estoque(1, 1), R("7"));
    // A product without a stock row in the canteen gets one, below zero.
    EXPECT_EQ(Estoque(2, 1), R("-1.5"));
    // The arguments are canteen, product and quantity, and a positive quantity takes stock out.
    // Canteen 2, which had no row for product 1, therefore ends at -2.
    item.MovimentarEstoque(2, 1, R("2"));
    item.MovimentarEstoque(1, 1, R("-0.25"));
    EXPECT_EQ(Estoque(1, 2), R("-2"));
    // A negative quantity puts stock back: 7 + 0.25 = 7.25.
    EXPECT_EQ(Estoque(1, 1), R("7.25"));
    // An unknown product id is refused, with the id in the message.
    EXPECT_EQ(Mensagem([&] { item.MovimentarEstoque(1, 99, R("1")); }),
        QStringLiteral("O produto 99 não está cadastrado."));

    // The header and items as the lists read them.
    consumo.FiltrarLancamentoConsumo(
        conexao.ObterValor("SELECT MAX(IdLancamentoConsumo) FROM TbLancamentoConsumo").toInt());
    // With this filter, opening reads only the delivery just posted.
    consumo.dts->Open();
    ASSERT_EQ(consumo.dts->RecordCount(), 1);
    // With no discount, the header total and the grand total both equal the items' 24.375, and no
    // cash movement is attached.
    EXPECT_EQ(consumo.dts->FieldByName(QStringLiteral("ValorTotal"))->AsMoney(), R("24.375"));
    EXPECT_EQ(consumo.dts->FieldByName(QStringLiteral("_TotalGeral"))->AsMoney(), R("24.375"));
    EXPECT_EQ(consumo.dts->FieldByName(QStringLiteral("QtdeItens"))->AsInteger(), 2);
    EXPECT_TRUE(consumo.dts->FieldByName(QStringLiteral("IdCaixaMovimentacao"))->IsNull());
    item.FiltrarLancamentoConsumo(
        consumo.dts->FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger());
    item.dts->Open();
    EXPECT_EQ(item.SomarValorTotal(), R("24.375"));
    // 3 + 1.5 = 4.5.
    EXPECT_EQ(item.SomarQuantidade(), R("4.5"));
    // The current item is the suco, whose type FIN reads as "Final".
    EXPECT_EQ(item.dts->FieldByName(QStringLiteral("_TipoProduto"))->AsString(), "Final");
}

TEST_P(ContaLancamentoTest, FalhaEmCadaProcedimentoNaoDeixaNada)
{
    // Bruna takes a suco and a lanche (11.75): four procedure calls.
    const QStringList chamadas = { "SpLancamentoConsumoInserir", "SpLancamentoConsumoItemInserir",
        "SpLancamentoConsumoItemInserir", "SpLancamentoCreditoInserir" };
    // Each round makes the call at index falhar fail, from the header insert through to the debit.
    for (int falhar = 0; falhar < chamadas.size(); ++falhar) {
        SCOPED_TRACE(falhar);
        int chamada = 0;
        QStringList vistas;
        // Captures chamada and falhar by reference and records every name before deciding whether
        // to throw, so vistas lists the calls up to and including the failing one.
        RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
            vistas << nome;
            if (chamada++ == falhar)
                throw EKelvora(QStringLiteral("falha injetada"));
        });
        EXPECT_EQ(Mensagem([&] { Consumir(100, 1, { { 1, "1" }, { 2, "1" } }); }), "falha injetada");
        RegistroProcedimentos::DefinirInterceptacao({});
        // No call runs after the failure.
        EXPECT_EQ(vistas, chamadas.mid(0, falhar + 1));
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(Contar("TbLancamentoConsumo"), 0);
        EXPECT_EQ(Contar("TbLancamentoConsumoItem"), 0);
        EXPECT_EQ(Contar("TbLancamentoCredito"), 0);
        EXPECT_EQ(Saldo(100), R("50"));
        // Stock is untouched: product 2 still has no row, which reads as zero, and the daily
        // consumption date was never set.
        EXPECT_EQ(Estoque(1, 1), R("10"));
        EXPECT_EQ(Estoque(2, 1), Money());
        EXPECT_TRUE(conexao.ObterValor("SELECT DataConsumoDiario FROM TbConta WHERE IdConta = 100").isNull());
    }
    // Without the failure the same delivery goes through whole.
    Consumir(100, 1, { { 1, "1" }, { 2, "1" } });
    // 50 - (4.50 + 7.25) = 38.25, and the suco lowers stock from 10 to 9.
    EXPECT_EQ(Saldo(100), R("38.25"));
    EXPECT_EQ(Estoque(1, 1), R("9"));
}

TEST_P(ContaLancamentoTest, DuasEstacoesDebitandoUmaConta)
{
    // Only PostgreSQL runs concurrent writers here; on SQLite the test is skipped.
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    // Carlos may go negative: every debit is accepted and the sum is exact.
    // Bruna may not: with 50 and debits of 0.30 from two workstations, exactly 166 pass and
    // the 0.20 left stays.
    constexpr int Rodadas = 120;
    std::atomic<int> aceitosBruna { 0 };
    std::atomic<int> recusasBruna { 0 };
    std::atomic<bool> outroErro { false };
    // Each workstation opens its own connection, so its postings run in their own transactions
    // against the same rows.
    auto estacao = [&] {
        T_DmModeloConexao propria;
        ConectarNoBancoTeste(propria, *m_banco);
        TDmLancamentoCredito lancamentos(nullptr, &propria);
        for (int i = 0; i < Rodadas; ++i) {
            try {
                // Any failure on Carlos's debit is unexpected, since his type allows a negative
                // balance.
                lancamentos.InserirLancamentoCredito(200, 0, 0, 0, R("-0.05"));
            } catch (...) {
                outroErro = true;
            }
            for (int k = 0; k < 2; ++k) {
                try {
                    lancamentos.InserirLancamentoCredito(100, 0, 0, 0, R("-0.30"));
                    ++aceitosBruna;
                } catch (const EKelvora& e) {
                    // Only a "Saldo insuficiente" refusal counts as a refusal; any other message
                    // marks the run as failed.
                    if (e.Mensagem().startsWith(QStringLiteral("Saldo insuficiente")))
                        ++recusasBruna;
                    else
                        outroErro = true;
                }
            }
        }
        propria.Desconectar();
    };
    std::thread a(estacao);
    std::thread b(estacao);
    a.join();
    b.join();
    EXPECT_FALSE(outroErro);
    // 2 threads × 120 rounds × 0.05 = 12.00 taken from 5, which leaves -7.00.
    EXPECT_EQ(Saldo(200), R("5") - R("0.05") * (2 * Rodadas));
    // 4 × 120 = 480 debits of 0.30 are tried. 166 × 0.30 = 49.80 fits in 50, but a 167th would
    // leave -0.10, so exactly 166 pass and 314 are refused.
    EXPECT_EQ(aceitosBruna.load(), 166);
    EXPECT_EQ(recusasBruna.load(), 4 * Rodadas - 166);
    EXPECT_EQ(Saldo(100), R("0.20"));
    // Refused debits leave no credit row behind.
    EXPECT_EQ(
        conexao.ObterValor("SELECT COUNT(*) FROM TbLancamentoCredito WHERE IdConta = 100").toInt(), 166);
}

TEST_P(ContaLancamentoTest, UltimoDebitoQueCruzaOZeroSoPassaParaUmaEstacao)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    // Both workstations try to take 30 of Bruna's 50 at the same moment, many times over.
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        // Resets the balance on the fixture's connection, so each round starts from 50.
        conexao.ExecutarSQL("UPDATE TbConta SET SaldoAtual = 50 WHERE IdConta = 100");
        std::atomic<int> aceitos { 0 };
        std::atomic<int> recusados { 0 };
        // Each thread catches only EKelvora. An exception of any other type would leave the thread
        // function and end the process through std::terminate.
        auto estacao = [&] {
            T_DmModeloConexao propria;
            ConectarNoBancoTeste(propria, *m_banco);
            TDmLancamentoCredito lancamentos(nullptr, &propria);
            try {
                lancamentos.InserirLancamentoCredito(100, 0, 0, 0, R("-30"));
                ++aceitos;
            } catch (const EKelvora&) {
                ++recusados;
            }
            propria.Desconectar();
        };
        std::thread a(estacao);
        std::thread b(estacao);
        a.join();
        b.join();
        // 50 covers one debit of 30 but not two, so exactly one workstation wins and 20 remains.
        EXPECT_EQ(aceitos.load(), 1);
        EXPECT_EQ(recusados.load(), 1);
        EXPECT_EQ(Saldo(100), R("20"));
    }
}

TEST_P(ContaLancamentoTest, DuasEstacoesMovendoOMesmoEstoque)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    // Product 2 has no stock row in canteen 2: both workstations may try to create it at once.
    constexpr int Rodadas = 60;
    std::atomic<bool> erro { false };
    // Each round moves product 2 in canteen 2, a row that does not exist at the start, and product
    // 1 in canteen 1, a row that does.
    auto estacao = [&] {
        T_DmModeloConexao propria;
        ConectarNoBancoTeste(propria, *m_banco);
        TDmLancamentoConsumoItem itens(nullptr, &propria);
        for (int i = 0; i < Rodadas; ++i) {
            try {
                itens.MovimentarEstoque(2, 2, R("0.5"));
                itens.MovimentarEstoque(1, 1, R("-0.25"));
            } catch (...) {
                erro = true;
            }
        }
        propria.Desconectar();
    };
    std::thread a(estacao);
    std::thread b(estacao);
    a.join();
    b.join();
    EXPECT_FALSE(erro);
    // However the two creations race, only one stock row ends up for product 2 in canteen 2.
    EXPECT_EQ(
        conexao.ObterValor("SELECT COUNT(*) FROM TbProdutoEstoque WHERE IdProduto = 2 AND IdCantina = 2")
            .toInt(),
        1);
    // 2 × 60 × 0.5 = 60 is taken out, giving -60. Product 1 gains 2 × 60 × 0.25 = 30 and reaches
    // 40.
    EXPECT_EQ(Estoque(2, 2), -R("0.5") * (2 * Rodadas));
    EXPECT_EQ(Estoque(1, 1), R("10") + R("0.25") * (2 * Rodadas));
}

TEST_P(ContaLancamentoTest, FiltrosDosLancamentos)
{
    Consumir(100, 1, { { 1, "1" } });
    Consumir(200, 1, { { 1, "1" } });
    Consumir(200, 2, { { 1, "1" } });
    // A direct sale: the money comes in first, then the consumption's debit (card 0).
    credito.InserirLancamentoCredito(900, 0, 0, 0, R("4.5"));
    // The debit of 4.50 finds the 4.50 just credited, so the balance returns to zero.
    Consumir(900, 1, { { 1, "1" } });
    const QDate hoje = QDate::currentDate();
    struct Caso
    {
        int Cantina;
        int Atendente;
        QDate Inicio;
        QDate Fim;
        QString Conta;
        int Tipo;
        int Linhas;
    };
    // Canteen 1 holds three of the four deliveries. Attendant 5 posted them all and attendant 6
    // none, and a range ending yesterday excludes today's rows. " carlos ", in lower case with
    // spaces, still finds Carlos's delivery at canteen 2; the quote in "d'Ávila" gives no rows
    // rather than an error.
    const Caso casos[] = {
        { 1, 0, {}, {}, {}, 2, 3 },
        { 1, 0, {}, {}, {}, 0, 1 },
        { 1, 0, {}, {}, {}, 1, 2 },
        { 1, 5, hoje, hoje, {}, 2, 3 },
        { 1, 6, {}, {}, {}, 2, 0 },
        { 1, 0, hoje.addDays(-3), hoje.addDays(-1), {}, 2, 0 },
        { 1, 0, hoje.addDays(-3), {}, {}, 2, 3 }, // one date alone adds no condition
        { 2, 0, {}, {}, QStringLiteral(" carlos "), 2, 1 },
        { 1, 0, {}, {}, QStringLiteral("d'Ávila"), 2, 0 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            c.Conta.toStdString() + " " + std::to_string(c.Tipo) + " " + std::to_string(c.Atendente));
        // Closed before refiltering, so each case opens a fresh result.
        consumo.dts->Close();
        consumo.FiltrarLancamentos(c.Cantina, c.Atendente, c.Inicio, c.Fim, c.Conta, c.Tipo);
        consumo.dts->Open();
        EXPECT_EQ(consumo.dts->RecordCount(), c.Linhas);
    }
    // No delivery here is tied to a cash movement, so filtering by movement 0 finds nothing.
    credito.FiltrarCaixaMovimentacao(0);
    credito.dts->Open();
    EXPECT_EQ(credito.dts->RecordCount(), 0);
    credito.dts->Close();
    // DefinirFiltro takes a raw WHERE clause that uses the lcr alias. Carlos has one debit per
    // delivery, two in all.
    credito.DefinirFiltro(QStringLiteral("WHERE lcr.IdConta = 200"));
    credito.dts->Open();
    ASSERT_EQ(credito.dts->RecordCount(), 2);
    EXPECT_EQ(credito.dts->FieldByName(QStringLiteral("ContaDescricao"))->AsString(), "Carlos Dias");
    EXPECT_EQ(
        credito.dts->FieldByName(QStringLiteral("_CaixaMovimentacao_Movimentacao"))->AsString(), "Débito");
}

TEST_P(ContaLancamentoTest, ListaEmMemoriaESomas)
{
    // Summing on a closed dataset gives zero rather than failing.
    EXPECT_EQ(item.SomarValorTotal(), Money()); // closed
    // With in-memory editing, added items stay in the dataset only, and no table row is written,
    // as the last check confirms.
    item.SetEdicaoEmMemoria(true);
    item.FiltrarLancamentoConsumo(0);
    item.dts->Open();
    EXPECT_EQ(item.SomarValorTotal(), Money());
    item.AdicionarItem(1, "1", "Suco", "FIN", R("3"), Money(), R("4.5"));
    item.AdicionarItem(2, "2", "Lanche", "PRE", R("0.333"), Money(), R("7.25"));
    item.AdicionarItem(1, "1", "Suco", "FIN", R("1"), Money(), R("4.5"));
    // Moves to the second record, the lanche, to show that summing leaves the position unchanged.
    item.dts->SetRecNo(2);
    // 3 + 0.333 + 1 = 4.333.
    EXPECT_EQ(item.SomarQuantidade(), R("4.333"));
    // 13.50 + 2.414250 (to four decimals: 2.4143) + 4.50
    EXPECT_EQ(item.SomarValorTotal(), R("20.4143"));
    EXPECT_EQ(item.SomarDescontoAutomatico(), Money());
    EXPECT_EQ(item.dts->RecNo(), 2);
    // The lanche's type PRE reads as "Preparado na cantina".
    EXPECT_EQ(item.dts->FieldByName(QStringLiteral("_TipoProduto"))->AsString(), "Preparado na cantina");
    EXPECT_EQ(Contar("TbLancamentoConsumoItem"), 0);

    consumo.SetEdicaoEmMemoria(true);
    consumo.FiltrarLancamentoConsumo(0);
    consumo.dts->Open();
    // The new in-memory header carries card 1001 and writes no row.
    consumo.NovoLancamento(100, 1001, 1);
    EXPECT_EQ(consumo.dts->RecordCount(), 1);
    EXPECT_EQ(consumo.dts->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger(), 1001);
    EXPECT_EQ(Contar("TbLancamentoConsumo"), 0);
}

TEST_P(ContaLancamentoTest, PesquisaDeContaEDesvinculo)
{
    conta.PesquisarPorNumeroOuNome(QStringLiteral("Diana"));
    conta.dtsPesquisa->Open();
    // Diana holds rotating card 7: found by number only.
    EXPECT_EQ(conta.dtsPesquisa->RecordCount(), 0);
    conta.dtsPesquisa->Close();
    // The quote in the search text does not widen the result: no row matches.
    conta.PesquisarPorNumeroOuNome(QStringLiteral("Carlos' OR 1=1 --"));
    conta.dtsPesquisa->Open();
    EXPECT_EQ(conta.dtsPesquisa->RecordCount(), 0);
    conta.dtsPesquisa->Close();
    // Carlos is found by his permanent card number, and loading the hit opens his account 200 in
    // dts.
    conta.PesquisarPorNumeroOuNome(QStringLiteral("2002"));
    conta.dtsPesquisa->Open();
    ASSERT_EQ(conta.dtsPesquisa->RecordCount(), 1);
    conta.CarregarRegistroPesquisado();
    conta.dts->Open();
    EXPECT_EQ(conta.dts->FieldByName(QStringLiteral("IdConta"))->AsInteger(), 200);

    // Unlinking card 7 clears its client, after which Diana is found by name again.
    conta.DesvincularCartaoRotativo(7);
    EXPECT_TRUE(
        conexao.ObterValor("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 7")
            .isNull());
    conta.dtsPesquisa->Close();
    conta.PesquisarPorNumeroOuNome(QStringLiteral("Diana"));
    conta.dtsPesquisa->Open();
    EXPECT_EQ(conta.dtsPesquisa->RecordCount(), 1);
    // An unregistered card number is refused, with the number in the message.
    EXPECT_EQ(Mensagem([&] { conta.DesvincularCartaoRotativo(55); }),
        QStringLiteral("O cartão rotativo 55 não está cadastrado."));
}

TEST_P(ContaLancamentoTest, ComprovanteVaiParaAImpressoraDoIni)
{
    TPastaKelvoraTemporaria pasta;
    const int id = Consumir(100, 1, { { 1, "1" } });
    consumo.FiltrarLancamentoConsumo(id);
    consumo.dts->Open();
    // With no printer callback registered, printing is refused.
    EXPECT_EQ(Mensagem([&] { consumo.ImprimirComprovante(); }),
        QStringLiteral("A impressora matricial de comprovantes não está disponível."));
    QStringList impressos;
    // Each callback records which printer got the receipt and for which consumption id.
    TDmLancamentoConsumo::RegistrarImpressoraMatricial(
        [&](int i) { impressos << QStringLiteral("M%1").arg(i); });
    TDmLancamentoConsumo::RegistrarImpressoraRelatorio(
        [&](int i) { impressos << QStringLiteral("R%1").arg(i); });
    consumo.ImprimirComprovante(); // no TALU.INI: dot-matrix
    // An INI value of 0 routes the receipt to the report printer.
    GravarInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 0);
    consumo.ImprimirComprovante();
    // The value 2 sends it to the dot-matrix printer again.
    GravarInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 2);
    consumo.ImprimirComprovante();
    // Unregistered before the assertion, since both callbacks hold a reference to the local
    // impressos.
    TDmLancamentoConsumo::RegistrarImpressoraMatricial({});
    TDmLancamentoConsumo::RegistrarImpressoraRelatorio({});
    EXPECT_EQ(impressos,
        QStringList(
            { QStringLiteral("M%1").arg(id), QStringLiteral("R%1").arg(id), QStringLiteral("M%1").arg(id) }));
}

// Each test runs once per engine, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, ContaLancamentoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
