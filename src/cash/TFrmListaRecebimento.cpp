/*
 * Splits an amount due over receipt types and keeps the lines in an in-memory launch dataset.
 * Active types are listed with a 1-based number. The operator types a number in the code box,
 * which opens or reuses a line, then a value, which posts it; a cheque line goes through the
 * cheque dialog first. Enter or leaving either box drives these two steps. After each change,
 * Recalcular derives the due total, the received sum and the balance. F9 accepts the window only
 * when the lines cover the total, taking any change out of the cash line. DefinirValorReceber sets
 * the amount due and whether a discount may be given.
 */
#include "cash/TFrmListaRecebimento.h"

#include "cash/TDmCaixaLancamento.h"
#include "cash/TFrmChequeDados.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCaixaTipoRecebimento.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/PedidoDesconto.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Type codes, compared with the trimmed CdTipoRecebimento of a line.
const QString Dinheiro = QStringLiteral("DIN");
const QString Cheque = QStringLiteral("CHQ");
const QString CampoValor = QStringLiteral("Valor");
const QString CampoTipo = QStringLiteral("CdTipoRecebimento");

// Read-only unless asked otherwise. In this window only the received value box is editable.
TCalcEdit* CriarValor(QWidget* pai, const char* nome, bool somenteLeitura = true)
{
    auto* edit = new TCalcEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->SetDecimais(2);
    edit->SetDisplayFormat(QStringLiteral(",0.00"));
    edit->SetSomenteLeitura(somenteLeitura);
    edit->setMinimumWidth(130);
    return edit;
}

/// A caption over its control.
QVBoxLayout* Rotulado(QLabel* rotulo, QWidget* controle)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    rotulo->setBuddy(controle);
    layout->addWidget(rotulo);
    layout->addWidget(controle);
    return layout;
}

/// The focus went to another control of the window: not to a message box, nor away with
/// the window itself.
bool SaidaDoControle(QWidget* janela, QEvent* evento)
{
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
        && janela->isAncestorOf(QApplication::focusWidget());
}

} // namespace

TFrmListaRecebimento::TFrmListaRecebimento(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmListaRecebimento"));
    setWindowTitle(QStringLiteral("Recebimento"));
    resize(960, 470);

    DmCaixaLancamento = new TDmCaixaLancamento(this, conexao);
    // Lines are edited in memory. The list opens under the launch filter for 0 before any line is
    // entered.
    DmCaixaLancamento->SetEdicaoEmMemoria(true);
    DmCaixaLancamento->FiltrarCaixaLancamento(0);
    DmCaixaLancamento->dts->Open();

    TabSheetRecebimento = AdicionarPagina(QStringLiteral("Recebimento"));
    ToolbarRecebimento = new T_FrmModeloCadastroToolbar(TabSheetRecebimento);
    ToolbarRecebimento->setObjectName(QStringLiteral("ToolbarRecebimento"));
    TabSheetRecebimento->layout()->addWidget(ToolbarRecebimento);
    TDataSource* fonte = ToolbarRecebimento->DatasourceCadastro;

    MemoTipoRecebimento = new QPlainTextEdit(TabSheetRecebimento);
    MemoTipoRecebimento->setObjectName(QStringLiteral("MemoTipoRecebimento"));
    MemoTipoRecebimento->setReadOnly(true);
    MemoTipoRecebimento->setFocusPolicy(Qt::NoFocus);
    // Eight lines show without scrolling; a ninth type brings the scroll bar.
    MemoTipoRecebimento->setFixedSize(200, MemoTipoRecebimento->fontMetrics().lineSpacing() * 8 + 12);
    RxCalcEditCodigoTipoRecebimento = new TCalcEdit(TabSheetRecebimento);
    RxCalcEditCodigoTipoRecebimento->setObjectName(QStringLiteral("RxCalcEditCodigoTipoRecebimento"));
    // Four decimals kept, so that a code with a fraction is seen as one and not rounded to
    // another type's position.
    RxCalcEditCodigoTipoRecebimento->SetDecimais(4);
    // The "###" format and a three-character limit allow codes of up to three digits.
    RxCalcEditCodigoTipoRecebimento->SetDisplayFormat(QStringLiteral("###"));
    RxCalcEditCodigoTipoRecebimento->setMaxLength(3);
    RxCalcEditCodigoTipoRecebimento->setFixedWidth(60);
    RxCalcEditValorRecebido = CriarValor(TabSheetRecebimento, "RxCalcEditValorRecebido", false);

    DBGridRecebimentos = CriarGradeDados(fonte, TabSheetRecebimento);
    DBGridRecebimentos->setObjectName(QStringLiteral("DBGridRecebimentos"));
    DBGridRecebimentos->setFocusPolicy(Qt::NoFocus);
    // The grid shows the type name, the value and the cheque data display field of each line.
    qobject_cast<DatasetModel*>(DBGridRecebimentos->model())
        ->DefinirColunas({ { QStringLiteral("NomeTipoRecebimento"), QString() }, { CampoValor, QString() },
            { QStringLiteral("_DadosChequeExibicao"), QString() } });
    ManterColunasGradeAjustadas(DBGridRecebimentos);

    RxCalcEditValorASerRecebido = CriarValor(TabSheetRecebimento, "RxCalcEditValorASerRecebido");
    RxCalcEditValorDesconto = CriarValor(TabSheetRecebimento, "RxCalcEditValorDesconto");
    RxCalcEditValorASerRecebidoTotal = CriarValor(TabSheetRecebimento, "RxCalcEditValorASerRecebidoTotal");
    RxCalcEditValorRecebidoTotal = CriarValor(TabSheetRecebimento, "RxCalcEditValorRecebidoTotal");
    lblSaldoReceberTroco = new QLabel(QStringLiteral("Saldo a receber"), TabSheetRecebimento);
    lblSaldoReceberTroco->setObjectName(QStringLiteral("lblSaldoReceberTroco"));
    RxCalcEditSaldoAReceber = CriarValor(TabSheetRecebimento, "RxCalcEditSaldoAReceber");
    QFont destaque = RxCalcEditSaldoAReceber->font();
    destaque.setBold(true);
    // The balance and its caption share a bold font at 1.4 times the normal size.
    destaque.setPointSizeF(destaque.pointSizeF() * 1.4);
    RxCalcEditSaldoAReceber->setFont(destaque);
    lblSaldoReceberTroco->setFont(destaque);

    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(Rotulado(
        new QLabel(QStringLiteral("Tipos de recebimento"), TabSheetRecebimento), MemoTipoRecebimento));
    auto* entrada = new QHBoxLayout;
    entrada->addLayout(
        Rotulado(new QLabel(QStringLiteral("Código"), TabSheetRecebimento), RxCalcEditCodigoTipoRecebimento));
    entrada->addLayout(
        Rotulado(new QLabel(QStringLiteral("Valor recebido"), TabSheetRecebimento), RxCalcEditValorRecebido));
    entrada->addStretch(1);
    esquerda->addLayout(entrada);
    esquerda->addStretch(1);

    auto* centro = new QVBoxLayout;
    centro->addLayout(
        Rotulado(new QLabel(QStringLiteral("Recebimentos"), TabSheetRecebimento), DBGridRecebimentos));

    auto* direita = new QVBoxLayout;
    direita->setSpacing(6);
    for (auto [rotulo, valor] : { std::pair { "Valor a ser recebido", RxCalcEditValorASerRecebido },
             std::pair { "Valor do desconto", RxCalcEditValorDesconto },
             std::pair { "Valor total a ser recebido", RxCalcEditValorASerRecebidoTotal },
             std::pair { "Valor recebido total", RxCalcEditValorRecebidoTotal } })
        direita->addLayout(Rotulado(new QLabel(QString::fromUtf8(rotulo), TabSheetRecebimento), valor));
    direita->addSpacing(8);
    direita->addLayout(Rotulado(lblSaldoReceberTroco, RxCalcEditSaldoAReceber));
    direita->addStretch(1);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addLayout(centro, 1);
    corpo->addLayout(direita);
    // Added with stretch 1, so the body takes the page height left below the toolbar.
    static_cast<QVBoxLayout*>(TabSheetRecebimento->layout())->addLayout(corpo, 1);

    T_FrmModeloCadastroToolbar* barra = ToolbarRecebimento;
    // Lines are only created through the code box, so the dataset commands of the toolbar are
    // hidden.
    for (QAction* acao : { barra->actDataSetInsert, barra->actDataSetEdit, barra->actDataSetPost,
             barra->actDataSetCancel, barra->actAtualizar })
        acao->setVisible(false);
    barra->actDataSetDelete->setText(QStringLiteral("F3-Remover recebimento"));
    barra->DefinirExecucao(barra->actDataSetDelete, [this] { actRemoverRecebimentoExecute(); });
    barra->actCustom1->setText(QStringLiteral("F4-Alterar dados do cheque"));
    barra->DefinirExecucao(barra->actCustom1, [this] { actAlterarChequeExecute(); });
    barra->actCustom2->setText(QStringLiteral("F7-Conceder desconto"));
    barra->DefinirExecucao(barra->actCustom2, [this] { actConcederDescontoExecute(); });
    barra->actCustom3->setText(QStringLiteral("F9-Finalizar"));
    barra->DefinirExecucao(barra->actCustom3, [this] { actFinalizarExecute(); });
    barra->Inicializar(
        FuncionalidadeEspecial::SemprePermitida, DmCaixaLancamento->dts, RxCalcEditCodigoTipoRecebimento);
    // F4 and F9 are always allowed. F7 (discount) is only enabled by DefinirValorReceber.
    barra->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    barra->DefinirPermissaoCustom(3, FuncionalidadeEspecial::SemprePermitida, 0);
    // After the toolbar's own handlers, which restore the saved states when a line is posted.
    connect(fonte, &TDataSource::DataChange, this, Protegido(this, [this] { AtualizarAcoes(); }));
    connect(fonte, &TDataSource::StateChange, this, Protegido(this, [this] { AtualizarAcoes(); }));

    // Leaving the two entry boxes is seen in eventFilter: the base window already watches every
    // event of the application (its keyboard preview).
    connect(
        RxCalcEditCodigoTipoRecebimento, &QLineEdit::textEdited, this, [this] { m_codigoDigitado = true; });
    // Code, then value: the order of entry that the two confirm steps expect.
    setTabOrder(RxCalcEditCodigoTipoRecebimento, RxCalcEditValorRecebido);

    FormCreate();
    CarregarTiposRecebimento();
    // Fills the total boxes and puts the focus on the code box. AtualizarAcoes then sets F4 and F9
    // from the empty list.
    Recalcular();
}

TDataSet& TFrmListaRecebimento::Lista() const
{
    return *DmCaixaLancamento->dts;
}

bool TFrmListaRecebimento::LinhaEmEdicao() const
{
    // Active is tested first, so a closed list never counts as being edited.
    return Lista().Active() && Lista().EmEdicao();
}

QString TFrmListaRecebimento::TipoLinha() const
{
    return Lista().FieldByName(CampoTipo)->AsString().trimmed();
}

void TFrmListaRecebimento::CarregarTiposRecebimento()
{
    // A temporary data module with no parent, destroyed when this method returns. The types are
    // copied into m_tipos.
    TDmCaixaTipoRecebimento tipos(nullptr, m_conexao);
    tipos.FiltrarAtivos();
    TDataSet& ds = *tipos.dts;
    ds.Open();
    m_tipos.clear();
    QStringList linhas;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        m_tipos.append({ ds.FieldByName(CampoTipo)->AsString().trimmed(),
            ds.FieldByName(QStringLiteral("NomeTipoRecebimento"))->AsString() });
        // Numbered from 1 in load order. For example, the third active type shows as "3 - "
        // followed by its name and is picked by typing 3.
        linhas << QString::number(m_tipos.size()) + QStringLiteral(" - ") + m_tipos.last().Nome;
    }
    ds.Close();
    MemoTipoRecebimento->setPlainText(linhas.join(QLatin1Char('\n')));
    MemoTipoRecebimento->setVerticalScrollBarPolicy(
        m_tipos.size() >= 9 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TFrmListaRecebimento::DefinirValorReceber(bool PermitirDesconto, const Money& ValorReceber)
{
    m_valorReceber = ValorReceber;
    // Only turns the discount command on. Passing false leaves whatever was set before.
    if (PermitirDesconto) {
        ToolbarRecebimento->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 0);
        ToolbarRecebimento->AtualizarBotoes();
    }
    Recalcular();
}

Money TFrmListaRecebimento::ValorRecebidoTotal() const
{
    return RxCalcEditValorRecebidoTotal->Value();
}

Money TFrmListaRecebimento::ValorDesconto() const
{
    return RxCalcEditValorDesconto->Value();
}

// For example, due 100 with discount 10 gives a total of 90. Lines summing 95 give a balance of
// -5, shown as TROCO 5 with the value box cleared. A balance of 20 instead shows 20 and presets
// the value box to 20.
void TFrmListaRecebimento::Recalcular()
{
    const Money total = m_valorReceber - RxCalcEditValorDesconto->Value();
    RxCalcEditValorASerRecebido->SetValue(m_valorReceber);
    RxCalcEditValorASerRecebidoTotal->SetValue(total);
    const Money recebido = DmCaixaLancamento->SomarValor();
    RxCalcEditValorRecebidoTotal->SetValue(recebido);
    m_saldo = total - recebido;
    if (m_saldo < Money()) {
        lblSaldoReceberTroco->setText(QStringLiteral("TROCO"));
        RxCalcEditValorRecebido->SetValue(Money());
        RxCalcEditSaldoAReceber->SetValue(-m_saldo);
    } else {
        lblSaldoReceberTroco->setText(QStringLiteral("Saldo a receber"));
        RxCalcEditSaldoAReceber->SetValue(m_saldo);
        RxCalcEditValorRecebido->SetValue(m_saldo);
    }
    // Every recalculation clears the code box and its typed flag, ready for the next line.
    RxCalcEditCodigoTipoRecebimento->SetValue(Money());
    m_codigoDigitado = false;
    if (RxCalcEditCodigoTipoRecebimento->isVisible())
        RxCalcEditCodigoTipoRecebimento->setFocus();
    AtualizarAcoes();
}

void TFrmListaRecebimento::AtualizarAcoes()
{
    // While a line is entered the toolbar keeps every command off.
    if (!Lista().Active() || Lista().EmEdicao())
        return;
    const bool temLinha = !Lista().IsEmpty();
    // F4 needs a current cheque line, and F9 needs at least one line and a balance of zero or
    // less.
    ToolbarRecebimento->actCustom1->setEnabled(temLinha && TipoLinha() == Cheque);
    ToolbarRecebimento->actCustom3->setEnabled(temLinha && m_saldo <= Money());
}

void TFrmListaRecebimento::Erro(const QString& Titulo, const QString& Mensagem)
{
    Dialogos().MensagemBotoes(Titulo, Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
}

void TFrmListaRecebimento::ConfirmarCodigoTipoRecebimento()
{
    m_codigoDigitado = false;
    const Money codigo = RxCalcEditCodigoTipoRecebimento->Value();
    // A zero or negative code, such as an empty box, does nothing.
    if (codigo <= Money())
        return;
    // A line still being entered is dropped before another type is picked.
    if (LinhaEmEdicao())
        Lista().Cancel();
    // The code is a whole number only when its raw value is a multiple of Escala. For example, 2.5
    // fails here, and so does 4 with three types. Each failure shows the error box.
    const bool inteiro = codigo.Bruto() % Money::Escala == 0;
    if (!inteiro || codigo.ParteInteira() > m_tipos.size()) {
        Erro(windowTitle(),
            QStringLiteral("Não foi possível localizar o tipo de recebimento com esse código."));
        FocarSelecionar(RxCalcEditCodigoTipoRecebimento);
        return;
    }
    const TTipoRecebimento& tipo = m_tipos[static_cast<qsizetype>(codigo.ParteInteira() - 1)];
    // Cash always goes into a single line.
    if (tipo.Codigo == Dinheiro && DmCaixaLancamento->LocalizarDinheiro())
        Lista().Edit();
    else
        Lista().Append();
    Lista().FieldByName(CampoTipo)->SetAsString(tipo.Codigo);
    Lista().FieldByName(QStringLiteral("NomeTipoRecebimento"))->SetAsString(tipo.Nome);
    // The line stays in edit until its value is confirmed.
    FocarSelecionar(RxCalcEditValorRecebido);
}

void TFrmListaRecebimento::ConfirmarValorRecebido()
{
    // The box takes no more than its maximum.
    const Money valor = std::min(RxCalcEditValorRecebido->Value(), ValorRecebidoMaximo);
    // Does nothing without a positive value or without a line opened by
    // ConfirmarCodigoTipoRecebimento.
    if (valor <= Money() || !LinhaEmEdicao())
        return;
    RxCalcEditValorRecebido->SetValue(valor);
    TField* campo = Lista().FieldByName(CampoValor);
    const QString tipo = TipoLinha();
    // Cash adds to the value already on the line (e.g. 50 and then 30 typed gives 80). Other types
    // take the typed value.
    campo->SetAsMoney(tipo == Dinheiro ? campo->AsMoney() + valor : valor);
    if (tipo != Cheque)
        Lista().Post();
    else if (EditarCheque())
        Lista().Post();
    else
        // A cheque line never stays without its data: the totals would post it as it is.
        Lista().Cancel();
    Recalcular();
}

// Expects the list in insert or edit. Writes the dialog's data into the current line only when the
// dialog is accepted, and leaves posting to the caller.
bool TFrmListaRecebimento::EditarCheque()
{
    TDataSet& ds = Lista();
    const auto texto = [&ds](const char* campo) {
        return ds.FieldByName(QString::fromLatin1(campo))->AsString();
    };
    const Money valorLinha = ds.FieldByName(CampoValor)->AsMoney();
    const QDateTime data = ds.FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsDateTime();
    TFrmChequeDados dialogo(this);
    // Pre-filled with the line's value when it is positive, otherwise with the typed value. The
    // date defaults to today when the line has none.
    dialogo.Preencher(texto("CHQ_CodigoBanco"), texto("CHQ_SerieCheque"), texto("CHQ_NumeroCheque"),
        valorLinha > Money() ? valorLinha : RxCalcEditValorRecebido->Value(),
        data.isValid() ? data.date() : QDate::currentDate(), texto("CHQ_NomeTitular"),
        texto("CHQ_CPFCNPJTitular"));
    if (ExecutarModal(dialogo) != QDialog::Accepted)
        return false;
    ds.FieldByName(QStringLiteral("CHQ_CodigoBanco"))->SetAsString(dialogo.Banco());
    ds.FieldByName(QStringLiteral("CHQ_SerieCheque"))->SetAsString(dialogo.Serie());
    ds.FieldByName(QStringLiteral("CHQ_NumeroCheque"))->SetAsString(dialogo.Numero());
    // The dialog's value replaces the line's value, already clamped to the cheque range.
    ds.FieldByName(CampoValor)->SetAsMoney(dialogo.Valor());
    // Only the day is kept, stored at the start of that day.
    ds.FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->SetAsDateTime(dialogo.Data().startOfDay());
    ds.FieldByName(QStringLiteral("CHQ_NomeTitular"))->SetAsString(dialogo.Titular());
    ds.FieldByName(QStringLiteral("CHQ_CPFCNPJTitular"))->SetAsString(dialogo.CPFCNPJ());
    ds.FieldByName(QStringLiteral("CHQ_TelefoneTitular"))->SetAsString(dialogo.Telefone());
    return true;
}

void TFrmListaRecebimento::actRemoverRecebimentoExecute()
{
    // A line being entered is not in the list yet: it is dropped, as the toolbar's delete does.
    if (Lista().State() == TDataSetState::dsInsert)
        Lista().Cancel();
    else if (!Lista().IsEmpty())
        Lista().Delete();
    Recalcular();
}

void TFrmListaRecebimento::actAlterarChequeExecute()
{
    // Only for a current cheque line. The line is put in edit, then posted or cancelled by the
    // dialog's result.
    if (Lista().IsEmpty() || TipoLinha() != Cheque)
        return;
    Lista().Edit();
    if (EditarCheque())
        Lista().Post();
    else
        Lista().Cancel();
    Recalcular();
}

void TFrmListaRecebimento::actConcederDescontoExecute()
{
    // Starts from the current discount and the amount due. No value means the operator gave up,
    // and nothing changes.
    const std::optional<Money> desconto
        = PedirDesconto(RxCalcEditValorDesconto->Value(), RxCalcEditValorASerRecebido->Value());
    if (!desconto)
        return;
    RxCalcEditValorDesconto->SetValue(*desconto);
    Recalcular();
}

void TFrmListaRecebimento::actFinalizarExecute()
{
    if (!Dialogos().PerguntaSimNao(
            windowTitle(), QStringLiteral("Deseja finalizar a movimentação?"), TTipoMensagem::Confirmacao))
        return;
    // Refreshes m_saldo from the current lines before it decides.
    Recalcular();
    // Only a split that covers the amount due ends the window.
    if (Lista().IsEmpty() || m_saldo > Money())
        return;
    if (m_saldo.EhZero()) {
        accept();
        return;
    }
    // For example, a total of 90 covered by cash 50 and a cheque 45 leaves change of 5, and the
    // cash line drops to 45. Cash equal to the change deletes the cash line.
    const Money troco = -m_saldo;
    if (!DmCaixaLancamento->LocalizarDinheiro()) {
        Erro(windowTitle(),
            QStringLiteral("Não é possível lançar troco para tipo de recebimento diferente de dinheiro."));
        return;
    }
    if (!Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral("Deseja diminuir do recebimento DINHEIRO o valor de R$ ")
                + FormatarNumero(u",0.00", troco) + QStringLiteral(" referente ao troco?"),
            TTipoMensagem::Aviso))
        return;
    // The value of the current line, read once LocalizarDinheiro has answered.
    TField* valor = Lista().FieldByName(CampoValor);
    const Money dinheiro = valor->AsMoney();
    if (dinheiro < troco) {
        Erro(windowTitle(),
            QStringLiteral("Saldo insuficiente para diminuir do recebimento DINHEIRO o valor do troco."));
        return;
    }
    if (dinheiro == troco) {
        Lista().Delete();
    } else {
        Lista().Edit();
        valor->SetAsMoney(dinheiro - troco);
        Lista().Post();
    }
    // The totals are refreshed before accept(), so ValorRecebidoTotal reports the amount left
    // after the change.
    Recalcular();
    accept();
}

void TFrmListaRecebimento::AoPrimeiraAtivacao()
{
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    // The code box gets the focus once the base window has activated.
    RxCalcEditCodigoTipoRecebimento->setFocus();
}

bool TFrmListaRecebimento::TeclaPressionada(QKeyEvent* Evento)
{
    const int tecla = Evento->key();
    QWidget* foco = focusWidget();
    // Enter in either entry box runs its confirm step and is consumed. It does not reach the base
    // handler.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (foco == RxCalcEditCodigoTipoRecebimento) {
            ConfirmarCodigoTipoRecebimento();
            return true;
        }
        if (foco == RxCalcEditValorRecebido) {
            ConfirmarValorRecebido();
            return true;
        }
    } else if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && !LinhaEmEdicao() && !Lista().IsEmpty()) {
        // Up and Down move the current line only while no line is being entered.
        if (tecla == Qt::Key_Up)
            Lista().Prior();
        else
            Lista().Next();
    } else if (tecla == Qt::Key_Escape && LinhaEmEdicao()) {
        // Escape drops the line being entered, and the key still goes on to the base handler.
        Lista().Cancel();
    }
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}

bool TFrmListaRecebimento::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only when the focus moves to another control of this window, never to a message box or away
    // with the window.
    if (evento->type() == QEvent::FocusOut && SaidaDoControle(this, evento)) {
        // Run once the focus has settled: the handlers move the focus and may show a box.
        if (objeto == RxCalcEditCodigoTipoRecebimento && m_codigoDigitado)
            QTimer::singleShot(0, this, [this] {
                ExecutarProtegido(this, [this] {
                    // Checked again when the timer fires, because Enter may already have confirmed
                    // the code and cleared the flag.
                    if (m_codigoDigitado)
                        ConfirmarCodigoTipoRecebimento();
                });
            });
        else if (objeto == RxCalcEditValorRecebido)
            QTimer::singleShot(
                0, this, [this] { ExecutarProtegido(this, [this] { ConfirmarValorRecebido(); }); });
    }
    return T_FrmModeloCadastro::eventFilter(objeto, evento);
}
