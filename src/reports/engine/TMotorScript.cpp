/*
 * Runs a report's JavaScript in a QJSEngine. The constructor publishes a bridge object as the
 * global __p, with __c and __a for reading fields and aggregates and one global stub per
 * registered function that routes through __p.chamar; registered classes and variables also become
 * globals. Expressions and events are compiled once into function values kept in m_compilados and
 * addressed by index. Avaliar and ExecutarEvento run them through Vigiado, which arms a watchdog
 * thread on the outermost call and, once the script has unwound, turns an abort, a timeout or a
 * script error into a C++ exception. DefinirLeitores supplies the field and aggregate readers;
 * without them, reads give an empty value.
 */
#include "reports/engine/TMotorScript.h"

#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TExpressaoTexto.h"
#include "util/Money.h"

#include <QDateTime>
#include <QJSEngine>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/// Answers the translated code's calls into C++.
class TPonteScript : public QObject
{
    Q_OBJECT

public:
    explicit TPonteScript(QJSEngine* engine) : m_engine(engine) { }

    std::function<QVariant(int)> Campo;
    std::function<QVariant(int)> Agregado;
    bool Abortado = false;

    Q_INVOKABLE QVariant c(int indice) const { return Protegido(Campo, indice); }
    Q_INVOKABLE QVariant a(int indice) const { return Protegido(Agregado, indice); }
    // The function is looked up by name on every call, and an unknown name becomes a script error.
    Q_INVOKABLE QVariant chamar(const QString& nome, const QVariantList& argumentos)
    {
        const TFuncaoScript* f = RegistroScript::Funcao(nome);
        if (!f) {
            m_engine->throwError(QStringLiteral("função %1 não registrada").arg(nome));
            return {};
        }
        // C++ exceptions must not cross the script engine's frames.
        try {
            return ParaScript(f->Executar(argumentos));
        } catch (const EAbort&) {
            // Unwind the script, then abort the run quietly once outside it.
            Abortado = true;
            m_engine->throwError(QStringLiteral("relatório cancelado"));
        } catch (const EKelvora& e) {
            m_engine->throwError(e.Mensagem());
        } catch (const std::exception& e) {
            m_engine->throwError(QString::fromLocal8Bit(e.what()));
        }
        return {};
    }

    // Money becomes a double and a QDate becomes a QDateTime at the start of that day. Every other
    // value passes through unchanged.
    static QVariant ParaScript(const QVariant& v)
    {
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().ParaDouble();
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v;
    }

private:
    QVariant Protegido(const std::function<QVariant(int)>& leitor, int indice) const
    {
        if (!leitor)
            return {};
        try {
            return ParaScript(leitor(indice));
        } catch (const EKelvora& e) {
            m_engine->throwError(e.Mensagem());
        }
        return {};
    }

    QJSEngine* m_engine;
};

/// Interrupts the engine when one call runs past the limit. Polls a start time the
/// evaluating thread sets, so the hot path costs two atomic stores.
class TVigiaScript
{
public:
    // The watcher thread starts here. m_thread is declared last, so every member it reads is
    // already initialised.
    explicit TVigiaScript(QJSEngine* engine) : m_engine(engine), m_thread([this] { Vigiar(); }) { }
    ~TVigiaScript()
    {
        {
            // m_parar is set under the mutex so Vigiar cannot test it and then start waiting after
            // the notify.
            std::lock_guard trava(m_mutex);
            m_parar = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

    // The start time is stored last, with release ordering, so a watcher that sees it also sees
    // the new limit. With a 5000 ms limit started at 1000, the interrupt fires at the first poll
    // after 6000.
    void Iniciar(int limiteMs)
    {
        m_interrompido = false;
        m_limite.store(limiteMs, std::memory_order_relaxed);
        m_inicio.store(Agora(), std::memory_order_release);
    }
    // -1 means no call is being timed.
    void Terminar() { m_inicio.store(-1, std::memory_order_release); }
    bool Interrompido() const { return m_interrompido.load(); }

private:
    static qint64 Agora()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void Vigiar()
    {
        std::unique_lock trava(m_mutex);
        while (!m_parar) {
            // Polls every 20 ms, so an overrun is detected up to about 20 ms late.
            m_cv.wait_for(trava, std::chrono::milliseconds(20));
            const qint64 inicio = m_inicio.load(std::memory_order_acquire);
            if (inicio >= 0 && Agora() - inicio > m_limite.load(std::memory_order_relaxed)) {
                m_interrompido = true;
                // Clearing the start time makes one overrun interrupt the engine only once.
                m_inicio.store(-1);
                m_engine->setInterrupted(true);
            }
        }
    }

    QJSEngine* m_engine;
    std::atomic<qint64> m_inicio { -1 };
    std::atomic<int> m_limite { 0 };
    std::atomic<bool> m_interrompido { false };
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_parar = false;
    std::thread m_thread;
};

TMotorScript::TMotorScript(QString nomeRelatorio)
    : m_relatorio(std::move(nomeRelatorio)), m_engine(std::make_unique<QJSEngine>()),
      m_ponte(std::make_unique<TPonteScript>(m_engine.get()))
{
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    QJSValue global = m_engine->globalObject();
    const QJSValue ponte = m_engine->newQObject(m_ponte.get());
    // C++ ownership stops the script's garbage collector from deleting the bridge, which m_ponte
    // owns.
    QJSEngine::setObjectOwnership(m_ponte.get(), QJSEngine::CppOwnership);
    global.setProperty(QStringLiteral("__p"), ponte);
    m_engine->evaluate(QStringLiteral("function __c(i) { return __p.c(i); }\n"
                                      "function __a(i) { return __p.a(i); }\n"));
    for (const TFuncaoScript& f : RegistroScript::Funcoes()) {
        // The name is spliced into the code. A function registered as "Soma" becomes a global
        // Soma() that forwards its arguments as an array to __p.chamar("Soma", ...).
        m_engine->evaluate(QStringLiteral("function %1() { return __p.chamar(\"%1\", "
                                          "Array.prototype.slice.call(arguments)); }")
                               .arg(f.Nome));
    }
    for (const TClasseScript& c : RegistroScript::Classes())
        global.setProperty(c.Nome, m_engine->newQMetaObject(c.Meta));
    for (const TVariavelScript& v : RegistroScript::Variaveis())
        DefinirVariavel(v.Nome, v.Valor ? v.Valor() : QVariant());
    // The watchdog is created last, so the setup evaluations above run untimed.
    m_vigia = std::make_unique<TVigiaScript>(m_engine.get());
}

TMotorScript::~TMotorScript()
{
    // The watchdog thread is joined here, explicitly, before the engine it interrupts is
    // destroyed.
    m_vigia.reset();
}

void TMotorScript::DefinirLeitores(std::function<QVariant(int)> campo, std::function<QVariant(int)> agregado)
{
    m_ponte->Campo = std::move(campo);
    m_ponte->Agregado = std::move(agregado);
}

void TMotorScript::DefinirVariavel(const QString& nome, const QVariant& valor)
{
    // Converted through ParaScript, so money and dates arrive as a number and a Date.
    m_engine->globalObject().setProperty(nome, m_engine->toScriptValue(TPonteScript::ParaScript(valor)));
}

QVariant TMotorScript::Variavel(const QString& nome) const
{
    return m_engine->globalObject().property(nome).toVariant();
}

bool TMotorScript::ExisteVariavel(const QString& nome) const
{
    return m_engine->globalObject().hasProperty(nome);
}

QJSValue TMotorScript::Chamar(const TCompilado& c, const QJSValueList& args)
{
    return Vigiado(c, [&] { return c.Funcao.call(args); });
}

QJSValue TMotorScript::Vigiado(const TCompilado& c, const std::function<QJSValue()>& executar)
{
    // m_profundidade counts nested calls, such as script calling a C++ function that runs script
    // again. Only the outermost call arms the watchdog and throws for abort or timeout, so no C++
    // exception crosses script frames.
    const bool externo = m_profundidade++ == 0;
    if (externo)
        m_vigia->Iniciar(m_limiteMs);
    QJSValue resultado = executar();
    if (externo)
        m_vigia->Terminar();
    --m_profundidade;
    if (externo && m_ponte->Abortado) {
        m_ponte->Abortado = false;
        throw EAbort();
    }
    if (externo && m_vigia->Interrompido()) {
        // The interrupted state is cleared so the engine can run the next call.
        m_engine->setInterrupted(false);
        // The limit is shown in seconds with up to three significant digits: 2500 ms prints as 2.5
        // and 30000 ms as 30.
        throw ERelatorio(QStringLiteral("O script do relatório \"%1\" foi interrompido (%2): passou de %3 "
                                        "segundo(s) sem terminar.")
                             .arg(m_relatorio, c.Onde)
                             .arg(m_limiteMs / 1000.0, 0, 'g', 3));
    }
    // This applies at any depth, because a script error comes back as a value rather than as an
    // exception.
    if (resultado.isError())
        FalharAvaliacao(resultado, c);
    return resultado;
}

void TMotorScript::FalharAvaliacao(const QJSValue& erro, const TCompilado& c) const
{
    // The message quotes the expression's original text when there is one; events and top-level
    // code have none.
    const QString texto = c.Original.isEmpty()
        ? QStringLiteral("O script do relatório \"%1\" falhou (%2): %3.")
              .arg(m_relatorio, c.Onde, erro.toString())
        : QStringLiteral("O relatório \"%1\" falhou ao calcular \"%2\" (%3): %4.")
              .arg(m_relatorio, c.Original, c.Onde, erro.toString());
    throw ERelatorio(texto);
}

int TMotorScript::Compilar(
    const QString& fonte, const QString& original, const QString& onde, int campoUnico, int agregadoUnico)
{
    // Evaluating the wrapped source only produces the function value; its body runs later, on each
    // call.
    QJSValue funcao = m_engine->evaluate(fonte);
    if (funcao.isError()) {
        throw ERelatorio(
            QStringLiteral("O relatório \"%1\" tem um erro de sintaxe em \"%2\" (%3): %4.")
                .arg(m_relatorio, original.isEmpty() ? fonte : original, onde, funcao.toString()));
    }
    TCompilado c { funcao, original, onde, campoUnico, agregadoUnico, {} };
    // A lone identifier such as " Total " records "Total" as VariavelUnica.
    static const QRegularExpression identificador(QStringLiteral(R"(^\s*([A-Za-z_$][\w$]*)\s*$)"));
    const auto m = identificador.match(original);
    if (m.hasMatch())
        c.VariavelUnica = m.captured(1);
    m_compilados.push_back(std::move(c));
    // The index is the handle for Avaliar and ExecutarEvento. It stays valid because entries are
    // only ever appended.
    return int(m_compilados.size() - 1);
}

void TMotorScript::Executar(const QString& codigo, const QString& onde)
{
    // At the top level, so the functions it declares are global.
    const TCompilado c { {}, {}, onde, -1, -1, {} };
    // Evaluated rather than wrapped in a function; onde names the code in error traces.
    Vigiado(c, [&] { return m_engine->evaluate(codigo, onde); });
}

int TMotorScript::CompilarExpressao(const QString& js, const QString& original, const QString& onde)
{
    // A lone field or aggregate is read directly: faster, and its type (money, date) is kept.
    static const QRegularExpression agregado(QStringLiteral(R"(^\s*__a\((\d+)\)\s*$)"));
    const auto a = agregado.match(js);
    // The newline keeps a trailing // comment in js from swallowing the closing brackets. For js
    // "__a(3)", AgregadoUnico is 3.
    return Compilar(QStringLiteral("(function() { return (") + js + QStringLiteral("\n); })"), original, onde,
        TTradutorExpressao::CampoUnico(js), a.hasMatch() ? a.captured(1).toInt() : -1);
}

int TMotorScript::CompilarEvento(const QString& codigo, const QString& onde)
{
    // The event's code sees Banda and Objeto as its parameters.
    return Compilar(
        QStringLiteral("(function(Banda, Objeto) {\n") + codigo + QStringLiteral("\n})"), {}, onde, -1);
}

QVariant TMotorScript::Avaliar(int expressao)
{
    const TCompilado& c = m_compilados[size_t(expressao)];
    // This shortcut skips the engine and the watchdog, and returns the reader's value unconverted,
    // so money and date types are kept.
    if (c.CampoUnico >= 0 && m_ponte->Campo)
        return m_ponte->Campo(c.CampoUnico);
    if (c.AgregadoUnico >= 0 && m_ponte->Agregado)
        return m_ponte->Agregado(c.AgregadoUnico);
    return Chamar(c, {}).toVariant();
}

void TMotorScript::ExecutarEvento(int evento, QObject* banda, QObject* objeto)
{
    const TCompilado& c = m_compilados[size_t(evento)];
    QJSValueList args;
    // A null band or object is passed as undefined. C++ ownership keeps the script's garbage
    // collector from deleting the wrapped objects.
    for (QObject* o : { banda, objeto }) {
        if (o)
            QJSEngine::setObjectOwnership(o, QJSEngine::CppOwnership);
        args.append(o ? m_engine->newQObject(o) : QJSValue());
    }
    Chamar(c, args);
}

#include "TMotorScript.moc"
