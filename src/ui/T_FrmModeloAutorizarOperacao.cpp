/*
 * Builds and runs the modal dialog in which a second operator authorises an operation: the reasons
 * are shown read-only, a justification is typed, and a login and password are checked against the
 * access control. Autorizar fills the fields and runs the dialog. The Confirmar button reaches
 * Confirmar, which either throws, so the dialog stays open, or stores the authorising IdUsuario
 * and accepts. Autorizar then counts only an accepted close with a non-zero stored id as success.
 * The password field is cleared before the run, after it and again in done, so no closing leaves
 * it filled.
 */
#include "ui/T_FrmModeloAutorizarOperacao.h"

#include "ui/AcessoJanelas.h"
#include "ui/ExecucaoModal.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

T_FrmModeloAutorizarOperacao::T_FrmModeloAutorizarOperacao(QWidget* parent) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("FrmModeloAutorizarOperacao"));
    setWindowTitle(QStringLiteral("Autorizar operação"));

    Label1 = new QLabel(QStringLiteral("Erro(s) encontrado(s):"), this);
    MemoMensagemErro = new QPlainTextEdit(this);
    MemoMensagemErro->setObjectName(QStringLiteral("MemoMensagemErro"));
    MemoMensagemErro->setReadOnly(true);
    MemoMensagemErro->setTabChangesFocus(true);
    Label1->setBuddy(MemoMensagemErro);

    Label4 = new QLabel(QStringLiteral("Justificativa"), this);
    MemoJustificativa = new QPlainTextEdit(this);
    MemoJustificativa->setObjectName(QStringLiteral("MemoJustificativa"));
    MemoJustificativa->setTabChangesFocus(true);
    Label4->setBuddy(MemoJustificativa);

    GroupBox1
        = new QGroupBox(QStringLiteral("Informe os dados do operador que irá autorizar a operação"), this);
    Label2 = new QLabel(QStringLiteral("Operador"), GroupBox1);
    EditOperador = new QLineEdit(GroupBox1);
    EditOperador->setObjectName(QStringLiteral("EditOperador"));
    // Logins longer than 15 characters cannot be typed.
    EditOperador->setMaxLength(15);
    Label2->setBuddy(EditOperador);
    Label3 = new QLabel(QStringLiteral("Senha"), GroupBox1);
    MskEditSenha = new QLineEdit(GroupBox1);
    MskEditSenha->setObjectName(QStringLiteral("MskEditSenha"));
    MskEditSenha->setEchoMode(QLineEdit::Password);
    Label3->setBuddy(MskEditSenha);
    auto* grade = new QGridLayout(GroupBox1);
    grade->addWidget(Label2, 0, 0);
    grade->addWidget(EditOperador, 1, 0);
    grade->addWidget(Label3, 0, 1);
    grade->addWidget(MskEditSenha, 1, 1);

    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    // Enter in the fields presses Confirmar; Cancelar does not become the default button when it
    // takes the focus.
    BtnConfirmar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Label1);
    principal->addWidget(MemoMensagemErro, 1);
    principal->addWidget(Label4);
    principal->addWidget(MemoJustificativa, 1);
    principal->addWidget(GroupBox1);
    principal->addLayout(botoes);
    resize(420, 360);

    // Confirmar reports a refusal by throwing before it reaches accept, so a refused confirmation
    // leaves the dialog open.
    connect(BtnConfirmar, &QPushButton::clicked, this, Protegido(this, [this] { Confirmar(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool T_FrmModeloAutorizarOperacao::Autorizar(
    int IdFuncionalidade, const QString& Mensagem, QString& Justificativa, int& IdUsuarioAutorizador)
{
    m_idFuncionalidade = IdFuncionalidade;
    // Reset so that a confirmation from an earlier run of the same dialog cannot count as this
    // run's authorisation.
    m_idUsuarioAutorizador = 0;
    MemoMensagemErro->setPlainText(Mensagem);
    MemoJustificativa->setPlainText(Justificativa);
    // Pre-filled with the current login when the access control is loaded; empty otherwise.
    EditOperador->setText(AcessoJanelas() ? AcessoJanelas()->LoginAtual() : QString());
    MskEditSenha->clear();
    // Accepted alone is not taken as authorisation; the id that only Confirmar sets must be
    // non-zero too.
    const bool autorizado = ExecutarModal(*this) == QDialog::Accepted && m_idUsuarioAutorizador != 0;
    MskEditSenha->clear();
    if (!autorizado)
        return false;
    // The outputs are written only on success, so a refusal leaves the caller's Justificativa and
    // id as they were.
    IdUsuarioAutorizador = m_idUsuarioAutorizador;
    Justificativa = MemoJustificativa->toPlainText();
    return true;
}

void T_FrmModeloAutorizarOperacao::Confirmar()
{
    // A justification of only spaces or line breaks counts as empty.
    if (MemoJustificativa->toPlainText().trimmed().isEmpty())
        throw ECampoPreenchimentoInvalido(
            QStringLiteral("Informe a justificativa para autorizar esta operação."));
    const QString login = EditOperador->text();
    IAcessoJanelas* acesso = AcessoJanelas();
    if (!acesso)
        throw EKelvora(QStringLiteral("O controle de acesso não foi carregado."));
    const int idValidado = acesso->ValidarLogin(login, MskEditSenha->text());

    // The right must belong to the very user whose password was checked: the look-up by login
    // may also try the lower-cased login, which can be somebody else.
    int idComPermissao = 0;
    // Refused when the right is missing or belongs to a different id than the validated one; for
    // example, a password validated for id 7 with the right found for id 12 is refused.
    if (!acesso->LoginTemPermissao(m_idFuncionalidade, login, idComPermissao) || idComPermissao != idValidado)
        throw EKelvora(QStringLiteral("O operador '") + login
            + QStringLiteral("' não tem permissão para autorizar empréstimos com impedimentos."));

    // Stored before accept, because Autorizar reads it only after the modal run returns.
    m_idUsuarioAutorizador = idComPermissao;
    accept();
}

void T_FrmModeloAutorizarOperacao::AoAtivar()
{
    T_FrmModelo::AoAtivar();
    if (!MemoJustificativa->toPlainText().trimmed().isEmpty())
        MskEditSenha->setFocus();
    else
        MemoJustificativa->setFocus();
}

void T_FrmModeloAutorizarOperacao::done(int r)
{
    // accept and reject both end here, so the password is cleared on every way the dialog closes.
    MskEditSenha->clear();
    T_FrmModelo::done(r);
}
