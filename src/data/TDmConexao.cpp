/*
 * Holds the process-wide connection pointer, picks the fallback connection, and opens the start-up
 * connection from the current connection-list entry.
 */
#include "data/TDmConexao.h"

#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Senha.h"

TDmConexao* DmConexao = nullptr;

T_DmModeloConexao* ConexaoOuPadrao(T_DmModeloConexao* conexao)
{
    // A null argument falls back to DmConexao. If that is null too, an exception is thrown, so
    // this never returns null.
    T_DmModeloConexao* escolhida = conexao ? conexao : DmConexao;
    if (!escolhida)
        throw EDatabaseError(QStringLiteral("Não há conexão com o banco de dados."));
    return escolhida;
}

QString TDmConexao::NomeAplicacao()
{
    return QStringLiteral("KelvoModulo (") + FormatarVersao(VersaoCliente) + QLatin1Char(')');
}

void TDmConexao::ConectarBancoConfigurado(const IFonteConexao& fonte)
{
    const TEntradaConexao entrada = fonte.EntradaAtual();
    // The stored password is unscrambled with the key for the entry's id and trimmed before it is
    // used.
    const QString senha = DecifrarSenha(entrada.SenhaBD, ChaveSenhaConexao(entrada.IdConexao)).trimmed();
    Conectar(entrada.NomeServidor, entrada.UsuarioBD, senha, entrada.BancoDados, NomeAplicacao());
}
