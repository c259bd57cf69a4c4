/*
 * Implements a modal window that edits a relationship held in one dataset, where a flag field
 * marks each row 'V' for participant or 'F' for candidate. MostrarRelacionamento takes ownership
 * of the data module, binds its dataset to the toolbar and grid, hides every field but the display
 * one, fills the lists and runs the dialog. AtualizarListas re-reads the dataset, copies the 'F'
 * rows into the left list and m_naoParticipantes, then filters the dataset to 'V' so the grid
 * shows only participants. The arrows append a row for a candidate or delete the current
 * participant through the toolbar; post, cancel and refresh rebuild the lists. Timed hints show
 * the full text of a clicked item.
 */
#include "ui/T_FrmModeloCadastroRelacionamento.h"

#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloDataset.h"
#include "ui/AcessoJanelas.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Single-shot, so each click restarts it; after IntervaloHint milliseconds it clears the control's
// tooltip and hides any shown tip.
QTimer* CriarTimerHint(QWidget* Dono, const QString& Nome)
{
    auto* timer = new QTimer(Dono);
    timer->setObjectName(Nome);
    timer->setInterval(T_FrmModeloCadastroRelacionamento::IntervaloHint);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, Dono, [Dono] {
        Dono->setToolTip(QString());
        QToolTip::hideText();
    });
    return timer;
}

void MostrarHint(QWidget* Controle, QTimer* Timer, const QString& Texto)
{
    Controle->setToolTip(Texto);
    // Shown at once at the cursor instead of waiting for hover; the tooltip set above also lets it
    // appear on hover until the timer clears it.
    QToolTip::showText(QCursor::pos(), Texto, Controle);
    Timer->start();
}

} // namespace

T_FrmModeloCadastroRelacionamento::T_FrmModeloCadastroRelacionamento(QWidget* parent)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("_FrmModeloCadastroRelacionamento"));
    resize(620, 420);

    TabSheet1 = AdicionarPagina(QStringLiteral("Relacionamento"));
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    ToolbarRelacionamento = new T_FrmModeloCadastroToolbar(TabSheet1);
    ToolbarRelacionamento->setObjectName(QStringLiteral("ToolbarRelacionamento"));
    TabSheet1->layout()->addWidget(ToolbarRelacionamento);
    // Relating and unrelating go through the arrows, never through F2/F3.
    for (QAction* acao :
        { ToolbarRelacionamento->actDataSetInsert, ToolbarRelacionamento->actDataSetDelete }) {
        acao->setVisible(false);
        acao->setEnabled(false);
    }

    LbNaoParticipante = new QLabel(QStringLiteral("Não participantes"), TabSheet1);
    LbNaoParticipante->setObjectName(QStringLiteral("LbNaoParticipante"));
    ListBoxNaoParticipante = new QListWidget(TabSheet1);
    ListBoxNaoParticipante->setObjectName(QStringLiteral("ListBoxNaoParticipante"));
    ListBoxNaoParticipante->setSelectionMode(QAbstractItemView::SingleSelection);
    LbNaoParticipante->setBuddy(ListBoxNaoParticipante);

    LbParticipante = new QLabel(QStringLiteral("Participantes"), TabSheet1);
    LbParticipante->setObjectName(QStringLiteral("LbParticipante"));
    DBGridParticipantes = new QTableView(TabSheet1);
    DBGridParticipantes->setObjectName(QStringLiteral("DBGridParticipantes"));
    DBGridParticipantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridParticipantes->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridParticipantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridParticipantes->horizontalHeader()->hide();
    DBGridParticipantes->horizontalHeader()->setStretchLastSection(true);
    DBGridParticipantes->verticalHeader()->hide();
    // Rows as tight as the candidate list's, so the two sides read alike.
    DBGridParticipantes->verticalHeader()->setDefaultSectionSize(
        DBGridParticipantes->fontMetrics().height() + 6);
    DBGridParticipantes->setShowGrid(false);
    LbParticipante->setBuddy(DBGridParticipantes);
    // The grid reads the toolbar's data source, so whatever dataset MostrarRelacionamento sets on
    // it appears here.
    m_modelo = new DatasetModel(ToolbarRelacionamento->DatasourceCadastro, this);
    LigarGradeAoDataset(DBGridParticipantes, m_modelo);

    btnAdicionar = new QPushButton(QStringLiteral("-->"), TabSheet1);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("<--"), TabSheet1);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    for (QPushButton* botao : { btnAdicionar, btnRemover }) {
        botao->setAutoDefault(false);
        botao->setFixedWidth(48);
    }

    GroupBoxPropriedades = new QGroupBox(TabSheet1);
    GroupBoxPropriedades->setObjectName(QStringLiteral("GroupBoxPropriedades"));
    // Kept hidden; its enabled state still follows edit mode through
    // DatasourceCadastroStateChange.
    GroupBoxPropriedades->hide();

    // Two lists side by side, the arrows centred between them.
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(LbNaoParticipante);
    esquerda->addWidget(ListBoxNaoParticipante, 1);
    auto* setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(btnAdicionar);
    setas->addWidget(btnRemover);
    setas->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(LbParticipante);
    direita->addWidget(DBGridParticipantes, 1);
    direita->addWidget(GroupBoxPropriedades);
    auto* listas = new QHBoxLayout;
    listas->setContentsMargins(6, 6, 6, 6);
    listas->addLayout(esquerda, 1);
    listas->addLayout(setas);
    listas->addLayout(direita, 1);
    // The page layout is the QVBoxLayout made by AdicionarPagina, so the cast holds; stretch 1
    // gives the lists the page's spare height.
    qobject_cast<QBoxLayout*>(TabSheet1->layout())->addLayout(listas, 1);

    ListBoxNaoParticipante_TimerHint
        = CriarTimerHint(ListBoxNaoParticipante, QStringLiteral("ListBoxNaoParticipante_TimerHint"));
    DBGridParticipantes_TimerHint
        = CriarTimerHint(DBGridParticipantes, QStringLiteral("DBGridParticipantes_TimerHint"));

    T_FrmModeloCadastroToolbar* toolbar = ToolbarRelacionamento;
    toolbar->DefinirExecucao(toolbar->actDataSetEdit, [this] { actDataSetEditExecute(); });
    toolbar->DefinirExecucao(toolbar->actDataSetPost, [this] { actDataSetPostExecute(); });
    toolbar->DefinirExecucao(toolbar->actDataSetCancel, [this] { actDataSetCancelExecute(); });
    toolbar->DefinirExecucao(toolbar->actAtualizar, [this] { actAtualizarExecute(); });
    // Any state change of the data source re-evaluates the arrows and the properties group.
    connect(toolbar->DatasourceCadastro, &TDataSource::StateChange, this,
        Protegido(this, [this] { DatasourceCadastroStateChange(); }));
    connect(btnAdicionar, &QPushButton::clicked, this, Protegido(this, [this] { btnAdicionarClick(); }));
    connect(btnRemover, &QPushButton::clicked, this, Protegido(this, [this] { btnRemoverClick(); }));
    connect(ListBoxNaoParticipante, &QListWidget::itemDoubleClicked, this, Protegido(this, [this] {
        // A double-click obeys the same rights and edit state as the arrow: when the button is
        // hidden or disabled nothing happens.
        if (BotaoDisponivel(btnAdicionar))
            btnAdicionarClick();
    }));
    connect(DBGridParticipantes, &QTableView::doubleClicked, this, Protegido(this, [this] {
        if (BotaoDisponivel(btnRemover))
            btnRemoverClick();
    }));
    connect(ListBoxNaoParticipante, &QListWidget::itemClicked, this,
        Protegido(this, [this] { ListBoxNaoParticipanteClick(); }));
    // Wrapped on each call because the clicked index must reach DBGridParticipantesCellClick.
    connect(DBGridParticipantes, &QTableView::clicked, this, [this](const QModelIndex& indice) {
        ExecutarProtegido(this, [this, indice] { DBGridParticipantesCellClick(indice); });
    });

    // A non-zero id so that FormCreate's rights check does not hide the page as unassigned;
    // MostrarRelacionamento sets the real id and calls FormCreate again.
    toolbar->SetIdFuncionalidade(FuncionalidadeEspecial::SemprePermitida);
    FormCreate();
}

T_FrmModeloCadastroRelacionamento::~T_FrmModeloCadastroRelacionamento()
{
    // The grid and the toolbar let go of the dataset before the module that owns it dies.
    ToolbarRelacionamento->DatasourceCadastro->SetDataSet(nullptr);
    // When m_modulo is already null, deleting it does nothing.
    delete m_modulo.data();
}

bool T_FrmModeloCadastroRelacionamento::BotaoDisponivel(const QPushButton* Botao)
{
    // isHidden rather than isVisible, so the answer does not depend on whether the window is shown
    // yet.
    return !Botao->isHidden() && Botao->isEnabled();
}

bool T_FrmModeloCadastroRelacionamento::Editando() const
{
    const TDataSet* ds = m_modulo ? m_modulo->dts : nullptr;
    return ds && ds->EmEdicao();
}

int T_FrmModeloCadastroRelacionamento::MostrarRelacionamento(const QString& Titulo, T_DmModeloDataset* Modulo,
    int IdFuncionalidade, const QString& CampoChave1, const QString& CampoChave2, const QString& CampoChave3,
    const QString& CampoFlag, const QString& CampoDisplay)
{
    if (!Modulo)
        throw EKelvora(QStringLiteral("Atributo 'DataSet' não atribuído."));
    setWindowTitle(Titulo);
    // A different module from an earlier call is first detached from the data source and then
    // deleted; the same module passed again is kept.
    if (m_modulo && m_modulo != Modulo) {
        ToolbarRelacionamento->DatasourceCadastro->SetDataSet(nullptr);
        delete m_modulo.data();
    }
    // The window now owns the module; it is deleted with the window or when a different module
    // replaces it.
    Modulo->setParent(this);
    m_modulo = Modulo;
    m_campoChave1 = CampoChave1;
    m_campoChave2 = CampoChave2;
    m_campoChave3 = CampoChave3;
    m_campoFlag = CampoFlag;
    m_campoDisplay = CampoDisplay;

    TDataSet* dts = Modulo->dts;
    ToolbarRelacionamento->DatasourceCadastro->SetDataSet(dts);
    ToolbarRelacionamento->SetIdFuncionalidade(IdFuncionalidade);
    ToolbarRelacionamento->AtualizarBotoes();
    // Runs again so the rights are applied for the real IdFuncionalidade.
    FormCreate();

    // The arrows appear only with more than read access.
    const bool podeAlterar = TipoAcessoJanela(IdFuncionalidade) > TipoAcesso::Leitura;
    btnAdicionar->setVisible(podeAlterar);
    btnRemover->setVisible(podeAlterar);

    // Only the display field stays visible, which gives the grid its single column.
    for (TField* campo : dts->ListaCampos())
        campo->SetVisible(false);
    dts->FieldByName(m_campoDisplay)->SetVisible(true);
    dts->NotificarLeiaute();

    AtualizarListas();
    // Returns the dialog's result code.
    return ExecutarModal(*this);
}

void T_FrmModeloCadastroRelacionamento::AtualizarListas()
{
    m_naoParticipantes.clear();
    ListBoxNaoParticipante->clear();
    if (!m_modulo)
        return;
    TDataSet* dts = m_modulo->dts;
    // The filter is dropped first so the loop below sees every row, candidates and participants.
    dts->SetFiltered(false);
    dts->SetFilter(QString());
    {
        // Held for the scan and the refilter; released at the closing brace, before the column
        // width is adjusted.
        TControlesDesligados desligados(*dts);
        m_modulo->Atualizar();
        const TField* flag = dts->FieldByName(m_campoFlag);
        const TField* display = dts->FieldByName(m_campoDisplay);
        const TField* chave1 = dts->FieldByName(m_campoChave1);
        const TField* chave2 = dts->FieldByName(m_campoChave2);
        const TField* chave3 = dts->FieldByName(m_campoChave3);
        for (dts->First(); !dts->Eof(); dts->Next()) {
            // Only 'F' rows become candidates. Their keys are kept so an add can write them back,
            // and entry i of m_naoParticipantes matches row i of the list box.
            if (flag->AsString() != QLatin1String("F"))
                continue;
            m_naoParticipantes.append(
                { display->Value(), chave1->Value(), chave2->Value(), chave3->Value() });
            ListBoxNaoParticipante->addItem(display->AsString());
        }
        // From here the grid shows only participants; with CampoFlag "FLAG" the filter text is
        // FLAG = 'V'.
        dts->SetFilter(m_campoFlag + QStringLiteral(" = 'V'"));
        dts->SetFiltered(true);
        dts->First();
    }
    AjustarLarguraColuna();
}

void T_FrmModeloCadastroRelacionamento::AjustarLarguraColuna()
{
    if (!m_modulo || m_campoDisplay.isEmpty())
        return;
    // Never negative. For 280 px left after the margin and an average character of 7 px, the
    // display width becomes 40 characters.
    const int largura = qMax(0, DBGridParticipantes->width() - MargemColunaGrade);
    if (TField* campo = m_modulo->dts->FindField(m_campoDisplay))
        campo->SetDisplayWidth(
            qMax(1, largura / qMax(1, DBGridParticipantes->fontMetrics().averageCharWidth())));
    // The pixel width is set only once the model has a column.
    if (m_modelo->columnCount() > 0)
        DBGridParticipantes->setColumnWidth(0, largura);
}

void T_FrmModeloCadastroRelacionamento::btnAdicionarClick()
{
    const int linha = ListBoxNaoParticipante->currentRow();
    // Nothing selected, or a row with no matching entry: nothing is added.
    if (!m_modulo || linha < 0 || linha >= m_naoParticipantes.size())
        return;
    // Copied because removeAt below drops the entry.
    const TItemRelacionamento item = m_naoParticipantes[linha];
    TDataSet* dts = m_modulo->dts;
    // The new row takes the candidate's display text and three keys; it is not posted here.
    dts->Append();
    dts->FieldByName(m_campoDisplay)->SetValue(item.Display);
    dts->FieldByName(m_campoChave1)->SetValue(item.Chave1);
    dts->FieldByName(m_campoChave2)->SetValue(item.Chave2);
    dts->FieldByName(m_campoChave3)->SetValue(item.Chave3);
    // The entry and the list item are removed together so their indexes stay aligned.
    m_naoParticipantes.removeAt(linha);
    delete ListBoxNaoParticipante->takeItem(linha);
    DBGridParticipantes->setFocus(Qt::OtherFocusReason);
}

void T_FrmModeloCadastroRelacionamento::btnRemoverClick()
{
    // With no participant there is nothing to remove.
    if (!m_modulo || m_modulo->dts->IsEmpty())
        return;
    // Deletion goes through the toolbar's delete, then both lists are rebuilt from the dataset.
    ToolbarRelacionamento->actDataSetDeleteExecute();
    AtualizarListas();
}

void T_FrmModeloCadastroRelacionamento::actDataSetEditExecute()
{
    TDataSet* ds = ToolbarRelacionamento->DataSet();
    // Editing needs at least one participant row.
    if (!ds || ds->IsEmpty())
        throw EKelvora(
            QStringLiteral("É preciso incluir um participante antes de alterar suas propriedades."));
    ToolbarRelacionamento->actDataSetEditExecute();
}

void T_FrmModeloCadastroRelacionamento::actDataSetPostExecute()
{
    ToolbarRelacionamento->actDataSetPostExecute();
    // Rebuilt after posting so both sides reflect the saved rows.
    AtualizarListas();
}

void T_FrmModeloCadastroRelacionamento::actDataSetCancelExecute()
{
    ToolbarRelacionamento->actDataSetCancelExecute();
    // Rebuilt after cancelling so an appended row that was dropped shows again as a candidate.
    AtualizarListas();
}

void T_FrmModeloCadastroRelacionamento::actAtualizarExecute()
{
    ToolbarRelacionamento->actAtualizarExecute();
    // A row the user chose to keep editing must not be lost to the re-read.
    if (!Editando())
        AtualizarListas();
}

void T_FrmModeloCadastroRelacionamento::DatasourceCadastroStateChange()
{
    // The arrows are disabled while editing, and the properties group is enabled only then.
    const bool editando = Editando();
    // HabilitarGrupo is called only when the enabled state actually changes.
    if (GroupBoxPropriedades->isEnabled() != editando)
        HabilitarGrupo(GroupBoxPropriedades, editando);
    btnAdicionar->setEnabled(!editando);
    btnRemover->setEnabled(!editando);
}

void T_FrmModeloCadastroRelacionamento::ListBoxNaoParticipanteClick()
{
    const QListWidgetItem* item = ListBoxNaoParticipante->currentItem();
    if (!item)
        return;
    MostrarHint(ListBoxNaoParticipante, ListBoxNaoParticipante_TimerHint, item->text());
}

void T_FrmModeloCadastroRelacionamento::DBGridParticipantesCellClick(const QModelIndex& Indice)
{
    if (!m_modulo || m_modulo->dts->IsEmpty() || !Indice.isValid())
        return;
    // The hint shows the full text of the clicked cell, which the single column may cut short.
    MostrarHint(DBGridParticipantes, DBGridParticipantes_TimerHint, Indice.data(Qt::DisplayRole).toString());
}

void T_FrmModeloCadastroRelacionamento::AoPrimeiraAtivacao()
{
    // Once per showing: coming back from a question box must not move the focus.
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    ListBoxNaoParticipante->setFocus(Qt::OtherFocusReason);
    // The group starts enabled only if the dataset is already being edited.
    HabilitarGrupo(GroupBoxPropriedades, Editando());
}

void T_FrmModeloCadastroRelacionamento::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // The column width depends on the grid's width, so it is recomputed when the window is shown
    // and on every resize.
    AjustarLarguraColuna();
}

void T_FrmModeloCadastroRelacionamento::resizeEvent(QResizeEvent* evento)
{
    T_FrmModeloCadastro::resizeEvent(evento);
    AjustarLarguraColuna();
}
