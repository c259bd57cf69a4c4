/*
 * Holds a write statement whose parameter list is rebuilt from the text on each SetCommandText.
 * Execute routes it through the connection, while ExecutarSemTransacao runs the text directly and
 * records the affected row count.
 */
#include "data/TADOCommand.h"

#include "data/TDmConexao.h"
#include "util/Excecoes.h"

TADOCommand::TADOCommand(QObject* parent, T_DmModeloConexao* conexao) : QObject(parent), m_conexao(conexao)
{
}

T_DmModeloConexao* TADOCommand::Connection() const
{
    return ConexaoOuPadrao(m_conexao);
}

void TADOCommand::SetCommandText(const QString& texto)
{
    m_texto = texto;
    m_parametros.ParseSQL(texto);
}

void TADOCommand::Execute()
{
    Connection()->ExecutarComando(*this);
}

void TADOCommand::ExecutarSemTransacao(T_DmModeloConexao& conexao)
{
    QSqlQuery& q = conexao.Executar(m_texto, &m_parametros);
    m_linhasAfetadas = q.numRowsAffected();
    q.finish();
}
