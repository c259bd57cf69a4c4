#pragma once

#include "meals/TDmRefeicao.h"
#include "ui/T_FrmModeloCadastro.h"
#include "util/Money.h"

class TDesperdicioRefeicoes;
class TFraListaProduto;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The meal windows' template: the operator lists products (values hidden), then F9 asks for
/// the meal product and writes every stock change in one transaction. The transaction is
/// committed before the success message, so no stock row stays locked while the operator
/// reads it. A second page shows what came back of the meals made (waste).
class TFrmRefeicaoModelo : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    QWidget* TabSheetRefeicao;
    T_FrmModeloCadastroToolbar* ToolbarPrepararRefeicao;
    TFraListaProduto* FraListaProduto;
    QWidget* TabSheetDesperdicio;
    TDesperdicioRefeicoes* Desperdicio;
    TDmRefeicao* DmRefeicao;

    /// The meal chosen at the last finish (0 until chosen) and its quantity.
    int IdProdutoRefeicao() const { return m_idProdutoRefeicao; }
    Money QuantidadeRefeicao() const { return m_quantidadeRefeicao; }
    bool Confirmado() const { return m_confirmado; }
    /// True in the leftover window: the meal dialog asks no quantity.
    bool QuantidadeOculta() const { return m_configuracao.QuantidadeOculta; }

    /// Asks for the meal product (and quantity); refuses an empty list.
    void EscolherRefeicao();
    /// F9: choose the meal, write, commit, tell, clear the list.
    void actFinalizarExecute();

    void PageControlCadastroChange() override;

    static const QString MensagemListaVazia;
    static const QString MensagemSucesso;

protected:
    struct TConfiguracao
    {
        QString Caption;
        QString CaptionPagina;
        QString CaptionFinalizar;
        QString CaptionPesquisa;
        QString FiltroTipoProduto;
        bool VerificarEstoque = true;
        bool QuantidadeOculta = false;
    };

    TFrmRefeicaoModelo(const TConfiguracao& Configuracao, QWidget* parent, T_DmModeloConexao* conexao);

    /// The write of the window's kind, in its own transaction; an error leaves nothing.
    virtual void Gravar(const TDmRefeicao::TRefeicao& Refeicao) = 0;

    void showEvent(QShowEvent* evento) override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void PrepararLista();

    T_DmModeloConexao* m_conexao;
    TConfiguracao m_configuracao;
    bool m_permitido = false;
    int m_idProdutoRefeicao = 0;
    Money m_quantidadeRefeicao;
    bool m_confirmado = false;
};
