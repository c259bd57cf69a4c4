/*
 * Translates expression nodes into engine text while tracking the kind of value each one gives,
 * and that kind decides the rewrites. It decides whether "+" adds or concatenates, whether a
 * string literal facing a date is turned into canonical date text, and where PostgreSQL needs
 * casts. Expressao dispatches on the node kind and recurses into children. Composite nodes are
 * rebuilt with Copiar, each child's translated text spliced over that child's token range. Each
 * parameter met is appended to m_parametros and written as "$k", so the order of traversal fixes
 * the numbering. On PostgreSQL, LIKE is rewritten so that it ignores case and accents.
 */
#include "data/sql/ComparacaoTexto.h"
#include "data/sql/SqlGerador.h"

#include "util/Excecoes.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

// Expressions: their engine text and the kind of value they give, which decides what "+"
// means and where a date literal is read as a date.

namespace DialetoInterno {

namespace {

/// A date literal the server would read as a date: dd/mm/yyyy (the connection's DATEFORMAT
/// dmy), yyyy-mm-dd, yyyymmdd, each with an optional time. Gives "yyyy-MM-dd HH:mm:ss".
std::optional<QString> DataDeTexto(const QString& texto)
{
    // Day-first form with "/", "." or "-" as separators and an optional time. Milliseconds are
    // matched but dropped.
    static const QRegularExpression dmy(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/"
                       ".-](\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    // Year-first form, where the time may follow a space or "T".
    static const QRegularExpression ymd(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ "
                       "T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    // Eight digits in a row are read as year, month and day.
    static const QRegularExpression compacta(QStringLiteral(
        "^\\s*(\\d{4})(\\d{2})(\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d{1,3})?)?)?\\s*$"));
    int dia = 0;
    int mes = 0;
    int ano = 0;
    // The day-first form is tried first, then year-first, then compact. Only the day-first form
    // puts the captures in day, month, year order.
    QRegularExpressionMatch encontrada = dmy.match(texto);
    if (encontrada.hasMatch()) {
        dia = encontrada.captured(1).toInt();
        mes = encontrada.captured(2).toInt();
        ano = encontrada.captured(3).toInt();
    } else {
        encontrada = ymd.match(texto);
        if (!encontrada.hasMatch())
            encontrada = compacta.match(texto);
        if (!encontrada.hasMatch())
            return std::nullopt;
        ano = encontrada.captured(1).toInt();
        mes = encontrada.captured(2).toInt();
        dia = encontrada.captured(3).toInt();
    }
    // Impossible values are refused by QDate and QTime. For example, 31/02/2024 or an hour of 25
    // gives nullopt. "5/3/2024 7:08" gives "2024-03-05 07:08:00".
    const QDate data(ano, mes, dia);
    const QTime hora(encontrada.captured(4).isEmpty() ? 0 : encontrada.captured(4).toInt(),
        encontrada.captured(5).isEmpty() ? 0 : encontrada.captured(5).toInt(),
        encontrada.captured(6).isEmpty() ? 0 : encontrada.captured(6).toInt());
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + hora.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

Gerador::TResultado Gerador::Expressao(const TNo* no, const TEscopo* escopo)
{
    switch (no->TipoNo) {
    case TTipoNo::Literal: {
        const TTokenSignificativo& token = m_tokens[no->Inicio];
        TTipoValor tipo = TTipoValor::Nulo;
        // A 0x number becomes a blob. 0x1F turns into X'1F' on SQLite and CAST('\x1F' AS BYTEA) on
        // PostgreSQL.
        if (token.Tipo == TTipoToken::Numero
            && token.Texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            const QString hexa = token.Texto.mid(2);
            return { Espaco(no->Inicio)
                    + (Postgres() ? QStringLiteral("CAST('\\x%1' AS BYTEA)").arg(hexa)
                                  : QStringLiteral("X'%1'").arg(hexa)),
                TTipoValor::Binario };
        }
        // Strings are Texto, numbers with "." or an exponent are Decimal and other numbers
        // Inteiro. Any other literal token stays Nulo.
        if (token.Tipo == TTipoToken::Texto)
            tipo = TTipoValor::Texto;
        else if (token.Tipo == TTipoToken::Numero)
            tipo = token.Texto.contains(QLatin1Char('.'))
                    || token.Texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                ? TTipoValor::Decimal
                : TTipoValor::Inteiro;
        return { Espaco(no->Inicio) + TextoToken(no->Inicio), tipo };
    }
    case TTipoNo::Parametro: {
        // A name that is used twice is appended twice, so each "$k" has its own entry.
        m_parametros.append(static_cast<const TParametro*>(no)->Nome);
        QString espaco = Espaco(no->Inicio);
        // "LIKE:p" must not become one name "LIKE$0" for the engine.
        if (espaco.isEmpty() && no->Inicio > 0 && !m_tokens[no->Inicio - 1].Texto.isEmpty()) {
            // A last character that is a letter, a digit, "_", "$" or non-ASCII would merge with
            // "$k" into one name, so a blank is inserted.
            const QChar antes = m_tokens[no->Inicio - 1].Texto.back();
            if (antes.isLetterOrNumber() || antes == QLatin1Char('_') || antes == QLatin1Char('$')
                || antes.unicode() >= 0x80)
                espaco = QStringLiteral(" ");
        }
        // The marker is the parameter's index in the list. The third one appended is written as
        // $2.
        return { espaco + QLatin1Char('$') + QString::number(m_parametros.size() - 1),
            TTipoValor::Parametro };
    }
    case TTipoNo::Nome: {
        const auto* nome = static_cast<const TNome*>(no);
        QString qualificador;
        // The column is written with the source's emission as qualifier and its name quoted for
        // the engine. Its resolved type flows upward and steers the operator and date rewrites.
        const TColunaResolvida coluna = ResolverColuna(nome, escopo, &qualificador);
        QString texto = Espaco(no->Inicio);
        if (!qualificador.isEmpty())
            texto += qualificador + QLatin1Char('.');
        texto += Identificador(coluna.Nome);
        return { texto, coluna.Tipo };
    }
    case TTipoNo::Estrela: {
        const auto* estrela = static_cast<const TEstrela*>(no);
        // A bare "*" is copied. A qualified star takes the source from the last qualifier part, so
        // dbo.T.* uses T.
        if (estrela->Qualificador.isEmpty())
            return { Copiar(no->Inicio, no->Fim, {}), TTipoValor::Desconhecido };
        const TFonteVisivel* fonte = FontePorQualificador(estrela->Qualificador.back(), escopo);
        return { Espaco(no->Inicio) + (fonte ? fonte->Emissao : AliasTabela(estrela->Qualificador.back()))
                + QStringLiteral(".*"),
            TTipoValor::Desconhecido };
    }
    case TTipoNo::Funcao:
        return Funcao(static_cast<const TFuncao*>(no), escopo);
    case TTipoNo::Cast: {
        const auto* cast = static_cast<const TCast*>(no);
        return Conversao(no, cast->Tipo, cast->Expressao.get(), nullptr, escopo);
    }
    case TTipoNo::Convert: {
        const auto* convert = static_cast<const TConvert*>(no);
        return Conversao(no, convert->Tipo, convert->Expressao.get(), convert->Estilo.get(), escopo);
    }
    case TTipoNo::Case:
        return Case(static_cast<const TCase*>(no), escopo);
    case TTipoNo::Parenteses: {
        const TNo* dentro = static_cast<const TParenteses*>(no)->Expressao.get();
        // Parentheses keep their contents' type, so (col_data) still counts as a date.
        const TResultado resultado = Expressao(dentro, escopo);
        return { Copiar(no->Inicio, no->Fim, { { dentro->Inicio, dentro->Fim, resultado.Sql } }),
            resultado.Tipo };
    }
    case TTipoNo::Subconsulta: {
        const auto* subconsulta = static_cast<const TSubconsulta*>(no);
        QList<TColunaVisivel> colunas;
        // A subquery's type is that of its first output column, so a scalar subquery over a date
        // column compares as a date.
        const QString texto = Consulta(subconsulta->Consulta.get(), escopo, &colunas);
        return { Copiar(no->Inicio, no->Fim,
                     { { subconsulta->Consulta->Inicio, subconsulta->Consulta->Fim, texto } }),
            colunas.isEmpty() ? TTipoValor::Desconhecido : colunas.front().Tipo };
    }
    case TTipoNo::Exists: {
        const TSubconsulta* subconsulta = static_cast<const TExists*>(no)->Subconsulta.get();
        return { Copiar(no->Inicio, no->Fim,
                     { { subconsulta->Inicio, subconsulta->Fim, Expressao(subconsulta, escopo).Sql } }),
            TTipoValor::Logico };
    }
    case TTipoNo::Binario:
        return Binario(static_cast<const TBinario*>(no), escopo);
    case TTipoNo::Unario: {
        const auto* unario = static_cast<const TUnario*>(no);
        // NOT gives a logical value. Any other unary operator keeps the operand's type.
        const TResultado operando = Expressao(unario->Operando.get(), escopo);
        return { Copiar(no->Inicio, no->Fim,
                     { { unario->Operando->Inicio, unario->Operando->Fim, operando.Sql } }),
            unario->Operador == QLatin1String("NOT") ? TTipoValor::Logico : operando.Tipo };
    }
    case TTipoNo::Between: {
        const auto* between = static_cast<const TBetween*>(no);
        const TResultado valor = Expressao(between->Valor.get(), escopo);
        TResultado de = Expressao(between->Minimo.get(), escopo);
        TResultado ate = Expressao(between->Maximo.get(), escopo);
        // When the tested value is a date, string literals used as bounds are converted to date
        // text.
        if (valor.Tipo == TTipoValor::Data) {
            de.Sql = ConverterLiteralData(between->Minimo.get(), de.Sql);
            ate.Sql = ConverterLiteralData(between->Maximo.get(), ate.Sql);
        }
        return { Copiar(no->Inicio, no->Fim,
                     { { between->Valor->Inicio, between->Valor->Fim, valor.Sql },
                         { between->Minimo->Inicio, between->Minimo->Fim, de.Sql },
                         { between->Maximo->Inicio, between->Maximo->Fim, ate.Sql } }),
            TTipoValor::Logico };
    }
    case TTipoNo::In: {
        const auto* in = static_cast<const TIn*>(no);
        const TResultado valor = Expressao(in->Valor.get(), escopo);
        std::vector<TPedaco> pedacos { { in->Valor->Inicio, in->Valor->Fim, valor.Sql } };
        for (const PNo& item : in->Lista) {
            QString texto = Expressao(item.get(), escopo).Sql;
            // IN list items are converted only when the tested value is a date. A subquery in
            // place of the list is translated as its own expression.
            if (valor.Tipo == TTipoValor::Data)
                texto = ConverterLiteralData(item.get(), texto);
            pedacos.push_back({ item->Inicio, item->Fim, texto });
        }
        if (in->Subconsulta)
            pedacos.push_back({ in->Subconsulta->Inicio, in->Subconsulta->Fim,
                Expressao(in->Subconsulta.get(), escopo).Sql });
        return { Copiar(no->Inicio, no->Fim, pedacos), TTipoValor::Logico };
    }
    case TTipoNo::Like:
        return Like(static_cast<const TLike*>(no), escopo);
    case TTipoNo::IsNull: {
        const TNo* testado = static_cast<const TIsNull*>(no)->Valor.get();
        TResultado valor = Expressao(testado, escopo);
        // OBJECT_ID('tempdb..#X') IS [NOT] NULL becomes an existence subquery on the connection's
        // temporary table. On PostgreSQL a bare parameter is cast to TEXT so that the engine has a
        // type for it.
        if (const QString temporaria = TemporariaDeObjectId(testado); !temporaria.isEmpty())
            valor.Sql = Espaco(testado->Inicio) + ExisteTemporaria(temporaria);
        else if (Postgres() && valor.Tipo == TTipoValor::Parametro)
            valor.Sql = Espaco(testado->Inicio) + QStringLiteral("CAST(") + SemEspaco(valor.Sql, testado)
                + QStringLiteral(" AS TEXT)");
        return { Copiar(no->Inicio, no->Fim, { { testado->Inicio, testado->Fim, valor.Sql } }),
            TTipoValor::Logico };
    }
    default:
        break;
    }
    // Any node kind not handled above raises an error quoting the statement.
    Falhar(QStringLiteral("expressão"));
}

QString Gerador::ConverterLiteralData(const TNo* no, const QString& texto) const
{
    // Only string literals are converted. Parameters, columns, numbers and other expressions are
    // returned untouched.
    if (no->TipoNo != TTipoNo::Literal || m_tokens[no->Inicio].Tipo != TTipoToken::Texto)
        return texto;
    const QString valor = LiteralTexto(no);
    const std::optional<QString> iso = DataDeTexto(valor);
    // A blank string is left as it is. Any other text that is not a date raises the server's
    // out-of-range conversion message.
    if (!iso) {
        if (valor.trimmed().isEmpty())
            return texto;
        throw EDatabaseError(QStringLiteral("The conversion of a varchar data type to a datetime data type "
                                            "resulted in an out-of-range value: %1")
                                 .arg(valor));
    }
    // The blanks before the literal are kept. '05/03/2024' becomes '2024-03-05 00:00:00'.
    return Espaco(no->Inicio) + Literal(*iso);
}

Gerador::TResultado Gerador::Binario(const TBinario* binario, const TEscopo* escopo)
{
    TResultado esquerda = Expressao(binario->Esquerda.get(), escopo);
    TResultado direita = Expressao(binario->Direita.get(), escopo);
    const QString& operador = binario->Operador;
    // The operator is written as it appeared, blanks included, unless a branch below replaces it.
    QString textoOperador = Espaco(binario->TokOperador) + m_tokens[binario->TokOperador].Texto;
    TTipoValor tipo = TTipoValor::Logico;
    if (operador == QLatin1String("AND") || operador == QLatin1String("OR")) {
        tipo = TTipoValor::Logico;
    } else if (operador == QLatin1String("+")) {
        // The server's type precedence: a number makes "+" an addition (a text operand
        // is converted); two texts (a parameter or NULL beside a text) are concatenated.
        auto textual = [](TTipoValor tipoOperando) {
            return tipoOperando == TTipoValor::Texto || tipoOperando == TTipoValor::Parametro
                || tipoOperando == TTipoValor::Nulo;
        };
        // "+" with a date or a binary operand is refused.
        if (esquerda.Tipo == TTipoValor::Data || direita.Tipo == TTipoValor::Data
            || esquerda.Tipo == TTipoValor::Binario || direita.Tipo == TTipoValor::Binario) {
            Falhar(QStringLiteral("operador + com data ou binário"));
        } else if (Numerico(esquerda.Tipo) || Numerico(direita.Tipo)) {
            tipo = esquerda.Tipo == TTipoValor::Decimal || direita.Tipo == TTipoValor::Decimal
                ? TTipoValor::Decimal
                : TTipoValor::Inteiro;
            esquerda.Sql = NumeroDeTexto(binario->Esquerda.get(), esquerda);
            direita.Sql = NumeroDeTexto(binario->Direita.get(), direita);
        } else if ((esquerda.Tipo == TTipoValor::Texto || direita.Tipo == TTipoValor::Texto)
            && textual(esquerda.Tipo) && textual(direita.Tipo)) {
            tipo = TTipoValor::Texto;
            textoOperador = Espaco(binario->TokOperador) + QStringLiteral("||");
            if (Postgres()) {
                esquerda.Sql = TextoParametro(binario->Esquerda.get(), esquerda);
                direita.Sql = TextoParametro(binario->Direita.get(), direita);
            }
        } else {
            Falhar(QStringLiteral("operador + entre tipos indeterminados"));
        }
    } else if (operador == QLatin1String("-") || operador == QLatin1String("*")
        || operador == QLatin1String("/") || operador == QLatin1String("%")) {
        if (esquerda.Tipo == TTipoValor::Data || direita.Tipo == TTipoValor::Data
            || esquerda.Tipo == TTipoValor::Texto || direita.Tipo == TTipoValor::Texto)
            Falhar(QStringLiteral("operador %1 com data ou texto").arg(operador));
        // The result is an integer only when both sides are Inteiro or Logico. Anything else,
        // parameters and unknowns included, is typed Decimal.
        const bool inteiros = (esquerda.Tipo == TTipoValor::Inteiro || esquerda.Tipo == TTipoValor::Logico)
            && (direita.Tipo == TTipoValor::Inteiro || direita.Tipo == TTipoValor::Logico);
        tipo = inteiros ? TTipoValor::Inteiro : TTipoValor::Decimal;
    } else if (operador == QLatin1String("&") || operador == QLatin1String("|")) {
        // Bitwise operators always give an integer.
        tipo = TTipoValor::Inteiro;
    } else if (operador == QLatin1String("^") || operador == QLatin1String("||")) {
        Falhar(QStringLiteral("operador %1").arg(operador));
    } else {
        // Comparisons.
        if (operador == QLatin1String("!<"))
            textoOperador = Espaco(binario->TokOperador) + QStringLiteral(">=");
        else if (operador == QLatin1String("!>"))
            textoOperador = Espaco(binario->TokOperador) + QStringLiteral("<=");
        else if (operador == QLatin1String("!="))
            textoOperador = Espaco(binario->TokOperador) + QStringLiteral("<>");
        // A string literal facing a date on either side is converted. For example, col_data =
        // '01/02/2024' becomes col_data = '2024-02-01 00:00:00'.
        if (esquerda.Tipo == TTipoValor::Data)
            direita.Sql = ConverterLiteralData(binario->Direita.get(), direita.Sql);
        if (direita.Tipo == TTipoValor::Data)
            esquerda.Sql = ConverterLiteralData(binario->Esquerda.get(), esquerda.Sql);
        tipo = TTipoValor::Logico;
    }
    // Both operands and the operator token are spliced back in one copy of the node's range.
    return { Copiar(binario->Inicio, binario->Fim,
                 { { binario->Esquerda->Inicio, binario->Esquerda->Fim, esquerda.Sql },
                     { binario->TokOperador, binario->TokOperador, textoOperador },
                     { binario->Direita->Inicio, binario->Direita->Fim, direita.Sql } }),
        tipo };
}

QString Gerador::NumeroDeTexto(const TNo* no, const TResultado& resultado) const
{
    // Only Texto operands are cast, so a column or number passes unchanged.
    if (resultado.Tipo != TTipoValor::Texto)
        return resultado.Sql;
    return Espaco(no->Inicio) + QStringLiteral("CAST(") + SemEspaco(resultado.Sql, no)
        + QStringLiteral(" AS NUMERIC)");
}

QString Gerador::TextoParametro(const TNo* no, const TResultado& resultado) const
{
    // Only a bare parameter is cast; any other operand keeps its text.
    if (resultado.Tipo != TTipoValor::Parametro)
        return resultado.Sql;
    return Espaco(no->Inicio) + QStringLiteral("CAST(") + SemEspaco(resultado.Sql, no)
        + QStringLiteral(" AS TEXT)");
}

Gerador::TResultado Gerador::Like(const TLike* like, const TEscopo* escopo)
{
    TResultado valor = Expressao(like->Valor.get(), escopo);
    const TResultado padrao = Expressao(like->Padrao.get(), escopo);
    std::vector<TPedaco> pedacos { { like->Valor->Inicio, like->Valor->Fim, valor.Sql },
        { like->Padrao->Inicio, like->Padrao->Fim, padrao.Sql } };
    if (Postgres()) {
        // On PostgreSQL a value that is not text, such as a number or a parameter, is cast to TEXT
        // before matching.
        if (valor.Tipo != TTipoValor::Texto)
            valor.Sql = Espaco(like->Valor->Inicio) + QStringLiteral("CAST(")
                + SemEspaco(valor.Sql, like->Valor.get()) + QStringLiteral(" AS TEXT)");
        // The server's collation ignores letter case and accents. A literal pattern (the
        // searches) becomes a regular expression whose letters match every accented form, so
        // the column is not folded row by row; any other pattern folds both sides. Inline rather
        // than a schema function, so any database of the client runs it.
        const TNo* escape = like->Escape.get();
        // The escape counts as literal when it is absent or written as a single-quoted literal.
        const bool escapeLiteral = !escape
            || (escape->TipoNo == TTipoNo::Literal
                && m_tokens[escape->Inicio].Texto.startsWith(QLatin1Char('\'')));
        // A typed search is short; a huge one would cost more to compile than to fold.
        constexpr qsizetype MaximoRegex = 200;
        // The regular-expression path needs a single-quoted literal pattern whose token, quotes
        // included, is at most 200 characters long.
        if (like->Padrao->TipoNo == TTipoNo::Literal && escapeLiteral
            && m_tokens[like->Padrao->Inicio].Texto.startsWith(QLatin1Char('\''))
            && m_tokens[like->Padrao->Inicio].Texto.size() <= MaximoRegex) {
            const QString textoEscape = escape ? LiteralTexto(escape) : QString();
            // ESCAPE must give exactly one character; an empty '' fails as well.
            if (escape && textoEscape.size() != 1)
                Falhar(QStringLiteral("ESCAPE com mais de um caractere"));
            const QString regex = ComparacaoTexto::ExpressaoRegular(
                LiteralTexto(like->Padrao.get()), textoEscape.isEmpty() ? QChar() : textoEscape.front());
            // NOT counts only when it is the token just before LIKE and comes after the tested
            // value. Then the NOT..LIKE range becomes "!~"; otherwise LIKE alone becomes "~".
            const bool negado = like->TokLike - 1 > like->Valor->Fim
                && m_tokens[like->TokLike - 1].Texto.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0;
            std::vector<TPedaco> regexPedacos { { like->Valor->Inicio, like->Valor->Fim, valor.Sql },
                { negado ? like->TokLike - 1 : like->TokLike, like->TokLike,
                    Espaco(negado ? like->TokLike - 1 : like->TokLike)
                        + (negado ? QStringLiteral("!~") : QStringLiteral("~")) },
                { like->Padrao->Inicio, like->Fim, Espaco(like->Padrao->Inicio) + Literal(regex) } };
            return { Copiar(like->Inicio, like->Fim, regexPedacos), TTipoValor::Logico };
        }
        // The fold path is translate(lower(x), accented, plain) on both sides. A parameter used as
        // the pattern is cast to TEXT first.
        const QString dobra = QStringLiteral("), %1, %2)")
                                  .arg(Literal(ComparacaoTexto::LetrasAcentuadas()),
                                      Literal(ComparacaoTexto::LetrasSemAcento()));
        pedacos[0].Texto = Espaco(like->Valor->Inicio) + QStringLiteral("translate(lower(")
            + SemEspaco(valor.Sql, like->Valor.get()) + dobra;
        pedacos[1].Texto = Espaco(like->Padrao->Inicio) + QStringLiteral("translate(lower(")
            + SemEspaco(TextoParametro(like->Padrao.get(), padrao), like->Padrao.get()) + dobra;
    }
    // With ESCAPE present, the escape expression is translated and kept, and no ESCAPE '' is
    // added.
    if (like->Escape) {
        pedacos.push_back(
            { like->Escape->Inicio, like->Escape->Fim, Expressao(like->Escape.get(), escopo).Sql });
        return { Copiar(like->Inicio, like->Fim, pedacos), TTipoValor::Logico };
    }
    QString texto = Copiar(like->Inicio, like->Fim, pedacos);
    // PostgreSQL's LIKE escapes with "\" unless told otherwise; the server has no escape.
    if (Postgres())
        texto += QStringLiteral(" ESCAPE ''");
    return { texto, TTipoValor::Logico };
}

Gerador::TResultado Gerador::Case(const TCase* caso, const TEscopo* escopo)
{
    std::vector<TPedaco> pedacos;
    TTipoValor tipo = TTipoValor::Desconhecido;
    auto resultado = [&](const TNo* no) {
        const TResultado valor = Expressao(no, escopo);
        // The result type comes from the first THEN or ELSE branch with an informative type, since
        // Desconhecido, Nulo and Parametro give way to a later branch. THEN NULL ELSE 1.5 gives
        // Decimal.
        if (tipo == TTipoValor::Desconhecido || tipo == TTipoValor::Nulo || tipo == TTipoValor::Parametro)
            tipo = valor.Tipo;
        pedacos.push_back({ no->Inicio, no->Fim, valor.Sql });
    };
    TTipoValor tipoOperando = TTipoValor::Desconhecido;
    // A simple CASE's operand is translated once and its type remembered.
    if (caso->Operando) {
        const TResultado operando = Expressao(caso->Operando.get(), escopo);
        tipoOperando = operando.Tipo;
        pedacos.push_back({ caso->Operando->Inicio, caso->Operando->Fim, operando.Sql });
    }
    for (const auto& [quando, entao] : caso->Quando) {
        QString texto = Expressao(quando.get(), escopo).Sql;
        // When the operand is a date, string literals in WHEN are converted to date text, as with
        // a comparison.
        if (tipoOperando == TTipoValor::Data)
            texto = ConverterLiteralData(quando.get(), texto);
        pedacos.push_back({ quando->Inicio, quando->Fim, texto });
        resultado(entao.get());
    }
    if (caso->Senao)
        resultado(caso->Senao.get());
    return { Copiar(caso->Inicio, caso->Fim, pedacos), tipo };
}

} // namespace DialetoInterno
