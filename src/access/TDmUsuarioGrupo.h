#pragma once

#include "data/T_DmModeloDataset.h"

/// Relationship module of operators and groups (TbUsuarioGrupo): one row per (operator,
/// group) pair with FlagParticipante "V" for a membership and "F" otherwise. Filtered by one
/// side, it feeds the relationship window; a new row takes the filtered key.
class TDmUsuarioGrupo : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmUsuarioGrupo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The operators of a group.
    void FiltrarPorGrupo(int IdGrupo);
    /// The groups of an operator.
    void FiltrarPorUsuario(int IdUsuario);
};
