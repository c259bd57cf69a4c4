/*
 * Ties the parameters window to the menu action actUtilitariosParametroGlobal.
 */
#include "settings/RegistroParametros.h"

#include "settings/TFrmParametroGlobal.h"
#include "ui/RegistroJanelas.h"

void RegistrarParametros()
{
    RegistroJanelas::Registrar<TFrmParametroGlobal>(QStringLiteral("actUtilitariosParametroGlobal"));
}
