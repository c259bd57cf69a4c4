/*
 * Keeps, in a file-local pointer, the one access-control object that the windows consult. Special
 * functionality numbers are answered before it.
 */
#include "ui/AcessoJanelas.h"

#include "data/Funcionalidades.h"

namespace {
IAcessoJanelas* g_acesso = nullptr;
}

void DefinirAcessoJanelas(IAcessoJanelas* acesso)
{
    g_acesso = acesso;
}

IAcessoJanelas* AcessoJanelas()
{
    return g_acesso;
}

int TipoAcessoJanela(int IdFuncionalidade)
{
    if (const std::optional<int> fixo = TipoAcessoFixo(IdFuncionalidade))
        return *fixo;
    return g_acesso ? g_acesso->ObterTipoAcesso(IdFuncionalidade) : TipoAcesso::Nenhum;
}

QString NomeFuncionalidadeJanela(int IdFuncionalidade)
{
    if (const QString especial = NomeFuncionalidadeEspecial(IdFuncionalidade); !especial.isEmpty())
        return especial;
    // Names from access control are trimmed; special names are returned as they are.
    return g_acesso ? g_acesso->NomeFuncionalidade(IdFuncionalidade).trimmed() : QString();
}
