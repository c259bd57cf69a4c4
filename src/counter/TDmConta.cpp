/*
 * Sets up the account dataset over vwConta, a narrower search dataset for the quick-search
 * interfaces, and two stored procedures. One procedure identifies an account by the card number
 * read at the counter, and the other releases a rotating card from its client. Searching fills
 * dtsPesquisa through PesquisarPorNumeroOuNome. Picking a search row then reloads the main dataset
 * by that row's card number, not by its IdConta.
 */
#include "counter/TDmConta.h"

#include "data/CamposDecimais.h"
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "util/Funcoes.h"

TDmConta::TDmConta(QObject* parent, T_DmModeloConexao* conexao) : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmConta"));
    dts->SetCommandText(QStringLiteral("SELECT\t*\r\n\r\nFROM\tvwConta ct\r\n\r\n--FILTRO--"));
    dts->AddField(QStringLiteral("IdConta"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("NumeroCartaoRotativo"), TFieldType::ftInteger);
    CampoDinheiro(*dts, QStringLiteral("SaldoAtual"));
    // NumeroCartao and ContaDescricao are marked read-only, unlike the ids and the balance
    // declared above them.
    dts->AddField(QStringLiteral("NumeroCartao"), TFieldType::ftInteger)->SetReadOnly(true);
    dts->AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50)->SetReadOnly(true);

    dtsPesquisa->SetCommandText(QStringLiteral(
        "SELECT\tct.IdConta,\r\n\tct.NumeroCartao,\r\n\tct.ContaDescricao\r\n\r\nFROM\tvwConta "
        "ct\r\n\r\n--FILTRO--"));
    // IdConta stays hidden in the search grid, but it is the key field that
    // ConfigurarPesquisaRapida hands on.
    dtsPesquisa->AddField(QStringLiteral("IdConta"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NumeroCartao"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Número do cartão"));
    dtsPesquisa->AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Nome da conta"));

    SpIdentificarConta_NumeroCartao = new TADOStoredProc(this, conexao);
    SpIdentificarConta_NumeroCartao->SetProcedureName(QStringLiteral("SpIdentificarConta_NumeroCartao"));
    TDataSet& id = *SpIdentificarConta_NumeroCartao;
    id.AddField(QStringLiteral("IdConta"), TFieldType::ftInteger);
    id.AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50);
    CampoDinheiro(id, QStringLiteral("SaldoAtual"));
    id.AddField(QStringLiteral("Foto"), TFieldType::ftBlob);
    id.AddField(QStringLiteral("StAtendenteDeveReterCartaoRotativo"), TFieldType::ftBoolean);
    CampoDinheiro(id, QStringLiteral("ValorLimiteConsumoDiarioRestante"));
    id.AddField(QStringLiteral("NumeroCartaoUtilizado"), TFieldType::ftInteger);
    id.AddField(QStringLiteral("Cliente_Observacoes"), TFieldType::ftMemo);
    id.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    id.AddField(QStringLiteral("ClienteTipo_StPermiteSaldoNegativo"), TFieldType::ftBoolean);

    SpCartaoRotativoDesvincularCliente = new TADOStoredProc(this, conexao);
    SpCartaoRotativoDesvincularCliente->SetProcedureName(
        QStringLiteral("SpCartaoRotativoDesvincularCliente"));
    // Runs only after every dataset and procedure of the module has been created.
    DataModuleCreate();
}

void TDmConta::IdentificarConta(int NumeroCartao)
{
    TADOStoredProc& sp = *SpIdentificarConta_NumeroCartao;
    // The rowset is closed first, so the row of a previously identified card is not left showing
    // while the new identification runs.
    sp.Close();
    sp.Refresh();
    sp.Parameters().ParamByName(QStringLiteral("@NumeroCartao"))->SetValue(NumeroCartao);
    Conexao()->ExecutarProcedimento(sp);
    sp.Open();
}

void TDmConta::DesvincularCartaoRotativo(int NumeroCartaoRotativo)
{
    TADOStoredProc& sp = *SpCartaoRotativoDesvincularCliente;
    sp.Refresh();
    sp.Parameters().ParamByName(QStringLiteral("@NumeroCartaoRotativo"))->SetValue(NumeroCartaoRotativo);
    Conexao()->ExecutarProcedimento(sp);
}

void TDmConta::FiltrarNumeroCartao(int NumeroCartao)
{
    // The parameter takes the data type of the NumeroCartao field declared in the constructor, so
    // the two cannot drift apart.
    DefinirFiltro(QStringLiteral("WHERE  ct.NumeroCartao = :NumeroCartao"));
    DefinirParametroDts(QStringLiteral("NumeroCartao"),
        dts->FieldByName(QStringLiteral("NumeroCartao"))->DataType(), NumeroCartao);
}

// Matches an account either by its card number compared as text or by part of its name, and the
// name match applies only to accounts without a rotating card. With Texto "12", card 12 matches,
// and so does any account without a rotating card whose name contains "12". A rotating-card holder
// is found by number only.
void TDmConta::PesquisarPorNumeroOuNome(const QString& Texto)
{
    // Both the number and the name go in as string literals (quotes doubled).
    DefinirFiltroPesquisa(QStringLiteral("WHERE   ( CAST( ct.NumeroCartao AS VARCHAR ) = ") + QuotedStr(Texto)
        + QStringLiteral(" OR ( ct.ContaDescricao LIKE ")
        + QuotedStr(QLatin1Char('%') + Texto + QLatin1Char('%'))
        + QStringLiteral(" AND ct.NumeroCartaoRotativo IS NULL ) )"));
}

void TDmConta::ConfigurarPesquisaRapida()
{
    // The quick search keys on IdConta and shows ContaDescricao.
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdConta")),
        dtsPesquisa->FieldByName(QStringLiteral("ContaDescricao")), QStringLiteral("conta"),
        QStringLiteral("Pesquisar no cadastro de conta"), false);
}

void TDmConta::CarregarRegistroPesquisado()
{
    // Reloads the main dataset by the card number of the chosen search row, so every account with
    // that card number is loaded.
    FiltrarNumeroCartao(dtsPesquisa->FieldByName(QStringLiteral("NumeroCartao"))->AsInteger());
}
