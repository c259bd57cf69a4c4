#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

/// Exact money (and quantity) value: a 64-bit count of ten-thousandths.
/// Never round-trips through double inside an operation; every operation that can
/// overflow raises ERangeError instead of wrapping.
class Money
{
public:
    static constexpr qint64 Escala = 10000;
    static constexpr int Casas = 4;

    constexpr Money() noexcept = default;

    /// From a raw count of ten-thousandths.
    static constexpr Money DeBruto(qint64 dezMilesimos) noexcept { return Money(dezMilesimos); }
    /// From whole units (reais, or units of a quantity).
    static Money DeInteiro(qint64 unidades);
    /// From a double, rounded half away from zero to four decimals. NaN, infinity or
    /// a value out of range raise ERangeError.
    static Money DeDouble(double valor);
    /// Text typed by a user, Brazilian style: optional sign, "." thousands separators
    /// (anywhere), "," decimal comma, at most four decimals after rounding half away
    /// from zero; surrounding blanks and a leading "R$" are ignored. Empty or invalid: nullopt.
    static std::optional<Money> DeTextoBrasileiro(QStringView texto);
    /// Text from a database or a file: optional sign, digits, optional "." and decimals
    /// (more than four are rounded half away from zero), optional exponent. Invalid: nullopt.
    static std::optional<Money> DeTextoSql(QStringView texto);
    /// From a field or parameter value: Money, any integer type, double, or text in
    /// the database form. Null or an empty text gives zero; anything else raises EConvertError.
    static Money DeVariant(const QVariant& valor);

    constexpr qint64 Bruto() const noexcept { return m_valor; }
    double ParaDouble() const noexcept;
    /// The whole-unit part, cut toward zero.
    qint64 ParteInteira() const noexcept { return m_valor / Escala; }
    QVariant ParaVariant() const { return QVariant::fromValue(*this); }

    /// "-1234.5600": database text, always four decimals, "." decimal point.
    QString ParaTextoSql() const;
    /// Brazilian display with thousands separators and `casas` decimals (0..4),
    /// rounded half away from zero: 1234.565 with 2 decimals gives "1.234,57".
    QString Formatar(int casas = 2) const;

    /// Cut toward zero to `casas` decimals (0..4): 10.129 -> 10.12, -10.129 -> -10.12.
    Money Truncado(int casas) const;
    /// Rounded half away from zero to `casas` decimals (0..4).
    Money Arredondado(int casas) const;

    constexpr bool EhZero() const noexcept { return m_valor == 0; }
    Money Absoluto() const;

    Money operator-() const;
    Money operator+(const Money& outro) const;
    Money operator-(const Money& outro) const;
    Money& operator+=(const Money& outro);
    Money& operator-=(const Money& outro);
    /// Times a whole number (quantity of units).
    Money operator*(qint64 fator) const;
    /// Product of two four-decimal values (price × quantity, value × percentage/100),
    /// rounded half away from zero to four decimals.
    Money Multiplicado(const Money& fator) const;
    /// Quotient rounded half away from zero to four decimals; division by zero raises ERangeError.
    Money Dividido(const Money& divisor) const;

    friend constexpr bool operator==(const Money&, const Money&) noexcept = default;
    friend constexpr auto operator<=>(const Money&, const Money&) noexcept = default;

private:
    constexpr explicit Money(qint64 bruto) noexcept : m_valor(bruto) { }
    qint64 m_valor = 0;
};

Q_DECLARE_METATYPE(Money)
