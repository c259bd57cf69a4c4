/*
 * Runs direct sales not tied to a client, using rotating card 0, with payment received against the
 * operator's open register. A second tab, built by TConsumosRegistrados, lists registered direct
 * sales. Construction checks or creates card 0 and then finds the register opening; if either
 * fails, Recusar shows the reason and closes the window. Finishing a sale takes payment in
 * TFrmListaRecebimento, writes through TDmVendaDireta::Gravar, prints the receipt and clears the
 * list. Closing with items asks for confirmation, and an accepted close rearms preparation for the
 * next show.
 */
#include "counter/forms/TFrmVendaDireta.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmUsuario.h"
#include "cash/ComprovanteGravado.h"
#include "cash/TAberturaCaixaOperador.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TFrmCaixaComprovante.h"
#include "cash/TFrmListaRecebimento.h"
#include "counter/TConsumosRegistrados.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmVendaDiretaDetalhe.h"
#include "counter/forms/TDmVendaDireta.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCaixa.h"
#include "registers/TDmCantina.h"
#include "registers/TDmCartaoRotativo.h"
#include "ui/AcessoJanelas.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Search-box caption passed to FraListaProduto->Preparar when the window is shown.
const QString CaptionPesquisa = QStringLiteral("Código ou nome do produto para venda");

bool Vazio(const TDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

} // namespace

// Asked in closeEvent whenever the list still has items.
const QString TFrmVendaDireta::PerguntaDescartarVenda
    = QStringLiteral("A venda direta em andamento não foi finalizada e os seus itens serão descartados. "
                     "Deseja fechar a janela?");

// DataSourceCaixa links DmCaixa->dts to the three register edits. The && chain runs
// LocalizarAbertura only when card 0 passed, and prepares the filters only when both checks
// passed.
TFrmVendaDireta::TFrmVendaDireta(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmVendaDireta"));
    setWindowTitle(QStringLiteral("Venda direta"));
    DmCartaoRotativo = new TDmCartaoRotativo(this, conexao);
    DmCaixa = new TDmCaixa(this, conexao);
    DmVendaDireta = new TDmVendaDireta(this, conexao);
    DataSourceCaixa = new TDataSource(this);
    DataSourceCaixa->SetDataSet(DmCaixa->dts);

    CriarVendaDireta();
    CriarVendasRegistradas();

    // Without the right the window shows only the permission text: nothing is read or written.
    m_permitido = TipoAcessoJanela(Funcionalidade::VendaDireta) > TipoAcesso::Nenhum;
    if (m_permitido && PrepararCartaoZero() && LocalizarAbertura())
        VendasRegistradas->PrepararFiltros();
    FormCreate();
    resize(900, 540);
}

void TFrmVendaDireta::CriarVendaDireta()
{
    TabSheetVendaDireta = AdicionarPagina(QStringLiteral("Venda direta"));
    QWidget* pagina = TabSheetVendaDireta;
    ToolbarVendaDireta = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarVendaDireta->setObjectName(QStringLiteral("ToolbarVendaDireta"));
    pagina->layout()->addWidget(ToolbarVendaDireta);
    T_FrmModeloCadastroToolbar* t = ToolbarVendaDireta;
    t->OcultarComandosCadastro();

    auto* caixa = new QGroupBox(QStringLiteral("Abertura de caixa"), pagina);
    auto* linha = new QHBoxLayout(caixa);
    // Read-only edits showing the DmCaixa row that LocalizarAbertura moves to.
    const auto campo = [&](const char* nome, const char* dado) {
        auto* edit = new TDBEdit(caixa);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->SetDataSource(DataSourceCaixa);
        edit->SetDataField(QString::fromLatin1(dado));
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    edtCaixaNome = campo("edtCaixaNome", "NomeCaixa");
    edtCaixaDataHoraAbertura = campo("edtCaixaDataHoraAbertura", "DataHoraAbertura");
    edtCaixaUsuarioNome = campo("edtCaixaUsuarioNome", "NomeUsuario");
    // Stretch factors 2, 1 and 2 give the two name fields twice the width of the date.
    linha->addWidget(CaixaRotulada(QStringLiteral("Caixa"), edtCaixaNome, caixa), 2);
    linha->addWidget(
        CaixaRotulada(QStringLiteral("Data/hora de abertura"), edtCaixaDataHoraAbertura, caixa), 1);
    linha->addWidget(CaixaRotulada(QStringLiteral("Usuário"), edtCaixaUsuarioNome, caixa), 2);
    pagina->layout()->addWidget(caixa);

    FraListaProduto = new TFraListaProduto(pagina, m_conexao);
    pagina->layout()->addWidget(FraListaProduto);
    static_cast<QVBoxLayout*>(pagina->layout())->setStretchFactor(FraListaProduto, 1);
    // The modules exist before anything reads: the toolbar follows the item list.
    FraListaProduto->Iniciar_DataModules();

    t->actCustom1->setText(QStringLiteral("F9-Finalizar venda direta"));
    t->DefinirExecucao(t->actCustom1, [this] { actFinalizarVendaExecute(); });
    t->Inicializar(Funcionalidade::VendaDireta, FraListaProduto->DmLancamentoConsumoItem->dts,
        FraListaProduto->edtTextoBuscaProduto);
    // Finishing a sale needs only Leitura on VendaDireta.
    t->DefinirPermissaoCustom(1, Funcionalidade::VendaDireta, TipoAcesso::Leitura);
    t->AtualizarBotoes();
}

// TConsumosRegistrados builds the whole tab, limited to SomenteVendaDireta and showing seven
// columns. The fields below are plain aliases of its widgets and modules, and the two callbacks
// supply its second-copy and detail commands.
void TFrmVendaDireta::CriarVendasRegistradas()
{
    TabSheetVendasRegistradas = AdicionarPagina(QStringLiteral("Vendas registradas"));
    VendasRegistradas = new TConsumosRegistrados(TabSheetVendasRegistradas, m_conexao,
        TDmLancamentoConsumo::SomenteVendaDireta, false,
        { QStringLiteral("NomeCantina"), QStringLiteral("NomeUsuario"), QStringLiteral("DataHoraConsumo"),
            QStringLiteral("QtdeItens"), QStringLiteral("ValorTotal"), QStringLiteral("ValorDesconto"),
            QStringLiteral("_TotalGeral") });
    ToolbarVendasRegistradas = VendasRegistradas->Toolbar;
    ToolbarVendasRegistradas->setObjectName(QStringLiteral("ToolbarVendasRegistradas"));
    DBGridVendasRegistradas = VendasRegistradas->DBGrid;
    DBGridVendasRegistradas->setObjectName(QStringLiteral("DBGridVendasRegistradas"));
    RxDBLookupComboCantina = VendasRegistradas->RxDBLookupComboCantina;
    DateEditDataInicial = VendasRegistradas->DateEditDataInicial;
    DateEditDataFinal = VendasRegistradas->DateEditDataFinal;
    RxDBLookupComboUsuario = VendasRegistradas->RxDBLookupComboUsuario;
    DmLancamentoConsumo = VendasRegistradas->DmLancamentoConsumo;
    DmCantina = VendasRegistradas->DmCantina;
    DmUsuario = VendasRegistradas->DmUsuario;
    VendasRegistradas->Inicializar(
        Funcionalidade::VendaDireta, [this] { actSegundaViaExecute(); },
        [this] { actDetalhamentoExecute(); });
}

// Three outcomes. With no card 0, it is appended with number 0 and no client, and the check
// passes. If card 0 is linked to a client id above 0, the window is refused. Otherwise the check
// passes.
bool TFrmVendaDireta::PrepararCartaoZero()
{
    TDataSet* cartoes = DmCartaoRotativo->dts;
    cartoes->Close();
    DmCartaoRotativo->FiltrarCartaoZero();
    cartoes->Open();
    if (cartoes->IsEmpty()) {
        // First use of a new database: the direct sales' card is created nobody's.
        cartoes->Append();
        cartoes->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->SetAsInteger(0);
        cartoes->FieldByName(QStringLiteral("IdClienteVinculado"))->Clear();
        cartoes->Post();
        return true;
    }
    if (cartoes->FieldByName(QStringLiteral("IdClienteVinculado"))->AsInteger() > 0) {
        Recusar(QStringLiteral("Não é possível inicializar a tela de venda direta, uma vez que o cartão "
                               "rotativo 0 (zero) está em uso."));
        return false;
    }
    return true;
}

// Stores the opening id used by every sale; Locate moves DmCaixa->dts to that opening so the
// header edits display it.
bool TFrmVendaDireta::LocalizarAbertura()
{
    const int idUsuario = DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
    const QString nomeUsuario = DmControleAcesso2 ? DmControleAcesso2->Operador.NomeUsuario : QString();
    const TAberturaCaixaOperador::TResultado resultado = TAberturaCaixaOperador::Localizar(
        *DmCaixa, idUsuario, nomeUsuario, TAberturaCaixaOperador::TOperacao::VendaDireta);
    if (!resultado.Aceita) {
        Recusar(resultado.Mensagem);
        return false;
    }
    m_idCaixaAbertura = resultado.Abertura.IdCaixaAbertura;
    DmCaixa->dts->Locate(QStringLiteral("IdCaixaAbertura"), m_idCaixaAbertura);
    return true;
}

// Sets m_recusada before the dialog. This flag blocks showEvent preparation, key routing and page
// handling for the rest of the window's life.
void TFrmVendaDireta::Recusar(const QString& Mensagem)
{
    m_recusada = true;
    Dialogos().MensagemBotoes(
        windowTitle(), Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
    // Closed once the menu has shown it: a window cannot close while it is being created.
    QTimer::singleShot(0, this, [this] { Fechar(); });
}

// Same once-per-show rule as the return window, but skipped when refused. closeEvent sets
// m_preparar back, so each reopening prepares the list again.
void TFrmVendaDireta::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // Once per opening; a child window of the main window is not always activated after it
    // is shown, so this cannot wait for the first activation.
    if (std::exchange(m_preparar, false) && m_permitido && !m_recusada)
        ExecutarProtegido(this, [this] { FraListaProduto->Preparar(0, CaptionPesquisa, true, false, true); });
}

// False both when the item module is null and when its dataset is closed or empty.
bool TFrmVendaDireta::ListaComItens() const
{
    const TDmLancamentoConsumoItem* itens = FraListaProduto->DmLancamentoConsumoItem;
    return itens && !Vazio(itens->dts);
}

bool TFrmVendaDireta::TeclaPressionada(QKeyEvent* Evento)
{
    // The register window takes F2 to F12 for its toolbars: the list's own keys go to the list.
    if (PaginaAtual() == TabSheetVendaDireta && m_permitido && !m_recusada
        && FraListaProduto->ExecutarTeclaLista(Evento))
        return true;
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}

// Asks only when items exist; answering No ignores the event, so the window and its items stay.
void TFrmVendaDireta::closeEvent(QCloseEvent* evento)
{
    if (ListaComItens()
        && !Dialogos().PerguntaSimNao(QStringLiteral("Mensagem de confirmação"), PerguntaDescartarVenda,
            TTipoMensagem::Confirmacao, true)) {
        evento->ignore();
        return;
    }
    T_FrmModeloCadastro::closeEvent(evento);
    // Only a close the base class accepted rearms preparation.
    if (evento->isAccepted())
        m_preparar = true;
}

void TFrmVendaDireta::actFinalizarVendaExecute()
{
    // The unrounded total is both checked and passed to the payment dialog. A total of 0,00 shows
    // the message, and cancelling the payment dialog leaves everything as it was.
    const Money total = FraListaProduto->ValorTotal();
    if (total <= Money()) {
        Dialogos().MensagemBotoes(windowTitle(),
            QStringLiteral("É necessário adicionar pelo menos um item para finalizar a venda."),
            TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    TFrmListaRecebimento recebimento(this, m_conexao);
    recebimento.DefinirValorReceber(true, total);
    if (ExecutarModal(recebimento) != QDialog::Accepted)
        return;

    // The sale carries the opening from LocalizarAbertura, the attendant, the frame's header and
    // items, the payment lines from the dialog, and the received and discount values rounded to 4
    // places.
    TDmVendaDireta::TVenda venda;
    venda.IdCaixaAbertura = m_idCaixaAbertura;
    venda.IdUsuarioAtendente = DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
    venda.Cabecalho = FraListaProduto->DmLancamentoConsumo->dts;
    venda.Itens = FraListaProduto->DmLancamentoConsumoItem->dts;
    venda.Recebimentos = recebimento.DmCaixaLancamento->dts;
    venda.ValorRecebido = recebimento.ValorRecebidoTotal().Arredondado(4);
    venda.ValorDesconto = recebimento.ValorDesconto().Arredondado(4);
    // A failure rolls everything back and reaches the error window; the list stays for a retry.
    const int movimentacao = DmVendaDireta->Gravar(venda);

    // Committed: whatever the printer does, the sale stays booked and is never written again.
    ImprimirComprovanteGravado(movimentacao, true, windowTitle());
    FraListaProduto->actListaLimparListaExecute();
}

// Same as the return window, but also inert after a refusal; the sales tab opens through
// VendasRegistradas->Abrir.
void TFrmVendaDireta::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    if (!m_permitido || m_recusada || !pagina)
        return;
    if (pagina == TabSheetVendasRegistradas) {
        VendasRegistradas->Abrir();
    } else if (FraListaProduto->isVisible()) {
        FraListaProduto->edtTextoBuscaProduto->setFocus();
    }
}

void TFrmVendaDireta::actLocalizarExecute()
{
    VendasRegistradas->Localizar();
}

// Shows the receipt window for the IdCaixaMovimentacao of the current sale; does nothing when the
// list is closed or empty.
void TFrmVendaDireta::actSegundaViaExecute()
{
    const TDataSet* vendas = DmLancamentoConsumo->dts;
    if (Vazio(vendas))
        return;
    TFrmCaixaComprovante comprovante(this, m_conexao);
    comprovante.PersistirPosicao = PersistirPosicao;
    comprovante.DefinirMovimentacao(
        vendas->FieldByName(QStringLiteral("IdCaixaMovimentacao"))->AsInteger(), true);
    ExecutarModal(comprovante);
}

// Shows the current sale's detail modally on DmLancamentoConsumo; does nothing when there is no
// row.
void TFrmVendaDireta::actDetalhamentoExecute()
{
    if (Vazio(DmLancamentoConsumo->dts))
        return;
    TFrmVendaDiretaDetalhe detalhe(DmLancamentoConsumo, this, m_conexao);
    detalhe.PersistirPosicao = PersistirPosicao;
    detalhe.Executar();
}
