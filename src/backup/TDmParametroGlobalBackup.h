#pragma once

#include "settings/TDmParametroGlobal.h"

/// The global parameters row as the backup window edits it: everything the parameters
/// module writes, plus how many backup files the backup command keeps.
class TDmParametroGlobalBackup : public TDmParametroGlobal
{
    Q_OBJECT

public:
    explicit TDmParametroGlobalBackup(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
};
