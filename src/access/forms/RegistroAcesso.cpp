/*
 * Ties each menu action name to the window it opens, installs the audit viewer for register
 * windows, and hands the window layer its access-control rules.
 */
#include "access/forms/RegistroAcesso.h"

#include "access/AcessoJanelasControleAcesso.h"
#include "access/forms/TFrmAuditoria.h"
#include "access/forms/TFrmUsuario.h"
#include "ui/AcessoJanelas.h"
#include "ui/RegistroJanelas.h"

void RegistrarAcesso()
{
    RegistroJanelas::Registrar<TFrmAuditoria>(QStringLiteral("actUtilitariosAuditoria"));
    RegistroJanelas::Registrar<TFrmUsuario>(QStringLiteral("actUtilitariosControleAcesso"));
    InstalarVisualizadorAuditoria();
    DefinirAcessoJanelas(&AcessoJanelasControleAcesso());
}
