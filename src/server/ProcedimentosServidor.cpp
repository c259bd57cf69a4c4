#include "server/ProcedimentosServidor.h"

#include "server/ProcedimentosCliente.h"
#include "server/ProcedimentosConta.h"

void RegistrarProcedimentosServidor()
{
    RegistrarProcedimentosCliente();
    RegistrarProcedimentosConta();
}
