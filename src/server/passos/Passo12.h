#pragma once

#include "data/sql/TMotor.h"

#include <QStringList>

namespace EsquemaInterno {

/// How many backup files the backup command keeps in the destination folder
/// (TbParametroGlobal.KelvoBackup_QtdeArquivosMantidos, 7 unless changed).
QStringList InstrucoesPasso12(TMotor motor);

} // namespace EsquemaInterno
