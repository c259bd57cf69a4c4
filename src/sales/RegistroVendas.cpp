/*
 * Maps four main-menu action names to the window classes they open, through RegistroJanelas:
 * product delivery, direct sale, credit addition and credit return.
 */
#include "sales/RegistroVendas.h"

#include "counter/TFrmEntregaProduto.h"
#include "sales/TFrmVendaDireta.h"
#include "sales/TFrmCreditoAdicionar.h"
#include "sales/TFrmCreditoDevolver.h"
#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
    RegistroJanelas::Registrar<TFrmEntregaProduto>(QStringLiteral("actMovimentacaoEntregaProduto"));
    RegistroJanelas::Registrar<TFrmVendaDireta>(QStringLiteral("actMovimentacaoVendaDireta"));
    RegistroJanelas::Registrar<TFrmCreditoAdicionar>(QStringLiteral("actMovimentacaoAdicionarCredito"));
    RegistroJanelas::Registrar<TFrmCreditoDevolver>(QStringLiteral("actMovimentacaoDevolverCredito"));
}
