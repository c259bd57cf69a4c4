#pragma once

#include <QStringList>
#include <functional>

class QWidget;

/// The program from launch to the end of the event loop, in the fixed start-up order:
/// connection list (and the connection dialog when needed), splash, access control,
/// connection, global parameters, main window, error handler, login, event loop.
/// Anything that fails before the loop ends the program with one message.
class TInicializacao
{
public:
    /// `parametros`: the command-line parameters after the program name.
    explicit TInicializacao(QStringList parametros);
    ~TInicializacao();

    /// Runs the start-up and the event loop; the process exit code.
    int Executar();

    /// The event loop (QApplication::exec by default; tests replace it).
    std::function<int()> ExecutarLaco;
    /// Every text the splash showed, in order.
    QStringList TextosSplash;
    /// Whether a user logged in and the event loop ran.
    bool LacoExecutado = false;

private:
    void ConectarOuOferecerConfiguracao(QWidget& splash);
    void Finalizar();
    QStringList m_parametros;
};
