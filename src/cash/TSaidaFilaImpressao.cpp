/*
 * Collects the printed bytes and sends them as one raw job to a system print queue, named or found
 * by its position from 1, when closed.
 */
#include "cash/TSaidaFilaImpressao.h"

#include "cash/TFilaImpressao.h"

TSaidaFilaImpressao::TSaidaFilaImpressao(const QString& Fila, int NumeroFila)
    : m_fila(Fila), m_numeroFila(NumeroFila)
{
}

bool TSaidaFilaImpressao::Abrir()
{
    const QStringList filas = TFilaImpressao::Filas();
    if (m_fila.isEmpty()) {
        if (m_numeroFila < 1 || m_numeroFila > filas.size())
            return false;
        m_fila = filas.at(m_numeroFila - 1);
    }
    m_trabalho.clear();
    return filas.contains(m_fila);
}

bool TSaidaFilaImpressao::Escrever(const QByteArray& Linha)
{
    m_trabalho += Linha;
    return true;
}

bool TSaidaFilaImpressao::Fechar()
{
    // The buffer is emptied before sending, so a failed send leaves nothing behind for a later
    // job.
    const QByteArray trabalho = std::exchange(m_trabalho, {});
    return TFilaImpressao::EnviarTrabalhoBruto(m_fila, trabalho);
}
