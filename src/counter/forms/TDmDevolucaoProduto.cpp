/*
 * Writes a product return. GravarCredito and GravarDinheiro each clear the stock lists, open a
 * transaction, write the "DEV" stock document through GravarDocumento, and then confirm. The
 * credit path adds a credit entry on the account, and the cash path adds a cash movement with a
 * negative cash line. The cash path writes the movement first because the stock header stores its
 * id; the credit path writes the document first because the credit entry refers to it.
 * SaldoDinheiro reads the opening's cash balance with a direct query.
 */
#include "counter/forms/TDmDevolucaoProduto.h"

#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/PercorrerLinhas.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TTransacao.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "util/Excecoes.h"

namespace {

const QString TipoDevolucao = QStringLiteral("DEV");

} // namespace

TDmDevolucaoProduto::TDmDevolucaoProduto(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmDevolucaoProduto"));
    DmProdutoMovimentacao = new TDmProdutoMovimentacao(this, conexao);
    DmProdutoMovimentacaoItem = new TDmProdutoMovimentacaoItem(this, conexao);
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmCaixaMovimentacao = new TDmCaixaMovimentacao(this, conexao);
    DmCaixaLancamento = new TDmCaixaLancamento(this, conexao);
}

QString TDmDevolucaoProduto::Observacao(int Linhas)
{
    // The noun follows the line count: 1 gives "Devolução composta por 1 produto." and 3 gives
    // "Devolução composta por 3 produtos."; any count up to 1 stays singular.
    return QStringLiteral("Devolução composta por ") + QString::number(Linhas) + QStringLiteral(" produto")
        + (Linhas > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(".");
}

Money TDmDevolucaoProduto::SaldoDinheiro(int IdCaixaAbertura)
{
    return Money::DeVariant(ConexaoOuPadrao(m_conexao)->ObterValor(
        QStringLiteral("SELECT SaldoAtual FROM vwCaixaSaldo WHERE IdCaixaAbertura = ")
        + QString::number(IdCaixaAbertura) + QStringLiteral(" AND CdTipoRecebimento = 'DIN'")));
}

void TDmDevolucaoProduto::PrepararDocumento()
{
    TDataSet* cabecalho = DmProdutoMovimentacao->dts;
    TDataSet* itens = DmProdutoMovimentacaoItem->dts;
    // Items are handled before the header: any pending edit is cancelled and the list closed. Both
    // lists are then reopened filtered on document 0, so that Append works on freshly filtered
    // lists rather than on leftover rows.
    for (TDataSet* ds : { itens, cabecalho }) {
        if (ds->EmEdicao())
            ds->Cancel();
        ds->Close();
    }
    DmProdutoMovimentacao->FiltrarMovimentacao(0);
    DmProdutoMovimentacaoItem->FiltrarMovimentacao(0);
    cabecalho->Open();
    itens->Open();
}

int TDmDevolucaoProduto::GravarDocumento(const TDevolucao& Devolucao, int IdCaixaMovimentacao)
{
    TDataSet& cabecalho = *DmProdutoMovimentacao->dts;
    cabecalho.Append();
    cabecalho.FieldByName(QStringLiteral("TipoMovimentacao"))->SetAsString(TipoDevolucao);
    cabecalho.FieldByName(QStringLiteral("IdCantina"))->SetAsInteger(Devolucao.IdCantina);
    // An id of zero means there is no cash movement, which is the credit path, and the field is
    // then left unset.
    if (IdCaixaMovimentacao > 0)
        cabecalho.FieldByName(QStringLiteral("IdCaixaMovimentacao"))->SetAsInteger(IdCaixaMovimentacao);
    cabecalho.Post();
    // The key the insert gave this row: another counter may insert a document meanwhile.
    const int documento = cabecalho.FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger();
    if (documento <= 0)
        throw EKelvora(QStringLiteral("A movimentação de produtos da devolução não foi gravada."));

    TDataSet& itens = *DmProdutoMovimentacaoItem->dts;
    // Each line of the listed products becomes one item of the document. The unit price is rounded
    // to four decimals, so 2.345678 becomes 2.3457.
    PercorrerLinhas(*Devolucao.Itens, [&](const TDataSet& linha) {
        itens.Append();
        itens.FieldByName(QStringLiteral("IdProdutoMovimentacao"))->SetAsInteger(documento);
        itens.FieldByName(QStringLiteral("IdProduto"))
            ->SetAsInteger(linha.FieldByName(QStringLiteral("IdProduto"))->AsInteger());
        itens.FieldByName(QStringLiteral("Quantidade"))
            ->SetAsMoney(linha.FieldByName(QStringLiteral("Quantidade"))->AsMoney());
        itens.FieldByName(QStringLiteral("Entrada_Devolucao_ValorUnitario"))
            ->SetAsMoney(linha.FieldByName(QStringLiteral("PrecoUnitario"))->AsMoney().Arredondado(4));
        itens.Post();
    });
    // Stock is updated for the whole document only after every item has been posted.
    DmProdutoMovimentacao->AtualizarEstoque(documento);
    return documento;
}

int TDmDevolucaoProduto::GravarCredito(const TDevolucao& Devolucao, int IdConta)
{
    PrepararDocumento();
    int documento = 0;
    {
        // The transaction is scoped to this block. Leaving it through an exception before
        // Confirmar skips the commit, so the document and the credit stand or fall together.
        TTransacao transacao(*ConexaoOuPadrao(m_conexao));
        documento = GravarDocumento(Devolucao, 0);
        DmLancamentoCredito->InserirLancamentoCredito(IdConta, 0, 0, documento, Devolucao.ValorTotal);
        transacao.Confirmar();
    }
    return documento;
}

int TDmDevolucaoProduto::GravarDinheiro(const TDevolucao& Devolucao, int IdCaixaAbertura)
{
    PrepararDocumento();
    int movimentacao = 0;
    {
        TTransacao transacao(*ConexaoOuPadrao(m_conexao));
        movimentacao = DmCaixaMovimentacao->GravarMovimentacao(
            IdCaixaAbertura, Observacao(Devolucao.Itens->RecordCount()));
        DmCaixaLancamento->GravarTipoRecebimento(
            movimentacao, QStringLiteral("DIN"), TipoDevolucao, -Devolucao.ValorTotal);
        GravarDocumento(Devolucao, movimentacao);
        transacao.Confirmar();
    }
    return movimentacao;
}
