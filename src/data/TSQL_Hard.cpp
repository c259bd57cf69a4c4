/*
 * Keeps named filter conditions in the order first added and renders them as a chain of
 * parenthesized conditions, each followed by its name in a comment and CRLF. Add and Remove find a
 * filter by name ignoring letter case, so adding again updates in place. The Where and Having
 * subclasses supply only the text that opens the clause.
 */
#include "TSQL_Hard.h"

#include "util/Excecoes.h"

namespace {
const QString FimLinha = QStringLiteral("\r\n");
}

void TSQL_Hard::Add(const QString& NomeFiltro, const QString& ValorFiltro, TEnumOperadorLogico OperadorLogico)
{
    // The name is written inside a comment: one that could end the comment (or open another,
    // which the server nests) would put the rest of it into the statement.
    if (NomeFiltro.contains(QStringLiteral("*/")) || NomeFiltro.contains(QStringLiteral("/*")))
        throw EKelvora(QStringLiteral("Nome de filtro inválido: \"%1\". O nome de um filtro não pode conter "
                                      "\"/*\" nem \"*/\".")
                           .arg(NomeFiltro));
    const int i = IndiceDe(NomeFiltro);
    if (i < 0) {
        m_filtros.append(Filtro { NomeFiltro, ValorFiltro, OperadorLogico });
    } else {
        // The name keeps the spelling of the first Add.
        m_filtros[i].Valor = ValorFiltro;
        m_filtros[i].Operador = OperadorLogico;
    }
}

void TSQL_Hard::Remove(const QString& NomeFiltro)
{
    const int i = IndiceDe(NomeFiltro);
    if (i >= 0)
        m_filtros.removeAt(i);
}

void TSQL_Hard::Clear()
{
    m_filtros.clear();
}

int TSQL_Hard::IndiceDe(const QString& NomeFiltro) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_filtros.at(i).Nome.compare(NomeFiltro, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TSQL_Hard::OperadorParaTexto(TEnumOperadorLogico OperadorLogico)
{
    // Any value other than OL_OR gives "AND".
    return OperadorLogico == TEnumOperadorLogico::OL_OR ? QStringLiteral("OR") : QStringLiteral("AND");
}

QString TSQL_Hard::GetSQLText(bool MostrarClausulaSQL) const
{
    QString sql;
    for (int i = 0; i < Count(); ++i) {
        const Filtro& f = m_filtros.at(i);
        // Each filter closes its own parenthesis before the name comment.
        const QString comentario = QStringLiteral(") /*") + f.Nome + QStringLiteral("*/") + FimLinha;
        if (i == 0 && MostrarClausulaSQL)
            sql += AberturaClausula() + f.Valor + comentario;
        else
            sql += u'\t' + OperadorParaTexto(f.Operador) + QStringLiteral(" (") + f.Valor + comentario;
    }
    return sql;
}

QString TSQL_Hard::Text() const
{
    // The header is written even with no filters.
    QString texto = QStringLiteral("Lista de parâmetros: ") + FimLinha;
    for (const Filtro& f : m_filtros) {
        texto += QStringLiteral(" - NomeFiltro: ") + f.Nome + QStringLiteral("   ValorFiltro: ") + f.Valor
            + QStringLiteral("   Operador: ") + OperadorParaTexto(f.Operador) + FimLinha;
    }
    return texto;
}

QString TSQL_Where::AberturaClausula() const
{
    return QStringLiteral("WHERE\t(");
}

QString TSQL_Having::AberturaClausula() const
{
    return QStringLiteral("HAVING\t(");
}
