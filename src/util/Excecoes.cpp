/*
 * Keeps a UTF-8 copy of each message so what() has a lasting pointer; Abortar raises EAbort.
 */
#include "util/Excecoes.h"

EKelvora::EKelvora(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8())
{
}

void Abortar()
{
    throw EAbort();
}
