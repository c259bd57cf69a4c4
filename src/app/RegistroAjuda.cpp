/*
 * Ties three Ajuda menu actions to windows through RegistroJanelas; the version history is a
 * command that builds its window on the stack on each call.
 */
#include "app/RegistroAjuda.h"

#include "app/TFrmControleVersao.h"
#include "app/TFrmSobre.h"
#include "app/TFrmSuporteRemoto.h"
#include "ui/RegistroJanelas.h"

void RegistrarAjuda()
{
    RegistroJanelas::RegistrarComando(QStringLiteral("actAjudaControleVersao"), [](QWidget* pai) {
        TFrmControleVersao janela(pai);
        janela.MostrarHistorico(false);
    });
    RegistroJanelas::Registrar<TFrmSuporteRemoto>(QStringLiteral("actAjudaSuporteTecnico"));
    RegistroJanelas::Registrar<TFrmSobre>(QStringLiteral("actAjudaSobre"));
}
