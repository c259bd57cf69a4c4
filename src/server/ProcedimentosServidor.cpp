/*
 * Registers the procedures of each server group by calling its registration function once: client,
 * account, cash register, then stock.
 */
#include "server/ProcedimentosServidor.h"

#include "server/ProcedimentosCaixa.h"
#include "server/ProcedimentosCliente.h"
#include "server/ProcedimentosConta.h"
#include "server/ProcedimentosEstoque.h"

void RegistrarProcedimentosServidor()
{
    RegistrarProcedimentosCliente();
    RegistrarProcedimentosConta();
    RegistrarProcedimentosCaixa();
    RegistrarProcedimentosEstoque();
}
