/*
 * Uses the environment value when it is set and non-empty, otherwise the build-time default.
 */
#include "util/Configuracao.h"

namespace Configuracao {

QString ChaveConexaoSufixo()
{
    const QString valor = qEnvironmentVariable("KELVORA_CHAVE_CONEXAO");
    if (!valor.isEmpty())
        return valor;
    return QStringLiteral(KELVORA_CHAVE_CONEXAO_PADRAO);
}

} // namespace Configuracao
