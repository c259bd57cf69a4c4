/*
 * Keyboard-driven tests of the product delivery window, run once on SQLite and once on PostgreSQL.
 * SetUp builds the real schema, gives the user Ana a group right and canteen 1, then publishes the
 * fixture's connection and access control through globals that TearDown clears. Dialogs are
 * answered from the `dialogos` script queue, and errors and printed receipts are collected into
 * `erros` and `impressos`. Each test opens a window and uses `Preparar` to type the operator,
 * account and items. It then presses F7 for a discount or F9 to finish, and checks balances, stock
 * and rows in the database.
 */
#include "access/TDmControleAcesso2.h"
#include "counter/TConsumosRegistrados.h"
#include "counter/TDmEntregaProduto.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/TFraIdentificarOperador.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmEntregaProduto.h"
#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/Digitacao.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

// The delivery counter driven from the keyboard as an attendant drives it, on both engines;
// every finish is checked in the database.

namespace {

using namespace EscolaTeste;

// One product line as typed into the list frame: product code, then quantity, both as text.
struct TItem
{
    const char* Codigo;
    const char* Quantidade;
};

class EntregaProdutoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // One fresh test database per test, on the engine chosen by the suite parameter.
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        Criar(conexao);
        // Ana serves at Central: the delivery right through her group, linked to the canteen.
        for (const char* sql :
            {
                "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (2, 'Atendentes')",
                "INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (2, 29, 2)",
                "INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (5, 2)",
                "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 1)",
            })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
        // Publishes the fixture's connection and access control through globals. TearDown resets
        // them to null so no later test sees a destroyed object.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.Login = QStringLiteral("ana");
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        acesso.Operador.ParametroSessao.IdCantina = 1;
        // Turns on the receipt after each delivery, so the printer callback below records one id
        // per finished delivery.
        acesso.ParametroGlobal.StImprimirComprovantePosEntregaProduto = true;
        Direitos(true);
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors are recorded instead of shown, so tests assert on `erros` and a failure prints
        // the collected messages.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Stands in for the dot-matrix printer: each printed consumption id is appended to
        // `impressos`.
        TDmLancamentoConsumo::RegistrarImpressoraMatricial([this](int id) { impressos << id; });
    }
    void TearDown() override
    {
        // The procedure interceptor is cleared here as well, so an injected failure left by an
        // aborted loop cannot reach the next test.
        RegistroProcedimentos::DefinirInterceptacao({});
        TDmLancamentoConsumo::RegistrarImpressoraMatricial({});
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
        DmControleAcesso2 = nullptr;
    }

    // Rebuilds the operator's permissions from scratch: delivery at level 2 always, plus the
    // discount right only when `desconto` is true.
    void Direitos(bool desconto)
    {
        acesso.Operador.Permissoes.clear();
        acesso.Operador.Permissoes.append(TPermissaoAcesso { Funcionalidade::EntregaProduto, 2 });
        if (desconto)
            acesso.Operador.Permissoes.append(
                TPermissaoAcesso { Funcionalidade::EntregaConcederDesconto, 2 });
    }

    std::unique_ptr<TFrmEntregaProduto> AbrirJanela()
    {
        auto janela = std::make_unique<TFrmEntregaProduto>(nullptr, &conexao);
        // Keeps the window from saving its position between tests.
        janela->PersistirPosicao = false;
        janela->show();
        // Showing, activating and draining events lets focus settle on the first field before any
        // key is sent; the first test checks that focus.
        QApplication::setActiveWindow(janela.get());
        QApplication::processEvents();
        return janela;
    }

    // Types the text and confirms it as the attendant would, so each field advances the window to
    // its next step.
    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarEConfirmar(edit, texto); }

    /// Operator, account and products typed in, the window left at the products step.
    void Preparar(TFrmEntregaProduto& j, const QString& cartao, const QList<TItem>& itens)
    {
        Digitar(j.FraIdentificarOperador->edtCodigoLoginOperador, QStringLiteral("ana"));
        ASSERT_EQ(j.Passo(), TFrmEntregaProduto::PassoConta);
        Digitar(j.FraIdentificarContaCartao->edtNumeroNomeCartao, cartao);
        // Streams any collected error messages when the account does not reach the products step.
        ASSERT_EQ(j.Passo(), TFrmEntregaProduto::PassoProdutos) << erros.join(u'|').toStdString();
        for (const TItem& item : itens) {
            // Each item is its code typed into the search box, then its quantity typed and
            // confirmed.
            Digitar(j.FraListaProduto->edtTextoBuscaProduto, QString::fromLatin1(item.Codigo));
            Digitar(j.FraListaProduto->RxCalcEditQuantidade, QString::fromLatin1(item.Quantidade));
        }
    }
    int Itens(TFrmEntregaProduto& j)
    {
        // Number of lines currently held in the list frame's item dataset.
        return j.FraListaProduto->DmLancamentoConsumoItem->dts->RecordCount();
    }
    int Consumos() { return Contar(conexao, QStringLiteral("TbLancamentoConsumo")); }

    // Declaration order matters: `conexao` precedes `acesso`, which is built with it, and
    // `dialogos` precedes `guarda`, which holds it. Members are destroyed in reverse order, so
    // each outlives its user.
    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda { dialogos };
    QStringList erros;
    QList<int> impressos;
};

TEST_P(EntregaProdutoTelaTest, EntregaComDescontoPeloTeclado)
{
    auto j = AbrirJanela();
    EXPECT_EQ(QApplication::focusWidget(), j->FraIdentificarOperador->edtCodigoLoginOperador);
    // The finish action (F9) stays disabled until there are products.
    EXPECT_FALSE(j->ToolbarEntregaProduto->actCustom3->isEnabled()) << "F9 waits for the products";
    Preparar(*j, QStringLiteral("1001"), { { "1", "2" }, { "3", "1" } });
    ASSERT_EQ(Itens(*j), 2);
    EXPECT_TRUE(j->ToolbarEntregaProduto->actCustom3->isEnabled());
    EXPECT_TRUE(j->ToolbarEntregaProduto->actCustom2->isEnabled());
    EXPECT_TRUE(j->ToolbarEntregaProduto->actCustom2->isVisible());

    // The input answer feeds the discount prompt opened by F7. The yes answers the confirmation
    // asked on F9.
    dialogos.ResponderEntrada(QStringLiteral("1.00")).ResponderPergunta(true);
    Tecla(j.get(), Qt::Key_F7);
    // Two of product 1 at 4.50 plus one of product 3 at 2.00 make 11.00; the 1.00 discount leaves
    // 10.00.
    EXPECT_EQ(j->FraListaProduto->ValorTotal(), R("10"));
    Tecla(j.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    // Account 100 starts at 50, so 50 - 10 = 40. Stock falls from 10 to 8 and from 20 to 19.
    EXPECT_EQ(SaldoConta(conexao, 100), R("40"));
    EXPECT_EQ(Estoque(conexao, 1, 1), R("8"));
    EXPECT_EQ(Estoque(conexao, 3, 1), R("19"));
    ASSERT_EQ(Consumos(), 1);
    // Packs attendant and card number into one integer, so one query checks both: Ana * 10000 +
    // 1001.
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT IdUsuarioAtendente * 10000 + NumeroCartaoUtilizado FROM "
                                             "TbLancamentoConsumo"))
                  .toInt(),
        Ana * 10000 + 1001);
    EXPECT_EQ(
        Money::DeVariant(conexao.ObterValor(QStringLiteral("SELECT ValorDesconto FROM TbLancamentoConsumo"))),
        R("1"));
    EXPECT_EQ(
        Money::DeVariant(conexao.ObterValor(QStringLiteral("SELECT SUM(Valor) FROM TbLancamentoCredito"))),
        R("-10"));
    // Exactly one receipt, printed for the consumption row just written.
    EXPECT_EQ(impressos,
        QList<int> { conexao.ObterValor(QStringLiteral("SELECT IdLancamentoConsumo FROM TbLancamentoConsumo"))
                         .toInt() });
    // Ready for the next client, who names the operator again.
    EXPECT_EQ(j->Passo(), TFrmEntregaProduto::PassoOperador);
    EXPECT_TRUE(j->FraIdentificarOperador->edtCodigoLoginOperador->text().isEmpty());
    EXPECT_EQ(Itens(*j), 0);
    // Every scripted answer was consumed, so no prompt was skipped.
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(EntregaProdutoTelaTest, CartaoRotativoFicaComOAtendente)
{
    auto j = AbrirJanela();
    Preparar(*j, QStringLiteral("7"), { { "3", "1" } });
    // Yes to the confirmation, then button 0 on the message asking the attendant to keep the
    // rotating card.
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(dialogos.Textos().last(),
        QStringLiteral("Sr(a). atendente, retenha o cartão rotativo 7 do cliente."));
    // Account 300 goes from 100 to 98 for one product 3. The card is unlinked from the client
    // afterwards.
    EXPECT_EQ(SaldoConta(conexao, 300), R("98"));
    EXPECT_TRUE(conexao
                    .ObterValor(QStringLiteral(
                        "SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 7"))
                    .isNull());
}

TEST_P(EntregaProdutoTelaTest, ContaPeloNomeComDoisClientes)
{
    // "di" is Diana Reis and Carlos Dias: the search lists both and the attendant picks one.
    QStringList listados;
    // Runs `Roteiro` against each modal dialog the window opens. Typing a name in the account
    // field opens the client search.
    TExecutorModalRoteiro janelas;
    janelas.Roteiro = [&](QDialog& d) {
        auto& pesquisa = dynamic_cast<T_FrmModeloPesquisa&>(d);
        pesquisa.edtPesquisa->setText(QStringLiteral("di"));
        pesquisa.ExecutarPesquisa();
        TDataSet* linhas = pesquisa.DatasourcePesquisa->DataSet();
        // Records every name listed, then picks client 300 and selects it.
        for (linhas->First(); !linhas->Eof(); linhas->Next())
            listados << linhas->FieldByName(QStringLiteral("NomeCliente"))->AsString();
        ASSERT_TRUE(linhas->Locate(QStringLiteral("IdCliente"), 300));
        pesquisa.BtnSelecionar->click();
    };
    auto j = AbrirJanela();
    Preparar(*j, QStringLiteral("di"), { { "3", "1" } });
    // Cleared so later modal dialogs in this test are not scripted.
    janelas.Roteiro = nullptr;
    // Sorted so the check does not depend on the search's row order.
    listados.sort();
    EXPECT_EQ(listados, (QStringList { QStringLiteral("Carlos Dias"), QStringLiteral("Diana Reis") }));
    dialogos.ResponderPergunta(true);
    Tecla(j.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(SaldoConta(conexao, 300), R("98"));
    // Only the picked account 300 is debited; account 200 keeps its 5.
    EXPECT_EQ(SaldoConta(conexao, 200), R("5"));
}

TEST_P(EntregaProdutoTelaTest, DuasEstacoesEntregandoAlemDoSaldoSoUmaGrava)
{
    // The race is run only on PostgreSQL, as the skip message says.
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "two workstations writing at once: the server's locking";
    // Bruna holds 50 and no daily limit here: two deliveries of 27 cross the balance together.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbClienteTipo SET ValorMaximoConsumoDiario = 0"));
    // Five rounds repeat the race. The balance is reset to 50 at the start of each round.
    for (int rodada = 0; rodada < 5; ++rodada) {
        SCOPED_TRACE(rodada);
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbConta SET SaldoAtual = 50 WHERE IdConta = 100"));
        const int antes = Consumos();
        // Both threads write the counters: the success count is atomic, and the refusal list is
        // guarded by the mutex.
        std::atomic<int> gravadas { 0 };
        QStringList recusas;
        std::mutex trava;
        const auto estacao = [&] {
            // Each station has its own connection and builds its delivery in memory, like a
            // separate workstation would.
            TDmConexao outra;
            ConectarNoBancoTeste(outra, *banco);
            DefinirOperador(outra, Ana);
            TDmLancamentoConsumo cabecalho(nullptr, &outra);
            TDmLancamentoConsumoItem itens(nullptr, &outra);
            cabecalho.SetEdicaoEmMemoria(true);
            itens.SetEdicaoEmMemoria(true);
            cabecalho.FiltrarLancamentoConsumo(0);
            cabecalho.dts->Open();
            // Header for account 100 with card 1001; one line of product 3 worth 27.
            cabecalho.NovoLancamento(100, 1001, 1);
            itens.FiltrarLancamentoConsumo(0);
            itens.dts->Open();
            itens.AdicionarItem(3, QStringLiteral("3"), QStringLiteral("Água"), QStringLiteral("FIN"),
                Money::DeInteiro(1), Money(), R("27"));
            TDmEntregaProduto escrita(nullptr, &outra);
            TDmEntregaProduto::TEntrega entrega;
            entrega.IdUsuarioAtendente = Ana;
            entrega.Cabecalho = cabecalho.dts;
            entrega.Itens = itens.dts;
            entrega.ValorTotalGeral = R("27");
            try {
                // Either both writes race at the server, or one is refused with an `EKelvora`,
                // whose message is kept.
                escrita.Gravar(entrega);
                ++gravadas;
            } catch (const EKelvora& e) {
                const std::lock_guard<std::mutex> bloqueio(trava);
                recusas << e.Mensagem();
            }
        };
        std::thread a(estacao);
        std::thread b(estacao);
        a.join();
        b.join();
        // 27 + 27 = 54 exceeds 50, so exactly one write is expected to succeed and the other to be
        // refused for balance.
        EXPECT_EQ(gravadas.load(), 1);
        ASSERT_EQ(recusas.size(), 1);
        EXPECT_TRUE(recusas.first().startsWith(QStringLiteral("Saldo insuficiente")))
            << recusas.first().toStdString();
        EXPECT_EQ(Consumos(), antes + 1);
        // 50 - 27 = 23 from the single delivery that was written.
        EXPECT_EQ(SaldoConta(conexao, 100), R("23"));
    }
}

TEST_P(EntregaProdutoTelaTest, RecusasDizemARegraEOsValores)
{
    struct Caso
    {
        const char* Nome;
        const char* Ajuste; // SQL run before the delivery
        const char* Cartao;
        QList<TItem> Itens;
        const char* Mensagem; // empty: accepted
    };
    // The cases run in order on the same database, so each `Ajuste` stays in force for the cases
    // after it.
    const Caso casos[] = {
        { "balance zero, type without negative balance",
            "UPDATE TbConta SET SaldoAtual = 0 WHERE IdConta = 100", "1001", {},
            "Saldo insuficiente para realizar entrega de produto." },
        { "beyond the balance", "UPDATE TbConta SET SaldoAtual = 5 WHERE IdConta = 100", "1001",
            { { "1", "2" } },
            "Saldo insuficiente para realizar entrega de produto.\n\nSaldo atual: R$ 5,00\nRestante para "
            "consumo hoje: R$ 30,00\nEsta entrega: R$ 9,00" },
        { "beyond today's limit", nullptr, "3003", { { "2", "1" }, { "1", "2" } },
            "Limite de consumo diário insuficiente para realizar entrega de produto.\n\nSaldo atual: R$ "
            "100,00\nRestante para consumo hoje: R$ 12,00\nEsta entrega: R$ 16,25" },
        { "negative balance allowed, no limit", nullptr, "2002", { { "1", "2" } }, "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        if (c.Ajuste)
            conexao.ExecutarSQL(QString::fromLatin1(c.Ajuste));
        const int antes = Consumos();
        auto j = AbrirJanela();
        // A refusal is answered by pressing button 0 on its message.
        if (*c.Mensagem)
            dialogos.ResponderBotao(0);
        Digitar(j->FraIdentificarOperador->edtCodigoLoginOperador, QStringLiteral("ana"));
        Digitar(j->FraIdentificarContaCartao->edtNumeroNomeCartao, QString::fromLatin1(c.Cartao));
        // A case with no items is refused as soon as the account is typed, before any product
        // step.
        if (c.Itens.isEmpty()) {
            // Refused at the account: the window stays there.
            EXPECT_EQ(j->Passo(), TFrmEntregaProduto::PassoConta);
        } else {
            for (const TItem& item : c.Itens) {
                Digitar(j->FraListaProduto->edtTextoBuscaProduto, QString::fromLatin1(item.Codigo));
                Digitar(j->FraListaProduto->RxCalcEditQuantidade, QString::fromLatin1(item.Quantidade));
            }
            // Only an accepted delivery reaches the confirmation question. Queuing a yes for a
            // refusal would leave it pending and fail the check below.
            if (!*c.Mensagem)
                dialogos.ResponderPergunta(true);
            Tecla(j.get(), Qt::Key_F9);
        }
        if (*c.Mensagem) {
            ASSERT_FALSE(dialogos.Chamadas().empty());
            // The last dialog shown carries the rule and the values, e.g. balance 5.00 against a
            // 9.00 delivery (two of product 1 at 4.50).
            EXPECT_EQ(dialogos.Chamadas().back().Texto, QString::fromUtf8(c.Mensagem));
            EXPECT_EQ(Consumos(), antes);
            EXPECT_EQ(Itens(*j), c.Itens.size()) << "the list is kept";
        } else {
            EXPECT_EQ(Consumos(), antes + 1);
            // Account 200 may go negative: 5 - 9 = -4.
            EXPECT_EQ(SaldoConta(conexao, 200), R("-4"));
        }
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(dialogos.Pendentes(), 0);
    }
}

TEST_P(EntregaProdutoTelaTest, DescontoSoComDireito)
{
    Direitos(false);
    auto j = AbrirJanela();
    Preparar(*j, QStringLiteral("1001"), { { "1", "1" } });
    // Without the discount right the discount action is hidden, and F7 opens no prompt.
    EXPECT_FALSE(j->ToolbarEntregaProduto->actCustom2->isVisible());
    Tecla(j.get(), Qt::Key_F7);
    EXPECT_TRUE(dialogos.Chamadas().empty()) << "no discount prompt without the right";
    EXPECT_EQ(j->FraListaProduto->ValorDesconto(), Money());

    // With the right, a discount above the items is refused and leaves none.
    Direitos(true);
    // A second window, opened with the discount right back in place.
    auto k = AbrirJanela();
    Preparar(*k, QStringLiteral("1001"), { { "1", "1" } });
    // 4,51 exceeds the single 4.50 item. Button 0 dismisses the refusal, and no discount remains.
    dialogos.ResponderEntrada(QStringLiteral("4,51")).ResponderBotao(0);
    Tecla(k.get(), Qt::Key_F7);
    EXPECT_EQ(dialogos.Chamadas().back().Texto,
        QStringLiteral("Não é possível conceder um desconto maior que o valor a ser recebido."));
    EXPECT_EQ(k->FraListaProduto->ValorDesconto(), Money());
}

TEST_P(EntregaProdutoTelaTest, FalhaNaGravacaoNaoDeixaNadaEMantemALista)
{
    auto j = AbrirJanela();
    Preparar(*j, QStringLiteral("7"), { { "1", "1" }, { "3", "2" } });
    // The procedure calls of one delivery with two items on a rotating card, in the order they are
    // expected to run.
    const QStringList chamadas
        = { "SpLancamentoConsumoInserir", "SpLancamentoConsumoItemInserir", "SpLancamentoConsumoItemInserir",
              "SpLancamentoCreditoInserir", "SpCartaoRotativoDesvincularCliente" };
    for (int falhar = 0; falhar < chamadas.size(); ++falhar) {
        SCOPED_TRACE(falhar);
        int chamada = 0;
        QStringList vistas;
        // The interceptor sees each procedure name and throws on call number `falhar`. Every run
        // then fails at one later step than the last.
        RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
            vistas << nome;
            if (chamada++ == falhar)
                throw EKelvora(QStringLiteral("falha injetada"));
        });
        erros.clear();
        dialogos.ResponderPergunta(true);
        Tecla(j.get(), Qt::Key_F9);
        RegistroProcedimentos::DefinirInterceptacao({});
        // Calls stop at the failing one, so the list seen is the prefix up to and including it.
        EXPECT_EQ(vistas, chamadas.mid(0, falhar + 1));
        EXPECT_EQ(erros, QStringList { QStringLiteral("falha injetada") });
        // After every failure, no transaction is left open and no row, balance, stock or card link
        // is changed.
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(Consumos(), 0);
        EXPECT_EQ(Contar(conexao, QStringLiteral("TbLancamentoCredito")), 0);
        EXPECT_EQ(SaldoConta(conexao, 300), R("100"));
        EXPECT_EQ(Estoque(conexao, 3, 1), R("20"));
        EXPECT_EQ(conexao
                      .ObterValor(QStringLiteral(
                          "SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 7"))
                      .toInt(),
            300);
        // The delivery is still there to finish again.
        EXPECT_EQ(j->Passo(), TFrmEntregaProduto::PassoProdutos);
        EXPECT_EQ(Itens(*j), 2);
    }
    erros.clear();
    // With no failure the delivery completes: 100 - (4.50 + 2 × 2.00) = 91.50. Button 0 answers
    // the keep-the-card message.
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(Consumos(), 1);
    EXPECT_EQ(SaldoConta(conexao, 300), R("91.5"));
}

TEST_P(EntregaProdutoTelaTest, EntregasRegistradasPorConta)
{
    auto j = AbrirJanela();
    Preparar(*j, QStringLiteral("1001"), { { "3", "1" } });
    dialogos.ResponderPergunta(true);
    Tecla(j.get(), Qt::Key_F9);
    Preparar(*j, QStringLiteral("3003"), { { "3", "1" } });
    dialogos.ResponderPergunta(true);
    Tecla(j.get(), Qt::Key_F9);
    ASSERT_EQ(Consumos(), 2);

    // On the registered deliveries tab, F9 runs the search with the account filter.
    j->PageControlCadastro->setCurrentWidget(j->TabSheetEntregasRegistradas);
    TConsumosRegistrados& r = *j->EntregasRegistradas;
    struct Caso
    {
        const char* Conta;
        int Linhas;
    };
    // An empty filter lists both deliveries, "bruna" matches one account, and a filter containing
    // a quote finds none.
    for (const Caso& c : { Caso { "", 2 }, Caso { "bruna", 1 }, Caso { "O'Brien", 0 } }) {
        SCOPED_TRACE(c.Conta);
        r.edtContaDescricao->setText(QString::fromUtf8(c.Conta));
        Tecla(j.get(), Qt::Key_F9);
        ASSERT_TRUE(r.DmLancamentoConsumo->dts->Active());
        EXPECT_EQ(r.DmLancamentoConsumo->dts->RecordCount(), c.Linhas);
        // The tab's first custom action is enabled only when rows were found.
        EXPECT_EQ(r.Toolbar->actCustom1->isEnabled(), c.Linhas > 0);
        // Another filter closes the list found for this one.
        r.edtContaDescricao->setText(QStringLiteral("x"));
        // Changing the filter text is expected to close a list with rows, while an empty result
        // stays active.
        EXPECT_EQ(r.DmLancamentoConsumo->dts->Active(), c.Linhas == 0);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

// Every test runs on both engines, each named by `NomeMotor`.
INSTANTIATE_TEST_SUITE_P(Motores, EntregaProdutoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
