/*
 * Builds the modal recipe window for one prepared product. At the top is a read-only box with that
 * product's name, then a toolbar and grid over the recipe items, and below them an ingredient
 * lookup with quantity and comment fields. The constructor leaves the recipe dataset unfiltered
 * and the ingredient lookup unconfigured. Preparar must run before the window is used: it stores
 * the prepared product, reloads its items and configures the lookup with search parameters built
 * from the product's id. Executar chains Preparar and a modal run and returns the modal result.
 */
#include "registers/TFrmProdutoReceita.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmProduto.h"
#include "registers/TDmProdutoReceita.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TFrmProdutoReceita::TFrmProdutoReceita(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmProdutoReceita"));
    setWindowTitle(QStringLiteral("Receita de produto preparado na cantina"));
    resize(860, 540);
    DmProdutoReceita = new TDmProdutoReceita(this, conexao);

    TabSheetReceita = AdicionarPagina(QStringLiteral("Receita"));
    auto* caixa = new QGroupBox(QStringLiteral("Produto preparado na cantina"), TabSheetReceita);
    auto* linhaCaixa = new QHBoxLayout(caixa);
    EditProdutoPreparado = new QLineEdit(caixa);
    EditProdutoPreparado->setObjectName(QStringLiteral("EditProdutoPreparado"));
    EditProdutoPreparado->setReadOnly(true);
    EditProdutoPreparado->setFocusPolicy(Qt::NoFocus);
    // The name box is only a display: it is read-only, skipped by focus and painted in the button
    // colour.
    QPalette paleta = EditProdutoPreparado->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    EditProdutoPreparado->setPalette(paleta);
    linhaCaixa->addWidget(EditProdutoPreparado);
    TabSheetReceita->layout()->addWidget(caixa);

    ToolbarReceita = new T_FrmModeloCadastroToolbar(TabSheetReceita);
    ToolbarReceita->setObjectName(QStringLiteral("ToolbarReceita"));
    TabSheetReceita->layout()->addWidget(ToolbarReceita);
    TDataSource* fonte = ToolbarReceita->DatasourceCadastro;
    TDataSet* dts = DmProdutoReceita->dts;
    fonte->SetDataSet(dts);

    // These set the display widths of the grid's columns. They are set before CriarGradeDados
    // builds the grid.
    const std::pair<const char*, int> larguras[] = { { "NomeProduto", 30 }, { "QtdeUtilizada", 12 },
        { "DescricaoUnidade", 18 }, { "Comentario", 40 } };
    for (const auto& [campo, largura] : larguras)
        dts->FieldByName(QString::fromLatin1(campo))->SetDisplayWidth(largura);
    DBGridReceita = CriarGradeDados(fonte, TabSheetReceita);
    DBGridReceita->setObjectName(QStringLiteral("DBGridReceita"));
    TabSheetReceita->layout()->addWidget(DBGridReceita);

    auto* campos = new QWidget(TabSheetReceita);
    TConstrutorFormulario construtor(fonte);
    QFormLayout* formulario
        = construtor.Construir({ TDefinicaoCampo { QStringLiteral("QtdeUtilizada"),
                                     QStringLiteral("Quantidade utilizada"), TTipoControle::NumberEdit, 14 },
                                   TDefinicaoCampo { QStringLiteral("Comentario"),
                                       QStringLiteral("Comentário"), TTipoControle::Memo, 0 } },
            campos);
    FraProduto = new TFraDBEditLookup(campos);
    FraProduto->setObjectName(QStringLiteral("FraProduto"));
    FraProduto->SetCaption(QString());
    FraProduto->LabelDescricaoCampo->hide();
    auto* rotuloProduto = new QLabel(QStringLiteral("Produto"), campos);
    rotuloProduto->setBuddy(FraProduto);
    // The row is inserted at index 0, so the product lookup sits above the generated quantity and
    // comment rows.
    formulario->insertRow(0, rotuloProduto, FraProduto);
    EditQtdeUtilizada = construtor.Controle<TDBEdit>(QStringLiteral("QtdeUtilizada"));
    MemoComentario = construtor.Controle<TDBMemo>(QStringLiteral("Comentario"));
    // A comment box of fixed height: the grid above takes the room the window has to spare,
    // instead of a blank band opening between the ingredient and its quantity.
    MemoComentario->setFixedHeight(70);
    MemoComentario->setSizePolicy(MemoComentario->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    TabSheetReceita->layout()->addWidget(campos);

    ToolbarReceita->actAuditoria->setVisible(true);
    ToolbarReceita->DefinirExecucao(ToolbarReceita->actAuditoria, [this] { actAuditoriaExecute(); });
    // Here the lookup frame is passed where the other registers pass an edit.
    ToolbarReceita->Inicializar(IdFuncionalidadeReceita, dts, FraProduto);
    FormCreate();
}

void TFrmProdutoReceita::Preparar(int IdProdutoPreparado, const QString& NomeProdutoPreparado)
{
    m_idProdutoPreparado = IdProdutoPreparado;
    m_nomeProdutoPreparado = NomeProdutoPreparado;
    EditProdutoPreparado->setText(NomeProdutoPreparado);
    TDataSet* dts = DmProdutoReceita->dts;
    // The dataset is closed before filtering and reopened after, so the new filter on the prepared
    // product takes effect. This also holds when Preparar runs again for another product.
    dts->Close();
    DmProdutoReceita->FiltrarPorProdutoPreparado(IdProdutoPreparado);
    dts->Open();

    // The parameters are cleared first, so calling Preparar again does not keep the previous
    // product's id.
    ListaParametros.Clear();
    // The lookup's search receives the prepared product's id as FiltroProdutoExcecao and "1" as
    // FiltroSituacaoProduto.
    ListaParametros.Add(QStringLiteral("FiltroProdutoExcecao"), QString::number(IdProdutoPreparado));
    ListaParametros.Add(QStringLiteral("FiltroSituacaoProduto"), QStringLiteral("1"));
    // Its design visibility, read when the frame is configured.
    FraProduto->SpeedButtonLimpar->setVisible(false);
    // The same two field names are passed in both lists given to Configurar.
    const QStringList copiados { QStringLiteral("NomeProduto"), QStringLiteral("DescricaoUnidade") };
    // The lookup is configured here rather than in the constructor because its parameter list
    // depends on the prepared product. It is bound to the recipe toolbar's source, so the choice
    // lands in the recipe item being edited.
    FraProduto->Configurar(dts->FieldByName(QStringLiteral("IdProduto")),
        dts->FieldByName(QStringLiteral("NomeProduto")), copiados, copiados, nullptr, nullptr, nullptr,
        &ListaParametros, TFraDBEditLookup::Classe<TDmProduto>(), ToolbarReceita->DatasourceCadastro);
}

int TFrmProdutoReceita::Executar(int IdProdutoPreparado, const QString& NomeProdutoPreparado)
{
    Preparar(IdProdutoPreparado, NomeProdutoPreparado);
    // ExecutarModal returns the result of the modal run, and Executar passes it on unchanged.
    return ExecutarModal(*this);
}

void TFrmProdutoReceita::actAuditoriaExecute()
{
    TDataSet* dts = DmProdutoReceita->dts;
    // The audit covers TbProdutoReceita for the key pair of ingredient IdProduto and
    // IdProdutoPreparado, captioned with the ingredient's name.
    MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeProduto"))->AsString(),
        { QStringLiteral("TbProdutoReceita") },
        { dts->FieldByName(QStringLiteral("IdProduto"))->AsString(),
            dts->FieldByName(QStringLiteral("IdProdutoPreparado"))->AsString() });
}
