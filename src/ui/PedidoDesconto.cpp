/*
 * Asks the operator for a discount in an input dialog and checks the value before returning it.
 * Each refusal shows an error box with the same title as the input and returns nothing.
 */
#include "ui/PedidoDesconto.h"

#include "ui/Dialogos.h"
#include "util/Formatacao.h"

namespace {

const QString Titulo = QStringLiteral("Conceder desconto");

void Erro(const QString& Mensagem)
{
    Dialogos().MensagemBotoes(Titulo, Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
}

} // namespace

std::optional<Money> PedirDesconto(const Money& Atual, const Money& Maximo)
{
    const std::optional<QString> texto
        = Dialogos().Entrada(Titulo, QStringLiteral("Valor do desconto"), FormatarNumero(u",0.00", Atual));
    // Cancelling the dialog returns nothing and shows no message.
    if (!texto)
        return std::nullopt;
    QString lido = *texto;
    // Turning every dot into a comma lets "12.50" read as twelve and a half.
    lido.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<Money> desconto = Money::DeTextoBrasileiro(lido);
    // A negative discount would charge more than the amount due.
    if (!desconto || *desconto < Money()) {
        // The message quotes the text as typed, before the dots were converted.
        Erro(QStringLiteral("O valor ") + *texto + QStringLiteral(" não é um valor válido."));
        return std::nullopt;
    }
    // A discount equal to Maximo is accepted; only a larger one is refused.
    if (*desconto > Maximo) {
        Erro(QStringLiteral("Não é possível conceder um desconto maior que o valor a ser recebido."));
        return std::nullopt;
    }
    return desconto;
}
