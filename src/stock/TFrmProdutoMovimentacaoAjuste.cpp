/*
 * Stock-adjustment window built on the shared movement form. It supplies the grid columns for
 * movements and their items and adds an adjustment-type lookup to the item form. That lookup's
 * list is opened only when the items are first shown.
 */
#include "stock/TFrmProdutoMovimentacaoAjuste.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmTipoAjusteEstoque.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "ui/ControlesDados.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QFormLayout>

TFrmProdutoMovimentacaoAjuste::TFrmProdutoMovimentacaoAjuste(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmProdutoMovimentacao(parent, conexao)
{
    setObjectName(QStringLiteral("FrmProdutoMovimentacaoAjuste"));
    setWindowTitle(QStringLiteral("Ajuste de estoque"));
    // Any virtual call CriarJanela makes from here reaches this class's overrides, because the
    // object already has this type during its own constructor.
    CriarJanela();
}

QStringList TFrmProdutoMovimentacaoAjuste::ColunasMovimentacao() const
{
    return { QStringLiteral("Datahora"), QStringLiteral("Comentario"), QStringLiteral("Login") };
}

QStringList TFrmProdutoMovimentacaoAjuste::ColunasItens() const
{
    return { QStringLiteral("NomeProduto"), QStringLiteral("Quantidade") };
}

void TFrmProdutoMovimentacaoAjuste::PrepararLookups()
{
    DmTipoAjusteEstoque = new TDmTipoAjusteEstoque(this, ConexaoJanela());
    DataSourceTipoAjuste = new TDataSource(this);
    DataSourceTipoAjuste->SetDataSet(DmTipoAjusteEstoque->dts);
    // Parented to the widget that holds the quantity edit, and bound to the item record's
    // Ajuste_IdTipoAjusteEstoque field.
    LcbTipoAjuste = new TDBLookupCombo(EdtQuantidade->parentWidget());
    LcbTipoAjuste->setObjectName(QStringLiteral("LcbTipoAjuste"));
    LcbTipoAjuste->SetListSource(DataSourceTipoAjuste);
    LcbTipoAjuste->SetKeyField(QStringLiteral("IdTipoAjusteEstoque"));
    LcbTipoAjuste->SetListField(QStringLiteral("Descricao"));
    LcbTipoAjuste->SetDataSource(ToolbarProdutoMovimentacaoItem->DatasourceCadastro);
    LcbTipoAjuste->SetDataField(QStringLiteral("Ajuste_IdTipoAjusteEstoque"));
    // The list is opened with the items tab, after the form is laid out: a width of its own.
    LcbTipoAjuste->setMinimumWidth(TConstrutorFormulario::LarguraCaracteres(LcbTipoAjuste, 30));
    LcbTipoAjuste->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(LcbTipoAjuste, 40));
    FormularioItem->addRow(QStringLiteral("Tipo de ajuste"), LcbTipoAjuste);
    // Tab moves from the quantity straight to the adjustment type, even though the combo was
    // created later.
    setTabOrder(EdtQuantidade, LcbTipoAjuste);
}

void TFrmProdutoMovimentacaoAjuste::AoMostrarItens()
{
    // Opened once: later showings find the dataset active and leave it as it is.
    if (!DmTipoAjusteEstoque->dts->Active())
        DmTipoAjusteEstoque->dts->Open();
}
