/*
 * Builds the product list frame in which items of one consumption are assembled for a card. It has
 * a search edit, the chosen product, a quantity, two grids over the same item rowset (with or
 * without prices) and footer totals. Iniciar_DataModules creates six data modules on the stored
 * connection. Preparar must follow: it identifies the card's account, opens its client, starts an
 * in-memory consumption header and empties the list. Enter in the search edit runs
 * PesquisarProduto, which loads one product, and Enter in the quantity runs AdicionarProduto,
 * which checks stock and appends the item. Every change to the list ends in Recalcular, which
 * refreshes the totals and resets the entry fields.
 */
#include "counter/TFraListaProduto.h"

#include "access/TDmControleAcesso2.h"
#include "counter/TDmConta.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmCliente.h"
#include "registers/TDmProduto.h"
#include "registers/TDmProdutoEstoque.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/TCalcEdit.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This is the field name used in both the product rowset and the product search rowset. Inside
// AbrirProduto the parameter of the same name hides it.
const QString IdProduto = QStringLiteral("IdProduto");

// The grids never take focus, so keys stay in the edits. The Up and Down arrows reach the item
// rowset through eventFilter instead.
QTableView* CriarGrade(TDataSource* fonte, QWidget* pai, const char* nome, const QList<TColunaGrade>& colunas)
{
    QTableView* grade = CriarGradeDados(fonte, pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setFocusPolicy(Qt::NoFocus);
    qobject_cast<DatasetModel*>(grade->model())->DefinirColunas(colunas);
    ManterColunasGradeAjustadas(grade);
    return grade;
}

// Totals are shown with two decimals and cannot be edited. The discount is set only through
// DefinirValorDesconto.
TCalcEdit* CriarValor(QWidget* pai, const char* nome)
{
    auto* edit = new TCalcEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->SetDecimais(2);
    edit->SetDisplayFormat(QStringLiteral(",0.00"));
    edit->SetSomenteLeitura(true);
    edit->setMinimumWidth(110);
    return edit;
}

/// A caption over its control, as the counter windows lay them out.
QWidget* Rotulado(QLabel* rotulo, QWidget* controle, QWidget* pai)
{
    auto* caixa = new QWidget(pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    rotulo->setBuddy(controle);
    layout->addWidget(rotulo);
    layout->addWidget(controle);
    return caixa;
}

} // namespace

TFraListaProduto::TFraListaProduto(QWidget* parent, T_DmModeloConexao* conexao)
    : QWidget(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FraListaProduto"));
    DataSourceItens = new TDataSource(this);
    DataSourceProduto = new TDataSource(this);

    LabelPesquisaCodigoNomeProduto = new QLabel(QStringLiteral("Código ou nome do produto"), this);
    LabelPesquisaCodigoNomeProduto->setObjectName(QStringLiteral("LabelPesquisaCodigoNomeProduto"));
    edtTextoBuscaProduto = new QLineEdit(this);
    edtTextoBuscaProduto->setObjectName(QStringLiteral("edtTextoBuscaProduto"));
    Label1 = new QLabel(QStringLiteral("Produto"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBEdit1 = new TDBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DataSourceProduto);
    DBEdit1->SetDataField(QStringLiteral("NomeProduto"));
    DBEdit1->SetReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    Label2 = new QLabel(QStringLiteral("Quantidade"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    RxCalcEditQuantidade = new TCalcEdit(this);
    RxCalcEditQuantidade->setObjectName(QStringLiteral("RxCalcEditQuantidade"));
    // The quantity keeps four decimals, shows up to three and starts at 1 before each entry.
    RxCalcEditQuantidade->SetDecimais(4);
    RxCalcEditQuantidade->SetDisplayFormat(QStringLiteral(",0.###"));
    RxCalcEditQuantidade->SetValue(Money::DeInteiro(1));
    RxCalcEditQuantidade->setFixedWidth(110);

    auto* linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(Rotulado(LabelPesquisaCodigoNomeProduto, edtTextoBuscaProduto, this), 2);
    linhaPesquisa->addWidget(Rotulado(Label1, DBEdit1, this), 3);
    linhaPesquisa->addWidget(Rotulado(Label2, RxCalcEditQuantidade, this), 0);

    // Both grids share DataSourceItens. Preparar shows exactly one of them, by ExibirValores.
    DBGridProdutoComValor = CriarGrade(DataSourceItens, this, "DBGridProdutoComValor",
        { { QStringLiteral("CodigoProduto"), QString() }, { QStringLiteral("NomeProduto"), QString() },
            { QStringLiteral("Quantidade"), QStringLiteral("Qtde.") },
            { QStringLiteral("PrecoUnitario"), QStringLiteral("Preço") },
            { QStringLiteral("_ValorTotal"), QString() } });
    DBGridProdutoSemValor = CriarGrade(DataSourceItens, this, "DBGridProdutoSemValor",
        { { QStringLiteral("CodigoProduto"), QString() }, { QStringLiteral("NomeProduto"), QString() },
            { QStringLiteral("_TipoProduto"), QString() },
            { QStringLiteral("Quantidade"), QStringLiteral("Qtde.") } });
    DBGridProdutoComValor->setFixedHeight(AlturaGrade);
    DBGridProdutoSemValor->setFixedHeight(AlturaGrade);
    DBGridProdutoSemValor->hide();

    actListaRemoverProduto = new QAction(QStringLiteral("F3-Remover produto"), this);
    actListaRemoverProduto->setObjectName(QStringLiteral("actListaRemoverProduto"));
    actListaRemoverProduto->setShortcut(QKeySequence(Qt::Key_F3));
    actListaLimparLista = new QAction(QStringLiteral("F4-Limpar lista"), this);
    actListaLimparLista->setObjectName(QStringLiteral("actListaLimparLista"));
    actListaLimparLista->setShortcut(QKeySequence(Qt::Key_F4));
    for (QAction* acao : { actListaRemoverProduto, actListaLimparLista }) {
        // The keys work wherever the focus is inside the frame, not in the rest of its window.
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(acao);
    }
    // The actions run their handlers through ExecutarProtegido, as the Enter keys do.
    connect(actListaRemoverProduto, &QAction::triggered, this,
        [this] { ExecutarProtegido(this, [this] { actListaRemoverProdutoExecute(); }); });
    connect(actListaLimparLista, &QAction::triggered, this,
        [this] { ExecutarProtegido(this, [this] { actListaLimparListaExecute(); }); });

    LabelTotalItens = new QLabel(this);
    LabelTotalItens->setObjectName(QStringLiteral("LabelTotalItens"));
    LabelValorTotalParcial = new QLabel(QStringLiteral("Valor total parcial"), this);
    RxCalcEditValorTotalParcial = CriarValor(this, "RxCalcEditValorTotalParcial");
    LabelValorDesconto = new QLabel(QStringLiteral("Valor do desconto"), this);
    // Granting a discount is the embedding window's command, under its own right.
    RxCalcEditValorDesconto = CriarValor(this, "RxCalcEditValorDesconto");
    LabelValorTotalGeral = new QLabel(QStringLiteral("Valor total geral"), this);
    RxCalcEditValorTotalGeral = CriarValor(this, "RxCalcEditValorTotalGeral");

    auto* rodape = new QGridLayout;
    auto* botoes = new QHBoxLayout;
    // The buttons share the actions, so their text, shortcut and enabled state follow them. They
    // take no focus, so a click leaves the entry fields focused.
    for (QAction* acao : { actListaRemoverProduto, actListaLimparLista }) {
        auto* botao = new QToolButton(this);
        botao->setDefaultAction(acao);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botoes->addWidget(botao);
    }
    botoes->addStretch();
    rodape->addLayout(botoes, 0, 0);
    rodape->addWidget(LabelTotalItens, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    rodape->setColumnStretch(0, 1);
    // Column 0 holds the buttons and the item count, and is the only column that stretches. The
    // three totals take columns 1 to 3, with the caption on row 0 and the value on row 1.
    int coluna = 1;
    for (auto [rotulo, valor] : { std::pair { LabelValorTotalParcial, RxCalcEditValorTotalParcial },
             std::pair { LabelValorDesconto, RxCalcEditValorDesconto },
             std::pair { LabelValorTotalGeral, RxCalcEditValorTotalGeral } }) {
        rotulo->setBuddy(valor);
        rodape->addWidget(rotulo, 0, coluna, Qt::AlignLeft | Qt::AlignBottom);
        rodape->addWidget(valor, 1, coluna);
        ++coluna;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(linhaPesquisa);
    layout->addWidget(DBGridProdutoComValor);
    layout->addWidget(DBGridProdutoSemValor);
    layout->addLayout(rodape);
    layout->addStretch();

    // Both entry fields are filtered for Enter and the arrow keys.
    edtTextoBuscaProduto->installEventFilter(this);
    RxCalcEditQuantidade->installEventFilter(this);
    setTabOrder(edtTextoBuscaProduto, RxCalcEditQuantidade);
}

// The connection is the one given to the constructor. Preparar refuses to run until every module
// here exists.
void TFraListaProduto::Iniciar_DataModules()
{
    DmConta = new TDmConta(this, m_conexao);
    DmCliente = new TDmCliente(this, m_conexao);
    DmLancamentoConsumo = new TDmLancamentoConsumo(this, m_conexao);
    DmLancamentoConsumoItem = new TDmLancamentoConsumoItem(this, m_conexao);
    DmProduto = new TDmProduto(this, m_conexao);
    DmProdutoEstoque = new TDmProdutoEstoque(this, m_conexao);
}

void TFraListaProduto::Preparar(int NumeroCartao, const QString& CaptionPesquisa, bool ExibirValores,
    bool ExibirDesconto, bool VerificarEstoque, const TLista* ListaFiltro)
{
    if (!DmConta || !DmCliente || !DmLancamentoConsumo || !DmLancamentoConsumoItem || !DmProduto
        || !DmProdutoEstoque)
        throw EKelvora(
            QStringLiteral("É necessário utilizar o método Iniciar_DataModules antes de preparar o ")
            + objectName() + QStringLiteral("."));

    // A discount is only shown with values: ExibirValores false with ExibirDesconto true hides it.
    const bool exibirDesconto = ExibirDesconto && ExibirValores;
    LabelValorTotalGeral->setVisible(ExibirValores);
    RxCalcEditValorTotalGeral->setVisible(ExibirValores);
    LabelValorDesconto->setVisible(exibirDesconto);
    RxCalcEditValorDesconto->setVisible(exibirDesconto);
    // From the design height each time, so that preparing again does not grow it further.
    DBGridProdutoComValor->setFixedHeight(AlturaGrade + (exibirDesconto ? 0 : AcrescimoAlturaSemDesconto));
    // The grid without prices copies the height just fixed, so switching modes never changes the
    // layout.
    DBGridProdutoSemValor->setFixedHeight(DBGridProdutoComValor->height());
    DBGridProdutoComValor->setVisible(ExibirValores);
    DBGridProdutoSemValor->setVisible(!ExibirValores);

    LabelPesquisaCodigoNomeProduto->setText(CaptionPesquisa);
    m_verificarEstoque = VerificarEstoque;

    // The identification is closed and rerun for the new card. Its IdCliente and IdConta then feed
    // the client filter and the new header.
    TADOStoredProc* identificacao = DmConta->SpIdentificarConta_NumeroCartao;
    identificacao->Close();
    DmConta->IdentificarConta(NumeroCartao);
    identificacao->Open();
    DmCliente->dts->Close();
    DmCliente->FiltrarPorId(identificacao->FieldByName(QStringLiteral("IdCliente"))->AsInteger());
    DmCliente->dts->Open();

    TDataSet* cabecalho = DmLancamentoConsumo->dts;
    // The header is edited in memory. Filtering on id 0 opens it without stored rows before
    // NovoLancamento adds the one for this account, card and canteen.
    DmLancamentoConsumo->SetEdicaoEmMemoria(true);
    DmLancamentoConsumo->FiltrarLancamentoConsumo(0);
    cabecalho->Open();
    DmLancamentoConsumo->NovoLancamento(
        identificacao->FieldByName(QStringLiteral("IdConta"))->AsInteger(), NumeroCartao, IdCantinaAtual());

    DmLancamentoConsumoItem->SetEdicaoEmMemoria(true);
    DataSourceItens->SetDataSet(DmLancamentoConsumoItem->dts);
    // Clearing the list also runs Recalcular, which zeroes the discount and totals left from a
    // previous preparation.
    actListaLimparListaExecute();

    DataSourceProduto->SetDataSet(DmProduto->dts);
    // A given filter list is copied name by name. Without one, the search uses the two default
    // filters set below.
    m_listaFiltro.Clear();
    if (ListaFiltro) {
        for (int i = 0; i < ListaFiltro->Count(); ++i)
            m_listaFiltro.Add(ListaFiltro->getNome(i), ListaFiltro->Value(i));
    } else {
        m_listaFiltro.Add(QStringLiteral("FiltroTipoProduto"), QStringLiteral("'PRE','FIN'"));
        m_listaFiltro.Add(QStringLiteral("FiltroSituacaoProduto"), QStringLiteral("1"));
    }

    edtTextoBuscaProduto->setFocus();
    AjustarColunasGrade(DBGridProdutoComValor);
    AjustarColunasGrade(DBGridProdutoSemValor);
}

// The three getters round the displayed values to four decimals.
Money TFraListaProduto::ValorTotal() const
{
    return RxCalcEditValorTotalGeral->Value().Arredondado(4);
}

Money TFraListaProduto::ValorDesconto() const
{
    return RxCalcEditValorDesconto->Value().Arredondado(4);
}

Money TFraListaProduto::ValorTotalParcial() const
{
    return RxCalcEditValorTotalParcial->Value().Arredondado(4);
}

void TFraListaProduto::DefinirValorDesconto(const Money& Valor)
{
    RxCalcEditValorDesconto->SetValue(Valor);
    Recalcular();
}

// When the frame has no title of its own and is embedded, the title of its window heads the
// dialogs.
QString TFraListaProduto::Caption() const
{
    return windowTitle().isEmpty() && window() != this ? window()->windowTitle() : windowTitle();
}

// Without the access module the canteen is 0.
int TFraListaProduto::IdCantinaAtual() const
{
    return DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.IdCantina : 0;
}

// Close, filter, then open, so that the new filter applies. Recalcular and PesquisarProduto pass 0
// to blank the shown product.
void TFraListaProduto::AbrirProduto(int IdProduto)
{
    TDataSet* produto = DmProduto->dts;
    produto->Close();
    DmProduto->FiltrarPorId(IdProduto);
    produto->Open();
}

// Before Iniciar_DataModules this does nothing. For example, a partial total of 50.00 with a
// manual discount of 5.00 and 2.50 of automatic discounts gives a general total of 42.50.
void TFraListaProduto::Recalcular()
{
    if (!DmLancamentoConsumoItem || !DmProduto)
        return;
    TDmLancamentoConsumoItem& itens = *DmLancamentoConsumoItem;
    // A closed item rowset counts as zero lines.
    const int linhas = itens.dts->Active() ? itens.dts->RecordCount() : 0;
    LabelTotalItens->setText(FormatarNumero(u",0.000", itens.SomarQuantidade()) + QStringLiteral(" unid. de ")
        + TextoQuantidadeItens(linhas));
    const Money parcial = itens.SomarValorTotal();
    RxCalcEditValorTotalParcial->SetValue(parcial);
    // An empty list resets the manual discount to zero, so a discount never outlives the items it
    // was given for.
    if (linhas == 0) {
        RxCalcEditValorDesconto->SetValue(Money());
        RxCalcEditValorTotalGeral->SetValue(Money());
    } else {
        RxCalcEditValorTotalGeral->SetValue(
            parcial - (RxCalcEditValorDesconto->Value() + itens.SomarDescontoAutomatico()));
    }
    // Every recalculation ends the entry: the product is blanked, the search is emptied, the
    // quantity returns to 1 and focus goes back to the search.
    AbrirProduto(0);
    edtTextoBuscaProduto->clear();
    RxCalcEditQuantidade->SetValue(Money::DeInteiro(1));
    edtTextoBuscaProduto->setFocus();
}

void TFraListaProduto::PesquisarProduto()
{
    if (edtTextoBuscaProduto->text().isEmpty())
        return;
    const QString texto = edtTextoBuscaProduto->text().trimmed();
    edtTextoBuscaProduto->setText(texto);
    AbrirProduto(0);

    TDataSet* pesquisa = DmProduto->dtsPesquisa;
    // The filter list is handed to the module before the search reopens, so it applies to this
    // search.
    DmProduto->DefinirListaParametros(m_listaFiltro);
    pesquisa->Close();
    DmProduto->FiltrarPesquisa(texto);
    pesquisa->Open();
    // A single matching row is taken directly. Otherwise Pesquisar, given the same filters, must
    // return 1, or the current product stays blank.
    const bool escolhido = pesquisa->RecordCount() == 1 || DmProduto->Pesquisar(texto, &m_listaFiltro) == 1;
    if (!escolhido)
        return;
    // Loads the chosen product into DBEdit1 and moves on to the quantity, where the next Enter
    // adds it.
    AbrirProduto(pesquisa->FieldByName(IdProduto)->AsInteger());
    edtTextoBuscaProduto->clear();
    FocarSelecionar(RxCalcEditQuantidade);
}

QString TFraListaProduto::TextoEstoqueMinimo(
    const QString& NomeProduto, const Money& Depois, const Money& Minimo) const
{
    return QStringLiteral("O estoque do produto \"") + NomeProduto
        + QStringLiteral("\" atingiu o estoque mínimo. O estoque atual após a venda será ")
        + FormatarNumero(u",0.000", Depois) + QStringLiteral(" e o mínimo é ")
        + FormatarNumero(u",0.000", Minimo) + QStringLiteral(".\r\n\r\nDeseja continuar?");
}

void TFraListaProduto::AdicionarProduto()
{
    TDataSet* produto = DmProduto ? DmProduto->dts : nullptr;
    const Money quantidade = RxCalcEditQuantidade->Value();
    // A missing, closed or empty product, an id of 0 or less, or a quantity of zero or less adds
    // nothing and leaves the fields as they are.
    if (!produto || !produto->Active() || produto->IsEmpty()
        || produto->FieldByName(IdProduto)->AsInteger() <= 0 || quantidade <= Money())
        return;
    const int idProduto = produto->FieldByName(IdProduto)->AsInteger();
    const QString nome = produto->FieldByName(QStringLiteral("NomeProduto"))->AsString();

    // Stock is read for this product in the current canteen.
    TDataSet* estoque = DmProdutoEstoque->dts;
    estoque->Close();
    DmProdutoEstoque->FiltrarPorProdutoCantina(idProduto, IdCantinaAtual());
    estoque->Open();
    // No stock row reads as zero stock and zero minimum: never a warning.
    const Money atual
        = estoque->IsEmpty() ? Money() : estoque->FieldByName(QStringLiteral("QtdeEstoque"))->AsMoney();
    const Money minimo
        = estoque->IsEmpty() ? Money() : estoque->FieldByName(QStringLiteral("QtdeEstoqueMinimo"))->AsMoney();
    // The check runs only when Preparar asked for it and the stock row has a nonzero stock or
    // minimum.
    if (m_verificarEstoque && (!atual.EhZero() || !minimo.EhZero())) {
        // Quantities already in the list count too. With a stock of 10 and a minimum of 3, 5 units
        // already in the list and 2 more added, depois is 3, which is at or below the minimum, so
        // the question is asked.
        const Money depois
            = atual - (quantidade + DmLancamentoConsumoItem->SomarQuantidadeProduto(idProduto));
        if (depois <= minimo
            && !Dialogos().PerguntaSimNao(
                Caption(), TextoEstoqueMinimo(nome, depois, minimo), TTipoMensagem::Aviso)) {
            // Declining closes the product and returns to the search; the quantity is kept.
            edtTextoBuscaProduto->setFocus();
            produto->Close();
            return;
        }
    }

    // Each item starts with a discount of zero and the product's sale price.
    DmLancamentoConsumoItem->AdicionarItem(idProduto,
        produto->FieldByName(QStringLiteral("CodigoProduto"))->AsString(), nome,
        produto->FieldByName(QStringLiteral("TipoProduto"))->AsString(), quantidade, Money(),
        produto->FieldByName(QStringLiteral("ValorPrecoVenda"))->AsMoney());
    Recalcular();
}

// Removes the current row of the item rowset, which the arrow keys move.
void TFraListaProduto::actListaRemoverProdutoExecute()
{
    TDataSet* itens = DmLancamentoConsumoItem ? DmLancamentoConsumoItem->dts : nullptr;
    if (!itens)
        return;
    // On an empty or closed list only the totals are refreshed.
    if (!itens->Active() || itens->IsEmpty()) {
        Recalcular();
        return;
    }
    // The remaining items must still cover the manual discount. With items of 30 and 10 and a
    // discount of 15, removing the 30 leaves 10 and is refused. Removing the last item is always
    // allowed, and Recalcular then zeroes the discount.
    if (itens->RecordCount() > 1) {
        const Money outros = DmLancamentoConsumoItem->SomarValorTotal()
            - itens->FieldByName(QStringLiteral("_ValorTotal"))->AsMoney();
        if (outros < RxCalcEditValorDesconto->Value()) {
            Dialogos().MensagemBotoes(Caption(),
                QStringLiteral("Valor de desconto superior ao total de itens."), TTipoMensagem::Erro,
                { QStringLiteral("OK") }, 0, 0, false);
            return;
        }
    }
    itens->Delete();
    Recalcular();
}

// Reopening on consumption 0 leaves the list without rows.
void TFraListaProduto::actListaLimparListaExecute()
{
    if (!DmLancamentoConsumoItem)
        return;
    TDataSet* itens = DmLancamentoConsumoItem->dts;
    itens->Close();
    DmLancamentoConsumoItem->FiltrarLancamentoConsumo(0);
    itens->Open();
    Recalcular();
}

// Only key presses in the two entry fields are handled; everything else goes to the base filter.
bool TFraListaProduto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress
        || (objeto != edtTextoBuscaProduto && objeto != RxCalcEditQuantidade))
        return QWidget::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // The arrows move the current item in the grids, which cannot take focus. They are consumed
    // even when the list is closed.
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
        TDataSet* itens = DmLancamentoConsumoItem ? DmLancamentoConsumoItem->dts : nullptr;
        if (itens && itens->Active())
            tecla == Qt::Key_Up ? itens->Prior() : itens->Next();
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (objeto == edtTextoBuscaProduto)
            ExecutarProtegido(this, [this] { PesquisarProduto(); });
        else
            ExecutarProtegido(this, [this] { AdicionarProduto(); });
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// This is for a caller that receives F3 or F4 itself. It returns false when the frame is hidden, a
// modifier is held, or the key is neither. It returns true for F3 and F4 even when the action is
// disabled, so the key is not passed on.
bool TFraListaProduto::ExecutarTeclaLista(const QKeyEvent* Evento)
{
    if (!isVisible() || (Evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QAction* acao = Evento->key() == Qt::Key_F3 ? actListaRemoverProduto
        : Evento->key() == Qt::Key_F4           ? actListaLimparLista
                                                : nullptr;
    if (!acao)
        return false;
    if (acao->isEnabled())
        acao->trigger();
    return true;
}
