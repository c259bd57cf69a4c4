#pragma once

#include "util/Money.h"

#include <QObject>
#include <QString>

class TDataSet;
class TDmCaixaLancamento;
class TDmCaixaMovimentacao;
class TDmLancamentoCredito;
class TDmProdutoMovimentacao;
class TDmProdutoMovimentacaoItem;
class T_DmModeloConexao;

/// Writes a product return in one transaction: the "DEV" stock document with its items,
/// concluded by the database (which puts the goods back in the canteen's stock), and the
/// client's money: a credit on an account, or cash paid out of the operator's opening.
/// Either all of it is committed or nothing is.
class TDmDevolucaoProduto : public QObject
{
    Q_OBJECT

public:
    explicit TDmDevolucaoProduto(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmProdutoMovimentacao* DmProdutoMovimentacao;
    TDmProdutoMovimentacaoItem* DmProdutoMovimentacaoItem;
    TDmLancamentoCredito* DmLancamentoCredito;
    TDmCaixaMovimentacao* DmCaixaMovimentacao;
    TDmCaixaLancamento* DmCaixaLancamento;

    /// The returned products as the counter listed them: the items of the product list (in
    /// memory: IdProduto, Quantidade, PrecoUnitario) and their total.
    struct TDevolucao
    {
        int IdCantina = 0;
        TDataSet* Itens = nullptr;
        Money ValorTotal;
    };

    /// The total is put on the account; returns the stock document.
    int GravarCredito(const TDevolucao& Devolucao, int IdConta);
    /// The total is paid in cash out of the opening; returns the cash movement.
    int GravarDinheiro(const TDevolucao& Devolucao, int IdCaixaAbertura);

    /// The opening's current cash ("DIN"); "Registro não encontrado" when the opening has never
    /// had a cash line.
    Money SaldoDinheiro(int IdCaixaAbertura);

    /// The cash movement's observation: how many products (list lines) were returned.
    static QString Observacao(int Linhas);

private:
    /// Both stock lists emptied, so that a document left by a failed attempt is never posted again.
    void PrepararDocumento();
    /// The header and items of the stock document, concluded; returns its id as the insert gave it.
    int GravarDocumento(const TDevolucao& Devolucao, int IdCaixaMovimentacao);

    T_DmModeloConexao* m_conexao;
};
