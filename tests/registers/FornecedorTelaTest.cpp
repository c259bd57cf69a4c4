#include "access/TDmControleAcesso2.h"
#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "registers/TDmFornecedor.h"
#include "registers/TFrmFornecedor.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/EsquemaTeste.h"
#include "support/DialogosRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FornecedorTelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        anterior = DmControleAcesso2;
        DmControleAcesso2 = &acesso;
        acesso.Operador.Permissoes = { { TFrmFornecedor::IdFuncionalidadeFornecedor, 2 } };
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override
    {
        DefinirTratadorErros(nullptr);
        DmControleAcesso2 = anterior;
    }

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

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TDmControleAcesso2* anterior = nullptr;
    QStringList erros;
};

} // namespace

TEST_F(FornecedorTelaTest, InserirGravarEApagarPorTeclas)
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

    Tecla(&janela, Qt::Key_F2);
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(janela.focusWidget(), janela.EditNomeFornecedor);

    Tecla(&janela, Qt::Key_F5);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0].trimmed(), QStringLiteral("O campo Nome do fornecedor não foi informado."));
    EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Quantidade(), 0);

    // Choosing "MS - Mato Grosso do Sul" stores MS, not the neighbouring MT.
    const int indiceMS = janela.ComboBoxEstado->findText(QStringLiteral("MS - Mato Grosso do Sul"));
    ASSERT_GE(indiceMS, 0);
    janela.ComboBoxEstado->setCurrentIndex(indiceMS);
    emit janela.ComboBoxEstado->activated(indiceMS);
    janela.EditNomeFornecedor->setFocus();
    QTest::keyClicks(janela.EditNomeFornecedor, QStringLiteral("Dist Alimentos"));
    Tecla(&janela, Qt::Key_F5);
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
    EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Quantidade(), 1);
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT NomeFornecedor FROM TbFornecedor")).toString(),
        QStringLiteral("Dist Alimentos"));
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT Estado FROM TbFornecedor")).toString(),
        QStringLiteral("MS"));
    // The saved row stays current and names the window.
    EXPECT_GT(dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger(), 0);
    EXPECT_EQ(dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString(),
        QStringLiteral("Dist Alimentos"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de fornecedor - Dist Alimentos"));
    EXPECT_EQ(janela.ComboBoxEstado->currentText(), QStringLiteral("MS - Mato Grosso do Sul"));

    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Quantidade(), 1);
    Tecla(&janela, Qt::Key_F3);
    EXPECT_EQ(Quantidade(), 0);
    EXPECT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_EQ(erros.size(), 1);
}

TEST_F(FornecedorTelaTest, FornecedorCarregadoMostraNomeEUF)
{
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbFornecedor ( IdFornecedor, NomeFornecedor, Estado ) "
                                       "VALUES ( 7, 'Casa do Pão', 'MS' )"));
    TFrmFornecedor janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    ASSERT_TRUE(janela.DmFornecedor->dts->IsEmpty());
    // What the search does with the row chosen.
    janela.DmFornecedor->FiltrarPorId(7);
    janela.DmFornecedor->dts->Open();
    ASSERT_FALSE(janela.DmFornecedor->dts->IsEmpty());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de fornecedor - Casa do Pão"));
    EXPECT_EQ(janela.ComboBoxEstado->currentText(), QStringLiteral("MS - Mato Grosso do Sul"));
}

TEST_F(FornecedorTelaTest, ListaDeUFGuardaASigla)
{
    const QStringList& siglas = TFrmFornecedor::SiglasUF();
    const QStringList& descricoes = TFrmFornecedor::DescricoesUF();
    ASSERT_EQ(siglas.size(), 27);
    ASSERT_EQ(descricoes.size(), 27);
    EXPECT_EQ(siglas.join(u','), QStringLiteral("AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MT,MS,PA,PB,PE,PI,PR,RJ,"
                                                "RN,RO,RR,RS,SC,SE,SP,TO"));
    for (int i = 0; i < siglas.size(); ++i)
        EXPECT_TRUE(descricoes[i].startsWith(siglas[i] + QStringLiteral(" - ")))
            << descricoes[i].toStdString();
}

TEST_F(FornecedorTelaTest, DireitosDaFuncionalidade)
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
        acesso.Operador.Permissoes = { { TFrmFornecedor::IdFuncionalidadeFornecedor, caso.TipoAcesso } };
        TFrmFornecedor janela(nullptr, &conexao);
        janela.PersistirPosicao = false;
        EXPECT_EQ(janela.PageControlCadastro->isTabVisible(0), caso.Pagina);
        EXPECT_EQ(janela.ToolbarFornecedor->actDataSetInsert->isVisible(), caso.Edicao);
    }
}
