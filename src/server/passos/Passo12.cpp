#include "server/passos/Passos.h"

namespace EsquemaInterno {

// The backup command removes the oldest of its files beyond this count, so that a full disk
// never stops the next backup; at least one file is always kept.
QStringList InstrucoesPasso12(TMotor motor)
{
    if (motor == TMotor::SQLite)
        return { QStringLiteral(
            "ALTER TABLE TbParametroGlobal ADD COLUMN KelvoBackup_QtdeArquivosMantidos INTEGER NOT NULL "
            "DEFAULT 7 CONSTRAINT CK_TbParametroGlobal_KelvoBackup_QtdeArquivosMantidos "
            "CHECK (KelvoBackup_QtdeArquivosMantidos >= 1)") };
    return { QStringLiteral(
        "ALTER TABLE \"TbParametroGlobal\" ADD COLUMN \"KelvoBackup_QtdeArquivosMantidos\" INTEGER NOT NULL "
        "DEFAULT 7 CONSTRAINT \"CK_TbParametroGlobal_KelvoBackup_QtdeArquivosMantidos\" "
        "CHECK (\"KelvoBackup_QtdeArquivosMantidos\" >= 1)") };
}

} // namespace EsquemaInterno
