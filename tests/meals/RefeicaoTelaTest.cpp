/*
 * Drives the meal preparation window and the leftover window through keys and scripted dialogs, on
 * both SQLite and PostgreSQL, and reads the results back from stock, the movement tables and the
 * waste listing. SetUp seeds the demo school and the meal products, puts the operator in canteen 1
 * and routes errors into erros. A test fills a window's list with Listar, sets up the meal dialog
 * with ResponderRefeicao, and presses F9. Stock is then checked per product and canteen against
 * sums traced from the seeded values. Procedure interception counts or breaks the stock calls, and
 * a hook on the dialogs runs code while a chosen message is up.
 */
#include "RefeicaoTeste.h"
#include "access/TDmControleAcesso2.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraListaProduto.h"
#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "meals/RegistroRefeicoes.h"
#include "meals/TDesperdicioRefeicoes.h"
#include "meals/TDmRefeicao.h"
#include "meals/TDmRefeicaoDesperdicio.h"
#include "meals/TFrmRefeicaoPreparar.h"
#include "meals/TFrmRefeicaoProdutoDestino.h"
#include "meals/TFrmRefeicaoTransformarSobra.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/Digitacao.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/RegistroJanelas.h"
#include "ui/TCalcEdit.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// The two meal windows driven from the keyboard, on both engines; every finish is read back
// in the stock of each canteen.

namespace {

using namespace EscolaTeste;

// One list line as the operator types it: the product code, then the quantity in the screen's
// decimal notation, so "1,5" is one and a half.
struct TItem
{
    const char* Codigo;
    const char* Quantidade;
};

/// The scripted dialogs, with a hook that runs while a given message is on screen.
class TDialogosComEspera : public TDialogosRoteiro
{
public:
    std::function<void()> AoMostrar;
    QString TextoEsperado;

    // Runs the hook before handing the message to the scripted answer, so the hook sees the
    // program in the state it is in while the operator reads that message. Any other message goes
    // straight to the script.
    int MensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
        const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool SemFoco) override
    {
        // The hook fires only on an exact text match, so the other questions and errors of the
        // same flow do not trigger it.
        if (AoMostrar && Mensagem == TextoEsperado)
            AoMostrar();
        return TDialogosRoteiro::MensagemBotoes(
            Titulo, Mensagem, Tipo, Botoes, IndiceCancelar, IndicePadrao, SemFoco);
    }
};

// Parameterized by engine, so each test below runs once per Motor value listed in the
// instantiation at the end.
class RefeicaoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Order matters here: the schema must exist before Criar and CriarRefeicoes insert rows, and
    // the global module pointers must be set before any window is built.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        Criar(conexao);
        CriarRefeicoes(conexao);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.Login = QStringLiteral("ana");
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        acesso.Operador.ParametroSessao.IdCantina = 1;
        // Permission level 2 on the meal feature is what lets the windows prepare their list.
        // SemDireitoNaoLeNada clears this list to show the other side.
        acesso.Operador.Permissoes.append(TPermissaoAcesso { Funcionalidade::Refeicao, 2 });
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors raised inside the windows are collected as text instead of being shown. A test
        // then tells a refused step from a finished one by counting them.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    // Clears every global hook and pointer set during the test, so the next test never reaches a
    // fixture member that has already been destroyed.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        RegistroProcedimentos::DefinirInterceptacao({});
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
        DmControleAcesso2 = nullptr;
    }

    // Builds the window on the test's connection and makes it the active window, so key clicks
    // reach its focused control as they would for an operator.
    template<typename TJanela>
    std::unique_ptr<TJanela> AbrirJanela()
    {
        auto janela = std::make_unique<TJanela>(nullptr, &conexao);
        MostrarAtiva(*janela);
        return janela;
    }

    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarEConfirmar(edit, texto); }

    // Each item types its code, then its quantity, confirming each one. A code that the list's
    // search does not accept adds no line, which EscolhaDaRefeicao relies on.
    void Listar(TFrmRefeicaoModelo& j, const QList<TItem>& itens)
    {
        for (const TItem& item : itens) {
            Digitar(j.FraListaProduto->edtTextoBuscaProduto, QString::fromLatin1(item.Codigo));
            Digitar(j.FraListaProduto->RxCalcEditQuantidade, QString::fromLatin1(item.Quantidade));
        }
    }
    static int Itens(TFrmRefeicaoModelo& j)
    {
        // Lines in the window's product list, read from the dataset behind the grid. A finish that
        // succeeds empties it, and a failed one leaves it as it was.
        return j.FraListaProduto->DmLancamentoConsumoItem->dts->RecordCount();
    }

    /// Answers the meal dialog: the product searched by Busca and picked by name, the
    /// quantity typed (nullptr: none), then OK confirmed. Records what the dialog showed.
    void ResponderRefeicao(const QString& Busca, const QString& Nome, const char* Quantidade)
    {
        // Installs one executor for every modal the finish opens. The meal dialog's own product
        // search comes back through this same lambda, and it takes the first branch.
        DefinirExecutorModal([this, Busca, Nome, Quantidade](QDialog& d) -> int {
            auto* destino = qobject_cast<TFrmRefeicaoProdutoDestino*>(&d);
            // Any dialog other than the meal dialog is taken to be the product search. The named
            // product is picked from it, and the names it offered are recorded in listados.
            if (!destino)
                return EscolherNaPesquisa(d, QStringLiteral("NomeProduto"), Nome, Busca, &listados);
            ++dialogosRefeicao;
            // Showing and activating the dialog gives it real focus. Only then do the focus, width
            // and visibility readings below describe what the operator would see.
            destino->show();
            destino->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(destino));
            QApplication::processEvents();
            focoNoProduto = destino->focusWidget() == destino->FraDBEditLookupProduto->ControleFoco();
            larguraDialogo = destino->width();
            quantidadeVisivel = destino->RxDBCalcEditQuantidade->isVisible();
            // An empty search text opens the product search window, which the first branch of this
            // executor answers.
            destino->FraDBEditLookupProduto->Pesquisar(QString());
            if (Quantidade) {
                destino->RxDBCalcEditQuantidade->setFocus();
                QTest::keyClicks(destino->RxDBCalcEditQuantidade, QString::fromLatin1(Quantidade));
            }
            destino->BtOK->click();
            // If OK was refused, the dialog is still open, so it is rejected to let the modal call
            // return instead of waiting forever.
            if (destino->isVisible())
                destino->reject();
            return destino->result();
        });
    }

    // Members are destroyed in reverse order. The temporary folder outlives the database and
    // connection, and the dialog guard is torn down before the dialogs it points to.
    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // acesso is built from conexao, which is declared before it and so is already constructed.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TDialogosComEspera dialogos;
    TGuardaDialogos guarda { dialogos };
    QStringList erros;
    QStringList listados;
    int dialogosRefeicao = 0;
    int larguraDialogo = 0;
    bool quantidadeVisivel = false;
    bool focoNoProduto = false;
};

// Worked through from the seed: canteen 1 starts with Lanche at 0, Suco at 10 and Prato feito at
// 2. Preparing 10 meals from Lanche 3 and Suco 1.5 leaves -3, 8.5 and 12. Canteen 2's Prato feito
// stays at 1.
TEST_P(RefeicaoTelaTest, PreparacaoESobraLidasNoEstoqueDeCadaCantina)
{
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Preparar refeição"));
    EXPECT_EQ(j->ToolbarPrepararRefeicao->actCustom1->text(),
        QStringLiteral("F9-Finalizar preparação de refeição"));
    EXPECT_EQ(j->FraListaProduto->LabelPesquisaCodigoNomeProduto->text(),
        QStringLiteral("Código ou nome do produto preparado ou final"));
    EXPECT_FALSE(j->FraListaProduto->DBGridProdutoComValor->isVisible()) << "values hidden";
    EXPECT_TRUE(j->FraListaProduto->DBGridProdutoSemValor->isVisible());
    EXPECT_FALSE(j->FraListaProduto->RxCalcEditValorTotalParcial->isVisible());

    // 10 meals from Lanche 3 and Suco 1.5 (Suco 10 with minimum 2: no warning yet).
    Listar(*j, { { "2", "3" }, { "1", "1,5" } });
    // Two lines are expected because each typed code must have added exactly one line. The
    // collected errors are printed if not.
    ASSERT_EQ(Itens(*j), 2) << erros.join(u'|').toStdString();
    QStringList chamadas;
    // Records the name of each stored procedure called during the finish, so the count of stock
    // moves can be checked.
    RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) { chamadas << nome; });
    // The meal search lists every product it offers: only final meals in use (not Suco, a
    // final non-meal, nor Sopa, a meal out of use).
    ResponderRefeicao(QStringLiteral("%"), QStringLiteral("Prato feito"), "10");
    // Answers Yes to the confirmation, then the first button of the success message, in the order
    // they appear.
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    RegistroProcedimentos::DefinirInterceptacao({});
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(dialogosRefeicao, 1);
    EXPECT_TRUE(quantidadeVisivel);
    EXPECT_TRUE(focoNoProduto);
    EXPECT_EQ(listados, QStringList { QStringLiteral("Prato feito") });
    // Three calls: one per list line plus one that adds the meals.
    EXPECT_EQ(chamadas, QStringList(3, QStringLiteral("SpProdutoEstoqueMovimentar")));
    EXPECT_EQ(dialogos.Chamadas()[0].Texto, QStringLiteral("Confirma realmente a operação?"));
    EXPECT_EQ(dialogos.Chamadas()[0].Titulo, QStringLiteral("Produto refeição"));
    EXPECT_EQ(dialogos.Chamadas()[1].Texto, TFrmRefeicaoModelo::MensagemSucesso);
    EXPECT_EQ(dialogos.Chamadas()[1].Texto,
        QStringLiteral("Os estoques dos produtos envolvidos foram atualizados com sucesso."));
    EXPECT_EQ(dialogos.Chamadas()[1].Icone, TTipoMensagem::Informacao);
    // Lanche: 0 - 3 = -3. Suco: 10 - 1,5 = 8,5. Prato feito: 2 + 10 = 12. All of these are in
    // canteen 1, the operator's canteen at the time of the finish.
    EXPECT_EQ(Estoque(conexao, 2, 1), R("-3"));
    EXPECT_EQ(Estoque(conexao, 1, 1), R("8.5"));
    EXPECT_EQ(Estoque(conexao, 4, 1), R("12"));
    EXPECT_EQ(Estoque(conexao, 4, 2), R("1")) << "the other canteen is untouched";
    EXPECT_EQ(Itens(*j), 0) << "ready for the next preparation";
    EXPECT_FALSE(conexao.EmTransacao());

    // Leftovers in Anexo: Arroz 2.5 and Suco 1.5 come back, the meal goes down by 4.
    acesso.Operador.ParametroSessao.IdCantina = 2;
    // The window is opened after the canteen switch, so its finish moves stock in canteen 2.
    auto s = AbrirJanela<TFrmRefeicaoTransformarSobra>();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Transformar refeição em sobra"));
    EXPECT_EQ(s->PageControlCadastro->tabText(0), QStringLiteral("Transformar refeição"));
    EXPECT_EQ(s->ToolbarPrepararRefeicao->actCustom1->text(),
        QStringLiteral("F9-Finalizar transformação de sobra"));
    Listar(*s, { { "5", "2,5" }, { "1", "1,5" } });
    ASSERT_EQ(Itens(*s), 2) << erros.join(u'|').toStdString();
    // With nullptr no quantity is typed. The leftover dialog hides that field, and the meals taken
    // off equal the sum of the returned items.
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), nullptr);
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(s.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_FALSE(quantidadeVisivel);
    // With the quantity hidden, the dialog shrinks to its narrower width.
    EXPECT_EQ(larguraDialogo, TFrmRefeicaoProdutoDestino::LarguraSemQuantidade);
    // In canteen 2: Arroz 0 + 2,5 = 2,5 and Suco 0 + 1,5 = 1,5, while Prato feito goes 1 - (2,5 +
    // 1,5) = -3.
    EXPECT_EQ(Estoque(conexao, 5, 2), R("2.5"));
    EXPECT_EQ(Estoque(conexao, 1, 2), R("1.5"));
    EXPECT_EQ(Estoque(conexao, 4, 2), R("-3"));
    EXPECT_EQ(Estoque(conexao, 5, 1), R("8")) << "Central is untouched";
    EXPECT_EQ(Estoque(conexao, 4, 1), R("12"));
    // One movement row for each of the two finishes. Neither one posts consumption or product
    // movement rows.
    EXPECT_EQ(Contar(conexao, QStringLiteral("TbRefeicaoMovimentacao")), 2);
    EXPECT_EQ(Contar(conexao, QStringLiteral("TbLancamentoConsumo")), 0)
        << "nothing but stock and the record";
    EXPECT_EQ(Contar(conexao, QStringLiteral("TbProdutoMovimentacao")), 0);
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

// Two lines of the same product are not merged. Each one is its own stock move, so Lanche drops 1
// then 2, to -3, and the meal rises 2 + 4 = 6.
TEST_P(RefeicaoTelaTest, MesmoProdutoEmDuasLinhasSaoDuasMudancas)
{
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    Listar(*j, { { "2", "1" }, { "2", "2" } });
    ASSERT_EQ(Itens(*j), 2);
    QStringList chamadas;
    RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) { chamadas << nome; });
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "4");
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    RegistroProcedimentos::DefinirInterceptacao({});
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(chamadas.size(), 3) << "one per line and one for the meal";
    EXPECT_EQ(Estoque(conexao, 2, 1), R("-3"));
    EXPECT_EQ(Estoque(conexao, 4, 1), R("6"));
}

// The injected failure is moved through each of the three stock calls in turn. Whichever call
// fails, the earlier moves must be undone with it.
TEST_P(RefeicaoTelaTest, FalhaDoEstoqueNaoDeixaNadaEMantemALista)
{
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    Listar(*j, { { "2", "3" }, { "1", "1" } });
    ASSERT_EQ(Itens(*j), 2);
    // falhar 0, 1 and 2 fail the first Lanche move, the Suco move and the meal move.
    for (int falhar = 0; falhar < 3; ++falhar) {
        SCOPED_TRACE(falhar);
        int chamada = 0;
        // The counter is reset on each round. The call whose index equals falhar throws, and the
        // others pass through.
        RegistroProcedimentos::DefinirInterceptacao([&](const QString&) {
            if (chamada++ == falhar)
                throw EKelvora(QStringLiteral("falha injetada"));
        });
        erros.clear();
        ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "5");
        // Only the confirmation is answered, since a failed finish must show no success message.
        dialogos.ResponderPergunta(true);
        const size_t antes = dialogos.Chamadas().size();
        Tecla(j.get(), Qt::Key_F9);
        RegistroProcedimentos::DefinirInterceptacao({});
        EXPECT_EQ(erros, QStringList { QStringLiteral("falha injetada") });
        // The one new dialog is the confirmation. A success message would make it two.
        EXPECT_EQ(dialogos.Chamadas().size(), antes + 1) << "no success message";
        EXPECT_FALSE(conexao.EmTransacao());
        // Back at the seeded values: Lanche 0, Suco 10, Prato feito 2. Nothing of the failed round
        // stayed.
        EXPECT_EQ(Estoque(conexao, 2, 1), R("0"));
        EXPECT_EQ(Estoque(conexao, 1, 1), R("10"));
        EXPECT_EQ(Estoque(conexao, 4, 1), R("2"));
        EXPECT_EQ(Contar(conexao, QStringLiteral("TbRefeicaoMovimentacao")), 0);
        EXPECT_EQ(Itens(*j), 2) << "the list is kept";
    }
    // Corrected, the same list finishes.
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "5");
    // The same two lines, finished with the interception removed.
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    // Prato feito: 2 + 5 = 7, proving that the three failed rounds left nothing behind.
    EXPECT_EQ(Estoque(conexao, 4, 1), R("7"));
    EXPECT_EQ(Itens(*j), 0);
}

// A second connection updates the same stock rows while the success message is up. The update can
// only succeed if the finish has already committed and released its locks.
TEST_P(RefeicaoTelaTest, MensagemDeSucessoNaoPrendeOEstoque)
{
    // While the operator reads the message, another counter changes the same stock rows.
    TDmConexao outra;
    ConectarNoBancoTeste(outra, *banco);
    QSqlDatabase db = outra.Database();
    QSqlQuery ajuste(db);
    // A short lock wait on each engine makes a held lock show up as a failed update instead of a
    // hang.
    ASSERT_TRUE(ajuste.exec(GetParam() == Motor::PostgreSQL ? QStringLiteral("SET lock_timeout = '500ms'")
                                                            : QStringLiteral("PRAGMA busy_timeout = 500")))
        << ajuste.lastError().text().toStdString();
    bool atualizou = false;
    QString erro;
    // The hook is matched to the success text, so it does not run on the confirmation question.
    dialogos.TextoEsperado = TFrmRefeicaoModelo::MensagemSucesso;
    dialogos.AoMostrar = [&] {
        QSqlQuery q(db);
        atualizou = q.exec(
            QStringLiteral("UPDATE \"TbProdutoEstoque\" SET \"QtdeEstoque\" = \"QtdeEstoque\" + 1 WHERE "
                           "\"IdProduto\" IN (1, 4) AND \"IdCantina\" = 1"));
        erro = q.lastError().text();
        // Checked inside the hook, so it holds at the moment the message is on screen.
        EXPECT_FALSE(conexao.EmTransacao()) << "committed before the message";
    };

    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    Listar(*j, { { "1", "2" } });
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "3");
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_TRUE(atualizou) << erro.toStdString();
    // Suco: 10 - 2 + 1 = 9. Prato feito: 2 + 3 + 1 = 6. Both the finish and the other connection's
    // update count.
    EXPECT_EQ(Estoque(conexao, 1, 1), R("9"));
    EXPECT_EQ(Estoque(conexao, 4, 1), R("6"));
}

// Covers the refusals around picking the meal: an empty list, a meal typed as an ingredient, No to
// the question, a missing quantity and Cancel.
TEST_P(RefeicaoTelaTest, EscolhaDaRefeicao)
{
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    // Empty list: the error, no dialog.
    dialogos.ResponderBotao(0);
    // F9 on an empty list stops at an error message before the meal dialog opens, so
    // dialogosRefeicao stays 0.
    Tecla(j.get(), Qt::Key_F9);
    EXPECT_EQ(dialogos.Chamadas().back().Texto, TFrmRefeicaoModelo::MensagemListaVazia);
    EXPECT_EQ(dialogos.Chamadas().back().Texto,
        QStringLiteral("É necessário adicionar pelo menos um item para finalizar a preparação do produto "
                       "refeição."));
    EXPECT_EQ(dialogos.Chamadas().back().Icone, TTipoMensagem::Erro);
    EXPECT_EQ(dialogosRefeicao, 0);

    // A meal cannot be listed: the list's search does not find it, nor does its search window.
    int pesquisas = 0;
    // Typing a meal code opens the list's search window. This executor checks that searching
    // "Prato" there finds nothing, then rejects it.
    DefinirExecutorModal([&](QDialog& d) -> int {
        ++pesquisas;
        auto* pesquisa = qobject_cast<T_FrmModeloPesquisa*>(&d);
        EXPECT_NE(pesquisa, nullptr);
        if (pesquisa) {
            pesquisa->show();
            pesquisa->edtPesquisa->setText(QStringLiteral("Prato"));
            pesquisa->ExecutarPesquisa();
            TDataSet* lista = pesquisa->DatasourcePesquisa->DataSet();
            EXPECT_TRUE(QTest::qWaitFor([lista] { return lista->Active(); }, 3000));
            EXPECT_TRUE(lista->IsEmpty());
        }
        d.reject();
        return d.result();
    });
    // Product 4 is the meal, so no line is added and the search opens exactly once.
    Listar(*j, { { "4", "1" } });
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(Itens(*j), 0);
    // Lanche is an ordinary product, so it is listed normally.
    Listar(*j, { { "2", "1" } });
    ASSERT_EQ(Itens(*j), 1);

    // No to the question keeps the dialog with what was typed; Cancel then writes nothing.
    int perguntas = 0;
    // The dialog is driven by hand to check that it stays open after a No, and that it refuses OK
    // without a quantity.
    DefinirExecutorModal([&](QDialog& d) -> int {
        auto* destino = qobject_cast<TFrmRefeicaoProdutoDestino*>(&d);
        if (!destino)
            return EscolherNaPesquisa(d, QStringLiteral("NomeProduto"), QStringLiteral("Prato feito"),
                QStringLiteral("Prato"), &listados);
        destino->show();
        destino->FraDBEditLookupProduto->Pesquisar(QString());
        destino->RxDBCalcEditQuantidade->setFocus();
        QTest::keyClicks(destino->RxDBCalcEditQuantidade, QStringLiteral("7"));
        // Answering No keeps the dialog open with the chosen product 4 and the typed 7.
        dialogos.ResponderPergunta(false);
        destino->BtOK->click();
        ++perguntas;
        EXPECT_TRUE(destino->isVisible());
        EXPECT_EQ(destino->IdProduto(), 4);
        EXPECT_EQ(destino->RxDBCalcEditQuantidade->text(), QStringLiteral("7"));
        // Without a quantity the preparation's dialog refuses OK.
        destino->RxDBCalcEditQuantidade->selectAll();
        // Clearing the quantity makes OK fail the required-field check. That refusal is the one
        // error counted below.
        QTest::keyClick(destino->RxDBCalcEditQuantidade, Qt::Key_Delete);
        dialogos.ResponderPergunta(true);
        destino->BtOK->click();
        EXPECT_TRUE(destino->isVisible()) << "the required quantity is refused";
        // Cancel is what finally closes the dialog. Its result makes F9 stop without writing
        // anything.
        destino->BtCancel->click();
        return destino->result();
    });
    Tecla(j.get(), Qt::Key_F9);
    EXPECT_EQ(perguntas, 1);
    EXPECT_FALSE(j->Confirmado());
    EXPECT_EQ(j->IdProdutoRefeicao(), 0);
    // Exactly one error, from the empty quantity. Stock, the list and the movement table are all
    // left as they were.
    ASSERT_EQ(erros.size(), 1) << "the required-field refusal";
    EXPECT_EQ(Estoque(conexao, 4, 1), R("2"));
    EXPECT_EQ(Itens(*j), 1);
    EXPECT_EQ(Contar(conexao, QStringLiteral("TbRefeicaoMovimentacao")), 0);
}

// Yesterday in canteen 1: 20 prepared and 5 back at price 12 give 240 and 60, or 25%. Today: 10
// prepared and 4 back at 15 give 150 and 60, or 40%.
TEST_P(RefeicaoTelaTest, DesperdicioPorDiaEProduto)
{
    // Yesterday, in Central, 20 meals at the old price 12 of which 5 came back; in Anexo,
    // something that must not show.
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // The canteen 2 row has no date in its insert and a price of 15. The waste listing is opened
    // in canteen 1, and the count of 2 rows shows it is left out.
    for (const QString& sql :
        { QStringLiteral("INSERT INTO TbRefeicaoMovimentacao ( IdCantina, IdProduto, TipoMovimentacao, "
                         "DataHoraMovimentacao, Quantidade, ValorPrecoVenda ) VALUES ( 1, 4, 'PRE', '%1 "
                         "11:00:00', 20, 12 )")
                .arg(ontem),
            QStringLiteral("INSERT INTO TbRefeicaoMovimentacao ( IdCantina, IdProduto, TipoMovimentacao, "
                           "DataHoraMovimentacao, Quantidade, ValorPrecoVenda ) VALUES ( 1, 4, 'SOB', '%1 "
                           "15:00:00', 5, 12 )")
                .arg(ontem),
            QStringLiteral("INSERT INTO TbRefeicaoMovimentacao ( IdCantina, IdProduto, TipoMovimentacao, "
                           "Quantidade, ValorPrecoVenda ) VALUES ( 2, 4, 'PRE', 99, 15 )") })
        conexao.ExecutarSQL(sql);

    // Today: 10 prepared, 4 back (2.5 + 1.5), at 15.
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    Listar(*j, { { "2", "1" } });
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "10");
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(j.get(), Qt::Key_F9);
    auto s = AbrirJanela<TFrmRefeicaoTransformarSobra>();
    Listar(*s, { { "5", "2,5" }, { "1", "1,5" } });
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), nullptr);
    dialogos.ResponderPergunta(true).ResponderBotao(0);
    Tecla(s.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    // The waste tab belongs to the leftover window. F2 lists it only when that tab is current.
    s->PageControlCadastro->setCurrentWidget(s->TabSheetDesperdicio);
    TDesperdicioRefeicoes& d = *s->Desperdicio;
    // The start date is moved back one day so that yesterday's inserted rows fall inside the
    // range.
    d.DateEditDataInicial->setDate(QDate::currentDate().addDays(-1));
    Tecla(s.get(), Qt::Key_F2);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    TDataSet* lista = d.DmRefeicaoDesperdicio->dts;
    ASSERT_TRUE(lista->Active());
    ASSERT_EQ(lista->RecordCount(), 2);
    struct Linha
    {
        QDate Data;
        const char* Preparada;
        const char* Sobra;
        const char* ValorPreparado;
        const char* ValorSobra;
        const char* Percentual;
    };
    // Rows come newest first. Each value is the quantity times the price stored on that day's
    // movements, not the product's current price.
    const Linha esperadas[] = {
        { QDate::currentDate(), "10", "4", "150", "60", "40" },
        { QDate::currentDate().addDays(-1), "20", "5", "240", "60", "25" },
    };
    lista->First();
    for (const Linha& e : esperadas) {
        SCOPED_TRACE(e.Data.toString().toStdString());
        // Reads a numeric column as Money so it can be compared with R of the expected text.
        const auto valor = [lista](const char* campo) {
            return lista->FieldByName(QString::fromLatin1(campo))->AsMoney();
        };
        EXPECT_EQ(lista->FieldByName(QStringLiteral("DataRefeicao"))->AsDateTime().date(), e.Data);
        EXPECT_EQ(
            lista->FieldByName(QStringLiteral("NomeProduto"))->AsString(), QStringLiteral("Prato feito"));
        EXPECT_EQ(valor("QtdePreparada"), R(e.Preparada));
        EXPECT_EQ(valor("QtdeSobra"), R(e.Sobra));
        EXPECT_EQ(valor("ValorPreparado"), R(e.ValorPreparado));
        EXPECT_EQ(valor("ValorSobra"), R(e.ValorSobra));
        EXPECT_EQ(valor("_PercentualSobra"), R(e.Percentual));
        lista->Next();
    }
    // Totals: 10 + 20 = 30 prepared worth 150 + 240 = 390, and 4 + 5 = 9 back worth 120. The 30,0%
    // is 9 / 30, the quantities, since 120 / 390 would give 30,8%.
    EXPECT_EQ(d.LabelTotais->text(),
        QStringLiteral("Preparadas: 30,000 (R$ 390,00)    Sobras: 9,000 (R$ 120,00)    Sobra: 30,0%"));

    // Only today: yesterday's rows leave; a changed date closes the list first.
    d.DateEditDataInicial->setDate(QDate::currentDate());
    // Changing a date alone closes the list before any new F2, so stale rows are never shown
    // against new dates.
    EXPECT_FALSE(lista->Active());
    Tecla(s.get(), Qt::Key_F2);
    EXPECT_EQ(lista->RecordCount(), 1);

    // A range ending before it starts is refused.
    d.DateEditDataFinal->setDate(QDate::currentDate().addDays(-2));
    // Only the first button of the refusal message is scripted. After the refusal the list stays
    // closed.
    dialogos.ResponderBotao(0);
    Tecla(s.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos.Chamadas().back().Texto,
        QStringLiteral("A data final não pode ser anterior à data inicial."));
    EXPECT_FALSE(lista->Active());
}

// Without the meal permission the window shows its notice, never opens the list's dataset, and F9
// brings up no dialog at all.
TEST_P(RefeicaoTelaTest, SemDireitoNaoLeNada)
{
    acesso.Operador.Permissoes.clear();
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    ASSERT_NE(j->LabelSemPermissao, nullptr);
    EXPECT_TRUE(j->LabelSemPermissao->isVisible());
    EXPECT_FALSE(j->FraListaProduto->DmLancamentoConsumoItem->dts->Active()) << "the list is not prepared";
    Tecla(j.get(), Qt::Key_F9);
    EXPECT_TRUE(dialogos.Chamadas().empty());
}

// A trigger makes the engine itself reject the movement row, which is written after the stock
// moves. All three moves must be undone with it.
TEST_P(RefeicaoTelaTest, FalhaAoRegistrarARefeicaoNaoDeixaNada)
{
    // The last step, the row the waste view reads, refused by the engine itself.
    if (GetParam() == Motor::PostgreSQL) {
        // PostgreSQL needs a trigger function plus the trigger. The quoted names keep their case.
        banco->Executar(
            QStringLiteral("CREATE FUNCTION \"FnFalhaRefeicao\"() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$"));
        banco->Executar(
            QStringLiteral("CREATE TRIGGER \"TrFalhaRefeicao\" BEFORE INSERT ON "
                           "\"TbRefeicaoMovimentacao\" FOR EACH ROW EXECUTE FUNCTION \"FnFalhaRefeicao\"()"));
    } else {
        // SQLite raises the error inside the trigger body.
        banco->Executar(
            QStringLiteral("CREATE TRIGGER TrFalhaRefeicao BEFORE INSERT ON TbRefeicaoMovimentacao "
                           "BEGIN SELECT RAISE(ABORT, 'falha provocada'); END"));
    }
    auto j = AbrirJanela<TFrmRefeicaoPreparar>();
    Listar(*j, { { "2", "3" }, { "1", "1" } });
    ResponderRefeicao(QStringLiteral("Prato"), QStringLiteral("Prato feito"), "5");
    dialogos.ResponderPergunta(true);
    Tecla(j.get(), Qt::Key_F9);
    // One error carrying the engine's text. Stock, the open transaction state and the list are all
    // left untouched.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(QStringLiteral("falha provocada"))) << erros.first().toStdString();
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Estoque(conexao, 2, 1), R("0"));
    EXPECT_EQ(Estoque(conexao, 1, 1), R("10"));
    EXPECT_EQ(Estoque(conexao, 4, 1), R("2"));
    EXPECT_EQ(Itens(*j), 2) << "the list is kept";
}

// Two threads, each with its own connection, prepare one meal 25 times from the same two
// ingredients listed in opposite orders. No call may throw, and no unit may be lost.
TEST_P(RefeicaoTelaTest, DuasEstacoesPreparandoComOsMesmosIngredientes)
{
    // The test runs on PostgreSQL only. On SQLite the single writer already serializes the
    // transactions.
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    // The same two ingredients listed in opposite orders on two counters at the same moments.
    constexpr int Rodadas = 25;
    std::atomic<int> falhas { 0 };
    // Each station builds its list in memory from scratch, so the only state the two threads share
    // is the database rows.
    const auto estacao = [&](const QList<int>& ordem) {
        TDmConexao propria;
        ConectarNoBancoTeste(propria, *banco);
        TDmLancamentoConsumoItem itens(nullptr, &propria);
        // The items are kept in memory on a filter of 0, so Preparar reads them from the dataset
        // without any consumption row existing.
        itens.SetEdicaoEmMemoria(true);
        itens.FiltrarLancamentoConsumo(0);
        itens.dts->Open();
        for (int produto : ordem)
            itens.AdicionarItem(produto, QString::number(produto), QStringLiteral("Ingrediente"),
                QStringLiteral("ING"), R("0.5"), Money(), Money());
        // One TRefeicao is reused for every round: canteen 1, 0,5 of each ingredient, and 1 Prato
        // feito.
        TDmRefeicao refeicao(nullptr, &propria);
        TDmRefeicao::TRefeicao r;
        r.IdCantina = 1;
        r.IdUsuario = Ana;
        r.Itens = itens.dts;
        r.IdProdutoRefeicao = 4;
        r.QuantidadeRefeicao = Money::DeInteiro(1);
        // Failures are counted instead of being raised, so one bad round does not hide the count
        // of the others.
        for (int i = 0; i < Rodadas; ++i) {
            try {
                refeicao.Preparar(r);
            } catch (...) {
                ++falhas;
            }
        }
        propria.Desconectar();
    };
    std::thread a(estacao, QList<int> { 1, 5 });
    std::thread b(estacao, QList<int> { 5, 1 });
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    // 50 rounds in all. Suco: 10 - 0,5 × 50 = -15. Arroz: 8 - 25 = -17. Prato feito: 2 + 50 = 52,
    // with one movement row per round.
    EXPECT_EQ(Estoque(conexao, 1, 1), R("10") - R("0.5") * (2 * Rodadas));
    EXPECT_EQ(Estoque(conexao, 5, 1), R("8") - R("0.5") * (2 * Rodadas));
    EXPECT_EQ(Estoque(conexao, 4, 1), R("2") + Money::DeInteiro(2 * Rodadas));
    EXPECT_EQ(Contar(conexao, QStringLiteral("TbRefeicaoMovimentacao")), 2 * Rodadas);
}

// Names each instance after its engine, so a failure report says which engine it came from.
INSTANTIATE_TEST_SUITE_P(Motores, RefeicaoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace

// The registry is cleared before and after the test, so registrations from other tests cannot
// reach the lookups and this test's cannot leak out.
TEST(RegistroRefeicoesTest, MenuAbreAsJanelasDeRefeicao)
{
    RegistroJanelas::Limpar();
    RegistrarRefeicoes();
    EXPECT_EQ(RegistroJanelas::Janela(QStringLiteral("actMovimentacaoRefeicaoPreparar")).Classe,
        &TFrmRefeicaoPreparar::staticMetaObject);
    EXPECT_EQ(RegistroJanelas::Janela(QStringLiteral("actMovimentacaoRefeicaoTransformar")).Classe,
        &TFrmRefeicaoTransformarSobra::staticMetaObject);
    RegistroJanelas::Limpar();
}
