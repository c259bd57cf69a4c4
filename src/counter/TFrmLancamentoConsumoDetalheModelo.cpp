/*
 * Builds a read-only detail window over the caller's consumption dataset. Header boxes are bound
 * to the toolbar's data source, a grid shows the consumption's items from the window's own item
 * module, and the toolbar only closes the window. Preparar must run before showing: it reloads the
 * items filtered by the current consumption's id and shows the subtotal and discount boxes only
 * when there is a discount. Executar runs Preparar, then shows the window modally.
 */
#include "counter/TFrmLancamentoConsumoDetalheModelo.h"

#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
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

TFrmLancamentoConsumoDetalheModelo::TFrmLancamentoConsumoDetalheModelo(
    TDmLancamentoConsumo* LancamentoConsumo, QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_lancamentoConsumo(LancamentoConsumo)
{
    setObjectName(QStringLiteral("FrmLancamentoConsumoDetalheModelo"));
    resize(760, 480);
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, conexao);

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
    // Each box is a read-only, unfocusable bound edit painted in the button colour. Its label goes
    // on the even grid row above it, so logical row 1 lands on grid rows 2 and 3. A width of 0
    // leaves the edit's minimum width unchanged.
    const auto caixa = [&](const char* campo, const char* rotulo, int linha, int coluna, int largura,
                           QLabel** rotuloCriado = nullptr) {
        auto* edit = new TDBEdit(cabecalho);
        // Underscores are dropped from the object name, so the field "_TotalGeral" gives the box
        // DBEditTotalGeral.
        edit->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(campo).remove(QLatin1Char('_')));
        edit->SetDataSource(fonte);
        edit->SetDataField(QString::fromLatin1(campo));
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette paleta = edit->palette();
        paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
        edit->setPalette(paleta);
        if (largura > 0)
            edit->setMinimumWidth(largura);
        auto* label = new QLabel(QString::fromUtf8(rotulo), cabecalho);
        label->setBuddy(edit);
        grade->addWidget(label, linha * 2, coluna);
        grade->addWidget(edit, linha * 2 + 1, coluna);
        if (rotuloCriado)
            *rotuloCriado = label;
        return edit;
    };
    DBEditNomeCantina = caixa("NomeCantina", "Cantina", 0, 0, 200);
    DBEditNomeUsuario = caixa("NomeUsuario", "Usuário", 0, 1, 200);
    DBEditDataHoraConsumo = caixa("DataHoraConsumo", "Data e hora", 0, 2, 130);
    DBEditContaDescricao = caixa("ContaDescricao", "Conta", 1, 0, 200);
    DBEditNumeroCartaoUtilizado = caixa("NumeroCartaoUtilizado", "Número do cartão", 1, 1, 0);
    DBEditValorTotal = caixa("ValorTotal", "Valor total", 2, 0, 0, &LabelValorTotal);
    DBEditValorDesconto = caixa("ValorDesconto", "Valor desconto", 2, 1, 0, &LabelValorDesconto);
    DBEditTotalGeral = caixa("_TotalGeral", "Total geral", 2, 2, 0);
    TabSheetDetalhe->layout()->addWidget(cabecalho);

    DBGridItens = JanelaDetalhe::CriarGradeItens(DmLancamentoConsumoItem->dts,
        { QStringLiteral("CodigoProduto"), QStringLiteral("NomeProduto"), QStringLiteral("DescricaoUnidade"),
            QStringLiteral("Quantidade"), QStringLiteral("PrecoUnitario"), QStringLiteral("_ValorTotal") },
        TabSheetDetalhe, &lblTotalItens);
    // Links the toolbar to the caller's consumption dataset and the item grid, with Fechar as its
    // close command.
    JanelaDetalhe::PrepararToolbarFechar(
        *ToolbarDetalhe, m_lancamentoConsumo->dts, DBGridItens, [this] { Fechar(); });
    FormCreate();
}

void TFrmLancamentoConsumoDetalheModelo::Preparar()
{
    TDataSet* consumo = m_lancamentoConsumo->dts;
    TDataSet* itens = DmLancamentoConsumoItem->dts;
    // Closing before filtering makes the next Open read the items of the consumption that is
    // current now, not those left from an earlier showing.
    itens->Close();
    DmLancamentoConsumoItem->FiltrarLancamentoConsumo(
        consumo->FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger());
    itens->Open();
    // Money() is zero, so a discount of 0 hides the total and discount boxes and leaves only the
    // total geral. A discount of 1.50 shows all three.
    const bool comDesconto = consumo->FieldByName(QStringLiteral("ValorDesconto"))->AsMoney() > Money();
    for (QWidget* controle : std::initializer_list<QWidget*> {
             LabelValorTotal, DBEditValorTotal, LabelValorDesconto, DBEditValorDesconto })
        controle->setVisible(comDesconto);
    // The item count shown under the grid is the number of rows read for this consumption.
    const int quantidade = itens->RecordCount();
    lblTotalItens->setText(TextoQuantidadeItens(quantidade));
    AjustarColunasGrade(DBGridItens);
}

int TFrmLancamentoConsumoDetalheModelo::Executar()
{
    Preparar();
    return ExecutarModal(*this);
}
