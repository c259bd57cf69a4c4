/*
 * Drives the stock movement windows with keys, combo choices and toolbar actions against each
 * engine. The fixture signs in Ana, grants a right on product movement and collects handled errors
 * into `erros` instead of showing them. It also seeds the data of EstoqueTeste. The tests then
 * check which rows the window's datasets hold, what the confirmation dialog asked and what the
 * database stored. A second fixture deletes a supplier through its window, with the program's own
 * error handler and a modal runner that reads the error window.
 */
#include "access/TDmControleAcesso2.h"
#include "app/TFrmErro.h"
#include "app/TTratamentoErroModuloAtual.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "registers/TDmCantina.h"
#include "registers/TDmFornecedor.h"
#include "registers/TDmTipoAjusteEstoque.h"
#include "registers/TFrmFornecedor.h"
#include "registers/TSeletorLista.h"
#include "stock/EstoqueTeste.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "stock/TFrmProdutoMovimentacaoAjuste.h"
#include "stock/TFrmProdutoMovimentacaoEntrada.h"
#include "stock/TFrmProdutoMovimentacaoTransferencia.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// The stock movement windows driven as a storekeeper drives them, on both engines.

namespace {

using namespace EstoqueTeste;
using EscolaTeste::R;

class MovimentacaoEstoqueTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Movements are stamped with this user, and the canteen lists are limited to those linked
        // to it.
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        Direito(2);
        // Handled errors are stored as messages; most tests end by expecting the list to be empty.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        EstoqueTeste::Criar(conexao);
    }
    void TearDown() override
    {
        // The handler captures `this`, so it is cleared before the fixture is destroyed.
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }
    // Permissoes is replaced whole, so only this one functionality remains. The tests use 1 and 2
    // as the two levels.
    void Direito(int tipo) { acesso.Operador.Permissoes = { { Funcionalidade::MovimentarProduto, tipo } }; }
    template<typename T>
    std::unique_ptr<T> Abrir()
    {
        // Saving the position is turned off and the window is shown and made active, so keys sent
        // to it reach its actions.
        auto janela = std::make_unique<T>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        QApplication::setActiveWindow(janela.get());
        return janela;
    }
    // Returns an empty list for a closed dataset. Otherwise it walks every row and then returns to
    // the row that was current, so reading the list does not move the document or item the window
    // shows.
    static QList<int> Ids(TDataSet* dts, const char* campo)
    {
        QList<int> ids;
        if (!dts->Active())
            return ids;
        const TBookmark marcador = dts->GetBookmark();
        for (dts->First(); !dts->Eof(); dts->Next())
            ids << dts->FieldByName(QString::fromLatin1(campo))->AsInteger();
        if (dts->BookmarkValid(marcador))
            dts->GotoBookmark(marcador);
        return ids;
    }
    // setCurrentIndex alone does not emit activated, so the signal is sent here as a user's choice
    // would send it.
    static void Escolher(QComboBox* combo, int indice)
    {
        combo->setCurrentIndex(indice);
        emit combo->activated(indice);
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

} // namespace

TEST_P(MovimentacaoEstoqueTelaTest, ListaDaCantinaDoMesEAno)
{
    const int central
        = CriarDocumento(conexao, QStringLiteral("ENT"), Central, { { Suco, "1", "1" } }, Fornecedor);
    const int anexo
        = CriarDocumento(conexao, QStringLiteral("ENT"), Anexo, { { Suco, "1", "1" } }, Fornecedor);
    // This entry is moved to another month below; the adjustment created next must not appear in
    // the entry window at all.
    const int antigo
        = CriarDocumento(conexao, QStringLiteral("ENT"), Central, { { Agua, "1", "1" } }, Fornecedor);
    CriarDocumento(conexao, QStringLiteral("AJU"), Central, { { Agua, "1", nullptr, 1 } });
    const QDate hoje = QDate::currentDate();
    // Another month of this year: January, or February when today is in January.
    const int outroMes = hoje.month() == 1 ? 2 : 1;
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbProdutoMovimentacao SET Datahora = '%1' WHERE "
                                       "IdProdutoMovimentacao = %2")
                            .arg(QDate(hoje.year(), outroMes, 10).toString(QStringLiteral("dd/MM/yyyy")))
                            .arg(antigo));

    auto janela = Abrir<TFrmProdutoMovimentacaoEntrada>();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Entrada de produtos"));
    TDataSet* lista = janela->DmProdutoMovimentacao->dts;
    EXPECT_EQ(janela->LcbCantina->currentText(), QStringLiteral("Central"));
    // The month combo's index equals the month number, so index 0 is "every month".
    EXPECT_EQ(janela->CmbMes->currentIndex(), hoje.month());
    EXPECT_EQ(janela->SpnAno->value(), hoje.year());
    EXPECT_TRUE(janela->SpnAno->findChild<QLineEdit*>()->isReadOnly());

    const struct
    {
        const char* caso;
        std::function<void()> escolher;
        QList<int> ids;
    } casos[] = {
        { "first canteen, this month", [] {}, { central } },
        { "every month", [&] { Escolher(janela->CmbMes, 0); },
            outroMes < hoje.month() ? QList<int> { antigo, central } : QList<int> { central, antigo } },
        { "another canteen", [&] { Escolher(janela->LcbCantina, 1); }, { anexo } },
        { "back to this month", [&] { Escolher(janela->CmbMes, hoje.month()); }, { anexo } },
        { "last year", [&] { janela->SpnAno->stepDown(); }, {} },
        { "first canteen again, this year",
            [&] {
                // Back to this year, then back to Central: antigo stays out because it is in
                // another month, and the adjustment stays out because it is not an entry.
                janela->SpnAno->stepUp();
                Escolher(janela->LcbCantina, 0);
            },
            { central } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.escolher();
        EXPECT_EQ(Ids(lista, "IdProdutoMovimentacao"), caso.ids);
    }
    EXPECT_EQ(erros, QStringList());
}

TEST_P(MovimentacaoEstoqueTelaTest, DocumentoDigitadoEConcluido)
{
    auto janela = Abrir<TFrmProdutoMovimentacaoEntrada>();
    Escolher(janela->LcbCantina, 1);
    TDataSet* cabecalho = janela->DmProdutoMovimentacao->dts;
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);

    // F2 starts a new header that takes the chosen canteen (Anexo) and the entry type. The
    // conclude action is disabled while inserting.
    Tecla(janela.get(), Qt::Key_F2);
    ASSERT_EQ(cabecalho->State(), TDataSetState::dsInsert);
    EXPECT_EQ(cabecalho->FieldByName(QStringLiteral("IdCantina"))->AsInteger(), Anexo);
    EXPECT_EQ(cabecalho->FieldByName(QStringLiteral("TipoMovimentacao"))->AsString(), QStringLiteral("ENT"));
    EXPECT_FALSE(cabecalho->FieldByName(QStringLiteral("StMovimentacaoConcluida"))->AsBoolean());
    EXPECT_FALSE(janela->ToolbarProdutoMovimentacao->actCustom1->isEnabled());
    cabecalho->FieldByName(QStringLiteral("Comentario"))->SetAsString(QStringLiteral("Nota 123"));
    cabecalho->FieldByName(QStringLiteral("Entrada_IdFornecedor"))->SetAsInteger(Fornecedor);
    // F5 posts the header, and the row is read back with the joined names.
    Tecla(janela.get(), Qt::Key_F5);
    ASSERT_EQ(erros, QStringList());
    ASSERT_EQ(cabecalho->State(), TDataSetState::dsBrowse);
    const int id = cabecalho->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger();
    EXPECT_GT(id, 0);
    // Read back through the view: the names come with the row.
    EXPECT_EQ(cabecalho->FieldByName(QStringLiteral("Entrada_NomeFornecedor"))->AsString(),
        QStringLiteral("Distribuidora Sul"));
    EXPECT_EQ(cabecalho->FieldByName(QStringLiteral("Login"))->AsString(), QStringLiteral("ana"));
    EXPECT_TRUE(janela->ToolbarProdutoMovimentacao->actCustom1->isEnabled());

    // With the items tab shown, F2 and F5 act on the items dataset, whose new rows take the
    // header's id.
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetItens);
    TDataSet* itens = janela->DmProdutoMovimentacaoItem->dts;
    ASSERT_TRUE(itens->Active());
    for (const auto& [produto, quantidade] : { std::pair { Suco, "6" }, std::pair { Agua, "2.5" } }) {
        Tecla(janela.get(), Qt::Key_F2);
        ASSERT_EQ(itens->State(), TDataSetState::dsInsert);
        EXPECT_EQ(itens->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger(), id);
        itens->FieldByName(QStringLiteral("IdProduto"))->SetAsInteger(produto);
        itens->FieldByName(QStringLiteral("Quantidade"))->SetAsMoney(R(quantidade));
        itens->FieldByName(QStringLiteral("Entrada_Devolucao_ValorUnitario"))->SetAsMoney(R("2"));
        Tecla(janela.get(), Qt::Key_F5);
        ASSERT_EQ(erros, QStringList());
    }
    EXPECT_EQ(Ids(itens, "IdProduto").size(), 2);
    // The key reaches only the actions of the tab shown.
    Tecla(janela.get(), Qt::Key_F11);
    EXPECT_TRUE(roteiro.Chamadas().empty());
    janela->PageControlCadastro->setCurrentWidget(janela->TabSheetMovimentacao);

    // Stocks before concluding; answering No must leave them as they are.
    const QList<Money> antes = Estoques(conexao);
    const struct
    {
        const char* caso;
        bool sim;
        bool concluido;
        QList<Money> estoques;
    } casos[] = {
        { "No leaves it open", false, false, antes },
        { "Yes concludes it", true, true, Quantidades({ "10", "0", "20", "6", "0", "7.5" }) },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each F11 must add exactly one question to the script.
        const size_t perguntas = roteiro.Chamadas().size();
        roteiro.ResponderPergunta(caso.sim);
        Tecla(janela.get(), Qt::Key_F11);
        ASSERT_EQ(roteiro.Chamadas().size(), perguntas + 1);
        EXPECT_EQ(roteiro.Chamadas().back().Titulo, QStringLiteral("Mensagem de confirmação"));
        EXPECT_EQ(
            roteiro.Chamadas().back().Texto, QStringLiteral("Deseja realmente concluir a movimentação?"));
        EXPECT_EQ(Estoques(conexao), caso.estoques);
        EXPECT_EQ(Concluido(conexao, id), caso.concluido);
        // The list was read again and stays on the document.
        EXPECT_EQ(cabecalho->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger(), id);
        EXPECT_EQ(
            cabecalho->FieldByName(QStringLiteral("StMovimentacaoConcluida"))->AsBoolean(), caso.concluido);
        EXPECT_EQ(janela->ToolbarProdutoMovimentacao->actCustom1->isEnabled(), !caso.concluido);
    }
    // A concluded document no longer offers the conclusion, and the server refuses an edit.
    Tecla(janela.get(), Qt::Key_F11);
    EXPECT_EQ(roteiro.Pendentes(), 0);
    EXPECT_EQ(Estoques(conexao), casos[1].estoques);
    // F4 edits the concluded header; the post at F5 is refused and the error is collected, not
    // shown.
    Tecla(janela.get(), Qt::Key_F4);
    cabecalho->FieldByName(QStringLiteral("Comentario"))->SetAsString(QStringLiteral("outra"));
    Tecla(janela.get(), Qt::Key_F5);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(QStringLiteral("já foi concluída"))) << erros.first().toStdString();
    EXPECT_EQ(
        EscolaTeste::Contar(conexao, QStringLiteral("TbProdutoMovimentacao WHERE Comentario = 'outra'")), 0);
}

// With right 1 the conclude and insert actions are hidden; with right 2 they are shown.
TEST_P(MovimentacaoEstoqueTelaTest, ConcluirPedeDireitoDeEscrita)
{
    const struct
    {
        int tipo;
        bool concluir;
        bool inserir;
    } casos[] = { { 1, false, false }, { 2, true, true } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        Direito(caso.tipo);
        auto janela = Abrir<TFrmProdutoMovimentacaoAjuste>();
        EXPECT_EQ(janela->ToolbarProdutoMovimentacao->actCustom1->isVisible(), caso.concluir);
        EXPECT_EQ(janela->ToolbarProdutoMovimentacao->actDataSetInsert->isVisible(), caso.inserir);
        // Moving between documents needs no right.
        EXPECT_TRUE(janela->ToolbarProdutoMovimentacaoItem->actCustom1->isVisible());
        EXPECT_TRUE(janela->ToolbarProdutoMovimentacaoItem->actCustom2->isVisible());
    }
}

TEST_P(MovimentacaoEstoqueTelaTest, DestinosDaTransferencia)
{
    // Canteen 3 is inactive but linked to Ana; canteen 4 is active but not linked.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (3, 'Fechada', 0)"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (4, 'Quiosque', 1)"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 3)"));
    auto janela = Abrir<TFrmProdutoMovimentacaoTransferencia>();
    // The user's canteens, in use or not, as origins.
    EXPECT_EQ(Ids(janela->DmCantina->dts, "IdCantina"), (QList<int> { 1, 2, 3 }));
    const struct
    {
        int origem;
        QList<int> destinos;
    } casos[] = { { 0, { 2, 4 } }, { 1, { 1, 4 } }, { 2, { 1, 2, 4 } } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.origem);
        Escolher(janela->LcbCantina, caso.origem);
        EXPECT_EQ(Ids(janela->DmCantinaDestino->dts, "IdCantina"), caso.destinos);
    }
    EXPECT_EQ(erros, QStringList());
}

TEST_P(MovimentacaoEstoqueTelaTest, ItensSeguemOCabecalho)
{
    const int primeiro
        = CriarDocumento(conexao, QStringLiteral("AJU"), Central, { { Suco, "1", nullptr, 1 } });
    const int segundo = CriarDocumento(
        conexao, QStringLiteral("AJU"), Central, { { Agua, "-1", nullptr, 2 }, { Lanche, "2", nullptr, 2 } });
    // Both today, one after the other.
    for (const auto& [id, hora] : { std::pair { primeiro, "08:00" }, std::pair { segundo, "09:00" } })
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbProdutoMovimentacao SET Datahora = '%1 %2' WHERE "
                                           "IdProdutoMovimentacao = %3")
                                .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                                .arg(QLatin1String(hora))
                                .arg(id));
    auto janela = Abrir<TFrmProdutoMovimentacaoAjuste>();
    TDataSet* cabecalho = janela->DmProdutoMovimentacao->dts;
    ASSERT_TRUE(cabecalho->Locate(QStringLiteral("IdProdutoMovimentacao"), primeiro));
    // A double-click on the grid opens the items tab for the current document.
    emit janela->DBGridMovimentacao->doubleClicked(janela->DBGridMovimentacao->model()->index(0, 0));
    EXPECT_EQ(janela->PageControlCadastro->currentWidget(), janela->TabSheetItens);
    TDataSet* itens = janela->DmProdutoMovimentacaoItem->dts;
    // The adjustment types are listed for the item's lookup.
    EXPECT_EQ(Ids(janela->DmTipoAjusteEstoque->dts, "IdTipoAjusteEstoque"), (QList<int> { 2, 1 }));
    const struct
    {
        const char* caso;
        QAction* acao;
        int cabecalho;
        QList<int> produtos;
    } casos[] = {
        { "first document", nullptr, primeiro, { Suco } },
        { "next", janela->ToolbarProdutoMovimentacaoItem->actCustom2, segundo, { Lanche, Agua } },
        { "previous", janela->ToolbarProdutoMovimentacaoItem->actCustom1, primeiro, { Suco } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (caso.acao)
            caso.acao->trigger();
        EXPECT_EQ(
            cabecalho->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger(), caso.cabecalho);
        QList<int> produtos = Ids(itens, "IdProduto");
        // Sorted because the test does not fix the items' order: {Lanche, Agua} becomes {2, 3}.
        std::sort(produtos.begin(), produtos.end());
        EXPECT_EQ(produtos, caso.produtos);
    }
    // Back on the first document, the lookup shows the type of its only item, type 1.
    EXPECT_EQ(janela->LcbTipoAjuste->currentText(), QStringLiteral("Perda ou quebra"));
    EXPECT_EQ(erros, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Motores, MovimentacaoEstoqueTelaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

namespace {

/// Deleting a supplier through its window, with the program's own error handler.
class ExclusaoFornecedorTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        acesso.Operador.Permissoes = { { Funcionalidade::Fornecedores, 2 } };
        // Errors go through the program's handler, which opens the error window run by the modal
        // runner below.
        tratador.Instalar();
        // Only the error window is expected. Its text is recorded and its close button clicked,
        // and any other window fails the test and is rejected.
        DefinirExecutorModal([this](QDialog& janela) {
            auto* erro = qobject_cast<TFrmMensagemErro*>(&janela);
            EXPECT_NE(erro, nullptr) << "unexpected window " << janela.metaObject()->className();
            if (!erro)
                return int(QDialog::Rejected);
            mostrados << erro->MemoErro->toPlainText();
            erro->btnFecharJanela->click();
            return erro->result();
        });
        EstoqueTeste::Criar(conexao);
    }
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DmConexao = nullptr;
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    TTratamentoErroModuloAtual tratador;
    QStringList mostrados;
};

} // namespace

TEST_P(ExclusaoFornecedorTest, FornecedorDeUmaEntradaNaoEExcluido)
{
    const struct
    {
        const char* caso;
        bool concluir;
    } casos[] = { { "open entry", false }, { "concluded entry", true } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        mostrados.clear();
        // A new entry is created in each case, so the second case runs with two entries from this
        // supplier.
        const int id
            = CriarDocumento(conexao, QStringLiteral("ENT"), Central, { { Suco, "1", "1" } }, Fornecedor);
        if (caso.concluir)
            TDmProdutoMovimentacao(nullptr, &conexao).AtualizarEstoque(id);
        auto janela = std::make_unique<TFrmFornecedor>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->DmFornecedor->FiltrarPorId(Fornecedor);
        janela->DmFornecedor->dts->Open();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        roteiro.ResponderPergunta(true);
        // F3 deletes, and the scripted Yes confirms it; the delete then fails on the dependent
        // movement.
        Tecla(janela.get(), Qt::Key_F3);
        EXPECT_EQ(mostrados,
            QStringList { QStringLiteral("Não foi possível excluir o registro por existir "
                                         "informação dependente na tabela "
                                         "\"ProdutoMovimentacao\".") });
        EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbFornecedor")), 1);
        EXPECT_EQ(Concluido(conexao, id), caso.concluir);
        // The failed delete must leave no transaction open, and the window's dataset must still
        // show the supplier.
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(janela->DmFornecedor->dts->RecordCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ExclusaoFornecedorTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
