#pragma once

#include <QList>
#include <QString>
#include <QStringView>

/// Kinds of token of the T-SQL the client sends.
enum class TTipoToken {
    Espaco, ///< blanks, tabs, line breaks
    Comentario, ///< "-- ..." up to the line break, or "/* ... */"
    Identificador, ///< a plain name or keyword; "#Temp" names included
    IdentificadorDelimitado, ///< [name]
    Texto, ///< 'text' (quotes doubled inside), N'text', or "text" (QUOTED_IDENTIFIER OFF)
    Numero, ///< 12, 1.5, .5, 1e3, 0x1A2B (binary)
    Parametro, ///< :Name
    Variavel, ///< @Name, @@NAME
    Simbolo ///< operators and punctuation: ( ) , . ; = <> <= >= != !< !> || + - * / % ...
};

/// One token: where it is in the text and what it is. Positions are exact, so that a rewriter
/// can copy everything it does not change, blanks and comments included.
struct TToken
{
    TTipoToken Tipo = TTipoToken::Espaco;
    qsizetype Inicio = 0;
    qsizetype Tamanho = 0;

    bool Significativo() const { return Tipo != TTipoToken::Espaco && Tipo != TTipoToken::Comentario; }
};

/// Splits T-SQL into tokens in one linear pass. Blanks and comments are tokens too, so the
/// concatenation of all tokens is the original text.
class SqlTokenizador
{
public:
    /// Raises EDatabaseError on an unterminated string, bracket or comment.
    static QList<TToken> Tokenizar(const QString& sql);

    /// The token's text exactly as written.
    static QStringView Texto(const QString& sql, const TToken& token);
    /// The value a token stands for: a string literal without its quotes (doubled quotes made
    /// single, the N prefix dropped), a bracketed name without brackets, a parameter or
    /// variable name without ":" or "@". Other tokens: their text.
    static QString Valor(const QString& sql, const TToken& token);
};
