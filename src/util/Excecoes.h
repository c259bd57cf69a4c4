#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

/// Base of every error the system raises on purpose. It carries the user-facing
/// message, in Portuguese, exactly as it is to be shown.
class EKelvora : public std::exception
{
public:
    explicit EKelvora(QString mensagem);
    const QString& Mensagem() const noexcept { return m_mensagem; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

#define KELVORA_DECLARAR_ERRO(Nome, Base)                                                                    \
    class Nome : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Nome(QString mensagem) : Base(std::move(mensagem)) { }                                      \
    };

KELVORA_DECLARAR_ERRO(ERegistroNaoEncontrado, EKelvora)
KELVORA_DECLARAR_ERRO(ECampoPreenchimentoInvalido, EKelvora)
KELVORA_DECLARAR_ERRO(EErroLogin, EKelvora)
KELVORA_DECLARAR_ERRO(EProcessamentoCancelado, EKelvora)
KELVORA_DECLARAR_ERRO(ENumeroMuitoGrande, EKelvora)
KELVORA_DECLARAR_ERRO(EStringMuitoGrande, EKelvora)
KELVORA_DECLARAR_ERRO(ECPFCNPJInvalido, EKelvora)
/// A value outside the range a function accepts.
KELVORA_DECLARAR_ERRO(ERangeError, EKelvora)
/// Text that cannot be converted to the type asked for.
KELVORA_DECLARAR_ERRO(EConvertError, EKelvora)
/// Misuse of a dataset: wrong state, unknown field, closed dataset.
KELVORA_DECLARAR_ERRO(EDatabaseError, EKelvora)

/// "Abort silently": ends the current operation with no message. Deliberately not an
/// EKelvora, so that code catching errors to show them never catches it by accident;
/// the application's error handler swallows it.
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

/// Raises EAbort.
[[noreturn]] void Abortar();
