/*
 * Builds the two pages of a meal window from a TConfiguracao: the first holds a toolbar and a
 * product list, the second the waste view. Showing the window prepares the list with the
 * configuration's filters. Finishing checks the list, asks for the meal product in a modal dialog,
 * fills a TRefeicao from the session and the list, and hands it to the subclass's Gravar. The
 * chosen meal and the confirmation live in members that each EscolherRefeicao call resets before
 * asking.
 */
#include "meals/TFrmRefeicaoModelo.h"

#include "access/TDmControleAcesso2.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TFraListaProduto.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TLista.h"
#include "meals/TDesperdicioRefeicoes.h"
#include "meals/TFrmRefeicaoProdutoDestino.h"
#include "ui/AcessoJanelas.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/TCalcEdit.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

const QString TFrmRefeicaoModelo::MensagemListaVazia = QStringLiteral(
    "É necessário adicionar pelo menos um item para finalizar a preparação do produto refeição.");
const QString TFrmRefeicaoModelo::MensagemSucesso
    = QStringLiteral("Os estoques dos produtos envolvidos foram atualizados com sucesso.");

TFrmRefeicaoModelo::TFrmRefeicaoModelo(
    const TConfiguracao& Configuracao, QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao), m_configuracao(Configuracao)
{
    setWindowTitle(Configuracao.Caption);
    DmRefeicao = new TDmRefeicao(this, conexao);

    TabSheetRefeicao = AdicionarPagina(Configuracao.CaptionPagina);
    auto* layout = static_cast<QVBoxLayout*>(TabSheetRefeicao->layout());
    ToolbarPrepararRefeicao = new T_FrmModeloCadastroToolbar(TabSheetRefeicao);
    ToolbarPrepararRefeicao->setObjectName(QStringLiteral("ToolbarPrepararRefeicao"));
    layout->addWidget(ToolbarPrepararRefeicao);
    FraListaProduto = new TFraListaProduto(TabSheetRefeicao, conexao);
    FraListaProduto->setObjectName(QStringLiteral("FraListaProduto"));
    layout->addWidget(FraListaProduto, 1);

    T_FrmModeloCadastroToolbar* t = ToolbarPrepararRefeicao;
    t->OcultarComandosCadastro();
    t->actCustom1->setText(Configuracao.CaptionFinalizar);
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Finalizar));
    t->DefinirExecucao(t->actCustom1, [this] { actFinalizarExecute(); });
    // The list is the window's; the toolbar has no dataset of its own.
    t->SetIdFuncionalidade(Funcionalidade::Refeicao);
    // The finish button needs only read access to the meal feature.
    t->DefinirPermissaoCustom(1, Funcionalidade::Refeicao, TipoAcesso::Leitura);
    FraListaProduto->Iniciar_DataModules();
    t->AtualizarBotoes();

    TabSheetDesperdicio = AdicionarPagina(QStringLiteral("Sobras e desperdício"));
    Desperdicio = new TDesperdicioRefeicoes(TabSheetDesperdicio, conexao);

    // Computed once; without any access the list is never prepared, and the page takes neither
    // focus nor the list's keys.
    m_permitido = TipoAcessoJanela(Funcionalidade::Refeicao) > TipoAcesso::Nenhum;
    FormCreate();
    resize(820, 600);
}

void TFrmRefeicaoModelo::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // Only show events sent by the application prepare the list, not those from the window system
    // such as a restore from minimized, so a restore keeps what the operator listed.
    if (m_permitido && !evento->spontaneous())
        ExecutarProtegido(this, [this] { PrepararLista(); });
}

void TFrmRefeicaoModelo::PrepararLista()
{
    TLista filtro;
    filtro.Add(QStringLiteral("FiltroTipoProduto"), m_configuracao.FiltroTipoProduto);
    filtro.Add(QStringLiteral("FiltroSituacaoProduto"), QStringLiteral("1"));
    // The list and the meal dialog filter this flag with opposite values, 0 here and 1 there.
    filtro.Add(QStringLiteral("FiltroSituacaoProdutoRefeicao"), QStringLiteral("0"));
    FraListaProduto->Preparar(
        0, m_configuracao.CaptionPesquisa, false, false, m_configuracao.VerificarEstoque, &filtro);
    // The prices the list keeps are not used here: no value of the list is shown.
    FraListaProduto->LabelValorTotalParcial->setVisible(false);
    FraListaProduto->RxCalcEditValorTotalParcial->setVisible(false);
}

void TFrmRefeicaoModelo::EscolherRefeicao()
{
    // Reset first, so an empty list or a cancelled dialog leaves no meal chosen and Confirmado
    // false, which stops actFinalizarExecute.
    m_idProdutoRefeicao = 0;
    m_quantidadeRefeicao = Money();
    m_confirmado = false;
    const TDataSet* itens = FraListaProduto->DmLancamentoConsumoItem->dts;
    if (!itens->Active() || itens->IsEmpty()) {
        Dialogos().MensagemBotoes(
            windowTitle(), MensagemListaVazia, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    TFrmRefeicaoProdutoDestino dialogo(this, m_conexao);
    dialogo.PersistirPosicao = PersistirPosicao;
    // The leftover window hides the quantity, and the dialog then does not require it.
    dialogo.ExibirQuantidade(!m_configuracao.QuantidadeOculta);
    m_confirmado = ExecutarModal(dialogo) == QDialog::Accepted;
    if (m_confirmado) {
        m_idProdutoRefeicao = dialogo.IdProduto();
        m_quantidadeRefeicao = dialogo.Quantidade();
    }
}

void TFrmRefeicaoModelo::actFinalizarExecute()
{
    // The action does nothing unless the meal page is the current one.
    if (PaginaAtual() != TabSheetRefeicao)
        return;
    EscolherRefeicao();
    if (!m_confirmado)
        return;
    TDmLancamentoConsumoItem* itens = FraListaProduto->DmLancamentoConsumoItem;
    TDmRefeicao::TRefeicao refeicao;
    // Without DmControleAcesso2 the canteen and user stay 0; TDmRefeicao passes a user of 0 to the
    // insert as an empty value.
    refeicao.IdCantina = DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.IdCantina : 0;
    refeicao.IdUsuario = DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
    refeicao.Itens = itens->dts;
    refeicao.IdProdutoRefeicao = m_idProdutoRefeicao;
    // In the leftover window the meal quantity is the list's total: lines of 2 and 3.5 give 5.5.
    refeicao.QuantidadeRefeicao
        = m_configuracao.QuantidadeOculta ? itens->SomarQuantidade() : m_quantidadeRefeicao;
    // Committed here: a failure rolls everything back, reaches the error handler and keeps the
    // list. The message comes after the commit, so no stock row waits for the operator.
    Gravar(refeicao);
    Dialogos().MensagemBotoes(
        windowTitle(), MensagemSucesso, TTipoMensagem::Informacao, { QStringLiteral("OK") }, 0, 0, false);
    FraListaProduto->actListaLimparListaExecute();
}

void TFrmRefeicaoModelo::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    // Focus goes to the search box each time the meal page becomes current.
    if (m_permitido && PaginaAtual() == TabSheetRefeicao)
        FraListaProduto->edtTextoBuscaProduto->setFocus();
}

bool TFrmRefeicaoModelo::TeclaPressionada(QKeyEvent* Evento)
{
    // The list's own keys (F3, F4) go to the list; the window takes the other F-keys.
    if (m_permitido && PaginaAtual() == TabSheetRefeicao && FraListaProduto->ExecutarTeclaLista(Evento))
        return true;
    return T_FrmModeloCadastro::TeclaPressionada(Evento);
}
