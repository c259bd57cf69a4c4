#pragma once

#include "data/T_DmModeloDataset.h"

#include <QDateTime>

class TADOStoredProc;
class TDataSource;

/// Cash postings: one amount of one payment type inside a cash movement. The receipt window
/// also keeps its list of receipt lines here, in memory.
class TDmCaixaLancamento : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmCaixaLancamento(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOStoredProc* SpCaixaMovimentacaoGravarTipoRecebimento;

    /// Writes one posting. The cheque data go only with a "REC" posting of type "CHQ" or "CHP".
    void GravarTipoRecebimento(int IdCaixaMovimentacao, const QString& CdTipoRecebimento,
        const QString& CdCaixaTipoLancamento, const Money& Valor, const QString& CodigoBanco = {},
        const QString& NumeroCheque = {}, const QString& SerieCheque = {}, const QDateTime& DataCheque = {},
        const QString& NomeTitular = {}, const QString& TelefoneTitular = {},
        const QString& CPFCNPJTitular = {});

    void VincularCaixaMovimentacao(TDataSource* Mestre);
    /// With 0 the list opens empty.
    void FiltrarCaixaLancamento(int IdCaixaLancamento);
    void FiltrarCaixaMovimentacao(int IdCaixaMovimentacao, bool SomenteCheques);

    /// Sum of Valor over all rows (0 when closed); the current row stays.
    Money SomarValor();
    /// Stops on the first "DIN" row; false (after the last row) when there is none.
    bool LocalizarDinheiro();

    /// The display name of a posting kind ("n/a" for an unknown one).
    static QString NomeTipoLancamento(const QString& CdCaixaTipoLancamento);

protected:
    void AntesDeGravar(TDataSet& DataSet) override;
};
