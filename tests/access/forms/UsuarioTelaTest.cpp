/*
 * Drives the operator and group registration window through its keys, toolbar actions and the
 * modal dialogs it opens, once for each database engine. SetUp connects through
 * ConectarComEsquemaReal, seeds the demo data and logs the admin into a TDmControleAcesso2. It
 * also publishes that module as the global DmControleAcesso2, so the forms read that login's
 * rights. Errors the forms report are collected in erros, which each test expects to stay empty. A
 * modal dialog is answered by whatever function janelas.Roteiro holds when it opens, so each test
 * assigns the script just before the key or action that opens it.
 */
#include "access/TDmControleAcesso2.h"
#include "access/TDmGrupo2.h"
#include "access/TDmUsuario.h"
#include "access/forms/TFrmFuncionalidadeGrupo4.h"
#include "access/forms/TFrmSenha.h"
#include "access/forms/TFrmUsuario.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "server/DadosDemo.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/TFraKelvoCheckListBox.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture parameterized by Motor, so every test here runs against each engine listed in the
// instantiation at the end.
class UsuarioTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The order is required: the schema and demo rows must exist before the access module is
    // built, and the login needs the seeded admin and a canteen from Cantina().
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DadosDemo::Semear(conexao);
        // Published through the global so that the windows built by the tests consult this
        // module's operator and rights.
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        DmControleAcesso2 = acesso.get();
        acesso->EfetuarLogin(QStringLiteral("admin"), QStringLiteral("admin"), Cantina());
        // Each reported error becomes one message string; tests join them with '|' into the
        // failure text so a refusal explains itself.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    // The handler captures this, so it is removed before the fixture goes away.
    void TearDown() override { DefinirTratadorErros(nullptr); }

    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    // The lowest IdCantina; if TbCantina were empty, MIN gives NULL and toInt turns it into 0.
    int Cantina() { return Valor(QStringLiteral("SELECT MIN(IdCantina) FROM TbCantina")).toInt(); }
    // Keys go to the focused widget, as typing would, so shortcuts are resolved from there; the
    // window itself receives them when nothing has focus.
    static void Tecla(QWidget* janela, Qt::Key tecla)
    {
        QWidget* foco = janela->focusWidget();
        QTest::keyClick(foco ? foco : janela, tecla);
    }
    /// Answers the password dialog with a new password typed twice.
    static std::function<void(QDialog&)> DefinirSenha(const QString& senha)
    {
        return [senha](QDialog& d) {
            // dynamic_cast on a reference throws std::bad_cast when another dialog opened, so a
            // script meant for a different window fails loudly.
            auto& dialogo = dynamic_cast<TFrmSenha&>(d);
            dialogo.EditNovaSenha->setText(senha);
            dialogo.EditConfirmacao->setText(senha);
            // Return in the confirmation field is what submits the dialog; no button is clicked.
            QTest::keyClick(dialogo.EditConfirmacao, Qt::Key_Return);
        };
    }
    /// Relates the candidate shown as Texto and saves it with F5.
    static std::function<void(QDialog&)> Relacionar(const QString& texto)
    {
        return [texto](QDialog& d) {
            auto& janela = dynamic_cast<T_FrmModeloCadastroRelacionamento&>(d);
            const auto itens = janela.ListBoxNaoParticipante->findItems(texto, Qt::MatchExactly);
            // Exactly one candidate must carry the text; an ASSERT in this void lambda returns
            // from the script only.
            ASSERT_EQ(itens.size(), 1) << texto.toStdString();
            janela.ListBoxNaoParticipante->setCurrentItem(itens[0]);
            janela.btnAdicionar->click();
            // The post action writes the added relation while the window is still open; reject
            // then only closes it.
            janela.ToolbarRelacionamento->actDataSetPost->trigger();
            janela.reject();
        };
    }

    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro janelas;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Declared after conexao, whose address it keeps, so it is destroyed first.
    std::unique_ptr<TDmControleAcesso2> acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

} // namespace

TEST_P(UsuarioTelaTest, NovoOperadorComSenhaGrupoECantinaEntraNoSistema)
{
    TFrmUsuario janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    // The window must be active for the key clicks sent by Tecla to trigger its shortcuts.
    QApplication::setActiveWindow(&janela);
    ASSERT_EQ(janela.PageControlCadastro->tabText(0), "Grupos de operadores");
    ASSERT_EQ(janela.PageControlCadastro->tabText(1), "Operadores");
    // F2 and F5 act on the current page, so the operators page is selected before the insert.
    janela.PageControlCadastro->setCurrentWidget(janela.TabSheetUsuario);
    TDataSet* dts = janela.DmUsuario->dts;

    // F2 starts an insert with the defaults in place: focus on the login, screen-protection time
    // 5, active "Sim", and the password frame reading "não atribuída".
    Tecla(&janela, Qt::Key_F2);
    ASSERT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(janela.focusWidget(), janela.EditLogin);
    EXPECT_EQ(janela.EditTempoProtecaoTela->text(), "5");
    EXPECT_EQ(janela.ComboBoxAtivo->currentText(), "Sim");
    EXPECT_EQ(janela.FraSenha->DBEdit->text(), "não atribuída");
    QTest::keyClicks(janela.EditLogin, QStringLiteral("joana"));
    janela.EditNomeUsuario->setFocus();
    QTest::keyClicks(janela.EditNomeUsuario, QStringLiteral("Joana Lima"));

    // The password is set before the operator is first saved.
    janelas.Roteiro = DefinirSenha(QStringLiteral("Pao#2026"));
    // The frame's button opens TFrmSenha, which DefinirSenha fills; the frame then reads
    // "atribuída" while the row is still being inserted.
    janela.FraSenha->SpeedButtonProcurar->click();
    EXPECT_EQ(janela.FraSenha->DBEdit->text(), "atribuída");
    // F5 posts the row; if posting fails the state is not dsBrowse and the collected errors are
    // printed.
    Tecla(&janela, Qt::Key_F5);
    ASSERT_EQ(dts->State(), TDataSetState::dsBrowse) << erros.join('|').toStdString();
    const int id = dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    ASSERT_GT(id, 0);
    // What is stored cannot be turned back into the password.
    const QString armazenada
        = Valor(QStringLiteral("SELECT Senha FROM TbUsuario WHERE Login = 'joana'")).toString();
    // The stored value is an Argon2id encoded hash, so it begins with the algorithm's tag and does
    // not hold the plain text.
    EXPECT_TRUE(armazenada.startsWith("$argon2id$")) << armazenada.toStdString();
    EXPECT_FALSE(armazenada.contains("Pao#2026"));
    EXPECT_EQ(janela.DBGridUsuario->model()->columnCount(), 5) << "the stored password is not a grid column";

    // Groups and canteens through the relationship window.
    janelas.Roteiro = Relacionar(QStringLiteral("Operadores de caixa"));
    // The first script answers the groups relation opened by actCustom1; it is replaced before
    // F10, which opens the canteens relation answered by the second script.
    janela.ToolbarUsuario->actCustom1->trigger();
    janelas.Roteiro = Relacionar(QStringLiteral("Cantina Central"));
    Tecla(&janela, Qt::Key_F10);
    // The membership is counted through a join on the group name, so the check does not depend on
    // the group's id.
    EXPECT_EQ(Valor(QStringLiteral(
                        "SELECT COUNT(*) FROM TbUsuarioGrupo ug JOIN TbGrupo g ON g.IdGrupo = ug.IdGrupo "
                        "WHERE ug.IdUsuario = %1 AND g.NomeGrupo = 'Operadores de caixa'")
                        .arg(id))
                  .toInt(),
        1);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COUNT(*) FROM TbUsuarioCantina WHERE IdUsuario = %1").arg(id)).toInt(),
        1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();

    // A second, separate access module on the same connection proves the stored hash verifies at
    // login, for the canteen just linked.
    TDmControleAcesso2 outro(nullptr, &conexao);
    const int central
        = Valor(QStringLiteral("SELECT IdCantina FROM TbCantina WHERE NomeCantina = 'Cantina Central'"))
              .toInt();
    outro.EfetuarLogin(QStringLiteral("joana"), QStringLiteral("Pao#2026"), central);
    EXPECT_EQ(outro.Operador.IdUsuario, id);
    EXPECT_EQ(outro.Operador.NomeUsuario, "Joana Lima");
}

TEST_P(UsuarioTelaTest, DialogoDeSenhaRecusaComAsMensagens)
{
    // The stored form is generated the way the program stores passwords, so the dialog compares
    // "velha" against a real hash.
    const QString atual = TDmControleAcesso2::GerarSenhaArmazenada(QStringLiteral("velha"));
    struct Caso
    {
        const char* Atual;
        const char* Nova;
        const char* Confirmacao;
        const char* Mensagem; ///< empty: accepted
    };
    // Three refusals, each with the one message it must report, then one accepted change; the
    // third case has matching new passwords, so only the wrong current password can refuse it.
    const Caso casos[] = {
        { "velha", "nova1", "nova2", "A nova senha não foi confirmada corretamente." },
        { "velha", "", "", "A nova senha não foi preenchida." },
        { "errada", "nova1", "nova1", "A senha atual não foi informada corretamente." },
        { "velha", "nova1", "nova1", "" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nova);
        erros.clear();
        // A fresh dialog per case, so a refusal left open in one case carries nothing into the
        // next.
        TFrmSenha dialogo;
        dialogo.SenhaAtualArmazenada = atual;
        dialogo.IdUsuario = 3;
        dialogo.Preparar(0);
        EXPECT_EQ(dialogo.PageControlCadastro->tabText(0), "Alteração de senha");
        // The script runs while the dialog is modal; F5 submits it through the focused field.
        janelas.Roteiro = [&](QDialog&) {
            EXPECT_TRUE(dialogo.EditSenhaAtual->hasFocus()) << "a change starts with the current password";
            dialogo.EditSenhaAtual->setText(QString::fromUtf8(c.Atual));
            dialogo.EditNovaSenha->setText(QString::fromUtf8(c.Nova));
            dialogo.EditConfirmacao->setText(QString::fromUtf8(c.Confirmacao));
            Tecla(&dialogo, Qt::Key_F5);
            // A non-empty message means a refusal, and then the dialog must still be visible after
            // F5; an accepted change hides it.
            EXPECT_EQ(dialogo.isVisible(), *c.Mensagem != '\0') << "the dialog stays open after a refusal";
        };
        const int resultado = dialogo.Executar();
        if (*c.Mensagem) {
            EXPECT_EQ(resultado, QDialog::Rejected);
            // Exactly one message arrives through the error handler per refusal.
            EXPECT_EQ(erros, QStringList { QString::fromUtf8(c.Mensagem) });
        } else {
            EXPECT_EQ(resultado, QDialog::Accepted);
            EXPECT_TRUE(erros.isEmpty());
            // NovaSenha holds the stored form of the new password, checked against the plain
            // "nova1" with the same user id given above.
            EXPECT_TRUE(TDmControleAcesso2::SenhaConfere(QStringLiteral("nova1"), dialogo.NovaSenha, 3));
        }
    }
    // Without a stored password the current one is not asked.
    TFrmSenha criacao;
    criacao.Preparar(0);
    EXPECT_EQ(criacao.PageControlCadastro->tabText(0), "Criação de senha");
    EXPECT_TRUE(criacao.EditSenhaAtual->isHidden());
    EXPECT_TRUE(criacao.LabelSenhaAtual->isHidden());
    bool focoNaNovaSenha = false;
    janelas.Roteiro = [&](QDialog&) {
        // Focus only means something while the dialog is shown, so it is captured inside the
        // script and checked after Executar returns.
        focoNaNovaSenha = criacao.EditNovaSenha->hasFocus();
    };
    criacao.Executar();
    EXPECT_TRUE(focoNaNovaSenha);
}

TEST_P(UsuarioTelaTest, DireitosDoGrupoValemNoProximoLogin)
{
    const int grupo
        = Valor(QStringLiteral("SELECT IdGrupo FROM TbGrupo WHERE NomeGrupo = 'Operadores de caixa'"))
              .toInt();
    const int central
        = Valor(QStringLiteral("SELECT IdCantina FROM TbCantina WHERE NomeCantina = 'Cantina Central'"))
              .toInt();
    // Logged in before the change, to show the right starts at 0 for this operator.
    TDmControleAcesso2 operador(nullptr, &conexao);
    operador.EfetuarLogin(QStringLiteral("operador"), QStringLiteral("operador"), central);
    ASSERT_EQ(operador.ObterTipoAcesso(11), 0) << "the demo operator starts without it";

    TFrmUsuario janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    // Selecting the group row is what makes F12 open that group's rights.
    ASSERT_TRUE(janela.DmGrupo->dts->Locate(QStringLiteral("IdGrupo"), grupo));
    QString titulo;
    janelas.Roteiro = [&](QDialog& d) {
        auto& direitos = dynamic_cast<TFrmFuncionalidadeGrupo4&>(d);
        titulo = direitos.windowTitle();
        TFraKelvoCheckListBox* lista = direitos.ChkListBoxFuncionalidade;
        // Saving is disabled until actAlterar puts the list into editing, and disabled again once
        // saved.
        EXPECT_FALSE(direitos.actGravar->isEnabled());
        direitos.actAlterar->trigger();
        const QList<TArrayRegistro> registros = lista->ObterRegistros();
        // Stays -1 when no record has Id "11", and the ASSERT then ends the script.
        int linha = -1;
        for (int i = 0; i < registros.size(); ++i)
            if (registros[i].Id == QStringLiteral("11"))
                linha = i;
        ASSERT_GE(linha, 0);
        // Option 1 in that row is the access type the query below expects to find stored.
        lista->EscolherOpcao(linha, 1);
        direitos.actGravar->trigger();
        EXPECT_FALSE(direitos.actGravar->isEnabled());
        direitos.reject();
    };
    Tecla(&janela, Qt::Key_F12);
    EXPECT_EQ(titulo, "Funcionalidades do grupo Operadores de caixa");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT TipoAcesso FROM TbFuncionalidadeGrupo WHERE IdGrupo = %1 "
                                   "AND IdFuncionalidade = 11")
                        .arg(grupo))
                  .toInt(),
        1);

    // Logging in again on the same object reloads the operator's rights, so the saved value shows
    // up here.
    operador.EfetuarLogin(QStringLiteral("operador"), QStringLiteral("operador"), central);
    EXPECT_EQ(operador.ObterTipoAcesso(11), 1);
}

TEST_P(UsuarioTelaTest, DireitosDaJanela)
{
    struct Caso
    {
        const char* Login;
        // Set straight on the operator, without logging in; each window is built afterwards, so it
        // reads these when constructed.
        QList<TPermissaoAcesso> Permissoes;
        bool Paginas;
        bool Edicao;
        bool Funcionalidades;
    };
    const Caso casos[] = {
        { "maria", {}, false, false, false },
        { "maria", { { 1, 1 } }, true, false, false },
        { "maria", { { 1, 2 }, { 6, 1 } }, true, true, true },
        // The support technician: everything, whatever his groups say.
        { "zelador", {}, true, true, true },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Login);
        acesso->Operador.Login = QString::fromUtf8(c.Login);
        acesso->Operador.Permissoes = c.Permissoes;
        TFrmUsuario janela(nullptr, &conexao);
        janela.PersistirPosicao = false;
        // LabelSemPermissao exists exactly when no page is allowed.
        EXPECT_EQ(janela.LabelSemPermissao == nullptr, c.Paginas);
        if (!c.Paginas) {
            // No page: neither list opens, and no key reaches a page's toolbar.
            janela.show();
            janela.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
            // Every shortcut the pages' toolbars answer is tried; none may open a dataset or a
            // dialog, or report an error.
            for (Qt::Key tecla : { Qt::Key_F7, Qt::Key_F10, Qt::Key_F12, Qt::Key_F8, Qt::Key_F2 })
                Tecla(&janela, tecla);
            EXPECT_FALSE(janela.DmGrupo->dts->Active());
            EXPECT_FALSE(janela.DmUsuario->dts->Active());
            EXPECT_EQ(janelas.Execucoes, 0);
            EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();
            continue;
        }
        for (T_FrmModeloCadastroToolbar* t : { janela.ToolbarGrupo, janela.ToolbarUsuario }) {
            // Insert and edit follow the Edicao flag on both pages, while actCustom1 stays visible
            // whenever a page is shown.
            EXPECT_EQ(t->actDataSetInsert->isVisible(), c.Edicao);
            EXPECT_EQ(t->actDataSetEdit->isVisible(), c.Edicao);
            EXPECT_TRUE(t->actCustom1->isVisible());
        }
        EXPECT_TRUE(janela.ToolbarUsuario->actCustom2->isVisible()) << "F10-Cantinas needs only reading";
        // On the groups page actCustom2 appears only in the cases marked Funcionalidades.
        EXPECT_EQ(janela.ToolbarGrupo->actCustom2->isVisible(), c.Funcionalidades);
    }
}

TEST_P(UsuarioTelaTest, LeitorNaoRelacionaNemAlteraDireitos)
{
    // An operator whose group only reads access control and the group rights.
    const int grupo = Valor(QStringLiteral("SELECT MAX(IdGrupo) FROM TbGrupo")).toInt() + 1;
    const int usuario = Valor(QStringLiteral("SELECT MAX(IdUsuario) FROM TbUsuario")).toInt() + 1;
    const int central
        = Valor(QStringLiteral("SELECT IdCantina FROM TbCantina WHERE NomeCantina = 'Cantina Central'"))
              .toInt();
    // One group with access type 1 on both functionalities the window checks, an operator with a
    // hashed password, its membership and its canteen.
    const QStringList comandos = {
        QStringLiteral("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( %1, 'Consulta' )").arg(grupo),
        QStringLiteral("INSERT INTO TbFuncionalidadeGrupo ( IdFuncionalidade, IdGrupo, TipoAcesso ) "
                       "VALUES ( %1, %2, 1 )")
            .arg(TFrmUsuario::IdFuncionalidadeControleAcesso)
            .arg(grupo),
        QStringLiteral("INSERT INTO TbFuncionalidadeGrupo ( IdFuncionalidade, IdGrupo, TipoAcesso ) "
                       "VALUES ( %1, %2, 1 )")
            .arg(TFrmUsuario::IdFuncionalidadeFuncionalidades)
            .arg(grupo),
        QStringLiteral("INSERT INTO TbUsuario ( IdUsuario, Login, Senha, NomeUsuario, TempoProtecaoTela ) "
                       "VALUES ( %1, 'leitor', '%2', 'Lia Leitora', 5 )")
            .arg(usuario)
            .arg(TDmControleAcesso2::GerarSenhaArmazenada(QStringLiteral("Leitura#1"))),
        QStringLiteral("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( %1, %2 )")
            .arg(usuario)
            .arg(grupo),
        QStringLiteral("INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) VALUES ( %1, %2 )")
            .arg(usuario)
            .arg(central),
    };
    for (const QString& comando : comandos)
        conexao.ExecutarSQL(comando);
    // The fixture's module is logged in as the reader, so the global the window consults now
    // carries read-only rights.
    acesso->EfetuarLogin(QStringLiteral("leitor"), QStringLiteral("Leitura#1"), central);
    ASSERT_EQ(acesso->ObterTipoAcesso(TFrmUsuario::IdFuncionalidadeControleAcesso), 1);
    ASSERT_EQ(acesso->ObterTipoAcesso(TFrmUsuario::IdFuncionalidadeFuncionalidades), 1);
    // Counts of both link tables and of rights, plus the sum of access types, so a changed type is
    // caught even when no row is added or removed.
    const auto gravado = [this] {
        return QStringList { Valor(QStringLiteral("SELECT COUNT(*) FROM TbUsuarioGrupo")).toString(),
            Valor(QStringLiteral("SELECT COUNT(*) FROM TbUsuarioCantina")).toString(),
            Valor(QStringLiteral("SELECT COUNT(*) FROM TbFuncionalidadeGrupo")).toString(),
            Valor(QStringLiteral("SELECT SUM(TipoAcesso) FROM TbFuncionalidadeGrupo")).toString() };
    };
    const QStringList antes = gravado();

    // Any question a change would ask fails the test instead of waiting for an answer.
    TDialogosRoteiro dialogos;
    TGuardaDialogos guardaDialogos(dialogos);
    TFrmUsuario janela(nullptr, &conexao);
    janela.PersistirPosicao = false;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    QStringList abertas;
    // The relationship: both lists, no arrows; relating by double-click, F4 and F5 change nothing.
    const auto tentarRelacionar = [&](QDialog& d) {
        auto& relacao = dynamic_cast<T_FrmModeloCadastroRelacionamento&>(d);
        abertas << relacao.windowTitle();
        EXPECT_TRUE(relacao.btnAdicionar->isHidden());
        EXPECT_TRUE(relacao.btnRemover->isHidden());
        T_FrmModeloCadastroToolbar* toolbar = relacao.ToolbarRelacionamento;
        for (QAction* acao : { toolbar->actDataSetEdit, toolbar->actDataSetPost, toolbar->actDataSetCancel })
            EXPECT_FALSE(acao->isVisible()) << acao->text().toStdString();
        ASSERT_GT(relacao.ListBoxNaoParticipante->count(), 0) << "the candidates are listed";
        ASSERT_GT(relacao.DBGridParticipantes->model()->rowCount(), 0) << "the participants are listed";
        QListWidgetItem* candidato = relacao.ListBoxNaoParticipante->item(0);
        relacao.ListBoxNaoParticipante->setCurrentItem(candidato);
        // The signals are emitted directly so their handlers run without depending on where the
        // rows are drawn.
        emit relacao.ListBoxNaoParticipante->itemDoubleClicked(candidato);
        emit relacao.DBGridParticipantes->doubleClicked(relacao.DBGridParticipantes->model()->index(0, 0));
        for (Qt::Key tecla : { Qt::Key_F4, Qt::Key_F5 })
            Tecla(&relacao, tecla);
        // Whatever was tried, the relation's dataset is still browsing, so nothing was left
        // pending.
        EXPECT_EQ(relacao.Modulo()->dts->State(), TDataSetState::dsBrowse);
        relacao.reject();
    };
    // The rights editor: the rights are shown, F4 does not make them editable, F5 saves nothing.
    const auto tentarAlterarDireitos = [&](QDialog& d) {
        auto& direitos = dynamic_cast<TFrmFuncionalidadeGrupo4&>(d);
        abertas << direitos.windowTitle();
        for (QAction* acao : { direitos.actAlterar, direitos.actGravar, direitos.actCancelar })
            EXPECT_FALSE(acao->isVisible()) << acao->text().toStdString();
        TFraKelvoCheckListBox* lista = direitos.ChkListBoxFuncionalidade;
        ASSERT_GT(lista->QuantidadeLinhas(), 0);
        Tecla(&direitos, Qt::Key_F4);
        EXPECT_FALSE(lista->CheckBox(0, 2)->isEnabled()) << "the rights stay read-only";
        // QAbstractButton::click does nothing on a disabled button; together with the F5 that
        // follows, the stored rights must stay unchanged.
        lista->CheckBox(0, 2)->click();
        Tecla(&direitos, Qt::Key_F5);
        direitos.reject();
    };

    // F7 on the groups page opens the group's members and F12 its rights; then the operators page
    // is chosen and F7 and F10 open the operator's groups and canteens, both with the read-only
    // script.
    ASSERT_TRUE(janela.DmGrupo->dts->Locate(QStringLiteral("IdGrupo"), grupo));
    janelas.Roteiro = tentarRelacionar;
    Tecla(&janela, Qt::Key_F7);
    janelas.Roteiro = tentarAlterarDireitos;
    Tecla(&janela, Qt::Key_F12);
    janela.PageControlCadastro->setCurrentWidget(janela.TabSheetUsuario);
    ASSERT_TRUE(janela.DmUsuario->dts->Locate(QStringLiteral("IdUsuario"), usuario));
    janelas.Roteiro = tentarRelacionar;
    Tecla(&janela, Qt::Key_F7);
    Tecla(&janela, Qt::Key_F10);

    // The titles, in this order, show each key opened the intended window for the located group
    // and operator.
    EXPECT_EQ(abertas,
        (QStringList { "Usuários do grupo Consulta", "Funcionalidades do grupo Consulta",
            "Grupos do operador Lia Leitora", "Cantinas visíveis para Lia Leitora" }));
    // Joined into std::string so a mismatch prints both snapshots readably.
    EXPECT_EQ(gravado().join(u' ').toStdString(), antes.join(u' ').toStdString())
        << "memberships, canteens, rights, sum of the access types";
    EXPECT_TRUE(erros.isEmpty()) << erros.join('|').toStdString();
}

// The name generator labels each instantiation with NomeMotor, so a failure shows which engine
// ran.
INSTANTIATE_TEST_SUITE_P(Motores, UsuarioTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });
