/*
 * Finds tables and columns of the schema model by name, builds the first-step model once, and
 * rewrites the neutral SQL placeholders for each engine. ModeloPasso1 assembles the tables and
 * views, then passes them through Finalizar. Finalizar throws EKelvora on a name that is too long,
 * repeated or unknown, and fills in foreign key names and referenced columns. Only a model that
 * passes is stored, and later calls share that instance.
 */
#include "server/EsquemaBanco.h"

#include "server/passos/Passos.h"
#include "util/Excecoes.h"

#include <QSet>

namespace EsquemaInterno {

// Linear scan with an exact, case-sensitive match. Returns nullptr when the column is absent;
// otherwise a pointer into Colunas.
const Coluna* Tabela::BuscarColuna(const QString& nome) const
{
    for (const Coluna& c : Colunas)
        if (c.Nome == nome)
            return &c;
    return nullptr;
}

const Tabela* Modelo::BuscarTabela(const QString& nome) const
{
    for (const Tabela& t : Tabelas)
        if (t.Nome == nome)
            return &t;
    return nullptr;
}

namespace {

// PostgreSQL cuts longer names silently, which would break the names the client parses.
constexpr int TamanhoMaximoNome = 63;

// A name of exactly 63 characters passes; 64 throws.
QString VerificarNome(const QString& nome)
{
    if (nome.size() > TamanhoMaximoNome)
        throw EKelvora(QStringLiteral("Nome longo demais no esquema: %1").arg(nome));
    return nome;
}

// Checks the model and completes what is derived: foreign key names and referenced columns.
void Finalizar(Modelo& m)
{
    // Names are kept lower-cased, so "TbX" and "tbx" clash. Tables, views, primary keys, foreign
    // keys, unique constraints, indexes and checks all share this one namespace.
    QSet<QString> nomes;
    auto registrar = [&nomes](const QString& nome) {
        VerificarNome(nome);
        if (nomes.contains(nome.toLower()))
            throw EKelvora(QStringLiteral("Nome repetido no esquema: %1").arg(nome));
        nomes.insert(nome.toLower());
    };
    for (const Tabela& t : m.Tabelas)
        registrar(t.Nome);
    for (const Visao& v : m.Visoes)
        registrar(v.Nome);
    for (Tabela& t : m.Tabelas) {
        if (t.ChavePrimaria.isEmpty())
            throw EKelvora(QStringLiteral("Tabela sem chave primária: %1").arg(t.Nome));
        registrar(QStringLiteral("PK_") + t.Nome);
        QSet<QString> referidas;
        for (ChaveEstrangeira& fk : t.Estrangeiras) {
            const Tabela* ref = m.BuscarTabela(fk.TabelaReferida);
            if (!ref)
                throw EKelvora(QStringLiteral("Tabela referida desconhecida: %1").arg(fk.TabelaReferida));
            // A foreign key always targets the referenced table's whole primary key, in that key's
            // column order.
            fk.ColunasReferidas = ref->ChavePrimaria;
            // Example: TbA referencing TbB through IdX and then IdY gives FK_TbA_TbB and
            // FK_TbA_TbB_IdY. The set is per table, so other tables start afresh.
            fk.Nome = QStringLiteral("FK_%1_%2").arg(t.Nome, fk.TabelaReferida);
            // The second reference to the same table carries its column in the name.
            if (referidas.contains(fk.TabelaReferida))
                fk.Nome += QLatin1Char('_') + fk.Colunas.first();
            referidas.insert(fk.TabelaReferida);
            registrar(fk.Nome);
        }
        for (const Restricao& r : t.Unicas)
            registrar(r.Nome);
        for (const Restricao& r : t.Indices)
            registrar(r.Nome);
        for (const Verificacao& v : t.Verificacoes)
            registrar(v.Nome);
        for (const QString& c : t.ChavePrimaria)
            if (!t.BuscarColuna(c))
                throw EKelvora(QStringLiteral("Coluna de chave desconhecida: %1.%2").arg(t.Nome, c));
    }
}

} // namespace

const Modelo& ModeloPasso1()
{
    // If Finalizar throws, the static stays uninitialised and the next call builds and checks the
    // model again.
    static const Modelo modelo = [] {
        Modelo m;
        m.Tabelas = TabelasPasso1();
        m.Visoes = VisoesPasso1();
        Finalizar(m);
        return m;
    }();
    return modelo;
}

// Plain text replacement: every engine other than SQLite takes the second branch. For example,
// {AGORA} becomes datetime('now','localtime') on SQLite and LOCALTIMESTAMP elsewhere.
QString TraduzirNeutro(const QString& sql, TMotor motor)
{
    QString r = sql;
    if (motor == TMotor::SQLite) {
        r.replace(QStringLiteral("{HOJE}"), QStringLiteral("date('now','localtime')"));
        r.replace(QStringLiteral("{AGORA}"), QStringLiteral("datetime('now','localtime')"));
        r.replace(QStringLiteral("{INSTR}"), QStringLiteral("instr"));
        r.replace(QStringLiteral("{TAMANHO_BINARIO}"), QStringLiteral("length"));
        // Identifiers are plain words; no literal of the schema holds a double quote.
        r.remove(QLatin1Char('"'));
    } else {
        r.replace(QStringLiteral("{HOJE}"), QStringLiteral("CURRENT_DATE"));
        r.replace(QStringLiteral("{AGORA}"), QStringLiteral("LOCALTIMESTAMP"));
        r.replace(QStringLiteral("{INSTR}"), QStringLiteral("strpos"));
        r.replace(QStringLiteral("{TAMANHO_BINARIO}"), QStringLiteral("octet_length"));
    }
    return r;
}

} // namespace EsquemaInterno
