#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QLabel;
class QLineEdit;
class T_FrmModeloCadastroToolbar;

/// Creates or changes a password (of an operator or a client). The caller gives the stored
/// password and the owner's number, calls Preparar and shows the dialog; after OK it
/// stores NovaSenha, the new password in its stored (hashed) form. The typed text never
/// leaves the dialog.
class TFrmSenha : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmSenha(QWidget* parent = nullptr);

    /// The password as stored now; empty when none was ever set.
    QString SenhaAtualArmazenada;
    /// The owner's number (the operator's IdUsuario, the client's number).
    int IdUsuario = 0;
    /// After OK: what to store.
    QString NovaSenha;

    QWidget* TabSheetSenha = nullptr;
    T_FrmModeloCadastroToolbar* ToolbarSenha = nullptr;
    QLabel* LabelSenhaAtual = nullptr;
    QLineEdit* EditSenhaAtual = nullptr;
    QLineEdit* EditNovaSenha = nullptr;
    QLineEdit* EditConfirmacao = nullptr;

    /// Empties the boxes and shows the creation or the change form.
    void Preparar(int Pagina);
    /// Shows the dialog modally; 1 when a new password was accepted.
    int Executar();

    void actConfirmarExecute();
    void actCancelarExecute();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void AoPrimeiraAtivacao() override;

private:
    /// The box Preparar chose; it takes the focus when the dialog first shows.
    QLineEdit* m_caixaInicial = nullptr;
};
