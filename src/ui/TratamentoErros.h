#pragma once

#include <QObject>
#include <exception>
#include <functional>

/// Qt has no application-wide exception hook: every action, slot and event handler of the
/// program runs through ExecutarProtegido, which catches whatever it raises and hands it
/// to the one installed handler, so that no exception ever reaches the event loop.
/// A silent abort (EAbort) is swallowed without calling the handler.
using TTratadorErro = std::function<void(QObject* origem, std::exception_ptr erro)>;

/// Installs the application's handler (nullptr: the default, which shows the message
/// through the Dialogos service).
void DefinirTratadorErros(TTratadorErro tratador);

/// Runs `acao`, routing any exception to the installed handler. Returns false when it raised.
bool ExecutarProtegido(QObject* origem, const std::function<void()>& acao);

/// A slot wrapper for connections: connect(botao, &QPushButton::clicked, this,
/// Protegido(this, [this] { ... }));
template<typename F>
auto Protegido(QObject* origem, F acao)
{
    return [origem, acao](auto&&...) {
        ExecutarProtegido(origem, acao);
    };
}

/// The message of any exception as the user sees it (EKelvora's message, what() otherwise).
QString MensagemDoErro(std::exception_ptr erro);
