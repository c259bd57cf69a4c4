#include "registers/RegistroCadastros.h"

#include "registers/TFrmFornecedor.h"
#include "ui/RegistroJanelas.h"

void RegistrarCadastros()
{
    RegistroJanelas::Registrar<TFrmFornecedor>(QStringLiteral("actArquivoFornecedor"));
}
