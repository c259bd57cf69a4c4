/*
 * Shows one registered return modally. The header is a row of read-only edits bound to the
 * toolbar's data source, and below it is a grid of the return's items read by this window's own
 * DmProdutoMovimentacaoItem. PrepararToolbarFechar ties the toolbar to the caller's dataset.
 * Executar first reads the items of the row that is current in the caller's list, then runs the
 * window.
 */
#include "counter/forms/TFrmDevolucaoProdutoDetalhe.h"

#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/JanelaDetalhe.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QTableView>

TFrmDevolucaoProdutoDetalhe::TFrmDevolucaoProdutoDetalhe(
    TDmProdutoMovimentacao* ProdutoMovimentacao, QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_produtoMovimentacao(ProdutoMovimentacao)
{
    setObjectName(QStringLiteral("FrmDevolucaoProdutoDetalhe"));
    setWindowTitle(QStringLiteral("Devolução de produtos"));
    resize(760, 480);
    // The item module belongs to this window, so the caller's list is never refiltered.
    DmProdutoMovimentacaoItem = new TDmProdutoMovimentacaoItem(this, conexao);

    TabSheetDetalhe = AdicionarPagina(QStringLiteral("Detalhamento"));
    ToolbarDetalhe = new T_FrmModeloCadastroToolbar(TabSheetDetalhe);
    ToolbarDetalhe->setObjectName(QStringLiteral("ToolbarDetalhe"));
    TabSheetDetalhe->layout()->addWidget(ToolbarDetalhe);
    TDataSource* fonte = ToolbarDetalhe->DatasourceCadastro;
    // The caller's list: closing this window must not close it.
    ToolbarDetalhe->DatasourceCadastroTag = 1;

    auto* cabecalho = new QWidget(TabSheetDetalhe);
    auto* grade = new QGridLayout(cabecalho);
    grade->setContentsMargins(0, 0, 0, 0);
    // Puts a label above a read-only edit in the given grid column. The edit takes no focus, and
    // its background is painted in the button colour so it does not look editable.
    const auto caixa = [&](const char* campo, const char* rotulo, int coluna, int largura) {
        auto* edit = new TDBEdit(cabecalho);
        edit->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(campo));
        edit->SetDataSource(fonte);
        edit->SetDataField(QString::fromLatin1(campo));
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette paleta = edit->palette();
        paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
        edit->setPalette(paleta);
        edit->setMinimumWidth(largura);
        auto* label = new QLabel(QString::fromUtf8(rotulo), cabecalho);
        label->setBuddy(edit);
        grade->addWidget(label, 0, coluna);
        grade->addWidget(edit, 1, coluna);
        return edit;
    };
    DBEditNomeCantina = caixa("NomeCantina", "Cantina", 0, 180);
    DBEditNomeUsuario = caixa("NomeUsuario", "Usuário", 1, 180);
    DBEditDatahora = caixa("Datahora", "Data e hora", 2, 130);
    DBEditValorTotal = caixa("ValorTotal", "Valor total", 3, 90);
    TabSheetDetalhe->layout()->addWidget(cabecalho);

    // Six item columns. The function fills lblTotalItens through the pointer passed in, and
    // Preparar writes the item count into it.
    DBGridItens = JanelaDetalhe::CriarGradeItens(DmProdutoMovimentacaoItem->dts,
        { QStringLiteral("CodigoProduto"), QStringLiteral("NomeProduto"), QStringLiteral("DescricaoUnidade"),
            QStringLiteral("Quantidade"), QStringLiteral("Entrada_Devolucao_ValorUnitario"),
            QStringLiteral("_TotalGeral") },
        TabSheetDetalhe, &lblTotalItens);
    JanelaDetalhe::PrepararToolbarFechar(
        *ToolbarDetalhe, m_produtoMovimentacao->dts, DBGridItens, [this] { Fechar(); });
    FormCreate();
}

// Closes the items, filters them by the IdProdutoMovimentacao of the caller's current row, and
// reopens them. With 3 rows read, the label shows TextoQuantidadeItens(3).
void TFrmDevolucaoProdutoDetalhe::Preparar()
{
    TDataSet* itens = DmProdutoMovimentacaoItem->dts;
    itens->Close();
    DmProdutoMovimentacaoItem->FiltrarMovimentacao(
        m_produtoMovimentacao->dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger());
    itens->Open();
    const int quantidade = itens->RecordCount();
    lblTotalItens->setText(TextoQuantidadeItens(quantidade));
    AjustarColunasGrade(DBGridItens);
}

// Preparar must run first, or the window would show the items of the previous return.
int TFrmDevolucaoProdutoDetalhe::Executar()
{
    Preparar();
    return ExecutarModal(*this);
}
