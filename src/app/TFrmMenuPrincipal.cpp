/*
 * Provides the main MDI window and the program menu built on it. T_FrmModeloPrincipal holds the
 * document area, the Sair action, the Arquivo menu, the toolbar and the status bar, and it keeps
 * one child window per class. TFrmMenuPrincipal builds its menus, submenus, actions and toolbar
 * from a list of items that each carry a visibility rule, and it applies the rules again on every
 * show and activation. Each action goes through AbrirPorAcao to RegistroJanelas. Closing is
 * intercepted: EncerrarSessao asks whether to log off or quit, warns about an open cash register,
 * and then logs in again or confirms the close.
 */
#include "app/TFrmMenuPrincipal.h"

#include "access/TDmControleAcesso2.h"
#include "app/TFrmControleVersao.h"
#include "app/TFrmLogOut.h"
#include "app/TFrmLogin.h"
#include "app/TFrmSplash.h"
#include "data/TDmConexao.h"
#include "ui/CursorOcupado.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/RegistroJanelas.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

TFrmMenuPrincipal* FrmMenuPrincipal = nullptr;
// Unset counts as local: the status bar turns red only when the function exists and returns false.
std::function<bool()> TFrmMenuPrincipal::ConexaoLocal;

namespace {

namespace F = Funcionalidade;

int Acesso(int funcionalidade)
{
    // Without the access module every function counts as Nenhum, so every item that depends on a
    // right stays hidden.
    return DmControleAcesso2 ? DmControleAcesso2->ObterTipoAcesso(funcionalidade) : TipoAcesso::Nenhum;
}

} // namespace

// ------------------------------------------------------------------------ T_FrmModeloPrincipal

T_FrmModeloPrincipal::T_FrmModeloPrincipal(QWidget* parent) : QMainWindow(parent)
{
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("AreaDocumentos"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);

    actSair = new QAction(QStringLiteral("Sair"), this);
    actSair->setObjectName(QStringLiteral("actSair"));
    actSair->setToolTip(QStringLiteral("Fechar a aplicação"));
    actSair->setStatusTip(QStringLiteral("Fechar a aplicação"));
    actSair->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    actSair->setIcon(IconeImagem(TListaImagem::ImageListMenuPrincipal, ImagemMenu::Sair));
    // close() goes through the window's closeEvent, so for the menu window Sair and Alt+F4 open
    // the logout dialog.
    connect(actSair, &QAction::triggered, this, &QWidget::close);

    mnuArquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    mnuArquivo->setObjectName(QStringLiteral("mnuArquivo"));

    ToolBar1 = addToolBar(QStringLiteral("Barra de ferramentas"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(28, 28));

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
}

QWidget* T_FrmModeloPrincipal::AbrirJanela(
    const QMetaObject& classe, const std::function<QWidget*(QWidget*)>& fabrica)
{
    // The busy cursor lasts for the whole call, including the time the factory takes to build the
    // window.
    CursorOcupado cursor;
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        QWidget* janela = sub->widget();
        // inherits also matches subclasses, so a window of a derived class counts as already open.
        if (janela && janela->metaObject()->inherits(&classe)) {
            // An open window of the class is reused: it is restored, activated and raised instead
            // of creating a second one.
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
            sub->raise();
            return janela;
        }
    }
    QWidget* janela = fabrica(this);
    // The widget and its frame are both deleted on close, so the next call finds no entry and
    // builds a new window.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // A window that chose its size keeps it inside the frame (the frame would shrink it to
    // its size hint), as far as the work area allows.
    const QSize desejado = janela->testAttribute(Qt::WA_Resized) ? janela->size() : QSize();
    QMdiSubWindow* sub = m_mdi->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    sub->show();
    if (desejado.isValid()) {
        // The frame size is the subwindow minus its content; for example, 810x630 around 800x600
        // gives 10x30, so a content of 1000x700 asks for 1010x730, capped to the viewport.
        const QSize moldura = sub->size() - janela->size();
        sub->resize((desejado + moldura).boundedTo(m_mdi->viewport()->size()));
    }
    // The cascade may place a wide window partly outside the area: bring it back inside.
    const QSize area = m_mdi->viewport()->size();
    // qMax(0, ...) keeps the upper bound valid when the subwindow is larger than the area; it is
    // then pinned to the top-left corner.
    sub->move(qBound(0, sub->x(), qMax(0, area.width() - sub->width())),
        qBound(0, sub->y(), qMax(0, area.height() - sub->height())));
    m_mdi->setActiveSubWindow(sub);
    return janela;
}

void T_FrmModeloPrincipal::FecharJanelasFilhas()
{
    const QList<QMdiSubWindow*> janelas = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // Windows close newest first, in reverse creation order.
    for (auto it = janelas.crbegin(); it != janelas.crend(); ++it)
        (*it)->close();
}

void T_FrmModeloPrincipal::keyPressEvent(QKeyEvent* evento)
{
    // As every base window: Esc closes, whatever modifiers are held.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

// --------------------------------------------------------------------------- TFrmMenuPrincipal

TFrmMenuPrincipal::TFrmMenuPrincipal(const QStringList& parametros, QWidget* parent)
    : T_FrmModeloPrincipal(parent), m_parametros(parametros)
{
    setObjectName(QStringLiteral("FrmMenuPrincipal"));
    setWindowTitle(QStringLiteral("Kelvora Cantina"));
    // False makes closeEvent hand the request to EncerrarSessao instead of closing.
    FechamentoConfirmado = false;
    PersistirPosicao = false;

    imgLogotipo = new QLabel(this);
    imgLogotipo->setObjectName(QStringLiteral("imgLogotipo"));
    imgLogotipo->setPixmap(LogotipoKelvora(112));
    imgLogotipo->hide();

    PainelCantina = new QLabel(this);
    PainelUsuario = new QLabel(this);
    PainelData = new QLabel(this);
    PainelData->setAlignment(Qt::AlignCenter);
    // Minimum widths in pixels for the canteen, user and date panels, in that order.
    const std::pair<QLabel*, int> paineis[]
        = { { PainelCantina, 480 }, { PainelUsuario, 240 }, { PainelData, 80 } };
    for (const auto& [painel, largura] : paineis) {
        painel->setMinimumWidth(largura);
        painel->setContentsMargins(6, 0, 6, 0);
        statusBar()->addWidget(painel);
    }
    CriarMenus();
}

void TFrmMenuPrincipal::CriarMenus()
{
    // Rules are stored as functions and evaluated on each AplicarDireitos, so the rights of a new
    // login apply without rebuilding the menus.
    auto sempre = [] {
        return true;
    };
    // acesso(n) builds a rule that is true when the user has any access above Nenhum to function
    // n.
    auto acesso = [](int n) {
        return [n] {
            return Acesso(n) > TipoAcesso::Nenhum;
        };
    };
    const QString arq = QStringLiteral("Arquivo");
    const QString mov = QStringLiteral("Movimentação");
    const QString utl = QStringLiteral("Utilitários");
    const QString aju = QStringLiteral("Ajuda");
    const QString movProd = QStringLiteral("Movimentar produto");
    const QString movCred = QStringLiteral("Movimentar crédito");
    const QString refeicao = QStringLiteral("Refeição");
    auto item = [](const char* acao, const QString& legenda, const QString& menu, const QString& sub,
                    bool sep, std::function<bool()> regra) {
        return TItemMenuPrincipal { QString::fromLatin1(acao), legenda, menu, sub, sep, std::move(regra) };
    };
    m_itens = {
        item("actArquivoProduto", QStringLiteral("Produtos"), arq, {}, false, acesso(F::Produtos)),
        item("actArquivoCliente", QStringLiteral("Clientes"), arq, {}, false, acesso(F::Clientes)),
        item("actArquivoFornecedor", QStringLiteral("Fornecedores"), arq, {}, false, acesso(F::Fornecedores)),
        item("actArquivoTabelasCantina", QStringLiteral("Tabelas da cantina"), arq, {}, true,
            [] {
                // The rights of the window's pages: any one of them opens the window.
                for (int n : { F::Cantinas, F::GrupoProdutos, F::CartaoRotativo, F::Caixas, F::UsuariosCaixa,
                         F::TiposRecebimento, F::TiposCliente, F::TiposAjuste })
                    if (Acesso(n) > TipoAcesso::Nenhum)
                        return true;
                // None of the pages is allowed, so the item stays hidden.
                return false;
            }),
        item("actMovimentacaoVenda", QStringLiteral("Venda"), mov, {}, false, [] { return false; }),
        item("actMovimentacaoVendaDireta", QStringLiteral("Venda direta"), mov, {}, false,
            acesso(F::VendaDireta)),
        item("actMovimentacaoDevolucaoProduto", QStringLiteral("Devolução de produtos"), mov, {}, false,
            acesso(F::DevolucaoProdutos)),
        item("actMovimentacaoEntregaProduto", QStringLiteral("Entrega de produto"), mov, {}, false,
            acesso(F::EntregaProduto)),
        item("actMovimentacaoProdutoEntrada", QStringLiteral("Entrada de produtos"), mov, movProd, true,
            acesso(F::MovimentarProduto)),
        item("actMovimentacaoProdutoTransferencia", QStringLiteral("Transferência de produtos"), mov, movProd,
            false, acesso(F::MovimentarProduto)),
        item("actMovimentacaoProdutoAjuste", QStringLiteral("Ajuste de estoque"), mov, movProd, false,
            acesso(F::MovimentarProduto)),
        item("actMovimentacaoCaixa", QStringLiteral("Caixa"), mov, {}, true, acesso(F::Caixa)),
        item("actMovimentacaoAdicionarCredito", QStringLiteral("Adicionar crédito"), mov, movCred, false,
            acesso(F::AdicionarCredito)),
        item("actMovimentacaoDevolverCredito", QStringLiteral("Devolver crédito"), mov, movCred, false,
            acesso(F::DevolverCredito)),
        item("actMovimentacaoVinculoCartaoRotativo", QStringLiteral("Vínculo de cartão rotativo"), mov, {},
            true, acesso(F::VinculoCartaoRotativo)),
        item("actMovimentacaoRefeicaoPreparar", QStringLiteral("Preparar refeição"), mov, refeicao, true,
            acesso(F::Refeicao)),
        item("actMovimentacaoRefeicaoTransformar", QStringLiteral("Transformar refeição em sobra"), mov,
            refeicao, false, acesso(F::Refeicao)),
        item("actUtilitariosRelatorio", QStringLiteral("Relatórios"), utl, {}, false, acesso(F::Relatorios)),
        item("actUtilitariosParametroGlobal", QStringLiteral("Parâmetros globais"), utl, {}, true, sempre),
        item("actUtilitariosControleAcesso", QStringLiteral("Controle de acesso"), utl, {}, false,
            [] {
                // Support users see this item even without the ControleAcesso right.
                return Acesso(F::ControleAcesso) > TipoAcesso::Nenhum
                    || (DmControleAcesso2 && DmControleAcesso2->EhSuporte());
            }),
        item("actUtilitariosAuditoria", QStringLiteral("Auditoria"), utl, {}, false, acesso(F::Auditoria)),
        item("actUtilitariosImportacaoDadosCliente", QStringLiteral("Importação de dados dos clientes"), utl,
            {}, true, acesso(F::ImportacaoDadosClientes)),
        item("actUtilitariosImportacaoFotosCliente", QStringLiteral("Importação de fotos dos clientes"), utl,
            {}, false, acesso(F::ImportacaoFotosClientes)),
        item("actUtilitariosBackup", QStringLiteral("Backup"), utl, {}, false,
            [] { return DmControleAcesso2 && DmControleAcesso2->TemPermissao(F::Backup); }),
        item("actAjudaControleVersao", QStringLiteral("&Histórico de atualizações"), aju, {}, false, sempre),
        item("actAjudaSuporteTecnico", QStringLiteral("Suporte técnico"), aju, {}, false, sempre),
        item("actAjudaSobre", QStringLiteral("Sobre"), aju, {}, true, sempre),
    };

    // Icons by action name; an action missing here gets -1 below and so no icon.
    const QHash<QString, int> icones = {
        { QStringLiteral("actArquivoProduto"), ImagemMenu::Produtos },
        { QStringLiteral("actArquivoCliente"), ImagemMenu::Clientes },
        { QStringLiteral("actArquivoFornecedor"), ImagemMenu::Fornecedores },
        { QStringLiteral("actArquivoTabelasCantina"), ImagemMenu::TabelasCantina },
        { QStringLiteral("actMovimentacaoVenda"), ImagemMenu::Venda },
        { QStringLiteral("actMovimentacaoVendaDireta"), ImagemMenu::VendaDireta },
        { QStringLiteral("actMovimentacaoDevolucaoProduto"), ImagemMenu::DevolucaoProduto },
        { QStringLiteral("actMovimentacaoEntregaProduto"), ImagemMenu::EntregaProduto },
        { QStringLiteral("actMovimentacaoProdutoEntrada"), ImagemMenu::EntradaProduto },
        { QStringLiteral("actMovimentacaoProdutoTransferencia"), ImagemMenu::TransferenciaProduto },
        { QStringLiteral("actMovimentacaoProdutoAjuste"), ImagemMenu::AjusteEstoque },
        { QStringLiteral("actMovimentacaoCaixa"), ImagemMenu::Caixa },
        { QStringLiteral("actMovimentacaoAdicionarCredito"), ImagemMenu::AdicionarCredito },
        { QStringLiteral("actMovimentacaoDevolverCredito"), ImagemMenu::DevolverCredito },
        { QStringLiteral("actMovimentacaoVinculoCartaoRotativo"), ImagemMenu::CartaoRotativo },
        { QStringLiteral("actMovimentacaoRefeicaoPreparar"), ImagemMenu::PrepararRefeicao },
        { QStringLiteral("actMovimentacaoRefeicaoTransformar"), ImagemMenu::RefeicaoSobra },
        { QStringLiteral("actUtilitariosRelatorio"), ImagemMenu::Relatorios },
        { QStringLiteral("actUtilitariosParametroGlobal"), ImagemMenu::ParametrosGlobais },
        { QStringLiteral("actUtilitariosControleAcesso"), ImagemMenu::ControleAcesso },
        { QStringLiteral("actUtilitariosAuditoria"), ImagemMenu::Auditoria },
        { QStringLiteral("actUtilitariosImportacaoDadosCliente"), ImagemMenu::ImportacaoDados },
        { QStringLiteral("actUtilitariosImportacaoFotosCliente"), ImagemMenu::ImportacaoFotos },
        { QStringLiteral("actUtilitariosBackup"), ImagemMenu::Backup },
        { QStringLiteral("actAjudaControleVersao"), ImagemMenu::HistoricoAtualizacoes },
        { QStringLiteral("actAjudaSuporteTecnico"), ImagemMenu::SuporteTecnico },
        { QStringLiteral("actAjudaSobre"), ImagemMenu::Sobre },
    };
    for (TItemMenuPrincipal& i : m_itens)
        i.Icone = icones.value(i.Acao, -1);

    // Arquivo already exists in the base class and is reused; the other menus are added in this
    // order, so the menu bar reads Arquivo, Movimentação, Utilitários, Ajuda.
    for (const QString& nomeMenu : { arq, mov, utl, aju }) {
        if (nomeMenu == arq) {
            m_menus.insert(arq, mnuArquivo);
            continue;
        }
        QMenu* menu = menuBar()->addMenu(nomeMenu);
        m_menus.insert(nomeMenu, menu);
    }
    // Items are added in list order. A submenu is created by its first item, and that item's
    // SeparadorAntes puts the separator before the submenu, not inside it. Later items of the same
    // submenu ignore the flag.
    for (const TItemMenuPrincipal& i : m_itens) {
        QMenu* menu = m_menus.value(i.Menu);
        if (!i.Submenu.isEmpty()) {
            QMenu* sub = m_submenus.value(i.Submenu);
            if (!sub) {
                if (i.SeparadorAntes)
                    menu->addSeparator();
                sub = menu->addMenu(i.Submenu);
                m_submenus.insert(i.Submenu, sub);
            }
            menu = sub;
        } else if (i.SeparadorAntes) {
            menu->addSeparator();
        }
        auto* acao = new QAction(i.Legenda, this);
        acao->setObjectName(i.Acao);
        if (i.Icone >= 0)
            acao->setIcon(IconeImagem(TListaImagem::ImageListMenuPrincipal, i.Icone));
        const QString nome = i.Acao;
        // Each action opens by its own name through AbrirPorAcao, wrapped in Protegido.
        connect(acao, &QAction::triggered, this, Protegido(this, [this, nome] { AbrirPorAcao(nome); }));
        menu->addAction(acao);
        m_acoes.insert(i.Acao, acao);
    }
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(actSair);
    // Registering actSair lets the toolbar list below find it by name.
    m_acoes.insert(actSair->objectName(), actSair);

    // Toolbar: Clientes, Produtos | Caixa, Adicionar crédito | Venda direta, Entrega | Sair.
    const QStringList barra = { QStringLiteral("actArquivoCliente"), QStringLiteral("actArquivoProduto"),
        QString(), QStringLiteral("actMovimentacaoCaixa"), QStringLiteral("actMovimentacaoAdicionarCredito"),
        QString(), QStringLiteral("actMovimentacaoVendaDireta"),
        QStringLiteral("actMovimentacaoEntregaProduto"), QString(), QStringLiteral("actSair") };
    // An empty name stands for a separator.
    for (const QString& nome : barra) {
        if (nome.isEmpty())
            ToolBar1->addSeparator();
        else
            ToolBar1->addAction(m_acoes.value(nome));
    }
    // All buttons get the same height and are at least 112 pixels wide, wider when the caption's
    // hint needs more.
    for (QAction* a : ToolBar1->actions())
        if (QWidget* botao = ToolBar1->widgetForAction(a); botao && !a->isSeparator())
            botao->setFixedSize(qMax(112, botao->sizeHint().width()), 54); // never an elided caption
}

void TFrmMenuPrincipal::AbrirPorAcao(const QString& acao)
{
    // A registered command takes priority over a window class; with neither, nothing happens.
    const RegistroJanelas::TJanelaRegistrada janela = RegistroJanelas::Janela(acao);
    if (janela.Comando)
        janela.Comando(this);
    else if (janela)
        AbrirJanela(*janela.Classe, janela.Fabrica);
}

void TFrmMenuPrincipal::AplicarDireitos()
{
    for (const TItemMenuPrincipal& i : m_itens) {
        // Items with no registered command or window stay hidden whatever the user's rights.
        const bool disponivel = static_cast<bool>(RegistroJanelas::Janela(i.Acao));
        m_acoes.value(i.Acao)->setVisible(disponivel && i.VisivelPorDireito());
    }
    // Sair has no rule and stays visible.
    actSair->setVisible(true);
    // Submenus are handled first because a submenu's menu action counts as an item of its parent
    // menu in the check below; a menu whose only content is a hidden submenu is hidden too.
    for (QMenu* sub : std::as_const(m_submenus)) {
        bool algum = false;
        for (QAction* a : sub->actions())
            algum = algum || (a->isVisible() && !a->isSeparator());
        sub->menuAction()->setVisible(algum);
    }
    for (QMenu* menu : std::as_const(m_menus)) {
        bool algum = false;
        for (QAction* a : menu->actions())
            algum = algum || (a->isVisible() && !a->isSeparator());
        menu->menuAction()->setVisible(algum);
    }
    AjustarSeparadoresBarra();
}

void TFrmMenuPrincipal::AjustarSeparadoresBarra()
{
    // A toolbar separator shows only between two visible buttons.
    const QList<QAction*> acoes = ToolBar1->actions();
    // antes means a visible button was seen since the last separator; pendente is the separator
    // waiting for a visible button after it. For example, visible A, separator, hidden X,
    // separator, visible B shows only the first separator. A separator with only hidden buttons
    // after it stays hidden.
    bool antes = false;
    QAction* pendente = nullptr;
    for (QAction* a : acoes) {
        if (a->isSeparator()) {
            a->setVisible(false);
            if (antes)
                pendente = a;
            antes = false;
            continue;
        }
        if (a->isVisible()) {
            if (pendente)
                pendente->setVisible(true);
            pendente = nullptr;
            antes = true;
        }
    }
}

void TFrmMenuPrincipal::PreencherBarraStatus()
{
    if (DmControleAcesso2) {
        PainelCantina->setText(DmControleAcesso2->Operador.ParametroSessao.NomeCantina);
        PainelUsuario->setText(DmControleAcesso2->Operador.NomeUsuario);
    }
    // The date at the moment of filling; it is refreshed only on show and after logging in again.
    PainelData->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

bool TFrmMenuPrincipal::event(QEvent* evento)
{
    // Every activation applies the rights again, restores the maximised state and sets the status
    // bar colour for a remote or local database.
    if (evento->type() == QEvent::WindowActivate) {
        ExecutarProtegido(this, [this] {
            AplicarDireitos();
            if (!(windowState() & Qt::WindowMaximized))
                setWindowState(windowState() | Qt::WindowMaximized);
            const bool local = !ConexaoLocal || ConexaoLocal();
            statusBar()->setStyleSheet(
                local ? QString() : QStringLiteral("QStatusBar { background: #e53935; color: white; }"));
        });
        // The notes the user has not read, once the activation itself is over; not again
        // while they are up.
        if (!m_mostrandoVersoes && isVisible())
            QTimer::singleShot(0, this, Protegido(this, [this] { MostrarVersoesNovas(); }));
    }
    return T_FrmModeloPrincipal::event(evento);
}

void TFrmMenuPrincipal::MostrarVersoesNovas()
{
    // Checked again because the deferred call runs after the activation: by then the window may be
    // hidden, inactive or closing.
    if (m_mostrandoVersoes || !isVisible() || !isActiveWindow() || m_emEncerramento)
        return;
    m_mostrandoVersoes = true;
    // The guard clears the flag even if the dialog throws, so the notes can show again later.
    const auto fim = qScopeGuard([this] { m_mostrandoVersoes = false; });
    TFrmControleVersao::MostrarVersoesNovas(this);
}

void TFrmMenuPrincipal::showEvent(QShowEvent* evento)
{
    T_FrmModeloPrincipal::showEvent(evento);
    ExecutarProtegido(this, [this] {
        AplicarDireitos();
        PreencherBarraStatus();
        // Maximised; without a window manager (kiosk, tests) fill the screen by hand.
        if (const QScreen* tela = screen())
            setGeometry(tela->availableGeometry());
        // The maximised state is set after the geometry, so under a window manager the window is
        // still maximised.
        setWindowState(windowState() | Qt::WindowMaximized);
    });
}

void TFrmMenuPrincipal::closeEvent(QCloseEvent* evento)
{
    // Only a confirmed close goes through; any other request, such as Esc, Alt+F4 or Sair, is
    // ignored and becomes the logout dialog.
    if (FechamentoConfirmado) {
        evento->accept();
        return;
    }
    evento->ignore();
    // Deferred so the modal logout dialog does not run inside the close event.
    if (!m_emEncerramento)
        QTimer::singleShot(0, this, Protegido(this, [this] { EncerrarSessao(); }));
}

void TFrmMenuPrincipal::EncerrarSessao()
{
    if (m_emEncerramento)
        return;
    m_emEncerramento = true;
    // Clears m_emEncerramento on every way out, including the early return and exceptions.
    struct Fim
    {
        bool& flag;
        ~Fim() { flag = false; }
    } fim { m_emEncerramento };

    TFrmLogOut logout(this);
    ExecutarModal(logout);
    // Cancel gives 0, which skips both the open-register question and every branch below.
    const int r = logout.ResultadoLogOut();

    const auto& operador = DmControleAcesso2->Operador;
    // Looks for a cash-register opening in this canteen, by this user, with no closing time;
    // without a connection there counts as none.
    const bool caixaAberto = DmConexao
        && DmConexao->ExisteRegistro(
            QStringLiteral(
                "SELECT\t* FROM\tTbCaixaAbertura ca INNER JOIN TbCaixa c ON c.IdCaixa = ca.IdCaixa "
                "WHERE\tca.DataHoraFechamento IS NULL AND        c.IdCantina = ")
            + QString::number(DmControleAcesso2->Operador.ParametroSessao.IdCantina) + QStringLiteral(" AND ")
            + QStringLiteral("       ca.IdUsuarioAbertura = ") + QString::number(operador.IdUsuario));
    if (caixaAberto && r != 0) {
        if (!Dialogos().PerguntaSimNao(windowTitle(),
                QStringLiteral("Seu usuário possui um caixa aberto. "
                               "Gostaria sair do sistema mesmo assim?"),
                TTipoMensagem::Aviso)) {
            // The cash window is opened when it exists; the user stays logged in.
            if (QAction* caixa = m_acoes.value(QStringLiteral("actMovimentacaoCaixa"));
                caixa && caixa->isVisible())
                caixa->trigger();
            // Answering no keeps the user logged in and the main window open.
            return;
        }
    }
    if (r == 1) {
        // Children are closed before hiding, so the next user starts with no windows from the
        // previous session.
        FecharJanelasFilhas();
        hide();
        // Uses the same parameters as at start-up, so command-line login values fill the boxes
        // again.
        TFrmLogin login(m_parametros);
        if (ExecutarModal(login) == QDialog::Accepted) {
            show();
            // The rights and the status bar are applied again for the user who just logged in.
            AplicarDireitos();
            PreencherBarraStatus();
            activateWindow();
        } else {
            // If the login is cancelled, the program closes instead of staying hidden.
            FechamentoConfirmado = true;
            close();
        }
    } else if (r == 2) {
        FecharJanelasFilhas();
        // The flag is set first so that the close() below passes closeEvent.
        FechamentoConfirmado = true;
        close();
    }
}
