#pragma once

#include "data/Funcionalidades.h"
#include "ui/T_FrmModeloCadastro.h"

class QLineEdit;
class QTableView;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDmProduto;
class TDmProdutoEstoque;
class TFraDBEditLookup;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The product register: the product itself with its type, price, unit and group, the
/// minimum stock in each canteen and, for dishes prepared in the canteen, the recipe.
/// It starts empty; a product is reached through the search (F9) or inserted.
class TFrmProduto : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmProduto(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeProduto = Funcionalidade::Produtos;
    static constexpr int IdFuncionalidadeReceita = Funcionalidade::ProdutoReceita;

    TDmProduto* DmProduto;
    TDmProdutoEstoque* DmProdutoEstoque;
    QWidget* TabSheetProduto;
    QWidget* TabSheetEstoque;
    T_FrmModeloCadastroToolbar* ToolbarProduto;
    T_FrmModeloCadastroToolbar* ToolbarEstoque;
    TDBEdit* EditCodigoProduto;
    TDBComboBox* ComboBoxTipoProduto;
    TDBEdit* EditValorPrecoVenda;
    TDBComboBox* ComboBoxAtivo;
    TDBComboBox* ComboBoxProdutoRefeicao;
    TFraDBEditLookup* FraProdutoGrupo;
    TDBMemo* MemoDescricaoPreparoReceita;
    TDBEdit* EditEstoqueNomeProduto;
    TDBEdit* EditEstoqueCodigoProduto;
    TDBEdit* EditEstoqueTipoProduto;
    QTableView* DBGridEstoque;
    TDBEdit* EditQtdeEstoqueMinimo;

    void PageControlCadastroChange() override;

    void actReceitaExecute();

private:
    QWidget* CriarPaginaProduto();
    QWidget* CriarPaginaEstoque();
    void AplicarTipo();
    void AtualizarAcoes();
    void actDataSetPostExecute();
    void actEstoqueEditExecute();

    T_DmModeloConexao* m_conexao;
};
