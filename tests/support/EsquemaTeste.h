#pragma once

#include "server/EsquemaBanco.h"
#include "server/ProcedimentosServidor.h"
#include "support/ConexaoTeste.h"

/// Opens the client's connection on a test database and creates the real schema on it, with
/// the server's procedures registered. Header-only: only targets that link the server layer
/// include it.
inline void ConectarComEsquemaReal(T_DmModeloConexao& conexao, const BancoTeste& banco)
{
    RegistrarProcedimentosServidor();
    ConectarNoBancoTeste(conexao, banco);
    QSqlDatabase db = conexao.Database();
    AtualizadorEsquema::Atualizar(db, conexao.Motor());
    conexao.RecarregarEsquema();
}
