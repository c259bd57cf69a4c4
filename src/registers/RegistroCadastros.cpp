/*
 * Registers each register window type under the name of the menu action that opens it: five
 * windows, one per action name, among them the utility that imports client photos.
 */
#include "registers/RegistroCadastros.h"

#include "registers/TFrmCliente.h"
#include "registers/TFrmClienteImportarFoto.h"
#include "registers/TFrmFornecedor.h"
#include "registers/TFrmProduto.h"
#include "registers/TFrmTabelasCantina.h"
#include "ui/RegistroJanelas.h"

void RegistrarCadastros()
{
    RegistroJanelas::Registrar<TFrmCliente>(QStringLiteral("actArquivoCliente"));
    RegistroJanelas::Registrar<TFrmClienteImportarFoto>(
        QStringLiteral("actUtilitariosImportacaoFotosCliente"));
    RegistroJanelas::Registrar<TFrmFornecedor>(QStringLiteral("actArquivoFornecedor"));
    RegistroJanelas::Registrar<TFrmTabelasCantina>(QStringLiteral("actArquivoTabelasCantina"));
    RegistroJanelas::Registrar<TFrmProduto>(QStringLiteral("actArquivoProduto"));
}
