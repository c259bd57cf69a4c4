#pragma once

#include "data/ISQLDataSet.h"
#include "data/TDataSet.h"
#include "data/TParameter.h"

class T_DmModeloConexao;

/// A dataset that reads its rows with a T-SQL statement with ":Name" parameters. The rows
/// live in memory; edits are never written back by the dataset itself.
///
/// Master/detail: with MasterFields set, rows are matched in memory (TDataSet); without
/// them, parameters named like fields of the master row take those values and the
/// statement runs again whenever the master row changes.
class TADODataSet : public TDataSet, public ISQLDataSet
{
    Q_OBJECT

public:
    explicit TADODataSet(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    T_DmModeloConexao* Connection() const;
    void SetConnection(T_DmModeloConexao* conexao) { m_conexao = conexao; }
    const QString& CommandText() const { return m_texto; }
    /// Also rebuilds the parameter list from the statement's placeholders (keeping values).
    void SetCommandText(const QString& texto);
    TParameters& Parameters() { return m_parametros; }
    const TParameters& Parameters() const { return m_parametros; }
    /// Runs the statement again and replaces the rows (the dataset stays open).
    void Requery();

    QString SQLText() const override { return m_texto; }
    void DefinirSQLText(const QString& sql) override { SetCommandText(sql); }
    void FecharSQL() override { Close(); }

protected:
    void InternalOpen() override;
    void MasterChanged() override;
    void CopiarValoresMestre() override;

private:
    /// Parameters that follow the master row; false when the master has no row.
    bool PreencherParametrosMestre();

    T_DmModeloConexao* m_conexao;
    QString m_texto;
    TParameters m_parametros;
};
