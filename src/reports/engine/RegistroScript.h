#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

struct QMetaObject;
class ISQLDataSet;
class TLista;

/// What a function may ask of the report run that calls it.
class IContextoExecucaoScript
{
public:
    virtual ~IContextoExecucaoScript() = default;
    /// The run's parameter list, names as the caller gave them.
    virtual const TLista& Parametros() const = 0;
    /// Evaluates one report expression (without brackets) in the run's current state.
    /// Raises ERelatorio when it cannot be compiled or fails.
    virtual QVariant AvaliarExpressao(const QString& expressao) = 0;
    /// A dataset of the report, for builders that rewrite its statement before it is read
    /// (it starts from the template's statement); nullptr when the report has no such dataset.
    virtual ISQLDataSet* ConjuntoDadosSQL(const QString& nome) = 0;
};

/// A function offered to report scripts and expressions. Its declaration and description
/// are what the designer lists under its category.
struct TFuncaoScript
{
    QString Nome;
    QString Categoria;
    QString Declaracao;
    QString Descricao;
    /// Raise EKelvora to fail the call: the script sees a JavaScript error with its message.
    std::function<QVariant(const QVariantList&)> Executar;
};

/// A variable read when each run starts.
struct TVariavelScript
{
    QString Nome;
    QString Categoria;
    QString Descricao;
    std::function<QVariant()> Valor;
};

/// A class scripts may create with `new Nome(...)`: a QObject subclass with a
/// Q_INVOKABLE constructor; its properties, slots and invokable methods are visible.
struct TClasseScript
{
    QString Nome;
    QString Descricao;
    const QMetaObject* Meta = nullptr;
};

/// What the rest of the program adds to every report's script engine. Registering a name
/// again replaces the earlier entry. Not thread-safe: register at start-up.
class RegistroScript
{
public:
    static void RegistrarFuncao(TFuncaoScript funcao);
    static void RegistrarVariavel(TVariavelScript variavel);
    static void RegistrarClasse(TClasseScript classe);
    /// Removes a function, variable or class by name (tests, plug-ins unloading).
    static void Remover(const QString& nome);

    static const QList<TFuncaoScript>& Funcoes();
    static const QList<TVariavelScript>& Variaveis();
    static const QList<TClasseScript>& Classes();
    static const TFuncaoScript* Funcao(const QString& nome);

    /// The run executing on this thread (the innermost one), or nullptr outside runs.
    static IContextoExecucaoScript* ContextoAtual();
};

/// Makes a run the current context for its lifetime; restores the previous one after.
class TContextoExecucaoAtivo
{
public:
    explicit TContextoExecucaoAtivo(IContextoExecucaoScript* contexto);
    ~TContextoExecucaoAtivo();
    TContextoExecucaoAtivo(const TContextoExecucaoAtivo&) = delete;
    TContextoExecucaoAtivo& operator=(const TContextoExecucaoAtivo&) = delete;

private:
    IContextoExecucaoScript* m_anterior;
};
