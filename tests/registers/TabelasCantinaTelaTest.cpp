/*
 * GUI tests for the multi-tab canteen tables window, run on each database engine. SetUp points the
 * global connection and access-control objects at the fixture, grants full rights, registers
 * T_FrmModeloPesquisa as the default search form, routes every reported error into erros, then
 * seeds users, canteens, registers, register users and a client type. Tests open the window, press
 * function keys through Tecla, type and choose values as a user would, and check the tables with
 * direct COUNT queries. TDialogosRoteiro answers confirmation questions and janelas scripts the
 * modal dialogs; TearDown removes the global hooks before the fixture is destroyed.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "registers/TDmCaixa.h"
#include "registers/TDmCaixaUsuario.h"
#include "registers/TDmCantina.h"
#include "registers/TDmCartaoRotativo.h"
#include "registers/TDmCliente.h"
#include "registers/TDmTipoAjusteEstoque.h"
#include "registers/TFrmTabelasCantina.h"
#include "registers/TSeletorLista.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

// "Tabelas da cantina" driven by keys, as the user drives it, on both engines.

namespace {

class TabelasCantinaTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // Set before any window is opened; TearDown clears the connection pointer again.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Full rights by default; a test calls Direitos again before opening the window to
        // restrict it.
        Direitos({});
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors become strings in erros instead of dialogs, so each step can assert that nothing
        // failed and print the messages if something did.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Seed data used later: user 3 is inactive, only user 1 belongs to canteen 1, register 1
        // (canteen 1) has user 1 and register 2 (canteen 2) has user 2.
        for (const char* sql : {
                 "INSERT INTO TbUsuario ( IdUsuario, Login, NomeUsuario, StAtivo ) VALUES "
                 "( 1, 'ana', 'Ana', 1 ), ( 2, 'bia', 'Bia', 1 ), ( 3, 'caio', 'Caio', 0 )",
                 "INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) VALUES "
                 "( 1, 'Central', 1 ), ( 2, 'Anexo', 1 )",
                 "INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) VALUES ( 1, 1 )",
                 "INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) VALUES "
                 "( 1, 1, 'Caixa 1', 1 ), ( 2, 2, 'Caixa anexo', 1 )",
                 "INSERT INTO TbCaixaUsuario ( IdCaixa, IdUsuario ) VALUES ( 1, 1 ), ( 2, 2 )",
                 "INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
                 "ValorMaximoConsumoDiario ) VALUES ( 1, 'Aluno', 0, 15 )",
             })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
    }
    // The error handler captures this, so it must be removed before the fixture dies; the modal
    // executor is cleared for the same reason.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    /// Full access to every table but the ones given.
    void Direitos(const QList<QPair<int, int>>& excecoes)
    {
        acesso.Operador.Permissoes.clear();
        // All eight features start at level 2; the tests show level 1 as read-only and level 0 as
        // no access.
        for (int f :
            { Funcionalidade::Cantinas, Funcionalidade::GrupoProdutos, Funcionalidade::CartaoRotativo,
                Funcionalidade::Caixas, Funcionalidade::UsuariosCaixa, Funcionalidade::TiposRecebimento,
                Funcionalidade::TiposCliente, Funcionalidade::TiposAjuste })
            acesso.Operador.Permissoes.append(TPermissaoAcesso { f, 2 });
        // An exception for a feature outside the list changes nothing.
        for (const auto& [f, direito] : excecoes)
            for (auto& p : acesso.Operador.Permissoes)
                if (p.IdFuncionalidade == f)
                    p.TipoAcesso = direito;
    }
    std::unique_ptr<TFrmTabelasCantina> AbrirJanela()
    {
        auto janela = std::make_unique<TFrmTabelasCantina>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        // The window is made active before any key is sent to it.
        QApplication::setActiveWindow(janela.get());
        return janela;
    }
    // Takes everything from FROM onwards and prefixes the count.
    int Contar(const QString& sql)
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) ") + sql).toInt();
    }
    static void Digitar(QWidget* edit, const QString& texto)
    {
        edit->setFocus();
        // Selecting all first makes typed text replace a line edit's old value, so the change
        // cases can just type the new name; other widgets get the keys appended.
        if (auto* linha = qobject_cast<QLineEdit*>(edit))
            linha->selectAll();
        QTest::keyClicks(edit, texto);
    }
    static void Escolher(QComboBox* combo, const QString& texto)
    {
        const int i = combo->findText(texto);
        // A fatal assertion in this helper only returns from the helper, and the test then goes
        // on.
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex never emits activated, which Qt sends only on user choice, so it is
        // emitted by hand to reach handlers tied to it.
        emit combo->activated(i);
    }
    /// The search window answers by choosing the row whose Campo shows Valor.
    void ResponderPesquisa(const QString& campo, const QString& valor)
    {
        // The values are captured by copy because the script runs later, when the search dialog is
        // executed.
        janelas.Roteiro = [campo, valor](QDialog& d) {
            EscolherNaPesquisa(d, campo, valor);
        };
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    // Runs Roteiro for each modal dialog and counts runs in Execucoes.
    TExecutorModalRoteiro janelas;
    // Filled by the handler installed in SetUp; the tests expect it to stay empty.
    QStringList erros;
};

} // namespace

TEST_P(TabelasCantinaTelaTest, CadaAbaInsereAlteraEApaga)
{
    // A client is made through its module so the rotating card case has someone to link by search.
    TDmCliente cliente(nullptr, &conexao);
    cliente.FiltrarPorId(0);
    cliente.dts->Open();
    cliente.dts->Append();
    cliente.dts->FieldByName(QStringLiteral("NomeCliente"))->SetAsString(QStringLiteral("Davi Souza"));
    cliente.dts->FieldByName(QStringLiteral("IdClienteTipo"))->SetValue(1);
    cliente.dts->Post();
    const int davi = cliente.dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger();

    TDialogosRoteiro roteiro;
    // Lets roteiro answer the delete confirmation each case triggers with F3.
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    TFrmTabelasCantina* j = janela.get();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Tabelas da cantina"));
    const QStringList abas
        = { "Cantinas", "Grupos de produtos", "Cartões rotativos", "Caixas", "Usuários do caixa",
              "Tipos de recebimento do caixa", "Tipos de cliente", "Tipos de ajuste de estoque" };
    for (int i = 0; i < abas.size(); ++i)
        EXPECT_EQ(j->PageControlCadastro->tabText(i), abas[i]);
    // The register list is still closed because its page has not been shown yet.
    EXPECT_FALSE(j->DmCaixa->dts->Active()) << "lists open when their page is first shown";

    // One page's round trip: the widget F2 must focus, the input for insert and for change, and
    // the FROM clauses that must then match exactly one row. preparar is optional and runs before
    // F2.
    struct Caso
    {
        QWidget* pagina;
        QWidget* foco;
        std::function<void()> preencher;
        QString inserido;
        std::function<void()> alterar;
        QString alterado;
        std::function<void()> preparar = nullptr;
    };
    const Caso casos[] = {
        { j->TabSheetCantina, j->EditNomeCantina,
            [&] {
                Digitar(j->EditNomeCantina, QStringLiteral("Cantina Sul"));
                Escolher(j->ComboBoxCantinaAtiva, QStringLiteral("Sim"));
            },
            "FROM TbCantina WHERE NomeCantina = 'Cantina Sul' AND StAtivo = 1",
            [&] {
                Digitar(j->EditNomeCantina, QStringLiteral("Cantina Norte"));
                Escolher(j->ComboBoxCantinaAtiva, QStringLiteral("Não"));
            },
            "FROM TbCantina WHERE NomeCantina = 'Cantina Norte' AND StAtivo = 0" },
        { j->TabSheetProdutoGrupo, j->EditNomeProdutoGrupo,
            [&] { Digitar(j->EditNomeProdutoGrupo, QStringLiteral("Bebidas")); },
            "FROM TbProdutoGrupo WHERE NomeProdutoGrupo = 'Bebidas'",
            [&] { Digitar(j->EditNomeProdutoGrupo, QStringLiteral("Lanches")); },
            "FROM TbProdutoGrupo WHERE NomeProdutoGrupo = 'Lanches'" },
        { j->TabSheetCartaoRotativo, j->EditNumeroCartaoRotativo,
            [&] { Digitar(j->EditNumeroCartaoRotativo, QStringLiteral("77")); },
            "FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 77 AND IdClienteVinculado IS NULL",
            [&] {
                ResponderPesquisa(QStringLiteral("NomeCliente"), QStringLiteral("Davi Souza"));
                j->FraCliente->Pesquisar(QStringLiteral("Davi"));
                // Searching by part of the name puts the chosen client's full name in the edit.
                EXPECT_EQ(j->FraCliente->DBEdit->text(), QStringLiteral("Davi Souza"));
            },
            QStringLiteral(
                "FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 77 AND IdClienteVinculado = %1")
                .arg(davi) },
        { j->TabSheetCaixa, j->EditNomeCaixa,
            [&] {
                Digitar(j->EditNomeCaixa, QStringLiteral("Caixa 9"));
                Escolher(j->ComboBoxCaixaAtivo, QStringLiteral("Sim"));
            },
            "FROM TbCaixa WHERE NomeCaixa = 'Caixa 9' AND IdCantina = 1 AND StAtivo = 1",
            [&] { Digitar(j->EditNomeCaixa, QStringLiteral("Caixa 10")); },
            "FROM TbCaixa WHERE NomeCaixa = 'Caixa 10' AND IdCantina = 1",
            // The canteen list may stand elsewhere after the canteen deleted above.
            [&] {
                // The canteen case deletes the new canteen, so Central is chosen again before the
                // new register is added under canteen 1.
                Escolher(j->ComboBoxCaixaCantina, QStringLiteral("Central"));
            } },
        { j->TabSheetCaixaUsuario, j->FraUsuario->DBEdit,
            [&] {
                // User 3 is inactive in the seed data and is still linked to register 1.
                ResponderPesquisa(QStringLiteral("NomeUsuario"), QStringLiteral("Caio"));
                j->FraUsuario->Pesquisar(QStringLiteral("Caio"));
            },
            "FROM TbCaixaUsuario WHERE IdCaixa = 1 AND IdUsuario = 3",
            [&] {
                ResponderPesquisa(QStringLiteral("NomeUsuario"), QStringLiteral("Bia"));
                j->FraUsuario->Pesquisar(QStringLiteral("Bia"));
            },
            "FROM TbCaixaUsuario WHERE IdCaixa = 1 AND IdUsuario = 2" },
        { j->TabSheetCaixaTipoRecebimento, j->EditCdTipoRecebimento,
            [&] {
                // A fourth letter cannot be typed.
                Digitar(j->EditCdTipoRecebimento, QStringLiteral("PIXX"));
                // The code edit accepts three characters, so the fourth is dropped.
                EXPECT_EQ(j->EditCdTipoRecebimento->text(), QStringLiteral("PIX"));
                Digitar(j->EditNomeTipoRecebimento, QStringLiteral("Pix"));
                Escolher(j->ComboBoxTipoRecebimentoAtivo, QStringLiteral("Sim"));
            },
            "FROM TbCaixaTipoRecebimento WHERE CdTipoRecebimento = 'PIX' AND NomeTipoRecebimento = 'Pix'",
            [&] { Digitar(j->EditNomeTipoRecebimento, QStringLiteral("Pix na hora")); },
            "FROM TbCaixaTipoRecebimento WHERE CdTipoRecebimento = 'PIX' AND NomeTipoRecebimento = "
            "'Pix na hora'" },
        { j->TabSheetClienteTipo, j->EditNomeClienteTipo,
            [&] {
                Digitar(j->EditNomeClienteTipo, QStringLiteral("Professor"));
                Digitar(j->EditValorMaximoConsumoDiario, QStringLiteral("20"));
                Escolher(j->ComboBoxPermiteSaldoNegativo, QStringLiteral("Sim"));
            },
            "FROM TbClienteTipo WHERE NomeClienteTipo = 'Professor' AND ValorMaximoConsumoDiario = 20 AND "
            "StPermiteSaldoNegativo = 1",
            [&] { Digitar(j->EditNomeClienteTipo, QStringLiteral("Professora")); },
            "FROM TbClienteTipo WHERE NomeClienteTipo = 'Professora'" },
        { j->TabSheetTipoAjusteEstoque, j->EditDescricaoTipoAjuste,
            [&] { Digitar(j->EditDescricaoTipoAjuste, QStringLiteral("Quebra")); },
            "FROM TbTipoAjusteEstoque WHERE Descricao = 'Quebra'",
            [&] { Digitar(j->EditDescricaoTipoAjuste, QStringLiteral("Vencimento")); },
            "FROM TbTipoAjusteEstoque WHERE Descricao = 'Vencimento'" },
    };
    // Per page: F2 inserts, F5 saves, F4 edits, F5 saves again, and F3 deletes after a yes. Saves
    // are ASSERTed so a failed save stops the test instead of running later pages on a
    // half-finished state.
    for (const Caso& caso : casos) {
        const QString aba = j->PageControlCadastro->tabText(j->PageControlCadastro->indexOf(caso.pagina));
        SCOPED_TRACE(aba.toStdString());
        j->PageControlCadastro->setCurrentWidget(caso.pagina);
        ASSERT_EQ(j->PaginaAtual(), caso.pagina);
        if (caso.preparar)
            caso.preparar();
        Tecla(j, Qt::Key_F2);
        EXPECT_EQ(j->focusWidget(), caso.foco);
        caso.preencher();
        Tecla(j, Qt::Key_F5);
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(Contar(caso.inserido), 1);
        Tecla(j, Qt::Key_F4);
        caso.alterar();
        Tecla(j, Qt::Key_F5);
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(Contar(caso.alterado), 1);
        roteiro.ResponderPergunta(true);
        Tecla(j, Qt::Key_F3);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(Contar(caso.alterado), 0);
    }
}

TEST_P(TabelasCantinaTelaTest, CaixasEUsuariosSeguemOsSeletores)
{
    auto janela = AbrirJanela();
    TFrmTabelasCantina* j = janela.get();
    j->PageControlCadastro->setCurrentWidget(j->TabSheetCaixa);
    // The register page opens on the first canteen and its first register.
    EXPECT_EQ(j->ComboBoxCaixaCantina->currentText(), QStringLiteral("Central"));
    EXPECT_EQ(
        j->DmCaixa->dts->FieldByName(QStringLiteral("NomeCaixa"))->AsString(), QStringLiteral("Caixa 1"));
    // Choosing canteen 2 moves the canteen module to id 2 and narrows the registers to its only
    // one.
    Escolher(j->ComboBoxCaixaCantina, QStringLiteral("Anexo"));
    EXPECT_EQ(j->DmCantina->dts->FieldByName(QStringLiteral("IdCantina"))->AsInteger(), 2);
    EXPECT_EQ(j->DmCaixa->dts->RecordCount(), 1);
    EXPECT_EQ(
        j->DmCaixa->dts->FieldByName(QStringLiteral("NomeCaixa"))->AsString(), QStringLiteral("Caixa anexo"));

    j->PageControlCadastro->setCurrentWidget(j->TabSheetCaixaUsuario);
    // The register-users page starts from the canteen and register chosen on the register page, so
    // it lists user 2.
    EXPECT_EQ(j->ComboBoxCaixaUsuarioCantina->currentText(), QStringLiteral("Anexo"));
    EXPECT_EQ(j->ComboBoxCaixaUsuarioCaixa->currentText(), QStringLiteral("Caixa anexo"));
    EXPECT_EQ(
        j->DmCaixaUsuario->dts->FieldByName(QStringLiteral("Login"))->AsString(), QStringLiteral("bia"));
    // Another canteen here moves the register selector to that canteen's register.
    Escolher(j->ComboBoxCaixaUsuarioCantina, QStringLiteral("Central"));
    EXPECT_EQ(j->ComboBoxCaixaUsuarioCaixa->currentText(), QStringLiteral("Caixa 1"));
    EXPECT_EQ(
        j->DmCaixaUsuario->dts->FieldByName(QStringLiteral("Login"))->AsString(), QStringLiteral("ana"));
    // The selectors stay put while a row is edited.
    Tecla(j, Qt::Key_F2);
    // F2 disables the selectors while a row is open, and F6 cancels and enables them again.
    EXPECT_FALSE(j->ComboBoxCaixaUsuarioCantina->isEnabled());
    Tecla(j, Qt::Key_F6);
    EXPECT_TRUE(j->ComboBoxCaixaUsuarioCantina->isEnabled());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_P(TabelasCantinaTelaTest, UsuariosDaCantinaEExclusaoRecusada)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    TFrmTabelasCantina* j = janela.get();
    QString titulo;
    // The script adds Bia from the non-participants, saves and closes the relationship dialog.
    janelas.Roteiro = [&titulo](QDialog& d) {
        auto& relacao = dynamic_cast<T_FrmModeloCadastroRelacionamento&>(d);
        titulo = relacao.windowTitle();
        const auto itens = relacao.ListBoxNaoParticipante->findItems(QStringLiteral("Bia"), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        relacao.ListBoxNaoParticipante->setCurrentItem(itens[0]);
        relacao.btnAdicionar->click();
        relacao.ToolbarRelacionamento->actDataSetPost->trigger();
        relacao.reject();
    };
    Tecla(j, Qt::Key_F7);
    EXPECT_EQ(janelas.Execucoes, 1);
    EXPECT_EQ(titulo, QStringLiteral("Usuários para Central"));
    // Two users now belong to Central: the seeded user 1 and the added user 2.
    EXPECT_EQ(Contar(QStringLiteral("FROM TbUsuarioCantina WHERE IdCantina = 1")), 2);
    EXPECT_EQ(Contar(QStringLiteral("FROM TbUsuarioCantina WHERE IdCantina = 1 AND IdUsuario = 2")), 1);

    // Central still has a register: the delete fails and nothing changes.
    conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbUsuarioCantina"));
    roteiro.ResponderPergunta(true);
    Tecla(j, Qt::Key_F3);
    // The failure reaches the handler once, naming the register-to-canteen foreign key, and both
    // canteens remain in the table and in the dataset.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(
        QStringLiteral("DELETE statement conflicted with the REFERENCE constraint \"FK_TbCaixa_TbCantina\"")))
        << erros[0].toStdString();
    EXPECT_EQ(Contar(QStringLiteral("FROM TbCantina")), 2);
    EXPECT_EQ(j->DmCantina->dts->RecordCount(), 2);
}

TEST_P(TabelasCantinaTelaTest, DireitosPorAba)
{
    // Registers get no access and stock adjustment types read access; all other pages keep full
    // rights.
    Direitos({ { Funcionalidade::Caixas, 0 }, { Funcionalidade::TiposAjuste, 1 } });
    auto janela = AbrirJanela();
    TFrmTabelasCantina* j = janela.get();
    // The page without the right keeps its tab and shows the permission text alone.
    const int caixas = j->PageControlCadastro->indexOf(j->TabSheetCaixa);
    EXPECT_TRUE(j->PageControlCadastro->isTabVisible(caixas));
    j->PageControlCadastro->setCurrentWidget(j->TabSheetCaixa);
    EXPECT_TRUE(j->PaginaSemPermissao(j->TabSheetCaixa));
    auto* texto = j->TabSheetCaixa->findChild<QLabel*>(QStringLiteral("LabelSemPermissao"));
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->isVisible());
    EXPECT_EQ(texto->text(),
        QStringLiteral("Você não tem permissão para acessar as informações deste formulário."));
    EXPECT_FALSE(j->ToolbarCaixa->isVisible());
    EXPECT_FALSE(j->DBGridCaixa->isVisible());
    EXPECT_FALSE(j->DmCaixa->dts->Active());
    // With no right, the F2 key finds no action to run on this page.
    EXPECT_FALSE(j->ExecutarActionPorTecla(QStringLiteral("F2")));

    // The register users still work: their page opens the registers it lists.
    j->PageControlCadastro->setCurrentWidget(j->TabSheetCaixaUsuario);
    // This page still opens and lists register 1's single user, and F2 inserts; F6 cancels that
    // insert.
    EXPECT_TRUE(j->DmCaixaUsuario->dts->Active());
    EXPECT_EQ(j->DmCaixaUsuario->dts->RecordCount(), 1);
    Tecla(j, Qt::Key_F2);
    EXPECT_EQ(j->DmCaixaUsuario->dts->State(), TDataSetState::dsInsert);
    Tecla(j, Qt::Key_F6);

    // Read access: the list without the editing actions.
    j->PageControlCadastro->setCurrentWidget(j->TabSheetTipoAjusteEstoque);
    EXPECT_TRUE(j->DmTipoAjusteEstoque->dts->Active());
    // Read access hides insert on that toolbar and disables F2, while the canteen toolbar still
    // shows it.
    EXPECT_FALSE(j->ToolbarTipoAjusteEstoque->actDataSetInsert->isVisible());
    EXPECT_FALSE(j->ExecutarActionPorTecla(QStringLiteral("F2")));
    EXPECT_TRUE(j->ToolbarCantina->actDataSetInsert->isVisible());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_P(TabelasCantinaTelaTest, SimENaoCabemNasCaixas)
{
    auto janela = AbrirJanela();
    TFrmTabelasCantina* j = janela.get();
    for (QWidget* pagina :
        { j->TabSheetCantina, j->TabSheetCaixa, j->TabSheetCaixaTipoRecebimento, j->TabSheetClienteTipo }) {
        // Each page is made current before its combos are measured.
        j->PageControlCadastro->setCurrentWidget(pagina);
        for (QComboBox* combo : pagina->findChildren<TDBComboBox*>()) {
            SCOPED_TRACE(combo->objectName().toStdString());
            QStyleOptionComboBox opcao;
            opcao.initFrom(combo);
            const QRect texto = combo->style()->subControlRect(
                QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, combo);
            // Each combo must have items, and every item's text width must fit the edit area that
            // the style gives the combo.
            ASSERT_GT(combo->count(), 0);
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_GE(texto.width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i)))
                    << combo->itemText(i).toStdString();
        }
    }
}

// Same engines and naming as the other parameterized suites.
INSTANTIATE_TEST_SUITE_P(Motores, TabelasCantinaTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
