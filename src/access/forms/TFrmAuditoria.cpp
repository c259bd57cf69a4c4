/*
 * Two read-only audit windows over TDmAuditoria. TFrmAuditoria searches the whole trail, with
 * optional filters on a date range, a table, an operator and a text, and reads into dtsPesquisa
 * only when refresh is pressed; any change to a filter closes the list so it never shows results
 * for other settings. TFrmAuditoriaTabela shows one record's history and opens modally through the
 * viewer that InstalarVisualizadorAuditoria installs for register windows. Both build their grids
 * with CriarGrade and hide the toolbar's editing actions.
 */
#include "access/forms/TFrmAuditoria.h"

#include "access/TDmAuditoria.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>

#include <utility>
#include <vector>

namespace {

/// The wanted fields and their widths in characters, in the order shown.
using TColunas = std::vector<std::pair<QString, int>>;

// The register grid, showing only the wanted fields, in the wanted order.
QTableView* CriarGrade(QWidget* Pai, TDataSource* Fonte, DatasetModel*& Modelo, TColunas Colunas)
{
    // Every field is hidden first, so only the listed fields show, each at its given width.
    TDataSet* dados = Fonte->DataSet();
    for (int i = 0; i < dados->FieldCount(); ++i)
        dados->Fields(i)->SetVisible(false);
    for (const auto& [nome, largura] : Colunas) {
        TField* campo = dados->FieldByName(nome);
        campo->SetVisible(true);
        campo->SetDisplayWidth(largura);
    }
    QTableView* grade = CriarGradeDados(Fonte, Pai);
    // Modelo is an out parameter. The cast gives null when the grid's model is not a DatasetModel.
    Modelo = qobject_cast<DatasetModel*>(grade->model());
    DatasetModel* modelo = Modelo;
    // The model's columns follow the dataset's field order, so the header sections are moved into
    // the list's order. For DataHora, Tabela and _Usuario, the first field found goes to position
    // 0 and the next to 1. A field with no column is skipped and takes no position.
    const auto ordenar = [grade, modelo, dados, Colunas] {
        QHeaderView* cabecalho = grade->horizontalHeader();
        int posicao = 0;
        for (const auto& [nome, largura] : Colunas) {
            const int coluna = modelo->ColunaDoCampo(dados->FindField(nome));
            if (coluna >= 0)
                cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
        }
    };
    // Runs again after each model reset, because a reset can rebuild the columns and lose the
    // moved order.
    QObject::connect(Modelo, &QAbstractItemModel::modelReset, grade, ordenar);
    ordenar();
    return grade;
}

TDBMemo* CriarMemo(QWidget* Pai, TDataSource* Fonte)
{
    auto* memo = new TDBMemo(Pai);
    memo->SetDataSource(Fonte);
    memo->SetDataField(QStringLiteral("DescricaoOperacao"));
    // An audit entry is only read, never edited.
    memo->SetReadOnly(true);
    return memo;
}

// These windows only read: the toolbar keeps its navigation and refresh.
void OcultarAcoesDeRegistro(T_FrmModeloCadastroToolbar* Toolbar)
{
    // Only these editing actions are hidden.
    for (QAction* acao : { Toolbar->actDataSetInsert, Toolbar->actDataSetDelete, Toolbar->actDataSetEdit,
             Toolbar->actDataSetPost, Toolbar->actDataSetCancel })
        acao->setVisible(false);
}

T_FrmModeloCadastroToolbar* CriarToolbar(QWidget* Pagina)
{
    auto* toolbar = new T_FrmModeloCadastroToolbar(Pagina);
    toolbar->setObjectName(QStringLiteral("ToolbarAuditoria"));
    // Added to the page's layout before anything else, so it sits at the top of the page.
    Pagina->layout()->addWidget(toolbar);
    return toolbar;
}

} // namespace

// The history of one record: dts, filled by Mostrar, feeds the grid, and the memo shows the
// current entry's description.
TFrmAuditoriaTabela::TFrmAuditoriaTabela(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmAuditoriaTabela"));
    setWindowTitle(QStringLiteral("Auditoria"));
    DmAuditoria = new TDmAuditoria(this, conexao);

    QWidget* pagina = AdicionarPagina(QStringLiteral("Auditoria"));
    ToolbarAuditoria = CriarToolbar(pagina);
    TDataSource* fonte = ToolbarAuditoria->DatasourceCadastro;
    fonte->SetDataSet(DmAuditoria->dts);

    pagina->layout()->addWidget(new QLabel(QStringLiteral("Operações realizadas"), pagina));
    GradeOperacoes = CriarGrade(pagina, fonte, ModeloOperacoes,
        { { QStringLiteral("DataHora"), 19 }, { QStringLiteral("_Operacao"), 10 },
            { QStringLiteral("_Usuario"), 16 } });
    pagina->layout()->addWidget(GradeOperacoes);
    pagina->layout()->addWidget(new QLabel(QStringLiteral("Descrição da operação"), pagina));
    MemoDescricao = CriarMemo(pagina, fonte);
    pagina->layout()->addWidget(MemoDescricao);

    ToolbarAuditoria->Inicializar(FuncionalidadeEspecial::SemprePermitida, DmAuditoria->dts, GradeOperacoes);
    OcultarAcoesDeRegistro(ToolbarAuditoria);
    FormCreate();
    // At least 560 by 480; a larger size from the layout is kept.
    resize(qMax(width(), 560), qMax(height(), 480));
}

// Appends the record's description to the title, closes the dataset before changing the filter and
// reopens it after, then runs the window modally and returns its result.
int TFrmAuditoriaTabela::Mostrar(
    const QString& Descricao, const QStringList& Tabelas, const QStringList& Chaves)
{
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + Descricao);
    DmAuditoria->dts->Close();
    DmAuditoria->FiltrarPorRegistro(Tabelas, Chaves);
    DmAuditoria->dts->Open();
    return ExecutarModal(*this);
}

TFrmAuditoria::TFrmAuditoria(QWidget* parent, T_DmModeloConexao* conexao) : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmAuditoria"));
    setWindowTitle(QStringLiteral("Auditoria"));
    DmAuditoria = new TDmAuditoria(this, conexao);

    QWidget* pagina = AdicionarPagina(QStringLiteral("Auditoria do sistema"));
    ToolbarAuditoria = CriarToolbar(pagina);
    TDataSource* fonte = ToolbarAuditoria->DatasourceCadastro;
    // The full search works on dtsPesquisa, not dts.
    fonte->SetDataSet(DmAuditoria->dtsPesquisa);

    auto* filtros = new QWidget(pagina);
    auto* grade = new QGridLayout(filtros);
    grade->setContentsMargins(0, 0, 0, 0);
    CheckBoxData = new QCheckBox(QStringLiteral("Período da data de operação"), filtros);
    DateEditInicio = new QDateEdit(filtros);
    DateEditFim = new QDateEdit(filtros);
    for (QDateEdit* data : { DateEditInicio, DateEditFim }) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        // Both dates start on today, and the date box is checked below, so the default search
        // covers today's operations.
        data->setDate(QDate::currentDate());
    }
    CheckBoxTabela = new QCheckBox(QStringLiteral("Tabela"), filtros);
    ComboBoxTabela = new QComboBox(filtros);
    CheckBoxUsuario = new QCheckBox(QStringLiteral("Usuário"), filtros);
    ComboBoxUsuario = new QComboBox(filtros);
    CheckBoxTexto = new QCheckBox(QStringLiteral("Expressão (texto)"), filtros);
    EditTexto = new QLineEdit(filtros);
    grade->addWidget(CheckBoxData, 0, 0);
    grade->addWidget(DateEditInicio, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("a"), filtros), 0, 2);
    grade->addWidget(DateEditFim, 0, 3);
    grade->addWidget(CheckBoxTabela, 1, 0);
    grade->addWidget(ComboBoxTabela, 1, 1, 1, 3);
    grade->addWidget(CheckBoxUsuario, 2, 0);
    grade->addWidget(ComboBoxUsuario, 2, 1, 1, 3);
    grade->addWidget(CheckBoxTexto, 3, 0);
    grade->addWidget(EditTexto, 3, 1, 1, 3);
    // Column 4 takes the spare width, so the controls stay at the left.
    grade->setColumnStretch(4, 1);
    pagina->layout()->addWidget(filtros);

    GradeAuditoria = CriarGrade(pagina, fonte, ModeloAuditoria,
        { { QStringLiteral("DataHora"), 19 }, { QStringLiteral("Tabela"), 18 },
            { QStringLiteral("_Usuario"), 16 }, { QStringLiteral("_Operacao"), 10 },
            { QStringLiteral("ChaveDescricao"), 50 } });
    pagina->layout()->addWidget(GradeAuditoria);
    // The grid alone gets a stretch factor, so most of the spare height goes to it rather than to
    // the memo.
    qobject_cast<QBoxLayout*>(pagina->layout())->setStretchFactor(GradeAuditoria, 3);
    pagina->layout()->addWidget(new QLabel(QStringLiteral("Operações efetuadas"), pagina));
    MemoDescricao = CriarMemo(pagina, fonte);
    // Lines are not wrapped and both scroll bars stay visible, so each line of the description
    // stays whole.
    MemoDescricao->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoDescricao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pagina->layout()->addWidget(MemoDescricao);

    ToolbarAuditoria->Inicializar(IdFuncionalidadeAuditoria, DmAuditoria->dtsPesquisa, DateEditInicio);
    // Refresh reads the list with the current filters through actAtualizarExecute.
    ToolbarAuditoria->DefinirExecucao(ToolbarAuditoria->actAtualizar, [this] { actAtualizarExecute(); });

    // Both combos are filled once, when the window is built.
    TDataSet* tabelas = DmAuditoria->dtsTabelas;
    tabelas->Open();
    for (tabelas->First(); !tabelas->Eof(); tabelas->Next())
        ComboBoxTabela->addItem(tabelas->FieldByName(QStringLiteral("Tabela"))->AsString());
    TDataSet* usuarios = DmAuditoria->dtsUsuarios;
    usuarios->Open();
    for (usuarios->First(); !usuarios->Eof(); usuarios->Next()) {
        // The item data holds IdUsuario, which the search reads with currentData.
        ComboBoxUsuario->addItem(usuarios->FieldByName(QStringLiteral("Usuario"))->AsString(),
            usuarios->FieldByName(QStringLiteral("IdUsuario"))->AsInteger());
    }
    ComboBoxTabela->setCurrentIndex(ComboBoxTabela->count() > 0 ? 0 : -1);
    // An empty list gets index -1. The search then reads an invalid currentData, and toInt gives
    // 0.
    ComboBoxUsuario->setCurrentIndex(ComboBoxUsuario->count() > 0 ? 0 : -1);

    // Each box enables its controls and closes the list when toggled. aplicar runs once at the end
    // so the controls start in the box's state.
    const auto ligar = [this](QCheckBox* marca, const QList<QWidget*>& controles) {
        const auto aplicar = [controles](bool marcado) {
            for (QWidget* controle : controles)
                controle->setEnabled(marcado);
        };
        connect(marca, &QCheckBox::toggled, this, [this, aplicar](bool marcado) {
            aplicar(marcado);
            FecharPesquisa();
        });
        aplicar(marca->isChecked());
    };
    // Checked before ligar connects the signal, so the dates start enabled without closing
    // anything; the other boxes start unchecked and their controls disabled.
    CheckBoxData->setChecked(true);
    ligar(CheckBoxData, { DateEditInicio, DateEditFim });
    ligar(CheckBoxTabela, { ComboBoxTabela });
    ligar(CheckBoxUsuario, { ComboBoxUsuario });
    ligar(CheckBoxTexto, { EditTexto });
    // Any change to a date, a combo or the text also closes the list.
    for (QDateEdit* data : { DateEditInicio, DateEditFim })
        connect(data, &QDateEdit::dateChanged, this, [this] { FecharPesquisa(); });
    for (QComboBox* combo : { ComboBoxTabela, ComboBoxUsuario })
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { FecharPesquisa(); });
    connect(EditTexto, &QLineEdit::textChanged, this, [this] { FecharPesquisa(); });

    OcultarAcoesDeRegistro(ToolbarAuditoria);
    FormCreate();
    // Hidden again after FormCreate, so the actions stay hidden whatever FormCreate sets on the
    // toolbar.
    OcultarAcoesDeRegistro(ToolbarAuditoria);
    // Wide enough for the grid's columns without scrolling sideways.
    resize(qMax(width(), 900), qMax(height(), 620));
}

void TFrmAuditoria::FecharPesquisa()
{
    // A closed dataset leaves the grid empty until refresh reads the list again.
    DmAuditoria->dtsPesquisa->Close();
}

void TFrmAuditoria::actAtualizarExecute()
{
    // Only the new filter is read: reopening the previous one first would just cost a query.
    TADODataSet* pesquisa = DmAuditoria->dtsPesquisa;
    pesquisa->Close();
    DmAuditoria->FiltrarAuditoria(CheckBoxData->isChecked(), DateEditInicio->date(), DateEditFim->date(),
        CheckBoxTabela->isChecked(), ComboBoxTabela->currentText(), CheckBoxUsuario->isChecked(),
        ComboBoxUsuario->currentData().toInt(), CheckBoxTexto->isChecked(), EditTexto->text());
    pesquisa->Open();
    // LimitePesquisa is the most rows the search returns. A count equal to it is taken as cut off,
    // so the user is asked for narrower filters.
    if (pesquisa->RecordCount() == TDmAuditoria::LimitePesquisa) {
        Dialogos().Mensagem(QStringLiteral("Foram exibidos apenas os primeiros ")
            + QString::number(TDmAuditoria::LimitePesquisa)
            + QStringLiteral(" registros. Efetue uma pesquisa com filtros mais restritivos."));
    }
}

void InstalarVisualizadorAuditoria()
{
    // Every register window that shows a record's history calls this function.
    T_FrmModeloCadastro::DefinirVisualizadorAuditoria(
        [](T_FrmModeloCadastro& Dono, const QString& Descricao, const QStringList& Tabelas,
            const QStringList& Chaves) {
            // The history is read on the connection the register itself uses.
            T_DmModeloConexao* conexao = nullptr;
            // The first toolbar whose dataset is a TADODataSet gives the connection; the !conexao
            // test ignores later ones. With none found, nullptr is passed on.
            for (T_FrmModeloCadastroToolbar* toolbar : Dono.Toolbars()) {
                if (auto* ado = qobject_cast<TADODataSet*>(toolbar->DataSet()); ado && !conexao)
                    conexao = ado->Connection();
            }
            // The window lives on the stack: Mostrar runs it modally, and it is destroyed when
            // this function returns.
            TFrmAuditoriaTabela janela(&Dono, conexao);
            // Uses the owner's setting for saving the window position.
            janela.PersistirPosicao = Dono.PersistirPosicao;
            janela.Mostrar(Descricao, Tabelas, Chaves);
        });
}
