/*
 * Drives the relationship window, here showing the groups of an operator through a TDmUsuarioGrupo
 * filtered by user. Groups not yet related appear as candidates in a list, and related ones as
 * participants in a grid. The fixture seeds users ana (1) and bia (2), groups Caixa, Supervisores
 * and Cozinha, and ana in Supervisores. MostrarGruposDoOperador gives the window a freshly created
 * module and shows it modally. The script executor then calls the test's `roteiro` while the
 * window is up, and the script clicks with QTest, presses function keys and reads both lists.
 * Errors are collected through the handler, and a QPointer to the module shows whether the window
 * deleted it.
 */
#include "access/TDmControleAcesso2.h"
#include "access/TDmUsuarioGrupo.h"
#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The functionality id given to the window when a test sets rights explicitly.
constexpr int FuncionalidadeRelacionamento = 1;

class RelacionamentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        for (const char* sql :
            { "INSERT INTO TbUsuario ( IdUsuario, Login, Senha, NomeUsuario, TempoProtecaoTela, StAtivo ) "
              "VALUES ( 1, 'ana', 'x', 'Ana', 5, 1 ), ( 2, 'bia', 'x', 'Bia', 5, 1 )",
                "INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 1, 'Caixa' ), ( 2, 'Supervisores' ), "
                "( 3, 'Cozinha' )",
                "INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 1, 2 )" })
            conexao.ExecutarSQL(QString::fromUtf8(sql));

        DmControleAcesso2 = &acesso;
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Every modal window is taken to be the relationship window; when no `roteiro` is set, the
        // window is left alone.
        janelas.Roteiro = [this](QDialog& janela) {
            if (roteiro)
                roteiro(static_cast<T_FrmModeloCadastroRelacionamento&>(janela));
        };
    }
    void TearDown() override { DefinirTratadorErros(nullptr); }

    /// Shows the groups of an operator; `roteiro` drives the window while it is up.
    void MostrarGruposDoOperador(int IdUsuario, int IdFuncionalidade)
    {
        // The module has no parent, and the window is handed it. The QPointer below turns null
        // once the module is deleted, which the first test uses to see that the window freed it.
        auto* modulo = new TDmUsuarioGrupo(nullptr, &conexao);
        modulo->FiltrarPorUsuario(IdUsuario);
        moduloVivo = modulo;
        T_FrmModeloCadastroRelacionamento janela;
        janela.PersistirPosicao = false;
        // The window runs through the script executor, so `roteiro` runs inside this call and the
        // window is destroyed on return.
        janela.MostrarRelacionamento(QStringLiteral("Grupos do operador Ana"), modulo, IdFuncionalidade,
            QStringLiteral("IdGrupo"), QStringLiteral("IdGrupo"), QStringLiteral("IdGrupo"),
            QStringLiteral("FlagParticipante"), QStringLiteral("NomeGrupo"));
    }

    // Counts rows straight from the database, so it shows what was actually written, not what the
    // window lists.
    int Membros(int IdUsuario)
    {
        return conexao
            .ObterValor(
                QStringLiteral("SELECT COUNT(*) FROM TbUsuarioGrupo WHERE IdUsuario = %1").arg(IdUsuario))
            .toInt();
    }
    static QStringList Candidatos(const T_FrmModeloCadastroRelacionamento& janela)
    {
        QStringList textos;
        for (int i = 0; i < janela.ListBoxNaoParticipante->count(); ++i)
            textos << janela.ListBoxNaoParticipante->item(i)->text();
        return textos;
    }
    static QStringList Participantes(const T_FrmModeloCadastroRelacionamento& janela)
    {
        QStringList textos;
        // The grid has a single column, so column 0 holds the participant's name.
        const QAbstractItemModel* modelo = janela.DBGridParticipantes->model();
        for (int i = 0; i < modelo->rowCount(); ++i)
            textos << modelo->index(i, 0).data().toString();
        return textos;
    }
    static void Tecla(QWidget* janela, Qt::Key tecla)
    {
        // The key goes to the focused widget, as a real keypress would; the window itself is the
        // fallback when nothing has focus.
        QWidget* foco = janela->focusWidget();
        QTest::keyClick(foco ? foco : janela, tecla);
    }
    static void ClicarCandidato(T_FrmModeloCadastroRelacionamento& janela, const QString& texto, bool duplo)
    {
        // Exactly one item must match. A failed ASSERT here only leaves this helper, and the test
        // goes on recording the failure.
        const QList<QListWidgetItem*> itens
            = janela.ListBoxNaoParticipante->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << texto.toStdString();
        QListWidget* lista = janela.ListBoxNaoParticipante;
        // Mouse events are sent to the viewport, at the centre of the item's rectangle, because
        // the viewport is the widget that receives clicks on the items.
        const QPoint ponto = lista->visualItemRect(itens[0]).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
        if (duplo) {
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, ponto);
            // QTest leaves the button down after a double-click; function keys ignore
            // presses made with a mouse button held.
            if (QApplication::mouseButtons() != Qt::NoButton)
                QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, ponto);
        }
    }
    static void ClicarParticipante(T_FrmModeloCadastroRelacionamento& janela, const QString& texto)
    {
        // The grid row is found by its text, and the click lands at the centre of that row's first
        // cell.
        const int linha = Participantes(janela).indexOf(texto);
        ASSERT_GE(linha, 0) << texto.toStdString();
        QTableView* grade = janela.DBGridParticipantes;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
            grade->visualRect(grade->model()->index(linha, 0)).center());
    }

    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro janelas;
    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
    std::function<void(T_FrmModeloCadastroRelacionamento&)> roteiro;
    QPointer<TDmUsuarioGrupo> moduloVivo;
};

} // namespace

TEST_F(RelacionamentoTest, AdicionarCancelarGravarERemover)
{
    // While the guard lives, confirmation questions are answered by `dialogos`, which also records
    // each call.
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda(dialogos);
    bool executou = false;
    roteiro = [&](T_FrmModeloCadastroRelacionamento& janela) {
        executou = true;
        TDataSet* dts = janela.Modulo()->dts;
        T_FrmModeloCadastroToolbar* toolbar = janela.ToolbarRelacionamento;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Grupos do operador Ana"));
        EXPECT_EQ(Candidatos(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Cozinha") }));
        EXPECT_EQ(Participantes(janela), QStringList { QStringLiteral("Supervisores") });
        EXPECT_EQ(janela.DBGridParticipantes->model()->columnCount(), 1);
        EXPECT_TRUE(janela.btnAdicionar->isVisible());
        EXPECT_TRUE(janela.btnRemover->isVisible());
        EXPECT_FALSE(toolbar->actDataSetInsert->isVisible());
        EXPECT_FALSE(toolbar->actDataSetDelete->isVisible());
        EXPECT_FALSE(janela.GroupBoxPropriedades->isEnabled());
        // The window opens with focus on the candidate list, so F-keys sent by Tecla reach it.
        EXPECT_EQ(janela.focusWidget(), janela.ListBoxNaoParticipante);

        // The candidate moves to the grid at once; F6 puts it back and nothing is written.
        ClicarCandidato(janela, QStringLiteral("Cozinha"), false);
        // Adding moves the candidate to the grid at once and puts the dataset in insert. Both
        // arrows are disabled until the row is posted or cancelled.
        janela.btnAdicionar->click();
        EXPECT_EQ(Candidatos(janela), QStringList { QStringLiteral("Caixa") });
        EXPECT_EQ(Participantes(janela).size(), 2);
        EXPECT_TRUE(Participantes(janela).contains(QStringLiteral("Cozinha")));
        EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
        EXPECT_FALSE(janela.btnAdicionar->isEnabled());
        EXPECT_FALSE(janela.btnRemover->isEnabled());
        EXPECT_TRUE(janela.GroupBoxPropriedades->isEnabled());
        Tecla(&janela, Qt::Key_F6);
        EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Candidatos(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Cozinha") }));
        EXPECT_EQ(Participantes(janela), QStringList { QStringLiteral("Supervisores") });
        EXPECT_TRUE(janela.btnAdicionar->isEnabled());
        EXPECT_FALSE(janela.GroupBoxPropriedades->isEnabled());
        // Cancelling wrote nothing: ana still has only the Supervisores row.
        EXPECT_EQ(Membros(1), 1);

        // A double-click relates too; F5 writes the row for the filtered operator.
        ClicarCandidato(janela, QStringLiteral("Caixa"), true);
        EXPECT_EQ(dts->State(), TDataSetState::dsInsert);
        // F5 posts the row, with IdUsuario 1 taken from the module's filter.
        Tecla(&janela, Qt::Key_F5);
        EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(conexao
                      .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbUsuarioGrupo "
                                                 "WHERE IdUsuario = 1 AND IdGrupo = 1"))
                      .toInt(),
            1);
        EXPECT_EQ(Candidatos(janela), QStringList { QStringLiteral("Cozinha") });
        EXPECT_EQ(
            Participantes(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Supervisores") }));

        // Removing asks first: No keeps the row, Yes removes it and the group is a candidate again.
        ClicarParticipante(janela, QStringLiteral("Caixa"));
        // The first answer is No: the row stays, two in the database. The second is Yes: back to
        // one, and Caixa is a candidate again.
        dialogos.ResponderPergunta(false);
        janela.btnRemover->click();
        EXPECT_EQ(Membros(1), 2);
        EXPECT_EQ(
            Participantes(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Supervisores") }));
        ClicarParticipante(janela, QStringLiteral("Caixa"));
        dialogos.ResponderPergunta(true);
        janela.btnRemover->click();
        EXPECT_EQ(Membros(1), 1);
        EXPECT_EQ(Candidatos(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Cozinha") }));
        EXPECT_EQ(Participantes(janela), QStringList { QStringLiteral("Supervisores") });
        // Each removal asked exactly once, so the two calls match the two clicks.
        ASSERT_EQ(dialogos.Chamadas().size(), 2u);
        for (const auto& chamada : dialogos.Chamadas()) {
            EXPECT_EQ(chamada.Titulo, QStringLiteral("Mensagem de confirmação"));
            EXPECT_EQ(chamada.Texto, QStringLiteral("Confirma a exclusão?"));
        }

        // F4 edits the current participant; the properties box follows.
        Tecla(&janela, Qt::Key_F4);
        EXPECT_EQ(dts->State(), TDataSetState::dsEdit);
        EXPECT_TRUE(janela.GroupBoxPropriedades->isEnabled());
        Tecla(&janela, Qt::Key_F6);
        EXPECT_EQ(dts->State(), TDataSetState::dsBrowse);
        janela.reject();
    };
    // With the always-permitted functionality every control is available.
    MostrarGruposDoOperador(1, FuncionalidadeEspecial::SemprePermitida);
    EXPECT_TRUE(executou);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // The window freed the module it was given.
    EXPECT_TRUE(moduloVivo.isNull());
}

// bia (2) has no groups, so all three are candidates. F4 with nothing to edit leaves the dataset
// in browse and reports the message below instead.
TEST_F(RelacionamentoTest, AlterarSemParticipanteAvisa)
{
    roteiro = [&](T_FrmModeloCadastroRelacionamento& janela) {
        EXPECT_EQ(Candidatos(janela).size(), 3);
        EXPECT_TRUE(Participantes(janela).isEmpty());
        Tecla(&janela, Qt::Key_F4);
        EXPECT_EQ(janela.Modulo()->dts->State(), TDataSetState::dsBrowse);
        janela.reject();
    };
    MostrarGruposDoOperador(2, FuncionalidadeEspecial::SemprePermitida);
    EXPECT_EQ(erros,
        QStringList {
            QStringLiteral("É preciso incluir um participante antes de alterar suas propriedades.") });
}

// Reading right versus writing right on the functionality. Only writing shows the arrows and the
// edit and post actions, while refresh stays visible in both. The database keeps ana's single row
// either way.
TEST_F(RelacionamentoTest, SetasSoComDireitoDeGravacao)
{
    const struct
    {
        int tipoAcesso;
        bool setas;
    } casos[] = { { TipoAcesso::Leitura, false }, { TipoAcesso::Gravacao, true } };
    for (const auto& caso : casos) {
        // SCOPED_TRACE tags any failure with the access type of the current pass.
        SCOPED_TRACE(caso.tipoAcesso);
        acesso.Operador.Permissoes = { { FuncionalidadeRelacionamento, caso.tipoAcesso } };
        // The script is replaced on each pass and captures `caso` by reference; it runs inside
        // MostrarGruposDoOperador, while `caso` is still alive.
        roteiro = [&](T_FrmModeloCadastroRelacionamento& janela) {
            // Both lists are filled whatever the right.
            EXPECT_EQ(
                Candidatos(janela), (QStringList { QStringLiteral("Caixa"), QStringLiteral("Cozinha") }));
            EXPECT_EQ(Participantes(janela), QStringList { QStringLiteral("Supervisores") });
            EXPECT_EQ(janela.btnAdicionar->isVisible(), caso.setas);
            EXPECT_EQ(janela.btnRemover->isVisible(), caso.setas);
            T_FrmModeloCadastroToolbar* toolbar = janela.ToolbarRelacionamento;
            EXPECT_EQ(toolbar->actDataSetEdit->isVisible(), caso.setas);
            EXPECT_EQ(toolbar->actDataSetPost->isVisible(), caso.setas);
            EXPECT_TRUE(toolbar->actAtualizar->isVisible());
            // Without the arrows a double-click relates nothing either.
            ClicarCandidato(janela, QStringLiteral("Caixa"), true);
            EXPECT_EQ(janela.Modulo()->dts->State(),
                caso.setas ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
            // F6 cancels the insert made by the double-click; with only the reading right nothing
            // is pending, and the dataset stays in browse.
            Tecla(&janela, Qt::Key_F6);
            EXPECT_EQ(janela.Modulo()->dts->State(), TDataSetState::dsBrowse);
            janela.reject();
        };
        MostrarGruposDoOperador(1, FuncionalidadeRelacionamento);
        EXPECT_EQ(Membros(1), 1);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RelacionamentoTest, HintsDosCliquesSomemPeloTimer)
{
    // A click on either control shows the clicked text as its tooltip and starts a 3000 ms timer
    // that clears it. Setting a 10 ms interval restarts the running timer, so waiting up to 1000
    // ms shows the timer clearing the tooltip, without the test waiting three seconds.
    roteiro = [&](T_FrmModeloCadastroRelacionamento& janela) {
        const struct
        {
            QWidget* controle;
            QTimer* timer;
            std::function<void()> clicar;
            QString texto;
        } casos[] = {
            { janela.ListBoxNaoParticipante, janela.ListBoxNaoParticipante_TimerHint,
                [&] { ClicarCandidato(janela, QStringLiteral("Cozinha"), false); },
                QStringLiteral("Cozinha") },
            { janela.DBGridParticipantes, janela.DBGridParticipantes_TimerHint,
                [&] { ClicarParticipante(janela, QStringLiteral("Supervisores")); },
                QStringLiteral("Supervisores") },
        };
        for (const auto& caso : casos) {
            EXPECT_EQ(caso.timer->interval(), 3000);
            caso.clicar();
            EXPECT_EQ(caso.controle->toolTip(), caso.texto);
            EXPECT_TRUE(caso.timer->isActive());
            caso.timer->setInterval(10);
            EXPECT_TRUE(QTest::qWaitFor([&] { return caso.controle->toolTip().isEmpty(); }, 1000));
        }
        janela.reject();
    };
    MostrarGruposDoOperador(1, FuncionalidadeEspecial::SemprePermitida);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}
