#include "sales/RegistroVendas.h"

#include "sales/TFrmCreditoAdicionar.h"
#include "sales/TFrmCreditoDevolver.h"
#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
    RegistroJanelas::Registrar<TFrmCreditoAdicionar>(QStringLiteral("actMovimentacaoAdicionarCredito"));
    RegistroJanelas::Registrar<TFrmCreditoDevolver>(QStringLiteral("actMovimentacaoDevolverCredito"));
}
