/*
 * Implements the register window over a QTabWidget whose pages hold toolbars. FormCreate selects
 * page 0, applies the rights (hiding pages and edit actions per functionality, or replacing the
 * tabs with a no-permission label) and links every toolbar back to the window. Page changes are
 * intercepted in AoMudarPagina: Qt has already switched, so it switches back, asks the old page's
 * toolbars to settle pending edits, and moves on only when they allow it. m_paginaAtual records
 * the accepted page, and signals are blocked whenever the code itself changes the current tab so
 * that this check does not run. Function keys and Esc run toolbar actions by caption, and closing
 * asks every toolbar first.
 */
#include "ui/T_FrmModeloCadastro.h"

#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/AcessoJanelas.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A function-local static: one viewer shared by every register window, empty until
// DefinirVisualizadorAuditoria installs one.
T_FrmModeloCadastro::TVisualizadorAuditoria& VisualizadorAuditoria()
{
    static T_FrmModeloCadastro::TVisualizadorAuditoria visualizador;
    return visualizador;
}

} // namespace

T_FrmModeloCadastro::T_FrmModeloCadastro(QWidget* parent) : T_FrmModelo(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControlCadastro = new QTabWidget(this);
    PageControlCadastro->setObjectName(QStringLiteral("PageControlCadastro"));
    layout->addWidget(PageControlCadastro);
    // Every tab change, by the user or by code, goes through AoMudarPagina unless signals are
    // blocked.
    connect(PageControlCadastro, &QTabWidget::currentChanged, this,
        [this](int indice) { AoMudarPagina(indice); });
}

T_FrmModeloCadastro::~T_FrmModeloCadastro() = default;

QWidget* T_FrmModeloCadastro::AdicionarPagina(const QString& Titulo)
{
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    // Adding the first tab makes it current and would signal a change; signals are blocked so no
    // leave check runs while pages are built, and m_paginaAtual is resynced by hand.
    const bool bloqueado = PageControlCadastro->blockSignals(true);
    PageControlCadastro->addTab(pagina, Titulo);
    PageControlCadastro->blockSignals(bloqueado);
    m_paginaAtual = PageControlCadastro->currentIndex();
    return pagina;
}

QList<T_FrmModeloCadastroToolbar*> T_FrmModeloCadastro::ToolbarsDaPagina(QWidget* Pagina)
{
    if (!Pagina)
        return {};
    // Direct children only, so toolbars nested inside other widgets of the page are not found
    // here, unlike in Toolbars(), which searches recursively.
    return Pagina->findChildren<T_FrmModeloCadastroToolbar*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<T_FrmModeloCadastroToolbar*> T_FrmModeloCadastro::Toolbars() const
{
    return findChildren<T_FrmModeloCadastroToolbar*>();
}

QWidget* T_FrmModeloCadastro::PaginaAtual() const
{
    const int indice = PageControlCadastro->currentIndex();
    // A current tab that has been hidden counts as no page.
    if (indice < 0 || !PageControlCadastro->isTabVisible(indice))
        return nullptr;
    return PageControlCadastro->widget(indice);
}

void T_FrmModeloCadastro::FormCreate()
{
    if (PageControlCadastro->count() > 0) {
        const bool bloqueado = PageControlCadastro->blockSignals(true);
        PageControlCadastro->setCurrentIndex(0);
        PageControlCadastro->blockSignals(bloqueado);
        m_paginaAtual = 0;
    }
    AplicarPermissoes();
    for (int i = 0; i < PageControlCadastro->count(); ++i)
        for (T_FrmModeloCadastroToolbar* toolbar : ToolbarsDaPagina(PageControlCadastro->widget(i))) {
            toolbar->AtualizarEstadoActions();
            toolbar->FormCadastro = this;
        }
}

void T_FrmModeloCadastro::AplicarPermissoes()
{
    // Hiding the current tab makes Qt move to the next one, whose rights are not applied
    // yet: no page-change handler may run before they all are.
    const bool bloqueado = PageControlCadastro->blockSignals(true);
    // atual carries over between pages: a page without its own toolbar is governed by the last
    // toolbar of the nearest earlier page that had one, and pages before any toolbar are left
    // untouched.
    T_FrmModeloCadastroToolbar* atual = nullptr;
    for (int i = 0; i < PageControlCadastro->count(); ++i) {
        const QList<T_FrmModeloCadastroToolbar*> toolbars = ToolbarsDaPagina(PageControlCadastro->widget(i));
        if (!toolbars.isEmpty())
            atual = toolbars.last();
        if (!atual)
            continue;
        // A zero IdFuncionalidade hides the page and shows a message naming the toolbar instead of
        // applying rights.
        if (atual->IdFuncionalidade() == 0) {
            PageControlCadastro->setTabVisible(i, false);
            Dialogos().Mensagem(QStringLiteral("Atribua a propriedade IdFuncionalidade à toolbar '")
                + atual->objectName() + QStringLiteral("'."));
            continue;
        }
        const int id = atual->IdFuncionalidade();
        const int acesso = TipoAcessoJanela(id);
        // Visibility only narrows: a page already hidden stays hidden, and access Nenhum hides it.
        PageControlCadastro->setTabVisible(
            i, PageControlCadastro->isTabVisible(i) && acesso > TipoAcesso::Nenhum);
        // Insert, delete, edit, post and cancel need more than Leitura; reports need only more
        // than Nenhum.
        for (QAction* acao : { atual->actDataSetInsert, atual->actDataSetDelete, atual->actDataSetEdit,
                 atual->actDataSetPost, atual->actDataSetCancel })
            acao->setVisible(acao->isVisible() && acesso > TipoAcesso::Leitura);
        atual->actRelatorios->setVisible(atual->actRelatorios->isVisible() && acesso > TipoAcesso::Nenhum);
    }
    // The first visible page becomes current; -1 when every page is hidden.
    int primeira = -1;
    for (int i = 0; i < PageControlCadastro->count() && primeira < 0; ++i)
        if (PageControlCadastro->isTabVisible(i))
            primeira = i;
    if (primeira >= 0)
        PageControlCadastro->setCurrentIndex(primeira);
    // A value of -1 also makes AoMudarPagina skip the leave check.
    m_paginaAtual = primeira;
    PageControlCadastro->blockSignals(bloqueado);
    // With no visible page the tab widget is hidden and the label takes its place in the window's
    // layout.
    if (primeira < 0) {
        PageControlCadastro->hide();
        LabelSemPermissao = new QLabel(
            QStringLiteral("Você não tem permissão para acessar as informações deste formulário."), this);
        LabelSemPermissao->setObjectName(QStringLiteral("LabelSemPermissao"));
        layout()->addWidget(LabelSemPermissao);
        return;
    }
    // Called directly because signals were blocked when the first visible page became current.
    PageControlCadastroChange();
}

void T_FrmModeloCadastro::PageControlCadastroChange()
{
    QWidget* pagina = PaginaAtual();
    if (!pagina)
        return;
    // Only direct children of the page: grids get their columns fitted and toolbars refresh their
    // buttons.
    for (QObject* filho : pagina->children()) {
        if (auto* grade = qobject_cast<QTableView*>(filho))
            AjustarColunasGrade(grade);
        else if (auto* toolbar = qobject_cast<T_FrmModeloCadastroToolbar*>(filho))
            toolbar->AtualizarBotoes();
    }
}

bool T_FrmModeloCadastro::PageControlCadastroChanging()
{
    // Stays false when the page has no toolbar.
    bool permitido = false;
    try {
        // Every toolbar of the page settles its own pending edit; the last one's answer
        // decides, as it always has (the main toolbar is the last one placed).
        for (T_FrmModeloCadastroToolbar* toolbar : ToolbarsDaPagina(PaginaAtual()))
            permitido = toolbar->ConfirmarEdicaoPendente();
    } catch (...) {
        // Any exception shows its message and counts as a refusal.
        Dialogos().Mensagem(MensagemDoErro(std::current_exception()));
        return false;
    }
    return permitido;
}

void T_FrmModeloCadastro::AoMudarPagina(int Indice)
{
    // m_mudandoPagina stops the re-entry that the two setCurrentIndex calls below cause; an Indice
    // equal to the recorded page is a change already accepted.
    if (m_mudandoPagina || Indice == m_paginaAtual)
        return;
    // QTabWidget has no "changing" notification: go back, ask, then move on when allowed.
    m_mudandoPagina = true;
    PageControlCadastro->setCurrentIndex(m_paginaAtual);
    // Example: clicking tab 2 while on tab 0 flips the tab back to 0, asks page 0's toolbars, and
    // only on true goes to 2 and records 2. With no recorded page there is nothing to settle.
    const bool permitido = m_paginaAtual < 0 || PageControlCadastroChanging();
    if (permitido) {
        PageControlCadastro->setCurrentIndex(Indice);
        m_paginaAtual = Indice;
    }
    m_mudandoPagina = false;
    if (permitido)
        ExecutarProtegido(this, [this] { PageControlCadastroChange(); });
}

bool T_FrmModeloCadastro::ExecutarActionPorTecla(const QString& NomeTecla)
{
    bool executou = false;
    // Every matching action runs, across all toolbars of the page, not just the first match.
    for (T_FrmModeloCadastroToolbar* toolbar : ToolbarsDaPagina(PaginaAtual()))
        for (QAction* acao : toolbar->aclCadastro())
            if (acao->text().startsWith(NomeTecla) && acao->isEnabled() && acao->isVisible()) {
                acao->trigger();
                executou = true;
            }
    return executou;
}

void T_FrmModeloCadastro::MostrarAuditoria(
    const QString& Descricao, const QStringList& Tabelas, const QStringList& Chaves)
{
    // An empty std::function is skipped, so with no viewer installed nothing happens.
    if (VisualizadorAuditoria())
        VisualizadorAuditoria()(*this, Descricao, Tabelas, Chaves);
}

void T_FrmModeloCadastro::DefinirVisualizadorAuditoria(TVisualizadorAuditoria Visualizador)
{
    VisualizadorAuditoria() = std::move(Visualizador);
}

void T_FrmModeloCadastro::AoAtivar()
{
    T_FrmModelo::AoAtivar();
    for (T_FrmModeloCadastroToolbar* toolbar : ToolbarsDaPagina(PaginaAtual())) {
        TDataSet* ds = toolbar->DataSet();
        // On activation, a page whose dataset is in insert mode gets the focus on its toolbar's
        // chosen control.
        if (ds && ds->State() == TDataSetState::dsInsert && toolbar->WinControl_IniciarInsercao())
            FocarSelecionar(toolbar->WinControl_IniciarInsercao());
    }
}

void T_FrmModeloCadastro::AoPrimeiraAtivacao()
{
    T_FrmModelo::AoPrimeiraAtivacao();
    if (PaginaAtual())
        PageControlCadastroChange();
}

bool T_FrmModeloCadastro::TeclaPressionada(QKeyEvent* Evento)
{
    // Shift, Ctrl, Alt or a held mouse button leave the key to the base handler.
    const bool semModificador
        = (Evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            == Qt::NoModifier
        && QApplication::mouseButtons() == Qt::NoButton;
    if (semModificador) {
        const int tecla = Evento->key();
        if (tecla == Qt::Key_Escape) {
            // Esc is consumed only when an action ran; otherwise the base handler gets it.
            if (ExecutarActionPorTecla(QStringLiteral("ESC")))
                return true;
        } else if (tecla >= Qt::Key_F2 && tecla <= Qt::Key_F12) {
            // Key_F2 to Key_F12 are consecutive codes, so tecla - Key_F1 + 1 gives the number: F5
            // yields "F5". These keys are consumed even when no action matches.
            ExecutarActionPorTecla(QStringLiteral("F") + QString::number(tecla - Qt::Key_F1 + 1));
            return true;
        }
    }
    return T_FrmModelo::TeclaPressionada(Evento);
}

void T_FrmModeloCadastro::closeEvent(QCloseEvent* evento)
{
    bool continuar = true;
    const bool semErro = ExecutarProtegido(this, [&] {
        // The first pass stops at the first toolbar that refuses, and nothing is closed then.
        for (T_FrmModeloCadastroToolbar* toolbar : Toolbars())
            if (!toolbar->ConfirmarEdicaoPendente()) {
                continuar = false;
                return;
            }
        // The second pass closes the datasets, except those whose toolbar has a non-zero
        // DatasourceCadastroTag.
        for (T_FrmModeloCadastroToolbar* toolbar : Toolbars())
            if (toolbar->DataSet() && toolbar->DatasourceCadastroTag == 0)
                toolbar->DataSet()->Close();
    });
    // An error or a refusal keeps the window open.
    if (!semErro || !continuar) {
        evento->ignore();
        return;
    }
    T_FrmModelo::closeEvent(evento);
}
