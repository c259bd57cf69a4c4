#pragma once

#include "cash/ISaidaImpressora.h"

#include <QFile>

/// A file or a device (a printer port) written line by line, each line at once, as a
/// dot-matrix printer prints it.
class TSaidaArquivo : public ISaidaImpressora
{
public:
    explicit TSaidaArquivo(const QString& Caminho);

    bool Abrir() override;
    bool Escrever(const QByteArray& Linha) override;
    bool Fechar() override;

private:
    QFile m_arquivo;
};
