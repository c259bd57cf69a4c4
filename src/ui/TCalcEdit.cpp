/*
 * A line edit that keeps a Money value next to its text. Typing updates the value by parsing and
 * rounding. SetValue and focus loss rewrite the text from the value.
 */
#include "ui/TCalcEdit.h"

#include "util/Formatacao.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

TCalcEdit::TCalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*,?[0-9]*")), this));
    connect(this, &QLineEdit::textEdited, this, &TCalcEdit::TextoDigitado);
    SetValue(Money());
}

void TCalcEdit::SetDecimais(int decimais)
{
    // The value is clamped: -1 becomes 0, and anything above Money::Casas becomes Money::Casas.
    m_decimais = qBound(0, decimais, Money::Casas);
}

void TCalcEdit::SetDisplayFormat(const QString& formato)
{
    // The value is read before the mask changes, so the same value is redrawn in the new format.
    const Money valor = Value();
    m_formato = formato;
    SetValue(valor);
}

void TCalcEdit::TextoDigitado(const QString& texto)
{
    const std::optional<Money> lido = Money::DeTextoBrasileiro(texto);
    // With 2 decimals, typing "1,235" keeps 1,24 (rounded half away from zero). Text that does not
    // parse, such as a lone "-", leaves zero.
    m_valor = lido ? lido->Arredondado(m_decimais) : Money();
}

void TCalcEdit::SetValue(const Money& valor)
{
    m_valor = valor;
    setText(FormatarNumero(m_formato, valor));
}

void TCalcEdit::SetSomenteLeitura(bool somenteLeitura)
{
    setReadOnly(somenteLeitura);
    setFocusPolicy(somenteLeitura ? Qt::NoFocus : Qt::StrongFocus);
    QPalette paleta = palette();
    const QPalette padrao;
    // The colour comes from a fresh default palette, so leaving read-only restores the standard
    // base colour after the button colour was used.
    paleta.setColor(QPalette::Base, padrao.color(somenteLeitura ? QPalette::Button : QPalette::Base));
    setPalette(paleta);
}

void TCalcEdit::focusOutEvent(QFocusEvent* evento)
{
    // What was typed is shown again in the display format.
    SetValue(Value());
    QLineEdit::focusOutEvent(evento);
}
