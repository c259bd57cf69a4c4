#pragma once

#include "data/ISQLDataSet.h"
#include "data/TLista.h"
#include "data/TSQL.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

/// The script classes of reports: the name-value list and the SQL builders, each a thin
/// QObject over the program's own class. Errors of the wrapped operations become script
/// errors with their message.
namespace ClassesScript {

/// Registers TLista, the SQL builders and the constants OL_AND, OL_OR and TEnumOperadorLogico.
void Registrar();

} // namespace ClassesScript

/// `TLista` in scripts.
class TListaScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool PermitirRepeticao READ PermitirRepeticao WRITE setPermitirRepeticao)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE setCaseSensitive)

public:
    Q_INVOKABLE TListaScript() = default;
    explicit TListaScript(TLista lista) : m_lista(std::move(lista)) { }

    const TLista& Lista() const { return m_lista; }

    bool PermitirRepeticao() const { return m_lista.PermitirRepeticao; }
    void setPermitirRepeticao(bool valor) { m_lista.PermitirRepeticao = valor; }
    bool CaseSensitive() const { return m_lista.CaseSensitive; }
    void setCaseSensitive(bool valor) { m_lista.CaseSensitive = valor; }

    Q_INVOKABLE void Clear() { m_lista.Clear(); }
    Q_INVOKABLE void Add(const QString& Nome, const QVariant& Valor);
    Q_INVOKABLE void AddValue(const QVariant& Valor);
    Q_INVOKABLE void AddNomeValorCSV(const QString& Expressao);
    Q_INVOKABLE int Count() const { return m_lista.Count(); }
    Q_INVOKABLE int IndexOf(const QString& Nome) const { return m_lista.IndexOf(Nome); }
    Q_INVOKABLE int IndexOfValue(const QVariant& Value) const;
    Q_INVOKABLE QVariant ValueOf(const QString& Nome) const;
    Q_INVOKABLE QVariant Value(int Index) const;
    Q_INVOKABLE QVariant getNome(int Index) const;
    Q_INVOKABLE QString getCSV() const;
    Q_INVOKABLE QString getNomeConcatenado() const { return m_lista.getNomeConcatenado(); }
    Q_INVOKABLE QString getValorConcatenado() const { return m_lista.getValorConcatenado(); }
    Q_INVOKABLE QString getNomeValorCSV() const { return m_lista.getNomeValorCSV(); }
    Q_INVOKABLE QString getNomeValorConcatenado() const;

private:
    TLista m_lista;
};

/// `TSQL_Simple` in scripts, and the base of the select, order and grouping clauses. It
/// either owns its clause or shows one of a `TSQL`.
class TSQL_SimpleScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    Q_INVOKABLE TSQL_SimpleScript();
    /// Shows a clause owned by someone else (a TSQL's), living as long as Pai.
    TSQL_SimpleScript(TSQL_Simple* Clausula, QObject* Pai);
    ~TSQL_SimpleScript() override;

    TSQL_Simple& Clausula() const { return *m_clausula; }

    QString Text() const { return m_clausula->Text(); }
    void setText(const QString& Texto) { m_clausula->SetText(Texto); }

    Q_INVOKABLE void AddStr(const QString& StrToAdd) { m_clausula->AddStr(StrToAdd); }
    Q_INVOKABLE void RemoveStr(const QString& StrToRemove) { m_clausula->RemoveStr(StrToRemove); }
    Q_INVOKABLE void Clear() { m_clausula->Clear(); }
    Q_INVOKABLE QString GetSQLText(bool MostrarClausulaSQL = true) const
    {
        return m_clausula->GetSQLText(MostrarClausulaSQL);
    }

protected:
    explicit TSQL_SimpleScript(std::unique_ptr<TSQL_Simple> Propria);

private:
    std::unique_ptr<TSQL_Simple> m_propria;
    TSQL_Simple* m_clausula;
};

class TSQL_SelectScript : public TSQL_SimpleScript
{
    Q_OBJECT
public:
    Q_INVOKABLE TSQL_SelectScript();
};

class TSQL_OrderByScript : public TSQL_SimpleScript
{
    Q_OBJECT
public:
    Q_INVOKABLE TSQL_OrderByScript();
};

class TSQL_GroupByScript : public TSQL_SimpleScript
{
    Q_OBJECT
public:
    Q_INVOKABLE TSQL_GroupByScript();
};

/// `TSQL_Hard` in scripts: the base of `TSQL_Where` and `TSQL_Having`.
class TSQL_HardScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text)

public:
    TSQL_HardScript(TSQL_Hard* Clausula, QObject* Pai);
    ~TSQL_HardScript() override;

    TSQL_Hard& Clausula() const { return *m_clausula; }
    QString Text() const { return m_clausula->Text(); }

    /// OperadorLogico: OL_AND (0) or OL_OR (1).
    Q_INVOKABLE void Add(const QString& NomeFiltro, const QString& ValorFiltro, int OperadorLogico = 0);
    Q_INVOKABLE void Remove(const QString& NomeFiltro) { m_clausula->Remove(NomeFiltro); }
    Q_INVOKABLE void Clear() { m_clausula->Clear(); }
    Q_INVOKABLE QString GetSQLText(bool MostrarClausulaSQL = true) const
    {
        return m_clausula->GetSQLText(MostrarClausulaSQL);
    }

protected:
    explicit TSQL_HardScript(std::unique_ptr<TSQL_Hard> Propria);

private:
    std::unique_ptr<TSQL_Hard> m_propria;
    TSQL_Hard* m_clausula;
};

class TSQL_WhereScript : public TSQL_HardScript
{
    Q_OBJECT
public:
    Q_INVOKABLE TSQL_WhereScript();
};

class TSQL_HavingScript : public TSQL_HardScript
{
    Q_OBJECT
public:
    Q_INVOKABLE TSQL_HavingScript();
};

/// `TSQL` in scripts. Its owner is named by the report dataset's name; the statement it
/// starts from is given with it (SQLInicial), and `SQL` is the statement MontarSQLDataSet
/// composed last. Assigning a clause property copies the given clause.
class TSQLScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Dono READ Dono CONSTANT)
    Q_PROPERTY(QString SQLInicial READ SQLInicial CONSTANT)
    Q_PROPERTY(QString SQL READ SQL)
    Q_PROPERTY(QObject* Select READ Select WRITE setSelect)
    Q_PROPERTY(QObject* OrderBy READ OrderBy WRITE setOrderBy)
    Q_PROPERTY(QObject* GroupBy READ GroupBy WRITE setGroupBy)
    Q_PROPERTY(QObject* Where READ Where WRITE setWhere)
    Q_PROPERTY(QObject* Having READ Having WRITE setHaving)

public:
    Q_INVOKABLE explicit TSQLScript(const QString& Dono = {}, const QString& SQLInicial = {});
    ~TSQLScript() override;

    QString Dono() const { return m_dono; }
    QString SQLInicial() const { return m_sql->SQLInicial(); }
    QString SQL() const { return m_sql->SQLAtual(); }

    QObject* Select() const { return m_select; }
    QObject* OrderBy() const { return m_orderBy; }
    QObject* GroupBy() const { return m_groupBy; }
    QObject* Where() const { return m_where; }
    QObject* Having() const { return m_having; }
    void setSelect(QObject* Origem);
    void setOrderBy(QObject* Origem);
    void setGroupBy(QObject* Origem);
    void setWhere(QObject* Origem);
    void setHaving(QObject* Origem);

    Q_INVOKABLE void MontarSQLDataSet(bool ExibirMsgDuranteMontagemSql = false);
    Q_INVOKABLE void ClearAll() { m_sql->ClearAll(); }
    Q_INVOKABLE void SetStringToReplace(const QString& StringToReplace, const QString& NewString)
    {
        m_sql->SetStringToReplace(StringToReplace, NewString);
    }
    Q_INVOKABLE void UnSetStringToReplace(const QString& StringToReplace)
    {
        m_sql->UnSetStringToReplace(StringToReplace);
    }
    Q_INVOKABLE QString GetNewStringFromStringToReplace(const QString& StringToReplace) const
    {
        return m_sql->GetNewStringFromStringToReplace(StringToReplace);
    }

private:
    /// The statement the builder reads and rewrites.
    /// With a report dataset it starts from the dataset's statement and gives it the built one.
    class TTextoSQL : public ISQLDataSet
    {
    public:
        TTextoSQL(QString texto, ISQLDataSet* conjunto)
            : m_texto(conjunto && texto.isEmpty() ? conjunto->SQLText() : std::move(texto)),
              m_conjunto(conjunto)
        {
        }
        QString SQLText() const override { return m_texto; }
        void DefinirSQLText(const QString& sql) override
        {
            m_texto = sql;
            if (m_conjunto)
                m_conjunto->DefinirSQLText(sql);
        }
        void FecharSQL() override
        {
            if (m_conjunto)
                m_conjunto->FecharSQL();
        }

    private:
        QString m_texto;
        ISQLDataSet* m_conjunto;
    };

    QString m_dono;
    TTextoSQL m_alvo;
    std::unique_ptr<TSQL> m_sql;
    TSQL_SimpleScript* m_select;
    TSQL_SimpleScript* m_orderBy;
    TSQL_SimpleScript* m_groupBy;
    TSQL_HardScript* m_where;
    TSQL_HardScript* m_having;
};
