/*
 * Implements the QObject wrappers that give report scripts TLista and the SQL clause builders, and
 * registers them with RegistroScript. Wrapped calls go through Protegido, which turns an EKelvora
 * into an error of the object's script engine. Clause wrappers either own a clause or point at one
 * owned by a TSQL. TSQLScript builds one TSQL over a text target tied to the named report dataset
 * and exposes its five clauses as child wrappers. Assigning a clause property copies the source's
 * clause into the builder.
 */
#include "reports/ClassesScript.h"

#include "reports/engine/RegistroScript.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <QDateTime>
#include <QJSEngine>
#include <QVariantMap>

namespace {

/// Runs an operation of a wrapped class; its error becomes a script error (C++ exceptions
/// must not cross the script engine's frames).
template<typename F>
auto Protegido(const QObject* objeto, F&& operacao) -> decltype(operacao())
{
    // Only EKelvora is caught; any other exception leaves the function. If the object has no
    // engine, the message is dropped.
    try {
        return operacao();
    } catch (const EKelvora& e) {
        if (QJSEngine* engine = qjsEngine(objeto))
            engine->throwError(e.Mensagem());
    }
    // Reached only after a caught error: it returns a value-initialised result, such as 0 for int
    // or an empty QVariant or QString.
    return decltype(operacao())();
}

/// Values the script engine cannot read as they are: money as a number, a date as a date-time.
QVariant ParaScript(const QVariant& valor)
{
    // Example: a Money holding 12.50 reaches the script as the double 12.5, and a QDate becomes a
    // date-time at the start of that day.
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().ParaDouble();
    if (valor.metaType().id() == QMetaType::QDate)
        return valor.toDate().startOfDay();
    return valor;
}

TEnumOperadorLogico Operador(int valor)
{
    // Any value other than OL_OR's, including out-of-range ints from a script, is taken as OL_AND.
    return valor == int(TEnumOperadorLogico::OL_OR) ? TEnumOperadorLogico::OL_OR
                                                    : TEnumOperadorLogico::OL_AND;
}

void RegistrarClasse(const char* nome, const QString& descricao, const QMetaObject* meta)
{
    RegistroScript::RegistrarClasse({ QString::fromLatin1(nome), descricao, meta });
}

} // namespace

// --- TLista ---

void TListaScript::Add(const QString& Nome, const QVariant& Valor)
{
    Protegido(this, [&] { m_lista.Add(Nome, Valor); });
}

void TListaScript::AddValue(const QVariant& Valor)
{
    Protegido(this, [&] { m_lista.AddValue(Valor); });
}

void TListaScript::AddNomeValorCSV(const QString& Expressao)
{
    Protegido(this, [&] { m_lista.AddNomeValorCSV(Expressao); });
}

int TListaScript::IndexOfValue(const QVariant& Value) const
{
    return Protegido(this, [&] { return m_lista.IndexOfValue(Value); });
}

QVariant TListaScript::ValueOf(const QString& Nome) const
{
    return Protegido(this, [&] { return ParaScript(m_lista.ValueOf(Nome)); });
}

QVariant TListaScript::Value(int Index) const
{
    return Protegido(this, [&] { return ParaScript(m_lista.Value(Index)); });
}

QVariant TListaScript::getNome(int Index) const
{
    return Protegido(this, [&] {
        m_lista.Item(Index); // checks the index
        return QVariant(m_lista.getNome(Index));
    });
}

QString TListaScript::getCSV() const
{
    return Protegido(this, [&] { return m_lista.getCSV(); });
}

QString TListaScript::getNomeValorConcatenado() const
{
    return Protegido(this, [&] { return m_lista.getNomeValorConcatenado(); });
}

// --- clauses kept as text ---

TSQL_SimpleScript::TSQL_SimpleScript() : TSQL_SimpleScript(std::make_unique<TSQL_Simple>())
{
}

// Owning form: members are initialised in declaration order, so m_propria already holds the clause
// when get() is read into m_clausula.
TSQL_SimpleScript::TSQL_SimpleScript(std::unique_ptr<TSQL_Simple> Propria)
    : m_propria(std::move(Propria)), m_clausula(m_propria.get())
{
}

// Non-owning form: m_propria stays empty, so the clause must outlive this wrapper. Making Pai its
// parent ties the wrapper to the TSQLScript that owns the clause.
TSQL_SimpleScript::TSQL_SimpleScript(TSQL_Simple* Clausula, QObject* Pai) : QObject(Pai), m_clausula(Clausula)
{
}

TSQL_SimpleScript::~TSQL_SimpleScript() = default;

TSQL_SelectScript::TSQL_SelectScript() : TSQL_SimpleScript(std::make_unique<TSQL_Select>())
{
}
TSQL_OrderByScript::TSQL_OrderByScript() : TSQL_SimpleScript(std::make_unique<TSQL_OrderBy>())
{
}
TSQL_GroupByScript::TSQL_GroupByScript() : TSQL_SimpleScript(std::make_unique<TSQL_GroupBy>())
{
}

// --- filter lists ---

TSQL_HardScript::TSQL_HardScript(std::unique_ptr<TSQL_Hard> Propria)
    : m_propria(std::move(Propria)), m_clausula(m_propria.get())
{
}

// Same rule as the simple clause wrapper: without an owned clause, the TSQL behind Pai must
// outlive this object.
TSQL_HardScript::TSQL_HardScript(TSQL_Hard* Clausula, QObject* Pai) : QObject(Pai), m_clausula(Clausula)
{
}

TSQL_HardScript::~TSQL_HardScript() = default;

// The operator arrives from scripts as a plain int and is mapped through Operador, so 1 means OR
// and every other number means AND.
void TSQL_HardScript::Add(const QString& NomeFiltro, const QString& ValorFiltro, int OperadorLogico)
{
    Protegido(this, [&] { m_clausula->Add(NomeFiltro, ValorFiltro, Operador(OperadorLogico)); });
}

TSQL_WhereScript::TSQL_WhereScript() : TSQL_HardScript(std::make_unique<TSQL_Where>())
{
}
TSQL_HavingScript::TSQL_HavingScript() : TSQL_HardScript(std::make_unique<TSQL_Having>())
{
}

// --- the statement builder ---

TSQLScript::TSQLScript(const QString& Dono, const QString& SQLInicial)
    : m_dono(Dono), m_alvo(SQLInicial,
                        RegistroScript::ContextoAtual() && !Dono.isEmpty()
                            ? RegistroScript::ContextoAtual()->ConjuntoDadosSQL(Dono)
                            : nullptr),
      m_sql(std::make_unique<TSQL>(&m_alvo)), m_select(new TSQL_SimpleScript(&m_sql->Select(), this)),
      m_orderBy(new TSQL_SimpleScript(&m_sql->OrderBy(), this)),
      m_groupBy(new TSQL_SimpleScript(&m_sql->GroupBy(), this)),
      m_where(new TSQL_HardScript(&m_sql->Where(), this)),
      m_having(new TSQL_HardScript(&m_sql->Having(), this))
{
}

// Members are destroyed first (m_sql before m_alvo, which it points at). Only then does the
// QObject base delete the five child wrappers, whose defaulted destructors delete nothing because
// they own no clause.
TSQLScript::~TSQLScript() = default;

namespace {

/// Copies the clause of a script object of the same kind; anything else is ignored.
template<typename TClausula, typename TScript>
void CopiarClausula(TClausula& destino, QObject* origem)
{
    // Two checks are made: qobject_cast checks the wrapper kind, and dynamic_cast checks the
    // clause kind. A null source, or an ORDER BY wrapper given to Select, leaves the destination
    // unchanged without an error.
    if (auto* script = qobject_cast<TScript*>(origem)) {
        if (auto* clausula = dynamic_cast<TClausula*>(&script->Clausula()))
            destino = *clausula;
    }
}

} // namespace

void TSQLScript::setSelect(QObject* Origem)
{
    // Copy assignment keeps this builder's own clause object, so the child wrapper behind Select
    // still refers to it.
    CopiarClausula<TSQL_Select, TSQL_SimpleScript>(m_sql->Select(), Origem);
}

void TSQLScript::setOrderBy(QObject* Origem)
{
    CopiarClausula<TSQL_OrderBy, TSQL_SimpleScript>(m_sql->OrderBy(), Origem);
}

void TSQLScript::setGroupBy(QObject* Origem)
{
    CopiarClausula<TSQL_GroupBy, TSQL_SimpleScript>(m_sql->GroupBy(), Origem);
}

void TSQLScript::setWhere(QObject* Origem)
{
    CopiarClausula<TSQL_Where, TSQL_HardScript>(m_sql->Where(), Origem);
}

void TSQLScript::setHaving(QObject* Origem)
{
    CopiarClausula<TSQL_Having, TSQL_HardScript>(m_sql->Having(), Origem);
}

void TSQLScript::MontarSQLDataSet(bool ExibirMsgDuranteMontagemSql)
{
    // When a report dataset was found for Dono, the composed statement also reaches that dataset
    // through m_alvo.DefinirSQLText.
    Protegido(this, [&] { m_sql->MontarSQLDataSet(ExibirMsgDuranteMontagemSql); });
}

void ClassesScript::Registrar()
{
    // Scripts see the wrapped classes' names, not the C++ wrapper names, with a Portuguese
    // description for each.
    RegistrarClasse("TLista", QStringLiteral("Lista de nomes e valores."), &TListaScript::staticMetaObject);
    RegistrarClasse("TSQL_Simple", QStringLiteral("Cláusula SQL mantida como texto."),
        &TSQL_SimpleScript::staticMetaObject);
    RegistrarClasse(
        "TSQL_Select", QStringLiteral("Lista de colunas do SELECT."), &TSQL_SelectScript::staticMetaObject);
    RegistrarClasse(
        "TSQL_OrderBy", QStringLiteral("Ordenação (ORDER BY)."), &TSQL_OrderByScript::staticMetaObject);
    RegistrarClasse(
        "TSQL_GroupBy", QStringLiteral("Agrupamento (GROUP BY)."), &TSQL_GroupByScript::staticMetaObject);
    RegistrarClasse(
        "TSQL_Where", QStringLiteral("Filtros nomeados do WHERE."), &TSQL_WhereScript::staticMetaObject);
    RegistrarClasse(
        "TSQL_Having", QStringLiteral("Filtros nomeados do HAVING."), &TSQL_HavingScript::staticMetaObject);
    RegistrarClasse("TSQL", QStringLiteral("Montagem da instrução SQL de um conjunto de dados."),
        &TSQLScript::staticMetaObject);

    const QString categoria = QStringLiteral("TEnumOperadorLogico");
    // The values are captured as plain ints, which TSQL_HardScript::Add maps back through
    // Operador.
    const int e = int(TEnumOperadorLogico::OL_AND);
    const int ou = int(TEnumOperadorLogico::OL_OR);
    RegistroScript::RegistrarVariavel(
        { QStringLiteral("OL_AND"), categoria, QStringLiteral("Operador lógico E."), [e] {
             return QVariant(e);
         } });
    RegistroScript::RegistrarVariavel(
        { QStringLiteral("OL_OR"), categoria, QStringLiteral("Operador lógico OU."), [ou] {
             return QVariant(ou);
         } });
    // The category name is itself registered as a variable: a map from both constant names to
    // their values, alongside the two separate constants.
    RegistroScript::RegistrarVariavel({ categoria, categoria,
        QStringLiteral("Operadores lógicos dos filtros."), [e, ou] {
            return QVariant(QVariantMap { { QStringLiteral("OL_AND"), e }, { QStringLiteral("OL_OR"), ou } });
        } });
}
