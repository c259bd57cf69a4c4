#include "data/TADOCommand.h"

#include "data/TDmConexao.h"
#include "util/Excecoes.h"

TADOCommand::TADOCommand(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
}

T_DmModeloConexao* TADOCommand::Connection() const
{
    T_DmModeloConexao* conexao = m_conexao ? m_conexao : DmConexao;
    if (!conexao)
        throw EDatabaseError(QStringLiteral("Não há conexão com o banco de dados."));
    return conexao;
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
