/*
 * Runs a multiple selection with two instances of one search module: the first holds the filtered
 * results and the second an in-memory list of collected rows. Search, add and remove act on their
 * dtsPesquisa datasets, each shown through its own data source and grid, and the results model
 * asks JaSelecionado so collected rows appear in italics. Confirmar turns the collected rows into
 * a CSV of keys before accepting. A process-wide registry maps a type name to the module factory
 * that PesquisaMultipla uses to run the whole dialog.
 */
#include "ui/T_FrmModeloPesquisaMultipla.h"

#include "data/InterfacesPesquisa.h"
#include "data/TDataSource.h"
#include "data/TLista.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/FuncoesJanela.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

/// The results grid's model: rows already collected are drawn in italics.
class T_FrmModeloPesquisaMultipla::TModeloResultados : public DatasetModel
{
public:
    TModeloResultados(TDataSource* fonte, const T_FrmModeloPesquisaMultipla* janela)
        : DatasetModel(fonte, const_cast<T_FrmModeloPesquisaMultipla*>(janela)), m_janela(janela)
    {
    }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // Only the font is overridden; JaSelecionado scans the whole selection for every cell the
        // view asks about, so drawing cost grows with the number of collected rows.
        if (papel == Qt::FontRole && indice.isValid() && m_janela->JaSelecionado(indice.row())) {
            QFont fonte;
            fonte.setItalic(true);
            return fonte;
        }
        return DatasetModel::data(indice, papel);
    }

    // Tells the view every cell changed so the italic fonts are asked again after the selection
    // grows or shrinks.
    void Redesenhar() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

private:
    const T_FrmModeloPesquisaMultipla* m_janela;
};

namespace {

QTableView* NovaGrade(QWidget* pai)
{
    auto* grade = new QTableView(pai);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    return grade;
}

QHash<QString, TCriarModuloPesquisa>& Registro()
{
    // Function-local static: the map is created on first use, so registrations made during static
    // initialisation of other files still find it.
    static QHash<QString, TCriarModuloPesquisa> registro;
    return registro;
}

} // namespace

T_FrmModeloPesquisaMultipla::T_FrmModeloPesquisaMultipla(QWidget* parent) : T_FrmModelo(parent)
{
    setObjectName(QStringLiteral("_FrmModeloPesquisaMultipla"));
    setWindowTitle(QStringLiteral("Pesquisa múltipla"));
    DefinirCentralizarAoExibir(true);
    resize(760, 420);

    PageControl = new QTabWidget(this);
    TabSheet1 = new QWidget;
    PageControl->addTab(TabSheet1, QStringLiteral("Pesquisar"));
    lblPesquisa = new QLabel(QStringLiteral("I&nforme ..."), TabSheet1);
    edtPesquisa = new QLineEdit(TabSheet1);
    lblPesquisa->setBuddy(edtPesquisa);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), TabSheet1);
    grdPesquisa = NovaGrade(TabSheet1);
    grdSelecionado = NovaGrade(TabSheet1);
    btnAdicionar = new QPushButton(QStringLiteral("-->"), TabSheet1);
    btnRemover = new QPushButton(QStringLiteral("<--"), TabSheet1);
    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Enter is the preview's (it searches); no button may take it as QDialog's default.
    for (QPushButton* botao : { BtnPesquisar, btnAdicionar, btnRemover, Button1, Button2 })
        botao->setAutoDefault(false);

    auto* busca = new QHBoxLayout;
    busca->addWidget(edtPesquisa, 1);
    busca->addWidget(BtnPesquisar);
    auto* setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(btnAdicionar);
    setas->addWidget(btnRemover);
    setas->addStretch();
    auto* pagina = new QGridLayout(TabSheet1);
    pagina->addWidget(lblPesquisa, 0, 0);
    pagina->addLayout(busca, 1, 0);
    pagina->addWidget(grdPesquisa, 2, 0);
    pagina->addLayout(setas, 2, 1);
    pagina->addWidget(grdSelecionado, 2, 2);
    pagina->setColumnStretch(0, 1);
    pagina->setColumnStretch(2, 1);
    pagina->setRowStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl, 1);
    principal->addLayout(botoes);

    DsPesquisa = new TDataSource(this);
    DsSelecionado = new TDataSource(this);
    m_modeloPesquisa = new TModeloResultados(DsPesquisa, this);
    m_modeloSelecionado = new DatasetModel(DsSelecionado, this);
    LigarGradeAoDataset(grdPesquisa, m_modeloPesquisa);
    LigarGradeAoDataset(grdSelecionado, m_modeloSelecionado);

    connect(BtnPesquisar, &QPushButton::clicked, this, Protegido(this, [this] { Pesquisar(); }));
    connect(btnAdicionar, &QPushButton::clicked, this, Protegido(this, [this] { Adicionar(); }));
    connect(grdPesquisa, &QTableView::doubleClicked, this, Protegido(this, [this] { Adicionar(); }));
    connect(btnRemover, &QPushButton::clicked, this, Protegido(this, [this] { Remover(); }));
    connect(Button1, &QPushButton::clicked, this, Protegido(this, [this] { Confirmar(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

T_FrmModeloPesquisaMultipla::~T_FrmModeloPesquisaMultipla()
{
    DsPesquisa->SetDataSet(nullptr);
    DsSelecionado->SetDataSet(nullptr);
}

int T_FrmModeloPesquisaMultipla::Executar(const TCriarModuloPesquisa& CriarModulo)
{
    // Both modules are parented to this window, so they are destroyed with it.
    m_pesquisa = CriarModulo(this);
    auto* multipla = dynamic_cast<IPesquisaMultipla*>(m_pesquisa);
    // Only the first instance is checked; the factory is expected to make both of the same class,
    // and the reference cast on the second throws std::bad_cast otherwise.
    if (!multipla)
        throw EKelvora(QStringLiteral("A classe ")
            + QString::fromLatin1(m_pesquisa->metaObject()->className())
            + QStringLiteral(" não herda a interface IPesquisaMultipla."));
    m_selecionado = CriarModulo(this);
    // Both modules are prepared before their datasets open, so each starts in its multiple-search
    // configuration.
    multipla->PrepararPesquisaMultipla();
    dynamic_cast<IPesquisaMultipla&>(*m_selecionado).PrepararPesquisaMultipla();

    // Both lists live in memory only: the datasets never write back, so the rows appended to
    // the selection die with the window.
    m_pesquisa->dtsPesquisa->Open();
    m_selecionado->dtsPesquisa->Open();
    DsPesquisa->SetDataSet(m_pesquisa->dtsPesquisa);
    DsSelecionado->SetDataSet(m_selecionado->dtsPesquisa);
    AjustarColunasGrade(grdPesquisa);
    AjustarColunasGrade(grdSelecionado);

    lblPesquisa->setText(QStringLiteral("Informe ") + m_pesquisa->CampoPesquisa() + QStringLiteral(" (F9)"));
    if (!m_pesquisa->TituloPesquisa().isEmpty())
        setWindowTitle(m_pesquisa->TituloPesquisa());
    // Clears the answer so a cancelled run answers empty even if the window was run before.
    m_resultado.clear();
    return ExecutarModal(*this);
}

void T_FrmModeloPesquisaMultipla::AoAtivar()
{
    T_FrmModelo::AoAtivar();
    // Focus returns to the search box on every activation, e.g. after the empty-text message
    // closes.
    edtPesquisa->setFocus();
}

bool T_FrmModeloPesquisaMultipla::TeclaPressionada(QKeyEvent* Evento)
{
    // Enter searches instead of selecting; rows are collected only with the arrow button or a
    // double-click.
    if (Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter) {
        BtnPesquisar->click();
        return true;
    }
    if (Evento->key() == Qt::Key_F9) {
        FocarSelecionar(edtPesquisa);
        return true;
    }
    return T_FrmModelo::TeclaPressionada(Evento);
}

void T_FrmModeloPesquisaMultipla::Pesquisar()
{
    // An empty box shows a prompt and keeps the current results; the text is not trimmed, so a few
    // spaces still search.
    if (edtPesquisa->text().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Informe ") + m_pesquisa->CampoPesquisa() + QStringLiteral("."));
        return;
    }
    m_pesquisa->dtsPesquisa->Close();
    // The raw text is the filter; there is no "%" fallback here, unlike the quick search.
    dynamic_cast<IPesquisaRapida&>(*m_pesquisa).FiltrarPesquisa(edtPesquisa->text());
    m_pesquisa->dtsPesquisa->Open();
    AjustarColunasGrade(grdPesquisa);
}

bool T_FrmModeloPesquisaMultipla::JaSelecionado(int Linha) const
{
    if (!m_pesquisa || !m_selecionado || !m_selecionado->dtsPesquisa->Active())
        return false;
    const TDataSet* origem = m_pesquisa->dtsPesquisa;
    const TDataSet* destino = m_selecionado->dtsPesquisa;
    // Fields are compared by position over the count the two datasets share; e.g. a results row
    // (12, "Ana") matches a collected row (12, "Ana") whatever the column names.
    const int campos = qMin(origem->FieldCount(), destino->FieldCount());
    for (int linha = 0; linha < destino->RecordCount(); ++linha) {
        bool igual = true;
        for (int c = 0; c < campos && igual; ++c)
            igual = origem->ValorNaLinha(Linha, c) == destino->ValorNaLinha(linha, c);
        if (igual)
            return true;
    }
    return false;
}

void T_FrmModeloPesquisaMultipla::Adicionar()
{
    TDataSet* origem = m_pesquisa->dtsPesquisa;
    TDataSet* destino = m_selecionado->dtsPesquisa;
    // A row already collected is not appended again, yet the cursor below still advances.
    if (origem->Active() && !origem->IsEmpty() && !JaSelecionado(origem->IndiceAtual())) {
        destino->Append();
        const int campos = qMin(origem->FieldCount(), destino->FieldCount());
        // Copies field by position over the common count, the same columns JaSelecionado compares.
        for (int c = 0; c < campos; ++c)
            destino->Fields(c)->SetValue(origem->Fields(c)->Value());
        destino->Post();
        AjustarColunasGrade(grdSelecionado);
        // Repaints the results so the row just copied turns italic.
        m_modeloPesquisa->Redesenhar();
    }
    // Moves to the next result, so repeated presses collect consecutive rows; on the last row Next
    // leaves the cursor there.
    if (origem->Active())
        origem->Next();
    grdPesquisa->setFocus();
}

void T_FrmModeloPesquisaMultipla::Remover()
{
    TDataSet* destino = m_selecionado->dtsPesquisa;
    // Deletes the selection's current row; on an empty list only the focus moves.
    if (destino->Active() && !destino->IsEmpty()) {
        destino->Delete();
        AjustarColunasGrade(grdSelecionado);
        m_modeloPesquisa->Redesenhar();
    }
    grdSelecionado->setFocus();
}

void T_FrmModeloPesquisaMultipla::Confirmar()
{
    TDataSet* destino = m_selecionado->dtsPesquisa;
    // The exception skips accept, so the window stays open with nothing chosen.
    if (!destino->Active() || destino->IsEmpty())
        throw EKelvora(QStringLiteral("Não há nenhum registro selecionado."));
    TField* id = m_selecionado->CampoID();
    TField* ds = m_selecionado->CampoDS();
    // Equal descriptions count once, with the key of the last of them.
    TLista lista;
    // Walks the whole selection, so its cursor ends past the last row; rows with an empty key are
    // left out of the answer.
    for (destino->First(); !destino->Eof(); destino->Next()) {
        if (!id->AsString().isEmpty())
            lista.Add(ds->AsString(), id->AsString());
    }
    m_resultado = lista.getCSV();
    accept();
}

void RegistrarPesquisaMultipla(const QString& Tipo, const TCriarModuloPesquisa& CriarModulo)
{
    Registro().insert(Tipo, CriarModulo);
}

QString PesquisaMultipla(const QString& Tipo)
{
    // An unregistered Tipo gives an empty factory, so no window is created.
    const auto criar = Registro().value(Tipo);
    if (!criar)
        return QString();
    T_FrmModeloPesquisaMultipla janela;
    janela.Executar(criar);
    // Empty when the user cancelled, since Confirmar is the only place that fills the answer.
    return janela.Resultado();
}
