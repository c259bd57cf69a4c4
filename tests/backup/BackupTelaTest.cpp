/*
 * Drives the backup window the way a user does, against a test database on each engine. SetUp
 * connects to the real schema and sets the global connection and access-control objects, giving
 * the operator an entry for the backup functionality. It also routes every reported error into
 * `erros`, so tests check messages instead of dialogs. AbrirJanela builds the window through the
 * registry entry of the menu action, with a fixed workstation connection entry, and shows it. One
 * test covers the configuration page: saving the folder and retention count, and rejecting zero.
 * The other covers the schedule page: required fields, hour input and storage, row order and grid
 * columns.
 */
#include "access/TDmControleAcesso2.h"
#include "backup/RegistroBackup.h"
#include "backup/TDmBackupAgendamento.h"
#include "backup/TDmParametroGlobalBackup.h"
#include "backup/TFrmBackup.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/Digitacao.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/RegistroJanelas.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// The backup window driven as a user drives it, on both engines.

namespace {

// One fixture instance per engine; every test gets a fresh database, window globals and error
// list.
class BackupTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = 1;
        // Without this entry the operator would have no permission on the backup window, so the
        // tests depend on it to open and edit.
        acesso.Operador.Permissoes = { { TFrmBackup::IdFuncionalidadeBackup, 2 } };
        // Errors that would reach the user are collected as text; a failed post shows up as one
        // new entry in `erros`.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override
    {
        // Cleared before the members are destroyed, since the handler captures `this` and appends
        // to `erros`.
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }
    // Registers the backup window with a provider of the workstation's connection entry, then
    // creates the window through the factory stored for the menu action, as the main menu does.
    std::unique_ptr<TFrmBackup> AbrirJanela()
    {
        // Opened as the main menu opens it: the window registered for its action.
        RegistrarBackup([] {
            TEntradaConexao entrada;
            entrada.NomeServidor = QStringLiteral("srv-escola,5432");
            entrada.BancoDados = QStringLiteral("cantina_central");
            return entrada;
        });
        const RegistroJanelas::TJanelaRegistrada registrada
            = RegistroJanelas::Janela(QStringLiteral("actUtilitariosBackup"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(registrada);
        // The factory's object is cast to the window type; `j` is null if the registry held some
        // other window.
        std::unique_ptr<TFrmBackup> j(qobject_cast<TFrmBackup*>(registrada.Fabrica(nullptr)));
        MostrarAtiva(*j);
        return j;
    }
    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarSobre(edit, texto); }
    // Picks a combo item by its visible text, failing the test if the text is absent.
    static void Escolher(QComboBox* combo, const QString& texto)
    {
        const int indice = combo->findText(texto);
        // In this void helper ASSERT returns at once, so a missing item never sets index -1.
        ASSERT_GE(indice, 0) << texto.toStdString();
        combo->setCurrentIndex(indice);
        // setCurrentIndex alone does not emit Qt's `activated` signal, which only user interaction
        // emits; emitting it makes the choice reach anything listening as it would after a click.
        emit combo->activated(indice);
    }
    // Reads straight from the database through the fixture's connection, so checks see what was
    // committed, not what the window's datasets hold.
    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }

    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // `acesso` takes the address of `conexao` and `guarda` takes `dialogos`, so both must stay
    // declared after what they use; members are built in declaration order.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda { dialogos };
    QStringList erros;
};

TEST_P(BackupTelaTest, ConfiguracaoGravaPastaEQuantidadeEMostraAConexaoEmUso)
{
    auto j = AbrirJanela();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Backup"));
    ASSERT_EQ(j->PageControlCadastro->count(), 2);
    EXPECT_EQ(j->PageControlCadastro->tabText(0), QStringLiteral("Configuração"));
    EXPECT_EQ(j->PageControlCadastro->tabText(1), QStringLiteral("Agendamentos"));
    EXPECT_EQ(j->PageControlCadastro->currentIndex(), 0);
    // The parameter dataset opens with the window; the schedule dataset stays closed until its
    // page is shown.
    EXPECT_TRUE(j->DmParametroGlobal->dts->Active());
    EXPECT_FALSE(j->DmBackupAgendamento->dts->Active()) << "the schedule is read when its page is shown";
    // The connection entry of this workstation, not anything stored in the database.
    EXPECT_EQ(j->EditServidor->text(), QStringLiteral("srv-escola,5432"));
    EXPECT_EQ(j->EditBancoDados->text(), QStringLiteral("cantina_central"));
    T_FrmModeloCadastroToolbar* t = j->ToolbarConfiguracao;
    // Configuration is edited in place: insert and delete are hidden on its toolbar.
    EXPECT_FALSE(t->actDataSetInsert->isVisible());
    EXPECT_FALSE(t->actDataSetDelete->isVisible());
    EXPECT_FALSE(j->EditArquivoRemotoURL->isEnabled());

    // Edit, type, post: the same path the toolbar buttons take.
    t->actDataSetEdit->trigger();
    Digitar(j->EditPastaDestinoBackup, QStringLiteral("/srv/backup/cantina"));
    Digitar(j->EditQtdeArquivosMantidos, QStringLiteral("14"));
    t->actDataSetPost->trigger();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT KelvoBackup_PastaDestinoBackup FROM TbParametroGlobal")).toString(),
        QStringLiteral("/srv/backup/cantina"));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT KelvoBackup_QtdeArquivosMantidos FROM TbParametroGlobal")).toInt(), 14);

    // Zero files kept would delete each backup as it is made.
    t->actDataSetEdit->trigger();
    Digitar(j->EditQtdeArquivosMantidos, QStringLiteral("0"));
    t->actDataSetPost->trigger();
    // The post is refused and the refusal arrives as an error message, not an exception out of the
    // trigger.
    EXPECT_FALSE(erros.isEmpty());
    // Cancelling discards the rejected edit, so the stored count is still the 14 posted before.
    t->actDataSetCancel->trigger();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT KelvoBackup_QtdeArquivosMantidos FROM TbParametroGlobal")).toInt(), 14);
}

TEST_P(BackupTelaTest, AgendamentoExigeHoraEDiasEGravaTipoCompleto)
{
    auto j = AbrirJanela();
    // Switching to the schedule page and letting the event loop run opens the schedule dataset.
    j->PageControlCadastro->setCurrentIndex(1);
    QApplication::processEvents();
    TDataSet* dts = j->DmBackupAgendamento->dts;
    ASSERT_TRUE(dts->Active());
    T_FrmModeloCadastroToolbar* t = j->ToolbarBackupAgendamento;

    // A new row posted with nothing filled gives a single error listing the hour and all seven
    // days, and leaves the dataset in edit mode.
    t->actDataSetInsert->trigger();
    EXPECT_EQ(j->ComboBoxesDia[0]->currentIndex(), -1) << "a new row shows empty day lists";
    t->actDataSetPost->trigger();
    ASSERT_EQ(erros.size(), 1);
    for (const char* rotulo :
        { "Hora", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo" })
        EXPECT_TRUE(erros.first().contains(
            QStringLiteral("O campo %1 não foi informado.").arg(QString::fromUtf8(rotulo))))
            << rotulo;
    EXPECT_TRUE(dts->EmEdicao());

    // Typing five characters leaves four in the edit: "22001" becomes "2200".
    Digitar(j->EditHora, QStringLiteral("22001"));
    EXPECT_EQ(j->EditHora->text(), QStringLiteral("2200")) << "four characters at most";
    // Monday to Friday "Sim", Saturday and Sunday "Não" for the 22:00 row.
    for (qsizetype i = 0; i < j->ComboBoxesDia.size(); ++i)
        Escolher(j->ComboBoxesDia[i], i < 5 ? QStringLiteral("Sim") : QStringLiteral("Não"));
    t->actDataSetPost->trigger();
    // The count stays at 1: this post added no error.
    ASSERT_EQ(erros.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
    t->actDataSetInsert->trigger();
    Digitar(j->EditHora, QStringLiteral("0730"));
    for (TDBComboBox* dia : j->ComboBoxesDia)
        Escolher(dia, QStringLiteral("Sim"));
    t->actDataSetPost->trigger();
    ASSERT_EQ(erros.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();

    // Both rows are stored with type 'C', though the form never asked for a type.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbBackupAgendamento WHERE Tipo = 'C'")).toInt(), 2);
    // Hours are stored as minutes after midnight: 22:00 is 22 × 60 = 1320, and 7:30 is 7 × 60 + 30
    // = 450.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Hora FROM TbBackupAgendamento WHERE StDiaSAB = 0")).toInt(), 1320);
    // Hour order, and the saved row selected again.
    EXPECT_EQ(dts->FieldByName(QStringLiteral("Hora"))->AsInteger(), 450);
    EXPECT_EQ(dts->FieldByName(QStringLiteral("Hora"))->DisplayText(), QStringLiteral("7:30"));
    EXPECT_EQ(dts->FieldByName(QStringLiteral("Clc_Tipo"))->AsString(), QStringLiteral("Completo"));
    dts->First();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("Hora"))->AsInteger(), 450);
    // A stored hour of five characters is shown whole, though typing takes four.
    dts->Last();
    QApplication::processEvents();
    // The 22:00 row, stored as 1320, is shown as "22:00", five characters.
    EXPECT_EQ(j->EditHora->text(), QStringLiteral("22:00"));
    dts->First();
    EXPECT_EQ(dts->FieldByName(QStringLiteral("StDiaSAB"))->DisplayText(), QStringLiteral("Sim"));
    // Hour plus seven day columns; events are processed before measuring so the widths set by the
    // window apply.
    EXPECT_EQ(j->DBGridBackupAgendamento->model()->columnCount(), 8);
    QApplication::processEvents();
    for (int coluna = 0; coluna < 8; ++coluna)
        EXPECT_EQ(j->DBGridBackupAgendamento->columnWidth(coluna), 60) << coluna;
}

// Runs every test on SQLite and PostgreSQL; each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, BackupTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
