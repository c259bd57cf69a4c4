#include "server/passos/Passos.h"

namespace EsquemaInterno {

// The clients the program keeps itself; DefinirVisaoIntegracao appends the clients of an
// integration view to the same columns.
QString VisaoClientePasso3()
{
    return QStringLiteral(R"SQL(
SELECT  c."IdCliente", c."ChaveCliente", c."IdClienteTipo",
        n."NomeCliente", n."Login", n."Senha", n."Sexo", n."DataNascimento", n."RG", n."Email",
        n."Fone", n."Celular", n."Logradouro", n."Complemento", n."Bairro", n."Cidade", n."UF", n."Cep",
        c."ValorMaximoConsumoDiario", c."NumeroCartaoPermanente", c."PercentualDescontoAutomatico",
        c."Observacoes", c."CampoAgrupamento1", c."CampoAgrupamento2", c."CampoAgrupamento3",
        c."CampoAgrupamento4", c."CampoAgrupamento5",
        t."NomeClienteTipo",
        t."StPermiteSaldoNegativo" AS "ClienteTipo_StPermiteSaldoNegativo",
        t."ValorMaximoConsumoDiario" AS "ClienteTipo_ValorMaximoConsumoDiario",
        n."Foto"
FROM    "TbCliente" c
INNER   JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = c."IdCliente"
INNER   JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
)SQL");
}

namespace {

// The personal data's trail is keyed by the client (IdCliente), as the client's own row is:
// one client's history is then read from both tables with one key.
QStringList TrilhaClienteNaoIntegrado(TMotor motor)
{
    Tabela t = *ModeloPasso1().BuscarTabela(QStringLiteral("TbClienteNaoIntegrado"));
    t.ChaveAuditoria = { QStringLiteral("IdCliente") };
    QStringList l;
    if (motor == TMotor::SQLite) {
        for (const char* operacao : { "I", "U", "D" })
            l << QStringLiteral("DROP TRIGGER TR_TbClienteNaoIntegrado_Auditoria%1")
                     .arg(QLatin1String(operacao));
        l += GatilhosAuditoriaSQLite(t);
    } else {
        l << QStringLiteral(
            "DROP TRIGGER \"TR_TbClienteNaoIntegrado_Auditoria\" ON \"TbClienteNaoIntegrado\"");
        l << QStringLiteral("DROP FUNCTION \"FnAuditoriaTbClienteNaoIntegrado\"()");
        l += GatilhosAuditoriaPostgres(t);
    }
    // Rows already in the trail follow, where the client still exists.
    l << TraduzirNeutro(
        QStringLiteral("UPDATE \"TbLog\" SET \"ValorChave1\" = ( SELECT CAST(n.\"IdCliente\" AS TEXT) "
                       "FROM \"TbClienteNaoIntegrado\" n WHERE CAST(n.\"ChaveCliente\" AS TEXT) = "
                       "\"TbLog\".\"ValorChave1\" ) "
                       "WHERE \"Tabela\" = 'TbClienteNaoIntegrado' AND EXISTS ( SELECT 1 FROM "
                       "\"TbClienteNaoIntegrado\" n "
                       "WHERE CAST(n.\"ChaveCliente\" AS TEXT) = \"TbLog\".\"ValorChave1\" AND "
                       "n.\"IdCliente\" IS NOT NULL )"),
        motor);
    return l;
}

} // namespace

// The client register: vwCliente becomes the union point of the program's clients and an
// integration view's; FnExtrairNumero gets its final rule.
QStringList InstrucoesPasso3(TMotor motor)
{
    QStringList l;
    if (motor == TMotor::PostgreSQL) {
        // Digits in order, leading zeros dropped ("000" -> "0"), NULL without digits; the
        // function SQLite connections register follows the same rule.
        l << QStringLiteral("CREATE OR REPLACE FUNCTION \"FnExtrairNumero\"(p TEXT) RETURNS TEXT\n"
                            "LANGUAGE sql IMMUTABLE STRICT AS $$\n"
                            "    SELECT CASE WHEN d = '' THEN NULL\n"
                            "                WHEN ltrim(d, '0') = '' THEN '0'\n"
                            "                ELSE ltrim(d, '0') END\n"
                            "    FROM ( SELECT regexp_replace(p, '[^0-9]', '', 'g') AS d ) x\n"
                            "$$");
        // The photo import looks clients up by the number in their login, one file at a time.
        l << QStringLiteral("CREATE INDEX \"IX_TbClienteNaoIntegrado_NumeroLogin\" "
                            "ON \"TbClienteNaoIntegrado\" (\"FnExtrairNumero\"(\"Login\"))");
    }
    l << TrilhaClienteNaoIntegrado(motor);
    // The quick search filters by name or login in name order: an index holding both (and the
    // client's number) is read alone, without a visit to each row.
    l << TraduzirNeutro(QStringLiteral("DROP INDEX \"IX_TbClienteNaoIntegrado_NomeCliente\""), motor);
    l << TraduzirNeutro(
        QStringLiteral("CREATE INDEX \"IX_TbClienteNaoIntegrado_Pesquisa\" ON "
                       "\"TbClienteNaoIntegrado\" (\"NomeCliente\", \"Login\", \"IdCliente\")"),
        motor);
    l << TraduzirNeutro(QStringLiteral("DROP VIEW \"vwCliente\""), motor);
    l << QStringLiteral("CREATE VIEW %1 AS %2")
             .arg(motor == TMotor::SQLite ? QStringLiteral("vwCliente") : QStringLiteral("\"vwCliente\""),
                 TraduzirNeutro(VisaoClientePasso3(), motor).trimmed());
    return l;
}

} // namespace EsquemaInterno
