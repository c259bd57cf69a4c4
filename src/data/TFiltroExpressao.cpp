/*
 * Compiles a filter text into a tree of nodes that is evaluated once per row. Tokenizar turns the
 * text into tokens that always end with a Fim token. Analisador then descends through OR, AND, NOT
 * or parentheses, and comparisons, resolving each field name to a column index through the
 * caller's resolver and recording the indexes it used. Compilar wraps the resulting root in
 * FiltroCompilado. Nodes keep no row state and read values only through the LerValor callback, and
 * only a Verdadeiro result accepts a row. TPadraoLike precompiles LIKE patterns: it recognises the
 * plain equal, prefix, suffix and contains shapes and falls back to a backtracking matcher for the
 * rest.
 */
#include "data/TFiltroExpressao.h"

#include "data/ComparacaoValores.h"
#include "util/Excecoes.h"

#include <optional>
#include <utility>
#include <vector>

// ---- LIKE patterns -------------------------------------------------------------------------

TPadraoLike::TPadraoLike(const QString& padrao, Qt::CaseSensitivity cs) : m_cs(cs)
{
    m_padrao.reserve(padrao.size());
    // Each "*" becomes "%" and a run of "%" collapses to one, so "a**b" and "a%%b" both store
    // "a%b". This keeps the wildcard counts below exact and stops the matcher from retrying the
    // same position.
    for (QChar c : padrao) {
        if (c == u'*')
            c = u'%';
        if (c == u'%' && m_padrao.endsWith(u'%'))
            continue;
        // Folded one unit at a time, the way the matcher folds the text.
        m_padrao.append(cs == Qt::CaseInsensitive ? c.toCaseFolded() : c);
    }

    // Most patterns are a fixed text with "%" at one or both ends: those skip the matcher.
    if (m_padrao.contains(u'_'))
        return;
    // Only patterns made of literal characters and "%" reach this point. For example, "%abc%" has
    // 2 wildcards at both ends and becomes Contem with literal "abc", while "a%b" fits no branch
    // and stays Geral.
    const qsizetype curingas = m_padrao.count(u'%');
    const bool inicio = m_padrao.startsWith(u'%');
    const bool fim = m_padrao.endsWith(u'%');
    // The lone "%" is tested first because it both starts and ends with "%"; this way it answers
    // true without any comparison.
    if (m_padrao == QStringLiteral("%")) {
        m_forma = Forma::Tudo;
    } else if (curingas == 0) {
        m_forma = Forma::Igual;
        m_literal = m_padrao;
    } else if (curingas == 1 && fim) {
        m_forma = Forma::Prefixo;
        // chopped(1) drops the trailing "%": "abc%" keeps "abc".
        m_literal = m_padrao.chopped(1);
    } else if (curingas == 1 && inicio) {
        m_forma = Forma::Sufixo;
        m_literal = m_padrao.mid(1);
    } else if (curingas == 2 && inicio && fim) {
        m_forma = Forma::Contem;
        // "%abc%" has size 5, so mid(1, 3) gives "abc"; "%%" cannot occur here because runs were
        // merged.
        m_literal = m_padrao.mid(1, m_padrao.size() - 2);
    }
}

bool TPadraoLike::Corresponde(QStringView texto) const
{
    // Each simple form answers with one QString call using m_cs; only Geral reaches the matcher
    // below.
    switch (m_forma) {
    case Forma::Tudo:
        return true;
    case Forma::Igual:
        return texto.compare(m_literal, m_cs) == 0;
    case Forma::Prefixo:
        return texto.startsWith(m_literal, m_cs);
    case Forma::Sufixo:
        return texto.endsWith(m_literal, m_cs);
    case Forma::Contem:
        return texto.contains(m_literal, m_cs);
    case Forma::Geral:
        break;
    }

    const qsizetype n = texto.size();
    const qsizetype m = m_padrao.size();
    // "_" is one character, so it takes a whole surrogate pair.
    const auto passo = [&](qsizetype i) -> qsizetype {
        return i + 1 < n && texto[i].isHighSurrogate() && texto[i + 1].isLowSurrogate() ? 2 : 1;
    };
    // When matching is case-insensitive the pattern side is already folded, so only the text
    // character is folded here: pattern "a" matches text "A" because "A" folds to "a".
    const auto iguais = [&](QChar p, QChar t) {
        return p == t || (m_cs == Qt::CaseInsensitive && p == t.toCaseFolded());
    };
    // Greedy match that backtracks only to the last "%": linear for the usual patterns.
    qsizetype pi = 0;
    qsizetype ti = 0;
    // curingaP stays -1 until a "%" is seen, so an earlier mismatch fails at once; curingaT is the
    // text position from which the last "%" is absorbing characters.
    qsizetype curingaP = -1;
    qsizetype curingaT = 0;
    while (ti < n) {
        if (pi < m) {
            const QChar c = m_padrao[pi];
            if (c == u'%') {
                // The "%" first tries to match zero characters; the text position is saved so it
                // can absorb more on a later mismatch.
                curingaP = pi++;
                curingaT = ti;
                continue;
            }
            if (c == u'_') {
                ti += passo(ti);
                ++pi;
                continue;
            }
            if (iguais(c, texto[ti])) {
                ++ti;
                ++pi;
                continue;
            }
        }
        // A mismatch, or text left over after the pattern ends, falls here and fails unless some
        // "%" came before it.
        if (curingaP < 0)
            return false;
        // Retry just after the last "%" with it absorbing one more character. Pattern "a%c" on
        // "abc": "a" matches, "%" saves ti=1, "c" fails on "b", so the retry starts at ti=2, "c"
        // matches and the pattern is used up.
        pi = curingaP + 1;
        curingaT += passo(curingaT);
        ti = curingaT;
    }
    // The text is exhausted, so trailing "%" match the empty rest: "ab%" accepts "ab", and any
    // other leftover pattern fails.
    while (pi < m && m_padrao[pi] == u'%')
        ++pi;
    return pi == m;
}

// ---- expression tree ---------------------------------------------------------------------------

namespace {

using LerValor = TFiltroExpressao::LerValor;

// Three-valued logic: a comparison with a null is unknown, NOT keeps it unknown, and a row
// passes only when the whole expression is true. So "NOT (X = 1)" rejects a null X, like
// "X <> 1" does: only IS NULL ever selects nulls.
enum class Logico3 : unsigned char { Falso, Verdadeiro, Desconhecido };

Logico3 DeBool(bool b)
{
    return b ? Logico3::Verdadeiro : Logico3::Falso;
}

// An operand is either a field read through the callback or a fixed literal; a NULL in the text
// leaves both at their defaults.
struct Operando
{
    int indice = -1; // the field read, or -1 for a literal
    QVariant literal;

    // Returns a reference either to the stored literal or to the caller's buffer filled by the
    // callback, so a literal is not copied for each row. The result is valid only while that
    // buffer lives.
    const QVariant& Ler(const LerValor& ler, QVariant& buffer) const
    {
        if (indice < 0)
            return literal;
        buffer = ler(indice);
        return buffer;
    }
};

class No
{
public:
    virtual ~No() = default;
    virtual Logico3 Avaliar(const LerValor& ler) const = 0;
};

using PtrNo = std::unique_ptr<No>;

// OR with short-circuit: the first Verdadeiro wins; otherwise any Desconhecido makes the result
// unknown, else Falso. So (unknown, false) gives unknown and (unknown, true) gives true.
class NoOu final : public No
{
public:
    std::vector<PtrNo> filhos;

    Logico3 Avaliar(const LerValor& ler) const override
    {
        Logico3 resultado = Logico3::Falso;
        for (const PtrNo& filho : filhos) {
            const Logico3 r = filho->Avaliar(ler);
            if (r == Logico3::Verdadeiro)
                return r;
            if (r == Logico3::Desconhecido)
                resultado = r;
        }
        return resultado;
    }
};

// AND with short-circuit: the first Falso wins; otherwise any Desconhecido makes the result
// unknown. So (unknown, true) gives unknown and (unknown, false) gives false.
class NoE final : public No
{
public:
    std::vector<PtrNo> filhos;

    Logico3 Avaliar(const LerValor& ler) const override
    {
        Logico3 resultado = Logico3::Verdadeiro;
        for (const PtrNo& filho : filhos) {
            const Logico3 r = filho->Avaliar(ler);
            if (r == Logico3::Falso)
                return r;
            if (r == Logico3::Desconhecido)
                resultado = r;
        }
        return resultado;
    }
};

class NoNao final : public No
{
public:
    explicit NoNao(PtrNo filho) : m_filho(std::move(filho)) { }

    Logico3 Avaliar(const LerValor& ler) const override
    {
        switch (m_filho->Avaliar(ler)) {
        case Logico3::Verdadeiro:
            return Logico3::Falso;
        case Logico3::Falso:
            return Logico3::Verdadeiro;
        default:
            return Logico3::Desconhecido;
        }
    }

private:
    PtrNo m_filho;
};

enum class Operador { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual };

class NoComparacao final : public No
{
public:
    NoComparacao(Operando a, Operador op, Operando b, Qt::CaseSensitivity cs)
        : m_a(std::move(a)), m_b(std::move(b)), m_op(op), m_cs(cs)
    {
    }

    // A null on either side gives unknown before CompararValores is called, so the comparator only
    // sees non-null values, and the sign of its result decides each operator.
    Logico3 Avaliar(const LerValor& ler) const override
    {
        QVariant bufferA;
        QVariant bufferB;
        const QVariant& a = m_a.Ler(ler, bufferA);
        const QVariant& b = m_b.Ler(ler, bufferB);
        if (ValorNulo(a) || ValorNulo(b))
            return Logico3::Desconhecido;
        const int c = CompararValores(a, b, m_cs);
        switch (m_op) {
        case Operador::Igual:
            return DeBool(c == 0);
        case Operador::Diferente:
            return DeBool(c != 0);
        case Operador::Menor:
            return DeBool(c < 0);
        case Operador::Maior:
            return DeBool(c > 0);
        case Operador::MenorIgual:
            return DeBool(c <= 0);
        case Operador::MaiorIgual:
            return DeBool(c >= 0);
        }
        return Logico3::Desconhecido;
    }

private:
    Operando m_a;
    Operando m_b;
    Operador m_op;
    Qt::CaseSensitivity m_cs;
};

class NoNulo final : public No
{
public:
    NoNulo(Operando a, bool negado) : m_a(std::move(a)), m_negado(negado) { }

    // The only node that gives a definite answer for a null: true for a null when not negated, and
    // true for a non-null when negated.
    Logico3 Avaliar(const LerValor& ler) const override
    {
        QVariant buffer;
        return DeBool(ValorNulo(m_a.Ler(ler, buffer)) != m_negado);
    }

private:
    Operando m_a;
    bool m_negado;
};

class NoLike final : public No
{
public:
    // A literal, non-null pattern is compiled once here. A field pattern or a NULL literal leaves
    // m_compilado empty; a NULL literal then yields unknown for every non-null value.
    NoLike(Operando a, Operando padrao, bool negado, Qt::CaseSensitivity cs)
        : m_a(std::move(a)), m_padrao(std::move(padrao)), m_negado(negado), m_cs(cs)
    {
        if (m_padrao.indice < 0 && !ValorNulo(m_padrao.literal))
            m_compilado.emplace(TextoDoValor(m_padrao.literal), cs);
    }

    Logico3 Avaliar(const LerValor& ler) const override
    {
        QVariant buffer;
        const QVariant& a = m_a.Ler(ler, buffer);
        if (ValorNulo(a))
            return Logico3::Desconhecido;
        bool corresponde = false;
        if (m_compilado) {
            corresponde = Corresponde(*m_compilado, a);
        } else {
            // A pattern read from a field is compiled row by row.
            QVariant bufferPadrao;
            const QVariant& padrao = m_padrao.Ler(ler, bufferPadrao);
            if (ValorNulo(padrao))
                return Logico3::Desconhecido;
            corresponde = Corresponde(TPadraoLike(TextoDoValor(padrao), m_cs), a);
        }
        return DeBool(corresponde != m_negado);
    }

private:
    // A QString value is matched in place through its stored data, with no conversion; other types
    // are matched through their TextoDoValor text.
    static bool Corresponde(const TPadraoLike& padrao, const QVariant& valor)
    {
        if (valor.typeId() == QMetaType::QString)
            return padrao.Corresponde(*static_cast<const QString*>(valor.constData()));
        return padrao.Corresponde(TextoDoValor(valor));
    }

    Operando m_a;
    Operando m_padrao;
    std::optional<TPadraoLike> m_compilado;
    bool m_negado;
    Qt::CaseSensitivity m_cs;
};

class NoEm final : public No
{
public:
    NoEm(Operando a, std::vector<Operando> lista, bool negado, Qt::CaseSensitivity cs)
        : m_a(std::move(a)), m_lista(std::move(lista)), m_negado(negado), m_cs(cs)
    {
    }

    Logico3 Avaliar(const LerValor& ler) const override
    {
        QVariant buffer;
        const QVariant& a = m_a.Ler(ler, buffer);
        if (ValorNulo(a))
            return Logico3::Desconhecido;
        // As in SQL: no match against a list holding a null is unknown, not false.
        bool achouNulo = false;
        QVariant bufferItem;
        // Items are read in list order, and the first equal non-null item decides at once even if
        // an earlier item was null. So 2 IN (NULL, 2) is true, 3 IN (NULL, 2) is unknown, and 3
        // NOT IN (1, 2) is true.
        for (const Operando& item : m_lista) {
            const QVariant& v = item.Ler(ler, bufferItem);
            if (ValorNulo(v))
                achouNulo = true;
            else if (CompararValores(a, v, m_cs) == 0)
                return DeBool(!m_negado);
        }
        return achouNulo ? Logico3::Desconhecido : DeBool(m_negado);
    }

private:
    Operando m_a;
    std::vector<Operando> m_lista;
    bool m_negado;
    Qt::CaseSensitivity m_cs;
};

class FiltroCompilado final : public TFiltroExpressao
{
public:
    FiltroCompilado(PtrNo raiz, QList<int> campos) : m_raiz(std::move(raiz)), m_campos(std::move(campos)) { }

    bool Avaliar(const LerValor& ler) const override
    {
        // A null root, which comes from a blank text, accepts every row. Otherwise both Falso and
        // Desconhecido reject the row.
        return !m_raiz || m_raiz->Avaliar(ler) == Logico3::Verdadeiro;
    }

    QList<int> CamposUsados() const override { return m_campos; }

private:
    PtrNo m_raiz;
    QList<int> m_campos;
};

// ---- tokenizer -----------------------------------------------------------------------------

enum class Tok { Fim, Nome, Texto, Numero, Operador, AbreParenteses, FechaParenteses, Virgula };
enum class Palavra { Nenhuma, And, Or, Not, Is, Null, Like, In, True, False };

// inicio and fim are character offsets into the expression; they are used to report error
// positions and to quote the token's source text.
struct Token
{
    Tok tipo = Tok::Fim;
    Palavra palavra = Palavra::Nenhuma; // a plain name that is a keyword
    QString texto; // the name, the text's contents or the operator
    QVariant numero;
    qsizetype inicio = 0;
    qsizetype fim = 0;
};

// Keywords are matched without case, so "and", "And" and "AND" all give And; any other name gives
// Nenhuma and is treated as a field.
Palavra PalavraChave(const QString& nome)
{
    static const std::pair<const char16_t*, Palavra> palavras[] = {
        { u"AND", Palavra::And },
        { u"OR", Palavra::Or },
        { u"NOT", Palavra::Not },
        { u"IS", Palavra::Is },
        { u"NULL", Palavra::Null },
        { u"LIKE", Palavra::Like },
        { u"IN", Palavra::In },
        { u"TRUE", Palavra::True },
        { u"FALSE", Palavra::False },
    };
    for (const auto& [texto, palavra] : palavras)
        if (nome.compare(QStringView(texto), Qt::CaseInsensitive) == 0)
            return palavra;
    return Palavra::Nenhuma;
}

// The position is reported one-based: an error at offset 0 reads "posição 1".
[[noreturn]] void ErroSintaxe(const QString& expressao, const QString& detalhe, qsizetype posicao)
{
    throw EDatabaseError(QStringLiteral("Expressão de filtro inválida: %1 na posição %2 em \"%3\".")
                             .arg(detalhe, QString::number(posicao + 1), expressao));
}

bool EhDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The returned vector always ends with a Fim token whose start is the text length, so the parser
// can read the current token even at the end.
std::vector<Token> Tokenizar(const QString& e)
{
    std::vector<Token> tokens;
    const qsizetype n = e.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && e[i].isSpace())
            ++i;
        Token t;
        t.inicio = i;
        if (i >= n) {
            t.fim = i;
            tokens.push_back(std::move(t));
            return tokens;
        }
        const QChar c = e[i];
        // A plain name starts with a letter or "_" and continues with letters, digits or "_".
        if (c.isLetter() || c == u'_') {
            while (i < n && (e[i].isLetterOrNumber() || e[i] == u'_'))
                ++i;
            t.tipo = Tok::Nome;
            t.texto = e.mid(t.inicio, i - t.inicio);
            t.palavra = PalavraChave(t.texto);
        } else if (c == u'[') {
            const qsizetype fecha = e.indexOf(u']', i + 1);
            if (fecha < 0)
                ErroSintaxe(e, QStringLiteral("nome de campo sem \"]\""), i);
            t.tipo = Tok::Nome;
            t.texto = e.mid(i + 1, fecha - i - 1);
            if (t.texto.trimmed().isEmpty())
                ErroSintaxe(e, QStringLiteral("nome de campo vazio"), i);
            i = fecha + 1;
        } else if (c == u'\'') {
            t.tipo = Tok::Texto;
            t.texto = QStringLiteral(""); // '' is an empty text, not a null
            ++i;
            while (true) {
                if (i >= n)
                    ErroSintaxe(e, QStringLiteral("texto sem apóstrofo de fechamento"), t.inicio);
                // A doubled quote inside text yields one quote: 'it''s' reads as it's.
                if (e[i] == u'\'') {
                    if (i + 1 < n && e[i + 1] == u'\'') {
                        t.texto += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.texto += e[i++];
            }
        } else if (EhDigito(c) || (c == u'-' && i + 1 < n && EhDigito(e[i + 1]))) {
            ++i;
            while (i < n && EhDigito(e[i]))
                ++i;
            bool real = false;
            // A "." must be followed by a digit, so "1." fails; ".5" is also rejected, because a
            // number must start with a digit or "-".
            if (i < n && e[i] == u'.') {
                real = true;
                ++i;
                if (i >= n || !EhDigito(e[i])) {
                    const QString lido = e.mid(t.inicio, i - t.inicio);
                    ErroSintaxe(e, QStringLiteral("número inválido \"%1\"").arg(lido), t.inicio);
                }
                while (i < n && EhDigito(e[i]))
                    ++i;
            }
            const QString texto = e.mid(t.inicio, i - t.inicio);
            bool ok = false;
            // Text without "." becomes a qlonglong when it fits ("42" gives 42); "1.5" gives the
            // double 1.5.
            if (!real) {
                const qlonglong inteiro = texto.toLongLong(&ok);
                if (ok)
                    t.numero = inteiro;
            }
            if (!ok)
                t.numero = texto.toDouble(); // also integers too long for 64 bits
            t.tipo = Tok::Numero;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            const QChar d = i + 1 < n ? e[i + 1] : QChar();
            qsizetype tamanho = 1;
            // The two-character operators are "<=", "<>", ">=" and "!="; "=", "<" and ">" may
            // stand alone but a lone "!" may not. So "=<" becomes the token "=" followed by the
            // token "<".
            if ((c == u'<' && (d == u'=' || d == u'>')) || ((c == u'>' || c == u'!') && d == u'='))
                tamanho = 2;
            else if (c == u'!')
                ErroSintaxe(e, QStringLiteral("caractere \"!\" inesperado"), i);
            t.tipo = Tok::Operador;
            t.texto = e.mid(i, tamanho);
            i += tamanho;
        } else if (c == u'(') {
            t.tipo = Tok::AbreParenteses;
            ++i;
        } else if (c == u')') {
            t.tipo = Tok::FechaParenteses;
            ++i;
        } else if (c == u',') {
            t.tipo = Tok::Virgula;
            ++i;
        } else {
            ErroSintaxe(e, QStringLiteral("caractere \"%1\" inesperado").arg(c), i);
        }
        t.fim = i;
        tokens.push_back(std::move(t));
    }
}

// ---- parser -------------------------------------------------------------------------------------

class Analisador
{
public:
    // The whole text is tokenized in the constructor, so a lexical error is raised before any
    // parsing starts.
    Analisador(
        const QString& expressao, const TFiltroExpressao::ResolverCampo& resolver, Qt::CaseSensitivity cs)
        : m_expressao(expressao), m_tokens(Tokenizar(expressao)), m_resolver(resolver), m_cs(cs)
    {
    }

    // Anything left after the top-level OR is an error: "A = 1 B" fails at "B".
    PtrNo Analisar()
    {
        PtrNo raiz = Ou();
        if (Atual().tipo != Tok::Fim)
            Erro(QStringLiteral("%1 inesperado").arg(Descrever(Atual())));
        return raiz;
    }

    // Field indexes are kept in first-use order, without duplicates.
    QList<int> Campos() const { return m_campos; }

private:
    // Nesting guard: a hostile text of thousands of "(" or NOT must not exhaust the stack.
    static constexpr int ProfundidadeMaxima = 200;

    // m_pos never moves past the final Fim token, because every advance follows a check for a
    // non-Fim token type, so indexing stays in range.
    const Token& Atual() const { return m_tokens[m_pos]; }
    const Token& Avancar() { return m_tokens[m_pos++]; }
    bool EhPalavra(Palavra p) const { return Atual().tipo == Tok::Nome && Atual().palavra == p; }

    bool AceitarPalavra(Palavra p)
    {
        if (!EhPalavra(p))
            return false;
        ++m_pos;
        return true;
    }

    QString Descrever(const Token& t) const
    {
        if (t.tipo == Tok::Fim)
            return QStringLiteral("fim da expressão");
        return u'"' + m_expressao.mid(t.inicio, t.fim - t.inicio) + u'"';
    }

    [[noreturn]] void Erro(const QString& detalhe) const
    {
        ErroSintaxe(m_expressao, detalhe, Atual().inicio);
    }

    [[noreturn]] void Esperado(const QString& oQue) const
    {
        Erro(QStringLiteral("esperado %1, encontrado %2").arg(oQue, Descrever(Atual())));
    }

    // Precedence: OR binds looser than AND, and AND looser than NOT and parentheses. "A = 1 OR B =
    // 2 AND C = 3" gives NoOu(A = 1, NoE(B = 2, C = 3)). A single term is returned as it is,
    // without a one-child node.
    PtrNo Ou()
    {
        PtrNo primeiro = E();
        if (!EhPalavra(Palavra::Or))
            return primeiro;
        auto no = std::make_unique<NoOu>();
        no->filhos.push_back(std::move(primeiro));
        while (AceitarPalavra(Palavra::Or))
            no->filhos.push_back(E());
        return no;
    }

    PtrNo E()
    {
        PtrNo primeiro = Nao();
        if (!EhPalavra(Palavra::And))
            return primeiro;
        auto no = std::make_unique<NoE>();
        no->filhos.push_back(std::move(primeiro));
        while (AceitarPalavra(Palavra::And))
            no->filhos.push_back(Nao());
        return no;
    }

    // All recursion passes through Nao, since Ou and E reach deeper levels only by calling it, so
    // this counter measures nesting along the current path and caps it at 200 levels.
    PtrNo Nao()
    {
        if (++m_profundidade > ProfundidadeMaxima)
            Erro(QStringLiteral("aninhamento excessivo"));
        PtrNo no;
        if (AceitarPalavra(Palavra::Not)) {
            no = std::make_unique<NoNao>(Nao());
        } else if (Atual().tipo == Tok::AbreParenteses) {
            ++m_pos;
            no = Ou();
            if (Atual().tipo != Tok::FechaParenteses)
                Esperado(QStringLiteral("\")\""));
            ++m_pos;
        } else {
            no = Comparacao();
        }
        // Decremented on the way out, so sibling terms joined by AND or OR do not add up; only
        // nesting raises the depth.
        --m_profundidade;
        return no;
    }

    // Reads the left operand, then picks the form from the next token: an operator, IS [NOT] NULL,
    // or [NOT] LIKE or [NOT] IN. A bare operand such as "A" or "TRUE" on its own is an error.
    PtrNo Comparacao()
    {
        Operando a = LerOperando();
        if (Atual().tipo == Tok::Operador) {
            const QString simbolo = Avancar().texto;
            // The tokenizer produces only the seven operator symbols, so the default Igual covers
            // "=".
            Operador op = Operador::Igual;
            if (simbolo == u"<>" || simbolo == u"!=")
                op = Operador::Diferente;
            else if (simbolo == u"<")
                op = Operador::Menor;
            else if (simbolo == u">")
                op = Operador::Maior;
            else if (simbolo == u"<=")
                op = Operador::MenorIgual;
            else if (simbolo == u">=")
                op = Operador::MaiorIgual;
            // The right operand may also be a field, so "A = B" compares two columns of the same
            // row.
            return std::make_unique<NoComparacao>(std::move(a), op, LerOperando(), m_cs);
        }
        if (AceitarPalavra(Palavra::Is)) {
            const bool negado = AceitarPalavra(Palavra::Not);
            if (!AceitarPalavra(Palavra::Null))
                Esperado(QStringLiteral("NULL"));
            return std::make_unique<NoNulo>(std::move(a), negado);
        }
        // This NOT is the postfix form in "X NOT LIKE" and "X NOT IN"; a prefix "NOT X = 1" was
        // already consumed in Nao.
        const bool negado = AceitarPalavra(Palavra::Not);
        if (AceitarPalavra(Palavra::Like))
            return std::make_unique<NoLike>(std::move(a), LerOperando(), negado, m_cs);
        if (AceitarPalavra(Palavra::In)) {
            if (Atual().tipo != Tok::AbreParenteses)
                Esperado(QStringLiteral("\"(\""));
            ++m_pos;
            std::vector<Operando> lista;
            // At least one item is required: "X IN ()" fails in LerOperando at ")".
            lista.push_back(LerOperando());
            while (Atual().tipo == Tok::Virgula) {
                ++m_pos;
                lista.push_back(LerOperando());
            }
            if (Atual().tipo != Tok::FechaParenteses)
                Esperado(QStringLiteral("\",\" ou \")\""));
            ++m_pos;
            return std::make_unique<NoEm>(std::move(a), std::move(lista), negado, m_cs);
        }
        Esperado(negado ? QStringLiteral("LIKE ou IN") : QStringLiteral("operador de comparação"));
    }

    // Consumes exactly one token. A non-keyword name is resolved to a column index; when there is
    // no resolver, or it returns a negative index, the error is an EDatabaseError naming the
    // field, with no position. NULL leaves the operand at its defaults.
    Operando LerOperando()
    {
        const Token& t = Atual();
        Operando o;
        switch (t.tipo) {
        case Tok::Texto:
            o.literal = t.texto;
            break;
        case Tok::Numero:
            o.literal = t.numero;
            break;
        case Tok::Nome:
            switch (t.palavra) {
            case Palavra::Nenhuma:
                o.indice = m_resolver ? m_resolver(t.texto) : -1;
                if (o.indice < 0)
                    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(t.texto));
                if (!m_campos.contains(o.indice))
                    m_campos.append(o.indice);
                break;
            case Palavra::True:
                o.literal = true;
                break;
            case Palavra::False:
                o.literal = false;
                break;
            case Palavra::Null:
                break;
            // The other keywords (AND, OR, NOT, IS, LIKE, IN) cannot be operands, so "A = AND"
            // fails here.
            default:
                Esperado(QStringLiteral("campo ou valor"));
            }
            break;
        default:
            Esperado(QStringLiteral("campo ou valor"));
        }
        ++m_pos;
        return o;
    }

    // Both m_expressao and m_resolver are references, so an Analisador must not outlive the
    // arguments it was built from; Compilar keeps it local.
    const QString& m_expressao;
    std::vector<Token> m_tokens;
    const TFiltroExpressao::ResolverCampo& m_resolver;
    Qt::CaseSensitivity m_cs;
    qsizetype m_pos = 0;
    int m_profundidade = 0;
    QList<int> m_campos;
};

} // namespace

// A blank text skips tokenizing and yields a filter with no root and no used fields. Otherwise any
// EDatabaseError from tokenizing or parsing propagates, and no partial filter is returned.
std::shared_ptr<const TFiltroExpressao> TFiltroExpressao::Compilar(
    const QString& expressao, const ResolverCampo& resolver, Qt::CaseSensitivity cs)
{
    if (expressao.trimmed().isEmpty())
        return std::make_shared<FiltroCompilado>(nullptr, QList<int>());
    Analisador analisador(expressao, resolver, cs);
    PtrNo raiz = analisador.Analisar();
    // Campos is read after Analisar because the parse is what fills it.
    return std::make_shared<FiltroCompilado>(std::move(raiz), analisador.Campos());
}
