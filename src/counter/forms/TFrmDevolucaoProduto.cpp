/*
 * Runs the product-return window. On the first tab the operator builds a list of returned products
 * in TFraListaProduto, then finishes it either as credit on an account or as cash taken from the
 * operator's open register. The second tab lists the registered returns, filtered by canteen, user
 * and sale-date period. Both tabs are built in the constructor, and the filter lists are loaded
 * only when the user has some access to DevolucaoProdutos; showEvent prepares the product list
 * once. Each finishing command checks the total, passes the item dataset to TDmDevolucaoProduto
 * for writing, and then clears the list.
 */
#include "counter/forms/TFrmDevolucaoProduto.h"
#include "counter/TConsumosRegistrados.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmUsuario.h"
#include "cash/ComprovanteGravado.h"
#include "cash/TAberturaCaixaOperador.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraListaProduto.h"
#include "counter/forms/TDmDevolucaoProduto.h"
#include "counter/forms/TFrmDevolucaoIdentificarContaCartao.h"
#include "counter/forms/TFrmDevolucaoProdutoDetalhe.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "registers/TDmCaixa.h"
#include "registers/TDmCantina.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "ui/AcessoJanelas.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Formatacao.h"
#include "util/Money.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Search-box caption passed to FraListaProduto->Preparar when the window is first shown.
const QString CaptionPesquisa = QStringLiteral("Código ou nome do produto a ser devolvido");
/// The lowest date of the period boxes stands for "no date".
const QDate SemData(2000, 1, 1);

// True both when the dataset is closed and when it is open with no rows; the F4 command and the
// detail window rely on this.
bool Vazio(const TDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

// Each box starts at SemData, which is also its minimum date, so the special value text " " shows
// it blank and no earlier date can be picked.
QDateEdit* CriarData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(SemData);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(SemData);
    return d;
}

// Turns the blank minimum into a null QDate. A box left on 01/01/2000 gives QDate(), so
// FiltrarDevolucoes receives no bound for that side; a box on 15/03/2024 passes that date through.
QDate DataInformada(const QDateEdit* d)
{
    return d->date() > SemData ? d->date() : QDate();
}

} // namespace

// Shown by ListaComTotal whenever the list total is zero or less.
const QString TFrmDevolucaoProduto::MensagemSemItens
    = QStringLiteral("É necessário adicionar pelo menos um item para finalizar a devolução.");

// Creates the data modules before the two tabs, because CriarDevolucoesRegistradas reads
// DmProdutoMovimentacao->dts. FormCreate runs only after both tabs exist.
TFrmDevolucaoProduto::TFrmDevolucaoProduto(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmDevolucaoProduto"));
    setWindowTitle(QStringLiteral("Devolução de produtos"));
    // Every module is a child of this window and shares the window's connection.
    DmDevolucaoProduto = new TDmDevolucaoProduto(this, conexao);
    DmCaixa = new TDmCaixa(this, conexao);
    DmProdutoMovimentacao = new TDmProdutoMovimentacao(this, conexao);
    DmCantina = new TDmCantina(this, conexao);
    DmUsuario = new TDmUsuario(this, conexao);

    CriarDevolucao();
    CriarDevolucoesRegistradas();

    // Without the right the window shows only the permission text: nothing is read or written.
    m_permitido = TipoAcessoJanela(Funcionalidade::DevolucaoProdutos) > TipoAcesso::Nenhum;
    if (m_permitido) {
        // Fills the datasets behind the canteen and user combos; AbrirDevolucoesRegistradas later
        // loads them into the filters.
        DmCantina->FiltrarComConsumoDoUsuario();
        DmUsuario->FiltrarUsuariosMovimentacao();
    }
    FormCreate();
    resize(900, 480);
}

// Builds the first tab: a toolbar holding the two finishing commands above the product list frame.
// The toolbar is bound to the frame's item dataset and search box.
void TFrmDevolucaoProduto::CriarDevolucao()
{
    TabSheetDevolucao = AdicionarPagina(QStringLiteral("Devolução"));
    QWidget* pagina = TabSheetDevolucao;
    ToolbarDevolucao = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarDevolucao->setObjectName(QStringLiteral("ToolbarDevolucao"));
    pagina->layout()->addWidget(ToolbarDevolucao);
    T_FrmModeloCadastroToolbar* t = ToolbarDevolucao;
    t->OcultarComandosCadastro(true);

    FraListaProduto = new TFraListaProduto(pagina, m_conexao);
    FraListaProduto->setObjectName(QStringLiteral("FraListaProduto"));
    pagina->layout()->addWidget(FraListaProduto);
    // Stretch factor 1 gives the product list all the height left over by the toolbar.
    static_cast<QVBoxLayout*>(pagina->layout())->setStretchFactor(FraListaProduto, 1);
    FraListaProduto->Iniciar_DataModules();

    t->actCustom1->setText(QStringLiteral("F9-Finalizar - devolver em créditos para cartão"));
    t->actCustom2->setText(QStringLiteral("F11-Finalizar - devolver em dinheiro"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Finalizar));
    t->actCustom2->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Dinheiro));
    t->DefinirExecucao(t->actCustom1, [this] { actDevolverCreditoExecute(); });
    t->DefinirExecucao(t->actCustom2, [this] { actDevolverDinheiroExecute(); });
    t->Inicializar(Funcionalidade::DevolucaoProdutos, FraListaProduto->DmLancamentoConsumoItem->dts,
        FraListaProduto->edtTextoBuscaProduto);
    // Both finishing commands write, so each one needs Gravacao on DevolucaoProdutos.
    t->DefinirPermissaoCustom(1, Funcionalidade::DevolucaoProdutos, TipoAcesso::Gravacao);
    t->DefinirPermissaoCustom(2, Funcionalidade::DevolucaoProdutos, TipoAcesso::Gravacao);
    t->AtualizarBotoes();
}

// Builds the second tab: a filter row, a grid of DmProdutoMovimentacao->dts, and the Localizar and
// F4 commands. The list stays closed here and is opened when the tab is entered.
void TFrmDevolucaoProduto::CriarDevolucoesRegistradas()
{
    TabSheetDevolucoesRegistradas = AdicionarPagina(QStringLiteral("Devoluções registradas"));
    QWidget* pagina = TabSheetDevolucoesRegistradas;
    ToolbarDevolucoesRegistradas = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarDevolucoesRegistradas->setObjectName(QStringLiteral("ToolbarDevolucoesRegistradas"));
    pagina->layout()->addWidget(ToolbarDevolucoesRegistradas);
    T_FrmModeloCadastroToolbar* t = ToolbarDevolucoesRegistradas;
    t->OcultarComandosCadastro();
    t->actLocalizar->setVisible(true);

    RxDBLookupComboCantina = new QComboBox(pagina);
    RxDBLookupComboCantina->setObjectName(QStringLiteral("RxDBLookupComboCantina"));
    RxDBLookupComboCantina->setMinimumWidth(180);
    DateEditDataInicial = CriarData(pagina, "DateEditDataInicial");
    DateEditDataFinal = CriarData(pagina, "DateEditDataFinal");
    RxDBLookupComboUsuario = new QComboBox(pagina);
    RxDBLookupComboUsuario->setObjectName(QStringLiteral("RxDBLookupComboUsuario"));
    RxDBLookupComboUsuario->setMinimumWidth(180);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(CaixaRotulada(QStringLiteral("Cantina"), RxDBLookupComboCantina, pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data da venda (inicial)"), DateEditDataInicial, pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data da venda (final)"), DateEditDataFinal, pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Usuário"), RxDBLookupComboUsuario, pagina));
    filtro->addStretch();
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(filtro);

    // Applies the filter with 0 before the fields are read for display widths and grid columns;
    // the dataset is not opened at this point.
    DmProdutoMovimentacao->FiltrarMovimentacao(0);
    TDataSet* lista = DmProdutoMovimentacao->dts;
    lista->FieldByName(QStringLiteral("NomeCantina"))->SetDisplayWidth(20);
    lista->FieldByName(QStringLiteral("NomeUsuario"))->SetDisplayWidth(24);
    DBGridDevolucoesRegistradas = CriarGradeDados(t->DatasourceCadastro, pagina);
    DBGridDevolucoesRegistradas->setObjectName(QStringLiteral("DBGridDevolucoesRegistradas"));
    // Only these four fields appear as grid columns.
    qobject_cast<DatasetModel*>(DBGridDevolucoesRegistradas->model())
        ->DefinirColunas({ { QStringLiteral("NomeCantina"), QString() },
            { QStringLiteral("NomeUsuario"), QString() }, { QStringLiteral("Datahora"), QString() },
            { QStringLiteral("_StMovimentacaoConcluida"), QString() } });
    ManterColunasGradeAjustadas(DBGridDevolucoesRegistradas);
    pagina->layout()->addWidget(DBGridDevolucoesRegistradas);

    t->actCustom1->setText(QStringLiteral("F4-Detalhamento"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Visualizar));
    t->DefinirExecucao(t->actLocalizar, [this] { actLocalizarExecute(); });
    t->DefinirExecucao(t->actCustom1, [this] { actDetalhamentoExecute(); });
    t->Inicializar(Funcionalidade::DevolucaoProdutos, lista, RxDBLookupComboCantina);
    // F4 is always permitted; whether it is enabled comes from AtualizarComandosRegistradas.
    t->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    t->AtualizarBotoes();
    // Reruns after every open, close and scroll, so F4 always matches whether the list has rows.
    for (TEvento<TDataSet&>* e : { &lista->AfterOpen, &lista->AfterClose, &lista->AfterScroll })
        e->Conectar([this](TDataSet&) { AtualizarComandosRegistradas(); });
    // The list is still closed at this point, so F4 starts disabled.
    AtualizarComandosRegistradas();

    // A list found for other filters is never left on screen.
    connect(RxDBLookupComboCantina, &QComboBox::currentIndexChanged, this,
        &TFrmDevolucaoProduto::FecharDevolucoesRegistradas);
    connect(RxDBLookupComboUsuario, &QComboBox::currentIndexChanged, this,
        &TFrmDevolucaoProduto::FecharDevolucoesRegistradas);
    connect(DateEditDataInicial, &QDateEdit::dateChanged, this,
        &TFrmDevolucaoProduto::FecharDevolucoesRegistradas);
    connect(
        DateEditDataFinal, &QDateEdit::dateChanged, this, &TFrmDevolucaoProduto::FecharDevolucoesRegistradas);
}

// std::exchange reads m_preparar and clears it, so Preparar runs on the first show only; nothing
// in this window sets it back. ExecutarProtegido wraps the call and handles any error it raises.
void TFrmDevolucaoProduto::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // Once per opening; a child window of the main window is not always activated after it
    // is shown, so this cannot wait for the first activation.
    if (std::exchange(m_preparar, false) && m_permitido)
        ExecutarProtegido(
            this, [this] { FraListaProduto->Preparar(0, CaptionPesquisa, true, false, false); });
}

// The frame sees the key first only on the return tab and only when access is allowed. If the
// frame handles the key, true stops the base class from acting on it.
bool TFrmDevolucaoProduto::TeclaPressionada(QKeyEvent* Evento)
{
    // The register window takes F2 to F12 for its toolbars: the list's own keys go to the list.
    if (PaginaAtual() == TabSheetDevolucao && m_permitido && FraListaProduto->ExecutarTeclaLista(Evento))
        return true;
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}

// Entering the registered-returns tab opens the list and its filters; returning to the first tab
// puts focus on the product search box if the frame is visible.
void TFrmDevolucaoProduto::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    if (!m_permitido || !pagina)
        return;
    if (pagina == TabSheetDevolucoesRegistradas)
        AbrirDevolucoesRegistradas();
    else if (FraListaProduto->isVisible())
        FraListaProduto->edtTextoBuscaProduto->setFocus();
}

// Takes the canteen from the session parameters, and gives 0 when DmControleAcesso2 does not
// exist.
int TFrmDevolucaoProduto::IdCantinaAtual() const
{
    return DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.IdCantina : 0;
}

// Shows an error dialog with a single OK button.
void TFrmDevolucaoProduto::Erro(const QString& Mensagem)
{
    Dialogos().MensagemBotoes(
        windowTitle(), Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
}

// The total must be strictly above zero, so a list whose items add up to 0,00 is refused just like
// an empty one.
bool TFrmDevolucaoProduto::ListaComTotal()
{
    if (FraListaProduto->ValorTotal() > Money())
        return true;
    Erro(MensagemSemItens);
    return false;
}

// Credit return. The total is rounded to 4 places once, and that same value is shown in the
// account dialog and written. Cancelling the dialog leaves the list untouched.
void TFrmDevolucaoProduto::actDevolverCreditoExecute()
{
    if (!ListaComTotal())
        return;
    const Money total = FraListaProduto->ValorTotal().Arredondado(4);
    TFrmDevolucaoIdentificarContaCartao conta(this, m_conexao);
    conta.PersistirPosicao = PersistirPosicao;
    conta.DefinirValorASerDevolvido(total);
    if (ExecutarModal(conta) != QDialog::Accepted)
        return;

    // The return carries the current canteen, the frame's item dataset and the rounded total.
    TDmDevolucaoProduto::TDevolucao devolucao;
    devolucao.IdCantina = IdCantinaAtual();
    devolucao.Itens = FraListaProduto->DmLancamentoConsumoItem->dts;
    devolucao.ValorTotal = total;
    // A failure rolls everything back and reaches the error window; the list stays for a retry.
    DmDevolucaoProduto->GravarCredito(devolucao, conta.IdConta());
    // Reached only after GravarCredito returns; the window then stays open for the next return.
    FraListaProduto->actListaLimparListaExecute();
}

// Cash return. The operator's open register is looked up for DevolucaoDinheiro, and a refusal
// shows the lookup's own message.
void TFrmDevolucaoProduto::actDevolverDinheiroExecute()
{
    if (!ListaComTotal())
        return;
    const Money total = FraListaProduto->ValorTotal().Arredondado(4);
    const int idUsuario = DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
    const QString nomeUsuario = DmControleAcesso2 ? DmControleAcesso2->Operador.NomeUsuario : QString();
    const TAberturaCaixaOperador::TResultado resultado = TAberturaCaixaOperador::Localizar(
        *DmCaixa, idUsuario, nomeUsuario, TAberturaCaixaOperador::TOperacao::DevolucaoDinheiro);
    if (!resultado.Aceita) {
        Erro(resultado.Mensagem);
        return;
    }
    const TAberturaCaixaOperador::TAbertura& abertura = resultado.Abertura;
    // No cash line in the opening: "Registro não encontrado" reaches the error window.
    if (DmDevolucaoProduto->SaldoDinheiro(abertura.IdCaixaAbertura) < total) {
        Erro(QStringLiteral("Não há saldo em dinheiro suficiente para realizar a devolução."));
        return;
    }
    // The question names the amount, the register, the opening time and the user who opened it;
    // answering No writes nothing.
    if (!Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral("Será retirado o valor em dinheiro de R$ ") + FormatarNumero(u",0.00", total)
                + QStringLiteral(" do caixa \"") + abertura.NomeCaixa + QStringLiteral("\", aberto em ")
                + FormatarDataHora(u"dd/mm/yyyy hh:nn:ss", abertura.DataHoraAbertura)
                + QStringLiteral(" por ") + abertura.NomeUsuario + QStringLiteral(". Confirma a devolução?"),
            TTipoMensagem::Aviso))
        return;

    TDmDevolucaoProduto::TDevolucao devolucao;
    devolucao.IdCantina = IdCantinaAtual();
    devolucao.Itens = FraListaProduto->DmLancamentoConsumoItem->dts;
    devolucao.ValorTotal = total;
    // Returns the id of the cash movement, which is then used to print its receipt.
    const int movimentacao = DmDevolucaoProduto->GravarDinheiro(devolucao, abertura.IdCaixaAbertura);
    // Committed: whatever the printer does, the return stays booked and is never written again.
    FraListaProduto->actListaLimparListaExecute();
    ImprimirComprovanteGravado(movimentacao, true, windowTitle());
}

// Opens the list only if it is closed, so a result already found survives switching tabs; the
// filter combos are refreshed from DmCantina and DmUsuario.
void TFrmDevolucaoProduto::AbrirDevolucoesRegistradas()
{
    TDataSet* lista = DmProdutoMovimentacao->dts;
    if (!lista->Active())
        lista->Open();
    TConsumosRegistrados::AbrirFiltros(
        DmCantina->dts, RxDBLookupComboCantina, DmUsuario->dts, RxDBLookupComboUsuario);
    RxDBLookupComboCantina->setFocus();
}

// Closes the list, filters it again with the combos' current data and the two dates, and reopens
// it. A combo whose current data is invalid passes 0 through toInt().
void TFrmDevolucaoProduto::actLocalizarExecute()
{
    TDataSet* lista = DmProdutoMovimentacao->dts;
    lista->Close();
    DmProdutoMovimentacao->FiltrarDevolucoes(RxDBLookupComboCantina->currentData().toInt(),
        RxDBLookupComboUsuario->currentData().toInt(), DataInformada(DateEditDataInicial),
        DataInformada(DateEditDataFinal));
    lista->Open();
    AtualizarComandosRegistradas();
}

// Closes the list only when it has rows, so an empty result stays open.
void TFrmDevolucaoProduto::FecharDevolucoesRegistradas()
{
    TDataSet* lista = DmProdutoMovimentacao->dts;
    if (lista->Active() && !lista->IsEmpty())
        lista->Close();
}

// F4 is enabled only while the list is open and has rows.
void TFrmDevolucaoProduto::AtualizarComandosRegistradas()
{
    ToolbarDevolucoesRegistradas->actCustom1->setEnabled(!Vazio(DmProdutoMovimentacao->dts));
}

// Shows the current registered return modally; does nothing when the list is closed or empty.
void TFrmDevolucaoProduto::actDetalhamentoExecute()
{
    if (Vazio(DmProdutoMovimentacao->dts))
        return;
    TFrmDevolucaoProdutoDetalhe detalhe(DmProdutoMovimentacao, this, m_conexao);
    detalhe.PersistirPosicao = PersistirPosicao;
    detalhe.Executar();
}
