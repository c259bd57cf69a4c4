/*
 * Builds the password dialog and checks its input before handing back the stored form of the new
 * password. The caller sets SenhaAtualArmazenada and IdUsuario, calls Preparar, which clears the
 * boxes and NovaSenha and shows the current-password row only when a password exists, and then
 * calls Executar. Confirming, by F5 or Enter in the confirmation box, checks that the two new
 * entries match and are not empty and, when a password exists, that the typed current one matches
 * it. Only then is NovaSenha set from GerarSenhaArmazenada and the dialog accepted; a failed check
 * throws EKelvora before accept is reached.
 */
#include "access/forms/TFrmSenha.h"

#include "access/TDmControleAcesso2.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesJanela.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

QLineEdit* CriarCaixaSenha(QWidget* dono, const char* nome)
{
    auto* caixa = new QLineEdit(dono);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setEchoMode(QLineEdit::Password);
    // At most 15 characters, in a box twelve 'W' widths wide.
    caixa->setMaxLength(15);
    caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    return caixa;
}

} // namespace

TFrmSenha::TFrmSenha(QWidget* parent) : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmSenha"));
    setWindowTitle(QStringLiteral("Senha"));
    PersistirPosicao = false;
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    TabSheetSenha = AdicionarPagina(QStringLiteral("Criação/alteração de senha"));
    ToolbarSenha = new T_FrmModeloCadastroToolbar(TabSheetSenha);
    ToolbarSenha->setObjectName(QStringLiteral("ToolbarSenha"));
    TabSheetSenha->layout()->addWidget(ToolbarSenha);
    // Only the two dialog actions: no record is edited here.
    ToolbarSenha->OcultarTodas();
    ToolbarSenha->SetIdFuncionalidade(FuncionalidadeEspecial::SemprePermitida);
    QAction* confirmar = ToolbarSenha->actCustom1;
    QAction* cancelar = ToolbarSenha->actCustom2;
    confirmar->setText(QStringLiteral("F5-Confirmar"));
    cancelar->setText(QStringLiteral("F6-Cancelar"));
    confirmar->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Confirmar));
    cancelar->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Cancelar));
    for (QAction* acao : { confirmar, cancelar }) {
        acao->setVisible(true);
        acao->setEnabled(true);
    }
    // Both actions are tied to the always-allowed functionality, so they do not depend on the
    // user's rights.
    ToolbarSenha->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 1);
    ToolbarSenha->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 1);
    ToolbarSenha->DefinirExecucao(confirmar, [this] { actConfirmarExecute(); });
    ToolbarSenha->DefinirExecucao(cancelar, [this] { actCancelarExecute(); });

    auto* campos = new QWidget(TabSheetSenha);
    auto* formulario = new QFormLayout(campos);
    EditSenhaAtual = CriarCaixaSenha(campos, "EditSenhaAtual");
    EditNovaSenha = CriarCaixaSenha(campos, "EditNovaSenha");
    EditConfirmacao = CriarCaixaSenha(campos, "EditConfirmacao");
    LabelSenhaAtual = new QLabel(QStringLiteral("Senha atual"), campos);
    LabelSenhaAtual->setBuddy(EditSenhaAtual);
    formulario->addRow(LabelSenhaAtual, EditSenhaAtual);
    formulario->addRow(QStringLiteral("Nova senha"), EditNovaSenha);
    formulario->addRow(QStringLiteral("Nova senha (confirmação)"), EditConfirmacao);
    TabSheetSenha->layout()->addWidget(campos);
    qobject_cast<QBoxLayout*>(TabSheetSenha->layout())->addStretch();
    // Lets Enter in the last box confirm; see eventFilter.
    EditConfirmacao->installEventFilter(this);

    FormCreate();
    resize(360, sizeHint().height());
}

void TFrmSenha::Preparar(int Pagina)
{
    Q_UNUSED(Pagina); // the operator-confirmation page is not offered
    for (QLineEdit* caixa : { EditSenhaAtual, EditNovaSenha, EditConfirmacao })
        caixa->clear();
    NovaSenha.clear();
    // A stored value of only spaces counts as no password: the creation form is shown, and
    // actConfirmarExecute makes the same test before checking the current password.
    const bool temSenha = !SenhaAtualArmazenada.trimmed().isEmpty();
    LabelSenhaAtual->setVisible(temSenha);
    EditSenhaAtual->setVisible(temSenha);
    PageControlCadastro->setTabText(
        0, temSenha ? QStringLiteral("Alteração de senha") : QStringLiteral("Criação de senha"));
    // With a stored password the focus starts on the current password, otherwise on the new one.
    m_caixaInicial = temSenha ? EditSenhaAtual : EditNovaSenha;
}

void TFrmSenha::AoPrimeiraAtivacao()
{
    // Only the first activation: after a refusal the user goes on where he was.
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    if (m_caixaInicial)
        FocarSelecionar(m_caixaInicial);
}

int TFrmSenha::Executar()
{
    return ExecutarModal(*this);
}

void TFrmSenha::actConfirmarExecute()
{
    // Comparison comes first: two empty boxes pass it and fail the next test with "não foi
    // preenchida"; "abc" against "abd" fails here.
    if (EditNovaSenha->text() != EditConfirmacao->text())
        throw EKelvora(QStringLiteral("A nova senha não foi confirmada corretamente."));
    if (EditNovaSenha->text().isEmpty())
        throw EKelvora(QStringLiteral("A nova senha não foi preenchida."));
    // The typed current password is checked against the stored one, with the owner's number passed
    // along.
    if (!SenhaAtualArmazenada.trimmed().isEmpty()
        && !TDmControleAcesso2::SenhaConfere(EditSenhaAtual->text(), SenhaAtualArmazenada, IdUsuario))
        throw EKelvora(QStringLiteral("A senha atual não foi informada corretamente."));
    NovaSenha = TDmControleAcesso2::GerarSenhaArmazenada(EditNovaSenha->text());
    // The boxes are emptied before accept, so the typed texts do not stay in the widgets after the
    // dialog closes.
    for (QLineEdit* caixa : { EditSenhaAtual, EditNovaSenha, EditConfirmacao })
        caixa->clear();
    accept();
}

void TFrmSenha::actCancelarExecute()
{
    reject();
}

bool TFrmSenha::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditConfirmacao && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        // Return and keypad Enter both confirm. ExecutarProtegido is used because
        // actConfirmarExecute throws on bad input; returning true keeps the key from reaching the
        // box.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ExecutarProtegido(this, [this] { actConfirmarExecute(); });
            return true;
        }
    }
    return T_FrmModeloCadastro::eventFilter(Objeto, Evento);
}
