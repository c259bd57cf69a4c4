#pragma once

#include "data/T_DmModeloDataset.h"

/// The groups of operators (TbGrupo); it always lists every group.
class TDmGrupo2 : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmGrupo2(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
};
