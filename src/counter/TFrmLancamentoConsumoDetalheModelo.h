#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QLabel;
class QTableView;
class TDBEdit;
class TDmLancamentoConsumo;
class TDmLancamentoConsumoItem;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// Read-only view of one registered consumption (header and items), shown modally over the
/// list of registered sales or deliveries. Its only command is "F6-Fechar".
class TFrmLancamentoConsumoDetalheModelo : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    /// LancamentoConsumo: the caller's module, on the consumption to show; it stays open and
    /// on the same row when the window closes.
    explicit TFrmLancamentoConsumoDetalheModelo(TDmLancamentoConsumo* LancamentoConsumo,
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QWidget* TabSheetDetalhe;
    T_FrmModeloCadastroToolbar* ToolbarDetalhe;
    TDBEdit* DBEditNomeCantina;
    TDBEdit* DBEditNomeUsuario;
    TDBEdit* DBEditDataHoraConsumo;
    TDBEdit* DBEditContaDescricao;
    TDBEdit* DBEditNumeroCartaoUtilizado;
    TDBEdit* DBEditTotalGeral;
    QLabel* LabelValorTotal;
    TDBEdit* DBEditValorTotal;
    QLabel* LabelValorDesconto;
    TDBEdit* DBEditValorDesconto;
    QTableView* DBGridItens;
    QLabel* lblTotalItens;
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem;

    /// Reads the items of the current consumption (what Executar does before showing it).
    void Preparar();
    /// Preparar, then shows the window modally; returns the modal result.
    int Executar();

private:
    TDmLancamentoConsumo* m_lancamentoConsumo;
};
