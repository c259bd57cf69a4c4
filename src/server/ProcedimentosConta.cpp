/*
 * Runs the account, posting, stock and rotating-card procedures on the server and registers each
 * under its procedure name with its parameter list. Each handler reads its named parameters from
 * TContextoProcedimento, checks them, and changes rows through the shared helpers, throwing Erro
 * with a message for the user. A balance or limit rule sits in the WHERE of the UPDATE that moves
 * the value, and a count other than one is then re-read to say which rule failed. A consumption is
 * built in steps: SpLancamentoConsumoInserir returns the header id, each item needs that header to
 * find its canteen and lowers stock there, and a debit posting carrying the same id also counts
 * toward the daily limit.
 */
#include "server/ProcedimentosConta.h"

#include "server/AuxiliaresProcedimento.h"

#include "data/RegistroProcedimentos.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

#include <QSqlQuery>

// Accounts and postings. Every balance moves in the statement that checks it: the rule sits
// in the WHERE of one UPDATE, so two workstations posting on one account at once are
// serialised by the database and neither can slip past the other's change.
namespace {

using namespace AuxiliaresProcedimento;
using P = TDefinicaoParametro;
// Default direction for the parameter builders in RegistrarProcedimentosConta; only the
// generated-id parameters override it.
constexpr auto Entrada = TParameterDirection::pdInput;

// Map keys match the :name placeholders in the SQL below, without the leading colon.
QString Chave(const char* nome)
{
    return QString::fromLatin1(nome);
}

// ------------------------------------------------------------------ stock

/// Positive lowers the canteen's stock of the product, negative raises it. A product without
/// a stock row in the canteen gets one; stock may go below zero (the counter only warns).
void MovimentarEstoque(TContextoProcedimento& ctx, int idCantina, int idProduto, const Money& quantidade)
{
    // One map serves the UPDATE, both existence checks and the retry, since all of them use the
    // same placeholders.
    const QVariantMap valores { { Chave("IdCantina"), idCantina }, { Chave("IdProduto"), idProduto },
        { Chave("Quantidade"), quantidade.ParaVariant() } };
    // The UPDATE both finds and changes the row, so a result of 1 means the movement is done. For
    // example, stock 10 with quantity 2.5 gives 7.5, and quantity -3 gives 13.
    const QString baixar = QStringLiteral("UPDATE TbProdutoEstoque SET QtdeEstoque = ROUND(QtdeEstoque - "
                                          ":Quantidade, 4) WHERE IdProduto = :IdProduto AND IdCantina = "
                                          ":IdCantina");
    // Common path: the stock row already exists.
    if (Alterar(ctx, baixar, valores) == 1)
        return;
    // No row was changed, so the product and the canteen are checked first and the error names
    // whichever one is missing, instead of creating a stock row for an unknown key.
    if (!Existe(ctx, QStringLiteral("SELECT IdProduto FROM TbProduto WHERE IdProduto = :IdProduto"), valores))
        throw Erro(QStringLiteral("O produto %1 não está cadastrado.").arg(idProduto));
    if (!Existe(ctx, QStringLiteral("SELECT IdCantina FROM TbCantina WHERE IdCantina = :IdCantina"), valores))
        throw Erro(QStringLiteral("A cantina %1 não está cadastrada.").arg(idCantina));
    // Two workstations creating the same stock row take turns on the product's row; the
    // second then finds the first one's row.
    TravarLinha(ctx, QStringLiteral("TbProduto"), QStringLiteral("IdProduto"), idProduto);
    // Retried after the lock, because a workstation that held the lock may have inserted the row
    // in the meantime.
    if (Alterar(ctx, baixar, valores) == 1)
        return;
    // A new row starts at minus the quantity, the same as lowering from zero. Selling 2 with no
    // row leaves -2.
    ctx.Executar(QStringLiteral("INSERT INTO TbProdutoEstoque ( IdProduto, IdCantina, QtdeEstoque ) "
                                "VALUES ( :IdProduto, :IdCantina, :Saldo )"),
           { { Chave("IdProduto"), idProduto }, { Chave("IdCantina"), idCantina },
               { Chave("Saldo"), (-quantidade).ParaVariant() } })
        .finish();
}

// All three parameters are checked for null before toInt, which would otherwise turn a missing
// value into id 0.
void ProdutoEstoqueMovimentar(TContextoProcedimento& ctx)
{
    const QVariant cantina = ctx.Valor(QStringLiteral("@IdCantina"));
    const QVariant produto = ctx.Valor(QStringLiteral("@IdProduto"));
    const QVariant quantidade = ctx.Valor(QStringLiteral("@Quantidade"));
    if (cantina.isNull() || produto.isNull() || quantidade.isNull())
        throw Erro(QStringLiteral("Informe a cantina, o produto e a quantidade da movimentação de estoque."));
    MovimentarEstoque(ctx, cantina.toInt(), produto.toInt(), Money::DeVariant(quantidade));
}

// ------------------------------------------------------------------ credit postings

struct TContaLida
{
    // False when vwConta has no row for the id; the other fields then keep their defaults.
    bool Existe = false;
    QString Descricao;
    Money Saldo;
    bool PermiteNegativo = false;
    // Filled only when the view's remaining-limit column is not null.
    std::optional<Money> Restante; // empty: no daily limit
};

// Called only after a failed posting UPDATE, to build the message. It reads the view once and
// finishes the query before returning.
TContaLida LerConta(TContextoProcedimento& ctx, int idConta)
{
    QSqlQuery& q = ctx.Executar(QStringLiteral("SELECT ContaDescricao, SaldoAtual, "
                                               "ClienteTipo_StPermiteSaldoNegativo, "
                                               "ValorLimiteConsumoDiarioRestante FROM vwConta "
                                               "WHERE IdConta = :IdConta"),
        { { Chave("IdConta"), idConta } });
    TContaLida conta;
    if (q.next()) {
        conta.Existe = true;
        conta.Descricao = q.value(0).toString();
        conta.Saldo = Money::DeVariant(q.value(1));
        conta.PermiteNegativo = q.value(2).toInt() != 0;
        if (!q.value(3).isNull())
            conta.Restante = Money::DeVariant(q.value(3));
    }
    q.finish();
    return conta;
}

// The type's flag, read inside the UPDATE so that the rule and the change are one statement.
const char* const RegraSaldo
    = " AND ( ROUND(SaldoAtual + :Valor, 2) >= 0 OR EXISTS ( SELECT 1 FROM TbCliente c "
      "INNER JOIN TbClienteTipo t ON t.IdClienteTipo = c.IdClienteTipo "
      "WHERE c.IdCliente = TbConta.IdCliente AND t.StPermiteSaldoNegativo = 1 ) )";

// The client's own limit wins over the type's; zero (or none) on both means no limit.
const char* const LimiteDiario
    = "( SELECT COALESCE(NULLIF(c.ValorMaximoConsumoDiario, 0), NULLIF(t.ValorMaximoConsumoDiario, 0)) "
      "FROM TbCliente c INNER JOIN TbClienteTipo t ON t.IdClienteTipo = c.IdClienteTipo "
      "WHERE c.IdCliente = TbConta.IdCliente )";

// A positive value is a credit and always passes. A negative value is a debit, checked in one of
// two ways: a payout at a register must stay at or above zero, and any other debit follows the
// client type's rule. A debit tied to a consumption must also fit the daily limit.
void LancamentoCreditoInserir(TContextoProcedimento& ctx)
{
    const QVariant idConta = ctx.Valor(QStringLiteral("@IdConta"));
    const QVariant valorInformado = ctx.Valor(QStringLiteral("@Valor"));
    if (idConta.isNull() || idConta.toInt() <= 0)
        throw Erro(QStringLiteral("A conta do lançamento de crédito não foi informada."));
    if (valorInformado.isNull())
        throw Erro(QStringLiteral("O valor do lançamento de crédito não foi informado."));
    // Rounded before the sign test, so the sign used for the rules is the sign of the value that
    // is stored.
    const Money valor = Money::DeVariant(valorInformado).Arredondado(2);
    const QVariant idConsumo = IdOuNulo(ctx.Valor(QStringLiteral("@IdLancamentoConsumo")));
    const bool debito = valor < Money();
    const bool consumo = debito && !idConsumo.isNull();
    // Money paid out at a register (a credit given back) is only what the account holds,
    // whatever balance the client's type may owe. A reversal keeps the type's rule.
    const QVariant idMovimentacao = IdOuNulo(ctx.Valor(QStringLiteral("@IdCaixaMovimentacao")));
    // Existe runs only for a debit with a cash movement and no consumption. A movement that points
    // to a reversed one is a reversal and keeps the type's rule.
    const bool pagamento = debito && !consumo && !idMovimentacao.isNull()
        && Existe(ctx,
            QStringLiteral("SELECT 1 FROM TbCaixaMovimentacao WHERE IdCaixaMovimentacao = :Id AND "
                           "IdCaixaMovimentacaoEstornada IS NULL"),
            { { Chave("Id"), idMovimentacao } });

    // The map grows below with Hoje and Consumo only when the statement uses them.
    QVariantMap valores { { Chave("IdConta"), idConta.toInt() }, { Chave("Valor"), valor.ParaVariant() } };
    QString sql = QStringLiteral("UPDATE TbConta SET SaldoAtual = ROUND(SaldoAtual + :Valor, 2)");
    QString hoje;
    if (consumo) {
        // Today's consumption lives on the account row: one indexed row, whatever the school's
        // volume of postings, and it moves with the balance in the same statement.
        hoje = Agora(ctx).date().toString(QStringLiteral("yyyy-MM-dd"));
        valores.insert(Chave("Hoje"), hoje);
        valores.insert(Chave("Consumo"), (-valor).ParaVariant());
        // A counter of 12.00 dated yesterday plus a consumption of 5.00 today stores 5.00; the
        // same counter dated today stores 17.00.
        sql += QStringLiteral(", ValorConsumoDiario = ROUND(CASE WHEN DataConsumoDiario = :Hoje THEN "
                              "ValorConsumoDiario ELSE 0 END + :Consumo, 2), DataConsumoDiario = :Hoje");
    }
    sql += QStringLiteral(" WHERE IdConta = :IdConta");
    // A payout cannot push the balance below zero whatever the type allows: balance 10 and a
    // payout of -15 would give -5, so no row changes.
    if (pagamento)
        sql += QStringLiteral(" AND ROUND(SaldoAtual + :Valor, 2) >= 0");
    else if (debito)
        sql += QLatin1String(RegraSaldo);
    // The limit subquery is spliced in twice through %1; a null limit means no limit. With a limit
    // of 20 and 15 already used today, a consumption of 6 gives 21, so no row changes.
    if (consumo)
        sql += QStringLiteral(" AND ( %1 IS NULL OR ROUND(CASE WHEN DataConsumoDiario = :Hoje THEN "
                              "ValorConsumoDiario ELSE 0 END + :Consumo, 2) <= %1 )")
                   .arg(QLatin1String(LimiteDiario));

    // No row changed. The account is re-read and the checks run in order: account missing, payout
    // short, type forbids negative; anything else is taken as the daily limit.
    if (Alterar(ctx, sql, valores) != 1) {
        const TContaLida conta = LerConta(ctx, idConta.toInt());
        if (!conta.Existe)
            throw Erro(QStringLiteral("A conta %1 não está cadastrada.").arg(idConta.toInt()));
        if (pagamento)
            throw Erro(QStringLiteral("Saldo insuficiente na conta \"%1\": o saldo atual é R$ %2 e não é "
                                      "possível devolver R$ %3.")
                           .arg(conta.Descricao, conta.Saldo.Formatar(), (-valor).Formatar()));
        // The same test as RegraSaldo, done in code: balance 3 and a debit of -5 give -2, which is
        // refused when the type does not allow a negative balance.
        if (!conta.PermiteNegativo && conta.Saldo + valor < Money())
            throw Erro(
                QStringLiteral("Saldo insuficiente na conta \"%1\": o saldo atual é R$ %2 e o débito de "
                               "R$ %3 o deixaria negativo, o que o tipo do cliente não permite.")
                    .arg(conta.Descricao, conta.Saldo.Formatar(), (-valor).Formatar()));
        // An empty Restante is shown as zero.
        throw Erro(
            QStringLiteral("Limite de consumo diário excedido na conta \"%1\": o consumo de R$ %2 "
                           "ultrapassa o valor restante para hoje, R$ %3.")
                .arg(conta.Descricao, (-valor).Formatar(), conta.Restante.value_or(Money()).Formatar()));
    }

    // The posting row is written only after the balance has moved, so a refused debit leaves no
    // posting.
    ctx.Executar(
           QStringLiteral("INSERT INTO TbLancamentoCredito ( IdConta, IdCaixaMovimentacao, "
                          "IdLancamentoConsumo, IdProdutoMovimentacao, Valor ) VALUES ( :IdConta, "
                          ":IdCaixaMovimentacao, :IdLancamentoConsumo, :IdProdutoMovimentacao, :Valor )"),
           { { Chave("IdConta"), idConta.toInt() },
               { Chave("IdCaixaMovimentacao"), IdOuNulo(ctx.Valor(QStringLiteral("@IdCaixaMovimentacao"))) },
               { Chave("IdLancamentoConsumo"), idConsumo },
               { Chave("IdProdutoMovimentacao"),
                   IdOuNulo(ctx.Valor(QStringLiteral("@IdProdutoMovimentacao"))) },
               { Chave("Valor"), valor.ParaVariant() } })
        .finish();
}

// ------------------------------------------------------------------ consumption

void LancamentoConsumoInserir(TContextoProcedimento& ctx)
{
    // Writes only the consumption header; the balance moves when the matching credit posting is
    // inserted.
    const QVariant idConta = ctx.Valor(QStringLiteral("@IdConta"));
    const QVariant idCantina = ctx.Valor(QStringLiteral("@IdCantina"));
    if (idConta.isNull() || idConta.toInt() <= 0)
        throw Erro(QStringLiteral("A conta do consumo não foi informada."));
    if (idCantina.isNull() || idCantina.toInt() <= 0)
        throw Erro(QStringLiteral("A cantina do consumo não foi informada."));
    // A negative discount is refused after rounding to two places.
    const Money desconto = Money::DeVariant(ctx.Valor(QStringLiteral("@ValorDesconto"))).Arredondado(2);
    if (desconto < Money())
        throw Erro(QStringLiteral("O valor do desconto não pode ser negativo."));

    // The new key is generated before the insert so that it can be returned to the caller.
    const int id
        = NovaChave(ctx, QStringLiteral("TbLancamentoConsumo"), QStringLiteral("IdLancamentoConsumo"));
    // A delivery has no cash movement and sends 0: the column holds no movement then.
    ctx.Executar(
           QStringLiteral("INSERT INTO TbLancamentoConsumo ( IdLancamentoConsumo, IdConta, IdCantina, "
                          "NumeroCartaoUtilizado, IdUsuarioAtendente, IdCaixaMovimentacao, ValorDesconto ) "
                          "VALUES ( :Id, :IdConta, :IdCantina, :NumeroCartaoUtilizado, :IdUsuarioAtendente, "
                          ":IdCaixaMovimentacao, :ValorDesconto )"),
           { { Chave("Id"), id }, { Chave("IdConta"), idConta.toInt() },
               { Chave("IdCantina"), idCantina.toInt() },
               { Chave("IdUsuarioAtendente"), IdOuNulo(ctx.Valor(QStringLiteral("@IdUsuarioAtendente"))) },
               { Chave("IdCaixaMovimentacao"), IdOuNulo(ctx.Valor(QStringLiteral("@IdCaixaMovimentacao"))) },
               { Chave("ValorDesconto"), desconto.ParaVariant() } })
        .finish();
    // The id goes back through the in-out parameter, so the caller can add items and the debit
    // posting under this consumption.
    ctx.DefinirValor(QStringLiteral("@IdLancamentoConsumo"), id);
}

// Needs an existing consumption header, whose canteen decides where the stock is lowered.
void LancamentoConsumoItemInserir(TContextoProcedimento& ctx)
{
    const QVariant idConsumo = ctx.Valor(QStringLiteral("@IdLancamentoConsumo"));
    const QVariant idProduto = ctx.Valor(QStringLiteral("@IdProduto"));
    if (idConsumo.isNull() || idProduto.isNull())
        throw Erro(QStringLiteral("Informe o consumo e o produto do item."));
    const Money quantidade = Money::DeVariant(ctx.Valor(QStringLiteral("@Quantidade")));
    // Zero or negative quantities are refused, so a sale item never raises stock.
    if (quantidade <= Money())
        throw Erro(QStringLiteral("A quantidade do item deve ser maior que zero."));
    const Money preco = Money::DeVariant(ctx.Valor(QStringLiteral("@PrecoUnitario"))).Arredondado(2);
    if (preco < Money())
        throw Erro(QStringLiteral("O preço unitário do item não pode ser negativo."));
    // The canteen is read from the header rather than taken as a parameter, so each item lowers
    // stock in the canteen where the consumption was registered.
    const QVariant cantina = Ler(ctx,
        QStringLiteral(
            "SELECT IdCantina FROM TbLancamentoConsumo WHERE IdLancamentoConsumo = :IdLancamentoConsumo"));
    if (cantina.isNull())
        throw Erro(QStringLiteral("O consumo %1 não está cadastrado.").arg(idConsumo.toInt()));

    const int id = NovaChave(
        ctx, QStringLiteral("TbLancamentoConsumoItem"), QStringLiteral("IdLancamentoConsumoItem"));
    ctx.Executar(QStringLiteral("INSERT INTO TbLancamentoConsumoItem ( IdLancamentoConsumoItem, "
                                "IdLancamentoConsumo, IdProduto, Quantidade, PrecoUnitario ) VALUES ( :Id, "
                                ":IdLancamentoConsumo, :IdProduto, :Quantidade, :PrecoUnitario )"),
           { { Chave("Id"), id }, { Chave("Quantidade"), quantidade.ParaVariant() },
               { Chave("PrecoUnitario"), preco.ParaVariant() } })
        .finish();
    // What is sold leaves the canteen's stock now; a prepared dish's ingredients left it when
    // the meal was prepared.
    MovimentarEstoque(ctx, cantina.toInt(), idProduto.toInt(), quantidade);
    // The new item's id is returned through the in-out parameter.
    ctx.DefinirValor(QStringLiteral("@IdLancamentoConsumoItem"), id);
}

// ------------------------------------------------------------------ rotating cards

void CartaoRotativoDesvincularCliente(TContextoProcedimento& ctx)
{
    // Clears the card's link to a client; the card row itself remains.
    const QVariant numero = ctx.Valor(QStringLiteral("@NumeroCartaoRotativo"));
    if (numero.isNull())
        throw Erro(QStringLiteral("O número do cartão rotativo não foi informado."));
    // Any count other than 1 is reported as an unknown card number.
    if (Alterar(ctx,
            QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = NULL "
                           "WHERE NumeroCartaoRotativo = :NumeroCartaoRotativo"))
        != 1)
        throw Erro(QStringLiteral("O cartão rotativo %1 não está cadastrado.").arg(numero.toInt()));
}

// ------------------------------------------------------------------ identification

/// The account of a client or of a card, opened on first use: clients of an integration view
/// and cards registered by hand have none until they are first served.
int ContaDe(TContextoProcedimento& ctx, const QString& coluna, int valor, const QString& tabelaDona,
    const QString& chaveDona)
{
    // The column name is formatted into the SQL text, not bound; the callers in this file pass
    // only fixed column names.
    const QString ler = QStringLiteral("SELECT IdConta FROM TbConta WHERE %1 = :Valor").arg(coluna);
    const QVariantMap valores { { Chave("Valor"), valor } };
    // Read, lock the owner's row, read again, then insert. Two first uses of one client or card
    // wait on the lock, and the second finds the account the first one created.
    QVariant id = Ler(ctx, ler, valores);
    if (!id.isNull())
        return id.toInt();
    TravarLinha(ctx, tabelaDona, chaveDona, valor);
    id = Ler(ctx, ler, valores);
    if (!id.isNull())
        return id.toInt();
    // A new account starts with a zero balance and zero consumption for the day.
    const int nova = NovaChave(ctx, QStringLiteral("TbConta"), QStringLiteral("IdConta"));
    ctx.Executar(QStringLiteral("INSERT INTO TbConta ( IdConta, %1, SaldoAtual, ValorConsumoDiario ) "
                                "VALUES ( :Id, :Valor, 0, 0 )")
                     .arg(coluna),
           { { Chave("Id"), nova }, { Chave("Valor"), valor } })
        .finish();
    return nova;
}

// Finds the account through a lent rotating card, a rotating card of its own, or a permanent card,
// in that order. When nothing matches, idConta stays -1 and the final SELECT returns its columns
// with no row.
void IdentificarContaNumeroCartao(TContextoProcedimento& ctx)
{
    const QVariant informado = ctx.Valor(QStringLiteral("@NumeroCartao"));
    int idConta = -1;
    bool reter = false;
    // A missing number becomes 0 and is echoed in NumeroCartaoUtilizado.
    const int numero = informado.toInt();
    if (!informado.isNull()) {
        // A rotating card wins over a permanent card with the same number.
        QSqlQuery& cartao = ctx.Executar(QStringLiteral("SELECT IdClienteVinculado FROM TbCartaoRotativo "
                                                        "WHERE NumeroCartaoRotativo = :Numero"),
            { { Chave("Numero"), numero } });
        // A card row may exist with no linked client; the two cases are told apart below.
        const bool rotativo = cartao.next();
        const QVariant vinculado = rotativo ? cartao.value(0) : QVariant();
        cartao.finish();
        if (rotativo && !vinculado.isNull()) {
            // Lent to a client for the day: the attendant keeps it after serving.
            idConta = ContaDe(ctx, QStringLiteral("IdCliente"), vinculado.toInt(),
                QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
            reter = true;
        } else if (rotativo) {
            // An unlinked rotating card has an account keyed by the card number itself.
            idConta = ContaDe(ctx, QStringLiteral("NumeroCartaoRotativo"), numero,
                QStringLiteral("TbCartaoRotativo"), QStringLiteral("NumeroCartaoRotativo"));
        } else {
            // Not a rotating card: the number is looked up as a client's permanent card.
            const QVariant cliente = Ler(ctx,
                QStringLiteral("SELECT IdCliente FROM TbCliente WHERE NumeroCartaoPermanente = :Numero"),
                { { Chave("Numero"), numero } });
            if (!cliente.isNull())
                idConta = ContaDe(ctx, QStringLiteral("IdCliente"), cliente.toInt(),
                    QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
        }
    }
    // Numbers are written by the server itself; an unknown card gives the same columns, no row.
    // The photo is read by a subquery: joined, the client view would be built whole first.
    QSqlQuery& resultado = ctx.Executar(
        QStringLiteral("SELECT ct.IdConta, ct.ContaDescricao, ct.SaldoAtual, "
                       "( SELECT cl.Foto FROM vwCliente cl WHERE cl.IdCliente = ct.IdCliente ) AS Foto, "
                       "CAST(%1 AS BIT) AS StAtendenteDeveReterCartaoRotativo, "
                       "ct.ValorLimiteConsumoDiarioRestante, CAST(%2 AS INT) AS NumeroCartaoUtilizado, "
                       "ct.Cliente_Observacoes, ct.IdCliente, ct.ClienteTipo_StPermiteSaldoNegativo "
                       "FROM vwConta ct WHERE ct.IdConta = :IdConta")
            .arg(reter ? 1 : 0)
            .arg(numero),
        { { Chave("IdConta"), idConta } });
    // The open query becomes the procedure's result set that is returned to the caller.
    ctx.DefinirResultado(resultado);
}

} // namespace

// Each entry gives the procedure name, its parameters with @RETURN_VALUE first, and the handler
// that runs it.
void RegistrarProcedimentosConta()
{
    // Integer parameters have size 0 and are inputs unless a direction is given.
    const auto inteiro = [](const char* nome, TParameterDirection direcao = Entrada) {
        return P { QString::fromLatin1(nome), TFieldType::ftInteger, direcao, 0 };
    };
    // Decimal parameters use ftBCD with the given precision: 12 for money and 18 for quantities.
    const auto decimal = [](const char* nome, int precisao) {
        return P { QString::fromLatin1(nome), TFieldType::ftBCD, Entrada, precisao };
    };
    const P retorno { QStringLiteral("@RETURN_VALUE"), TFieldType::ftInteger,
        TParameterDirection::pdReturnValue, 0 };

    RegistroProcedimentos::Registrar({ QStringLiteral("SpIdentificarConta_NumeroCartao"),
        { retorno, inteiro("@NumeroCartao") }, &IdentificarContaNumeroCartao });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpLancamentoCreditoInserir"),
        { retorno, inteiro("@IdConta"), inteiro("@IdLancamentoConsumo"), inteiro("@IdCaixaMovimentacao"),
            inteiro("@IdProdutoMovimentacao"), decimal("@Valor", 12) },
        &LancamentoCreditoInserir });
    // @IdLancamentoConsumo is in-out because the handler writes the generated id back to it.
    RegistroProcedimentos::Registrar({ QStringLiteral("SpLancamentoConsumoInserir"),
        { retorno, inteiro("@IdCantina"), inteiro("@IdUsuarioAtendente"), inteiro("@IdConta"),
            inteiro("@NumeroCartaoUtilizado"), inteiro("@IdCaixaMovimentacao"), decimal("@ValorDesconto", 12),
            inteiro("@IdLancamentoConsumo", TParameterDirection::pdInputOutput) },
        &LancamentoConsumoInserir });
    // @IdLancamentoConsumoItem is in-out for the same reason; the item's other ids are plain
    // inputs.
    RegistroProcedimentos::Registrar({ QStringLiteral("SpLancamentoConsumoItemInserir"),
        { retorno, inteiro("@IdLancamentoConsumo"), inteiro("@IdProduto"), decimal("@Quantidade", 18),
            decimal("@PrecoUnitario", 12),
            inteiro("@IdLancamentoConsumoItem", TParameterDirection::pdInputOutput) },
        &LancamentoConsumoItemInserir });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpProdutoEstoqueMovimentar"),
        { retorno, inteiro("@IdCantina"), inteiro("@IdProduto"), decimal("@Quantidade", 18) },
        &ProdutoEstoqueMovimentar });
    RegistroProcedimentos::Registrar({ QStringLiteral("SpCartaoRotativoDesvincularCliente"),
        { retorno, inteiro("@NumeroCartaoRotativo") }, &CartaoRotativoDesvincularCliente });
}
