#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

/// The application's error handler: rolls back the open transaction, turns the database
/// server's usual messages into plain sentences and shows the result in the error window.
class TTratamentoErro : public QObject
{
    Q_OBJECT

public:
    explicit TTratamentoErro(QObject* parent = nullptr);
    ~TTratamentoErro() override;

    /// Handles an error that escaped an event handler. A silent abort shows nothing.
    void TratarExcecao(QObject* Sender, std::exception_ptr Erro);

    /// Makes TratarExcecao the handler of every protected action and slot.
    void Instalar();
    /// The handler installed by Instalar, if any.
    static TTratamentoErro* Instalado();

    /// Asks the application to end after a lost connection; by default a queued
    /// QCoreApplication::exit(0), which runs once the error windows are closed.
    std::function<void()> SolicitarEncerramento;

protected:
    /// Last adjustment of a message that no translation recognised.
    virtual void TratarMensagemModulo(QString& Mensagem) = 0;
};

/// This program's handler; its messages need no further adjustment.
class TTratamentoErroModuloAtual : public TTratamentoErro
{
    Q_OBJECT

public:
    using TTratamentoErro::TTratamentoErro;

protected:
    void TratarMensagemModulo(QString& Mensagem) override;
};

/// The last safety net for an exception that reached the event loop (the application's
/// notify()): hands it to the installed handler. Returns false when no handler is installed
/// or the handler itself failed, so that the caller can fall back on something simpler.
bool TratarExcecaoNaoCapturada(QObject* Sender, std::exception_ptr Erro);
