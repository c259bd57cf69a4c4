/*
 * Parses expressions by recursive descent, one method per precedence level: Disjuncao calls
 * Conjuncao, which goes down through Negacao, Predicado, Aditivo, Multiplicativo and Unario to
 * Primario. Each binary level loops over its own operators, so chains group from the left. Every
 * method shares the cursor m_posicao and moves it past what it consumes. Each node records the
 * first and last token it covers through Novo and Fechar, or through Binario. Primario calls
 * Expressao again for parentheses, CAST, CONVERT, CASE and function arguments, so nesting has no
 * fixed depth.
 */
#include "data/sql/SqlAnalisador.h"

// Expressions, from the loosest operator (OR) to the primaries.

namespace DialetoInterno {

// The node spans from the left operand's first token to the right operand's last. The caller
// parses the right operand as an argument, so its Fim is set before the body runs. TokOperador
// keeps the operator's token index, so the operator can be found again among the significant
// tokens.
PNo Analisador::Binario(PNo esquerda, int tokOperador, QString operador, PNo direita)
{
    auto no = Novo<TBinario>(esquerda->Inicio);
    no->Operador = std::move(operador);
    no->TokOperador = tokOperador;
    no->Esquerda = std::move(esquerda);
    no->Direita = std::move(direita);
    no->Fim = no->Direita->Fim;
    return no;
}

PNo Analisador::Disjuncao()
{
    PNo esquerda = Conjuncao();
    // A loop is used instead of right recursion, so a OR b OR c becomes ((a OR b) OR c). The
    // operator's index is taken before the cursor moves past it.
    while (Palavra("OR")) {
        const int operador = m_posicao++;
        esquerda = Binario(std::move(esquerda), operador, QStringLiteral("OR"), Conjuncao());
    }
    return esquerda;
}

PNo Analisador::Conjuncao()
{
    PNo esquerda = Negacao();
    while (Palavra("AND")) {
        const int operador = m_posicao++;
        esquerda = Binario(std::move(esquerda), operador, QStringLiteral("AND"), Negacao());
    }
    return esquerda;
}

PNo Analisador::Negacao()
{
    // A leading NOT reads its operand through Negacao and then Predicado, so NOT a = b becomes NOT
    // (a = b). Recursion also lets NOT NOT x nest.
    if (Palavra("NOT")) {
        auto no = Novo<TUnario>(m_posicao);
        no->Operador = QStringLiteral("NOT");
        ++m_posicao;
        no->Operando = Negacao();
        Fechar(no.get());
        return no;
    }
    return Predicado();
}

PNo Analisador::Predicado()
{
    PNo valor = Aditivo();
    // At most one comparison is read: the method returns right after it, so in a = b = c the
    // second "=" is not consumed here. Quantified forms such as = ALL (...) are refused when ALL,
    // ANY or SOME follows the operator.
    static const char* const comparacoes[] = { "=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>" };
    for (const char* comparacao : comparacoes) {
        if (Simbolo(comparacao)) {
            const int operador = m_posicao++;
            if (Palavra("ALL") || Palavra("ANY") || Palavra("SOME"))
                NaoSuportado(QStringLiteral("comparação com %1").arg(Atual().Chave), m_sql);
            return Binario(std::move(valor), operador, QString::fromLatin1(comparacao), Aditivo());
        }
    }
    const int inicio = valor->Inicio;
    // NOT is consumed only when BETWEEN, IN or LIKE is the very next token, so x NOT LIKE y is
    // read here. The NOT token stays inside the resulting node's range, because that range starts
    // at the value's first token.
    const bool nao = Palavra("NOT") && (Palavra("BETWEEN", 1) || Palavra("IN", 1) || Palavra("LIKE", 1));
    if (nao)
        ++m_posicao;
    if (AceitarPalavra("BETWEEN")) {
        auto no = Novo<TBetween>(inicio);
        no->Valor = std::move(valor);
        no->Minimo = Aditivo();
        // Both bounds are read at Aditivo level, so this AND belongs to BETWEEN. For a BETWEEN 1
        // AND 2 AND b = 3, the node covers a BETWEEN 1 AND 2, and Conjuncao then takes the second
        // AND.
        EsperarPalavra("AND");
        no->Maximo = Aditivo();
        Fechar(no.get());
        return no;
    }
    if (AceitarPalavra("IN")) {
        auto no = Novo<TIn>(inicio);
        no->Valor = std::move(valor);
        // A parenthesis followed by SELECT is a subquery, and Subconsulta is entered at that
        // parenthesis. Otherwise a comma list of at least one expression is required, so IN () is
        // a syntax error.
        if (Simbolo("(") && Palavra("SELECT", 1)) {
            no->Subconsulta = Subconsulta();
        } else {
            EsperarSimbolo("(");
            do {
                no->Lista.push_back(Expressao());
            } while (AceitarSimbolo(","));
            EsperarSimbolo(")");
        }
        Fechar(no.get());
        return no;
    }
    if (Palavra("LIKE")) {
        auto no = Novo<TLike>(inicio);
        // The LIKE token's index is kept on the node. Pattern and escape are read at Aditivo
        // level, so a following AND or OR ends them.
        no->TokLike = m_posicao++;
        no->Valor = std::move(valor);
        no->Padrao = Aditivo();
        if (AceitarPalavra("ESCAPE"))
            no->Escape = Aditivo();
        Fechar(no.get());
        return no;
    }
    if (nao)
        ErroSintaxe();
    if (Palavra("IS")) {
        auto no = Novo<TIsNull>(inicio);
        ++m_posicao;
        // IS NULL and IS NOT NULL build the same node type. The optional NOT lies only within the
        // node's token range.
        AceitarPalavra("NOT");
        EsperarPalavra("NULL");
        no->Valor = std::move(valor);
        Fechar(no.get());
        return no;
    }
    return valor;
}

PNo Analisador::Aditivo()
{
    PNo esquerda = Multiplicativo();
    // The bitwise operators &, | and ^ and the concatenation || share one level with + and -. The
    // node keeps the operator's text exactly as written.
    while (Simbolo("+") || Simbolo("-") || Simbolo("&") || Simbolo("|") || Simbolo("^") || Simbolo("||")) {
        const int operador = m_posicao++;
        esquerda = Binario(std::move(esquerda), operador, m_tokens[operador].Texto, Multiplicativo());
    }
    return esquerda;
}

PNo Analisador::Multiplicativo()
{
    PNo esquerda = Unario();
    while (Simbolo("*") || Simbolo("/") || Simbolo("%")) {
        const int operador = m_posicao++;
        esquerda = Binario(std::move(esquerda), operador, m_tokens[operador].Texto, Unario());
    }
    return esquerda;
}

PNo Analisador::Unario()
{
    // Prefix signs recurse, so - -x nests. A sign binds tighter than *, / and %.
    if (Simbolo("-") || Simbolo("+") || Simbolo("~")) {
        auto no = Novo<TUnario>(m_posicao);
        no->Operador = Atual().Texto;
        ++m_posicao;
        no->Operando = Unario();
        Fechar(no.get());
        return no;
    }
    return Primario();
}

PNo Analisador::Primario()
{
    // Atual() indexes m_tokens without a bounds check, so running out of tokens has to be caught
    // here, for example in "a +" at the end of the text.
    if (m_posicao >= Total())
        ErroSintaxe();
    const TTokenSignificativo& token = Atual();
    // Literals store only their token range, not a value.
    if (token.Tipo == TTipoToken::Numero || token.Tipo == TTipoToken::Texto || Palavra("NULL")) {
        auto no = Novo<TLiteral>(m_posicao);
        ++m_posicao;
        Fechar(no.get());
        return no;
    }
    if (token.Tipo == TTipoToken::Parametro) {
        auto no = Novo<TParametro>(m_posicao);
        // The first character of the token's text is dropped; the rest becomes the parameter name.
        no->Nome = token.Texto.mid(1);
        ++m_posicao;
        Fechar(no.get());
        return no;
    }
    if (token.Tipo == TTipoToken::Variavel)
        NaoSuportado(QStringLiteral("variável %1").arg(token.Texto), m_sql);
    if (Simbolo("(")) {
        if (Palavra("SELECT", 1))
            return Subconsulta();
        auto no = Novo<TParenteses>(m_posicao);
        ++m_posicao;
        no->Expressao = Expressao();
        EsperarSimbolo(")");
        Fechar(no.get());
        return no;
    }
    if (Simbolo("*")) {
        auto no = Novo<TEstrela>(m_posicao);
        ++m_posicao;
        Fechar(no.get());
        return no;
    }
    if (Palavra("CASE"))
        return Case();
    if (Palavra("CAST") && Simbolo("(", 1)) {
        auto no = Novo<TCast>(m_posicao);
        // Both the keyword and its parenthesis are skipped. CAST is taken as a function only when
        // "(" follows it.
        m_posicao += 2;
        no->Expressao = Expressao();
        EsperarPalavra("AS");
        no->Tipo = TipoSql();
        EsperarSimbolo(")");
        Fechar(no.get());
        return no;
    }
    if (Palavra("CONVERT") && Simbolo("(", 1)) {
        auto no = Novo<TConvert>(m_posicao);
        m_posicao += 2;
        // CONVERT reads its parts in this order: the type, then the value, then an optional style.
        no->Tipo = TipoSql();
        EsperarSimbolo(",");
        no->Expressao = Expressao();
        if (AceitarSimbolo(","))
            no->Estilo = Expressao();
        EsperarSimbolo(")");
        Fechar(no.get());
        return no;
    }
    if (Palavra("EXISTS")) {
        auto no = Novo<TExists>(m_posicao);
        ++m_posicao;
        no->Subconsulta = Subconsulta();
        Fechar(no.get());
        return no;
    }
    // CURRENT_TIMESTAMP has no parentheses. It becomes a GETDATE function node with no arguments,
    // and TokAbre stays -1.
    if (Palavra("CURRENT_TIMESTAMP")) {
        auto no = Novo<TFuncao>(m_posicao);
        no->Nome = QStringList { QStringLiteral("GETDATE") };
        ++m_posicao;
        Fechar(no.get());
        return no;
    }
    // LEFT( and RIGHT( are functions even though LEFT and RIGHT are join keywords.
    if ((Palavra("LEFT") || Palavra("RIGHT")) && Simbolo("(", 1)) {
        auto no = Novo<TFuncao>(m_posicao);
        no->Nome = QStringList { token.Texto };
        ++m_posicao;
        ArgumentosFuncao(no.get());
        Fechar(no.get());
        return no;
    }
    if (token.Tipo != TTipoToken::Identificador && token.Tipo != TTipoToken::IdentificadorDelimitado)
        ErroSintaxe();
    // Only plain identifiers are checked against the reserved words; a bracketed identifier may
    // spell any word.
    if (token.Tipo == TTipoToken::Identificador && Reservadas().contains(token.Chave))
        ErroSintaxe();
    const int inicio = m_posicao;
    QStringList partes;
    while (true) {
        if (!(Tipo(TTipoToken::Identificador) || Tipo(TTipoToken::IdentificadorDelimitado)))
            ErroSintaxe();
        partes.append(Valor(m_posicao));
        ++m_posicao;
        // A dotted name ending in .* becomes a qualified star. For t.*, Qualificador is [t], and
        // the cursor skips the "." and the "*".
        if (Simbolo(".") && Simbolo("*", 1)) {
            auto no = Novo<TEstrela>(inicio);
            no->Qualificador = partes;
            m_posicao += 2;
            Fechar(no.get());
            return no;
        }
        if (!Simbolo("."))
            break;
        ++m_posicao;
    }
    // A dotted name followed by "(" is a function call, so a qualified function keeps all its
    // parts in Nome.
    if (Simbolo("(")) {
        auto no = Novo<TFuncao>(inicio);
        no->Nome = partes;
        ArgumentosFuncao(no.get());
        Fechar(no.get());
        return no;
    }
    auto no = Novo<TNome>(inicio);
    no->Partes = partes;
    Fechar(no.get());
    return no;
}

void Analisador::ArgumentosFuncao(TFuncao* no)
{
    no->TokAbre = m_posicao;
    EsperarSimbolo("(");
    // Only the last part of the name is compared, case-insensitively, so a qualified or lower-case
    // dateadd also matches.
    const QString nome = no->Nome.back().toUpper();
    if (nome == QLatin1String("DATEADD") || nome == QLatin1String("DATEDIFF")
        || nome == QLatin1String("DATEPART") || nome == QLatin1String("DATENAME")) {
        // The date part must be a plain identifier. It is stored in lower case and kept out of
        // Argumentos: DATEADD(Day, 1, x) gives ParteData "day" and two arguments.
        if (!Tipo(TTipoToken::Identificador))
            ErroSintaxe();
        no->ParteData = Atual().Texto.toLower();
        ++m_posicao;
        // A comma is required unless the list closes right after the date part.
        if (!Simbolo(")"))
            EsperarSimbolo(",");
    }
    if (AceitarSimbolo(")"))
        return;
    // Only a lone * counts as a star argument. COUNT(*) sets Estrela and leaves Argumentos empty.
    if (Simbolo("*") && Simbolo(")", 1)) {
        no->Estrela = true;
        m_posicao += 2;
        return;
    }
    if (AceitarPalavra("DISTINCT"))
        no->Distinct = true;
    do {
        no->Argumentos.push_back(Expressao());
    } while (AceitarSimbolo(","));
    EsperarSimbolo(")");
}

PNo Analisador::Case()
{
    // A simple CASE has an operand before the first WHEN, and a searched CASE starts directly at
    // WHEN. At least one WHEN/THEN pair is required, and ELSE is optional.
    auto no = Novo<TCase>(m_posicao);
    ++m_posicao;
    if (!Palavra("WHEN"))
        no->Operando = Expressao();
    while (AceitarPalavra("WHEN")) {
        PNo quando = Expressao();
        EsperarPalavra("THEN");
        no->Quando.emplace_back(std::move(quando), Expressao());
    }
    if (no->Quando.empty())
        ErroSintaxe();
    if (AceitarPalavra("ELSE"))
        no->Senao = Expressao();
    EsperarPalavra("END");
    Fechar(no.get());
    return no;
}

} // namespace DialetoInterno
