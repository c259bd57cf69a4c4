/*
 * Prints the receipt of a cash movement that is already committed and turns any printing failure
 * into a warning dialog, so the caller only ever gets true or false and never an exception.
 */
#include "cash/ComprovanteGravado.h"

#include "cash/TDmCaixaMovimentacao.h"
#include "ui/Dialogos.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QLocale>

namespace {

void AvisarNaoImpresso(int IdCaixaMovimentacao, const QString& Motivo, const QString& Titulo)
{
    // The movement number is shown with Brazilian Portuguese digit grouping, so 12345 appears as
    // "12.345".
    const QString movimentacao = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(IdCaixaMovimentacao);
    const QString texto = Motivo.isEmpty()
        ? QStringLiteral("A movimentação %1 foi gravada, mas o comprovante não foi impresso.")
              .arg(movimentacao)
        : QStringLiteral("A movimentação %1 foi gravada, mas o comprovante não foi impresso:\n%2")
              .arg(movimentacao, Motivo);
    // The dialog has one OK button, and every variant of the text ends by pointing the operator to
    // the second copy.
    Dialogos().MensagemBotoes(Titulo,
        texto + QStringLiteral("\n\nImprima a 2ª via do comprovante na janela \"Controle de caixa\"."),
        TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
}

} // namespace

bool ImprimirComprovanteGravado(int IdCaixaMovimentacao, bool Compacto, const QString& Titulo)
{
    try {
        TDmCaixaMovimentacao::ImprimirComprovante(IdCaixaMovimentacao, Compacto);
        return true;
    } catch (const EAbort&) {
        // The printer has already told the operator why; its silent abort has no text to show.
        AvisarNaoImpresso(IdCaixaMovimentacao, QString(), Titulo);
    } catch (...) {
        // Any other exception's text follows the colon in the warning; nothing is rethrown, so
        // control falls through to return false.
        AvisarNaoImpresso(IdCaixaMovimentacao, MensagemDoErro(std::current_exception()), Titulo);
    }
    return false;
}
