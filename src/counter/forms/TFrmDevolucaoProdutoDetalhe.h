#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QLabel;
class QTableView;
class TDBEdit;
class TDmProdutoMovimentacao;
class TDmProdutoMovimentacaoItem;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// Read-only view of one registered return (the stock document and its items), shown modally
/// over the list of registered returns. Its only command is "F6-Fechar".
class TFrmDevolucaoProdutoDetalhe : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    /// ProdutoMovimentacao: the caller's list, on the return to show; it stays open and on the
    /// same row when the window closes.
    explicit TFrmDevolucaoProdutoDetalhe(TDmProdutoMovimentacao* ProdutoMovimentacao,
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QWidget* TabSheetDetalhe;
    T_FrmModeloCadastroToolbar* ToolbarDetalhe;
    TDBEdit* DBEditNomeCantina;
    TDBEdit* DBEditNomeUsuario;
    TDBEdit* DBEditDatahora;
    TDBEdit* DBEditValorTotal;
    QTableView* DBGridItens;
    QLabel* lblTotalItens;
    TDmProdutoMovimentacaoItem* DmProdutoMovimentacaoItem;

    /// Reads the items of the current return (what Executar does before showing it).
    void Preparar();
    /// Preparar, then shows the window modally; returns the modal result.
    int Executar();

private:
    TDmProdutoMovimentacao* m_produtoMovimentacao;
};
