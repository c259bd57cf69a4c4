#pragma once

#include "data/TLista.h"
#include "ui/T_FrmModeloOKCancel.h"
#include "util/Money.h"

class QLabel;
class TDBNumberEdit;
class TDataSource;
class TDmLancamentoConsumoItem;
class TFraDBEditLookup;
class T_DmModeloConexao;

/// "Produto refeição": asks which meal product a preparation made (and how many) or which
/// meal the leftovers came from. Only final products in use that are marked as meals are
/// offered. The answer is kept in an in-memory row; nothing is written.
class TFrmRefeicaoProdutoDestino : public T_FrmModeloOKCancel
{
    Q_OBJECT

public:
    explicit TFrmRefeicaoProdutoDestino(QWidget* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    static constexpr int LarguraSemQuantidade = 380;

    QLabel* LabelProduto;
    TFraDBEditLookup* FraDBEditLookupProduto;
    QLabel* LabelQuantidade;
    TDBNumberEdit* RxDBCalcEditQuantidade;
    TDataSource* DataSource;
    TDmLancamentoConsumoItem* DmLancamentoConsumoItem;
    TLista ListaFiltroProduto;

    /// Whether the quantity is asked (and required).
    void ExibirQuantidade(bool Exibir);

    int IdProduto() const;
    /// Empty reads 0.
    Money Quantidade() const;

protected:
    /// Confirms and posts the row (the required fields are checked) before OK ends it.
    bool ConfirmarOK() override;
    void AoPrimeiraAtivacao() override;
    void showEvent(QShowEvent* evento) override;

private:
    void AjustarTamanho();
};
