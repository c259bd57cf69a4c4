#pragma once

#include "cash/TDmCaixaAbertura.h"
#include "ui/T_FrmModelo.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCalcEdit;
class TDmCaixaTipoRecebimento;
class T_DmModeloConexao;

/// The balance adjustment, withdrawal and transfer dialog of the cash window: the value, an
/// observation and, for a transfer, the destination type with the cheque data.
class TFrmCaixaAjusteSaldo : public T_FrmModelo
{
    Q_OBJECT

public:
    enum TTipoAjuste { Ajuste = 0, Retirada = 1, Transferencia = 2 };

    explicit TFrmCaixaAjusteSaldo(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TDmCaixaTipoRecebimento* DmCaixaTipoRecebimento;

    QTabWidget* PageControl;
    QWidget* TabSheet;
    QLineEdit* EditTipoRecebimento;
    QLineEdit* EditDataOcorrencia;
    QLabel* LabelValor;
    TCalcEdit* RxCalcEditValor;
    QPlainTextEdit* MemoObservacao;
    QGroupBox* GroupBoxDestino;
    QComboBox* ComboTipoRecebimentoDestino;
    QLineEdit* EditBanco;
    QLineEdit* EditNumeroCheque;
    QLineEdit* EditSerie;
    QDateEdit* DateEditBomPara;
    QLineEdit* EditNomeEmissor;
    QLineEdit* EditTelefoneEmissor;
    QLineEdit* EditCPFCNPJEmissor;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;

    /// Caption, value label and the parts shown follow the kind; the destination list holds
    /// the types in use other than the origin.
    void Preparar(int Tipo, const QString& CdTipoRecebimentoOrigem, const QString& NomeTipoRecebimentoOrigem);

    Money Valor() const;
    QString Observacao() const;
    QString CdTipoRecebimentoDestino() const;
    TDmCaixaAbertura::TCheque Cheque() const;

    /// "F5-Confirmar": a zero value is refused.
    void Confirmar();

protected:
    bool TeclaPressionada(QKeyEvent* Evento) override;

private:
    void DestinoAlterado();
};
