/*
 * Keeps a command's ordered parameters and finds the ":Name" placeholders of a statement.
 * NomesNoSQL scans the text one character at a time, skipping quoted literals, bracketed names and
 * comments. ParseSQL then rebuilds the owned list in that order, moving over parameter objects
 * whose name matches so their type, size and value survive. FindParam and ParamByName search by
 * name ignoring letter case and one leading ':' or '@'.
 */
#include "data/TParameter.h"

#include "util/Excecoes.h"

void TParameter::SetValue(const QVariant& valor)
{
    m_valor = valor;
    // Size only grows: with Size 10, a 15-character text makes it 15, and a shorter text later
    // leaves it at 15. Values that are not text never change it.
    if (valor.typeId() == QMetaType::QString && valor.toString().size() > m_tamanho)
        m_tamanho = static_cast<int>(valor.toString().size());
}

namespace {
// Only one prefix character is dropped, so "::x" becomes ":x".
QString SemPrefixo(const QString& nome)
{
    if (nome.startsWith(QLatin1Char(':')) || nome.startsWith(QLatin1Char('@')))
        return nome.mid(1);
    return nome;
}

bool EhLetraNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

TParameter* TParameters::FindParam(const QString& nome) const
{
    const QString procurado = SemPrefixo(nome);
    // Both sides are stripped, so a parameter stored as "@Id" is found by "Id", ":id" or "@ID";
    // the first match wins.
    for (const auto& p : m_itens)
        if (SemPrefixo(p->Name()).compare(procurado, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParameter* TParameters::ParamByName(const QString& nome) const
{
    TParameter* p = FindParam(nome);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(nome));
    return p;
}

TParameter* TParameters::AddParameter(
    const QString& nome, TFieldType tipo, TParameterDirection direcao, int tamanho, const QVariant& valor)
{
    m_itens.push_back(std::make_unique<TParameter>(nome, tipo, direcao, tamanho, valor));
    return m_itens.back().get();
}

QStringList TParameters::NomesNoSQL(const QString& sql)
{
    QStringList nomes;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quote doubled inside a literal ('' or "") keeps the scan inside it; ']' has no
        // doubling, so the first one ends a bracketed name. An unclosed literal runs to the end of
        // the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar fim = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n; ++i) {
                if (sql[i] == fim) {
                    if (fim != QLatin1Char(']') && i + 1 < n && sql[i + 1] == fim)
                        ++i; // doubled quote inside the literal
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The outer loop's ++i then steps past the newline.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && EhLetraNome(sql[i + 1])
            && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            // The preceding-':' test skips casts: in "x::int" the first ':' is followed by ':' and
            // the second is preceded by one.
            qsizetype j = i + 1;
            while (j < n && EhLetraNome(sql[j]))
                ++j;
            const QString nome = sql.mid(i + 1, j - i - 1);
            // Repeats keep the first spelling: ":Id ... :ID" gives only "Id".
            if (!nomes.contains(nome, Qt::CaseInsensitive))
                nomes.append(nome);
            // The loop's ++i then lands on the first character after the name.
            i = j - 1;
        }
    }
    return nomes;
}

void TParameters::ParseSQL(const QString& sql)
{
    // Parameters moved out leave null slots in m_itens, hence the null test below. Parameters the
    // statement no longer names are destroyed when m_itens is replaced, so pointers to them from
    // Items or FindParam stop being valid.
    std::vector<std::unique_ptr<TParameter>> novos;
    for (const QString& nome : NomesNoSQL(sql)) {
        std::unique_ptr<TParameter> existente;
        for (auto& p : m_itens) {
            if (p && p->Name().compare(nome, Qt::CaseInsensitive) == 0) {
                existente = std::move(p);
                break;
            }
        }
        if (existente) {
            // The name takes the spelling used in the statement.
            existente->SetName(nome);
            novos.push_back(std::move(existente));
        } else {
            novos.push_back(std::make_unique<TParameter>(nome));
        }
    }
    m_itens = std::move(novos);
}
