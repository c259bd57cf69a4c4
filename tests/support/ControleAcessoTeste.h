#pragma once

#include "access/TDmControleAcesso2.h"

/// Gives the process's access-control module back when it goes: a test fixture holds one
/// (after its own module, so that it goes first) and points DmControleAcesso2 where it
/// needs. Header-only: only targets that link the access layer include it.
class TGuardaControleAcesso
{
public:
    TGuardaControleAcesso() : m_anterior(DmControleAcesso2) {}
    ~TGuardaControleAcesso() { DmControleAcesso2 = m_anterior; }
    TGuardaControleAcesso(const TGuardaControleAcesso&) = delete;
    TGuardaControleAcesso& operator=(const TGuardaControleAcesso&) = delete;

private:
    TDmControleAcesso2* m_anterior;
};
