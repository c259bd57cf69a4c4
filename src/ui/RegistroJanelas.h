#pragma once

#include <QString>
#include <functional>

class QWidget;
struct QMetaObject;

/// The windows the main menu can open, registered by name of the menu action
/// ("actArquivoCliente", ...) by the subsystems that provide them. A menu item whose window
/// is not registered is not shown.
namespace RegistroJanelas {

/// Creates the window as a child of `pai`.
using TFabricaJanela = std::function<QWidget*(QWidget* pai)>;
/// Runs an action that shows a window of its own (a modal one) over `pai`.
using TComandoJanela = std::function<void(QWidget* pai)>;

/// A child window (Classe and Fabrica) or an action with a window of its own (Comando).
struct TJanelaRegistrada
{
    const QMetaObject* Classe = nullptr;
    TFabricaJanela Fabrica;
    TComandoJanela Comando;
    explicit operator bool() const { return (Classe && Fabrica) || Comando; }
};

void Registrar(const QString& acao, const QMetaObject& classe, TFabricaJanela fabrica);
/// Registers an action whose window is not a child of the main window.
void RegistrarComando(const QString& acao, TComandoJanela comando);
/// Registers window class T (constructible from a parent widget) for an action.
template<typename T>
void Registrar(const QString& acao)
{
    Registrar(acao, T::staticMetaObject, [](QWidget* pai) -> QWidget* { return new T(pai); });
}
/// The window of an action (empty when none is registered).
TJanelaRegistrada Janela(const QString& acao);
void Limpar();

} // namespace RegistroJanelas
