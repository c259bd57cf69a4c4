/*
 * Builds the "Tabelas da cantina" window, with one tab per small table. Each tab has a toolbar
 * bound to a module's dataset, a grid of chosen columns and a side form of data-bound controls.
 * The constructor creates every module first and then each page. Order matters: registers are
 * linked to the canteen toolbar's data source and register users to the register toolbar's, so
 * those two pages must exist before the pages that read them. Pages the user may not read are then
 * replaced by a permission text. Datasets open only when their tab becomes current, parents before
 * children, so the selectors above a list can synchronise first.
 */
#include "registers/TFrmTabelasCantina.h"

#include "access/TDmUsuario.h"
#include "access/TDmUsuarioCantina.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCaixa.h"
#include "registers/TDmCaixaTipoRecebimento.h"
#include "registers/TDmCaixaUsuario.h"
#include "registers/TDmCantina.h"
#include "registers/TDmCartaoRotativo.h"
#include "registers/TDmCliente.h"
#include "registers/TDmClienteTipo.h"
#include "registers/TDmProdutoGrupo.h"
#include "registers/TDmTipoAjusteEstoque.h"
#include "registers/TSeletorLista.h"
#include "ui/AcessoJanelas.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TDmImagem.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds one field definition for TConstrutorFormulario. The field name is read as Latin-1 and the
// label as UTF-8, so accented labels such as "Número do cartão rotativo" keep their letters. With
// no width and no type given, the field gets width 0 and a plain Edit.
TDefinicaoCampo Campo(
    const char* campo, const char* rotulo, int largura = 0, TTipoControle tipo = TTipoControle::Edit)
{
    return { QString::fromLatin1(campo), QString::fromUtf8(rotulo), tipo, largura };
}

/// A "Sim"/"Não" drop-down on a Boolean field.
void SimNao(TDBComboBox* combo, bool NaoPrimeiro = false)
{
    // Only the order of the two items changes: by default the list is "Sim", "Não", and with
    // NaoPrimeiro it is "Não", "Sim". Only the client-type page passes true.
    combo->DefinirItens(NaoPrimeiro ? QStringList { QStringLiteral("Não"), QStringLiteral("Sim") }
                                    : QStringList { QStringLiteral("Sim"), QStringLiteral("Não") });
}

/// Free cards in green, visitors' cards in blue; the selected row of the focused grid takes
/// the colour as its background with white text.
class TDelegateCartaoRotativo : public QStyledItemDelegate
{
public:
    // The delegate is parented to the grid, so Qt deletes it with the grid. It keeps the dataset
    // so it can read each row's flags while painting.
    TDelegateCartaoRotativo(TDataSet* Cartoes, QTableView* Grade)
        : QStyledItemDelegate(Grade), m_cartoes(Cartoes), m_grade(Grade)
    {
    }

protected:
    // The base class fills the option first, and the row's colour is applied on top of that. A row
    // with no colour is painted as the style chooses. A selected row in the focused grid gets
    // white text on the row's colour. A selected row in an unfocused grid loses its selection look
    // and keeps the coloured text. For example, a free card selected while the user types in the
    // side form shows dark green text on the normal background.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // The view's row number is used directly as the dataset row. This assumes the grid lists
        // the dataset's records in their own order.
        const QColor cor = Cor(indice.row());
        if (!cor.isValid())
            return;
        const bool destacada = (opcao->state & QStyle::State_Selected) && m_grade->hasFocus();
        // Text and HighlightedText are both set, so the colour holds whichever role the style
        // paints with.
        opcao->palette.setColor(QPalette::Text, destacada ? QColor(Qt::white) : cor);
        opcao->palette.setColor(QPalette::HighlightedText, destacada ? QColor(Qt::white) : cor);
        if (destacada) {
            opcao->palette.setColor(QPalette::Highlight, cor);
            opcao->backgroundBrush = cor;
        } else if (opcao->state & QStyle::State_Selected) {
            // Clearing the selected flag stops an unfocused selection from drawing the style's
            // highlight over the green or blue text.
            opcao->state &= ~QStyle::State_Selected;
        }
    }

private:
    // Returns an invalid colour when the dataset is closed, the row is out of range, or neither
    // flag is set. The invalid colour tells initStyleOption to leave the row alone. The unlinked
    // flag is checked first, so a card with both flags is painted green.
    QColor Cor(int linha) const
    {
        if (!m_cartoes->Active() || linha < 0 || linha >= m_cartoes->RecordCount())
            return {};
        // Reads the flag at the given row rather than at the current record, since rows are
        // painted in any order.
        const auto flag = [this, linha](const char* nome) {
            return m_cartoes->ValorNaLinha(linha, m_cartoes->FieldByName(QString::fromLatin1(nome))->Index())
                .toBool();
        };
        if (flag("StClienteNaoVinculado"))
            return QColor(Qt::darkGreen);
        if (flag("StClienteVisitante"))
            return QColor(Qt::blue);
        return {};
    }

    TDataSet* m_cartoes;
    QTableView* m_grade;
};

/// The selectors above a list stay put while one of its rows is edited.
bool EmEdicao(const TDataSource* Fonte)
{
    // A data source with no dataset counts as not editing, so the selectors stay enabled.
    return Fonte->DataSet() && Fonte->DataSet()->EmEdicao();
}

} // namespace

TFrmTabelasCantina::TFrmTabelasCantina(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmTabelasCantina"));
    setWindowTitle(QStringLiteral("Tabelas da cantina"));
    // Every module is created before any page is built. The register and register-user pages link
    // their modules to data sources that belong to other pages.
    DmCantina = new TDmCantina(this, conexao);
    DmProdutoGrupo = new TDmProdutoGrupo(this, conexao);
    DmCartaoRotativo = new TDmCartaoRotativo(this, conexao);
    DmCaixa = new TDmCaixa(this, conexao);
    DmCaixaUsuario = new TDmCaixaUsuario(this, conexao);
    DmCaixaTipoRecebimento = new TDmCaixaTipoRecebimento(this, conexao);
    DmClienteTipo = new TDmClienteTipo(this, conexao);
    DmTipoAjusteEstoque = new TDmTipoAjusteEstoque(this, conexao);
    // The order of these calls is required. CriarCaixas reads ToolbarCantina, and
    // CriarUsuariosCaixa reads both ToolbarCantina and ToolbarCaixa. Moving either call earlier
    // would read toolbars that do not exist yet.
    CriarCantinas();
    CriarProdutoGrupos();
    CriarCartoesRotativos();
    CriarCaixas();
    CriarUsuariosCaixa();
    CriarTiposRecebimento();
    CriarTiposCliente();
    CriarTiposAjuste();
    FormCreate();
    // Runs after every page exists and after Inicializar has given each toolbar the functionality
    // id that the permission check reads.
    MostrarSemPermissao();
    // Wide enough for every tab title and the card grid's balance column.
    resize(1180, 560);
}

// Pagina is a reference to the member, so the caller's tab pointer is set here. The toolbar is
// added to the page's layout first, which puts it above the body that MontarPagina adds later.
T_FrmModeloCadastroToolbar* TFrmTabelasCantina::CriarPagina(
    QWidget*& Pagina, const QString& Titulo, const char* Nome)
{
    Pagina = AdicionarPagina(Titulo);
    auto* toolbar = new T_FrmModeloCadastroToolbar(Pagina);
    toolbar->setObjectName(QString::fromLatin1(Nome));
    Pagina->layout()->addWidget(toolbar);
    return toolbar;
}

// Every field of the page's dataset is shown only if its name is in Colunas, and all others are
// hidden. Names are matched exactly, so "_StAtivo" must be listed as it stands. The grid is built
// only after the visibility is set. The body gives the grid stretch 3 and the form stretch 2, so
// the grid takes about three fifths of the width. The trailing stretch keeps the form at the top.
QTableView* TFrmTabelasCantina::MontarPagina(QWidget* Pagina, T_FrmModeloCadastroToolbar* Toolbar,
    QWidget* Campos, const char* NomeGrade, const QStringList& Colunas)
{
    TDataSet* dts = Toolbar->DatasourceCadastro->DataSet();
    for (TField* campo : dts->ListaCampos())
        campo->SetVisible(Colunas.contains(campo->FieldName()));
    QTableView* grade = CriarGradeDados(Toolbar->DatasourceCadastro, Pagina);
    grade->setObjectName(QString::fromLatin1(NomeGrade));
    auto* corpo = new QWidget(Pagina);
    corpo->setObjectName(QStringLiteral("Corpo"));
    auto* linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(grade, 3);
    auto* direita = new QVBoxLayout;
    direita->addWidget(Campos);
    direita->addStretch();
    linha->addLayout(direita, 2);
    Pagina->layout()->addWidget(corpo);
    return grade;
}

void TFrmTabelasCantina::Auditoria(T_FrmModeloCadastroToolbar* Toolbar, const QString& CampoTitulo,
    const QString& Tabela, const QStringList& Chaves)
{
    Toolbar->actAuditoria->setVisible(true);
    // The lambda captures the names by value and reads the key values from the current record only
    // when the action runs, not when the page is built. The values follow the order of Chaves. For
    // example, the register-user page passes IdCaixa and then IdUsuario, which gives two values.
    Toolbar->DefinirExecucao(Toolbar->actAuditoria, [this, Toolbar, CampoTitulo, Tabela, Chaves] {
        TDataSet* dts = Toolbar->DatasourceCadastro->DataSet();
        // A closed or empty list shows no audit, because there is no record whose keys could be
        // read.
        if (!dts->Active() || dts->IsEmpty())
            return;
        QStringList valores;
        for (const QString& chave : Chaves)
            valores << dts->FieldByName(chave)->AsString();
        MostrarAuditoria(dts->FieldByName(CampoTitulo)->AsString(), { Tabela }, valores);
    });
}

void TFrmTabelasCantina::CriarCantinas()
{
    ToolbarCantina = CriarPagina(TabSheetCantina, QStringLiteral("Cantinas"), "ToolbarCantina");
    TDataSource* fonte = ToolbarCantina->DatasourceCadastro;
    fonte->SetDataSet(DmCantina->dts);
    auto* campos = new QWidget(TabSheetCantina);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir(
        { Campo("NomeCantina", "Nome da cantina"), Campo("StAtivo", "Ativa?", 8, TTipoControle::ComboBox) },
        campos);
    EditNomeCantina = construtor.Controle<TDBEdit>(QStringLiteral("NomeCantina"));
    ComboBoxCantinaAtiva = construtor.Controle<TDBComboBox>(QStringLiteral("StAtivo"));
    SimNao(ComboBoxCantinaAtiva);
    DBGridCantina = MontarPagina(TabSheetCantina, ToolbarCantina, campos, "DBGridCantina",
        { QStringLiteral("NomeCantina"), QStringLiteral("_StAtivo") });

    // The first custom toolbar action is reused as "F7-Usuários". Its own permission is set after
    // Inicializar.
    QAction* usuarios = ToolbarCantina->actCustom1;
    usuarios->setText(QStringLiteral("F7-Usuários"));
    usuarios->setVisible(true);
    usuarios->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Usuarios));
    ToolbarCantina->DefinirExecucao(usuarios, [this] { actUsuariosDaCantinaExecute(); });
    Auditoria(ToolbarCantina, QStringLiteral("NomeCantina"), QStringLiteral("TbCantina"),
        { QStringLiteral("IdCantina") });
    ToolbarCantina->Inicializar(Funcionalidade::Cantinas, DmCantina->dts, EditNomeCantina);
    ToolbarCantina->DefinirPermissaoCustom(1, Funcionalidade::Cantinas, 1);
}

void TFrmTabelasCantina::CriarProdutoGrupos()
{
    ToolbarProdutoGrupo
        = CriarPagina(TabSheetProdutoGrupo, QStringLiteral("Grupos de produtos"), "ToolbarProdutoGrupo");
    TDataSource* fonte = ToolbarProdutoGrupo->DatasourceCadastro;
    fonte->SetDataSet(DmProdutoGrupo->dts);
    auto* campos = new QWidget(TabSheetProdutoGrupo);
    TConstrutorFormulario construtor(fonte);
    // The one form field is the group name, which also becomes the grid's only column.
    construtor.Construir({ Campo("NomeProdutoGrupo", "Grupo de Produtos") }, campos);
    EditNomeProdutoGrupo = construtor.Controle<TDBEdit>(QStringLiteral("NomeProdutoGrupo"));
    DBGridProdutoGrupo = MontarPagina(TabSheetProdutoGrupo, ToolbarProdutoGrupo, campos, "DBGridProdutoGrupo",
        { QStringLiteral("NomeProdutoGrupo") });
    Auditoria(ToolbarProdutoGrupo, QStringLiteral("NomeProdutoGrupo"), QStringLiteral("TbProdutoGrupo"),
        { QStringLiteral("IdProdutoGrupo") });
    ToolbarProdutoGrupo->Inicializar(
        Funcionalidade::GrupoProdutos, DmProdutoGrupo->dts, EditNomeProdutoGrupo);
}

void TFrmTabelasCantina::CriarCartoesRotativos()
{
    ToolbarCartaoRotativo
        = CriarPagina(TabSheetCartaoRotativo, QStringLiteral("Cartões rotativos"), "ToolbarCartaoRotativo");
    TDataSource* fonte = ToolbarCartaoRotativo->DatasourceCadastro;
    TDataSet* dts = DmCartaoRotativo->dts;
    fonte->SetDataSet(dts);
    auto* campos = new QWidget(TabSheetCartaoRotativo);
    TConstrutorFormulario construtor(fonte);
    QFormLayout* formulario = construtor.Construir(
        { Campo("NumeroCartaoRotativo", "Número do cartão rotativo", 12, TTipoControle::NumberEdit) },
        campos);
    EditNumeroCartaoRotativo = construtor.Controle<TDBEdit>(QStringLiteral("NumeroCartaoRotativo"));
    // The client lookup writes IdClienteVinculado and shows NomeCartaoRotativoAmigavel, searching
    // with TDmCliente.
    FraCliente = new TFraDBEditLookup(campos);
    FraCliente->setObjectName(QStringLiteral("FraCliente"));
    // The frame's own caption and description label are cleared because the form row already gives
    // the label "Nome do cliente".
    FraCliente->SetCaption(QString());
    FraCliente->LabelDescricaoCampo->hide();
    formulario->addRow(QStringLiteral("Nome do cliente"), FraCliente);
    FraCliente->Configurar(dts->FieldByName(QStringLiteral("IdClienteVinculado")),
        dts->FieldByName(QStringLiteral("NomeCartaoRotativoAmigavel")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmCliente>(), fonte);
    DBGridCartaoRotativo
        = MontarPagina(TabSheetCartaoRotativo, ToolbarCartaoRotativo, campos, "DBGridCartaoRotativo",
            { QStringLiteral("NumeroCartaoRotativo"), QStringLiteral("NomeCartaoRotativoAmigavel"),
                QStringLiteral("SaldoAtual") });
    dts->FieldByName(QStringLiteral("NomeCartaoRotativoAmigavel"))->SetDisplayWidth(30);
    // Replaces the grid's default delegate, so every cell of the card grid goes through the flag
    // colouring.
    DBGridCartaoRotativo->setItemDelegate(new TDelegateCartaoRotativo(dts, DBGridCartaoRotativo));
    Auditoria(ToolbarCartaoRotativo, QStringLiteral("NumeroCartaoRotativo"),
        QStringLiteral("TbCartaoRotativo"), { QStringLiteral("NumeroCartaoRotativo") });
    ToolbarCartaoRotativo->Inicializar(Funcionalidade::CartaoRotativo, dts, EditNumeroCartaoRotativo);
}

void TFrmTabelasCantina::CriarCaixas()
{
    ToolbarCaixa = CriarPagina(TabSheetCaixa, QStringLiteral("Caixas"), "ToolbarCaixa");
    TDataSource* fonte = ToolbarCaixa->DatasourceCadastro;
    // The register module is linked to the canteen source before its dataset is attached to this
    // page. This is why the registers follow the current canteen.
    DmCaixa->VincularACantina(ToolbarCantina->DatasourceCadastro);
    fonte->SetDataSet(DmCaixa->dts);
    auto* campos = new QWidget(TabSheetCaixa);
    TConstrutorFormulario construtor(fonte);
    QFormLayout* formulario = construtor.Construir(
        { Campo("NomeCaixa", "Nome do caixa"), Campo("StAtivo", "Ativo", 8, TTipoControle::ComboBox) },
        campos);
    // The selector lists canteen names from the canteen page's own data source. Choosing a canteen
    // here moves the same current record that the canteen tab uses.
    ComboBoxCaixaCantina
        = new TSeletorLista(ToolbarCantina->DatasourceCadastro, QStringLiteral("NomeCantina"), campos);
    ComboBoxCaixaCantina->setObjectName(QStringLiteral("ComboBoxCaixaCantina"));
    // Inserted at row 0, so the canteen choice appears above the fields the constructor built.
    formulario->insertRow(0, QStringLiteral("Cantina"), ComboBoxCaixaCantina);
    EditNomeCaixa = construtor.Controle<TDBEdit>(QStringLiteral("NomeCaixa"));
    ComboBoxCaixaAtivo = construtor.Controle<TDBComboBox>(QStringLiteral("StAtivo"));
    SimNao(ComboBoxCaixaAtivo);
    DBGridCaixa = MontarPagina(TabSheetCaixa, ToolbarCaixa, campos, "DBGridCaixa",
        { QStringLiteral("NomeCaixa"), QStringLiteral("_StAtivo") });
    // While a register is being inserted or edited, the canteen selector is disabled, so the
    // parent record cannot change under the open edit. Using the combo as the connection's context
    // ends the connection when the combo is destroyed.
    connect(fonte, &TDataSource::StateChange, ComboBoxCaixaCantina,
        [combo = ComboBoxCaixaCantina, fonte] { combo->setEnabled(!EmEdicao(fonte)); });
    Auditoria(
        ToolbarCaixa, QStringLiteral("NomeCaixa"), QStringLiteral("TbCaixa"), { QStringLiteral("IdCaixa") });
    ToolbarCaixa->Inicializar(Funcionalidade::Caixas, DmCaixa->dts, EditNomeCaixa);
}

void TFrmTabelasCantina::CriarUsuariosCaixa()
{
    ToolbarCaixaUsuario
        = CriarPagina(TabSheetCaixaUsuario, QStringLiteral("Usuários do caixa"), "ToolbarCaixaUsuario");
    TDataSource* fonte = ToolbarCaixaUsuario->DatasourceCadastro;
    TDataSet* dts = DmCaixaUsuario->dts;
    // The user module follows the register page's current record, which in turn follows the
    // current canteen.
    DmCaixaUsuario->VincularACaixa(ToolbarCaixa->DatasourceCadastro);
    fonte->SetDataSet(dts);
    auto* campos = new QWidget(TabSheetCaixaUsuario);
    // The form is laid out by hand because every row is a selector or a lookup frame, none of
    // which the constructor builds.
    auto* formulario = new QFormLayout(campos);
    ComboBoxCaixaUsuarioCantina
        = new TSeletorLista(ToolbarCantina->DatasourceCadastro, QStringLiteral("NomeCantina"), campos);
    ComboBoxCaixaUsuarioCantina->setObjectName(QStringLiteral("ComboBoxCaixaUsuarioCantina"));
    formulario->addRow(QStringLiteral("Cantina"), ComboBoxCaixaUsuarioCantina);
    ComboBoxCaixaUsuarioCaixa
        = new TSeletorLista(ToolbarCaixa->DatasourceCadastro, QStringLiteral("NomeCaixa"), campos);
    ComboBoxCaixaUsuarioCaixa->setObjectName(QStringLiteral("ComboBoxCaixaUsuarioCaixa"));
    formulario->addRow(QStringLiteral("Caixa"), ComboBoxCaixaUsuarioCaixa);
    FraUsuario = new TFraDBEditLookup(campos);
    FraUsuario->setObjectName(QStringLiteral("FraUsuario"));
    FraUsuario->SetCaption(QString());
    FraUsuario->LabelDescricaoCampo->hide();
    formulario->addRow(QStringLiteral("Usuário"), FraUsuario);
    FraUsuario->Configurar(dts->FieldByName(QStringLiteral("IdUsuario")),
        dts->FieldByName(QStringLiteral("NomeUsuario")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmUsuario>(), fonte);
    DBGridCaixaUsuario = MontarPagina(TabSheetCaixaUsuario, ToolbarCaixaUsuario, campos, "DBGridCaixaUsuario",
        { QStringLiteral("NomeUsuario"), QStringLiteral("Login"), QStringLiteral("_StAtivo") });
    // Both selectors lock together during an edit, because changing either one would move the
    // parent of the record being edited.
    for (TSeletorLista* seletor : { ComboBoxCaixaUsuarioCantina, ComboBoxCaixaUsuarioCaixa })
        connect(fonte, &TDataSource::StateChange, seletor,
            [seletor, fonte] { seletor->setEnabled(!EmEdicao(fonte)); });
    Auditoria(ToolbarCaixaUsuario, QStringLiteral("NomeCaixa"), QStringLiteral("TbCaixaUsuario"),
        { QStringLiteral("IdCaixa"), QStringLiteral("IdUsuario") });
    // The lookup's inner edit is handed to the toolbar in place of a plain field editor.
    ToolbarCaixaUsuario->Inicializar(Funcionalidade::UsuariosCaixa, dts, FraUsuario->DBEdit);
}

void TFrmTabelasCantina::CriarTiposRecebimento()
{
    ToolbarCaixaTipoRecebimento = CriarPagina(TabSheetCaixaTipoRecebimento,
        QStringLiteral("Tipos de recebimento do caixa"), "ToolbarCaixaTipoRecebimento");
    TDataSource* fonte = ToolbarCaixaTipoRecebimento->DatasourceCadastro;
    fonte->SetDataSet(DmCaixaTipoRecebimento->dts);
    auto* campos = new QWidget(TabSheetCaixaTipoRecebimento);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir({ Campo("CdTipoRecebimento", "Código", 5),
                             Campo("NomeTipoRecebimento", "Nome do tipo de recebimento do caixa"),
                             Campo("StAtivo", "Ativo", 8, TTipoControle::ComboBox) },
        campos);
    EditCdTipoRecebimento = construtor.Controle<TDBEdit>(QStringLiteral("CdTipoRecebimento"));
    EditNomeTipoRecebimento = construtor.Controle<TDBEdit>(QStringLiteral("NomeTipoRecebimento"));
    ComboBoxTipoRecebimentoAtivo = construtor.Controle<TDBComboBox>(QStringLiteral("StAtivo"));
    SimNao(ComboBoxTipoRecebimentoAtivo);
    DBGridCaixaTipoRecebimento = MontarPagina(TabSheetCaixaTipoRecebimento, ToolbarCaixaTipoRecebimento,
        campos, "DBGridCaixaTipoRecebimento",
        { QStringLiteral("CdTipoRecebimento"), QStringLiteral("NomeTipoRecebimento"),
            QStringLiteral("_StAtivo") });
    Auditoria(ToolbarCaixaTipoRecebimento, QStringLiteral("NomeTipoRecebimento"),
        QStringLiteral("TbCaixaTipoRecebimento"), { QStringLiteral("CdTipoRecebimento") });
    ToolbarCaixaTipoRecebimento->Inicializar(
        Funcionalidade::TiposRecebimento, DmCaixaTipoRecebimento->dts, EditCdTipoRecebimento);
}

void TFrmTabelasCantina::CriarTiposCliente()
{
    ToolbarClienteTipo
        = CriarPagina(TabSheetClienteTipo, QStringLiteral("Tipos de cliente"), "ToolbarClienteTipo");
    TDataSource* fonte = ToolbarClienteTipo->DatasourceCadastro;
    fonte->SetDataSet(DmClienteTipo->dts);
    auto* campos = new QWidget(TabSheetClienteTipo);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir(
        { Campo("NomeClienteTipo", "Nome do tipo de cliente", 30),
            Campo(
                "ValorMaximoConsumoDiario", "Valor máximo de consumo diário", 14, TTipoControle::NumberEdit),
            Campo("StPermiteSaldoNegativo", "Permite saldo negativo?", 8, TTipoControle::ComboBox) },
        campos);
    EditNomeClienteTipo = construtor.Controle<TDBEdit>(QStringLiteral("NomeClienteTipo"));
    EditValorMaximoConsumoDiario = construtor.Controle<TDBEdit>(QStringLiteral("ValorMaximoConsumoDiario"));
    ComboBoxPermiteSaldoNegativo = construtor.Controle<TDBComboBox>(QStringLiteral("StPermiteSaldoNegativo"));
    // Passes true, so "Não" comes first on this combo.
    SimNao(ComboBoxPermiteSaldoNegativo, true);
    DBGridClienteTipo = MontarPagina(TabSheetClienteTipo, ToolbarClienteTipo, campos, "DBGridClienteTipo",
        { QStringLiteral("NomeClienteTipo"), QStringLiteral("ValorMaximoConsumoDiario"),
            QStringLiteral("_StPermiteSaldoNegativo") });
    Auditoria(ToolbarClienteTipo, QStringLiteral("NomeClienteTipo"), QStringLiteral("TbClienteTipo"),
        { QStringLiteral("IdClienteTipo") });
    ToolbarClienteTipo->Inicializar(Funcionalidade::TiposCliente, DmClienteTipo->dts, EditNomeClienteTipo);
}

void TFrmTabelasCantina::CriarTiposAjuste()
{
    ToolbarTipoAjusteEstoque = CriarPagina(
        TabSheetTipoAjusteEstoque, QStringLiteral("Tipos de ajuste de estoque"), "ToolbarTipoAjusteEstoque");
    TDataSource* fonte = ToolbarTipoAjusteEstoque->DatasourceCadastro;
    fonte->SetDataSet(DmTipoAjusteEstoque->dts);
    auto* campos = new QWidget(TabSheetTipoAjusteEstoque);
    TConstrutorFormulario construtor(fonte);
    construtor.Construir({ Campo("Descricao", "Descrição do tipo de ajuste de estoque") }, campos);
    EditDescricaoTipoAjuste = construtor.Controle<TDBEdit>(QStringLiteral("Descricao"));
    DBGridTipoAjusteEstoque = MontarPagina(TabSheetTipoAjusteEstoque, ToolbarTipoAjusteEstoque, campos,
        "DBGridTipoAjusteEstoque", { QStringLiteral("Descricao") });
    Auditoria(ToolbarTipoAjusteEstoque, QStringLiteral("Descricao"), QStringLiteral("TbTipoAjusteEstoque"),
        { QStringLiteral("IdTipoAjusteEstoque") });
    ToolbarTipoAjusteEstoque->Inicializar(
        Funcionalidade::TiposAjuste, DmTipoAjusteEstoque->dts, EditDescricaoTipoAjuste);
}

void TFrmTabelasCantina::MostrarSemPermissao()
{
    // Each page is judged by the functionality of the last toolbar found on it. Pages without
    // toolbars, and pages where the access is above Nenhum, are left as they are.
    for (int i = 0; i < PageControlCadastro->count(); ++i) {
        QWidget* pagina = PageControlCadastro->widget(i);
        const QList<T_FrmModeloCadastroToolbar*> toolbars = ToolbarsDaPagina(pagina);
        if (toolbars.isEmpty() || TipoAcessoJanela(toolbars.last()->IdFuncionalidade()) > TipoAcesso::Nenhum)
            continue;
        // The page is recorded so that PageControlCadastroChange never opens its datasets.
        m_semPermissao.insert(pagina);
        // Only direct children are hidden, which includes the toolbar and the body. The grid and
        // controls inside the body disappear with it. The permission label is added after this
        // loop, so it stays visible.
        for (QWidget* filho : pagina->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            filho->hide();
        toolbars.last()->OcultarTodas();
        auto* texto = new QLabel(
            QStringLiteral("Você não tem permissão para acessar as informações deste formulário."), pagina);
        texto->setObjectName(QStringLiteral("LabelSemPermissao"));
        texto->setAlignment(Qt::AlignCenter);
        pagina->layout()->addWidget(texto);
        // The tab is shown explicitly, so a page without rights stays reachable and displays its
        // text.
        PageControlCadastro->setTabVisible(i, true);
    }
    if (LabelSemPermissao) {
        // Every page is back with its own text: the window's is not needed.
        LabelSemPermissao->hide();
        PageControlCadastro->show();
    }
}

void TFrmTabelasCantina::PageControlCadastroChange()
{
    // The base handler runs first. Pages that are closed or lack permission then stop before any
    // dataset opens.
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    if (!pagina || PaginaSemPermissao(pagina))
        return;
    // Only inactive datasets are opened, so returning to a tab keeps its list and current record
    // instead of reloading them.
    const auto abrir = [](TDataSet* dts) {
        if (!dts->Active())
            dts->Open();
    };
    if (pagina == TabSheetCantina)
        abrir(DmCantina->dts);
    else if (pagina == TabSheetProdutoGrupo)
        abrir(DmProdutoGrupo->dts);
    else if (pagina == TabSheetCartaoRotativo)
        abrir(DmCartaoRotativo->dts);
    else if (pagina == TabSheetClienteTipo)
        abrir(DmClienteTipo->dts);
    else if (pagina == TabSheetTipoAjusteEstoque)
        abrir(DmTipoAjusteEstoque->dts);
    else if (pagina == TabSheetCaixaTipoRecebimento)
        abrir(DmCaixaTipoRecebimento->dts);
    else if (pagina == TabSheetCaixa) {
        // The canteen list opens and the selector synchronises before the registers open, because
        // the register module is linked to the current canteen.
        abrir(DmCantina->dts);
        ComboBoxCaixaCantina->Sincronizar();
        abrir(DmCaixa->dts);
    } else if (pagina == TabSheetCaixaUsuario) {
        // The register-user tab opens three datasets in order: canteens, registers, then users.
        // Each selector synchronises as soon as its list is open, so every child list opens under
        // its current parent.
        abrir(DmCantina->dts);
        ComboBoxCaixaUsuarioCantina->Sincronizar();
        abrir(DmCaixa->dts);
        ComboBoxCaixaUsuarioCaixa->Sincronizar();
        abrir(DmCaixaUsuario->dts);
    }
}

void TFrmTabelasCantina::actUsuariosDaCantinaExecute()
{
    TDataSet* dts = DmCantina->dts;
    // With no canteens, or with the list closed, F7 does nothing.
    if (!dts->Active() || dts->IsEmpty())
        return;
    auto* modulo = new TDmUsuarioCantina(nullptr, m_conexao);
    // The relation module is restricted to the IdCantina of the canteen record that is current at
    // the time of the click.
    modulo->FiltrarPorCantina(dts->FieldByName(QStringLiteral("IdCantina"))->AsInteger());
    T_FrmModeloCadastroRelacionamento janela(this);
    // The window title joins "Usuários para " with the canteen name. The call uses the Cantinas
    // functionality and the IdUsuario, FlagParticipante and NomeUsuario field names as given.
    janela.MostrarRelacionamento(
        QStringLiteral("Usuários para ") + dts->FieldByName(QStringLiteral("NomeCantina"))->AsString(),
        modulo, Funcionalidade::Cantinas, QStringLiteral("IdUsuario"), QStringLiteral("IdUsuario"),
        QStringLiteral("IdUsuario"), QStringLiteral("FlagParticipante"), QStringLiteral("NomeUsuario"));
}
