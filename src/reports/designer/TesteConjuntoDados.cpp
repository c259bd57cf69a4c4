/*
 * Runs a dataset's SQL once to report its columns and row count. A missing connection, or an
 * EKelvora raised while opening, becomes the message that Descricao returns.
 */
#include "reports/designer/TesteConjuntoDados.h"

#include "reports/engine/TFonteDados.h"
#include "util/Excecoes.h"

#include <QVariant>

// A failure shows the error alone; a success reads, e.g., "3 linha(s). Colunas: id, nome".
QString TResultadoTeste::Descricao() const
{
    if (!Ok)
        return Erro;
    return QStringLiteral("%1 linha(s). Colunas: %2").arg(Linhas).arg(Colunas.join(QStringLiteral(", ")));
}

TResultadoTeste TestarConjuntoDados(const QString& nome, const QString& sql, T_DmModeloConexao* conexao)
{
    TResultadoTeste resultado;
    // Without a connection nothing is tried, and Ok stays false.
    if (!conexao) {
        resultado.Erro = QStringLiteral("Não há conexão com o banco de dados.");
        return resultado;
    }
    try {
        TFonteDados fonte(nome, sql, conexao);
        // A valid null: the reader treats an invalid value as a parameter nobody passed.
        fonte.Abrir([](const QString&) { return QVariant(QMetaType::fromType<QString>()); }, nome);
        resultado.Ok = true;
        resultado.Colunas = fonte.Colunas();
        resultado.Linhas = fonte.Linhas();
    } catch (const EKelvora& e) {
        resultado.Erro = e.Mensagem();
    }
    return resultado;
}
