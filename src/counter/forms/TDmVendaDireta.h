#pragma once

#include "util/Money.h"

#include <QObject>
#include <QString>

class TDataSet;
class TDmCaixaLancamento;
class TDmCaixaMovimentacao;
class TDmLancamentoConsumo;
class TDmLancamentoConsumoItem;
class TDmLancamentoCredito;
class T_DmModeloConexao;

/// Writes a direct sale in one transaction: the cash movement with its receipts by payment
/// type, the money put on the card-0 account, the consumption with its items (which lower
/// the stock) and the consumption's debit. Either all of it is committed or nothing is.
class TDmVendaDireta : public QObject
{
    Q_OBJECT

public:
    explicit TDmVendaDireta(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmCaixaMovimentacao* DmCaixaMovimentacao;
    TDmLancamentoCredito* DmLancamentoCredito;
    TDmCaixaLancamento* DmCaixaLancamento;
    TDmLancamentoConsumo* DmLancamentoConsumo;
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem;

    /// The sale as the counter built it: the consumption header and items (in memory), the
    /// receipt lines of the payment entry, what was received and the discount granted there.
    struct TVenda
    {
        int IdCaixaAbertura = 0;
        int IdUsuarioAtendente = 0;
        TDataSet* Cabecalho = nullptr;
        TDataSet* Itens = nullptr;
        TDataSet* Recebimentos = nullptr;
        Money ValorRecebido;
        Money ValorDesconto;
    };

    /// Writes the sale and commits; returns the new cash movement. On any failure the whole
    /// transaction is rolled back and the error reaches the caller. The current rows of the
    /// three lists are kept.
    int Gravar(const TVenda& Venda);

    static const QString Observacao;

private:
    T_DmModeloConexao* m_conexao;
};
