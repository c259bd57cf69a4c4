/*
 * Tests the register window template and its toolbar against a SQLite test database, driving it
 * through key presses, rights read from a test access table, scripted dialog answers and
 * replaceable search and report hooks. A supplier data module and a window built the way
 * descendants build them are the subjects of most tests. Each test starts from a fresh table
 * holding Alfa (1) and Beta (2), a connection to it, access level 2 for the supplier functionality
 * and an error handler that appends messages to erros. Errors the UI reports are therefore counted
 * rather than shown. Tests that set a static hook (report executor, default search form) clear it
 * again before they end.
 */
#include "data/Funcionalidades.h"
#include "data/IAutoRefreshOnPost.h"
#include "data/InterfacesPesquisa.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "support/AcessoJanelasTeste.h"
#include "support/AtivacaoJanela.h"
#include "support/ConexaoTeste.h"
#include "support/DialogosRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/T_FrmModeloCadastro.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// FuncFornecedor is the functionality the test window is initialised with; FuncGrupos governs
// custom action 1 ("F7-Grupos") and, in the operations test, actCustom11, so each can be granted
// or withheld separately.
constexpr int FuncFornecedor = 31;
constexpr int FuncGrupos = 32;

/// A supplier register module: filtered select, NEXTID insert, update and delete by key.
class TDmFornecedorCadastro : public T_DmModeloDatasetPesquisa,
                              public IAutoRefreshOnPost,
                              public IPesquisaRapida,
                              public IPesquisaParaCadastro
{
    Q_OBJECT

public:
    // Sets every command and field on both datasets, and only then calls DataModuleCreate. The
    // main select and the search select are the same query, and each declares the same two fields.
    explicit TDmFornecedorCadastro(T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(nullptr, conexao)
    {
        dts->SetCommandText(
            QStringLiteral("SELECT\tf.IdFornecedor, f.NomeFornecedor\r\nFROM\tTbFornecedor f\r\n"
                           "--FILTRO--\r\nORDER\tBY f.IdFornecedor"));
        dts->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
        // The name is required and labelled "Nome": saving an insert without it makes the error
        // message contain "Nome", which InserirGravarAlterarCancelarPorTeclas checks.
        TField* nome = dts->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
        nome->SetRequired(true);
        nome->SetDisplayLabel(QStringLiteral("Nome"));
        // The new key is computed in SQL through NextId over TbFornecedor, so the insert only
        // binds the name. The update matches on :OLD_IdFornecedor, which is the key as loaded, and
        // the delete matches on the current key.
        cmdInsert->SetCommandText(
            QStringLiteral("INSERT \tINTO TbFornecedor\r\n\t( IdFornecedor, NomeFornecedor )\r\nSELECT\r\n\t"
                           "NextId(IdFornecedor, TbFornecedor), \r\n\t:NomeFornecedor"));
        cmdUpdate->SetCommandText(
            QStringLiteral("UPDATE\tTbFornecedor\r\nSET\tNomeFornecedor = "
                           ":NomeFornecedor\r\nWHERE\tIdFornecedor = :OLD_IdFornecedor"));
        cmdDelete->SetCommandText(
            QStringLiteral("DELETE\tTbFornecedor\r\nWHERE\tIdFornecedor = :IdFornecedor"));
        dtsPesquisa->SetCommandText(
            QStringLiteral("SELECT\tf.IdFornecedor, f.NomeFornecedor\r\nFROM\tTbFornecedor f"
                           "\r\n--FILTRO--\r\nORDER\tBY f.IdFornecedor"));
        dtsPesquisa->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 60);
        DataModuleCreate();
    }
    // IdFornecedor is declared as the key used when the module refreshes after a post.
    void ConfigurarAutoRefreshOnPost() override { DefinirCamposChave({ QStringLiteral("IdFornecedor") }); }
    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")), QStringLiteral("fornecedor"),
            QStringLiteral("Fornecedores"), true);
    }
    // Ignores the typed text and clears the search filter, so a search always lists every
    // supplier.
    void FiltrarPesquisa(const QString&) override { DefinirFiltroPesquisa(QString()); }
    // After a search picks a row, the main dataset is filtered to that row's id.
    // PesquisaEBotoesDaListaPesquisada checks this, where RecordCount drops to 1.
    void CarregarRegistroPesquisado() override
    {
        DefinirFiltro(QStringLiteral("WHERE\tf.IdFornecedor = :IdFornecedor"));
        DefinirParametroDts(QStringLiteral("IdFornecedor"), TFieldType::ftInteger,
            dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor"))->Value());
    }
};

/// A supplier window as descendants write it: one page, its toolbar, a name edit, a custom
/// action "F7-Grupos" governed by its own functionality.
class TFrmFornecedorTeste : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    // Builds the window in a fixed order. The module is created and parented to the window, which
    // then owns it. Next come the first page, its toolbar and the name edit bound to the toolbar's
    // data source. Optionally a second page is added. The search buttons are shown only when
    // ComPesquisa is set. Inicializar receives the dataset and the edit that should take focus on
    // insert. Custom 1 is bound to FuncGrupos. FormCreate runs last, after the toolbar is fully
    // configured.
    TFrmFornecedorTeste(T_DmModeloConexao* conexao, int IdFuncionalidade, bool SegundaPagina = false,
        bool ComPesquisa = false)
    {
        setObjectName(QStringLiteral("FrmFornecedorTeste"));
        PersistirPosicao = false;
        Dm = new TDmFornecedorCadastro(conexao);
        Dm->setParent(this);
        QWidget* pagina = AdicionarPagina(QStringLiteral("Fornecedores"));
        Toolbar = new T_FrmModeloCadastroToolbar(pagina);
        pagina->layout()->addWidget(Toolbar);
        EditNome = new TDBEdit(pagina);
        EditNome->SetDataSource(Toolbar->DatasourceCadastro);
        EditNome->SetDataField(QStringLiteral("NomeFornecedor"));
        pagina->layout()->addWidget(EditNome);
        if (SegundaPagina)
            Pagina2 = AdicionarPagina(QStringLiteral("Outros"));
        // Showing these buttons requires the module to implement IPesquisaParaCadastro, or
        // Inicializar throws, as the end of PesquisaEBotoesDaListaPesquisada shows.
        Toolbar->actLocalizar->setVisible(ComPesquisa);
        Toolbar->actLocalizarPesquisaAnterior->setVisible(ComPesquisa);
        Toolbar->actLocalizarPesquisaProximo->setVisible(ComPesquisa);
        Toolbar->actCustom1->setText(QStringLiteral("F7-Grupos"));
        // Each run of custom 1 (F7) increments ExecucoesGrupos, which lets tests count whether the
        // key reached the action.
        Toolbar->DefinirExecucao(Toolbar->actCustom1, [this] { ++ExecucoesGrupos; });
        Toolbar->Inicializar(IdFuncionalidade, Dm->dts, EditNome);
        // Custom 1 needs at least access 1 on FuncGrupos; without it the action is hidden and F7
        // runs nothing. The hint text reports these values as "número: 32; permissão mínima: 1".
        Toolbar->DefinirPermissaoCustom(1, FuncGrupos, 1);
        FormCreate();
    }
    // Besides the base handling, reopens the main dataset when the first page becomes current and
    // the dataset is closed. Tests also call this directly to reapply rights after changing them.
    void PageControlCadastroChange() override
    {
        T_FrmModeloCadastro::PageControlCadastroChange();
        if (PageControlCadastro->currentIndex() == 0 && !Dm->dts->Active())
            Dm->dts->Open();
    }

    TDmFornecedorCadastro* Dm;
    T_FrmModeloCadastroToolbar* Toolbar;
    TDBEdit* EditNome;
    QWidget* Pagina2 = nullptr;
    int ExecucoesGrupos = 0;
};

class CadastroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        banco->Executar(
            QStringLiteral("CREATE TABLE TbFornecedor (IdFornecedor INTEGER NOT NULL PRIMARY KEY, "
                           "NomeFornecedor VARCHAR(60) NOT NULL)"));
        // These two rows are the baseline that Nomes() compares against in most tests.
        banco->Executar(QStringLiteral("INSERT INTO TbFornecedor VALUES (1, 'Alfa'), (2, 'Beta')"));
        ConectarNoBancoTeste(conexao, *banco);
        // Level 2 allows editing. DireitosDoUsuario shows that level 1 hides the edit actions and
        // level 0 hides the pages.
        DarAcesso(FuncFornecedor, 2);
        // Errors routed to the handler become strings in erros, so tests can assert on how many
        // were raised and what they said. TearDown removes the handler so it never points at a
        // destroyed fixture.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override { DefinirTratadorErros(nullptr); }

    void DarAcesso(int IdFuncionalidade, int TipoAcesso)
    {
        acesso.Permissoes.insert(IdFuncionalidade, TipoAcesso);
    }
    // Reads names straight from the database, ordered by id, bypassing the dataset. It therefore
    // shows what was actually written or deleted, not what the window has in memory.
    QStringList Nomes()
    {
        QStringList nomes;
        QSqlQuery q(conexao.Database());
        q.exec(QStringLiteral("SELECT NomeFornecedor FROM TbFornecedor ORDER BY IdFornecedor"));
        while (q.next())
            nomes << q.value(0).toString();
        return nomes;
    }
    static void Tecla(QWidget* alvo, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        // Keys reach the window through its focused control, as typing does.
        QWidget* foco = alvo->focusWidget();
        // When nothing in the window has focus, the key goes to the window itself.
        QTest::keyClick(foco ? foco : alvo, tecla, modificadores);
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TAcessoJanelasTeste acesso;
    QStringList erros;
};

} // namespace

TEST_F(CadastroTest, ToolbarTemOsBotoesELegendasDoDesenho)
{
    // A toolbar on its own, without Inicializar, already has its 17 actions in the default order
    // with these captions.
    T_FrmModeloCadastroToolbar toolbar;
    const QStringList esperadas = { "F9-Pesquisar", "Anterior", "Próximo", "F2-Inserir", "F3-Apagar",
        "F4-Alterar", "F5-Gravar", "F6-Cancelar", "Custom1", "Custom2", "Custom3", "Custom4", "Custom5",
        "Auditoria", "Operações", "F8-Atualizar", "F10-Relatórios" };
    QStringList legendas;
    for (QAction* acao : toolbar.ToolBarCadastro->actions())
        legendas << acao->text();
    EXPECT_EQ(legendas, esperadas);
    // Custom actions beyond the toolbar slots exist as members: actCustom11 has an empty caption
    // and actCustom20 carries its object name. ActionCustom(6) gives no action.
    EXPECT_EQ(toolbar.actCustom11->text(), QString());
    EXPECT_EQ(toolbar.actCustom20->text(), QStringLiteral("actCustom20"));
    EXPECT_EQ(toolbar.ActionCustom(6), nullptr);

    QList<TBotaoToolbar> ordem;
    // The list holds each of the 17 button values exactly once, from 16 down to 0. Reversing the
    // resulting captions must give back the default order, which shows the order is applied value
    // by value.
    for (int i = 16; i >= 0; --i)
        ordem << static_cast<TBotaoToolbar>(i);
    toolbar.DefinirOrdemBotoes(ordem);
    toolbar.AtualizarBotoes();
    legendas.clear();
    for (QAction* acao : toolbar.ToolBarCadastro->actions())
        legendas << acao->text();
    std::reverse(legendas.begin(), legendas.end());
    EXPECT_EQ(legendas, esperadas);
}

TEST_F(CadastroTest, ErrosDeConfiguracao)
{
    T_FrmModeloCadastroToolbar toolbar;
    TDmFornecedorCadastro dm(&conexao);
    QLineEdit edit;
    struct Caso
    {
        std::function<void()> Acao;
        QString Mensagem;
    };
    // Each action must throw EKelvora with exactly this message. Any action that returns normally
    // adds a failure naming the expected message.
    const Caso casos[] = {
        { [&] { toolbar.Inicializar(1, nullptr, &edit); }, "Atributo 'DataSet' não atribuído." },
        { [&] { toolbar.Inicializar(1, dm.dts, nullptr); },
            "Atributo 'WinControl_IniciarInsercao' não atribuído." },
        { [&] { toolbar.SetIdFuncionalidade(0); }, "Atributo 'IdFuncionalidade' não atribuído." },
        { [&] { toolbar.DefinirPermissaoCustom(21, 1, 1); },
            "O número de botões do tipo custom ultrapassou o limite." },
        { [&] { toolbar.DefinirOrdemBotoes({ TBotaoToolbar::btInserir }); },
            "Erro no vetor OrdemBotoesToolbar." },
        { [&] {
             QList<TBotaoToolbar> ordem;
             for (int i = 0; i < 17; ++i)
                 ordem << static_cast<TBotaoToolbar>(i == 16 ? 0 : i);
             toolbar.DefinirOrdemBotoes(ordem);
         },
            "Um mesmo botão está definido para ser exibido duas vezes na toolbar." },
        { [&] { toolbar.actDataSetPostExecute(); }, "Datasource não especificado." },
    };
    for (const Caso& caso : casos) {
        try {
            caso.Acao();
            ADD_FAILURE() << "no error for " << caso.Mensagem.toStdString();
        } catch (const EKelvora& e) {
            EXPECT_EQ(e.Mensagem(), caso.Mensagem);
        }
    }
}

TEST_F(CadastroTest, InserirGravarAlterarCancelarPorTeclas)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    // The window must be active so that function keys reach it.
    QApplication::setActiveWindow(&janela);
    TDataSet* dts = janela.Dm->dts;
    ASSERT_TRUE(dts->Active());
    T_FrmModeloCadastroToolbar* t = janela.Toolbar;
    EXPECT_TRUE(t->actDataSetInsert->isEnabled());
    EXPECT_TRUE(t->actDataSetEdit->isEnabled());
    EXPECT_FALSE(t->actDataSetPost->isEnabled());

    // F2 inserts and moves focus to EditNome, the control given to Inicializar. While inserting,
    // Post is enabled and Edit and Atualizar are disabled.
    Tecla(&janela, Qt::Key_F2);
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(janela.focusWidget(), janela.EditNome);
    EXPECT_TRUE(t->actDataSetPost->isEnabled());
    EXPECT_FALSE(t->actDataSetEdit->isEnabled());
    EXPECT_FALSE(t->actAtualizar->isEnabled());

    // Saving without the required name is refused and the record stays in insertion.
    Tecla(&janela, Qt::Key_F5);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("Nome"))) << erros[0].toStdString();
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);

    // The text still being typed reaches the field before saving.
    QTest::keyClicks(janela.EditNome, QStringLiteral("Gama"));
    Tecla(&janela, Qt::Key_F5);
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nomes(), (QStringList { "Alfa", "Beta", "Gama" }));
    EXPECT_TRUE(t->actAtualizar->isEnabled());

    // F4 edits and the name is changed in code. F6 then cancels, so the database still holds the
    // three names.
    Tecla(&janela, Qt::Key_F4);
    EXPECT_EQ(dts->State(), TDataSetState::dsEdit);
    dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetAsString(QStringLiteral("Outro"));
    Tecla(&janela, Qt::Key_F6);
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Nomes(), (QStringList { "Alfa", "Beta", "Gama" }));

    // A modifier held: the form does not run the action.
    Tecla(&janela, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(erros.size(), 1);
}

TEST_F(CadastroTest, ApagarPedeConfirmacao)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The first delete confirmation is answered no and the second yes, so only the second F3
    // deletes.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    // Makes Alfa current, so it is the row the confirmed delete removes.
    janela.Dm->dts->First();
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Nomes(), (QStringList { "Alfa", "Beta" }));
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Nomes(), (QStringList { "Beta" }));
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_EQ(roteiro.Chamadas()[0].Titulo, QStringLiteral("Mensagem de confirmação"));
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Confirma a exclusão?"));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(CadastroTest, DireitosDoUsuario)
{
    struct Caso
    {
        int TipoAcesso;
        bool Edicao;
        bool Pagina;
    };
    // Each case gives an access level, whether the edit actions should be visible, and whether the
    // pages should be visible. At level 0 the pages are hidden and LabelSemPermissao exists with
    // the fixed text.
    const Caso casos[] = { { 1, false, true }, { 2, true, true }, { 0, false, false } };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.TipoAcesso);
        acesso.Permissoes = { { FuncFornecedor, caso.TipoAcesso } };
        // A window is built per case with the rights already set. It has a second page so the test
        // can check that the page without a toolbar follows the first page's rights.
        TFrmFornecedorTeste janela(&conexao, FuncFornecedor, true);
        T_FrmModeloCadastroToolbar* t = janela.Toolbar;
        for (QAction* acao : { t->actDataSetInsert, t->actDataSetDelete, t->actDataSetEdit, t->actDataSetPost,
                 t->actDataSetCancel })
            EXPECT_EQ(acao->isVisible(), caso.Edicao) << acao->text().toStdString();
        EXPECT_TRUE(t->actAtualizar->isVisible());
        // The second page has no toolbar: it follows the first page's rights.
        EXPECT_EQ(janela.PageControlCadastro->isTabVisible(0), caso.Pagina);
        EXPECT_EQ(janela.PageControlCadastro->isTabVisible(1), caso.Pagina);
        EXPECT_EQ(janela.LabelSemPermissao != nullptr, !caso.Pagina);
        if (janela.LabelSemPermissao) {
            EXPECT_EQ(janela.LabelSemPermissao->text(),
                QStringLiteral("Você não tem permissão para acessar as informações deste formulário."));
        }
    }
}

TEST_F(CadastroTest, F10AbreOsRelatoriosTambemDentroDaAreaMdi)
{
    // Run top-level and as a sub-window of a main window, where window() is the main window.
    QStringList chamadas;
    // The executor records the name of window() for the toolbar that fired F10. It is cleared with
    // an empty function once both windows are gone, so other tests see no hook.
    T_FrmModeloCadastroToolbar::DefinirExecutorRelatorios(
        [&chamadas](T_FrmModeloCadastroToolbar& t) { chamadas << t.window()->objectName(); });
    {
        // The inner block destroys both windows before the hook is cleared. The MDI sub-window is
        // owned by the area inside principal and is deleted with it.
        TFrmFornecedorTeste solta(&conexao, FuncFornecedor);
        solta.Toolbar->actRelatorios->setVisible(true);
        solta.show();
        Tecla(&solta, Qt::Key_F10);
        QMainWindow principal;
        principal.setObjectName(QStringLiteral("Principal"));
        auto* area = new QMdiArea(&principal);
        principal.setCentralWidget(area);
        auto* janela = new TFrmFornecedorTeste(&conexao, FuncFornecedor);
        janela->Toolbar->actRelatorios->setVisible(true);
        area->addSubWindow(janela);
        principal.show();
        janela->show();
        area->setActiveSubWindow(area->subWindowList().constFirst());
        // Inside the MDI area, window() is the main window, so this second call records
        // "Principal".
        Tecla(janela, Qt::Key_F10);
    }
    T_FrmModeloCadastroToolbar::DefinirExecutorRelatorios({});
    EXPECT_EQ(chamadas, QStringList({ "FrmFornecedorTeste", "Principal" }));
}

TEST_F(CadastroTest, AcaoCustomSegueSeuSlotETecla)
{
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    // Slot (32, 1) without a right for 32: hidden, F7 runs nothing.
    EXPECT_FALSE(janela.Toolbar->actCustom1->isVisible());
    Tecla(&janela, Qt::Key_F7);
    EXPECT_EQ(janela.ExecucoesGrupos, 0);

    // Granting FuncGrupos does not by itself show the action. Rights are reapplied through
    // PageControlCadastroChange, and F7 then runs once. F1 is no shortcut of the action and leaves
    // the count at 1.
    DarAcesso(FuncGrupos, 1);
    janela.PageControlCadastroChange();
    EXPECT_TRUE(janela.Toolbar->actCustom1->isVisible());
    Tecla(&janela, Qt::Key_F7);
    EXPECT_EQ(janela.ExecucoesGrupos, 1);
    Tecla(&janela, Qt::Key_F1);
    EXPECT_EQ(janela.ExecucoesGrupos, 1);

    // Disabled by the descendant before editing, disabled again after cancelling.
    janela.Toolbar->actCustom1->setEnabled(false);
    Tecla(&janela, Qt::Key_F2);
    Tecla(&janela, Qt::Key_F6);
    EXPECT_FALSE(janela.Toolbar->actCustom1->isEnabled());
    janela.Toolbar->actCustom1->setEnabled(true);
    Tecla(&janela, Qt::Key_F4);
    EXPECT_FALSE(janela.Toolbar->actCustom1->isEnabled());
    Tecla(&janela, Qt::Key_F6);
    EXPECT_TRUE(janela.Toolbar->actCustom1->isEnabled());
    EXPECT_TRUE(janela.Toolbar->TextoHint().startsWith(QStringLiteral("Padrão: ")));
}

TEST_F(CadastroTest, OperacoesSeguemOsDireitosDosSeusItens)
{
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    T_FrmModeloCadastroToolbar* t = janela.Toolbar;
    // actCustom11 is placed in the operations menu and needs level 2 on FuncGrupos. With level 1
    // both the item and the operations button are hidden; with level 2 both are shown.
    t->actCustom11->setText(QStringLiteral("Recalcular saldos"));
    t->PopupMenuOperacoes->addAction(t->actCustom11);
    // A menu item that is no action of the toolbar does not count.
    t->PopupMenuOperacoes->addAction(QStringLiteral("Avulso"));
    t->DefinirPermissaoCustom(11, FuncGrupos, 2);
    struct Caso
    {
        int TipoAcesso;
        bool Item;
    };
    for (const Caso& caso : { Caso { 1, false }, Caso { 2, true } }) {
        SCOPED_TRACE(caso.TipoAcesso);
        acesso.Permissoes = { { FuncFornecedor, 2 }, { FuncGrupos, caso.TipoAcesso } };
        // Made visible again before each case so that each case starts from a shown button.
        t->actOperacoes->setVisible(true);
        t->AtualizarBotoes();
        EXPECT_EQ(t->actCustom11->isVisible(), caso.Item);
        EXPECT_EQ(t->actOperacoes->isVisible(), caso.Item);
    }
    // Hidden once, it is not shown again by the rights alone.
    acesso.Permissoes = { { FuncFornecedor, 2 }, { FuncGrupos, 1 } };
    t->AtualizarBotoes();
    acesso.Permissoes = { { FuncFornecedor, 2 }, { FuncGrupos, 2 } };
    t->AtualizarBotoes();
    EXPECT_FALSE(t->actOperacoes->isVisible());
}

TEST_F(CadastroTest, ShiftMostraOsNomesDasFuncionalidades)
{
    // The names come from access control, blanks at the end included.
    acesso.Nomes = { { FuncFornecedor, QStringLiteral("Movimentação / Venda direta") },
        { FuncGrupos, QStringLiteral("Movimentação / Devolução de produtos ") } };
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    T_FrmModeloCadastroToolbar* t = janela.Toolbar;
    // The hint starts with "Padrão: " followed by the window functionality's name. A blank line
    // follows, then one line per custom action: caption, name, number and minimum right. The
    // trailing blank in the name is kept, hence "produtos (número".
    EXPECT_EQ(t->TextoHint(),
        QStringLiteral(
            "Padrão: Movimentação / Venda direta\n\nF7-Grupos: Movimentação / Devolução de produtos "
            "(número: 32; permissão mínima: 1)"));
    QWidget* botao = t->ToolButton(TBotaoToolbar::btInserir);
    ASSERT_NE(botao, nullptr);
    // Sends a synthetic mouse move over the insert button with the given modifiers. With Shift
    // held the tooltip shows the hint; without it the tip is asked to hide.
    const auto mover = [botao](Qt::KeyboardModifiers modificadores) {
        const QPoint local(5, 5);
        QMouseEvent evento(
            QEvent::MouseMove, local, botao->mapToGlobal(local), Qt::NoButton, Qt::NoButton, modificadores);
        QApplication::sendEvent(botao, &evento);
    };
    mover(Qt::ShiftModifier);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), t->TextoHint());
    mover(Qt::NoModifier);
    // The tip fades out shortly after being told to hide.
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i) // well before the tip's own 1 s
        QTest::qWait(10);
    EXPECT_FALSE(QToolTip::isVisible());

    // A window-wide functionality has its fixed name.
    t->SetIdFuncionalidade(-1);
    EXPECT_EQ(t->TextoHint(), QStringLiteral("Padrão: Funcionalidade sempre visível ou permitida"));
}

TEST_F(CadastroTest, FecharComInclusaoPendente)
{
    struct Caso
    {
        int Resposta;
        bool Fecha;
        QStringList Nomes;
    };
    // The one that saves comes last: the cases share the database.
    const Caso casos[] = { { 1, true, { "Alfa", "Beta" } }, { 2, false, { "Alfa", "Beta" } },
        { -1, false, { "Alfa", "Beta" } }, { 0, true, { "Alfa", "Beta", "Novo" } } };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Resposta);
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderBotao(caso.Resposta);
        auto* janela = new TFrmFornecedorTeste(&conexao, FuncFornecedor);
        // Closing deletes the window. The QPointer turns null once the deferred delete is
        // processed, which proves the window is gone in every case.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TFrmFornecedorTeste> vigia(janela);
        janela->show();
        Tecla(janela, Qt::Key_F2);
        janela->Dm->dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetAsString(QStringLiteral("Novo"));
        EXPECT_EQ(janela->close(), caso.Fecha);
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        const auto& chamada = roteiro.Chamadas()[0];
        EXPECT_EQ(chamada.Titulo, QStringLiteral("Confirmação"));
        EXPECT_EQ(chamada.Texto,
            QStringLiteral("Você está fazendo uma inclusão em dados existentes. "
                           "Deseja confirmar antes de sair?"));
        EXPECT_EQ(chamada.Botoes,
            (QStringList { "  Confirmar e sair  ", "  Não confirmar e sair  ", "  Cancelar  " }));
        EXPECT_EQ(chamada.IndiceCancelar, 2);
        EXPECT_EQ(chamada.IndicePadrao, 0);
        EXPECT_EQ(Nomes(), caso.Nomes);
        // Windows that stayed open are still inserting. The insert is cancelled and the window is
        // deleted by hand, so every case ends with no window left.
        if (!caso.Fecha) {
            EXPECT_EQ(janela->Dm->dts->State(), TDataSetState::dsInsert);
            janela->Dm->dts->Cancel();
            delete janela;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigia.isNull());
    }
}

TEST_F(CadastroTest, AtualizarComAlteracaoPendentePergunta)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The first refresh question is answered Cancelar (2) and the second "Não confirmar" (1).
    roteiro.ResponderBotao(2).ResponderBotao(1);
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    TDataSet* dts = janela.Dm->dts;
    Tecla(&janela, Qt::Key_F4);
    dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetAsString(QStringLiteral("Mudado"));
    // A third row is written behind the dataset's back. The record count shows whether a refresh
    // actually reloaded, going from 2 to 3.
    banco->Executar(QStringLiteral("INSERT INTO TbFornecedor VALUES (3, 'Gama')"));

    // F8 is off while editing: no question.
    Tecla(&janela, Qt::Key_F8);
    EXPECT_TRUE(roteiro.Chamadas().empty());
    // A descendant may still call the handler: "  Cancelar  " keeps the record in editing.
    janela.Toolbar->actAtualizarExecute();
    EXPECT_EQ(dts->State(), TDataSetState::dsEdit);
    EXPECT_EQ(dts->RecordCount(), 2);
    // "  Não confirmar e sair  " drops the change and refreshes.
    janela.Toolbar->actAtualizarExecute();
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dts->RecordCount(), 3);
    EXPECT_EQ(Nomes(), (QStringList { "Alfa", "Beta", "Gama" }));
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_TRUE(roteiro.Chamadas()[1].Texto.contains(QStringLiteral("uma alteração em dados existentes")));
}

TEST_F(CadastroTest, TrocaDePaginaPerguntaComInclusaoPendente)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The first page-change question is answered Cancelar (2): the change is undone and the insert
    // kept. The second is answered "Não confirmar" (1): the insert is dropped and the page
    // changes.
    roteiro.ResponderBotao(2).ResponderBotao(1);
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor, true);
    janela.show();
    TDataSet* dts = janela.Dm->dts;
    Tecla(&janela, Qt::Key_F2);
    janela.PageControlCadastro->setCurrentIndex(1);
    EXPECT_EQ(janela.PageControlCadastro->currentIndex(), 0);
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    janela.PageControlCadastro->setCurrentIndex(1);
    EXPECT_EQ(janela.PageControlCadastro->currentIndex(), 1);
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(roteiro.Chamadas().size(), 2u);
}

/// Stand-in for the search window: lists every supplier and chooses the first.
int EscolherPrimeiro(T_DmModeloDatasetPesquisa& modulo, const QString&)
{
    // The reference dynamic_cast throws std::bad_cast if the module does not implement
    // IPesquisaRapida. The empty filter lists every supplier; the function then positions on the
    // first and returns 1, meaning a row was chosen.
    dynamic_cast<IPesquisaRapida&>(modulo).FiltrarPesquisa(QString());
    modulo.dtsPesquisa->Open();
    modulo.dtsPesquisa->First();
    return 1;
}

TEST_F(CadastroTest, PesquisaEBotoesDaListaPesquisada)
{
    // Makes F9 use EscolherPrimeiro, which always picks Alfa. The hook is cleared again once the
    // window part is done.
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(&EscolherPrimeiro);
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor, false, true);
    janela.show();
    T_FrmModeloCadastroToolbar* t = janela.Toolbar;
    TDataSet* dts = janela.Dm->dts;
    const auto nome = [dts] {
        return dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString();
    };
    EXPECT_FALSE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_FALSE(t->actLocalizarPesquisaProximo->isEnabled());

    // The search list holds two rows with Alfa current. So the previous button stays off and the
    // next button is on, while the main dataset shows only the chosen row.
    Tecla(&janela, Qt::Key_F9);
    EXPECT_EQ(dts->RecordCount(), 1);
    EXPECT_EQ(nome(), QStringLiteral("Alfa"));
    EXPECT_FALSE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_TRUE(t->actLocalizarPesquisaProximo->isEnabled());

    t->actLocalizarPesquisaProximo->trigger();
    EXPECT_EQ(nome(), QStringLiteral("Beta"));
    EXPECT_TRUE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_FALSE(t->actLocalizarPesquisaProximo->isEnabled());

    // While editing, the search buttons still follow the list; the others are off.
    Tecla(&janela, Qt::Key_F4);
    EXPECT_TRUE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_FALSE(t->actLocalizarPesquisaProximo->isEnabled());
    EXPECT_FALSE(t->actLocalizar->isEnabled());
    Tecla(&janela, Qt::Key_F6);
    EXPECT_TRUE(t->actLocalizar->isEnabled());
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    // A module without IPesquisaParaCadastro cannot show the search buttons.
    T_FrmModeloCadastroToolbar toolbar;
    toolbar.actLocalizarPesquisaProximo->setVisible(true);
    QLineEdit edit;
    TDataSet avulso;
    // With the plain dataset parented to the window, the expected message names
    // TFrmFornecedorTeste.
    avulso.setParent(&janela);
    try {
        toolbar.Inicializar(FuncFornecedor, &avulso, &edit);
        ADD_FAILURE() << "no error";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(),
            QStringLiteral("A classe TFrmFornecedorTeste precisa implementar a interface "
                           "IPesquisaParaCadastro para exibir os botões de pesquisa."));
    }
    avulso.setParent(nullptr);
}

namespace {

/// Stand-in for the search window that counts its calls and chooses nothing.
int PesquisasSemEscolha = 0;
// Counts each search that reaches it and returns 0, meaning no row was chosen.
int ContarPesquisa(T_DmModeloDatasetPesquisa&, const QString&)
{
    ++PesquisasSemEscolha;
    return 0;
}

} // namespace

TEST_F(CadastroTest, SemPaginaPermitidaNenhumaTeclaAlcancaOsDados)
{
    // Qt keeps a current page even when the rights hid them all.
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(&ContarPesquisa);
    PesquisasSemEscolha = 0;
    // FuncGrupos is granted so that F7 is stopped by the hidden page alone and not by a missing
    // right.
    acesso.Permissoes = { { FuncFornecedor, 0 }, { FuncGrupos, 1 } };
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor, false, true);
    ASSERT_NE(janela.LabelSemPermissao, nullptr);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // Covers search, refresh, custom 1, insert, edit and reports. None may search, run the custom
    // action, open either dataset or raise an error.
    for (Qt::Key tecla : { Qt::Key_F9, Qt::Key_F8, Qt::Key_F7, Qt::Key_F2, Qt::Key_F4, Qt::Key_F10 })
        Tecla(&janela, tecla);
    EXPECT_EQ(PesquisasSemEscolha, 0) << "F9 must not search";
    EXPECT_EQ(janela.ExecucoesGrupos, 0);
    EXPECT_FALSE(janela.Dm->dts->Active());
    EXPECT_FALSE(janela.Dm->dtsPesquisa->Active());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(nullptr);
}

TEST_F(CadastroTest, DadosQueNaoAbremMostramOErroUmaVez)
{
    TFrmFornecedorTeste janela(&conexao, FuncFornecedor);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    TDataSet* dts = janela.Dm->dts;
    ASSERT_TRUE(dts->Active());
    // With the table dropped, F8's refresh fails once. The error is reported and the dataset is
    // left closed.
    banco->Executar(QStringLiteral("DROP TABLE TbFornecedor"));
    Tecla(&janela, Qt::Key_F8);
    ASSERT_EQ(erros.size(), 1);
    ASSERT_FALSE(dts->Active());
    // Closing the error box activates the window again: the page's dataset is not opened
    // (and its error shown) once more each time.
    for (int i = 0; i < 3; ++i)
        VoltarDeOutraJanela(janela);
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
}

TEST_F(CadastroTest, EscExecutaAcaoOuFechaAJanela)
{
    auto* janela = new TFrmFornecedorTeste(&conexao, FuncFornecedor);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TFrmFornecedorTeste> vigia(janela);
    int execucoes = 0;
    // Custom 2 takes Esc through its caption and is always permitted. PageControlCadastroChange
    // applies that before the window is shown.
    janela->Toolbar->actCustom2->setText(QStringLiteral("ESC-Voltar"));
    janela->Toolbar->DefinirExecucao(janela->Toolbar->actCustom2, [&] { ++execucoes; });
    janela->Toolbar->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 1);
    janela->PageControlCadastroChange();
    janela->show();
    Tecla(janela, Qt::Key_Escape);
    EXPECT_EQ(execucoes, 1);
    ASSERT_FALSE(vigia.isNull());
    EXPECT_TRUE(janela->isVisible());

    // With a modifier the key is not the action's: the window closes.
    Tecla(janela, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(execucoes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
}

#include "CadastroTest.moc"
