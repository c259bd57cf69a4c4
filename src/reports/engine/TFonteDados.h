#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class T_DmModeloConexao;
class TADODataSet;

/// The rows of one report dataset, read through the connection (so the dialect layer
/// translates the statement for the engine) and kept in memory for the run. Parameters are
/// taken by name from a function of the name, called again at each Abrir (a detail dataset
/// is opened once per row of its master).
class TFonteDados
{
public:
    TFonteDados(QString nome, QString sql, T_DmModeloConexao* conexao);
    ~TFonteDados();

    const QString& Nome() const { return m_nome; }
    const QString& Sql() const { return m_sql; }
    /// A new statement for the next Abrir; the rows read so far are dropped.
    void DefinirSql(const QString& sql);
    /// Runs the statement. `valor` gives each ":Nome" parameter's value; a name it does not
    /// know (returns an invalid QVariant) raises ERelatorio naming the dataset and the
    /// parameter. Errors of the database raise ERelatorio with the engine's message.
    void Abrir(const std::function<QVariant(const QString&)>& valor, const QString& relatorio);

    int Linhas() const { return int(m_linhas.size()); }
    int LinhaAtual() const { return m_atual; }
    void IrPara(int linha) { m_atual = linha; }
    /// Index of a column ignoring letter case; -1 when absent.
    int Coluna(const QString& nome) const;
    const QStringList& Colunas() const { return m_colunas; }
    /// Value in the current row (null outside the rows).
    QVariant Valor(int coluna) const;

private:
    QString m_nome;
    QString m_sql;
    T_DmModeloConexao* m_conexao;
    std::unique_ptr<TADODataSet> m_dataset;
    QStringList m_colunas;
    QHash<QString, int> m_indices;
    QList<QVariantList> m_linhas;
    int m_atual = 0;
};
