/*
 * Splits T-SQL text into tokens recording a type, a start offset and a length, covering every
 * character including whitespace and comments, so positions map back to the source text. Texto
 * returns a token's slice of the text, and Valor its content with quotes and escapes removed.
 * Unterminated block comments, strings and bracketed names throw EDatabaseError quoting the whole
 * text.
 */
#include "data/sql/SqlTokenizador.h"

#include "util/Excecoes.h"

namespace {

bool InicioNome(QChar c)
{
    // # may start a name, so #t and ##t are single identifier tokens.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

bool ParteNome(QChar c)
{
    // $ and @ may continue a name, so @@ROWCOUNT is one token.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('$')
        || c == QLatin1Char('@');
}

bool Digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

[[noreturn]] void Falhar(const QString& oque, const QString& sql)
{
    throw EDatabaseError(QStringLiteral("Construção SQL não suportada (%1): %2").arg(oque, sql));
}

/// End of a quoted run starting at `i` (the opening quote), quotes doubled inside.
qsizetype FimCitado(const QString& sql, qsizetype i, QChar aspa)
{
    const qsizetype tamanho = sql.size();
    qsizetype j = i + 1;
    while (j < tamanho) {
        if (sql[j] == aspa) {
            // A doubled quote is content, not the end: 'a''b' ends after its last quote; -1 means
            // no closing quote was found.
            if (j + 1 < tamanho && sql[j + 1] == aspa) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return -1;
}

} // namespace

QList<TToken> SqlTokenizador::Tokenizar(const QString& sql)
{
    QList<TToken> tokens;
    const qsizetype tamanho = sql.size();
    qsizetype i = 0;
    auto adicionar = [&tokens](TTipoToken tipo, qsizetype inicio, qsizetype fim) {
        tokens.append(TToken { tipo, inicio, fim - inicio });
    };
    while (i < tamanho) {
        const QChar c = sql[i];
        const QChar proximo = i + 1 < tamanho ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < tamanho && sql[j].isSpace())
                ++j;
            adicionar(TTipoToken::Espaco, i, j);
            i = j;
        } else if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
            qsizetype j = i + 2;
            // The line break is left out of the comment and becomes part of the next whitespace
            // token.
            while (j < tamanho && sql[j] != QLatin1Char('\n') && sql[j] != QLatin1Char('\r'))
                ++j;
            adicionar(TTipoToken::Comentario, i, j);
            i = j;
        } else if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
            // T-SQL block comments nest.
            int nivel = 1;
            qsizetype j = i + 2;
            while (j < tamanho && nivel > 0) {
                if (sql[j] == QLatin1Char('/') && j + 1 < tamanho && sql[j + 1] == QLatin1Char('*')) {
                    ++nivel;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < tamanho && sql[j + 1] == QLatin1Char('/')) {
                    --nivel;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (nivel > 0)
                Falhar(QStringLiteral("comentário não terminado"), sql);
            adicionar(TTipoToken::Comentario, i, j);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')
            || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && proximo == QLatin1Char('\''))) {
            // For N'...' the quote scan starts at the quote after N, but the token still begins at
            // N; double-quoted runs are taken as text too.
            const qsizetype abre = c == QLatin1Char('\'') || c == QLatin1Char('"') ? i : i + 1;
            const qsizetype j = FimCitado(sql, abre, sql[abre]);
            if (j < 0)
                Falhar(QStringLiteral("texto não terminado"), sql);
            adicionar(TTipoToken::Texto, i, j);
            i = j;
        } else if (c == QLatin1Char('[')) {
            // Bracketed names escape ] by doubling it, which FimCitado skips over.
            const qsizetype j = FimCitado(sql, i, QLatin1Char(']'));
            if (j < 0)
                Falhar(QStringLiteral("nome entre colchetes não terminado"), sql);
            adicionar(TTipoToken::IdentificadorDelimitado, i, j);
            i = j;
        } else if (c == QLatin1Char('0') && (proximo == QLatin1Char('x') || proximo == QLatin1Char('X'))) {
            // Binary literal 0x1A2B.
            qsizetype j = i + 2;
            // Stops at the first non-hex character; a bare 0x with no digits still forms a
            // two-character number token.
            while (j < tamanho
                && (Digito(sql[j])
                    || (sql[j].toLower() >= QLatin1Char('a') && sql[j].toLower() <= QLatin1Char('f'))))
                ++j;
            adicionar(TTipoToken::Numero, i, j);
            i = j;
        } else if (Digito(c) || (c == QLatin1Char('.') && Digito(proximo))) {
            qsizetype j = i;
            while (j < tamanho && Digito(sql[j]))
                ++j;
            if (j < tamanho && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < tamanho && Digito(sql[j]))
                    ++j;
            }
            // An exponent is taken only when digits follow e, the sign being optional: 2.5E-3 is
            // one number, while 2e gives number 2 and then identifier e.
            if (j < tamanho && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                qsizetype expoente = j + 1;
                if (expoente < tamanho
                    && (sql[expoente] == QLatin1Char('+') || sql[expoente] == QLatin1Char('-')))
                    ++expoente;
                if (expoente < tamanho && Digito(sql[expoente])) {
                    j = expoente;
                    while (j < tamanho && Digito(sql[j]))
                        ++j;
                }
            }
            adicionar(TTipoToken::Numero, i, j);
            i = j;
        } else if (InicioNome(c)) {
            qsizetype j = i + 1;
            while (j < tamanho && ParteNome(sql[j]))
                ++j;
            adicionar(TTipoToken::Identificador, i, j);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < tamanho && InicioNome(proximo)
            && proximo != QLatin1Char('#')) {
            qsizetype j = i + 2;
            while (j < tamanho && ParteNome(sql[j]))
                ++j;
            adicionar(TTipoToken::Parametro, i, j);
            i = j;
        } else if (c == QLatin1Char('@')) {
            qsizetype j = i + 1;
            while (j < tamanho && ParteNome(sql[j]))
                ++j;
            adicionar(TTipoToken::Variavel, i, j);
            i = j;
        } else {
            // Two-character operators are tried first; any other character, such as ; or (, is a
            // one-character symbol.
            static const char* const duplos[] = { "<=", ">=", "<>", "!=", "!<", "!>", "||" };
            qsizetype tamanhoSimbolo = 1;
            for (const char* duplo : duplos) {
                if (c == QLatin1Char(duplo[0]) && proximo == QLatin1Char(duplo[1])) {
                    tamanhoSimbolo = 2;
                    break;
                }
            }
            adicionar(TTipoToken::Simbolo, i, i + tamanhoSimbolo);
            i += tamanhoSimbolo;
        }
    }
    return tokens;
}

QStringView SqlTokenizador::Texto(const QString& sql, const TToken& token)
{
    return QStringView(sql).mid(token.Inicio, token.Tamanho);
}

QString SqlTokenizador::Valor(const QString& sql, const TToken& token)
{
    const QStringView texto = Texto(sql, token);
    switch (token.Tipo) {
    case TTipoToken::Texto: {
        // N'...' drops the N and both quotes; the closing quote decides which doubled quote is
        // unescaped, e.g. 'it''s' gives it's.
        const QStringView corpo = texto.front() == QLatin1Char('N') || texto.front() == QLatin1Char('n')
            ? texto.mid(2, texto.size() - 3)
            : texto.mid(1, texto.size() - 2);
        const QChar aspa = texto.back();
        QString valor = corpo.toString();
        valor.replace(QString(2, aspa), QString(aspa));
        return valor;
    }
    case TTipoToken::IdentificadorDelimitado: {
        QString valor = texto.mid(1, texto.size() - 2).toString();
        // Example: [a]]b] gives a]b.
        valor.replace(QStringLiteral("]]"), QStringLiteral("]"));
        return valor;
    }
    case TTipoToken::Parametro:
    case TTipoToken::Variavel:
        // Drops only the first character, so :id gives id and @@ROWCOUNT gives @ROWCOUNT.
        return texto.mid(1).toString();
    default:
        return texto.toString();
    }
}
