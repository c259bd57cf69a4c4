/*
 * Drives the supplier registration window through its keys and checks both what it shows and what
 * reaches the database. Each test runs once per database engine listed at the bottom. The fixture
 * opens a test database with the real schema and installs itself as the global access control,
 * granting full rights to the supplier window. It also installs an error handler that collects
 * messages in `erros`, so a test can count the errors it expects. Dialogs are answered by a
 * `TDialogosRoteiro` script, and the search dialog by a modal executor, both set up by the test
 * that needs them.
 */
#include "access/TDmControleAcesso2.h"
#include "access/forms/TFrmAuditoria.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmFornecedor.h"
#include "registers/TFrmFornecedor.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FornecedorTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Every window built later reads `DmControleAcesso2` and the error handler, so both must be in
    // place before any test body runs; access type 2 is the level that shows the editing actions
    // (see DireitosDaFuncionalidade).
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmControleAcesso2 = &acesso;
        acesso.Operador.Permissoes = { { TFrmFornecedor::IdFuncionalidadeFornecedor, 2 } };
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    // The error handler captures `this`, so it is cleared here; otherwise a later test could call
    // into a destroyed fixture. The modal executor is cleared for the same reason, since the audit
    // test installs one that captures its locals.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
    }

    // Counts the rows of TbFornecedor straight from the database, so it checks what was saved and
    // not what the dataset shows.
    int Quantidade()
    {
        return conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbFornecedor")).toInt();
    }
    static void Tecla(QWidget* janela, Qt::Key tecla)
    {
        // Keys reach the window through its focused control, as typing does.
        QWidget* foco = janela->focusWidget();
        QTest::keyClick(foco ? foco : janela, tecla);
    }

    // Declared before `conexao`, so it is destroyed after it: the connection closes before the
    // test database is released.
    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

} // namespace

// Insert, failed save, successful save and delete are all done with F2, F5 and F3, as a user
// would.
TEST_P(FornecedorTelaTest, InserirGravarEApagarPorTeclas)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmFornecedor janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    QApplication::setActiveWindow(&janela);
    TDataSet* dts = janela.DmFornecedor->dts;
    // It starts without a supplier.
    ASSERT_TRUE(dts->Active());
    EXPECT_TRUE(dts->IsEmpty());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de fornecedor"));
    EXPECT_EQ(janela.PageControlCadastro->tabText(0), QStringLiteral("Fornecedor"));
    EXPECT_TRUE(janela.ToolbarFornecedor->actLocalizar->isVisible());
    EXPECT_TRUE(janela.ToolbarFornecedor->actAuditoria->isVisible());

    // F2 starts an insert and must put the focus on the name, which is the field the next
    // keystrokes type into.
    Tecla(&janela, Qt::Key_F2);
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(janela.focusWidget(), janela.EditNomeFornecedor);

    // Saving with an empty name raises one validation error; the insert stays open and nothing is
    // written.
    Tecla(&janela, Qt::Key_F5);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0].trimmed(), QStringLiteral("O campo Nome do fornecedor não foi informado."));
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Quantidade(), 0);

    // Choosing "MS - Mato Grosso do Sul" stores MS, not the neighbouring MT.
    const int indiceMS = janela.ComboBoxEstado->findText(QStringLiteral("MS - Mato Grosso do Sul"));
    ASSERT_GE(indiceMS, 0);
    // `setCurrentIndex` alone does not emit `activated`, which Qt reserves for user choices, so
    // the signal is emitted by hand to run the window's handling of a real pick.
    janela.ComboBoxEstado->setCurrentIndex(indiceMS);
    emit janela.ComboBoxEstado->activated(indiceMS);
    janela.EditNomeFornecedor->setFocus();
    QTest::keyClicks(janela.EditNomeFornecedor, QStringLiteral("Dist Alimentos"));
    Tecla(&janela, Qt::Key_F5);
    // Still one error: the valid save adds none to the earlier validation failure.
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Quantidade(), 1);
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeFornecedor FROM TbFornecedor")).toString(),
        QStringLiteral("Dist Alimentos"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT Estado FROM TbFornecedor")).toString(),
        QStringLiteral("MS"));
    // The saved row stays current and names the window.
    EXPECT_GT(dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger(), 0);
    EXPECT_EQ(
        dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString(), QStringLiteral("Dist Alimentos"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de fornecedor - Dist Alimentos"));
    EXPECT_EQ(janela.ComboBoxEstado->currentText(), QStringLiteral("MS - Mato Grosso do Sul"));

    // The script answers the two delete confirmations in order: No, which keeps the row, then Yes,
    // which deletes it.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Quantidade(), 1);
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Quantidade(), 0);
    // Exactly two questions were asked, one for each F3.
    EXPECT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_EQ(erros.size(), 1);
}

// A row written directly to the database must show its name in the title and its stored code 'MS'
// as the long state text in the combo.
TEST_P(FornecedorTelaTest, FornecedorCarregadoMostraNomeEUF)
{
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbFornecedor ( IdFornecedor, NomeFornecedor, Estado ) "
                                       "VALUES ( 7, 'Casa do Pão', 'MS' )"));
    TFrmFornecedor janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    // The window opens with an empty dataset; rows only appear once they are chosen.
    ASSERT_TRUE(janela.DmFornecedor->dts->IsEmpty());
    // What the search does with the row chosen.
    janela.DmFornecedor->FiltrarPorId(7);
    janela.DmFornecedor->dts->Open();
    ASSERT_FALSE(janela.DmFornecedor->dts->IsEmpty());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de fornecedor - Casa do Pão"));
    EXPECT_EQ(janela.ComboBoxEstado->currentText(), QStringLiteral("MS - Mato Grosso do Sul"));
}

// Access type 0 hides the page and shows the no-permission label, 1 shows the page read-only, and
// 2 also shows insert, edit and delete.
TEST_P(FornecedorTelaTest, DireitosDaFuncionalidade)
{
    struct Caso
    {
        int TipoAcesso;
        bool Edicao;
        bool Pagina;
    };
    const Caso casos[] = { { 0, false, false }, { 1, false, true }, { 2, true, true } };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.TipoAcesso);
        // The rights are changed before each window is built, because the window reads them when
        // it is constructed.
        acesso.Operador.Permissoes = { { TFrmFornecedor::IdFuncionalidadeFornecedor, caso.TipoAcesso } };
        TFrmFornecedor janela(nullptr, &conexao);
        janela.PersistirPosicao = false;
        EXPECT_EQ(janela.PageControlCadastro->isTabVisible(0), caso.Pagina);
        EXPECT_EQ(janela.ToolbarFornecedor->actDataSetInsert->isVisible(), caso.Edicao);
        EXPECT_EQ(janela.ToolbarFornecedor->actDataSetEdit->isVisible(), caso.Edicao);
        EXPECT_EQ(janela.ToolbarFornecedor->actDataSetDelete->isVisible(), caso.Edicao);
        // The label exists only while the page is hidden, so it is created on demand and not just
        // hidden.
        EXPECT_EQ(janela.LabelSemPermissao != nullptr, !caso.Pagina);
        if (janela.LabelSemPermissao) {
            EXPECT_EQ(janela.LabelSemPermissao->text(),
                QStringLiteral("Você não tem permissão para acessar as informações deste formulário."));
        }
    }
}

// One session of inserts, an edit, a search and a delete, followed by a check that the audit
// window credits each change to the logged-in operator.
TEST_P(FornecedorTelaTest, SessaoPelaJanelaFicaNaAuditoria)
{
    // The operator "ana" is stamped on the connection, as a login does.
    conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                        "VALUES (5, 'ana', 'x', 'Ana Souza')");
    conexao.ExecutarSQL("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )");
    // Appended, so the supplier rights from SetUp stay, and the audit window opened at the end can
    // be read.
    acesso.Operador.Permissoes.append({ TFrmAuditoria::IdFuncionalidadeAuditoria, 1 });
    T_FrmModeloPesquisa::RegistrarComoPadrao();

    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmFornecedor janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    QApplication::setActiveWindow(&janela);
    TDataSet* dts = janela.DmFornecedor->dts;
    T_FrmModeloCadastroToolbar* t = janela.ToolbarFornecedor;
    const auto nome = [dts] {
        return dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString();
    };
    const auto cidade = [dts] {
        return dts->FieldByName(QStringLiteral("Cidade"))->AsString();
    };

    // Each save must leave the new row current; after the loop the current row is "Mercado Boa
    // Vista", which the edits below change.
    for (const QString& novo : { QStringLiteral("Dist Alimentos"), QStringLiteral("Mercado Boa Vista") }) {
        Tecla(&janela, Qt::Key_F2);
        ASSERT_EQ(janela.focusWidget(), janela.EditNomeFornecedor);
        QTest::keyClicks(janela.EditNomeFornecedor, novo);
        Tecla(&janela, Qt::Key_F5);
        ASSERT_EQ(dts->State(), TDataSetState::dsBrowse) << erros.join(u'|').toStdString();
        EXPECT_EQ(nome(), novo) << "the saved row is shown again";
    }
    EXPECT_EQ(Quantidade(), 2);

    // F4 then F6 gives the old value back; F4 then F5 keeps the new one.
    auto* editCidade = janela.findChild<TDBEdit*>(QStringLiteral("Cidade"));
    ASSERT_NE(editCidade, nullptr);
    // F4 edits, and F6 cancels the edit: the typed city is dropped and the field is empty again.
    Tecla(&janela, Qt::Key_F4);
    EXPECT_EQ(dts->State(), TDataSetState::dsEdit);
    editCidade->setFocus();
    QTest::keyClicks(editCidade, QStringLiteral("Recife"));
    Tecla(&janela, Qt::Key_F6);
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(cidade().isEmpty());
    // This time F5 saves, so "Natal" reaches the database for the current supplier.
    Tecla(&janela, Qt::Key_F4);
    editCidade->setFocus();
    QTest::keyClicks(editCidade, QStringLiteral("Natal"));
    Tecla(&janela, Qt::Key_F5);
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT Cidade FROM TbFornecedor WHERE NomeFornecedor = "
                                             "'Mercado Boa Vista'"))
                  .toString(),
        QStringLiteral("Natal"));

    // F9: typing searches after a pause; choosing loads the row; the list can then be walked.
    int pesquisas = 0;
    // Replaces modal execution: dialogs other than the search return 0 at once, while the search
    // is shown and driven here.
    DefinirExecutorModal([&](QDialog& d) {
        auto* pesquisa = qobject_cast<T_FrmModeloPesquisa*>(&d);
        if (!pesquisa)
            return 0;
        ++pesquisas;
        pesquisa->show();
        pesquisa->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pesquisa));
        TDataSet* resultado = pesquisa->DatasourcePesquisa->DataSet();
        pesquisa->edtPesquisa->clear();
        // Typing "a" matches both suppliers; the results arrive after a pause, so the loop polls
        // every 20 ms for up to 3000 ms until two rows are listed.
        QTest::keyClicks(pesquisa->edtPesquisa, QStringLiteral("a"));
        QElapsedTimer relogio;
        relogio.start();
        while (!(resultado->Active() && resultado->RecordCount() == 2) && relogio.elapsed() < 3000)
            QTest::qWait(20);
        EXPECT_EQ(resultado->RecordCount(), 2);
        // The first result is selected and confirmed; the dialog's own result is returned as the
        // modal result.
        resultado->First();
        pesquisa->BtnSelecionar->click();
        return pesquisa->result();
    });
    Tecla(&janela, Qt::Key_F9);
    ASSERT_EQ(pesquisas, 1);
    // After the choice the form holds only the chosen row; the previous/next actions walk the rest
    // of the result list, here 2 rows, enabling and disabling at each end.
    EXPECT_EQ(dts->RecordCount(), 1);
    const QString primeiro = nome();
    EXPECT_FALSE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_TRUE(t->actLocalizarPesquisaProximo->isEnabled());
    t->actLocalizarPesquisaProximo->trigger();
    EXPECT_NE(nome(), primeiro);
    EXPECT_TRUE(t->actLocalizarPesquisaAnterior->isEnabled());
    EXPECT_FALSE(t->actLocalizarPesquisaProximo->isEnabled());
    t->actLocalizarPesquisaAnterior->trigger();
    EXPECT_EQ(nome(), primeiro);

    // F3 asks first; Yes deletes.
    roteiro.ResponderPergunta(true);
    Tecla(&janela, Qt::Key_F3);
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Confirma a exclusão?"));
    EXPECT_EQ(Quantidade(), 1);
    // The cancelled edit and the search added no errors either.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    // The audit window tells who inserted, changed and deleted the suppliers.
    TFrmAuditoria auditoria(nullptr, &conexao);
    auditoria.PersistirPosicao = false;
    auditoria.CheckBoxTabela->setChecked(true);
    auditoria.ComboBoxTabela->setCurrentText(QStringLiteral("TbFornecedor"));
    auditoria.actAtualizarExecute();
    QAbstractItemModel* modelo = auditoria.GradeAuditoria->model();
    QStringList operacoes;
    // Columns are found by their header titles, so the check does not depend on column order.
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        QString usuario, operacao;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString();
            const QString valor = modelo->data(modelo->index(linha, coluna)).toString();
            if (titulo == QStringLiteral("Usuário"))
                usuario = valor;
            else if (titulo == QStringLiteral("Operação"))
                operacao = valor;
        }
        operacoes << operacao + u'/' + usuario;
    }
    // Sorted because the grid order is not part of what is checked. The cancelled F6 edit leaves
    // no entry: two inserts, one change and one delete, all by "ana".
    operacoes.sort();
    EXPECT_EQ(operacoes,
        (QStringList { QStringLiteral("Alteração/ana"), QStringLiteral("Exclusão/ana"),
            QStringLiteral("Inserção/ana"), QStringLiteral("Inserção/ana") }));
}

// Closing during an insert asks a question; the scripted answer decides whether the window closes
// and whether the row is saved.
TEST_P(FornecedorTelaTest, FecharComInclusaoPendentePerguntaOQueFazer)
{
    struct Caso
    {
        int Resposta; ///< button index; -1: the window's close box of the question
        bool Fecha;
        int Gravados;
    };
    // The answer that saves comes last: the cases share the database.
    const Caso casos[] = { { 1, true, 0 }, { 2, false, 0 }, { -1, false, 0 }, { 0, true, 1 } };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Resposta);
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderBotao(caso.Resposta);
        auto* janela = new TFrmFornecedor(nullptr, &conexao);
        janela->PersistirPosicao = false;
        // With this attribute, a successful close deletes the window later through a deferred
        // delete; `vigia` then turns null.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TFrmFornecedor> vigia(janela);
        janela->show();
        Tecla(janela, Qt::Key_F2);
        QTest::keyClicks(janela->EditNomeFornecedor, QStringLiteral("Novo"));
        EXPECT_EQ(janela->close(), caso.Fecha);
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto,
            QStringLiteral(
                "Você está fazendo uma inclusão em dados existentes. Deseja confirmar antes de sair?"));
        EXPECT_EQ(Quantidade(), caso.Gravados);
        // A refused close leaves the insert pending; it is cancelled before the window is deleted
        // by hand.
        if (!caso.Fecha) {
            EXPECT_EQ(janela->DmFornecedor->dts->State(), TDataSetState::dsInsert);
            janela->DmFornecedor->dts->Cancel();
            delete janela;
        }
        // Runs the deferred delete queued by the close, so `vigia` is null on both paths before
        // the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigia.isNull());
    }
}

// Names each instance after its engine, so a failure shows which database it ran on.
INSTANTIATE_TEST_SUITE_P(Motores, FornecedorTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });
