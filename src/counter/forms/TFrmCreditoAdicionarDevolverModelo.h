#pragma once

#include "ui/T_FrmModeloCadastro.h"
#include "util/Money.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class TCalcEdit;
class TDmCaixa;
class TDmCaixaMovimentacao;
class TDmCreditoSaldos;
class TDmLancamentoCredito;
class TFraIdentificarContaCartao;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// The common window of credit addition and return: it accepts the operator's open cash
/// opening (or shows why not and closes), identifies the account with the account frame,
/// takes a value and, on "F9-Finalizar", hands over to the descendant once an account and
/// a positive value are there.
class TFrmCreditoAdicionarDevolverModelo : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    ~TFrmCreditoAdicionarDevolverModelo() override;

    /// The register module: its row is the operator's open opening.
    TDmCaixa* DmCaixa;
    TDmLancamentoCredito* DmLancamentoCredito;
    TDmCaixaMovimentacao* DmCaixaMovimentacao;
    TDmCreditoSaldos* DmCreditoSaldos;

    QWidget* TabSheetCredito;
    T_FrmModeloCadastroToolbar* ToolbarAdicionarDevolverCredito;
    QGroupBox* GroupBoxCaixa;
    QLineEdit* edtCaixaNome;
    QLineEdit* edtCaixaDataHoraAbertura;
    QLineEdit* edtCaixaUsuarioNome;
    TFraIdentificarContaCartao* FraIdentificarContaCartao;
    QLabel* lblValorAdicionarDevolver;
    TCalcEdit* RxCalcEditValorOperacao;

    /// The accepted opening (0 when refused).
    int IdCaixaAbertura() const { return m_idCaixaAbertura; }
    /// Whether the opening rule accepted the operator's opening; a refused window closes.
    bool AberturaAceita() const { return m_idCaixaAbertura > 0; }
    /// Set by the common part of "F9-Finalizar" when the descendant may go on.
    bool ProntoParaFinalizar() const { return m_prontoParaFinalizar; }

    /// "F9-Finalizar": the common checks, then the descendant's Finalizar.
    void actFinalizarExecute();
    /// Enter in the frame's edit, after the frame's own identification.
    void ContaIdentificada();
    /// After a finished operation: nothing identified, no value, the focus in the frame.
    void Reiniciar();

protected:
    TFrmCreditoAdicionarDevolverModelo(QWidget* parent, T_DmModeloConexao* conexao, const QString& NomeObjeto,
        const QString& Titulo, const QString& RotuloValor);

    /// The descendant's part of "F9-Finalizar", with an account identified and a value
    /// greater than zero.
    virtual void Finalizar() = 0;

    T_DmModeloConexao& Conexao() const;
    int IdConta() const;
    int NumeroCartaoUtilizado() const;
    QString ContaDescricao() const;
    Money Valor() const;
    /// An error box titled with the window's caption.
    void Erro(const QString& Mensagem);
    /// Prints the committed movement's receipt; a printer failure is only told.
    void ImprimirComprovante(int IdCaixaMovimentacao);
    /// The row under the value box, where a descendant may add its own controls.
    QHBoxLayout* LinhaValor() const { return m_linhaValor; }

    void AoPrimeiraAtivacao() override;
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void CriarControles(const QString& RotuloValor);
    void LocalizarAbertura();
    bool ContaValida() const;

    T_DmModeloConexao* m_conexao;
    QHBoxLayout* m_linhaValor = nullptr;
    /// The value as last typed, before leaving the box shows it formatted.
    QString m_textoDigitado;
    int m_idCaixaAbertura = 0;
    bool m_prontoParaFinalizar = false;
};
