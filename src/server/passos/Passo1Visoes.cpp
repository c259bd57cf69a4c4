/*
 * Gathers the step 1 views of the internal schema as a list of Visao values, each pairing a view
 * name with the text of its SELECT, in a fixed order. The views derive flags, friendly names,
 * balances and totals from the joined tables instead of storing them. The markers in braces,
 * {HOJE}, {INSTR} and {TAMANHO_BINARIO}, are left in the SQL text exactly as written.
 */
#include "server/passos/Passos.h"

namespace EsquemaInterno {

QList<Visao> VisoesPasso1()
{
    // Views are kept in the order appended, and vwLancamentoConsumo reads from vwConta, which sits
    // ahead of it. In vwConta, with no client limit, a type limit of 20 and 8 consumed today, the
    // remaining limit is 12. If those 8 were consumed on another day it is 20. A limit of 0 or
    // none leaves it NULL.
    QList<Visao> v;

    // One row per account. A client's account shows the rotating card lent to the client;
    // a card's own account shows that card. The daily counters count only when they are of
    // today; the remaining value is empty when no positive limit applies.
    v << Visao { QStringLiteral("vwConta"), QStringLiteral(R"SQL(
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
        COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario") AS "ValorLimiteConsumoDiario",
        CASE WHEN COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario") > 0
             THEN COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario")
                  - CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END
        END AS "ValorLimiteConsumoDiarioRestante"
FROM    "TbConta" ct
LEFT    JOIN "TbCliente" c ON c."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbCartaoRotativo" cr ON cr."IdClienteVinculado" = ct."IdCliente"
)SQL") };

    // The inner join on TbClienteTipo drops clients whose type row is absent. The left join on
    // TbClienteNaoIntegrado keeps clients without personal data, whose personal columns come out
    // NULL.
    v << Visao { QStringLiteral("vwCliente"), QStringLiteral(R"SQL(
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
INNER   JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = c."IdCliente"
)SQL") };

    // Visitor: a card of nobody that holds money on its own account; such a card is not
    // offered for linking until its balance is settled.
    v << Visao { QStringLiteral("vwCartaoRotativo"), QStringLiteral(R"SQL(
SELECT  cr."NumeroCartaoRotativo",
        cr."IdClienteVinculado",
        n."NomeCliente",
        CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN COALESCE(cc."SaldoAtual", 0)
             ELSE COALESCE(cp."SaldoAtual", 0) END AS "SaldoAtual",
        CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN 1 ELSE 0 END AS "StClienteVinculado",
        CASE WHEN cr."IdClienteVinculado" IS NULL AND COALESCE(cp."SaldoAtual", 0) = 0 THEN 1 ELSE 0 END
            AS "StClienteNaoVinculado",
        CASE WHEN cr."IdClienteVinculado" IS NULL AND COALESCE(cp."SaldoAtual", 0) <> 0 THEN 1 ELSE 0 END
            AS "StClienteVisitante",
        CAST(CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN COALESCE(n."NomeCliente", cl."ChaveCliente")
                  WHEN COALESCE(cp."SaldoAtual", 0) <> 0 THEN 'Visitante'
                  WHEN cr."NumeroCartaoRotativo" = 0 THEN 'Venda direta'
                  ELSE '(Cartão não vinculado)'
             END AS VARCHAR(50)) AS "NomeCartaoRotativoAmigavel"
FROM    "TbCartaoRotativo" cr
LEFT    JOIN "TbCliente" cl ON cl."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbConta" cc ON cc."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbConta" cp ON cp."NumeroCartaoRotativo" = cr."NumeroCartaoRotativo"
)SQL") };

    // Each caixa is paired only with its latest opening, the one with the highest IdCaixaAbertura.
    // With openings 5 (closed) and 9 (no closing time), the row shows opening 9 and StCaixaAberto
    // 1. A caixa never opened gets NULL opening columns, and StCaixaAberto is 0.
    v << Visao { QStringLiteral("vwCaixa"), QStringLiteral(R"SQL(
SELECT  c."IdCaixa", c."IdCantina", c."NomeCaixa", c."StAtivo",
        ca."IdCaixaAbertura", ca."DataHoraAbertura", ca."DataHoraFechamento", ca."IdUsuarioAbertura",
        u."NomeUsuario",
        CASE WHEN ca."IdCaixaAbertura" IS NOT NULL AND ca."DataHoraFechamento" IS NULL THEN 1 ELSE 0 END
            AS "StCaixaAberto"
FROM    "TbCaixa" c
LEFT    JOIN "TbCaixaAbertura" ca ON ca."IdCaixaAbertura" =
            ( SELECT MAX(x."IdCaixaAbertura") FROM "TbCaixaAbertura" x WHERE x."IdCaixa" = c."IdCaixa" )
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = ca."IdUsuarioAbertura"
)SQL") };

    // SitEstorno: 1 for a movement that was reversed, 2 for the reversal itself.
    v << Visao { QStringLiteral("vwCaixaMovimentacao"), QStringLiteral(R"SQL(
SELECT  cm."IdCaixaMovimentacao", cm."IdCaixaAbertura", cm."DataHoraMovimentacao",
        cm."IdCaixaMovimentacaoEstornada", cm."IdUsuarioEstorno", cm."IdUsuarioAutorizacaoEstorno",
        CASE WHEN cm."IdCaixaMovimentacaoEstornada" IS NOT NULL THEN 2
             WHEN EXISTS ( SELECT 1 FROM "TbCaixaMovimentacao" e
                           WHERE e."IdCaixaMovimentacaoEstornada" = cm."IdCaixaMovimentacao" ) THEN 1
             ELSE 0 END AS "SitEstorno",
        cm."Observacao"
FROM    "TbCaixaMovimentacao" cm
)SQL") };

    // SaldoAtual is computed rather than stored: an initial balance of 100 with -30 moved gives
    // 70. Balances whose CdTipoRecebimento has no row in TbCaixaTipoRecebimento are dropped by the
    // inner join.
    v << Visao { QStringLiteral("vwCaixaSaldo"), QStringLiteral(R"SQL(
SELECT  s."IdCaixaAbertura", s."CdTipoRecebimento", tr."NomeTipoRecebimento",
        s."SaldoInicial", s."TotalMovimentado",
        s."SaldoInicial" + s."TotalMovimentado" AS "SaldoAtual"
FROM    "TbCaixaAberturaSaldo" s
INNER   JOIN "TbCaixaTipoRecebimento" tr ON tr."CdTipoRecebimento" = s."CdTipoRecebimento"
)SQL") };

    // ValorTotal sums quantity times unit price over the consumption's items: 2 × 3.50 plus 1 × 4
    // gives 11, and a consumption without items gives 0. QtdeItens counts item rows, not units.
    // ValorDesconto is shown apart and not taken off ValorTotal. Rows whose account or canteen is
    // missing are dropped by the inner joins.
    v << Visao { QStringLiteral("vwLancamentoConsumo"), QStringLiteral(R"SQL(
SELECT  lc."IdLancamentoConsumo", lc."IdConta", lc."DataHoraConsumo", lc."IdCantina",
        lc."NumeroCartaoUtilizado", lc."IdUsuarioAtendente",
        vc."ContaDescricao", can."NomeCantina", u."NomeUsuario", lc."IdCaixaMovimentacao",
        COALESCE(( SELECT SUM(i."Quantidade" * i."PrecoUnitario") FROM "TbLancamentoConsumoItem" i
                   WHERE i."IdLancamentoConsumo" = lc."IdLancamentoConsumo" ), 0) AS "ValorTotal",
        CAST(( SELECT COUNT(*) FROM "TbLancamentoConsumoItem" i
               WHERE i."IdLancamentoConsumo" = lc."IdLancamentoConsumo" ) AS INTEGER) AS "QtdeItens",
        lc."ValorDesconto"
FROM    "TbLancamentoConsumo" lc
INNER   JOIN "vwConta" vc ON vc."IdConta" = lc."IdConta"
INNER   JOIN "TbCantina" can ON can."IdCantina" = lc."IdCantina"
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = lc."IdUsuarioAtendente"
)SQL") };

    // TbCantina is joined twice, once as the movement's own canteen and once, as cd, for the
    // transfer destination. Items whose Entrada_Devolucao_ValorUnitario is NULL add nothing to
    // ValorTotal, and when every item lacks it the total is 0. QtdeItens still counts those items.
    v << Visao { QStringLiteral("VwProdutoMovimentacao"), QStringLiteral(R"SQL(
SELECT  pm."IdProdutoMovimentacao", pm."IdCantina", pm."Datahora", pm."IdUsuario", pm."Comentario",
        pm."StMovimentacaoConcluida", pm."TipoMovimentacao", pm."Entrada_IdFornecedor",
        pm."Transf_IdCantinaDestino", pm."IdCaixaMovimentacao",
        c."NomeCantina", u."NomeUsuario", u."Login",
        f."NomeFornecedor" AS "Entrada_NomeFornecedor",
        cd."NomeCantina" AS "Transf_NomeCantinaDestino",
        CAST(( SELECT COUNT(*) FROM "TbProdutoMovimentacaoItem" i
               WHERE i."IdProdutoMovimentacao" = pm."IdProdutoMovimentacao" ) AS INTEGER) AS "QtdeItens",
        COALESCE(( SELECT SUM(i."Quantidade" * i."Entrada_Devolucao_ValorUnitario")
                   FROM "TbProdutoMovimentacaoItem" i
                   WHERE i."IdProdutoMovimentacao" = pm."IdProdutoMovimentacao" ), 0) AS "ValorTotal"
FROM    "TbProdutoMovimentacao" pm
INNER   JOIN "TbCantina" c ON c."IdCantina" = pm."IdCantina"
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = pm."IdUsuario"
LEFT    JOIN "TbFornecedor" f ON f."IdFornecedor" = pm."Entrada_IdFornecedor"
LEFT    JOIN "TbCantina" cd ON cd."IdCantina" = pm."Transf_IdCantinaDestino"
)SQL") };

    // The names live in the client's catalogue; an empty name lets the client drop rows of
    // numbers that are no longer in it.
    v << Visao { QStringLiteral("VwFuncionalidadeGrupo"), QStringLiteral(R"SQL(
SELECT  fg."IdFuncionalidade", fg."IdGrupo",
        CAST('' AS VARCHAR(300)) AS "NomeFuncionalidade",
        fg."TipoAcesso"
FROM    "TbFuncionalidadeGrupo" fg
)SQL") };

    // Only log rows with StExcluido equal to 0 are listed, with TextoLog exposed as
    // DescricaoOperacao.
    v << Visao { QStringLiteral("VwAuditoria"), QStringLiteral(R"SQL(
SELECT  l."IdLog", l."Tabela", l."IdUsuario", l."Operacao", l."DataHora",
        l."ValorChave1", l."ValorChave2", l."ValorChave3", l."ValorChave4", l."ValorChave5",
        l."TextoLog" AS "DescricaoOperacao"
FROM    "TbLog" l
WHERE   l."StExcluido" = 0
)SQL") };

    // When the log has no ChaveDescricao, one is built from the table and first key. For example,
    // "TbConta: 42", or "TbConta: " when ValorChave1 is NULL. The result is cut to VARCHAR(299).
    // Logs by an unknown user keep their row with NULL Login and NomeUsuario.
    v << Visao { QStringLiteral("VwAuditoriaDescricao"), QStringLiteral(R"SQL(
SELECT  l."IdLog", l."Tabela", l."IdUsuario", l."Operacao", l."DataHora",
        l."ValorChave1", l."ValorChave2", l."ValorChave3", l."ValorChave4", l."ValorChave5",
        l."TextoLog" AS "DescricaoOperacao",
        u."Login", u."NomeUsuario",
        CAST(COALESCE(l."ChaveDescricao", l."Tabela" || ': ' || COALESCE(l."ValorChave1", ''))
             AS VARCHAR(299)) AS "ChaveDescricao"
FROM    "TbLog" l
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = l."IdUsuario"
WHERE   l."StExcluido" = 0
)SQL") };

    // One row per report and category: each "#…#" of ListaCategoria, "Relatórios
    // personalizados" for the school's own reports and "Todos" for every report.
    v << Visao { QStringLiteral("fnRelatorioCategorizado"), QStringLiteral(R"SQL(
WITH RECURSIVE "Partes" ("IdRelatorio", "Parte", "Resto") AS (
        SELECT  r."IdRelatorio", CAST('' AS TEXT), CAST(r."ListaCategoria" || '#' AS TEXT)
        FROM    "TbRelatorio" r
        WHERE   r."ListaCategoria" IS NOT NULL
        UNION   ALL
        SELECT  p."IdRelatorio",
                CAST(substr(p."Resto", 1, {INSTR}(p."Resto", '#') - 1) AS TEXT),
                CAST(substr(p."Resto", {INSTR}(p."Resto", '#') + 1) AS TEXT)
        FROM    "Partes" p
        WHERE   p."Resto" <> ''
),
"Categorias" ("IdRelatorio", "Categoria") AS (
        SELECT  p."IdRelatorio", TRIM(p."Parte") FROM "Partes" p WHERE TRIM(p."Parte") NOT IN ('', ',')
        UNION
        SELECT  r."IdRelatorio", 'Relatórios personalizados' FROM "TbRelatorio" r WHERE r."StModelo" = 0
        UNION
        SELECT  r."IdRelatorio", 'Todos' FROM "TbRelatorio" r
)
SELECT  r."IdRelatorio", r."CdRelatorio",
        CAST(CASE WHEN r."StModelo" = 0 THEN r."NomeRelatorio" || ' (Personalizado)'
                  ELSE r."NomeRelatorio" END AS VARCHAR(120)) AS "NomeRelatorio",
        r."Formato", r."StModelo", r."Modulo",
        CAST(CASE WHEN r."Modulo" = 'CAN' THEN 'Cantina' ELSE r."Modulo" END AS VARCHAR(15))
            AS "ModuloDescricao",
        CAST({TAMANHO_BINARIO}(r."Conteudo") AS INTEGER) AS "Tamanho",
        r."Versao", r."ListaUnidadeVisivel", r."ListaUnidadeNaoVisivel", r."ListaCategoria",
        r."DataRelatorio",
        CAST(k."Categoria" AS VARCHAR(200)) AS "Categoria"
FROM    "TbRelatorio" r
INNER   JOIN "Categorias" k ON k."IdRelatorio" = r."IdRelatorio"
)SQL") };

    // The caller receives the views in the order appended above.
    return v;
}

} // namespace EsquemaInterno
