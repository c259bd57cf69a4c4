#include "data/sql/DicionarioEsquema.h"

#include "data/sql/FuncoesSQLite.h"
#include "data/sql/SqlTokenizador.h"
#include "util/Excecoes.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

namespace {

// Every hash key goes through here, which makes lookups case-insensitive: "Aluno" and "ALUNO"
// share the key "aluno".
QString Chave(const QString& nome)
{
    return nome.toLower();
}

// Forward-only because each catalogue row is read once; any failure is raised as EDatabaseError
// carrying the driver's text, so the caller gets no partial catalogue.
QSqlQuery Consultar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw EDatabaseError(
            QStringLiteral("Não foi possível ler o catálogo do banco de dados: ") + q.lastError().text());
    return q;
}

QString Aspas(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------------
// SQLite: constraint names live only in the CREATE TABLE text.

struct TRestricaoTexto
{
    QString Nome;
    enum class TTipo { Primaria, Unica, Estrangeira } Tipo = TTipo::Primaria;
    // The columns in declared order; for a constraint written on a column, just that one column.
    QStringList Colunas;
    // Filled only for foreign keys; empty for primary and unique keys.
    QString TabelaReferenciada;
};

/// Names of the PRIMARY KEY, UNIQUE and FOREIGN KEY constraints a CREATE TABLE text declares,
/// at table level ("CONSTRAINT x FOREIGN KEY (a) REFERENCES t (b)") or on a column
/// ("a INTEGER CONSTRAINT x REFERENCES t (b)").
QList<TRestricaoTexto> RestricoesDoCreate(const QString& sql)
{
    QList<TRestricaoTexto> restricoes;
    QList<TToken> todos;
    try {
        todos = SqlTokenizador::Tokenizar(sql);
    } catch (const EDatabaseError&) {
        // Text the tokenizer rejects yields no names, and the caller then falls back to
        // synthesised ones.
        return restricoes;
    }
    // Only the tokens Significativo() keeps are used, so lookahead such as j + 1 and j + 2 lands
    // on the next word.
    QList<TToken> tokens;
    for (const TToken& token : todos)
        if (token.Significativo())
            tokens.append(token);
    auto texto = [&](qsizetype i) {
        // Past the end this gives an empty string, so lookahead beyond the last token compares
        // false instead of indexing out of range.
        return i < tokens.size() ? SqlTokenizador::Valor(sql, tokens[i]) : QString();
    };
    auto eh = [&](qsizetype i, const char* palavra) {
        return i < tokens.size() && texto(i).compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
    };
    auto nomeSemAspas = [](QString nome) {
        // Drops the first and last character when the name opens with a double quote or backtick.
        if (nome.size() >= 2 && (nome.front() == QLatin1Char('"') || nome.front() == QLatin1Char('`')))
            nome = nome.mid(1, nome.size() - 2);
        return nome;
    };
    // Items of the outer parenthesis, split at depth-1 commas.
    qsizetype i = 0;
    // Skips to the first "(", the one after the table name, then steps past it; with no "(" at
    // all, i ends past the end and no item is found.
    while (i < tokens.size() && texto(i) != QLatin1String("("))
        ++i;
    ++i;
    // Each item is a half-open token range [start, end). nivel counts nested parentheses so the
    // commas in "NUMERIC(10, 2)" or "(a, b)" do not split: "t (a INT, b NUMERIC(10,2), CONSTRAINT
    // pk PRIMARY KEY (a))" gives three items.
    QList<QPair<qsizetype, qsizetype>> itens;
    qsizetype inicio = i;
    int nivel = 0;
    for (; i < tokens.size(); ++i) {
        const QString atual = texto(i);
        if (atual == QLatin1String("("))
            ++nivel;
        else if (atual == QLatin1String(")")) {
            // The ")" at depth 0 closes the column list; the last item ends there and any text
            // after it is ignored.
            if (nivel == 0) {
                itens.append({ inicio, i });
                break;
            }
            --nivel;
        } else if (atual == QLatin1String(",") && nivel == 0) {
            itens.append({ inicio, i });
            inicio = i + 1;
        }
    }
    // Reads a parenthesised name list starting at j, skipping commas, and leaves j just past ")"
    // so REFERENCES can be looked for next; when j is not at "(", the list is empty and j stays
    // put.
    auto lista = [&](qsizetype& j, qsizetype fim) {
        QStringList nomes;
        if (j < fim && texto(j) == QLatin1String("(")) {
            ++j;
            while (j < fim && texto(j) != QLatin1String(")")) {
                if (texto(j) != QLatin1String(","))
                    nomes.append(nomeSemAspas(texto(j)));
                ++j;
            }
            ++j;
        }
        return nomes;
    };
    for (const auto& [ini, fim] : itens) {
        if (ini >= fim)
            continue;
        // An item that opens with one of these words is a table-level clause; otherwise its first
        // token is the column name that column-level constraints apply to.
        const bool tabela = eh(ini, "CONSTRAINT") || eh(ini, "PRIMARY") || eh(ini, "UNIQUE")
            || eh(ini, "FOREIGN") || eh(ini, "CHECK");
        const QString coluna = tabela ? QString() : nomeSemAspas(texto(ini));
        // Every CONSTRAINT word in the item is examined, so a column with several named
        // constraints yields several entries.
        for (qsizetype j = ini; j < fim; ++j) {
            if (!eh(j, "CONSTRAINT"))
                continue;
            TRestricaoTexto restricao;
            restricao.Nome = nomeSemAspas(texto(j + 1));
            // The name is the token after CONSTRAINT, and the kind of constraint starts one token
            // after the name.
            qsizetype posicao = j + 2;
            if (eh(posicao, "PRIMARY")) {
                restricao.Tipo = TRestricaoTexto::TTipo::Primaria;
                // Skips the two words "PRIMARY KEY" to reach the column list.
                posicao += 2;
                restricao.Colunas = tabela ? lista(posicao, fim) : QStringList { coluna };
            } else if (eh(posicao, "UNIQUE")) {
                restricao.Tipo = TRestricaoTexto::TTipo::Unica;
                ++posicao;
                restricao.Colunas = tabela ? lista(posicao, fim) : QStringList { coluna };
            } else if (eh(posicao, "FOREIGN") || eh(posicao, "REFERENCES")) {
                restricao.Tipo = TRestricaoTexto::TTipo::Estrangeira;
                if (eh(posicao, "FOREIGN")) {
                    // Skips "FOREIGN KEY"; lista then leaves posicao on the word after the list,
                    // where REFERENCES is expected.
                    posicao += 2;
                    restricao.Colunas = lista(posicao, fim);
                } else {
                    restricao.Colunas = QStringList { coluna };
                }
                // Example "a INTEGER CONSTRAINT fk_a REFERENCES t (b)": the name is fk_a, posicao
                // is on REFERENCES, Colunas is {a} and the parent table is t.
                if (eh(posicao, "REFERENCES"))
                    restricao.TabelaReferenciada = nomeSemAspas(texto(posicao + 1));
            } else {
                // Named CHECK, NOT NULL or DEFAULT constraints are skipped; only keys are kept.
                continue;
            }
            restricoes.append(restricao);
        }
    }
    return restricoes;
}

/// SQLite gives no type for a view column computed by an expression; one written
/// "CAST(... AS VARCHAR(50)) AS "Coluna"" has the type of its CAST.
void TiposDeCast(const QString& sqlVisao, QList<TColunaEsquema>& colunas)
{
    for (TColunaEsquema& coluna : colunas) {
        // Only columns that arrived without a type are tried, so a declared type is never
        // overridden.
        if (coluna.Tipo != TTipoColuna::Desconhecido)
            continue;
        // Looks for a CAST's "AS type[(n[,m])]", its closing parenthesis, then "AS" and this
        // column's name; "CAST(x AS VARCHAR(50)) AS "Nome"" captures "VARCHAR(50)". The lookahead
        // keeps "Nome" from matching inside "NomeCompleto", and the escaped name makes its
        // characters literal. Only the first match in the view's text is used.
        const QRegularExpression re(
            QStringLiteral("\\bAS\\s+([A-Za-z][A-Za-z ]*(?:\\(\\s*\\d+(?:\\s*,\\s*\\d+)?\\s*\\))?)\\s*\\)\\s*"
                           "AS\\s+\"?%1\"?(?![\\w\"])")
                .arg(QRegularExpression::escape(coluna.Nome)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch encontrada = re.match(sqlVisao);
        if (encontrada.hasMatch()) {
            coluna.TipoDeclarado = encontrada.captured(1).trimmed();
            coluna.Tipo = DicionarioEsquema::TipoDeclarado(coluna.TipoDeclarado);
        }
    }
}

// Order matters and case does not: (a, B) equals (A, b) but not (b, a).
bool MesmasColunas(const QStringList& umas, const QStringList& outras)
{
    if (umas.size() != outras.size())
        return false;
    for (qsizetype i = 0; i < umas.size(); ++i)
        if (umas[i].compare(outras[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void CarregarSQLite(const QSqlDatabase& db, QList<TObjetoEsquema>& objetos, QList<TChaveEstrangeira>& fks,
    QList<TChaveUnica>& unicas)
{
    struct TTabelaTexto
    {
        QString Nome;
        QString Sql;
        bool Visao;
    };
    // The escaped underscore keeps SQLite's internal sqlite_ objects out, since a bare "_" is
    // LIKE's one-character wildcard; rows come sorted by name.
    QList<TTabelaTexto> tabelas;
    {
        QSqlQuery q = Consultar(db,
            QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                           "WHERE type IN ('table', 'view') "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            tabelas.append({ q.value(1).toString(), q.value(2).toString(),
                q.value(0).toString() == QLatin1String("view") });
    }
    for (const TTabelaTexto& tabela : tabelas) {
        TObjetoEsquema objeto;
        objeto.Nome = tabela.Nome;
        objeto.Tipo = tabela.Visao ? TObjetoEsquema::TTipo::Visao : TObjetoEsquema::TTipo::Tabela;
        // Column 5 of table_info is the column's 1-based position in the primary key, 0 when it is
        // not part of it; sorting these pairs puts the key's columns in key order.
        QList<QPair<int, QString>> pk;
        {
            QSqlQuery q = Consultar(db, QStringLiteral("PRAGMA table_info(%1)").arg(Aspas(tabela.Nome)));
            while (q.next()) {
                TColunaEsquema coluna;
                coluna.Nome = q.value(1).toString();
                coluna.TipoDeclarado = q.value(2).toString();
                coluna.Tipo = DicionarioEsquema::TipoDeclarado(coluna.TipoDeclarado);
                objeto.Colunas.append(coluna);
                if (q.value(5).toInt() > 0)
                    pk.append({ q.value(5).toInt(), coluna.Nome });
            }
        }
        if (tabela.Visao)
            TiposDeCast(tabela.Sql, objeto.Colunas);
        objetos.append(objeto);
        // Views carry no keys, so after their columns nothing more is read for them.
        if (tabela.Visao)
            continue;

        const QList<TRestricaoTexto> declaradas = RestricoesDoCreate(tabela.Sql);
        // Finds the name the CREATE text gave a key of this kind with the same columns and, for a
        // foreign key, the same parent table (an empty referenciada admits any); the first match
        // wins and none gives an empty string.
        auto nomeDeclarado = [&](TRestricaoTexto::TTipo tipo, const QStringList& colunas,
                                 const QString& referenciada) {
            for (const TRestricaoTexto& restricao : declaradas)
                if (restricao.Tipo == tipo && MesmasColunas(restricao.Colunas, colunas)
                    && (referenciada.isEmpty()
                        || restricao.TabelaReferenciada.compare(referenciada, Qt::CaseInsensitive) == 0))
                    return restricao.Nome;
            return QString();
        };

        if (!pk.isEmpty()) {
            std::sort(pk.begin(), pk.end());
            TChaveUnica chave;
            chave.Tabela = tabela.Nome;
            chave.Primaria = true;
            for (const auto& colunaPk : pk)
                chave.Colunas.append(colunaPk.second);
            chave.Nome = nomeDeclarado(TRestricaoTexto::TTipo::Primaria, chave.Colunas, {});
            // A primary key declared without a name becomes "PK_<table>".
            if (chave.Nome.isEmpty())
                chave.Nome = QStringLiteral("PK_") + tabela.Nome;
            unicas.append(chave);
        }

        QStringList indices;
        QList<bool> indiceCriado;
        {
            QSqlQuery q = Consultar(db, QStringLiteral("PRAGMA index_list(%1)").arg(Aspas(tabela.Nome)));
            while (q.next()) {
                const QSqlRecord registro = q.record();
                // Only unique indexes count; those of origin "pk" are skipped because the primary
                // key was recorded above. Origin "c" marks an index made by CREATE INDEX, which
                // keeps its own name; others come from a UNIQUE in the CREATE text, where the
                // declared name is sought.
                if (q.value(registro.indexOf(QStringLiteral("unique"))).toInt() != 1)
                    continue;
                const QString origem = q.value(registro.indexOf(QStringLiteral("origin"))).toString();
                if (origem == QLatin1String("pk"))
                    continue;
                indices.append(q.value(registro.indexOf(QStringLiteral("name"))).toString());
                indiceCriado.append(origem == QLatin1String("c"));
            }
        }
        for (qsizetype i = 0; i < indices.size(); ++i) {
            TChaveUnica chave;
            chave.Tabela = tabela.Nome;
            chave.Indice = indiceCriado[i];
            // Column 2 of index_info is the column name, listed in the index's order.
            QSqlQuery q = Consultar(db, QStringLiteral("PRAGMA index_info(%1)").arg(Aspas(indices[i])));
            while (q.next())
                chave.Colunas.append(q.value(2).toString());
            chave.Nome
                = chave.Indice ? indices[i] : nomeDeclarado(TRestricaoTexto::TTipo::Unica, chave.Colunas, {});
            // An unnamed UNIQUE (Cpf) on table Aluno becomes "UK_Aluno_Cpf".
            if (chave.Nome.isEmpty())
                chave.Nome = QStringLiteral("UK_") + tabela.Nome + QLatin1Char('_')
                    + chave.Colunas.join(QLatin1Char('_'));
            unicas.append(chave);
        }

        QMap<int, TChaveEstrangeira> porId;
        {
            QSqlQuery q
                = Consultar(db, QStringLiteral("PRAGMA foreign_key_list(%1)").arg(Aspas(tabela.Nome)));
            while (q.next()) {
                // A multi-column key arrives as one row per column sharing an id, so rows are
                // grouped by id, and the QMap then walks the ids in ascending order.
                TChaveEstrangeira& fk = porId[q.value(0).toInt()];
                fk.TabelaDependente = tabela.Nome;
                fk.TabelaReferenciada = q.value(2).toString();
                fk.ColunasDependentes.append(q.value(3).toString());
                fk.ColunasReferenciadas.append(q.value(4).toString());
            }
        }
        // PRAGMA foreign_key_list lists a table's keys in reverse declaration order; keep the
        // pragma's ids, which PRAGMA foreign_key_check reports.
        for (auto it = porId.begin(); it != porId.end(); ++it) {
            TChaveEstrangeira& fk = it.value();
            fk.Nome = nomeDeclarado(
                TRestricaoTexto::TTipo::Estrangeira, fk.ColunasDependentes, fk.TabelaReferenciada);
            if (fk.Nome.isEmpty()) {
                fk.Nome = QStringLiteral("FK_%1_%2").arg(tabela.Nome, fk.TabelaReferenciada);
                // Counts only this table's keys: Nota with two unnamed keys to Aluno on columns A
                // and B gets FK_Nota_Aluno_A and FK_Nota_Aluno_B, while a single key stays
                // FK_Nota_Aluno.
                const auto mesmaReferencia
                    = std::count_if(porId.begin(), porId.end(), [&](const auto& outra) {
                          return outra.TabelaReferenciada.compare(fk.TabelaReferenciada, Qt::CaseInsensitive)
                              == 0;
                      });
                if (mesmaReferencia > 1)
                    fk.Nome += QLatin1Char('_') + fk.ColunasDependentes.join(QLatin1Char('_'));
            }
            fks.append(fk);
        }
    }
    // The referenced columns are empty when a key names only the table (its primary key).
    for (TChaveEstrangeira& fk : fks) {
        // This pass runs after every table is read, because the parent may sort after the child
        // and its primary key would not yet be known.
        if (!fk.ColunasReferenciadas.isEmpty() && !fk.ColunasReferenciadas.front().isEmpty())
            continue;
        for (const TChaveUnica& unica : unicas)
            if (unica.Primaria && unica.Tabela.compare(fk.TabelaReferenciada, Qt::CaseInsensitive) == 0)
                fk.ColunasReferenciadas = unica.Colunas;
    }
    // The functions of FuncoesEsquemaSQLite are listed as objects of type Funcao without columns.
    for (const QString& funcao : FuncoesEsquemaSQLite())
        objetos.append(TObjetoEsquema { funcao, TObjetoEsquema::TTipo::Funcao, {} });
}

// ---------------------------------------------------------------------------------------------

QList<int> NumerosArray(QString texto)
{
    // int2[] arrives as "{1,2}"; int2vector as "1 2".
    texto.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    // "{1,3}" and "1 3" both give [1, 3]; a part that is not a number gives 0.
    QList<int> numeros;
    for (const QString& parte :
        texto.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        numeros.append(parte.toInt());
    return numeros;
}

void CarregarPostgres(const QSqlDatabase& db, QList<TObjetoEsquema>& objetos, QList<TChaveEstrangeira>& fks,
    QList<TChaveUnica>& unicas)
{
    // Only the current schema is read. Kinds r, p and f become tables and v and m views; this hash
    // keeps each object's position so the next query can attach columns to it.
    QHash<QString, int> indiceObjeto;
    {
        QSqlQuery q = Consultar(db,
            QStringLiteral("SELECT c.relname, c.relkind FROM pg_catalog.pg_class c "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                           "ORDER BY c.relname"));
        while (q.next()) {
            TObjetoEsquema objeto;
            objeto.Nome = q.value(0).toString();
            const QString tipo = q.value(1).toString();
            objeto.Tipo = tipo == QLatin1String("v") || tipo == QLatin1String("m")
                ? TObjetoEsquema::TTipo::Visao
                : TObjetoEsquema::TTipo::Tabela;
            indiceObjeto.insert(objeto.Nome, int(objetos.size()));
            objetos.append(objeto);
        }
    }
    // Kept for every relation read, so key and index column numbers can be turned back into names
    // below.
    QHash<QString, QHash<int, QString>> atributos; // table -> attnum -> name
    {
        // attnum > 0 leaves out system columns and attisdropped dropped ones; ordering by attnum
        // keeps columns in table order.
        QSqlQuery q = Consultar(db,
            QStringLiteral(
                "SELECT c.relname, a.attnum, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) "
                "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND a.attnum > 0 AND NOT a.attisdropped "
                "AND c.relkind IN ('r', 'p', 'v', 'm', 'f') ORDER BY c.relname, a.attnum"));
        while (q.next()) {
            const QString tabela = q.value(0).toString();
            atributos[tabela].insert(q.value(1).toInt(), q.value(2).toString());
            const auto it = indiceObjeto.constFind(tabela);
            if (it == indiceObjeto.constEnd())
                continue;
            TColunaEsquema coluna;
            coluna.Nome = q.value(2).toString();
            coluna.TipoDeclarado = q.value(3).toString();
            coluna.Tipo = DicionarioEsquema::TipoDeclarado(coluna.TipoDeclarado);
            objetos[*it].Colunas.append(coluna);
        }
    }
    {
        // DISTINCT because overloaded functions share one name.
        QSqlQuery q = Consultar(db,
            QStringLiteral("SELECT DISTINCT p.proname FROM pg_catalog.pg_proc p "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                           "WHERE n.nspname = current_schema() ORDER BY 1"));
        while (q.next())
            objetos.append(TObjetoEsquema { q.value(0).toString(), TObjetoEsquema::TTipo::Funcao, {} });
    }
    // A number the table does not have, such as 0 for an expression column of an index, gives an
    // empty name.
    auto nomes = [&](const QString& tabela, const QList<int>& numeros) {
        QStringList lista;
        for (int numero : numeros)
            lista.append(atributos.value(tabela).value(numero));
        return lista;
    };
    {
        QSqlQuery q = Consultar(db,
            QStringLiteral("SELECT con.conname, con.contype, c.relname, rc.relname, con.conkey::text, "
                           "con.confkey::text "
                           "FROM pg_catalog.pg_constraint con "
                           "JOIN pg_catalog.pg_class c ON c.oid = con.conrelid "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "LEFT JOIN pg_catalog.pg_class rc ON rc.oid = con.confrelid "
                           "WHERE n.nspname = current_schema() AND con.contype IN ('p', 'u', 'f') "
                           "ORDER BY c.relname, con.conname"));
        while (q.next()) {
            const QString tipo = q.value(1).toString();
            const QString tabela = q.value(2).toString();
            if (tipo == QLatin1String("f")) {
                const QString referenciada = q.value(3).toString();
                // The parent's column numbers are resolved against the parent's own attributes,
                // which were read only for the current schema.
                fks.append(TChaveEstrangeira { q.value(0).toString(), tabela,
                    nomes(tabela, NumerosArray(q.value(4).toString())), referenciada,
                    nomes(referenciada, NumerosArray(q.value(5).toString())) });
            } else {
                // Primary (contype 'p') and unique (contype 'u') constraints; neither is marked as
                // a bare index.
                unicas.append(TChaveUnica { q.value(0).toString(), tabela,
                    nomes(tabela, NumerosArray(q.value(4).toString())), tipo == QLatin1String("p"), false });
            }
        }
    }
    {
        // Unique indexes that back no constraint; those that do came from pg_constraint above, so
        // each key is listed once and these are marked as indexes.
        QSqlQuery q = Consultar(db,
            QStringLiteral("SELECT i.relname, t.relname, ix.indkey::text FROM pg_catalog.pg_index ix "
                           "JOIN pg_catalog.pg_class i ON i.oid = ix.indexrelid "
                           "JOIN pg_catalog.pg_class t ON t.oid = ix.indrelid "
                           "JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace "
                           "WHERE n.nspname = current_schema() AND ix.indisunique "
                           "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint con WHERE "
                           "con.conindid = ix.indexrelid)"));
        while (q.next()) {
            const QString tabela = q.value(1).toString();
            unicas.append(TChaveUnica { q.value(0).toString(), tabela,
                nomes(tabela, NumerosArray(q.value(2).toString())), false, true });
        }
    }
}

} // namespace

DicionarioEsquema::DicionarioEsquema(QList<TObjetoEsquema> objetos,
    QList<TChaveEstrangeira> chavesEstrangeiras, QList<TChaveUnica> chavesUnicas)
    : m_objetos(std::move(objetos)), m_fks(std::move(chavesEstrangeiras)), m_unicas(std::move(chavesUnicas))
{
    // Lists passed in directly are indexed here, just as Carregar indexes the ones it loads.
    Indexar();
}

std::shared_ptr<const DicionarioEsquema> DicionarioEsquema::Carregar(const QSqlDatabase& db, TMotor motor)
{
    // Created empty and filled through its members, then indexed once; callers get it as const, so
    // the indexes stay in step with the lists.
    auto dicionario = std::make_shared<DicionarioEsquema>();
    if (motor == TMotor::SQLite)
        CarregarSQLite(db, dicionario->m_objetos, dicionario->m_fks, dicionario->m_unicas);
    else
        CarregarPostgres(db, dicionario->m_objetos, dicionario->m_fks, dicionario->m_unicas);
    dicionario->Indexar();
    return dicionario;
}

void DicionarioEsquema::Indexar()
{
    // Clearing first lets the indexes be rebuilt from the lists at any time.
    m_porNome.clear();
    m_colunas.clear();
    m_globais.clear();
    for (int i = 0; i < m_objetos.size(); ++i) {
        const TObjetoEsquema& objeto = m_objetos[i];
        const QString chave = Chave(objeto.Nome);
        // A table or view wins over a function of the same name.
        if (!m_porNome.contains(chave) || objeto.Tipo != TObjetoEsquema::TTipo::Funcao)
            m_porNome.insert(chave, i);
        // Column positions per object key; a function has no columns, so a table sharing its name
        // keeps its own.
        QHash<QString, int>& colunas = m_colunas[chave];
        for (int j = 0; j < objeto.Colunas.size(); ++j) {
            const TColunaEsquema& coluna = objeto.Colunas[j];
            const QString chaveColuna = Chave(coluna.Nome);
            colunas.insert(chaveColuna, j);
            auto it = m_globais.find(chaveColuna);
            if (it == m_globais.end()) {
                // The first occurrence of a column name records its spelling and type, with no
                // conflict yet.
                m_globais.insert(chaveColuna, TGlobal { coluna.Nome, true, coluna.Tipo, false });
                continue;
            }
            // GrafiaUnica stays true only while every occurrence is spelled identically, case
            // included: "Nome" and "NOME" turn it false.
            it->GrafiaUnica = it->GrafiaUnica && it->Nome == coluna.Nome;
            // Untyped columns neither set nor contradict the schema-wide type; INTEGER in one
            // table and VARCHAR in another mark a conflict.
            if (coluna.Tipo == TTipoColuna::Desconhecido)
                continue;
            if (it->Tipo == TTipoColuna::Desconhecido)
                it->Tipo = coluna.Tipo;
            else if (it->Tipo != coluna.Tipo)
                it->TipoConflitante = true;
        }
    }
    // A view column computed by an expression has no declared type on SQLite; the same
    // name elsewhere in the schema tells it, when every object agrees.
    for (TObjetoEsquema& objeto : m_objetos) {
        for (TColunaEsquema& coluna : objeto.Colunas) {
            // Every column name was inserted in the first pass, so this finds an entry and adds
            // none.
            const TGlobal& global = m_globais[Chave(coluna.Nome)];
            // A view column "Total" without type, where every typed "Total" elsewhere is Decimal,
            // becomes Decimal.
            if (coluna.Tipo == TTipoColuna::Desconhecido && !global.TipoConflitante)
                coluna.Tipo = global.Tipo;
        }
    }
}

const TObjetoEsquema* DicionarioEsquema::Objeto(const QString& nome) const
{
    // The pointer refers into m_objetos and is null for an unknown name.
    const auto it = m_porNome.constFind(Chave(nome));
    return it == m_porNome.constEnd() ? nullptr : &m_objetos[*it];
}

const TColunaEsquema* DicionarioEsquema::Coluna(const QString& objeto, const QString& coluna) const
{
    const QString chave = Chave(objeto);
    const auto it = m_colunas.constFind(chave);
    if (it == m_colunas.constEnd())
        return nullptr;
    const auto posicaoColuna = it->constFind(Chave(coluna));
    if (posicaoColuna == it->constEnd())
        return nullptr;
    // The column's position is taken from the per-object index and read in the object that
    // m_porNome holds for the same key.
    return &m_objetos[m_porNome.value(chave)].Colunas[*posicaoColuna];
}

std::optional<TColunaEsquema> DicionarioEsquema::ColunaGlobal(const QString& coluna) const
{
    const auto it = m_globais.constFind(Chave(coluna));
    // A name spelled more than one way across the schema gives no answer.
    if (it == m_globais.constEnd() || !it->GrafiaUnica)
        return std::nullopt;
    // The declared type is left empty, and the type is Desconhecido when objects disagree.
    return TColunaEsquema { it->Nome, QString(), it->TipoConflitante ? TTipoColuna::Desconhecido : it->Tipo };
}

QList<TChaveEstrangeira> DicionarioEsquema::ChavesDependentes(const QString& tabela) const
{
    // A linear, case-insensitive scan returning copies of the keys this table declares.
    QList<TChaveEstrangeira> lista;
    for (const TChaveEstrangeira& fk : m_fks)
        if (fk.TabelaDependente.compare(tabela, Qt::CaseInsensitive) == 0)
            lista.append(fk);
    return lista;
}

QList<TChaveEstrangeira> DicionarioEsquema::ChavesReferenciando(const QString& tabela) const
{
    // The same scan for keys in other tables (or this one) whose parent is this table.
    QList<TChaveEstrangeira> lista;
    for (const TChaveEstrangeira& fk : m_fks)
        if (fk.TabelaReferenciada.compare(tabela, Qt::CaseInsensitive) == 0)
            lista.append(fk);
    return lista;
}

const TChaveEstrangeira* DicionarioEsquema::ChaveEstrangeira(const QString& nome) const
{
    // The first key with that name, compared without case; null when none.
    for (const TChaveEstrangeira& fk : m_fks)
        if (fk.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &fk;
    return nullptr;
}

const TChaveUnica* DicionarioEsquema::ChaveUnica(const QString& nome) const
{
    // Primary keys, unique constraints and unique indexes share this list, so any of them is found
    // by name.
    for (const TChaveUnica& unica : m_unicas)
        if (unica.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &unica;
    return nullptr;
}

TTipoColuna DicionarioEsquema::TipoDeclarado(const QString& tipo)
{
    // Substring tests in order, first hit wins: "character varying(50)" is Texto, "timestamp with
    // time zone" DataHora, "bigint" Inteiro, "double precision" Decimal.
    const QString nome = tipo.toLower();
    // "interval" is tested first because it contains "int" and would otherwise be taken as
    // Inteiro.
    if (nome.isEmpty() || nome.contains(QLatin1String("interval")))
        return TTipoColuna::Desconhecido;
    if (nome.contains(QLatin1String("char")) || nome.contains(QLatin1String("text"))
        || nome.contains(QLatin1String("clob")) || nome.contains(QLatin1String("string"))
        || nome.contains(QLatin1String("xml")) || nome.contains(QLatin1String("uniqueidentifier")))
        return TTipoColuna::Texto;
    if (nome.contains(QLatin1String("date")) || nome.contains(QLatin1String("time")))
        return TTipoColuna::DataHora;
    if (nome.contains(QLatin1String("blob")) || nome.contains(QLatin1String("bytea"))
        || nome.contains(QLatin1String("binary")) || nome.contains(QLatin1String("image")))
        return TTipoColuna::Binario;
    if (nome.contains(QLatin1String("int")) || nome.contains(QLatin1String("bit"))
        || nome.contains(QLatin1String("bool")) || nome.contains(QLatin1String("serial")))
        return TTipoColuna::Inteiro;
    if (nome.contains(QLatin1String("numeric")) || nome.contains(QLatin1String("decimal"))
        || nome.contains(QLatin1String("money")) || nome.contains(QLatin1String("real"))
        || nome.contains(QLatin1String("float")) || nome.contains(QLatin1String("double")))
        return TTipoColuna::Decimal;
    return TTipoColuna::Desconhecido;
}
