#pragma once

#include "ui/T_FrmModelo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTabWidget;
class T_FrmModeloCadastroToolbar;

/// The register window: a page control whose pages each carry one toolbar. It applies the
/// user's rights to pages and actions at creation, runs toolbar actions by function key
/// (F2 to F12 and Esc, from the actions' captions) and asks before losing unsaved changes
/// when the window closes or the page changes.
///
/// A descendant adds its pages (AdicionarPagina), puts a toolbar on each, calls Inicializar
/// on them and then FormCreate, last.
class T_FrmModeloCadastro : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloCadastro(QWidget* parent = nullptr);
    ~T_FrmModeloCadastro() override;

    QTabWidget* PageControlCadastro;
    /// The "no permission" text; nullptr unless every page was hidden by the rights.
    QLabel* LabelSemPermissao = nullptr;

    /// Adds a page with a vertical layout and returns it.
    QWidget* AdicionarPagina(const QString& Titulo);
    /// The toolbars that are direct children of a page, in creation order.
    static QList<T_FrmModeloCadastroToolbar*> ToolbarsDaPagina(QWidget* Pagina);
    /// Every toolbar of the window, on any page.
    QList<T_FrmModeloCadastroToolbar*> Toolbars() const;
    /// The page the user is on; nullptr when the rights hid every page (the tab widget still
    /// keeps a current page then, which nothing may use).
    QWidget* PaginaAtual() const;

    /// The creation handler: rights, first page, action states. Descendants call it last.
    void FormCreate();
    /// Runs when a page becomes the current page; descendants extend it.
    virtual void PageControlCadastroChange();
    /// Whether the current page may be left.
    bool PageControlCadastroChanging();
    /// Runs the enabled, visible actions of the current page whose caption begins with
    /// NomeTecla; true when at least one ran.
    bool ExecutarActionPorTecla(const QString& NomeTecla);

    /// Shows the audit trail of one record through the installed viewer (none: nothing).
    void MostrarAuditoria(const QString& Descricao, const QStringList& Tabelas, const QStringList& Chaves);
    using TVisualizadorAuditoria = std::function<void(T_FrmModeloCadastro& Dono, const QString& Descricao,
        const QStringList& Tabelas, const QStringList& Chaves)>;
    static void DefinirVisualizadorAuditoria(TVisualizadorAuditoria Visualizador);

protected:
    void AoAtivar() override;
    /// Runs the page-change handler for the page shown; once per opening, so that a page
    /// whose dataset fails to open does not try again each time the error box closes.
    void AoPrimeiraAtivacao() override;
    bool TeclaPressionada(QKeyEvent* Evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void AoMudarPagina(int Indice);
    void AplicarPermissoes();

    int m_paginaAtual = 0;
    bool m_mudandoPagina = false;
};
