#pragma once

#include "data/T_DmModeloDataset.h"

#include <QDate>
#include <QDateTime>

class TADOStoredProc;
class TDataSource;

/// Cash register openings and their balances per payment type; opening, closing and
/// adjusting a register go through the database's procedures.
class TDmCaixaAbertura : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmCaixaAbertura(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADODataSet* dtsAberturaSaldo;
    TADOStoredProc* SpCaixaEfetuarAbertura;
    TADOStoredProc* SpCaixaEfetuarFechamento;
    TADOStoredProc* spAjustarSaldo;

    /// dtsAberturaSaldo follows the opening (IdCaixaAbertura) current in Mestre.
    void VincularCaixa(TDataSource* Mestre);
    /// Sums over the balance rows as the database holds them now; the current row stays.
    Money SomarSaldoInicial();
    Money SomarSaldoAtual();
    void FiltrarAberturas(int IdCaixa, const QDate& DataAberturaInicial, const QDate& DataAberturaFinal);

    /// IdCaixaAberturaAnterior: the register's latest opening as last read (0 when never opened).
    void AbrirCaixa(int IdCaixa, int IdCaixaAberturaAnterior);
    void FecharCaixa(int IdCaixa);

    struct TCheque
    {
        QString CodigoBanco;
        QString NumeroCheque;
        QString SerieCheque;
        QDateTime DataParaDeposito;
        QString NomeTitular;
        QString TelefoneTitular;
        QString CPFCNPJTitular;
    };
    /// An adjustment ("AJU"), withdrawal ("RET") or transfer ("TRF") as one movement; returns its id.
    /// The cheque data go only towards "CHQ" and never with a withdrawal.
    int AjustarSaldo(int IdCaixaAbertura, const QString& CdTipoRecebimentoOrigem,
        const QString& CdTipoRecebimentoDestino, const QString& CdCaixaTipoLancamento,
        const QString& Observacao, const Money& ValorAjuste, const TCheque& Cheque = {});

private:
    Money SomarSaldo(const QString& Campo);
    void ReabrirLista();
};
