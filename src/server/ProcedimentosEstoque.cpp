#include "server/ProcedimentosEstoque.h"

#include "server/AuxiliaresProcedimento.h"

#include "data/RegistroProcedimentos.h"
#include "util/Money.h"

#include <QSqlQuery>

#include <map>
#include <utility>

// Stock documents (entries, transfers, adjustments, returns) move stock only when concluded.
// The document's row is held while it is concluded, so a second conclusion waits and then
// finds it concluded; the stock itself moves through SpProdutoEstoqueMovimentar.
namespace {

using namespace AuxiliaresProcedimento;
using P = TDefinicaoParametro;

QString Chave(const char* nome)
{
    return QString::fromLatin1(nome);
}

struct TDocumento
{
    int IdCantina = 0;
    QString Tipo;
    bool Concluido = false;
    QVariant IdCantinaDestino;
};

TDocumento LerDocumento(TContextoProcedimento& ctx, int id)
{
    QSqlQuery& q = ctx.Executar(QStringLiteral("SELECT IdCantina, TipoMovimentacao, StMovimentacaoConcluida, "
                                               "Transf_IdCantinaDestino FROM TbProdutoMovimentacao WHERE "
                                               "IdProdutoMovimentacao = :Id"),
        { { Chave("Id"), id } });
    if (!q.next()) {
        q.finish();
        throw Erro(QStringLiteral("A movimentação de produtos %1 não existe.").arg(id));
    }
    TDocumento d { q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt() != 0,
        IdOuNulo(q.value(3)) };
    q.finish();
    return d;
}

/// How much each (product, canteen) rises; ordered by product and then canteen, the order
/// every document takes its stock rows in, so two documents never wait for each other in a
/// circle on PostgreSQL.
using TVariacoes = std::map<std::pair<int, int>, Money>;

TVariacoes Variacoes(TContextoProcedimento& ctx, int id, const TDocumento& d)
{
    const bool ajuste = d.Tipo == QLatin1String("AJU");
    const bool transferencia = d.Tipo == QLatin1String("TRF");
    TVariacoes variacoes;
    QSqlQuery& q = ctx.Executar(QStringLiteral("SELECT IdProduto, Quantidade FROM TbProdutoMovimentacaoItem "
                                               "WHERE IdProdutoMovimentacao = :Id ORDER BY "
                                               "IdProdutoMovimentacaoItem"),
        { { Chave("Id"), id } });
    QList<std::pair<int, Money>> itens;
    while (q.next())
        itens << std::pair { q.value(0).toInt(), Money::DeVariant(q.value(1)) };
    q.finish();
    for (const auto& [produto, quantidade] : itens) {
        // An adjustment's sign says which way it goes; any other document moves goods one
        // way only, so a quantity that is not positive is a typing error, not a reversal.
        if (ajuste ? quantidade.EhZero() : quantidade <= Money())
            throw Erro(ajuste
                    ? QStringLiteral("A quantidade de um item do ajuste de estoque não pode ser zero.")
                    : QStringLiteral("A quantidade de cada item da movimentação deve ser maior "
                                     "que zero."));
        if (transferencia) {
            variacoes[{ produto, d.IdCantina }] -= quantidade;
            variacoes[{ produto, d.IdCantinaDestino.toInt() }] += quantidade;
        } else {
            // An entry raises the canteen it was received in, a return the canteen that took
            // the goods back; an adjustment moves it by its signed quantity.
            variacoes[{ produto, d.IdCantina }] += quantidade;
        }
    }
    return variacoes;
}

/// The stock procedure as a nested call: it meets the same checks, and tests can fail it.
void MovimentarEstoque(TContextoProcedimento& ctx, int idProduto, int idCantina, const Money& sobe)
{
    const QString nome = QStringLiteral("SpProdutoEstoqueMovimentar");
    const TDefinicaoProcedimento* definicao = RegistroProcedimentos::Procurar(nome);
    if (!definicao)
        throw Erro(QStringLiteral("O procedimento %1 não está disponível.").arg(nome));
    TParameters parametros;
    for (const P& p : definicao->Parametros)
        parametros.AddParameter(p.Nome, p.Tipo, p.Direcao, p.Tamanho);
    parametros.ParamByName(QStringLiteral("@IdCantina"))->SetValue(idCantina);
    parametros.ParamByName(QStringLiteral("@IdProduto"))->SetValue(idProduto);
    // That procedure lowers by a positive quantity.
    parametros.ParamByName(QStringLiteral("@Quantidade"))->SetValue((-sobe).ParaVariant());
    TContextoProcedimento interno(ctx.Conexao(), parametros);
    RegistroProcedimentos::AntesDeExecutar(definicao->Nome);
    definicao->Implementacao(interno);
}

void ProdutoMovimentacaoEstoqueAtualizar(TContextoProcedimento& ctx)
{
    const QVariant informado = ctx.Valor(QStringLiteral("@PM_IdProdutoMovimentacao"));
    if (informado.isNull() || informado.toInt() <= 0)
        throw Erro(QStringLiteral("A movimentação de produtos a concluir não foi informada."));
    const int id = informado.toInt();
    TravarLinha(ctx, QStringLiteral("TbProdutoMovimentacao"), QStringLiteral("IdProdutoMovimentacao"), id);
    const TDocumento d = LerDocumento(ctx, id);
    if (d.Concluido)
        throw Erro(QStringLiteral("A movimentação de produtos %1 já foi concluída.").arg(id));
    if (d.Tipo == QLatin1String("TRF")) {
        if (d.IdCantinaDestino.isNull())
            throw Erro(QStringLiteral("Informe a cantina destino da transferência %1.").arg(id));
        if (d.IdCantinaDestino.toInt() == d.IdCantina)
            throw Erro(QStringLiteral("A cantina destino da transferência %1 deve ser diferente da cantina "
                                      "de origem.")
                           .arg(id));
    } else if (d.Tipo != QLatin1String("ENT") && d.Tipo != QLatin1String("AJU")
        && d.Tipo != QLatin1String("DEV")) {
        throw Erro(QStringLiteral("O tipo de movimentação \"%1\" não é conhecido.").arg(d.Tipo));
    }

    for (const auto& [chave, sobe] : Variacoes(ctx, id, d))
        if (!sobe.EhZero())
            MovimentarEstoque(ctx, chave.first, chave.second, sobe);

    if (Alterar(ctx,
            QStringLiteral("UPDATE TbProdutoMovimentacao SET StMovimentacaoConcluida = 1 WHERE "
                           "IdProdutoMovimentacao = :Id AND StMovimentacaoConcluida = 0"),
            { { Chave("Id"), id } })
        != 1)
        throw Erro(QStringLiteral("A movimentação de produtos %1 já foi concluída.").arg(id));
}

} // namespace

void RegistrarProcedimentosEstoque()
{
    RegistroProcedimentos::Registrar({ QStringLiteral("SpProdutoMovimentacaoEstoqueAtualizar"),
        { P { QStringLiteral("@RETURN_VALUE"), TFieldType::ftInteger, TParameterDirection::pdReturnValue, 0 },
            P { QStringLiteral("@PM_IdProdutoMovimentacao"), TFieldType::ftInteger,
                TParameterDirection::pdInput, 0 } },
        &ProdutoMovimentacaoEstoqueAtualizar });
}
