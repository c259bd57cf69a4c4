#include "sales/RegistroVendas.h"

#include "counter/TFrmEntregaProduto.h"
#include "sales/TFrmVendaDireta.h"
#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
    RegistroJanelas::Registrar<TFrmEntregaProduto>(QStringLiteral("actMovimentacaoEntregaProduto"));
    RegistroJanelas::Registrar<TFrmVendaDireta>(QStringLiteral("actMovimentacaoVendaDireta"));
}
