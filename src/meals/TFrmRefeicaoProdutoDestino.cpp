/*
 * Builds a small OK/Cancel dialog whose lookup and number edit are bound through one DataSource to
 * a single in-memory row of a TDmLancamentoConsumoItem. The row is inserted at construction,
 * ConfirmarOK asks for confirmation and posts it, and after acceptance the caller reads IdProduto
 * and Quantidade from that row. ExibirQuantidade shows or hides the quantity, makes it required or
 * not, and resizes the dialog to fit.
 */
#include "meals/TFrmRefeicaoProdutoDestino.h"

#include "counter/TDmLancamentoConsumoItem.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmProduto.h"
#include "ui/ControlesDados.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/TratamentoErros.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmRefeicaoProdutoDestino::TFrmRefeicaoProdutoDestino(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloOKCancel(parent)
{
    setObjectName(QStringLiteral("FrmRefeicaoProdutoDestino"));
    setWindowTitle(QStringLiteral("Produto refeição"));

    QFrame* area = AreaConteudo();
    FraDBEditLookupProduto = new TFraDBEditLookup(area);
    FraDBEditLookupProduto->setObjectName(QStringLiteral("FraDBEditLookupProduto"));
    // The caption is longer than the narrow dialog: a label of its own wraps it.
    LabelProduto
        = new QLabel(QStringLiteral("Informe o produto refeição (apenas produto do tipo refeição)"), area);
    LabelProduto->setObjectName(QStringLiteral("LabelProduto"));
    LabelProduto->setWordWrap(true);
    FraDBEditLookupProduto->SetCaption(QString());
    LabelQuantidade = new QLabel(QStringLiteral("Quantidade de refeição"), area);
    LabelQuantidade->setObjectName(QStringLiteral("LabelQuantidade"));
    RxDBCalcEditQuantidade = new TDBNumberEdit(area);
    RxDBCalcEditQuantidade->setObjectName(QStringLiteral("RxDBCalcEditQuantidade"));
    RxDBCalcEditQuantidade->setFixedWidth(120);
    LabelQuantidade->setBuddy(RxDBCalcEditQuantidade);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(LabelProduto);
    layout->addWidget(FraDBEditLookupProduto);
    layout->addWidget(LabelQuantidade);
    layout->addWidget(RxDBCalcEditQuantidade);
    layout->addStretch(1);

    // The record lives only here: the module's statements never run.
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, conexao);
    DmLancamentoConsumoItem->SetEdicaoEmMemoria(true);
    DmLancamentoConsumoItem->FiltrarLancamentoConsumo(0);
    TDataSet* dts = DmLancamentoConsumoItem->dts;
    // Opened before the fields are formatted and the row is inserted; the quantity gets three
    // decimals.
    dts->Open();
    TField* quantidade = dts->FieldByName(QStringLiteral("Quantidade"));
    quantidade->SetDecimais(3);
    quantidade->SetDisplayFormat(QStringLiteral(",0.000"));
    quantidade->SetDisplayLabel(QStringLiteral("Quantidade de refeição"));
    dts->FieldByName(QStringLiteral("IdProduto"))->SetDisplayLabel(QStringLiteral("Produto refeição"));
    DataSource = new TDataSource(this);
    DataSource->SetDataSet(dts);
    RxDBCalcEditQuantidade->SetDataSource(DataSource);
    RxDBCalcEditQuantidade->SetDataField(QStringLiteral("Quantidade"));

    // These filters go to the product lookup, which searches through TDmProduto.
    ListaFiltroProduto.Add(QStringLiteral("FiltroTipoProduto"), QStringLiteral("'FIN'"));
    ListaFiltroProduto.Add(QStringLiteral("FiltroSituacaoProduto"), QStringLiteral("1"));
    ListaFiltroProduto.Add(QStringLiteral("FiltroSituacaoProdutoRefeicao"), QStringLiteral("1"));
    FraDBEditLookupProduto->Configurar(dts->FieldByName(QStringLiteral("IdProduto")),
        dts->FieldByName(QStringLiteral("NomeProduto")), {}, {}, nullptr, nullptr, nullptr,
        &ListaFiltroProduto, TFraDBEditLookup::Classe<TDmProduto>(), DataSource);

    // The new row stays in insert state while the dialog is open, so the bound controls edit it
    // until ConfirmarOK posts it.
    dts->Insert();
    // The width starts at LarguraSemQuantidade; AjustarTamanho keeps the current width while the
    // quantity is shown.
    resize(LarguraSemQuantidade, height());
    ExibirQuantidade(true);
    FraDBEditLookupProduto->ControleFoco()->setFocus();
}

void TFrmRefeicaoProdutoDestino::ExibirQuantidade(bool Exibir)
{
    LabelQuantidade->setVisible(Exibir);
    RxDBCalcEditQuantidade->setVisible(Exibir);
    // Required only when shown, so the leftover window can post the row with no quantity.
    DmLancamentoConsumoItem->dts->FieldByName(QStringLiteral("Quantidade"))->SetRequired(Exibir);
    AjustarTamanho();
}

void TFrmRefeicaoProdutoDestino::AjustarTamanho()
{
    // The height follows what is shown, so no empty band is left where the quantity was.
    const int largura = RxDBCalcEditQuantidade->isHidden() ? LarguraSemQuantidade : width();
    // Both layouts are invalidated and the outer one activated so the size hints below already
    // reflect the changed visibility.
    AreaConteudo()->layout()->invalidate();
    layout()->invalidate();
    layout()->activate();
    resize(largura, qMax(sizeHint().height(), minimumSizeHint().height()));
}

void TFrmRefeicaoProdutoDestino::AoPrimeiraAtivacao()
{
    T_FrmModeloOKCancel::AoPrimeiraAtivacao();
    // The lookup gets focus again when the dialog is first activated, after the focus set in the
    // constructor.
    FraDBEditLookupProduto->ControleFoco()->setFocus();
}

void TFrmRefeicaoProdutoDestino::showEvent(QShowEvent* evento)
{
    // Measured again once the style has polished the controls.
    AjustarTamanho();
    T_FrmModeloOKCancel::showEvent(evento);
}

bool TFrmRefeicaoProdutoDestino::ConfirmarOK()
{
    // A No returns false and posts nothing; the row stays in insert state.
    if (!Dialogos().PerguntaSimNao(
            windowTitle(), QStringLiteral("Confirma realmente a operação?"), TTipoMensagem::Informacao))
        return false;
    TDataSet* dts = DmLancamentoConsumoItem->dts;
    // Post runs only while the row is being inserted or edited, so a second confirmation does not
    // post it twice.
    if (dts->State() == TDataSetState::dsInsert || dts->State() == TDataSetState::dsEdit)
        dts->Post();
    return true;
}

int TFrmRefeicaoProdutoDestino::IdProduto() const
{
    return DmLancamentoConsumoItem->dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger();
}

Money TFrmRefeicaoProdutoDestino::Quantidade() const
{
    return DmLancamentoConsumoItem->dts->FieldByName(QStringLiteral("Quantidade"))->AsMoney();
}
