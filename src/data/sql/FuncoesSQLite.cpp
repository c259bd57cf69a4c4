/*
 * Implements SQLite scalar functions that make SQLite answer like the T-SQL server: date
 * arithmetic on date-time text, LIKE, upper and lower that fold beyond ASCII, some string helpers,
 * and the logged-in user for audit triggers. RegistrarFuncoesSQLite takes the raw sqlite3 handle
 * from the Qt driver and registers each callback, some of them under the same name for different
 * argument counts. Each callback first turns any NULL argument into a NULL result, and reports a
 * bad argument through sqlite3_result_error, after which it must set no other result. Date
 * arguments go through LerDataHora as UTC values and leave as FormatoDataHora text.
 */
#include "data/sql/FuncoesSQLite.h"

#include "data/sql/ComparacaoTexto.h"
#include "util/Excecoes.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QVariant>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace {

// The one form every date result here is written in; LerDataHora reads it back, so results can
// feed other calls.
const char* const FormatoDataHora = "yyyy-MM-dd HH:mm:ss";

QString Texto(sqlite3_value* valor)
{
    const auto* dados = reinterpret_cast<const char*>(sqlite3_value_text(valor));
    // The byte count is read after sqlite3_value_text, so it measures the UTF-8 form that call
    // produced, and passing it keeps any embedded NUL in the text.
    return QString::fromUtf8(dados, sqlite3_value_bytes(valor));
}

void ResultadoTexto(sqlite3_context* ctx, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray is destroyed at
    // return.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ResultadoErro(sqlite3_context* ctx, const QString& mensagem)
{
    const QByteArray utf8 = mensagem.toUtf8();
    // The statement fails with this text as its error; SQLite copies it, so the local buffer may
    // go.
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Every callback except kv_datahora starts with this, so one NULL argument makes the whole result
// NULL.
bool AlgumNulo(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

/// A date-time as SQLite holds it: "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]", with " " or "T".
std::optional<QDateTime> LerDataHora(const QString& texto)
{
    const QString limpo = texto.trimmed();
    // Needs at least "yyyy-MM-dd" with dashes at positions 4 and 7; anything shorter or shaped
    // otherwise is not a date.
    if (limpo.size() < 10 || limpo[4] != QLatin1Char('-') || limpo[7] != QLatin1Char('-'))
        return std::nullopt;
    const QDate data = QDate::fromString(limpo.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        return std::nullopt;
    QTime hora(0, 0);
    if (limpo.size() > 10) {
        // Skips position 10, the " " or "T" separator, without checking which character it is.
        QString resto = limpo.mid(11);
        const qsizetype ponto = resto.indexOf(QLatin1Char('.'));
        QString fracao;
        if (ponto >= 0) {
            fracao = resto.mid(ponto + 1);
            resto.truncate(ponto);
        }
        // Exactly five characters means "HH:mm"; any other length must parse as "HH:mm:ss" or the
        // whole value is rejected.
        hora = QTime::fromString(
            resto, resto.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            return std::nullopt;
        if (!fracao.isEmpty())
            hora = hora.addMSecs(fracao.left(3).leftJustified(3, QLatin1Char('0')).toInt());
    }
    // UTC keeps later additions and differences free of time-zone and daylight-saving shifts, and
    // toString gives back the same clock time.
    return QDateTime(data, hora, Qt::UTC);
}

// On failure the error result is already set, so the caller only returns.
std::optional<QDateTime> ArgumentoData(sqlite3_context* ctx, sqlite3_value* valor)
{
    const std::optional<QDateTime> dataHora = LerDataHora(Texto(valor));
    if (!dataHora)
        ResultadoErro(ctx,
            QStringLiteral("Conversion failed when converting date and/or time from character "
                           "string: ")
                + Texto(valor));
    return dataHora;
}

enum class TParteData {
    Ano,
    Trimestre,
    Mes,
    DiaDoAno,
    Dia,
    Semana,
    DiaDaSemana,
    Hora,
    Minuto,
    Segundo,
    Milissegundo
};

std::optional<TParteData> ParteData(const QString& nome)
{
    // Names and abbreviations accepted for the part argument; the lookup trims and lower-cases, so
    // "YYYY" and " mm " also match.
    static const QHash<QString, TParteData> partes = {
        { QStringLiteral("year"), TParteData::Ano },
        { QStringLiteral("yy"), TParteData::Ano },
        { QStringLiteral("yyyy"), TParteData::Ano },
        { QStringLiteral("quarter"), TParteData::Trimestre },
        { QStringLiteral("qq"), TParteData::Trimestre },
        { QStringLiteral("q"), TParteData::Trimestre },
        { QStringLiteral("month"), TParteData::Mes },
        { QStringLiteral("mm"), TParteData::Mes },
        { QStringLiteral("m"), TParteData::Mes },
        { QStringLiteral("dayofyear"), TParteData::DiaDoAno },
        { QStringLiteral("dy"), TParteData::DiaDoAno },
        { QStringLiteral("y"), TParteData::DiaDoAno },
        { QStringLiteral("day"), TParteData::Dia },
        { QStringLiteral("dd"), TParteData::Dia },
        { QStringLiteral("d"), TParteData::Dia },
        { QStringLiteral("week"), TParteData::Semana },
        { QStringLiteral("wk"), TParteData::Semana },
        { QStringLiteral("ww"), TParteData::Semana },
        { QStringLiteral("weekday"), TParteData::DiaDaSemana },
        { QStringLiteral("dw"), TParteData::DiaDaSemana },
        { QStringLiteral("w"), TParteData::DiaDaSemana },
        { QStringLiteral("hour"), TParteData::Hora },
        { QStringLiteral("hh"), TParteData::Hora },
        { QStringLiteral("minute"), TParteData::Minuto },
        { QStringLiteral("mi"), TParteData::Minuto },
        { QStringLiteral("n"), TParteData::Minuto },
        { QStringLiteral("second"), TParteData::Segundo },
        { QStringLiteral("ss"), TParteData::Segundo },
        { QStringLiteral("s"), TParteData::Segundo },
        { QStringLiteral("millisecond"), TParteData::Milissegundo },
        { QStringLiteral("ms"), TParteData::Milissegundo },
    };
    const auto it = partes.constFind(nome.trimmed().toLower());
    if (it == partes.constEnd())
        return std::nullopt;
    return *it;
}

// Like ArgumentoData: an unknown part name leaves the error result set and returns nothing.
std::optional<TParteData> ArgumentoParte(sqlite3_context* ctx, sqlite3_value* valor)
{
    const std::optional<TParteData> parte = ParteData(Texto(valor));
    if (!parte)
        ResultadoErro(ctx, QStringLiteral("Invalid date part: ") + Texto(valor));
    return parte;
}

/// Day of the week with Sunday = 1 (the server's first day of the week for Portuguese).
int DiaDaSemana(const QDate& data)
{
    // QDate counts Monday 1 to Sunday 7; the modulo makes Sunday 0, so Sunday gives 1, Monday 2
    // and Saturday 7.
    return data.dayOfWeek() % 7 + 1;
}

qint64 SegundosDesdeEpoca(const QDateTime& dataHora)
{
    return dataHora.toSecsSinceEpoch();
}

qint64 Piso(qint64 dividendo, qint64 divisor)
{
    // Floor division for a positive divisor, where C++ truncates toward zero: Piso(-1, 7) is -(7 /
    // 7) = -1, while -1 / 7 is 0.
    return dividendo >= 0 ? dividendo / divisor : -((-dividendo + divisor - 1) / divisor);
}

void FnDateTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    // The time part is dropped; fractional seconds do not survive.
    if (const auto dataHora = ArgumentoData(ctx, argv[0]))
        ResultadoTexto(
            ctx, dataHora->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

// The number in a text: its digits in order, leading zeros dropped ("R012/345" -> "12345",
// "000" -> "0"); NULL when there is no digit. PostgreSQL's FnExtrairNumero does the same.
void FnExtrairNumero(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    // Works on the raw UTF-8 bytes: bytes of multi-byte characters are never between '0' and '9',
    // so only ASCII digits count.
    const auto* dados = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int tamanho = sqlite3_value_bytes(argv[0]);
    QByteArray digitos;
    // Kept apart from digitos because leading zeros are skipped: for "000" this is true while
    // digitos stays empty, which gives "0" below.
    bool algum = false;
    for (int i = 0; i < tamanho; ++i) {
        if (dados[i] < '0' || dados[i] > '9')
            continue;
        algum = true;
        if (digitos.isEmpty() && dados[i] == '0')
            continue;
        digitos.append(dados[i]);
    }
    if (!algum)
        return sqlite3_result_null(ctx);
    if (digitos.isEmpty())
        digitos = "0";
    sqlite3_result_text(ctx, digitos.constData(), int(digitos.size()), SQLITE_TRANSIENT);
}

void Maiusculas(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    // QString::toUpper also maps letters outside ASCII.
    ResultadoTexto(ctx, Texto(argv[0]).toUpper());
}

void Minusculas(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).toLower());
}

/// The code points of a UTF-8 text, each folded for LIKE, into `saida` (cleared first).
/// A byte that starts no valid sequence stands for itself.
void DecodificarDobrado(sqlite3_value* valor, std::u32string& saida)
{
    // Decodes by hand so that malformed bytes still yield one code point each instead of failing
    // the whole text.
    const unsigned char* dados = sqlite3_value_text(valor);
    const int tamanho = sqlite3_value_bytes(valor);
    saida.clear();
    for (int i = 0; i < tamanho;) {
        const unsigned char b = dados[i];
        int extras = 0;
        char32_t c = b;
        // The lead byte tells how many continuation bytes follow and contributes its low bits: for
        // "é", bytes C3 A9, extras is 1 and c starts as 0x03.
        if (b >= 0xF0 && b < 0xF8) {
            extras = 3;
            c = b & 0x07;
        } else if (b >= 0xE0 && b < 0xF0) {
            extras = 2;
            c = b & 0x0F;
        } else if (b >= 0xC0 && b < 0xE0) {
            extras = 1;
            c = b & 0x1F;
        }
        int k = 1;
        for (; k <= extras && i + k < tamanho && (dados[i + k] & 0xC0) == 0x80; ++k)
            c = (c << 6) | (dados[i + k] & 0x3F);
        // A sequence cut short or broken keeps only its lead byte and moves on by one, so the
        // following bytes are read again on their own.
        if (extras > 0 && k <= extras) {
            saida.push_back(b);
            ++i;
            continue;
        }
        saida.push_back(ComparacaoTexto::Dobrar(c));
        i += extras + 1;
    }
}

/// LIKE on folded text: "%" any run, "_" one character, `escape` makes the next literal.
bool Casar(std::u32string_view padrao, std::u32string_view texto, char32_t escape)
{
    // Greedy matching with one backtrack point: estrelaPadrao is the pattern position just after
    // the last "%", estrelaTexto the text position that "%" has reached so far.
    size_t posPadrao = 0;
    size_t posTexto = 0;
    size_t estrelaPadrao = std::u32string_view::npos;
    size_t estrelaTexto = 0;
    while (posTexto < texto.size()) {
        if (posPadrao < padrao.size()) {
            const char32_t caractere = padrao[posPadrao];
            // An escape counts only when a pattern character follows it; that character then
            // matches only itself, never as a wildcard, and a trailing escape is compared as an
            // ordinary character.
            if (escape != 0 && caractere == escape && posPadrao + 1 < padrao.size()) {
                if (padrao[posPadrao + 1] == texto[posTexto]) {
                    posPadrao += 2;
                    ++posTexto;
                    continue;
                }
            } else if (caractere == U'%') {
                estrelaPadrao = ++posPadrao;
                estrelaTexto = posTexto;
                continue;
            } else if (caractere == U'_' || caractere == texto[posTexto]) {
                ++posPadrao;
                ++posTexto;
                continue;
            }
        }
        // No "%" has been seen yet, so a mismatch cannot be retried.
        if (estrelaPadrao == std::u32string_view::npos)
            return false;
        // Backtrack: the last "%" swallows one more text character. For "a%c" against "abbc", "%"
        // takes "b", fails at "b", then takes "bb" and "c" matches.
        posPadrao = estrelaPadrao;
        posTexto = ++estrelaTexto;
    }
    // Once the text is used up, the match holds only if the rest of the pattern is all "%": "ab%"
    // matches "ab", "ab_" does not.
    while (posPadrao < padrao.size() && padrao[posPadrao] == U'%')
        ++posPadrao;
    return posPadrao == padrao.size();
}

/// A LIKE pattern folded once per statement (SQLite keeps it while the pattern is constant).
struct TPadraoDobrado
{
    // The folded pattern, owned by SQLite through sqlite3_set_auxdata and freed by ApagarPadrao.
    std::u32string Texto;
};

void ApagarPadrao(void* padrao)
{
    // The destructor SQLite calls when it drops the stored pattern.
    delete static_cast<TPadraoDobrado*>(padrao);
}

// Runs once per row over whole tables (the client search over every client), so it folds
// into reused buffers, and a constant pattern only once per statement.
void Como(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    // Buffers reused across rows avoid an allocation per row; thread_local keeps each thread's
    // buffer apart, so the same function running on two threads shares nothing.
    thread_local std::u32string texto;
    char32_t escape = 0;
    // SQLite calls like(pattern, text[, escape]) for "text LIKE pattern [ESCAPE e]", so argv[0] is
    // the pattern and argv[1] the text.
    if (argc == 3) {
        DecodificarDobrado(argv[2], texto);
        // One code point after decoding, so a multi-byte escape such as "é" is accepted.
        if (texto.size() != 1)
            return ResultadoErro(ctx, QStringLiteral("ESCAPE expression must be a single character"));
        // The escape is copied out before texto is reused for the text below.
        escape = texto.front();
    }
    thread_local std::u32string padraoAvulso;
    std::u32string_view padrao;
    // Slot 0 is tied to argument 0; SQLite keeps the value from an earlier row only while the
    // pattern stays the same.
    if (const auto* guardado = static_cast<const TPadraoDobrado*>(sqlite3_get_auxdata(ctx, 0))) {
        padrao = guardado->Texto;
    } else {
        DecodificarDobrado(argv[0], padraoAvulso);
        padrao = padraoAvulso;
        // SQLite may free it at once (a pattern that changes per row): only the copy is used.
        sqlite3_set_auxdata(ctx, 0, new TPadraoDobrado { padraoAvulso }, ApagarPadrao);
    }
    // The text is folded last, into the same buffer the escape was decoded into.
    DecodificarDobrado(argv[1], texto);
    // 1 or 0, the values SQLite's own LIKE returns.
    sqlite3_result_int(ctx, Casar(padrao, texto, escape) ? 1 : 0);
}

// Arguments are (part, amount, date), in the order of T-SQL DATEADD.
void DateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto dataHora = ArgumentoData(ctx, argv[2]);
    if (!dataHora)
        return;
    // The amount is read as a 64-bit integer by SQLite's usual conversion of text or real values.
    const qint64 quantidade = sqlite3_value_int64(argv[1]);
    QDateTime resultado = *dataHora;
    switch (*parte) {
    case TParteData::Ano:
        resultado = resultado.addYears(int(quantidade));
        break;
    case TParteData::Trimestre:
        // Qt clamps to the last valid day: the 31st plus one month gives the last day of a shorter
        // month.
        resultado = resultado.addMonths(int(quantidade * 3));
        break;
    case TParteData::Mes:
        resultado = resultado.addMonths(int(quantidade));
        break;
    case TParteData::DiaDoAno:
    case TParteData::Dia:
    // Day of year and weekday both add whole days.
    case TParteData::DiaDaSemana:
        resultado = resultado.addDays(quantidade);
        break;
    case TParteData::Semana:
        resultado = resultado.addDays(quantidade * 7);
        break;
    case TParteData::Hora:
        resultado = resultado.addSecs(quantidade * 3600);
        break;
    case TParteData::Minuto:
        resultado = resultado.addSecs(quantidade * 60);
        break;
    case TParteData::Segundo:
        resultado = resultado.addSecs(quantidade);
        break;
    case TParteData::Milissegundo:
        resultado = resultado.addMSecs(quantidade);
        break;
    }
    // Written to whole seconds: adding 1500 ms to 10:00:00 gives "10:00:01".
    ResultadoTexto(ctx, resultado.toString(QLatin1String(FormatoDataHora)));
}

// Arguments are (part, start, end); the result is end minus start and is negative when end comes
// first.
void DateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto de = ArgumentoData(ctx, argv[1]);
    if (!de)
        return;
    const auto ate = ArgumentoData(ctx, argv[2]);
    if (!ate)
        return;
    // Like the server: the number of boundaries of that unit crossed between the two.
    const QDate diaDe = de->date();
    const QDate diaAte = ate->date();
    qint64 diferenca = 0;
    switch (*parte) {
    case TParteData::Ano:
        diferenca = diaAte.year() - diaDe.year();
        break;
    case TParteData::Trimestre:
        // Each quarter gets an index year * 4 + (month - 1) / 3; December gives 3 and January 0,
        // so December to the next January is 1.
        diferenca
            = (diaAte.year() * 4 + (diaAte.month() - 1) / 3) - (diaDe.year() * 4 + (diaDe.month() - 1) / 3);
        break;
    case TParteData::Mes:
        diferenca = (diaAte.year() * 12 + diaAte.month()) - (diaDe.year() * 12 + diaDe.month());
        break;
    case TParteData::DiaDoAno:
    case TParteData::Dia:
    case TParteData::DiaDaSemana:
        // Counts calendar days and ignores the time: 23:59 to 00:01 of the next day is 1.
        diferenca = diaDe.daysTo(diaAte);
        break;
    case TParteData::Semana:
        // Shifting the Julian day by one makes each block of seven start on a Sunday, so this
        // counts the Sundays crossed, in line with DiaDaSemana.
        diferenca = Piso(diaAte.toJulianDay() + 1, 7) - Piso(diaDe.toJulianDay() + 1, 7);
        break;
    case TParteData::Hora:
        // Floors seconds since the epoch into hours, so 10:59 to 11:00 counts 1; Piso keeps the
        // boundaries right for times before 1970.
        diferenca = Piso(SegundosDesdeEpoca(*ate), 3600) - Piso(SegundosDesdeEpoca(*de), 3600);
        break;
    case TParteData::Minuto:
        diferenca = Piso(SegundosDesdeEpoca(*ate), 60) - Piso(SegundosDesdeEpoca(*de), 60);
        break;
    case TParteData::Segundo:
        diferenca = SegundosDesdeEpoca(*ate) - SegundosDesdeEpoca(*de);
        break;
    case TParteData::Milissegundo:
        // The exact difference in milliseconds, not a count of boundaries.
        diferenca = de->msecsTo(*ate);
        break;
    }
    sqlite3_result_int64(ctx, diferenca);
}

void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto dataHora = ArgumentoData(ctx, argv[1]);
    if (!dataHora)
        return;
    const QDate data = dataHora->date();
    const QTime hora = dataHora->time();
    qint64 valor = 0;
    switch (*parte) {
    case TParteData::Ano:
        valor = data.year();
        break;
    case TParteData::Trimestre:
        valor = (data.month() - 1) / 3 + 1;
        break;
    case TParteData::Mes:
        valor = data.month();
        break;
    case TParteData::DiaDoAno:
        valor = data.dayOfYear();
        break;
    case TParteData::Dia:
        valor = data.day();
        break;
    case TParteData::Semana:
        // Week 1 holds 1 January and weeks start on Sunday; the offset is the days of week 1
        // before 1 January. If 1 January is a Saturday (7), it is week 1 and the Sunday after it
        // is (1 + 6) / 7 + 1 = 2.
        valor = (data.dayOfYear() - 1 + DiaDaSemana(QDate(data.year(), 1, 1)) - 1) / 7 + 1;
        break;
    case TParteData::DiaDaSemana:
        valor = DiaDaSemana(data);
        break;
    case TParteData::Hora:
        valor = hora.hour();
        break;
    case TParteData::Minuto:
        valor = hora.minute();
        break;
    case TParteData::Segundo:
        valor = hora.second();
        break;
    case TParteData::Milissegundo:
        // Only non-zero when LerDataHora read a fraction.
        valor = hora.msec();
        break;
    }
    sqlite3_result_int64(ctx, valor);
}

void Direita(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const QString texto = Texto(argv[0]);
    const qint64 quantidade = sqlite3_value_int64(argv[1]);
    // A negative length raises an error; a length beyond the text returns the whole text.
    if (quantidade < 0)
        return ResultadoErro(ctx, QStringLiteral("Invalid length parameter passed to the right function."));
    ResultadoTexto(ctx, texto.right(quantidade));
}

void Replicar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 quantidade = sqlite3_value_int64(argv[1]);
    // A negative count gives NULL instead of an error.
    if (quantidade < 0)
        return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).repeated(quantidade));
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const QString agulha = Texto(argv[0]);
    const QString palheiro = Texto(argv[1]);
    // Positions are 1-based; a start below 1 counts as 1.
    const qint64 inicio = argc > 2 ? std::max<qint64>(sqlite3_value_int64(argv[2]), 1) : 1;
    // An empty needle gives 0, never a match.
    if (agulha.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    // Case-insensitive but not accent-insensitive: "b" in "ABC" is found at index 1 and returned
    // as 2; not found gives 0.
    const qsizetype achado = palheiro.indexOf(agulha, inicio - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, achado < 0 ? 0 : achado + 1);
}

/// Text in a T-SQL CONVERT style to "yyyy-MM-dd HH:mm:ss"; styles 103 and 0 read day/month/year
/// (the connection's date format), 120/121/126 ISO, 112 yyyymmdd.
void DataHoraDeTexto(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Only the text argument makes the result NULL; a NULL style counts as style 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString texto = Texto(argv[0]).trimmed();
    const int estilo
        = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : 0;
    std::optional<QDateTime> dataHora;
    // Style 112 takes exactly eight digits and no time.
    if (estilo == 112) {
        const QDate dia = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
        if (dia.isValid())
            dataHora = QDateTime(dia, QTime(0, 0), Qt::UTC);
    } else {
        // Every other style takes this path: the ISO forms of LerDataHora first, then
        // day/month/year.
        dataHora = LerDataHora(texto);
        if (!dataHora) {
            const QString data = texto.section(QLatin1Char(' '), 0, 0);
            const QString hora = texto.section(QLatin1Char(' '), 1);
            // "d/M/yyyy" accepts one- or two-digit days and months; the dotted form is tried next.
            QDate dia = QDate::fromString(data, QStringLiteral("d/M/yyyy"));
            if (!dia.isValid())
                dia = QDate::fromString(data, QStringLiteral("d.M.yyyy"));
            QTime horario(0, 0);
            if (!hora.isEmpty())
                horario = QTime::fromString(
                    hora, hora.size() <= 5 ? QStringLiteral("H:mm") : QStringLiteral("H:mm:ss"));
            if (dia.isValid() && horario.isValid())
                dataHora = QDateTime(dia, horario, Qt::UTC);
        }
    }
    if (!dataHora)
        return ResultadoErro(ctx,
            QStringLiteral("Conversion failed when converting date and/or time from "
                           "character string: ")
                + texto);
    ResultadoTexto(ctx, dataHora->toString(QLatin1String(FormatoDataHora)));
}

// FnUsuarioAtual(): the IdUsuario the login wrote into the connection's TempTable, or NULL
// when there is none (no login yet, or a connection that never created the table). The audit
// triggers call it: a trigger of the main schema cannot read a temporary table itself.
void FnUsuarioAtual(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_stmt* consulta = nullptr;
    // Prepared on every call: when temp.TempTable does not exist, preparing fails and the result
    // is NULL.
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), "SELECT IdUsuario FROM temp.TempTable LIMIT 1", -1,
            &consulta, nullptr)
            == SQLITE_OK
        && sqlite3_step(consulta) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(consulta, 0));
    else
        sqlite3_result_null(ctx);
    // Also reached after a failed prepare, where consulta is still nullptr and sqlite3_finalize
    // does nothing.
    sqlite3_finalize(consulta);
}

} // namespace

// Has to name the same schema functions the registration table below creates, since SQLite keeps
// no catalog of them.
QStringList FuncoesEsquemaSQLite()
{
    return { QStringLiteral("FnDateTrunc"), QStringLiteral("FnExtrairNumero") };
}

void RegistrarFuncoesSQLite(const QSqlDatabase& db)
{
    sqlite3* handle = nullptr;
    // The Qt SQLite driver gives its connection as a QVariant holding a sqlite3*; the type-name
    // check turns any other driver or a closed connection into the exception below.
    if (db.isOpen() && db.driver()) {
        const QVariant variante = db.driver()->handle();
        if (variante.isValid() && qstrcmp(variante.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3* const*>(variante.constData());
    }
    if (!handle)
        throw EDatabaseError(QStringLiteral("A conexão não é uma conexão SQLite aberta."));

    using TFuncao = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct TRegistro
    {
        const char* Nome;
        int Argumentos;
        TFuncao Funcao;
    };
    // A name listed with two argument counts becomes two overloads that SQLite picks by arity;
    // "upper", "lower" and "like" replace SQLite's built-ins on this connection only, and LIKE
    // expressions then call Como.
    static const TRegistro registros[] = {
        { "FnDateTrunc", 1, FnDateTrunc },
        { "FnExtrairNumero", 1, FnExtrairNumero },
        { "upper", 1, Maiusculas },
        { "lower", 1, Minusculas },
        { "like", 2, Como },
        { "like", 3, Como },
        { "kv_dateadd", 3, DateAdd },
        { "kv_datediff", 3, DateDiff },
        { "kv_datepart", 2, DatePart },
        { "kv_right", 2, Direita },
        { "kv_replicate", 2, Replicar },
        { "kv_charindex", 2, CharIndex },
        { "kv_charindex", 3, CharIndex },
        { "kv_datahora", 1, DataHoraDeTexto },
        { "kv_datahora", 2, DataHoraDeTexto },
    };
    for (const TRegistro& registro : registros) {
        const int rc = sqlite3_create_function_v2(handle, registro.Nome, registro.Argumentos,
            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, registro.Funcao, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw EDatabaseError(
                QStringLiteral("Não foi possível registrar a função SQLite %1: %2")
                    .arg(QLatin1String(registro.Nome), QString::fromUtf8(sqlite3_errmsg(handle))));
    }
    // Not deterministic: the user changes with each login on the connection.
    if (sqlite3_create_function_v2(
            handle, "FnUsuarioAtual", 0, SQLITE_UTF8, nullptr, FnUsuarioAtual, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw EDatabaseError(
            QStringLiteral("Não foi possível registrar a função SQLite %1: %2")
                .arg(QStringLiteral("FnUsuarioAtual"), QString::fromUtf8(sqlite3_errmsg(handle))));
}
