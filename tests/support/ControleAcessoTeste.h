#pragma once

#include "access/AcessoJanelasControleAcesso.h"
#include "access/TDmControleAcesso2.h"
#include "ui/AcessoJanelas.h"

/// Gives the process's access-control module back when it goes: a test fixture holds one
/// (after its own module, so that it goes first) and points DmControleAcesso2 where it
/// needs. The windows ask that module, as they do in the program. Header-only: only targets
/// that link the access layer include it.
class TGuardaControleAcesso
{
public:
    TGuardaControleAcesso() : m_anterior(DmControleAcesso2), m_acessoAnterior(AcessoJanelas())
    {
        DefinirAcessoJanelas(&AcessoJanelasControleAcesso());
    }
    ~TGuardaControleAcesso()
    {
        DmControleAcesso2 = m_anterior;
        DefinirAcessoJanelas(m_acessoAnterior);
    }
    TGuardaControleAcesso(const TGuardaControleAcesso&) = delete;
    TGuardaControleAcesso& operator=(const TGuardaControleAcesso&) = delete;

private:
    TDmControleAcesso2* m_anterior;
    IAcessoJanelas* m_acessoAnterior;
};
