/*
 * Builds the quick-search dialog over a search module's dtsPesquisa: a debounced line edit drives
 * ExecutarPesquisa, which closes the dataset, filters it through IPesquisaRapida and reopens it,
 * while the grid shows the rows through a DatasetModel. Executar prepares the box and runs the
 * dialog modally, the first activation runs the first search, and the key preview routes Enter,
 * arrows and F9. The window does not own the module; it only unbinds its data source when
 * destroyed. Pesquisar and RegistrarComoPadrao install this window as the modules' default search
 * form.
 */
#include "ui/T_FrmModeloPesquisa.h"

#include "data/InterfacesPesquisa.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/TratamentoErros.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

T_FrmModeloPesquisa::T_FrmModeloPesquisa(T_DmModeloDatasetPesquisa& Modulo, QWidget* parent)
    : T_FrmModelo(parent), m_modulo(Modulo)
{
    setObjectName(QStringLiteral("_FrmModeloPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    DefinirCentralizarAoExibir(true);
    resize(560, 380);

    PageControlPesquisa = new QTabWidget(this);
    TabPesquisa = new QWidget;
    PageControlPesquisa->addTab(TabPesquisa, QStringLiteral("Pesquisar"));
    lblPesquisa = new QLabel(QStringLiteral("I&nforme ..."), TabPesquisa);
    edtPesquisa = new QLineEdit(TabPesquisa);
    lblPesquisa->setBuddy(edtPesquisa);
    grdPesquisa = new QTableView(TabPesquisa);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Click focus only: Tab never lands on the grid, so typing stays in the search box while the
    // arrow keys move the rows through the key preview.
    grdPesquisa->setFocusPolicy(Qt::ClickFocus);
    grdPesquisa->verticalHeader()->hide();
    grdPesquisa->setMinimumHeight(180);

    auto* pagina = new QVBoxLayout(TabPesquisa);
    pagina->addWidget(lblPesquisa);
    pagina->addWidget(edtPesquisa);
    pagina->addWidget(grdPesquisa, 1);

    BtnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Enter and Esc are handled by the key preview, never by QDialog's default button.
    BtnSelecionar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(BtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControlPesquisa, 1);
    principal->addLayout(botoes);

    // Single shot, restarted on every text change, so only the last keystroke of a burst searches:
    // typing "abc" quickly fires one search 500 ms after the "c".
    TimerPesquisa = new QTimer(this);
    TimerPesquisa->setInterval(500);
    TimerPesquisa->setSingleShot(true);

    // Creation: the list starts closed and shows the module's search dataset.
    m_modulo.dtsPesquisa->Close();
    DatasourcePesquisa = new TDataSource(this);
    // AutoEdit off: the grid only browses, so keys in it never put the search dataset into edit
    // mode.
    DatasourcePesquisa->SetAutoEdit(false);
    DatasourcePesquisa->SetDataSet(m_modulo.dtsPesquisa);
    m_modelo = new DatasetModel(DatasourcePesquisa, this);
    LigarGradeAoDataset(grdPesquisa, m_modelo);

    // The label shows the module's search field, e.g. "Informe Nome (F9)" when CampoPesquisa
    // answers "Nome".
    lblPesquisa->setText(QStringLiteral("Informe ") + m_modulo.CampoPesquisa() + QStringLiteral(" (F9)"));
    if (!m_modulo.TituloPesquisa().isEmpty())
        setWindowTitle(m_modulo.TituloPesquisa());

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { TimerPesquisa->start(); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this, Protegido(this, [this] {
        if (!isVisible() || result() == Accepted)
            return; // closing with the chosen row: searching again would lose it
        ExecutarPesquisa();
    }));
    connect(TimerPesquisa, &QTimer::timeout, this, Protegido(this, [this] { ExecutarPesquisa(); }));
    connect(BtnSelecionar, &QPushButton::clicked, this, Protegido(this, [this] { Selecionar(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(grdPesquisa, &QTableView::doubleClicked, this, [this] { BtnSelecionar->click(); });
}

T_FrmModeloPesquisa::~T_FrmModeloPesquisa()
{
    // The module outlives the window: the grid must let go of its dataset first.
    DatasourcePesquisa->SetDataSet(nullptr);
}

int T_FrmModeloPesquisa::Executar(const QString& Texto)
{
    if (m_modulo.ListarSemFiltro()) {
        // No text box: the grid takes its place at the top of the page.
        edtPesquisa->hide();
        edtPesquisa->clear();
        lblPesquisa->hide();
        grdPesquisa->setMinimumHeight(257);
    } else {
        // setText fires textChanged and starts the timer, which is why the timer is stopped just
        // below.
        edtPesquisa->setText(Texto);
    }
    TimerPesquisa->stop(); // the activation searches once anyway
    return ExecutarModal(*this);
}

int T_FrmModeloPesquisa::Pesquisar(T_DmModeloDatasetPesquisa& Modulo, const QString& Texto)
{
    // Stack instance: the window is destroyed when Pesquisar returns, while the chosen row stays
    // current in the module's dataset.
    T_FrmModeloPesquisa janela(Modulo);
    return janela.Executar(Texto);
}

void T_FrmModeloPesquisa::RegistrarComoPadrao()
{
    T_DmModeloDatasetPesquisa::DefinirClasseFormPesquisaPadrao(&T_FrmModeloPesquisa::Pesquisar);
}

void T_FrmModeloPesquisa::ExecutarPesquisa()
{
    TimerPesquisa->stop();
    m_modulo.dtsPesquisa->Close();
    const QString texto = edtPesquisa->text().trimmed();
    // Reference cast: a module that does not offer IPesquisaRapida makes it throw std::bad_cast
    // instead of answering null.
    auto& pesquisa = dynamic_cast<IPesquisaRapida&>(m_modulo);
    // Empty text lists everything with the "%" pattern; a module listing without filter gets the
    // trimmed text as is, which is empty because Executar cleared the box.
    if (!texto.isEmpty() || m_modulo.ListarSemFiltro())
        pesquisa.FiltrarPesquisa(texto);
    else
        pesquisa.FiltrarPesquisa(QStringLiteral("%"));
    m_modulo.dtsPesquisa->Open();
    AjustarColunasGrade(grdPesquisa);
    // Keeps the grid's highlighted row on the dataset's current record after reopening; a negative
    // LinhaAtual leaves the grid with no selection.
    if (m_modelo->LinhaAtual() >= 0)
        grdPesquisa->selectRow(m_modelo->LinhaAtual());
}

void T_FrmModeloPesquisa::AoPrimeiraAtivacao()
{
    // Once per opening: coming back to the window keeps the chosen row, and a search that
    // fails shows its error once instead of searching again whenever the error box closes.
    T_FrmModelo::AoPrimeiraAtivacao();
    // Selects the whole initial text, so the first keystroke replaces what Executar put in the
    // box.
    FocarSelecionar(edtPesquisa);
    if (m_modulo.ListarSemFiltro())
        grdPesquisa->setFocus();
    else
        edtPesquisa->setFocus();
    ExecutarPesquisa();
}

bool T_FrmModeloPesquisa::TeclaPressionada(QKeyEvent* Evento)
{
    TDataSet* dados = m_modulo.dtsPesquisa;
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BtnSelecionar->click();
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    // Arrows and page keys move the dataset cursor itself (one row, or ten for page keys), so the
    // list scrolls while focus stays in the search box; with the dataset closed they do nothing.
    case Qt::Key_Down: {
        if (dados->Active()) {
            const bool pagina = Evento->key() == Qt::Key_PageUp || Evento->key() == Qt::Key_PageDown;
            const int passo = pagina ? 10 : 1;
            const bool frente = Evento->key() == Qt::Key_PageDown || Evento->key() == Qt::Key_Down;
            dados->MoveBy(frente ? passo : -passo);
        }
        return true;
    }
    case Qt::Key_F9:
        FocarSelecionar(edtPesquisa);
        return false;
    default:
        return T_FrmModelo::TeclaPressionada(Evento);
    }
}

void T_FrmModeloPesquisa::Selecionar()
{
    // Accepts only when there is a row to choose; on a closed or empty list Enter and Selecionar
    // leave the window open.
    if (m_modulo.dtsPesquisa->Active() && !m_modulo.dtsPesquisa->IsEmpty())
        accept();
}
