#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QSize>

class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;

/// The base of every window of the program. It works as a top-level window (modal or not)
/// and as a child window of the main window's multi-document area, where a QMdiSubWindow
/// wraps it (AbrirComoJanelaFilha); a child window is destroyed when it closes.
///
/// - Position: when PersistirPosicao is set, the window takes its last place back each time
///   it opens (first shown, or shown again after closing) and writes it each time it closes
///   (close, accept, reject, Esc), in TALU.INI, section
///   "Formulario_Persistencia", key objectName() + "_Posicao", value "left,top". Windows of
///   one class share the key through their object name ("FrmUsuario"); a window without an
///   object name is not remembered.
/// - Keyboard preview: every key pressed in the window reaches TeclaPressionada before the
///   focused control sees it; Esc closes the window whatever modifier keys are held.
/// - Activation: AoAtivar runs each time the window (or, as a child window, its frame)
///   becomes the active one; AoPrimeiraAtivacao only at the first activation after each
///   opening, so that a message box it shows does not make it run again when the box closes
///   and the window is active once more.
/// The handlers run through ExecutarProtegido, so their errors go to the error handler.
class T_FrmModelo : public QDialog
{
    Q_OBJECT

public:
    explicit T_FrmModelo(QWidget* parent = nullptr);
    ~T_FrmModelo() override;

    /// Remember the window's place between runs; true after construction. A descendant that
    /// must not remember it (the main window) sets it to false in its constructor.
    bool PersistirPosicao = true;

    /// True while the window is the content of a child window of a multi-document area.
    bool EhJanelaFilha() const;
    /// Makes the window a child window of Area (destroyed when closed) and shows it.
    QMdiSubWindow* AbrirComoJanelaFilha(QMdiArea* Area);
    /// Closes the window, or its child-window frame when it is one.
    void Fechar();

    /// The settings key of the position: objectName() + "_Posicao".
    QString ChavePosicao() const;

protected:
    /// The screen size the saved position is kept within: the available area of the
    /// window's screen. Tests replace it.
    virtual QSize TamanhoTela() const;
    /// Runs each time the window becomes the active window; nothing here, a hook for
    /// descendants.
    virtual void AoAtivar();
    /// Runs once per opening, at the first activation after the window was shown, after
    /// AoAtivar: the work of opening the window (a first search, the first focus) that
    /// coming back to it must not repeat. Nothing here, a hook for descendants.
    virtual void AoPrimeiraAtivacao();
    /// Keyboard preview: runs for each key pressed in the window before the focused control
    /// gets it. Returns true when the key is consumed. Here: Esc closes the window (with any
    /// modifiers). Descendants handle their keys and call this one for the rest.
    virtual bool TeclaPressionada(QKeyEvent* Evento);

    /// Reads the saved position and moves the window there, kept on the screen; a missing or
    /// malformed value leaves the window where it is.
    void RestaurarPosicao();
    /// Writes the current position under the window's key.
    void GravarPosicao();
    /// Centres the window on its screen each time it is shown (before the saved position,
    /// which wins when there is one).
    void DefinirCentralizarAoExibir(bool Centralizar);

    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

public slots:
    void done(int r) override;

private:
    QWidget* JanelaPosicionada() const;
    void ConectarMoldura();
    void Ativar();
    void AoFechar();
    bool ProcessarTecla(QKeyEvent* evento);

    bool m_centralizarAoExibir = false;
    bool m_posicionarAoExibir = true;
    bool m_fechamentoTratado = true; // nothing to save before the first show
    bool m_primeiraAtivacaoPendente = false;
    const QEvent* m_teclaPrevista = nullptr;
    QMetaObject::Connection m_conexaoMoldura;
};
