/*
 * Runs the product delivery counter and lists past deliveries. The delivery page moves through
 * three steps (operator, account card, products), and only the current step's box is editable.
 * Enter in an identification frame advances the step once that frame holds a valid row. F7 sets a
 * discount on the product list. F9 checks balance and daily limit, asks for confirmation, writes
 * header and items through the delivery module, warns when the card must be retained, starts over
 * and may print the receipt. The second page lists registered deliveries except direct sales, with
 * a second copy and a detail view; without the functionality's right no step is prepared and no
 * list is opened.
 */
#include "counter/TFrmEntregaProduto.h"

#include "access/TDmControleAcesso2.h"
#include "counter/TConsumosRegistrados.h"
#include "counter/TDmEntregaProduto.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/TFraIdentificarOperador.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmEntregaProdutoDetalhe.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "ui/AcessoJanelas.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/PedidoDesconto.h"
#include "ui/TCalcEdit.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Money.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString CaptionPesquisa = QStringLiteral("Código ou nome do produto para entrega");

// True only for a non-null, open dataset with at least one row.
bool Aberto(const TDataSet* ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

} // namespace

const QString TFrmEntregaProduto::MensagemSaldoInsuficiente
    = QStringLiteral("Saldo insuficiente para realizar entrega de produto.");

TFrmEntregaProduto::TFrmEntregaProduto(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmEntregaProduto"));
    setWindowTitle(QStringLiteral("Entrega de produtos"));
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmEntregaProduto = new TDmEntregaProduto(this, conexao);

    CriarEntrega();

    TabSheetEntregasRegistradas = AdicionarPagina(QStringLiteral("Entregas registradas"));
    // The registered list excludes direct sales. Its columns show the operator, account, time,
    // item count, total, discount and grand total.
    EntregasRegistradas = new TConsumosRegistrados(TabSheetEntregasRegistradas, conexao,
        TDmLancamentoConsumo::ExcetoVendaDireta, true,
        { QStringLiteral("NomeUsuario"), QStringLiteral("ContaDescricao"), QStringLiteral("DataHoraConsumo"),
            QStringLiteral("QtdeItens"), QStringLiteral("ValorTotal"), QStringLiteral("ValorDesconto"),
            QStringLiteral("_TotalGeral") });
    ToolbarEntregasRegistradas = EntregasRegistradas->Toolbar;
    ToolbarEntregasRegistradas->setObjectName(QStringLiteral("ToolbarEntregasRegistradas"));
    EntregasRegistradas->DBGrid->setObjectName(QStringLiteral("DBGridEntregasRegistradas"));

    // Without the right the window shows only the permission text: nothing is read or written.
    m_permitido = TipoAcessoJanela(Funcionalidade::EntregaProduto) > TipoAcesso::Nenhum;
    // Both callbacks act on the registered list. Filters are prepared only with the right, while
    // the callbacks are set either way.
    EntregasRegistradas->Inicializar(
        Funcionalidade::EntregaProduto, [this] { actSegundaViaExecute(); },
        [this] { actDetalhamentoExecute(); });
    if (m_permitido)
        EntregasRegistradas->PrepararFiltros();
    FormCreate();
    resize(900, 680);
}

void TFrmEntregaProduto::CriarEntrega()
{
    TabSheetEntregaProduto = AdicionarPagina(QStringLiteral("Entrega de produtos"));
    QWidget* pagina = TabSheetEntregaProduto;
    auto* layout = static_cast<QVBoxLayout*>(pagina->layout());
    ToolbarEntregaProduto = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarEntregaProduto->setObjectName(QStringLiteral("ToolbarEntregaProduto"));
    layout->addWidget(ToolbarEntregaProduto);
    T_FrmModeloCadastroToolbar* t = ToolbarEntregaProduto;
    t->OcultarComandosCadastro(true);

    FraIdentificarOperador = new TFraIdentificarOperador(pagina);
    FraIdentificarOperador->setObjectName(QStringLiteral("FraIdentificarOperador"));
    FraIdentificarContaCartao = new TFraIdentificarContaCartao(pagina);
    FraIdentificarContaCartao->setObjectName(QStringLiteral("FraIdentificarContaCartao"));
    FraListaProduto = new TFraListaProduto(pagina, m_conexao);
    FraListaProduto->setObjectName(QStringLiteral("FraListaProduto"));
    layout->addWidget(FraIdentificarOperador);
    layout->addWidget(FraIdentificarContaCartao);
    layout->addWidget(FraListaProduto, 1);
    FraIdentificarContaCartao->Iniciar_DataModules(m_conexao);
    FraIdentificarOperador->Iniciar_DataModules(m_conexao);
    // Each frame creates its modules here. The list's modules must exist before the toolbar is
    // initialised, because the toolbar takes the list's item dataset, which is nullptr until
    // Iniciar_DataModules.
    FraListaProduto->Iniciar_DataModules();

    t->actCustom1->setText(QStringLiteral("F2-Reiniciar entrega"));
    t->actCustom2->setText(QStringLiteral("F7-Conceder desconto"));
    t->actCustom3->setText(QStringLiteral("F9-Finalizar entrega"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Atualizar));
    t->actCustom2->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Dinheiro));
    t->actCustom3->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Finalizar));
    t->DefinirExecucao(t->actCustom1, [this] { actReiniciarExecute(); });
    t->DefinirExecucao(t->actCustom2, [this] { actConcederDescontoExecute(); });
    t->DefinirExecucao(t->actCustom3, [this] { actFinalizarExecute(); });
    t->Inicializar(Funcionalidade::EntregaProduto, FraListaProduto->DmLancamentoConsumoItem->dts,
        FraIdentificarOperador->edtCodigoLoginOperador);
    // Restarting and finalizing are always allowed. The discount also needs write access to its
    // own functionality, on top of the step rule in IrParaPasso.
    t->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    t->DefinirPermissaoCustom(2, Funcionalidade::EntregaConcederDesconto, TipoAcesso::Gravacao);
    t->DefinirPermissaoCustom(3, FuncionalidadeEspecial::SemprePermitida, 0);
    t->AtualizarBotoes();

    // Enter in a step's box moves the delivery on once the frame has identified.
    connect(FraIdentificarOperador, &TFraIdentificarOperador::EnterProcessado, this,
        Protegido(this, [this] { OperadorIdentificado(); }));
    connect(FraIdentificarContaCartao, &TFraIdentificarContaCartao::EnterProcessado, this,
        Protegido(this, [this] { ContaIdentificada(); }));
    // The window starts on the operator step, with only the login box editable.
    IrParaPasso(PassoOperador);
}

void TFrmEntregaProduto::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // Once per opening; a child window of the main window is not always activated after it
    // is shown, so this cannot wait for the first activation.
    if (std::exchange(m_preparar, false) && m_permitido)
        ExecutarProtegido(this, [this] {
            FraIdentificarOperador->Preparar();
            IrParaPasso(PassoOperador);
        });
}

void TFrmEntregaProduto::IrParaPasso(TPasso Passo)
{
    // Only the current step's boxes accept typing, and F7 and F9 are enabled only in the products
    // step. For example, PassoConta leaves just the card box editable, disables both commands and
    // puts the focus in that box.
    m_passo = Passo;
    DefinirEditavel(FraIdentificarOperador->edtCodigoLoginOperador, Passo == PassoOperador);
    DefinirEditavel(FraIdentificarContaCartao->edtNumeroNomeCartao, Passo == PassoConta);
    DefinirEditavel(FraListaProduto->edtTextoBuscaProduto, Passo == PassoProdutos);
    DefinirEditavel(FraListaProduto->RxCalcEditQuantidade, Passo == PassoProdutos);
    ToolbarEntregaProduto->actCustom2->setEnabled(Passo == PassoProdutos);
    ToolbarEntregaProduto->actCustom3->setEnabled(Passo == PassoProdutos);
    QWidget* foco = Passo == PassoOperador
        ? static_cast<QWidget*>(FraIdentificarOperador->edtCodigoLoginOperador)
        : Passo == PassoConta ? FraIdentificarContaCartao->edtNumeroNomeCartao
                              : FraListaProduto->edtTextoBuscaProduto;
    FocarSelecionar(foco);
}

void TFrmEntregaProduto::OperadorIdentificado()
{
    // An Enter from the operator frame after the step has moved on is ignored. The operator also
    // needs an open row with IdUsuario above zero.
    if (m_passo != PassoOperador)
        return;
    const TDataSet* operador = FraIdentificarOperador->Operador();
    if (!Aberto(operador) || operador->FieldByName(QStringLiteral("IdUsuario"))->AsInteger() <= 0)
        return;
    // The step moves first, making the card box editable; the card frame is prepared only
    // afterwards.
    IrParaPasso(PassoConta);
    FraIdentificarContaCartao->Preparar();
}

void TFrmEntregaProduto::ContaIdentificada()
{
    if (m_passo != PassoConta)
        return;
    const TDataSet* conta = FraIdentificarContaCartao->Identificacao();
    if (!conta || !conta->Active() || conta->IsEmpty())
        return;
    const int cartao = conta->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger();
    if (cartao <= 0)
        return; // card 0 is the direct sales' account: nothing happens
    // Without permission for a negative balance, a balance of zero or less stops here: 0.00 is
    // refused, while 0.01 goes on to the products step. The full delivery total is checked later
    // by MotivoRecusa.
    if (!conta->FieldByName(QStringLiteral("ClienteTipo_StPermiteSaldoNegativo"))->AsBoolean()
        && conta->FieldByName(QStringLiteral("SaldoAtual"))->AsMoney() <= Money()) {
        Erro(MensagemSaldoInsuficiente);
        FocarSelecionar(FraIdentificarContaCartao->edtNumeroNomeCartao);
        return;
    }
    IrParaPasso(PassoProdutos);
    // The list works on this card's account, shows values and discount, and checks stock.
    FraListaProduto->Preparar(cartao, CaptionPesquisa, true, true, true);
    FocarSelecionar(FraListaProduto->edtTextoBuscaProduto);
}

void TFrmEntregaProduto::actReiniciarExecute()
{
    // Each dataset is closed only if its frame has one, and the list is cleared only when its item
    // dataset is open. The window then returns to the operator step.
    if (TDataSet* operador = FraIdentificarOperador->Operador())
        operador->Close();
    if (TDataSet* conta = FraIdentificarContaCartao->Identificacao())
        conta->Close();
    FraIdentificarOperador->edtCodigoLoginOperador->clear();
    FraIdentificarContaCartao->edtNumeroNomeCartao->clear();
    const TDmLancamentoConsumoItem* itens = FraListaProduto->DmLancamentoConsumoItem;
    if (itens && itens->dts->Active())
        FraListaProduto->actListaLimparListaExecute();
    IrParaPasso(PassoOperador);
}

void TFrmEntregaProduto::actConcederDescontoExecute()
{
    if (m_passo != PassoProdutos)
        return;
    // The dialog receives the current discount and the item total. If it returns no value, the
    // discount stays as it was.
    const std::optional<Money> desconto
        = PedirDesconto(FraListaProduto->ValorDesconto(), FraListaProduto->ValorTotalParcial());
    if (desconto)
        FraListaProduto->DefinirValorDesconto(*desconto);
}

QString TFrmEntregaProduto::MotivoRecusa() const
{
    const TDataSet* conta = FraIdentificarContaCartao->Identificacao();
    // With no account row there is no reason to refuse.
    if (!Aberto(conta))
        return {};
    const Money total = FraListaProduto->ValorTotal();
    const Money saldo = conta->FieldByName(QStringLiteral("SaldoAtual"))->AsMoney();
    const TField* restante = conta->FieldByName(QStringLiteral("ValorLimiteConsumoDiarioRestante"));
    const bool semLimite = restante->IsNull();
    const bool negativoPermitido
        = conta->FieldByName(QStringLiteral("ClienteTipo_StPermiteSaldoNegativo"))->AsBoolean();
    QString regra;
    // The balance rule comes first and applies only when a negative balance is not allowed; a null
    // daily remainder means no limit. For example, a total of 30.00 against a balance of 20.00 is
    // refused for balance. With a negative balance allowed and 25.00 remaining today, the same
    // total is refused for the limit. A total equal to the balance or to the remainder passes.
    if (!negativoPermitido && total > saldo)
        regra = MensagemSaldoInsuficiente;
    else if (!semLimite && total > restante->AsMoney())
        regra = QStringLiteral("Limite de consumo diário insuficiente para realizar entrega de produto.");
    if (regra.isEmpty())
        return {};
    // The reason is followed by the balance, today's remainder (or "sem limite") and this
    // delivery's total.
    return regra + QStringLiteral("\n\nSaldo atual: R$ ") + saldo.Formatar()
        + QStringLiteral("\nRestante para consumo hoje: ")
        + (semLimite ? QStringLiteral("sem limite") : QStringLiteral("R$ ") + restante->AsMoney().Formatar())
        + QStringLiteral("\nEsta entrega: R$ ") + total.Formatar();
}

void TFrmEntregaProduto::actFinalizarExecute()
{
    if (m_passo != PassoProdutos)
        return;
    const TDmLancamentoConsumoItem* itens = FraListaProduto->DmLancamentoConsumoItem;
    // At least one item row is needed before anything else is checked.
    if (!itens || !Aberto(itens->dts)) {
        Erro(QStringLiteral("É necessário adicionar pelo menos um item para finalizar a entrega."));
        return;
    }
    // Told before the question, with the figures the client needs; the server checks again.
    const QString motivo = MotivoRecusa();
    if (!motivo.isEmpty()) {
        Erro(motivo);
        return;
    }
    if (!Dialogos().PerguntaSimNao(windowTitle(), QStringLiteral("Deseja realmente finalizar a entrega?"),
            TTipoMensagem::Confirmacao))
        return;

    const TDataSet* conta = FraIdentificarContaCartao->Identificacao();
    // Retention and the card number are read now, because actReiniciarExecute closes the account
    // dataset before they are used.
    const bool reter = conta->FieldByName(QStringLiteral("StAtendenteDeveReterCartaoRotativo"))->AsBoolean();
    const int cartao = conta->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger();
    TDmEntregaProduto::TEntrega entrega;
    entrega.IdUsuarioAtendente
        = FraIdentificarOperador->Operador()->FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    entrega.Cabecalho = FraListaProduto->DmLancamentoConsumo->dts;
    entrega.Itens = FraListaProduto->DmLancamentoConsumoItem->dts;
    // Discount and grand total are rounded to four decimals before being written.
    entrega.ValorDesconto = FraListaProduto->ValorDesconto().Arredondado(4);
    entrega.ValorTotalGeral = FraListaProduto->ValorTotal().Arredondado(4);
    // The card is unlinked with the delivery only when the attendant must retain it and the
    // account belongs to a client.
    entrega.DesvincularCartao = reter && conta->FieldByName(QStringLiteral("IdCliente"))->AsInteger() > 0;
    // A failure rolls everything back and reaches the error window; the delivery stays as it was.
    const int consumo = DmEntregaProduto->Gravar(entrega);

    if (reter)
        Dialogos().MensagemBotoes(windowTitle(),
            QStringLiteral("Sr(a). atendente, retenha o cartão rotativo ") + QString::number(cartao)
                + QStringLiteral(" do cliente."),
            TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
    // The print setting is read before restarting. Without the access module, no receipt is
    // printed.
    const bool imprimir
        = DmControleAcesso2 && DmControleAcesso2->ParametroGlobal.StImprimirComprovantePosEntregaProduto;
    // The window is reset before printing, so a print failure leaves it already reset for the next
    // delivery.
    actReiniciarExecute();
    if (imprimir) {
        // Committed: a printer failure only tells; the delivery is never written again.
        ExecutarProtegido(this, [&] {
            // A separate consumption module, created and freed here, is filtered on the id that
            // Gravar returned and opened to print that delivery's receipt.
            TDmLancamentoConsumo comprovante(nullptr, m_conexao);
            comprovante.FiltrarLancamentoConsumo(consumo);
            comprovante.dts->Open();
            comprovante.ImprimirComprovante();
        });
    }
}

void TFrmEntregaProduto::actSegundaViaExecute()
{
    // A second copy is printed from the registered list's module only when the list has rows.
    if (EntregasRegistradas->TemLinhas())
        EntregasRegistradas->DmLancamentoConsumo->ImprimirComprovante();
}

void TFrmEntregaProduto::actDetalhamentoExecute()
{
    if (!EntregasRegistradas->TemLinhas())
        return;
    // The detail window reads the registered list's module and copies this window's position
    // setting. It is built and run on the stack.
    TFrmEntregaProdutoDetalhe detalhe(EntregasRegistradas->DmLancamentoConsumo, this, m_conexao);
    detalhe.PersistirPosicao = PersistirPosicao;
    detalhe.Executar();
}

void TFrmEntregaProduto::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    // Without the right neither page opens anything. The registered page is reopened on each
    // visit, and returning to the delivery page reapplies the current step's editability and
    // focus.
    if (!m_permitido || !pagina)
        return;
    if (pagina == TabSheetEntregasRegistradas)
        EntregasRegistradas->Abrir();
    else
        IrParaPasso(m_passo);
}

bool TFrmEntregaProduto::TeclaPressionada(QKeyEvent* Evento)
{
    // The register window takes F2 to F12 for its toolbars: the list's own keys go to the list.
    if (PaginaAtual() == TabSheetEntregaProduto && m_passo == PassoProdutos
        && FraListaProduto->ExecutarTeclaLista(Evento))
        return true;
    // Any key outside the delivery page's products step, or any key the list does not take, goes
    // to the register window.
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}

void TFrmEntregaProduto::Erro(const QString& Mensagem, const QString& Titulo)
{
    // An empty title falls back to the window title.
    Dialogos().MensagemBotoes(Titulo.isEmpty() ? windowTitle() : Titulo, Mensagem, TTipoMensagem::Erro,
        { QStringLiteral("OK") }, 0, 0, false);
}
