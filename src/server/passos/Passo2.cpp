#include "server/passos/Passos.h"

namespace EsquemaInterno {

// The audit trail over the tables of step 1; a later step that adds a table adds its triggers.
QStringList InstrucoesPasso2(TMotor motor)
{
    return motor == TMotor::SQLite ? TrilhaAuditoriaSQLite(ModeloPasso1())
                                   : TrilhaAuditoriaPostgres(ModeloPasso1());
}

} // namespace EsquemaInterno
