/*
 * Drives the dialog that asks for a justification, a second operator's login and a password before
 * allowing an operation. Each test runs on both SQLite and PostgreSQL. The fixture adds maria (id
 * 1) in group Caixas, which holds functionality 23, and joao (id 2) in Supervisores, which holds
 * 24; both passwords are stored through GerarSenhaArmazenada, and maria is the logged operator.
 * The modal executor replaces the dialog's run loop with a script that types, presses Confirmar
 * and reads the result. Refusals go to a collecting error handler instead of message boxes, so
 * Confirmar returns the text the user would see. Every test asks Autorizar for functionality 24.
 */
#include "access/TDmControleAcesso2.h"
#include "data/T_DmModeloConexao.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloAutorizarOperacao.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

// ---------------------------------------------------------------- authorisation

const QString MensagemEstorno = QStringLiteral(
    "- Para efetuar o estorno do caixa é necessário que o usuário que irá efetuar o estorno tenha "
    "permissão de supervidor de caixa. Entretanto é necessário a entrada da uma justificativa e "
    "validação para esta operação.");

class AutorizarOperacaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Functionality 24 is granted only to group 1 (Supervisores). Of the seeded users, only joao
    // can therefore authorise.
    static constexpr int IdSupervisor = 24;

    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The dialog reads users and rights through the global pointer, so the module is built on
        // the fixture's connection and published before any dialog exists.
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        DmControleAcesso2 = acesso.get();
        // The dialog opens with the operator's login already filled in, as the first test checks.
        acesso->Operador.Login = QStringLiteral("maria");

        Executar("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES ( 1, 'Central' )");
        InserirUsuario(1, QStringLiteral("maria"), QStringLiteral("senha1"));
        InserirUsuario(2, QStringLiteral("joao"), QStringLiteral("senha2"));
        Executar("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 1, 'Supervisores' )");
        Executar("INSERT INTO TbGrupo ( IdGrupo, NomeGrupo ) VALUES ( 2, 'Caixas' )");
        // The memberships cross over on purpose: joao (2) joins group 1 and maria (1) joins group
        // 2. A valid login thus does not imply the right asked for.
        Executar("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                 "VALUES ( 1, 24, 2 )");
        Executar("INSERT INTO TbFuncionalidadeGrupo ( IdGrupo, IdFuncionalidade, TipoAcesso ) "
                 "VALUES ( 2, 23, 2 )");
        Executar("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 2, 1 )");
        Executar("INSERT INTO TbUsuarioGrupo ( IdUsuario, IdGrupo ) VALUES ( 1, 2 )");

        // Errors are collected rather than shown, so a refusal returns control to the script
        // instead of blocking on a box.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        // Both hooks capture this fixture; clearing them keeps a later test from reaching a
        // destroyed one.
        DefinirTratadorErros(nullptr);
    }

    void Executar(const char* sql) { conexao.ExecutarSQL(QString::fromUtf8(sql)); }
    // Writes the password in the stored form the dialog compares against and marks the user
    // active. It also links the user to canteen 1; the login is put into SQL through QuotedStr.
    void InserirUsuario(int Id, const QString& Login, const QString& Senha)
    {
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbUsuario ( IdUsuario, Login, Senha, NomeUsuario, StAtivo ) "
                           "VALUES ( %1, %2, %3, %4, 1 )")
                .arg(QString::number(Id), QuotedStr(Login),
                    QuotedStr(TDmControleAcesso2::GerarSenhaArmazenada(Senha)),
                    QuotedStr(QStringLiteral("Usuário ") + Login)));
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuarioCantina ( IdUsuario, IdCantina ) "
                                           "VALUES ( %1, 1 )")
                                .arg(Id));
    }

    // Types into the dialog and presses "Confirmar"; returns the message shown, if any.
    QString Confirmar(T_FrmModeloAutorizarOperacao& j, const QString& Justificativa, const QString& Login,
        const QString& Senha)
    {
        // Cleared first, so only messages raised by this click come back. Several messages are
        // joined with '|', and none gives an empty string.
        erros.clear();
        j.MemoJustificativa->setPlainText(Justificativa);
        j.EditOperador->setText(Login);
        j.MskEditSenha->setText(Senha);
        j.BtnConfirmar->click();
        return erros.isEmpty() ? QString() : erros.join(u'|');
    }

    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    std::unique_ptr<TDmControleAcesso2> acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

// Every refusal keeps the dialog open and not accepted. After Cancelar, Autorizar returns false
// and leaves both output arguments as they were.
TEST_P(AutorizarOperacaoTest, RecusasDeixamODialogoAberto)
{
    struct Caso
    {
        QString Justificativa;
        QString Login;
        QString Senha;
        QString Mensagem;
    };
    const QString semPermissao
        = QStringLiteral("O operador 'maria' não tem permissão para autorizar empréstimos com impedimentos.");
    const QString semJustificativa = QStringLiteral("Informe a justificativa para autorizar esta operação.");
    // The cases are: empty justification, whitespace-only justification (treated as empty), an
    // unknown login, joao with maria's password, and maria with her own password but without
    // functionality 24.
    const QList<Caso> casos = {
        { QString(), QStringLiteral("joao"), QStringLiteral("senha2"), semJustificativa },
        { QStringLiteral("  \n "), QStringLiteral("joao"), QStringLiteral("senha2"), semJustificativa },
        { QStringLiteral("Troco errado"), QStringLiteral("pedro"), QStringLiteral("x"),
            QStringLiteral("Login inexistente ou não ativo.") },
        { QStringLiteral("Troco errado"), QStringLiteral("joao"), QStringLiteral("senha1"),
            QStringLiteral("Senha incorreta.") },
        // A valid login and password without the right.
        { QStringLiteral("Troco errado"), QStringLiteral("maria"), QStringLiteral("senha1"), semPermissao },
    };

    T_FrmModeloAutorizarOperacao janela;
    bool respondido = false;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        // What the dialog opens with.
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Autorizar operação"));
        EXPECT_EQ(j.MemoMensagemErro->toPlainText(), MensagemEstorno);
        EXPECT_EQ(j.MemoJustificativa->toPlainText(), QStringLiteral("Inicial"));
        EXPECT_EQ(j.EditOperador->text(), QStringLiteral("maria"));
        EXPECT_TRUE(j.MskEditSenha->text().isEmpty());
        EXPECT_EQ(j.MskEditSenha->echoMode(), QLineEdit::Password);
        for (const Caso& c : casos) {
            EXPECT_EQ(Confirmar(j, c.Justificativa, c.Login, c.Senha), c.Mensagem) << c.Login.toStdString();
            // The result stays Rejected after each refusal, so the dialog has not been accepted
            // between attempts.
            EXPECT_EQ(j.result(), QDialog::Rejected);
        }
        respondido = true;
        j.BtnCancelar->click();
        // The script's return value becomes the dialog's result as seen by Autorizar.
        return j.result();
    });

    QString justificativa = QStringLiteral("Inicial");
    // -7 matches no user, so any write to the output would show.
    int autorizador = -7;
    EXPECT_FALSE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    EXPECT_TRUE(respondido);
    EXPECT_EQ(justificativa, QStringLiteral("Inicial"));
    EXPECT_EQ(autorizador, -7);
    // The password box is emptied even when the dialog is cancelled.
    EXPECT_TRUE(janela.MskEditSenha->text().isEmpty());
}

TEST_P(AutorizarOperacaoTest, SupervisorAutorizaComJustificativa)
{
    T_FrmModeloAutorizarOperacao janela;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        // The right is checked for the functionality asked for: maria holds 23, not 24.
        EXPECT_FALSE(
            Confirmar(j, QStringLiteral("Sangria"), QStringLiteral("maria"), QStringLiteral("senha1"))
                .isEmpty());
        // The login "JOAO" in capitals still finds joao, so the look-up does not depend on case;
        // the result is then accepted.
        EXPECT_EQ(Confirmar(j, QStringLiteral("Estorno do caixa 3"), QStringLiteral("JOAO"),
                      QStringLiteral("senha2")),
            QString());
        return j.result();
    });

    QString justificativa;
    int autorizador = 0;
    ASSERT_TRUE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    // Id 2 is joao, the supervisor who confirmed, not the logged operator maria.
    EXPECT_EQ(autorizador, 2);
    EXPECT_EQ(justificativa, QStringLiteral("Estorno do caixa 3"));
    EXPECT_EQ(janela.IdUsuarioAutorizador(), 2);
    EXPECT_TRUE(janela.MskEditSenha->text().isEmpty());
}

// Both "Joao" (3) and "joao" (2) match the typed login. The password is Joao's, so the right must
// be checked for Joao too, and he holds none.
TEST_P(AutorizarOperacaoTest, DireitoDeOutroUsuarioComOMesmoLoginEmMinusculas)
{
    // "Joao" has no right; the look-up by login also finds "joao", who has it. The password
    // checked is Joao's, so the right must be his too.
    InserirUsuario(3, QStringLiteral("Joao"), QStringLiteral("outra"));
    T_FrmModeloAutorizarOperacao janela;
    DefinirExecutorModal([&](QDialog& d) {
        auto& j = static_cast<T_FrmModeloAutorizarOperacao&>(d);
        EXPECT_EQ(Confirmar(j, QStringLiteral("Estorno"), QStringLiteral("Joao"), QStringLiteral("outra")),
            QStringLiteral("O operador 'Joao' não tem permissão para autorizar empréstimos com "
                           "impedimentos."));
        // After the refusal the script rejects the dialog itself, so Autorizar returns false.
        j.reject();
        return j.result();
    });
    QString justificativa = QStringLiteral("Estorno");
    int autorizador = 0;
    EXPECT_FALSE(janela.Autorizar(IdSupervisor, MensagemEstorno, justificativa, autorizador));
    EXPECT_EQ(autorizador, 0);
}

// Each test is instantiated once per engine, and NomeMotor names the instances.
INSTANTIATE_TEST_SUITE_P(Autorizar, AutorizarOperacaoTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
