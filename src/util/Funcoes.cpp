/*
 * Helpers for padding and repeating text, comparing QVariant values including Money, checking and
 * formatting CPF/CNPJ, writing amounts in reais as words, and converting time text. MaiorValor and
 * MenorValor share Comparar, which orders nulls first and compares Money exactly against integers.
 * FormatarCPFCNPJ relies on the modulo-11 helpers, and NumeroParaExtenso builds its words through
 * Extenso before collapsing the loose blanks. Errors are raised as EKelvora subclasses, and some
 * rejected inputs call Abortar to end the operation silently.
 */
#include "util/Funcoes.h"

#include "util/Excecoes.h"
#include "util/Money.h"

#include <QMetaType>
#include <QStringView>
#include <limits>
#include <optional>

namespace {

// Optional sign and ASCII digits only (no blanks, no hexadecimal, no separators).
std::optional<qint64> LerInteiroDecimal(QStringView texto)
{
    qsizetype inicio = 0;
    if (!texto.isEmpty() && (texto[0] == u'+' || texto[0] == u'-'))
        inicio = 1;
    // A lone sign or empty text is not a number.
    if (inicio == texto.size())
        return std::nullopt;
    for (qsizetype i = inicio; i < texto.size(); ++i) {
        if (texto[i] < u'0' || texto[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok, 10);
    // The digit check has already passed, so a failure here means overflow beyond qint64, e.g.
    // "9223372036854775808".
    if (!ok)
        return std::nullopt;
    return valor;
}

bool EhMoney(const QVariant& valor)
{
    // An exact meta-type match: only a variant that actually holds a Money counts, not one
    // convertible to it.
    return valor.metaType() == QMetaType::fromType<Money>();
}

bool EhTipoInteiro(const QVariant& valor)
{
    // The char, short and long kinds also count as integers, so they take the exact Money path.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhTipoReal(const QVariant& valor)
{
    return valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float;
}

[[noreturn]] void FalharComparacao(const QVariant& a, const QVariant& b)
{
    throw EConvertError(QStringLiteral("Não é possível comparar valores dos tipos %1 e %2.")
                            .arg(QString::fromLatin1(a.typeName()), QString::fromLatin1(b.typeName())));
}

template<typename T>
int Sinal(const T& a, const T& b)
{
    // Relies only on operator<, so it serves Money and long double alike; the result is -1, 0 or
    // 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Money against a plain number, exactly for integers (no overflow) and in long double
// (which holds every raw Money exactly) for reals.
std::optional<int> CompararMoneyNumero(const Money& m, const QVariant& numero)
{
    if (EhTipoInteiro(numero)) {
        // An unsigned value above qint64's maximum exceeds every Money, so the Money is the
        // smaller.
        if (numero.typeId() == QMetaType::ULongLong || numero.typeId() == QMetaType::ULong) {
            const quint64 u = numero.toULongLong();
            if (u > quint64(std::numeric_limits<qint64>::max()))
                return -1;
        }
        const qint64 n = numero.toLongLong();
        // An integer whose scaled value would overflow qint64 lies beyond every raw Money, so its
        // sign alone decides. Otherwise both sides are compared exactly in raw units.
        if (n > std::numeric_limits<qint64>::max() / Money::Escala)
            return -1;
        if (n < std::numeric_limits<qint64>::min() / Money::Escala)
            return 1;
        return Sinal(m.Bruto(), n * Money::Escala);
    }
    if (EhTipoReal(numero)) {
        const long double x = static_cast<long double>(numero.toDouble()) * Money::Escala;
        // NaN is unequal to itself and has no order, so the caller raises.
        if (x != x)
            return std::nullopt;
        return Sinal(static_cast<long double>(m.Bruto()), x);
    }
    // Neither integer nor real (text, dates and the like), so there is no comparison.
    return std::nullopt;
}

// Null is smaller than any value, as variant comparison always treated it.
int Comparar(const QVariant& a, const QVariant& b)
{
    const bool nuloA = EhNulo(a);
    const bool nuloB = EhNulo(b);
    // Two nulls compare equal, and a null is smaller than a value of any type.
    if (nuloA || nuloB)
        return nuloA == nuloB ? 0 : (nuloA ? -1 : 1);

    const bool moneyA = EhMoney(a);
    const bool moneyB = EhMoney(b);
    if (moneyA && moneyB)
        return Sinal(a.value<Money>(), b.value<Money>());
    if (moneyA || moneyB) {
        const std::optional<int> r
            = moneyA ? CompararMoneyNumero(a.value<Money>(), b) : CompararMoneyNumero(b.value<Money>(), a);
        if (!r)
            FalharComparacao(a, b);
        // CompararMoneyNumero answers from the Money's side, so the sign is flipped when the Money
        // was the second argument.
        return moneyA ? *r : -*r;
    }

    // Other pairs use Qt's comparison; an Unordered result, as for unrelated types, raises
    // EConvertError.
    const QPartialOrdering ordem = QVariant::compare(a, b);
    if (ordem == QPartialOrdering::Less)
        return -1;
    if (ordem == QPartialOrdering::Greater)
        return 1;
    if (ordem == QPartialOrdering::Equivalent)
        return 0;
    FalharComparacao(a, b);
}

bool SaoTodosIguais(const QString& digitos)
{
    // Empty text counts as all equal, and front() is read only inside the loop, so empty input
    // never reaches it.
    for (const QChar c : digitos) {
        if (c != digitos.front())
            return false;
    }
    return true;
}

bool SaoTodosDigitos(const QString& texto)
{
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Modulo-11 check digit over the first pesos.size() digits, plus an extra term.
int DigitoModulo11(const QString& digitos, std::initializer_list<int> pesos, int extra = 0)
{
    // Each weight pairs with one leading digit in order, so the caller must pass enough digits,
    // all of them checked. A remainder of 0 or 1 gives 0, any other gives 11 minus it: a sum of
    // 105 leaves 6 and gives 5.
    int soma = extra;
    int i = 0;
    for (const int peso : pesos)
        soma += (digitos[i++].unicode() - u'0') * peso;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool DigitoConfere(const QString& digitos, int posicao, int digito)
{
    return digitos[posicao].unicode() - u'0' == digito;
}

// Index 0 is empty so that round tens and hundreds add no unit word; 10 to 19 have words of their
// own.
const char* const Unidades[] = {
    "",
    "um",
    "dois",
    "três",
    "quatro",
    "cinco",
    "seis",
    "sete",
    "oito",
    "nove",
    "dez",
    "onze",
    "doze",
    "treze",
    "quatorze",
    "quinze",
    "dezesseis",
    "dezessete",
    "dezoito",
    "dezenove",
};
const char* const Dezenas[] = {
    "",
    "dez",
    "vinte",
    "trinta",
    "quarenta",
    "cinqüenta",
    "sessenta",
    "setenta",
    "oitenta",
    "noventa",
};
const char* const Centenas[] = {
    "",
    "cem",
    "duzentos",
    "trezentos",
    "quatrocentos",
    "quinhentos",
    "seiscentos",
    "setecentos",
    "oitocentos",
    "novecentos",
};

// The blanks are loose on purpose; the caller collapses them.
QString Extenso(qint64 n)
{
    // Zero gives empty text, so a zero remainder adds no words.
    if (n <= 0)
        return QString();
    if (n < 20)
        return QString::fromUtf8(Unidades[n]);
    if (n < 100) {
        const QString dezena = QString::fromUtf8(Dezenas[n / 10]);
        return n % 10 == 0 ? dezena + u' ' : dezena + QStringLiteral(" e ") + Extenso(n % 10);
    }
    if (n == 100)
        return QStringLiteral("cem ");
    if (n < 200)
        return QStringLiteral(" cento e ") + Extenso(n % 100);
    if (n < 1000) {
        const QString centena = QString::fromUtf8(Centenas[n / 100]);
        return n % 100 == 0 ? centena + u' ' : centena + QStringLiteral(" e ") + Extenso(n % 100);
    }
    // Thousands recurse on the quotient: 2345 gives "dois mil trezentos e quarenta e cinco" once
    // the blanks are collapsed.
    if (n < 1000000)
        return Extenso(n / 1000) + QStringLiteral(" mil ") + Extenso(n % 1000);
    if (n < 1000000000) {
        // Singular only when the quotient is 1: 1500000 reads "um milhão quinhentos mil".
        const QString milhao = n < 2000000 ? QStringLiteral(" milhão ") : QStringLiteral(" milhões ");
        return Extenso(n / 1000000) + milhao + Extenso(n % 1000000);
    }
    const QString bilhao = n < 2000000000 ? QStringLiteral(" bilhão ") : QStringLiteral(" bilhões ");
    return Extenso(n / 1000000000) + bilhao + Extenso(n % 1000000000);
}

constexpr qint64 ExtensoMinimo = 100; // 0.01 in ten-thousandths
constexpr qint64 ExtensoMaximo = 42949672959900; // 4294967295.99

[[noreturn]] void FalharFaixaExtenso(double valor)
{
    throw ERangeError(QStringLiteral("%1 Valor fora da faixa da função NumeroParaExtenso %2..%3")
                          .arg(QString::number(valor, 'g', 15), QString::number(0.01, 'g', 15),
                              QString::number(4294967295.99, 'g', 15)));
}

} // namespace

QString StrZero(const QString& Texto, int Tamanho)
{
    // Text longer than the width raises instead of being cut.
    if (Texto.size() > Tamanho)
        throw ENumeroMuitoGrande(QStringLiteral("Erro na execução da função StrZero."));
    return Texto.rightJustified(Tamanho, u'0');
}

QString StrZero(qint64 Numero, int Tamanho)
{
    return StrZero(QString::number(Numero), Tamanho);
}

QString StrLeft(const QString& Texto, int Tamanho, bool Truncar)
{
    // A negative width acts as zero. With Truncar longer text is cut to the width; without it,
    // longer text raises.
    const int largura = qMax(Tamanho, 0);
    if (Texto.size() > largura && !Truncar)
        throw EStringMuitoGrande(QStringLiteral("Erro na execução da função StrLeft. Parâmetro: ") + Texto);
    return Texto.leftJustified(largura, u' ', true);
}

QString Replicar(const QString& Texto, int Tamanho)
{
    // An empty text could never reach the length.
    if (Texto.isEmpty() || Tamanho <= 0)
        return QString();
    // Whole copies are repeated until the length is reached, so the result may be longer: "ab" to
    // 5 gives "ababab".
    return Texto.repeated((Tamanho + Texto.size() - 1) / Texto.size());
}

QString Centralizar(const QString& Texto, int Tamanho)
{
    QString resultado = Texto;
    // Blanks alternate front then back, so an odd shortfall puts the extra blank in front: "ab" to
    // 5 gives "  ab ".
    bool naFrente = true;
    while (resultado.size() < Tamanho) {
        if (naFrente)
            resultado.prepend(u' ');
        else
            resultado.append(u' ');
        naFrente = !naFrente;
    }
    return resultado;
}

QString FormatarVersao(qint64 Numero)
{
    if (Numero <= 0)
        return QString();
    // Short numbers are read as leading zeros and a major version of 10 or more keeps
    // all its digits, so no digit is ever lost or misplaced.
    const QString digitos = QString::number(Numero).rightJustified(7, u'0');
    // 1002003 gives "1.002.003", 5004 gives "0.005.004" and 12000001 gives "12.000.001".
    const qsizetype maior = digitos.size() - 6;
    return digitos.left(maior) + u'.' + digitos.mid(maior, 3) + u'.' + digitos.right(3);
}

QVariant MaiorValor(const QVariant& Valor1, const QVariant& Valor2)
{
    // A tie returns Valor2, and types that cannot be compared raise EConvertError from Comparar.
    return Comparar(Valor1, Valor2) > 0 ? Valor1 : Valor2;
}

QVariant MenorValor(const QVariant& Valor1, const QVariant& Valor2)
{
    // On a tie Valor2 is returned here as well.
    return Comparar(Valor1, Valor2) < 0 ? Valor1 : Valor2;
}

QVariant Escolher(bool Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso)
{
    return Condicao ? SeVerdadeiro : SeFalso;
}

QVariant Nvl(const QVariant& Valor, const QVariant& Substituto)
{
    return EhNulo(Valor) ? Substituto : Valor;
}

bool EhNulo(const QVariant& Valor)
{
    // An invalid variant and a typed null both count as null.
    return !Valor.isValid() || Valor.isNull();
}

int ContarVirgulas(const QString& Texto)
{
    return int(Texto.count(u','));
}

int ContarOcorrencias(const QString& Padrao, const QString& Texto)
{
    if (Padrao.isEmpty() || Texto.isEmpty())
        return 0;
    int total = 0;
    // Matches never overlap because the search resumes after each one, so "aa" in "aaa" counts 1.
    for (qsizetype pos = Texto.indexOf(Padrao); pos >= 0; pos = Texto.indexOf(Padrao, pos + Padrao.size()))
        ++total;
    return total;
}

QString RemoverTexto(const QString& Texto, const QString& Parte, bool Todas)
{
    if (Parte.isEmpty())
        return Texto;
    QString resultado = Texto;
    // Matching ignores case in both modes; without Todas only the first match is removed.
    if (Todas)
        return resultado.remove(Parte, Qt::CaseInsensitive);
    const qsizetype pos = resultado.indexOf(Parte, 0, Qt::CaseInsensitive);
    if (pos >= 0)
        resultado.remove(pos, Parte.size());
    return resultado;
}

QString RemoverAcentos(const QString& Texto)
{
    // The two strings pair by position, so they must keep the same length; characters not listed
    // are kept.
    static const QString comAcento = QStringLiteral("ªºÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü");
    static const QString semAcento = QStringLiteral("aoAAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
    QString resultado = Texto;
    for (QChar& c : resultado) {
        const qsizetype pos = comAcento.indexOf(c);
        if (pos >= 0)
            c = semAcento[pos];
    }
    return resultado;
}

QString SomenteNumerosDocumento(const QString& Texto)
{
    // Only the ends are trimmed and '.', '-' and '/' dropped. Other characters stay, and
    // FormatarCPFCNPJ then rejects them.
    QString resultado = Texto.trimmed();
    resultado.remove(u'.');
    resultado.remove(u'-');
    resultado.remove(u'/');
    return resultado;
}

QString SomenteDigitos(const QString& Texto)
{
    QString resultado;
    resultado.reserve(Texto.size());
    for (const QChar c : Texto) {
        if (c >= u'0' && c <= u'9')
            resultado.append(c);
    }
    return resultado;
}

QString RemoverZerosEsquerda(const QString& Texto)
{
    // All-zero text gives empty text.
    qsizetype i = 0;
    while (i < Texto.size() && Texto[i] == u'0')
        ++i;
    return Texto.mid(i);
}

QString CuringaParaSQL(const QString& Texto)
{
    QString resultado = Texto;
    // Turns the '*' and '?' wildcards into SQL LIKE's '%' and '_'; any '%' or '_' already present
    // is left as it is.
    resultado.replace(u'*', u'%');
    resultado.replace(u'?', u'_');
    return resultado;
}

QString ParteArgumento(const QString& Texto, int Numero)
{
    // Only the first "###" splits the text, and one blank beside it is dropped on each side. Any
    // other Numero, or 2 with no marker, returns an error text instead of raising.
    const qsizetype pos = Texto.indexOf(QStringLiteral("###"));
    if (Numero == 1) {
        if (pos < 0)
            return Texto;
        QString parte = Texto.left(pos);
        if (parte.endsWith(u' '))
            parte.chop(1);
        return parte;
    }
    if (Numero == 2 && pos >= 0) {
        QString parte = Texto.mid(pos + 3);
        if (parte.startsWith(u' '))
            parte.remove(0, 1);
        return parte;
    }
    return QStringLiteral("Argumento %1 não encontrado.").arg(Numero);
}

bool EhNumeroInteiro(const QString& Texto)
{
    QString semBrancos = Texto;
    // Every blank is removed first, inner ones too, so "1 234" counts as an integer.
    semBrancos.remove(u' ');
    return LerInteiroDecimal(semBrancos).has_value();
}

bool EhEnderecoIP(const QString& Texto)
{
    const QStringList grupos = Texto.split(u'.');
    if (grupos.size() != 4)
        return false;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString& grupo = grupos[i];
        if (grupo.isEmpty() || grupo.size() > 3 || !SaoTodosDigitos(grupo))
            return false;
        const int valor = grupo.toInt();
        if (valor > 255)
            return false;
        if (grupo.startsWith(u'0') && (i == 0 || valor != 0))
            return false;
    }
    return true;
}

QString FormatarCPFCNPJ(const QString& Texto)
{
    const QString d = SomenteNumerosDocumento(Texto);
    if (d.isEmpty())
        return QString();
    if (d.size() == 11) {
        // Digits that are all alike, as in 111.111.111-11, end silently through Abortar instead of
        // raising the CPF error.
        if (SaoTodosDigitos(d) && SaoTodosIguais(d))
            Abortar();
        bool certo = SaoTodosDigitos(d);
        if (certo) {
            const int d1 = DigitoModulo11(d, { 10, 9, 8, 7, 6, 5, 4, 3, 2 });
            // The second pass also covers the first check digit, which enters as the extra term
            // with weight 2. For "12345678909" the sums 210 and 255 give 0 and 9, so the number is
            // valid.
            const int d2 = DigitoModulo11(d, { 11, 10, 9, 8, 7, 6, 5, 4, 3 }, 2 * d1);
            certo = DigitoConfere(d, 9, d1) && DigitoConfere(d, 10, d2);
        }
        if (!certo)
            throw ECPFCNPJInvalido(QStringLiteral("CPF incorreto."));
        // "12345678909" becomes "123.456.789-09".
        return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.right(2);
    }
    if (d.size() == 14) {
        if (SaoTodosDigitos(d) && SaoTodosIguais(d))
            Abortar();
        bool certo = SaoTodosDigitos(d);
        if (certo) {
            const int d1 = DigitoModulo11(d, { 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 });
            const int d2 = DigitoModulo11(d, { 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3 }, 2 * d1);
            certo = DigitoConfere(d, 12, d1) && DigitoConfere(d, 13, d2);
        }
        if (!certo)
            throw ECPFCNPJInvalido(QStringLiteral("CNPJ incorreto."));
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.right(2);
    }
    // Any other length once punctuation is removed, including non-digit text, raises.
    throw ECPFCNPJInvalido(QStringLiteral("CPF/CNPJ fora do padrão."));
}

QString NumeroParaExtenso(double Valor)
{
    // The range test is negated so that NaN fails it too and raises.
    if (!(Valor >= 0.01 && Valor <= 4294967295.99))
        FalharFaixaExtenso(Valor);
    return NumeroParaExtenso(Money::DeDouble(Valor));
}

QString NumeroParaExtenso(const Money& Valor)
{
    if (Valor.Bruto() < ExtensoMinimo || Valor.Bruto() > ExtensoMaximo)
        FalharFaixaExtenso(Valor.ParaDouble());
    // Rounded to cents once, then split exactly: no float error can make 100 cents.
    const qint64 totalCentavos = Valor.Arredondado(2).Bruto() / (Money::Escala / 100);
    // 1.01 gives 101 cents, that is 1 real and 1 centavo, and prints "um real e um centavo".
    const qint64 inteiro = totalCentavos / 100;
    const qint64 centavos = totalCentavos % 100;

    QString resultado = Extenso(inteiro);
    if (inteiro == 1)
        resultado += QStringLiteral(" real ");
    else if (inteiro > 1)
        resultado += QStringLiteral(" reais ");
    if (centavos > 0) {
        // With no reais the text starts at the cents: 0.25 gives "vinte e cinco centavos".
        if (inteiro != 0)
            resultado += QStringLiteral(" e ");
        resultado += Extenso(centavos);
        resultado += centavos == 1 ? QStringLiteral(" centavo ") : QStringLiteral(" centavos ");
    }
    // Collapses the loose blanks Extenso leaves, then trims the ends.
    while (resultado.contains(QStringLiteral("  ")))
        resultado.replace(QStringLiteral("  "), QStringLiteral(" "));
    return resultado.trimmed();
}

QString MinutosParaHora(int Minutos)
{
    // Widened before qAbs so that the lowest int cannot overflow; -75 gives "-1:15".
    const qint64 total = qAbs(qint64(Minutos));
    return (Minutos < 0 ? QStringLiteral("-") : QString()) + QString::number(total / 60) + u':'
        + QString::number(total % 60).rightJustified(2, u'0');
}

int HoraParaMinutos(const QString& Texto)
{
    // Once the colon is dropped the digits are read as hhmm: "1:30" becomes 130, and 1*60+30 gives
    // 90.
    QString numero = Texto.isEmpty() ? QStringLiteral("0") : Texto;
    numero.remove(u':');
    // Blanks around the number are tolerated, as masked edit boxes leave them.
    const std::optional<qint64> lido = LerInteiroDecimal(QStringView(numero).trimmed());
    if (!lido || *lido < std::numeric_limits<int>::min() || *lido > std::numeric_limits<int>::max())
        throw EConvertError(u'\'' + numero + QStringLiteral("' não é um valor inteiro válido."));
    const int v = int(*lido);
    // A negative time ("-0:75") must not slip past the minutes check either.
    if (qAbs(v % 100) >= 60)
        Abortar();
    // Division truncates toward zero, so -130 gives -1*60 + -30 = -90.
    return v / 100 * 60 + v % 100;
}

QString QuotedStr(const QString& Texto)
{
    QString resultado = Texto;
    // Each single quote is doubled, as SQL string literals need, and the whole is wrapped in
    // quotes: it's becomes 'it''s'.
    resultado.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + resultado + QLatin1Char('\'');
}
