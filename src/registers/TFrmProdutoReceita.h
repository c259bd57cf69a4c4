#pragma once

#include "data/Funcionalidades.h"
#include "data/TLista.h"
#include "ui/T_FrmModeloCadastro.h"

class QLineEdit;
class QTableView;
class TDBEdit;
class TDBMemo;
class TDmProdutoReceita;
class TFraDBEditLookup;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The recipe of one product prepared in the canteen: its ingredients, each with the
/// quantity one preparation uses, edited and saved row by row.
class TFrmProdutoReceita : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmProdutoReceita(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int IdFuncionalidadeReceita = Funcionalidade::ProdutoReceita;

    TDmProdutoReceita* DmProdutoReceita;
    QWidget* TabSheetReceita;
    T_FrmModeloCadastroToolbar* ToolbarReceita;
    QLineEdit* EditProdutoPreparado;
    QTableView* DBGridReceita;
    TFraDBEditLookup* FraProduto;
    TDBEdit* EditQtdeUtilizada;
    TDBMemo* MemoComentario;
    /// What the ingredient search offers: active products other than the prepared one.
    TLista ListaParametros;

    /// Loads the recipe of the prepared product and shows the window modally.
    int Executar(int IdProdutoPreparado, const QString& NomeProdutoPreparado);
    void Preparar(int IdProdutoPreparado, const QString& NomeProdutoPreparado);

private:
    void actAuditoriaExecute();

    int m_idProdutoPreparado = 0;
    QString m_nomeProdutoPreparado;
};
