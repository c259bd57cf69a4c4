#pragma once

#include "ui/T_FrmModeloCadastro.h"

class TConsumosRegistrados;
class TDmEntregaProduto;
class TDmLancamentoCredito;
class TFraIdentificarContaCartao;
class TFraIdentificarOperador;
class TFraListaProduto;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Entrega de produtos": the counter of the prepaid system. The operator names himself, the
/// client's account is found by card or name, the products are listed and the consumption is
/// debited at once (first tab); the deliveries already registered, their receipt and their
/// detail (second tab). Every finished or restarted delivery starts again at the operator.
class TFrmEntregaProduto : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmEntregaProduto(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The delivery tab's steps: only the current step's boxes take input.
    enum TPasso { PassoOperador = 1, PassoConta = 2, PassoProdutos = 3 };

    QWidget* TabSheetEntregaProduto;
    T_FrmModeloCadastroToolbar* ToolbarEntregaProduto;
    TFraIdentificarOperador* FraIdentificarOperador;
    TFraIdentificarContaCartao* FraIdentificarContaCartao;
    TFraListaProduto* FraListaProduto;

    QWidget* TabSheetEntregasRegistradas;
    TConsumosRegistrados* EntregasRegistradas;
    T_FrmModeloCadastroToolbar* ToolbarEntregasRegistradas;

    TDmLancamentoCredito* DmLancamentoCredito;
    /// The writes of a delivery (consumption, items, debit, card release).
    TDmEntregaProduto* DmEntregaProduto;

    TPasso Passo() const { return m_passo; }

    /// "F2-Reiniciar entrega".
    void actReiniciarExecute();
    /// "F7-Conceder desconto".
    void actConcederDescontoExecute();
    /// "F9-Finalizar entrega".
    void actFinalizarExecute();
    /// "F11-2ª via do comprovante" of the registered deliveries.
    void actSegundaViaExecute();
    /// "F4-Detalhamento" of the registered deliveries.
    void actDetalhamentoExecute();

    void PageControlCadastroChange() override;

    static const QString MensagemSaldoInsuficiente;

protected:
    void showEvent(QShowEvent* evento) override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void CriarEntrega();
    void IrParaPasso(TPasso Passo);
    void OperadorIdentificado();
    void ContaIdentificada();
    /// Why this delivery cannot be debited now (balance, today's limit), with the figures the
    /// operator can tell the client; empty when nothing stands in the way.
    QString MotivoRecusa() const;
    void Erro(const QString& Mensagem, const QString& Titulo = QString());

    T_DmModeloConexao* m_conexao;
    TPasso m_passo = PassoOperador;
    bool m_permitido = false;
    bool m_preparar = true;
};
