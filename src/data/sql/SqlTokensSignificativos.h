#pragma once

#include "data/sql/SqlTokenizador.h"

#include <QSet>
#include <QString>
#include <vector>

// What every stage of the dialect (tokens, parser, generator, placeholders) shares.
namespace DialetoInterno {

/// Raises "Construção SQL não suportada (<oque>): <sql>".
[[noreturn]] void NaoSuportado(const QString& oque, const QString& sql);

/// A token that means something (not a blank, not a comment), with the blanks in front of it.
struct TTokenSignificativo
{
    TTipoToken Tipo = TTipoToken::Simbolo;
    QString Texto; ///< exactly as written
    QString Chave; ///< upper case (identifiers), for keyword tests
    QString Espaco; ///< blanks and comments before the token
};

/// Splits the text into significant tokens, each carrying the blanks before it. A comment
/// becomes a blank: the server nests block comments and SQLite does not, so a comment that
/// reached an engine could end somewhere else than where the translation saw it end.
std::vector<TTokenSignificativo> TokensSignificativos(const QString& sql);

/// Words that end an expression or a name (T-SQL reserved words the statements use).
const QSet<QString>& Reservadas();

/// PostgreSQL reserved words that T-SQL accepts as table aliases.
bool ReservadaPostgres(const QString& nome);

} // namespace DialetoInterno
