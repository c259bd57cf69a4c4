/*
 * Ties the academic import wizard to the menu action that opens it.
 */
#include "importing/RegistroImportacao.h"

#include "importing/TFrmAssistenteImportacaoAcademica.h"
#include "ui/RegistroJanelas.h"

void RegistrarImportacao()
{
    RegistroJanelas::Registrar<TFrmAssistenteImportacaoAcademica>(
        QStringLiteral("actUtilitariosImportacaoDadosCliente"));
}
