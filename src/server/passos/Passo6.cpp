/*
 * Redefines vwConta so that each account row carries its daily consumption limit and what remains
 * of it today. The card number, a readable description and the client's type flags are joined in.
 * The view text is neutral SQL, and TraduzirNeutro renders it for the engine before it is wrapped
 * in the statements.
 */
#include "server/passos/Passos.h"

namespace EsquemaInterno {

namespace {

// The client's own daily limit wins over the type's; a zero limit is no limit (not "nothing
// today"), and what is left never reads below zero. Columns in the order of step 1.
QString VisaoConta()
{
    // Example: a client limit of 0 and a type limit of 30, with 45 spent today, gives a limit of
    // 30 and 0 remaining. If the last consumption is dated before today, spent counts as 0 and 30
    // remains. With both limits zero or NULL, the limit and the remaining amount are NULL. An
    // account without a client shows its rotating card number, or Venda direta when that number is
    // 0.
    return QStringLiteral(R"SQL(
SELECT  ct."IdConta",
        ct."IdCliente",
        COALESCE(ct."NumeroCartaoRotativo", cr."NumeroCartaoRotativo") AS "NumeroCartaoRotativo",
        ct."SaldoAtual",
        CASE WHEN ct."IdCliente" IS NULL THEN ct."NumeroCartaoRotativo"
             ELSE COALESCE(c."NumeroCartaoPermanente", cr."NumeroCartaoRotativo") END AS "NumeroCartao",
        CAST(CASE WHEN ct."IdCliente" IS NOT NULL THEN COALESCE(n."NomeCliente", c."ChaveCliente")
                  WHEN ct."NumeroCartaoRotativo" = 0 THEN 'Venda direta'
                  ELSE 'Cartão rotativo ' || CAST(ct."NumeroCartaoRotativo" AS VARCHAR(12))
             END AS VARCHAR(50)) AS "ContaDescricao",
        c."IdClienteTipo",
        COALESCE(t."StPermiteSaldoNegativo", 0) AS "ClienteTipo_StPermiteSaldoNegativo",
        c."Observacoes" AS "Cliente_Observacoes",
        CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END
            AS "ValorConsumidoHoje",
        COALESCE(NULLIF(c."ValorMaximoConsumoDiario", 0), NULLIF(t."ValorMaximoConsumoDiario", 0))
            AS "ValorLimiteConsumoDiario",
        CASE WHEN COALESCE(NULLIF(c."ValorMaximoConsumoDiario", 0), NULLIF(t."ValorMaximoConsumoDiario", 0))
                  IS NULL THEN NULL
             WHEN COALESCE(NULLIF(c."ValorMaximoConsumoDiario", 0), NULLIF(t."ValorMaximoConsumoDiario", 0))
                  - CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END < 0
                  THEN 0
             ELSE COALESCE(NULLIF(c."ValorMaximoConsumoDiario", 0), NULLIF(t."ValorMaximoConsumoDiario", 0))
                  - CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END
        END AS "ValorLimiteConsumoDiarioRestante"
FROM    "TbConta" ct
LEFT    JOIN "TbCliente" c ON c."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbCartaoRotativo" cr ON cr."IdClienteVinculado" = ct."IdCliente"
)SQL");
}

} // namespace

// Accounts and postings: the daily limit's rule in vwConta.
QStringList InstrucoesPasso6(TMotor motor)
{
    QStringList l;
    const QString corpo = TraduzirNeutro(VisaoConta(), motor).trimmed();
    if (motor == TMotor::SQLite) {
        // SQLite has no CREATE OR REPLACE VIEW, so the old view is dropped and then created again.
        l << QStringLiteral("DROP VIEW vwConta");
        l << QStringLiteral("CREATE VIEW vwConta AS %1").arg(corpo);
    } else {
        l << QStringLiteral("CREATE OR REPLACE VIEW \"vwConta\" AS %1").arg(corpo);
    }
    return l;
}

} // namespace EsquemaInterno
