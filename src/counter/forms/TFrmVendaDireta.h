#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QComboBox;
class QDateEdit;
class QTableView;
class TDBEdit;
class TDataSource;
class TConsumosRegistrados;
class TDmCaixa;
class TDmCantina;
class TDmCartaoRotativo;
class TDmLancamentoConsumo;
class TDmUsuario;
class TDmVendaDireta;
class TFraListaProduto;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Venda direta": products sold over the counter to someone who pays on the spot, booked on
/// the anonymous card-0 account and paid at the operator's cash opening of today (first tab);
/// the direct sales already registered, their receipt and their detail (second tab).
/// The window closes itself when card 0 is lent to a client or the operator has no
/// acceptable opening.
class TFrmVendaDireta : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmVendaDireta(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmLancamentoConsumo* DmLancamentoConsumo;
    TDmCartaoRotativo* DmCartaoRotativo;
    TDmCaixa* DmCaixa;
    TDmCantina* DmCantina;
    TDmUsuario* DmUsuario;
    /// The writes of a sale (movement, receipts, credits, consumption).
    TDmVendaDireta* DmVendaDireta;
    TDataSource* DataSourceCaixa;

    QWidget* TabSheetVendaDireta;
    T_FrmModeloCadastroToolbar* ToolbarVendaDireta;
    TDBEdit* edtCaixaNome;
    TDBEdit* edtCaixaDataHoraAbertura;
    TDBEdit* edtCaixaUsuarioNome;
    TFraListaProduto* FraListaProduto;

    QWidget* TabSheetVendasRegistradas;
    /// The registered sales' filters, list and commands (the members below point into it).
    TConsumosRegistrados* VendasRegistradas;
    T_FrmModeloCadastroToolbar* ToolbarVendasRegistradas;
    QComboBox* RxDBLookupComboCantina;
    QDateEdit* DateEditDataInicial;
    QDateEdit* DateEditDataFinal;
    QComboBox* RxDBLookupComboUsuario;
    QTableView* DBGridVendasRegistradas;

    /// The accepted opening; 0 when the window refused to open.
    int IdCaixaAbertura() const { return m_idCaixaAbertura; }
    /// Whether the window refused to open (it closes itself as soon as it can).
    bool Recusada() const { return m_recusada; }

    void PageControlCadastroChange() override;

    /// "F9-Finalizar venda direta".
    void actFinalizarVendaExecute();
    /// "Localizar" on the registered sales.
    void actLocalizarExecute();
    /// "F11-2ª via do comprovante".
    void actSegundaViaExecute();
    /// "F4-Detalhamento".
    void actDetalhamentoExecute();

    /// The text asked before a sale being built is dropped by closing the window.
    static const QString PerguntaDescartarVenda;

protected:
    void showEvent(QShowEvent* evento) override;
    bool TeclaPressionada(QKeyEvent* Evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CriarVendaDireta();
    void CriarVendasRegistradas();
    /// Card 0 exists and is nobody's; false (after the message) when it is lent to a client.
    bool PrepararCartaoZero();
    bool LocalizarAbertura();
    void Recusar(const QString& Mensagem);
    bool ListaComItens() const;

    T_DmModeloConexao* m_conexao;
    int m_idCaixaAbertura = 0;
    bool m_recusada = false;
    bool m_permitido = false;
    /// The list is started when the window is shown.
    bool m_preparar = true;
};
