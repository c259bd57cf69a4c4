/*
 * Turns report values into display text. Formatar first passes the value through Normalizar, so a
 * text holding an ISO date or a decimal becomes a date or Money when the format asks for one, and
 * then picks a branch by type. Numbers go through FormatarNumero, which reads the decimals and the
 * thousands flag from the format and hands them to Numero. Dates and times go through
 * FormatarData, which rewrites the Delphi-style letters into Qt's and renders them with the pt-BR
 * locale.
 */
#include "reports/engine/FormatoExibicao.h"

#include "util/Money.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace FormatoExibicao {

namespace {

// Money counts as a number too, so it takes the numeric branch of Formatar; text and every other
// type do not.
bool EhNumero(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Money>();
    }
}

double ComoDouble(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().ParaDouble();
    return v.toDouble();
}

QString FormatarNumero(const QVariant& valor, const QString& formato)
{
    // Decimals: the digits after the last '.'; thousands when the format holds a ','.
    const qsizetype ponto = formato.lastIndexOf(QLatin1Char('.'));
    // Example: in "#,##0.00" the last '.' is at index 5 and "00" follows it, so decimais = 2. Any
    // character other than '0' or '#' stops the count, and a format without '.' gives 0.
    int decimais = 0;
    if (ponto >= 0) {
        for (qsizetype i = ponto + 1; i < formato.size(); ++i) {
            if (formato[i] == QLatin1Char('0') || formato[i] == QLatin1Char('#'))
                ++decimais;
            else
                break;
        }
    }
    // Any ',' anywhere turns grouping on, so ",0.00" and "#,##0" both group thousands.
    const bool milhares = formato.contains(QLatin1Char(','));
    // Money is rounded in its own arithmetic before it becomes a double; a format asking for more
    // decimals than Money::Casas falls through to the plain double path.
    if (valor.metaType() == QMetaType::fromType<Money>() && decimais <= Money::Casas) {
        const Money m = valor.value<Money>().Arredondado(decimais);
        return Numero(m.ParaDouble(), decimais, milhares);
    }
    return Numero(ComoDouble(valor), decimais, milhares);
}

QString FormatarData(const QDateTime& dh, const QString& formato)
{
    // Delphi letters to Qt's: mm after hh means minutes, nn always does.
    QString qt;
    // An hour block sets this, and only an m-block clears it, so the first m-run after h means
    // minutes. Example: "hh:mm" keeps "mm" (minutes), while "dd/mm" becomes "dd/MM" (month).
    bool depoisHora = false;
    for (qsizetype i = 0; i < formato.size();) {
        // Text between matching double or single quotes is copied as a Qt literal in single
        // quotes, with inner single quotes doubled; an unclosed quote runs to the end of the
        // format.
        if (formato[i] == QLatin1Char('"') || formato[i] == QLatin1Char('\'')) {
            // Quoted literal text.
            qsizetype fim = formato.indexOf(formato[i], i + 1);
            if (fim < 0)
                fim = formato.size();
            const QString literal = formato.mid(i + 1, fim - i - 1);
            if (!literal.isEmpty())
                qt += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), QStringLiteral("''"))
                    + QLatin1Char('\'');
            i = fim + 1;
            continue;
        }
        const QChar c = formato[i].toLower();
        // A run of the same letter, case ignored, forms one block: "yyyy" is one block of 4.
        qsizetype n = 1;
        while (i + n < formato.size() && formato[i + n].toLower() == c)
            ++n;
        const QString bloco = formato.mid(i, n);
        if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s')) {
            qt += bloco.toLower();
        } else if (c == QLatin1Char('m')) {
            // A month block is upper-cased to MM/MMM/MMMM, which Qt reads as a month.
            qt += depoisHora ? QStringLiteral("mm") : bloco.toUpper();
            depoisHora = false;
        } else if (c == QLatin1Char('n')) {
            // n means minutes: as many m's are emitted as there were n's.
            qt += QString(n, QLatin1Char('m'));
        } else if (c == QLatin1Char('h')) {
            qt += bloco.toLower();
            depoisHora = true;
        } else if (c.isLetter()) {
            // Any other letter is quoted, so Qt prints it as it stands instead of reading it as a
            // field.
            qt += QLatin1Char('\'') + bloco + QLatin1Char('\'');
        } else {
            qt += bloco;
        }
        i += n;
    }
    // The pt-BR locale makes month and day names come out in Portuguese.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(dh, qt);
}

} // namespace

QString Numero(double valor, int decimais, bool milhares)
{
    // NaN and infinities give empty text.
    if (!std::isfinite(valor))
        return {};
    QString texto = QString::number(std::abs(valor), 'f', decimais);
    // The minus sign is kept only if a nonzero digit survives rounding: -0.004 with 2 decimals
    // gives "0,00", not "-0,00".
    const bool negativo = valor < 0 && texto.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // QString::number with 'f' always uses '.', which becomes the decimal comma here; with no
    // decimals the integer part ends at the end of the text.
    qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        texto[ponto] = QLatin1Char(',');
    else
        ponto = texto.size();
    if (milhares) {
        // A dot goes in every three digits, counting left from the end of the integer part; i > 0
        // keeps one off the front. Example: 1234567.5 with 1 decimal gives "1.234.567,5".
        for (qsizetype i = ponto - 3; i > 0; i -= 3)
            texto.insert(i, QLatin1Char('.'));
    }
    return negativo ? QLatin1Char('-') + texto : texto;
}

QVariant Normalizar(const QVariant& valor, const QString& formato)
{
    // Only text values with a format are rewritten; typed values pass through untouched.
    if (formato.isEmpty() || valor.metaType().id() != QMetaType::QString)
        return valor;
    const QString texto = valor.toString().trimmed();
    static const QRegularExpression letrasData(QStringLiteral("[dDyYhHnNsS]"));
    // Any date or time letter makes this a date format. An ISO date-time with milliseconds is
    // tried first, then a plain ISO date; if both fail, the original text is kept.
    if (formato.contains(letrasData)) {
        const QDateTime dh = QDateTime::fromString(texto, Qt::ISODateWithMs);
        if (dh.isValid())
            return dh;
        const QDate d = QDate::fromString(texto, Qt::ISODate);
        return d.isValid() ? QVariant(d) : valor;
    }
    // A '0' or '#' marks a number format. The text is read by Money::DeTextoSql and stays text
    // when that gives nothing.
    if (formato.contains(QLatin1Char('0')) || formato.contains(QLatin1Char('#'))) {
        const auto numero = Money::DeTextoSql(texto);
        if (numero)
            return QVariant::fromValue(*numero);
    }
    return valor;
}

QString Formatar(const QVariant& original, const QString& formato)
{
    // Invalid and null values give empty text whatever the format.
    if (!original.isValid() || original.isNull())
        return {};
    const QVariant valor = Normalizar(original, formato);
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (EhNumero(valor)) {
        if (!formato.isEmpty())
            return FormatarNumero(valor, formato);
        // Unformatted floating values use up to 15 significant digits with a decimal comma, so 0.1
        // shows as "0,1" without trailing zeros.
        if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
            QString t = QString::number(valor.toDouble(), 'g', 15);
            return t.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        // Unformatted Money shows two decimals through Money::Formatar.
        if (valor.metaType() == QMetaType::fromType<Money>())
            return valor.value<Money>().Formatar(2);
        return valor.toString();
    }
    if (tipo == QMetaType::QDate) {
        const QDate d = valor.toDate();
        // A date becomes a date-time at midnight, so one routine formats dates, date-times and
        // times alike.
        return FormatarData(d.startOfDay(), formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato);
    }
    if (tipo == QMetaType::QDateTime) {
        const QDateTime dh = valor.toDateTime();
        // With no format, a date-time at exactly midnight is shown as a date alone.
        if (formato.isEmpty())
            return FormatarData(dh,
                dh.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                         : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
        return FormatarData(dh, formato);
    }
    if (tipo == QMetaType::QTime)
        return FormatarData(QDateTime(QDate(2000, 1, 1), valor.toTime()),
            formato.isEmpty() ? QStringLiteral("hh:nn:ss") : formato);
    return valor.toString();
}

} // namespace FormatoExibicao
