/*
 * Translates a generated statement into the engine's placeholder form by scanning it one character
 * at a time and copying it unchanged, except that each $k becomes ? and appends nomes[k] to the
 * parameter list. Strings, quoted names and comments are stepped over whole, by each engine's own
 * rules, so their contents are never read as marks. A stray $, ?, ; or :name outside them makes
 * NaoSuportado refuse the text.
 */
#include "data/sql/SqlMarcadores.h"

#include "data/sql/SqlTokensSignificativos.h"

#include <QStringView>
#include <utility>

namespace DialetoInterno {

namespace {

bool ParteNomeMotor(QChar c)
{
    // Both engines take every non-ASCII character as part of a name.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool DigitoAscii(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TInstrucaoTraduzida SubstituirMarcadores(
    const QString& texto, const QStringList& nomes, TMotor motor, const QString& original)
{
    const bool postgres = motor == TMotor::PostgreSQL;
    TInstrucaoTraduzida instrucao;
    QString& sql = instrucao.Sql;
    sql.reserve(texto.size());
    const qsizetype fim = texto.size();
    qsizetype i = 0;
    bool escapes = false; // PostgreSQL: the string about to start was written E'...'
    const auto copiarAte = [&](qsizetype j) {
        sql += QStringView(texto).mid(i, j - i);
        i = j;
    };
    while (i < fim) {
        const QChar c = texto[i];
        const QChar proximo = i + 1 < fim ? texto[i + 1] : QChar();
        // exchange reads and clears the flag in one step, so it applies only to the character
        // right after the E word.
        const bool escapesAqui = std::exchange(escapes, false);
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < fim) {
                // Inside E'...' a backslash skips the next character, so E'it\'s' ends at its last
                // quote; in every string a doubled '' stays inside.
                if (escapesAqui && texto[j] == QLatin1Char('\\')) {
                    j += 2;
                } else if (texto[j] == QLatin1Char('\'')) {
                    if (j + 1 < fim && texto[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                } else {
                    ++j;
                }
            }
            if (j >= fim)
                NaoSuportado(QStringLiteral("texto não terminado"), original);
            copiarAte(j + 1);
        } else if (c == QLatin1Char('"') || (!postgres && (c == QLatin1Char('[') || c == QLatin1Char('`')))) {
            const QChar fecha = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < fim) {
                if (texto[j] == fecha) {
                    if (fecha != QLatin1Char(']') && j + 1 < fim && texto[j + 1] == fecha) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= fim)
                NaoSuportado(QStringLiteral("nome entre aspas não terminado"), original);
            copiarAte(j + 1);
        } else if (c == QLatin1Char('-') && proximo == QLatin1Char('-')) {
            qsizetype j = i + 2;
            // PostgreSQL also ends a line comment at a carriage return.
            while (j < fim && texto[j] != QLatin1Char('\n') && (!postgres || texto[j] != QLatin1Char('\r')))
                ++j;
            copiarAte(j);
        } else if (c == QLatin1Char('/') && proximo == QLatin1Char('*')) {
            // PostgreSQL nests block comments, SQLite does not.
            int nivel = 1;
            qsizetype j = i + 2;
            while (j < fim && nivel > 0) {
                if (postgres && texto[j] == QLatin1Char('/') && j + 1 < fim
                    && texto[j + 1] == QLatin1Char('*')) {
                    ++nivel;
                    j += 2;
                } else if (texto[j] == QLatin1Char('*') && j + 1 < fim && texto[j + 1] == QLatin1Char('/')) {
                    --nivel;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copiarAte(j);
        } else if (c == QLatin1Char('$') && DigitoAscii(proximo)) {
            qsizetype j = i + 1;
            while (j < fim && DigitoAscii(texto[j]))
                ++j;
            bool ok = false;
            // $k is zero-based: with nomes a, b, c, $2 becomes ? and adds c; an index past the
            // list, or too long to parse, is refused.
            const qsizetype indice = QStringView(texto).mid(i + 1, j - i - 1).toLongLong(&ok);
            if (!ok || indice >= nomes.size())
                NaoSuportado(QStringLiteral("parâmetro"), original);
            sql += QLatin1Char('?');
            instrucao.Parametros.append(nomes[indice]);
            i = j;
        } else if (c == QLatin1Char('$') || c == QLatin1Char('?')) {
            NaoSuportado(QStringLiteral("símbolo %1").arg(c), original);
        } else if (c == QLatin1Char(';')) {
            NaoSuportado(QStringLiteral("mais de uma instrução num só comando"), original);
        } else if (c == QLatin1Char(':') && proximo == QLatin1Char(':')) {
            // A :: cast is copied whole so that its second colon is not read as the start of
            // :name.
            copiarAte(i + 2);
        } else if (c == QLatin1Char(':') && ParteNomeMotor(proximo)) {
            // The database layer would take ":x" for a placeholder of its own.
            NaoSuportado(QStringLiteral("símbolo :"), original);
        } else if (ParteNomeMotor(c)) {
            qsizetype j = i + 1;
            // $ continues a word only when the word begins with a non-digit, so x$1 stays one name
            // instead of x followed by mark $1.
            const bool nome = !DigitoAscii(c);
            while (j < fim && (ParteNomeMotor(texto[j]) || (nome && texto[j] == QLatin1Char('$'))))
                ++j;
            // A one-letter E or e directly before a quote marks the next string as an escape
            // string.
            escapes = postgres && j - i == 1 && (c == QLatin1Char('E') || c == QLatin1Char('e')) && j < fim
                && texto[j] == QLatin1Char('\'');
            copiarAte(j);
        } else {
            copiarAte(i + 1);
        }
    }
    sql = sql.trimmed();
    return instrucao;
}

} // namespace DialetoInterno
