#pragma once

#include "cash/ISaidaImpressora.h"

#include <QString>

/// A print queue: the lines are kept and go as one raw job when the output is closed, so a
/// receipt is never mixed with another workstation's.
class TSaidaFilaImpressao : public ISaidaImpressora
{
public:
    /// Fila: the queue's name; when empty, the queue at position NumeroFila (from 1) of the
    /// system's list.
    TSaidaFilaImpressao(const QString& Fila, int NumeroFila);

    /// Finds the queue; false when it does not exist.
    bool Abrir() override;
    bool Escrever(const QByteArray& Linha) override;
    bool Fechar() override;

private:
    QString m_fila;
    int m_numeroFila;
    QByteArray m_trabalho;
};
