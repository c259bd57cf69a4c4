#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QLabel;
class QTableView;
class TDmLancamentoCredito;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Comprovante de movimentação de caixa": the credit postings of one cash movement and its
/// receipt, on A4 (a stored report) or on the dot-matrix printer. Every money operation
/// prints its receipt through it without showing it.
class TFrmCaixaComprovante : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmCaixaComprovante(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmLancamentoCredito* DmLancamentoCredito;
    QWidget* TabSheetComprovante;
    T_FrmModeloCadastroToolbar* ToolbarComprovante;
    QLabel* LabelSelecione;
    QTableView* DBGridCredito;

    /// Compacto: no credit postings to show, the window shrinks to its commands.
    void DefinirMovimentacao(int IdCaixaMovimentacao, bool Compacto);
    int IdCaixaMovimentacao() const { return m_idCaixaMovimentacao; }

    /// "F9-Recibo formato A4".
    void ImprimirA4();
    /// "F10-Recibo formato matricial".
    void ImprimirMatricial();
    /// By the workstation's choice ("Matricial" of TALU.INI): the dot-matrix receipt or A4.
    void Imprimir();

private:
    T_DmModeloConexao* m_conexao;
    int m_idCaixaMovimentacao = 0;
};
