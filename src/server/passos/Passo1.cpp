#include "server/passos/Passos.h"

namespace EsquemaInterno {

// The whole schema of generation 1001 on an empty database: tables, keys, views, the
// engine's functions and the rows the system needs.
QStringList InstrucoesPasso1(TMotor motor)
{
    QStringList l = motor == TMotor::SQLite ? GerarSQLite(ModeloPasso1()) : GerarPostgres(ModeloPasso1());
    l += motor == TMotor::SQLite ? ExtrasPasso1SQLite() : ExtrasPasso1Postgres();
    for (const QString& s : DadosIniciaisPasso1())
        l << TraduzirNeutro(s, motor);
    return l;
}

} // namespace EsquemaInterno
