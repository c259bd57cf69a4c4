/*
 * Exercises the product register window, its recipe window and its stock tab against the real
 * schema, once on SQLite and once on PostgreSQL, as GoogleTest value-parameterised tests. The
 * fixture connects to a test database and points the connection and access-control globals at its
 * own members. It grants the operator both functionalities and routes every raised error into the
 * erros list, so tests check messages instead of dialogs. Products are created through TDmProduto
 * and recipe rows by direct SQL. Windows are then driven by simulated keys, while modal windows
 * and questions are answered by scripted executors. Recipe cycles are also tested with raw SQL and
 * with two concurrent connections.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "registers/TDmProduto.h"
#include "registers/TDmProdutoEstoque.h"
#include "registers/TDmProdutoReceita.h"
#include "registers/TFrmProduto.h"
#include "registers/TFrmProdutoReceita.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/TDelegateDestaque.h"
#include "ui/TDmImagem.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Cycle errors are checked with contains(), because the raised text may carry more than this
// sentence. The type and quantity messages below are compared whole.
const QString MensagemCiclo
    = QStringLiteral("A receita não pode ser gravada: o produto preparado seria ingrediente de si mesmo, "
                     "diretamente ou pela receita de um dos seus ingredientes.");

const QString MensagemTipo = QStringLiteral(
    "A receita não pode ser gravada: somente um produto do tipo \"Preparado na cantina\" tem receita.");
const QString MensagemQuantidade
    = QStringLiteral("A receita não pode ser gravada: a quantidade utilizada deve ser maior que zero.");

// Fixture shared by every test; the Motor parameter picks the database engine for the whole test.
class ProdutoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Order matters: the database must exist and be connected before DmConexao is published, and
    // the error handler must be in place before any window can raise.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Both functionalities get the same right. ReceitaSegueODireitoDaFuncionalidade overrides
        // the recipe one to show that 0 hides the recipe action and 1 shows it.
        acesso.Operador.Permissoes
            = { { TFrmProduto::IdFuncionalidadeProduto, 2 }, { TFrmProduto::IdFuncionalidadeReceita, 2 } };
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors raised anywhere in the code under test end up here as text, in the order raised;
        // tests compare erros.size() before and after an action to tell whether that action
        // failed.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    // Undoes the global hooks so a later test does not run a previous test's modal script or
    // append to a destroyed fixture's erros list.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    // Inserts one product through the data module and returns its generated IdProduto, read back
    // after Post. FiltrarPorId(0) opens the dataset without loading any existing product, so
    // Append starts from an empty set. tipo is a type code: "PRE" shows as "Preparado na cantina"
    // and "FIN" as "Final" in the tests below.
    int NovoProduto(
        const QString& nome, const char* tipo, const QString& codigo = QString(), bool ativo = true)
    {
        TDmProduto modulo(nullptr, &conexao);
        modulo.FiltrarPorId(0);
        modulo.dts->Open();
        modulo.dts->Append();
        modulo.dts->FieldByName(QStringLiteral("NomeProduto"))->SetAsString(nome);
        modulo.dts->FieldByName(QStringLiteral("TipoProduto"))->SetAsString(QString::fromLatin1(tipo));
        modulo.dts->FieldByName(QStringLiteral("CodigoProduto"))->SetAsString(codigo);
        modulo.dts->FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(ativo);
        modulo.dts->Post();
        return modulo.dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger();
    }
    // Writes a recipe row straight to the table, without the recipe window's checks. quantidade
    // goes into the SQL text as a literal, so it uses a decimal point ("0.2"), unlike the comma
    // typed into the window's edits.
    void Ingrediente(int preparado, int ingrediente, const char* quantidade = "1")
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoReceita ( IdProdutoPreparado, IdProduto, "
                                           "QtdeUtilizada ) VALUES ( %1, %2, %3 )")
                                .arg(preparado)
                                .arg(ingrediente)
                                .arg(QString::fromLatin1(quantidade)));
    }
    // Shows and activates the window so that Tecla key presses reach it. With IdProduto 0 the
    // product dataset is left closed; otherwise it is filtered to that one product and opened.
    std::unique_ptr<TFrmProduto> AbrirJanela(int IdProduto = 0)
    {
        auto janela = std::make_unique<TFrmProduto>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        QApplication::setActiveWindow(janela.get());
        if (IdProduto > 0) {
            janela->DmProduto->FiltrarPorId(IdProduto);
            janela->DmProduto->dts->Open();
        }
        return janela;
    }
    // Returns the first column of the query's first row as an int; used for COUNT(*) checks.
    int Contar(const QString& sql) { return conexao.ObterValor(sql).toInt(); }
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

} // namespace

// Drives the whole recipe window from the product window: two ingredients added, a cycle refused,
// a quantity changed and one ingredient removed. Before the window opens, molho is already an
// ingredient of macarrao at 0.2.
TEST_P(ProdutoTelaTest, ReceitaIncluirAlterarRemoverERecusarCiclo)
{
    const int tomate = NovoProduto(QStringLiteral("Tomate"), "ING");
    const int cebola = NovoProduto(QStringLiteral("Cebola"), "ING");
    // Inactive and named like an ingredient, so that the "to" search below can show it is left
    // out.
    NovoProduto(QStringLiteral("Tomate seco antigo"), "ING", QString(), false);
    const int molho = NovoProduto(QStringLiteral("Molho de tomate"), "PRE");
    const int macarrao = NovoProduto(QStringLiteral("Macarrão ao sugo"), "PRE");
    Ingrediente(macarrao, molho, "0.2");
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela(molho);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de produto - Molho de tomate"));
    // actCustom1 is the recipe action; it is enabled here because molho is a "PRE" product opened
    // in browse state.
    ASSERT_TRUE(janela->ToolbarProduto->actCustom1->isEnabled());

    const auto receita
        = QStringLiteral("SELECT COUNT(*) FROM TbProdutoReceita WHERE IdProdutoPreparado = %1").arg(molho);
    QStringList listados;
    int janelasReceita = 0;
    // Runs inside the modal executor while the recipe window is open; every check on that window
    // happens here, before the executor returns.
    std::function<void(TFrmProdutoReceita&)> roteiroReceita = [&](TFrmProdutoReceita& r) {
        ++janelasReceita;
        EXPECT_EQ(r.EditProdutoPreparado->text(), QStringLiteral("Molho de tomate"));
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Receita de produto preparado na cantina"));
        // The ingredient's row is as tall as its box: no blank band before the quantity.
        EXPECT_EQ(r.FraProduto->height(), r.FraProduto->sizeHint().height());
        TDataSet* dts = r.DmProdutoReceita->dts;
        EXPECT_TRUE(dts->IsEmpty());
        T_FrmModeloCadastroToolbar* t = r.ToolbarReceita;
        // Adds one ingredient. F2 starts an insert and puts focus on the lookup. The lookup's
        // search dialog is answered by choosing the row named nome after typing busca. Then the
        // quantity is typed with a decimal comma and F5 saves. The executor set here remains in
        // place after the lambda returns.
        const auto incluir = [&](const QString& busca, const QString& nome, const char* quantidade) {
            Tecla(&r, Qt::Key_F2);
            EXPECT_EQ(r.focusWidget(), r.FraProduto->ControleFoco());
            DefinirExecutorModal([&, busca, nome](QDialog& d) {
                return EscolherNaPesquisa(d, QStringLiteral("NomeProduto"), nome, busca, &listados);
            });
            r.FraProduto->Pesquisar(QString());
            r.EditQtdeUtilizada->setFocus();
            QTest::keyClicks(r.EditQtdeUtilizada, QString::fromLatin1(quantidade));
            Tecla(&r, Qt::Key_F5);
        };
        // The ingredient search offers active products other than the prepared one.
        incluir(QStringLiteral("to"), QStringLiteral("Tomate"), "1,2");
        // Worked case: "to" also matches "Tomate seco antigo" and "Molho de tomate". The first is
        // inactive and the second is the prepared product itself, so only "Tomate" is listed.
        EXPECT_EQ(listados, (QStringList { QStringLiteral("Tomate") }));
        EXPECT_EQ(dts->State(), TDataSetState::dsBrowse) << erros.join(u'|').toStdString();
        incluir(QStringLiteral("c"), QStringLiteral("Cebola"), "0,2");
        // Tomate at 1.2 and Cebola at 0.2, both under molho.
        EXPECT_EQ(Contar(receita), 2);
        // NovoProduto sets no unit, so the joined unit description of the current row is empty.
        EXPECT_EQ(dts->FieldByName(QStringLiteral("DescricaoUnidade"))->AsString(), QString());

        // The sauce is already an ingredient of the pasta: the pasta cannot go into the sauce.
        const int errosAntes = int(erros.size());
        // molho is already an ingredient of macarrao, so adding macarrao to molho would close the
        // loop molho → macarrao → molho.
        incluir(QStringLiteral("Macarr"), QStringLiteral("Macarrão ao sugo"), "1");
        ASSERT_EQ(erros.size(), errosAntes + 1);
        EXPECT_TRUE(erros.last().contains(MensagemCiclo)) << erros.last().toStdString();
        // A refused save leaves the row in insert state; the cancel below discards it, so the
        // count stays at 2.
        EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
        t->actDataSetCancel->trigger();
        EXPECT_EQ(Contar(receita), 2);

        // Change a quantity, then remove an ingredient.
        ASSERT_TRUE(dts->Locate(QStringLiteral("IdProduto"), tomate));
        Tecla(&r, Qt::Key_F4);
        r.EditQtdeUtilizada->setFocus();
        r.EditQtdeUtilizada->selectAll();
        // selectAll() first, so the typed "1,5" replaces the old 1.2 instead of being appended to
        // it; it is read back below as 1.5.
        QTest::keyClicks(r.EditQtdeUtilizada, QStringLiteral("1,5"));
        Tecla(&r, Qt::Key_F5);
        EXPECT_EQ(conexao
                      .ObterValor(QStringLiteral("SELECT QtdeUtilizada FROM TbProdutoReceita WHERE "
                                                 "IdProdutoPreparado = %1 AND IdProduto = %2")
                                      .arg(molho)
                                      .arg(tomate))
                      .toDouble(),
            1.5);
        ASSERT_TRUE(dts->Locate(QStringLiteral("IdProduto"), cebola));
        // Queues a Yes for the confirmation question that F3 raises before deleting.
        roteiro.ResponderPergunta(true);
        Tecla(&r, Qt::Key_F3);
        EXPECT_EQ(Contar(receita), 1);
    };
    // The product window opens the recipe window modally; this executor shows and activates it so
    // key presses reach it, runs the script, and returns 0 as the dialog's result instead of
    // entering an event loop.
    DefinirExecutorModal([&](QDialog& d) {
        if (auto* r = qobject_cast<TFrmProdutoReceita*>(&d)) {
            r->show();
            QApplication::setActiveWindow(r);
            roteiroReceita(*r);
        }
        return 0;
    });
    Tecla(janela.get(), Qt::Key_F7);
    EXPECT_EQ(janelasReceita, 1);
    // The only expected error is the refused cycle.
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
    // Worked total: macarrao's row for molho plus molho's remaining tomato row makes 2, after
    // Cebola was removed.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbProdutoReceita")), 2);
}

// Table-driven checks of the recipe window's save rules: only a "PRE" product may have a recipe,
// and the quantity must be above zero, both for a new row and for a changed one.
TEST_P(ProdutoTelaTest, ReceitaSoDeProdutoPreparadoEComQuantidadePositiva)
{
    const int suco = NovoProduto(QStringLiteral("Suco de laranja"), "FIN");
    const int laranja = NovoProduto(QStringLiteral("Laranja"), "ING");
    const int prato = NovoProduto(QStringLiteral("Prato feito"), "PRE");
    NovoProduto(QStringLiteral("Arroz"), "ING");
    NovoProduto(QStringLiteral("Açúcar"), "ING");
    const int feijao = NovoProduto(QStringLiteral("Feijão"), "ING");
    Ingrediente(prato, feijao, "0.1");
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The cases share one database and run in order. The zero and negative Arroz rows are refused,
    // so the Arroz row only exists from "a positive quantity" on. The null-ingredient cases always
    // edit the Feijão row created above.
    const struct
    {
        const char* caso;
        int preparado;
        const char* ingrediente; // a new row, or the quantity of Feijão changed when null
        const char* quantidade;
        QString mensagem; // empty: saved
    } casos[] = {
        { "a finished good has no recipe", suco, "Açúcar", "1", MensagemTipo },
        { "an ingredient has no recipe", laranja, "Açúcar", "1", MensagemTipo },
        { "zero", prato, "Arroz", "0", MensagemQuantidade },
        { "negative", prato, "Arroz", "-0,5", MensagemQuantidade },
        { "changed to zero", prato, nullptr, "0", MensagemQuantidade },
        { "a positive quantity", prato, "Arroz", "0,25", QString() },
        { "changed to another positive quantity", prato, nullptr, "0,2", QString() },
    };
    // Snapshot of the whole recipe table as "preparado/ingrediente/quantidade" strings in key
    // order; equal snapshots before and after a save prove that nothing was written.
    const auto linhas = [&] {
        QStringList l;
        QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT IdProdutoPreparado, IdProduto, QtdeUtilizada "
                                                       "FROM TbProdutoReceita ORDER BY 1, 2"),
            nullptr);
        while (q.next())
            l << QStringLiteral("%1/%2/%3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toDouble());
        q.finish();
        return l.join(u' ');
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        erros.clear();
        // Taken before the window opens, so a refused save must leave the table exactly as it was.
        const QString antes = linhas();
        // The window as any caller may open it, whatever the product's type.
        TFrmProdutoReceita r(nullptr, &conexao);
        r.PersistirPosicao = false;
        // Opened directly, not from the product window, so the type rule is checked on save even
        // where the F7 action would have been disabled.
        r.Preparar(caso.preparado, QStringLiteral("Produto"));
        r.show();
        QApplication::setActiveWindow(&r);
        TDataSet* dts = r.DmProdutoReceita->dts;
        if (caso.ingrediente) {
            Tecla(&r, Qt::Key_F2);
            const QString nome = QString::fromUtf8(caso.ingrediente);
            DefinirExecutorModal([nome](QDialog& d) {
                return EscolherNaPesquisa(d, QStringLiteral("NomeProduto"), nome, nome);
            });
            r.FraProduto->Pesquisar(QString());
            // Cleared right after the lookup, so no later modal dialog in this iteration is
            // answered by this case's script.
            DefinirExecutorModal(nullptr);
        } else {
            ASSERT_TRUE(dts->Locate(QStringLiteral("IdProduto"), feijao));
            Tecla(&r, Qt::Key_F4);
        }
        // Both paths, F2 insert and F4 edit, must leave the row being edited before the quantity
        // is typed.
        ASSERT_TRUE(dts->EmEdicao());
        r.EditQtdeUtilizada->setFocus();
        r.EditQtdeUtilizada->selectAll();
        QTest::keyClicks(r.EditQtdeUtilizada, QString::fromLatin1(caso.quantidade));
        Tecla(&r, Qt::Key_F5);
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
            EXPECT_FALSE(dts->EmEdicao());
            // A saved row must change the snapshot, either with a new Arroz row or with a new
            // Feijão quantity.
            EXPECT_NE(linhas(), antes);
        } else {
            ASSERT_EQ(erros.size(), 1);
            EXPECT_EQ(erros[0].toStdString(), caso.mensagem.toStdString());
            // The row stays in editing, as typed, and nothing was written.
            EXPECT_TRUE(dts->EmEdicao());
            EXPECT_EQ(linhas(), antes);
            // F6 is pressed on the still-editing, refused row before r is destroyed at the end of
            // the iteration.
            Tecla(&r, Qt::Key_F6);
        }
    }
}

// Sends recipe rows to the database in plain SQL transactions, with no window involved, so any
// refusal here comes from the database itself.
TEST_P(ProdutoTelaTest, CicloRecusadoPeloServidor)
{
    // a <- b <- c (each the ingredient of the next) and d uses a and b (no cycle).
    const int a = NovoProduto(QStringLiteral("A"), "PRE");
    const int b = NovoProduto(QStringLiteral("B"), "PRE");
    const int c = NovoProduto(QStringLiteral("C"), "PRE");
    const int d = NovoProduto(QStringLiteral("D"), "PRE");
    Ingrediente(b, a);
    Ingrediente(c, b);
    Ingrediente(d, a);
    Ingrediente(d, b);
    // %1 is the prepared product and %2 the ingredient; in alterar, %3 is the ingredient being
    // replaced.
    const QString inserir = QStringLiteral(
        "INSERT INTO TbProdutoReceita ( IdProdutoPreparado, IdProduto, QtdeUtilizada ) VALUES ( %1, %2, 1 )");
    const QString alterar = QStringLiteral(
        "UPDATE TbProdutoReceita SET IdProduto = %2 WHERE IdProdutoPreparado = %1 AND IdProduto = %3");
    // Cases run on the accumulated table. For example, "changed ingredient" turns d's ingredient a
    // into c. After that, d uses b and c, c uses b, and b uses a, with no path back to d, so it is
    // accepted. "Changed into a cycle" then makes b use c, which already uses b.
    const struct
    {
        const char* caso;
        QString sql;
        bool aceito;
    } casos[] = {
        { "itself", inserir.arg(a).arg(a), false },
        { "direct", inserir.arg(a).arg(b), false },
        { "through another recipe", inserir.arg(a).arg(c), false },
        { "changed ingredient", alterar.arg(d).arg(c).arg(a), true },
        { "changed into a cycle", alterar.arg(b).arg(c).arg(a), false },
        { "shared ingredient", inserir.arg(c).arg(a), true },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const auto lista = [&] {
            QStringList l;
            QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT IdProdutoPreparado, IdProduto FROM "
                                                           "TbProdutoReceita ORDER BY 1, 2"),
                nullptr);
            while (q.next())
                l << q.value(0).toString() + u'/' + q.value(1).toString();
            q.finish();
            return l.join(u' ');
        };
        const QString linhasAntes = lista();
        // Each case gets its own transaction, so a refused statement can be rolled back without
        // touching rows accepted in earlier cases.
        conexao.IniciarTransacao();
        try {
            conexao.ExecutarSQL(caso.sql);
            conexao.ConfirmarTransacao();
            EXPECT_TRUE(caso.aceito);
        } catch (const std::exception&) {
            const QString mensagem = MensagemDoErro(std::current_exception());
            // Rolled back before taking lista(): on PostgreSQL a failed statement leaves the
            // transaction unusable until it ends, and the snapshot must show the rolled-back
            // state.
            conexao.DesfazerTransacao();
            EXPECT_FALSE(caso.aceito) << mensagem.toStdString();
            EXPECT_TRUE(mensagem.contains(MensagemCiclo)) << mensagem.toStdString();
            EXPECT_EQ(lista(), linhasAntes);
        }
        if (caso.aceito) {
            // An accepted statement must actually change the table, so a silent no-op is not
            // mistaken for acceptance.
            EXPECT_NE(lista(), linhasAntes);
        }
    }
}

// Two connections each add one half of the cycle a ↔ b. The second must still be refused once the
// first commits, and only one row may remain.
TEST_P(ProdutoTelaTest, DuasEstacoesNaoFechamUmCicloEntreSi)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "on SQLite one writer at a time (BEGIN IMMEDIATE) already serialises them";
    const int a = NovoProduto(QStringLiteral("A"), "PRE");
    const int b = NovoProduto(QStringLiteral("B"), "PRE");
    // Each workstation adds one half of a cycle; neither sees the other's row uncommitted.
    conexao.IniciarTransacao();
    // a uses b, written but not committed inside this connection's transaction.
    Ingrediente(a, b);
    std::string mensagemOutra;
    // The second connection is created, used and disconnected entirely on this thread, since Qt
    // database connections may only be used from the thread that created them.
    std::thread outra([&] {
        T_DmModeloConexao segunda;
        ConectarNoBancoTeste(segunda, *banco);
        try {
            segunda.IniciarTransacao();
            segunda.ExecutarSQL(
                QStringLiteral("INSERT INTO TbProdutoReceita ( IdProdutoPreparado, IdProduto, "
                               "QtdeUtilizada ) VALUES ( %1, %2, 1 )")
                    .arg(b)
                    .arg(a));
            segunda.ConfirmarTransacao();
            // Marks a write the database accepted; the message check below then fails with this
            // text.
            mensagemOutra = "(gravou)";
        } catch (const std::exception&) {
            mensagemOutra = MensagemDoErro(std::current_exception()).toStdString();
            segunda.DesfazerTransacao();
        }
        segunda.Desconectar();
    });
    // The other workstation now waits for this one's recipe write.
    QThread::msleep(500);
    // Committing releases the other transaction, which must then see this row and refuse b uses a
    // with the cycle message.
    conexao.ConfirmarTransacao();
    outra.join();
    EXPECT_NE(mensagemOutra.find(MensagemCiclo.toStdString()), std::string::npos) << mensagemOutra;
    // Only the first connection's a-uses-b row may remain.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbProdutoReceita")), 1);
}

// Checks which fields and actions each product type enables, that the type change reacts before
// saving, and that saving a product used in a recipe asks for confirmation first.
TEST_P(ProdutoTelaTest, CamposConformeOTipoEPerguntaAoGravar)
{
    const int queijo = NovoProduto(QStringLiteral("Queijo"), "ING");
    const int misto = NovoProduto(QStringLiteral("Misto quente"), "PRE");
    const int suco = NovoProduto(QStringLiteral("Suco"), "FIN");
    Ingrediente(misto, queijo, "0.03");
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // Expected state per type: the "ING" product has no price, preparation text or recipe; the
    // "PRE" product has all three; the "FIN" product has only a price.
    const struct
    {
        int produto;
        bool preco;
        bool preparo;
        bool receita;
    } casos[] = {
        { queijo, false, false, false },
        { misto, true, true, true },
        { suco, true, false, false },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.produto);
        auto janela = AbrirJanela(caso.produto);
        EXPECT_EQ(janela->EditValorPrecoVenda->isEnabled(), caso.preco);
        EXPECT_EQ(janela->MemoDescricaoPreparoReceita->isEnabled(), caso.preparo);
        EXPECT_EQ(janela->ToolbarProduto->actCustom1->isEnabled(), caso.receita);
        Tecla(janela.get(), Qt::Key_F4);
        EXPECT_FALSE(janela->ToolbarProduto->actCustom1->isEnabled()) << "never while editing";
        // Cancelled so the next iteration's window opens with nothing left in editing.
        janela->ToolbarProduto->actDataSetCancel->trigger();
    }

    // The ingredient's price opens as soon as the type becomes "Final", without saving.
    auto janela = AbrirJanela(queijo);
    Tecla(janela.get(), Qt::Key_F4);
    EXPECT_FALSE(janela->EditValorPrecoVenda->isEnabled());
    // As the user picks it from the list.
    const int final = janela->ComboBoxTipoProduto->findText(QStringLiteral("Final"));
    janela->ComboBoxTipoProduto->setCurrentIndex(final);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so the
    // signal is emitted by hand to reach the window's handler.
    emit janela->ComboBoxTipoProduto->activated(final);
    EXPECT_EQ(janela->DmProduto->dts->FieldByName(QStringLiteral("TipoProduto"))->AsString().trimmed(),
        QStringLiteral("FIN"));
    EXPECT_TRUE(janela->EditValorPrecoVenda->isEnabled());

    // An ingredient of a recipe is saved only after the question: No keeps editing, Yes saves.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    Tecla(janela.get(), Qt::Key_F5);
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto,
        QStringLiteral("Este produto está associado a uma receita. Deseja realmente efetuar a alteração?"));
    EXPECT_EQ(roteiro.Chamadas()[0].Icone, TTipoMensagem::Aviso);
    // After No the save is abandoned and the record stays in editing.
    EXPECT_TRUE(janela->DmProduto->dts->EmEdicao());
    Tecla(janela.get(), Qt::Key_F5);
    EXPECT_EQ(roteiro.Chamadas().size(), 2u);
    // Worked count: Suco was already "FIN" and Queijo has just been saved as "FIN", making 2.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbProduto WHERE TipoProduto = 'FIN'")), 2);

    // A product that is no ingredient is saved without a question.
    auto outra = AbrirJanela(suco);
    Tecla(outra.get(), Qt::Key_F4);
    Tecla(outra.get(), Qt::Key_F5);
    // No new question was asked for Suco, because it is no recipe's ingredient.
    EXPECT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_FALSE(outra->DmProduto->dts->EmEdicao());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

// On the stock tab only the minimum may be edited; the stored quantity must keep whatever another
// writer set while the edit was open.
TEST_P(ProdutoTelaTest, EstoqueMinimoGravadoSemTocarNaQuantidade)
{
    const int agua = NovoProduto(QStringLiteral("Água mineral"), "FIN");
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES "
                                       "( 1, 'Central' ), ( 2, 'Ginásio' )"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoEstoque ( IdProduto, IdCantina, "
                                       "QtdeEstoqueMinimo, QtdeEstoque ) VALUES ( %1, 1, 10, 100 ), "
                                       "( %1, 2, 5, 4 )")
                            .arg(agua));
    auto janela = AbrirJanela(agua);
    // With this tab current, F4 below edits the stock dataset, not the product dataset.
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetEstoque);
    TDataSet* estoque = janela->DmProdutoEstoque->dts;
    ASSERT_EQ(estoque->RecordCount(), 2);
    EXPECT_EQ(janela->EditEstoqueNomeProduto->text(), QStringLiteral("Água mineral"));
    EXPECT_EQ(janela->EditEstoqueTipoProduto->text(), QStringLiteral("Final"));
    // Stock rows cannot be added or deleted from this tab, only edited.
    EXPECT_FALSE(janela->ToolbarEstoque->actDataSetInsert->isVisible());
    EXPECT_FALSE(janela->ToolbarEstoque->actDataSetDelete->isVisible());
    ASSERT_TRUE(estoque->Locate(QStringLiteral("IdCantina"), 2));

    Tecla(janela.get(), Qt::Key_F4);
    ASSERT_EQ(estoque->State(), TDataSetState::dsEdit);
    EXPECT_EQ(janela->focusWidget(), janela->EditQtdeEstoqueMinimo);
    // The quantity field refuses writes while the row is being edited.
    EXPECT_THROW(estoque->FieldByName(QStringLiteral("QtdeEstoque"))->SetAsString(QStringLiteral("999")),
        std::exception);
    janela->EditQtdeEstoqueMinimo->selectAll();
    QTest::keyClicks(janela->EditQtdeEstoqueMinimo, QStringLiteral("12,5"));
    // A sale in the meantime lowers the stock; saving the minimum must not bring it back.
    conexao.ExecutarSQL(QStringLiteral(
        "UPDATE TbProdutoEstoque SET QtdeEstoque = QtdeEstoque - 1 WHERE IdProduto = %1 AND IdCantina = 2")
                            .arg(agua));
    Tecla(janela.get(), Qt::Key_F5);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    const auto valor = [&](const char* coluna, int cantina) {
        return conexao
            .ObterValor(
                QStringLiteral("SELECT %1 FROM TbProdutoEstoque WHERE IdProduto = %2 AND IdCantina = %3")
                    .arg(QString::fromLatin1(coluna))
                    .arg(agua)
                    .arg(cantina))
            .toDouble();
    };
    EXPECT_EQ(valor("QtdeEstoqueMinimo", 2), 12.5);
    EXPECT_EQ(valor("QtdeEstoque", 2), 3.0);
    // The row for cantina 1 was not edited and keeps 10 and 100.
    EXPECT_EQ(valor("QtdeEstoqueMinimo", 1), 10.0);
    EXPECT_EQ(valor("QtdeEstoque", 1), 100.0);
}

// Only the quantity cell of a row with negative stock is highlighted; cantina 2 holds -3 and
// cantina 1 holds 100.
TEST_P(ProdutoTelaTest, EstoqueAbaixoDeZeroApareceEmVermelho)
{
    const int agua = NovoProduto(QStringLiteral("Água mineral"), "FIN");
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES "
                                       "( 1, 'Central' ), ( 2, 'Ginásio' )"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoEstoque ( IdProduto, IdCantina, "
                                       "QtdeEstoqueMinimo, QtdeEstoque ) VALUES ( %1, 1, 10, 100 ), "
                                       "( %1, 2, 5, -3 )")
                            .arg(agua));
    auto janela = AbrirJanela(agua);
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetEstoque);
    QTableView* grade = janela->DBGridEstoque;
    auto* modelo = qobject_cast<DatasetModel*>(grade->model());
    auto* destaque = dynamic_cast<TDelegateDestaque*>(grade->itemDelegate());
    // The grid must use DatasetModel and TDelegateDestaque, or the column lookups and highlight
    // checks below have nothing to query.
    ASSERT_TRUE(modelo && destaque);
    TDataSet* estoque = janela->DmProdutoEstoque->dts;
    const int quantidade = modelo->ColunaDoCampo(estoque->FieldByName(QStringLiteral("QtdeEstoque")));
    const int minimo = modelo->ColunaDoCampo(estoque->FieldByName(QStringLiteral("QtdeEstoqueMinimo")));
    ASSERT_EQ(estoque->RecordCount(), 2);
    for (int linha = 0; linha < 2; ++linha) {
        // Rows are matched to cantinas by their IdCantina value, so the check does not depend on
        // the grid's row order.
        const bool negativa
            = estoque->ValorNaLinha(linha, estoque->FieldByName(QStringLiteral("IdCantina"))->Index()).toInt()
            == 2;
        EXPECT_EQ(destaque->Destacado(modelo->index(linha, quantidade)), negativa) << linha;
        EXPECT_FALSE(destaque->Destacado(modelo->index(linha, minimo))) << "only the quantity";
    }
}

// The search matches the code exactly or the name as a substring, and the parameter list adds
// filters. "123" finds Bolo by its code and the two names containing it, but not Bala, whose code
// is 1234; "1234" finds Bala by its code and Suco by its name.
TEST_P(ProdutoTelaTest, PesquisaPorCodigoOuNomeEParametros)
{
    const int exato = NovoProduto(QStringLiteral("Bolo simples"), "PRE", QStringLiteral("123"));
    NovoProduto(QStringLiteral("Suco 1234"), "FIN", QStringLiteral("9"));
    NovoProduto(QStringLiteral("Bala"), "FIN", QStringLiteral("1234"));
    NovoProduto(QStringLiteral("Caixa 123 inativa"), "ING", QStringLiteral("7"), false);
    TDmProduto modulo(nullptr, &conexao);
    // Sets the parameters and search text, then closes and reopens the search dataset so the query
    // runs with them; the names are sorted because the result order is not checked.
    const auto nomes = [&](const QString& texto, const TLista& lista) {
        modulo.DefinirListaParametros(lista);
        modulo.FiltrarPesquisa(texto);
        modulo.dtsPesquisa->Close();
        modulo.dtsPesquisa->Open();
        QStringList l;
        for (modulo.dtsPesquisa->First(); !modulo.dtsPesquisa->Eof(); modulo.dtsPesquisa->Next())
            l << modulo.dtsPesquisa->FieldByName(QStringLiteral("NomeProduto"))->AsString();
        l.sort();
        return l;
    };
    // Builds a TLista of parameter name and value pairs from literals.
    const auto lista = [](std::initializer_list<std::pair<const char*, QString>> pares) {
        TLista l;
        for (const auto& [nome, valor] : pares)
            l.Add(QString::fromLatin1(nome), valor);
        return l;
    };
    // Each filter is shown against the same text "123". Situation "1" drops the inactive Caixa.
    // The type list, already quoted for SQL, drops the "FIN" Suco. The exception id drops Bolo
    // itself. "o'" must simply find nothing, with no error raised.
    const struct
    {
        const char* texto;
        TLista parametros;
        QStringList esperados;
    } casos[] = {
        { "123", {}, { "Bolo simples", "Caixa 123 inativa", "Suco 1234" } },
        { "123", lista({ { "FiltroSituacaoProduto", QStringLiteral("1") } }),
            { "Bolo simples", "Suco 1234" } },
        { "123", lista({ { "FiltroTipoProduto", QStringLiteral("'PRE','ING'") } }),
            { "Bolo simples", "Caixa 123 inativa" } },
        { "123", lista({ { "FiltroProdutoExcecao", QString::number(exato) } }),
            { "Caixa 123 inativa", "Suco 1234" } },
        { "1234", {}, { "Bala", "Suco 1234" } },
        { "o'", {}, {} },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(nomes(QString::fromLatin1(caso.texto), caso.parametros), caso.esperados);
    }
    // The search window's row, as the register loads it.
    modulo.DefinirListaParametros(TLista());
    modulo.FiltrarPesquisa(QStringLiteral("Bolo"));
    modulo.dtsPesquisa->Close();
    modulo.dtsPesquisa->Open();
    // The search row carries the type's display text, not its stored code.
    EXPECT_EQ(modulo.dtsPesquisa->FieldByName(QStringLiteral("_TipoProduto"))->AsString(),
        QStringLiteral("Preparado na cantina"));
    // Loads the found row into the register's own dataset, which is then opened on that product.
    modulo.CarregarRegistroPesquisado();
    modulo.dts->Open();
    EXPECT_EQ(modulo.dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger(), exato);
}

// Deleting a product still referenced by a recipe, a stock movement item or a consumption posting
// item must fail, with the referencing table named in the error, and leave everything in place.
TEST_P(ProdutoTelaTest, ProdutoUsadoNaoEApagado)
{
    // Parent rows needed by the movement and posting cases: a cantina, the user with id 9, and
    // card 77 with its account.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES ( 1, 'Central' )"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuario ( IdUsuario, Login, NomeUsuario ) "
                                       "VALUES ( 9, 'op', 'Operador' )"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCartaoRotativo ( NumeroCartaoRotativo ) VALUES ( 77 )"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbConta ( NumeroCartaoRotativo ) VALUES ( 77 )"));
    // %1 becomes the new product's id and %2 the prepared product. The movement case reuses the
    // product id as its movement and item ids. Several statements are joined by ';' and run one by
    // one.
    const struct
    {
        const char* caso;
        const char* uso;
        const char* tabela;
    } casos[] = {
        { "recipe",
            "INSERT INTO TbProdutoReceita ( IdProdutoPreparado, IdProduto, QtdeUtilizada ) "
            "VALUES ( %2, %1, 1 )",
            "TbProdutoReceita" },
        { "movement",
            "INSERT INTO TbProdutoMovimentacao ( IdProdutoMovimentacao, IdCantina, IdUsuario, "
            "TipoMovimentacao ) VALUES ( %1, 1, 9, 'ENT' ); INSERT INTO TbProdutoMovimentacaoItem "
            "( IdProdutoMovimentacaoItem, IdProdutoMovimentacao, IdProduto, Quantidade ) VALUES "
            "( %1, %1, %1, 2 )",
            "TbProdutoMovimentacaoItem" },
        { "posting",
            "INSERT INTO TbLancamentoConsumo ( IdConta, IdCantina ) SELECT IdConta, 1 FROM TbConta "
            "WHERE NumeroCartaoRotativo = 77; INSERT INTO "
            "TbLancamentoConsumoItem ( IdLancamentoConsumo, IdProduto, Quantidade ) SELECT "
            "MAX(IdLancamentoConsumo), %1, 1 FROM TbLancamentoConsumo",
            "TbLancamentoConsumoItem" },
    };
    const int prato = NovoProduto(QStringLiteral("Prato"), "PRE");
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        erros.clear();
        const int id = NovoProduto(QString::fromLatin1(caso.caso), "ING");
        const QString uso = QString::fromLatin1(caso.uso)
                                .replace(QStringLiteral("%1"), QString::number(id))
                                .replace(QStringLiteral("%2"), QString::number(prato));
        // Each statement is sent on its own call.
        for (const QString& sql : uso.split(u';'))
            conexao.ExecutarSQL(sql);
        auto janela = AbrirJanela(id);
        // Yes is queued for the delete confirmation, so the deletion is really attempted.
        roteiro.ResponderPergunta(true);
        Tecla(janela.get(), Qt::Key_F3);
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(
            erros[0].contains(QStringLiteral("DELETE statement conflicted with the REFERENCE constraint")))
            << erros[0].toStdString();
        EXPECT_TRUE(erros[0].contains(QString::fromLatin1(caso.tabela))) << erros[0].toStdString();
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TbProduto WHERE IdProduto = %1").arg(id)), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdProduto = %2")
                             .arg(QString::fromLatin1(caso.tabela))
                             .arg(id)),
            1);
        // The window's dataset still holds the product after the failed delete.
        EXPECT_EQ(janela->DmProduto->dts->RecordCount(), 1);
    }
}

// The recipe action is visible only when the recipe functionality's right is above zero; its
// caption and icon are set either way.
TEST_P(ProdutoTelaTest, ReceitaSegueODireitoDaFuncionalidade)
{
    const int prato = NovoProduto(QStringLiteral("Prato"), "PRE");
    for (const int direito : { 0, 1 }) {
        SCOPED_TRACE(direito);
        acesso.Operador.Permissoes = { { TFrmProduto::IdFuncionalidadeProduto, 2 },
            { TFrmProduto::IdFuncionalidadeReceita, direito } };
        auto janela = AbrirJanela(prato);
        EXPECT_EQ(janela->ToolbarProduto->actCustom1->isVisible(), direito > 0);
        EXPECT_EQ(janela->ToolbarProduto->actCustom1->text(), QStringLiteral("F7-Receita"));
        // Its own picture, as its neighbours have.
        EXPECT_FALSE(janela->ToolbarProduto->actCustom1->icon().isNull());
        // Compared by cache key, so the action must hold the same icon as the one returned for the
        // recipe image of the register image list.
        EXPECT_EQ(janela->ToolbarProduto->actCustom1->icon().cacheKey(),
            IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Receita).cacheKey());
    }
}

// Every test above runs once per engine, and the engine's name becomes part of each test's name.
INSTANTIATE_TEST_SUITE_P(Motores, ProdutoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
