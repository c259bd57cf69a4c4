/*
 * Builds and runs the modal dialog for a balance adjustment, a withdrawal or a transfer from one
 * payment type. The constructor lays out the value, the note and a destination group with cheque
 * fields. Preparar sets the captions for the kind, fills the destination combo with active payment
 * types other than the origin, and shows the destination group only for a transfer. Confirmar,
 * reached from the button or F5, closes with accept only when the value is not zero. The caller
 * then reads Valor, Observacao, CdTipoRecebimentoDestino and Cheque.
 */
#include "cash/TFrmCaixaAjusteSaldo.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "registers/TDmCaixaTipoRecebimento.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/TCalcEdit.h"
#include "ui/TratamentoErros.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Creates a named line edit whose maxLength stops typed text at tamanho characters; it is used
// both for the read-only displays and for the cheque fields.
QLineEdit* Texto(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

// QPlainTextEdit has no length limit, so the textChanged handler in the constructor enforces this
// one.
constexpr int ObservacaoMaxima = 255;

} // namespace

TFrmCaixaAjusteSaldo::TFrmCaixaAjusteSaldo(QWidget* parent, T_DmModeloConexao* conexao) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("FrmCaixaAjusteSaldo"));
    DmCaixaTipoRecebimento = new TDmCaixaTipoRecebimento(this, conexao);

    auto* raiz = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheet = new QWidget(PageControl);
    PageControl->addTab(TabSheet, QString());
    raiz->addWidget(PageControl);

    auto* pagina = new QVBoxLayout(TabSheet);
    auto* formulario = new QFormLayout;
    EditTipoRecebimento = Texto(TabSheet, "EditTipoRecebimento", 50);
    EditDataOcorrencia = Texto(TabSheet, "EditDataOcorrencia", 10);
    // Both fields are display only: Preparar fills the payment type, and the date is the current
    // date when the dialog is built, not when Preparar runs.
    DefinirEditavel(EditTipoRecebimento, false);
    DefinirEditavel(EditDataOcorrencia, false);
    EditDataOcorrencia->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    RxCalcEditValor = new TCalcEdit(TabSheet);
    RxCalcEditValor->setObjectName(QStringLiteral("RxCalcEditValor"));
    RxCalcEditValor->SetDisplayFormat(QStringLiteral(",0.00"));
    LabelValor = new QLabel(TabSheet);
    LabelValor->setObjectName(QStringLiteral("LabelValor"));
    MemoObservacao = new QPlainTextEdit(TabSheet);
    MemoObservacao->setObjectName(QStringLiteral("MemoObservacao"));
    MemoObservacao->setTabChangesFocus(true);
    MemoObservacao->setFixedHeight(60);
    // Cuts pasted or typed text back to 255 characters and moves the cursor to the end.
    // setPlainText fires textChanged again, but the text is then within the limit, so the handler
    // stops after one extra pass.
    connect(MemoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = MemoObservacao->toPlainText();
        if (texto.size() > ObservacaoMaxima) {
            MemoObservacao->setPlainText(texto.left(ObservacaoMaxima));
            MemoObservacao->moveCursor(QTextCursor::End);
        }
    });
    formulario->addRow(QStringLiteral("Tipo de recebimento"), EditTipoRecebimento);
    formulario->addRow(QStringLiteral("Data da ocorrência"), EditDataOcorrencia);
    formulario->addRow(LabelValor, RxCalcEditValor);
    formulario->addRow(QStringLiteral("Observação"), MemoObservacao);
    pagina->addLayout(formulario);

    GroupBoxDestino = new QGroupBox(TabSheet);
    GroupBoxDestino->setObjectName(QStringLiteral("GroupBoxDestino"));
    auto* destino = new QFormLayout(GroupBoxDestino);
    ComboTipoRecebimentoDestino = new QComboBox(GroupBoxDestino);
    ComboTipoRecebimentoDestino->setObjectName(QStringLiteral("ComboTipoRecebimentoDestino"));
    EditBanco = Texto(GroupBoxDestino, "EditBanco", 3);
    EditNumeroCheque = Texto(GroupBoxDestino, "EditNumeroCheque", 10);
    EditSerie = Texto(GroupBoxDestino, "EditSerie", 5);
    DateEditBomPara = new QDateEdit(QDate::currentDate(), GroupBoxDestino);
    DateEditBomPara->setObjectName(QStringLiteral("DateEditBomPara"));
    DateEditBomPara->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateEditBomPara->setCalendarPopup(true);
    EditNomeEmissor = Texto(GroupBoxDestino, "EditNomeEmissor", 50);
    EditTelefoneEmissor = Texto(GroupBoxDestino, "EditTelefoneEmissor", 20);
    EditCPFCNPJEmissor = Texto(GroupBoxDestino, "EditCPFCNPJEmissor", 18);
    destino->addRow(QStringLiteral("Tipo de recebimento destino"), ComboTipoRecebimentoDestino);
    auto* cheque = new QHBoxLayout;
    cheque->addWidget(new QLabel(QStringLiteral("Banco"), GroupBoxDestino));
    cheque->addWidget(EditBanco);
    cheque->addWidget(new QLabel(QStringLiteral("Nº do cheque"), GroupBoxDestino));
    cheque->addWidget(EditNumeroCheque);
    cheque->addWidget(new QLabel(QStringLiteral("Série"), GroupBoxDestino));
    cheque->addWidget(EditSerie);
    destino->addRow(cheque);
    destino->addRow(QStringLiteral("Bom para"), DateEditBomPara);
    destino->addRow(QStringLiteral("Nome do emissor"), EditNomeEmissor);
    destino->addRow(QStringLiteral("Telefone do emissor"), EditTelefoneEmissor);
    destino->addRow(QStringLiteral("CPF/CNPJ do emissor"), EditCPFCNPJEmissor);
    pagina->addWidget(GroupBoxDestino);
    pagina->addStretch();
    connect(
        ComboTipoRecebimentoDestino, &QComboBox::currentIndexChanged, this, [this] { DestinoAlterado(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtConfirmar = new QPushButton(QStringLiteral("F5-Confirmar"), this);
    BtConfirmar->setObjectName(QStringLiteral("BtConfirmar"));
    BtConfirmar->setDefault(true);
    BtCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    botoes->addWidget(BtConfirmar);
    botoes->addWidget(BtCancelar);
    raiz->addLayout(botoes);
    connect(BtConfirmar, &QPushButton::clicked, this, Protegido(this, [this] { Confirmar(); }));
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // At this point the combo is empty, so currentData is invalid and converts to an empty string,
    // not "CHQ", and every cheque field starts disabled.
    DestinoAlterado();
    resize(460, sizeHint().height());
}

void TFrmCaixaAjusteSaldo::Preparar(
    int Tipo, const QString& CdTipoRecebimentoOrigem, const QString& NomeTipoRecebimentoOrigem)
{
    static const char* const titulos[] = { "Ajuste de saldo", "Retirada", "Transferência" };
    static const char* const rotulos[]
        = { "Valor a ser adicionado", "Valor a ser retirado", "Valor a ser transferido" };
    // Both arrays are indexed by k, so an out-of-range Tipo shows the adjustment texts. For
    // example, Tipo 7 gives "Ajuste de saldo" and "Valor a ser adicionado".
    const int k = Tipo < Ajuste || Tipo > Transferencia ? Ajuste : Tipo;
    setWindowTitle(QString::fromUtf8(titulos[k]));
    PageControl->setTabText(0, windowTitle());
    LabelValor->setText(QString::fromUtf8(rotulos[k]));
    EditTipoRecebimento->setText(NomeTipoRecebimentoOrigem);

    // The filter leaves out the origin type, so a transfer can never target the type it comes
    // from. Closing an already active dataset before Open reloads it with the new filter when the
    // dialog is prepared again.
    DmCaixaTipoRecebimento->FiltrarAtivosExceto(CdTipoRecebimentoOrigem);
    TDataSet& tipos = *DmCaixaTipoRecebimento->dts;
    if (tipos.Active())
        tipos.Close();
    tipos.Open();
    // Clearing first keeps a repeated Preparar from piling up items. Each item shows the trimmed
    // name and stores the trimmed code as data, which CdTipoRecebimentoDestino returns.
    ComboTipoRecebimentoDestino->clear();
    for (tipos.First(); !tipos.Eof(); tipos.Next())
        ComboTipoRecebimentoDestino->addItem(
            tipos.FieldByName(QStringLiteral("NomeTipoRecebimento"))->AsString().trimmed(),
            tipos.FieldByName(QStringLiteral("CdTipoRecebimento"))->AsString().trimmed());
    // DestinoAlterado is called explicitly below, because setting an index that is already current
    // emits no currentIndexChanged signal.
    ComboTipoRecebimentoDestino->setCurrentIndex(ComboTipoRecebimentoDestino->count() > 0 ? 0 : -1);
    DestinoAlterado();

    // Adjustments and withdrawals keep the destination and the cheque out of view.
    MostrarParteJanela(GroupBoxDestino, k == Transferencia, k == Transferencia ? -1 : 284);
    RxCalcEditValor->setFocus();
}

Money TFrmCaixaAjusteSaldo::Valor() const
{
    return RxCalcEditValor->Value();
}

QString TFrmCaixaAjusteSaldo::Observacao() const
{
    return MemoObservacao->toPlainText();
}

QString TFrmCaixaAjusteSaldo::CdTipoRecebimentoDestino() const
{
    // Returns an empty string when the combo has no selection, for example when no other active
    // payment type exists.
    return ComboTipoRecebimentoDestino->currentData().toString();
}

// Built from the fields whatever the destination is, and the order must follow the member order of
// TCheque. "Bom para" becomes the start of the chosen day.
TDmCaixaAbertura::TCheque TFrmCaixaAjusteSaldo::Cheque() const
{
    return { EditBanco->text(), EditNumeroCheque->text(), EditSerie->text(),
        DateEditBomPara->date().startOfDay(), EditNomeEmissor->text(), EditTelefoneEmissor->text(),
        EditCPFCNPJEmissor->text() };
}

void TFrmCaixaAjusteSaldo::Confirmar()
{
    // Only a value for which EhZero holds is refused. The dialog stays open and focus goes back to
    // the value.
    if (RxCalcEditValor->Value().EhZero()) {
        Dialogos().MensagemBotoes(windowTitle(), QStringLiteral("É necessário informar o valor."),
            TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
        RxCalcEditValor->setFocus();
        return;
    }
    accept();
}

bool TFrmCaixaAjusteSaldo::TeclaPressionada(QKeyEvent* Evento)
{
    // Only a plain F5 confirms. F5 with Shift or Ctrl, and every other key, go to the base
    // handler.
    if (Evento->key() == Qt::Key_F5 && Evento->modifiers() == Qt::NoModifier) {
        ExecutarProtegido(this, [this] { Confirmar(); });
        return true;
    }
    return T_FrmModelo::TeclaPressionada(Evento);
}

void TFrmCaixaAjusteSaldo::DestinoAlterado()
{
    // The combo data is trimmed when it is loaded, so a padded "CHQ" code still matches here and
    // enables the cheque fields.
    const bool cheque = CdTipoRecebimentoDestino() == QLatin1String("CHQ");
    for (QWidget* c : std::initializer_list<QWidget*> { EditBanco, EditNumeroCheque, EditSerie,
             DateEditBomPara, EditNomeEmissor, EditTelefoneEmissor, EditCPFCNPJEmissor })
        DefinirEditavel(c, cheque);
}
