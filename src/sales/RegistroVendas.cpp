#include "sales/RegistroVendas.h"

#include "counter/TFrmEntregaProduto.h"
#include "ui/RegistroJanelas.h"

void RegistrarVendas()
{
    RegistroJanelas::Registrar<TFrmEntregaProduto>(QStringLiteral("actMovimentacaoEntregaProduto"));
}
