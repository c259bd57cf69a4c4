/*
 * Fixed-point money kept as a qint64 count of ten-thousandths (m_valor), so 1.2345 is stored as
 * 12345. Each arithmetic step is checked for overflow with compiler builtins or 128-bit
 * intermediates and raises ERangeError instead of wrapping. Text readers (DeTextoSql,
 * DeTextoBrasileiro and the slow path of DeDouble) split the input into digit strings and hand
 * them to MontarValor, which rounds exactly in decimal. Output is ParaTextoSql (dot, always four
 * decimals) or Formatar (Brazilian grouping and comma). QMetaType converters to QString and double
 * are registered once by RegistrarConversoes.
 */
#include "Money.h"

#include "Excecoes.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <utility>

namespace {

__extension__ typedef __int128 Int128;

// Indexed by Casas − casas: with casas 2 the step is 100 raw units, which is one cent.
constexpr qint64 Potencia10[] = { 1, 10, 100, 1000, 10000 };

[[noreturn]] void FalharIntervalo()
{
    throw ERangeError(QStringLiteral("Valor fora do intervalo permitido."));
}

void ValidarCasas(int casas)
{
    if (casas < 0 || casas > Money::Casas)
        throw ERangeError(QStringLiteral("Número de casas decimais inválido: %1.").arg(casas));
}

qint64 Somar(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r))
        FalharIntervalo();
    return r;
}

qint64 Subtrair(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_sub_overflow(a, b, &r))
        FalharIntervalo();
    return r;
}

qint64 ParaInt64(Int128 v)
{
    // Used after 128-bit products and roundings, whose results may not fit back into qint64.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        FalharIntervalo();
    return static_cast<qint64>(v);
}

/// num / den rounded half away from zero (den != 0).
Int128 DividirArredondando(Int128 num, Int128 den)
{
    Int128 q = num / den;
    Int128 r = num % den;
    if (r < 0)
        r = -r;
    Int128 d = den < 0 ? -den : den;
    // Example: num −25, den 10 gives q −2 and r 5. Since 2×5 ≥ 10 and the signs differ, q becomes
    // −3, so −2.5 rounds to −3.
    if (2 * r >= d)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

/// Magnitude of a raw value, valid also for the minimum qint64.
quint64 Magnitude(qint64 v)
{
    // Negating the minimum qint64 as a signed value would overflow. Unsigned wrap-around gives its
    // magnitude, 2^63.
    return v < 0 ? quint64(0) - static_cast<quint64>(v) : static_cast<quint64>(v);
}

enum class Leitura { Ok, Invalido, ForaDoIntervalo };

/// Digits before and after the decimal point, already stripped of sign and separators,
/// scaled by 10^expoente; rounded half away from zero to four decimals.
Leitura MontarValor(bool negativo, QStringView inteiros, QStringView decimais, qint64 expoente, qint64& bruto)
{
    QString digitos = inteiros.toString() + decimais.toString();
    qsizetype zeros = 0;
    // Leading zeros are stripped so the 19-digit pre-check and the manter position count only
    // significant digits.
    while (zeros < digitos.size() && digitos.at(zeros) == u'0')
        ++zeros;
    digitos.remove(0, zeros);
    if (digitos.isEmpty()) {
        bruto = 0;
        return Leitura::Ok;
    }
    // Value = digitos × 10^(expoente − decimais); we want it × 10^4.
    qint64 deslocamento = expoente - decimais.size() + Money::Casas;
    // Example "1.00005": digitos is "100005" and deslocamento is 0 − 5 + 4 = −1. manter is 5 and
    // the dropped digit '5' rounds up, so "10000" becomes 10001.
    bool arredondarParaCima = false;
    if (deslocamento < 0) {
        qint64 manter = digitos.size() + deslocamento;
        // The first kept digit would sit left of every digit, so the value rounds to zero. With
        // manter 0 ("0.00005"), the dropped digit may still round up to 1.
        if (manter < 0) {
            bruto = 0;
            return Leitura::Ok;
        }
        arredondarParaCima = digitos.at(manter) >= u'5';
        digitos.truncate(manter);
        deslocamento = 0;
    }
    // A quick rejection before the loop. The overflow checks below still guard 19-digit values
    // near 2^64.
    if (digitos.size() + deslocamento > 19)
        return Leitura::ForaDoIntervalo;
    quint64 valor = 0;
    for (QChar c : std::as_const(digitos)) {
        if (__builtin_mul_overflow(valor, quint64(10), &valor)
            || __builtin_add_overflow(valor, quint64(c.unicode() - u'0'), &valor))
            return Leitura::ForaDoIntervalo;
    }
    for (qint64 i = 0; i < deslocamento; ++i) {
        if (__builtin_mul_overflow(valor, quint64(10), &valor))
            return Leitura::ForaDoIntervalo;
    }
    if (arredondarParaCima && __builtin_add_overflow(valor, quint64(1), &valor))
        return Leitura::ForaDoIntervalo;
    // Negative values may reach 2^63, which is the magnitude of the minimum qint64.
    const quint64 limite = negativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                    : quint64(std::numeric_limits<qint64>::max());
    if (valor > limite)
        return Leitura::ForaDoIntervalo;
    // Unsigned negation followed by a cast yields the negative raw value, including the minimum
    // qint64.
    bruto = negativo ? static_cast<qint64>(quint64(0) - valor) : static_cast<qint64>(valor);
    return Leitura::Ok;
}

bool EhDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Database form: [sign] digits [. digits] [e|E [sign] digits].
Leitura LerTextoSql(QStringView texto, qint64& bruto)
{
    // Accepts forms such as "-12", ".5", "3." and "1.5E-3". A sign with no digits, a bare "e", or
    // any trailing character gives Invalido.
    texto = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = texto.size();
    bool negativo = false;
    if (i < n && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    const qsizetype inicioInteiros = i;
    while (i < n && EhDigito(texto[i]))
        ++i;
    QStringView inteiros = texto.mid(inicioInteiros, i - inicioInteiros);
    QStringView decimais;
    if (i < n && texto[i] == u'.') {
        const qsizetype inicioDecimais = ++i;
        while (i < n && EhDigito(texto[i]))
            ++i;
        decimais = texto.mid(inicioDecimais, i - inicioDecimais);
    }
    if (inteiros.isEmpty() && decimais.isEmpty())
        return Leitura::Invalido;
    qint64 expoente = 0;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (texto[i] == u'-' || texto[i] == u'+'))
            expNegativo = texto[i++] == u'-';
        if (i >= n || !EhDigito(texto[i]))
            return Leitura::Invalido;
        // Digits are still consumed past the cap, so a long exponent does not leave trailing text.
        // Capping keeps expoente from overflowing qint64.
        for (; i < n && EhDigito(texto[i]); ++i) {
            // Beyond this the value is either zero or out of range anyway.
            if (expoente < 100000)
                expoente = expoente * 10 + (texto[i].unicode() - u'0');
        }
        if (expNegativo)
            expoente = -expoente;
    }
    if (i != n)
        return Leitura::Invalido;
    return MontarValor(negativo, inteiros, decimais, expoente, bruto);
}

void RegistrarConversoes()
{
    // The lambda runs once, so the converters are registered a single time however many readers
    // call this.
    static const bool registrado = [] {
        QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.ParaTextoSql(); });
        QMetaType::registerConverter<Money, double>([](const Money& m) { return m.ParaDouble(); });
        return true;
    }();
    Q_UNUSED(registrado);
}

// Runs whenever this object file is part of the program, which is the case as soon as
// anything calls an out-of-line member; the reading functions (DeVariant, DeTextoSql...)
// also call it, so a value can never reach a QVariant conversion unregistered unless it
// was built from raw counts only.
[[maybe_unused]] const bool g_conversoesRegistradas = (RegistrarConversoes(), true);

} // namespace

Money Money::DeInteiro(qint64 unidades)
{
    qint64 r;
    // Scales whole units by Escala, so 3 becomes 30000. Overflow raises ERangeError.
    if (__builtin_mul_overflow(unidades, Escala, &r))
        FalharIntervalo();
    return Money(r);
}

Money Money::DeDouble(double valor)
{
    RegistrarConversoes();
    if (!std::isfinite(valor))
        FalharIntervalo();
    // Fast path for the common case (values read from a database): when the scaled value
    // is clearly away from a half, plain rounding already gives the intended decimal.
    const double escalado = valor * static_cast<double>(Escala);
    // Below 1e15 the scaled double holds integers exactly and the rounded value fits qint64.
    // Example: 1.23 scales to 12299.999…, which is far from a half and rounds to 12300.
    if (std::fabs(escalado) < 1e15) {
        const double arredondado = std::round(escalado);
        // Values within 1e-3 of a half, such as 1.00005 scaling near 10000.5, fall through to the
        // text path so the tie is decided on the decimal digits.
        if (std::fabs(std::fabs(escalado - arredondado) - 0.5) > 1e-3)
            return Money(static_cast<qint64>(arredondado));
    }
    // The shortest text that reads back as the same double is the decimal the value was
    // meant to be (1.00005 stays 1.00005, not 1.0000499...), so rounding it is exact.
    const QString texto = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    qint64 bruto = 0;
    // Any failure, including a value too large for qint64, is reported as ERangeError.
    if (LerTextoSql(texto, bruto) != Leitura::Ok)
        FalharIntervalo();
    return Money(bruto);
}

std::optional<Money> Money::DeTextoBrasileiro(QStringView texto)
{
    RegistrarConversoes();
    texto = texto.trimmed();
    bool negativo = false;
    auto lerSinal = [&] {
        if (!texto.isEmpty() && (texto.front() == u'-' || texto.front() == u'+')) {
            negativo = texto.front() == u'-';
            texto = texto.mid(1).trimmed();
            return true;
        }
        return false;
    };
    const bool temSinal = lerSinal();
    // The sign may come before or after "R$" ("-R$ 5" or "R$ -5"), but only one sign is read.
    if (texto.startsWith(u"R$")) {
        texto = texto.mid(2).trimmed();
        if (!temSinal)
            lerSinal();
    }
    QString inteiros;
    QString decimais;
    bool depoisDaVirgula = false;
    // Example "1.234,56": dots before the comma are skipped, giving inteiros "1234" and decimais
    // "56". A second comma, a dot after the comma, or any other character yields nullopt.
    for (QChar c : texto) {
        if (EhDigito(c))
            (depoisDaVirgula ? decimais : inteiros).append(c);
        else if (c == u'.' && !depoisDaVirgula)
            continue;
        else if (c == u',' && !depoisDaVirgula)
            depoisDaVirgula = true;
        else
            return std::nullopt;
    }
    if (inteiros.isEmpty() && decimais.isEmpty())
        return std::nullopt;
    qint64 bruto = 0;
    if (MontarValor(negativo, inteiros, decimais, 0, bruto) != Leitura::Ok)
        return std::nullopt;
    return Money(bruto);
}

std::optional<Money> Money::DeTextoSql(QStringView texto)
{
    RegistrarConversoes();
    qint64 bruto = 0;
    if (LerTextoSql(texto, bruto) != Leitura::Ok)
        return std::nullopt;
    return Money(bruto);
}

Money Money::DeVariant(const QVariant& valor)
{
    RegistrarConversoes();
    // Null, invalid and blank-text variants give a default-constructed Money rather than an error.
    if (!valor.isValid() || valor.isNull())
        return Money();
    const QMetaType tipo = valor.metaType();
    if (tipo == QMetaType::fromType<Money>())
        return valor.value<Money>();
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        return DeInteiro(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        const qulonglong v = valor.toULongLong();
        // Checked before the cast so that large unsigned values do not turn negative.
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            FalharIntervalo();
        return DeInteiro(static_cast<qint64>(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return DeDouble(valor.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString texto = valor.toString();
        if (texto.trimmed().isEmpty())
            return Money();
        if (auto m = DeTextoSql(texto))
            return *m;
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    }
    default:
        throw EConvertError(QStringLiteral("Um valor do tipo %1 não pode ser convertido em valor "
                                           "numérico.")
                                .arg(QString::fromLatin1(tipo.name())));
    }
}

double Money::ParaDouble() const noexcept
{
    return static_cast<double>(m_valor) / static_cast<double>(Escala);
}

QString Money::ParaTextoSql() const
{
    // Example: raw −12345 gives "-1.2345". The fraction is always padded to Casas digits.
    const quint64 mag = Magnitude(m_valor);
    return QStringLiteral("%1%2.%3")
        .arg(m_valor < 0 ? QStringLiteral("-") : QString())
        .arg(mag / quint64(Escala))
        .arg(mag % quint64(Escala), Casas, 10, QChar(u'0'));
}

QString Money::Formatar(int casas) const
{
    ValidarCasas(casas);
    const quint64 passo = quint64(Potencia10[Casas - casas]);
    quint64 mag = Magnitude(m_valor);
    const quint64 resto = mag % passo;
    mag -= resto;
    // Half away from zero on the magnitude. Example: raw 12345678 with casas 2 has passo 100 and
    // resto 78, so it rounds to 12345700 and prints "1.234,57".
    if (2 * resto >= passo)
        mag += passo; // fits: the magnitude of any qint64 plus 10^4 stays below 2^64
    const quint64 inteiro = mag / quint64(Escala);
    const quint64 fracao = (mag % quint64(Escala)) / passo;

    QString digitos = QString::number(inteiro);
    QString agrupado;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            agrupado.append(u'.');
        agrupado.append(digitos.at(i));
    }
    QString texto;
    // The sign is tested after rounding, so −0.0001 shown with two decimals prints "0,00", not
    // "-0,00".
    if (m_valor < 0 && mag != 0)
        texto.append(u'-');
    texto.append(agrupado);
    if (casas > 0)
        texto.append(u',').append(QStringLiteral("%1").arg(fracao, casas, 10, QChar(u'0')));
    return texto;
}

Money Money::Truncado(int casas) const
{
    ValidarCasas(casas);
    const qint64 passo = Potencia10[Casas - casas];
    // C++ % keeps the sign of m_valor, so truncation goes toward zero: −12345 with casas 2 becomes
    // −12300.
    return Money(m_valor - m_valor % passo);
}

Money Money::Arredondado(int casas) const
{
    ValidarCasas(casas);
    const qint64 passo = Potencia10[Casas - casas];
    // Rounding away from zero can step past the qint64 range, which ParaInt64 rejects.
    return Money(ParaInt64(DividirArredondando(m_valor, passo) * passo));
}

Money Money::Absoluto() const
{
    return m_valor < 0 ? -*this : *this;
}

Money Money::operator-() const
{
    // Negating the minimum raw value overflows and raises ERangeError.
    return Money(Subtrair(0, m_valor));
}

Money Money::operator+(const Money& outro) const
{
    return Money(Somar(m_valor, outro.m_valor));
}

Money Money::operator-(const Money& outro) const
{
    return Money(Subtrair(m_valor, outro.m_valor));
}

Money& Money::operator+=(const Money& outro)
{
    m_valor = Somar(m_valor, outro.m_valor);
    return *this;
}

Money& Money::operator-=(const Money& outro)
{
    m_valor = Subtrair(m_valor, outro.m_valor);
    return *this;
}

Money Money::operator*(qint64 fator) const
{
    qint64 r;
    if (__builtin_mul_overflow(m_valor, fator, &r))
        FalharIntervalo();
    return Money(r);
}

Money Money::Multiplicado(const Money& fator) const
{
    // Both factors carry the 10^4 scale, so the product carries 10^8 and is divided back once.
    // Example: 25000 × 15000 / 10000 = 37500, so 2.5 × 1.5 is 3.75.
    const Int128 produto = Int128(m_valor) * Int128(fator.m_valor);
    return Money(ParaInt64(DividirArredondando(produto, Escala)));
}

Money Money::Dividido(const Money& divisor) const
{
    if (divisor.m_valor == 0)
        throw ERangeError(QStringLiteral("Divisão por zero."));
    // Scaling the dividend first keeps four decimals in the quotient. Example: 1 ÷ 3 is 100000000
    // / 30000, which rounds to 3333, or 0.3333.
    const Int128 dividendo = Int128(m_valor) * Escala;
    return Money(ParaInt64(DividirArredondando(dividendo, divisor.m_valor)));
}
