#pragma once

#include "util/Money.h"

#include <QObject>

class TDataSet;
class TDmConta;
class TDmLancamentoConsumo;
class TDmLancamentoConsumoItem;
class TDmLancamentoCredito;
class T_DmModeloConexao;

/// Writes a delivery in one transaction: the consumption with its items (which lower the
/// stock), the account's debit and, for a rotating card the attendant keeps, the card's
/// release from the client. Either all of it is committed or nothing is.
class TDmEntregaProduto : public QObject
{
    Q_OBJECT

public:
    explicit TDmEntregaProduto(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmLancamentoConsumo* DmLancamentoConsumo;
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem;
    TDmLancamentoCredito* DmLancamentoCredito;
    TDmConta* DmConta;

    /// The delivery as the counter built it: the consumption header and items (in memory),
    /// who served, and whether the rotating card used must be released from its client.
    struct TEntrega
    {
        int IdUsuarioAtendente = 0;
        TDataSet* Cabecalho = nullptr;
        TDataSet* Itens = nullptr;
        /// "Valor do desconto" and "Valor total geral" (the items less the discount).
        Money ValorDesconto;
        Money ValorTotalGeral;
        bool DesvincularCartao = false;
    };

    /// Writes the delivery and commits; returns the new consumption. On any failure the
    /// whole transaction is rolled back and the error reaches the caller. The current rows
    /// of the lists are kept.
    int Gravar(const TEntrega& Entrega);

private:
    T_DmModeloConexao* m_conexao;
};
