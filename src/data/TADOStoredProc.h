#pragma once

#include "data/TDataSet.h"
#include "data/TParameter.h"

class T_DmModeloConexao;

/// A stored procedure of the server contract, with "@"-named in, out and in-out
/// parameters. ExecProc runs it under the connection's nesting rule; Open runs it and
/// shows the rows it returns.
class TADOStoredProc : public TDataSet
{
    Q_OBJECT

public:
    explicit TADOStoredProc(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    T_DmModeloConexao* Connection() const;
    void SetConnection(T_DmModeloConexao* conexao) { m_conexao = conexao; }
    const QString& ProcedureName() const { return m_nome; }
    void SetProcedureName(const QString& nome);
    TParameters& Parameters() { return m_parametros; }
    /// Rebuilds the parameter list from the procedure's declaration (values are cleared).
    void Refresh();
    void ExecProc();
    /// Runs on the connection as it is (the connection's nesting rule calls this).
    void ExecutarSemTransacao(T_DmModeloConexao& conexao);

protected:
    void InternalOpen() override;

private:
    T_DmModeloConexao* m_conexao;
    QString m_nome;
    TParameters m_parametros;
    bool m_abrindo = false;
};
