#include "cash/RegistroCaixa.h"

#include "cash/TCaixaImpressaoMatricial.h"
#include "counter/TDmLancamentoConsumo.h"

void RegistrarCaixa()
{
    TDmLancamentoConsumo::RegistrarImpressoraMatricial([](int IdLancamentoConsumo) {
        TCaixaImpressaoMatricial(false, 0).ImprimirComprovanteConsumo(
            IdLancamentoConsumo, QStringLiteral("Comprovante de entrega de produto"));
    });
}
