/*
 * Tests the cash-register modules. The first test checks the pure rule
 * TAberturaCaixaOperador::Avaliar against a table of cases. The fixture tests run on a real schema
 * for each database engine: SetUp seeds one user, a canteen and two registers. The tests then open
 * and close registers through TDmCaixaAbertura, inspect the stored-procedure parameters left after
 * saving postings, use an in-memory posting list, and swap in the static authorizer and
 * receipt-printer callbacks.
 */
#include "cash/TAberturaCaixaOperador.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmCaixa.h"
#include "support/BancoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Parses SQL-style decimal text into Money. The parse result is dereferenced unchecked, so only
// well-formed literals are passed.
Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

using TOperacao = TAberturaCaixaOperador::TOperacao;

// The table covers each outcome. An opening dated today or later is accepted. One from an earlier
// day is refused with its date. No opening, or more than one, is refused with a wording that
// depends on the operation. Messages quote the name passed to Avaliar ("Ana Souza"), not the
// opening's NomeUsuario ("Ana").
TEST(AberturaCaixaOperador, RegraEMensagens)
{
    // A fixed date keeps the expected messages stable: 2026-03-05 minus one day prints as
    // "04/03/2026" in the refusal text.
    const QDate hoje(2026, 3, 5);
    // Opened today at 07:30, so it is accepted when it is the only opening.
    const TAberturaCaixaOperador::TAbertura deHoje { 15, QStringLiteral("Caixa 1"),
        QDateTime(hoje, QTime(7, 30)), QStringLiteral("Ana") };
    // Only one minute before midnight, yet still on the previous day, so the refusal depends on
    // the calendar date rather than elapsed time.
    const TAberturaCaixaOperador::TAbertura ontemTarde { 16, QStringLiteral("Caixa 2"),
        QDateTime(hoje.addDays(-1), QTime(23, 59)), QStringLiteral("Ana") };
    struct Caso
    {
        const char* Nome;
        QList<TAberturaCaixaOperador::TAbertura> Abertas;
        TOperacao Operacao;
        int Aceita; // IdCaixaAbertura accepted, 0 when refused
        QString Mensagem;
    };
    // The two-opening cases are refused even when both are from today, so the count check applies
    // regardless of dates.
    const Caso casos[] = {
        { "uma de hoje", { deHoje }, TOperacao::VendaDireta, 15, {} },
        { "uma de amanhã (relógio atrasado)",
            { { 17, QStringLiteral("Caixa 3"), QDateTime(hoje.addDays(1), QTime(0, 1)),
                QStringLiteral("Ana") } },
            TOperacao::Credito, 17, {} },
        { "ontem às 23:59", { ontemTarde }, TOperacao::VendaDireta, 0,
            QStringLiteral(
                "O caixa foi aberto no dia 04/03/2026 e ainda não foi fechado. Para movimentá-lo, é "
                "necessário que ele seja fechado e reaberto.") },
        { "nenhuma, venda direta", {}, TOperacao::VendaDireta, 0,
            QStringLiteral(
                "Não é possível inicializar a venda direta, uma vez que não existe nenhuma abertura de "
                "caixa por \"Ana Souza\".") },
        { "nenhuma, crédito", {}, TOperacao::Credito, 0,
            QStringLiteral(
                "Não é possível inicializar a operação, uma vez que não existe nenhuma abertura de "
                "caixa por \"Ana Souza\".") },
        { "duas, devolução", { deHoje, ontemTarde }, TOperacao::DevolucaoDinheiro, 0,
            QStringLiteral("Não é possível efetuar a devolução em dinheiro, uma vez que existe mais de uma "
                           "abertura de caixa por \"Ana Souza\".") },
        { "duas de hoje, crédito", { deHoje, deHoje }, TOperacao::Credito, 0,
            QStringLiteral(
                "Não é possível inicializar a operação, uma vez que existe mais de uma abertura de "
                "caixa por \"Ana Souza\".") },
    };
    for (const Caso& c : casos) {
        // Names the failing case in gtest output, since all cases share one loop.
        SCOPED_TRACE(c.Nome);
        const auto r
            = TAberturaCaixaOperador::Avaliar(c.Abertas, hoje, QStringLiteral("Ana Souza"), c.Operacao);
        // A refused result must carry IdCaixaAbertura 0, and an accepted one an empty message.
        EXPECT_EQ(r.Aceita, c.Aceita != 0);
        EXPECT_EQ(r.Abertura.IdCaixaAbertura, c.Aceita);
        EXPECT_EQ(r.Mensagem, c.Mensagem);
    }
}

/// The modules on a real database: a cashier with one register, payment types DIN, CHQ, CHP.
class ModulosCaixaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The fixture is parameterized by engine, so each TEST_P runs once per database.
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        // Seeds user 5 and registers 1 and 2 of canteen 1. The last statement resets #TempTable to
        // hold user 5, the same id the tests pass to Localizar.
        for (const char* sql : {
                 "INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) VALUES (5, 'ana', 'x', 'Ana')",
                 "INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)",
                 "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (1, 1, 'Caixa 1', 1)",
                 "INSERT INTO TbCaixa (IdCaixa, IdCantina, NomeCaixa, StAtivo) VALUES (2, 1, 'Caixa 2', 1)",
                 "DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )",
             })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
    }

    // Called right after AbrirCaixa, it yields the id of the opening just created, the highest in
    // the table.
    int UltimaAbertura()
    {
        return conexao.ObterValor("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura").toInt();
    }

    // Declared before conexao, so the database exists before the connection is used in SetUp.
    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
    // These members are declared after conexao, so the pointer they receive refers to an
    // already-constructed connection.
    TDmCaixaAbertura abertura { nullptr, &conexao };
    TDmCaixaMovimentacao movimentacao { nullptr, &conexao };
};

// Uses the real current date because AbrirCaixa stamps openings with the present time.
TEST_P(ModulosCaixaTest, AberturaDoOperadorPeloBanco)
{
    TDmCaixa caixa(nullptr, &conexao);
    const QDate hoje = QDate::currentDate();
    auto localizar = [&] {
        return TAberturaCaixaOperador::Localizar(
            caixa, 5, QStringLiteral("Ana"), TOperacao::VendaDireta, hoje);
    };
    EXPECT_EQ(localizar().Mensagem,
        QStringLiteral("Não é possível inicializar a venda direta, uma vez que não "
                       "existe nenhuma abertura de caixa por \"Ana\"."));
    // After this opening, the same lookup turns from "none" into an acceptance pointing at this
    // row.
    abertura.AbrirCaixa(1, 0);
    auto r = localizar();
    ASSERT_TRUE(r.Aceita) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Abertura.IdCaixaAbertura, UltimaAbertura());
    EXPECT_EQ(r.Abertura.NomeCaixa, QStringLiteral("Caixa 1"));
    EXPECT_EQ(r.Abertura.NomeUsuario, QStringLiteral("Ana"));

    // Opened today and closed, no other: none.
    abertura.FecharCaixa(1);
    // A closed opening no longer counts, so the result goes back to "none".
    EXPECT_TRUE(localizar().Mensagem.contains(QStringLiteral("não existe nenhuma")));

    // Left open since 23:59 yesterday.
    abertura.AbrirCaixa(1, UltimaAbertura());
    // Backdates the new opening to yesterday at 23:59 in SQL date-time text. The expected message
    // then shows that day as dd/MM/yyyy.
    conexao.ExecutarSQL(
        QStringLiteral("UPDATE TbCaixaAbertura SET DataHoraAbertura = '%1' WHERE IdCaixaAbertura = %2")
            .arg(QDateTime(hoje.addDays(-1), QTime(23, 59)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .arg(UltimaAbertura()));
    EXPECT_EQ(localizar().Mensagem,
        QStringLiteral(
            "O caixa foi aberto no dia %1 e ainda não foi fechado. Para movimentá-lo, é necessário que "
            "ele seja fechado e reaberto.")
            .arg(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))));

    // Register 2 is opened while register 1's stale opening is still open, giving two openings for
    // user 5.
    abertura.AbrirCaixa(2, 0);
    EXPECT_TRUE(
        localizar().Mensagem.contains(QStringLiteral("existe mais de uma abertura de caixa por \"Ana\"")));
}

TEST_P(ModulosCaixaTest, ParametrosEnviados)
{
    // Everything below hangs off this opening and its first movement m.
    abertura.AbrirCaixa(1, 0);
    const int id = UltimaAbertura();
    // Without an observation the movement carries an empty text, not NULL.
    const int m = movimentacao.GravarMovimentacao(id);
    EXPECT_GT(m, 0);
    EXPECT_EQ(
        conexao
            .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbCaixaMovimentacao WHERE Observacao = '' AND "
                                       "IdCaixaMovimentacao = %1")
                            .arg(m))
            .toInt(),
        1);

    // The cheque values are passed to every call. The checks below show when the modules actually
    // forward them.
    const TDmCaixaAbertura::TCheque cheque { QStringLiteral("341"), QStringLiteral("99"), QStringLiteral("B"),
        QDate(2026, 5, 2).startOfDay(), QStringLiteral("Eva Lima"), QStringLiteral("7777"),
        QStringLiteral("11.222.333/0001-81") };
    TDmCaixaLancamento lancamentos(nullptr, &conexao);
    // Puts a cash receipt of 100 on movement m. It is the first of the five rows counted later.
    lancamentos.GravarTipoRecebimento(m, QStringLiteral("DIN"), QStringLiteral("REC"), R("100"));
    struct Caso
    {
        const char* Tipo;
        const char* Destino;
        bool ChequeEnviado;
    };
    // Only transfers and adjustments to "CHQ" forward cheque data. A withdrawal, or a transfer to
    // "CHP", leaves all seven cheque parameters NULL.
    const Caso casos[] = { { "RET", "CHQ", false }, { "TRF", "CHQ", true }, { "TRF", "CHP", false },
        { "AJU", "CHQ", true } };
    const char* const nomes[] = { "@CHQ_CodigoBanco", "@CHQ_NumeroCheque", "@CHQ_SerieCheque",
        "@CHQ_DataParaDeposito", "@CHQ_NomeTitular", "@CHQ_TelefoneTitular", "@CHQ_CPFCNPJTitular" };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Tipo) + " " + c.Destino);
        const int ajuste = abertura.AjustarSaldo(id, QStringLiteral("DIN"), QString::fromLatin1(c.Destino),
            QString::fromLatin1(c.Tipo), QStringLiteral("obs"), R("1"), cheque);
        // Each adjustment returns a new movement id above m, so its postings are not listed under
        // m below.
        EXPECT_GT(ajuste, m);
        // Reads the parameters left on spAjustarSaldo by the last call. All seven must be NULL
        // exactly when the cheque is not sent.
        for (const char* nome : nomes)
            EXPECT_EQ(abertura.spAjustarSaldo->Parameters()
                          .ParamByName(QString::fromLatin1(nome))
                          ->Value()
                          .isNull(),
                !c.ChequeEnviado)
                << nome;
    }
    // Cheque data only with a "REC" of "CHQ" or "CHP".
    const struct
    {
        const char* Tipo;
        const char* Lancamento;
        bool ChequeEnviado;
    } postagens[] = { { "CHQ", "REC", true }, { "CHP", "REC", true }, { "DIN", "REC", false },
        { "CHQ", "DEV", false } };
    for (const auto& p : postagens) {
        SCOPED_TRACE(std::string(p.Tipo) + " " + p.Lancamento);
        // Each call adds a posting of 2 to movement m.
        lancamentos.GravarTipoRecebimento(m, QString::fromLatin1(p.Tipo), QString::fromLatin1(p.Lancamento),
            R("2"), cheque.CodigoBanco, cheque.NumeroCheque, cheque.SerieCheque, cheque.DataParaDeposito,
            cheque.NomeTitular, cheque.TelefoneTitular, cheque.CPFCNPJTitular);
        for (const char* nome : nomes)
            EXPECT_EQ(lancamentos.SpCaixaMovimentacaoGravarTipoRecebimento->Parameters()
                          .ParamByName(QString::fromLatin1(nome))
                          ->Value()
                          .isNull(),
                !p.ChequeEnviado)
                << nome;
    }

    // The movement's postings as the cash window lists them.
    lancamentos.FiltrarCaixaMovimentacao(m, false);
    lancamentos.dts->Open();
    // One receipt of 100 plus four postings of 2 give 5 rows totalling 100 + 4 × 2 = 108.
    ASSERT_EQ(lancamentos.dts->RecordCount(), 5);
    EXPECT_EQ(lancamentos.SomarValor(), R("108"));
    // The second row is the "CHQ" receipt. Its display column joins bank, number, deposit date and
    // holder with " > ".
    lancamentos.dts->SetRecNo(2);
    EXPECT_EQ(
        lancamentos.dts->FieldByName(QStringLiteral("_NomeCaixaTipoLancamento"))->AsString(), "Recebimento");
    EXPECT_EQ(lancamentos.dts->FieldByName(QStringLiteral("_DadosChequeExibicao"))->AsString(),
        QStringLiteral("341 > 99 > %1 > Eva Lima")
            .arg(lancamentos.dts->FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsString()));
    EXPECT_EQ(lancamentos.dts->FieldByName(QStringLiteral("NomeCaixa"))->AsString(), "Caixa 1");
    // Reading fields does not move the cursor.
    EXPECT_EQ(lancamentos.dts->RecNo(), 2);
    lancamentos.dts->Close();
    lancamentos.FiltrarCaixaMovimentacao(m, true);
    lancamentos.dts->Open();
    // With the second argument true, only 3 of the 5 rows are listed.
    EXPECT_EQ(lancamentos.dts->RecordCount(), 3);
    // None of these rows is found as cash, and the failed search leaves the cursor at end of data.
    EXPECT_FALSE(lancamentos.LocalizarDinheiro());
    EXPECT_TRUE(lancamentos.dts->Eof());
}

TEST_P(ModulosCaixaTest, ListaDeRecebimentoEmMemoria)
{
    TDmCaixaLancamento lista(nullptr, &conexao);
    // Before any filter or open, the sum is zero Money and there is no cash row to find.
    EXPECT_EQ(lista.SomarValor(), Money());
    EXPECT_FALSE(lista.LocalizarDinheiro());
    lista.SetEdicaoEmMemoria(true);
    lista.FiltrarCaixaLancamento(0);
    lista.dts->Open();
    EXPECT_EQ(lista.dts->RecordCount(), 0);
    const struct
    {
        const char* Tipo;
        const char* Valor;
    } linhas[] = { { "CHQ", "20" }, { "CAR", nullptr }, { "DIN", "8.5" } };
    for (const auto& l : linhas) {
        lista.dts->Append();
        lista.dts->FieldByName(QStringLiteral("CdTipoRecebimento"))->SetAsString(QString::fromLatin1(l.Tipo));
        // The "CAR" row gets no value, yet it is counted as 0, so the total is 20 + 0 + 8.5 =
        // 28.5.
        if (l.Valor)
            lista.dts->FieldByName(QStringLiteral("Valor"))->SetAsMoney(R(l.Valor));
        lista.dts->Post();
    }
    // An empty value is posted as 0.
    lista.dts->SetRecNo(2);
    EXPECT_FALSE(lista.dts->FieldByName(QStringLiteral("Valor"))->IsNull());
    EXPECT_EQ(lista.SomarValor(), R("28.5"));
    // SomarValor restores the cursor to the row it started on.
    EXPECT_EQ(lista.dts->RecNo(), 2);
    EXPECT_TRUE(lista.LocalizarDinheiro());
    // LocalizarDinheiro moves to the "DIN" row, the third appended.
    EXPECT_EQ(lista.dts->RecNo(), 3);
    EXPECT_EQ(conexao.ObterValor("SELECT COUNT(*) FROM TbCaixaLancamento").toInt(), 0);

    const struct
    {
        const char* Codigo;
        const char* Nome;
    } tipos[] = { { "REC", "Recebimento" }, { "RET", "Retirada" }, { "TRO", "Troco" }, { "AJU", "Ajuste" },
        { "TRF", "Transferência" }, { "DEV", "Devolução" }, { "XYZ", "n/a" }, { "", "n/a" } };
    // Unknown and empty codes both map to "n/a".
    for (const auto& t : tipos)
        EXPECT_EQ(
            TDmCaixaLancamento::NomeTipoLancamento(QString::fromLatin1(t.Codigo)), QString::fromUtf8(t.Nome));
}

TEST_P(ModulosCaixaTest, AutorizacaoEComprovante)
{
    int idUsuario = -1;
    QString justificativa;
    // Start-up's dialog may be installed by another test of this program.
    TDmCaixaMovimentacao::RegistrarAutorizador({});
    EXPECT_THROW(movimentacao.AutorizarEstorno(idUsuario, justificativa), EKelvora);
    QList<int> funcionalidades;
    QStringList mensagens;
    bool autorizar = false;
    // Records each call's functionality and message. It refuses until autorizar is set, then fills
    // in a justification and user 6.
    TDmCaixaMovimentacao::RegistrarAutorizador([&](int f, const QString& msg, QString& j, int& u) {
        funcionalidades << f;
        mensagens << msg;
        if (!autorizar)
            return false;
        j = QStringLiteral("troco errado");
        u = 6;
        return true;
    });
    // A refusal leaves the caller's idUsuario untouched.
    EXPECT_FALSE(movimentacao.AutorizarEstorno(idUsuario, justificativa));
    EXPECT_EQ(idUsuario, -1);
    autorizar = true;
    EXPECT_TRUE(movimentacao.AutorizarEstorno(idUsuario, justificativa));
    // Clears the callback before the assertions, because it captures locals by reference and must
    // not outlive this test.
    TDmCaixaMovimentacao::RegistrarAutorizador({});
    EXPECT_EQ(idUsuario, 6);
    EXPECT_EQ(justificativa, QStringLiteral("troco errado"));
    // Both the refused and the accepted call passed the same functionality.
    EXPECT_EQ(funcionalidades, QList<int>({ 24, 24 }));
    EXPECT_EQ(mensagens.first(), TDmCaixaMovimentacao::MensagemAutorizacaoEstorno);

    // Printing also throws EKelvora while no printer is registered.
    EXPECT_THROW(movimentacao.ImprimirComprovante(3, true), EKelvora);
    QStringList impressos;
    TDmCaixaMovimentacao::RegistrarImpressoraComprovante(
        [&](int id, bool compacto) { impressos << QStringLiteral("%1%2").arg(id).arg(compacto ? "c" : ""); });
    movimentacao.ImprimirComprovante(3, true);
    movimentacao.ImprimirComprovante(4, false);
    TDmCaixaMovimentacao::RegistrarImpressoraComprovante({});
    EXPECT_EQ(impressos, QStringList({ QStringLiteral("3c"), QStringLiteral("4") }));
}

// Runs each fixture test on SQLite and on PostgreSQL, naming the instances by engine.
INSTANTIATE_TEST_SUITE_P(Motores, ModulosCaixaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
