/*
 * Builds a two-tab register window for stock documents of one kind. The first tab lists the
 * documents of the chosen canteen, month and year; the second lists the items of the document
 * current on the first. Items follow the header through a master data source, and each tab opens
 * its list only when it is first shown, in PageControlCadastroChange. The constructor builds the
 * shared pages, and the descendant's CriarJanela call adds the grids, the product lookup and the
 * toolbar setup. The conclude action is enabled only for a saved, unconcluded document that is not
 * being edited.
 */
#include "stock/TFrmProdutoMovimentacao.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmCantina.h"
#include "registers/TDmProduto.h"
#include "registers/TSeletorLista.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {

// The column list is applied only when the grid's model is a DatasetModel; otherwise the grid is
// left as CriarGradeDados made it.
QTableView* Grade(TDataSource* fonte, QWidget* pai, const char* nome, const QStringList& colunas)
{
    QTableView* grade = CriarGradeDados(fonte, pai);
    grade->setObjectName(QString::fromLatin1(nome));
    QList<TColunaGrade> definidas;
    for (const QString& c : colunas)
        definidas.append({ c, {} });
    if (auto* modelo = qobject_cast<DatasetModel*>(grade->model()))
        modelo->DefinirColunas(definidas);
    return grade;
}

QFormLayout* Formulario(QWidget* container)
{
    auto* formulario = new QFormLayout(container);
    formulario->setContentsMargins(0, 0, 0, 0);
    // Fields stretch to the form's width. Narrower controls are capped one by one with
    // setMaximumWidth.
    formulario->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return formulario;
}

} // namespace

TDBEdit* TFrmProdutoMovimentacao::Leitura(
    TDataSource* Fonte, const QString& Campo, const char* Nome, QWidget* Pai)
{
    // Read-only and without focus, so tabbing skips the box while it still shows the source's
    // current value.
    auto* edit = new TDBEdit(Pai);
    edit->setObjectName(QString::fromLatin1(Nome));
    edit->SetDataSource(Fonte);
    edit->SetDataField(Campo);
    edit->SetReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // Shown in the window's colour, so that nobody tries to type in it.
    QPalette paleta = edit->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    edit->setPalette(paleta);
    return edit;
}

TFrmProdutoMovimentacao::TFrmProdutoMovimentacao(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmProdutoMovimentacao"));
    setWindowTitle(QStringLiteral("Movimentação de produtos"));
    resize(900, 600);
    // The data modules come first because both pages bind to their datasets. The items page is
    // built second because its header boxes read the source of the toolbar made on the movement
    // page.
    DmProdutoMovimentacao = new TDmProdutoMovimentacao(this, conexao);
    DmProdutoMovimentacaoItem = new TDmProdutoMovimentacaoItem(this, conexao);
    DmCantina = new TDmCantina(this, conexao);
    DataSourceCantina = new TDataSource(this);
    DataSourceCantina->SetDataSet(DmCantina->dts);
    ListaParametrosProduto.Add(QStringLiteral("FiltroSituacaoProduto"), QStringLiteral("1"));
    CriarPaginaMovimentacao();
    CriarPaginaItens();
}

void TFrmProdutoMovimentacao::CriarPaginaMovimentacao()
{
    TabSheetMovimentacao = AdicionarPagina(QStringLiteral("Movimentação"));
    QWidget* pagina = TabSheetMovimentacao;

    // The filter row is the page's first widget and the toolbar its second. CriarJanela relies on
    // this order when it inserts the grid at index 2.
    auto* filtros = new QWidget(pagina);
    auto* linha = new QHBoxLayout(filtros);
    linha->setContentsMargins(0, 0, 0, 0);
    LcbCantina = new TSeletorLista(DataSourceCantina, QStringLiteral("NomeCantina"), filtros);
    LcbCantina->setObjectName(QStringLiteral("LcbCantina"));
    LcbCantina->setMinimumWidth(TConstrutorFormulario::LarguraCaracteres(LcbCantina, 30));
    CmbMes = new QComboBox(filtros);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->addItems({ QStringLiteral("Todos"), QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"),
        QStringLiteral("Março"), QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
        QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro") });
    SpnAno = new QSpinBox(filtros);
    SpnAno->setObjectName(QStringLiteral("SpnAno"));
    SpnAno->setRange(1900, 2999);
    // Only the arrows change the year: a year half typed would search at every digit.
    SpnAno->findChild<QLineEdit*>()->setReadOnly(true);
    const auto rotulo = [filtros](const QString& texto, QWidget* controle) {
        auto* l = new QLabel(texto, filtros);
        l->setBuddy(controle);
        return l;
    };
    linha->addWidget(rotulo(QStringLiteral("Cantina"), LcbCantina));
    linha->addWidget(LcbCantina);
    linha->addSpacing(12);
    linha->addWidget(rotulo(QStringLiteral("Mês"), CmbMes));
    linha->addWidget(CmbMes);
    linha->addSpacing(12);
    linha->addWidget(rotulo(QStringLiteral("Ano"), SpnAno));
    linha->addWidget(SpnAno);
    linha->addStretch();
    pagina->layout()->addWidget(filtros);

    ToolbarProdutoMovimentacao = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarProdutoMovimentacao->setObjectName(QStringLiteral("ToolbarProdutoMovimentacao"));
    pagina->layout()->addWidget(ToolbarProdutoMovimentacao);
    TDataSource* fonte = ToolbarProdutoMovimentacao->DatasourceCadastro;
    fonte->SetDataSet(DmProdutoMovimentacao->dts);

    auto* campos = new QWidget(pagina);
    FormularioMovimentacao = Formulario(campos);
    EdtComentario = new TDBEdit(campos);
    EdtComentario->setObjectName(QStringLiteral("EdtComentario"));
    EdtComentario->SetDataSource(fonte);
    EdtComentario->SetDataField(QStringLiteral("Comentario"));
    FormularioMovimentacao->addRow(QStringLiteral("Comentário"), EdtComentario);
    EdtMovimentacaoConcluida
        = Leitura(fonte, QStringLiteral("_StMovimentacaoConcluida"), "EdtMovimentacaoConcluida", campos);
    EdtMovimentacaoConcluida->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(EdtComentario, 6));
    FormularioMovimentacao->addRow(QStringLiteral("Movimentação concluída?"), EdtMovimentacaoConcluida);
    pagina->layout()->addWidget(campos);

    // The canteen and month controls use activated, which fires only on a user's choice, so
    // setting them from code starts no search. The canteen lets the descendant react through
    // AoEscolherCantina before searching.
    connect(LcbCantina, &QComboBox::activated, this, [this] {
        ExecutarProtegido(this, [this] {
            AoEscolherCantina();
            PesquisarMovimentacoes();
        });
    });
    connect(CmbMes, &QComboBox::activated, this,
        [this] { ExecutarProtegido(this, [this] { PesquisarMovimentacoes(); }); });
    // valueChanged also fires when code sets the year, so m_preparando keeps
    // PageControlCadastroChange from searching while it presets today's month and year.
    connect(SpnAno, &QSpinBox::valueChanged, this, [this] {
        if (!m_preparando)
            ExecutarProtegido(this, [this] { PesquisarMovimentacoes(); });
    });

    T_FrmModeloCadastroToolbar* t = ToolbarProdutoMovimentacao;
    t->actAuditoria->setVisible(true);
    t->actRelatorios->setVisible(true);
    // Insert goes to actInserirMovimentacaoExecute so a new document gets its canteen, kind and
    // unconcluded state; Custom1 becomes the conclude action.
    t->DefinirExecucao(t->actAuditoria, [this] { actAuditoriaMovimentacaoExecute(); });
    t->DefinirExecucao(t->actDataSetInsert, [this] { actInserirMovimentacaoExecute(); });
    t->actCustom1->setText(QStringLiteral("F11-Concluir movimentação"));
    t->actCustom1->setVisible(true);
    t->DefinirExecucao(t->actCustom1, [this] { actConcluirExecute(); });
    // After the toolbar's own handling, which restores the action states after editing.
    connect(fonte, &TDataSource::StateChange, this, &TFrmProdutoMovimentacao::AtualizarConcluir);
    // DataChange re-checks on changes of the data, not only of the state, since the conclude test
    // reads the key and StMovimentacaoConcluida.
    connect(fonte, &TDataSource::DataChange, this, [this](TField*) { AtualizarConcluir(); });
}

void TFrmProdutoMovimentacao::CriarPaginaItens()
{
    TabSheetItens = AdicionarPagina(QStringLiteral("Itens da movimentação"));
    QWidget* pagina = TabSheetItens;
    // The header boxes on this tab read the movement page's source, so they show the same document
    // the items follow.
    TDataSource* cabecalho = ToolbarProdutoMovimentacao->DatasourceCadastro;

    auto* dadosCabecalho = new QWidget(pagina);
    FormularioCabecalhoItens = Formulario(dadosCabecalho);
    EdtItensCantina = Leitura(cabecalho, QStringLiteral("NomeCantina"), "EdtItensCantina", dadosCabecalho);
    FormularioCabecalhoItens->addRow(QStringLiteral("Cantina"), EdtItensCantina);
    EdtItensComentario
        = Leitura(cabecalho, QStringLiteral("Comentario"), "EdtItensComentario", dadosCabecalho);
    FormularioCabecalhoItens->addRow(QStringLiteral("Comentário"), EdtItensComentario);
    EdtItensMovimentacaoConcluida = Leitura(cabecalho, QStringLiteral("_StMovimentacaoConcluida"),
        "EdtItensMovimentacaoConcluida", dadosCabecalho);
    FormularioCabecalhoItens->addRow(
        QStringLiteral("Movimentação concluída?"), EdtItensMovimentacaoConcluida);
    EdtItensDatahora = Leitura(cabecalho, QStringLiteral("Datahora"), "EdtItensDatahora", dadosCabecalho);
    FormularioCabecalhoItens->addRow(QStringLiteral("Data e hora"), EdtItensDatahora);
    // Both narrow boxes share a width of 22 characters, measured on the date box.
    const int estreito = TConstrutorFormulario::LarguraCaracteres(EdtItensDatahora, 22);
    EdtItensMovimentacaoConcluida->setMaximumWidth(estreito);
    EdtItensDatahora->setMaximumWidth(estreito);
    pagina->layout()->addWidget(dadosCabecalho);

    ToolbarProdutoMovimentacaoItem = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarProdutoMovimentacaoItem->setObjectName(QStringLiteral("ToolbarProdutoMovimentacaoItem"));
    pagina->layout()->addWidget(ToolbarProdutoMovimentacaoItem);
    TDataSource* fonte = ToolbarProdutoMovimentacaoItem->DatasourceCadastro;
    fonte->SetDataSet(DmProdutoMovimentacaoItem->dts);

    auto* campos = new QWidget(pagina);
    FormularioItem = Formulario(campos);
    FraProduto = new TFraDBEditLookup(campos);
    FraProduto->setObjectName(QStringLiteral("FraProduto"));
    // The caption and the description label are hidden because the form row already says Produto.
    FraProduto->SetCaption(QString());
    FraProduto->LabelDescricaoCampo->hide();
    FormularioItem->addRow(QStringLiteral("Produto"), FraProduto);
    EdtQuantidade = new TDBNumberEdit(campos);
    EdtQuantidade->setObjectName(QStringLiteral("EdtQuantidade"));
    EdtQuantidade->SetDataSource(fonte);
    EdtQuantidade->SetDataField(QStringLiteral("Quantidade"));
    EdtQuantidade->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(EdtQuantidade, 16));
    FormularioItem->addRow(QStringLiteral("Quantidade"), EdtQuantidade);
    pagina->layout()->addWidget(campos);

    T_FrmModeloCadastroToolbar* t = ToolbarProdutoMovimentacaoItem;
    t->actAuditoria->setVisible(true);
    t->DefinirExecucao(t->actAuditoria, [this] { actAuditoriaItemExecute(); });
    t->actCustom1->setText(QStringLiteral("Anterior"));
    t->actCustom1->setToolTip(QStringLiteral("Movimentação anterior"));
    t->actCustom1->setVisible(true);
    // Anterior and Próximo move the header list, not the items. Because the items are bound to the
    // header, the grid then shows the other document's items.
    t->DefinirExecucao(t->actCustom1, [this] { MoverMovimentacao(false); });
    t->actCustom2->setText(QStringLiteral("Próximo"));
    t->actCustom2->setToolTip(QStringLiteral("Próxima movimentação"));
    t->actCustom2->setVisible(true);
    t->DefinirExecucao(t->actCustom2, [this] { MoverMovimentacao(true); });
}

void TFrmProdutoMovimentacao::CriarJanela()
{
    // Runs from the descendant, because ColunasMovimentacao, ColunasItens and PrepararLookups are
    // pure virtual and would not reach the descendant if called from the base constructor.
    TDataSource* cabecalho = ToolbarProdutoMovimentacao->DatasourceCadastro;
    TDataSource* itens = ToolbarProdutoMovimentacaoItem->DatasourceCadastro;
    DBGridMovimentacao = Grade(cabecalho, TabSheetMovimentacao, "DBGridMovimentacao", ColunasMovimentacao());
    // Between the toolbar and the header's fields.
    auto* layoutMovimentacao = qobject_cast<QBoxLayout*>(TabSheetMovimentacao->layout());
    // Stretch 1 gives the grid the page's spare height. The items grid also goes to index 2, after
    // the header boxes and the toolbar.
    layoutMovimentacao->insertWidget(2, DBGridMovimentacao, 1);
    DBGridItens = Grade(itens, TabSheetItens, "DBGridItens", ColunasItens());
    qobject_cast<QBoxLayout*>(TabSheetItens->layout())->insertWidget(2, DBGridItens, 1);
    connect(DBGridMovimentacao, &QTableView::doubleClicked, this, [this] {
        ExecutarProtegido(this, [this] { PageControlCadastro->setCurrentWidget(TabSheetItens); });
    });

    const QStringList copiados { QStringLiteral("NomeProduto"), QStringLiteral("DescricaoUnidade") };
    TDataSet* dtsItens = DmProdutoMovimentacaoItem->dts;
    // Ties the product lookup to the item's IdProduto and NomeProduto fields and to the items
    // source, with TDmProduto as the list to pick from and ListaParametrosProduto as its
    // parameters.
    FraProduto->Configurar(dtsItens->FieldByName(QStringLiteral("IdProduto")),
        dtsItens->FieldByName(QStringLiteral("NomeProduto")), copiados, copiados, nullptr, nullptr, nullptr,
        &ListaParametrosProduto, TFraDBEditLookup::Classe<TDmProduto>(), itens);
    PrepararLookups();

    T_FrmModeloCadastroToolbar* t = ToolbarProdutoMovimentacao;
    t->Inicializar(IdFuncionalidadeMovimentacao, DmProdutoMovimentacao->dts, EdtComentario);
    // Custom1, the conclude action, gets a permission check of its own on
    // IdFuncionalidadeMovimentacao.
    t->DefinirPermissaoCustom(1, IdFuncionalidadeMovimentacao, 2);
    T_FrmModeloCadastroToolbar* ti = ToolbarProdutoMovimentacaoItem;
    ti->Inicializar(IdFuncionalidadeMovimentacao, dtsItens, FraProduto);
    // Anterior and Próximo only move the header, so both are always allowed.
    ti->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    ti->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 0);
    using B = TBotaoToolbar;
    // Puts Anterior and Próximo right after Localizar, ahead of the toolbar's own record
    // navigation.
    ti->DefinirOrdemBotoes({ B::btLocalizar, B::btCustom1, B::btCustom2, B::btAnterior, B::btProximo,
        B::btInserir, B::btExcluir, B::btEditar, B::btConfirmar, B::btCancelar, B::btAtualizar,
        B::btAuditoria, B::btCustom3, B::btCustom5, B::btCustom4, B::btOperacoes, B::btRelatorios });
    FormCreate();
    // Sets the conclude button's first state, since no StateChange or DataChange has fired yet.
    AtualizarConcluir();
}

int TFrmProdutoMovimentacao::IdCantinaEscolhida() const
{
    const TDataSet* cantinas = DmCantina->dts;
    // The current canteen is the current record of the list that LcbCantina shows through
    // DataSourceCantina. A closed or empty list gives 0.
    if (!cantinas->Active() || cantinas->IsEmpty())
        return 0;
    return cantinas->FieldByName(QStringLiteral("IdCantina"))->AsInteger();
}

void TFrmProdutoMovimentacao::PesquisarMovimentacoes()
{
    // A document being typed is saved or dropped first, as on any refresh.
    if (!ToolbarProdutoMovimentacao->ConfirmarEdicaoPendente())
        return;
    DmProdutoMovimentacao->FiltrarMovimentacoes(
        IdCantinaEscolhida(), TipoMovimentacao(), CmbMes->currentIndex(), SpnAno->value());
    DmProdutoMovimentacao->dts->Open();
}

void TFrmProdutoMovimentacao::PageControlCadastroChange()
{
    // The base handling runs first. The first showing of the movement tab, while the header list
    // is still closed, loads the user's canteens, selects the first one, presets the current month
    // and year, and runs the first search.
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    if (pagina == TabSheetMovimentacao && !DmProdutoMovimentacao->dts->Active()) {
        DmCantina->FiltrarDoUsuario();
        DmCantina->dts->Open();
        DmCantina->dts->First();
        LcbCantina->Sincronizar();
        const QDate hoje = QDate::currentDate();
        m_preparando = true;
        CmbMes->setCurrentIndex(hoje.month());
        SpnAno->setValue(hoje.year());
        m_preparando = false;
        // AoEscolherCantina and the search run once, after both filters are set, instead of from
        // the year's valueChanged.
        AoEscolherCantina();
        PesquisarMovimentacoes();
    } else if (pagina == TabSheetItens) {
        // AoMostrarItens runs on every visit. The items are bound to the header and opened only
        // the first time; after that they follow the header.
        AoMostrarItens();
        if (!DmProdutoMovimentacaoItem->dts->Active()) {
            DmProdutoMovimentacaoItem->VincularMovimentacao(ToolbarProdutoMovimentacao->DatasourceCadastro);
            DmProdutoMovimentacaoItem->dts->Open();
        }
    }
}

void TFrmProdutoMovimentacao::actInserirMovimentacaoExecute()
{
    ToolbarProdutoMovimentacao->actDataSetInsertExecute();
    TDataSet* dts = DmProdutoMovimentacao->dts;
    // The toolbar's insert may leave the list out of edit mode; then nothing is preset.
    if (!dts->EmEdicao())
        return;
    const int cantina = IdCantinaEscolhida();
    TField* campoCantina = dts->FieldByName(QStringLiteral("IdCantina"));
    if (cantina > 0)
        campoCantina->SetAsInteger(cantina);
    else
        campoCantina->Clear();
    dts->FieldByName(QStringLiteral("StMovimentacaoConcluida"))->SetAsBoolean(false);
    dts->FieldByName(QStringLiteral("TipoMovimentacao"))->SetAsString(TipoMovimentacao());
}

void TFrmProdutoMovimentacao::AtualizarConcluir()
{
    const TDataSet* dts = DmProdutoMovimentacao->dts;
    // Enabled only for a saved document in an open, non-empty list that is not being edited, with
    // a positive key and not yet concluded. For example, a concluded document or one being edited
    // leaves F11 disabled.
    bool permitido = dts->Active() && !dts->IsEmpty() && !dts->EmEdicao();
    if (permitido)
        permitido = dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger() > 0
            && !dts->FieldByName(QStringLiteral("StMovimentacaoConcluida"))->AsBoolean();
    ToolbarProdutoMovimentacao->actCustom1->setEnabled(permitido);
}

void TFrmProdutoMovimentacao::actConcluirExecute()
{
    // Nothing happens unless the user answers yes.
    if (!Dialogos().PerguntaSimNao(QStringLiteral("Mensagem de confirmação"),
            QStringLiteral("Deseja realmente concluir a movimentação?")))
        return;
    TDataSet* dts = DmProdutoMovimentacao->dts;
    DmProdutoMovimentacao->AtualizarEstoque(
        dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger());
    // The list is re-read so that StMovimentacaoConcluida shows the database's new value, which
    // AtualizarConcluir then reads to disable the action.
    DmProdutoMovimentacao->AtualizarDataset(DmProdutoMovimentacao->dts);
    AtualizarConcluir();
}

void TFrmProdutoMovimentacao::MoverMovimentacao(bool Proxima)
{
    // A pending item edit is saved or dropped first, because moving the header changes which items
    // the list follows. If that is refused, the header stays where it is.
    if (!ToolbarProdutoMovimentacaoItem->ConfirmarEdicaoPendente())
        return;
    TDataSet* dts = DmProdutoMovimentacao->dts;
    // A closed header list, as before the movement tab is first shown, makes this do nothing.
    if (!dts->Active())
        return;
    if (Proxima)
        dts->Next();
    else
        dts->Prior();
}

QString TFrmProdutoMovimentacao::DescricaoAuditoria() const
{
    // The current header's date names the audit in both audit actions, including the one for
    // items.
    return QStringLiteral("Movimentação de ")
        + DmProdutoMovimentacao->dts->FieldByName(QStringLiteral("Datahora"))->DisplayText();
}

void TFrmProdutoMovimentacao::actAuditoriaMovimentacaoExecute()
{
    // The audit is asked for one table and the current row's key as text; the item audit below
    // does the same for the current item.
    MostrarAuditoria(DescricaoAuditoria(), { QStringLiteral("TbProdutoMovimentacao") },
        { DmProdutoMovimentacao->dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsString() });
}

void TFrmProdutoMovimentacao::actAuditoriaItemExecute()
{
    MostrarAuditoria(DescricaoAuditoria(), { QStringLiteral("TbProdutoMovimentacaoItem") },
        { DmProdutoMovimentacaoItem->dts->FieldByName(QStringLiteral("IdProdutoMovimentacaoItem"))
                ->AsString() });
}
