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

struct TJanelaRegistrada
{
    const QMetaObject* Classe = nullptr;
    TFabricaJanela Fabrica;
    explicit operator bool() const { return Classe && Fabrica; }
};

void Registrar(const QString& acao, const QMetaObject& classe, TFabricaJanela fabrica);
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
