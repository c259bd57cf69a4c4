/*
 * Data module for cash registers. The main dataset reads vwCaixa, which adds the latest opening's
 * user and times, while inserts, updates and deletes touch only TbCaixa's four own columns. A
 * second dataset serves the quick search over TbCaixa alone. Each SELECT carries a --FILTRO--
 * marker where the filter methods' WHERE text belongs, and the filter methods differ only in that
 * text and its parameters. Two calculated fields give display text: "Sim"/"Não" for StAtivo and a
 * closing text built from the opening and closing times.
 */
#include "registers/TDmCaixa.h"

#include "access/TDmControleAcesso2.h"
#include "data/Funcionalidades.h"
#include "data/TDataSource.h"
#include "registers/CamposSimNao.h"

#include <QDateTime>

namespace {

/// The classic "no date": a register never opened carries it or nothing.
const QDateTime DataZero(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

TDmCaixa::TDmCaixa(QObject* parent, T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixa"));
    dts->SetCommandText(QStringLiteral("SELECT * FROM vwCaixa c --FILTRO-- ORDER BY c.NomeCaixa"));
    dts->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger)->SetVisible(false);
    TField* cantina = dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger);
    cantina->SetRequired(true);
    cantina->SetVisible(false);
    TField* nome = dts->AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30);
    nome->SetRequired(true);
    nome->SetDisplayLabel(QStringLiteral("Nome do caixa"));
    TField* ativo = dts->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetRequired(true);
    ativo->SetDisplayLabel(QStringLiteral("Ativo"));
    ativo->SetVisible(false);
    for (const char* campo : { "IdCaixaAbertura", "IdUsuarioAbertura" })
        dts->AddField(QString::fromLatin1(campo), TFieldType::ftInteger)->SetVisible(false);
    for (const char* campo : { "DataHoraAbertura", "DataHoraFechamento" })
        dts->AddField(QString::fromLatin1(campo), TFieldType::ftDateTime)->SetVisible(false);
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)->SetVisible(false);
    // StCaixaAberto comes from the view and is never written back, hence read-only.
    TField* aberto = dts->AddField(QStringLiteral("StCaixaAberto"), TFieldType::ftInteger);
    aberto->SetReadOnly(true);
    aberto->SetVisible(false);
    AdicionarCampoSimNao(
        *dts, QStringLiteral("StAtivo"), QStringLiteral("_StAtivo"), QStringLiteral("Ativo"));
    TField* fechamento = dts->AddField(
        QStringLiteral("_DataHoraFechamento"), TFieldType::ftString, 30, TFieldKind::fkCalculated);
    fechamento->SetVisible(false);
    // Leaves the text empty when there is no opening or the opening is not after DataZero; with an
    // opening but no closing it shows "(Caixa aberto)", otherwise the closing time as dd/MM/yyyy
    // HH:mm:ss.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        const TField* abertura = ds.FieldByName(QStringLiteral("DataHoraAbertura"));
        const TField* fechado = ds.FieldByName(QStringLiteral("DataHoraFechamento"));
        QString texto;
        if (!abertura->IsNull() && abertura->AsDateTime() > DataZero)
            texto = fechado->IsNull() ? QStringLiteral("(Caixa aberto)")
                                      : fechado->AsDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        ds.FieldByName(QStringLiteral("_DataHoraFechamento"))->SetAsString(texto);
    });

    // The new key comes from NextId on the server; the row's own IdCaixa is not sent.
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbCaixa ( IdCaixa, IdCantina, NomeCaixa, StAtivo ) SELECT "
                       "NextId(IdCaixa, TbCaixa), :IdCantina, :NomeCaixa, :StAtivo"));
    // The row is found by its old key, so an edited IdCaixa is written as well.
    cmdUpdate->SetCommandText(
        QStringLiteral("UPDATE TbCaixa SET IdCaixa = :IdCaixa, IdCantina = :IdCantina, NomeCaixa = "
                       ":NomeCaixa, StAtivo = :StAtivo WHERE IdCaixa = :OLD_IdCaixa"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbCaixa WHERE IdCaixa = :IdCaixa"));

    dtsPesquisa->SetCommandText(QStringLiteral("SELECT c.IdCaixa, c.IdCantina, c.NomeCaixa, c.StAtivo FROM "
                                               "TbCaixa c --FILTRO-- ORDER BY c.NomeCaixa"));
    dtsPesquisa->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30)
        ->SetDisplayLabel(QStringLiteral("Nome do caixa"));
    TField* ativoPesquisa = dtsPesquisa->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativoPesquisa->SetVisible(false);
    AdicionarCampoSimNao(
        *dtsPesquisa, QStringLiteral("StAtivo"), QStringLiteral("_StAtivo"), QStringLiteral("Ativo"));
    // Kept last, after every field and statement above is set up.
    DataModuleCreate();
}

void TDmCaixa::VincularACantina(TDataSource* Fonte)
{
    // The parameter is declared with no value; the master source set next ties the rows to the
    // canteen current in Fonte.
    DefinirFiltro(QStringLiteral("WHERE c.IdCantina = :IdCantina"));
    DefinirParametroDts(
        QStringLiteral("IdCantina"), dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), QVariant());
    dts->SetMasterSource(Fonte);
}

void TDmCaixa::FiltrarDisponiveisUsuario()
{
    // The trailing space lets the operator clause be appended. Without the access module the
    // operator counts as no supervisor, with user number 0.
    QString filtro = QStringLiteral("WHERE c.StAtivo = 1 ");
    const bool supervisor
        = DmControleAcesso2 && DmControleAcesso2->TemPermissao(Funcionalidade::CaixaSupervisor);
    if (!supervisor)
        filtro += QStringLiteral("AND EXISTS( SELECT IdCaixa FROM TbCaixaUsuario ca WHERE ca.IdCaixa = "
                                 "c.IdCaixa AND IdUsuario = ")
            + QString::number(DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0)
            + QStringLiteral(" )");
    DefinirFiltro(filtro);
}

void TDmCaixa::FiltrarAbertosPorUsuario(int IdUsuario)
{
    // A register counts as open while its latest opening has no closing time; the parameter takes
    // its type from IdUsuarioAbertura.
    DefinirFiltro(QStringLiteral("WHERE  c.IdUsuarioAbertura = :IdUsuario AND c.DataHoraFechamento IS NULL"));
    DefinirParametroDts(QStringLiteral("IdUsuario"),
        dts->FieldByName(QStringLiteral("IdUsuarioAbertura"))->DataType(), IdUsuario);
}

void TDmCaixa::ConfigurarPesquisaRapida()
{
    // IdCaixa is the key the search returns and NomeCaixa the text shown for it.
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdCaixa")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeCaixa")), QStringLiteral("caixa"),
        QStringLiteral("Pesquisar no cadastro caixas"), false);
}

void TDmCaixa::FiltrarPesquisa(const QString& Texto)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE c.NomeCaixa LIKE ") + PadraoLike(Texto));
}

void TDmCaixa::ConfigurarAutoRefreshOnPost()
{
    // IdCaixa is the field that identifies a posted row.
    DefinirCamposChave({ QStringLiteral("IdCaixa") });
}
