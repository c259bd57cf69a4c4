#include "data/sql/FuncoesSQLite.h"

#include "util/Excecoes.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QVariant>
#include <optional>
#include <sqlite3.h>

namespace {

const char* const FormatoDataHora = "yyyy-MM-dd HH:mm:ss";

QString Texto(sqlite3_value* v)
{
    const auto* dados = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(dados, sqlite3_value_bytes(v));
}

void ResultadoTexto(sqlite3_context* ctx, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ResultadoErro(sqlite3_context* ctx, const QString& mensagem)
{
    const QByteArray utf8 = mensagem.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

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
    const QString t = texto.trimmed();
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return std::nullopt;
    const QDate data = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        return std::nullopt;
    QTime hora(0, 0);
    if (t.size() > 10) {
        QString resto = t.mid(11);
        const qsizetype ponto = resto.indexOf(QLatin1Char('.'));
        QString fracao;
        if (ponto >= 0) {
            fracao = resto.mid(ponto + 1);
            resto.truncate(ponto);
        }
        hora = QTime::fromString(resto,
                                 resto.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            return std::nullopt;
        if (!fracao.isEmpty())
            hora = hora.addMSecs(fracao.left(3).leftJustified(3, QLatin1Char('0')).toInt());
    }
    return QDateTime(data, hora, Qt::UTC);
}

std::optional<QDateTime> ArgumentoData(sqlite3_context* ctx, sqlite3_value* v)
{
    const std::optional<QDateTime> dh = LerDataHora(Texto(v));
    if (!dh)
        ResultadoErro(ctx,
                      QStringLiteral("Conversion failed when converting date and/or time from character "
                                     "string: ") +
                          Texto(v));
    return dh;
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
    static const QHash<QString, TParteData> partes = {
        {QStringLiteral("year"), TParteData::Ano},
        {QStringLiteral("yy"), TParteData::Ano},
        {QStringLiteral("yyyy"), TParteData::Ano},
        {QStringLiteral("quarter"), TParteData::Trimestre},
        {QStringLiteral("qq"), TParteData::Trimestre},
        {QStringLiteral("q"), TParteData::Trimestre},
        {QStringLiteral("month"), TParteData::Mes},
        {QStringLiteral("mm"), TParteData::Mes},
        {QStringLiteral("m"), TParteData::Mes},
        {QStringLiteral("dayofyear"), TParteData::DiaDoAno},
        {QStringLiteral("dy"), TParteData::DiaDoAno},
        {QStringLiteral("y"), TParteData::DiaDoAno},
        {QStringLiteral("day"), TParteData::Dia},
        {QStringLiteral("dd"), TParteData::Dia},
        {QStringLiteral("d"), TParteData::Dia},
        {QStringLiteral("week"), TParteData::Semana},
        {QStringLiteral("wk"), TParteData::Semana},
        {QStringLiteral("ww"), TParteData::Semana},
        {QStringLiteral("weekday"), TParteData::DiaDaSemana},
        {QStringLiteral("dw"), TParteData::DiaDaSemana},
        {QStringLiteral("w"), TParteData::DiaDaSemana},
        {QStringLiteral("hour"), TParteData::Hora},
        {QStringLiteral("hh"), TParteData::Hora},
        {QStringLiteral("minute"), TParteData::Minuto},
        {QStringLiteral("mi"), TParteData::Minuto},
        {QStringLiteral("n"), TParteData::Minuto},
        {QStringLiteral("second"), TParteData::Segundo},
        {QStringLiteral("ss"), TParteData::Segundo},
        {QStringLiteral("s"), TParteData::Segundo},
        {QStringLiteral("millisecond"), TParteData::Milissegundo},
        {QStringLiteral("ms"), TParteData::Milissegundo},
    };
    const auto it = partes.constFind(nome.trimmed().toLower());
    if (it == partes.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<TParteData> ArgumentoParte(sqlite3_context* ctx, sqlite3_value* v)
{
    const std::optional<TParteData> parte = ParteData(Texto(v));
    if (!parte)
        ResultadoErro(ctx, QStringLiteral("Invalid date part: ") + Texto(v));
    return parte;
}

/// Day of the week with Sunday = 1 (the server's first day of the week for Portuguese).
int DiaDaSemana(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

qint64 SegundosDesdeEpoca(const QDateTime& dh)
{
    return dh.toSecsSinceEpoch();
}

qint64 Piso(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void FnDateTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    if (const auto dh = ArgumentoData(ctx, argv[0]))
        ResultadoTexto(ctx, dh->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

void FnExtrairNumero(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const QString texto = Texto(argv[0]);
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    ResultadoTexto(ctx, digitos);
}

void Maiusculas(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).toUpper());
}

void Minusculas(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).toLower());
}

/// LIKE without letter case: "%" any run, "_" one character, `escape` makes the next literal.
bool Casar(QStringView padrao, QStringView texto, QChar escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype estrelaP = -1;
    qsizetype estrelaT = 0;
    while (t < texto.size()) {
        if (p < padrao.size()) {
            const QChar c = padrao[p];
            if (!escape.isNull() && c == escape && p + 1 < padrao.size()) {
                if (padrao[p + 1] == texto[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == QLatin1Char('%')) {
                estrelaP = ++p;
                estrelaT = t;
                continue;
            } else if (c == QLatin1Char('_') || c == texto[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (estrelaP < 0)
            return false;
        p = estrelaP;
        t = ++estrelaT;
    }
    while (p < padrao.size() && padrao[p] == QLatin1Char('%'))
        ++p;
    return p == padrao.size();
}

void Como(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = Texto(argv[2]);
        if (e.size() != 1)
            return ResultadoErro(ctx, QStringLiteral("ESCAPE expression must be a single character"));
        escape = e.front().toCaseFolded();
    }
    sqlite3_result_int(ctx,
                       Casar(Texto(argv[0]).toCaseFolded(), Texto(argv[1]).toCaseFolded(), escape) ? 1 : 0);
}

void DateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto dh = ArgumentoData(ctx, argv[2]);
    if (!dh)
        return;
    const qint64 n = sqlite3_value_int64(argv[1]);
    QDateTime r = *dh;
    switch (*parte) {
    case TParteData::Ano: r = r.addYears(int(n)); break;
    case TParteData::Trimestre: r = r.addMonths(int(n * 3)); break;
    case TParteData::Mes: r = r.addMonths(int(n)); break;
    case TParteData::DiaDoAno:
    case TParteData::Dia:
    case TParteData::DiaDaSemana: r = r.addDays(n); break;
    case TParteData::Semana: r = r.addDays(n * 7); break;
    case TParteData::Hora: r = r.addSecs(n * 3600); break;
    case TParteData::Minuto: r = r.addSecs(n * 60); break;
    case TParteData::Segundo: r = r.addSecs(n); break;
    case TParteData::Milissegundo: r = r.addMSecs(n); break;
    }
    ResultadoTexto(ctx, r.toString(QLatin1String(FormatoDataHora)));
}

void DateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto a = ArgumentoData(ctx, argv[1]);
    if (!a)
        return;
    const auto b = ArgumentoData(ctx, argv[2]);
    if (!b)
        return;
    // Like the server: the number of boundaries of that unit crossed between the two.
    const QDate da = a->date();
    const QDate db = b->date();
    qint64 r = 0;
    switch (*parte) {
    case TParteData::Ano: r = db.year() - da.year(); break;
    case TParteData::Trimestre:
        r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
        break;
    case TParteData::Mes: r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month()); break;
    case TParteData::DiaDoAno:
    case TParteData::Dia:
    case TParteData::DiaDaSemana: r = da.daysTo(db); break;
    case TParteData::Semana: r = Piso(db.toJulianDay() + 1, 7) - Piso(da.toJulianDay() + 1, 7); break;
    case TParteData::Hora:
        r = Piso(SegundosDesdeEpoca(*b), 3600) - Piso(SegundosDesdeEpoca(*a), 3600);
        break;
    case TParteData::Minuto: r = Piso(SegundosDesdeEpoca(*b), 60) - Piso(SegundosDesdeEpoca(*a), 60); break;
    case TParteData::Segundo: r = SegundosDesdeEpoca(*b) - SegundosDesdeEpoca(*a); break;
    case TParteData::Milissegundo: r = a->msecsTo(*b); break;
    }
    sqlite3_result_int64(ctx, r);
}

void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const auto parte = ArgumentoParte(ctx, argv[0]);
    if (!parte)
        return;
    const auto dh = ArgumentoData(ctx, argv[1]);
    if (!dh)
        return;
    const QDate d = dh->date();
    const QTime h = dh->time();
    qint64 r = 0;
    switch (*parte) {
    case TParteData::Ano: r = d.year(); break;
    case TParteData::Trimestre: r = (d.month() - 1) / 3 + 1; break;
    case TParteData::Mes: r = d.month(); break;
    case TParteData::DiaDoAno: r = d.dayOfYear(); break;
    case TParteData::Dia: r = d.day(); break;
    case TParteData::Semana: r = (d.dayOfYear() - 1 + DiaDaSemana(QDate(d.year(), 1, 1)) - 1) / 7 + 1; break;
    case TParteData::DiaDaSemana: r = DiaDaSemana(d); break;
    case TParteData::Hora: r = h.hour(); break;
    case TParteData::Minuto: r = h.minute(); break;
    case TParteData::Segundo: r = h.second(); break;
    case TParteData::Milissegundo: r = h.msec(); break;
    }
    sqlite3_result_int64(ctx, r);
}

void Direita(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const QString texto = Texto(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return ResultadoErro(ctx, QStringLiteral("Invalid length parameter passed to the right function."));
    ResultadoTexto(ctx, texto.right(n));
}

void Replicar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).repeated(n));
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgumNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const QString agulha = Texto(argv[0]);
    const QString palheiro = Texto(argv[1]);
    const qint64 inicio = argc > 2 ? std::max<qint64>(sqlite3_value_int64(argv[2]), 1) : 1;
    if (agulha.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    const qsizetype achado = palheiro.indexOf(agulha, inicio - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, achado < 0 ? 0 : achado + 1);
}

/// Text in a T-SQL CONVERT style to "yyyy-MM-dd HH:mm:ss"; styles 103 and 0 read day/month/year
/// (the connection's date format), 120/121/126 ISO, 112 yyyymmdd.
void DataHoraDeTexto(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString texto = Texto(argv[0]).trimmed();
    const int estilo =
        argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : 0;
    std::optional<QDateTime> dh;
    if (estilo == 112) {
        const QDate d = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            dh = QDateTime(d, QTime(0, 0), Qt::UTC);
    } else {
        dh = LerDataHora(texto);
        if (!dh) {
            const QString data = texto.section(QLatin1Char(' '), 0, 0);
            const QString hora = texto.section(QLatin1Char(' '), 1);
            QDate d = QDate::fromString(data, QStringLiteral("d/M/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(data, QStringLiteral("d.M.yyyy"));
            QTime h(0, 0);
            if (!hora.isEmpty())
                h = QTime::fromString(hora,
                                      hora.size() <= 5 ? QStringLiteral("H:mm") : QStringLiteral("H:mm:ss"));
            if (d.isValid() && h.isValid())
                dh = QDateTime(d, h, Qt::UTC);
        }
    }
    if (!dh)
        return ResultadoErro(ctx, QStringLiteral("Conversion failed when converting date and/or time from "
                                                 "character string: ") +
                                      texto);
    ResultadoTexto(ctx, dh->toString(QLatin1String(FormatoDataHora)));
}

// FnUsuarioAtual(): the IdUsuario the login wrote into the connection's TempTable, or NULL
// when there is none (no login yet, or a connection that never created the table). The audit
// triggers call it: a trigger of the main schema cannot read a temporary table itself.
void FnUsuarioAtual(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_stmt* consulta = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), "SELECT IdUsuario FROM temp.TempTable LIMIT 1",
                           -1, &consulta, nullptr)
            == SQLITE_OK
        && sqlite3_step(consulta) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(consulta, 0));
    else
        sqlite3_result_null(ctx);
    sqlite3_finalize(consulta);
}

} // namespace

QStringList FuncoesEsquemaSQLite()
{
    return {QStringLiteral("FnDateTrunc"), QStringLiteral("FnExtrairNumero")};
}

void RegistrarFuncoesSQLite(const QSqlDatabase& db)
{
    sqlite3* handle = nullptr;
    if (db.isOpen() && db.driver()) {
        const QVariant v = db.driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3* const*>(v.constData());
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
    static const TRegistro registros[] = {
        {"FnDateTrunc", 1, FnDateTrunc},
        {"FnExtrairNumero", 1, FnExtrairNumero},
        {"upper", 1, Maiusculas},
        {"lower", 1, Minusculas},
        {"like", 2, Como},
        {"like", 3, Como},
        {"kv_dateadd", 3, DateAdd},
        {"kv_datediff", 3, DateDiff},
        {"kv_datepart", 2, DatePart},
        {"kv_right", 2, Direita},
        {"kv_replicate", 2, Replicar},
        {"kv_charindex", 2, CharIndex},
        {"kv_charindex", 3, CharIndex},
        {"kv_datahora", 1, DataHoraDeTexto},
        {"kv_datahora", 2, DataHoraDeTexto},
    };
    for (const TRegistro& r : registros) {
        const int rc =
            sqlite3_create_function_v2(handle, r.Nome, r.Argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, r.Funcao, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw EDatabaseError(QStringLiteral("Não foi possível registrar a função SQLite %1: %2")
                                     .arg(QLatin1String(r.Nome), QString::fromUtf8(sqlite3_errmsg(handle))));
    }
    // Not deterministic: the user changes with each login on the connection.
    if (sqlite3_create_function_v2(handle, "FnUsuarioAtual", 0, SQLITE_UTF8, nullptr, FnUsuarioAtual, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("Não foi possível registrar a função SQLite %1: %2")
                                 .arg(QStringLiteral("FnUsuarioAtual"),
                                      QString::fromUtf8(sqlite3_errmsg(handle))));
}
