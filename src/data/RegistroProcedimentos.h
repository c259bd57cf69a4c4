#pragma once

#include "data/TField.h"
#include "data/TParameter.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class T_DmModeloConexao;

/// What a stored procedure implementation sees: the caller's connection (inside the
/// caller's transaction) and the procedure's parameters.
class TContextoProcedimento
{
public:
    TContextoProcedimento(
        T_DmModeloConexao& conexao, TParameters& parametros, std::function<void(QSqlQuery&)> aoResultado = {})
        : m_conexao(conexao), m_parametros(parametros), m_aoResultado(std::move(aoResultado))
    {
    }
    T_DmModeloConexao& Conexao() { return m_conexao; }
    /// Value of a parameter ("@IdConta" or "IdConta"); raises when it does not exist.
    QVariant Valor(const QString& nome) const;
    /// Sets an output or in-out parameter.
    void DefinirValor(const QString& nome, const QVariant& valor);
    /// Runs T-SQL on the caller's connection; ":Name" values come from `valores`, then
    /// from the procedure's parameters. Read the query at once (see T_DmModeloConexao::Executar).
    QSqlQuery& Executar(const QString& tsql, const QVariantMap& valores = {});
    /// The rows the procedure returns: a dataset opened on the procedure loads them now,
    /// before the transaction ends; a plain execution ignores them.
    void DefinirResultado(QSqlQuery& consulta);

private:
    T_DmModeloConexao& m_conexao;
    TParameters& m_parametros;
    std::function<void(QSqlQuery&)> m_aoResultado;
};

struct TDefinicaoParametro
{
    QString Nome; ///< with "@", as the procedure declares it
    TFieldType Tipo = TFieldType::ftInteger;
    TParameterDirection Direcao = TParameterDirection::pdInput;
    int Tamanho = 0;
};

struct TDefinicaoProcedimento
{
    QString Nome;
    QList<TDefinicaoParametro> Parametros;
    std::function<void(TContextoProcedimento&)> Implementacao;
};

/// The stored procedures of the server contract, implemented in C++ by the server layer and
/// found by name (without letter case) when a procedure component runs.
namespace RegistroProcedimentos {
void Registrar(TDefinicaoProcedimento definicao);
const TDefinicaoProcedimento* Procurar(const QString& nome);
QStringList Nomes();
/// Tests: called with the procedure's name before each implementation runs; an exception it
/// raises fails the call as a failing procedure would. An empty function removes it.
void DefinirInterceptacao(std::function<void(const QString&)> interceptacao);
/// Runs the interception, if any (the procedure component calls it).
void AntesDeExecutar(const QString& nome);
} // namespace RegistroProcedimentos
