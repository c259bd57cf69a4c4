#pragma once

#include "ui/T_FrmModelo.h"

class QAction;
class QLineEdit;

/// "Suporte técnico remoto": starts the remote-desktop server of this machine connecting out
/// to the support technician's listening viewer. On this platform the server is x11vnc; its
/// program and the default support address are settings ([SuporteRemoto] in TALU.INI).
class TFrmSuporteRemoto : public T_FrmModelo
{
    Q_OBJECT

public:
    explicit TFrmSuporteRemoto(QWidget* parent = nullptr);

    static constexpr const char* ProgramaPadrao = "x11vnc";
    static constexpr const char* EnderecoPadrao = "200.201.10.20";

    QLineEdit* EditEnderecoIP;
    QLineEdit* EditPorta;
    QAction* actConectar;

    /// "F9-Conectar": checks the address and port and starts the server connecting out.
    /// Raises EKelvora with the reason; nothing is started then.
    void Conectar();
};
