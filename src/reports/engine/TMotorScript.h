#pragma once

#include <QJSValue>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QObject;
class TPonteScript;
class TVigiaScript;

/// The script engine of one report run: expressions and events compiled once into
/// JavaScript functions and called per band; the report's own script, its variables and
/// everything RegistroScript offers. A call that runs longer than the time limit is
/// interrupted from a watchdog thread and raises ERelatorio.
class TMotorScript
{
public:
    explicit TMotorScript(QString nomeRelatorio);
    ~TMotorScript();
    TMotorScript(const TMotorScript&) = delete;
    TMotorScript& operator=(const TMotorScript&) = delete;

    static constexpr int LimitePadraoMs = 10000;
    void DefinirLimiteTempo(int ms) { m_limiteMs = ms; }
    int LimiteTempo() const { return m_limiteMs; }

    /// Reads of field references (`__c(i)`) and aggregates (`__a(i)`) of the translated code.
    void DefinirLeitores(std::function<QVariant(int)> campo, std::function<QVariant(int)> agregado);

    void DefinirVariavel(const QString& nome, const QVariant& valor);
    QVariant Variavel(const QString& nome) const;
    bool ExisteVariavel(const QString& nome) const;

    /// Runs code once (the report's script). `onde` names the place in messages.
    void Executar(const QString& codigo, const QString& onde);
    /// Compiles a translated expression; `original` is how the author wrote it.
    int CompilarExpressao(const QString& js, const QString& original, const QString& onde);
    /// Compiles an event's code, run with `Banda` and `Objeto` bound.
    int CompilarEvento(const QString& codigo, const QString& onde);
    QVariant Avaliar(int expressao);
    void ExecutarEvento(int evento, QObject* banda, QObject* objeto);

private:
    struct TCompilado
    {
        QJSValue Funcao;
        QString Original;
        QString Onde;
        int CampoUnico = -1;
        int AgregadoUnico = -1;
        QString VariavelUnica;
    };
    int Compilar(const QString& fonte, const QString& original, const QString& onde, int campoUnico,
        int agregadoUnico = -1);
    QJSValue Chamar(const TCompilado& c, const QJSValueList& args);
    QJSValue Vigiado(const TCompilado& c, const std::function<QJSValue()>& executar);
    [[noreturn]] void FalharAvaliacao(const QJSValue& erro, const TCompilado& c) const;

    QString m_relatorio;
    int m_limiteMs = LimitePadraoMs;
    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<TPonteScript> m_ponte;
    std::unique_ptr<TVigiaScript> m_vigia;
    std::vector<TCompilado> m_compilados;
    int m_profundidade = 0;
};
