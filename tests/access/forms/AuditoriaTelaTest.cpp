/*
 * Checks two audit screens against a real SQLite schema: the per-record trail opened from a
 * register window's toolbar, and the general search window that lists the trail of every table.
 * The fixture connects the schema and points the global access module at its own, whose operator
 * holds the access-control and audit rights. It then inserts user 5, 'ana', into TbUsuario and
 * puts her id alone in #TempTable; the rows written after that are expected with 'ana' as their
 * user. Dialogs go through a replaceable modal executor, so a test can read the audit window while
 * it is "open" without a run loop.
 */
#include "access/TDmAuditoria.h"
#include "access/TDmControleAcesso2.h"
#include "access/TDmGrupo2.h"
#include "access/forms/TFrmAuditoria.h"
#include "access/forms/TFrmUsuario.h"
#include "data/TADODataSet.h"
#include "data/T_DmModeloConexao.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

class AuditoriaTelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The forms look rights up through this global pointer, so it must point at the fixture's
        // module before any form is built.
        DmControleAcesso2 = &acesso;
        acesso.Operador.Permissoes = { { TFrmUsuario::IdFuncionalidadeControleAcesso, 2 },
            { TFrmAuditoria::IdFuncionalidadeAuditoria, 1 } };
        conexao.ExecutarSQL("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                            "VALUES (5, 'ana', 'segredo1', 'Ana Souza')");
        // The two statements go in one call, separated by CR LF. The DELETE leaves the temp table
        // with this single id, so later writes carry user 5. The TbUsuario insert above runs
        // before it and has no user, which is why the search window later lists it under "<acesso
        // direto>".
        conexao.ExecutarSQL("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( 5 )");
    }
    void TearDown() override
    {
        // The executor set in a test captures that test's locals by reference. Clearing it, and
        // the audit viewer, keeps a later test from calling into a finished one.
        DefinirExecutorModal(nullptr);
        T_FrmModeloCadastro::DefinirVisualizadorAuditoria(nullptr);
    }

    // The texts of the visible columns of a grid, row by row, in the order shown.
    static QStringList Linhas(QTableView* grade)
    {
        // Columns are walked in visual order and mapped back to model columns, so moved columns
        // read as shown and hidden ones drop out. A row whose visible cells are a time, "Inserção"
        // and "ana" gives "<time>|Inserção|ana".
        QAbstractItemModel* modelo = grade->model();
        QStringList linhas;
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            QStringList celulas;
            for (int visual = 0; visual < modelo->columnCount(); ++visual) {
                const int coluna = grade->horizontalHeader()->logicalIndex(visual);
                if (!grade->isColumnHidden(coluna))
                    celulas << modelo->data(modelo->index(linha, coluna)).toString();
            }
            linhas << celulas.join(u'|');
        }
        return linhas;
    }
    // Same visual-order walk as Linhas, returning the header texts of the visible columns.
    static QStringList Titulos(QTableView* grade)
    {
        QStringList titulos;
        for (int visual = 0; visual < grade->model()->columnCount(); ++visual) {
            const int coluna = grade->horizontalHeader()->logicalIndex(visual);
            if (!grade->isColumnHidden(coluna))
                titulos << grade->model()->headerData(coluna, Qt::Horizontal).toString();
        }
        return titulos;
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
};

} // namespace

TEST_F(AuditoriaTelaTest, RegistroMostraSuasOperacoes)
{
    // Installs the viewer that actAuditoria opens; TearDown removes it again.
    InstalarVisualizadorAuditoria();
    TFrmUsuario cadastro(nullptr, &conexao);
    cadastro.PersistirPosicao = false;
    // Showing the form is what opens the groups dataset that the assertion below needs active.
    cadastro.show(); // the groups page opens its list
    TDataSet* dts = cadastro.DmGrupo->dts;
    ASSERT_TRUE(dts->Active());
    // One insert and one edit of the same group give exactly two trail rows, in that order. The
    // window title later takes the name after the edit.
    dts->Append();
    dts->FieldByName(QStringLiteral("NomeGrupo"))->SetAsString(QStringLiteral("Cozinha D'Ávila"));
    dts->Post();
    dts->Edit();
    dts->FieldByName(QStringLiteral("NomeGrupo"))->SetAsString(QStringLiteral("Cozinha"));
    dts->Post();
    // Another group's history stays out.
    conexao.ExecutarSQL("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 900, 'Outro' )");

    int mostradas = 0;
    QString titulo;
    QStringList linhas, titulos, memo;
    bool insercaoVisivel = true;
    // Every dialog is answered with 0, the value of QDialog::Rejected. Only the audit table window
    // is recorded, and `mostradas` proves it opened exactly once.
    DefinirExecutorModal([&](QDialog& janela) {
        auto* auditoria = qobject_cast<TFrmAuditoriaTabela*>(&janela);
        if (!auditoria)
            return 0;
        ++mostradas;
        titulo = auditoria->windowTitle();
        linhas = Linhas(auditoria->GradeOperacoes);
        titulos = Titulos(auditoria->GradeOperacoes);
        insercaoVisivel = auditoria->ToolbarAuditoria->actDataSetInsert->isVisible();
        TDataSet* historico = auditoria->DmAuditoria->dts;
        // The memo is read at each row of the history dataset; two different texts show that it is
        // refreshed as the current row moves.
        for (historico->First(); !historico->Eof(); historico->Next())
            memo << auditoria->MemoDescricao->toPlainText();
        return 0;
    });
    cadastro.ToolbarGrupo->actAuditoria->trigger();

    ASSERT_EQ(mostradas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Auditoria - Cozinha"));
    EXPECT_EQ(titulos,
        (QStringList {
            QStringLiteral("Data e hora"), QStringLiteral("Operação"), QStringLiteral("Usuário") }));
    ASSERT_EQ(linhas.size(), 2);
    // Only the suffix is compared, because the first visible column holds the time of the write.
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral("|Inserção|ana"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("|Alteração|ana"))) << linhas[1].toStdString();
    // Insertion is hidden on the audit toolbar, since the trail is read-only.
    EXPECT_FALSE(insercaoVisivel);
    // The memo follows the current row.
    ASSERT_EQ(memo.size(), 2);
    EXPECT_NE(memo[0], memo[1]);
}

// Rows are written with plain SQL rather than through a form; the trail still records them with
// the user from #TempTable.
TEST_F(AuditoriaTelaTest, PesquisaGeralPorTabela)
{
    // Rows written by any window: the trail is the database's, stamped with the user.
    conexao.ExecutarSQL(
        "INSERT INTO TbFornecedor ( IdFornecedor, NomeFornecedor ) VALUES ( 1, 'Padaria Sol' )");
    // The UPDATE adds a second trail row for the same supplier.
    conexao.ExecutarSQL("UPDATE TbFornecedor SET Bairro = 'Centro' WHERE IdFornecedor = 1");

    TFrmAuditoria janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Auditoria"));
    EXPECT_TRUE(janela.PageControlCadastro->isTabVisible(0));
    // Nothing is read until F8; only the date filter starts ticked.
    EXPECT_FALSE(janela.DmAuditoria->dtsPesquisa->Active());
    EXPECT_TRUE(janela.CheckBoxData->isChecked());
    EXPECT_FALSE(janela.CheckBoxTabela->isChecked());
    EXPECT_FALSE(janela.ComboBoxTabela->isEnabled());
    EXPECT_EQ(janela.ComboBoxTabela->currentText(), QStringLiteral("TbFornecedor"));
    // The first user entry: the user table's own row inserted without a stamp.
    EXPECT_EQ(janela.ComboBoxUsuario->currentText(), QStringLiteral("<acesso direto>"));
    // The "<acesso direto>" entry carries 0 as its data, standing for rows written without a user.
    EXPECT_EQ(janela.ComboBoxUsuario->currentData().toInt(), 0);

    janela.actAtualizarExecute();
    // With only the date filter there are three rows: the unstamped TbUsuario insert from SetUp,
    // plus the supplier's insert and update.
    EXPECT_EQ(janela.DmAuditoria->dtsPesquisa->RecordCount(), 3);

    // Ticking the table filter enables its combo and closes the list, so the new filter only
    // applies after the next refresh.
    janela.CheckBoxTabela->setChecked(true);
    EXPECT_TRUE(janela.ComboBoxTabela->isEnabled());
    EXPECT_FALSE(janela.DmAuditoria->dtsPesquisa->Active());
    janela.actAtualizarExecute();
    EXPECT_EQ(Titulos(janela.GradeAuditoria),
        (QStringList { QStringLiteral("Data e hora"), QStringLiteral("Tabela"), QStringLiteral("Usuário"),
            QStringLiteral("Operação"), QStringLiteral("Informação alterada") }));
    const QStringList linhas = Linhas(janela.GradeAuditoria);
    // Filtered to TbFornecedor, the TbUsuario row drops out and two remain, in write order.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("|TbFornecedor|ana|Inserção|"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("|TbFornecedor|ana|Alteração|")))
        << linhas[1].toStdString();

    // A change of a filter control closes the list again.
    janela.EditTexto->setText(QStringLiteral("x"));
    // Any filter edit closes the list, not just the check boxes.
    EXPECT_FALSE(janela.DmAuditoria->dtsPesquisa->Active());
}
