#pragma once

#include "server/EsquemaBanco.h"

namespace EsquemaInterno {

/// The record of meals prepared and of meals turned into leftovers, per canteen and meal
/// product, that the waste view of the meal windows reads.
QStringList InstrucoesPassoRefeicoes(TMotor motor);

} // namespace EsquemaInterno
