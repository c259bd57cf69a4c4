#pragma once

#include <QString>

/// Installation settings that the code must not carry as literals. Each has a
/// build-time default and an environment override.
namespace Configuracao {

/// The 8-hex-digit suffix appended to connection keys when scrambling database
/// passwords. Environment: KELVORA_CHAVE_CONEXAO.
QString ChaveConexaoSufixo();

} // namespace Configuracao
