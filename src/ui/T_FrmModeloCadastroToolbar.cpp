/*
 * Builds the toolbar that record-editing windows use to drive one dataset through a TDataSource:
 * it locates, inserts, deletes, edits, posts, cancels, refreshes, and opens reports and custom
 * commands. Every action made by CriarAction first runs aclCadastroExecute, then looks up its
 * handler in m_manipuladores, so handlers can be swapped after construction. Inicializar binds the
 * dataset and the control that gets focus on insert. It must run before any dataset command, or
 * VerificarDataset throws. State changes of the data source reach AtualizarEstadoActions, which
 * disables the actions while a record is edited and restores them afterwards; a Shift-held mouse
 * move over the bar shows the permission hint.
 */
#include "ui/T_FrmModeloCadastroToolbar.h"

#include "data/Funcionalidades.h"
#include "data/InterfacesPesquisa.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "ui/AcessoJanelas.h"
#include "ui/ControlesDados.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastro.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// One report runner shared by every toolbar in the process, set through DefinirExecutorRelatorios;
// while it is empty, actRelatoriosExecute does nothing.
T_FrmModeloCadastroToolbar::TExecutorRelatorios& ExecutorRelatorios()
{
    static T_FrmModeloCadastroToolbar::TExecutorRelatorios executor;
    return executor;
}

} // namespace

T_FrmModeloCadastroToolbar::T_FrmModeloCadastroToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameToolbarCadastro"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(41);
    layout->addWidget(Panel1);
    auto* layoutPainel = new QVBoxLayout(Panel1);
    layoutPainel->setContentsMargins(0, 0, 0, 0);
    ToolBarCadastro = new QToolBar(Panel1);
    ToolBarCadastro->setObjectName(QStringLiteral("ToolBarCadastro"));
    ToolBarCadastro->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBarCadastro->setIconSize(QSize(20, 20));
    ToolBarCadastro->setMovable(false);
    ToolBarCadastro->setFloatable(false);
    // The bar's mouse moves reach eventFilter, which shows the permission hint once an
    // IdFuncionalidade is set.
    ToolBarCadastro->installEventFilter(this);
    layoutPainel->addWidget(ToolBarCadastro);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    DatasourceCadastro = new TDataSource(this);
    DatasourceCadastro->SetAutoEdit(false);
    PopupMenuRelatorios = new QMenu(this);
    PopupMenuOperacoes = new QMenu(this);

    using namespace ImagemCadastro;
    // The third argument is the starting visibility: the search and navigation actions start
    // hidden, the insert, delete, edit, post, cancel and refresh actions start shown.
    actLocalizar = CriarAction(QStringLiteral("F9-Pesquisar"), Pesquisar, false);
    actLocalizarPesquisaAnterior = CriarAction(QStringLiteral("Anterior"), PesquisaAnterior, false);
    actLocalizarPesquisaProximo = CriarAction(QStringLiteral("Próximo"), PesquisaProximo, false);
    actDataSetInsert = CriarAction(QStringLiteral("F2-Inserir"), Inserir, true);
    actDataSetDelete = CriarAction(QStringLiteral("F3-Apagar"), Apagar, true);
    actDataSetEdit = CriarAction(QStringLiteral("F4-Alterar"), Alterar, true);
    actDataSetPost = CriarAction(QStringLiteral("F5-Gravar"), Gravar, true);
    actDataSetCancel = CriarAction(QStringLiteral("F6-Cancelar"), Cancelar, true);
    // Image -1 makes CriarAction leave the action without an icon.
    actCustom1 = CriarAction(QStringLiteral("Custom1"), -1, false);
    actCustom2 = CriarAction(QStringLiteral("Custom2"), -1, false);
    actCustom3 = CriarAction(QStringLiteral("Custom3"), -1, false);
    actCustom4 = CriarAction(QStringLiteral("Custom4"), -1, false);
    actCustom5 = CriarAction(QStringLiteral("Custom5"), -1, false);
    actAuditoria = CriarAction(QStringLiteral("Auditoria"), Auditoria, false);
    // Made without CriarAction, so it is not in m_acoes: it has no trigger handler, is not
    // disabled during editing and is ignored by OcultarTodas; its commands come from
    // PopupMenuOperacoes.
    actOperacoes
        = new QAction(IconeImagem(TListaImagem::imlCadastro, Operacoes), QStringLiteral("Operações"), this);
    actOperacoes->setVisible(false);
    actOperacoes->setMenu(PopupMenuOperacoes);
    actAtualizar = CriarAction(QStringLiteral("F8-Atualizar"), Atualizar, true);
    actRelatorios = CriarAction(QStringLiteral("F10-Relatórios"), Relatorios, false);
    actDataSetFirst = CriarAction(QStringLiteral("Primeiro"), Primeiro, false);
    actDataSetPrior = CriarAction(QStringLiteral("Anterior"), Anterior, false);
    actDataSetNext = CriarAction(QStringLiteral("Próximo"), Proximo, false);
    actDataSetLast = CriarAction(QStringLiteral("Último"), Ultimo, false);
    QAction** customs[] = { &actCustom11, &actCustom12, &actCustom13, &actCustom14, &actCustom15,
        &actCustom16, &actCustom17, &actCustom18, &actCustom19, &actCustom20 };
    // Custom action 11 starts without a caption, as the designed form had it; the window that
    // uses it gives it one.
    for (int i = 0; i < 10; ++i)
        *customs[i] = CriarAction(i == 0 ? QString() : QStringLiteral("actCustom%1").arg(11 + i), -1, false);

    // ActionBotao indexes this list by the TBotaoToolbar value, so its order must match that
    // enumeration; the first, prior, next and last actions are not in it and never get a toolbar
    // button.
    m_botoes = { actLocalizar, actLocalizarPesquisaAnterior, actLocalizarPesquisaProximo, actDataSetInsert,
        actDataSetDelete, actDataSetEdit, actDataSetPost, actDataSetCancel, actCustom1, actCustom2,
        actCustom3, actCustom4, actCustom5, actAuditoria, actOperacoes, actAtualizar, actRelatorios };
    AplicarOrdem();

    // The custom actions and actAuditoria get no handler here, so triggering them only runs
    // aclCadastroExecute until a descendant calls DefinirExecucao.
    DefinirExecucao(actLocalizar, [this] { actLocalizarExecute(); });
    DefinirExecucao(actLocalizarPesquisaAnterior, [this] { actLocalizarPesquisaAnteriorExecute(); });
    DefinirExecucao(actLocalizarPesquisaProximo, [this] { actLocalizarPesquisaProximoExecute(); });
    DefinirExecucao(actDataSetInsert, [this] { actDataSetInsertExecute(); });
    DefinirExecucao(actDataSetDelete, [this] { actDataSetDeleteExecute(); });
    DefinirExecucao(actDataSetEdit, [this] { actDataSetEditExecute(); });
    DefinirExecucao(actDataSetPost, [this] { actDataSetPostExecute(); });
    DefinirExecucao(actDataSetCancel, [this] { actDataSetCancelExecute(); });
    DefinirExecucao(actDataSetFirst, [this] { actDataSetFirstExecute(); });
    DefinirExecucao(actDataSetPrior, [this] { actDataSetPriorExecute(); });
    DefinirExecucao(actDataSetNext, [this] { actDataSetNextExecute(); });
    DefinirExecucao(actDataSetLast, [this] { actDataSetLastExecute(); });
    DefinirExecucao(actAtualizar, [this] { actAtualizarExecute(); });
    DefinirExecucao(actRelatorios, [this] { actRelatoriosExecute(); });

    // Any state change of the bound dataset, such as entering or leaving edit, recomputes the
    // actions; data changes refresh only the dataset actions.
    connect(DatasourceCadastro, &TDataSource::StateChange, this,
        Protegido(this, [this] { DatasourceCadastroStateChange(); }));
    connect(DatasourceCadastro, &TDataSource::DataChange, this,
        Protegido(this, [this] { AtualizarActionsDataset(); }));
    AtualizarActionsDataset();
}

T_FrmModeloCadastroToolbar::~T_FrmModeloCadastroToolbar()
{
    // The data source notifies its links while it dies, after this object's members are gone.
    disconnect(DatasourceCadastro, nullptr, this, nullptr);
}

QAction* T_FrmModeloCadastroToolbar::CriarAction(const QString& Caption, int Imagem, bool Visivel)
{
    // Each action is owned by the toolbar and kept in m_acoes, which feeds OcultarTodas and the
    // snapshot taken while editing.
    auto* acao = new QAction(Caption, this);
    if (Imagem >= 0)
        acao->setIcon(IconeImagem(TListaImagem::imlCadastro, Imagem));
    acao->setVisible(Visivel);
    m_acoes.append(acao);
    connect(acao, &QAction::triggered, this, [this, acao] {
        ExecutarProtegido(this, [this, acao] {
            // Runs before the handler so that text still held by the focused control is written
            // first, and a post sees the last value typed.
            aclCadastroExecute();
            // Looked up when the action runs, so that a descendant can replace a handler.
            const auto manipulador = m_manipuladores.value(acao);
            if (manipulador)
                manipulador();
        });
    });
    return acao;
}

void T_FrmModeloCadastroToolbar::DefinirExecucao(QAction* Action, std::function<void()> Handler)
{
    // Inserting for an action that already has a handler replaces it.
    m_manipuladores.insert(Action, std::move(Handler));
}

void T_FrmModeloCadastroToolbar::DefinirExecutorRelatorios(TExecutorRelatorios Executor)
{
    ExecutorRelatorios() = std::move(Executor);
}

// Only slots 1 to 5 and 11 to 20 have actions; any other number, 6 to 10 included, yields nullptr,
// which callers skip.
QAction* T_FrmModeloCadastroToolbar::ActionCustom(int Numero) const
{
    switch (Numero) {
    case 1:
        return actCustom1;
    case 2:
        return actCustom2;
    case 3:
        return actCustom3;
    case 4:
        return actCustom4;
    case 5:
        return actCustom5;
    default:
        break;
    }
    if (Numero >= 11 && Numero <= 20) {
        QAction* const customs[] = { actCustom11, actCustom12, actCustom13, actCustom14, actCustom15,
            actCustom16, actCustom17, actCustom18, actCustom19, actCustom20 };
        // For example, Numero 13 gives index 2, that is actCustom13.
        return customs[Numero - 11];
    }
    return nullptr;
}

QAction* T_FrmModeloCadastroToolbar::ActionBotao(TBotaoToolbar Botao) const
{
    // No range check: Botao must be a valid index into m_botoes.
    return m_botoes[static_cast<std::size_t>(Botao)];
}

QToolButton* T_FrmModeloCadastroToolbar::ToolButton(TBotaoToolbar Botao) const
{
    return qobject_cast<QToolButton*>(ToolBarCadastro->widgetForAction(ActionBotao(Botao)));
}

TDataSet* T_FrmModeloCadastroToolbar::DataSet() const
{
    return DatasourceCadastro->DataSet();
}

QObject* T_FrmModeloCadastroToolbar::Modulo() const
{
    // The module is taken to be the dataset's QObject parent; with no dataset there is no module.
    TDataSet* ds = DataSet();
    return ds ? ds->parent() : nullptr;
}

void T_FrmModeloCadastroToolbar::VerificarDataset() const
{
    if (!DataSet())
        throw EKelvora(QStringLiteral("Datasource não especificado."));
}

// Both arguments are required. The search-button check below uses the visibility at this moment,
// so the previous and next search buttons must be shown before this call for the interface to be
// enforced.
void T_FrmModeloCadastroToolbar::Inicializar(
    int IdFuncionalidade, TDataSet* DataSet, QWidget* WinControl_IniciarInsercao)
{
    if (!DataSet)
        throw EKelvora(QStringLiteral("Atributo 'DataSet' não atribuído."));
    if (!WinControl_IniciarInsercao)
        throw EKelvora(QStringLiteral("Atributo 'WinControl_IniciarInsercao' não atribuído."));
    SetIdFuncionalidade(IdFuncionalidade);
    m_controleInsercao = WinControl_IniciarInsercao;
    DatasourceCadastro->SetDataSet(DataSet);
    QObject* modulo = Modulo();
    if ((actLocalizarPesquisaAnterior->isVisible() || actLocalizarPesquisaProximo->isVisible())
        && !dynamic_cast<IPesquisaParaCadastro*>(modulo)) {
        const QString classe = modulo ? QString::fromLatin1(modulo->metaObject()->className()) : QString();
        throw EKelvora(QStringLiteral("A classe ") + classe
            + QStringLiteral(" precisa implementar a interface IPesquisaParaCadastro para exibir "
                             "os botões de pesquisa."));
    }
    AtualizarActionsDataset();
}

void T_FrmModeloCadastroToolbar::SetIdFuncionalidade(int IdFuncionalidade)
{
    // Zero means unset; eventFilter shows no hint while the id is still zero.
    if (IdFuncionalidade == 0)
        throw EKelvora(QStringLiteral("Atributo 'IdFuncionalidade' não atribuído."));
    m_idFuncionalidade = IdFuncionalidade;
    // Every custom permission is cleared, so DefinirPermissaoCustom has to be called after this
    // method.
    m_permissoes.fill(TPermissaoCustom {});
    ReconstruirHint();
    for (QAction* acao : m_botoes)
        if (QWidget* botao = ToolBarCadastro->widgetForAction(acao)) {
            botao->setMouseTracking(true);
            botao->installEventFilter(this);
        }
    ToolBarCadastro->setMouseTracking(true);
}

// Slots are stored at their own number, so entry 0 of m_permissoes is not used by these methods. A
// slot above the limit throws EKelvora and one below 1 throws ERangeError.
void T_FrmModeloCadastroToolbar::DefinirPermissaoCustom(int Slot, int IdFuncionalidade, int PermissaoMinima)
{
    if (Slot > QuantidadeSlotsCustom)
        throw EKelvora(QStringLiteral("O número de botões do tipo custom ultrapassou o limite."));
    if (Slot < 1)
        throw ERangeError(QStringLiteral("Slot inválido: %1.").arg(Slot));
    m_permissoes[static_cast<std::size_t>(Slot)] = { IdFuncionalidade, PermissaoMinima };
    ReconstruirHint();
}

TPermissaoCustom T_FrmModeloCadastroToolbar::PermissaoCustom(int Slot) const
{
    if (Slot < 1 || Slot > QuantidadeSlotsCustom)
        return {};
    return m_permissoes[static_cast<std::size_t>(Slot)];
}

void T_FrmModeloCadastroToolbar::DefinirOrdemBotoes(const QList<TBotaoToolbar>& Ordem)
{
    if (Ordem.size() != QuantidadeBotoes)
        throw EKelvora(QStringLiteral("Erro no vetor OrdemBotoesToolbar."));
    // Cleared before validation, so a rejected order leaves the default enumeration order in place
    // rather than the previous one.
    m_ordem.clear();
    for (qsizetype i = 0; i < Ordem.size(); ++i)
        if (Ordem.indexOf(Ordem[i]) != i)
            throw EKelvora(
                QStringLiteral("Um mesmo botão está definido para ser exibido duas vezes na toolbar."));
    for (TBotaoToolbar botao : Ordem)
        if (static_cast<int>(botao) < 0 || static_cast<int>(botao) >= QuantidadeBotoes)
            throw EKelvora(QStringLiteral("Erro na re-ordenação dos botões."));
    m_ordem = Ordem;
}

void T_FrmModeloCadastroToolbar::AplicarOrdem()
{
    // Rebuilding the bar in the wanted order replaces laying the buttons out by their left edges.
    for (QAction* acao : m_botoes)
        ToolBarCadastro->removeAction(acao);
    for (int i = 0; i < QuantidadeBotoes; ++i) {
        // With no custom order, position i holds button i of the enumeration.
        const TBotaoToolbar botao = m_ordem.isEmpty() ? static_cast<TBotaoToolbar>(i) : m_ordem[i];
        ToolBarCadastro->addAction(ActionBotao(botao));
    }
    // Re-adding the actions gives the bar new button widgets, so size, mouse tracking, filter and
    // popup mode are set again on each.
    for (QAction* acao : m_botoes) {
        if (auto* botao = qobject_cast<QToolButton*>(ToolBarCadastro->widgetForAction(acao))) {
            botao->setMinimumSize(75, 36);
            botao->setMouseTracking(true);
            botao->installEventFilter(this);
            if (acao == actOperacoes)
                botao->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

// Hides the record commands but not the custom, report or operations actions; search stays unless
// asked.
void T_FrmModeloCadastroToolbar::OcultarComandosCadastro(bool OcultarLocalizar)
{
    for (QAction* acao : { actDataSetInsert, actDataSetDelete, actDataSetEdit, actDataSetPost,
             actDataSetCancel, actAtualizar })
        acao->setVisible(false);
    if (OcultarLocalizar)
        actLocalizar->setVisible(false);
}

void T_FrmModeloCadastroToolbar::OcultarTodas()
{
    for (QAction* acao : std::as_const(m_acoes))
        acao->setVisible(false);
}

// Slots are skipped where ActionCustom has no action. For example, a slot with IdFuncionalidade 57
// and minimum 2 is shown when TipoAcessoJanela(57) returns 2 or more. A zero id hides it unless it
// is the always-permitted value.
void T_FrmModeloCadastroToolbar::AtualizarBotoes()
{
    for (int slot = 1; slot <= QuantidadeSlotsCustom; ++slot) {
        QAction* acao = ActionCustom(slot);
        if (!acao)
            continue;
        const TPermissaoCustom& p = m_permissoes[static_cast<std::size_t>(slot)];
        acao->setVisible(p.IdFuncionalidade == FuncionalidadeEspecial::SemprePermitida
            || (p.IdFuncionalidade != 0 && TipoAcessoJanela(p.IdFuncionalidade) >= p.PermissaoMinima));
    }
    // Can only hide the operations button: it stays visible just while some visible menu item is
    // one of this toolbar's own actions.
    if (actOperacoes->isVisible()) {
        bool algum = false;
        for (QAction* item : PopupMenuOperacoes->actions())
            algum = algum || (item->isVisible() && m_acoes.contains(item));
        actOperacoes->setVisible(algum);
    }
    // Rebuilding the bar applies the custom order again, since visibility changes alone do not
    // reorder.
    if (!m_ordem.isEmpty())
        AplicarOrdem();
}

void T_FrmModeloCadastroToolbar::AtualizarEstadoActions()
{
    TDataSet* ds = DataSet();
    if (ds && ds->EmEdicao()) {
        // The snapshot is taken once, on entering edit; further state changes during the same edit
        // would otherwise record all actions as disabled and lose the real states.
        if (!m_editando) {
            m_editando = true;
            m_estadosSalvos.clear();
            for (QAction* acao : m_acoes)
                m_estadosSalvos.append({ acao, acao->isEnabled() });
        }
        for (QAction* acao : m_acoes)
            acao->setEnabled(false);
    } else if (m_editando) {
        m_editando = false;
        // Leaving edit restores each action as it was when editing began.
        for (const TActionEnabledList& item : std::as_const(m_estadosSalvos))
            item.Action->setEnabled(item.Enabled);
        m_estadosSalvos.clear();
    }
    if (auto* modulo = qobject_cast<T_DmModeloDatasetPesquisa*>(Modulo())) {
        actLocalizarPesquisaAnterior->setEnabled(false);
        actLocalizarPesquisaProximo->setEnabled(false);
        TDataSet* lista = modulo->dtsPesquisa;
        // For example, with three search results on row 1, Anterior is off and Próximo on; on row
        // 3 the reverse.
        if (lista->Active()) {
            actLocalizarPesquisaAnterior->setEnabled(!lista->Bof() && lista->RecNo() > 1);
            actLocalizarPesquisaProximo->setEnabled(!lista->Eof() && lista->RecNo() < lista->RecordCount());
        }
    }
    actAuditoria->setEnabled(ds && ds->Active() && !ds->IsEmpty());
    // Runs last, so during edit Post and Cancel are enabled again, and Insert is too while the
    // dataset is active, on top of the blanket disabling above.
    AtualizarActionsDataset();
}

void T_FrmModeloCadastroToolbar::AtualizarActionsDataset()
{
    // What the platform's idle update did for the standard dataset actions. A toolbar with no
    // dataset runs only its window's own commands, which stay as the window set them.
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    // For example, an open but empty dataset enables Insert and Edit but not Delete or Auditoria.
    const bool ativo = ds->Active();
    const bool editando = ds->EmEdicao();
    actDataSetInsert->setEnabled(ativo);
    actDataSetDelete->setEnabled(ativo && !ds->IsEmpty());
    actDataSetEdit->setEnabled(ativo && !editando);
    actDataSetPost->setEnabled(editando);
    actDataSetCancel->setEnabled(editando);
    actDataSetFirst->setEnabled(ativo && !ds->Bof());
    actDataSetPrior->setEnabled(ativo && !ds->Bof());
    actDataSetNext->setEnabled(ativo && !ds->Eof());
    actDataSetLast->setEnabled(ativo && !ds->Eof());
    actAuditoria->setEnabled(ativo && !ds->IsEmpty());
}

// Returns true when there is nothing pending or the user posted or discarded it. It returns false
// on the third button or any other answer, and the caller then stops. An exception from Post
// propagates.
bool T_FrmModeloCadastroToolbar::ConfirmarEdicaoPendente()
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->EmEdicao())
        return true;
    const QString palavra
        = ds->State() == TDataSetState::dsEdit ? QStringLiteral("alteração") : QStringLiteral("inclusão");
    const int resposta = Dialogos().MensagemBotoes(QStringLiteral("Confirmação"),
        QStringLiteral("Você está fazendo uma ") + palavra
            + QStringLiteral(" em dados existentes. Deseja confirmar antes de sair?"),
        TTipoMensagem::Confirmacao,
        { QStringLiteral("  Confirmar e sair  "), QStringLiteral("  Não confirmar e sair  "),
            QStringLiteral("  Cancelar  ") },
        2, 0, false);
    if (resposta == 0) {
        ds->Post();
        return true;
    }
    if (resposta == 1) {
        ds->Cancel();
        return true;
    }
    return false;
}

// Requires a module that is both the search model and IPesquisaParaCadastro. Only a Pesquisar
// result of 1 loads the chosen record and reopens dts.
void T_FrmModeloCadastroToolbar::actLocalizarExecute()
{
    VerificarDataset();
    QObject* modulo = Modulo();
    auto* pesquisaCadastro = dynamic_cast<IPesquisaParaCadastro*>(modulo);
    auto* pesquisa = qobject_cast<T_DmModeloDatasetPesquisa*>(modulo);
    if (!pesquisaCadastro || !pesquisa) {
        const QString classe = modulo ? QString::fromLatin1(modulo->metaObject()->className()) : QString();
        throw EKelvora(QStringLiteral("A classe ") + classe
            + QStringLiteral(" não implementa a interface IPesquisaParaCadastro."));
    }
    if (pesquisa->Pesquisar(QString(), nullptr) != 1)
        return;
    pesquisaCadastro->CarregarRegistroPesquisado();
    pesquisa->dts->Open();
    AtualizarEstadoActions();
}

void T_FrmModeloCadastroToolbar::actLocalizarPesquisaAnteriorExecute()
{
    VerificarDataset();
    if (auto* modulo = qobject_cast<T_DmModeloDatasetPesquisa*>(Modulo()))
        modulo->RegistroAnterior();
    AtualizarEstadoActions();
}

void T_FrmModeloCadastroToolbar::actLocalizarPesquisaProximoExecute()
{
    VerificarDataset();
    if (auto* modulo = qobject_cast<T_DmModeloDatasetPesquisa*>(Modulo()))
        modulo->ProximoRegistro();
    AtualizarEstadoActions();
}

void T_FrmModeloCadastroToolbar::actDataSetInsertExecute()
{
    VerificarDataset();
    // Focus moves before Append, so the new record starts in the control given to Inicializar.
    FocarSelecionar(m_controleInsercao);
    TDataSet* ds = DataSet();
    // An edit or insert with no changes is dropped before appending; a modified one is left for
    // Append.
    if (ds && ds->EmEdicao() && !ds->Modified())
        ds->Cancel();
    ds->Append();
}

void T_FrmModeloCadastroToolbar::actDataSetDeleteExecute()
{
    VerificarDataset();
    if (!Dialogos().PerguntaSimNao(QStringLiteral("Mensagem de confirmação"),
            QStringLiteral("Confirma a exclusão?"), TTipoMensagem::Confirmacao))
        return;
    TDataSet* ds = DataSet();
    // A record still being inserted has nothing stored, so it is cancelled instead of deleted.
    if (ds->State() == TDataSetState::dsInsert) {
        ds->Cancel();
        return;
    }
    ds->Delete();
}

void T_FrmModeloCadastroToolbar::actDataSetEditExecute()
{
    VerificarDataset();
    DataSet()->Edit();
}

void T_FrmModeloCadastroToolbar::actDataSetPostExecute()
{
    VerificarDataset();
    DataSet()->Post();
}

void T_FrmModeloCadastroToolbar::actDataSetCancelExecute()
{
    VerificarDataset();
    DataSet()->Cancel();
}

void T_FrmModeloCadastroToolbar::actDataSetFirstExecute()
{
    VerificarDataset();
    DataSet()->First();
}

void T_FrmModeloCadastroToolbar::actDataSetPriorExecute()
{
    VerificarDataset();
    DataSet()->Prior();
}

void T_FrmModeloCadastroToolbar::actDataSetNextExecute()
{
    VerificarDataset();
    DataSet()->Next();
}

void T_FrmModeloCadastroToolbar::actDataSetLastExecute()
{
    VerificarDataset();
    DataSet()->Last();
}

void T_FrmModeloCadastroToolbar::actAtualizarExecute()
{
    VerificarDataset();
    // Refreshing discards the current rows, so a pending edit must be posted or cancelled first;
    // if the user cancels the dialog, nothing is refreshed.
    if (!ConfirmarEdicaoPendente())
        return;
    TDataSet* ds = DataSet();
    auto* modulo = qobject_cast<T_DmModeloDataset*>(Modulo());
    auto* ado = qobject_cast<TADODataSet*>(ds);
    // An ADO dataset under a dataset module is refreshed through the module, any other by closing
    // and reopening.
    if (modulo && ado) {
        modulo->AtualizarDataset(ado);
    } else {
        ds->Close();
        ds->Open();
    }
}

void T_FrmModeloCadastroToolbar::actRelatoriosExecute()
{
    // The two special ids have no report list of their own.
    if (m_idFuncionalidade == FuncionalidadeEspecial::SemprePermitida
        || m_idFuncionalidade == FuncionalidadeEspecial::NuncaPermitida)
        return;
    QWidget* pagina = parentWidget();
    // The toolbar must sit in a tab page: the page's parent is the tab widget's stack and the
    // stack's parent the QTabWidget itself.
    if (!pagina
        || !qobject_cast<QTabWidget*>(
            pagina->parentWidget() ? pagina->parentWidget()->parentWidget() : nullptr))
        return;
    // Inside the main window's MDI area window() is the main window: look up the parents.
    QWidget* cadastro = pagina;
    while (cadastro && !qobject_cast<T_FrmModeloCadastro*>(cadastro))
        cadastro = cadastro->parentWidget();
    if (!cadastro)
        return;
    if (ExecutorRelatorios())
        ExecutorRelatorios()(*this);
}

void T_FrmModeloCadastroToolbar::aclCadastroExecute()
{
    // Focus moves to the toolbar and back, so the focused editor loses and regains focus after
    // GravarTextoPendente.
    QWidget* janela = window();
    if (!janela)
        return;
    QWidget* focado = janela->focusWidget();
    GravarTextoPendente(focado);
    setFocus(Qt::OtherFocusReason);
    if (focado)
        focado->setFocus(Qt::OtherFocusReason);
}

void T_FrmModeloCadastroToolbar::DatasourceCadastroStateChange()
{
    AtualizarEstadoActions();
}

void T_FrmModeloCadastroToolbar::ToolButtonOperacoesClick()
{
    QWidget* botao = ToolBarCadastro->widgetForAction(actOperacoes);
    // Opens the menu just below the button, or at the cursor when the button has no widget.
    const QPoint posicao = botao ? botao->mapToGlobal(QPoint(0, botao->height())) : QCursor::pos();
    PopupMenuOperacoes->exec(posicao);
}

void T_FrmModeloCadastroToolbar::ReconstruirHint()
{
    // For example, slot 2 with id 57 and minimum 3 appends "Custom2: <name> (número: 57; permissão
    // mínima: 3)" after a blank line; slots with ids of zero or less are left out.
    QString texto = QStringLiteral("Padrão: ") + NomeFuncionalidadeJanela(m_idFuncionalidade);
    for (int slot = 1; slot <= QuantidadeSlotsCustom; ++slot) {
        const TPermissaoCustom& p = m_permissoes[static_cast<std::size_t>(slot)];
        if (p.IdFuncionalidade <= 0)
            continue;
        QAction* acao = ActionCustom(slot);
        texto += QStringLiteral("\n\n") + (acao ? acao->text() : QString()) + QStringLiteral(": ")
            + NomeFuncionalidadeJanela(p.IdFuncionalidade) + QStringLiteral(" (número: ")
            + QString::number(p.IdFuncionalidade) + QStringLiteral("; permissão mínima: ")
            + QString::number(p.PermissaoMinima) + QLatin1Char(')');
    }
    m_textoHint = texto;
}

void T_FrmModeloCadastroToolbar::MostrarHintComNomeFuncionalidade(
    QWidget* Origem, const QPoint& PosicaoGlobal, Qt::KeyboardModifiers Modificadores)
{
    // Shown only while Shift is held, 10 pixels off the pointer, for one second; moving without
    // Shift hides it.
    if ((Modificadores & Qt::ShiftModifier) && !m_textoHint.trimmed().isEmpty())
        QToolTip::showText(PosicaoGlobal + QPoint(10, 10), m_textoHint, Origem, QRect(), 1000);
    else
        QToolTip::hideText();
}

bool T_FrmModeloCadastroToolbar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only mouse moves are inspected, and never before an id is set; every event still passes on
    // to its target.
    if (evento->type() == QEvent::MouseMove && m_idFuncionalidade != 0) {
        auto* widget = qobject_cast<QWidget*>(objeto);
        const auto* movimento = static_cast<QMouseEvent*>(evento);
        const QPoint posicao = movimento->globalPosition().toPoint();
        ExecutarProtegido(
            this, [&] { MostrarHintComNomeFuncionalidade(widget, posicao, movimento->modifiers()); });
    }
    return QWidget::eventFilter(objeto, evento);
}
