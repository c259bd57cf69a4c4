/*
 * Goods-receipt window on the shared movement form. PrepararLookups adds a supplier lookup at the
 * top of the movement header and shows the supplier's name above the items. It also adds a
 * unit-value edit to each item. The header fields are bound to the movement dataset and the item
 * edit to the item toolbar's data source.
 */
#include "stock/TFrmProdutoMovimentacaoEntrada.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmFornecedor.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "ui/ControlesDados.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QFormLayout>
#include <QLabel>

TFrmProdutoMovimentacaoEntrada::TFrmProdutoMovimentacaoEntrada(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmProdutoMovimentacao(parent, conexao)
{
    setObjectName(QStringLiteral("FrmProdutoMovimentacaoEntrada"));
    setWindowTitle(QStringLiteral("Entrada de produtos"));
    CriarJanela();
}

QStringList TFrmProdutoMovimentacaoEntrada::ColunasMovimentacao() const
{
    return { QStringLiteral("Datahora"), QStringLiteral("Comentario"),
        QStringLiteral("Entrada_NomeFornecedor"), QStringLiteral("Login") };
}

QStringList TFrmProdutoMovimentacaoEntrada::ColunasItens() const
{
    return { QStringLiteral("NomeProduto"), QStringLiteral("DescricaoUnidade"), QStringLiteral("Quantidade"),
        QStringLiteral("Entrada_Devolucao_ValorUnitario"), QStringLiteral("_TotalGeral") };
}

void TFrmProdutoMovimentacaoEntrada::PrepararLookups()
{
    // The lookup writes through the movement header's data source, so a choice edits the movement
    // record being registered.
    TDataSource* cabecalho = ToolbarProdutoMovimentacao->DatasourceCadastro;
    TDataSet* dts = DmProdutoMovimentacao->dts;
    FraFornecedor = new TFraDBEditLookup(EdtComentario->parentWidget());
    FraFornecedor->setObjectName(QStringLiteral("FraFornecedor"));
    // The form row supplies the "Fornecedor" label, so the frame's own caption and description
    // label are left empty.
    FraFornecedor->SetCaption(QString());
    FraFornecedor->LabelDescricaoCampo->hide();
    FormularioMovimentacao->insertRow(0, QStringLiteral("Fornecedor"), FraFornecedor);
    // Id and name are both fields of the movement dataset; TDmFornecedor is the class the frame
    // uses for its search.
    FraFornecedor->Configurar(dts->FieldByName(QStringLiteral("Entrada_IdFornecedor")),
        dts->FieldByName(QStringLiteral("Entrada_NomeFornecedor")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmFornecedor>(), cabecalho);

    QWidget* dadosCabecalho = EdtItensCantina->parentWidget();
    EdtItensFornecedor
        = Leitura(cabecalho, QStringLiteral("Entrada_NomeFornecedor"), "EdtItensFornecedor", dadosCabecalho);
    // Row 1 puts the supplier just below the first row of the items header.
    FormularioCabecalhoItens->insertRow(1, QStringLiteral("Fornecedor"), EdtItensFornecedor);

    EdtValorUnitario = new TDBNumberEdit(EdtQuantidade->parentWidget());
    EdtValorUnitario->setObjectName(QStringLiteral("EdtValorUnitario"));
    EdtValorUnitario->SetDataSource(ToolbarProdutoMovimentacaoItem->DatasourceCadastro);
    EdtValorUnitario->SetDataField(QStringLiteral("Entrada_Devolucao_ValorUnitario"));
    // Capped to the quantity edit's width so the two numeric edits line up.
    EdtValorUnitario->setMaximumWidth(EdtQuantidade->maximumWidth());
    FormularioItem->addRow(QStringLiteral("Valor unitário"), EdtValorUnitario);
    // In the order of the form, not of creation.
    setTabOrder(FraFornecedor, EdtComentario);
    // Keeps the value edit right after the quantity when tabbing through an item.
    setTabOrder(EdtQuantidade, EdtValorUnitario);
}
