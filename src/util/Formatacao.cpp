/*
 * Formats numbers and date-times through display masks for the Brazilian locale. A Money or double
 * is first turned into a NumeroDecimal of exact digit strings. Formatar then splits the mask into
 * positive, negative and zero sections, Analisar reads the placeholders of the chosen section, and
 * AplicarSecao rounds the digits and writes them where the placeholders stand, between the literal
 * text. FormatarDataHora scans its own mask token by token, treating each run of one letter as a
 * single token.
 */
#include "Formatacao.h"

#include "Money.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

/// A number as exact decimal digits, so that masks never round through binary floating point.
struct NumeroDecimal
{
    bool negativo = false;
    QString inteiros; // no leading zeros; empty for zero
    // Digits after the point, trailing zeros allowed; Arredondar pads or cuts them to exactly the
    // number of places asked for.
    QString decimais;

    // True for empty or all-zero digit strings whatever the sign flag, so -0.00 counts as zero.
    bool EhZero() const
    {
        auto soZeros = [](const QString& s) {
            return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; });
        };
        return soZeros(inteiros) && soZeros(decimais);
    }

    /// Half away from zero: the magnitude is rounded and the sign kept.
    void Arredondar(int casas)
    {
        // With fewer digits than places the value only gains zeros, e.g. "5" to 3 places becomes
        // "500", and no rounding is needed.
        if (decimais.size() <= casas) {
            decimais = decimais.leftJustified(casas, u'0');
            return;
        }
        // Only the first dropped digit decides. Because the sign is kept apart from the digits,
        // negatives also round away from zero.
        const bool subir = decimais.at(casas) >= u'5';
        decimais.truncate(casas);
        if (!subir)
            return;
        // The carry runs over integer and decimal digits as one string. For 9.995 to 2 places,
        // "999" carries to "000", the prepend makes "1000", and the split gives 10.00.
        QString digitos = inteiros + decimais;
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos.at(i) == u'9') {
                digitos[i] = u'0';
            } else {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
        }
        // Every digit was 9, so the carry needs a new leading digit.
        if (i < 0)
            digitos.prepend(u'1');
        // The split counts places from the right, because the integer part may have grown by one
        // digit.
        inteiros = digitos.left(digitos.size() - casas);
        decimais = digitos.right(casas);
    }
};

// All-zero text becomes empty, which is how NumeroDecimal writes a zero integer part.
void RemoverZerosAEsquerda(QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s.at(n) == u'0')
        ++n;
    s.remove(0, n);
}

NumeroDecimal DeMoney(const Money& valor)
{
    NumeroDecimal n;
    // Splits the Money's SQL text at the point into sign, integer digits and decimals, with no
    // trip through binary floating point.
    QString texto = valor.ParaTextoSql();
    if (texto.startsWith(u'-')) {
        n.negativo = true;
        texto.remove(0, 1);
    }
    const qsizetype ponto = texto.indexOf(u'.');
    n.inteiros = texto.left(ponto);
    n.decimais = texto.mid(ponto + 1);
    RemoverZerosAEsquerda(n.inteiros);
    return n;
}

NumeroDecimal DeDouble(double valor)
{
    // The shortest text that reads back as the same double: what the value was meant to be.
    NumeroDecimal n;
    // The 'f' format never uses an exponent, so the text is plain digits; 0.1 gives "0.1" rather
    // than its longer binary expansion.
    QString texto = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    if (texto.startsWith(u'-')) {
        n.negativo = true;
        texto.remove(0, 1);
    }
    const qsizetype ponto = texto.indexOf(u'.');
    // An integral double prints with no point, so the whole text is the integer part.
    n.inteiros = ponto < 0 ? texto : texto.left(ponto);
    n.decimais = ponto < 0 ? QString() : texto.mid(ponto + 1);
    RemoverZerosAEsquerda(n.inteiros);
    return n;
}

QString AgruparMilhares(const QString& digitos)
{
    // A dot goes before each digit whose count of remaining digits is a multiple of three:
    // "1234567" becomes "1.234.567".
    QString r;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            r.append(u'.');
        r.append(digitos.at(i));
    }
    return r;
}

/// Splits at ";" outside quoted text.
QStringList SepararSecoes(QStringView mascara)
{
    // Quote characters stay inside each section, and an unclosed quote runs to the end, taking any
    // later ';' with it. The last section is always appended, so the list is never empty and "0;"
    // yields two sections, the second one empty.
    QStringList secoes;
    QString atual;
    QChar aspa;
    for (QChar c : mascara) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u';') {
            secoes.append(atual);
            atual.clear();
            continue;
        }
        atual.append(c);
    }
    secoes.append(atual);
    return secoes;
}

/// What a numeric section asks for.
struct AnaliseSecao
{
    // Set by any 0, # or . outside quotes; a section without one prints as literal text only.
    bool temMarcadores = false;
    bool milhares = false;
    // Counts integer placeholders from the first '0' on, '#' included: "#0#" asks for 2 digits.
    int minimoInteiros = 0;
    // Placeholders after the point, which is the number of places the value is rounded to.
    int casas = 0;
    // Position of the last '0' after the point. Trailing zeros are kept only up to it, so "0.0#"
    // keeps one.
    int minimoCasas = 0;
};

AnaliseSecao Analisar(const QString& secao)
{
    AnaliseSecao a;
    bool depoisDoPonto = false;
    bool zeroInteiroVisto = false;
    QChar aspa;
    // Quoted text is skipped whole. A ',' anywhere turns grouping on, and placeholders after a
    // second '.' still count as places.
    for (QChar c : secao) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u'0' || c == u'#') {
            a.temMarcadores = true;
            if (depoisDoPonto) {
                ++a.casas;
                if (c == u'0')
                    a.minimoCasas = a.casas;
            } else {
                zeroInteiroVisto = zeroInteiroVisto || c == u'0';
                if (zeroInteiroVisto)
                    ++a.minimoInteiros;
            }
        } else if (c == u',') {
            a.milhares = true;
        } else if (c == u'.') {
            a.temMarcadores = true;
            depoisDoPonto = true;
        }
    }
    return a;
}

QString AplicarSecao(const QString& secao, const AnaliseSecao& a, NumeroDecimal n, bool comSinal)
{
    // A section with no placeholder, such as a zero section reading "zero", prints its text
    // without the quote marks and shows no number.
    if (!a.temMarcadores)
        return secao.isEmpty() ? QString() : QString(secao).remove(u'"').remove(u'\'');

    // n is a copy, so rounding it here leaves the caller's value untouched.
    n.Arredondar(a.casas);
    QString inteiros = n.inteiros;
    // With minimoInteiros 0 a zero integer part stays empty: mask "#.##" and 0.5 give ",5".
    if (inteiros.size() < a.minimoInteiros)
        inteiros = inteiros.rightJustified(a.minimoInteiros, u'0');
    if (a.milhares)
        inteiros = AgruparMilhares(inteiros);
    QString decimais = n.decimais;
    while (decimais.size() > a.minimoCasas && decimais.endsWith(u'0'))
        decimais.chop(1);

    QString saida;
    // comSinal is set only for a negative value that no negative section replaced.
    if (comSinal)
        saida.append(u'-');
    bool inteirosEmitidos = false;
    bool pontoVisto = false;
    QChar aspa;
    for (QChar c : secao) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else
                saida.append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u'0' || c == u'#' || c == u',') {
            // The digits are written once, at the first integer placeholder or grouping comma.
            // Later placeholders only mark places and are dropped, while other unquoted text such
            // as "R$ " is copied as it stands.
            if (!pontoVisto && !inteirosEmitidos) {
                saida.append(inteiros);
                inteirosEmitidos = true;
            }
        } else if (c == u'.') {
            // A second point is dropped.
            if (pontoVisto)
                continue;
            pontoVisto = true;
            if (!inteirosEmitidos) {
                saida.append(inteiros);
                inteirosEmitidos = true;
            }
            // The decimal comma appears only when digits remain after trimming: "0.##" prints 3 as
            // "3" and 2.5 as "2,5".
            if (!decimais.isEmpty())
                saida.append(u',').append(decimais);
        } else {
            saida.append(c);
        }
    }
    return saida;
}

QString FormatoGeral(NumeroDecimal n)
{
    // Used for an empty mask. It keeps all significant decimals, uses a comma, adds no grouping,
    // and puts '-' only before a nonzero value, so -1234.50 prints "-1234,5".
    while (n.decimais.endsWith(u'0'))
        n.decimais.chop(1);
    QString r = n.inteiros.isEmpty() ? QStringLiteral("0") : n.inteiros;
    if (!n.decimais.isEmpty())
        r.append(u',').append(n.decimais);
    if (n.negativo && !n.EhZero())
        r.prepend(u'-');
    return r;
}

QString Formatar(QStringView mascara, const NumeroDecimal& n)
{
    if (mascara.isEmpty())
        return FormatoGeral(n);
    const QStringList secoes = SepararSecoes(mascara);
    const QString& positiva = secoes.at(0);
    const QString negativa = secoes.size() > 1 ? secoes.at(1) : QString();
    const QString zero = secoes.size() > 2 ? secoes.at(2) : QString();

    // The negative section is used only when it exists and is non-empty. Its own text supplies any
    // sign, so no '-' is added.
    const bool usarNegativa = n.negativo && !negativa.isEmpty();
    const QString& escolhida = usarNegativa ? negativa : positiva;
    const AnaliseSecao analise = Analisar(escolhida);
    NumeroDecimal arredondado = n;
    // Zero is tested after rounding to the chosen section's places: -0.004 with "0.00" gives
    // "0,00", not "-0,00".
    arredondado.Arredondar(analise.casas);
    // A value that rounds to zero is zero: no minus sign, and the zero section if any.
    if (arredondado.EhZero()) {
        if (!zero.isEmpty())
            return AplicarSecao(zero, Analisar(zero), n, false);
        // With no zero section the positive one is used, unsigned, even when the negative section
        // had been chosen.
        return AplicarSecao(positiva, Analisar(positiva), n, false);
    }
    return AplicarSecao(escolhida, analise, n, n.negativo && !usarNegativa);
}

QString DoisDigitos(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

} // namespace

QString FormatarNumero(QStringView mascara, const Money& valor)
{
    return Formatar(mascara, DeMoney(valor));
}

QString FormatarNumero(QStringView mascara, double valor)
{
    // NaN and infinities have no digits to mask, so they skip the mask entirely.
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return Formatar(mascara, DeDouble(valor));
}

namespace {
/// The program's short month names (the locale's own are lower case with a dot).
QString MesAbreviado(int mes)
{
    static const char* const nomes[]
        = { "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez" };
    // A month outside 1 to 12 gives empty text.
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(nomes[mes - 1]) : QString();
}
} // namespace

QString FormatarDataHora(QStringView mascara, const QDateTime& valor)
{
    // An invalid date-time prints nothing, whatever the mask.
    if (!valor.isValid())
        return QString();
    const QDate data = valor.date();
    const QTime hora = valor.time();
    if (mascara.isEmpty()) {
        // An empty mask prints the date alone at midnight and the date with the time otherwise;
        // the 'c' token reuses this branch.
        return hora == QTime(0, 0) ? FormatarDataHora(u"dd/mm/yyyy", valor)
                                   : FormatarDataHora(u"dd/mm/yyyy hh:nn:ss", valor);
    }
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QString saida;
    QChar ultimoToken;
    qsizetype i = 0;
    const qsizetype n = mascara.size();
    while (i < n) {
        const QChar c = mascara[i];
        if (c == u'"' || c == u'\'') {
            qsizetype fim = mascara.indexOf(c, i + 1);
            // An unclosed quote makes the rest of the mask literal.
            if (fim < 0)
                fim = n;
            saida.append(mascara.mid(i + 1, fim - i - 1));
            i = fim + 1;
            continue;
        }
        const QChar letra = c.toLower();
        if (!QStringView(u"dmyhnszc").contains(letra)) {
            saida.append(c);
            ++i;
            continue;
        }
        qsizetype fim = i;
        while (fim < n && mascara[fim].toLower() == letra)
            ++fim;
        const qsizetype tamanho = fim - i;
        i = fim;
        QChar token = letra;
        // "m" after an hour means minutes, as in "hh:mm".
        if (token == u'm' && ultimoToken == u'h')
            token = u'n';
        // ultimoToken records the letter as written. In "hh:mm:mm" only the first "mm" follows an
        // 'h' and means minutes; the second follows an 'm' and prints the month.
        ultimoToken = letra;
        switch (token.unicode()) {
        case u'd':
            // Lengths 3 and 4 give the locale's short and long weekday names, and five or more
            // print the whole date as dd/mm/yyyy.
            if (tamanho == 1)
                saida.append(QString::number(data.day()));
            else if (tamanho == 2)
                saida.append(DoisDigitos(data.day()));
            else if (tamanho == 3)
                saida.append(brasil.dayName(data.dayOfWeek(), QLocale::ShortFormat));
            else if (tamanho == 4)
                saida.append(brasil.dayName(data.dayOfWeek(), QLocale::LongFormat));
            else
                saida.append(FormatarDataHora(u"dd/mm/yyyy", valor));
            break;
        case u'm':
            if (tamanho == 1)
                saida.append(QString::number(data.month()));
            else if (tamanho == 2)
                saida.append(DoisDigitos(data.month()));
            else if (tamanho == 3)
                saida.append(MesAbreviado(data.month()));
            else
                saida.append(brasil.monthName(data.month(), QLocale::LongFormat));
            break;
        case u'y':
            // One or two 'y's give the last two digits zero-padded, so 2005 prints "05"; longer
            // runs give four digits.
            if (tamanho <= 2)
                saida.append(DoisDigitos(data.year() % 100));
            else
                saida.append(QStringLiteral("%1").arg(data.year(), 4, 10, QChar(u'0')));
            break;
        case u'h':
            saida.append(tamanho == 1 ? QString::number(hora.hour()) : DoisDigitos(hora.hour()));
            break;
        case u'n':
            saida.append(tamanho == 1 ? QString::number(hora.minute()) : DoisDigitos(hora.minute()));
            break;
        case u's':
            saida.append(tamanho == 1 ? QString::number(hora.second()) : DoisDigitos(hora.second()));
            break;
        case u'z':
            // One or two 'z's print the milliseconds unpadded; three or more pad them to three
            // digits.
            saida.append(tamanho < 3 ? QString::number(hora.msec())
                                     : QStringLiteral("%1").arg(hora.msec(), 3, 10, QChar(u'0')));
            break;
        case u'c':
            // Recurses with the empty mask, whose branch never reaches this token again.
            saida.append(FormatarDataHora(QStringView(), valor));
            break;
        }
    }
    return saida;
}

QString TextoQuantidadeItens(int Quantidade)
{
    // Every count below 2, zero and negatives included, takes the singular.
    return QString::number(Quantidade)
        + (Quantidade < 2 ? QStringLiteral(" item") : QStringLiteral(" itens"));
}
