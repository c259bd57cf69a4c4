/*
 * Drives the direct sale window from the keyboard, as a cashier would, on both database engines,
 * and checks the database after every finish. Each test opens a real register for Ana through the
 * fixture, opens the window, and uses Adicionar to type products and Pressionar to press its keys.
 * Pagar queues a script for the payment entry that the modal runner plays while F9 is being
 * handled, and TDialogosRoteiro answers each message box in order. Ler takes a Retrato of counts,
 * balances and stock before and after a sale, so each check is a difference.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmCaixaComprovante.h"
#include "cash/TFrmChequeDados.h"
#include "cash/TFrmListaRecebimento.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmVendaDiretaDetalhe.h"
#include "counter/forms/TFrmVendaDireta.h"
#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "registers/TDmCantina.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Money.h"
#include "util/Pastas.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The direct sale window driven from the keyboard as a cashier drives it, on both engines;
// every finish is checked in the database afterwards.

namespace {

using namespace EscolaTeste;

// Title that every message box of the window must carry; tests compare Chamadas()[0].Titulo and
// the last notice's title against it.
const QString Titulo = QStringLiteral("Venda direta");
// Exact error text for F9 on an empty list; ComandosDaListaECancelamentos compares it whole.
const QString SemItens = QStringLiteral("É necessário adicionar pelo menos um item para finalizar a venda.");
// Confirmation text that must appear among the scripted dialogs before a sale is written.
const QString Finalizar = QStringLiteral("Deseja finalizar a movimentação?");

/// One product line as typed: the product's code, then the quantity.
struct Linha
{
    // Typed as is into the search box, so it goes through the same lookup a cashier's typing does.
    const char* Codigo;
    // Decimal comma text such as "2,5", typed into the calc edit rather than set as a number.
    const char* Quantidade;
};

/// One receipt line as typed in the payment entry: the type's position (1 Cartão, 2 Cheque
/// pré-datado, 3 Cheque, 4 Dinheiro), then the value.
struct Recebimento
{
    // Typed into RxCalcEditCodigoTipoRecebimento; "4" picks cash and "1" picks card in the cases
    // below.
    const char* Posicao;
    const char* Valor;
};

/// What the database holds that a sale changes.
struct Retrato
{
    // Row counts of the five tables a finish inserts into; a sale must add exactly one movement,
    // one consumption, two credits and one posting per receipt line.
    int Movimentacoes = 0;
    int Lancamentos = 0;
    int Creditos = 0;
    int Consumos = 0;
    int Itens = 0;
    // Balance of the direct-sale account; the three that follow are the opening's till balances by
    // receipt type, and the last three are stock of products 1, 2 and 3 in canteen 1.
    Money Conta;
    Money Din;
    Money Car;
    Money Chq;
    Money Suco;
    Money Lanche;
    Money Agua;
};

// Parameterised on the engine, so every test body runs once per Motor value given at the end of
// the file.
class VendaDiretaTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // A fresh test database per test, created before the connection and the global pointers
        // that the window reads.
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        // The window reads the operator from this global, so the permissions and the session
        // canteen set below are what it sees.
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        acesso.Operador.ParametroSessao.IdCantina = 1;
        // Write access to both features; without the Caixas grant the cash side of the finish
        // could not be reached.
        for (int f : { Funcionalidade::VendaDireta, Funcionalidade::Caixas })
            acesso.Operador.Permissoes.append(TPermissaoAcesso { f, TipoAcesso::Gravacao });
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors the program reports are collected rather than shown, so each test ends with
        // erros.isEmpty() or compares the messages exactly.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // The printer the program installs at start-up, counting what it is asked to print.
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante([this](int IdCaixaMovimentacao, bool Compacto) {
            // Recorded before printing, so a receipt that later fails to print is still counted
            // once; ComprovanteQueFalhaDepoisDeGravar depends on this order.
            comprovantes << IdCaixaMovimentacao;
            TFrmCaixaComprovante janela(nullptr, &conexao);
            janela.DefinirMovimentacao(IdCaixaMovimentacao, Compacto);
            janela.Imprimir();
        });
        // The school data (canteens, products, card 0, accounts) must exist before the extra stock
        // and user rows below reference it.
        EscolaTeste::Criar(conexao);
        // Lanche in stock too, so that no sale here comes near a minimum.
        for (const char* sql : { "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 1)",
                 "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 2)",
                 "INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, QtdeEstoqueMinimo) "
                 "VALUES (2, 1, 1000, 0)" })
            conexao.ExecutarSQL(QString::fromLatin1(sql));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the interception, printer hook and connection
        // pointer it may use are still set.
        janela.reset();
        // An empty hook turns off failure injection, so a failed test cannot leave it on for the
        // next one.
        RegistroProcedimentos::DefinirInterceptacao({});
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante({});
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    /// Ana opens a register (the acting user of the connection is hers).
    int Abrir(int IdCaixa)
    {
        // Uses the connection's acting user, so the opening belongs to whoever DefinirOperador set
        // last, Ana by default.
        TDmCaixaAbertura aberturas(nullptr, &conexao);
        aberturas.AbrirCaixa(IdCaixa, 0);
        // The highest id is taken as the new opening; tests compare it with the window's
        // IdCaixaAbertura.
        return conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")).toInt();
    }

    TFrmVendaDireta& AbrirJanela()
    {
        // Replaces any window still held, destroying it first; AberturaDaJanela and the Esc test
        // rely on opening again.
        janela = std::make_unique<TFrmVendaDireta>(nullptr, &conexao);
        // Keeps the test from reading or writing the saved window position.
        janela->PersistirPosicao = false;
        janela->show();
        janela->activateWindow();
        // Forces the window active because an offscreen or headless desktop may not do it, and the
        // keys sent later go to the active window.
        QApplication::setActiveWindow(janela.get());
        // A refused window has already shown its message and closed, so waiting for activation or
        // data would only time out.
        if (janela->Recusada())
            return *janela; // it closes itself at once
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        {
            TDataSet* cabecalho = janela->FraListaProduto->DmLancamentoConsumo->dts;
            // The header dataset opens after show; typing before it is active would add items to
            // nothing.
            EXPECT_TRUE(QTest::qWaitFor([cabecalho] { return cabecalho->Active(); }, 3000));
            // Focus on the search box is the ready signal, since Digitar checks focus before
            // typing.
            EXPECT_TRUE(QTest::qWaitFor([this] { return Lista()->edtTextoBuscaProduto->hasFocus(); }, 3000));
        }
        return *janela;
    }

    // Frame holding the items being sold; its datasets are the sale in progress.
    TFraListaProduto* Lista() const { return janela->FraListaProduto; }
    // Item rows of the sale not yet finished; RecordCount and IsEmpty here are checked after every
    // command.
    TDataSet& Itens() const { return *Lista()->DmLancamentoConsumoItem->dts; }

    /// Types into the box that has the focus (it must be the one expected) and presses Enter.
    static void Digitar(QWidget* esperado, const QString& texto)
    {
        // Lets focus moves from the previous Enter settle before the focus check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(esperado->hasFocus()) << esperado->objectName().toStdString();
        // Selecting all makes the typed text replace what the box holds, such as a default
        // quantity of 1.
        if (auto* caixa = qobject_cast<QLineEdit*>(esperado))
            caixa->selectAll();
        QTest::keyClicks(esperado, texto);
        // Enter moves focus on: from the search box to the quantity, and from the quantity back to
        // the search box for the next line.
        QTest::keyClick(esperado, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Each line is code then quantity, so the focus must alternate between the two boxes; a
    // product that is not found leaves focus elsewhere and the next Digitar check fails.
    void Adicionar(const std::vector<Linha>& linhas)
    {
        for (const Linha& l : linhas) {
            Digitar(Lista()->edtTextoBuscaProduto, QString::fromLatin1(l.Codigo));
            Digitar(Lista()->RxCalcEditQuantidade, QString::fromLatin1(l.Quantidade));
        }
    }
    void Pressionar(Qt::Key tecla)
    {
        // Sent to the window itself so that its own key handling, not a child's, decides what the
        // key does.
        Tecla(janela.get(), tecla);
        QCoreApplication::processEvents();
        // A modal window it opened is gone: the window is active again, as the desktop makes it.
        if (janela->isVisible() && !janela->isActiveWindow()) {
            janela->activateWindow();
            QApplication::setActiveWindow(janela.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
    }

    /// The payment entry's script: an optional discount (F7), the receipt lines, and F9 with
    /// its questions answered Yes. A cheque line fills the cheque dialog.
    void Pagar(TDialogosRoteiro& roteiro, std::vector<Recebimento> linhas, const char* desconto = nullptr,
        bool troco = false)
    {
        // Runs later, once per modal dialog opened during the next key press; linhas is copied
        // because Pagar returns first, while roteiro is referenced and must outlive that press.
        modal.Roteiro = [this, &roteiro, linhas, desconto, troco](QDialog& d) {
            // The cheque dialog opens from within the payment entry when a cheque line is entered,
            // so the same script sees it and fills the holder checked at the end of
            // VendasFinalizadasPeloTeclado.
            if (auto* cheque = qobject_cast<TFrmChequeDados*>(&d)) {
                EXPECT_TRUE(QTest::qWaitFor([cheque] { return cheque->isActiveWindow(); }, 3000));
                cheque->edtCHQ_Banco->setText(QStringLiteral("341"));
                cheque->edtCHQ_Numero->setText(QStringLiteral("000123"));
                cheque->edtCHQ_TitularNome->setText(QStringLiteral("Rui Dias"));
                cheque->BtOK->click();
                return;
            }
            auto* r = qobject_cast<TFrmListaRecebimento*>(&d);
            // The ASSERT only leaves this lambda; the test goes on and fails on the later checks.
            ASSERT_NE(r, nullptr) << "expected the payment entry";
            // Read before any discount, so the case's Devido is the total before discount: 19,00
            // with a 2,00 discount in the second case.
            valoresDevidos << r->RxCalcEditValorASerRecebido->text();
            EXPECT_TRUE(
                QTest::qWaitFor([r] { return r->RxCalcEditCodigoTipoRecebimento->hasFocus(); }, 3000));
            if (desconto) {
                // The answer is queued before F7, because the discount prompt is read while F7 is
                // handled.
                roteiro.ResponderEntrada(QString::fromLatin1(desconto));
                Tecla(r, Qt::Key_F7);
                QCoreApplication::processEvents();
            }
            for (const Recebimento& l : linhas) {
                // Position 3 (cheque) opens the cheque dialog here, handled by the branch above.
                Digitar(r->RxCalcEditCodigoTipoRecebimento, QString::fromLatin1(l.Posicao));
                Digitar(r->RxCalcEditValorRecebido, QString::fromLatin1(l.Valor));
            }
            // Yes to the confirmation F9 asks; a second Yes when there is change, as when 1.000,00
            // in cash pays 740,00.
            roteiro.ResponderPergunta(true);
            if (troco)
                roteiro.ResponderPergunta(true);
            // F9 inside the payment entry finishes it; the outer F9 in Pressionar returns after
            // this dialog closes.
            Tecla(r, Qt::Key_F9);
            QCoreApplication::processEvents();
        };
    }

    // Each value is read from the database, not from the window, so a rollback or a half-written
    // sale shows up as a difference.
    Retrato Ler(int abertura)
    {
        Retrato r;
        r.Movimentacoes = Contar(conexao, QStringLiteral("TbCaixaMovimentacao"));
        r.Lancamentos = Contar(conexao, QStringLiteral("TbCaixaLancamento"));
        r.Creditos = Contar(conexao, QStringLiteral("TbLancamentoCredito"));
        r.Consumos = Contar(conexao, QStringLiteral("TbLancamentoConsumo"));
        r.Itens = Contar(conexao, QStringLiteral("TbLancamentoConsumoItem"));
        // The direct-sale account; VendasFinalizadasPeloTeclado expects it to be zero after each
        // sale.
        r.Conta = SaldoConta(conexao, ContaVendaDireta);
        r.Din = SaldoCaixa(conexao, abertura, QStringLiteral("DIN"));
        r.Car = SaldoCaixa(conexao, abertura, QStringLiteral("CAR"));
        r.Chq = SaldoCaixa(conexao, abertura, QStringLiteral("CHQ"));
        r.Suco = Estoque(conexao, 1, 1);
        r.Lanche = Estoque(conexao, 2, 1);
        r.Agua = Estoque(conexao, 3, 1);
        return r;
    }
    // Compares field by field so a failure names the field that changed; used where nothing may
    // have been written.
    static void EsperarIgual(const Retrato& a, const Retrato& b)
    {
        EXPECT_EQ(a.Movimentacoes, b.Movimentacoes);
        EXPECT_EQ(a.Lancamentos, b.Lancamentos);
        EXPECT_EQ(a.Creditos, b.Creditos);
        EXPECT_EQ(a.Consumos, b.Consumos);
        EXPECT_EQ(a.Itens, b.Itens);
        EXPECT_EQ(a.Conta, b.Conta);
        EXPECT_EQ(a.Din, b.Din);
        EXPECT_EQ(a.Car, b.Car);
        EXPECT_EQ(a.Chq, b.Chq);
        EXPECT_EQ(a.Suco, b.Suco);
        EXPECT_EQ(a.Lanche, b.Lanche);
        EXPECT_EQ(a.Agua, b.Agua);
    }
    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    // The printed receipt text, read from the file the printer port names (the port restored at
    // the end of ComprovanteQueFalhaDepoisDeGravar); empty when no file exists.
    QString Recibo() const
    {
        QFile f(QDir(PastaAplicacao()).filePath(QStringLiteral("Teste de impressão.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Recreated per case in AberturaDaJanela, hence a pointer.
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Built from &conexao, which is why conexao is declared above it; members are built in
    // declaration order.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro modal;
    // Declared after conexao so it is destroyed before the connection it was given.
    std::unique_ptr<TFrmVendaDireta> janela;
    QStringList erros;
    // Movement ids in the order the printer hook was asked to print them.
    QList<int> comprovantes;
    // What the payment entry showed as due, one entry per payment entry opened.
    QStringList valoresDevidos;
};

} // namespace

/// Sales finished from the keyboard alone; the database afterwards holds exactly the sale.
TEST_P(VendaDiretaTelaTest, VendasFinalizadasPeloTeclado)
{
    // Prices follow from the cases: Suco 4,50, Lanche 7,25 and Agua 2,00 give 2×4,50 + 100×7,25 +
    // 3×2,00 = 740,00 and 4,50 + 2×7,25 = 19,00.
    struct Caso
    {
        const char* Nome;
        std::vector<Linha> Linhas;
        const char* Devido; // what the payment entry shows as due
        const char* Desconto;
        std::vector<Recebimento> Recebimentos;
        bool Troco;
        const char* Recebido; // what stays in the till
        const char* Din;
        const char* Car;
        const char* Chq;
        const char* Suco; // stock sold of each product
        const char* Lanche;
        const char* Agua;
        QStringList NoRecibo;
    };
    // The three cases run one after another in the same window, so each also checks that the
    // previous finish left the window ready.
    const Caso casos[] = {
        { "three products in cash with change", { { "1", "2" }, { "2", "100" }, { "3", "3" } }, "740,00",
            nullptr, { { "4", "1.000,00" } }, true, "740.00", "740.00", "0", "0", "2", "100", "3",
            { QStringLiteral("Suco"), QStringLiteral("Lanche"), QStringLiteral("Agua"),
                QStringLiteral("Dinheiro") } },
        { "card and cash with a discount", { { "1", "1" }, { "2", "2" } }, "19,00", "2,00",
            { { "1", "10,00" }, { "4", "7,00" } }, false, "17.00", "7.00", "10.00", "0", "1", "2", "0",
            { QStringLiteral("Desconto"), QStringLiteral("Total geral"), QStringLiteral("Cartao") } },
        { "a cheque for a fractional quantity", { { "3", "2,5" } }, "5,00", nullptr, { { "3", "5,00" } },
            false, "5.00", "0", "0", "5.00", "0", "0", "2.5",
            { QStringLiteral("Cheque"), QStringLiteral("Rui Dias") } },
    };
    // One opening of register 1 for the whole test; the window must pick it up and every sale
    // posts to it.
    const int abertura = Abrir(1);
    TFrmVendaDireta& j = AbrirJanela();
    EXPECT_EQ(j.edtCaixaNome->text(), QStringLiteral("Caixa 1"));
    EXPECT_EQ(j.edtCaixaUsuarioNome->text(), QStringLiteral("Ana"));
    EXPECT_EQ(j.IdCaixaAbertura(), abertura);
    EXPECT_EQ(Lista()->LabelPesquisaCodigoNomeProduto->text(),
        QStringLiteral("Código ou nome do produto para venda"));
    EXPECT_FALSE(Lista()->RxCalcEditValorDesconto->isVisible());

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // A fresh script and guard per sale, so answers left over from one case never reach the
        // next.
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        valoresDevidos.clear();
        comprovantes.clear();
        // Taken per sale, so counts and balances are compared as differences to the state just
        // before this sale.
        const Retrato antes = Ler(abertura);
        Adicionar(c.Linhas);
        // Every line typed must become its own item row; if a code is not found the payment script
        // would run on a wrong list.
        ASSERT_EQ(Itens().RecordCount(), int(c.Linhas.size()));
        Pagar(roteiro, c.Recebimentos, c.Desconto, c.Troco);
        Pressionar(Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Exactly one payment entry per sale, showing the due amount before discount.
        EXPECT_EQ(valoresDevidos, QStringList { QString::fromLatin1(c.Devido) });
        EXPECT_TRUE(roteiro.Textos().contains(Finalizar));

        const Retrato depois = Ler(abertura);
        EXPECT_EQ(depois.Movimentacoes, antes.Movimentacoes + 1);
        // One till posting per receipt line, so the card-and-cash case adds two.
        EXPECT_EQ(depois.Lancamentos, antes.Lancamentos + int(c.Recebimentos.size()));
        // Two credits per sale: the money in, checked with IdLancamentoConsumo null below, and the
        // consumption's debit, checked with IdCaixaMovimentacao null.
        EXPECT_EQ(depois.Creditos, antes.Creditos + 2);
        EXPECT_EQ(depois.Consumos, antes.Consumos + 1);
        EXPECT_EQ(depois.Itens, antes.Itens + int(c.Linhas.size()));
        // The money in and the consumption's debit cancel each other on the card-0 account.
        EXPECT_EQ(depois.Conta, Money());
        // Only the receipt types used move; in the change case cash gains 740,00, not the 1.000,00
        // handed over.
        EXPECT_EQ(depois.Din - antes.Din, R(c.Din));
        EXPECT_EQ(depois.Car - antes.Car, R(c.Car));
        EXPECT_EQ(depois.Chq - antes.Chq, R(c.Chq));
        // Stock decreases by the quantity sold, including the fractional 2,5 of the third case.
        EXPECT_EQ(antes.Suco - depois.Suco, R(c.Suco));
        EXPECT_EQ(antes.Lanche - depois.Lanche, R(c.Lanche));
        EXPECT_EQ(antes.Agua - depois.Agua, R(c.Agua));

        // The newest movement, taken as the highest id, is the one this sale wrote.
        const int movimentacao = Valor(QStringLiteral("SELECT MAX(IdCaixaMovimentacao) FROM "
                                                      "TbCaixaMovimentacao"))
                                     .toInt();
        const QString daMovimentacao = QStringLiteral(" WHERE IdCaixaMovimentacao = %1").arg(movimentacao);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Observacao FROM TbCaixaMovimentacao") + daMovimentacao),
            QStringLiteral("Venda direta."));
        // Only the REC postings are summed, so change handed back does not count: 740,00 stays
        // though 1.000,00 came in.
        EXPECT_EQ(Money::DeVariant(Valor(QStringLiteral("SELECT SUM(Valor) FROM TbCaixaLancamento")
                      + daMovimentacao + QStringLiteral(" AND CdCaixaTipoLancamento = 'REC'"))),
            R(c.Recebido));
        // The money-in credit is on account 900 with no consumption, for the amount received after
        // discount.
        EXPECT_EQ(
            Money::DeVariant(Valor(QStringLiteral("SELECT Valor FROM TbLancamentoCredito") + daMovimentacao
                + QStringLiteral(" AND IdConta = 900 AND IdLancamentoConsumo IS NULL"))),
            R(c.Recebido));
        const int consumo
            = Valor(QStringLiteral("SELECT IdLancamentoConsumo FROM TbLancamentoConsumo") + daMovimentacao)
                  .toInt();
        // The consumption's debit is the negative of what was received, so together they leave the
        // account at zero.
        EXPECT_EQ(Money::DeVariant(Valor(QStringLiteral("SELECT Valor FROM TbLancamentoCredito WHERE "
                                                        "IdLancamentoConsumo = %1 AND IdCaixaMovimentacao IS "
                                                        "NULL")
                                             .arg(consumo))),
            -R(c.Recebido));
        // Card number 0, account 900, canteen 1 and attendant 5 must all hold on the one
        // consumption row, or the query returns nothing and toInt gives 0, the same as the
        // expected value.
        EXPECT_EQ(Valor(QStringLiteral("SELECT NumeroCartaoUtilizado FROM TbLancamentoConsumo WHERE "
                                       "IdLancamentoConsumo = %1 AND IdConta = 900 AND IdCantina = 1 AND "
                                       "IdUsuarioAtendente = 5")
                            .arg(consumo))
                      .toInt(),
            0);
        // Only the second case has a discount, stored as 2,00.
        EXPECT_EQ(Money::DeVariant(Valor(QStringLiteral(
                      "SELECT ValorDesconto FROM TbLancamentoConsumo WHERE IdLancamentoConsumo = %1")
                                             .arg(consumo))),
            c.Desconto ? R("2.00") : Money());

        // One receipt, of this movement, and the window is ready for the next sale.
        EXPECT_EQ(comprovantes, QList<int> { movimentacao });
        // Each expected word must appear in the receipt file the printer wrote, such as the cheque
        // holder's name.
        for (const QString& texto : c.NoRecibo)
            EXPECT_TRUE(Recibo().contains(texto)) << texto.toStdString() << "\n" << Recibo().toStdString();
        // After a finish the list is emptied and the search box has focus, ready for the next
        // sale.
        EXPECT_TRUE(Itens().IsEmpty());
        EXPECT_TRUE(Lista()->edtTextoBuscaProduto->hasFocus());
        EXPECT_TRUE(j.isVisible());
    }
    // The cheque's data went with its posting.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CHQ_NomeTitular FROM TbCaixaLancamento WHERE CdTipoRecebimento = "
                                   "'CHQ'")),
        QStringLiteral("Rui Dias"));
}

/// Opened from the main menu, as a child window of its work area: the list is ready at once.
TEST_P(VendaDiretaTelaTest, AbertaComoJanelaFilha)
{
    // The opening must exist before the window is built, or it refuses.
    Abrir(1);
    QMdiArea area;
    area.resize(1200, 760);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Owned by the area: WA_DeleteOnClose deletes it when its frame closes, so it is never deleted
    // by the test.
    auto* j = new TFrmVendaDireta(nullptr, &conexao);
    j->PersistirPosicao = false;
    j->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* moldura = area.addSubWindow(j);
    j->show();
    moldura->show();
    area.setActiveSubWindow(moldura);
    TDataSet* cabecalho = j->FraListaProduto->DmLancamentoConsumo->dts;
    // The ready check here is the header dataset only; focus is not checked inside the work area.
    EXPECT_TRUE(QTest::qWaitFor([cabecalho] { return cabecalho->Active(); }, 3000));
    EXPECT_EQ(j->FraListaProduto->LabelPesquisaCodigoNomeProduto->text(),
        QStringLiteral("Código ou nome do produto para venda"));
    EXPECT_FALSE(j->FraListaProduto->RxCalcEditValorDesconto->isVisible());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // Refused (the register closed meanwhile), it takes its frame away with it.
    moldura->close();
    // Closing the frame must delete the window and remove the subwindow from the list.
    ASSERT_TRUE(QTest::qWaitFor([&area] { return area.subWindowList().isEmpty(); }, 3000));
    // With the only opening closed, the next window has nothing to sell on and must refuse.
    TDmCaixaAbertura(nullptr, &conexao).FecharCaixa(1);
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // Answers the refusal message; the check below expects it to be the only dialog.
    roteiro.ResponderBotao(0);
    auto* recusada = new TFrmVendaDireta(nullptr, &conexao);
    recusada->PersistirPosicao = false;
    recusada->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* outra = area.addSubWindow(recusada);
    recusada->show();
    outra->show();
    // A refused child window closes itself and its frame, leaving the area empty again.
    EXPECT_TRUE(QTest::qWaitFor([&area] { return area.subWindowList().isEmpty(); }, 3000));
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_TRUE(roteiro.Chamadas()[0].Texto.contains(QStringLiteral("não existe nenhuma abertura")));
}

/// F9 on an empty list, Cancel in the payment entry, the list's own keys and Esc.
TEST_P(VendaDiretaTelaTest, ComandosDaListaECancelamentos)
{
    const int abertura = Abrir(1);
    TFrmVendaDireta& j = AbrirJanela();
    // Every cancelled action in this test is compared to this state, so none may write anything.
    const Retrato inicio = Ler(abertura);
    {
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderBotao(0);
        // F9 with no items shows the error and never opens the payment entry, as Execucoes 0
        // shows.
        Pressionar(Qt::Key_F9);
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto, SemItens);
        EXPECT_EQ(roteiro.Chamadas()[0].Titulo, Titulo);
        EXPECT_EQ(roteiro.Chamadas()[0].Icone, TTipoMensagem::Erro);
        EXPECT_EQ(modal.Execucoes, 0);
    }
    Adicionar({ { "1", "1" }, { "3", "2" }, { "2", "1" } });
    ASSERT_EQ(Itens().RecordCount(), 3);

    // Cancelling the payment entry writes nothing and keeps the list.
    modal.Roteiro = [](QDialog& d) {
        // Rejecting the payment entry is the cashier's Cancel.
        qobject_cast<TFrmListaRecebimento*>(&d)->reject();
    };
    Pressionar(Qt::Key_F9);
    EXPECT_EQ(modal.Execucoes, 1);
    // A cancelled payment writes nothing and leaves the three items in place.
    EsperarIgual(Ler(abertura), inicio);
    EXPECT_EQ(Itens().RecordCount(), 3);

    // The list's keys reach the list although the window takes F2 to F12 for its toolbars.
    // With the focus in the list and with it on the page tabs (a Tab away from the list).
    Pressionar(Qt::Key_F3);
    EXPECT_EQ(Itens().RecordCount(), 2);
    j.PageControlCadastro->tabBar()->setFocus();
    Pressionar(Qt::Key_F3);
    EXPECT_EQ(Itens().RecordCount(), 1);
    Adicionar({ { "3", "1" } });
    j.PageControlCadastro->tabBar()->setFocus();
    // F4 from the tab bar clears every item and brings the total back to zero.
    Pressionar(Qt::Key_F4);
    EXPECT_TRUE(Itens().IsEmpty());
    EXPECT_EQ(Lista()->RxCalcEditValorTotalGeral->Value(), Money());

    // Esc with a sale being built asks first; No keeps everything.
    Adicionar({ { "1", "1" } });
    {
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderPergunta(false);
        // With an item listed Esc asks first; No leaves the window open and the item in place.
        Pressionar(Qt::Key_Escape);
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto, TFrmVendaDireta::PerguntaDescartarVenda);
        EXPECT_EQ(roteiro.Chamadas()[0].Titulo, QStringLiteral("Mensagem de confirmação"));
        EXPECT_TRUE(j.isVisible());
        EXPECT_EQ(Itens().RecordCount(), 1);
        roteiro.ResponderPergunta(true);
        // Yes closes the window, and the sale in progress is not written.
        Pressionar(Qt::Key_Escape);
        EXPECT_FALSE(j.isVisible());
    }
    EsperarIgual(Ler(abertura), inicio);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // With nothing listed Esc just closes.
    TFrmVendaDireta& outra = AbrirJanela();
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Pressionar(Qt::Key_Escape);
    EXPECT_FALSE(outra.isVisible());
    EXPECT_TRUE(roteiro.Chamadas().empty());
}

/// Each procedure of the finish failing in turn: nothing is written, the error is shown and
/// the list stays, so the same sale is finished once afterwards.
TEST_P(VendaDiretaTelaTest, FalhaEmCadaProcedimentoNaoDeixaNada)
{
    const int abertura = Abrir(1);
    AbrirJanela();
    Adicionar({ { "1", "2" }, { "3", "1" } });
    const Retrato antes = Ler(abertura);
    // The finish's calls in order for two items and two receipt lines: the movement, its credit,
    // one receipt type per line, the consumption, one item per product, then the consumption's
    // credit.
    const QStringList chamadas = { "SpCaixaMovimentacaoGravar", "SpLancamentoCreditoInserir",
        "SpCaixaMovimentacaoGravarTipoRecebimento", "SpCaixaMovimentacaoGravarTipoRecebimento",
        "SpLancamentoConsumoInserir", "SpLancamentoConsumoItemInserir", "SpLancamentoConsumoItemInserir",
        "SpLancamentoCreditoInserir" };
    // Fails the first call, then the second, and so on, so every point of the finish is tried
    // once.
    for (int falhar = 0; falhar < chamadas.size(); ++falhar) {
        SCOPED_TRACE(falhar);
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        // Same sale each time, 2×4,50 + 2,00 = 11,00 paid as 5,00 card and 6,00 cash; the script
        // is queued again because each F9 consumes it.
        Pagar(roteiro, { { "1", "5,00" }, { "4", "6,00" } });
        erros.clear();
        int chamada = 0;
        QStringList vistas;
        RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
            vistas << nome;
            // Counts every call and throws on the chosen one; calls after it must not happen, as
            // vistas checks.
            if (chamada++ == falhar)
                throw EKelvora(QStringLiteral("falha injetada"));
        });
        Pressionar(Qt::Key_F9);
        RegistroProcedimentos::DefinirInterceptacao({});
        // Calls stop at the failing one: falhar 3 sees the first four names.
        EXPECT_EQ(vistas, chamadas.mid(0, falhar + 1));
        EXPECT_EQ(erros, QStringList { QStringLiteral("falha injetada") });
        // The transaction is rolled back, so no partial sale stays in the database.
        EXPECT_FALSE(conexao.EmTransacao());
        EsperarIgual(Ler(abertura), antes);
        EXPECT_TRUE(comprovantes.isEmpty());
        // The list is kept after each failure, so the last run below finishes the same sale.
        EXPECT_EQ(Itens().RecordCount(), 2);
    }

    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The same sale once more without interception must finish once: one movement, one receipt,
    // exact amounts.
    Pagar(roteiro, { { "1", "5,00" }, { "4", "6,00" } });
    erros.clear();
    Pressionar(Qt::Key_F9);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    const Retrato depois = Ler(abertura);
    EXPECT_EQ(depois.Movimentacoes, antes.Movimentacoes + 1);
    EXPECT_EQ(depois.Consumos, antes.Consumos + 1);
    EXPECT_EQ(depois.Din - antes.Din, R("6.00"));
    EXPECT_EQ(depois.Car - antes.Car, R("5.00"));
    EXPECT_EQ(antes.Suco - depois.Suco, R("2"));
    EXPECT_EQ(antes.Agua - depois.Agua, R("1"));
    EXPECT_EQ(comprovantes.size(), 1);
    EXPECT_TRUE(Itens().IsEmpty());
}

/// The receipt fails after the commit: the sale stays booked, the operator is told where to
/// print the second copy, and the list is emptied so the sale is never written twice.
TEST_P(VendaDiretaTelaTest, ComprovanteQueFalhaDepoisDeGravar)
{
    struct Caso
    {
        const char* Nome;
        std::function<void()> Preparar;
        // Every box with buttons, in order; the last is the notice given after the commit.
        QStringList Avisos; // every box the operator sees, the last one the notice after the commit
    };
    // %1 is the movement number, 1 and 2 here because these are the first two movements written
    // after the opening.
    const QString naoImpresso
        = QStringLiteral("A movimentação %1 foi gravada, mas o comprovante não foi impresso");
    const QString segundaVia
        = QStringLiteral("\n\nImprima a 2ª via do comprovante na janela \"Controle de caixa\".");
    const Caso casos[] = {
        { "printer output that cannot be created",
            [] {
                // A port in a folder that does not exist, so the receipt file cannot be created.
                GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Porta"),
                    QDir(PastaAplicacao()).filePath(QStringLiteral("sem-pasta/recibo.txt")));
            },
            // The printer says why itself; the notice adds no untranslated abort text.
            { QStringLiteral("Impressora não definida no arquivo TALU.INI"),
                naoImpresso.arg(1) + QLatin1Char('.') + segundaVia } },
        { "A4 receipt without the report engine",
            [] { GravarInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 0); },
            { naoImpresso.arg(2) + QStringLiteral(":\nO relatório ComprovanteDeCaixa não está disponível.")
                + segundaVia } },
    };
    const int abertura = Abrir(1);
    AbrirJanela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Changes the INI before the sale; the end of the loop restores both keys for the next
        // case.
        c.Preparar();
        comprovantes.clear();
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        const Retrato antes = Ler(abertura);
        // One Lanche paid 7,25 in cash, an exact amount.
        Adicionar({ { "2", "1" } });
        Pagar(roteiro, { { "4", "7,25" } });
        // One button answer per box the case expects.
        for (int i = 0; i < c.Avisos.size(); ++i)
            roteiro.ResponderBotao(0);
        Pressionar(Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        const Retrato depois = Ler(abertura);
        // The sale is booked though printing failed: one movement and one consumption more, cash
        // up 7,25.
        EXPECT_EQ(depois.Movimentacoes, antes.Movimentacoes + 1);
        EXPECT_EQ(depois.Consumos, antes.Consumos + 1);
        EXPECT_EQ(depois.Din - antes.Din, R("7.25"));
        EXPECT_EQ(antes.Lanche - depois.Lanche, R("1"));
        EXPECT_EQ(depois.Conta, Money());
        QStringList avisos;
        for (const auto& chamada : roteiro.Chamadas())
            if (chamada.Tipo == TDialogosRoteiro::TTipoChamada::MensagemBotoes)
                avisos << chamada.Texto;
        EXPECT_EQ(avisos, c.Avisos);
        ASSERT_FALSE(roteiro.Chamadas().empty());
        EXPECT_EQ(roteiro.Chamadas().back().Titulo, Titulo);
        // The hook records before printing, so one entry means it was asked once and not again
        // after the failure.
        EXPECT_EQ(comprovantes.size(), 1) << "asked once, never again after the failure";
        // The list is emptied after the commit, so pressing F9 again cannot write the sale a
        // second time.
        EXPECT_TRUE(Itens().IsEmpty());
        // Restores the port to the receipt file that Recibo reads and the matrix printer mode, so
        // the next case starts from the usual setup.
        GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Porta"),
            QStringLiteral("Teste de impressão.txt"));
        GravarInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 1);
    }
}

/// The window refuses to open (the Part's messages) or opens; a refusal writes nothing.
TEST_P(VendaDiretaTelaTest, AberturaDaJanela)
{
    // Formatted as the refusal message writes the date.
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso
    {
        const char* Nome;
        std::function<void()> Preparar;
        // An empty message means the window must open with no dialog.
        QString Mensagem; // empty: the window opens
    };
    const Caso casos[] = {
        { "no opening", [] {},
            QStringLiteral(
                "Não é possível inicializar a venda direta, uma vez que não existe nenhuma abertura de "
                "caixa por \"Ana\".") },
        { "another user's opening",
            [this] {
                // Caio opens register 2, then the acting user goes back to Ana; an opening by
                // another user does not count for her.
                DefinirOperador(conexao, Caio);
                Abrir(2);
                DefinirOperador(conexao, Ana);
            },
            QStringLiteral(
                "Não é possível inicializar a venda direta, uma vez que não existe nenhuma abertura de "
                "caixa por \"Ana\".") },
        { "two openings",
            [this] {
                // Two registers open by Ana at once is refused as ambiguous.
                Abrir(1);
                Abrir(3);
            },
            QStringLiteral(
                "Não é possível inicializar a venda direta, uma vez que existe mais de uma abertura de "
                "caixa por \"Ana\".") },
        { "opened yesterday at 23:59",
            [this] {
                const int id = Abrir(1);
                // Moves the opening to yesterday 23:59, one minute before today, the closest case
                // of an opening from an earlier day.
                conexao.ExecutarSQL(
                    QStringLiteral("UPDATE TbCaixaAbertura SET DataHoraAbertura = '%1 23:59:00' WHERE "
                                   "IdCaixaAbertura = %2")
                        .arg(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(id));
            },
            QStringLiteral("O caixa foi aberto no dia ") + ontem
                + QStringLiteral(" e ainda não foi fechado. Para movimentá-lo, é necessário que ele seja "
                                 "fechado e reaberto.") },
        { "card 0 lent to a client",
            [this] {
                Abrir(1);
                // Card 0 linked to a client blocks the window.
                conexao.ExecutarSQL(QStringLiteral(
                    "UPDATE TbCartaoRotativo SET IdClienteVinculado = 100 WHERE NumeroCartaoRotativo = 0"));
            },
            QStringLiteral(
                "Não é possível inicializar a tela de venda direta, uma vez que o cartão rotativo 0 "
                "(zero) está em uso.") },
        { "first use: no card 0 yet",
            [this] {
                Abrir(1);
                // Account 900 and card 0 are removed so the window must create them when it opens.
                conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbConta WHERE IdConta = 900"));
                conexao.ExecutarSQL(
                    QStringLiteral("DELETE FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 0"));
            },
            {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Each case on a school of its own.
        janela.reset();
        conexao.Desconectar();
        banco = std::make_unique<BancoTeste>(GetParam());
        ConectarComEsquemaReal(conexao, *banco);
        EscolaTeste::Criar(conexao);
        c.Preparar();
        // Tables a refusal must not touch, TbConta included since the first-use case adds to it
        // when the window opens.
        const auto contar = [this] {
            return QList<int> { Contar(conexao, QStringLiteral("TbCaixaMovimentacao")),
                Contar(conexao, QStringLiteral("TbLancamentoCredito")),
                Contar(conexao, QStringLiteral("TbLancamentoConsumo")),
                Contar(conexao, QStringLiteral("TbConta")) };
        };
        const QList<int> antes = contar();
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        if (!c.Mensagem.isEmpty())
            roteiro.ResponderBotao(0);
        TFrmVendaDireta& j = AbrirJanela();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        if (c.Mensagem.isEmpty()) {
            EXPECT_TRUE(roteiro.Chamadas().empty());
            EXPECT_FALSE(j.Recusada());
            EXPECT_TRUE(j.isVisible());
            // The window has created card 0, free of any client.
            EXPECT_EQ(
                Valor(QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 0 "
                                     "AND IdClienteVinculado IS NULL"))
                    .toInt(),
                1);
            // The card's account is opened by its first identification.
            EXPECT_EQ(
                Valor(QStringLiteral("SELECT COUNT(*) FROM TbConta WHERE NumeroCartaoRotativo = 0")).toInt(),
                1);
            // An opened window has no refusal to check.
            continue;
        }
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto, c.Mensagem);
        EXPECT_EQ(roteiro.Chamadas()[0].Titulo, Titulo);
        EXPECT_EQ(roteiro.Chamadas()[0].Icone, TTipoMensagem::Erro);
        EXPECT_TRUE(j.Recusada());
        // A refused window closes itself after its message.
        EXPECT_TRUE(QTest::qWaitFor([&j] { return !j.isVisible(); }, 3000));
        // Counts are unchanged, so a refusal writes nothing.
        EXPECT_EQ(contar(), antes);
    }
}

/// The registered sales: only direct sales, by canteen, attendant and dates; the commands
/// follow the list, and a change of filter never leaves a stale list on screen.
TEST_P(VendaDiretaTelaTest, FiltrosDasVendasRegistradas)
{
    const int abertura = Abrir(1);
    const QDate hoje = QDate::currentDate();
    TDmCaixaMovimentacao movimentacoes(nullptr, &conexao);
    TDmLancamentoConsumo consumos(nullptr, &conexao);
    struct Venda
    {
        const char* Nome;
        int Cantina;
        int Atendente;
        int Cartao; // 0: a direct sale
        int Dias; // how long ago
    };
    const Venda vendas[] = {
        { "central-ana-hoje", 1, Ana, 0, 0 },
        { "central-caio-ontem", 1, Caio, 0, 1 },
        { "central-ana-ha-8-dias", 1, Ana, 0, 8 },
        { "central-ana-ha-9-dias", 1, Ana, 0, 9 },
        { "anexo-ana-hoje", 2, Ana, 0, 0 },
        { "entrega-central-hoje", 1, Ana, 1001, 0 },
    };
    QHash<int, QString> nomes;
    for (const Venda& v : vendas) {
        // Only card-0 sales get a movement; the card sale has none.
        const int movimentacao = v.Cartao == 0 ? movimentacoes.GravarMovimentacao(abertura, {}) : 0;
        // Card sales go to account 100 with card 1001, the rest to the direct-sale account with
        // card 0.
        const int id = consumos.InserirLancamentoConsumo(
            v.Cantina, v.Atendente, v.Cartao == 0 ? ContaVendaDireta : 100, v.Cartao, movimentacao, Money());
        // Dates are forced after insertion so each sale lands a set number of days back at 10:00.
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbLancamentoConsumo SET DataHoraConsumo = '%1 10:00:00' "
                                           "WHERE IdLancamentoConsumo = %2")
                                .arg(hoje.addDays(-v.Dias).toString(QStringLiteral("dd/MM/yyyy")))
                                .arg(id));
        nomes.insert(id, QString::fromLatin1(v.Nome));
    }

    TFrmVendaDireta& j = AbrirJanela();
    // Default period is the last eight days through today, so the nine-day-old sale falls outside
    // it.
    EXPECT_EQ(j.DateEditDataInicial->date(), hoje.addDays(-8));
    EXPECT_EQ(j.DateEditDataFinal->date(), hoje);
    // The registered sales are listed only on request: the list is open and empty until F9.
    j.PageControlCadastro->setCurrentWidget(j.TabSheetVendasRegistradas);
    QCoreApplication::processEvents();
    TDataSet& lista = *j.DmLancamentoConsumo->dts;
    T_FrmModeloCadastroToolbar* t = j.ToolbarVendasRegistradas;
    EXPECT_TRUE(lista.Active());
    EXPECT_TRUE(lista.IsEmpty());
    // Both commands stay disabled while no sale is listed.
    EXPECT_FALSE(t->actCustom1->isEnabled());
    EXPECT_FALSE(t->actCustom2->isEnabled());
    EXPECT_EQ(j.RxDBLookupComboCantina->currentText(), QStringLiteral("Central"));
    // Two canteens; the canteen change below relies on indexes 0 and 1.
    EXPECT_EQ(j.RxDBLookupComboCantina->count(), 2);
    EXPECT_EQ(j.RxDBLookupComboUsuario->itemText(0), QStringLiteral("(Todos)"));

    struct Caso
    {
        const char* Nome;
        const char* Cantina;
        const char* Usuario;
        int DiasInicial;
        int DiasFinal;
        QStringList Esperadas;
    };
    // The card sale is never listed, as no case expects it; "nothing in the period" looks from
    // five to two days back in Anexo, whose one sale is today.
    const Caso casos[] = {
        { "central, everyone, default dates", "Central", "(Todos)", 8, 0,
            { "central-ana-hoje", "central-caio-ontem", "central-ana-ha-8-dias" } },
        { "central, Caio", "Central", "Caio", 8, 0, { "central-caio-ontem" } },
        { "central, Ana", "Central", "Ana", 8, 0, { "central-ana-hoje", "central-ana-ha-8-dias" } },
        { "anexo", "Anexo", "(Todos)", 8, 0, { "anexo-ana-hoje" } },
        { "yesterday only", "Central", "(Todos)", 1, 1, { "central-caio-ontem" } },
        { "nine days back", "Central", "Ana", 9, 9, { "central-ana-ha-9-dias" } },
        { "nothing in the period", "Anexo", "(Todos)", 5, 2, {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        j.RxDBLookupComboCantina->setCurrentIndex(
            j.RxDBLookupComboCantina->findText(QString::fromLatin1(c.Cantina)));
        j.RxDBLookupComboUsuario->setCurrentIndex(
            j.RxDBLookupComboUsuario->findText(QString::fromLatin1(c.Usuario)));
        j.DateEditDataInicial->setDate(hoje.addDays(-c.DiasInicial));
        j.DateEditDataFinal->setDate(hoje.addDays(-c.DiasFinal));
        // F9 on this tab lists with the current filters.
        Pressionar(Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        QStringList achadas;
        for (lista.First(); !lista.Eof(); lista.Next())
            achadas << nomes.value(lista.FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger());
        achadas.sort();
        QStringList esperadas = c.Esperadas;
        esperadas.sort();
        EXPECT_EQ(achadas, esperadas);
        // The commands follow the list: enabled only when some sale is listed.
        EXPECT_EQ(t->actCustom1->isEnabled(), !esperadas.isEmpty());
        EXPECT_EQ(t->actCustom2->isEnabled(), !esperadas.isEmpty());
    }

    // Changing any filter while sales are listed closes the list.
    const std::vector<std::pair<const char*, std::function<void()>>> mudancas = {
        { "canteen",
            [&j] {
                // Switches between the two canteens whichever one is current.
                j.RxDBLookupComboCantina->setCurrentIndex(1 - j.RxDBLookupComboCantina->currentIndex());
            } },
        { "user",
            [&j] {
                j.RxDBLookupComboUsuario->setCurrentIndex(1);
            } },
        { "initial date",
            [&j] {
                j.DateEditDataInicial->setDate(j.DateEditDataInicial->date().addDays(-1));
            } },
        { "final date",
            [&j] {
                j.DateEditDataFinal->setDate(j.DateEditDataFinal->date().addDays(1));
            } },
    };
    // Each change starts from a full list under the default filters, so closing it is due to the
    // change alone.
    for (const auto& [nome, mudar] : mudancas) {
        SCOPED_TRACE(nome);
        j.RxDBLookupComboCantina->setCurrentIndex(
            j.RxDBLookupComboCantina->findText(QStringLiteral("Central")));
        j.RxDBLookupComboUsuario->setCurrentIndex(0);
        j.DateEditDataInicial->setDate(hoje.addDays(-8));
        j.DateEditDataFinal->setDate(hoje);
        Pressionar(Qt::Key_F9);
        ASSERT_FALSE(lista.IsEmpty());
        mudar();
        // Any filter change closes the list and disables the commands.
        EXPECT_FALSE(lista.Active());
        EXPECT_FALSE(t->actCustom1->isEnabled());
        EXPECT_FALSE(t->actCustom2->isEnabled());
    }
}

/// F4 opens the detail of the selected sale and F11 its cash receipt, for a sale made here.
TEST_P(VendaDiretaTelaTest, DetalheESegundaViaDeUmaVenda)
{
    Abrir(1);
    TFrmVendaDireta& j = AbrirJanela();
    {
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        Adicionar({ { "1", "1" }, { "2", "2" } });
        // 4,50 + 2×7,25 = 19,00 with a 1,00 discount, 18,00 due, and 19,00 in cash with change.
        Pagar(roteiro, { { "4", "19,00" } }, "1,00", true);
        Pressionar(Qt::Key_F9);
        ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(comprovantes.size(), 1);
    }
    j.PageControlCadastro->setCurrentWidget(j.TabSheetVendasRegistradas);
    QCoreApplication::processEvents();
    Pressionar(Qt::Key_F9);
    TDataSet& lista = *j.DmLancamentoConsumo->dts;
    ASSERT_EQ(lista.RecordCount(), 1);
    // Stored total is after discount: 19,00 − 1,00.
    EXPECT_EQ(lista.FieldByName(QStringLiteral("_TotalGeral"))->AsMoney(), R("18.00"));

    QStringList vistos;
    // One script for both dialogs; each records its title and the values it shows.
    modal.Roteiro = [&vistos](QDialog& d) {
        if (auto* detalhe = qobject_cast<TFrmVendaDiretaDetalhe*>(&d)) {
            vistos << detalhe->windowTitle() << detalhe->lblTotalItens->text()
                   << detalhe->DBEditValorDesconto->text();
        } else if (auto* comprovante = qobject_cast<TFrmCaixaComprovante*>(&d)) {
            TDataSet& creditos = *comprovante->DmLancamentoCredito->dts;
            vistos << comprovante->windowTitle() << QString::number(creditos.RecordCount())
                   << creditos.FieldByName(QStringLiteral("Valor"))->AsMoney().Formatar();
        }
    };
    // F4 opens the detail of the selected sale, F11 its cash receipt: one credit of 18,00.
    Pressionar(Qt::Key_F4);
    Pressionar(Qt::Key_F11);
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("Venda direta"), QStringLiteral("2 itens"), QStringLiteral("1,00"),
            QStringLiteral("Comprovante de movimentação de caixa"), QStringLiteral("1"),
            QStringLiteral("18,00") }));
    // The list stays as it was after the detail closes.
    EXPECT_EQ(lista.RecordCount(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Test names end in the engine's name, so a failure shows which engine it came from.
INSTANTIATE_TEST_SUITE_P(Motores, VendaDiretaTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
