#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QFormLayout;

/// Base of the login window: borderless, centred, light blue, the logo, the version
/// labels, the supplier's contact and the "Identifique-se" group with login and password.
class T_FrmModeloLogin : public QDialog
{
    Q_OBJECT

public:
    explicit T_FrmModeloLogin(QWidget* parent = nullptr);

    QLabel* ImageLogotipo;
    QLabel* LabelVersaoServidor;
    QLabel* LabelVersaoNumero;
    QLabel* LabelVersaoData;
    QPlainTextEdit* Memo1;
    QGroupBox* GrupoIdentificacao;
    QLineEdit* MaskEditUser;
    QLineEdit* MaskEditPassWord;
    QPushButton* BitLogin;
    QPushButton* BitSair;

protected:
    /// Where descendants add their own rows (the canteen).
    QFormLayout* LayoutIdentificacao() const { return m_formulario; }
    void showEvent(QShowEvent* evento) override;

private:
    QFormLayout* m_formulario;
};
