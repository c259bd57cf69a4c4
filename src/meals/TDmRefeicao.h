#pragma once

#include "util/Money.h"

#include <QObject>

class TADOCommand;
class TDataSet;
class TDmLancamentoConsumoItem;
class T_DmModeloConexao;

/// Writes a meal preparation or a leftover transformation in one transaction: one stock
/// change per listed line, one for the meal, and the row the waste view reads. Either all
/// of it is committed or nothing is.
class TDmRefeicao : public QObject
{
    Q_OBJECT

public:
    explicit TDmRefeicao(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Its stock procedure moves the stock of each line and of the meal.
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem;
    TADOCommand* cmdRegistrarMovimentacao;

    struct TRefeicao
    {
        int IdCantina = 0;
        int IdUsuario = 0;
        /// The listed products (IdProduto, Quantidade), first to last.
        TDataSet* Itens = nullptr;
        int IdProdutoRefeicao = 0;
        /// Meals made; for leftovers, the total of the listed quantities.
        Money QuantidadeRefeicao;
    };

    /// The listed products leave the stock, the meals enter it.
    void Preparar(const TRefeicao& Refeicao);
    /// The listed products enter the stock, the meal leaves it by their total.
    void TransformarSobra(const TRefeicao& Refeicao);

    static const QString TipoPreparacao;
    static const QString TipoSobra;

private:
    /// Sinal 1: the lines leave the stock; -1: they enter it. The meal moves the other way.
    void Gravar(const TRefeicao& Refeicao, int Sinal, const QString& Tipo);

    T_DmModeloConexao* m_conexao;
};
