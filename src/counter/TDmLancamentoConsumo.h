#pragma once

#include "data/T_DmModeloDataset.h"

#include <QDate>

#include <functional>

class TADOStoredProc;

/// Consumption headers (vwLancamentoConsumo): the list of registered sales and deliveries,
/// and the in-memory header of one being built at the counter.
class TDmLancamentoConsumo : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmLancamentoConsumo(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOStoredProc* SpLancamentoConsumoInserir;

    /// Card kind for FiltrarLancamentos.
    enum TTipoCartao { SomenteVendaDireta = 0, ExcetoVendaDireta = 1, Todos = 2 };

    /// Appends the header of a consumption being built (dts in memory editing mode).
    void NovoLancamento(int IdConta, int NumeroCartaoUtilizado, int IdCantina);
    /// Dates apply only when both are valid; an attendant of 0 means every attendant.
    void FiltrarLancamentos(int IdCantina, int IdUsuarioAtendente, const QDate& DataInicial,
        const QDate& DataFinal, const QString& TextoConta, int TipoCartao);
    void FiltrarCaixaMovimentacao(int IdCaixaMovimentacao);
    void FiltrarLancamentoConsumo(int IdLancamentoConsumo);
    /// Prints the receipt of the current row: the dot-matrix receipt, or the stored report when
    /// TALU.INI [ImpressoraMatricial] Matricial=0. The printers are registered by the cash and
    /// report subsystems at start-up.
    void ImprimirComprovante();
    using TImpressoraComprovante = std::function<void(int IdLancamentoConsumo)>;
    static void RegistrarImpressoraMatricial(TImpressoraComprovante impressora);
    static void RegistrarImpressoraRelatorio(TImpressoraComprovante impressora);

    /// Returns the new consumption's id.
    int InserirLancamentoConsumo(int IdCantina, int IdUsuarioAtendente, int IdConta,
        int NumeroCartaoUtilizado, int IdCaixaMovimentacao, const Money& ValorDesconto);
};
