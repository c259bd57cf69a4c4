#pragma once

#include "app/T_FrmModeloLogin.h"

#include <QStringList>
#include <functional>

class QComboBox;
class TDmCantina;

/// The program's login window: login, password and the canteen to work in.
class TFrmLogin : public T_FrmModeloLogin
{
    Q_OBJECT

public:
    /// `parametros`: the command-line parameters after the program name.
    explicit TFrmLogin(const QStringList& parametros = {}, QWidget* parent = nullptr);
    ~TFrmLogin() override;

    QComboBox* RxDBLookupComboCantina;
    /// "Entrar": remembers the canteen, logs in, closes with OK. Raises on a refused login.
    void Entrar();
    int IdCantinaSelecionada() const;

    /// Whether the active connection entry is a local database (the start-up sets it; the
    /// login and password boxes turn red when it is not).
    static std::function<bool()> ConexaoLocal;

protected:
    bool event(QEvent* evento) override;

private:
    TDmCantina* m_cantinas;
    QStringList m_parametros;
    bool m_ativadoUmaVez = false;
};
