#pragma once

#include <QString>

/// A clause kept as plain text (select list, order, grouping).
class TSQL_Simple
{
public:
    virtual ~TSQL_Simple() = default;

    /// Appends the text as is.
    void AddStr(const QString& StrToAdd);
    /// Removes every occurrence, ignoring letter case.
    void RemoveStr(const QString& StrToRemove);
    void Clear();
    /// The clause with its keyword when MostrarClausulaSQL is set and the text is not
    /// empty; otherwise the text alone.
    virtual QString GetSQLText(bool MostrarClausulaSQL = true) const;

    const QString& Text() const { return m_text; }
    void SetText(const QString& Text) { m_text = Text; }

protected:
    QString ComClausula(const QString& clausula, bool MostrarClausulaSQL) const;

private:
    QString m_text;
};

class TSQL_Select : public TSQL_Simple
{
public:
    QString GetSQLText(bool MostrarClausulaSQL = true) const override;
};

class TSQL_OrderBy : public TSQL_Simple
{
public:
    QString GetSQLText(bool MostrarClausulaSQL = true) const override;
};

class TSQL_GroupBy : public TSQL_Simple
{
public:
    QString GetSQLText(bool MostrarClausulaSQL = true) const override;
};
