/*
 * Registers the meal preparation and leftover-transformation windows with RegistroJanelas under
 * their menu action names.
 */
#include "meals/RegistroRefeicoes.h"

#include "meals/TFrmRefeicaoPreparar.h"
#include "meals/TFrmRefeicaoTransformarSobra.h"
#include "ui/RegistroJanelas.h"

void RegistrarRefeicoes()
{
    RegistroJanelas::Registrar<TFrmRefeicaoPreparar>(QStringLiteral("actMovimentacaoRefeicaoPreparar"));
    RegistroJanelas::Registrar<TFrmRefeicaoTransformarSobra>(
        QStringLiteral("actMovimentacaoRefeicaoTransformar"));
}
