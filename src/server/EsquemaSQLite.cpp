// Schema DDL for SQLite: plain identifiers with the schema's spelling, foreign keys declared
// inline with their names (the connection turns PRAGMA foreign_keys on), dates kept as text
// "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd" in DATETIME / DATE columns.

#include "server/EsquemaBanco.h"

namespace EsquemaInterno {

namespace {

QString TipoSQLite(const Coluna& c)
{
    switch (c.Tipo) {
    case TipoColuna::Inteiro:
    case TipoColuna::InteiroCurto:
    case TipoColuna::Flag:
        return QStringLiteral("INTEGER");
    case TipoColuna::Dinheiro:
        return QStringLiteral("NUMERIC(12,2)");
    case TipoColuna::Quantidade:
        return QStringLiteral("NUMERIC(18,4)");
    case TipoColuna::Percentual:
        return QStringLiteral("NUMERIC(5,2)");
    case TipoColuna::Texto:
        return QStringLiteral("VARCHAR(%1)").arg(c.Tamanho);
    case TipoColuna::TextoLongo:
        return QStringLiteral("TEXT");
    case TipoColuna::DataHora:
        return QStringLiteral("DATETIME");
    case TipoColuna::Data:
        return QStringLiteral("DATE");
    case TipoColuna::Binario:
        return QStringLiteral("BLOB");
    }
    return {};
}

QString Padrao(const QString& padrao)
{
    // An expression default must stand in parentheses in SQLite.
    if (padrao.startsWith(QLatin1Char('{')))
        return QLatin1Char('(') + TraduzirNeutro(padrao, TMotor::SQLite) + QLatin1Char(')');
    return padrao;
}

QString Lista(const QStringList& colunas)
{
    return colunas.join(QStringLiteral(", "));
}

QString CriarTabela(const Tabela& t)
{
    QStringList partes;
    for (const Coluna& c : t.Colunas) {
        // A single INTEGER primary key is SQLite's row id: an insert that leaves it out gets
        // the largest key + 1, which is what identity columns need here.
        QString def = QStringLiteral("    %1 %2").arg(c.Nome, TipoSQLite(c));
        if (c.Obrigatoria)
            def += QStringLiteral(" NOT NULL");
        if (!c.Padrao.isEmpty())
            def += QStringLiteral(" DEFAULT ") + Padrao(c.Padrao);
        partes << def;
    }
    partes << QStringLiteral("    CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(t.Nome, Lista(t.ChavePrimaria));
    for (const ChaveEstrangeira& fk : t.Estrangeiras)
        partes << QStringLiteral("    CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                      .arg(fk.Nome, Lista(fk.Colunas), fk.TabelaReferida, Lista(fk.ColunasReferidas));
    for (const Restricao& u : t.Unicas)
        partes << QStringLiteral("    CONSTRAINT %1 UNIQUE (%2)").arg(u.Nome, Lista(u.Colunas));
    for (const Verificacao& v : t.Verificacoes)
        partes << QStringLiteral("    CONSTRAINT %1 CHECK (%2)")
                      .arg(v.Nome, TraduzirNeutro(v.Expressao, TMotor::SQLite));
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.Nome, partes.join(QStringLiteral(",\n")));
}

} // namespace

QStringList GerarSQLite(const Modelo& modelo)
{
    QStringList l;
    for (const Tabela& t : modelo.Tabelas)
        l << CriarTabela(t);
    for (const Tabela& t : modelo.Tabelas)
        for (const Restricao& ix : t.Indices)
            l << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.Nome, t.Nome, Lista(ix.Colunas));
    for (const Visao& v : modelo.Visoes)
        l << QStringLiteral("CREATE VIEW %1 AS %2")
                 .arg(v.Nome, TraduzirNeutro(v.Sql, TMotor::SQLite).trimmed());
    return l;
}

// FnDateTrunc and FnExtrairNumero are registered in C++ on each SQLite connection by the
// data layer, so nothing of the schema may depend on them.
QStringList ExtrasPasso1SQLite()
{
    // A report saved without a code gets one from the database.
    return { QStringLiteral("CREATE TRIGGER TR_TbRelatorio_CdRelatorio AFTER INSERT ON TbRelatorio\n"
                            "WHEN NEW.CdRelatorio IS NULL OR TRIM(NEW.CdRelatorio) = ''\n"
                            "BEGIN\n"
                            "    UPDATE TbRelatorio SET CdRelatorio = 'Relatorio' || NEW.IdRelatorio\n"
                            "    WHERE IdRelatorio = NEW.IdRelatorio;\n"
                            "END"),
        QStringLiteral(
            "CREATE TRIGGER TR_TbRelatorio_CdRelatorioAlterado AFTER UPDATE OF CdRelatorio ON TbRelatorio\n"
            "WHEN NEW.CdRelatorio IS NULL OR TRIM(NEW.CdRelatorio) = ''\n"
            "BEGIN\n"
            "    UPDATE TbRelatorio SET CdRelatorio = 'Relatorio' || NEW.IdRelatorio\n"
            "    WHERE IdRelatorio = NEW.IdRelatorio;\n"
            "END") };
}

// One trigger per table and operation. A trigger of the main schema cannot read the
// connection's temporary TempTable, so the user comes from FnUsuarioAtual, a function each
// client connection registers (it answers NULL when the connection has no TempTable).
QStringList GatilhosAuditoriaSQLite(const Tabela& t)
{
    static const struct
    {
        QChar Operacao;
        const char* Evento;
    } operacoes[]
        = { { QLatin1Char('I'), "INSERT" }, { QLatin1Char('U'), "UPDATE" }, { QLatin1Char('D'), "DELETE" } };
    QStringList l;
    for (const auto& o : operacoes)
        l << QStringLiteral("CREATE TRIGGER TR_%1_Auditoria%2 AFTER %3 ON %1\nBEGIN\n    %4;\nEND")
                 .arg(t.Nome, QString(o.Operacao), QLatin1String(o.Evento),
                     InsercaoAuditoria(t, o.Operacao, TMotor::SQLite));
    return l;
}

QStringList TrilhaAuditoriaSQLite(const Modelo& modelo)
{
    QStringList l;
    for (const QString& nome : TabelasAuditadas(modelo))
        l += GatilhosAuditoriaSQLite(*modelo.BuscarTabela(nome));
    return l;
}

} // namespace EsquemaInterno
