#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// "Encerrar o sistema": log off or close the system.
class TFrmLogOut : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLogOut(QWidget* parent = nullptr);

    /// 0 cancel, 1 log off, 2 close the system.
    int ResultadoLogOut() const { return m_resultado; }

    QComboBox* ComboBox;
    QPushButton* btnOk;
    QPushButton* BitSair;
    QPlainTextEdit* MemoAjuda;
    QLabel* ImageLogotipo;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MostrarAjuda();
    void Confirmar();
    int m_resultado = 0;
};
