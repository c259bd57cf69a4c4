/*
 * Tests the server-side rules of the cash register on both SQLite and PostgreSQL by calling the
 * data modules directly, without any window. Each test gets a fresh database seeded with three
 * users, two registers, a card payment type and a pupil account holding nothing. Ana is set as the
 * acting user in #TempTable. Movimentar writes a movement, one posting per payment type and an
 * optional account credit in one transaction, and rolls all of it back on any exception. The tests
 * check both the results and the exact refusal messages, read back through `conexao` with plain
 * SQL. The two concurrency tests give each thread its own connection and run only on PostgreSQL.
 */
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/RegistroProcedimentos.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Builds Money from SQL-style decimal text such as "42.50" or "-0.25", so expected amounts read as
// literals.
Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

// These ids match the TbUsuario rows seeded in SetUp; only Bia is put in group 1, the one given
// access type 2 on functionality 24.
constexpr int Ana = 5; // cashier
constexpr int Bia = 6; // cash supervisor
constexpr int Caio = 7; // another cashier

// Replaces the single row of #TempTable, which the stored procedures read as the acting user. A
// test switches it to act as someone else and must set it back, because later steps check who
// opened the register against this id.
void DefinirOperador(T_DmModeloConexao& conexao, int idUsuario)
{
    conexao.ExecutarSQL(
        QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( %1 )")
            .arg(idUsuario));
}

/// A canteen with two registers, payment types DIN, CHQ, CHP and CAR (card), three users and
/// a pupil's account (no negative balance) holding nothing.
class CaixaMovimentacaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Each test gets a new database on the engine given by the parameter, with the real schema
    // applied before any seeding.
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        // The ids are fixed so the tests can name them: registers 1 and 2 of canteen 1, and
        // account 100 at balance 0 for client 100, whose type forbids a negative balance.
        for (const char* sql :
            {
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (6, 'bia', 'x', 'Bia')",
                "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (7, 'caio', 'x', "
                "'Caio')",
                "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (1, 'Supervisores')",
                "INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (6, 1)",
                "INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (1, 24, 2)",
                "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
                "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (1, 1, 'Caixa 1', 1)",
                "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (2, 1, 'Caixa 2', 1)",
                "INSERT INTO TbCaixaTipoRecebimento (CdTipoRecebimento, NomeTipoRecebimento, StAtivo) "
                "VALUES ('CAR', 'Cartão', 1)",
                "INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 0)",
                "INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo) VALUES (100, 'R100', 1)",
                "INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, NomeCliente, Login) "
                "VALUES (100, 100, 'Bruna Alves', 'l100')",
                "INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (100, 100, 0)",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // Ana acts unless a test switches the operator.
        DefinirOperador(conexao, Ana);
    }

    // Clears any procedure interceptor, even when an assertion ended the test early, so it cannot
    // fail calls in the next test.
    void TearDown() override { RegistroProcedimentos::DefinirInterceptacao({}); }

    // Runs f and returns the message of the EKelvora it throws, or "(sem erro)" when it completes,
    // so each expected refusal compares as a string; any other exception type propagates and fails
    // the test.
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

    // Reads the first column of the first row as an int; QVariant::toInt gives 0 for NULL.
    int Valor(const QString& sql) { return conexao.ObterValor(sql).toInt(); }
    int Contar(const char* tabela)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
    }
    // Identifies the newest opening by the highest id, which the tests treat as growing with each
    // AbrirCaixa.
    int UltimaAbertura() { return Valor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")); }
    Money SaldoConta(int idConta)
    {
        return Money::DeVariant(conexao.ObterValor(
            QStringLiteral("SELECT SaldoAtual FROM TbConta WHERE IdConta = %1").arg(idConta)));
    }
    // Reads one column of vwCaixaSaldo for an opening and payment type; the tests use SaldoAtual,
    // SaldoInicial and TotalMovimentado.
    Money SaldoCaixa(int idAbertura, const char* tipo, const char* coluna = "SaldoAtual")
    {
        return Money::DeVariant(conexao.ObterValor(QStringLiteral(
            "SELECT %1 FROM vwCaixaSaldo WHERE IdCaixaAbertura = %2 AND CdTipoRecebimento = '%3'")
                                                       .arg(QLatin1String(coluna))
                                                       .arg(idAbertura)
                                                       .arg(QLatin1String(tipo))));
    }
    /// What the postings of the opening add up to for a payment type, from the history.
    Money SomaLancamentos(int idAbertura, const char* tipo)
    {
        // ISNULL makes a type with no postings sum to 0 instead of NULL, so it compares equal to
        // an empty Money.
        return Money::DeVariant(conexao.ObterValor(
            QStringLiteral("SELECT ISNULL(SUM(cl.Valor), 0) FROM TbCaixaLancamento cl INNER JOIN "
                           "TbCaixaMovimentacao cm ON cm.IdCaixaMovimentacao = cl.IdCaixaMovimentacao WHERE "
                           "cm.IdCaixaAbertura = %1 AND cl.CdTipoRecebimento = '%2'")
                .arg(idAbertura)
                .arg(QLatin1String(tipo))));
    }

    // One posting of a movement: the payment type code and its amount as text for R.
    struct TParte
    {
        const char* Tipo;
        const char* Valor;
    };
    /// A money operation as a window writes it: the movement, one posting per payment type
    /// and the account's credit, in one transaction.
    int Movimentar(int idAbertura, const QList<TParte>& partes, int idConta = 0,
        const char* credito = nullptr, T_DmModeloConexao* outra = nullptr)
    {
        // The optional connection lets each thread of the concurrency tests run the same sequence
        // on its own connection.
        T_DmModeloConexao& c = outra ? *outra : conexao;
        TDmCaixaMovimentacao movimentacoes(nullptr, &c);
        TDmCaixaLancamento lancamentos(nullptr, &c);
        TDmLancamentoCredito creditos(nullptr, &c);
        // The transaction opens before the movement is written, so the movement, postings and
        // credit are kept or discarded together. FalhaEmCadaProcedimentoNaoDeixaNada relies on
        // this.
        c.IniciarTransacao();
        try {
            const int id = movimentacoes.GravarMovimentacao(idAbertura, QStringLiteral("venda"));
            for (const TParte& p : partes) {
                const QString tipo = QString::fromLatin1(p.Tipo);
                // Cheque postings carry bank, number, series, date, holder, account and issuer
                // document; every other type gets only the amount.
                if (tipo == QLatin1String("CHQ"))
                    lancamentos.GravarTipoRecebimento(id, tipo, QStringLiteral("REC"), R(p.Valor),
                        QStringLiteral("001"), QStringLiteral("123456"), QStringLiteral("A"),
                        QDate(2026, 4, 10).startOfDay(), QStringLiteral("Rui Dias"), QStringLiteral("5555"),
                        QStringLiteral("529.982.247-25"));
                else
                    lancamentos.GravarTipoRecebimento(id, tipo, QStringLiteral("REC"), R(p.Valor));
            }
            // The credit is written only when an amount is given, and it is tied to the new
            // movement's id.
            if (credito)
                creditos.InserirLancamentoCredito(idConta, 0, id, 0, R(credito));
            c.ConfirmarTransacao();
            return id;
        } catch (...) {
            // Rolls back, then rethrows the same exception. Mensagem still sees the original text,
            // and the connection is left outside any transaction, which the tests check with
            // EmTransacao.
            c.DesfazerTransacao();
            throw;
        }
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
    TDmCaixaAbertura abertura { nullptr, &conexao };
    TDmCaixaMovimentacao movimentacao { nullptr, &conexao };
};

TEST_P(CaixaMovimentacaoTest, UmDiaNoCaixa)
{
    // The second argument is the opening the caller last saw for the register; it is 0 here
    // because none exists yet.
    abertura.AbrirCaixa(1, 0);
    const int primeira = UltimaAbertura();
    EXPECT_EQ(Valor(QStringLiteral("SELECT IdUsuarioAbertura FROM TbCaixaAbertura WHERE IdCaixaAbertura = %1")
                        .arg(primeira)),
        Ana);
    // One balance row is created for each of the four payment types.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbCaixaAberturaSaldo WHERE IdCaixaAbertura = %1")
                        .arg(primeira)),
        4);
    EXPECT_EQ(Mensagem([&] { abertura.AbrirCaixa(1, primeira); }),
        QStringLiteral("O caixa \"Caixa 1\" já está aberto."));

    // A credit of 50 paid with cash and a cheque; a sale paid with cash and card.
    const int credito = Movimentar(primeira, { { "DIN", "30" }, { "CHQ", "20" } }, 100, "50");
    // The account started at 0, so a credit of 50 leaves it at 50.
    EXPECT_EQ(SaldoConta(100), R("50"));
    // A sale: postings only, with no account credit.
    Movimentar(primeira, { { "DIN", "42.50" }, { "CAR", "7.25" } });

    TDmCaixaAbertura::TCheque cheque { QStringLiteral("341"), QStringLiteral("99"), QStringLiteral("B"),
        QDate(2026, 5, 2).startOfDay(), QStringLiteral("Eva Lima"), QStringLiteral("7777"),
        QStringLiteral("11.222.333/0001-81") };
    // A withdrawal (RET) of 10 in cash. A destination and cheque are passed, but the check below
    // expects its movement to have one posting with no cheque bank code.
    const int retirada = abertura.AjustarSaldo(primeira, QStringLiteral("DIN"), QStringLiteral("CHQ"),
        QStringLiteral("RET"), QStringLiteral("sangria"), R("10"), cheque);
    // A transfer of 5 from cash to cheque; the cheque holder is stored on its CHQ posting.
    const int transferencia = abertura.AjustarSaldo(primeira, QStringLiteral("DIN"), QStringLiteral("CHQ"),
        QStringLiteral("TRF"), QStringLiteral("troca"), R("5"), cheque);
    // Adjusts the card balance by -0.25 with no observation: 7.25 - 0.25 leaves 7.00, the amount
    // the refusal messages below report.
    abertura.AjustarSaldo(
        primeira, QStringLiteral("CAR"), QStringLiteral("DIN"), QStringLiteral("AJU"), {}, R("-0.25"));
    EXPECT_GT(transferencia, retirada);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COUNT(*) FROM TbCaixaLancamento WHERE IdCaixaMovimentacao = %1 AND "
                             "CHQ_CodigoBanco IS NULL")
                  .arg(retirada)),
        1);
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT CHQ_NomeTitular FROM TbCaixaLancamento WHERE "
                                             "IdCaixaMovimentacao = %1 AND CdTipoRecebimento = 'CHQ'")
                                  .arg(transferencia))
                  .toString(),
        QStringLiteral("Eva Lima"));
    // Money that is not in the till cannot leave it.
    EXPECT_EQ(Mensagem([&] {
        // 7.01 is one cent more than the 7.00 the card type holds.
        abertura.AjustarSaldo(
            primeira, QStringLiteral("CAR"), QString(), QStringLiteral("RET"), {}, R("7.01"));
    }),
        QStringLiteral(
            "Saldo insuficiente no caixa: o saldo atual de Cartão é R$ 7,00 e a saída de R$ 7,01 o "
            "deixaria negativo."));

    // Nor can a payment (a credit or product return) pay out more than the type holds.
    const int movimentosAntes = Contar("TbCaixaMovimentacao");
    EXPECT_EQ(Mensagem([&] {
        // A negative posting inside a movement is checked the same way, and the rollback in
        // Movimentar leaves the movement count unchanged.
        Movimentar(primeira, { { "CAR", "-7.01" } });
    }),
        QStringLiteral(
            "Saldo insuficiente no caixa: o saldo atual de Cartão é R$ 7,00 e a saída de R$ 7,01 o "
            "deixaria negativo."));
    EXPECT_EQ(Contar("TbCaixaMovimentacao"), movimentosAntes);
    EXPECT_EQ(SaldoCaixa(primeira, "CAR"), R("7"));

    // The credit movement is reversed: opposite postings, the account's credit taken back.
    const int postingsAntes = Contar("TbCaixaLancamento");
    // Bia authorises as supervisor. The reversal adds one opposite posting for each of the
    // credit's two postings and takes the 50 back, so the account returns to 0 with two credit
    // rows.
    movimentacao.EstornarMovimentacao(credito, Ana, Bia);
    EXPECT_EQ(Contar("TbCaixaLancamento"), postingsAntes + 2);
    EXPECT_EQ(SaldoConta(100), Money());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbLancamentoCredito WHERE IdConta = 100")), 2);
    EXPECT_EQ(Mensagem([&] { movimentacao.EstornarMovimentacao(credito, Ana, Bia); }),
        QStringLiteral("A movimentação %1 já foi estornada.").arg(credito));
    // A reversal points at the movement it reverses through IdCaixaMovimentacaoEstornada.
    const int estorno = Valor(QStringLiteral(
        "SELECT IdCaixaMovimentacao FROM TbCaixaMovimentacao WHERE IdCaixaMovimentacaoEstornada "
        "= %1")
                                  .arg(credito));
    EXPECT_EQ(Mensagem([&] { movimentacao.EstornarMovimentacao(estorno, Ana, Bia); }),
        QStringLiteral("A movimentação %1 é um estorno e não pode ser estornada.").arg(estorno));

    // The movement list marks the reversed movement and its reversal.
    TDataSource fonteAbertura;
    // Filters register 1's openings to today, which selects only the first opening.
    abertura.FiltrarAberturas(1, QDate::currentDate(), QDate::currentDate());
    abertura.dts->Open();
    ASSERT_EQ(abertura.dts->RecordCount(), 1);
    fonteAbertura.SetDataSet(abertura.dts);
    // The movement dataset follows the current row of the opening source. Its six rows are the
    // credit, the sale, the withdrawal, the transfer, the adjustment and the reversal; the refused
    // operations left nothing behind.
    movimentacao.VincularAbertura(&fonteAbertura);
    movimentacao.dts->Open();
    EXPECT_EQ(movimentacao.dts->RecordCount(), 6);
    ASSERT_TRUE(movimentacao.dts->Locate(QStringLiteral("IdCaixaMovimentacao"), credito));
    // SitEstorno is 1 on a reversed movement, 0 on an ordinary one, and positive on the reversal
    // itself, whose exact value is not fixed here.
    EXPECT_EQ(movimentacao.dts->FieldByName(QStringLiteral("SitEstorno"))->AsInteger(), 1);
    ASSERT_TRUE(movimentacao.dts->Locate(QStringLiteral("IdCaixaMovimentacao"), retirada));
    EXPECT_EQ(movimentacao.dts->FieldByName(QStringLiteral("SitEstorno"))->AsInteger(), 0);
    EXPECT_EQ(
        movimentacao.dts->FieldByName(QStringLiteral("Observacao"))->AsString(), QStringLiteral("sangria"));
    ASSERT_TRUE(movimentacao.dts->Locate(QStringLiteral("IdCaixaMovimentacao"), estorno));
    EXPECT_GT(movimentacao.dts->FieldByName(QStringLiteral("SitEstorno"))->AsInteger(), 0);
    EXPECT_EQ(movimentacao.dts->FieldByName(QStringLiteral("IdUsuarioAutorizacaoEstorno"))->AsInteger(), Bia);

    // The running balances equal what the postings add up to.
    struct Esperado
    {
        const char* Tipo;
        const char* Saldo;
    };
    // Cash is 30 + 42.50 - 10 - 5 - 30 (reversal) = 27.50, cheque is 20 + 5 - 20 = 5, and card is
    // 7.25 - 0.25 = 7.
    const Esperado esperados[] = { { "DIN", "27.50" }, { "CHQ", "5" }, { "CHP", "0" }, { "CAR", "7" } };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.Tipo);
        EXPECT_EQ(SaldoCaixa(primeira, e.Tipo), R(e.Saldo));
        // The running balance in the view must equal the sum of the opening's postings for each
        // type.
        EXPECT_EQ(SaldoCaixa(primeira, e.Tipo), SomaLancamentos(primeira, e.Tipo));
    }
    // The balance dataset is opened through the same opening source and its cursor is placed on
    // CHQ before summing.
    abertura.VincularCaixa(&fonteAbertura);
    abertura.dtsAberturaSaldo->Open();
    ASSERT_TRUE(
        abertura.dtsAberturaSaldo->Locate(QStringLiteral("CdTipoRecebimento"), QStringLiteral("CHQ")));
    // 27.50 + 5 + 0 + 7 = 39.50. The check below confirms that summing leaves the cursor on CHQ.
    EXPECT_EQ(abertura.SomarSaldoAtual(), R("39.50"));
    EXPECT_EQ(abertura.SomarSaldoInicial(), Money());
    EXPECT_EQ(abertura.dtsAberturaSaldo->FieldByName(QStringLiteral("CdTipoRecebimento"))->AsString(), "CHQ");

    // Closed: nothing moves it any more.
    abertura.FecharCaixa(1);
    EXPECT_FALSE(conexao
                     .ObterValor(QStringLiteral("SELECT DataHoraFechamento FROM TbCaixaAbertura WHERE "
                                                "IdCaixaAbertura = %1")
                                     .arg(primeira))
                     .isNull());
    EXPECT_EQ(Mensagem([&] {
        // Once closed, the opening refuses new movements inside the procedure, and the transaction
        // is rolled back.
        Movimentar(primeira, { { "DIN", "1" } });
    }),
        QStringLiteral("O caixa \"Caixa 1\" foi fechado: a abertura %1 não pode mais ser movimentada.")
            .arg(primeira));
    EXPECT_EQ(
        Mensagem([&] { abertura.FecharCaixa(1); }), QStringLiteral("O caixa \"Caixa 1\" não está aberto."));

    // The next opening starts from the closing balances.
    abertura.AbrirCaixa(1, primeira);
    const int segunda = UltimaAbertura();
    EXPECT_NE(segunda, primeira);
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.Tipo);
        EXPECT_EQ(SaldoCaixa(segunda, e.Tipo, "SaldoInicial"), R(e.Saldo));
        EXPECT_EQ(SaldoCaixa(segunda, e.Tipo, "TotalMovimentado"), Money());
    }
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT IdCaixaAberturaAnterior FROM TbCaixaAbertura WHERE IdCaixaAbertura = %1")
                  .arg(segunda)),
        primeira);
    Movimentar(segunda, { { "DIN", "2.50" } });
    // 27.50 carried over plus 2.50 makes 30.
    EXPECT_EQ(SaldoCaixa(segunda, "DIN"), R("30"));

    // A workstation that still shows the first opening as the latest carries the real latest one's.
    abertura.FecharCaixa(1);
    // The caller passes the first opening, but the initial cash balance is 30, the second
    // opening's closing balance. The procedure carries from the real latest opening, not from the
    // one the caller names.
    abertura.AbrirCaixa(1, primeira);
    EXPECT_EQ(SaldoCaixa(UltimaAbertura(), "DIN", "SaldoInicial"), R("30"));
}

TEST_P(CaixaMovimentacaoTest, OServidorConfereOQueAsJanelasConferem)
{
    // A sale of 10 in cash gives every case below a balance that must stay unchanged.
    abertura.AbrirCaixa(1, 0);
    const int id = UltimaAbertura();
    const int venda = Movimentar(id, { { "DIN", "10" } });
    struct Caso
    {
        const char* Nome;
        std::function<void()> Operacao;
        QString Mensagem;
    };
    const QString outroUsuario = QStringLiteral(
        "O caixa \"Caixa 1\" foi aberto por outro usuário: somente quem o abriu pode movimentá-lo.");
    // Wraps f to run as another user, restoring Ana whether f throws or not, so later cases and
    // the checks after each one run as Ana.
    auto como = [&](int usuario, std::function<void()> f) {
        return [this, usuario, f] {
            DefinirOperador(conexao, usuario);
            try {
                f();
            } catch (...) {
                DefinirOperador(conexao, Ana);
                throw;
            }
            DefinirOperador(conexao, Ana);
        };
    };
    // Builds an AjustarSaldo call on the opening; an empty destination is passed as "".
    auto ajuste = [&](const char* tipo, const char* origem, const char* destino, const char* valor) {
        return [=, this] {
            abertura.AjustarSaldo(id, QString::fromLatin1(origem), QString::fromLatin1(destino),
                QString::fromLatin1(tipo), {}, R(valor));
        };
    };
    // Each case names the operation, how to run it and the exact refusal expected. User 0 in "sem
    // usuário" leaves the operator unidentified, and "transferência além do saldo" asks for one
    // cent more than the 10 in cash.
    const Caso casos[] = {
        { "outro usuário movimenta", como(Caio, [&] { movimentacao.GravarMovimentacao(id); }), outroUsuario },
        { "outro usuário ajusta", como(Caio, ajuste("AJU", "DIN", "", "1")), outroUsuario },
        { "outro usuário estorna", como(Caio, [&] { movimentacao.EstornarMovimentacao(venda, Caio, Bia); }),
            outroUsuario },
        { "outro usuário fecha", como(Caio, [&] { abertura.FecharCaixa(1); }),
            QStringLiteral("O caixa \"Caixa 1\" só pode ser fechado pelo usuário que o abriu ou por um "
                           "supervisor de caixa.") },
        { "sem usuário", como(0, [&] { abertura.AbrirCaixa(2, 0); }),
            QStringLiteral("O usuário da operação de caixa não foi identificado.") },
        { "estorno sem supervisor", [&] { movimentacao.EstornarMovimentacao(venda, Ana, Caio); },
            QStringLiteral("O estorno da movimentação %1 precisa ser autorizado por um supervisor de caixa.")
                .arg(venda) },
        { "estorno inexistente", [&] { movimentacao.EstornarMovimentacao(9999, Ana, Bia); },
            QStringLiteral("A movimentação de caixa 9999 não está cadastrada.") },
        { "ajuste zero", ajuste("AJU", "DIN", "", "0"), QStringLiteral("É necessário informar o valor.") },
        { "retirada negativa", ajuste("RET", "DIN", "", "-5"),
            QStringLiteral("O valor da retirada ou da transferência deve ser maior que zero.") },
        { "transferência negativa", ajuste("TRF", "DIN", "CAR", "-5"),
            QStringLiteral("O valor da retirada ou da transferência deve ser maior que zero.") },
        { "transferência para si", ajuste("TRF", "DIN", "DIN", "1"),
            QStringLiteral("Informe um tipo de recebimento de destino diferente do de origem.") },
        { "transferência além do saldo", ajuste("TRF", "DIN", "CAR", "10.01"),
            QStringLiteral(
                "Saldo insuficiente no caixa: o saldo atual de Dinheiro é R$ 10,00 e a saída de R$ "
                "10,01 o deixaria negativo.") },
        { "tipo de ajuste", ajuste("DEV", "DIN", "", "1"),
            QStringLiteral("Tipo de lançamento de caixa inválido para o ajuste: \"DEV\".") },
        { "tipo de recebimento",
            [&] {
                // XYZ is not a seeded or schema payment type, so the posting procedure refuses it.
                Movimentar(id, { { "XYZ", "1" } });
            },
            QStringLiteral("O tipo de recebimento \"XYZ\" não está cadastrado.") },
    };
    const int movimentos = Contar("TbCaixaMovimentacao");
    const int lancamentos = Contar("TbCaixaLancamento");
    // Every refusal must leave no open transaction, no new movement, posting or opening, and the
    // balances of 10 in cash and 0 on card.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(Mensagem(c.Operacao), c.Mensagem);
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(Contar("TbCaixaMovimentacao"), movimentos);
        EXPECT_EQ(Contar("TbCaixaLancamento"), lancamentos);
        EXPECT_EQ(Contar("TbCaixaAbertura"), 1);
        EXPECT_EQ(SaldoCaixa(id, "DIN"), R("10"));
        EXPECT_EQ(SaldoCaixa(id, "CAR"), Money());
    }

    // A reversed movement takes no further posting; the supervisor may close another's register.
    movimentacao.EstornarMovimentacao(venda, Ana, Bia);
    TDmCaixaLancamento lanc(nullptr, &conexao);
    EXPECT_EQ(Mensagem([&] {
        // The sale was reversed, so even a direct posting into it is refused.
        lanc.GravarTipoRecebimento(venda, QStringLiteral("DIN"), QStringLiteral("REC"), R("1"));
    }),
        QStringLiteral("A movimentação %1 foi estornada ou é um estorno: não recebe lançamentos.")
            .arg(venda));
    // The reversal took the 10 back out of cash.
    EXPECT_EQ(SaldoCaixa(id, "DIN"), Money());
    // Bia is not the user who opened the register, but as supervisor she may close it, and she is
    // recorded as the closing user.
    DefinirOperador(conexao, Bia);
    abertura.FecharCaixa(1);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT IdUsuarioFechamento FROM TbCaixaAbertura WHERE IdCaixaAbertura = %1")
                  .arg(id)),
        Bia);
}

TEST_P(CaixaMovimentacaoTest, FalhaEmCadaProcedimentoNaoDeixaNada)
{
    abertura.AbrirCaixa(1, 0);
    const int id = UltimaAbertura();
    // This is the order of procedure calls Movimentar makes for a cash and a cheque posting with a
    // credit: the movement, two postings, then the credit.
    const QStringList chamadas = { "SpCaixaMovimentacaoGravar", "SpCaixaMovimentacaoGravarTipoRecebimento",
        "SpCaixaMovimentacaoGravarTipoRecebimento", "SpLancamentoCreditoInserir" };
    // Each pass fails a different call. For example, with falhar = 2, the movement and the cash
    // posting run, then the cheque posting throws.
    for (int falhar = 0; falhar < chamadas.size(); ++falhar) {
        SCOPED_TRACE(falhar);
        int chamada = 0;
        QStringList vistas;
        // The interceptor records every procedure name and throws on the call whose zero-based
        // index equals falhar.
        RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
            vistas << nome;
            if (chamada++ == falhar)
                throw EKelvora(QStringLiteral("falha injetada"));
        });
        EXPECT_EQ(Mensagem([&] {
            Movimentar(id, { { "DIN", "30" }, { "CHQ", "20" } }, 100, "50");
        }),
            "falha injetada");
        // The interceptor is removed before the checks, so the queries below are not counted or
        // failed.
        RegistroProcedimentos::DefinirInterceptacao({});
        // No procedure after the failing one may run: for falhar = 2 the list holds exactly the
        // first three names.
        EXPECT_EQ(vistas, chamadas.mid(0, falhar + 1));
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(Contar("TbCaixaMovimentacao"), 0);
        EXPECT_EQ(Contar("TbCaixaLancamento"), 0);
        EXPECT_EQ(Contar("TbLancamentoCredito"), 0);
        EXPECT_EQ(SaldoCaixa(id, "DIN"), Money());
        EXPECT_EQ(SaldoCaixa(id, "CHQ"), Money());
        EXPECT_EQ(SaldoConta(100), Money());
    }
    // Without interception, the same operation succeeds on this opening.
    const int credito = Movimentar(id, { { "DIN", "30" }, { "CHQ", "20" } }, 100, "50");
    EXPECT_EQ(SaldoCaixa(id, "DIN"), R("30"));

    // The account spent 45 of the 50 since: the reversal cannot take 50 back and leaves nothing.
    TDmLancamentoCredito creditos(nullptr, &conexao);
    // A debit of 45 tied to no movement leaves the account at 50 - 45 = 5.
    creditos.InserirLancamentoCredito(100, 0, 0, 0, R("-45"));
    const int movimentos = Contar("TbCaixaMovimentacao");
    const int lancamentos = Contar("TbCaixaLancamento");
    // Taking the 50 back would leave the account at -45, which its client type forbids. The whole
    // reversal is refused, including the cash and cheque postings.
    EXPECT_TRUE(Mensagem([&] {
        movimentacao.EstornarMovimentacao(credito, Ana, Bia);
    }).startsWith(QStringLiteral("Saldo insuficiente na conta \"Bruna Alves\"")));
    EXPECT_EQ(Contar("TbCaixaMovimentacao"), movimentos);
    EXPECT_EQ(Contar("TbCaixaLancamento"), lancamentos);
    EXPECT_EQ(SaldoCaixa(id, "DIN"), R("30"));
    EXPECT_EQ(SaldoCaixa(id, "CHQ"), R("20"));
    EXPECT_EQ(SaldoConta(100), R("5"));
}

TEST_P(CaixaMovimentacaoTest, DuasEstacoesNaMesmaAbertura)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    abertura.AbrirCaixa(1, 0);
    const int id = UltimaAbertura();
    constexpr int Rodadas = 60;
    std::atomic<bool> erro { false };
    // Each station uses its own connection and acting user, and runs 60 rounds of a sale of 0.10
    // cash plus 0.05 card followed by a 0.01 transfer from cash to card.
    auto estacao = [&] {
        T_DmModeloConexao propria;
        ConectarNoBancoTeste(propria, *m_banco);
        DefinirOperador(propria, Ana);
        for (int i = 0; i < Rodadas; ++i) {
            try {
                Movimentar(id, { { "DIN", "0.10" }, { "CAR", "0.05" } }, 0, nullptr, &propria);
                TDmCaixaAbertura ajustes(nullptr, &propria);
                ajustes.AjustarSaldo(
                    id, QStringLiteral("DIN"), QStringLiteral("CAR"), QStringLiteral("TRF"), {}, R("0.01"));
            } catch (...) {
                // Errors are only flagged, not rethrown, so every thread finishes its rounds and
                // disconnects before join.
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
    // Each round nets 0.10 - 0.01 = 0.09 in cash and 0.05 + 0.01 = 0.06 on card. Over 2 × 60
    // rounds that is 10.80 and 7.20; a lost concurrent update would show up as a shortfall.
    EXPECT_EQ(SaldoCaixa(id, "DIN"), R("0.09") * (2 * Rodadas));
    EXPECT_EQ(SaldoCaixa(id, "CAR"), R("0.06") * (2 * Rodadas));
    EXPECT_EQ(SaldoCaixa(id, "DIN"), SomaLancamentos(id, "DIN"));
    EXPECT_EQ(SaldoCaixa(id, "CAR"), SomaLancamentos(id, "CAR"));
    // Each round writes two movements, the sale and the transfer, so 2 stations × 60 rounds × 2
    // gives 240.
    EXPECT_EQ(Contar("TbCaixaMovimentacao"), 4 * Rodadas);
}

TEST_P(CaixaMovimentacaoTest, DoisEstornosDaMesmaMovimentacao)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    abertura.AbrirCaixa(1, 0);
    const int id = UltimaAbertura();
    for (int rodada = 0; rodada < 10; ++rodada) {
        SCOPED_TRACE(rodada);
        // Each round sells 10 in cash with a credit of 10, raising account 100 from 0 to 10.
        const int venda = Movimentar(id, { { "DIN", "10" } }, 100, "10");
        std::atomic<int> aceitos { 0 };
        std::atomic<int> recusados { 0 };
        // Two stations reverse the same movement at once. Only the "already reversed" refusal is
        // counted, so any other outcome breaks the expected 1 and 1.
        auto estacao = [&] {
            T_DmModeloConexao propria;
            ConectarNoBancoTeste(propria, *m_banco);
            DefinirOperador(propria, Ana);
            TDmCaixaMovimentacao m(nullptr, &propria);
            try {
                m.EstornarMovimentacao(venda, Ana, Bia);
                ++aceitos;
            } catch (const EKelvora& e) {
                if (e.Mensagem() == QStringLiteral("A movimentação %1 já foi estornada.").arg(venda))
                    ++recusados;
            }
            propria.Desconectar();
        };
        std::thread a(estacao);
        std::thread b(estacao);
        a.join();
        b.join();
        EXPECT_EQ(aceitos.load(), 1);
        EXPECT_EQ(recusados.load(), 1);
        // The single accepted reversal must bring both cash and the account back to 0 before the
        // next round.
        EXPECT_EQ(SaldoCaixa(id, "DIN"), Money());
        EXPECT_EQ(SaldoConta(100), Money());
    }
}

// Runs every test on both engines, naming each instance with NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CaixaMovimentacaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
