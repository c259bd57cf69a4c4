#pragma once

#include <QString>

/// A dataset that runs an SQL statement. The SQL builder (TSQL) and the report
/// engine's queries rewrite statements through this interface only.
class ISQLDataSet
{
public:
    virtual ~ISQLDataSet() = default;
    virtual QString SQLText() const = 0;
    /// Sets the statement; the dataset must be closed (see FecharSQL).
    virtual void DefinirSQLText(const QString& sql) = 0;
    /// Closes the dataset so its statement can change.
    virtual void FecharSQL() = 0;
};
