/*
 * A Qt SQL driver over libpq. open builds a conninfo string and checks the session settings;
 * createResult hands out TResultadoPostgres objects. Each result either runs a text directly with
 * reset, or prepares a named server statement after turning "?" into "$n" and later runs it with
 * exec. Parameters are sent as text and values are read back as text, then converted to Qt types
 * by column type OID. A prepared statement stays on the server until the next reset or prepare, or
 * until the result is destroyed.
 */
#include "data/TDriverPostgres.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <libpq-fe.h>
#include <vector>

namespace {

// Type OIDs of pg_type.
constexpr Oid OidBool = 16;
constexpr Oid OidBytea = 17;
constexpr Oid OidInt8 = 20;
constexpr Oid OidInt2 = 21;
constexpr Oid OidInt4 = 23;
constexpr Oid OidRegproc = 24;
constexpr Oid OidOid = 26;
constexpr Oid OidXid = 28;
constexpr Oid OidCid = 29;
constexpr Oid OidFloat4 = 700;
constexpr Oid OidFloat8 = 701;
constexpr Oid OidAbstime = 702;
constexpr Oid OidReltime = 703;
constexpr Oid OidDate = 1082;
constexpr Oid OidTime = 1083;
constexpr Oid OidTimestamp = 1114;
constexpr Oid OidTimestampTz = 1184;
constexpr Oid OidTimeTz = 1266;
constexpr Oid OidBit = 1560;
constexpr Oid OidVarbit = 1562;
constexpr Oid OidNumeric = 1700;
// The 4 bytes that a variable-length column's type modifier carries on top of its declared size;
// record() subtracts them.
constexpr int CabecalhoVarlena = 4;

// Any OID not listed here, such as text or varchar, maps to QString. Numeric maps to double here,
// and data() may still return a string or an integer for it.
QMetaType TipoQt(Oid oid)
{
    switch (oid) {
    case OidBool:
        return QMetaType::fromType<bool>();
    case OidInt8:
        return QMetaType::fromType<qlonglong>();
    case OidInt2:
    case OidInt4:
    case OidOid:
    case OidRegproc:
    case OidXid:
    case OidCid:
        return QMetaType::fromType<int>();
    case OidNumeric:
    case OidFloat4:
    case OidFloat8:
        return QMetaType::fromType<double>();
    case OidAbstime:
    case OidReltime:
    case OidDate:
        return QMetaType::fromType<QDate>();
    case OidTime:
    case OidTimeTz:
        return QMetaType::fromType<QTime>();
    case OidTimestamp:
    case OidTimestampTz:
        return QMetaType::fromType<QDateTime>();
    case OidBytea:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

/// "hh:mm:ss.ffffff" with at most milliseconds, which is what QTime keeps.
QString SemMicrossegundos(QString texto)
{
    // Example: "12:00:00.123456" has its dot at 8 and digits up to 15. Six digits exceed three, so
    // three characters are removed from 12, giving "12:00:00.123".
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return texto;
    qsizetype fim = ponto + 1;
    while (fim < texto.size() && texto[fim].isDigit())
        ++fim;
    if (fim - ponto - 1 > 3)
        texto.remove(ponto + 4, fim - ponto - 4);
    return texto;
}

QDateTime DataHora(const char* valor, bool comFuso)
{
    QString texto = QString::fromLatin1(valor);
    // The server separates date and time with a space, while Qt's ISO format expects a 'T'.
    texto.replace(QLatin1Char(' '), QLatin1Char('T'));
    if (!comFuso)
        return QDateTime::fromString(SemMicrossegundos(texto), Qt::ISODateWithMs);
    // "+03" or "-03:30" after the time: Qt reads the offset only as "+hh:mm".
    const qsizetype t = texto.indexOf(QLatin1Char('T'));
    qsizetype sinal = -1;
    // The scan runs backwards and stops at the 'T', so the '-' signs inside the date are never
    // taken for an offset sign.
    for (qsizetype i = texto.size() - 1; i > t; --i)
        if (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')) {
            sinal = i;
            break;
        }
    QString fuso;
    if (sinal > 0) {
        fuso = texto.mid(sinal);
        texto.truncate(sinal);
        // A three-character offset such as "-03" becomes "-03:00".
        if (fuso.size() == 3)
            fuso += QStringLiteral(":00");
    }
    // Timestamps with a time zone are converted to local time. Those without one are returned as
    // parsed.
    return QDateTime::fromString(SemMicrossegundos(texto) + fuso, Qt::ISODateWithMs).toLocalTime();
}

// Converts a bound value to the text form that the server parses for its parameter type. Nulls
// never reach this function.
QByteArray TextoParametro(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray:
        // Bytes are sent in hex form, "\x" followed by two hex digits per byte, so arbitrary
        // binary data passes as text.
        return QByteArrayLiteral("\\x") + valor.toByteArray().toHex();
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // Seventeen significant digits let the server read back the same double. NaN and
        // infinities use the spellings the server accepts.
        return QByteArray::number(d, 'g', 17);
    }
    default:
        return valor.toString().toUtf8();
    }
}

/// Qt's "?" placeholders as PostgreSQL's "$1", "$2"..., reading the text as the server
/// does: strings ('...' and E'...'), quoted names, comments (nested) and dollar quotes.
QString Posicionais(const QString& sql, int* quantos)
{
    QString r;
    r.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    int contador = 0;
    qsizetype i = 0;
    // The '$' sign and any non-ASCII character count as name characters, so "a$b" and "$1" are
    // copied as single words and never scanned as placeholders.
    const auto parteNome = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar prox = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) {
            // A quote starts an escape string only when an E or e stands directly before it and
            // that letter does not end a longer word.
            const bool escapes = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !parteNome(sql[i - 2]));
            while (j < n) {
                // In an escape string, a backslash also skips the character after it, so \' does
                // not close the string.
                if (escapes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                } else if (sql[j] == QLatin1Char('\'')) {
                    // A doubled quote is an escaped quote inside the literal, not its end.
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                } else {
                    ++j;
                }
            }
        } else if (c == QLatin1Char('"')) {
            while (j < n) {
                if (sql[j] == QLatin1Char('"')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c == QLatin1Char('-') && prox == QLatin1Char('-')) {
            while (j < n && sql[j] != QLatin1Char('\n') && sql[j] != QLatin1Char('\r'))
                ++j;
        } else if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
            int nivel = 1;
            j = i + 2;
            while (j < n && nivel > 0) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++nivel;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    --nivel;
                    j += 2;
                } else {
                    ++j;
                }
            }
        } else if (c == QLatin1Char('$')
            && (prox == QLatin1Char('$') || prox.isLetter() || prox == QLatin1Char('_'))) {
            // $tag$ ... $tag$
            qsizetype k = i + 1;
            while (k < n && sql[k] != QLatin1Char('$') && parteNome(sql[k]))
                ++k;
            // Only a complete "$tag$" opens a dollar quote, and the quote runs to the next
            // identical tag. With no closing tag, the rest of the text is copied unchanged. A '$'
            // without a tag is copied alone.
            if (k < n && sql[k] == QLatin1Char('$')) {
                const QString marca = sql.mid(i, k - i + 1);
                const qsizetype fim = sql.indexOf(marca, k + 1);
                j = fim < 0 ? n : fim + marca.size();
            }
        } else if (parteNome(c)) {
            while (j < n && parteNome(sql[j]))
                ++j;
        } else if (c == QLatin1Char('?')) {
            // Example: "SELECT '?', ? -- ?" becomes "SELECT '?', $1 -- ?" and sets the count to 1.
            r += QLatin1Char('$') + QString::number(++contador);
            i = j;
            continue;
        }
        // Everything except a placeholder is copied verbatim, one scanned token at a time.
        r += QStringView(sql).mid(i, j - i);
        i = j;
    }
    *quantos = contador;
    return r;
}

// Holds at most one libpq result at a time, plus the name of the prepared statement it owns. Qt's
// cursor position, at(), indexes the rows of that result.
class TResultadoPostgres : public QSqlResult
{
public:
    explicit TResultadoPostgres(const TDriverPostgres* driver) : QSqlResult(driver) { }
    ~TResultadoPostgres() override
    {
        Limpar();
        Desalocar();
    }

protected:
    QVariant data(int indice) override;
    // Any position or column out of range reports null instead of failing.
    bool isNull(int indice) override
    {
        return !m_resultado || at() < 0 || at() >= m_linhas || indice < 0 || indice >= m_colunas
            || PQgetisnull(m_resultado, at(), indice);
    }
    bool reset(const QString& sql) override;
    bool prepare(const QString& sql) override;
    bool exec() override;
    // Rows are already in memory, so fetching only moves the cursor. Results that are not selects
    // cannot be fetched.
    bool fetch(int indice) override
    {
        if (!isActive() || !isSelect() || indice < 0 || indice >= m_linhas)
            return false;
        setAt(indice);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    // With no rows this calls fetch(-1), which returns false.
    bool fetchLast() override { return fetch(m_linhas - 1); }
    int size() override { return isSelect() ? m_linhas : -1; }
    // libpq gives an empty string for commands that report no count, so those read as 0.
    int numRowsAffected() override { return m_resultado ? QByteArray(PQcmdTuples(m_resultado)).toInt() : -1; }
    QSqlRecord record() const override;
    void detachFromResultSet() override { Limpar(); }

private:
    PGconn* Conexao() const { return static_cast<const TDriverPostgres*>(driver())->Conexao(); }
    bool Pronta();
    bool Tratar(PGresult* resultado);
    void Erro(const QString& texto, const QString& detalhe, const QString& codigo = QString());
    // Frees the rows but keeps the prepared statement name; Desalocar releases that separately.
    void Limpar()
    {
        if (m_resultado)
            PQclear(m_resultado);
        m_resultado = nullptr;
        m_linhas = 0;
        m_colunas = 0;
    }
    void Desalocar();

    PGresult* m_resultado = nullptr;
    int m_linhas = 0;
    int m_colunas = 0;
    QByteArray m_nome; // of the server-side prepared statement
    int m_parametros = 0;
};

// The error is classed as a connection error when the connection is gone or no longer OK,
// otherwise as a statement error.
void TResultadoPostgres::Erro(const QString& texto, const QString& detalhe, const QString& codigo)
{
    const PGconn* conexao = Conexao();
    const bool perdida = !conexao || PQstatus(conexao) != CONNECTION_OK;
    setLastError(
        QSqlError(texto, detalhe, perdida ? QSqlError::ConnectionError : QSqlError::StatementError, codigo));
}

bool TResultadoPostgres::Pronta()
{
    PGconn* conexao = Conexao();
    if (!conexao) {
        Erro(QStringLiteral("Unable to create query"), QStringLiteral("connection not open"));
        return false;
    }
    // Literals in statements are read as standard strings; a session that turned this off
    // would read a backslash as an escape.
    const char* padrao = PQparameterStatus(conexao, "standard_conforming_strings");
    if (!padrao || qstrcmp(padrao, "on") != 0) {
        Erro(QStringLiteral("Unable to create query"),
            QStringLiteral("standard_conforming_strings is off for this session"));
        return false;
    }
    return true;
}

// On success the result is owned here until Limpar. On failure it is freed at once. Statuses other
// than rows, command or empty query, such as COPY, are reported as errors with the SQLSTATE
// appended to the detail.
bool TResultadoPostgres::Tratar(PGresult* resultado)
{
    if (!resultado) {
        Erro(QStringLiteral("Unable to create query"), QString::fromUtf8(PQerrorMessage(Conexao())));
        return false;
    }
    switch (PQresultStatus(resultado)) {
    case PGRES_TUPLES_OK:
        m_resultado = resultado;
        m_linhas = PQntuples(resultado);
        m_colunas = PQnfields(resultado);
        setSelect(true);
        setActive(true);
        return true;
    case PGRES_COMMAND_OK:
    case PGRES_EMPTY_QUERY:
        m_resultado = resultado;
        setSelect(false);
        setActive(true);
        return true;
    default: {
        const QString codigo = QString::fromLatin1(PQresultErrorField(resultado, PG_DIAG_SQLSTATE));
        QString detalhe = QString::fromUtf8(PQresultErrorMessage(resultado));
        if (!codigo.isEmpty())
            detalhe += QLatin1Char('(') + codigo + QLatin1Char(')');
        PQclear(resultado);
        Erro(QStringLiteral("Unable to create query"), detalhe, codigo);
        return false;
    }
    }
}

// DEALLOCATE is sent only on a healthy connection. The name is cleared either way, so the
// statement is never released twice.
void TResultadoPostgres::Desalocar()
{
    if (m_nome.isEmpty())
        return;
    PGconn* conexao = Conexao();
    if (conexao && PQstatus(conexao) == CONNECTION_OK)
        PQclear(PQexec(conexao, QByteArray("DEALLOCATE \"" + m_nome + '"').constData()));
    m_nome.clear();
}

// Runs a text directly, without parameters, and drops any statement prepared earlier.
bool TResultadoPostgres::reset(const QString& sql)
{
    Limpar();
    Desalocar();
    setSelect(false);
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!Pronta())
        return false;
    // The extended protocol: the server refuses a text with more than one statement.
    return Tratar(
        PQexecParams(Conexao(), sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
}

bool TResultadoPostgres::prepare(const QString& sql)
{
    Limpar();
    Desalocar();
    setSelect(false);
    setActive(false);
    if (!Pronta())
        return false;
    // Posicionais also records how many placeholders exec must receive.
    const QByteArray texto = Posicionais(sql, &m_parametros).toUtf8();
    const QByteArray nome
        = static_cast<TDriverPostgres*>(const_cast<QSqlDriver*>(driver()))->NovoNomePreparada().toLatin1();
    PGresult* resultado = PQprepare(Conexao(), nome.constData(), texto.constData(), 0, nullptr);
    if (!Tratar(resultado))
        return false;
    // Preparation returns only a command status, so it is freed at once and the result stays
    // inactive until exec.
    Limpar();
    setActive(false);
    m_nome = nome;
    return true;
}

// Requires a successful prepare. The bound values must match the placeholder count exactly; 2
// bound values for "$1, $2, $3" fail before anything is sent.
bool TResultadoPostgres::exec()
{
    Limpar();
    setSelect(false);
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!Pronta())
        return false;
    if (m_nome.isEmpty()) {
        Erro(QStringLiteral("Unable to execute statement"), QStringLiteral("statement not prepared"));
        return false;
    }
    const int n = boundValueCount();
    if (n != m_parametros) {
        Erro(QStringLiteral("Parameter count mismatch"), QString());
        return false;
    }
    std::vector<QByteArray> textos(static_cast<size_t>(n));
    std::vector<const char*> valores(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const QVariant valor = boundValue(i);
        // A null variant leaves a null pointer in its slot, which libpq sends as SQL NULL.
        if (valor.isNull())
            continue;
        textos[size_t(i)] = TextoParametro(valor);
        // libpq takes C strings: a NUL would silently cut the value short.
        if (textos[size_t(i)].contains('\0')) {
            Erro(QStringLiteral("Unable to bind value"),
                QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00"), QStringLiteral("22021"));
            return false;
        }
        valores[size_t(i)] = textos[size_t(i)].constData();
    }
    return Tratar(PQexecPrepared(Conexao(), m_nome.constData(), n, valores.data(), nullptr, nullptr, 0));
}

QVariant TResultadoPostgres::data(int indice)
{
    if (!m_resultado || at() < 0 || at() >= m_linhas || indice < 0 || indice >= m_colunas) {
        qWarning("TDriverPostgres: column %d out of range", indice);
        return {};
    }
    const Oid oid = PQftype(m_resultado, indice);
    const QMetaType tipo = TipoQt(oid);
    // A null keeps its column type: a null int4 gives a null QVariant of int, not an invalid one.
    if (PQgetisnull(m_resultado, at(), indice))
        return QVariant(tipo);
    const char* valor = PQgetvalue(m_resultado, at(), indice);
    switch (tipo.id()) {
    case QMetaType::Bool:
        // The server writes booleans as "t" or "f".
        return QVariant(valor[0] == 't');
    case QMetaType::QString:
        return QString::fromUtf8(valor);
    case QMetaType::LongLong:
        return QByteArray(valor).toLongLong();
    case QMetaType::Int:
        return QByteArray(valor).toInt();
    case QMetaType::Double: {
        // Under HighPrecision, numeric stays as its exact decimal text instead of becoming a
        // double.
        if (oid == OidNumeric && numericalPrecisionPolicy() == QSql::HighPrecision)
            return QString::fromLatin1(valor);
        bool ok = false;
        double d = QByteArray(valor).toDouble(&ok);
        if (!ok) {
            // The server's NaN and infinity spellings fail the plain number parse and are handled
            // here. Any other unparseable text gives a typed null.
            if (qstricmp(valor, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(valor, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(valor, "-Infinity") == 0)
                d = -qInf();
            else
                return QVariant(tipo);
        }
        // The low-precision policies truncate toward zero: 2.9 gives 2.
        if (oid == OidNumeric) {
            switch (numericalPrecisionPolicy()) {
            case QSql::LowPrecisionInt32:
                return int(d);
            case QSql::LowPrecisionInt64:
                return qlonglong(d);
            default:
                break;
            }
        }
        return d;
    }
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(valor), Qt::ISODate);
    case QMetaType::QTime:
        // Example: "10:20:30.123456+03" loses three digits, giving "10:20:30.123+03", and left(12)
        // then drops the offset, giving "10:20:30.123".
        return QTime::fromString(SemMicrossegundos(QString::fromLatin1(valor)).left(12), Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return DataHora(valor, oid == OidTimestampTz);
    case QMetaType::QByteArray: {
        size_t tamanho = 0;
        // The column arrives in the server's escaped text form. libpq decodes it into a buffer
        // that must be freed with PQfreemem once it is copied.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(valor), &tamanho);
        const QByteArray dados(reinterpret_cast<const char*>(bytes), qsizetype(tamanho));
        PQfreemem(bytes);
        return dados;
    }
    default:
        return QString::fromUtf8(valor);
    }
}

// Describes the columns of the current select result; other results return an empty record. The
// type modifier and size are turned into the length and precision Qt expects.
QSqlRecord TResultadoPostgres::record() const
{
    QSqlRecord registro;
    if (!m_resultado || !isSelect())
        return registro;
    for (int c = 0; c < m_colunas; ++c) {
        const Oid oid = PQftype(m_resultado, c);
        QSqlField campo(QString::fromUtf8(PQfname(m_resultado, c)), TipoQt(oid));
        int tamanho = PQfsize(m_resultado, c);
        int precisao = PQfmod(m_resultado, c);
        switch (oid) {
        case OidTimestamp:
        case OidTimestampTz:
            // Timestamps report 3 because QTime and QDateTime keep only milliseconds.
            precisao = 3;
            break;
        case OidNumeric:
            // Example: a modifier of 655366 gives length 655366 >> 16 = 10 and precision (655366 −
            // 4) & 0xffff = 2. A modifier of -1 means no declared precision.
            if (precisao != -1) {
                tamanho = precisao >> 16;
                precisao = (precisao - CabecalhoVarlena) & 0xffff;
            }
            break;
        case OidBit:
        case OidVarbit:
            // Bit columns report their bit count as the length.
            tamanho = precisao;
            precisao = -1;
            break;
        default:
            // Variable-length columns: varchar(20) arrives with modifier 24 and reports length 20.
            if (tamanho == -1 && precisao >= CabecalhoVarlena) {
                tamanho = precisao - CabecalhoVarlena;
                precisao = -1;
            }
        }
        campo.setLength(tamanho);
        campo.setPrecision(precisao);
        campo.setSqlType(int(oid));
        registro.append(campo);
    }
    return registro;
}

} // namespace

// Backslashes are doubled and single quotes are escaped before the value is wrapped in quotes, so
// spaces and quotes in a password or host survive the conninfo syntax.
QString TDriverPostgres::CitarValorConexao(const QString& valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

TDriverPostgres::TDriverPostgres(QObject* parent) : QSqlDriver(parent)
{
}

TDriverPostgres::~TDriverPostgres()
{
    close();
}

bool TDriverPostgres::hasFeature(DriverFeature recurso) const
{
    // Named placeholders are not reported, so prepare only handles "?" placeholders.
    switch (recurso) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

// Empty fields and a port of 0 or less are left out so libpq uses its own defaults. Extra options
// are separated by ';' and passed through as they are.
bool TDriverPostgres::open(const QString& banco, const QString& usuario, const QString& senha,
    const QString& host, int porta, const QString& opcoes)
{
    close();
    QStringList itens;
    const auto item = [&itens](const char* chave, const QString& valor) {
        if (!valor.isEmpty())
            itens << QString::fromLatin1(chave) + QLatin1Char('=') + CitarValorConexao(valor);
    };
    item("host", host);
    if (porta > 0)
        item("port", QString::number(porta));
    item("dbname", banco);
    item("user", usuario);
    item("password", senha);
    for (const QString& opcao : opcoes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        itens << opcao.trimmed();
    // Last, so that nothing above can change them.
    itens << QStringLiteral("client_encoding=UTF8")
          << QStringLiteral("options='-c standard_conforming_strings=on -c DateStyle=ISO'");
    m_conexao = PQconnectdb(itens.join(QLatin1Char(' ')).toUtf8().constData());
    // On failure the half-open connection is freed, and the error carries the libpq message.
    if (PQstatus(m_conexao) != CONNECTION_OK) {
        const QString detalhe = QString::fromUtf8(PQerrorMessage(m_conexao)).trimmed();
        PQfinish(m_conexao);
        m_conexao = nullptr;
        setLastError(QSqlError(QStringLiteral("Unable to connect"), detalhe, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // Notices ("relation already exists, skipping") are no errors; libpq would print them.
    PQsetNoticeProcessor(
        m_conexao, [](void*, const char*) {}, nullptr);
    // The session must report standard_conforming_strings as on, otherwise the connection is
    // refused; each statement checks the same setting again in Pronta.
    const char* padrao = PQparameterStatus(m_conexao, "standard_conforming_strings");
    if (!padrao || qstrcmp(padrao, "on") != 0) {
        PQfinish(m_conexao);
        m_conexao = nullptr;
        setLastError(QSqlError(QStringLiteral("Unable to connect"),
            QStringLiteral("the server did not turn standard_conforming_strings on"),
            QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

// Safe to call repeatedly. The open flags are reset only when the driver was open.
void TDriverPostgres::close()
{
    if (m_conexao) {
        PQfinish(m_conexao);
        m_conexao = nullptr;
    }
    if (isOpen()) {
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult* TDriverPostgres::createResult() const
{
    return new TResultadoPostgres(this);
}

// Runs a fixed control command. Any status other than command OK is stored as a transaction error
// with the libpq message.
bool TDriverPostgres::ExecutarControle(const char* sql, const QString& acao)
{
    if (!m_conexao)
        return false;
    PGresult* resultado = PQexecParams(m_conexao, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(resultado) == PGRES_COMMAND_OK;
    if (!ok)
        setLastError(
            QSqlError(acao, QString::fromUtf8(PQerrorMessage(m_conexao)), QSqlError::TransactionError));
    PQclear(resultado);
    return ok;
}

bool TDriverPostgres::beginTransaction()
{
    return ExecutarControle("BEGIN", QStringLiteral("Could not begin transaction"));
}

bool TDriverPostgres::commitTransaction()
{
    return ExecutarControle("COMMIT", QStringLiteral("Could not commit transaction"));
}

bool TDriverPostgres::rollbackTransaction()
{
    return ExecutarControle("ROLLBACK", QStringLiteral("Could not rollback transaction"));
}

// A name already wrapped in double quotes is returned unchanged. Otherwise inner quotes are
// doubled, so a"b becomes "a""b".
QString TDriverPostgres::escapeIdentifier(const QString& identificador, IdentifierType) const
{
    if (identificador.size() > 1 && identificador.startsWith(QLatin1Char('"'))
        && identificador.endsWith(QLatin1Char('"')))
        return identificador;
    return QLatin1Char('"') + QString(identificador).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

QVariant TDriverPostgres::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_conexao));
}

QString TDriverPostgres::NovoNomePreparada()
{
    // Names are unique per driver: kv_1, kv_2 and so on, so results sharing one connection never
    // collide.
    return QStringLiteral("kv_%1").arg(++m_preparadas);
}

bool EhDriverPostgres(const QSqlDriver* driver)
{
    return qobject_cast<const TDriverPostgres*>(driver) != nullptr;
}
