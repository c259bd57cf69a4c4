/*
 * Tests for the search windows over a SQLite pupil table: the quick search driven by a
 * T_DmModeloDatasetPesquisa module, the multiple-selection window that collects rows in memory,
 * and the generic check-list search built from a two-column SELECT. SetUp installs a modal
 * executor that counts each window, shows and activates it, runs the test's Roteiro and rejects
 * any window the script left open, so Pesquisar and Executar return when the script ends. Errors
 * are collected in Erros, and message boxes go to scripted dialogs. TDmAlunoTeste records every
 * filter text, so tests can count how often a search ran.
 */
#include "data/InterfacesPesquisa.h"
#include "data/TADODataSet.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "support/AtivacaoJanela.h"
#include "support/ConexaoTeste.h"
#include "support/DialogosRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFrmPesquisaGenerica.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/T_FrmModeloPesquisaMultipla.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Processes events in 10 ms waits until the condition holds or the time runs out, then checks once
// more, so a condition met in the last wait still counts.
template<typename Condicao>
bool Aguardar(Condicao condicao, int milissegundos = 3000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < milissegundos)
        QTest::qWait(10);
    return condicao();
}

/// A pupil register; records every text its quick search receives.
class TDmAlunoTeste : public T_DmModeloDatasetPesquisa, public IPesquisaRapida, public IPesquisaMultipla
{
    Q_OBJECT

public:
    TDmAlunoTeste(QObject* dono, T_DmModeloConexao* conexao, bool listarSemFiltro = false)
        : T_DmModeloDatasetPesquisa(dono, conexao), m_listarSemFiltro(listarSemFiltro)
    {
        dtsPesquisa->SetCommandText(QStringLiteral("SELECT IdAluno, NomeAluno FROM TbAluno\r\n"
                                                   "--FILTRO--\r\nORDER BY IdAluno"));
        dtsPesquisa->AddField(QStringLiteral("IdAluno"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeAluno"), TFieldType::ftString, 60);
        DataModuleCreate();
    }

    // m_listarSemFiltro reaches DefinirPesquisaRapida; when true, the window hides its text box,
    // ignores the caller's text and searches with an empty text.
    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdAluno")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeAluno")), QStringLiteral("aluno"),
            QStringLiteral("Alunos"), m_listarSemFiltro);
    }
    void FiltrarPesquisa(const QString& Texto) override
    {
        Filtros << Texto;
        DefinirFiltroPesquisa(QStringLiteral("WHERE NomeAluno LIKE ") + PadraoLike(Texto));
    }
    // The first result set is empty, so the multiple window lists nothing until a search runs.
    void PrepararPesquisaMultipla() override { DefinirFiltroPesquisa(QStringLiteral("WHERE 1 = 0")); }

    int IdAtual() const { return dtsPesquisa->FieldByName(QStringLiteral("IdAluno"))->Value().toInt(); }

    QStringList Filtros;

private:
    bool m_listarSemFiltro;
};

/// A search module without the multiple-selection contract.
class TDmSemMultipla : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    // Implements IPesquisaRapida but not IPesquisaMultipla, which T_FrmModeloPesquisaMultipla
    // rejects, naming the class.
    TDmSemMultipla(QObject* dono, T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(dono, conexao)
    {
        dtsPesquisa->SetCommandText(QStringLiteral("SELECT IdAluno, NomeAluno FROM TbAluno --FILTRO--"));
        dtsPesquisa->AddField(QStringLiteral("IdAluno"), TFieldType::ftInteger);
        dtsPesquisa->AddField(QStringLiteral("NomeAluno"), TFieldType::ftString, 60);
        DataModuleCreate();
    }
    void ConfigurarPesquisaRapida() override
    {
        DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdAluno")),
            dtsPesquisa->FieldByName(QStringLiteral("NomeAluno")), QStringLiteral("aluno"),
            QStringLiteral("Alunos"), false);
    }
    void FiltrarPesquisa(const QString&) override { DefinirFiltroPesquisa(QString()); }
};

/// Shows each modal window, lets the test drive it and returns its result.
class PesquisaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saves the variable so TearDown can put it back after the test points it at the temporary
        // directory.
        m_homeAnterior = qgetenv("KELVORA_HOME");
        qputenv("KELVORA_HOME", m_home.path().toUtf8()); // window positions go to a throw-away INI
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        banco->Executar(
            QStringLiteral("CREATE TABLE TbAluno (IdAluno INTEGER PRIMARY KEY, NomeAluno VARCHAR(60))"));
        // Five named pupils, with Ana at ids 1 and 5, plus 'Zeca 6' to 'Zeca 25': 25 rows in all,
        // of which 'ana' matches ids 1, 3 and 5.
        QStringList linhas = { QStringLiteral("(1, 'Ana')"), QStringLiteral("(2, 'Bruno')"),
            QStringLiteral("(3, 'Mariana')"), QStringLiteral("(4, 'Carlos')"), QStringLiteral("(5, 'Ana')") };
        for (int i = 6; i <= 25; ++i)
            linhas << QStringLiteral("(%1, 'Zeca %1')").arg(i);
        banco->Executar(QStringLiteral("INSERT INTO TbAluno VALUES ") + linhas.join(u','));
        banco->Executar(
            QStringLiteral("CREATE TABLE TbTurno (IdTurno INTEGER PRIMARY KEY, Nome VARCHAR(20))"));
        banco->Executar(
            QStringLiteral("INSERT INTO TbTurno VALUES (1, 'Manhã'), (2, 'Tarde'), (3, 'Noite')"));
        ConectarNoBancoTeste(conexao, *banco);

        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // The executor's return value is the dialog's result, so a script that accepts or rejects
        // decides what Pesquisar and Executar return.
        DefinirExecutorModal([this](QDialog& janela) {
            ++Execucoes;
            janela.show();
            janela.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
            if (Roteiro)
                Roteiro(janela);
            if (janela.isVisible()) {
                ADD_FAILURE() << "the window was left open";
                janela.reject();
            }
            return janela.result();
        });
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { Erros << MensagemDoErro(erro); });
    }

    void TearDown() override
    {
        // Undoes the global state SetUp changed, since the installed lambdas capture this fixture.
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
        T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(nullptr);
        qputenv("KELVORA_HOME", m_homeAnterior);
    }

    int ContarAlunos()
    {
        // Counts rows straight from the database, which shows whether the multiple window wrote
        // anything.
        TADODataSet contagem(nullptr, &conexao);
        contagem.SetCommandText(QStringLiteral("SELECT COUNT(*) FROM TbAluno"));
        contagem.Open();
        return contagem.Fields(0)->Value().toInt();
    }

    QTemporaryDir m_home;
    QByteArray m_homeAnterior;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    std::function<void(QDialog&)> Roteiro;
    int Execucoes = 0;
    QStringList Erros;
};

} // namespace

TEST_F(PesquisaTest, PesquisaRapidaSegueADigitacaoEEnterEscolhe)
{
    TDmAlunoTeste dm(nullptr, &conexao);
    Roteiro = [&](QDialog& d) {
        auto& janela = dynamic_cast<T_FrmModeloPesquisa&>(d);
        EXPECT_EQ(janela.windowTitle(), "Alunos");
        EXPECT_EQ(janela.lblPesquisa->text(), "Informe aluno (F9)");
        EXPECT_EQ(janela.TimerPesquisa->interval(), 500);
        // Activation searched once; an empty box lists everything.
        ASSERT_EQ(dm.Filtros, QStringList { "%" });
        EXPECT_EQ(dm.dtsPesquisa->RecordCount(), 25);
        EXPECT_TRUE(janela.edtPesquisa->hasFocus());

        QElapsedTimer relogio;
        relogio.start();
        // The search waits for TimerPesquisa, so it runs once for all three letters and comes at
        // least about 450 ms after typing began.
        QTest::keyClicks(janela.edtPesquisa, QStringLiteral("ana"));
        EXPECT_TRUE(janela.TimerPesquisa->isActive());
        EXPECT_EQ(dm.Filtros.size(), 1) << "no search while typing";
        ASSERT_TRUE(Aguardar([&] { return dm.Filtros.size() == 2; }));
        EXPECT_GE(relogio.elapsed(), 450);
        EXPECT_EQ(dm.Filtros.last(), "ana");
        EXPECT_EQ(dm.dtsPesquisa->RecordCount(), 3); // Ana, Mariana, Ana
        EXPECT_FALSE(janela.TimerPesquisa->isActive());

        // Blanks around the text are not searched for.
        janela.edtPesquisa->setText(QStringLiteral("  mar  "));
        ASSERT_TRUE(Aguardar([&] { return dm.Filtros.last() == "mar"; }));
        EXPECT_EQ(dm.dtsPesquisa->RecordCount(), 1);
        janela.edtPesquisa->setText(QStringLiteral("ana"));
        ASSERT_TRUE(Aguardar([&] { return dm.Filtros.last() == "ana"; }));

        // Down moves from Ana (1) to Mariana (3), the second of the three rows.
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Down);
        EXPECT_EQ(dm.IdAtual(), 3);
        EXPECT_EQ(janela.grdPesquisa->currentIndex().row(), 1) << "the grid follows the dataset";
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
    };
    EXPECT_EQ(dm.Pesquisar(QString()), QDialog::Accepted);
    EXPECT_EQ(Execucoes, 1);
    EXPECT_EQ(dm.IdAtual(), 3) << "the chosen row stays current";
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join(u'\n').toStdString();
}

TEST_F(PesquisaTest, PesquisaRapidaTeclasListaVaziaEEsc)
{
    TDmAlunoTeste dm(nullptr, &conexao);
    Roteiro = [&](QDialog& d) {
        auto& janela = dynamic_cast<T_FrmModeloPesquisa&>(d);
        EXPECT_EQ(janela.edtPesquisa->text(), "ninguém");
        EXPECT_EQ(dm.Filtros, QStringList { "ninguém" }) << "the caller's text is searched at once";
        ASSERT_TRUE(dm.dtsPesquisa->IsEmpty());
        // With an empty result, neither the select button nor Enter closes the window.
        janela.BtnSelecionar->click();
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
        EXPECT_TRUE(janela.isVisible()) << "nothing to choose";
        EXPECT_EQ(dm.Filtros.size(), 2) << "Enter with nothing to choose searches again at once";

        janela.edtPesquisa->clear();
        ASSERT_TRUE(Aguardar([&] { return dm.Filtros.size() == 3; }));
        EXPECT_EQ(dm.Filtros.last(), "%");
        ASSERT_EQ(dm.dtsPesquisa->RecordCount(), 25);

        // From the first of 25 rows, PageDown moves 10 rows and stops at the last: 1 to 11 to 21
        // to 25, then Up to 24, PageUp to 14 and Down to 15.
        const struct
        {
            Qt::Key tecla;
            int id;
        } casos[] = { { Qt::Key_PageDown, 11 }, { Qt::Key_PageDown, 21 }, { Qt::Key_PageDown, 25 },
            { Qt::Key_Up, 24 }, { Qt::Key_PageUp, 14 }, { Qt::Key_Down, 15 } };
        for (const auto& caso : casos) {
            QTest::keyClick(janela.edtPesquisa, caso.tecla);
            EXPECT_EQ(dm.IdAtual(), caso.id) << caso.tecla;
        }
        EXPECT_TRUE(janela.edtPesquisa->text().isEmpty()) << "the moving keys never reach the box";
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Escape);
    };
    EXPECT_EQ(dm.Pesquisar(QStringLiteral("ninguém")), QDialog::Rejected);
    EXPECT_EQ(dm.IdAtual(), 15) << "Esc leaves the list as it was";
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join(u'\n').toStdString();
}

TEST_F(PesquisaTest, ListarSemFiltroEscondeOTextoEListaTudo)
{
    TDmAlunoTeste dm(nullptr, &conexao, true);
    Roteiro = [&](QDialog& d) {
        auto& janela = dynamic_cast<T_FrmModeloPesquisa&>(d);
        EXPECT_FALSE(janela.edtPesquisa->isVisible());
        EXPECT_TRUE(janela.edtPesquisa->text().isEmpty()) << "the caller's text is ignored";
        EXPECT_GE(janela.grdPesquisa->height(), 257);
        EXPECT_TRUE(janela.grdPesquisa->hasFocus());
        EXPECT_EQ(dm.Filtros, QStringList { "" });
        EXPECT_EQ(dm.dtsPesquisa->RecordCount(), 25);
        QTest::keyClick(janela.grdPesquisa, Qt::Key_Down);
        EXPECT_EQ(dm.IdAtual(), 2);
        // Row 3, column 1 is Carlos, id 4.
        const QRect celula = janela.grdPesquisa->visualRect(janela.grdPesquisa->model()->index(3, 1));
        QTest::mouseClick(janela.grdPesquisa->viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_TRUE(janela.isVisible()) << "a single click only moves the cursor";
        // The signal stands in for the double click: a real one would close the window between
        // the click and its release, leaving the test input's button state pressed.
        emit janela.grdPesquisa->doubleClicked(janela.grdPesquisa->indexAt(celula.center()));
    };
    EXPECT_EQ(dm.Pesquisar(QStringLiteral("Bruno")), QDialog::Accepted);
    EXPECT_EQ(dm.IdAtual(), 4) << "the double-clicked row is chosen";
}

TEST_F(PesquisaTest, PesquisaRapidaPesquisaUmaVezPorAbertura)
{
    TDmAlunoTeste dm(nullptr, &conexao);
    Roteiro = [&](QDialog& d) {
        auto& janela = dynamic_cast<T_FrmModeloPesquisa&>(d);
        // Three Downs from the first row reach id 4.
        ASSERT_EQ(dm.Filtros.size(), 1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(janela.edtPesquisa, Qt::Key_Down);
        ASSERT_EQ(dm.IdAtual(), 4);
        VoltarDeOutraJanela(janela);
        EXPECT_EQ(dm.Filtros.size(), 1) << "coming back does not search again";
        EXPECT_EQ(dm.IdAtual(), 4) << "the chosen row is kept";
        EXPECT_EQ(janela.grdPesquisa->currentIndex().row(), 3);
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
    };
    EXPECT_EQ(dm.Pesquisar(QString()), QDialog::Accepted);
    EXPECT_EQ(dm.IdAtual(), 4);
    EXPECT_TRUE(Erros.isEmpty()) << Erros.join(u'\n').toStdString();

    // A search that fails shows its error once: closing the error box activates the window
    // again, which must not search (and fail) once more.
    dm.dtsPesquisa->Close();
    banco->Executar(QStringLiteral("DROP TABLE TbAluno"));
    Roteiro = [&](QDialog& janela) {
        ASSERT_EQ(Erros.size(), 1);
        for (int i = 0; i < 3; ++i)
            VoltarDeOutraJanela(janela);
        EXPECT_EQ(Erros.size(), 1) << Erros.join(u'\n').toStdString();
        EXPECT_TRUE(janela.isVisible()) << "the window stays open";
        QTest::keyClick(janela.focusWidget() ? janela.focusWidget() : &janela, Qt::Key_Escape);
    };
    EXPECT_EQ(dm.Pesquisar(QString()), QDialog::Rejected);
    // One search for the first opening and one, failed, for the second.
    EXPECT_EQ(dm.Filtros.size(), 2) << "one search per opening";
    EXPECT_EQ(Erros.size(), 1);
}

TEST_F(PesquisaTest, PesquisaMultiplaColetaEmMemoriaERespondeAsChaves)
{
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    // Expects one message, the 'Informe aluno.' warning that Enter gives with an empty box.
    dialogos.EsperarMensagem();
    T_FrmModeloPesquisaMultipla janela;
    Roteiro = [&](QDialog&) {
        TDataSet* resultados = janela.ModuloPesquisa()->dtsPesquisa;
        TDataSet* selecao = janela.ModuloSelecionado()->dtsPesquisa;
        EXPECT_EQ(janela.windowTitle(), "Alunos");
        EXPECT_EQ(janela.lblPesquisa->text(), "Informe aluno (F9)");
        EXPECT_TRUE(resultados->IsEmpty());
        EXPECT_TRUE(selecao->IsEmpty());

        QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
        ASSERT_EQ(dialogos.Chamadas().size(), 1u);
        EXPECT_EQ(dialogos.Chamadas()[0].Texto, "Informe aluno.");
        janela.Button1->click();
        EXPECT_EQ(Erros, QStringList { "Não há nenhum registro selecionado." });
        EXPECT_TRUE(janela.Resultado().isEmpty());

        QTest::keyClicks(janela.edtPesquisa, QStringLiteral("ana"));
        QTest::keyClick(janela.edtPesquisa, Qt::Key_Return);
        ASSERT_EQ(resultados->RecordCount(), 3);
        janela.btnAdicionar->click(); // Ana (1)
        EXPECT_EQ(selecao->RecordCount(), 1);
        // Adding moves the results to the next row, and collected rows are drawn in italic.
        EXPECT_EQ(resultados->RecNo(), 2) << "the results move on";
        const auto italico = [&](int linha) {
            return janela.grdPesquisa->model()->index(linha, 0).data(Qt::FontRole).value<QFont>().italic();
        };
        EXPECT_TRUE(italico(0));
        EXPECT_FALSE(italico(1));
        resultados->First();
        // Adding row 1 again collects nothing but still moves on to row 2.
        janela.btnAdicionar->click();
        EXPECT_EQ(selecao->RecordCount(), 1) << "a row is collected once";
        EXPECT_EQ(resultados->RecNo(), 2);
        janela.btnAdicionar->click(); // Mariana (3)
        janela.btnAdicionar->click(); // Ana (5)
        EXPECT_EQ(selecao->RecordCount(), 3);

        janela.edtPesquisa->setText(QStringLiteral("bru"));
        janela.BtnPesquisar->click();
        janela.btnAdicionar->click(); // Bruno (2)
        // The selection now holds Ana (1), Mariana (3), Ana (5) and Bruno (2); RecNo 2 is Mariana,
        // so three rows remain.
        selecao->SetRecNo(2);
        janela.btnRemover->click(); // Mariana leaves
        EXPECT_EQ(selecao->RecordCount(), 3);
        janela.Button1->click();
    };
    EXPECT_EQ(janela.Executar([this](QObject* dono) { return new TDmAlunoTeste(dono, &conexao); }),
        QDialog::Accepted);
    // Both Anas count once, with the later key, in the place of the first.
    EXPECT_EQ(janela.Resultado(), "5,2");
    EXPECT_EQ(ContarAlunos(), 25) << "the selection is never written";
}

TEST_F(PesquisaTest, PesquisaMultiplaExigeAInterfaceEPorTipo)
{
    T_FrmModeloPesquisaMultipla janela;
    try {
        janela.Executar([this](QObject* dono) { return new TDmSemMultipla(dono, &conexao); });
        ADD_FAILURE() << "no error";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), "A classe TDmSemMultipla não herda a interface IPesquisaMultipla.");
    }
    EXPECT_EQ(Execucoes, 0);

    // A type with no registration returns an empty string and shows no window.
    EXPECT_TRUE(PesquisaMultipla(QStringLiteral("FORNECEDOR")).isEmpty());
    EXPECT_EQ(Execucoes, 0);
    RegistrarPesquisaMultipla(
        QStringLiteral("CLIENTE"), [this](QObject* dono) { return new TDmAlunoTeste(dono, &conexao); });
    Roteiro = [](QDialog& d) {
        auto& multipla = dynamic_cast<T_FrmModeloPesquisaMultipla&>(d);
        multipla.edtPesquisa->setText(QStringLiteral("Carlos"));
        multipla.BtnPesquisar->click();
        multipla.btnAdicionar->click();
        multipla.Button1->click();
    };
    EXPECT_EQ(PesquisaMultipla(QStringLiteral("CLIENTE")), "4");
    // Replaces the CLIENTE factory, which captures this fixture, with null before the fixture is
    // destroyed.
    RegistrarPesquisaMultipla(QStringLiteral("CLIENTE"), nullptr);
}

TEST_F(PesquisaTest, PesquisaGenericaMontaARespostaDasLinhasMarcadas)
{
    // MontarResposta puts the checked keys in row order inside '( … )', then ' ### ' and the names
    // joined by commas with 'e' before the last. Text keys are quoted with inner quotes doubled, a
    // comma inside a name stays as it is, and no checked row gives an empty string.
    const struct
    {
        const char* sql;
        QList<int> marcadas;
        const char* resposta;
    } casos[] = {
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", { 0, 2 }, "( 1, 3 ) ### Manhã e Noite" },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", { 0, 1, 2 },
            "( 1, 2, 3 ) ### Manhã, Tarde e Noite" },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", { 1 }, "( 2 ) ### Tarde" },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", {}, "" },
        { "SELECT 'A', 'Sala'", { 0 }, "( 'A' ) ### Sala" },
        { "SELECT 'D''Ávila', 'Casa, grande' UNION ALL SELECT 'B', 'Pátio'", { 0, 1 },
            "( 'D''Ávila', 'B' ) ### Casa, grande e Pátio" },
    };
    for (const auto& caso : casos) {
        TFrmPesquisaGenerica janela(nullptr, &conexao);
        janela.InstrucaoSQL = QString::fromUtf8(caso.sql);
        janela.Carregar();
        for (int linha : caso.marcadas)
            janela.CheckListBox->item(linha)->setCheckState(Qt::Checked);
        EXPECT_EQ(janela.MontarResposta(), QString::fromUtf8(caso.resposta)) << caso.sql;
    }
}

TEST_F(PesquisaTest, PesquisaGenericaPreMarcaDaSelecaoAnterior)
{
    // The cases require previous keys to be matched in row order: '( 3, 1 )' checks only id 3
    // because 1 comes before it, and '( 9, 1 )' checks nothing once 9 is not found.
    const struct
    {
        const char* sql;
        const char* anterior;
        QList<int> marcadas;
    } casos[] = {
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", "( 1, 3 )", { 0, 2 } },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", "( 3, 1 )", { 2 } },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", "( 9, 1 )", {} },
        { "SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno", "", {} },
        { "SELECT 'A', 'Sala' UNION ALL SELECT 'B', 'Pátio'", "( 'B' )", { 1 } },
    };
    for (const auto& caso : casos) {
        TFrmPesquisaGenerica janela(nullptr, &conexao);
        janela.InstrucaoSQL = QString::fromUtf8(caso.sql);
        janela.SelecaoAnterior = QString::fromUtf8(caso.anterior);
        janela.Carregar();
        QList<int> marcadas;
        for (int i = 0; i < janela.CheckListBox->count(); ++i)
            if (janela.CheckListBox->item(i)->checkState() == Qt::Checked)
                marcadas << i;
        EXPECT_EQ(marcadas, caso.marcadas) << caso.anterior;
    }
}

TEST_F(PesquisaTest, PesquisaGenericaTeclasBotoesEInstrucaoInvalida)
{
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    // Answers the warning with its first button.
    dialogos.ResponderBotao(0);
    TFrmPesquisaGenerica janela(nullptr, &conexao);
    janela.InstrucaoSQL = QStringLiteral("SELECT IdTurno, Nome FROM TbTurno ORDER BY IdTurno");
    Roteiro = [&](QDialog&) {
        EXPECT_EQ(janela.windowTitle(), "Pesquisa");
        ASSERT_EQ(janela.CheckListBox->count(), 3);
        EXPECT_EQ(janela.CheckListBox->item(1)->text(), "Tarde");
        // Return with nothing checked warns and keeps the window open.
        QTest::keyClick(janela.CheckListBox, Qt::Key_Return);
        ASSERT_EQ(dialogos.Chamadas().size(), 1u);
        EXPECT_EQ(dialogos.Chamadas()[0].Titulo, "ATENÇÃO");
        EXPECT_EQ(dialogos.Chamadas()[0].Texto, "Selecione ao menos um item.");
        EXPECT_EQ(dialogos.Chamadas()[0].Icone, TTipoMensagem::Aviso);
        EXPECT_TRUE(janela.isVisible());

        // SpeedButton2 checks every item and SpeedButton1 unchecks them all, so only the row that
        // Space toggles is in the answer.
        janela.SpeedButton2->click();
        EXPECT_EQ(janela.MontarResposta(), "( 1, 2, 3 ) ### Manhã, Tarde e Noite");
        janela.SpeedButton1->click();
        janela.CheckListBox->setCurrentRow(1);
        QTest::keyClick(janela.CheckListBox, Qt::Key_Space);
        EXPECT_EQ(janela.CheckListBox->item(1)->checkState(), Qt::Checked);
        QTest::keyClick(janela.CheckListBox, Qt::Key_Enter);
    };
    EXPECT_EQ(janela.Executar(), QDialog::Accepted);
    EXPECT_EQ(janela.TextoSelecionado, "( 2 ) ### Tarde");

    Roteiro = [&](QDialog&) {
        QTest::keyClick(janela.CheckListBox, Qt::Key_Escape);
    };
    EXPECT_EQ(janela.Executar(), QDialog::Rejected);
    EXPECT_EQ(Execucoes, 2);

    // A one-column SELECT and a query on a missing table both make Executar throw EKelvora before
    // any window is shown, with the cause kept after the prefix.
    const struct
    {
        const char* sql;
        const char* inicio;
    } invalidas[] = {
        { "SELECT IdTurno FROM TbTurno",
            "Erro na instrução SQL: \nNão é possível criar lista com mais de dois campo definido no "
            "select." },
        { "SELECT x FROM TbInexistente", "Erro na instrução SQL: \n" },
    };
    for (const auto& caso : invalidas) {
        TFrmPesquisaGenerica outra(nullptr, &conexao);
        outra.InstrucaoSQL = QString::fromUtf8(caso.sql);
        try {
            outra.Executar();
            ADD_FAILURE() << "no error: " << caso.sql;
        } catch (const EKelvora& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8(caso.inicio)))
                << e.Mensagem().toStdString();
            EXPECT_GT(e.Mensagem().trimmed().size(), 30) << "the cause is kept";
        }
    }
    EXPECT_EQ(Execucoes, 2) << "an invalid statement shows nothing";
}

#include "PesquisaTest.moc"
