#pragma once

#include "settings/TDmParametroGlobalLogotipo.h"

/// The report logo of the right side (TbParametroGlobal.LogotipoDireita).
class TDmParametroGlobalLogotipoDireita : public TDmParametroGlobalLogotipo
{
    Q_OBJECT

public:
    explicit TDmParametroGlobalLogotipoDireita(
        QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
};
