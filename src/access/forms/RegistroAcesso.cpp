#include "access/forms/RegistroAcesso.h"

#include "access/forms/TFrmAuditoria.h"
#include "access/forms/TFrmUsuario.h"
#include "ui/RegistroJanelas.h"

void RegistrarAcesso()
{
    RegistroJanelas::Registrar<TFrmAuditoria>(QStringLiteral("actUtilitariosAuditoria"));
    RegistroJanelas::Registrar<TFrmUsuario>(QStringLiteral("actUtilitariosControleAcesso"));
    InstalarVisualizadorAuditoria();
}
