#include "cash/ComprovanteGravado.h"

#include "cash/TDmCaixaMovimentacao.h"
#include "ui/Dialogos.h"
#include "ui/TratamentoErros.h"

#include <QLocale>

bool ImprimirComprovanteGravado(int IdCaixaMovimentacao, bool Compacto, const QString& Titulo)
{
    try {
        TDmCaixaMovimentacao::ImprimirComprovante(IdCaixaMovimentacao, Compacto);
        return true;
    } catch (...) {
        const QString motivo = MensagemDoErro(std::current_exception());
        Dialogos().MensagemBotoes(Titulo,
            QStringLiteral("A movimentação %1 foi gravada, mas o comprovante não foi impresso:\n%2\n\n"
                           "Imprima a 2ª via do comprovante na janela \"Controle de caixa\".")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(IdCaixaMovimentacao), motivo),
            TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
        return false;
    }
}
