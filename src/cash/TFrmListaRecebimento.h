#pragma once

#include "ui/T_FrmModeloCadastro.h"
#include "util/Money.h"

#include <QList>

class QLabel;
class QPlainTextEdit;
class QTableView;
class TCalcEdit;
class TDataSet;
class TDmCaixaLancamento;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Recebimento": the operator splits an amount due over payment types, with change on cash
/// and, when the caller allows it, a discount. It writes nothing: after OK the caller reads
/// the receipt lines (DmCaixaLancamento), ValorRecebidoTotal and ValorDesconto and writes
/// them in its own transaction.
class TFrmListaRecebimento : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmListaRecebimento(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr Money ValorRecebidoMaximo = Money::DeBruto(1'000'000LL * Money::Escala);

    QWidget* TabSheetRecebimento;
    T_FrmModeloCadastroToolbar* ToolbarRecebimento;
    QPlainTextEdit* MemoTipoRecebimento;
    TCalcEdit* RxCalcEditCodigoTipoRecebimento;
    TCalcEdit* RxCalcEditValorRecebido;
    QTableView* DBGridRecebimentos;
    TCalcEdit* RxCalcEditValorASerRecebido;
    TCalcEdit* RxCalcEditValorDesconto;
    TCalcEdit* RxCalcEditValorASerRecebidoTotal;
    TCalcEdit* RxCalcEditValorRecebidoTotal;
    QLabel* lblSaldoReceberTroco;
    TCalcEdit* RxCalcEditSaldoAReceber;
    /// The receipt lines, in memory only.
    TDmCaixaLancamento* DmCaixaLancamento;

    /// Keeps the amount due and offers "F7-Conceder desconto" when a discount is allowed.
    void DefinirValorReceber(bool PermitirDesconto, const Money& ValorReceber);

    Money ValorRecebidoTotal() const;
    Money ValorDesconto() const;
    /// "Valor total a ser recebido" less "Valor recebido total": above zero while money is
    /// still due, below zero when change is due.
    Money Saldo() const { return m_saldo; }

    /// Totals, balance or change, the prefilled value and the commands' state.
    void Recalcular();
    /// The typed payment-type code (Enter in the box, or leaving it).
    void ConfirmarCodigoTipoRecebimento();
    /// The typed value (Enter in the box, or leaving it).
    void ConfirmarValorRecebido();
    void actRemoverRecebimentoExecute();
    void actAlterarChequeExecute();
    void actConcederDescontoExecute();
    void actFinalizarExecute();

    /// The payment types in use, in the order of their position codes.
    struct TTipoRecebimento
    {
        QString Codigo;
        QString Nome;
    };
    const QList<TTipoRecebimento>& TiposRecebimento() const { return m_tipos; }

protected:
    void AoPrimeiraAtivacao() override;
    bool TeclaPressionada(QKeyEvent* Evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CarregarTiposRecebimento();
    TDataSet& Lista() const;
    bool LinhaEmEdicao() const;
    QString TipoLinha() const;
    /// Opens the cheque dialog for the line being entered or edited; true on OK, the line then
    /// holding the dialog's data.
    bool EditarCheque();
    void AtualizarAcoes();
    void Erro(const QString& Titulo, const QString& Mensagem);

    T_DmModeloConexao* m_conexao;
    QList<TTipoRecebimento> m_tipos;
    /// A code typed and not yet looked up (leaving the box looks it up once).
    bool m_codigoDigitado = false;
    Money m_valorReceber;
    Money m_saldo;
};
