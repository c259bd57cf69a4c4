#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QComboBox;
class QDateEdit;
class QTableView;
class TDmCaixa;
class TDmCantina;
class TDmDevolucaoProduto;
class TDmProdutoMovimentacao;
class TDmUsuario;
class TFraListaProduto;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Devolução de produtos": products a client gives back, priced at their sale price, go back
/// into the canteen's stock and are paid back as credit on an account or in cash from the
/// operator's open register (first tab); the returns already registered and their detail
/// (second tab). The window stays open for the next return.
class TFrmDevolucaoProduto : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmDevolucaoProduto(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The writes of a return (stock document, credit or cash).
    TDmDevolucaoProduto* DmDevolucaoProduto;
    /// The register module: the operator's open opening, looked for when cash is chosen.
    TDmCaixa* DmCaixa;
    /// The registered returns.
    TDmProdutoMovimentacao* DmProdutoMovimentacao;
    TDmCantina* DmCantina;
    TDmUsuario* DmUsuario;

    QWidget* TabSheetDevolucao;
    T_FrmModeloCadastroToolbar* ToolbarDevolucao;
    TFraListaProduto* FraListaProduto;

    QWidget* TabSheetDevolucoesRegistradas;
    T_FrmModeloCadastroToolbar* ToolbarDevolucoesRegistradas;
    QComboBox* RxDBLookupComboCantina;
    /// An empty date (the lowest, shown blank) leaves the period out.
    QDateEdit* DateEditDataInicial;
    QDateEdit* DateEditDataFinal;
    QComboBox* RxDBLookupComboUsuario;
    QTableView* DBGridDevolucoesRegistradas;

    /// "F9-Finalizar - devolver em créditos para cartão".
    void actDevolverCreditoExecute();
    /// "F11-Finalizar - devolver em dinheiro".
    void actDevolverDinheiroExecute();
    /// "Localizar" on the registered returns.
    void actLocalizarExecute();
    /// "F4-Detalhamento".
    void actDetalhamentoExecute();

    void PageControlCadastroChange() override;

    static const QString MensagemSemItens;

protected:
    void showEvent(QShowEvent* evento) override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void CriarDevolucao();
    void CriarDevolucoesRegistradas();
    void AbrirDevolucoesRegistradas();
    void FecharDevolucoesRegistradas();
    void AtualizarComandosRegistradas();
    /// Whether the list has a total to return; tells the operator when it has not.
    bool ListaComTotal();
    int IdCantinaAtual() const;
    void Erro(const QString& Mensagem);

    T_DmModeloConexao* m_conexao;
    bool m_permitido = false;
    bool m_preparar = true;
};
