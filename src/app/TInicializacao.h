#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TDmImagem;
class TDmConfig;
class TDmControleAcesso2;
class TDmConexao;

/// Owns one of the process-wide modules and points its global instance at it while it lives.
template<typename T>
class TInstanciaGlobal
{
public:
    explicit TInstanciaGlobal(T*& global) : m_global(global) { }
    ~TInstanciaGlobal() { Destruir(); }
    TInstanciaGlobal(const TInstanciaGlobal&) = delete;
    TInstanciaGlobal& operator=(const TInstanciaGlobal&) = delete;

    void Criar()
    {
        m_objeto = std::make_unique<T>();
        m_global = m_objeto.get();
    }
    void Destruir()
    {
        m_objeto.reset();
        m_global = nullptr;
    }

private:
    T*& m_global;
    std::unique_ptr<T> m_objeto;
};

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
    // Created in this order, destroyed in the reverse one. The main window is not among
    // them: it deletes itself when closed, which ends the event loop.
    TInstanciaGlobal<TDmImagem> m_dmImagem;
    TInstanciaGlobal<TDmConfig> m_dmConfig;
    TInstanciaGlobal<TDmControleAcesso2> m_dmControleAcesso2;
    TInstanciaGlobal<TDmConexao> m_dmConexao;
};
