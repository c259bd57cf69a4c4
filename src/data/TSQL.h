#pragma once

#include "ISQLDataSet.h"
#include "TSQL_Hard.h"
#include "TSQL_Simple.h"

#include <QList>
#include <QString>
#include <functional>

/// Rewrites a query's statement: marked regions ("/*SQL_WHERE*/",
/// "/*SQL_FULL_WHERE_BEGIN*/ ... /*SQL_FULL_WHERE_END*/", likewise SELECT, ORDERBY,
/// GROUPBY and HAVING) are replaced by the clauses assembled at run time, and
/// replacement pairs swap any text of the original statement. Always starts from the
/// statement the query had when the builder was created.
class TSQL
{
public:
    /// The target is not owned and must outlive the builder.
    explicit TSQL(ISQLDataSet* Alvo);

    /// Builds SQLAtual from SQLInicial and gives it to the target (closed first).
    void MontarSQLDataSet(bool ExibirMsgDuranteMontagemSql = false);
    /// Clears the clauses; the replacement pairs stay.
    void ClearAll();
    /// Every occurrence of StringToReplace (any letter case) becomes NewString followed by
    /// a comment naming the key. Keys are compared without letter case.
    void SetStringToReplace(const QString& StringToReplace, const QString& NewString);
    void UnSetStringToReplace(const QString& StringToReplace);
    /// Empty when the key is not set.
    QString GetNewStringFromStringToReplace(const QString& StringToReplace) const;

    TSQL_Select& Select() { return m_select; }
    TSQL_Where& Where() { return m_where; }
    TSQL_OrderBy& OrderBy() { return m_orderBy; }
    TSQL_GroupBy& GroupBy() { return m_groupBy; }
    TSQL_Having& Having() { return m_having; }
    const QString& SQLInicial() const { return m_sqlInicial; }
    const QString& SQLAtual() const { return m_sqlAtual; }

    /// Where the messages of MontarSQLDataSet go. The data layer has no widgets, so the
    /// application routes them to its message window; an empty function restores the
    /// default (the Qt info log).
    static void DefinirExibidorMensagem(std::function<void(const QString&)> Exibidor);

private:
    struct Substituicao
    {
        QString Chave;
        QString NovoTexto;
    };
    int IndiceSubstituicao(const QString& Chave) const;
    static void ExibirMensagem(const QString& Mensagem);

    ISQLDataSet* m_alvo;
    QString m_sqlInicial;
    QString m_sqlAtual;
    QList<Substituicao> m_substituicoes;
    TSQL_Select m_select;
    TSQL_Where m_where;
    TSQL_OrderBy m_orderBy;
    TSQL_GroupBy m_groupBy;
    TSQL_Having m_having;
};
