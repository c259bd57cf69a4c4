/*
 * Builds a query's statement from the text its target had at construction. Replacement pairs are
 * applied first, in the order they were set. Then, for SELECT, WHERE, ORDERBY, GROUPBY and HAVING
 * in turn, each marked region or marker is replaced by that clause builder's text: FULL forms get
 * the clause with its keyword, plain forms only the continuation. The result becomes SQLAtual and
 * is given to the target. Because every build starts from SQLInicial, repeated builds do not pile
 * up. Messages go to a handler shared by all builders, or to the Qt info log.
 */
#include "TSQL.h"

#include <QtDebug>
#include <optional>
#include <utility>

namespace {

const QString FimLinha = QStringLiteral("\r\n");

std::function<void(const QString&)>& Exibidor()
{
    // A function-local static, so one handler serves every TSQL and exists before the first use.
    static std::function<void(const QString&)> exibidor;
    return exibidor;
}

struct Marcado
{
    QString texto;
    // Set for FULL markers; passed to GetSQLText to ask for the clause keyword.
    bool completo;
};

/// Text from the start of `inicio` to the end of the first `fim` after it, or empty.
QString Regiao(const QString& sql, const QString& inicio, const QString& fim)
{
    // The slice is taken from the statement itself, so the later replace finds it whatever its
    // letter case.
    const qsizetype i = sql.indexOf(inicio, 0, Qt::CaseInsensitive);
    if (i < 0)
        return QString();
    // The end is searched only after the start marker, so an end that comes earlier is not used.
    const qsizetype f = sql.indexOf(fim, i + inicio.size(), Qt::CaseInsensitive);
    if (f < 0)
        return QString();
    return sql.mid(i, f + fim.size() - i);
}

QString Marcador(const QString& sql, const QString& marcador)
{
    const qsizetype i = sql.indexOf(marcador, 0, Qt::CaseInsensitive);
    return i < 0 ? QString() : sql.mid(i, marcador.size());
}

/// The first marked text of a clause kind, in order of preference: FULL region, FULL
/// marker, plain region, plain marker.
std::optional<Marcado> ProcurarMarcado(const QString& sql, const QString& tipo)
{
    const QString completo = QStringLiteral("/*SQL_FULL_") + tipo;
    const QString simples = QStringLiteral("/*SQL_") + tipo;
    const QString inicio = QStringLiteral("_BEGIN*/");
    const QString fim = QStringLiteral("_END*/");
    const QString fecha = QStringLiteral("*/");
    if (QString t = Regiao(sql, completo + inicio, completo + fim); !t.isEmpty())
        return Marcado { t, true };
    if (QString t = Marcador(sql, completo + fecha); !t.isEmpty())
        return Marcado { t, true };
    if (QString t = Regiao(sql, simples + inicio, simples + fim); !t.isEmpty())
        return Marcado { t, false };
    if (QString t = Marcador(sql, simples + fecha); !t.isEmpty())
        return Marcado { t, false };
    return std::nullopt;
}

} // namespace

// With a null target the initial statement is empty and the built text goes nowhere.
TSQL::TSQL(ISQLDataSet* Alvo) : m_alvo(Alvo), m_sqlInicial(Alvo ? Alvo->SQLText() : QString())
{
}

void TSQL::MontarSQLDataSet(bool ExibirMsgDuranteMontagemSql)
{
    if (ExibirMsgDuranteMontagemSql) {
        ExibirMensagem(QStringLiteral("SQL atual do dataset: ") + FimLinha + FimLinha + m_sqlAtual);
        ExibirMensagem(QStringLiteral("SQL original do dataset: ") + FimLinha + FimLinha + m_sqlInicial);
    }

    QString sql = m_sqlInicial;
    for (const Substituicao& s : std::as_const(m_substituicoes))
        sql.replace(s.Chave, s.NovoTexto + QStringLiteral("  /*") + s.Chave + QStringLiteral("*/"),
            Qt::CaseInsensitive);

    // Ties each marker kind to its clause builder; the lambdas capture this.
    const struct
    {
        QString tipo;
        std::function<QString(bool)> clausula;
    } tipos[] = {
        { QStringLiteral("SELECT"),
            [this](bool c) {
                return m_select.GetSQLText(c);
            } },
        { QStringLiteral("WHERE"),
            [this](bool c) {
                return m_where.GetSQLText(c);
            } },
        { QStringLiteral("ORDERBY"),
            [this](bool c) {
                return m_orderBy.GetSQLText(c);
            } },
        { QStringLiteral("GROUPBY"),
            [this](bool c) {
                return m_groupBy.GetSQLText(c);
            } },
        { QStringLiteral("HAVING"),
            [this](bool c) {
                return m_having.GetSQLText(c);
            } },
    };
    for (const auto& t : tipos) {
        // Every round removes at least one marker of the statement, so this bounds the
        // rounds even if a clause's own text carries a marker of its kind.
        qsizetype rodadas = sql.count(QStringLiteral("/*SQL_") + t.tipo, Qt::CaseInsensitive)
            + sql.count(QStringLiteral("/*SQL_FULL_") + t.tipo, Qt::CaseInsensitive);
        while (rodadas-- > 0) {
            const std::optional<Marcado> m = ProcurarMarcado(sql, t.tipo);
            if (!m)
                break;
            // replace changes every copy of that exact text, so identical markers go in one round.
            sql.replace(m->texto, t.clausula(m->completo), Qt::CaseInsensitive);
        }
    }
    m_sqlAtual = sql;

    if (m_alvo) {
        // The target is closed before its statement is changed.
        m_alvo->FecharSQL();
        m_alvo->DefinirSQLText(m_sqlAtual);
    }

    if (ExibirMsgDuranteMontagemSql) {
        ExibirMensagem(QStringLiteral("SQL após a chamada do método MontarSQLDataSet: ") + FimLinha + FimLinha
            + m_sqlAtual);
    }
}

void TSQL::ClearAll()
{
    m_select.Clear();
    m_orderBy.Clear();
    m_groupBy.Clear();
    m_where.Clear();
    m_having.Clear();
}

int TSQL::IndiceSubstituicao(const QString& Chave) const
{
    for (int i = 0; i < m_substituicoes.size(); ++i) {
        // Set updates an existing key instead of appending, so each key appears at most once and
        // this finds it.
        if (m_substituicoes.at(i).Chave.compare(Chave, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TSQL::SetStringToReplace(const QString& StringToReplace, const QString& NewString)
{
    // An empty key would match between every character of the statement.
    if (StringToReplace.isEmpty())
        return;
    const int i = IndiceSubstituicao(StringToReplace);
    if (i < 0)
        m_substituicoes.append(Substituicao { StringToReplace, NewString });
    else
        m_substituicoes[i].NovoTexto = NewString;
}

void TSQL::UnSetStringToReplace(const QString& StringToReplace)
{
    const int i = IndiceSubstituicao(StringToReplace);
    if (i >= 0)
        m_substituicoes.removeAt(i);
}

QString TSQL::GetNewStringFromStringToReplace(const QString& StringToReplace) const
{
    const int i = IndiceSubstituicao(StringToReplace);
    // An empty replacement text looks the same as a key that is not set.
    return i < 0 ? QString() : m_substituicoes.at(i).NovoTexto;
}

void TSQL::DefinirExibidorMensagem(std::function<void(const QString&)> NovoExibidor)
{
    Exibidor() = std::move(NovoExibidor);
}

void TSQL::ExibirMensagem(const QString& Mensagem)
{
    if (Exibidor())
        Exibidor()(Mensagem);
    else
        qInfo().noquote() << Mensagem;
}
