/*
 * Reloads with the operator's current canteen, so the session stays on that canteen.
 */
#include "settings/RecargaParametros.h"

#include "access/TDmControleAcesso2.h"

void RecarregarParametrosSessao()
{
    if (DmControleAcesso2)
        DmControleAcesso2->CarregarParametrosSessao(DmControleAcesso2->Operador.ParametroSessao.IdCantina);
}
