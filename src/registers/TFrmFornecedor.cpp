/*
 * Builds the supplier register window: a single page whose toolbar data source is bound to the
 * supplier module's dataset, with edits and a state combo generated from a list of field
 * definitions. The constructor binds the data, builds the controls, wires the audit action and the
 * data-change handler, calls Inicializar, filters the dataset by id 0 and only then calls
 * FormCreate. PageControlCadastroChange opens the dataset when the supplier page is shown while it
 * is closed. DatasourceCadastroDataChange puts the supplier's name in the window title while a
 * saved record is being browsed.
 */
#include "registers/TFrmFornecedor.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TKelvoDominio.h"
#include "registers/TDmFornecedor.h"
#include "ui/ControlesDados.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QLayout>
#include <QTabWidget>

TFrmFornecedor::TFrmFornecedor(QWidget* parent, T_DmModeloConexao* conexao) : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmFornecedor"));
    setWindowTitle(QStringLiteral("Cadastro de fornecedor"));
    DmFornecedor = new TDmFornecedor(this, conexao);

    TabSheetFornecedor = AdicionarPagina(QStringLiteral("Fornecedor"));
    ToolbarFornecedor = new T_FrmModeloCadastroToolbar(TabSheetFornecedor);
    ToolbarFornecedor->setObjectName(QStringLiteral("ToolbarFornecedor"));
    TabSheetFornecedor->layout()->addWidget(ToolbarFornecedor);
    // Bound before the controls are built, so they see the fields; Inicializar keeps it.
    TDataSource* fonte = ToolbarFornecedor->DatasourceCadastro;
    fonte->SetDataSet(DmFornecedor->dts);

    auto* campos = new QWidget(TabSheetFornecedor);
    TConstrutorFormulario construtor(fonte);
    // Captions come from the module's fields; only "UF" is the window's own.
    const auto edit = [](const char* campo, int largura) {
        return TDefinicaoCampo { QString::fromLatin1(campo), QString(), TTipoControle::Edit, largura };
    };
    // The state combo is bound to the field "Estado" but captioned "UF", and it is 28 wide.
    const TDefinicaoCampo uf { QStringLiteral("Estado"), QStringLiteral("UF"), TTipoControle::ComboBox, 28 };
    construtor.Construir({ edit("NomeFornecedor", 0), edit("Logradouro", 0), edit("Numero", 15),
                             edit("Complemento", 15), edit("Cidade", 40), edit("Bairro", 40), uf,
                             edit("CEP", 10), edit("Telefone", 20), edit("Fax", 20) },
        campos);
    TabSheetFornecedor->layout()->addWidget(campos);
    // The stretch added after the fields keeps the toolbar and the form together at the top of the
    // page.
    qobject_cast<QBoxLayout*>(TabSheetFornecedor->layout())->addStretch();
    EditNomeFornecedor = construtor.Controle<TDBEdit>(QStringLiteral("NomeFornecedor"));
    ComboBoxEstado = construtor.Controle<TDBComboBox>(QStringLiteral("Estado"));
    // The combo's items come from the UF domain. They are filled after the construtor has made the
    // control.
    KelvoDominio_UF().PreencherCombo(*ComboBoxEstado);

    ToolbarFornecedor->actLocalizar->setVisible(true);
    ToolbarFornecedor->actLocalizarPesquisaAnterior->setVisible(true);
    ToolbarFornecedor->actLocalizarPesquisaProximo->setVisible(true);
    ToolbarFornecedor->actAuditoria->setVisible(true);
    ToolbarFornecedor->DefinirExecucao(ToolbarFornecedor->actAuditoria, [this] { actAuditoriaExecute(); });
    connect(fonte, &TDataSource::DataChange, this, [this] { DatasourceCadastroDataChange(); });

    // Inicializar runs after the binding and the action visibility settings are in place. It gets
    // the functionality id, the dataset and the name edit.
    ToolbarFornecedor->Inicializar(IdFuncionalidadeFornecedor, DmFornecedor->dts, EditNomeFornecedor);
    DmFornecedor->FiltrarPorId(0);
    FormCreate();
}

void TFrmFornecedor::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    // The base handler runs first. The dataset is opened lazily, and only when the supplier page
    // becomes current while the dataset is closed.
    if (PaginaAtual() == TabSheetFornecedor && !DmFornecedor->dts->Active())
        DmFornecedor->dts->Open();
}

void TFrmFornecedor::DatasourceCadastroDataChange()
{
    TDataSet* dts = DmFornecedor->dts;
    // Skipping records in edit keeps the title from changing with each keystroke while a name is
    // typed.
    if (!dts->Active() || dts->EmEdicao())
        return;
    // A record with IdFornecedor 0 or less leaves the title as it was, for example plain "Cadastro
    // de fornecedor".
    if (dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger() > 0) {
        setWindowTitle(QStringLiteral("Cadastro de fornecedor - ")
            + dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString());
    }
}

void TFrmFornecedor::actAuditoriaExecute()
{
    TDataSet* dts = DmFornecedor->dts;
    // The audit covers TbFornecedor for the single key IdFornecedor and is captioned with the
    // supplier's name.
    MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString(),
        { QStringLiteral("TbFornecedor") }, { dts->FieldByName(QStringLiteral("IdFornecedor"))->AsString() });
}
