/*
 * Implements an ordered list of name/value items with lookups by name or value, checked indexing,
 * and conversions of the values to display text, CSV and SQL-list text. Add and IndexOf work
 * together: unless PermitirRepeticao is set, adding a name already present, matched under the
 * CaseSensitive rule, overwrites that item's value. ValorParaTexto gives the display form of each
 * value type. ValorParaListaSQL gives the SQL literal used by getCSV and getNomeValorConcatenado,
 * and rejects nulls and types other than numbers and text.
 */
#include "TLista.h"

#include "ComparacaoValores.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

void TLista::Clear()
{
    m_itens.clear();
}

void TLista::Add(const QString& Nome, const QVariant& Valor)
{
    // When names ignore case, Add("a", 1) followed by Add("A", 2) leaves one item "a" holding 2.
    const int indice = PermitirRepeticao ? -1 : IndexOf(Nome);
    if (indice < 0)
        m_itens.append(TListaItem { Nome, Valor });
    else
        m_itens[indice].Valor = Valor;
}

void TLista::AddValue(const QVariant& Valor)
{
    // Repeats stay allowed from here on, so every later Add appends even when the name already
    // exists.
    PermitirRepeticao = true;
    m_itens.append(TListaItem { QString(), Valor });
}

// Parses "name:value,name:value": ":" ends a name and "," ends a value, and a doubled separator
// stands for itself. So "a::b:1,,2" gives name "a:b" with value "1,2". Only the active separator
// is special, so a "," inside a name or a ":" inside a value is kept as it is.
void TLista::AddNomeValorCSV(const QString& Expressao)
{
    QString nome;
    QString valor;
    bool lendoValor = false;
    const qsizetype n = Expressao.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Expressao.at(i);
        const QChar fim = lendoValor ? QChar(u',') : QChar(u':');
        QString& destino = lendoValor ? valor : nome;
        if (c != fim) {
            destino.append(c);
        } else if (i + 1 < n && Expressao.at(i + 1) == fim) {
            destino.append(c);
            ++i;
        } else if (lendoValor) {
            Add(nome, valor);
            nome.clear();
            valor.clear();
            lendoValor = false;
        } else {
            lendoValor = true;
        }
    }
    // The last pair has no "," after it; a trailing name without ":" gets an empty value.
    if (lendoValor || !nome.isEmpty())
        Add(nome, valor);
}

int TLista::IndexOf(const QString& Nome) const
{
    return IndexOf(Nome, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TLista::IndexOf(const QString& Nome, Qt::CaseSensitivity Sensibilidade) const
{
    for (int i = 0; i < Count(); ++i) {
        if (QString::compare(m_itens.at(i).Nome, Nome, Sensibilidade) == 0)
            return i;
    }
    return -1;
}

int TLista::IndexOfValue(const QVariant& Valor) const
{
    // When names ignore case, the probe's text is computed once, and an item matches either
    // through ValoresIguais or by equal display text ignoring case, so "abc" finds an item holding
    // "ABC".
    const QString texto = CaseSensitive ? QString() : ValorParaTexto(Valor);
    for (int i = 0; i < Count(); ++i) {
        const QVariant& v = m_itens.at(i).Valor;
        if (ValoresIguais(v, Valor))
            return i;
        if (!CaseSensitive && QString::compare(ValorParaTexto(v), texto, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TLista::ValueOf(const QString& Nome) const
{
    const int i = IndexOf(Nome);
    return i < 0 ? QVariant() : m_itens.at(i).Valor;
}

// Throws ERangeError unless 0 <= Index < Count(); an empty list rejects every index.
void TLista::VerificarIndice(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ERangeError(QStringLiteral("Índice %1 fora dos limites da lista.").arg(Index));
}

QVariant TLista::Value(int Index) const
{
    return Item(Index).Valor;
}

void TLista::SetValue(int Index, const QVariant& Valor)
{
    VerificarIndice(Index);
    m_itens[Index].Valor = Valor;
}

QString TLista::getNome(int Index) const
{
    return Item(Index).Nome;
}

const TListaItem& TLista::Item(int Index) const
{
    VerificarIndice(Index);
    return m_itens.at(Index);
}

QString TLista::getCSV() const
{
    QStringList valores;
    for (const TListaItem& item : m_itens)
        valores.append(ValorParaListaSQL(item.Valor));
    return valores.join(u',');
}

// Each part is preceded by a space; the last part gets ".", the one before it gets " e", and the
// rest get ",". So {a, b, c} gives " a, b e c.", and an empty list gives an empty string.
QString TLista::Sentenca(const QStringList& partes)
{
    QString r;
    const qsizetype n = partes.size();
    for (qsizetype i = 0; i < n; ++i) {
        r.append(u' ').append(partes.at(i));
        if (i == n - 1)
            r.append(u'.');
        else if (i == n - 2)
            r.append(QStringLiteral(" e"));
        else
            r.append(u',');
    }
    return r;
}

QString TLista::getNomeConcatenado() const
{
    QStringList nomes;
    for (const TListaItem& item : m_itens)
        nomes.append(item.Nome);
    return Sentenca(nomes);
}

QString TLista::getValorConcatenado() const
{
    QStringList valores;
    for (const TListaItem& item : m_itens)
        valores.append(ValorParaTexto(item.Valor));
    return Sentenca(valores);
}

QString TLista::getNomeValorCSV() const
{
    QStringList pares;
    for (const TListaItem& item : m_itens) {
        // Mirrors AddNomeValorCSV by doubling ":" in names and "," in values, so parsing the
        // result splits at the same places. The values come back as text.
        pares.append(QString(item.Nome).replace(u':', QStringLiteral("::")) + u':'
            + ValorParaTexto(item.Valor).replace(u',', QStringLiteral(",,")));
    }
    return pares.join(u',');
}

QString TLista::getNomeValorConcatenado() const
{
    if (m_itens.isEmpty())
        throw EKelvora(QStringLiteral("Lista vazia."));
    QStringList valores;
    for (const TListaItem& item : m_itens)
        valores.append(u' ' + ValorParaListaSQL(item.Valor));
    // Values 1 and 2 named A and B give "( 1, 2 ) ### A e B."; a null value makes
    // ValorParaListaSQL throw.
    return u'(' + valores.join(u',') + QStringLiteral(" ) ###") + getNomeConcatenado();
}

QString TLista::ValorParaTexto(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return QString();
    const QMetaType tipo = Valor.metaType();
    if (tipo == QMetaType::fromType<Money>()) {
        // Database text without the padding zeros: "12.5", "3".
        QString texto = Valor.value<Money>().ParaTextoSql();
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
        return texto;
    }
    switch (tipo.id()) {
    case QMetaType::Bool:
        return Valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // 'f' with FloatingPointShortest prints the fewest digits that read back to the same
        // double, with no exponent: 0.1 gives "0.1".
        return QString::number(Valor.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return Valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return Valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = Valor.toDateTime();
        // A date-time at exactly midnight is shown as a date only.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return Valor.toString();
    }
}

QString TLista::ValorParaListaSQL(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        throw EKelvora(QStringLiteral("Um valor vazio não pode fazer parte de uma lista de seleção."));
    const QMetaType tipo = Valor.metaType();
    if (tipo == QMetaType::fromType<Money>())
        return ValorParaTexto(Valor);
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Valor.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinite or NaN doubles fall through to the throw below.
        if (std::isfinite(Valor.toDouble()))
            return ValorParaTexto(Valor);
        break;
    case QMetaType::QString: {
        // Text that looks like a plain decimal number is emitted bare and any other text goes
        // through QuotedStr: "12.5" and "-3" stay unquoted, while "012" and "1e5" are quoted.
        static const QRegularExpression numero(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
        const QString texto = Valor.toString();
        return numero.match(texto).hasMatch() ? texto : QuotedStr(texto);
    }
    default:
        break;
    }
    throw EKelvora(QStringLiteral("O valor \"%1\" não pode fazer parte de uma lista de seleção: só números e "
                                  "textos podem.")
                       .arg(ValorParaTexto(Valor)));
}
