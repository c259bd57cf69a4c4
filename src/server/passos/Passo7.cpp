#include "server/passos/Passos.h"

namespace EsquemaInterno {

// A movement is reversed at most once, whichever program writes the reversal: the database
// itself refuses a second one (NULLs, the movements that reverse nothing, stay apart).
QStringList InstrucoesPasso7(TMotor)
{
    return { QStringLiteral("CREATE UNIQUE INDEX \"UX_TbCaixaMovimentacao_Estornada\" ON "
                            "\"TbCaixaMovimentacao\" (\"IdCaixaMovimentacaoEstornada\")") };
}

} // namespace EsquemaInterno
