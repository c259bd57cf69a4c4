#include "server/ProcedimentosServidor.h"

#include "server/ProcedimentosCliente.h"

void RegistrarProcedimentosServidor()
{
    RegistrarProcedimentosCliente();
}
