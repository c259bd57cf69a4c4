#include "cash/RegistroCaixa.h"

#include "cash/TCaixaImpressaoMatricial.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoConsumo.h"
#include "ui/T_FrmModeloAutorizarOperacao.h"

void RegistrarCaixa()
{
    TDmLancamentoConsumo::RegistrarImpressoraMatricial([](int IdLancamentoConsumo) {
        TCaixaImpressaoMatricial(false, 0).ImprimirComprovanteConsumo(
            IdLancamentoConsumo, QStringLiteral("Comprovante de entrega de produto"));
    });
    TDmCaixaMovimentacao::RegistrarAutorizador(
        [](int IdFuncionalidade, const QString& Mensagem, QString& Justificativa, int& IdUsuarioAutorizador) {
            T_FrmModeloAutorizarOperacao janela;
            return janela.Autorizar(IdFuncionalidade, Mensagem, Justificativa, IdUsuarioAutorizador);
        });
}
