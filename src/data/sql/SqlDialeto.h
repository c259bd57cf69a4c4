#pragma once

#include "data/sql/TCacheLru.h"
#include "data/sql/TMotor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class DicionarioEsquema;

/// One engine statement ready to prepare: positional "?" placeholders, and the name of the
/// parameter that goes into each of them (a name repeats when the text used it twice).
struct TInstrucaoTraduzida
{
    QString Sql;
    QStringList Parametros;
};

/// A connection's temporary table (#Name), as its CREATE TABLE declared it.
struct TTabelaTemporaria
{
    QString Nome; ///< without "#"
    QStringList Colunas; ///< spelling as declared
    QList<QString> TiposColunas; ///< T-SQL type names, one per column
};

/// Rewrites the T-SQL the client sends into the engine's dialect (see the class comment in
/// SqlDialeto.cpp for the constructs). One T-SQL text may become several engine statements
/// (a batch); they run in order and the last one gives the result rows.
class SqlDialeto
{
public:
    SqlDialeto(TMotor motor, std::shared_ptr<const DicionarioEsquema> dicionario);
    ~SqlDialeto();

    TMotor Motor() const { return m_motor; }
    const DicionarioEsquema& Dicionario() const { return *m_dicionario; }

    /// Translates a text. Results are cached per text (the most recently used ones, up to a
    /// number and a total length). A construct the layer does not know raises EDatabaseError
    /// naming it and quoting the statement; nothing passes silently. Comments are left out.
    /// A text that is not valid Unicode (a NUL, an unpaired surrogate) is refused, see
    /// VerificarTexto. An empty list means the text only held settings that need nothing on
    /// this engine.
    QList<TInstrucaoTraduzida> Traduzir(const QString& tsql) const;

    /// Raises EDatabaseError, with a message for the user, when the text holds a character
    /// that cannot reach a database as text: NUL (PostgreSQL refuses it, SQLite ends the text
    /// there) or half of a surrogate pair (SQLite would read the next character into it).
    static void VerificarTexto(const QString& texto);

    struct TUsoCache
    {
        qsizetype Itens = 0;
        qsizetype Caracteres = 0;
    };
    /// What the translation cache holds now (diagnostics and tests).
    TUsoCache UsoCache() const;
    /// Bounds of the translation cache.
    static constexpr qsizetype MaximoItensCache = 1000;
    static constexpr qsizetype MaximoCaracteresCache = 4 * 1024 * 1024;

    /// The value to bind for a parameter on the engine. SQLite: dates become text
    /// "yyyy-MM-dd HH:mm:ss" (a date alone at midnight, so that it compares with the stored
    /// date-times and with translated date literals), times "HH:mm:ss", booleans 0/1, Money
    /// its database text. PostgreSQL: Money its database text, booleans 0/1 (flags are
    /// SMALLINT), date-times their local wall-clock text "yyyy-MM-dd HH:mm:ss.zzz". Null stays
    /// null; anything else is unchanged.
    static QVariant ValorParametro(TMotor motor, const QVariant& valor);
    /// A translated SELECT (or WITH ... SELECT) that returns at most `limite` rows; any other
    /// statement, or one that already ends with its LIMIT, unchanged.
    static QString ComLimite(const QString& sqlMotor, int limite);

    /// Temporary tables the translated CREATE TABLE #... statements declared on this connection.
    const QHash<QString, TTabelaTemporaria>& TabelasTemporarias() const { return m_temporarias; }

private:
    TMotor m_motor;
    std::shared_ptr<const DicionarioEsquema> m_dicionario;
    mutable TCacheLru<QString, QList<TInstrucaoTraduzida>> m_cache { MaximoItensCache,
        MaximoCaracteresCache };
    mutable QHash<QString, TTabelaTemporaria> m_temporarias; ///< lower-case name -> table
};
