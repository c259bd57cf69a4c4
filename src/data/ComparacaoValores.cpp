/*
 * Implements one total order over field values. CompararValores compares pairs of the same type
 * directly. Any other pair goes through Classificar, which puts each value in a comparison family
 * and reads it in place, keeping pointers into the variant rather than copies.
 * CompararClassificados then dispatches by family: numbers to CompararNumeros and dates to
 * CompararDatas. Text facing a number or date is first read by ConverterTexto, with plain text
 * comparison as the fallback. Because a Valor points into its variant, it must not outlive that
 * variant. TextoDoValor and ValorComecaCom reuse the classification and the text forms.
 */
#include "data/ComparacaoValores.h"

#include "util/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The comparison families a value falls into. Bool, the integer types, double and Money
// are all numbers; Bool is kept apart only so that text can be read as "true"/"false".
enum class Tipo : unsigned char {
    Nulo,
    Logico,
    Inteiro,
    SemSinal, // an unsigned value above INT64_MAX; smaller ones are Inteiro
    Real,
    Dinheiro,
    Texto,
    Data,
    DataHora,
    Hora,
    Bytes,
    Outro
};

// A classified value. Nothing here allocates: text, bytes and date-times are read in place.
struct Valor
{
    Tipo tipo = Tipo::Nulo;
    qint64 i = 0; // Logico, Inteiro, Dinheiro (ten-thousandths)
    quint64 u = 0; // SemSinal
    double d = 0; // Real
    QDate data; // Data, and DataHora read from text
    QTime hora; // Hora, and DataHora read from text
    const QDateTime* dataHora = nullptr; // DataHora held by a variant
    // Set for every non-null value; Texto, Bytes and Outro values are read through it when
    // compared or turned into text.
    const QVariant* origem = nullptr;
};

// Money's type id, looked up once on the first call and cached in the static, so the default
// branches of the switches cost one integer comparison.
int IdMoney()
{
    static const int id = qMetaTypeId<Money>();
    return id;
}

// Reads the object the variant holds, without conversion or copy; the caller must first make sure
// the variant's type id is T, or the cast reads the wrong type.
template<typename T>
const T& Ref(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

// Three-way result using only operator<: Cmp(3, 5) is int(5 < 3) - int(3 < 5) = 0 - 1 = -1, and
// equal values give 0.
template<typename T>
int Cmp(T a, T b)
{
    return int(b < a) - int(a < b);
}

// Folds the arbitrary magnitudes QString::compare returns into -1, 0 or 1.
int Sinal(int n)
{
    return int(n > 0) - int(n < 0);
}

Valor Classificar(const QVariant& v)
{
    Valor r;
    // A null variant stays Nulo with origem unset.
    if (v.isNull())
        return r;
    r.origem = &v;
    const int id = v.typeId();
    switch (id) {
    case QMetaType::Bool:
        r.tipo = Tipo::Logico;
        r.i = Ref<bool>(v) ? 1 : 0;
        break;
    case QMetaType::Int:
        r.tipo = Tipo::Inteiro;
        r.i = Ref<int>(v);
        break;
    case QMetaType::LongLong:
        r.tipo = Tipo::Inteiro;
        r.i = Ref<qlonglong>(v);
        break;
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        r.tipo = Tipo::Inteiro;
        // Each of these types fits in qint64 here, so toLongLong keeps the exact value.
        r.i = v.toLongLong();
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        // Only values past INT64_MAX need their own family: 2^63 becomes SemSinal, while 42 held
        // as ULongLong becomes Inteiro and compares like any int.
        if (n > quint64(std::numeric_limits<qint64>::max())) {
            r.tipo = Tipo::SemSinal;
            r.u = n;
        } else {
            r.tipo = Tipo::Inteiro;
            r.i = qint64(n);
        }
        break;
    }
    case QMetaType::Double:
        r.tipo = Tipo::Real;
        r.d = Ref<double>(v);
        break;
    case QMetaType::Float:
        r.tipo = Tipo::Real;
        r.d = Ref<float>(v);
        break;
    case QMetaType::QString:
        r.tipo = Tipo::Texto;
        break;
    case QMetaType::QByteArray:
        r.tipo = Tipo::Bytes;
        break;
    // Drivers hand back invalid dates for empty columns: those are nulls.
    case QMetaType::QDate:
        r.data = Ref<QDate>(v);
        if (r.data.isValid()) {
            r.tipo = Tipo::Data;
            // Midnight, so a Data compares like the QDateTime at 00:00 of that day when
            // CompararDatas falls back to the date and time fields.
            r.hora = QTime(0, 0);
        }
        break;
    case QMetaType::QTime:
        r.hora = Ref<QTime>(v);
        if (r.hora.isValid())
            r.tipo = Tipo::Hora;
        break;
    case QMetaType::QDateTime:
        if (Ref<QDateTime>(v).isValid()) {
            r.tipo = Tipo::DataHora;
            r.dataHora = &Ref<QDateTime>(v);
        }
        break;
    default:
        if (id == IdMoney()) {
            r.tipo = Tipo::Dinheiro;
            r.i = Ref<Money>(v).Bruto();
        } else {
            // Any other type can only be compared as text, through QVariant::toString in TextoDe.
            r.tipo = Tipo::Outro;
        }
        break;
    }
    return r;
}

bool EhNumero(Tipo t)
{
    return t == Tipo::Logico || t == Tipo::Inteiro || t == Tipo::SemSinal || t == Tipo::Real
        || t == Tipo::Dinheiro;
}

bool EhData(Tipo t)
{
    return t == Tipo::Data || t == Tipo::DataHora;
}

// ---- numbers ----------------------------------------------------------------------------

// NaN sorts before every other number and equals itself, so that sorting stays a total order.
int CompararReais(double a, double b)
{
    // Example: NaN against 1 gives int(false) - int(true) = -1, and two NaNs give 0.
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    if (na || nb)
        return int(nb) - int(na);
    return Cmp(a, b);
}

// Exact: never converts the integer to double, which would lose digits above 2^53.
int CompararInteiroReal(qint64 n, double d)
{
    // NaN sorts first, so every integer is above it.
    if (std::isnan(d))
        return 1;
    // 2^63 is above every qint64 and -2^63 is qint64's minimum, so only d in [-2^63, 2^63) reaches
    // the cast, where the truncated value fits exactly.
    if (d >= 0x1p63)
        return -1;
    if (d < -0x1p63)
        return 1;
    const double parteInteira = std::trunc(d);
    const auto t = static_cast<qint64>(parteInteira);
    if (n != t)
        return Cmp(n, t);
    // Same whole part, so the fraction decides: n 5 and d 5.25 give Cmp(0.0, 0.25) = -1; n -5 and
    // d -5.25 truncate to -5 and give Cmp(0.0, -0.25) = 1.
    return Cmp(0.0, d - parteInteira);
}

int CompararSemSinalReal(quint64 n, double d)
{
    // NaN sorts first. Here n is at least 2^63, because Classificar keeps smaller values as
    // Inteiro, so any d below 2^63 is smaller and any d from 2^64 on is larger.
    if (std::isnan(d))
        return 1;
    if (d >= 0x1p64)
        return -1;
    if (d < 0x1p63)
        return 1;
    return Cmp(n, static_cast<quint64>(d)); // doubles this large are whole numbers
}

// Raw ten-thousandths against whole units, without multiplying (which could overflow).
int CompararDinheiroInteiro(qint64 bruto, qint64 n)
{
    // Floor division, so that q is the whole part at or below bruto. At ten-thousandths, bruto
    // -12500 gives q -1 and r -2500; this is adjusted to q -2 and r 7500, since -1.25 lies between
    // -2 and -1.
    qint64 q = bruto / Money::Escala;
    qint64 r = bruto % Money::Escala;
    if (r < 0) {
        --q;
        r += Money::Escala;
    }
    if (q != n)
        return Cmp(q, n);
    // A positive remainder puts bruto above q whole units, and so above n when q equals n.
    return r > 0 ? 1 : 0;
}

int CompararDinheiroReal(qint64 bruto, double d)
{
    // Correctly rounded division: Money 0.1 and the double 0.1 come out equal.
    return CompararReais(double(bruto) / double(Money::Escala), d);
}

// Ranks used to order each pair. Logico shares rank 0 with Inteiro because both keep their value
// in i.
int OrdemNumerica(Tipo t)
{
    switch (t) {
    case Tipo::Logico:
    case Tipo::Inteiro:
        return 0;
    case Tipo::SemSinal:
        return 1;
    case Tipo::Real:
        return 2;
    default:
        return 3; // Dinheiro
    }
}

int CompararNumeros(const Valor& a, const Valor& b)
{
    const int oa = OrdemNumerica(a.tipo);
    const int ob = OrdemNumerica(b.tipo);
    // Only pairs with the lower rank first need a case; a pair in the other order is compared
    // swapped and its result negated.
    if (oa > ob)
        return -CompararNumeros(b, a);
    // Each ordered pair gets its own case number: Inteiro against Real is 0 * 4 + 2 = 2, and Real
    // against Money is 2 * 4 + 3 = 11.
    switch (oa * 4 + ob) {
    case 0: // integer, integer
        return Cmp(a.i, b.i);
    case 1: // integer, large unsigned
        // Every qint64 is below every SemSinal value, since those are all above INT64_MAX.
        return -1;
    case 2:
        return CompararInteiroReal(a.i, b.d);
    case 3:
        // The helper takes Money first, so its result is negated.
        return -CompararDinheiroInteiro(b.i, a.i);
    case 5: // large unsigned, large unsigned
        return Cmp(a.u, b.u);
    case 6:
        return CompararSemSinalReal(a.u, b.d);
    case 7: // no Money reaches 2^63 units
        return 1;
    case 10:
        return CompararReais(a.d, b.d);
    case 11:
        return -CompararDinheiroReal(b.i, a.d);
    default: // Money, Money
        // Case 15: both Money, compared on their raw values.
        return Cmp(a.i, b.i);
    }
}

// ---- reading text as a number or a date ----------------------------------------------------

bool LerNumero(QStringView texto, Valor& r)
{
    // Copies the text into an ASCII buffer that std::from_chars can read. A sign is accepted only
    // in front, one decimal point or comma (both become '.'), and an 'e' only after a digit, with
    // its own optional sign. So "12,5" gives Real 12.5 and "-7" gives Inteiro -7, while "1,2,3" or
    // "12a" is rejected.
    texto = texto.trimmed();
    char buffer[64];
    // Texts of 64 characters or more are rejected, and each character adds at most one byte, so n
    // never runs past the buffer.
    if (texto.isEmpty() || texto.size() >= qsizetype(sizeof buffer))
        return false;
    int n = 0;
    bool separador = false;
    bool expoente = false;
    bool digitos = false;
    for (qsizetype k = 0; k < texto.size(); ++k) {
        const char16_t c = texto[k].unicode();
        if (c >= u'0' && c <= u'9') {
            digitos = true;
            buffer[n++] = char(c);
        } else if ((c == u'-' || c == u'+') && k == 0) {
            if (c == u'-') // from_chars takes no leading "+"
                buffer[n++] = '-';
        } else if ((c == u'-' || c == u'+') && expoente && (texto[k - 1] == u'e' || texto[k - 1] == u'E')) {
            buffer[n++] = char(c);
        } else if ((c == u'.' || c == u',') && !separador && !expoente) {
            separador = true;
            buffer[n++] = '.';
        } else if ((c == u'e' || c == u'E') && digitos && !expoente) {
            expoente = true;
            buffer[n++] = 'e';
        } else {
            return false;
        }
    }
    if (!digitos)
        return false;
    const char* fim = buffer + n;
    // Texts with no point or exponent are first read as qint64. Only overflow, as with twenty
    // nines, goes on to be read as a double; any other error rejects the text.
    if (!separador && !expoente) {
        qint64 inteiro = 0;
        const auto [p, erro] = std::from_chars(buffer, fim, inteiro);
        if (erro == std::errc() && p == fim) {
            r.tipo = Tipo::Inteiro;
            r.i = inteiro;
            return true;
        }
        if (erro != std::errc::result_out_of_range)
            return false;
    }
    double real = 0;
    const auto [p, erro] = std::from_chars(buffer, fim, real);
    if (erro != std::errc() || p != fim)
        return false;
    r.tipo = Tipo::Real;
    r.d = real;
    return true;
}

// A small cursor over trimmed text, for the fixed date and time layouts.
struct Leitor
{
    QStringView t;
    qsizetype p = 0;

    bool Fim() const { return p >= t.size(); }
    bool Aceitar(char16_t c)
    {
        if (Fim() || t[p].unicode() != c)
            return false;
        ++p;
        return true;
    }
    // Between min and max decimal digits; returns their count (0 when fewer than min).
    int Digitos(int min, int max, int& valor)
    {
        int n = 0;
        valor = 0;
        while (n < max && !Fim() && t[p].unicode() >= u'0' && t[p].unicode() <= u'9') {
            valor = valor * 10 + (t[p].unicode() - u'0');
            ++p;
            ++n;
        }
        // After too few digits the cursor has still moved past the ones it read, but every caller
        // then gives up the whole parse.
        return n >= min ? n : 0;
    }
};

// "hh:mm[:ss[.zzz]]" from the cursor on.
bool LerHoraEm(Leitor& l, QTime& hora)
{
    int h = 0;
    int m = 0;
    int s = 0;
    int ms = 0;
    // The hour takes one or two digits and the minutes exactly two; seconds and a fraction are
    // optional.
    if (!l.Digitos(1, 2, h) || !l.Aceitar(u':') || !l.Digitos(2, 2, m))
        return false;
    if (l.Aceitar(u':')) {
        if (!l.Digitos(2, 2, s))
            return false;
        if (l.Aceitar(u'.')) {
            const int casas = l.Digitos(1, 3, ms);
            if (!casas)
                return false;
            // Scales the fraction to milliseconds by its digit count: ".5" reads 5 and becomes
            // 500, and ".05" reads 5 and becomes 50.
            for (int k = casas; k < 3; ++k)
                ms *= 10;
        }
    }
    hora = QTime(h, m, s, ms);
    // QTime rejects out-of-range fields, so 25:00 fails here.
    return hora.isValid();
}

// "dd/mm/yyyy" or ISO "yyyy-mm-dd", either followed by an optional time (after blanks or "T").
bool LerData(QStringView texto, QDate& data, QTime& hora, bool& temHora)
{
    Leitor l { texto.trimmed() };
    int a = 0;
    int b = 0;
    int c = 0;
    // Four digits followed by '-' select year-month-day. One or two digits followed by '/' select
    // day/month with a four-digit year. Anything else, such as a three-digit start or four digits
    // followed by '/', is not a date.
    const int n = l.Digitos(1, 4, a);
    if (n == 4 && l.Aceitar(u'-')) {
        if (!l.Digitos(1, 2, b) || !l.Aceitar(u'-') || !l.Digitos(1, 2, c))
            return false;
        data = QDate(a, b, c);
    } else if (n >= 1 && n <= 2 && l.Aceitar(u'/')) {
        if (!l.Digitos(1, 2, b) || !l.Aceitar(u'/') || l.Digitos(4, 4, c) != 4)
            return false;
        data = QDate(c, b, a);
    } else {
        return false;
    }
    // QDate refuses day 31 of month 2 and the like, so impossible dates fail instead of rolling
    // over.
    if (!data.isValid())
        return false;
    temHora = false;
    // With no time part, the value stands for midnight.
    hora = QTime(0, 0);
    if (l.Fim())
        return true;
    // The time follows a 'T' or one or more blanks, and nothing may follow it.
    if (!l.Aceitar(u'T')) {
        if (!l.Aceitar(u' '))
            return false;
        while (l.Aceitar(u' ')) { }
    }
    if (!LerHoraEm(l, hora) || !l.Fim())
        return false;
    temHora = true;
    return true;
}

bool LerHora(QStringView texto, QTime& hora)
{
    Leitor l { texto.trimmed() };
    return LerHoraEm(l, hora) && l.Fim();
}

// The text read the way the other side needs it; Nulo when it cannot be read so.
Valor ConverterTexto(const QString& texto, Tipo alvo)
{
    // When reading fails, r is left Nulo, and the caller takes that as "compare as text".
    Valor r;
    if (EhNumero(alvo)) {
        // Against a boolean, "true" and "false" in any case are tried first. Other text is still
        // read as a number, so "1" equals true.
        if (alvo == Tipo::Logico) {
            const QStringView t = QStringView(texto).trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
                r.tipo = Tipo::Logico;
                r.i = 1;
                return r;
            }
            if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
                r.tipo = Tipo::Logico;
                return r;
            }
        }
        // Gives Inteiro or Real whatever the numeric target is, since CompararNumeros compares
        // across those families.
        LerNumero(texto, r);
    } else if (EhData(alvo)) {
        bool temHora = false;
        if (LerData(texto, r.data, r.hora, temHora))
            r.tipo = temHora ? Tipo::DataHora : Tipo::Data;
    } else if (alvo == Tipo::Hora) {
        if (LerHora(texto, r.hora))
            r.tipo = Tipo::Hora;
    }
    return r;
}

// ---- dates ------------------------------------------------------------------------------------

int CompararDatas(const Valor& a, const Valor& b)
{
    // Date-times held by both variants are compared as QDateTime, time spec included.
    if (a.dataHora && b.dataHora) {
        const QDateTime& x = *a.dataHora;
        const QDateTime& y = *b.dataHora;
        return int(y < x) - int(x < y);
    }
    // A date is the date-time at its midnight; a date-time is read in its own time spec.
    const QDate da = a.dataHora ? a.dataHora->date() : a.data;
    const QTime ha = a.dataHora ? a.dataHora->time() : a.hora;
    const QDate db = b.dataHora ? b.dataHora->date() : b.data;
    const QTime hb = b.dataHora ? b.dataHora->time() : b.hora;
    // Julian day first, then milliseconds into the day.
    if (da != db)
        return Cmp(da.toJulianDay(), db.toJulianDay());
    return Cmp(ha.msecsSinceStartOfDay(), hb.msecsSinceStartOfDay());
}

QString TextoDinheiro(qint64 bruto)
{
    const bool negativo = bruto < 0;
    // Negated in unsigned arithmetic, so the most negative qint64 does not overflow.
    const quint64 absoluto = negativo ? 0 - quint64(bruto) : quint64(bruto);
    QString texto;
    if (negativo)
        texto += u'-';
    texto += QString::number(absoluto / quint64(Money::Escala));
    texto += u'.';
    // The fraction is zero-padded to Money::Casas digits: at four places, -125000 becomes
    // "-12.5000".
    texto += QString::number(absoluto % quint64(Money::Escala)).rightJustified(Money::Casas, u'0');
    return texto;
}

QString TextoDe(const Valor& v)
{
    switch (v.tipo) {
    case Tipo::Nulo:
        return QString();
    case Tipo::Texto:
        return Ref<QString>(*v.origem);
    case Tipo::Dinheiro:
        return TextoDinheiro(v.i);
    case Tipo::Data:
        return v.data.toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::DataHora:
        return v.dataHora->toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Tipo::Hora:
        return v.hora.toString(QStringLiteral("hh:mm:ss"));
    case Tipo::Bytes:
        return QString::fromUtf8(Ref<QByteArray>(*v.origem));
    default: // values converted from text carry no variant, but never get here
        return v.origem ? v.origem->toString() : QString();
    }
}

int CompararComoTexto(const Valor& a, const Valor& b, Qt::CaseSensitivity cs)
{
    // Two texts are compared straight from their variants, without copying.
    if (a.tipo == Tipo::Texto && b.tipo == Tipo::Texto)
        return Sinal(QString::compare(Ref<QString>(*a.origem), Ref<QString>(*b.origem), cs));
    return Sinal(QString::compare(TextoDe(a), TextoDe(b), cs));
}

int CompararClassificados(const Valor& a, const Valor& b, Qt::CaseSensitivity cs)
{
    const bool na = a.tipo == Tipo::Nulo;
    const bool nb = b.tipo == Tipo::Nulo;
    // Nulls first: exactly one null gives -1 or 1 depending on its side, and two nulls give 0.
    if (na || nb)
        return int(nb) - int(na);
    if (EhNumero(a.tipo) && EhNumero(b.tipo))
        return CompararNumeros(a, b);
    if (EhData(a.tipo) && EhData(b.tipo))
        return CompararDatas(a, b);
    if (a.tipo == Tipo::Hora && b.tipo == Tipo::Hora)
        return Cmp(a.hora.msecsSinceStartOfDay(), b.hora.msecsSinceStartOfDay());
    if (a.tipo == Tipo::Bytes && b.tipo == Tipo::Bytes)
        return Sinal(Ref<QByteArray>(*a.origem).compare(Ref<QByteArray>(*b.origem), cs));
    // Text facing another family is read as that family, so "12,5" against 12.5 is equal. When
    // reading fails, as with "abc" against 3, both sides go to text and "abc" is compared with
    // "3". The converted value is never Texto, so the recursion stops after one step.
    if (a.tipo == Tipo::Texto && b.tipo != Tipo::Texto) {
        const Valor convertido = ConverterTexto(Ref<QString>(*a.origem), b.tipo);
        if (convertido.tipo != Tipo::Nulo)
            return CompararClassificados(convertido, b, cs);
    } else if (b.tipo == Tipo::Texto && a.tipo != Tipo::Texto) {
        const Valor convertido = ConverterTexto(Ref<QString>(*b.origem), a.tipo);
        if (convertido.tipo != Tipo::Nulo)
            return CompararClassificados(a, convertido, cs);
    }
    // Mixed families with no shared order, such as a date against a time, bytes against a number,
    // or Outro, end up compared by their text forms.
    return CompararComoTexto(a, b, cs);
}

} // namespace

int CompararValores(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs)
{
    // Sorting calls this for every pair of rows of a column, so same-typed values skip
    // the classification.
    const int tipo = a.typeId();
    // Same type id: nulls first, then the common types are read directly. Any type not handled
    // here, and an invalid QDate, falls through to the full classification.
    if (tipo == b.typeId()) {
        const bool na = a.isNull();
        const bool nb = b.isNull();
        if (na || nb)
            return int(nb) - int(na);
        switch (tipo) {
        case QMetaType::QString:
            // Text is never read as a number here, so "12" sorts before "9".
            return Sinal(QString::compare(Ref<QString>(a), Ref<QString>(b), cs));
        case QMetaType::Int:
            return Cmp(Ref<int>(a), Ref<int>(b));
        case QMetaType::LongLong:
            return Cmp(Ref<qlonglong>(a), Ref<qlonglong>(b));
        case QMetaType::Double:
            return CompararReais(Ref<double>(a), Ref<double>(b));
        case QMetaType::Bool:
            // false sorts before true.
            return Cmp(int(Ref<bool>(a)), int(Ref<bool>(b)));
        case QMetaType::QDate: {
            const QDate& x = Ref<QDate>(a);
            const QDate& y = Ref<QDate>(b);
            if (x.isValid() && y.isValid())
                return Cmp(x.toJulianDay(), y.toJulianDay());
            break; // an invalid date is a null
        }
        default:
            if (tipo == IdMoney())
                return Cmp(Ref<Money>(a).Bruto(), Ref<Money>(b).Bruto());
            break;
        }
    }
    return CompararClassificados(Classificar(a), Classificar(b), cs);
}

bool ValorNulo(const QVariant& valor)
{
    // Goes through Classificar, so invalid dates, times and date-times count as null as well as
    // null variants.
    return Classificar(valor).tipo == Tipo::Nulo;
}

QString TextoDoValor(const QVariant& valor)
{
    return TextoDe(Classificar(valor));
}

bool ValorComecaCom(const QVariant& valor, const QVariant& prefixo, Qt::CaseSensitivity cs)
{
    const Valor v = Classificar(valor);
    if (v.tipo == Tipo::Nulo)
        return false;
    const Valor p = Classificar(prefixo);
    if (v.tipo == Tipo::Texto && p.tipo == Tipo::Texto)
        return Ref<QString>(valor).startsWith(Ref<QString>(prefixo), cs);
    const QString chave = TextoDe(p);
    // Otherwise both sides go through their text forms, so Money 12.5 with key "12" matches
    // because its text is "12.5000". A null key gives a null QString, which isEmpty, so it matches
    // every value that is not null.
    return chave.isEmpty() || TextoDe(v).startsWith(chave, cs);
}
