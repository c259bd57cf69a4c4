#pragma once

#include <QString>
#include <QStringList>

class T_DmModeloConexao;

/// What "Testar" found: the columns and the number of rows, or the database's error.
struct TResultadoTeste
{
    bool Ok = false;
    QStringList Colunas;
    int Linhas = 0;
    QString Erro;

    /// The text the dataset editor shows.
    QString Descricao() const;
};

/// Runs a dataset's statement once, through the connection's dialect layer, with every
/// ":Nome" parameter null.
TResultadoTeste TestarConjuntoDados(const QString& nome, const QString& sql, T_DmModeloConexao* conexao);
