#pragma once

#include "ui/T_FrmModelo.h"

class QFrame;
class QPushButton;

/// The frame of simple modal dialogs: centred on the screen, a framed area (Bevel) that the
/// descendant fills, and at the bottom right "OK" (the default button: Enter presses it),
/// which accepts once ConfirmarOK allows it, and "Cancelar", which rejects, as Esc and the
/// close box do.
class T_FrmModeloOKCancel : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit T_FrmModeloOKCancel(QWidget* parent = nullptr);

    /// The framed area above the buttons that holds the descendant's controls; give it a
    /// layout and fill it.
    QFrame* AreaConteudo() const { return Bevel; }

    QFrame* Bevel = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;

protected:
    /// Runs when OK is pressed, through ExecutarProtegido: the dialog's checks and last steps.
    /// False (or an error) keeps the dialog open. Here: true.
    virtual bool ConfirmarOK() { return true; }
};
