#pragma once

#include "ui/T_FrmModelo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The dialog in which a second operator, holding the right to a functionality, authorises
/// an operation the current operator may not do alone, with a written justification.
/// The typed password is only handed to the login check: it is cleared whenever the dialog
/// closes and is never kept.
class T_FrmModeloAutorizarOperacao : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloAutorizarOperacao(QWidget* parent = nullptr);

    /// Shows the dialog modally with the reasons (Mensagem) and the justification given.
    /// True when an operator holding IdFuncionalidade confirmed: IdUsuarioAutorizador receives
    /// that operator's IdUsuario and Justificativa the text as finally typed; false (both
    /// unchanged) otherwise.
    bool Autorizar(
        int IdFuncionalidade, const QString& Mensagem, QString& Justificativa, int& IdUsuarioAutorizador);

    /// "Confirmar": checks the justification, login, password and right, and closes with OK.
    /// Raises the refusal's message; the dialog stays open.
    void Confirmar();

    /// The functionality the authorising operator must hold.
    int IdFuncionalidadeRequerida() const { return m_idFuncionalidade; }
    /// The IdUsuario of the operator who authorised (0 until then).
    int IdUsuarioAutorizador() const { return m_idUsuarioAutorizador; }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoMensagemErro = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* MemoJustificativa = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditOperador = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* MskEditSenha = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    /// The password gets the focus when a justification is already there; otherwise the
    /// justification.
    void AoAtivar() override;

public slots:
    void done(int r) override;

private:
    int m_idFuncionalidade = 0;
    int m_idUsuarioAutorizador = 0;
};
