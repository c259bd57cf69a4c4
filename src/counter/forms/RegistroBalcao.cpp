/*
 * Maps each counter window type to the name of the menu action that opens it, with one
 * registration per window in the window registry. RegistrarBalcao does nothing else.
 */
#include "counter/forms/RegistroBalcao.h"

#include "counter/TFrmCartaoRotativoVinculo.h"
#include "counter/TFrmEntregaProduto.h"
#include "counter/forms/TFrmCreditoAdicionar.h"
#include "counter/forms/TFrmCreditoDevolver.h"
#include "counter/forms/TFrmDevolucaoProduto.h"
#include "counter/forms/TFrmVendaDireta.h"
#include "ui/RegistroJanelas.h"

void RegistrarBalcao()
{
    RegistroJanelas::Registrar<TFrmEntregaProduto>(QStringLiteral("actMovimentacaoEntregaProduto"));
    RegistroJanelas::Registrar<TFrmVendaDireta>(QStringLiteral("actMovimentacaoVendaDireta"));
    RegistroJanelas::Registrar<TFrmCreditoAdicionar>(QStringLiteral("actMovimentacaoAdicionarCredito"));
    RegistroJanelas::Registrar<TFrmCreditoDevolver>(QStringLiteral("actMovimentacaoDevolverCredito"));
    RegistroJanelas::Registrar<TFrmDevolucaoProduto>(QStringLiteral("actMovimentacaoDevolucaoProduto"));
    // TFrmCartaoRotativoVinculo is registered under its own action name, the same way as the other
    // five windows.
    RegistroJanelas::Registrar<TFrmCartaoRotativoVinculo>(
        QStringLiteral("actMovimentacaoVinculoCartaoRotativo"));
}
