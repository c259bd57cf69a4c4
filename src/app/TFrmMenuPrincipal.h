#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

/// Base of the main window: a maximised frame holding the other windows as children in a
/// document area, with a status bar, a flat toolbar with captions under the images, the
/// main menu with "&Arquivo" / "Sair", and the close-confirmation flag.
class T_FrmModeloPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit T_FrmModeloPrincipal(QWidget* parent = nullptr);

    QMdiArea* AreaDocumentos() const { return m_mdi; }
    QAction* actSair;
    QMenu* mnuArquivo;
    QToolBar* ToolBar1;
    /// The close has been confirmed: the window may really close.
    bool FechamentoConfirmado = false;
    /// Always false here: the main window does not remember its place.
    bool PersistirPosicao = false;

    /// Opens the window of a class once: an open child window of that class (or a derived
    /// one) comes to the front; otherwise `fabrica` creates it as a child window.
    QWidget* AbrirJanela(const QMetaObject& classe, const std::function<QWidget*(QWidget*)>& fabrica);
    /// Closes every open child window, from the last to the first.
    void FecharJanelasFilhas();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    QMdiArea* m_mdi;
};

/// One entry of the main menu: its action, where it sits and when the user may see it.
struct TItemMenuPrincipal
{
    QString Acao; ///< action name, e.g. "actArquivoCliente"
    QString Legenda; ///< caption
    QString Menu; ///< "Arquivo", "Movimentação", "Utilitários", "Ajuda"
    QString Submenu; ///< empty, or "Movimentar produto", "Movimentar crédito", "Refeição"
    bool SeparadorAntes = false;
    std::function<bool()> VisivelPorDireito; ///< the rights rule
    int Icone = -1; ///< index in the main menu's image list
};

/// The program's main window.
class TFrmMenuPrincipal : public T_FrmModeloPrincipal
{
    Q_OBJECT

public:
    /// `parametros`: the command-line parameters after the program name (for the login
    /// window shown after a log off).
    explicit TFrmMenuPrincipal(const QStringList& parametros = {}, QWidget* parent = nullptr);

    QLabel* imgLogotipo;
    QLabel* PainelCantina;
    QLabel* PainelUsuario;
    QLabel* PainelData;

    /// The menu table with its rights rules, in menu order.
    const QList<TItemMenuPrincipal>& ItensMenu() const { return m_itens; }
    QAction* Acao(const QString& nome) const { return m_acoes.value(nome); }
    /// Shows, enables or hides every action and submenu for the logged-in user.
    void AplicarDireitos();
    /// Fills the status bar with the canteen, the user and today's date.
    void PreencherBarraStatus();
    /// The logout flow (log off, close, or stay).
    void EncerrarSessao();

    /// Whether the active connection entry is a local database (the status bar turns red
    /// when it is not); set by the start-up.
    static std::function<bool()> ConexaoLocal;

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CriarMenus();
    void AjustarSeparadoresBarra();
    void AbrirPorAcao(const QString& acao);
    /// The release notes the logged-in user has not read yet (none: nothing).
    void MostrarVersoesNovas();

    QStringList m_parametros;
    QList<TItemMenuPrincipal> m_itens;
    QHash<QString, QAction*> m_acoes;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QMenu*> m_submenus;
    bool m_emEncerramento = false;
    bool m_mostrandoVersoes = false;
};

/// The main window of the process.
extern TFrmMenuPrincipal* FrmMenuPrincipal;
