/*
 * Shared window for adding and returning credit. The constructor creates the data modules on the
 * given connection and builds the page: toolbar, read-only cash fields, account frame and value
 * box. It wires F9 to actFinalizarExecute and the frame's Enter to ContaIdentificada, then looks
 * up the operator's cash opening; if the opening is refused, it shows the reason and queues a
 * close. actFinalizarExecute checks the opening, the account, the typed text and the value's sign,
 * then calls the descendant's Finalizar, which calls Reiniciar after a commit. m_textoDigitado is
 * shared by the textEdited handler, the typed-text check and Reiniciar.
 */
#include "counter/forms/TFrmCreditoAdicionarDevolverModelo.h"

#include "access/TDmControleAcesso2.h"
#include "cash/ComprovanteGravado.h"
#include "cash/TAberturaCaixaOperador.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/forms/TDmCreditoSaldos.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "registers/TDmCaixa.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Creates a read-only box that never takes focus. Its base colour is set to the button colour so
// it reads as display-only.
QLineEdit* CaixaSomenteLeitura(QWidget* pai, const char* nome)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette paleta = edit->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    edit->setPalette(paleta);
    return edit;
}

} // namespace

TFrmCreditoAdicionarDevolverModelo::TFrmCreditoAdicionarDevolverModelo(QWidget* parent,
    T_DmModeloConexao* conexao, const QString& NomeObjeto, const QString& Titulo, const QString& RotuloValor)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(NomeObjeto);
    setWindowTitle(Titulo);
    DmCaixa = new TDmCaixa(this, conexao);
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmCaixaMovimentacao = new TDmCaixaMovimentacao(this, conexao);
    DmCreditoSaldos = new TDmCreditoSaldos(this, conexao);
    // Must run before the toolbar is used below, because it creates
    // ToolbarAdicionarDevolverCredito and every other control.
    CriarControles(RotuloValor);

    T_FrmModeloCadastroToolbar* barra = ToolbarAdicionarDevolverCredito;
    barra->OcultarComandosCadastro(true);
    barra->actCustom1->setText(QStringLiteral("F9-Finalizar"));
    barra->DefinirExecucao(barra->actCustom1, [this] { actFinalizarExecute(); });

    // The frame's data modules are started before Inicializar, which is given the frame's
    // identification dataset.
    FraIdentificarContaCartao->Iniciar_DataModules(conexao);
    barra->Inicializar(FuncionalidadeEspecial::SemprePermitida, FraIdentificarContaCartao->Identificacao(),
        FraIdentificarContaCartao->edtNumeroNomeCartao);
    barra->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    connect(FraIdentificarContaCartao, &TFraIdentificarContaCartao::EnterProcessado, this,
        Protegido(this, [this] { ContaIdentificada(); }));
    setTabOrder(FraIdentificarContaCartao->edtNumeroNomeCartao, RxCalcEditValorOperacao);
    // textEdited fires only on user edits, not on setText, so this keeps exactly what the cashier
    // last typed.
    connect(RxCalcEditValorOperacao, &QLineEdit::textEdited, this,
        [this](const QString& texto) { m_textoDigitado = texto; });

    FormCreate();
    barra->AtualizarBotoes();
    // Runs after the controls exist because it fills the three cash boxes. On refusal it leaves
    // the opening id at 0.
    LocalizarAbertura();
    // The focus the window starts with: a child window of the main window gives it back when
    // it is activated, before the first activation runs.
    FraIdentificarContaCartao->edtNumeroNomeCartao->setFocus();
    resize(640, 460);
}

TFrmCreditoAdicionarDevolverModelo::~TFrmCreditoAdicionarDevolverModelo() = default;

void TFrmCreditoAdicionarDevolverModelo::CriarControles(const QString& RotuloValor)
{
    TabSheetCredito = AdicionarPagina(windowTitle());
    QWidget* pagina = TabSheetCredito;
    // Relies on the page created by AdicionarPagina having a vertical layout.
    auto* layout = static_cast<QVBoxLayout*>(pagina->layout());
    ToolbarAdicionarDevolverCredito = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarAdicionarDevolverCredito->setObjectName(QStringLiteral("ToolbarAdicionarDevolverCredito"));
    layout->addWidget(ToolbarAdicionarDevolverCredito);

    GroupBoxCaixa = new QGroupBox(QStringLiteral("Caixa"), pagina);
    edtCaixaNome = CaixaSomenteLeitura(GroupBoxCaixa, "edtCaixaNome");
    edtCaixaDataHoraAbertura = CaixaSomenteLeitura(GroupBoxCaixa, "edtCaixaDataHoraAbertura");
    edtCaixaUsuarioNome = CaixaSomenteLeitura(GroupBoxCaixa, "edtCaixaUsuarioNome");
    auto* grade = new QGridLayout(GroupBoxCaixa);
    int coluna = 0;
    // Labels go in row 0 and boxes in row 1, one column each. Column 1, the opening date/time,
    // gets no stretch, so only the name and user boxes widen.
    for (auto [rotulo, edit] : { std::pair { "Caixa", edtCaixaNome },
             std::pair { "Data/hora de abertura", edtCaixaDataHoraAbertura },
             std::pair { "Usuário", edtCaixaUsuarioNome } }) {
        auto* label = new QLabel(QString::fromUtf8(rotulo), GroupBoxCaixa);
        label->setBuddy(edit);
        grade->addWidget(label, 0, coluna);
        grade->addWidget(edit, 1, coluna);
        grade->setColumnStretch(coluna, coluna == 1 ? 0 : 1);
        ++coluna;
    }
    // Wide enough for a full date and time in the box's font, plus 16 pixels for the frame.
    edtCaixaDataHoraAbertura->setMinimumWidth(
        edtCaixaDataHoraAbertura->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00"))
        + 16);
    layout->addWidget(GroupBoxCaixa);

    FraIdentificarContaCartao = new TFraIdentificarContaCartao(pagina);
    // Stretch 1 gives the account frame all the spare height.
    layout->addWidget(FraIdentificarContaCartao, 1);

    lblValorAdicionarDevolver = new QLabel(RotuloValor, pagina);
    lblValorAdicionarDevolver->setObjectName(QStringLiteral("lblValorAdicionarDevolver"));
    RxCalcEditValorOperacao = new TCalcEdit(pagina);
    RxCalcEditValorOperacao->setObjectName(QStringLiteral("RxCalcEditValorOperacao"));
    RxCalcEditValorOperacao->SetDecimais(2);
    RxCalcEditValorOperacao->SetDisplayFormat(QStringLiteral(",0.00"));
    RxCalcEditValorOperacao->setFixedWidth(160);
    QFont destaque = RxCalcEditValorOperacao->font();
    destaque.setBold(true);
    destaque.setPointSizeF(destaque.pointSizeF() * 1.3);
    RxCalcEditValorOperacao->setFont(destaque);
    lblValorAdicionarDevolver->setBuddy(RxCalcEditValorOperacao);
    layout->addWidget(lblValorAdicionarDevolver);
    // Kept so that descendants can add controls next to the value through LinhaValor(). The
    // trailing stretch keeps the box pinned left.
    m_linhaValor = new QHBoxLayout;
    m_linhaValor->addWidget(RxCalcEditValorOperacao);
    m_linhaValor->addStretch(1);
    layout->addLayout(m_linhaValor);
}

void TFrmCreditoAdicionarDevolverModelo::LocalizarAbertura()
{
    const TOperador& operador = DmControleAcesso2->Operador;
    const TAberturaCaixaOperador::TResultado resultado = TAberturaCaixaOperador::Localizar(
        *DmCaixa, operador.IdUsuario, operador.NomeUsuario, TAberturaCaixaOperador::TOperacao::Credito);
    // A refusal leaves m_idCaixaAbertura at 0, which makes AberturaAceita false.
    // actFinalizarExecute and AoPrimeiraAtivacao then do nothing.
    if (!resultado.Aceita) {
        Erro(resultado.Mensagem);
        // The window never stays open without an accepted opening; it closes once its
        // creator has shown it.
        QMetaObject::invokeMethod(this, &TFrmCreditoAdicionarDevolverModelo::Fechar, Qt::QueuedConnection);
        return;
    }
    m_idCaixaAbertura = resultado.Abertura.IdCaixaAbertura;
    edtCaixaNome->setText(resultado.Abertura.NomeCaixa);
    edtCaixaDataHoraAbertura->setText(
        FormatarDataHora(u"dd/mm/yyyy hh:nn:ss", resultado.Abertura.DataHoraAbertura));
    edtCaixaUsuarioNome->setText(resultado.Abertura.NomeUsuario);
}

T_DmModeloConexao& TFrmCreditoAdicionarDevolverModelo::Conexao() const
{
    return *ConexaoOuPadrao(m_conexao);
}

// Checks null, active and non-empty before IdConta, which reads the field without any check of its
// own.
bool TFrmCreditoAdicionarDevolverModelo::ContaValida() const
{
    const TDataSet* id = FraIdentificarContaCartao->Identificacao();
    return id && id->Active() && !id->IsEmpty() && IdConta() > 0;
}

// Unchecked: callers must first confirm that the identification has a row, as ContaValida and
// ContaIdentificada do.
int TFrmCreditoAdicionarDevolverModelo::IdConta() const
{
    return FraIdentificarContaCartao->Identificacao()->FieldByName(QStringLiteral("IdConta"))->AsInteger();
}

int TFrmCreditoAdicionarDevolverModelo::NumeroCartaoUtilizado() const
{
    return FraIdentificarContaCartao->Identificacao()
        ->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))
        ->AsInteger();
}

QString TFrmCreditoAdicionarDevolverModelo::ContaDescricao() const
{
    return FraIdentificarContaCartao->Identificacao()
        ->FieldByName(QStringLiteral("ContaDescricao"))
        ->AsString();
}

Money TFrmCreditoAdicionarDevolverModelo::Valor() const
{
    return RxCalcEditValorOperacao->Value();
}

void TFrmCreditoAdicionarDevolverModelo::Erro(const QString& Mensagem)
{
    Dialogos().MensagemBotoes(
        windowTitle(), Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
}

// A quiet return when nothing was identified. Each refusal closes the identification, so a later
// F9 fails ContaValida.
void TFrmCreditoAdicionarDevolverModelo::ContaIdentificada()
{
    TDataSet* identificacao = FraIdentificarContaCartao->Identificacao();
    if (!identificacao->Active() || identificacao->IsEmpty())
        return;
    const int cartao = NumeroCartaoUtilizado();
    // Only the rotating card the account was reached by counts: a later entry by name must
    // not be refused for a card typed before it.
    const TDataSet* rotativo = FraIdentificarContaCartao->CartaoRotativoPesquisa();
    // Example: the account was reached by card 5, and the rotating-card lookup row has card 5 and
    // linked client 12. The operation is then refused. If the row's card number differed from 5,
    // it would be let through.
    if (rotativo->Active() && !rotativo->IsEmpty()
        && rotativo->FieldByName(QStringLiteral("IdClienteVinculado"))->AsInteger() > 0
        && rotativo->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger() == cartao) {
        Erro(QStringLiteral("Não é possível realizar esta operação, uma vez que o cartão rotativo está "
                            "vinculado a um cliente."));
        identificacao->Close();
        return;
    }
    if (cartao == 0) {
        Erro(
            QStringLiteral("Não é possível utilizar o cartão rotativo 0 (zero) para realizar esta operação"));
        identificacao->Close();
        return;
    }
    // The focus moves to the value only when a real account came back.
    if (IdConta() > 0)
        FocarSelecionar(RxCalcEditValorOperacao);
}

void TFrmCreditoAdicionarDevolverModelo::actFinalizarExecute()
{
    // Cleared first, so every refusal below leaves it false.
    m_prontoParaFinalizar = false;
    // A refused opening was already reported when the window opened, so this returns silently.
    if (!AberturaAceita())
        return;
    if (!ContaValida()) {
        Erro(QStringLiteral("É necessário identificar uma conta antes de finalizar a operação."));
        FraIdentificarContaCartao->Preparar();
        return;
    }
    // Leaving the box shows an unreadable text as zero: what was typed is refused as such.
    const QString texto = m_textoDigitado.trimmed();
    // An empty typed text skips the check. Text the parser refuses, such as "abc", is reported and
    // put back in the box, which would otherwise show 0,00.
    if (!texto.isEmpty() && !Money::DeTextoBrasileiro(texto)) {
        Erro(QStringLiteral("O valor ") + texto + QStringLiteral(" não é um valor válido."));
        RxCalcEditValorOperacao->setText(m_textoDigitado);
        FocarSelecionar(RxCalcEditValorOperacao);
        return;
    }
    // The negative case is tested before the zero case, and each has its own message. Only a value
    // above zero reaches Finalizar.
    if (Valor() < Money()) {
        Erro(QStringLiteral("O valor da operação deve ser maior que zero."));
        FocarSelecionar(RxCalcEditValorOperacao);
        return;
    }
    if (Valor().EhZero()) {
        Erro(QStringLiteral("É necessário informar um valor antes de finalizar a operação."));
        FocarSelecionar(RxCalcEditValorOperacao);
        return;
    }
    m_prontoParaFinalizar = true;
    // Whatever stops the operation short (a refusal, No, an error), the cashier goes on typing
    // in the value; a finished one has put the focus back in the account frame.
    const auto voltarAoValor = qScopeGuard([this] {
        if (ContaValida())
            FocarSelecionar(RxCalcEditValorOperacao);
    });
    Finalizar();
}

void TFrmCreditoAdicionarDevolverModelo::ImprimirComprovante(int IdCaixaMovimentacao)
{
    // Prints the saved receipt for this movement, titled with the window's caption.
    ImprimirComprovanteGravado(IdCaixaMovimentacao, true, windowTitle());
}

void TFrmCreditoAdicionarDevolverModelo::Reiniciar()
{
    FraIdentificarContaCartao->Identificacao()->Close();
    RxCalcEditValorOperacao->SetValue(Money());
    // Clearing the typed text matters: otherwise the next F9 would check text from the previous
    // operation.
    m_textoDigitado.clear();
    FraIdentificarContaCartao->Preparar();
}

void TFrmCreditoAdicionarDevolverModelo::AoPrimeiraAtivacao()
{
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    // With a refused opening the frame is never prepared, since the window is already queued to
    // close.
    if (AberturaAceita())
        FraIdentificarContaCartao->Preparar();
}

bool TFrmCreditoAdicionarDevolverModelo::TeclaPressionada(QKeyEvent* Evento)
{
    // Enter in the value finishes, as F9 does: the cashier never needs the mouse.
    const int tecla = Evento->key();
    const bool modificador
        = Evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Only plain Enter or Return, and only while the value box has focus, is handled here. With
    // Shift, Ctrl or Alt it goes to the base class.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !modificador
        && focusWidget() == RxCalcEditValorOperacao) {
        // Going through the toolbar action gives the same path as F9.
        ToolbarAdicionarDevolverCredito->actCustom1->trigger();
        return true;
    }
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}
