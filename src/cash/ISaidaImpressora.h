#pragma once

#include <QByteArray>

/// Where the receipt printer's bytes go: a file or device, or a print queue.
class ISaidaImpressora
{
public:
    virtual ~ISaidaImpressora() = default;
    /// Creates (rewrites) the output; false when it cannot.
    virtual bool Abrir() = 0;
    /// One line, already encoded and ended; false when it could not be written.
    virtual bool Escrever(const QByteArray& Linha) = 0;
    /// Ends the output (a queue gets its job now); false on failure.
    virtual bool Fechar() = 0;
};
