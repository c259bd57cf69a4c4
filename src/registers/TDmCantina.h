#pragma once

#include "data/T_DmModeloDataset.h"

/// Canteens (TbCantina).
class TDmCantina : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmCantina(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The active canteens (the login's choice).
    void FiltrarAtivas();
    void FiltrarPorId(int IdCantina);
};
