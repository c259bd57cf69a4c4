/*
 * Turns the tokenizer's output into the list of significant tokens that the dialect's later stages
 * work on, and holds the two keyword sets they test names against. TokensSignificativos walks the
 * tokens once and folds blanks and comments into the Espaco of the next significant token, so the
 * spacing between tokens survives a rewrite. NaoSuportado is how these stages refuse SQL.
 */
#include "data/sql/SqlTokensSignificativos.h"

#include "util/Excecoes.h"

#include <QStringList>

namespace DialetoInterno {

void NaoSuportado(const QString& oque, const QString& sql)
{
    // The whole statement goes into the message, so the user sees which SQL was refused and not
    // only the construction's name.
    throw EDatabaseError(QStringLiteral("Construção SQL não suportada (%1): %2").arg(oque, sql));
}

std::vector<TTokenSignificativo> TokensSignificativos(const QString& sql)
{
    std::vector<TTokenSignificativo> tokens;
    // Blanks gathered since the last significant token. It is emptied after each one, so blanks
    // after the last token belong to no token and are dropped.
    QString espaco;
    for (const TToken& token : SqlTokenizador::Tokenizar(sql)) {
        // Copied out of the view because the text is stored in the token, while the view only
        // points into sql.
        const QString texto = SqlTokenizador::Texto(sql, token).toString();
        if (token.Tipo == TTipoToken::Comentario) {
            espaco += QLatin1Char(' ');
            continue;
        }
        if (token.Tipo == TTipoToken::Espaco) {
            espaco += texto;
            continue;
        }
        // Placeholders of the engines, never of the client's SQL (which writes ":Name").
        if (token.Tipo == TTipoToken::Simbolo && (texto == QLatin1String("?") || texto == QLatin1String("$")))
            NaoSuportado(QStringLiteral("símbolo %1").arg(texto), sql);
        TTokenSignificativo significativo;
        significativo.Tipo = token.Tipo;
        significativo.Texto = texto;
        // Only identifiers get a Chave; for other kinds it stays empty, so a keyword test on Chave
        // never matches a string literal such as 'SELECT'.
        if (token.Tipo == TTipoToken::Identificador)
            significativo.Chave = texto.toUpper();
        significativo.Espaco = espaco;
        espaco.clear();
        tokens.push_back(significativo);
    }
    return tokens;
}

const QSet<QString>& Reservadas()
{
    // Built once, on the first call, in upper case to match Chave.
    static const QSet<QString> palavras = [] {
        const QStringList lista = QString::fromLatin1(
            "SELECT FROM WHERE GROUP ORDER BY HAVING UNION ALL EXCEPT INTERSECT INNER LEFT RIGHT FULL "
            "OUTER CROSS JOIN ON AND OR NOT IN IS NULL LIKE BETWEEN EXISTS CASE WHEN THEN ELSE END AS "
            "INSERT INTO UPDATE DELETE SET VALUES CREATE DROP TABLE IF EXEC EXECUTE DISTINCT TOP ASC "
            "DESC WITH DECLARE BEGIN COMMIT ROLLBACK TRUNCATE OPTION FOR PRINT RETURN GO ESCAPE "
            "COLLATE WHILE USE ALTER GRANT REVOKE DEFAULT PERCENT")
                                      .split(QLatin1Char(' '));
        return QSet<QString>(lista.begin(), lista.end());
    }();
    return palavras;
}

bool ReservadaPostgres(const QString& nome)
{
    static const QSet<QString> palavras = [] {
        const QStringList lista = QString::fromLatin1(
            "all analyse analyze and any array as asc asymmetric both case cast check collate column "
            "constraint create current_catalog current_date current_role current_time "
            "current_timestamp current_user default deferrable desc distinct do else end except false "
            "fetch for foreign from grant group having in initially intersect into lateral leading "
            "limit localtime localtimestamp not null offset on only or order placing primary "
            "references returning select session_user some symmetric table then to trailing true "
            "union unique user using variadic when where window with authorization binary collation "
            "concurrently cross current_schema freeze full ilike inner is isnull join left like "
            "natural notnull outer overlaps right similar tablesample verbose")
                                      .split(QLatin1Char(' '));
        return QSet<QString>(lista.begin(), lista.end());
    }();
    // The list is lower case, so the name is lowered before the lookup: "Limit" and "LIMIT" both
    // match.
    return palavras.contains(nome.toLower());
}

} // namespace DialetoInterno
