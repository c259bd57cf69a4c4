/*
 * Data module for canteens. The main and the search dataset both read TbCantina and get the same
 * fields from DefinirCampos, and new keys come from NextId on the server. Besides the plain
 * filters, two filters restrict the list to canteens linked to the logged-in operator in
 * TbUsuarioCantina; the second of them also requires the canteen to be active and to have
 * consumption postings.
 */
#include "registers/TDmCantina.h"

#include "access/TDmControleAcesso2.h"
#include "registers/CamposSimNao.h"

namespace {

// Both datasets share these fields; the Boolean StAtivo is hidden and shown as "Sim"/"Não" under
// the same "Ativa?" label.
void DefinirCampos(TDataSet& ds)
{
    ds.AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetVisible(false);
    TField* nome = ds.AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50);
    nome->SetRequired(true);
    nome->SetDisplayLabel(QStringLiteral("Nome da cantina"));
    TField* ativo = ds.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetRequired(true);
    ativo->SetDisplayLabel(QStringLiteral("Ativa?"));
    ativo->SetVisible(false);
    AdicionarCampoSimNao(ds, QStringLiteral("StAtivo"), QStringLiteral("_StAtivo"), QStringLiteral("Ativa?"));
}

/// The logged-in operator's number, as text for the filters that carry it.
QString IdOperador()
{
    // Gives "0" when the access module does not exist. The number is read when a filter is built,
    // so a change of operator needs the filter built again.
    return QString::number(DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0);
}

} // namespace

TDmCantina::TDmCantina(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCantina"));
    dts->SetCommandText(QStringLiteral("SELECT c.IdCantina, c.NomeCantina, c.StAtivo FROM TbCantina c "
                                       "--FILTRO-- ORDER BY c.IdCantina, c.NomeCantina"));
    DefinirCampos(*dts);
    // The row's IdCantina is not sent; the server picks the next key.
    cmdInsert->SetCommandText(QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina, StAtivo ) "
                                             "SELECT NextId(IdCantina, TbCantina), :NomeCantina, :StAtivo"));
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbCantina SET IdCantina = :IdCantina, NomeCantina = :NomeCantina, StAtivo = :StAtivo "
        "WHERE IdCantina = :OLD_IdCantina"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbCantina WHERE IdCantina = :IdCantina"));
    // This SELECT has no ORDER BY, unlike the main one.
    dtsPesquisa->SetCommandText(
        QStringLiteral("SELECT c.IdCantina, c.NomeCantina, c.StAtivo FROM TbCantina c --FILTRO--"));
    DefinirCampos(*dtsPesquisa);
    DataModuleCreate();
}

void TDmCantina::FiltrarAtivas()
{
    DefinirFiltro(QStringLiteral("WHERE c.StAtivo = 1"));
}

void TDmCantina::FiltrarPorId(int IdCantina)
{
    DefinirFiltro(QStringLiteral("WHERE  c.IdCantina = :IdCantina"));
    DefinirParametroDts(
        QStringLiteral("IdCantina"), dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantina);
}

void TDmCantina::FiltrarDestinosTransferencia(int IdCantinaOrigem)
{
    // For origin 3 the list holds every active canteen except 3.
    DefinirFiltro(QStringLiteral("WHERE c.IdCantina <> :IdCantinaOrigem AND c.StAtivo = 1"));
    DefinirParametroDts(QStringLiteral("IdCantinaOrigem"),
        dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantinaOrigem);
}

void TDmCantina::FiltrarDoUsuario()
{
    // Unlike FiltrarComConsumoDoUsuario, this filter keeps inactive canteens.
    DefinirFiltro(QStringLiteral("WHERE  EXISTS( SELECT * FROM TbUsuarioCantina uc WHERE uc.IdCantina = "
                                 "c.IdCantina AND IdUsuario = ")
        + IdOperador() + QStringLiteral(")"));
}

void TDmCantina::FiltrarComConsumoDoUsuario()
{
    // Both EXISTS clauses must hold: the canteen has at least one consumption posting, and it is
    // linked to the operator.
    DefinirFiltro(QStringLiteral("WHERE  c.StAtivo = 1 AND EXISTS( SELECT * FROM TbLancamentoConsumo lco "
                                 "WHERE lco.IdCantina = c.IdCantina )        AND EXISTS( SELECT * FROM "
                                 "TbUsuarioCantina uc WHERE uc.IdCantina = c.IdCantina AND uc.IdUsuario = ")
        + IdOperador() + QStringLiteral(")"));
}

void TDmCantina::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdCantina")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeCantina")), QStringLiteral("cantina"),
        QStringLiteral("Pesquisar no cadastro de cantinas"), false);
}

void TDmCantina::FiltrarPesquisa(const QString& Texto)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE c.NomeCantina LIKE ") + PadraoLike(Texto));
}
