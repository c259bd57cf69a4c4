/*
 * Implements three client procedures, each running as a function over a TContextoProcedimento that
 * supplies its @-named parameters and executes SQL. RegistrarProcedimentosCliente declares each
 * procedure's name and parameter list to RegistroProcedimentos, which dispatches calls to the
 * matching function. ClienteNaoIntegradoAtualizar inserts or updates a client across TbCliente and
 * TbClienteNaoIntegrado. ClienteApagar removes a client only when its account has no dependent
 * rows and a zero balance. ClienteAssociarCartaoRotativo links a rotating card to a client,
 * keeping at most one card per client. Every refusal throws an Erro whose text is shown to the
 * user.
 */
#include "server/ProcedimentosCliente.h"

#include "server/AuxiliaresProcedimento.h"

#include "data/RegistroProcedimentos.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/NormalizacaoErros.h"
#include "util/Money.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using namespace AuxiliaresProcedimento;
using P = TDefinicaoParametro;
// Direction shared by the parameter-builder lambdas in RegistrarProcedimentosCliente; only the
// return value and the in-out @IdCliente use another.
constexpr auto Entrada = TParameterDirection::pdInput;

// A null id answers false without querying, so a missing @IdCliente is reported the same way as an
// unknown one.
bool ClienteExiste(TContextoProcedimento& ctx, const QVariant& idCliente)
{
    return !idCliente.isNull()
        && Existe(ctx, QStringLiteral("SELECT IdCliente FROM TbCliente WHERE IdCliente = :IdCliente"),
            { { QStringLiteral("IdCliente"), idCliente } });
}

QString ClienteInexistente(const QVariant& idCliente)
{
    // Shared by the three procedures so the message names the id exactly as it was passed in.
    return QStringLiteral("O cliente %1 não está cadastrado.").arg(idCliente.toString());
}

// ------------------------------------------------------------------ spClienteNaoIntegradoAtualizar

void ClienteNaoIntegradoAtualizar(TContextoProcedimento& ctx)
{
    // Both checks run before any key is drawn or row written, so a rejected call leaves the tables
    // untouched.
    if (ctx.Valor(QStringLiteral("@IdClienteTipo")).isNull())
        throw Erro(QStringLiteral("O tipo de cliente não foi informado."));
    // Whitespace-only names are refused as well as empty ones.
    if (ctx.Valor(QStringLiteral("@NomeCliente")).toString().trimmed().isEmpty())
        throw Erro(QStringLiteral("O nome do cliente não foi informado."));
    // Carries only the values this procedure computes (discount, new keys); the statements below
    // take these together with the call's parameters.
    QVariantMap valores;
    // The column is required; the register writes back what it read, which may be null.
    const QVariant desconto = ctx.Valor(QStringLiteral("@PercentualDescontoAutomatico"));
    valores.insert(
        QStringLiteral("PercentualDescontoAutomatico"), desconto.isNull() ? QVariant(0) : desconto);

    // A null id selects the insert branch; any other value selects an update of that client.
    QVariant idCliente = ctx.Valor(QStringLiteral("@IdCliente"));
    if (idCliente.isNull()) {
        // Two independent keys are drawn. The TbCliente code is "R" plus the non-integrated key,
        // e.g. key 17 gives ChaveCliente "R17", while IdCliente comes from its own sequence.
        const int chave
            = NovaChave(ctx, QStringLiteral("TbClienteNaoIntegrado"), QStringLiteral("ChaveCliente"));
        idCliente = NovaChave(ctx, QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
        valores.insert(QStringLiteral("IdCliente"), idCliente);
        valores.insert(QStringLiteral("ChaveNaoIntegrado"), chave);
        valores.insert(QStringLiteral("ChaveCliente"), QStringLiteral("R%1").arg(chave));
        // TbCliente is written first; the TbClienteNaoIntegrado row then names the same IdCliente.
        ctx.Executar(QStringLiteral("INSERT INTO TbCliente ( IdCliente, ChaveCliente, IdClienteTipo, "
                                    "ValorMaximoConsumoDiario, NumeroCartaoPermanente, "
                                    "PercentualDescontoAutomatico, Observacoes, CampoAgrupamento1, "
                                    "CampoAgrupamento2, CampoAgrupamento3, CampoAgrupamento4, "
                                    "CampoAgrupamento5 ) "
                                    "VALUES ( :IdCliente, :ChaveCliente, :IdClienteTipo, "
                                    ":ValorMaximoConsumoDiario, :NumeroCartaoPermanente, "
                                    ":PercentualDescontoAutomatico, :Observacoes, :CampoAgrupamento1, "
                                    ":CampoAgrupamento2, :CampoAgrupamento3, :CampoAgrupamento4, "
                                    ":CampoAgrupamento5 )"),
               valores)
            .finish();
        ctx.Executar(
               QStringLiteral("INSERT INTO TbClienteNaoIntegrado ( ChaveCliente, IdCliente, NomeCliente, "
                              "Login, Senha, Sexo, DataNascimento, RG, Email, Fone, Celular, "
                              "Logradouro, Complemento, Bairro, Cidade, UF, Cep ) "
                              "VALUES ( :ChaveNaoIntegrado, :IdCliente, :NomeCliente, :Login, :Senha, "
                              ":Sexo, :DataNascimento, :RG, :Email, :Fone, :Celular, :Logradouro, "
                              ":Complemento, :Bairro, :Cidade, :UF, :Cep )"),
               valores)
            .finish();
    } else {
        // The key is the server's: @ChaveCliente is never written.
        if (Alterar(ctx,
                QStringLiteral(
                    "UPDATE TbCliente SET IdClienteTipo = :IdClienteTipo, "
                    "ValorMaximoConsumoDiario = :ValorMaximoConsumoDiario, "
                    "NumeroCartaoPermanente = :NumeroCartaoPermanente, "
                    "PercentualDescontoAutomatico = :PercentualDescontoAutomatico, "
                    "Observacoes = :Observacoes, CampoAgrupamento1 = :CampoAgrupamento1, "
                    "CampoAgrupamento2 = :CampoAgrupamento2, CampoAgrupamento3 = :CampoAgrupamento3, "
                    "CampoAgrupamento4 = :CampoAgrupamento4, CampoAgrupamento5 = :CampoAgrupamento5 "
                    "WHERE IdCliente = :IdCliente"),
                valores)
            == 0)
            throw Erro(ClienteInexistente(idCliente));
        // No row for a client of the integration view: its personal data are the academic
        // system's.
        Alterar(ctx,
            QStringLiteral("UPDATE TbClienteNaoIntegrado SET NomeCliente = :NomeCliente, Login = :Login, "
                           "Senha = :Senha, Sexo = :Sexo, DataNascimento = :DataNascimento, RG = :RG, "
                           "Email = :Email, Fone = :Fone, Celular = :Celular, Logradouro = :Logradouro, "
                           "Complemento = :Complemento, Bairro = :Bairro, Cidade = :Cidade, UF = :UF, "
                           "Cep = :Cep WHERE IdCliente = :IdCliente"),
            valores);
    }
    // The id is returned through both the in-out parameter and the return value, so callers
    // receive the new key either way.
    ctx.DefinirValor(QStringLiteral("@IdCliente"), idCliente);
    ctx.DefinirValor(QStringLiteral("@RETURN_VALUE"), idCliente);
}

// ------------------------------------------------------------------ spClienteApagar

void ClienteApagar(TContextoProcedimento& ctx)
{
    const QVariant idCliente = ctx.Valor(QStringLiteral("@IdCliente"));
    // An unknown or null id is refused before anything is changed.
    if (!ClienteExiste(ctx, idCliente))
        throw Erro(ClienteInexistente(idCliente));
    // A null result means the client has no account, and the history and balance checks are
    // skipped.
    const QVariant conta
        = Ler(ctx, QStringLiteral("SELECT IdConta FROM TbConta WHERE IdCliente = :IdCliente"));
    if (!conta.isNull()) {
        // Money history is never deleted: any row naming the account refuses the delete, as
        // the server's foreign key would. Names come from the schema's own catalogue.
        T_DmModeloConexao& conexao = ctx.Conexao();
        // Each catalogue foreign key pointing at TbConta is probed; the first table holding a row
        // for this account stops the delete.
        for (const TChaveEstrangeira& fk :
            conexao.Dicionario().ChavesReferenciando(QStringLiteral("TbConta"))) {
            // Only single-column keys are probed; a composite key is passed over.
            if (fk.ColunasDependentes.size() != 1)
                continue;
            // The table and column names are taken from the schema catalogue, and only the account
            // id is bound as a value.
            if (Existe(ctx,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :IdConta")
                        .arg(fk.TabelaDependente, fk.ColunasDependentes.first()),
                    { { QStringLiteral("IdConta"), conta } }))
                throw ErroExclusaoComDependentes(fk, conexao.Motor(), conexao.Database(),
                    QStringLiteral("A conta do cliente tem lançamentos em %1.").arg(fk.TabelaDependente));
        }
        const QVariant saldo
            = Ler(ctx, QStringLiteral("SELECT SaldoAtual FROM TbConta WHERE IdConta = :IdConta"),
                { { QStringLiteral("IdConta"), conta } });
        // The balance has to equal a default Money exactly; a credit or a debit of any size blocks
        // the delete, and the message shows the amount formatted.
        if (Money::DeVariant(saldo) != Money())
            throw Erro(QStringLiteral("O cliente não pode ser excluído porque sua conta tem saldo de R$ %1.")
                           .arg(Money::DeVariant(saldo).Formatar()));
    }
    // Dependents are cleared before the parent: the card links, then the account, then the
    // personal data, and finally TbCliente itself.
    ctx.Executar(
           QStringLiteral(
               "UPDATE TbCartaoRotativo SET IdClienteVinculado = NULL WHERE IdClienteVinculado = :IdCliente"))
        .finish();
    ctx.Executar(QStringLiteral("DELETE FROM TbConta WHERE IdCliente = :IdCliente")).finish();
    ctx.Executar(QStringLiteral("DELETE FROM TbClienteNaoIntegrado WHERE IdCliente = :IdCliente")).finish();
    ctx.Executar(QStringLiteral("DELETE FROM TbCliente WHERE IdCliente = :IdCliente")).finish();
}

// ------------------------------------------------------------------ SpClienteAssociarCartaoRotativo

void ClienteAssociarCartaoRotativo(TContextoProcedimento& ctx)
{
    const QVariant idCliente = ctx.Valor(QStringLiteral("@IdCliente"));
    const QVariant numero = ctx.Valor(QStringLiteral("@NumeroCartaoRotativo"));
    // A null number and card 0 are refused separately. QVariant::toInt also returns 0 for text
    // that is not a number, so such input takes the card-0 message.
    if (numero.isNull())
        throw Erro(QStringLiteral("O número do cartão rotativo não foi informado."));
    if (numero.toInt() == 0)
        throw Erro(QStringLiteral("O cartão rotativo 0 é o da venda direta e não pode ser associado a um "
                                  "cliente."));
    if (!ClienteExiste(ctx, idCliente))
        throw Erro(ClienteInexistente(idCliente));
    const QString ler = QStringLiteral("SELECT IdClienteVinculado FROM TbCartaoRotativo "
                                       "WHERE NumeroCartaoRotativo = :NumeroCartaoRotativo");
    QSqlQuery& cartao = ctx.Executar(ler);
    // No row means the card number is not registered.
    if (!cartao.next()) {
        // The query is finished before throwing or reading further, so it is released before the
        // context runs its next statement.
        cartao.finish();
        throw Erro(QStringLiteral("O cartão rotativo %1 não está cadastrado.").arg(numero.toString()));
    }
    const QVariant vinculado = cartao.value(0);
    cartao.finish();
    // A card already linked to this client is a no-op, and nothing is written.
    if (!vinculado.isNull() && vinculado.toInt() == idCliente.toInt())
        return;

    // Drops any card this client already holds, so a client ends up with at most one card.
    ctx.Executar(QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = NULL "
                                "WHERE IdClienteVinculado = :IdCliente"))
        .finish();
    // The rule lives in the WHERE: of two workstations linking the card at once, the second
    // waits for the first and then finds the card taken.
    if (Alterar(ctx,
            QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = :IdCliente "
                           "WHERE NumeroCartaoRotativo = :NumeroCartaoRotativo AND NumeroCartaoRotativo <> 0 "
                           "AND IdClienteVinculado IS NULL "
                           "AND NOT EXISTS ( SELECT 1 FROM TbConta ct "
                           "WHERE ct.NumeroCartaoRotativo = :NumeroCartaoRotativo AND ct.SaldoAtual <> 0 )"))
        == 1)
        return;

    // A nonzero update count returns above. A second read of the link tells the two refusal causes
    // apart: another client holding the card, or a visitor balance.
    const QVariant outro = Ler(ctx, ler);
    if (!outro.isNull()) {
        // Shows the name from vwCliente, falling back to ChaveCliente when the view has no row for
        // that client.
        const QVariant nome = Ler(ctx,
            QStringLiteral("SELECT ISNULL(n.NomeCliente, c.ChaveCliente) FROM TbCliente c "
                           "LEFT JOIN vwCliente n ON n.IdCliente = c.IdCliente WHERE c.IdCliente = :Outro"),
            { { QStringLiteral("Outro"), outro } });
        throw Erro(QStringLiteral("O cartão rotativo %1 já está associado ao cliente %2.")
                       .arg(numero.toString(), nome.toString()));
    }
    // The card is unlinked here, so the update can only have failed because a visitor's account on
    // this card has a nonzero balance.
    const QVariant saldo = Ler(ctx,
        QStringLiteral("SELECT SaldoAtual FROM TbConta WHERE NumeroCartaoRotativo = :NumeroCartaoRotativo"));
    throw Erro(
        QStringLiteral("O cartão rotativo %1 está com um visitante e tem saldo de R$ %2; ele só pode ser "
                       "associado a um cliente depois de acertado o saldo.")
            .arg(numero.toString(), Money::DeVariant(saldo).Formatar()));
}

} // namespace

void RegistrarProcedimentosCliente()
{
    // The size slot holds the maximum length for texto, the precision for decimal, and 0 for
    // inteiro.
    const auto texto = [](const char* nome, int tamanho) {
        return P { QString::fromLatin1(nome), TFieldType::ftString, Entrada, tamanho };
    };
    const auto inteiro = [](const char* nome) {
        return P { QString::fromLatin1(nome), TFieldType::ftInteger, Entrada, 0 };
    };
    const auto decimal = [](const char* nome, int precisao) {
        return P { QString::fromLatin1(nome), TFieldType::ftBCD, Entrada, precisao };
    };

    // Only this procedure declares a return value and an in-out @IdCliente, because it hands back
    // the key it may have created.
    RegistroProcedimentos::Registrar({ QStringLiteral("spClienteNaoIntegradoAtualizar"),
        { P { QStringLiteral("@RETURN_VALUE"), TFieldType::ftInteger, TParameterDirection::pdReturnValue, 0 },
            P { QStringLiteral("@IdCliente"), TFieldType::ftInteger, TParameterDirection::pdInputOutput, 0 },
            texto("@ChaveCliente", 20), inteiro("@IdClienteTipo"), texto("@NomeCliente", 50),
            texto("@Login", 15), texto("@Senha", 20), texto("@Sexo", 1),
            P { QStringLiteral("@DataNascimento"), TFieldType::ftDateTime, Entrada, 0 }, texto("@RG", 20),
            texto("@Email", 40), texto("@Fone", 20), texto("@Celular", 20), texto("@Logradouro", 50),
            texto("@Complemento", 30), texto("@Bairro", 40), texto("@Cidade", 40), texto("@UF", 2),
            texto("@Cep", 9), decimal("@ValorMaximoConsumoDiario", 12), inteiro("@NumeroCartaoPermanente"),
            decimal("@PercentualDescontoAutomatico", 5),
            P { QStringLiteral("@Observacoes"), TFieldType::ftMemo, Entrada, 0 },
            texto("@CampoAgrupamento1", 100), texto("@CampoAgrupamento2", 100),
            texto("@CampoAgrupamento3", 100), texto("@CampoAgrupamento4", 100),
            texto("@CampoAgrupamento5", 100) },
        &ClienteNaoIntegradoAtualizar });

    // A single input parameter is enough: the delete statements and the account lookup read the
    // client from @IdCliente.
    RegistroProcedimentos::Registrar(
        { QStringLiteral("spClienteApagar"), { inteiro("@IdCliente") }, &ClienteApagar });

    // The name is registered exactly as spelled here, since callers look it up by this string.
    RegistroProcedimentos::Registrar({ QStringLiteral("SpClienteAssociarCartaoRotativo"),
        { inteiro("@IdCliente"), inteiro("@NumeroCartaoRotativo") }, &ClienteAssociarCartaoRotativo });
}
