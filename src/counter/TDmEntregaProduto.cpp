/*
 * Writes a finished counter delivery through four owned data modules, all built on the connection
 * given to the constructor. Gravar inserts the consumption first, because the id it returns ties
 * the items and the account debit to it.
 */
#include "counter/TDmEntregaProduto.h"

#include "counter/TDmConta.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/PercorrerLinhas.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TTransacao.h"

TDmEntregaProduto::TDmEntregaProduto(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmEntregaProduto"));
    DmLancamentoConsumo = new TDmLancamentoConsumo(this, conexao);
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, conexao);
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmConta = new TDmConta(this, conexao);
}

int TDmEntregaProduto::Gravar(const TEntrega& Entrega)
{
    const TDataSet& cabecalho = *Entrega.Cabecalho;
    const auto inteiro = [](const TDataSet& ds, const char* campo) {
        return ds.FieldByName(QString::fromLatin1(campo))->AsInteger();
    };
    const int idConta = inteiro(cabecalho, "IdConta");
    const int numeroCartao = inteiro(cabecalho, "NumeroCartaoUtilizado");

    TTransacao transacao(*ConexaoOuPadrao(m_conexao));
    const int consumo = DmLancamentoConsumo->InserirLancamentoConsumo(inteiro(cabecalho, "IdCantina"),
        Entrega.IdUsuarioAtendente, idConta, numeroCartao, 0, Entrega.ValorDesconto);
    PercorrerLinhas(*Entrega.Itens, [&](const TDataSet& item) {
        // Unit prices are rounded to four decimals before they are written; quantities are written
        // as read.
        DmLancamentoConsumoItem->InserirItem(consumo, inteiro(item, "IdProduto"),
            item.FieldByName(QStringLiteral("Quantidade"))->AsMoney(),
            item.FieldByName(QStringLiteral("PrecoUnitario"))->AsMoney().Arredondado(4));
    });
    // The debit is the negated total, so a total of 25.50 becomes a credit entry of -25.50. The
    // zero ids for the cash movement and the product movement are sent as NULL.
    DmLancamentoCredito->InserirLancamentoCredito(idConta, consumo, 0, 0, -Entrega.ValorTotalGeral);
    if (Entrega.DesvincularCartao)
        DmConta->DesvincularCartaoRotativo(numeroCartao);
    // Committing only here means that an exception from any step above skips the commit.
    transacao.Confirmar();
    return consumo;
}
