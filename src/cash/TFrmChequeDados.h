#pragma once

#include "ui/T_FrmModeloOKCancel.h"
#include "util/Money.h"

#include <QDate>

class QLabel;
class QLineEdit;
class TCalcEdit;

/// The cheque data of one receipt line, drawn like a cheque: bank, series, number, value,
/// date, holder with CPF/CNPJ and phone. OK only with bank, number and holder filled, a
/// valid CPF/CNPJ (or none) and a valid date.
class TFrmChequeDados : public T_FrmModeloOKCancel
{
    Q_OBJECT

public:
    explicit TFrmChequeDados(QWidget* parent = nullptr);

    /// The value box's range, as the cheque form takes it.
    static constexpr Money ValorMinimo = Money::DeBruto(100);
    static constexpr Money ValorMaximo = Money::DeBruto(1'000'000LL * Money::Escala);

    QLineEdit* edtCHQ_Banco;
    QLineEdit* edtCHQ_Serie;
    QLineEdit* edtCHQ_Numero;
    TCalcEdit* RxCalcEditValorCheque;
    QLabel* lblValorExtenso;
    QLineEdit* DateEdit;
    QLineEdit* edtCHQ_TitularNome;
    QLabel* lblTitularAssinatura;
    QLineEdit* edtCHQ_TitularCPF;
    QLineEdit* edtCHQ_TitularTelefone;

    /// Fills the boxes; the phone starts empty and the bank box gets the focus.
    void Preencher(const QString& Banco, const QString& Serie, const QString& Numero, const Money& Valor,
        const QDate& Data, const QString& Titular, const QString& CPFCNPJ);

    QString Banco() const;
    QString Serie() const;
    QString Numero() const;
    /// The value kept within the box's range.
    Money Valor() const;
    /// Null when the box does not read as a date.
    QDate Data() const;
    QString Titular() const;
    QString CPFCNPJ() const;
    QString Telefone() const;

    /// Normalises the CPF/CNPJ box; on failure the box takes the focus and the error goes on.
    void NormalizarCPFCNPJ();

protected:
    /// OK ends the dialog when every check holds.
    bool ConfirmarOK() override;
    void AoPrimeiraAtivacao() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ValorAlterado();
    void Erro(const QString& Mensagem, QWidget* Foco);
};
