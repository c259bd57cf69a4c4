#pragma once

#include <QString>

/// Access-control settings that the code must not carry as literals: a build-time default
/// and an environment override.
namespace ConfiguracaoAcesso {

/// The one-character support password the login window accepts from the command line.
/// Environment: KELVORA_SENHA_SUPORTE (ignored unless it is exactly one character);
/// otherwise the build default (CMake cache variable KELVORA_SENHA_SUPORTE_PADRAO).
QString SenhaSuporte();

} // namespace ConfiguracaoAcesso
