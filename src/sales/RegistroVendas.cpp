#include "sales/RegistroVendas.h"

#include "sales/TFrmVendaDireta.h"
#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
    RegistroJanelas::Registrar<TFrmVendaDireta>(QStringLiteral("actMovimentacaoVendaDireta"));
}
