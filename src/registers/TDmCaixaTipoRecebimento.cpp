/*
 * Data module for payment types, keyed by a three-character code the user types. One SELECT text
 * serves both the main and the search dataset, and DefinirCampos gives both the same fields,
 * differing only in the name's label. The filters restrict the list to active types, optionally
 * leaving one code out.
 */
#include "registers/TDmCaixaTipoRecebimento.h"

#include "registers/CamposSimNao.h"

namespace {

// Builds the code, name and active fields on a dataset; RotuloNome is the only part that differs
// between the two callers.
void DefinirCampos(TDataSet& ds, const QString& RotuloNome)
{
    TField* codigo = ds.AddField(QStringLiteral("CdTipoRecebimento"), TFieldType::ftString, 3);
    codigo->SetRequired(true);
    codigo->SetDisplayLabel(QStringLiteral("Código"));
    TField* nome = ds.AddField(QStringLiteral("NomeTipoRecebimento"), TFieldType::ftString, 20);
    nome->SetRequired(true);
    nome->SetDisplayLabel(RotuloNome);
    TField* ativo = ds.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetRequired(true);
    ativo->SetDisplayLabel(QStringLiteral("Ativo"));
    ativo->SetVisible(false);
    AdicionarCampoSimNao(ds, QStringLiteral("StAtivo"), QStringLiteral("_StAtivo"), QStringLiteral("Ativo"));
}

} // namespace

TDmCaixaTipoRecebimento::TDmCaixaTipoRecebimento(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixaTipoRecebimento"));
    const QString sql = QStringLiteral(
        "SELECT ctr.CdTipoRecebimento, ctr.NomeTipoRecebimento, ctr.StAtivo FROM TbCaixaTipoRecebimento ctr "
        "--FILTRO-- ORDER BY ctr.CdTipoRecebimento, ctr.NomeTipoRecebimento, ctr.StAtivo");
    dts->SetCommandText(sql);
    DefinirCampos(*dts, QStringLiteral("Nome do tipo de recebimento do caixa"));
    // The code is inserted as typed; no key is generated.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbCaixaTipoRecebimento ( CdTipoRecebimento, NomeTipoRecebimento, StAtivo ) SELECT "
        ":CdTipoRecebimento, :NomeTipoRecebimento, :StAtivo"));
    // Matching on the old code lets an edit change the code itself.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbCaixaTipoRecebimento SET CdTipoRecebimento = :CdTipoRecebimento, NomeTipoRecebimento = "
        ":NomeTipoRecebimento, StAtivo = :StAtivo WHERE CdTipoRecebimento = :OLD_CdTipoRecebimento"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbCaixaTipoRecebimento WHERE CdTipoRecebimento = :CdTipoRecebimento"));
    dtsPesquisa->SetCommandText(sql);
    DefinirCampos(*dtsPesquisa, QStringLiteral("Nome do tipo de recebimento"));
    DataModuleCreate();
}

void TDmCaixaTipoRecebimento::FiltrarAtivos()
{
    DefinirFiltro(QStringLiteral("WHERE  StAtivo = 1"));
}

void TDmCaixaTipoRecebimento::FiltrarAtivosExceto(const QString& CdTipoRecebimento)
{
    // The excluded code is bound as a parameter typed from CdTipoRecebimento; excluding "DIN", for
    // example, lists every other active type.
    DefinirFiltro(QStringLiteral("WHERE  StAtivo = 1 AND CdTipoRecebimento <> :CdTipoRecebimento"));
    DefinirParametroDts(QStringLiteral("CdTipoRecebimento"),
        dts->FieldByName(QStringLiteral("CdTipoRecebimento"))->DataType(), CdTipoRecebimento);
}

void TDmCaixaTipoRecebimento::ConfigurarPesquisaRapida()
{
    // The search returns the code as its key and shows the name.
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("CdTipoRecebimento")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeTipoRecebimento")), QStringLiteral("recebimento"),
        QStringLiteral("Pesquisar no cadastro de tipos de recebimento"), false);
}

void TDmCaixaTipoRecebimento::FiltrarPesquisa(const QString& Texto)
{
    // Matches on the name only, not on the code.
    DefinirFiltroPesquisa(QStringLiteral("WHERE NomeTipoRecebimento LIKE ") + PadraoLike(Texto));
}
