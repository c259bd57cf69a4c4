/*
 * Translates T-SQL type names, CAST and CONVERT, and built-in or schema function calls from the
 * parsed tree into SQL text for PostgreSQL or SQLite, chosen by Postgres(). Each translator
 * returns a TResultado that pairs the generated SQL with a TTipoValor. Later steps read that type
 * to pick conversions, for example whether a date argument still needs a CAST to TIMESTAMP.
 * Argument text comes from Expressao, has its leading whitespace removed by SemEspaco, and gets
 * the source spacing back through Espaco, so the output keeps the original layout. Constructs with
 * no translation go to Falhar with a description instead of being emitted. On SQLite several
 * functions are rewritten as calls to the program's kv_ functions.
 */
#include "data/sql/SqlGerador.h"

#include <QHash>

// Types, CAST and CONVERT, and the functions: each T-SQL function the client uses, written
// with what the engine has (or with the kv_ functions this program gives SQLite).

namespace DialetoInterno {

// ---------------------------------------------------------------------------------------------
// Types, CAST and CONVERT

int Gerador::TamanhoTexto(const TTipoSql& tipo) const
{
    // MAX and any type whose name ends in TEXT count as unbounded and give -1, which tells callers
    // to skip truncation.
    if (tipo.Max || tipo.Nome.endsWith(QLatin1String("TEXT")))
        return -1;
    // A text type written without a length gets 30 characters, so CAST(x AS VARCHAR) is cut to 30,
    // while VARCHAR(10) gives 10.
    return tipo.Tamanho >= 0 ? tipo.Tamanho : 30;
}

// Gives the type written inside CAST(... AS ...). It differs from TipoCreate only for text and INT
// names; everything else uses the CREATE TABLE mapping.
QString Gerador::TipoCast(const TTipoSql& tipo) const
{
    if (tipo.EhTexto()) {
        const int tamanho = TamanhoTexto(tipo);
        // SQLite casts to TEXT whatever the declared length, so any length limit has to be applied
        // with substr by the caller, as Conversao does.
        if (!Postgres())
            return QStringLiteral("TEXT");
        // Postgres keeps the length: VARCHAR(20) stays VARCHAR(20), while VARCHAR(MAX) or NTEXT
        // becomes TEXT.
        return tamanho < 0 ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(%1)").arg(tamanho);
    }
    if (tipo.Nome == QLatin1String("INT") || tipo.Nome == QLatin1String("INTEGER"))
        return QStringLiteral("INTEGER");
    return TipoCreate(tipo);
}

// Maps a T-SQL column type to the type written in CREATE TABLE for the current engine, and refuses
// names it does not list.
QString Gerador::TipoCreate(const TTipoSql& tipo) const
{
    const QString nome = tipo.Nome;
    // Builds the "(n)" or "(n,s)" suffix, or nothing when the type is MAX or has no length. For
    // example, NUMERIC(10,2) gives "(10,2)", and NUMERIC with Tamanho -1 gives "".
    auto tamanho = [&tipo]() {
        if (tipo.Max || tipo.Tamanho < 0)
            return QString();
        return tipo.Escala >= 0 ? QStringLiteral("(%1,%2)").arg(tipo.Tamanho).arg(tipo.Escala)
                                : QStringLiteral("(%1)").arg(tipo.Tamanho);
    };
    if (tipo.EhTexto()) {
        if (tipo.Max || nome.endsWith(QLatin1String("TEXT")))
            return QStringLiteral("TEXT");
        // Only CHAR and NCHAR keep a fixed width. Every other text name, national ones included,
        // becomes VARCHAR with its length.
        const bool fixo = nome == QLatin1String("CHAR") || nome == QLatin1String("NCHAR");
        return (fixo ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")) + tamanho();
    }
    if (nome == QLatin1String("INT") || nome == QLatin1String("INTEGER"))
        return QStringLiteral("INTEGER");
    // Postgres has no TINYINT or BIT, so these become SMALLINT. SQLite stores every integer width
    // as INTEGER.
    if (nome == QLatin1String("SMALLINT") || nome == QLatin1String("TINYINT") || nome == QLatin1String("BIT"))
        return Postgres() ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    if (nome == QLatin1String("BIGINT"))
        return Postgres() ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    if (nome == QLatin1String("NUMERIC") || nome == QLatin1String("DECIMAL"))
        return QStringLiteral("NUMERIC") + tamanho();
    // Both money types become NUMERIC(19,4) on either engine, whatever their declared size.
    if (nome == QLatin1String("MONEY") || nome == QLatin1String("SMALLMONEY"))
        return QStringLiteral("NUMERIC(19,4)");
    if (nome == QLatin1String("FLOAT") || nome == QLatin1String("DOUBLE PRECISION"))
        return Postgres() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    if (nome == QLatin1String("REAL"))
        return QStringLiteral("REAL");
    // Postgres keeps DATE apart and turns every other date type into TIMESTAMP. SQLite gets
    // DATETIME for all of them, DATE included.
    if (tipo.EhData())
        return Postgres()
            ? (nome == QLatin1String("DATE") ? QStringLiteral("DATE") : QStringLiteral("TIMESTAMP"))
            : QStringLiteral("DATETIME");
    if (nome == QLatin1String("VARBINARY") || nome == QLatin1String("BINARY")
        || nome == QLatin1String("IMAGE"))
        return Postgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    // Any other type name is refused, and the message names it.
    Falhar(QStringLiteral("tipo %1").arg(nome));
}

// For a CONVERT style number, returns the strftime pattern (first, for SQLite) and the
// to_char/to_timestamp pattern (second, for Postgres) with the same layout. Style 103, for
// example, gives "%d/%m/%Y" and "DD/MM/YYYY". Unlisted styles give nullopt, which every caller
// turns into a failure.
std::optional<std::pair<QString, QString>> Gerador::FormatoEstilo(int estilo)
{
    switch (estilo) {
    case 103:
        return std::make_pair(QStringLiteral("%d/%m/%Y"), QStringLiteral("DD/MM/YYYY"));
    case 3:
        return std::make_pair(QStringLiteral("%d/%m/%Y"), QStringLiteral("DD/MM/YY"));
    case 104:
        return std::make_pair(QStringLiteral("%d.%m.%Y"), QStringLiteral("DD.MM.YYYY"));
    case 105:
        return std::make_pair(QStringLiteral("%d-%m-%Y"), QStringLiteral("DD-MM-YYYY"));
    case 101:
        return std::make_pair(QStringLiteral("%m/%d/%Y"), QStringLiteral("MM/DD/YYYY"));
    case 102:
        return std::make_pair(QStringLiteral("%Y.%m.%d"), QStringLiteral("YYYY.MM.DD"));
    case 111:
        return std::make_pair(QStringLiteral("%Y/%m/%d"), QStringLiteral("YYYY/MM/DD"));
    case 112:
        return std::make_pair(QStringLiteral("%Y%m%d"), QStringLiteral("YYYYMMDD"));
    case 108:
        return std::make_pair(QStringLiteral("%H:%M:%S"), QStringLiteral("HH24:MI:SS"));
    case 120:
        return std::make_pair(QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
    // Styles 121 and 126 share one pattern with milliseconds. strftime's %f already produces
    // seconds with their fraction, so %S is not used here.
    case 121:
    case 126:
        return std::make_pair(
            QStringLiteral("%Y-%m-%d %H:%M:%f"), QStringLiteral("YYYY-MM-DD HH24:MI:SS.MS"));
    default:
        return std::nullopt;
    }
}

// Translates CAST or CONVERT of expressao to tipo. estiloNo is the optional CONVERT style, or
// null. The work splits by target type: text, date, or anything else. The expression is translated
// once, and the branches only wrap sqlValor.
Gerador::TResultado Gerador::Conversao(
    const TNo* no, const TTipoSql& tipo, const TNo* expressao, const TNo* estiloNo, const TEscopo* escopo)
{
    const TResultado valor = Expressao(expressao, escopo);
    const QString sqlValor = SemEspaco(valor.Sql, expressao);
    const QString espaco = Espaco(no->Inicio);
    // -1 means no style was given. Every later check tests estilo >= 0 or estilo < 0.
    int estilo = -1;
    if (estiloNo) {
        // The style decides the generated SQL at generation time, so it must be a numeric literal.
        // A column, parameter or expression as the style is refused.
        if (estiloNo->TipoNo != TTipoNo::Literal || m_tokens[estiloNo->Inicio].Tipo != TTipoToken::Numero)
            Falhar(QStringLiteral("CONVERT com estilo calculado"));
        estilo = m_tokens[estiloNo->Inicio].Texto.toInt();
    }
    if (tipo.EhTexto()) {
        const int tamanho = TamanhoTexto(tipo);
        QString texto;
        // Converting a date to text needs a listed style. CONVERT(VARCHAR, d) has estilo -1, which
        // FormatoEstilo rejects, so it fails.
        if (valor.Tipo == TTipoValor::Data) {
            const auto formato = FormatoEstilo(estilo);
            if (!formato)
                Falhar(QStringLiteral("CONVERT de data para texto com estilo %1").arg(estilo));
            texto = Postgres() ? QStringLiteral("to_char(%1, '%2')").arg(sqlValor, formato->second)
                               : QStringLiteral("strftime('%1', %2)").arg(formato->first, sqlValor);
            // On SQLite, %f can produce more digits than the server shows. Cutting to 23
            // characters keeps "YYYY-MM-DD HH:MM:SS.SSS".
            if (!Postgres() && (estilo == 121 || estilo == 126))
                texto = QStringLiteral("substr(%1, 1, 23)").arg(texto);
            // The declared length is applied after formatting. For example, CONVERT(VARCHAR(10),
            // d, 120) keeps only the 10 characters of the date part.
            if (tamanho >= 0)
                texto = Postgres()
                    ? QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(texto, QString::number(tamanho))
                    : QStringLiteral("substr(%1, 1, %2)").arg(texto, QString::number(tamanho));
        } else {
            // Here a style is meaningful only when the source is a date. Any other source
            // converted to text with a style is refused.
            if (estilo >= 0)
                Falhar(QStringLiteral("CONVERT para texto com estilo %1").arg(estilo));
            // The server's VARCHAR(n) cuts the text at n characters.
            if (tamanho < 0)
                texto = QStringLiteral("CAST(%1 AS TEXT)").arg(sqlValor);
            else if (Postgres())
                texto = QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(sqlValor, QString::number(tamanho));
            else
                texto = QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)")
                            .arg(sqlValor, QString::number(tamanho));
        }
        // The result is always typed Texto, whatever the source was.
        return { espaco + texto, TTipoValor::Texto };
    }
    if (tipo.EhData()) {
        // Only a DATE target drops the time part, at the end of this branch. DATETIME and similar
        // targets keep it.
        const bool soData = tipo.Nome == QLatin1String("DATE");
        QString texto;
        // A quoted string literal is rewritten by ConverterLiteralData instead of using
        // Expressao's raw text. On Postgres it is then cast, so the result is a timestamp.
        if (expressao->TipoNo == TTipoNo::Literal && m_tokens[expressao->Inicio].Tipo == TTipoToken::Texto) {
            texto = SemEspaco(ConverterLiteralData(expressao, valor.Sql), expressao);
            if (Postgres())
                texto = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(texto);
        } else if (valor.Tipo == TTipoValor::Nulo) {
            // Postgres needs a typed NULL so the expression has timestamp type. SQLite's untyped
            // NULL is enough.
            texto = Postgres() ? QStringLiteral("CAST(NULL AS TIMESTAMP)") : QStringLiteral("NULL");
        } else if (valor.Tipo == TTipoValor::Data || (Postgres() && valor.Tipo == TTipoValor::Parametro)) {
            // A parameter holds a date (the data modules bind dates as dates).
            texto = Postgres() ? QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(sqlValor) : sqlValor;
        } else if (valor.Tipo == TTipoValor::Texto || valor.Tipo == TTipoValor::Parametro) {
            if (Postgres()) {
                // With no style, 103 is looked up only so the check passes; the pattern actually
                // used is then day/month/year with time. Style 108 is time-only, so it cannot
                // produce a date and is refused.
                const auto formato = FormatoEstilo(estilo < 0 ? 103 : estilo);
                if (!formato || estilo == 108)
                    Falhar(QStringLiteral("CONVERT de texto para data com estilo %1").arg(estilo));
                // Without a style the server reads dd/mm/yyyy (DATEFORMAT dmy).
                texto = QStringLiteral("CAST(to_timestamp(CAST(%1 AS TEXT), '%2') AS TIMESTAMP)")
                            .arg(sqlValor,
                                estilo < 0 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS") : formato->second);
            } else {
                // On SQLite, text or a parameter goes through kv_datahora, with the style number
                // passed as a second argument when one was given.
                texto = estilo < 0
                    ? QStringLiteral("kv_datahora(%1)").arg(sqlValor)
                    : QStringLiteral("kv_datahora(%1, %2)").arg(sqlValor, QString::number(estilo));
            }
        } else {
            // Numbers, unknown types and other sources cannot become dates.
            Falhar(QStringLiteral("conversão para data"));
        }
        // For DATE the time is removed: CAST AS DATE on Postgres, and FnDateTruncSqlite's
        // expression on SQLite.
        if (soData)
            texto = Postgres() ? QStringLiteral("CAST(%1 AS DATE)").arg(texto) : FnDateTruncSqlite(texto);
        return { espaco + texto, TTipoValor::Data };
    }
    // The remaining targets are numeric, binary and the like. A style or a date source is refused
    // for them.
    if (estilo >= 0)
        Falhar(QStringLiteral("CONVERT com estilo %1").arg(estilo));
    if (valor.Tipo == TTipoValor::Data)
        Falhar(QStringLiteral("conversão de data para %1").arg(tipo.Nome));
    // The value type is taken from the target type, not from the source.
    return { espaco + QStringLiteral("CAST(%1 AS %2)").arg(sqlValor, TipoCast(tipo)), tipo.Tipo() };
}

// ---------------------------------------------------------------------------------------------
// Functions

QString Gerador::ArgumentoData(const TNo* no, const TResultado& resultado) const
{
    // Prepares an argument for a date function. A quoted literal is rewritten by
    // ConverterLiteralData. On Postgres, anything not already typed Data (text, parameter,
    // unknown) is cast to TIMESTAMP, so EXTRACT and interval arithmetic receive a timestamp.
    QString texto = SemEspaco(resultado.Sql, no);
    if (no->TipoNo == TTipoNo::Literal && m_tokens[no->Inicio].Tipo == TTipoToken::Texto)
        texto = SemEspaco(ConverterLiteralData(no, resultado.Sql), no);
    if (Postgres() && resultado.Tipo != TTipoValor::Data)
        return QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(texto);
    return texto;
}

// Maps a date-part name or abbreviation, in any letter case, to one canonical name. Unknown parts
// give an empty string, which each caller tests. For example, "MM" is lowered to "mm" and gives
// "month", while "y" gives dayofyear, not year.
QString Gerador::ParteNormalizada(const QString& parte)
{
    static const QHash<QString, QString> partes = {
        { QStringLiteral("year"), QStringLiteral("year") },
        { QStringLiteral("yy"), QStringLiteral("year") },
        { QStringLiteral("yyyy"), QStringLiteral("year") },
        { QStringLiteral("quarter"), QStringLiteral("quarter") },
        { QStringLiteral("qq"), QStringLiteral("quarter") },
        { QStringLiteral("q"), QStringLiteral("quarter") },
        { QStringLiteral("month"), QStringLiteral("month") },
        { QStringLiteral("mm"), QStringLiteral("month") },
        { QStringLiteral("m"), QStringLiteral("month") },
        { QStringLiteral("dayofyear"), QStringLiteral("dayofyear") },
        { QStringLiteral("dy"), QStringLiteral("dayofyear") },
        { QStringLiteral("y"), QStringLiteral("dayofyear") },
        { QStringLiteral("day"), QStringLiteral("day") },
        { QStringLiteral("dd"), QStringLiteral("day") },
        { QStringLiteral("d"), QStringLiteral("day") },
        { QStringLiteral("week"), QStringLiteral("week") },
        { QStringLiteral("wk"), QStringLiteral("week") },
        { QStringLiteral("ww"), QStringLiteral("week") },
        { QStringLiteral("weekday"), QStringLiteral("weekday") },
        { QStringLiteral("dw"), QStringLiteral("weekday") },
        { QStringLiteral("w"), QStringLiteral("weekday") },
        { QStringLiteral("hour"), QStringLiteral("hour") },
        { QStringLiteral("hh"), QStringLiteral("hour") },
        { QStringLiteral("minute"), QStringLiteral("minute") },
        { QStringLiteral("mi"), QStringLiteral("minute") },
        { QStringLiteral("n"), QStringLiteral("minute") },
        { QStringLiteral("second"), QStringLiteral("second") },
        { QStringLiteral("ss"), QStringLiteral("second") },
        { QStringLiteral("s"), QStringLiteral("second") },
    };
    return partes.value(parte.toLower());
}

// Refuses a call whose argument count lies outside minimo..maximo, or that uses * or DISTINCT. The
// message shows the last name part in upper case.
void Gerador::Aridade(const TFuncao* funcao, int minimo, int maximo) const
{
    const int quantidade = int(funcao->Argumentos.size());
    if (quantidade < minimo || quantidade > maximo || funcao->Estrela || funcao->Distinct)
        Falhar(QStringLiteral("função %1 com %2 argumentos")
                   .arg(funcao->Nome.back().toUpper(), QString::number(quantidade)));
}

// Translates one function call. Every argument is translated first and in order, so resultados[i]
// and textos[i] match Argumentos[i]. Each branch then either rebuilds the call through chamada or
// writes new text from textos.
Gerador::TResultado Gerador::Funcao(const TFuncao* funcao, const TEscopo* escopo)
{
    // The call's own leading whitespace is put back before generated text, because SemEspaco
    // dropped it from the argument texts.
    const QString espaco = Espaco(funcao->Inicio);
    std::vector<TResultado> resultados;
    QStringList textos;
    for (const PNo& argumento : funcao->Argumentos) {
        resultados.push_back(Expressao(argumento.get(), escopo));
        textos.append(SemEspaco(resultados.back().Sql, argumento.get()));
    }
    // A call under another name: the arguments (textos, possibly rewritten) stay where they were.
    auto chamada = [&](const QString& nomeMotor) {
        // The first piece replaces the tokens from the name up to the one before the opening
        // parenthesis. Each argument piece replaces its token range with its translated text, and
        // Copiar keeps the commas, parentheses and spacing from the source.
        std::vector<TPedaco> pedacos { { funcao->Inicio, funcao->TokAbre - 1, espaco + nomeMotor } };
        for (size_t i = 0; i < funcao->Argumentos.size(); ++i) {
            const TNo* argumento = funcao->Argumentos[i].get();
            pedacos.push_back(
                { argumento->Inicio, argumento->Fim, Espaco(argumento->Inicio) + textos[qsizetype(i)] });
        }
        return Copiar(funcao->Inicio, funcao->Fim, pedacos);
    };
    // Schema functions are always written with their schema (dbo.FnDateTrunc).
    if (funcao->Nome.size() > 1) {
        const QString nome = NomeObjetoSemEsquema(funcao->Nome);
        const TObjetoEsquema* objeto = m_dicionario.Objeto(nome);
        if (!objeto || objeto->Tipo != TObjetoEsquema::TTipo::Funcao)
            Falhar(QStringLiteral("função %1").arg(funcao->Nome.join(QLatin1Char('.'))));
        TTipoValor tipo = TTipoValor::Desconhecido;
        // FnDateTrunc returns a date. A single argument is prepared by ArgumentoData, so Postgres
        // receives a timestamp.
        if (objeto->Nome.compare(QLatin1String("FnDateTrunc"), Qt::CaseInsensitive) == 0) {
            tipo = TTipoValor::Data;
            if (funcao->Argumentos.size() == 1)
                textos[0] = ArgumentoData(funcao->Argumentos[0].get(), resultados[0]);
        } else if (objeto->Nome.compare(QLatin1String("FnExtrairNumero"), Qt::CaseInsensitive) == 0) {
            tipo = TTipoValor::Texto;
            // A Postgres parameter passed to FnExtrairNumero is cast to TEXT, and the call is
            // typed Texto.
            if (Postgres() && funcao->Argumentos.size() == 1 && resultados[0].Tipo == TTipoValor::Parametro)
                textos[0] = QStringLiteral("CAST(%1 AS TEXT)").arg(textos[0]);
        }
        // Schema functions other than these two get type Desconhecido.
        return { chamada(Identificador(objeto->Nome)), tipo };
    }
    // Built-ins are matched on the last name part in upper case, so isnull and ISNULL take the
    // same branch.
    const QString nome = funcao->Nome.back().toUpper();
    // Returns Desconhecido for an index past the last argument, so it can be called before the
    // arity is known to be right.
    auto tipoArgumento = [&](size_t i) {
        return i < resultados.size() ? resultados[i].Tipo : TTipoValor::Desconhecido;
    };

    if (nome == QLatin1String("ISNULL")) {
        Aridade(funcao, 2, 2);
        // The type comes from the first argument unless that is a parameter, in which case it
        // comes from the second. ISNULL(@p, nome), for example, takes nome's type.
        return { chamada(QStringLiteral("COALESCE")),
            tipoArgumento(0) == TTipoValor::Parametro ? tipoArgumento(1) : tipoArgumento(0) };
    }
    if (nome == QLatin1String("COALESCE") || nome == QLatin1String("NULLIF")) {
        Aridade(funcao, 2, 100);
        TTipoValor tipo = TTipoValor::Desconhecido;
        // The first informative type wins. COALESCE(@p, NULL, nome) goes from Parametro to Nulo to
        // Texto, and Texto then stays.
        for (const TResultado& resultado : resultados)
            if (tipo == TTipoValor::Desconhecido || tipo == TTipoValor::Nulo || tipo == TTipoValor::Parametro)
                tipo = resultado.Tipo;
        // NULLIF goes through the same 2..100 check. The name is copied from the source token,
        // keeping its letter case.
        return { chamada(m_tokens[funcao->Inicio].Texto), tipo };
    }
    if (nome == QLatin1String("MAX") || nome == QLatin1String("MIN") || nome == QLatin1String("SUM")
        || nome == QLatin1String("AVG") || nome == QLatin1String("COUNT")) {
        // COUNT(*) is copied unchanged. Any other star form, or an aggregate with a number of
        // arguments other than one, is refused.
        if (nome == QLatin1String("COUNT") && funcao->Estrela)
            return { Copiar(funcao->Inicio, funcao->Fim, {}), TTipoValor::Inteiro };
        if (funcao->Argumentos.size() != 1 || funcao->Estrela)
            Falhar(QStringLiteral("função %1").arg(nome));
        // COUNT is Inteiro and AVG is Decimal. MAX, MIN and SUM keep their argument's type.
        const TTipoValor tipo = nome == QLatin1String("COUNT") ? TTipoValor::Inteiro
            : nome == QLatin1String("AVG")                     ? TTipoValor::Decimal
                                                               : tipoArgumento(0);
        return { chamada(m_tokens[funcao->Inicio].Texto), tipo };
    }
    if (nome == QLatin1String("UPPER") || nome == QLatin1String("LOWER") || nome == QLatin1String("LTRIM")
        || nome == QLatin1String("RTRIM")) {
        Aridade(funcao, 1, 1);
        return { chamada(m_tokens[funcao->Inicio].Texto), TTipoValor::Texto };
    }
    if (nome == QLatin1String("REPLACE")) {
        Aridade(funcao, 3, 3);
        return { chamada(m_tokens[funcao->Inicio].Texto), TTipoValor::Texto };
    }
    // On Postgres the argument is cast to TEXT so numbers and parameters can pass through rtrim.
    if (nome == QLatin1String("LEN")) {
        Aridade(funcao, 1, 1);
        // LEN ignores trailing blanks.
        return { espaco
                + (Postgres() ? QStringLiteral("length(rtrim(CAST(%1 AS TEXT)))")
                              : QStringLiteral("length(rtrim(%1))"))
                      .arg(textos[0]),
            TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("DATALENGTH")) {
        Aridade(funcao, 1, 1);
        // DATALENGTH counts bytes, not characters: octet_length on Postgres, and a cast to BLOB on
        // SQLite so length counts bytes.
        return { espaco
                + (Postgres() ? QStringLiteral("octet_length(%1)")
                              : QStringLiteral("length(CAST(%1 AS BLOB))"))
                      .arg(textos[0]),
            TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("SUBSTRING")) {
        Aridade(funcao, 3, 3);
        // SUBSTRING(s, start, n) keeps its argument order under substr, with the same 1-based
        // start.
        return { chamada(QStringLiteral("substr")), TTipoValor::Texto };
    }
    if (nome == QLatin1String("LEFT")) {
        Aridade(funcao, 2, 2);
        // On SQLite, LEFT becomes substr from position 1. Postgres casts to TEXT so non-text
        // values work.
        return { espaco
                + (Postgres() ? QStringLiteral("left(CAST(%1 AS TEXT), %2)")
                              : QStringLiteral("substr(%1, 1, %2)"))
                      .arg(textos[0], textos[1]),
            TTipoValor::Texto };
    }
    if (nome == QLatin1String("RIGHT")) {
        Aridade(funcao, 2, 2);
        // SQLite has no right() function, so kv_right is used.
        return { espaco
                + (Postgres() ? QStringLiteral("right(CAST(%1 AS TEXT), %2)")
                              : QStringLiteral("kv_right(%1, %2)"))
                      .arg(textos[0], textos[1]),
            TTipoValor::Texto };
    }
    if (nome == QLatin1String("REPLICATE")) {
        Aridade(funcao, 2, 2);
        // The argument order (text, count) stays the same under repeat and kv_replicate.
        return { chamada(Postgres() ? QStringLiteral("repeat") : QStringLiteral("kv_replicate")),
            TTipoValor::Texto };
    }
    if (nome == QLatin1String("SPACE")) {
        Aridade(funcao, 1, 1);
        return { espaco
                + (Postgres() ? QStringLiteral("repeat(' ', %1)") : QStringLiteral("kv_replicate(' ', %1)"))
                      .arg(textos[0]),
            TTipoValor::Texto };
    }
    if (nome == QLatin1String("CHARINDEX")) {
        Aridade(funcao, 2, 3);
        if (Postgres()) {
            // strpos has no start position, so three-argument CHARINDEX is refused on Postgres.
            // The arguments swap: CHARINDEX(a, b) becomes strpos(lower(b), lower(a)).
            if (textos.size() == 3)
                Falhar(QStringLiteral("CHARINDEX com posição inicial"));
            // The server compares without letter case.
            return { espaco + QStringLiteral("strpos(lower(%1), lower(%2))").arg(textos[1], textos[0]),
                TTipoValor::Inteiro };
        }
        // On SQLite, all two or three arguments go to kv_charindex unchanged.
        return { chamada(QStringLiteral("kv_charindex")), TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("ABS")) {
        Aridade(funcao, 1, 1);
        return { chamada(QStringLiteral("abs")), tipoArgumento(0) };
    }
    if (nome == QLatin1String("ROUND")) {
        Aridade(funcao, 2, 2);
        // Postgres has round(x, n) only for NUMERIC, hence the cast. The result is typed Decimal
        // on both engines.
        if (Postgres())
            return { espaco + QStringLiteral("round(CAST(%1 AS NUMERIC), %2)").arg(textos[0], textos[1]),
                TTipoValor::Decimal };
        return { chamada(QStringLiteral("round")), TTipoValor::Decimal };
    }
    if (nome == QLatin1String("CHAR")) {
        Aridade(funcao, 1, 1);
        // CHAR(n) gives the character with that code, through chr on Postgres and char on SQLite.
        return { chamada(Postgres() ? QStringLiteral("chr") : QStringLiteral("char")), TTipoValor::Texto };
    }
    if (nome == QLatin1String("GETDATE")) {
        if (!funcao->Argumentos.empty())
            Falhar(QStringLiteral("função GETDATE com argumentos"));
        // Both forms give the local time with no zone, matching GETDATE.
        return { espaco
                + (Postgres() ? QStringLiteral("LOCALTIMESTAMP")
                              : QStringLiteral("datetime('now', 'localtime')")),
            TTipoValor::Data };
    }
    if (nome == QLatin1String("YEAR") || nome == QLatin1String("MONTH") || nome == QLatin1String("DAY")) {
        Aridade(funcao, 1, 1);
        const QString data = ArgumentoData(funcao->Argumentos[0].get(), resultados[0]);
        // EXTRACT returns a non-integer number and strftime returns text such as "03", so both are
        // cast to INTEGER, which turns "03" into 3.
        if (Postgres())
            return { espaco + QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(nome, data),
                TTipoValor::Inteiro };
        const QString formato = nome == QLatin1String("YEAR") ? QStringLiteral("%Y")
            : nome == QLatin1String("MONTH")                  ? QStringLiteral("%m")
                                                              : QStringLiteral("%d");
        return { espaco + QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(formato, data),
            TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("DATEPART")) {
        // The date part is held in funcao->ParteData, not in Argumentos, so only the date counts
        // toward the arity of 1.
        Aridade(funcao, 1, 1);
        const QString parte = ParteNormalizada(funcao->ParteData);
        if (parte.isEmpty())
            Falhar(QStringLiteral("DATEPART(%1)").arg(funcao->ParteData));
        const QString data = ArgumentoData(funcao->Argumentos[0].get(), resultados[0]);
        if (!Postgres())
            return { espaco + QStringLiteral("kv_datepart('%1', %2)").arg(parte, data), TTipoValor::Inteiro };
        static const QHash<QString, QString> campos = {
            { QStringLiteral("year"), QStringLiteral("YEAR") },
            { QStringLiteral("quarter"), QStringLiteral("QUARTER") },
            { QStringLiteral("month"), QStringLiteral("MONTH") },
            { QStringLiteral("dayofyear"), QStringLiteral("DOY") },
            { QStringLiteral("day"), QStringLiteral("DAY") },
            { QStringLiteral("hour"), QStringLiteral("HOUR") },
            { QStringLiteral("minute"), QStringLiteral("MINUTE") },
            { QStringLiteral("second"), QStringLiteral("SECOND") },
        };
        // Postgres DOW runs from 0 on Sunday, so adding 1 gives 1..7 with Sunday as 1.
        if (parte == QLatin1String("weekday"))
            return { espaco + QStringLiteral("CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1").arg(data),
                TTipoValor::Inteiro };
        // Parts without an entry in campos, such as week, are refused here even though
        // ParteNormalizada accepts them.
        if (!campos.contains(parte))
            Falhar(QStringLiteral("DATEPART(%1)").arg(funcao->ParteData));
        // EXTRACT(SECOND) includes the fraction. FLOOR turns 12.5 into 12 before the cast, instead
        // of letting it round to 13.
        return { espaco
                + QStringLiteral("CAST(FLOOR(EXTRACT(%1 FROM %2)) AS INTEGER)")
                      .arg(campos.value(parte), data),
            TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("DATEADD")) {
        Aridade(funcao, 2, 2);
        const QString parte = ParteNormalizada(funcao->ParteData);
        if (parte.isEmpty())
            Falhar(QStringLiteral("DATEADD(%1)").arg(funcao->ParteData));
        // In DATEADD(part, n, date), the count is Argumentos[0] and the date is Argumentos[1].
        const QString data = ArgumentoData(funcao->Argumentos[1].get(), resultados[1]);
        if (!Postgres())
            return { espaco + QStringLiteral("kv_dateadd('%1', %2, %3)").arg(parte, textos[0], data),
                TTipoValor::Data };
        // Each part maps to one step: quarter adds 3 months, week adds 7 days, and dayofyear and
        // weekday add days.
        static const QHash<QString, QString> intervalos = {
            { QStringLiteral("year"), QStringLiteral("1 year") },
            { QStringLiteral("quarter"), QStringLiteral("3 months") },
            { QStringLiteral("month"), QStringLiteral("1 month") },
            { QStringLiteral("dayofyear"), QStringLiteral("1 day") },
            { QStringLiteral("day"), QStringLiteral("1 day") },
            { QStringLiteral("weekday"), QStringLiteral("1 day") },
            { QStringLiteral("week"), QStringLiteral("7 days") },
            { QStringLiteral("hour"), QStringLiteral("1 hour") },
            { QStringLiteral("minute"), QStringLiteral("1 minute") },
            { QStringLiteral("second"), QStringLiteral("1 second") },
        };
        // DATEADD(month, 2, d), for example, becomes (d + CAST(2 AS INTEGER) * INTERVAL '1
        // month').
        return { espaco
                + QStringLiteral("(%1 + CAST(%2 AS INTEGER) * INTERVAL '%3')")
                      .arg(data, textos[0], intervalos.value(parte)),
            TTipoValor::Data };
    }
    if (nome == QLatin1String("DATEDIFF")) {
        Aridade(funcao, 2, 2);
        const QString parte = ParteNormalizada(funcao->ParteData);
        if (parte.isEmpty())
            Falhar(QStringLiteral("DATEDIFF(%1)").arg(funcao->ParteData));
        // In DATEDIFF(part, de, ate), the result is ate minus de. Both are prepared as dates.
        const QString de = ArgumentoData(funcao->Argumentos[0].get(), resultados[0]);
        const QString ate = ArgumentoData(funcao->Argumentos[1].get(), resultados[1]);
        if (!Postgres())
            return { espaco + QStringLiteral("kv_datediff('%1', %2, %3)").arg(parte, de, ate),
                TTipoValor::Inteiro };
        // The number of boundaries of the unit crossed, as on the server.
        QString texto;
        // Year and month compare only the calendar fields. The last day of one year to the first
        // day of the next gives 1 year. Month is the year difference times 12 plus the month
        // difference. For hour, minute and second, both ends are truncated to the unit and the
        // epoch difference is divided by the unit's length in seconds. Week and other parts are
        // refused.
        if (parte == QLatin1String("year"))
            texto = QStringLiteral(
                "(CAST(EXTRACT(YEAR FROM %2) AS INTEGER) - CAST(EXTRACT(YEAR FROM %1) AS INTEGER))");
        else if (parte == QLatin1String("month"))
            texto = QStringLiteral(
                "((CAST(EXTRACT(YEAR FROM %2) AS INTEGER) - CAST(EXTRACT(YEAR FROM %1) AS INTEGER)) * "
                "12 "
                "+ CAST(EXTRACT(MONTH FROM %2) AS INTEGER) - CAST(EXTRACT(MONTH FROM %1) AS INTEGER))");
        else if (parte == QLatin1String("day") || parte == QLatin1String("dayofyear"))
            texto = QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))");
        else if (parte == QLatin1String("hour") || parte == QLatin1String("minute")
            || parte == QLatin1String("second"))
            return { espaco
                    + QStringLiteral(
                        "CAST((EXTRACT(EPOCH FROM date_trunc('%3', %2)) - EXTRACT(EPOCH FROM "
                        "date_trunc('%3', %1))) / EXTRACT(EPOCH FROM INTERVAL '1 %3') AS INTEGER)")
                          .arg(de, ate, parte),
                TTipoValor::Inteiro };
        else
            Falhar(QStringLiteral("DATEDIFF(%1)").arg(funcao->ParteData));
        // %1 is filled with de and %2 with ate. The day count subtracts two DATE values, so the
        // time of day is ignored.
        return { espaco + texto.arg(de, ate), TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("OBJECT_ID")) {
        // OBJECT_ID is accepted only for a temporary table named in the call. TemporariaDeObjectId
        // gives that name or an empty string, and the SQL produced is ExisteTemporaria's test,
        // typed Inteiro.
        const QString temporaria = TemporariaDeObjectId(funcao);
        if (temporaria.isEmpty())
            Falhar(QStringLiteral("OBJECT_ID de objeto permanente"));
        return { espaco + ExisteTemporaria(temporaria), TTipoValor::Inteiro };
    }
    if (nome == QLatin1String("IIF")) {
        Aridade(funcao, 3, 3);
        // The type comes from the THEN value unless it is NULL, in which case it comes from the
        // ELSE value.
        return { espaco
                + QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(textos[0], textos[1], textos[2]),
            tipoArgumento(1) == TTipoValor::Nulo ? tipoArgumento(2) : tipoArgumento(1) };
    }
    // Any other function name is refused, shown with its full dotted name.
    Falhar(QStringLiteral("função %1").arg(funcao->Nome.join(QLatin1Char('.'))));
}

} // namespace DialetoInterno
