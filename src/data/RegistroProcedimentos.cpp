/*
 * Keeps one process-wide table of C++ stored-procedure implementations, keyed by lowercased name,
 * and one optional interception hook. TContextoProcedimento connects an implementation to the
 * caller: it reads and writes values in the caller's TParameters and runs T-SQL on the caller's
 * connection. It also hands each result query to the optional loader before finishing it.
 * Registrar and Procurar build the key the same way, so lookups ignore letter case.
 */
#include "data/RegistroProcedimentos.h"

#include "data/T_DmModeloConexao.h"

#include <map>

QVariant TContextoProcedimento::Valor(const QString& nome) const
{
    return m_parametros.ParamByName(nome)->Value();
}

void TContextoProcedimento::DefinirValor(const QString& nome, const QVariant& valor)
{
    m_parametros.ParamByName(nome)->SetValue(valor);
}

void TContextoProcedimento::DefinirResultado(QSqlQuery& consulta)
{
    if (m_aoResultado)
        m_aoResultado(consulta);
    // finish runs whether or not a loader was given, so a plain execution discards the rows and
    // releases the query.
    consulta.finish();
}

QSqlQuery& TContextoProcedimento::Executar(const QString& tsql, const QVariantMap& valores)
{
    return m_conexao.Executar(tsql, [this, &valores](const QString& nome) -> QVariant {
        // Values passed to this call win over a procedure parameter of the same name; a name found
        // in neither resolves to a null QVariant.
        const auto it = valores.constFind(nome);
        if (it != valores.constEnd())
            return it.value();
        const TParameter* p = m_parametros.FindParam(nome);
        return p ? p->Value() : QVariant();
    });
}

namespace RegistroProcedimentos {

namespace {
std::map<QString, TDefinicaoProcedimento>& Tabela()
{
    // A function-local static is built on first use, so a registration made during another file's
    // static initialization still finds the table constructed.
    static std::map<QString, TDefinicaoProcedimento> tabela;
    return tabela;
}

std::function<void(const QString&)>& Interceptacao()
{
    static std::function<void(const QString&)> interceptacao;
    return interceptacao;
}
} // namespace

void Registrar(TDefinicaoProcedimento definicao)
{
    const QString chave = definicao.Nome.toLower();
    // Registering a name that already exists, in any letter case, replaces the earlier definition.
    Tabela()[chave] = std::move(definicao);
}

const TDefinicaoProcedimento* Procurar(const QString& nome)
{
    QString chave = nome.trimmed().toLower();
    // For example, " DBO.Saldo" becomes "saldo" and finds a procedure registered as "Saldo". Only
    // one leading "dbo." is dropped.
    if (chave.startsWith(QLatin1String("dbo.")))
        chave = chave.mid(4);
    const auto it = Tabela().find(chave);
    return it == Tabela().end() ? nullptr : &it->second;
}

void DefinirInterceptacao(std::function<void(const QString&)> interceptacao)
{
    Interceptacao() = std::move(interceptacao);
}

void AntesDeExecutar(const QString& nome)
{
    if (Interceptacao())
        Interceptacao()(nome);
}

QStringList Nomes()
{
    QStringList nomes;
    // The names come in key order, but each keeps the spelling it was registered with.
    for (const auto& [chave, definicao] : Tabela())
        nomes.append(definicao.Nome);
    return nomes;
}

} // namespace RegistroProcedimentos
