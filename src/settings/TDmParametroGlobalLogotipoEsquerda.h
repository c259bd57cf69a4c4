#pragma once

#include "settings/TDmParametroGlobalLogotipo.h"

/// The report logo of the left side (TbParametroGlobal.LogotipoEsquerda).
class TDmParametroGlobalLogotipoEsquerda : public TDmParametroGlobalLogotipo
{
    Q_OBJECT

public:
    explicit TDmParametroGlobalLogotipoEsquerda(
        QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
};
