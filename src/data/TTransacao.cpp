/*
 * Scoped transaction: begins one only when none is open and, unless Confirmar ran, rolls back on
 * destruction. Nested inside an open transaction, it does nothing.
 */
#include "data/TTransacao.h"

#include "data/T_DmModeloConexao.h"

TTransacao::TTransacao(T_DmModeloConexao& conexao) : m_conexao(conexao)
{
    if (!m_conexao.EmTransacao()) {
        m_conexao.IniciarTransacao();
        m_iniciou = true;
    }
}

TTransacao::~TTransacao()
{
    if (m_iniciou && !m_confirmada)
        m_conexao.DesfazerTransacao();
}

void TTransacao::Confirmar()
{
    if (m_iniciou && !m_confirmada) {
        m_conexao.ConfirmarTransacao();
        m_confirmada = true;
    }
}
