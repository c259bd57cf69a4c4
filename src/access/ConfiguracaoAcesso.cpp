#include "access/ConfiguracaoAcesso.h"

namespace ConfiguracaoAcesso {

QString SenhaSuporte()
{
    // The password box takes what the command line gives it; anything but one character
    // would be a mistake in the setting, and the build default is safer than guessing.
    const QString valor = qEnvironmentVariable("KELVORA_SENHA_SUPORTE");
    if (valor.size() == 1)
        return valor;
    return QString::fromUtf8(KELVORA_SENHA_SUPORTE_PADRAO);
}

} // namespace ConfiguracaoAcesso
