#pragma once

#include "data/TMotor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DicionarioEsquema;

/// One engine statement ready to prepare: positional "?" placeholders, and the name of the
/// parameter that goes into each of them (a name repeats when the text used it twice).
struct TInstrucaoTraduzida
{
    QString Sql;
    QStringList Parametros;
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

    /// Translates a text. Results are cached per text. A construct the layer does not know
    /// raises EDatabaseError naming it and quoting the statement; nothing passes silently.
    QList<TInstrucaoTraduzida> Traduzir(const QString& tsql) const;

private:
    TMotor m_motor;
    std::shared_ptr<const DicionarioEsquema> m_dicionario;
    mutable QHash<QString, QList<TInstrucaoTraduzida>> m_cache;
};
