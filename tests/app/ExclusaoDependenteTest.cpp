/*
 * Deletes rows that other rows use, through the real product and canteen forms and the program's
 * installed error handler, and checks that the user reads only the dependent-information sentence
 * and that nothing changes. The fixture connects to the full schema, publishes the connection and
 * the access control through globals, gives the operator permissions, installs the handler,
 * records the text of each error window, and inserts a user, two canteens and two products. Each
 * case adds the rows that use its target, opens a form positioned on the target, answers the
 * confirmation with yes and presses F3. The case then checks the message, the row counts, that no
 * transaction is left open and the dataset state.
 */
#include "access/TDmControleAcesso2.h"
#include "app/TFrmErro.h"
#include "app/TTratamentoErroModuloAtual.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "registers/TDmCaixaTipoRecebimento.h"
#include "registers/TDmCantina.h"
#include "registers/TDmProduto.h"
#include "registers/TFrmProduto.h"
#include "registers/TFrmTabelasCantina.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ExecucaoModal.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Deleting a row that other rows use, through the real windows and the program's own error
// handler: the user reads the dependent-information sentence and nothing changes.

namespace {

class ExclusaoDependenteTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        // Gives the operator value 2 for the three functionalities whose forms the test opens.
        DmControleAcesso2 = &acesso;
        acesso.Operador.Permissoes = { { Funcionalidade::Produtos, 2 }, { Funcionalidade::Cantinas, 2 },
            { Funcionalidade::TiposRecebimento, 2 } };
        // The real handler is installed, so the message comes from the program's own translation
        // and not from a test double.
        tratador.Instalar();
        DefinirExecutorModal([this](QDialog& janela) {
            auto* erro = qobject_cast<TFrmMensagemErro*>(&janela);
            // Only error windows are expected through this executor; any other window fails the
            // test and is rejected.
            EXPECT_NE(erro, nullptr) << "unexpected window " << janela.metaObject()->className();
            if (!erro)
                return int(QDialog::Rejected);
            mostrados << erro->MemoErro->toPlainText();
            erro->btnFecharJanela->click();
            return erro->result();
        });
        // Base rows used by the cases: user 9 for movements and cash openings, canteens 1 and 2,
        // and products 1 and 2.
        for (const char* sql : {
                 "INSERT INTO TbUsuario ( IdUsuario, Login, NomeUsuario ) VALUES ( 9, 'op', 'Operador' )",
                 "INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) VALUES "
                 "( 1, 'Central', 1 ), ( 2, 'Anexo', 1 )",
                 "INSERT INTO TbProduto ( IdProduto, NomeProduto, TipoProduto, StAtivo ) VALUES "
                 "( 1, 'Farinha', 'ING', 1 ), ( 2, 'Refrigerante', 'FIN', 1 )",
             })
            conexao.ExecutarSQL(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // Puts the default executor back and clears the global connection before the members, the
        // connection among them, are destroyed.
        DefinirExecutorModal(nullptr);
        DmConexao = nullptr;
    }

    int Contar(const QString& sql) { return conexao.ObterValor(sql).toInt(); }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    // Destroyed with the fixture, which also removes it as the installed handler.
    TTratamentoErroModuloAtual tratador;
    QStringList mostrados;
};

/// A window positioned on the row to delete, and the dataset that holds that row.
struct TJanelaAberta
{
    std::unique_ptr<QWidget> Janela;
    TDataSet* Dados = nullptr;
};

// Filters the product form to one id and opens its dataset. The returned dataset pointer belongs
// to the window's DmProduto, which the returned unique_ptr keeps alive.
TJanelaAberta Produto(TDmConexao& conexao, int IdProduto)
{
    auto janela = std::make_unique<TFrmProduto>(nullptr, &conexao);
    janela->PersistirPosicao = false;
    janela->DmProduto->FiltrarPorId(IdProduto);
    janela->DmProduto->dts->Open();
    TDataSet* dados = janela->DmProduto->dts;
    return { std::move(janela), dados };
}

// pagina is a pointer to member naming the tab to select, and dados picks that tab's dataset from
// the window.
TJanelaAberta TabelasCantina(
    TDmConexao& conexao, QWidget* TFrmTabelasCantina::*pagina, TDataSet* (*dados)(TFrmTabelasCantina&))
{
    auto janela = std::make_unique<TFrmTabelasCantina>(nullptr, &conexao);
    janela->PersistirPosicao = false;
    janela->PageControlCadastro->setCurrentWidget((*janela).*pagina);
    TDataSet* d = dados(*janela);
    return { std::move(janela), d };
}

} // namespace

TEST_P(ExclusaoDependenteTest, MensagemDeInformacaoDependenteENadaMuda)
{
    // Each case lists the rows that use the target, how to open the form, the key field and value
    // to locate, the table name expected in the sentence, and an SQL that sums the target row and
    // its users.
    const struct
    {
        const char* caso;
        QStringList uso; // the rows that use the one deleted
        std::function<TJanelaAberta()> abrir;
        const char* chave;
        QVariant valor;
        const char* tabela; // the friendly name the user reads
        const char* restantes; // counts the row and its users
    } casos[] = {
        { "product with stock movement items",
            { "INSERT INTO TbProdutoMovimentacao ( IdProdutoMovimentacao, IdCantina, IdUsuario, "
              "TipoMovimentacao ) VALUES ( 1, 1, 9, 'ENT' )",
                "INSERT INTO TbProdutoMovimentacaoItem ( IdProdutoMovimentacaoItem, IdProdutoMovimentacao, "
                "IdProduto, Quantidade ) VALUES ( 1, 1, 1, 2 )" },
            [this] { return Produto(conexao, 1); }, "IdProduto", 1, "ProdutoMovimentacaoItem",
            "SELECT ( SELECT COUNT(*) FROM TbProduto WHERE IdProduto = 1 ) + ( SELECT COUNT(*) FROM "
            "TbProdutoMovimentacaoItem WHERE IdProduto = 1 )" },
        { "product with consumption items",
            { "INSERT INTO TbCartaoRotativo ( NumeroCartaoRotativo ) VALUES ( 77 )",
                "INSERT INTO TbConta ( NumeroCartaoRotativo ) VALUES ( 77 )",
                "INSERT INTO TbLancamentoConsumo ( IdConta, IdCantina ) SELECT IdConta, 1 FROM TbConta "
                "WHERE NumeroCartaoRotativo = 77",
                "INSERT INTO TbLancamentoConsumoItem ( IdLancamentoConsumo, IdProduto, Quantidade ) SELECT "
                "MAX(IdLancamentoConsumo), 2, 1 FROM TbLancamentoConsumo" },
            [this] { return Produto(conexao, 2); }, "IdProduto", 2, "LancamentoConsumoItem",
            "SELECT ( SELECT COUNT(*) FROM TbProduto WHERE IdProduto = 2 ) + ( SELECT COUNT(*) FROM "
            "TbLancamentoConsumoItem WHERE IdProduto = 2 )" },
        { "canteen with cash registers",
            { "INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) VALUES ( 5, 2, 'Caixa anexo', "
              "1 )" },
            [this] {
                // Canteen 2 is used by cash register 5.
                return TabelasCantina(conexao, &TFrmTabelasCantina::TabSheetCantina,
                    [](TFrmTabelasCantina& j) -> TDataSet* { return j.DmCantina->dts; });
            },
            "IdCantina", 2, "Caixa",
            "SELECT ( SELECT COUNT(*) FROM TbCantina WHERE IdCantina = 2 ) + ( SELECT COUNT(*) FROM TbCaixa "
            "WHERE IdCantina = 2 )" },
        { "payment type used by cash postings",
            { "INSERT INTO TbCaixaTipoRecebimento ( CdTipoRecebimento, NomeTipoRecebimento, StAtivo ) "
              "VALUES ( 'PIX', 'Pix', 1 )",
                "INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) VALUES ( 6, 1, 'Caixa 1', 1 "
                ")",
                "INSERT INTO TbCaixaAbertura ( IdCaixa, IdUsuarioAbertura ) VALUES ( 6, 9 )",
                "INSERT INTO TbCaixaMovimentacao ( IdCaixaAbertura ) SELECT MAX(IdCaixaAbertura) FROM "
                "TbCaixaAbertura",
                "INSERT INTO TbCaixaLancamento ( IdCaixaMovimentacao, CdCaixaTipoLancamento, "
                "CdTipoRecebimento, Valor ) SELECT MAX(IdCaixaMovimentacao), 'CRE', 'PIX', 10 FROM "
                "TbCaixaMovimentacao" },
            [this] {
                // The "PIX" type is used by one cash posting, reached through an opening and a
                // movement of register 6.
                return TabelasCantina(conexao, &TFrmTabelasCantina::TabSheetCaixaTipoRecebimento,
                    [](TFrmTabelasCantina& j) -> TDataSet* { return j.DmCaixaTipoRecebimento->dts; });
            },
            "CdTipoRecebimento", QStringLiteral("PIX"), "CaixaLancamento",
            "SELECT ( SELECT COUNT(*) FROM TbCaixaTipoRecebimento WHERE CdTipoRecebimento = 'PIX' ) + "
            "( SELECT COUNT(*) FROM TbCaixaLancamento WHERE CdTipoRecebimento = 'PIX' )" },
    };
    // The script answers the delete confirmation; the guard keeps it in force for the whole loop.
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Rows from earlier cases stay in place; each case uses its own ids, so the counts do not
        // mix.
        mostrados.clear();
        for (const QString& sql : caso.uso)
            conexao.ExecutarSQL(sql);
        const QString restantes = QString::fromLatin1(caso.restantes);
        // A count of 2 means exactly the target row plus one row that uses it.
        ASSERT_EQ(Contar(restantes), 2);
        TJanelaAberta aberta = caso.abrir();
        aberta.Janela->show();
        // The form must be the active window for the F3 key press to reach it.
        QApplication::setActiveWindow(aberta.Janela.get());
        TDataSet* dados = aberta.Dados;
        const QString chave = QString::fromLatin1(caso.chave);
        ASSERT_TRUE(dados->Locate(chave, caso.valor));
        // The row count is kept so the test can check afterwards that the failed delete removed
        // nothing from the dataset.
        const int linhas = dados->RecordCount();

        // The yes answer is queued before F3, so the delete goes past the confirmation and reaches
        // the database.
        roteiro.ResponderPergunta(true);
        Tecla(aberta.Janela.get(), Qt::Key_F3);
        EXPECT_EQ(mostrados,
            QStringList { QStringLiteral("Não foi possível excluir o registro por existir informação "
                                         "dependente na tabela \"%1\".")
                              .arg(QLatin1String(caso.tabela)) });
        EXPECT_EQ(Contar(restantes), 2);
        EXPECT_FALSE(conexao.EmTransacao());
        // The window still shows the row, ready for the next action.
        EXPECT_EQ(dados->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(dados->RecordCount(), linhas);
        // Trimmed so that any padding in the stored key does not affect the comparison.
        EXPECT_EQ(dados->FieldByName(chave)->AsString().trimmed(), caso.valor.toString());
    }
}

// Runs each case on SQLite and on PostgreSQL, with NomeMotor naming each instance.
INSTANTIATE_TEST_SUITE_P(Motores, ExclusaoDependenteTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
