/*
 * Builds the operator identification frame: a code-or-login edit beside a bold login label bound
 * to the user module's dts. Iniciar_DataModules must run before Preparar, which reopens dts on id
 * 0 so that no operator shows. Enter in the edit runs IdentificarTexto through ExecutarProtegido.
 * IdentificarTexto searches users by id or login and opens the chosen user in dts. It keeps that
 * user only when OperadorPermitido holds; otherwise it shows an error and closes dts, so
 * Operador() has no row.
 */
#include "counter/TFraIdentificarOperador.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmUsuario.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/Dialogos.h"
#include "ui/TDBText.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TFraIdentificarOperador::TFraIdentificarOperador(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraIdentificarOperador"));
    lblCodigoLoginOperador = new QLabel(QStringLiteral("Código ou login do operador"), this);
    edtCodigoLoginOperador = new QLineEdit(this);
    edtCodigoLoginOperador->setObjectName(QStringLiteral("edtCodigoLoginOperador"));
    lblCodigoLoginOperador->setBuddy(edtCodigoLoginOperador);
    lblLogin = new QLabel(QStringLiteral("Login"), this);
    DBText1 = new TDBText(this);
    QFont fonte = DBText1->font();
    fonte.setBold(true);
    DBText1->setFont(fonte);

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(lblCodigoLoginOperador, 0, 0);
    grade->addWidget(lblLogin, 0, 1);
    grade->addWidget(edtCodigoLoginOperador, 1, 0);
    grade->addWidget(DBText1, 1, 1);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);

    DataSourceUsuario = new TDataSource(this);
    edtCodigoLoginOperador->installEventFilter(this);
}

void TFraIdentificarOperador::Iniciar_DataModules(T_DmModeloConexao* Conexao)
{
    DmUsuario = new TDmUsuario(this, Conexao);
    DataSourceUsuario->SetDataSet(DmUsuario->dts);
    DBText1->SetDataSource(DataSourceUsuario);
    DBText1->SetDataField(QStringLiteral("Login"));
}

void TFraIdentificarOperador::Preparar()
{
    if (!DmUsuario)
        throw EKelvora(
            QStringLiteral("É necessário utilizar o método Iniciar_DataModules antes de preparar o ")
            + objectName() + QLatin1Char('.'));
    // The login label is bound to dts again after it is reopened on id 0.
    AbrirUsuario(0);
    DataSourceUsuario->SetDataSet(DmUsuario->dts);
    edtCodigoLoginOperador->setFocus();
}

TDataSet* TFraIdentificarOperador::Operador() const
{
    return DmUsuario ? DmUsuario->dts : nullptr;
}

// Return and Enter in the edit are always consumed, even when identification throws.
bool TFraIdentificarOperador::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == edtCodigoLoginOperador && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The key is ours: a dialog's default button must not take it too.
            if (ExecutarProtegido(this, [this] { IdentificarTexto(); }))
                emit EnterProcessado();
            return true;
        }
    }
    return QWidget::eventFilter(Objeto, Evento);
}

// Close before filtering so that Open runs with the new filter. Id 0 is how the frame shows no
// operator.
void TFraIdentificarOperador::AbrirUsuario(int IdUsuario)
{
    DmUsuario->dts->Close();
    DmUsuario->FiltrarPorId(IdUsuario);
    DmUsuario->dts->Open();
}

void TFraIdentificarOperador::IdentificarTexto()
{
    const QString texto = edtCodigoLoginOperador->text().trimmed();
    if (texto.isEmpty())
        return;
    edtCodigoLoginOperador->setText(texto);
    // The previous operator is dropped before searching, so a failed search leaves none identified
    // and keeps the typed text.
    AbrirUsuario(0);

    // The text goes into the search as a quoted literal only.
    DmUsuario->PesquisarPorIdOuLogin(texto);
    TDataSet& pesquisa = *DmUsuario->dtsPesquisa;
    pesquisa.Open();
    // A single matching row is taken directly. Otherwise the interactive Pesquisar must return 1,
    // or the search ends with dts on id 0.
    if (pesquisa.RecordCount() != 1 && DmUsuario->Pesquisar(texto) != 1)
        return;

    const int id = pesquisa.FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    AbrirUsuario(id);
    if (OperadorPermitido(id)) {
        // The edit is cleared only when the operator is accepted.
        edtCodigoLoginOperador->clear();
        return;
    }
    const QString login = DmUsuario->dts->FieldByName(QStringLiteral("Login"))->AsString();
    Dialogos().MensagemBotoes(window()->windowTitle(),
        QStringLiteral("O usuário \"") + login
            + QStringLiteral("\" não tem permissão para realizar entrega de produto nesta cantina."),
        TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
    // Closing dts makes Operador() a closed dataset, which the embedding window sees as no
    // operator.
    DmUsuario->dts->Close();
}

// Both conditions must hold: the delivery functionality for this user, and a link to the session's
// canteen.
bool TFraIdentificarOperador::OperadorPermitido(int IdUsuario)
{
    // The right is the identified operator's own, not the logged-in user's.
    return DmControleAcesso2->UsuarioTemPermissao(FuncionalidadeEntregaProduto, IdUsuario)
        && DmUsuario->UsuarioPermitidoCantina(
            IdUsuario, DmControleAcesso2->Operador.ParametroSessao.IdCantina);
}
