#pragma once

#include <QList>
#include <QString>

enum class TEnumOperadorLogico { OL_AND, OL_OR };

/// A list of named filters joined by AND/OR (WHERE, HAVING). Filter names are compared
/// without letter case; each filter is rendered with its name in a comment so the built
/// statement shows where every condition came from.
class TSQL_Hard
{
public:
    virtual ~TSQL_Hard() = default;

    /// Replaces value and operator of an existing filter (keeping its place) or appends one.
    /// A name holding "/*" or "*/" raises EKelvora: it is written inside a comment.
    void Add(const QString& NomeFiltro, const QString& ValorFiltro,
        TEnumOperadorLogico OperadorLogico = TEnumOperadorLogico::OL_AND);
    void Remove(const QString& NomeFiltro);
    void Clear();
    int Count() const { return int(m_filtros.size()); }

    /// Empty without filters. With MostrarClausulaSQL the first filter opens the clause
    /// ("WHERE\t(" ...); without it every filter, the first included, continues an existing
    /// clause with its operator.
    virtual QString GetSQLText(bool MostrarClausulaSQL = true) const;
    /// Readable listing of the filters.
    QString Text() const;

    static QString OperadorParaTexto(TEnumOperadorLogico OperadorLogico);

protected:
    /// The clause opener up to and including the "(" of the first filter.
    virtual QString AberturaClausula() const = 0;

private:
    struct Filtro
    {
        QString Nome;
        QString Valor;
        TEnumOperadorLogico Operador;
    };
    int IndiceDe(const QString& NomeFiltro) const;

    QList<Filtro> m_filtros;
};

class TSQL_Where : public TSQL_Hard
{
protected:
    QString AberturaClausula() const override;
};

class TSQL_Having : public TSQL_Hard
{
protected:
    QString AberturaClausula() const override;
};
