/*
 * Installs the callbacks through which other modules reach the cash subsystem, plus the cash
 * window's menu action. Each callback builds its printer or dialog on the stack on every call, so
 * nothing is kept between calls.
 */
#include "cash/RegistroCaixa.h"

#include "cash/TCaixaImpressaoMatricial.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmCaixa.h"
#include "cash/TFrmCaixaComprovante.h"
#include "counter/TDmLancamentoConsumo.h"
#include "ui/RegistroJanelas.h"
#include "ui/T_FrmModeloAutorizarOperacao.h"

void RegistrarCaixa()
{
    TDmLancamentoConsumo::RegistrarImpressoraMatricial([](int IdLancamentoConsumo) {
        // The printer object is a temporary, so it is destroyed at the end of this statement,
        // which also ends its output.
        TCaixaImpressaoMatricial(false, 0).ImprimirComprovanteConsumo(
            IdLancamentoConsumo, QStringLiteral("Comprovante de entrega de produto"));
    });
    TDmCaixaMovimentacao::RegistrarAutorizador(
        [](int IdFuncionalidade, const QString& Mensagem, QString& Justificativa, int& IdUsuarioAutorizador) {
            T_FrmModeloAutorizarOperacao janela;
            // The dialog's result is returned, and the justification and authorising user it fills
            // in go back through the references.
            return janela.Autorizar(IdFuncionalidade, Mensagem, Justificativa, IdUsuarioAutorizador);
        });
    // Every money operation prints its receipt through the receipt window, unseen.
    TDmCaixaMovimentacao::RegistrarImpressoraComprovante([](int IdCaixaMovimentacao, bool Compacto) {
        TFrmCaixaComprovante janela;
        janela.DefinirMovimentacao(IdCaixaMovimentacao, Compacto);
        janela.Imprimir();
    });
    RegistroJanelas::Registrar<TFrmCaixa>(QStringLiteral("actMovimentacaoCaixa"));
}
