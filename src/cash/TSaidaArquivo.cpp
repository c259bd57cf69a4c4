#include "cash/TSaidaArquivo.h"

TSaidaArquivo::TSaidaArquivo(const QString& Caminho) : m_arquivo(Caminho)
{
}

bool TSaidaArquivo::Abrir()
{
    // Unbuffered: a device gets each line as it is printed.
    return m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool TSaidaArquivo::Escrever(const QByteArray& Linha)
{
    return m_arquivo.write(Linha) == Linha.size();
}

bool TSaidaArquivo::Fechar()
{
    m_arquivo.close();
    return m_arquivo.error() == QFileDevice::NoError;
}
