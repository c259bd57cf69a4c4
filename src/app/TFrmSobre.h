#pragma once

#include "ui/T_FrmModelo.h"

class QLabel;

/// "Sobre": which client and database versions run, on which server and database, for which
/// canteen and user.
class TFrmSobre : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit TFrmSobre(QWidget* parent = nullptr);

    QLabel* LabelVersaoServidor;
    QLabel* LabelVersaoNumero;
    QLabel* LabelCantina;
    QLabel* LabelUsuario;
    QLabel* LabelServidor;
    QLabel* LabelBanco;
};
