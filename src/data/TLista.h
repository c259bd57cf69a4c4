#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TListaItem
{
public:
    QString Nome;
    QVariant Valor;
};

/// Ordered list of named values: parameter lists of searches and reports, per-dataset
/// statements. Values are rendered as text by ValorParaTexto wherever a text form is asked for.
class TLista
{
public:
    /// Add with an existing name replaces its value (keeping the position) unless this is set.
    bool PermitirRepeticao = false;
    /// When false, names (and values, as text) also match ignoring letter case.
    bool CaseSensitive = true;

    bool getPermitirRepeticao() const { return PermitirRepeticao; }
    void setPermitirRepeticao(bool valor) { PermitirRepeticao = valor; }
    bool getCaseSensitive() const { return CaseSensitive; }
    void setCaseSensitive(bool valor) { CaseSensitive = valor; }

    void Clear();
    void Add(const QString& Nome, const QVariant& Valor);
    /// Appends an unnamed value; turns PermitirRepeticao on for good.
    void AddValue(const QVariant& Valor);
    /// Adds (with Add, values as text) the pairs of a text written by getNomeValorCSV.
    void AddNomeValorCSV(const QString& Expressao);

    int Count() const { return int(m_itens.size()); }
    int IndexOf(const QString& Nome) const;
    /// The first name equal to Nome under the given letter-case rule, whatever CaseSensitive says.
    int IndexOf(const QString& Nome, Qt::CaseSensitivity Sensibilidade) const;
    int IndexOfValue(const QVariant& Valor) const;
    /// Value of the first item with that name; a null QVariant when there is none.
    QVariant ValueOf(const QString& Nome) const;
    /// Position from 0; out of range raises ERangeError.
    QVariant Value(int Index) const;
    /// Replaces the value at Index, keeping its name and place.
    void SetValue(int Index, const QVariant& Valor);
    QString getNome(int Index) const;
    const TListaItem& Item(int Index) const;

    /// Values joined by ",", each as ValorParaListaSQL writes it (the text goes into SQL IN
    /// lists).
    QString getCSV() const;
    /// Names as a sentence: " a, b e c.".
    QString getNomeConcatenado() const;
    /// Values as a sentence.
    QString getValorConcatenado() const;
    /// "nome:valor" pairs joined by ","; ":" in names and "," in values are doubled.
    QString getNomeValorCSV() const;
    /// "( 1, 2 ) ### a e b.": an SQL IN list before " ###" (values as ValorParaListaSQL writes
    /// them), names for display after "### ". An empty list raises EKelvora "Lista vazia.".
    QString getNomeValorConcatenado() const;

    /// Text form of a value as the list renders it: text as is; integers in decimal;
    /// double and Money with "." as decimal point and no thousands separator (the
    /// values go into SQL IN lists, where a comma would split them); dates dd/MM/yyyy,
    /// date-times dd/MM/yyyy hh:mm:ss (the time left out at midnight), times hh:mm:ss;
    /// bool "True"/"False"; null as empty text.
    static QString ValorParaTexto(const QVariant& Valor);

    /// A value as an item of an SQL IN list: a number as it is (integers, decimals, Money, and
    /// text that is a plain decimal number such as "12" or "-3.5"), any other text between
    /// quotes (QuotedStr). Anything else (null, dates, flags, NaN...) raises EKelvora: only a
    /// number may stand in SQL unquoted.
    static QString ValorParaListaSQL(const QVariant& Valor);

private:
    static QString Sentenca(const QStringList& partes);
    void VerificarIndice(int Index) const;

    QList<TListaItem> m_itens;
};
