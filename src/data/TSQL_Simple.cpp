/*
 * Holds one clause as a single text. Subclasses only choose the keyword that ComClausula puts
 * before it.
 */
#include "TSQL_Simple.h"

void TSQL_Simple::AddStr(const QString& StrToAdd)
{
    // No separator is added; the caller supplies commas and spaces.
    m_text.append(StrToAdd);
}

void TSQL_Simple::RemoveStr(const QString& StrToRemove)
{
    // An empty pattern would match between every character.
    if (!StrToRemove.isEmpty())
        m_text.remove(StrToRemove, Qt::CaseInsensitive);
}

void TSQL_Simple::Clear()
{
    m_text.clear();
}

// The base class ignores the flag.
QString TSQL_Simple::GetSQLText(bool) const
{
    return m_text;
}

QString TSQL_Simple::ComClausula(const QString& clausula, bool MostrarClausulaSQL) const
{
    // Empty text never gets its keyword, so an empty ORDER BY marker becomes nothing rather than a
    // bare "ORDER\tBY ".
    return MostrarClausulaSQL && !m_text.isEmpty() ? clausula + m_text : m_text;
}

QString TSQL_Select::GetSQLText(bool MostrarClausulaSQL) const
{
    return ComClausula(QStringLiteral("SELECT\t"), MostrarClausulaSQL);
}

QString TSQL_OrderBy::GetSQLText(bool MostrarClausulaSQL) const
{
    return ComClausula(QStringLiteral("ORDER\tBY "), MostrarClausulaSQL);
}

QString TSQL_GroupBy::GetSQLText(bool MostrarClausulaSQL) const
{
    return ComClausula(QStringLiteral("GROUP\tBY "), MostrarClausulaSQL);
}
