/*
 * Turns a parsed statement node into the engine's SQL by dispatching on its node kind, and holds
 * the helpers the other generator files share for rebuilding text and resolving names. Text is
 * rebuilt from the original tokens, each with the blanks written before it, and rewritten
 * sub-ranges are spliced in as pieces. Identifiers and table aliases are quoted according to the
 * engine. A column name is looked up in the chain of scopes, innermost first, then in the current
 * scope's select-list aliases, and last among the schema dictionary's global columns.
 */
#include "data/sql/SqlGerador.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

// The generator's dispatch, its text assembly and name resolution. Statements, expressions and
// functions with casts are in SqlGeradorInstrucoes.cpp, SqlGeradorExpressoes.cpp and
// SqlGeradorFuncoes.cpp.

namespace DialetoInterno {

QString Gerador::Instrucao(const TNo* no)
{
    // Each statement kind goes to its own writer. Set gives empty text, so it becomes no engine
    // statement, and any other kind goes to NaoSuportado with the whole statement text.
    switch (no->TipoNo) {
    case TTipoNo::Consulta:
        return Consulta(static_cast<const TConsulta*>(no), nullptr, nullptr);
    case TTipoNo::Insert:
        return Insert(static_cast<const TInsert*>(no));
    case TTipoNo::Update:
        return Update(static_cast<const TUpdate*>(no));
    case TTipoNo::Delete:
        return Delete(static_cast<const TDelete*>(no));
    case TTipoNo::Create:
        return Create(static_cast<const TCreate*>(no));
    case TTipoNo::Drop:
        return Drop(static_cast<const TDrop*>(no));
    case TTipoNo::If:
        return If(static_cast<const TIf*>(no));
    case TTipoNo::Set:
        return QString();
    default:
        break;
    }
    NaoSuportado(QStringLiteral("instrução"), m_sql);
}

// ---------------------------------------------------------------------------------------------
// Text assembly

QString Gerador::TextoToken(int indice) const
{
    // Only string tokens are rewritten; every other token comes back as written.
    const TTokenSignificativo& token = m_tokens[indice];
    if (token.Tipo != TTipoToken::Texto)
        return token.Texto;
    QString texto = token.Texto;
    if (texto.startsWith(QLatin1Char('N')) || texto.startsWith(QLatin1Char('n')))
        texto = texto.mid(1);
    // A single-quoted literal is already valid on both engines once the N/n prefix is gone.
    if (texto.startsWith(QLatin1Char('\'')))
        return texto;
    // "text" under QUOTED_IDENTIFIER OFF is a string.
    texto = texto.mid(1, texto.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return Literal(texto);
}

QString Gerador::Literal(QString valor)
{
    // Embedded quotes are doubled, for example O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + valor.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Pieces are sorted by start, and the tokens are walked from inicio to fim. When a piece starts at
// the current token, its text stands for tokens Inicio..Fim and the walk jumps past Fim. Otherwise
// the token is copied with its leading blanks. A piece therefore has to carry its own leading
// blanks. Example: tokens 3..7 with the piece {4,5,"X"} give blank3+tok3, X, blank6+tok6,
// blank7+tok7.
QString Gerador::Copiar(int inicio, int fim, std::vector<TPedaco> pedacos) const
{
    std::sort(pedacos.begin(), pedacos.end(),
        [](const TPedaco& um, const TPedaco& outro) { return um.Inicio < outro.Inicio; });
    QString texto;
    size_t proximo = 0; // the first piece not yet passed
    int indice = inicio;
    while (indice <= fim) {
        // Pieces that start before the current token, because they fall inside a range already
        // replaced, are passed over.
        while (proximo < pedacos.size() && pedacos[proximo].Inicio < indice)
            ++proximo;
        if (proximo < pedacos.size() && pedacos[proximo].Inicio == indice) {
            texto += pedacos[proximo].Texto;
            indice = pedacos[proximo].Fim + 1;
            ++proximo;
            continue;
        }
        texto += Espaco(indice);
        texto += TextoToken(indice);
        ++indice;
    }
    return texto;
}

QString Gerador::SemEspaco(const QString& texto, const TNo* no) const
{
    // The text is assumed to begin with exactly the blanks in front of the node, and that many
    // characters are cut off.
    return texto.mid(Espaco(no->Inicio).size());
}

QString Gerador::EntreAspas(const QString& nome) const
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QString Gerador::Identificador(const QString& nome) const
{
    // On PostgreSQL every name is quoted, so its spelling and case are kept exactly.
    if (Postgres())
        return EntreAspas(nome);
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QByteArray utf8 = nome.toUtf8();
    // On SQLite a plain ASCII name stays bare unless sqlite3_keyword_check reports it as a
    // keyword. For example, a column named Order is quoted.
    if (simples.match(nome).hasMatch() && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return nome;
    return EntreAspas(nome);
}

QString Gerador::AliasTabela(const QString& alias) const
{
    // The reserved alias is quoted in lower case, which matches the name PostgreSQL gets by
    // folding the alias's unquoted uses.
    if (Postgres() && ReservadaPostgres(alias))
        return EntreAspas(alias.toLower());
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!simples.match(alias).hasMatch())
        return EntreAspas(Postgres() ? alias.toLower() : alias);
    return alias;
}

QString Gerador::LiteralTexto(const TNo* literal) const
{
    // Works for both quote characters. The prefix and the outer quotes are removed and doubled
    // quotes are undone, so 'it''s' gives it's. The token must be a string literal.
    QString texto = m_tokens[literal->Inicio].Texto;
    if (texto.startsWith(QLatin1Char('N')) || texto.startsWith(QLatin1Char('n')))
        texto = texto.mid(1);
    const QChar aspa = texto.front();
    texto = texto.mid(1, texto.size() - 2);
    return texto.replace(QString(2, aspa), QString(aspa));
}

// ---------------------------------------------------------------------------------------------
// Names

const TFonteVisivel* Gerador::FontePorQualificador(const QString& qualificador, const TEscopo* escopo) const
{
    // The innermost scope is searched first, so an inner alias hides an outer one with the same
    // name. The comparison ignores case, and the first match wins.
    for (const TEscopo* nivel = escopo; nivel; nivel = nivel->Pai)
        for (const TFonteVisivel& fonte : nivel->Fontes)
            if (fonte.Alias.compare(qualificador, Qt::CaseInsensitive) == 0)
                return &fonte;
    return nullptr;
}

Gerador::TColunaResolvida Gerador::ColunaEm(const TFonteVisivel& fonte, const QString& nome) const
{
    // Returns the column in the source's own spelling and type. A default value (Achada false)
    // means the column is not there.
    for (const TColunaVisivel& coluna : fonte.Colunas)
        if (coluna.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return { coluna.Nome, coluna.Tipo, true };
    return {};
}

Gerador::TColunaResolvida Gerador::ResolverColuna(
    const TNome* no, const TEscopo* escopo, QString* qualificador) const
{
    const QStringList& partes = no->Partes;
    const QString coluna = partes.back();
    if (partes.size() >= 2) {
        QStringList prefixo = partes.mid(0, partes.size() - 1);
        // dbo.T.c is treated as T.c. Any longer qualifier, such as db.dbo.T.c, fails.
        if (prefixo.size() == 2 && prefixo[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            prefixo.removeFirst();
        if (prefixo.size() != 1)
            Falhar(QStringLiteral("nome qualificado %1").arg(partes.join(QLatin1Char('.'))));
        const TFonteVisivel* fonte = FontePorQualificador(prefixo[0], escopo);
        // The qualifier is written as the source's emission or, when no source in scope has that
        // name, as the alias itself.
        if (qualificador)
            *qualificador = fonte ? fonte->Emissao : AliasTabela(prefixo[0]);
        if (fonte) {
            TColunaResolvida resolvida = ColunaEm(*fonte, coluna);
            // When a source with known columns lacks the name, the name is returned as written
            // with an unknown type and is not looked up globally. A source with unknown columns,
            // or no source at all, falls through to the dictionary.
            if (resolvida.Achada || fonte->Conhecida)
                return resolvida.Achada ? resolvida
                                        : TColunaResolvida { coluna, TTipoValor::Desconhecido, false };
        }
    } else {
        // For an unqualified name, the first source that has the column wins, scanning from the
        // innermost scope outward.
        for (const TEscopo* nivel = escopo; nivel; nivel = nivel->Pai) {
            for (const TFonteVisivel& fonte : nivel->Fontes) {
                TColunaResolvida resolvida = ColunaEm(fonte, coluna);
                if (resolvida.Achada)
                    return resolvida;
            }
        }
        // Only the current scope's select-list aliases are checked, not those of its parents.
        if (escopo) {
            for (const TColunaVisivel& alias : escopo->Aliases)
                if (alias.Nome.compare(coluna, Qt::CaseInsensitive) == 0)
                    return { alias.Nome, alias.Tipo, true };
        }
    }
    if (const std::optional<TColunaEsquema> global = m_dicionario.ColunaGlobal(coluna))
        return { global->Nome, TipoValorDeColuna(global->Tipo), true };
    // When nothing resolves, the name is kept as written and its type is left unknown.
    return { coluna, TTipoValor::Desconhecido, false };
}

QString Gerador::NomeColunaResolvido(const TNome* no, const TEscopo* escopo) const
{
    return ResolverColuna(no, escopo, nullptr).Nome;
}

} // namespace DialetoInterno
