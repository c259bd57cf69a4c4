#pragma once

#include "data/TParameter.h"

#include <QObject>
#include <QString>

class T_DmModeloConexao;

/// A statement that writes (insert, update, delete, DDL) with ":Name" parameters.
class TADOCommand : public QObject
{
    Q_OBJECT

public:
    explicit TADOCommand(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    T_DmModeloConexao* Connection() const;
    void SetConnection(T_DmModeloConexao* conexao) { m_conexao = conexao; }
    const QString& CommandText() const { return m_texto; }
    /// Also rebuilds the parameter list from the statement's placeholders.
    void SetCommandText(const QString& texto);
    /// Changes the text without touching the parameter list (for rewrites that add or
    /// remove no parameter).
    void DefinirTextoMantendoParametros(const QString& texto) { m_texto = texto; }
    TParameters& Parameters() { return m_parametros; }
    const TParameters& Parameters() const { return m_parametros; }
    /// Runs under the connection's nesting rule.
    void Execute();
    /// Runs on the connection as it is (the connection's nesting rule calls this).
    void ExecutarSemTransacao(T_DmModeloConexao& conexao);
    int RowsAffected() const { return m_linhasAfetadas; }

private:
    T_DmModeloConexao* m_conexao;
    QString m_texto;
    TParameters m_parametros;
    int m_linhasAfetadas = 0;
};
