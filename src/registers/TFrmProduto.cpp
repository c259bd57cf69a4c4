/*
 * Builds the product register from two pages, each with its own toolbar and data source. The
 * Produto page holds the generated fields, the group lookup and the recipe memo. The Estoque page
 * holds a read-only copy of some product fields, a grid of stock per canteen and a minimum-stock
 * edit. Every data or state change on the product source re-runs AtualizarAcoes, which enables
 * F7-Receita and sets the title; data changes also re-run AplicarTipo, which enables the memo and
 * the price according to the product type. Showing Estoque reloads the stock for the current
 * product. Posting asks for confirmation when the product is used in a recipe. F7 opens
 * TFrmProdutoReceita modally for the current product.
 */
#include "registers/TFrmProduto.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TKelvoDominio.h"
#include "registers/TDmProduto.h"
#include "registers/TDmProdutoEstoque.h"
#include "registers/TDmProdutoGrupo.h"
#include "registers/TFrmProdutoReceita.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TDelegateDestaque.h"
#include "ui/TDmImagem.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Money.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableView>

namespace {

// Reads the field name as Latin-1 and the caption as UTF-8, so accented captions such as "Código"
// keep their letters. By default the width is 0 and the control is an Edit.
TDefinicaoCampo Campo(
    const char* campo, const char* rotulo, int largura = 0, TTipoControle tipo = TTipoControle::Edit)
{
    return { QString::fromLatin1(campo), QString::fromUtf8(rotulo), tipo, largura };
}

/// Enabled in the window colour, or disabled in the button-face colour.
void Habilitar(QWidget* controle, bool habilitado)
{
    controle->setEnabled(habilitado);
    // The colour is taken from a default palette rather than from the control's own, so toggling
    // back and forth always lands on the same two colours.
    const QPalette padrao;
    const QColor cor = padrao.color(habilitado ? QPalette::Base : QPalette::Button);
    QPalette paleta = controle->palette();
    // All three groups are set, so the Base colour is the same whether the window is active,
    // inactive or the control is disabled.
    for (const auto grupo : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        paleta.setColor(grupo, QPalette::Base, cor);
    controle->setPalette(paleta);
}

// The control becomes read-only and is skipped by focus. Its base is painted in the button colour
// of its own palette, so it looks like the disabled controls.
void SomenteLeitura(TDBEdit* controle)
{
    controle->SetReadOnly(true);
    controle->setFocusPolicy(Qt::NoFocus);
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    controle->setPalette(paleta);
}

} // namespace

TFrmProduto::TFrmProduto(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmProduto"));
    setWindowTitle(QStringLiteral("Cadastro de produto"));
    resize(1010, 560);
    DmProduto = new TDmProduto(this, conexao);
    // The dataset is opened before the pages are built, so the direct AplicarTipo and
    // AtualizarAcoes calls at the end of the constructor see an active dataset.
    DmProduto->FiltrarPorId(0);
    DmProduto->dts->Open();
    DmProdutoEstoque = new TDmProdutoEstoque(this, conexao);

    TabSheetProduto = CriarPaginaProduto();
    // This must follow CriarPaginaProduto, because the Estoque page reuses ToolbarProduto's data
    // source for its product fields.
    TabSheetEstoque = CriarPaginaEstoque();

    TDataSource* fonte = ToolbarProduto->DatasourceCadastro;
    connect(fonte, &TDataSource::DataChange, this, [this] {
        AplicarTipo();
        AtualizarAcoes();
    });
    // A state change, such as entering or leaving edit, only refreshes the actions, because
    // whether the dataset is being browsed decides F7 and the title.
    connect(fonte, &TDataSource::StateChange, this, [this] { AtualizarAcoes(); });
    FormCreate();
    // Both are run once directly, so the first state of the controls does not wait for a data
    // change.
    AplicarTipo();
    AtualizarAcoes();
}

QWidget* TFrmProduto::CriarPaginaProduto()
{
    QWidget* pagina = AdicionarPagina(QStringLiteral("Produto"));
    ToolbarProduto = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarProduto->setObjectName(QStringLiteral("ToolbarProduto"));
    pagina->layout()->addWidget(ToolbarProduto);
    TDataSource* fonte = ToolbarProduto->DatasourceCadastro;
    TDataSet* dts = DmProduto->dts;
    fonte->SetDataSet(dts);

    auto* campos = new QWidget(pagina);
    TConstrutorFormulario construtor(fonte);
    // The returned form layout is kept so that the group lookup row and the memo rows are appended
    // below the generated fields.
    QFormLayout* formulario = construtor.Construir(
        { Campo("CodigoProduto", "Código", 16), Campo("NomeProduto", "Nome do produto"),
            Campo("TipoProduto", "Tipo do produto", 26, TTipoControle::ComboBox),
            Campo("DescricaoUnidade", "Unidade de medida", 26),
            Campo("ValorPrecoVenda", "Preço de venda", 14, TTipoControle::NumberEdit),
            Campo("StAtivo", "Ativo?", 8, TTipoControle::ComboBox),
            Campo("StProdutoRefeicao", "Produto tipo refeição?", 8, TTipoControle::ComboBox) },
        campos);
    EditCodigoProduto = construtor.Controle<TDBEdit>(QStringLiteral("CodigoProduto"));
    ComboBoxTipoProduto = construtor.Controle<TDBComboBox>(QStringLiteral("TipoProduto"));
    KelvoDominio_ProdutoTipo().PreencherCombo(*ComboBoxTipoProduto);
    EditValorPrecoVenda = construtor.Controle<TDBEdit>(QStringLiteral("ValorPrecoVenda"));
    // A Boolean field reads and takes "Sim"/"Não" as its text.
    ComboBoxAtivo = construtor.Controle<TDBComboBox>(QStringLiteral("StAtivo"));
    ComboBoxAtivo->DefinirItens({ QStringLiteral("Sim"), QStringLiteral("Não") });
    ComboBoxProdutoRefeicao = construtor.Controle<TDBComboBox>(QStringLiteral("StProdutoRefeicao"));
    ComboBoxProdutoRefeicao->DefinirItens({ QStringLiteral("Sim"), QStringLiteral("Não") });

    FraProdutoGrupo = new TFraDBEditLookup(campos);
    FraProdutoGrupo->setObjectName(QStringLiteral("FraProdutoGrupo"));
    FraProdutoGrupo->SetCaption(QString());
    FraProdutoGrupo->LabelDescricaoCampo->hide();
    // The group lookup is capped at the width of 44 characters.
    FraProdutoGrupo->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(FraProdutoGrupo, 44));
    auto* rotuloGrupo = new QLabel(QStringLiteral("Grupo do produto"), campos);
    rotuloGrupo->setBuddy(FraProdutoGrupo);
    formulario->addRow(rotuloGrupo, FraProdutoGrupo);
    FraProdutoGrupo->Configurar(dts->FieldByName(QStringLiteral("IdProdutoGrupo")),
        dts->FieldByName(QStringLiteral("NomeProdutoGrupo")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmProdutoGrupo>(), fonte);

    MemoDescricaoPreparoReceita = new TDBMemo(campos);
    MemoDescricaoPreparoReceita->setObjectName(QStringLiteral("MemoDescricaoPreparoReceita"));
    MemoDescricaoPreparoReceita->SetDataSource(fonte);
    MemoDescricaoPreparoReceita->SetDataField(QStringLiteral("DescricaoPreparoReceita"));
    formulario->addRow(new QLabel(QStringLiteral("Receita de preparação"), campos));
    formulario->addRow(MemoDescricaoPreparoReceita);
    MemoDescricaoPreparoReceita->setMaximumHeight(140);
    pagina->layout()->addWidget(campos);
    qobject_cast<QBoxLayout*>(pagina->layout())->addStretch();

    T_FrmModeloCadastroToolbar* barra = ToolbarProduto;
    barra->actLocalizar->setVisible(true);
    barra->actLocalizarPesquisaAnterior->setVisible(true);
    barra->actLocalizarPesquisaProximo->setVisible(true);
    barra->actAuditoria->setVisible(true);
    barra->actRelatorios->setVisible(true);
    barra->DefinirExecucao(barra->actAuditoria, [this] {
        TDataSet* d = DmProduto->dts;
        MostrarAuditoria(d->FieldByName(QStringLiteral("NomeProduto"))->AsString(),
            { QStringLiteral("TbProduto") }, { d->FieldByName(QStringLiteral("IdProduto"))->AsString() });
    });
    // Custom action 1 is turned into F7-Receita. Whether it is enabled is decided later by
    // AtualizarAcoes.
    barra->actCustom1->setText(QStringLiteral("F7-Receita"));
    barra->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Receita));
    barra->actCustom1->setVisible(true);
    barra->DefinirExecucao(barra->actCustom1, [this] { actReceitaExecute(); });
    // Post goes through actDataSetPostExecute, so the recipe warning runs before the toolbar's own
    // post.
    barra->DefinirExecucao(barra->actDataSetPost, [this] { actDataSetPostExecute(); });
    barra->Inicializar(IdFuncionalidadeProduto, dts, EditCodigoProduto);
    // Ties custom action 1 to the recipe functionality, separate from the product functionality
    // given to Inicializar.
    barra->DefinirPermissaoCustom(1, IdFuncionalidadeReceita, 1);
    return pagina;
}

QWidget* TFrmProduto::CriarPaginaEstoque()
{
    QWidget* pagina = AdicionarPagina(QStringLiteral("Estoque"));
    TDataSource* fonteProduto = ToolbarProduto->DatasourceCadastro;
    auto* produto = new QWidget(pagina);
    TConstrutorFormulario dadosProduto(fonteProduto);
    // These controls are bound to the product data source, so they follow the record chosen on the
    // Produto page. The field "_TipoProduto" is shown in a plain edit, unlike the combo on the
    // first page.
    dadosProduto.Construir({ Campo("NomeProduto", "Nome do produto"), Campo("CodigoProduto", "Código", 16),
                               Campo("_TipoProduto", "Tipo do produto", 26) },
        produto);
    EditEstoqueNomeProduto = dadosProduto.Controle<TDBEdit>(QStringLiteral("NomeProduto"));
    EditEstoqueCodigoProduto = dadosProduto.Controle<TDBEdit>(QStringLiteral("CodigoProduto"));
    EditEstoqueTipoProduto = dadosProduto.Controle<TDBEdit>(QStringLiteral("_TipoProduto"));
    // All three are made read-only, so product data cannot be changed from the stock page even
    // though it shares the product source.
    for (TDBEdit* edit : { EditEstoqueNomeProduto, EditEstoqueCodigoProduto, EditEstoqueTipoProduto })
        SomenteLeitura(edit);
    pagina->layout()->addWidget(produto);

    pagina->layout()->addWidget(new QLabel(QStringLiteral("Estoque nas cantinas"), pagina));
    ToolbarEstoque = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarEstoque->setObjectName(QStringLiteral("ToolbarEstoque"));
    pagina->layout()->addWidget(ToolbarEstoque);
    TDataSource* fonte = ToolbarEstoque->DatasourceCadastro;
    TDataSet* dts = DmProdutoEstoque->dts;
    fonte->SetDataSet(dts);
    // The product name is hidden from the grid, because the form above already shows it.
    dts->FieldByName(QStringLiteral("NomeProduto"))->SetVisible(false);
    const std::pair<const char*, int> larguras[] = { { "NomeCantina", 30 }, { "DescricaoUnidade", 18 },
        { "QtdeEstoqueMinimo", 14 }, { "QtdeEstoque", 20 } };
    for (const auto& [campo, largura] : larguras)
        dts->FieldByName(QString::fromLatin1(campo))->SetDisplayWidth(largura);
    DBGridEstoque = CriarGradeDados(fonte, pagina);
    DBGridEstoque->setObjectName(QStringLiteral("DBGridEstoque"));
    // Stock may go below zero (sales go on when the count is wrong): such a quantity shows red.
    DBGridEstoque->setItemDelegate(new TDelegateDestaque(
        [dts, modelo = qobject_cast<DatasetModel*>(DBGridEstoque->model())](const QModelIndex& i) {
            // If the grid's model is not a DatasetModel, no column maps to a field and no cell is
            // highlighted.
            const TField* campo = modelo ? modelo->CampoDaColuna(i.column()) : nullptr;
            // Only the QtdeEstoque column is tested. Its value is read from the dataset row of the
            // index and compared with a default Money, so -3 shows red while 0 does not.
            return campo && campo->FieldName() == QLatin1String("QtdeEstoque")
                && Money::DeVariant(dts->ValorNaLinha(i.row(), campo->Index())) < Money();
        },
        DBGridEstoque));
    pagina->layout()->addWidget(DBGridEstoque);

    auto* campos = new QWidget(pagina);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir(
        { Campo("QtdeEstoqueMinimo", "Estoque mínimo", 14, TTipoControle::NumberEdit) }, campos);
    EditQtdeEstoqueMinimo = construtor.Controle<TDBEdit>(QStringLiteral("QtdeEstoqueMinimo"));
    pagina->layout()->addWidget(campos);

    // Insert and delete are hidden, so on this page existing stock rows can only be edited.
    ToolbarEstoque->actDataSetInsert->setVisible(false);
    ToolbarEstoque->actDataSetDelete->setVisible(false);
    ToolbarEstoque->actAuditoria->setVisible(true);
    ToolbarEstoque->DefinirExecucao(ToolbarEstoque->actAuditoria, [this] {
        TDataSet* e = DmProdutoEstoque->dts;
        MostrarAuditoria(DmProduto->dts->FieldByName(QStringLiteral("NomeProduto"))->AsString(),
            { QStringLiteral("TbProdutoEstoque") },
            { e->FieldByName(QStringLiteral("IdProduto"))->AsString(),
                e->FieldByName(QStringLiteral("IdCantina"))->AsString() });
    });
    // After entering edit, focus goes to the minimum-stock edit, which is the only editable stock
    // field here.
    ToolbarEstoque->DefinirExecucao(ToolbarEstoque->actDataSetEdit, [this] { actEstoqueEditExecute(); });
    ToolbarEstoque->Inicializar(IdFuncionalidadeProduto, dts, EditQtdeEstoqueMinimo);
    return pagina;
}

void TFrmProduto::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    if (PaginaAtual() == TabSheetProduto && !DmProduto->dts->Active())
        DmProduto->dts->Open();
    // Each time the stock page is shown, the dataset is closed, filtered by the current IdProduto
    // and reopened. The close comes first so the new filter takes effect, and this keeps the grid
    // on the product chosen on the other page.
    if (PaginaAtual() == TabSheetEstoque) {
        TDataSet* estoque = DmProdutoEstoque->dts;
        estoque->Close();
        DmProdutoEstoque->FiltrarPorProduto(
            DmProduto->dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger());
        estoque->Open();
    }
}

void TFrmProduto::AplicarTipo()
{
    TDataSet* dts = DmProduto->dts;
    if (!dts->Active())
        return;
    // The type is trimmed and uppercased, so " pre" counts as PRE. An empty type returns early and
    // leaves both controls as they were.
    const QString tipo = dts->FieldByName(QStringLiteral("TipoProduto"))->AsString().trimmed().toUpper();
    if (tipo.isEmpty())
        return;
    // With "PRE" the memo and price are both enabled. With "ING" both are disabled. With any other
    // type the memo is disabled and the price enabled.
    Habilitar(MemoDescricaoPreparoReceita, tipo == QLatin1String("PRE"));
    Habilitar(EditValorPrecoVenda, tipo != QLatin1String("ING"));
}

void TFrmProduto::AtualizarAcoes()
{
    TDataSet* dts = DmProduto->dts;
    const bool navegando = dts->Active() && !dts->EmEdicao();
    // F7 needs a browsed, non-empty dataset whose type is PRE. Here the type is only trimmed, not
    // uppercased.
    ToolbarProduto->actCustom1->setEnabled(navegando && !dts->IsEmpty()
        && dts->FieldByName(QStringLiteral("TipoProduto"))->AsString().trimmed() == QLatin1String("PRE"));
    // The title changes only while a saved product, with IdProduto above 0, is being browsed.
    if (navegando && dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger() > 0)
        setWindowTitle(QStringLiteral("Cadastro de produto - ")
            + dts->FieldByName(QStringLiteral("NomeProduto"))->AsString());
}

void TFrmProduto::actDataSetPostExecute()
{
    TDataSet* dts = DmProduto->dts;
    // For a product flagged StProdutoEmReceita, a warning yes/no dialog is shown. Answering no
    // returns before the toolbar's post, so nothing is posted.
    if (dts->FieldByName(QStringLiteral("StProdutoEmReceita"))->AsBoolean()
        && !Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral(
                "Este produto está associado a uma receita. Deseja realmente efetuar a alteração?"),
            TTipoMensagem::Aviso))
        return;
    ToolbarProduto->actDataSetPostExecute();
}

void TFrmProduto::actEstoqueEditExecute()
{
    ToolbarEstoque->actDataSetEditExecute();
    FocarSelecionar(EditQtdeEstoqueMinimo);
}

void TFrmProduto::actReceitaExecute()
{
    TDataSet* dts = DmProduto->dts;
    // A new recipe window is built on the stack for each call, with this window as parent and the
    // same connection. It takes this window's PersistirPosicao setting.
    TFrmProdutoReceita receita(this, m_conexao);
    receita.PersistirPosicao = PersistirPosicao;
    // Executar blocks until the recipe window is closed, and its result is not used here.
    receita.Executar(dts->FieldByName(QStringLiteral("IdProduto"))->AsInteger(),
        dts->FieldByName(QStringLiteral("NomeProduto"))->AsString());
}
