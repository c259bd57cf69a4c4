/*
 * Drives the product-return window by keystrokes against a seeded school database, once on SQLite
 * and once on PostgreSQL. The fixture points the global connection and access-control pointers at
 * its own objects and collects reported errors and printed receipts in lists. Its helpers type
 * product lines, press finish keys and script the modal dialogs, and Ler packs counts, balances
 * and stock into one Retrato, so a whole finish is checked with one comparison. The tests cover
 * credit and cash finishes, refusals before anything is written, a failure injected into each
 * stored procedure, the registered-returns tab with its filters and detail, and the menu entry
 * under a read-only right.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/TFraListaProduto.h"
#include "counter/forms/RegistroBalcao.h"
#include "counter/forms/TFrmDevolucaoIdentificarContaCartao.h"
#include "counter/forms/TFrmDevolucaoProduto.h"
#include "counter/forms/TFrmDevolucaoProdutoDetalhe.h"
#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/RegistroJanelas.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The product return window driven from the keyboard as a canteen operator drives it, on both
// engines; every finish is checked in the database afterwards (stock per canteen, the account,
// the register's cash, the concluded return document).

namespace {

using namespace EscolaTeste;

// Window title, also used as the title of the window's own refusals and of the cash confirmation,
// as the tests assert.
const QString Titulo = QStringLiteral("Devolução de produtos");
// Refusal shown when either finish key is pressed on an empty list.
const QString SemItens
    = QStringLiteral("É necessário adicionar pelo menos um item para finalizar a devolução.");
// Shown by the account dialog when F9 is pressed with no account identified, once per refusal.
const QString SemConta = QStringLiteral("É necessário identificar uma conta para finalizar a operação.");
// Refusal of a cash finish when the opening's cash is below the list's total, even by one cent.
const QString SemDinheiro = QStringLiteral("Não há saldo em dinheiro suficiente para realizar a devolução.");

constexpr int Bruna = 100; // card 1001, balance 50

/// One product line as typed: the product's code, then the quantity.
struct Linha
{
    const char* Codigo;
    // Typed into the quantity box after the product is found; Adicionar converts both fields from
    // Latin-1.
    const char* Quantidade;
};

/// What the database holds that a return changes.
struct Retrato
{
    // Row counts of the tables a finish writes: a credit finish adds one document, its item rows
    // and one credit; a cash finish adds a cash movement and a cash posting instead of the credit.
    int Documentos = 0;
    int ItensDocumento = 0;
    int Creditos = 0;
    int Movimentacoes = 0;
    int LancamentosCaixa = 0;
    // Balance of account Bruna, read whether or not a register is open.
    Money ContaBruna;
    // Cash balance of the opening given to Ler; zero Money when Ler gets no opening.
    Money Din;
    Money SucoCentral;
    // The tests never expect AguaAnexo to move, so a return booked to the wrong canteen shows up
    // as a mismatch here.
    Money AguaCentral;
    Money AguaAnexo;
    // Memberwise comparison, so one EXPECT_EQ checks every count and balance at once.
    bool operator==(const Retrato&) const = default;
};

// Lets gtest print both snapshots when a comparison fails; money values go through Formatar.
std::ostream& operator<<(std::ostream& os, const Retrato& r)
{
    return os << "{docs " << r.Documentos << ", itens " << r.ItensDocumento << ", créditos " << r.Creditos
              << ", movs " << r.Movimentacoes << ", caixa " << r.LancamentosCaixa << ", Bruna "
              << r.ContaBruna.Formatar().toStdString() << ", DIN " << r.Din.Formatar().toStdString()
              << ", Suco " << r.SucoCentral.Formatar().toStdString() << ", Água "
              << r.AguaCentral.Formatar().toStdString() << "/" << r.AguaAnexo.Formatar().toStdString() << "}";
}

// Parameterised on the database engine; SetUp builds a fresh database and connection for every
// test.
class DevolucaoProdutoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // A new database per test, for the engine this instance runs on.
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // Globals read by the window and its data modules point at this fixture's connection and
        // access object; TearDown clears the connection pointer.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // The operator is Ana in canteen 1 with write access to product returns; MenuEDireitos
        // replaces this right with read-only.
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        acesso.Operador.ParametroSessao.IdCantina = 1;
        acesso.Operador.Permissoes.append(
            TPermissaoAcesso { Funcionalidade::DevolucaoProdutos, TipoAcesso::Gravacao });
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors raised while events are handled are collected as messages instead of shown, so
        // tests assert on erros.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Receipt printing is replaced by recording the cash movement id; every print is expected
        // to ask for the compact form.
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante([this](int id, bool compacto) {
            comprovantes << id;
            EXPECT_TRUE(compacto);
        });
        // Seeds the school data, then links user 5 to canteens 1 and 2.
        EscolaTeste::Criar(conexao);
        for (const char* sql : { "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 1)",
                 "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 2)" })
            conexao.ExecutarSQL(QString::fromLatin1(sql));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the connection and hooks it may still use are in
        // place.
        janela.reset();
        // Clears the procedure interceptor and the printer hook so neither reaches the next test.
        RegistroProcedimentos::DefinirInterceptacao({});
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante({});
        RegistroJanelas::Limpar();
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    /// Opens a register for the user; returns the opening.
    int AbrirCaixa(int idCaixa, int usuario = Ana)
    {
        // The opening is made as the given user, so it belongs to them; the operator is switched
        // back to Ana afterwards.
        DefinirOperador(conexao, usuario);
        TDmCaixaAbertura(nullptr, &conexao).AbrirCaixa(idCaixa, 0);
        DefinirOperador(conexao, Ana);
        // The highest opening id of that register is taken as the one just made.
        return conexao
            .ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura WHERE IdCaixa = %1")
                            .arg(idCaixa))
            .toInt();
    }
    /// Cash put in the till by an adjustment.
    void PorDinheiro(int abertura, const char* valor)
    {
        // Adds the amount to the opening's cash as an adjustment; R parses decimal text such as
        // "6.49".
        TDmCaixaAbertura(nullptr, &conexao)
            .AjustarSaldo(abertura, QStringLiteral("DIN"), QStringLiteral("DIN"), QStringLiteral("AJU"),
                QStringLiteral("fundo de troco"), R(valor));
    }

    TFrmDevolucaoProduto& AbrirJanela()
    {
        // Any earlier window is destroyed by this assignment, so each call starts with an empty
        // list.
        janela = std::make_unique<TFrmDevolucaoProduto>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        janela->activateWindow();
        // Activation is forced and awaited so the key events sent later reach this window.
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        TDataSet* cabecalho = Lista()->DmLancamentoConsumo->dts;
        // Waits up to 3 seconds each for the header dataset to open and for focus on the product
        // search box, the state every key sequence starts from.
        EXPECT_TRUE(QTest::qWaitFor([cabecalho] { return cabecalho->Active(); }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([this] { return Lista()->edtTextoBuscaProduto->hasFocus(); }, 3000));
        return *janela;
    }
    // Product list frame; only valid while a window is open.
    TFraListaProduto* Lista() const { return janela->FraListaProduto; }
    // Dataset of the lines added so far; its record count is the number of lines in the list.
    TDataSet& Itens() const { return *Lista()->DmLancamentoConsumoItem->dts; }

    /// Types into the box that has the focus (it must be the one expected) and presses Enter.
    static void Digitar(QWidget* esperado, const QString& texto)
    {
        // Pending events run first, so focus moved by the previous Enter has settled before the
        // focus check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(esperado->hasFocus()) << esperado->objectName().toStdString();
        // A line edit has its text selected, so the typed text replaces any earlier value.
        if (auto* caixa = qobject_cast<QLineEdit*>(esperado))
            caixa->selectAll();
        QTest::keyClicks(esperado, texto);
        QTest::keyClick(esperado, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Adicionar(const std::vector<Linha>& linhas)
    {
        // Each line is a code in the search box, then a quantity in the quantity box, each
        // confirmed by Enter; the focus checks in Digitar fail if the window did not move focus
        // between the two.
        for (const Linha& l : linhas) {
            Digitar(Lista()->edtTextoBuscaProduto, QString::fromLatin1(l.Codigo));
            Digitar(Lista()->RxCalcEditQuantidade, QString::fromLatin1(l.Quantidade));
        }
    }
    void Pressionar(Qt::Key tecla)
    {
        // Sends the key to the window and lets its handlers run, including any modal dialog that
        // the scripted runner answers.
        Tecla(janela.get(), tecla);
        QCoreApplication::processEvents();
        // A modal window it opened is gone: the window is active again, as the desktop makes it.
        if (janela->isVisible() && !janela->isActiveWindow()) {
            janela->activateWindow();
            QApplication::setActiveWindow(janela.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
    }

    /// The account dialog's script: what is typed in the frame, one by one, each followed by
    /// Enter and F9 (a refusal is answered); the dialog is left with Esc when none is accepted.
    void IdentificarConta(std::vector<const char*> digitados)
    {
        // The scripted modal runner calls this for each dialog that opens; a nullptr entry presses
        // F9 with nothing typed. For example, {nullptr, "987654", "1001"} gives a refusal, then a
        // client search and a second refusal, then acceptance.
        modal.Roteiro = [this, digitados](QDialog& d) {
            auto* conta = qobject_cast<TFrmDevolucaoIdentificarContaCartao*>(&d);
            if (!conta) {
                // A number no card has is searched as a name: the search window is left.
                EXPECT_NE(qobject_cast<T_FrmModeloPesquisa*>(&d), nullptr) << "expected the client search";
                ++pesquisas;
                return;
            }
            // Title and amount are recorded on every run of the account dialog, so two runs give
            // two entries.
            titulosConta << conta->windowTitle();
            valoresConta << conta->RxCalcEditValorASerDevolvido->text();
            QLineEdit* edit = conta->FraIdentificarContaCartao->edtNumeroNomeCartao;
            // The frame's box must have focus when the dialog opens; typing starts only once it
            // has.
            EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 3000));
            for (const char* texto : digitados) {
                if (texto) {
                    // Focus and selection are set again so each entry replaces the previous one.
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::fromUtf8(texto));
                    QTest::keyClick(edit, Qt::Key_Return);
                    QCoreApplication::processEvents();
                }
                Tecla(conta, Qt::Key_F9);
                QCoreApplication::processEvents();
                // An accepted F9 closes the dialog; the remaining entries are not typed.
                if (!conta->isVisible())
                    return;
            }
            // No entry was accepted, so Esc leaves the dialog.
            Tecla(conta, Qt::Key_Escape);
        };
    }

    // Snapshot of everything a finish changes; with no opening given, the cash field stays zero,
    // so snapshots taken without a register still compare equal.
    Retrato Ler(int abertura = 0)
    {
        Retrato r;
        r.Documentos = Contar(conexao, QStringLiteral("TbProdutoMovimentacao"));
        r.ItensDocumento = Contar(conexao, QStringLiteral("TbProdutoMovimentacaoItem"));
        r.Creditos = Contar(conexao, QStringLiteral("TbLancamentoCredito"));
        r.Movimentacoes = Contar(conexao, QStringLiteral("TbCaixaMovimentacao"));
        r.LancamentosCaixa = Contar(conexao, QStringLiteral("TbCaixaLancamento"));
        r.ContaBruna = SaldoConta(conexao, Bruna);
        r.Din = abertura ? SaldoCaixa(conexao, abertura, QStringLiteral("DIN")) : Money();
        // The three stock figures the tests either move or must leave alone.
        r.SucoCentral = Estoque(conexao, 1, 1);
        r.AguaCentral = Estoque(conexao, 3, 1);
        r.AguaAnexo = Estoque(conexao, 3, 2);
        return r;
    }
    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    // Highest document id, taken as the one the last finish wrote.
    int UltimoDocumento()
    {
        return Valor(QStringLiteral("SELECT MAX(IdProdutoMovimentacao) FROM TbProdutoMovimentacao")).toInt();
    }
    /// "kind canteen user concluded cash-movement" of a stock document.
    QString Documento(int id)
    {
        // Each column is read with its own query and the five values are joined by spaces, e.g.
        // "DEV 1 5 1 0" for a concluded return with no cash movement.
        QStringList partes;
        for (const char* coluna : { "TipoMovimentacao", "IdCantina", "IdUsuario", "StMovimentacaoConcluida",
                 "ISNULL(IdCaixaMovimentacao, 0)" }) {
            const QVariant v = Valor(QStringLiteral("SELECT %1 FROM TbProdutoMovimentacao WHERE "
                                                    "IdProdutoMovimentacao = %2")
                                         .arg(QString::fromLatin1(coluna))
                                         .arg(id));
            // Booleans print as 0 or 1, so the concluded flag compares the same whether the engine
            // returns a bool or a number; other values are trimmed of surrounding spaces.
            partes << (v.typeId() == QMetaType::Bool ? QString::number(int(v.toBool()))
                                                     : v.toString().trimmed());
        }
        return partes.join(u' ');
    }
    /// "product quantity unit-value" of a document's items, as the item module reads them.
    QStringList ItensDocumento(int id)
    {
        // Read through the item data module rather than raw SQL, so the check covers what the
        // application itself reads.
        TDmProdutoMovimentacaoItem itens(nullptr, &conexao);
        itens.FiltrarMovimentacao(id);
        TDataSet& ds = *itens.dts;
        ds.Open();
        QStringList linhas;
        // One line per item, e.g. "1 9,00 4,50": product, quantity and unit value, formatted with
        // a decimal comma.
        for (ds.First(); !ds.Eof(); ds.Next())
            linhas << QString::number(ds.FieldByName(QStringLiteral("IdProduto"))->AsInteger()) + u' '
                    + ds.FieldByName(QStringLiteral("Quantidade"))->AsMoney().Formatar() + u' '
                    + ds.FieldByName(QStringLiteral("Entrada_Devolucao_ValorUnitario"))->AsMoney().Formatar();
        // Sorted so the comparison ignores row order.
        linhas.sort();
        return linhas;
    }
    /// "account value" of the credit posting of a stock document ("" when none).
    QString CreditoDocumento(int id)
    {
        const QString onde
            = QStringLiteral(" FROM TbLancamentoCredito WHERE IdProdutoMovimentacao = %1").arg(id);
        // Zero credits or more than one for the document both give an empty string, so a
        // duplicated posting fails the comparison.
        if (Valor(QStringLiteral("SELECT COUNT(*)") + onde).toInt() != 1)
            return {};
        // E.g. "100 42,50" when Bruna is credited 42.50.
        return QString::number(Valor(QStringLiteral("SELECT IdConta") + onde).toInt()) + u' '
            + Money::DeVariant(Valor(QStringLiteral("SELECT Valor") + onde)).Formatar();
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    // Runs modal dialogs through its Roteiro; the tests read Execucoes to check that no modal ran.
    TExecutorModalRoteiro modal;
    // Answers message boxes in the order the answers were queued, and records each call's text,
    // title and icon.
    TDialogosRoteiro roteiro;
    TGuardaDialogos guardaDialogos { roteiro };
    std::unique_ptr<TFrmDevolucaoProduto> janela;
    // Messages from the error handler; tests clear it after each expected failure.
    QStringList erros;
    // Cash movement ids sent to the receipt printer.
    QList<int> comprovantes;
    QStringList titulosConta;
    QStringList valoresConta;
    // Times the client search window opened from the account dialog.
    int pesquisas = 0;
};

} // namespace

/// A return as credit on the account identified in the dialog: the goods go back to the
/// canteen's stock, the account gets the sale price, no cash is touched.
TEST_P(DevolucaoProdutoTelaTest, DevolucaoEmCreditoNaConta)
{
    TFrmDevolucaoProduto& j = AbrirJanela();
    EXPECT_EQ(j.windowTitle(), Titulo);
    EXPECT_EQ(Lista()->LabelPesquisaCodigoNomeProduto->text(),
        QStringLiteral("Código ou nome do produto a ser devolvido"));
    // The discount box is hidden in this window and the grand total is shown.
    EXPECT_FALSE(Lista()->RxCalcEditValorDesconto->isVisible());
    EXPECT_TRUE(Lista()->RxCalcEditValorTotalGeral->isVisible());
    // 9 juices back in a canteen holding 10 with a minimum of 2: no stock warning here.
    Adicionar({ { "1", "9" }, { "3", "1" } });
    ASSERT_EQ(Itens().RecordCount(), 2);
    // 9 × 4.50 + 1 × 2.00 = 42.50, the same unit values the document's items carry later.
    EXPECT_EQ(Lista()->ValorTotal(), R("42.50"));
    // Taken with no opening, so the cash field is zero in every snapshot of this test.
    const Retrato antes = Ler();

    // Leaving the dialog writes nothing and keeps the list.
    IdentificarConta({});
    // F9 opens the account dialog, and the empty script leaves it with Esc.
    Pressionar(Qt::Key_F9);
    EXPECT_EQ(Ler(), antes);
    EXPECT_EQ(Itens().RecordCount(), 2);

    // F9 before identifying and after an unknown card is refused; then the card is taken.
    roteiro.ResponderBotao(0).ResponderBotao(0);
    // The two queued answers dismiss two refusals: F9 with nothing typed, then F9 after "987654"
    // matched no card and opened the client search.
    IdentificarConta({ nullptr, "987654", "1001" });
    Pressionar(Qt::Key_F9);

    // Checked first so that a reported error shows up before a cascade of mismatches.
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(roteiro.Textos(), (QStringList { SemConta, SemConta }));
    for (const TDialogosRoteiro::TChamada& c : roteiro.Chamadas()) {
        EXPECT_EQ(c.Titulo, QStringLiteral("Identificar conta para devolução"));
        EXPECT_EQ(c.Icone, TTipoMensagem::Erro);
    }
    // The dialog shows the list's total, once for the run left with Esc and once for this run.
    EXPECT_EQ(valoresConta, (QStringList { QStringLiteral("42,50"), QStringLiteral("42,50") }));
    EXPECT_EQ(pesquisas, 1);
    const int p = UltimoDocumento();
    Retrato depois = antes;
    depois.Documentos += 1;
    depois.ItensDocumento += 2;
    depois.Creditos += 1;
    // 50 + 42.50: the account is credited the sale value of the goods.
    depois.ContaBruna = R("92.50");
    // Juice 10 + 9 = 19 and water 20 + 1 = 21; the annex figure is unchanged.
    depois.SucoCentral = R("19");
    depois.AguaCentral = R("21");
    EXPECT_EQ(Ler(), depois);
    // Kind DEV, canteen 1, user 5, concluded, no cash movement.
    EXPECT_EQ(Documento(p), QStringLiteral("DEV 1 5 1 0"));
    EXPECT_EQ(
        ItensDocumento(p), (QStringList { QStringLiteral("1 9,00 4,50"), QStringLiteral("3 1,00 2,00") }));
    EXPECT_EQ(CreditoDocumento(p), QStringLiteral("100 42,50"));
    EXPECT_TRUE(comprovantes.isEmpty()) << "no cash, no cash receipt";
    // Ready for the next return.
    EXPECT_EQ(Itens().RecordCount(), 0);
    // After a finish the list is empty and focus is back on the search box, ready for the next
    // return.
    EXPECT_TRUE(Lista()->edtTextoBuscaProduto->hasFocus());
}

/// A cash return: exactly the cash the opening holds is paid, one cent more is refused.
TEST_P(DevolucaoProdutoTelaTest, DevolucaoEmDinheiroAteOSaldoDoCaixa)
{
    // Register 1 opened by Ana with 6.49 in cash, one cent short of the 6.50 total (4.50 + 2.00).
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "6.49");
    AbrirJanela();
    Adicionar({ { "1", "1" }, { "3", "1" } });
    ASSERT_EQ(Lista()->ValorTotal(), R("6.50"));
    const Retrato antes = Ler(abertura);

    roteiro.ResponderBotao(0);
    Pressionar(Qt::Key_F11);
    // The refusal carries the window's own title, and nothing is written.
    EXPECT_EQ(roteiro.Textos(), QStringList { SemDinheiro });
    EXPECT_EQ(roteiro.Chamadas().back().Titulo, Titulo);
    EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
    EXPECT_EQ(Ler(abertura), antes);

    // Cash is now exactly 6.50, equal to the total.
    PorDinheiro(abertura, "0.01");
    const Retrato comUmCentavo = Ler(abertura);
    // No: nothing written, the list stays.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    // Answers are used in the order queued: this F11 is answered No to the confirmation, the next
    // one Yes.
    Pressionar(Qt::Key_F11);
    EXPECT_EQ(Ler(abertura), comUmCentavo);
    EXPECT_EQ(Itens().RecordCount(), 2);
    Pressionar(Qt::Key_F11);

    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The opening's time is read back so the confirmation text can be rebuilt exactly.
    const QDateTime aberta
        = Valor(QStringLiteral("SELECT DataHoraAbertura FROM TbCaixaAbertura WHERE IdCaixaAbertura = %1")
                    .arg(abertura))
              .toDateTime();
    const TDialogosRoteiro::TChamada pergunta = roteiro.Chamadas().back();
    EXPECT_EQ(pergunta.Texto,
        QStringLiteral("Será retirado o valor em dinheiro de R$ 6,50 do caixa \"Caixa 1\", aberto em %1 por "
                       "Ana. Confirma a devolução?")
            .arg(aberta.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    EXPECT_EQ(pergunta.Icone, TTipoMensagem::Aviso);
    EXPECT_EQ(pergunta.Titulo, Titulo);

    // The newest cash movement is the one this return wrote; the document must point at it.
    const int m = Valor(QStringLiteral("SELECT MAX(IdCaixaMovimentacao) FROM TbCaixaMovimentacao")).toInt();
    const int p = UltimoDocumento();
    Retrato depois = comUmCentavo;
    depois.Documentos += 1;
    depois.ItensDocumento += 2;
    depois.Movimentacoes += 1;
    depois.LancamentosCaixa += 1;
    // 6.50 - 6.50 leaves 0 in the till.
    depois.Din = Money();
    // Juice 10 + 1 = 11; water 20 + 1 = 21.
    depois.SucoCentral = R("11");
    depois.AguaCentral = R("21");
    EXPECT_EQ(Ler(abertura), depois) << "no account is touched by a cash return";
    EXPECT_EQ(Documento(p), QStringLiteral("DEV 1 5 1 %1").arg(m));
    // The note counts product lines, 2 here.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT Observacao FROM TbCaixaMovimentacao WHERE IdCaixaMovimentacao = %1")
                  .arg(m))
            .toString(),
        QStringLiteral("Devolução composta por 2 produtos."));
    const QString lancamento
        = QStringLiteral(" FROM TbCaixaLancamento WHERE IdCaixaMovimentacao = %1").arg(m);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CdCaixaTipoLancamento") + lancamento).toString().trimmed(),
        QStringLiteral("DEV"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CdTipoRecebimento") + lancamento).toString().trimmed(),
        QStringLiteral("DIN"));
    // Posted as a negative amount: the money leaves the till.
    EXPECT_EQ(Money::DeVariant(Valor(QStringLiteral("SELECT Valor") + lancamento)), -R("6.50"));
    // The only receipt printed is for the movement just written.
    EXPECT_EQ(comprovantes, QList<int> { m });
    EXPECT_EQ(Itens().RecordCount(), 0);

    // One product, even three of it, is "produto".
    PorDinheiro(abertura, "13.50");
    // 13.50 covers 3 juices at 4.50 exactly; the note counts one line although the quantity is 3,
    // juice goes from 11 to 14, and cash ends at 0 again.
    Adicionar({ { "1", "3" } });
    roteiro.ResponderPergunta(true);
    Pressionar(Qt::Key_F11);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Observacao FROM TbCaixaMovimentacao WHERE IdCaixaMovimentacao = "
                                   "(SELECT MAX(IdCaixaMovimentacao) FROM TbCaixaMovimentacao)"))
                  .toString(),
        QStringLiteral("Devolução composta por 1 produto."));
    EXPECT_EQ(Estoque(conexao, 1, 1), R("14"));
    EXPECT_EQ(SaldoCaixa(conexao, abertura, QStringLiteral("DIN")), Money());
}

/// What stands before a cash return is paid: the list, the operator's opening, its cash.
TEST_P(DevolucaoProdutoTelaTest, RecusasAntesDeGravar)
{
    // Taken once, so the date expected in the message matches the date that the update writes.
    const QDate hoje = QDate::currentDate();
    const QString nenhuma = QStringLiteral("Não é possível efetuar a devolução em dinheiro, uma vez que não "
                                           "existe nenhuma abertura de caixa por \"Ana\".");
    // Each case prepares the database, then expects either a refusal box (Mensagem) or a reported
    // error (Erro), never both.
    struct TCaso
    {
        const char* Nome;
        std::function<void()> Preparar;
        bool ComItens;
        Qt::Key Tecla;
        QString Mensagem; // the window's refusal
        QString Erro; // or the error reported
    };
    // Cases run in this order on one window and one database, and their preparations add up:
    // Caio's register 2, then Ana's register 1 without cash, which is then backdated, then Ana's
    // register 3 as a second opening.
    const std::vector<TCaso> casos = {
        { "lista vazia, crédito", [] {}, false, Qt::Key_F9, SemItens, {} },
        { "lista vazia, dinheiro", [] {}, false, Qt::Key_F11, SemItens, {} },
        { "nenhuma abertura", [] {}, true, Qt::Key_F11, nenhuma, {} },
        { "só a abertura de outro usuário", [this] { AbrirCaixa(2, Caio); }, true, Qt::Key_F11, nenhuma, {} },
        // Ana's register opened while cash was not in use holds no cash line: the balance read
        // finds no row.
        { "abertura sem linha de dinheiro",
            [this] {
                // Cash is made inactive only while Ana's register 1 opens, then made active again,
                // so that opening has no cash line.
                const QString sql = QStringLiteral(
                    "UPDATE TbCaixaTipoRecebimento SET StAtivo = %1 WHERE CdTipoRecebimento = 'DIN'");
                conexao.ExecutarSQL(sql.arg(0));
                AbrirCaixa(1);
                conexao.ExecutarSQL(sql.arg(1));
            },
            true, Qt::Key_F11, {}, QStringLiteral("Registro não encontrado") },
        { "aberta ontem",
            [this, hoje] {
                // Backdates register 1's opening to 23:59 yesterday, so it is still open from an
                // earlier day.
                conexao.ExecutarSQL(QStringLiteral("UPDATE TbCaixaAbertura SET DataHoraAbertura = '%1' WHERE "
                                                   "IdCaixa = 1")
                                        .arg(QDateTime(hoje.addDays(-1), QTime(23, 59))
                                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            },
            true, Qt::Key_F11,
            QStringLiteral("O caixa foi aberto no dia %1 e ainda não foi fechado. Para movimentá-lo, é "
                           "necessário que ele seja fechado e reaberto.")
                .arg(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))),
            {} },
        { "duas abertas", [this] { AbrirCaixa(3); }, true, Qt::Key_F11,
            QStringLiteral("Não é possível efetuar a devolução em dinheiro, uma vez que existe mais de uma "
                           "abertura de caixa por \"Ana\"."),
            {} },
    };
    AbrirJanela();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        caso.Preparar();
        // Items are added once; a refusal keeps the list, so later cases find the single line
        // already there.
        if (caso.ComItens && Itens().IsEmpty())
            Adicionar({ { "3", "2" } });
        const Retrato antes = Ler();
        // Boxes shown before this case, so only this case's calls are checked.
        const size_t vistas = roteiro.Chamadas().size();
        // A button answer is queued only when a refusal box is expected.
        if (!caso.Mensagem.isEmpty())
            roteiro.ResponderBotao(0);
        Pressionar(caso.Tecla);
        // Error cases show no box; the single error message is all that is reported.
        if (caso.Mensagem.isEmpty()) {
            EXPECT_EQ(roteiro.Chamadas().size(), vistas);
            EXPECT_EQ(erros, QStringList { caso.Erro });
        } else {
            ASSERT_EQ(roteiro.Chamadas().size(), vistas + 1);
            EXPECT_EQ(roteiro.Chamadas().back().Texto, caso.Mensagem);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, Titulo);
            EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        }
        erros.clear();
        // No modal ran in any case: the account dialog and the confirmation are never reached.
        EXPECT_EQ(modal.Execucoes, 0);
        EXPECT_EQ(Ler(), antes);
        EXPECT_EQ(Itens().RecordCount(), caso.ComItens ? 1 : 0) << "the list is kept";
    }
}

/// Any procedure of either way failing leaves nothing written and the list as it was; the next
/// finish writes the return once.
TEST_P(DevolucaoProdutoTelaTest, FalhaEmCadaProcedimentoNaoDeixaNada)
{
    const QString estoque = QStringLiteral("SpProdutoMovimentacaoEstoqueAtualizar");
    const QString produto = QStringLiteral("SpProdutoEstoqueMovimentar");
    struct TCaso
    {
        const char* Nome;
        Qt::Key Tecla;
        QStringList Chamadas;
    };
    // Expected order of procedure calls for each finish: credit writes stock first and the credit
    // posting last; cash writes the cash movement and its payment kind first.
    // SpProdutoEstoqueMovimentar appears twice for the two-line list.
    const std::vector<TCaso> casos = {
        { "crédito", Qt::Key_F9,
            { estoque, produto, produto, QStringLiteral("SpLancamentoCreditoInserir") } },
        { "dinheiro", Qt::Key_F11,
            { QStringLiteral("SpCaixaMovimentacaoGravar"),
                QStringLiteral("SpCaixaMovimentacaoGravarTipoRecebimento"), estoque, produto, produto } },
    };
    // 100 in cash covers the 11.00 total in every cash attempt.
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "100");
    AbrirJanela();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Two juices and one water, 9.00 + 2.00 = 11.00; added once per case, since every failure
        // keeps the list.
        Adicionar({ { "1", "2" }, { "3", "1" } });
        const Retrato antes = Ler(abertura);
        // One run per call position, each failing one call further along, until every listed call
        // has failed once.
        for (int falhar = 0; falhar < caso.Chamadas.size(); ++falhar) {
            SCOPED_TRACE(falhar);
            QStringList vistas;
            // The interceptor sees each procedure name before the procedure runs; throwing aborts
            // the finish.
            RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
                // Calls made by the account dialog's reading are neither counted nor failed, so
                // the count follows only the finish's own calls.
                if (nome.startsWith(QLatin1String("SpIdentificarConta")))
                    return; // the account dialog's reading
                vistas << nome;
                // The call at 0-based position falhar throws; e.g. falhar 2 fails the first
                // SpProdutoEstoqueMovimentar of the credit finish.
                if (vistas.size() == falhar + 1)
                    throw EKelvora(QStringLiteral("falha injetada"));
            });
            // A credit finish needs the account dialog answered on every run; a cash finish needs
            // the confirmation answered.
            if (caso.Tecla == Qt::Key_F9)
                IdentificarConta({ "1001" });
            else
                roteiro.ResponderPergunta(true);
            Pressionar(caso.Tecla);
            // Removed before the checks, so the reads below run without interference.
            RegistroProcedimentos::DefinirInterceptacao({});
            // Calls stop at the one that failed: nothing after it runs.
            EXPECT_EQ(vistas, caso.Chamadas.mid(0, falhar + 1));
            EXPECT_EQ(erros, QStringList { QStringLiteral("falha injetada") });
            erros.clear();
            // No transaction is left open after the failure, and nothing written before the
            // failing call survives.
            EXPECT_FALSE(conexao.EmTransacao());
            EXPECT_EQ(Ler(abertura), antes);
            EXPECT_TRUE(comprovantes.isEmpty());
            EXPECT_EQ(Itens().RecordCount(), 2);
            EXPECT_EQ(Lista()->ValorTotal(), R("11.00"));
        }
        // A final run without interception must write the return exactly once.
        if (caso.Tecla == Qt::Key_F9)
            IdentificarConta({ "1001" });
        else
            roteiro.ResponderPergunta(true);
        Pressionar(caso.Tecla);
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        const int p = UltimoDocumento();
        EXPECT_EQ(ItensDocumento(p),
            (QStringList { QStringLiteral("1 2,00 4,50"), QStringLiteral("3 1,00 2,00") }));
        const Retrato depois = Ler(abertura);
        EXPECT_EQ(depois.Documentos, antes.Documentos + 1);
        EXPECT_EQ(depois.ItensDocumento, antes.ItensDocumento + 2);
        // Stock rises by the quantities returned: 2 juices and 1 water.
        EXPECT_EQ(depois.SucoCentral, antes.SucoCentral + R("2"));
        EXPECT_EQ(depois.AguaCentral, antes.AguaCentral + R("1"));
        const bool credito = caso.Tecla == Qt::Key_F9;
        // Only the credit finish moves the account, by 11; only the cash finish takes 11 from the
        // till, from 100 down to 89.
        EXPECT_EQ(depois.ContaBruna, antes.ContaBruna + (credito ? R("11") : Money()));
        EXPECT_EQ(depois.Din, antes.Din - (credito ? Money() : R("11")));
        // One receipt for the cash finish and none for the credit finish.
        EXPECT_EQ(comprovantes.size(), credito ? 0 : 1);
        comprovantes.clear();
    }
}

/// The registered returns by canteen, user and days; F4 shows the one selected.
TEST_P(DevolucaoProdutoTelaTest, DevolucoesRegistradasEDetalhe)
{
    const QDate hoje = QDate::currentDate();
    // The canteen list offers the user's canteens where something was consumed.
    TDmLancamentoConsumo consumos(nullptr, &conexao);
    // Both canteens get a consumption so both are offered; the count of 2 checked below depends on
    // it.
    for (int cantina : { 1, 2 })
        consumos.InserirLancamentoConsumo(cantina, Ana, Bruna, 1001, 0, Money());
    struct TDocumento
    {
        const char* Nome;
        int Cantina;
        int Usuario;
        const char* Tipo;
        int Dias; // how long ago
    };
    // Given ids 1001 to 1005 in this order; the ENT document is not a return and is never expected
    // in any result.
    const TDocumento documentos[] = {
        { "central-ana-hoje", 1, Ana, "DEV", 0 },
        { "central-caio-ontem", 1, Caio, "DEV", 1 },
        { "central-ana-ha-10-dias", 1, Ana, "DEV", 10 },
        { "anexo-ana-hoje", 2, Ana, "DEV", 0 },
        { "entrada-central-hoje", 1, Ana, "ENT", 0 },
    };
    QHash<int, QString> nomes;
    // Incremented before each insert, so the first document gets 1001.
    int id = 1000;
    for (const TDocumento& d : documentos) {
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbProdutoMovimentacao (IdProdutoMovimentacao, IdCantina, "
                           "Datahora, IdUsuario, StMovimentacaoConcluida, TipoMovimentacao) "
                           "VALUES (%1, %2, '%3 10:00:00', %4, 1, '%5')")
                .arg(++id)
                .arg(d.Cantina)
                .arg(hoje.addDays(-d.Dias).toString(QStringLiteral("yyyy-MM-dd")))
                .arg(d.Usuario)
                .arg(QString::fromLatin1(d.Tipo)));
        // Maps each id to a name so that rows found can be compared by name.
        nomes.insert(id, QString::fromLatin1(d.Nome));
    }

    TFrmDevolucaoProduto& j = AbrirJanela();
    // A return made here, of two products, is today's too.
    Adicionar({ { "1", "1" }, { "3", "2" } });
    IdentificarConta({ "1001" });
    Pressionar(Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const int feita = UltimoDocumento();
    nomes.insert(feita, QStringLiteral("feita-aqui"));

    // Switches to the registered-returns tab, where F9 runs the search with the current filters.
    j.PageControlCadastro->setCurrentWidget(j.TabSheetDevolucoesRegistradas);
    QCoreApplication::processEvents();
    TDataSet& lista = *j.DmProdutoMovimentacao->dts;
    QAction* detalhar = j.ToolbarDevolucoesRegistradas->actCustom1;
    EXPECT_EQ(detalhar->text(), QStringLiteral("F4-Detalhamento"));
    // Disabled until a search finds something.
    EXPECT_FALSE(detalhar->isEnabled());
    EXPECT_EQ(j.RxDBLookupComboCantina->count(), 2);
    EXPECT_EQ(j.RxDBLookupComboCantina->currentText(), QStringLiteral("Central"));
    EXPECT_EQ(j.RxDBLookupComboUsuario->itemText(0), QStringLiteral("(Todos)"));

    struct TCaso
    {
        const char* Nome;
        const char* Cantina;
        const char* Usuario;
        int DiasInicial; // -1: no date
        int DiasFinal;
        QStringList Esperadas;
    };
    // Days count back from today, and -1 leaves the date box at its minimum, which acts as no
    // date. With only the start date set, only that day is listed; from 8 days ago to today
    // excludes the document from 10 days ago; from 5 to 2 days ago finds nothing.
    const TCaso casos[] = {
        { "central, todos, sem datas", "Central", "(Todos)", -1, -1,
            { "central-ana-hoje", "central-caio-ontem", "central-ana-ha-10-dias", "feita-aqui" } },
        { "central, Caio", "Central", "Caio", -1, -1, { "central-caio-ontem" } },
        { "central, Ana, últimos 8 dias", "Central", "Ana", 8, 0, { "central-ana-hoje", "feita-aqui" } },
        { "só a data inicial: aquele dia", "Central", "(Todos)", 1, -1, { "central-caio-ontem" } },
        { "anexo", "Anexo", "(Todos)", -1, -1, { "anexo-ana-hoje" } },
        { "nada no período", "Central", "(Todos)", 5, 2, {} },
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        j.RxDBLookupComboCantina->setCurrentIndex(
            j.RxDBLookupComboCantina->findText(QString::fromLatin1(c.Cantina)));
        j.RxDBLookupComboUsuario->setCurrentIndex(
            j.RxDBLookupComboUsuario->findText(QString::fromLatin1(c.Usuario)));
        for (auto [caixa, dias] : { std::pair { j.DateEditDataInicial, c.DiasInicial },
                 std::pair { j.DateEditDataFinal, c.DiasFinal } })
            caixa->setDate(dias < 0 ? caixa->minimumDate() : hoje.addDays(-dias));
        Pressionar(Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        QStringList achadas;
        for (lista.First(); !lista.Eof(); lista.Next())
            achadas << nomes.value(lista.FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger());
        achadas.sort();
        QStringList esperadas = c.Esperadas;
        esperadas.sort();
        EXPECT_EQ(achadas, esperadas);
        // Detailing is enabled exactly when the search found rows.
        EXPECT_EQ(detalhar->isEnabled(), !esperadas.isEmpty());
    }

    // Any change of a filter closes the list found.
    const std::vector<std::pair<const char*, std::function<void()>>> mudancas = {
        { "cantina",
            [&j] {
                j.RxDBLookupComboCantina->setCurrentIndex(1);
            } },
        { "usuário",
            [&j] {
                j.RxDBLookupComboUsuario->setCurrentIndex(1);
            } },
        { "data inicial",
            [&j, hoje] {
                j.DateEditDataInicial->setDate(hoje);
            } },
        { "data final",
            [&j, hoje] {
                j.DateEditDataFinal->setDate(hoje);
            } },
    };
    // Each change is tried on a freshly filled list, so that change alone is what closes it.
    for (const auto& [nome, mudar] : mudancas) {
        SCOPED_TRACE(nome);
        j.RxDBLookupComboCantina->setCurrentIndex(0);
        j.RxDBLookupComboUsuario->setCurrentIndex(0);
        j.DateEditDataInicial->setDate(j.DateEditDataInicial->minimumDate());
        j.DateEditDataFinal->setDate(j.DateEditDataFinal->minimumDate());
        Pressionar(Qt::Key_F9);
        ASSERT_FALSE(lista.IsEmpty());
        // E.g. picking the second canteen, with nothing else touched, must leave the list inactive
        // and F4 disabled.
        mudar();
        EXPECT_FALSE(lista.Active());
        EXPECT_FALSE(detalhar->isEnabled());
    }

    // F4 on the return made here.
    j.RxDBLookupComboCantina->setCurrentIndex(0);
    j.RxDBLookupComboUsuario->setCurrentIndex(0);
    j.DateEditDataInicial->setDate(j.DateEditDataInicial->minimumDate());
    j.DateEditDataFinal->setDate(j.DateEditDataFinal->minimumDate());
    Pressionar(Qt::Key_F9);
    // The return made at the start of this test is found among today's rows.
    ASSERT_TRUE(lista.Locate(QStringLiteral("IdProdutoMovimentacao"), feita));
    EXPECT_EQ(
        lista.FieldByName(QStringLiteral("_StMovimentacaoConcluida"))->AsString(), QStringLiteral("Sim"));
    QStringList vistos;
    // The detail window's script reads its header and its items, then closes it with F6.
    modal.Roteiro = [&vistos](QDialog& d) {
        auto* detalhe = qobject_cast<TFrmDevolucaoProdutoDetalhe*>(&d);
        ASSERT_NE(detalhe, nullptr) << "expected the detail window";
        vistos << detalhe->windowTitle() << detalhe->DBEditNomeCantina->text()
               << detalhe->DBEditNomeUsuario->text() << detalhe->DBEditValorTotal->text()
               << detalhe->lblTotalItens->text();
        TDataSet& itens = *detalhe->DmProdutoMovimentacaoItem->dts;
        QStringList linhas;
        for (itens.First(); !itens.Eof(); itens.Next())
            linhas << itens.FieldByName(QStringLiteral("NomeProduto"))->AsString() + u' '
                    + itens.FieldByName(QStringLiteral("_TotalGeral"))->AsMoney().Formatar();
        linhas.sort();
        vistos << linhas;
        Tecla(detalhe, Qt::Key_F6);
        QCoreApplication::processEvents();
        EXPECT_FALSE(detalhe->isVisible()) << "F6 closes it";
    };
    Pressionar(Qt::Key_F4);
    // Total 8,50 is 1 × 4.50 + 2 × 2.00; the count is the two lines, and each line's total is
    // listed by product name.
    EXPECT_EQ(vistos,
        (QStringList { Titulo, QStringLiteral("Central"), QStringLiteral("Ana"), QStringLiteral("8,50"),
            QStringLiteral("2 itens"), QStringLiteral("Suco 4,50"), QStringLiteral("Água 4,00") }));
    // The list stays on the same return after the detail closes.
    EXPECT_TRUE(lista.Active());
    // The selected row is still the return that was detailed.
    EXPECT_EQ(lista.FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger(), feita);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

/// The main menu opens the window by its action; without the right the window reads nothing.
TEST_P(DevolucaoProdutoTelaTest, MenuEDireitos)
{
    // Registers the counter windows so that the menu action's name resolves to a factory.
    RegistrarBalcao();
    const RegistroJanelas::TJanelaRegistrada registrada
        = RegistroJanelas::Janela(QStringLiteral("actMovimentacaoDevolucaoProduto"));
    ASSERT_TRUE(registrada);
    // The factory builds a window that this test owns and destroys at the end.
    std::unique_ptr<QWidget> criada(registrada.Fabrica(nullptr));
    EXPECT_EQ(criada->windowTitle(), Titulo);

    // Read-only right: the window opens, but neither way of paying back can be chosen.
    acesso.Operador.Permissoes.clear();
    // The write right granted in SetUp is replaced by read-only before the window opens.
    acesso.Operador.Permissoes.append(
        TPermissaoAcesso { Funcionalidade::DevolucaoProdutos, TipoAcesso::Leitura });
    TFrmDevolucaoProduto& j = AbrirJanela();
    // Both finish actions are disabled; their captions name F9 for card credit and F11 for cash.
    EXPECT_FALSE(j.ToolbarDevolucao->actCustom1->isEnabled());
    EXPECT_FALSE(j.ToolbarDevolucao->actCustom2->isEnabled());
    EXPECT_EQ(j.ToolbarDevolucao->actCustom1->text(),
        QStringLiteral("F9-Finalizar - devolver em créditos para cartão"));
    EXPECT_EQ(j.ToolbarDevolucao->actCustom2->text(), QStringLiteral("F11-Finalizar - devolver em dinheiro"));
}

// Runs every test once per engine, with the engine's name added to the test name.
INSTANTIATE_TEST_SUITE_P(Motores, DevolucaoProdutoTelaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
