#pragma once

#include "ui/T_FrmModeloCadastro.h"

class QGroupBox;
class QLabel;
class TCalcEdit;
class TDBMemo;
class TDBText;
class TDataSet;
class TDataSource;
class TDmCartaoRotativo;
class TDmCartaoRotativoVinculo;
class TDmConta;
class TFraDBEditLookup;
class TFraDBImage;
class T_DmModeloConexao;
class T_FrmModeloCadastroToolbar;

/// "Vínculo de cartão rotativo": the operator types a card number, sees whose card it is and
/// links it to a client, to another client, or unlinks it. The link is written by its own
/// statement in one transaction, never by the card row's register commands.
class TFrmCartaoRotativoVinculo : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    explicit TFrmCartaoRotativoVinculo(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    QWidget* TabSheetCartaoRotativoVinculo;
    T_FrmModeloCadastroToolbar* ToolbarCartaoRotativoVinculo;
    QLabel* Label1;
    TCalcEdit* RxCalcEditNumeroCartaoRotativo;
    QGroupBox* GroupBoxCliente;
    TFraDBImage* FraDBImage;
    TDBText* DBTextNumeroCartao;
    TDBText* DBTextSaldoAtual;
    TDBText* DBTextRestanteConsumoHoje;
    TFraDBEditLookup* FraDBEditLookupCliente;
    TDBMemo* DBMemoObservacoes;
    TDataSource* DsCartaoRotativo;

    TDmCartaoRotativo* DmCartaoRotativo;
    TDmConta* DmConta;
    TDmCartaoRotativoVinculo* DmCartaoRotativoVinculo;

    /// "F2-Reiniciar".
    void actReiniciarExecute();
    /// "F9-Vincular".
    void actVincularExecute();
    /// Enter in the number box.
    void IdentificarCartao();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void AoPrimeiraAtivacao() override;

private:
    TDataSet* Identificacao() const;
    TDataSet* Cartao() const;
    void EditarVinculo();
    void PerguntarSemVinculo(const QString& Numero);
    void PerguntarVinculado(const QString& Numero, const QString& Cliente);
    void AtualizarVincular();
};
