#pragma once

#include "data/T_DmModeloDataset.h"
#include "util/Money.h"

#include <QDate>

#include <optional>

/// What comes back of the meals made: per day and meal product of one canteen, the meals
/// prepared against the meals turned into leftovers, in quantity and at the sale price the
/// meal had at the time.
class TDmRefeicaoDesperdicio : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmRefeicaoDesperdicio(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Days DataInicial to DataFinal, both included.
    void Filtrar(int IdCantina, const QDate& DataInicial, const QDate& DataFinal);

    struct TTotais
    {
        Money QtdePreparada;
        Money QtdeSobra;
        Money ValorPreparado;
        Money ValorSobra;
    };
    /// Over every row listed; zero while the list is closed.
    TTotais Totais();

    /// Leftovers as a share of the meals prepared (100 = all of them); empty without meals
    /// prepared.
    static std::optional<Money> PercentualSobra(const Money& Preparada, const Money& Sobra);
};
