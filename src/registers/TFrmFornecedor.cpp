#include "registers/TFrmFornecedor.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "registers/TDmFornecedor.h"
#include "ui/ControlesDados.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QLayout>
#include <QTabWidget>

const QStringList& TFrmFornecedor::DescricoesUF()
{
    static const QStringList descricoes = {
        QStringLiteral("AC - Acre"),
        QStringLiteral("AL - Alagoas"),
        QStringLiteral("AM - Amazonas"),
        QStringLiteral("AP - Amapá"),
        QStringLiteral("BA - Bahia"),
        QStringLiteral("CE - Ceará"),
        QStringLiteral("DF - Distrito Federal"),
        QStringLiteral("ES - Espírito Santo"),
        QStringLiteral("GO - Goiás"),
        QStringLiteral("MA - Maranhão"),
        QStringLiteral("MG - Minas Gerais"),
        QStringLiteral("MT - Mato Grosso"),
        QStringLiteral("MS - Mato Grosso do Sul"),
        QStringLiteral("PA - Pará"),
        QStringLiteral("PB - Paraíba"),
        QStringLiteral("PE - Pernambuco"),
        QStringLiteral("PI - Piauí"),
        QStringLiteral("PR - Paraná"),
        QStringLiteral("RJ - Rio de Janeiro"),
        QStringLiteral("RN - Rio Grande do Norte"),
        QStringLiteral("RO - Rondônia"),
        QStringLiteral("RR - Roraima"),
        QStringLiteral("RS - Rio Grande do Sul"),
        QStringLiteral("SC - Santa Catarina"),
        QStringLiteral("SE - Sergipe"),
        QStringLiteral("SP - São Paulo"),
        QStringLiteral("TO - Tocantins"),
    };
    return descricoes;
}

const QStringList& TFrmFornecedor::SiglasUF()
{
    // Each entry stores the code its text begins with.
    static const QStringList siglas = [] {
        QStringList lista;
        for (const QString& descricao : DescricoesUF())
            lista << descricao.left(2);
        return lista;
    }();
    return siglas;
}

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
    const auto edit = [](const char* campo, const char* rotulo, int largura) {
        return TDefinicaoCampo { QString::fromLatin1(campo), QString::fromUtf8(rotulo), TTipoControle::Edit,
            largura };
    };
    TDefinicaoCampo uf = edit("Estado", "UF", 28);
    uf.Tipo = TTipoControle::ComboBox;
    construtor.Construir({ edit("NomeFornecedor", "Nome do fornecedor", 0),
                             edit("Logradouro", "Logradouro", 0), edit("Numero", "Número", 15),
                             edit("Complemento", "Complemento", 15), edit("Cidade", "Cidade", 40),
                             edit("Bairro", "Bairro", 40), uf, edit("CEP", "CEP", 10),
                             edit("Telefone", "Telefone", 20), edit("Fax", "Fax", 20) },
        campos);
    TabSheetFornecedor->layout()->addWidget(campos);
    qobject_cast<QBoxLayout*>(TabSheetFornecedor->layout())->addStretch();
    EditNomeFornecedor = construtor.Controle<TDBEdit>(QStringLiteral("NomeFornecedor"));
    ComboBoxEstado = construtor.Controle<TDBComboBox>(QStringLiteral("Estado"));
    ComboBoxEstado->DefinirItensCodigoDescricao(DescricoesUF(), SiglasUF());

    ToolbarFornecedor->actLocalizar->setVisible(true);
    ToolbarFornecedor->actLocalizarPesquisaAnterior->setVisible(true);
    ToolbarFornecedor->actLocalizarPesquisaProximo->setVisible(true);
    ToolbarFornecedor->actAuditoria->setVisible(true);
    ToolbarFornecedor->DefinirExecucao(ToolbarFornecedor->actAuditoria, [this] { actAuditoriaExecute(); });
    connect(fonte, &TDataSource::DataChange, this, [this] { DatasourceCadastroDataChange(); });

    ToolbarFornecedor->Inicializar(IdFuncionalidadeFornecedor, DmFornecedor->dts, EditNomeFornecedor);
    DmFornecedor->FiltrarPorId(0);
    FormCreate();
}

void TFrmFornecedor::PageControlCadastroChange()
{
    T_FrmModeloCadastro::PageControlCadastroChange();
    if (PaginaAtual() == TabSheetFornecedor && !DmFornecedor->dts->Active())
        DmFornecedor->dts->Open();
}

void TFrmFornecedor::DatasourceCadastroDataChange()
{
    TDataSet* dts = DmFornecedor->dts;
    if (!dts->Active() || dts->State() == TDataSetState::dsEdit || dts->State() == TDataSetState::dsInsert)
        return;
    if (dts->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger() > 0) {
        setWindowTitle(QStringLiteral("Cadastro de fornecedor - ")
            + dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString());
    }
}

void TFrmFornecedor::actAuditoriaExecute()
{
    TDataSet* dts = DmFornecedor->dts;
    MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeFornecedor"))->AsString(),
        { QStringLiteral("TbFornecedor") },
        { dts->FieldByName(QStringLiteral("IdFornecedor"))->AsString() });
}
