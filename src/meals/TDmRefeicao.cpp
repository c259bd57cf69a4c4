#include "meals/TDmRefeicao.h"

#include "counter/TDmLancamentoConsumoItem.h"
#include "data/PercorrerLinhas.h"
#include "data/TADOCommand.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "data/TTransacao.h"
#include "data/T_DmModeloDataset.h"

#include <QList>
#include <algorithm>

const QString TDmRefeicao::TipoPreparacao = QStringLiteral("PRE");
const QString TDmRefeicao::TipoSobra = QStringLiteral("SOB");

TDmRefeicao::TDmRefeicao(QObject* parent, T_DmModeloConexao* conexao) : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmRefeicao"));
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, conexao);
    cmdRegistrarMovimentacao = new TADOCommand(this, conexao);
    // The price is read where the row is written, so it is the one in force at that moment.
    cmdRegistrarMovimentacao->SetCommandText(QStringLiteral(
        "INSERT INTO TbRefeicaoMovimentacao ( IdCantina, IdProduto, TipoMovimentacao, Quantidade, "
        "ValorPrecoVenda, IdUsuario )\r\nSELECT\t:IdCantina, p.IdProduto, :TipoMovimentacao, :Quantidade, "
        "ISNULL(p.ValorPrecoVenda, 0), :IdUsuario\r\nFROM\tTbProduto p\r\nWHERE\tp.IdProduto = :IdProduto"));
}

void TDmRefeicao::Preparar(const TRefeicao& Refeicao)
{
    Gravar(Refeicao, 1, TipoPreparacao);
}

void TDmRefeicao::TransformarSobra(const TRefeicao& Refeicao)
{
    Gravar(Refeicao, -1, TipoSobra);
}

void TDmRefeicao::Gravar(const TRefeicao& Refeicao, int Sinal, const QString& Tipo)
{
    const Money& QuantidadeRefeicao = Refeicao.QuantidadeRefeicao;
    T_DmModeloConexao& conexao = *ConexaoOuPadrao(m_conexao);
    TTransacao transacao(conexao);
    // One change per line, also when a product is listed twice: the stock follows the list.
    struct TMudanca
    {
        int IdProduto;
        Money Quantidade;
    };
    QList<TMudanca> mudancas;
    PercorrerLinhas(*Refeicao.Itens, [&](const TDataSet& item) {
        const Money quantidade = item.FieldByName(QStringLiteral("Quantidade"))->AsMoney();
        mudancas.append({ item.FieldByName(QStringLiteral("IdProduto"))->AsInteger(),
            Sinal > 0 ? quantidade : -quantidade });
    });
    mudancas.append({ Refeicao.IdProdutoRefeicao, Sinal > 0 ? -QuantidadeRefeicao : QuantidadeRefeicao });
    // The stock rows are taken in product order, as stock documents take them, so two
    // workstations preparing meals from the same products never wait for each other in a circle.
    std::stable_sort(mudancas.begin(), mudancas.end(),
        [](const TMudanca& a, const TMudanca& b) { return a.IdProduto < b.IdProduto; });
    for (const TMudanca& m : mudancas)
        DmLancamentoConsumoItem->MovimentarEstoque(Refeicao.IdCantina, m.IdProduto, m.Quantidade);

    TParameters& p = cmdRegistrarMovimentacao->Parameters();
    const auto definir = [&p](const char* nome, TFieldType tipo, const QVariant& valor) {
        T_DmModeloDataset::DefinirParametro(p, QString::fromLatin1(nome), valor, tipo);
    };
    definir("IdCantina", TFieldType::ftInteger, Refeicao.IdCantina);
    definir("IdProduto", TFieldType::ftInteger, Refeicao.IdProdutoRefeicao);
    definir("TipoMovimentacao", TFieldType::ftString, Tipo);
    definir("Quantidade", TFieldType::ftBCD, QuantidadeRefeicao.ParaVariant());
    definir("IdUsuario", TFieldType::ftInteger,
        Refeicao.IdUsuario > 0 ? QVariant(Refeicao.IdUsuario) : QVariant());
    conexao.ExecutarComando(*cmdRegistrarMovimentacao);
    transacao.Confirmar();
}
