/*
 * Converts values between any QVariant and a field's storage type, parses text a user typed in
 * Brazilian forms, and formats stored values for display or editing. The field holds no value of
 * its own: Value, OldValue and SetValue go through the owning dataset using the field's index, and
 * every typed accessor reads Value and converts it with the helpers in the anonymous namespace.
 * SetText parses text by field type and ends in SetValue, while FormatarValor first runs Converter
 * and then formats by type. The setters of display properties store the property and then call the
 * dataset's NotificarLeiaute.
 */
#include "data/TField.h"

#include "data/TDataSet.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

QString Aspas(const QString& texto)
{
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

// Always throws EConvertError with the value's text in quotes, e.g. 'abc' não é um valor inteiro
// válido.
[[noreturn]] void ErroConversao(const QVariant& valor, const char* oque)
{
    throw EConvertError(
        Aspas(valor.toString()) + QStringLiteral(" não é ") + QString::fromUtf8(oque) + QLatin1Char('.'));
}

// Counts both an invalid QVariant (no type) and a typed null as null, so the accessors, Converter
// and FormatarValor all share one rule for null.
bool EhNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Chooses the conversion by the variant's exact type, so a value passes through double only when
// it is already floating point. Text is trimmed and must be a plain integer: " 42 " gives 42,
// while "4,2" and "1.000" raise.
qint64 ParaInteiro64(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return v.toInt();
    case QMetaType::LongLong:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return static_cast<qint64>(v.toUInt());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = v.toULongLong();
        // An unsigned value above the qint64 maximum (e.g. 2^63) would turn negative when cast, so
        // it raises instead.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            ErroConversao(v, "um valor inteiro válido");
        return static_cast<qint64>(u);
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // 9.2e18 lies just under the qint64 maximum (about 9.22e18), so llround cannot overflow.
        // NaN and infinities raise. llround rounds halves away from zero: 2.5 gives 3 and -2.5
        // gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            ErroConversao(v, "um valor inteiro válido");
        return std::llround(d);
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().Arredondado(0).ParteInteira();
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        ErroConversao(v, "um valor inteiro válido");
    return n;
}

// The text is read as Brazilian only when it holds a comma: dots are then thousands separators and
// are dropped, and the comma becomes the decimal point, so "1.234,56" gives "1234.56". Without a
// comma the dots stay decimal, so "1.234" stays 1.234.
QString SemMilhares(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return t;
}

double ParaDouble(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().ParaDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = SemMilhares(v.toString()).toDouble(&ok);
        if (!ok)
            ErroConversao(v, "um valor numérico válido");
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        ErroConversao(v, "um valor numérico válido");
    return d;
}

// Text is trimmed, upper-cased and matched against the two fixed lists, and any other text raises,
// even numeric text such as "2". Non-text values fall back to integer conversion, where nonzero
// means true: 2 gives true, and 0.4 gives false because llround(0.4) is 0.
bool ParaBooleano(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed().toUpper();
        static const QStringList verdadeiros
            = { QStringLiteral("1"), QStringLiteral("TRUE"), QStringLiteral("T"), QStringLiteral("S"),
                  QStringLiteral("SIM"), QStringLiteral("V"), QStringLiteral("VERDADEIRO") };
        static const QStringList falsos = { QStringLiteral("0"), QStringLiteral("FALSE"), QStringLiteral("F"),
            QStringLiteral("N"), QStringLiteral("NÃO"), QStringLiteral("NAO"), QStringLiteral("FALSO") };
        if (verdadeiros.contains(t))
            return true;
        if (falsos.contains(t))
            return false;
        ErroConversao(v, "um valor lógico válido");
    }
    return ParaInteiro64(v) != 0;
}

// Reads n decimal digits starting at inicio, e.g. "0042" gives 42. Any non-digit returns -1, which
// the callers pass straight to QDate or QTime, where it makes the result invalid. The caller must
// keep inicio + n inside the text.
int Digitos(QStringView t, qsizetype inicio, qsizetype n)
{
    int valor = 0;
    for (qsizetype i = inicio; i < inicio + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valor = valor * 10 + (c - u'0');
    }
    return valor;
}

/// The forms databases write ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss[.f...]"), read by hand:
/// loading a result converts one per row, and the general parser is far slower.
QDateTime IsoRapido(QStringView t)
{
    // The length check comes first, because indexes 4 and 7 are read right after it.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return {};
    const QDate data(Digitos(t, 0, 4), Digitos(t, 5, 2), Digitos(t, 8, 2));
    if (!data.isValid())
        return {};
    // A text of exactly 10 characters is a date alone and becomes midnight of that date.
    if (t.size() == 10)
        return data.startOfDay();
    // The length of 19 or more protects the reads at indexes 13 and 16 and the digit reads up to
    // index 18.
    if (t.size() < 19 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':')
        return {};
    int ms = 0;
    if (t.size() > 19) {
        if (t[19] != u'.')
            return {};
        // Takes up to nine fraction digits and checks that all of them are digits. Only the first
        // three make the milliseconds, scaled by length: ".5" gives 500, ".25" gives 250, and
        // ".123456" gives 123, cut off rather than rounded.
        const QStringView fracao = t.mid(20);
        if (fracao.isEmpty() || fracao.size() > 9)
            return {};
        const int digitos = Digitos(fracao, 0, qMin<qsizetype>(3, fracao.size()));
        if (digitos < 0 || Digitos(fracao, 0, fracao.size()) < 0)
            return {};
        ms = digitos * (fracao.size() == 1 ? 100 : fracao.size() == 2 ? 10 : 1);
    }
    const QTime hora(Digitos(t, 11, 2), Digitos(t, 14, 2), Digitos(t, 17, 2), ms);
    if (!hora.isValid())
        return {};
    return QDateTime(data, hora);
}

// Tries the fast ISO reader first, then each explicit format in order (ISO forms, then Brazilian
// d/M/yyyy forms), and finally Qt's ISO parser. An invalid result means no form matched.
QDateTime TextoParaDataHora(const QString& texto)
{
    const QString t = texto.trimmed();
    if (const QDateTime rapido = IsoRapido(t); rapido.isValid())
        return rapido;
    static const char* const formatos[] = { "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "d/M/yyyy H:mm:ss",
        "d/M/yyyy H:mm", "d/M/yyyy" };
    for (const char* formato : formatos) {
        const QDateTime dh = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (dh.isValid())
            return dh;
    }
    // Fractions of other lengths (PostgreSQL and SQLite may write 1 to 6 digits).
    QDateTime dh = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dh.isValid()) {
        // Every space becomes 'T', so "yyyy-MM-dd HH:mm:ss.ffff" is read as ISO.
        QString iso = t;
        iso.replace(QLatin1Char(' '), QLatin1Char('T'));
        dh = QDateTime::fromString(iso, Qt::ISODateWithMs);
    }
    return dh;
}

// Builds edit text: the value is rounded to casas places, the SQL text is cut to casas decimals
// and the point becomes a comma, with no thousands separators. For the text "-1234.5600", casas 2
// cuts at ponto+3 to give "-1234,56", and casas 0 gives "-1234".
QString TextoEdicaoMoney(const Money& valor, int casas)
{
    QString t = valor.Arredondado(casas).ParaTextoSql(); // "-1234.5600"
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        t.truncate(casas > 0 ? ponto + 1 + casas : ponto);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return t;
}

} // namespace

// Boolean texts start as "Sim" and "Não". Float fields get 2 decimals, while other types keep the
// header's default of 4.
TField::TField(TDataSet* dataSet, QString nome, TFieldType tipo, int tamanho, TFieldKind tipoCampo)
    : m_dataSet(dataSet), m_nome(std::move(nome)), m_tipo(tipo), m_tamanho(tamanho), m_tipoCampo(tipoCampo),
      m_textoVerdadeiro(QStringLiteral("Sim")), m_textoFalso(QStringLiteral("Não"))
{
    if (tipo == TFieldType::ftFloat)
        m_decimais = 2;
}

void TField::SetDecimais(int decimais)
{
    // Clamped to the range 0..Money::Casas, so -1 is stored as 0.
    m_decimais = qBound(0, decimais, Money::Casas);
}

void TField::SetDisplayLabel(const QString& rotulo)
{
    m_rotulo = rotulo;
    m_dataSet->NotificarLeiaute();
}

void TField::SetDisplayFormat(const QString& formato)
{
    m_formato = formato;
    m_dataSet->NotificarLeiaute();
}

void TField::SetDisplayValues(const QString& valores)
{
    // Splits at the first ';': "a;b;c" gives "a" for true and "b;c" for false. Without a ';' the
    // whole text is the true text and false shows as empty.
    const qsizetype sep = valores.indexOf(QLatin1Char(';'));
    m_textoVerdadeiro = sep < 0 ? valores : valores.left(sep);
    m_textoFalso = sep < 0 ? QString() : valores.mid(sep + 1);
    m_dataSet->NotificarLeiaute();
}

// An explicit width above zero wins. A string's width is its size clamped to 4..60, so size 100
// gives 60 and size 2 gives 4.
int TField::DisplayWidth() const
{
    if (m_largura > 0)
        return m_largura;
    switch (m_tipo) {
    case TFieldType::ftString:
        return qBound(4, m_tamanho, 60);
    case TFieldType::ftMemo:
        return 40;
    case TFieldType::ftDate:
        return 10;
    case TFieldType::ftDateTime:
        return 19;
    case TFieldType::ftTime:
        return 8;
    case TFieldType::ftBoolean:
        return 5;
    default:
        return 12;
    }
}

void TField::SetDisplayWidth(int largura)
{
    m_largura = largura;
    m_dataSet->NotificarLeiaute();
}

void TField::SetVisible(bool visivel)
{
    m_visivel = visivel;
    m_dataSet->NotificarLeiaute();
}

Qt::Alignment TField::Alignment() const
{
    switch (m_tipo) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TFieldType::ftBoolean:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void TField::DefinirLookup(TDataSet* lookupDataSet, const QString& keyFields, const QString& lookupKeyFields,
    const QString& lookupResultField)
{
    m_lookupDataSet = lookupDataSet;
    m_keyFields = keyFields;
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResultField = lookupResultField;
}

// Reads from the dataset at m_indice. The field stores no value of its own.
QVariant TField::Value() const
{
    return m_dataSet->ValorCampo(m_indice);
}

// Hands the raw value to the dataset, which does the conversion and storing. No conversion happens
// here.
void TField::SetValue(const QVariant& valor)
{
    m_dataSet->DefinirValorCampo(this, valor);
}

QVariant TField::OldValue() const
{
    return m_dataSet->ValorAntigo(m_indice);
}

bool TField::IsNull() const
{
    return EhNulo(Value());
}

QString TField::AsString() const
{
    return FormatarValor(Value(), false);
}

// Null reads as 0. The range check makes a 64-bit value such as 3000000000 raise instead of being
// cut to int.
int TField::AsInteger() const
{
    const QVariant v = Value();
    if (EhNulo(v))
        return 0;
    const qint64 n = ParaInteiro64(v);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        ErroConversao(v, "um valor inteiro válido");
    return static_cast<int>(n);
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    return EhNulo(v) ? 0 : ParaInteiro64(v);
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    return EhNulo(v) ? 0.0 : ParaDouble(v);
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    return EhNulo(v) ? false : ParaBooleano(v);
}

Money TField::AsMoney() const
{
    const QVariant v = Value();
    return EhNulo(v) ? Money() : Money::DeVariant(v);
}

// Runs through Converter, so text and dates become date-times first. A time alone is placed on
// 1899-12-30, the same base date FormatarValor uses for time formats.
QDateTime TField::AsDateTime() const
{
    const QVariant v = Converter(Value());
    if (EhNulo(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

QDate TField::AsDate() const
{
    return AsDateTime().date();
}

// Any value that is not a byte array is returned as the UTF-8 of its text.
QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    if (EhNulo(v))
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QString TField::DisplayText() const
{
    // OnGetText replaces all formatting. Its bool argument tells the handler that the text is for
    // display (true) or for editing (false).
    if (OnGetText)
        return OnGetText(*this, true);
    return FormatarValor(Value(), true);
}

QString TField::Text() const
{
    if (OnGetText)
        return OnGetText(*this, false);
    return FormatarValor(Value(), false);
}

// OnSetText replaces all parsing. Text fields store the untrimmed text and turn only a truly empty
// text into null, so a text of spaces is kept. Every other type is trimmed, and a blank result
// becomes null.
void TField::SetText(const QString& texto)
{
    if (OnSetText) {
        OnSetText(*this, texto);
        return;
    }
    const QString t = texto.trimmed();
    switch (m_tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        // Typing nothing into a text box leaves the column null, as the classic fields do.
        SetValue(texto.isEmpty() ? QVariant() : QVariant(texto));
        return;
    case TFieldType::ftBlob:
        SetValue(texto.isEmpty() ? QVariant() : QVariant(texto.toUtf8()));
        return;
    default:
        break;
    }
    if (t.isEmpty()) {
        SetValue(QVariant());
        return;
    }
    switch (m_tipo) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            ErroConversao(texto, "um valor inteiro válido");
        SetValue(n);
        return;
    }
    case TFieldType::ftBCD: {
        // Money comes from the Brazilian text parser, while a float goes through SemMilhares, so
        // "1.234,5" gives 1234.5.
        const auto m = Money::DeTextoBrasileiro(t);
        if (!m)
            ErroConversao(texto, "um valor numérico válido");
        SetValue(m->ParaVariant());
        return;
    }
    case TFieldType::ftFloat: {
        bool ok = false;
        const double d = SemMilhares(t).toDouble(&ok);
        if (!ok)
            ErroConversao(texto, "um valor numérico válido");
        SetValue(d);
        return;
    }
    case TFieldType::ftBoolean: {
        // The field's own display texts are tried first without regard to case, then the general
        // lists. "Sim", "sim", "1" and "T" all give true. An empty false text never matches,
        // because t is not empty here.
        if (t.compare(m_textoVerdadeiro, Qt::CaseInsensitive) == 0)
            SetValue(true);
        else if (t.compare(m_textoFalso, Qt::CaseInsensitive) == 0)
            SetValue(false);
        else
            SetValue(ParaBooleano(t));
        return;
    }
    case TFieldType::ftDate: {
        // The Brazilian day/month/year form is tried first, then ISO.
        QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            ErroConversao(texto, "uma data válida");
        SetValue(d);
        return;
    }
    case TFieldType::ftDateTime: {
        const QDateTime dh = TextoParaDataHora(t);
        if (!dh.isValid())
            ErroConversao(texto, "uma data e hora válida");
        SetValue(dh);
        return;
    }
    case TFieldType::ftTime: {
        // Seconds are optional: "8:05" works as well as "8:05:30".
        QTime h = QTime::fromString(t, QStringLiteral("H:mm:ss"));
        if (!h.isValid())
            h = QTime::fromString(t, QStringLiteral("H:mm"));
        if (!h.isValid())
            ErroConversao(texto, "uma hora válida");
        SetValue(h);
        return;
    }
    default:
        SetValue(texto);
        return;
    }
}

// In each case a value that already has the storage type is returned as it is. Any other value is
// converted or raises EConvertError.
QVariant TField::Converter(const QVariant& valor) const
{
    if (EhNulo(valor))
        return {};
    const int id = valor.typeId();
    switch (m_tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown:
        if (id == QMetaType::QString)
            return valor;
        // Money becomes its SQL text, with a decimal point.
        if (valor.metaType() == QMetaType::fromType<Money>())
            return valor.value<Money>().ParaTextoSql();
        if (id == QMetaType::QByteArray)
            return QString::fromUtf8(valor.toByteArray());
        return valor.toString();
    case TFieldType::ftInteger: {
        if (id == QMetaType::Int)
            return valor;
        const qint64 n = ParaInteiro64(valor);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            ErroConversao(valor, "um valor inteiro válido");
        return static_cast<int>(n);
    }
    case TFieldType::ftLargeint:
        if (id == QMetaType::LongLong)
            return valor;
        return QVariant::fromValue<qlonglong>(ParaInteiro64(valor));
    case TFieldType::ftBoolean:
        if (id == QMetaType::Bool)
            return valor;
        return ParaBooleano(valor);
    case TFieldType::ftFloat:
        if (id == QMetaType::Double)
            return valor;
        return ParaDouble(valor);
    case TFieldType::ftBCD:
        if (valor.metaType() == QMetaType::fromType<Money>())
            return valor;
        if (id == QMetaType::QString) {
            // Database text first ("12.50"), then what a user would type ("12,50").
            const QString t = valor.toString();
            auto m = Money::DeTextoSql(t);
            if (!m)
                m = Money::DeTextoBrasileiro(t);
            if (!m)
                ErroConversao(valor, "um valor numérico válido");
            return m->ParaVariant();
        }
        // Any type that is neither Money nor text goes through Money::DeVariant.
        return Money::DeVariant(valor).ParaVariant();
    case TFieldType::ftDate:
        if (id == QMetaType::QDate)
            return valor;
        if (id == QMetaType::QDateTime)
            return valor.toDateTime().date();
        if (id == QMetaType::QString) {
            // "yyyy-MM-dd" as the databases write it, without building a date-time.
            const QString t = valor.toString();
            // The fast path builds a date straight from digits. Other text, or a fast-path date
            // that is invalid, falls through to TextoParaDataHora, which keeps only the date part.
            if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
                const QDate d(Digitos(t, 0, 4), Digitos(t, 5, 2), Digitos(t, 8, 2));
                if (d.isValid())
                    return d;
            }
        }
        {
            const QDateTime dh = TextoParaDataHora(valor.toString());
            if (!dh.isValid())
                ErroConversao(valor, "uma data válida");
            return dh.date();
        }
    case TFieldType::ftDateTime:
        if (id == QMetaType::QDateTime)
            return valor;
        // A date alone becomes midnight of that date.
        if (id == QMetaType::QDate)
            return valor.toDate().startOfDay();
        {
            const QDateTime dh = TextoParaDataHora(valor.toString());
            if (!dh.isValid())
                ErroConversao(valor, "uma data e hora válida");
            return dh;
        }
    case TFieldType::ftTime:
        if (id == QMetaType::QTime)
            return valor;
        if (id == QMetaType::QDateTime)
            return valor.toDateTime().time();
        {
            const QString t = valor.toString().trimmed();
            // The ISO form with milliseconds accepts "13:45:10.250". "H:mm" is the fallback.
            QTime h = QTime::fromString(t, Qt::ISODateWithMs);
            if (!h.isValid())
                h = QTime::fromString(t, QStringLiteral("H:mm"));
            if (!h.isValid())
                ErroConversao(valor, "uma hora válida");
            return h;
        }
    case TFieldType::ftBlob:
        if (id == QMetaType::QByteArray)
            return valor;
        return valor.toString().toUtf8();
    }
    // Reached only for a type value outside the enum's cases, and the value is returned unchanged.
    return valor;
}

QString TField::FormatarValor(const QVariant& bruto, bool exibicao) const
{
    if (EhNulo(bruto))
        return {};
    const QVariant valor = Converter(bruto);
    // The display format is used only when displaying and only when a format is set. Edit text
    // never uses it.
    const bool comFormato = exibicao && !m_formato.isEmpty();
    switch (m_tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown:
        return valor.toString();
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        if (comFormato)
            return FormatarNumero(m_formato, Money::DeInteiro(valor.toLongLong()));
        return QString::number(valor.toLongLong());
    case TFieldType::ftFloat:
        if (comFormato)
            return FormatarNumero(m_formato, valor.toDouble());
        // Uses up to 15 significant digits with a decimal comma: 1234.5 gives "1234,5", and 1e20
        // gives "1e+20".
        return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case TFieldType::ftBCD: {
        const Money m = valor.value<Money>();
        if (comFormato)
            return FormatarNumero(m_formato, m);
        // Display text comes from Money::Formatar with m_decimais. Edit text comes from
        // TextoEdicaoMoney, with a comma and no thousands separators.
        return exibicao ? m.Formatar(m_decimais) : TextoEdicaoMoney(m, m_decimais);
    }
    case TFieldType::ftBoolean:
        return valor.toBool() ? m_textoVerdadeiro : m_textoFalso;
    case TFieldType::ftDate:
        if (comFormato)
            return FormatarDataHora(m_formato, valor.toDate().startOfDay());
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TFieldType::ftDateTime: {
        const QDateTime dh = valor.toDateTime();
        if (comFormato)
            return FormatarDataHora(m_formato, dh);
        // A date-time at exactly midnight shows only its date.
        if (dh.time() == QTime(0, 0))
            return dh.toString(QStringLiteral("dd/MM/yyyy"));
        return dh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case TFieldType::ftTime:
        if (comFormato)
            return FormatarDataHora(m_formato, QDateTime(QDate(1899, 12, 30), valor.toTime()));
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::ftBlob:
        // A blob shows a placeholder in display and an empty text when editing.
        return exibicao ? QStringLiteral("(BLOB)") : QString();
    }
    return valor.toString();
}

// Small integer types map to ftInteger. UInt maps to ftLargeint because its maximum, 4294967295,
// is above int's 2147483647. Money maps to ftBCD, and any other type becomes ftString.
TFieldType TipoCampoDeMetaType(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TFieldType::ftInteger;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TFieldType::ftLargeint;
    case QMetaType::Bool:
        return TFieldType::ftBoolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::ftFloat;
    case QMetaType::QDate:
        return TFieldType::ftDate;
    case QMetaType::QTime:
        return TFieldType::ftTime;
    case QMetaType::QDateTime:
        return TFieldType::ftDateTime;
    case QMetaType::QByteArray:
        return TFieldType::ftBlob;
    default:
        if (tipo == QMetaType::fromType<Money>())
            return TFieldType::ftBCD;
        return TFieldType::ftString;
    }
}
