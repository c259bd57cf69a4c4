/*
 * Translates the template's expression and script syntax into script text. Traduzir scans
 * character by character: quoted text and comments pass through, ds."Campo" becomes __c(n), and in
 * expressions [ ] become parentheses and SUM/COUNT/AVG/MIN/MAX calls become __a(n). Each n indexes
 * the fields and aggregates collected on the translator, so one translator reused over several
 * expressions shares those lists. CampoUnico tells whether a translation is just one field
 * reference, and DividirTexto cuts a text into literal parts and [bracketed] expressions. Unclosed
 * quotes, brackets or calls and bad aggregate arguments throw ESintaxeExpressao.
 */
#include "reports/engine/TExpressaoTexto.h"

#include <QRegularExpression>

namespace {

bool InicioIdentificador(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool ParteIdentificador(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

/// Index just after the quoted text that starts at `i` (an opening quote).
qsizetype FimAspas(const QString& s, qsizetype i)
{
    // A backslash escapes the next character only inside single quotes; in double quotes it is
    // ordinary, so "a\" ends at its second quote.
    const QChar aspa = s[i];
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] == QLatin1Char('\\') && aspa == QLatin1Char('\'')) {
            ++j;
            continue;
        }
        if (s[j] == aspa)
            return j + 1;
    }
    throw ESintaxeExpressao(QStringLiteral("aspas sem fechamento"));
}

qsizetype PularEspacos(const QString& s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

/// Arguments of a call whose "(" is at `abre`; `fim` receives the index after ")".
QStringList Argumentos(const QString& s, qsizetype abre, qsizetype& fim)
{
    QStringList args;
    int nivel = 0;
    qsizetype inicio = abre + 1;
    // Starting at the "(" itself makes the level 1, so only commas at that level split; nested
    // parentheses, brackets and quoted text are skipped. SUM(f(1,2), "D") gives ["f(1,2)",
    // "\"D\""], and "()" gives no arguments. Round and square brackets share one counter.
    for (qsizetype i = abre; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            i = FimAspas(s, i);
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++nivel;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            if (--nivel == 0) {
                args.append(s.mid(inicio, i - inicio).trimmed());
                fim = i + 1;
                if (args.size() == 1 && args[0].isEmpty())
                    args.clear();
                return args;
            }
        } else if (c == QLatin1Char(',') && nivel == 1) {
            args.append(s.mid(inicio, i - inicio).trimmed());
            inicio = i + 1;
        }
        ++i;
    }
    throw ESintaxeExpressao(QStringLiteral("parêntese sem fechamento"));
}

QString SemAspas(const QString& texto)
{
    // Text that is not wrapped in matching quotes gives an empty string, which callers treat as an
    // error.
    if (texto.size() >= 2 && (texto.front() == QLatin1Char('"') || texto.front() == QLatin1Char('\''))
        && texto.back() == texto.front())
        return texto.mid(1, texto.size() - 2);
    return {};
}

} // namespace

int TTradutorExpressao::IndiceCampo(const TReferenciaCampo& campo)
{
    // Relies on TReferenciaCampo's ==: the same data set and field asked twice yield the same
    // index, so __c(n) numbers are stable within one translator.
    const qsizetype i = m_campos.indexOf(campo);
    if (i >= 0)
        return int(i);
    m_campos.append(campo);
    return int(m_campos.size() - 1);
}

QString TTradutorExpressao::Traduzir(const QString& expressao)
{
    return Traduzir(expressao, false);
}

QString TTradutorExpressao::TraduzirScript(const QString& codigo)
{
    return Traduzir(codigo, true);
}

QString TTradutorExpressao::Traduzir(const QString& e, bool script)
{
    QString js;
    int colchetes = 0;
    for (qsizetype i = 0; i < e.size();) {
        const QChar c = e[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype fim = FimAspas(e, i);
            js += e.mid(i, fim - i);
            i = fim;
            continue;
        }
        // In scripts square brackets are arrays and indexing and stay as they are.
        if (script && (c == QLatin1Char('[') || c == QLatin1Char(']'))) {
            js += c;
            ++i;
            continue;
        }
        // A line comment runs to the newline, which is left for the next step; an unclosed block
        // comment runs to the end of the text.
        if (c == QLatin1Char('/') && i + 1 < e.size()
            && (e[i + 1] == QLatin1Char('/') || e[i + 1] == QLatin1Char('*'))) {
            // Comments pass through untouched (quotes in them are not strings).
            const bool linha = e[i + 1] == QLatin1Char('/');
            qsizetype fim = linha ? e.indexOf(QLatin1Char('\n'), i) : e.indexOf(QStringLiteral("*/"), i + 2);
            fim = fim < 0 ? e.size() : (linha ? fim : fim + 2);
            js += e.mid(i, fim - i);
            i = fim;
            continue;
        }
        // In expressions [x] becomes (x); the counter catches a stray "]" here and an unclosed "["
        // at the end.
        if (c == QLatin1Char('[')) {
            ++colchetes;
            js += QLatin1Char('(');
            ++i;
            continue;
        }
        if (c == QLatin1Char(']')) {
            if (--colchetes < 0)
                throw ESintaxeExpressao(QStringLiteral("\"]\" sem \"[\""));
            js += QLatin1Char(')');
            ++i;
            continue;
        }
        // Characters that cannot start a name are copied, as is the rest of a name already being
        // copied, and a name after a dot is a member, so obj.SUM(x) is not taken as an aggregate.
        if (!InicioIdentificador(c)
            || (i > 0 && (ParteIdentificador(e[i - 1]) || e[i - 1] == QLatin1Char('.')))) {
            js += c;
            ++i;
            continue;
        }
        qsizetype fim = i;
        while (fim < e.size() && ParteIdentificador(e[fim]))
            ++fim;
        const QString nome = e.mid(i, fim - i);
        // ds."Campo"
        qsizetype j = PularEspacos(e, fim);
        if (j < e.size() && e[j] == QLatin1Char('.')) {
            const qsizetype k = PularEspacos(e, j + 1);
            if (k < e.size() && e[k] == QLatin1Char('"')) {
                const qsizetype fimCampo = FimAspas(e, k);
                const int indice = IndiceCampo({ nome, e.mid(k + 1, fimCampo - k - 2) });
                js += QStringLiteral("__c(%1)").arg(indice);
                i = fimCampo;
                continue;
            }
        }
        // Names match only in upper case, so sum(x) is copied as it stands; scripts never
        // translate aggregates.
        static const QStringList agregados = { QStringLiteral("SUM"), QStringLiteral("COUNT"),
            QStringLiteral("AVG"), QStringLiteral("MIN"), QStringLiteral("MAX") };
        const qsizetype qual = agregados.indexOf(nome);
        if (!script && qual >= 0 && j < e.size() && e[j] == QLatin1Char('(')) {
            qsizetype depois = j;
            QStringList args = Argumentos(e, j, depois);
            TAgregadoExpressao ag;
            ag.Funcao = TFuncaoAgregada(qual == 0 ? 0 : qual == 1 ? 1 : qual == 2 ? 2 : qual == 3 ? 3 : 4);
            // COUNT takes at most one argument and the others one or two. For COUNT a single
            // argument is the band; for the others a second one is. SUM(x, "Detalhe") gives
            // argument x and band Detalhe; COUNT("Detalhe") gives only the band; COUNT() gives
            // neither.
            const int maximo = ag.Funcao == TFuncaoAgregada::Contagem ? 1 : 2;
            if (args.size() > maximo || (ag.Funcao != TFuncaoAgregada::Contagem && args.isEmpty()))
                throw ESintaxeExpressao(QStringLiteral("argumentos inválidos em %1").arg(nome));
            const bool temBanda
                = args.size() == maximo && ag.Funcao == TFuncaoAgregada::Contagem ? true : args.size() == 2;
            if (temBanda) {
                ag.BandaDados = SemAspas(args.takeLast());
                if (ag.BandaDados.isEmpty())
                    throw ESintaxeExpressao(
                        QStringLiteral("o último argumento de %1 deve ser o nome da banda, entre aspas")
                            .arg(nome));
            }
            if (!args.isEmpty())
                ag.Argumento = Traduzir(args.first(), false);
            m_agregados.append(ag);
            js += QStringLiteral("__a(%1)").arg(m_agregados.size() - 1);
            i = depois;
            continue;
        }
        js += nome;
        i = fim;
    }
    // Only expressions require every "[" to be closed.
    if (!script && colchetes != 0)
        throw ESintaxeExpressao(QStringLiteral("\"[\" sem \"]\""));
    return js;
}

int TTradutorExpressao::CampoUnico(const QString& js)
{
    // Surrounding parentheses and spaces are allowed, and the count check below rejects uneven
    // ones: "(__c(3))" gives 3, while "((__c(2))" and "__c(1)+1" give -1.
    static const QRegularExpression padrao(QStringLiteral(R"(^\s*\(*\s*__c\((\d+)\)\s*\)*\s*$)"));
    const auto m = padrao.match(js);
    if (!m.hasMatch())
        return -1;
    const QString s = js.trimmed();
    if (s.count(QLatin1Char('(')) != s.count(QLatin1Char(')')))
        return -1;
    return m.captured(1).toInt();
}

QList<TParteTexto> DividirTexto(const QString& texto)
{
    QList<TParteTexto> partes;
    QString literal;
    for (qsizetype i = 0; i < texto.size();) {
        // Text outside brackets, quotes included, is copied as literal; a lone "]" is literal too.
        if (texto[i] != QLatin1Char('[')) {
            literal += texto[i++];
            continue;
        }
        int nivel = 0;
        qsizetype j = i;
        for (; j < texto.size(); ++j) {
            const QChar c = texto[j];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // FimAspas returns the index after the quote, and the loop's ++j moves there, so
                // brackets inside quoted text are not counted.
                j = FimAspas(texto, j) - 1;
                continue;
            }
            if (c == QLatin1Char('['))
                ++nivel;
            else if (c == QLatin1Char(']') && --nivel == 0)
                break;
        }
        // The scan reached the end without the matching "]".
        if (j >= texto.size())
            throw ESintaxeExpressao(QStringLiteral("\"[\" sem \"]\""));
        if (!literal.isEmpty())
            partes.append({ false, literal });
        literal.clear();
        // The part keeps the text inside the outer brackets: "Total: [SUM(x)] un" gives literal
        // "Total: ", expression "SUM(x)" and literal " un". Adjacent brackets add no empty
        // literal, while "[]" gives an empty expression part.
        partes.append({ true, texto.mid(i + 1, j - i - 1) });
        i = j + 1;
    }
    if (!literal.isEmpty())
        partes.append({ false, literal });
    return partes;
}
