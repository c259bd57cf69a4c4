#pragma once

#include "data/TLista.h"
#include "util/Money.h"

#include <QWidget>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class TCalcEdit;
class TDBEdit;
class TDataSource;
class TDmCliente;
class TDmConta;
class TDmLancamentoConsumo;
class TDmLancamentoConsumoItem;
class TDmProduto;
class TDmProdutoEstoque;
class T_DmModeloConexao;

/// The product list of a sale, a delivery, a return or a meal: the operator finds a product
/// by code or name, types the quantity and presses Enter; the line joins the list with its
/// price and the totals follow. Header and items live in memory in the consumption modules
/// until the embedding window writes them. The embedding window calls Iniciar_DataModules
/// once and Preparar for each list.
class TFraListaProduto : public QWidget
{
    Q_OBJECT

public:
    explicit TFraListaProduto(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QLabel* LabelPesquisaCodigoNomeProduto;
    QLineEdit* edtTextoBuscaProduto;
    QLabel* Label1;
    TDBEdit* DBEdit1;
    QLabel* Label2;
    TCalcEdit* RxCalcEditQuantidade;
    QTableView* DBGridProdutoComValor;
    QTableView* DBGridProdutoSemValor;
    QLabel* LabelTotalItens;
    QLabel* LabelValorTotalParcial;
    TCalcEdit* RxCalcEditValorTotalParcial;
    QLabel* LabelValorDesconto;
    TCalcEdit* RxCalcEditValorDesconto;
    QLabel* LabelValorTotalGeral;
    TCalcEdit* RxCalcEditValorTotalGeral;
    QAction* actListaRemoverProduto;
    QAction* actListaLimparLista;
    /// The grids' source: the item module's dataset.
    TDataSource* DataSourceItens;
    /// The product found (its name in DBEdit1).
    TDataSource* DataSourceProduto;

    /// Created by Iniciar_DataModules; nullptr before.
    TDmConta* DmConta = nullptr;
    TDmCliente* DmCliente = nullptr;
    TDmLancamentoConsumo* DmLancamentoConsumo = nullptr;
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem = nullptr;
    TDmProduto* DmProduto = nullptr;
    TDmProdutoEstoque* DmProdutoEstoque = nullptr;

    /// Height of the valued grid while the discount is shown; hidden, it grows 32 pixels.
    static constexpr int AlturaGrade = 180;
    static constexpr int AcrescimoAlturaSemDesconto = 32;

    /// Creates the six data modules the list works with.
    void Iniciar_DataModules();
    /// Starts a new list for the card's account in the current canteen. ListaFiltro restricts
    /// the product search (nullptr: products prepared in the canteen or final, in use).
    /// Errors of the account identification reach the caller.
    void Preparar(int NumeroCartao, const QString& CaptionPesquisa, bool ExibirValores, bool ExibirDesconto,
        bool VerificarEstoque, const TLista* ListaFiltro = nullptr);

    /// "Valor total geral": the items less the discount.
    Money ValorTotal() const;
    /// "Valor do desconto".
    Money ValorDesconto() const;
    /// "Valor total parcial": the items.
    Money ValorTotalParcial() const;
    /// The embedding window grants the discount (after its own checks), then recomputes.
    void DefinirValorDesconto(const Money& Valor);

    /// Totals, item count line, and a fresh search (after every change of the list).
    void Recalcular();
    /// Enter in the search box.
    void PesquisarProduto();
    /// Enter in the quantity box.
    void AdicionarProduto();
    void actListaRemoverProdutoExecute();
    void actListaLimparListaExecute();
    /// The list's own function keys (F3, F4) for the embedding register window, which takes
    /// every other F-key for its toolbars. True when the key was the list's.
    bool ExecutarTeclaLista(const QKeyEvent* Evento);

    /// Title of the frame's messages: its own window title, else its window's.
    QString Caption() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AbrirProduto(int IdProduto);
    int IdCantinaAtual() const;
    QString TextoEstoqueMinimo(const QString& NomeProduto, const Money& Depois, const Money& Minimo) const;

    T_DmModeloConexao* m_conexao;
    bool m_verificarEstoque = false;
    TLista m_listaFiltro;
};
