#pragma once

#include "data/T_DmModeloDataset.h"

/// Relationship module of operators and the canteens they may see (TbUsuarioCantina): one
/// row per (operator, canteen) pair with FlagParticipante "V" or "F". Filtered by one side,
/// it feeds the relationship window; a new row takes the filtered key.
class TDmUsuarioCantina : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmUsuarioCantina(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The operators who may see a canteen.
    void FiltrarPorCantina(int IdCantina);
    /// The canteens an operator may see.
    void FiltrarPorUsuario(int IdUsuario);
};
