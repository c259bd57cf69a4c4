#pragma once

#include "ui/T_FrmModeloCadastro.h"
#include "util/Money.h"

class TCalcEdit;
class TFraIdentificarContaCartao;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Identificar conta para devolução": the account that receives a return as credit. Shows the
/// amount to be returned and the account frame; "F9-Finalizar" accepts only an identified
/// account.
class TFrmDevolucaoIdentificarContaCartao : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmDevolucaoIdentificarContaCartao(
        QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QWidget* TabSheetConta;
    T_FrmModeloCadastroToolbar* ToolbarConta;
    TCalcEdit* RxCalcEditValorASerDevolvido;
    TFraIdentificarContaCartao* FraIdentificarContaCartao;

    void DefinirValorASerDevolvido(const Money& Valor);
    /// The identified account (0: none).
    int IdConta() const;
    int NumeroCartaoUtilizado() const;

    /// "F9-Finalizar".
    void actFinalizarExecute();

    static const QString MensagemSemConta;

protected:
    void showEvent(QShowEvent* evento) override;
};
