#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QComboBox;
class QDateEdit;
class QTableView;
class TCalcEdit;
class TDBEdit;
class TDBMemo;
class TDataSource;
class TDmCaixa;
class TDmCaixaAbertura;
class TDmCaixaLancamento;
class TDmCaixaMovimentacao;
class TDmLancamentoCredito;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Controle de caixa": opening and closing registers, their balances per payment type,
/// adjustments, withdrawals and transfers (first tab); past openings, their movements with
/// reversed ones in red, reversal and a second copy of the receipt (second tab).
class TFrmCaixa : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmCaixa(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmCaixa* DmCaixa;
    TDmCaixaAbertura* DmCaixaAbertura;
    TDmCaixaMovimentacao* DmCaixaMovimentacao;
    TDmLancamentoCredito* DmLancamentoCredito;
    TDmCaixaLancamento* DmCaixaLancamento;
    TDataSource* DataSourceSaldo;
    TDataSource* DataSourceMovimentacao;
    TDataSource* DataSourceCredito;
    TDataSource* DataSourceLancamento;

    QWidget* TabSheetAberturaFechamento;
    T_FrmModeloCadastroToolbar* ToolbarAberturaFechamento;
    QTableView* DBGridCaixa;
    TDBEdit* EditDataHoraAbertura;
    TDBEdit* EditDataHoraFechamento;
    TDBEdit* EditNomeUsuario;
    TCalcEdit* RxCalcEditSaldoInicial;
    TCalcEdit* RxCalcEditSaldoAtual;
    QTableView* DBGridSaldo;

    QWidget* TabSheetMovimentacao;
    T_FrmModeloCadastroToolbar* ToolbarMovimentacao;
    QComboBox* DBLookupComboCaixa;
    QDateEdit* DateEditDataInicio;
    QDateEdit* DateEditDataFinal;
    QTableView* DBGridAbertura;
    QTableView* DBGridMovimentacao;
    QTableView* DBGridCredito;
    QTableView* DBGridLancamento;
    TDBMemo* MemoObservacao;

    void PageControlCadastroChange() override;

    /// Labels, enabled states and balance sums after anything that changes the register row.
    void AtualizarComandos();
    /// "F2-Abrir caixa" / "F5-Fechar caixa".
    void actAbrirFecharExecute();
    /// Kinds of the adjustment dialog: 0 adjustment, 1 withdrawal, 2 transfer.
    void AjustarSaldo(int Tipo);
    void actLocalizarMovimentacaoExecute();
    void actEstornarExecute();
    void actSegundaViaExecute();
    void actRelatoriosMovimentacaoExecute();

    /// Whether a movement row (model row of the movement grid) is drawn as reversed.
    bool MovimentacaoEstornada(int Linha) const;

private:
    void CriarAberturaFechamento();
    void CriarMovimentacao();
    void AtualizarComandosSaldo();
    void AtualizarComandosMovimentacao();
    bool CaixaAberto() const;
    int UsuarioLogado() const;
    bool Supervisor() const;

    T_DmModeloConexao* m_conexao;
    bool m_permitido = false;
    bool m_meu = false;
};
