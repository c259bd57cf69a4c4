#include "sales/RegistroVendas.h"

#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
}
