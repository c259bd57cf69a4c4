/*
 * Builds a modal form over one report's descriptor: a toolbar cut down to two actions, F5-Gravar
 * and F6-Cancelar, above fields for title, code, version, module, model flag, category and unit
 * lists. The caller first calls CarregarDescritor, which fills the category list from the
 * database, copies the descriptor into the fields, keeps a pointer to it and locks code, version
 * and model for anyone but the report administrator. Executar then shows the form. Gravar copies
 * the fields back into that same descriptor and accepts; Cancelar rejects and leaves the
 * descriptor as it was.
 */
#include "reports/TFrmRelatorioGeralSalvar.h"

#include "data/Funcionalidades.h"
#include "data/TField.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/TRelatorioGeral.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>

namespace {

// Line edit with its object name and a cap on how many characters it accepts (QLineEdit's
// maxLength).
QLineEdit* CriarEdit(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    return edit;
}

// Combo box with its object name; editavel lets the user type a value that is not in the list.
QComboBox* CriarCombo(QWidget* pai, const char* nome, bool editavel)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->setEditable(editavel);
    return combo;
}

} // namespace

TFrmRelatorioGeralSalvar::TFrmRelatorioGeralSalvar(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmRelatorioGeralSalvar"));
    setWindowTitle(QStringLiteral("Relatório"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    TabSheetRelatorio = AdicionarPagina(QStringLiteral("Relatório"));
    ToolbarRelatorio = new T_FrmModeloCadastroToolbar(TabSheetRelatorio);
    ToolbarRelatorio->setObjectName(QStringLiteral("ToolbarRelatorio"));
    TabSheetRelatorio->layout()->addWidget(ToolbarRelatorio);
    // Only the two dialog actions: the descriptor is edited, not a dataset.
    ToolbarRelatorio->OcultarTodas();
    // With the toolbar under an always-allowed permission, the two custom actions below work for
    // every user.
    ToolbarRelatorio->SetIdFuncionalidade(FuncionalidadeEspecial::SemprePermitida);
    QAction* gravar = ToolbarRelatorio->actCustom1;
    QAction* cancelar = ToolbarRelatorio->actCustom2;
    gravar->setText(QStringLiteral("F5-Gravar"));
    cancelar->setText(QStringLiteral("F6-Cancelar"));
    gravar->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Gravar));
    cancelar->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Cancelar));
    // Shown and enabled explicitly, because every toolbar action was hidden just above.
    for (QAction* acao : { gravar, cancelar }) {
        acao->setVisible(true);
        acao->setEnabled(true);
    }
    // Custom actions 1 and 2 also get the always-allowed permission, so their own check does not
    // disable them.
    ToolbarRelatorio->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 1);
    ToolbarRelatorio->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 1);
    // The lambdas capture this, so the toolbar's handlers call this form's own save and cancel.
    ToolbarRelatorio->DefinirExecucao(gravar, [this] { actGravarExecute(); });
    ToolbarRelatorio->DefinirExecucao(cancelar, [this] { actCancelarExecute(); });

    auto* campos = new QWidget(TabSheetRelatorio);
    auto* formulario = new QFormLayout(campos);
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Caps: title 100, code 40 and version 7 characters, unit lists 1000 each.
    EdtNomeRelatorio = CriarEdit(campos, "EdtNomeRelatorio", 100);
    EdtCodigo = CriarEdit(campos, "EdtCodigo", 40);
    EdtVersao = CriarEdit(campos, "EdtVersao", 7);
    // The version box is about eight 'W' widths of the current font: room for the 7-character cap
    // plus a margin.
    EdtVersao->setFixedWidth(EdtVersao->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 8);
    CmbModulo = CriarCombo(campos, "CmbModulo", false);
    CmbModelo = CriarCombo(campos, "CmbModelo", false);
    CmbModelo->addItems({ ModeloSim, ModeloNao });
    // Read-only copy of the model combo's text; it stays hidden unless CarregarDescritor finds the
    // user is not the administrator.
    EdtModelo = CriarEdit(campos, "EdtModelo", 30);
    DefinirEditavel(EdtModelo, false);
    EdtModelo->setReadOnly(true);
    EdtModelo->hide();
    // Editable so a new category can be typed, but NoInsert keeps typed text out of the list; at
    // most 20 rows show when it drops down.
    CmbListaCategoria = CriarCombo(campos, "CmbListaCategoria", true);
    CmbListaCategoria->setMaxVisibleItems(20);
    CmbListaCategoria->setInsertPolicy(QComboBox::NoInsert);
    EdtListaUnidadeVisivel = CriarEdit(campos, "EdtListaUnidadeVisivel", 1000);
    EdtListaUnidadeNaoVisivel = CriarEdit(campos, "EdtListaUnidadeNaoVisivel", 1000);

    // The model combo and its read-only twin share one row, so whichever is visible fills the
    // Modelo line.
    auto* modelo = new QWidget(campos);
    CmbModelo->setMinimumWidth(160);
    auto* linhaModelo = new QHBoxLayout(modelo);
    linhaModelo->setContentsMargins(0, 0, 0, 0);
    linhaModelo->addWidget(CmbModelo);
    linhaModelo->addWidget(EdtModelo);
    linhaModelo->addStretch(1);

    formulario->addRow(QStringLiteral("Título"), EdtNomeRelatorio);
    formulario->addRow(QStringLiteral("Código"), EdtCodigo);
    formulario->addRow(QStringLiteral("Versão"), EdtVersao);
    // The module combo gets its own row widget with a stretch, so it keeps its 160 minimum width
    // instead of spanning the form.
    auto* modulo = new QWidget(campos);
    auto* linhaModulo = new QHBoxLayout(modulo);
    linhaModulo->setContentsMargins(0, 0, 0, 0);
    linhaModulo->addWidget(CmbModulo);
    linhaModulo->addStretch(1);
    CmbModulo->setMinimumWidth(160);

    formulario->addRow(QStringLiteral("Módulo"), modulo);
    formulario->addRow(QStringLiteral("Modelo"), modelo);
    formulario->addRow(
        QStringLiteral("Categoria (exemplo: #Contratos, Recibos e Declarações#)"), CmbListaCategoria);
    formulario->addRow(QStringLiteral("Siglas de unidades ou módulos visíveis (separação por vírgula)"),
        EdtListaUnidadeVisivel);
    formulario->addRow(QStringLiteral("Siglas de unidades ou módulos não visíveis (separação por vírgula)"),
        EdtListaUnidadeNaoVisivel);
    TabSheetRelatorio->layout()->addWidget(campos);
    // The page's layout is cast to a box layout to add a stretch that keeps the fields at the top.
    qobject_cast<QBoxLayout*>(TabSheetRelatorio->layout())->addStretch();

    // FormCreate runs once every widget exists; the height then comes from the finished layout's
    // size hint, and the width is 560.
    FormCreate();
    resize(560, sizeHint().height());
}

// Must run before Executar: without it m_descritor stays null, and F5-Gravar neither writes nor
// closes.
void TFrmRelatorioGeralSalvar::CarregarDescritor(TRelatorioGeral& Descritor)
{
    // Cantina, at index 0, is the only module offered, and Gravar stores it as CAN.
    CmbModulo->clear();
    CmbModulo->addItem(QStringLiteral("Cantina"));
    {
        TDmRelatorioGeral relatorios(nullptr, m_conexao);
        TDataSet& categorias = *relatorios.dtsCategoria;
        categorias.Open();
        CmbListaCategoria->clear();
        // One combo item per row's ListaCategoria, in dataset order; repeated values give repeated
        // items.
        for (categorias.First(); !categorias.Eof(); categorias.Next())
            CmbListaCategoria->addItem(categorias.FieldByName(QStringLiteral("ListaCategoria"))->AsString());
        categorias.Close();
    }
    // Kept as a pointer: the descriptor belongs to the caller and must outlive the dialog's run.
    m_descritor = &Descritor;
    EdtNomeRelatorio->setText(Descritor.NomeRelatorio);
    EdtCodigo->setText(Descritor.CdRelatorio);
    // A report that has a code keeps it: other windows and reports find it by that code.
    EdtCodigo->setEnabled(Descritor.CdRelatorio.trimmed().isEmpty());
    EdtVersao->setText(Descritor.Versao);
    CmbModulo->setCurrentIndex(0);
    // Index 0 is ModeloSim and 1 is ModeloNao, the order the constructor added them in; EdtModelo
    // copies that text for the read-only view.
    CmbModelo->setCurrentIndex(Descritor.StModelo ? 0 : 1);
    EdtModelo->setText(CmbModelo->currentText());
    // No item is selected, so the stored categories show as typed text even when they match no
    // list item.
    CmbListaCategoria->setCurrentIndex(-1);
    CmbListaCategoria->setEditText(Descritor.ListaCategoria);
    EdtListaUnidadeVisivel->setText(Descritor.ListaUnidadeVisivel);
    EdtListaUnidadeNaoVisivel->setText(Descritor.ListaUnidadeNaoVisivel);
    // For anyone but the administrator, version and code become read-only and the model combo is
    // swapped for its read-only text, so Gravar writes back the values loaded here.
    if (!TDmRelatorioGeral::UsuarioAdministrador()) {
        for (QLineEdit* edit : { EdtVersao, EdtCodigo }) {
            edit->setReadOnly(true);
            DefinirEditavel(edit, false);
        }
        CmbModelo->setEnabled(false);
        CmbModelo->hide();
        EdtModelo->show();
    }
}

// Modal run; the result is Accepted only through actGravarExecute.
int TFrmRelatorioGeralSalvar::Executar()
{
    return ExecutarModal(*this);
}

// Copies every field into the descriptor loaded by CarregarDescritor and accepts; with no
// descriptor loaded it does nothing and the dialog stays open.
void TFrmRelatorioGeralSalvar::actGravarExecute()
{
    if (!m_descritor)
        return;
    m_descritor->NomeRelatorio = EdtNomeRelatorio->text();
    m_descritor->CdRelatorio = EdtCodigo->text();
    m_descritor->Versao = EdtVersao->text();
    // The module is written only for index 0; with no selection the descriptor keeps its earlier
    // module.
    if (CmbModulo->currentIndex() == 0)
        m_descritor->Modulo = QStringLiteral("CAN");
    // The flag comes from the combo's text, which is set even when its read-only twin is the one
    // shown.
    m_descritor->StModelo = CmbModelo->currentText() == ModeloSim;
    // Typed category text is taken as it stands, whether or not it is in the list.
    m_descritor->ListaCategoria = CmbListaCategoria->currentText();
    m_descritor->ListaUnidadeVisivel = EdtListaUnidadeVisivel->text();
    m_descritor->ListaUnidadeNaoVisivel = EdtListaUnidadeNaoVisivel->text();
    accept();
}

void TFrmRelatorioGeralSalvar::actCancelarExecute()
{
    reject();
}
