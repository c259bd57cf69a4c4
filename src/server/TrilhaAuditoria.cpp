/*
 * Builds the SQL that an audit trigger runs to write one TbLog row for an insert, update or
 * delete. InsercaoAuditoria reads the OLD row for deletes and NEW otherwise. It fills up to five
 * key values, a label from ColunaDescricaoAuditoria and a text from DescricaoLinha or
 * DescricaoAlteracao, then translates the neutral SQL with TraduzirNeutro. TabelasAuditadas gives
 * every table of a model except the four in TabelasNaoAuditadas.
 */
#include "server/EsquemaBanco.h"

namespace EsquemaInterno {

namespace {

// Neutral SQL of a column's value as text, on the given row (NEW or OLD).
QString TextoColuna(const QString& linha, const QString& coluna)
{
    return QStringLiteral("CAST(%1.\"%2\" AS TEXT)").arg(linha, coluna);
}

// A password is never copied into the trail, not even scrambled.
bool ColunaSigilosa(const Coluna& c)
{
    // The match is on a case-sensitive substring, so Senha and AtualizadorProxySenha both count.
    return c.Nome.contains(QStringLiteral("Senha"));
}

// "Coluna: antigo -> novo" for every changed column, joined by "; ".
QString DescricaoAlteracao(const Tabela& t, TMotor motor)
{
    // Both operators compare NULL as a value: a change to or from NULL is reported, and NULL to
    // NULL is not.
    const QString diferente
        = motor == TMotor::SQLite ? QStringLiteral("IS NOT") : QStringLiteral("IS DISTINCT FROM");
    QStringList partes;
    for (const Coluna& c : t.Colunas) {
        if (c.Tipo == TipoColuna::Binario)
            continue;
        const QString mudou = QStringLiteral("OLD.\"%1\" %2 NEW.\"%1\"").arg(c.Nome, diferente);
        // COALESCE stops a NULL side from making the whole concatenation NULL. For example,
        // NomeCliente 'Ana' changed to 'Ana Maria' and a NULL Email set to 'a@b' give
        // "NomeCliente: Ana -> Ana Maria; Email:  -> a@b".
        const QString texto = ColunaSigilosa(c)
            ? QStringLiteral("'; %1: (alterada)'").arg(c.Nome)
            : QStringLiteral("'; %1: ' || COALESCE(%2, '') || ' -> ' || COALESCE(%3, '')")
                  .arg(c.Nome, TextoColuna(QStringLiteral("OLD"), c.Nome),
                      TextoColuna(QStringLiteral("NEW"), c.Nome));
        partes << QStringLiteral("CASE WHEN %1 THEN %2 ELSE '' END").arg(mudou, texto);
    }
    // Every non-empty part begins with "; ", so SUBSTR from position 3 drops only the first
    // separator. When no column changed, the result is an empty string.
    return QStringLiteral("SUBSTR(%1, 3)").arg(partes.join(QStringLiteral("\n        || ")));
}

// "Coluna: valor" for the filled columns of an inserted or deleted row; long texts, binaries
// and passwords stay out to keep it short.
QString DescricaoLinha(const Tabela& t, const QString& linha)
{
    QStringList partes;
    for (const Coluna& c : t.Colunas) {
        if (c.Tipo == TipoColuna::Binario || c.Tipo == TipoColuna::TextoLongo || ColunaSigilosa(c))
            continue;
        // A NULL column adds nothing, which also keeps || from turning the whole text into NULL.
        partes << QStringLiteral("CASE WHEN %1.\"%2\" IS NULL THEN '' ELSE '; %2: ' || %3 END")
                      .arg(linha, c.Nome, TextoColuna(linha, c.Nome));
    }
    return QStringLiteral("SUBSTR(%1, 3)").arg(partes.join(QStringLiteral("\n        || ")));
}

QString Literal(const QString& texto)
{
    QString t = texto;
    // Doubles embedded single quotes, so O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Tables whose changes are no business of the trail.
const QStringList& TabelasNaoAuditadas()
{
    static const QStringList nomes = { QStringLiteral("TbLog"), QStringLiteral("TbVersaoEsquema"),
        QStringLiteral("TbCache"), QStringLiteral("TbControleVersao2") };
    return nomes;
}

} // namespace

QStringList TabelasAuditadas(const Modelo& modelo)
{
    QStringList l;
    for (const Tabela& t : modelo.Tabelas)
        if (!TabelasNaoAuditadas().contains(t.Nome))
            l << t.Nome;
    return l;
}

QString ColunaDescricaoAuditoria(const Tabela& tabela)
{
    // The first choice is Nome plus the table name without its first two letters: TbCantina gives
    // NomeCantina.
    const QString propria = QStringLiteral("Nome") + tabela.Nome.mid(2);
    if (tabela.BuscarColuna(propria))
        return propria;
    // Next comes the first text column, in definition order, whose name begins with Nome, then a
    // text Descricao. An empty result makes the caller label rows by their keys alone.
    for (const Coluna& c : tabela.Colunas)
        if (c.Tipo == TipoColuna::Texto && c.Nome.startsWith(QStringLiteral("Nome")))
            return c.Nome;
    const Coluna* descricao = tabela.BuscarColuna(QStringLiteral("Descricao"));
    if (descricao && descricao->Tipo == TipoColuna::Texto)
        return descricao->Nome;
    return {};
}

QString InsercaoAuditoria(const Tabela& tabela, QChar operacao, TMotor motor)
{
    const QString linha = operacao == QLatin1Char('D') ? QStringLiteral("OLD") : QStringLiteral("NEW");
    QStringList chaves;
    QStringList textosChave;
    // ChaveAuditoria, when set, replaces the primary key as the columns that identify the row.
    const QStringList& colunasChave
        = tabela.ChaveAuditoria.isEmpty() ? tabela.ChavePrimaria : tabela.ChaveAuditoria;
    for (const QString& k : colunasChave) {
        // TbLog has five key columns. Extra key columns are dropped, missing ones become NULL, and
        // each value is cut to the 50 characters of ValorChave1..5.
        if (chaves.size() == 5)
            break;
        chaves << QStringLiteral("SUBSTR(%1, 1, 50)").arg(TextoColuna(linha, k));
        textosChave << TextoColuna(linha, k);
    }
    while (chaves.size() < 5)
        chaves << QStringLiteral("NULL");
    // The fallback label is the table name followed by the keys joined by ", ", e.g. "TbX: 3, 2"
    // for a row keyed (3, 2). A label column's value wins through COALESCE whenever it is not
    // NULL.
    QString chaveDescricao = Literal(tabela.Nome + QStringLiteral(": ")) + QStringLiteral(" || ")
        + textosChave.join(QStringLiteral(" || ', ' || "));
    const QString nome = ColunaDescricaoAuditoria(tabela);
    if (!nome.isEmpty())
        chaveDescricao = QStringLiteral("COALESCE(%1, %2)").arg(TextoColuna(linha, nome), chaveDescricao);
    const QString descricao
        = operacao == QLatin1Char('U') ? DescricaoAlteracao(tabela, motor) : DescricaoLinha(tabela, linha);
    // The label is cut to the 299 characters of ChaveDescricao. FnUsuarioAtual() supplies the
    // user, and StExcluido starts at 0.
    const QString sql
        = QStringLiteral("INSERT INTO \"TbLog\" (\"Tabela\", \"IdUsuario\", \"Operacao\", \"ValorChave1\", "
                         "\"ValorChave2\", \"ValorChave3\", \"ValorChave4\", \"ValorChave5\", "
                         "\"ChaveDescricao\", \"TextoLog\", \"StExcluido\")\n"
                         "    VALUES (%1, \"FnUsuarioAtual\"(), '%2', %3,\n"
                         "        SUBSTR(%4, 1, 299),\n"
                         "        %5, 0)")
              .arg(Literal(tabela.Nome), QString(operacao), chaves.join(QStringLiteral(", ")), chaveDescricao,
                  descricao);
    return TraduzirNeutro(sql, motor);
}

} // namespace EsquemaInterno
