/*
 * Records a direct sale in one database transaction. It reads the account, canteen and card number
 * from the header dataset and opens the transaction on the given connection, or on the default one
 * when none was given. It then writes a cash movement, a credit entry for the received value, one
 * receipt per payment row, the consumption with its items and an equal negative credit entry, and
 * confirms. The movement id ties the receipts and the first credit entry together, and the
 * consumption id ties the items and the second entry together, so these steps must run in this
 * order.
 */
#include "counter/forms/TDmVendaDireta.h"

#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/PercorrerLinhas.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TTransacao.h"

#include <functional>

namespace {

QString Texto(const TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsString();
}

int Inteiro(const TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsInteger();
}

} // namespace

// The note saved on every cash movement this class writes.
const QString TDmVendaDireta::Observacao = QStringLiteral("Venda direta.");

// Each data module gets this object as parent, so they are freed with it, and all five share the
// same connection pointer.
TDmVendaDireta::TDmVendaDireta(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmVendaDireta"));
    DmCaixaMovimentacao = new TDmCaixaMovimentacao(this, conexao);
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmCaixaLancamento = new TDmCaixaLancamento(this, conexao);
    DmLancamentoConsumo = new TDmLancamentoConsumo(this, conexao);
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, conexao);
}

int TDmVendaDireta::Gravar(const TVenda& Venda)
{
    // Cabecalho, Itens and Recebimentos are dereferenced without checks, so all three must point
    // to open datasets.
    const TDataSet& cabecalho = *Venda.Cabecalho;
    const int idConta = Inteiro(cabecalho, "IdConta");
    const int idCantina = Inteiro(cabecalho, "IdCantina");
    const int numeroCartao = Inteiro(cabecalho, "NumeroCartaoUtilizado");

    TTransacao transacao(*ConexaoOuPadrao(m_conexao));
    const int movimentacao = DmCaixaMovimentacao->GravarMovimentacao(Venda.IdCaixaAbertura, Observacao);
    DmLancamentoCredito->InserirLancamentoCredito(idConta, 0, movimentacao, 0, Venda.ValorRecebido);
    PercorrerLinhas(*Venda.Recebimentos, [&](const TDataSet& r) {
        // One receipt per payment row. The type code is trimmed, and the kind is always "REC".
        DmCaixaLancamento->GravarTipoRecebimento(movimentacao, Texto(r, "CdTipoRecebimento").trimmed(),
            QStringLiteral("REC"), r.FieldByName(QStringLiteral("Valor"))->AsMoney(),
            Texto(r, "CHQ_CodigoBanco"), Texto(r, "CHQ_NumeroCheque"), Texto(r, "CHQ_SerieCheque"),
            r.FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsDateTime(), Texto(r, "CHQ_NomeTitular"),
            Texto(r, "CHQ_TelefoneTitular"), Texto(r, "CHQ_CPFCNPJTitular"));
    });
    const int consumo = DmLancamentoConsumo->InserirLancamentoConsumo(
        idCantina, Venda.IdUsuarioAtendente, idConta, numeroCartao, movimentacao, Venda.ValorDesconto);
    PercorrerLinhas(*Venda.Itens, [&](const TDataSet& item) {
        // The unit price is rounded to four decimals before it is stored, so 1.23456 is written as
        // 1.2346.
        DmLancamentoConsumoItem->InserirItem(consumo, Inteiro(item, "IdProduto"),
            item.FieldByName(QStringLiteral("Quantidade"))->AsMoney(),
            item.FieldByName(QStringLiteral("PrecoUnitario"))->AsMoney().Arredondado(4));
    });
    DmLancamentoCredito->InserirLancamentoCredito(idConta, consumo, 0, 0, -Venda.ValorRecebido);
    // This is reached only when every write above returned normally. An exception leaves the
    // transaction's scope without confirming it.
    transacao.Confirmar();
    // Returns the movement id, not the consumption id.
    return movimentacao;
}
