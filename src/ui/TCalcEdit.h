#pragma once

#include "util/Money.h"

#include <QLineEdit>
#include <QString>

/// A right-aligned number box that is not bound to a field (the calculator edit of the
/// counter windows): the value is exact Money, typed Brazilian style ("1.234,5") and shown in
/// its display format. Only a sign, digits, "." and one "," can be typed. A value set by the
/// program is kept whole; the display format only rounds what is shown.
class TCalcEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCalcEdit(QWidget* parent = nullptr);

    /// Decimals kept of a typed value (0..4), rounded half away from zero.
    int Decimais() const { return m_decimais; }
    void SetDecimais(int decimais);
    /// The mask the value is shown with (FormatarNumero), e.g. ",0.00".
    const QString& DisplayFormat() const { return m_formato; }
    void SetDisplayFormat(const QString& formato);

    /// The value set, or typed since; typed text that does not read as a number is zero.
    Money Value() const { return m_valor; }
    /// Keeps the value and shows it in the display format.
    void SetValue(const Money& valor);

    /// Read-only look: no typing, no focus, the button-face colour.
    void SetSomenteLeitura(bool somenteLeitura);

protected:
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void TextoDigitado(const QString& texto);

    Money m_valor;
    int m_decimais = 2;
    QString m_formato = QStringLiteral(",0.00");
};
