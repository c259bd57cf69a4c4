#pragma once

#include <QList>
#include <QString>

/// A field named by an expression: `Clientes."Nome"`.
struct TReferenciaCampo
{
    QString ConjuntoDados;
    QString Campo;
    bool operator==(const TReferenciaCampo&) const = default;
};

enum class TFuncaoAgregada { Soma, Contagem, Media, Minimo, Maximo };

/// An aggregate call found in an expression: SUM(expr), COUNT(), AVG(expr), MIN(expr),
/// MAX(expr), each with an optional last argument naming the data band whose rows it reads.
struct TAgregadoExpressao
{
    TFuncaoAgregada Funcao = TFuncaoAgregada::Soma;
    QString Argumento; ///< translated like any expression; empty for COUNT
    QString BandaDados;
};

/// Translates report expressions into JavaScript for the script engine:
/// `ds."Campo"` and `[ds."Campo"]` become field reads, inner brackets become parentheses,
/// aggregate calls become reads of their running value. Field references and aggregates are
/// numbered in the lists the translator keeps, so one translator serves a whole template.
class TTradutorExpressao
{
public:
    /// The JavaScript of one expression; raises ESintaxeExpressao (a std::runtime_error with
    /// a Portuguese reason) for unbalanced brackets or quotes and malformed aggregates.
    QString Traduzir(const QString& expressao);
    /// Script code (events, the report's script): only `ds."Campo"` is translated; brackets
    /// and calls named like aggregates stay as written.
    QString TraduzirScript(const QString& codigo);

    const QList<TReferenciaCampo>& Campos() const { return m_campos; }
    const QList<TAgregadoExpressao>& Agregados() const { return m_agregados; }

    /// When the whole expression is one field reference: its index in Campos(), else -1.
    static int CampoUnico(const QString& js);

private:
    int IndiceCampo(const TReferenciaCampo& campo);
    QString Traduzir(const QString& texto, bool script);

    QList<TReferenciaCampo> m_campos;
    QList<TAgregadoExpressao> m_agregados;
};

/// A text with embedded [expressions], split into literal and expression parts.
struct TParteTexto
{
    bool Expressao = false;
    QString Texto; ///< the literal, or the expression as written
};

/// Splits "Total: [SUM(V."Valor")] reais" into parts; brackets nest, quotes are respected.
/// An unclosed bracket raises ESintaxeExpressao.
QList<TParteTexto> DividirTexto(const QString& texto);

class ESintaxeExpressao
{
public:
    explicit ESintaxeExpressao(QString motivo) : Motivo(std::move(motivo)) { }
    QString Motivo;
};
