#pragma once

#include "server/EsquemaBanco.h"
#include "support/ConexaoTeste.h"

/// Opens the client's connection on a test database and creates the real schema on it.
/// Header-only: only targets that link the server layer include it.
inline void ConectarComEsquemaReal(T_DmModeloConexao& conexao, const BancoTeste& banco)
{
    ConectarNoBancoTeste(conexao, banco);
    QSqlDatabase db = conexao.Database();
    AtualizadorEsquema::Atualizar(db, conexao.Motor());
    conexao.RecarregarEsquema();
}
