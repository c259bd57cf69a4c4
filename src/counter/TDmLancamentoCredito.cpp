/*
 * Defines the account credit-entry dataset, a cash-receipt dataset built over cash movements, and
 * the stored procedure that inserts a credit entry. The main dataset can be filtered by one cash
 * movement or tied to a master data source. The receipt dataset is filtered separately through
 * FiltrarComprovanteCaixa. Entry values are signed, and TDmEntregaProduto writes a delivery as a
 * negative entry.
 */
#include "counter/TDmLancamentoCredito.h"

#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

namespace {

// Shared by both datasets, so Valor has the same two decimals and display format in each.
TField* CampoValor(TDataSet& ds)
{
    TField* valor = ds.AddField(QStringLiteral("Valor"), TFieldType::ftBCD, 12);
    valor->SetDecimais(2);
    valor->SetDisplayFormat(QStringLiteral(",0.00"));
    return valor;
}

// Positive ids pass through unchanged. An id of 0 or below becomes a null of type int, so the
// procedure receives NULL instead of 0, as with the cash movement and product movement of a
// delivery.
QVariant IdOuNulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType::fromType<int>());
}

} // namespace

TDmLancamentoCredito::TDmLancamentoCredito(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmLancamentoCredito"));
    // The LEFT JOIN on 1=1 adds the TbCache columns to every row, renamed as the cash movement's
    // account description and credit flag.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tlcr.IdLancamentoCredito,\r\n\tlcr.IdConta,\r\n\tlcr.IdCaixaMovimentacao,\r\n"
        "\tlcr.IdLancamentoConsumo,\r\n\tlcr.Valor,\r\n\r\n\tc.ContaDescricao,\r\n\r\n"
        "\tCaixaMovimentacao_ContaDescricao = ch.CampoVarchar50,\r\n\tCaixaMovimentacao_StCredito = "
        "ch.CampoBit\r\n\r\nFROM\tTbLancamentoCredito lcr\r\nINNER\tJOIN vwConta c ON c.IdConta = "
        "lcr.IdConta\r\nLEFT\tJOIN TbCache ch ON 1=1\r\n\r\n--FILTRO--"));
    TField* id = dts->AddField(QStringLiteral("IdLancamentoCredito"), TFieldType::ftInteger);
    id->SetReadOnly(true);
    dts->AddField(QStringLiteral("IdConta"), TFieldType::ftInteger)->SetRequired(true);
    dts->AddField(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger);
    CampoValor(*dts)->SetRequired(true);
    dts->AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Conta"));
    dts->AddField(QStringLiteral("CaixaMovimentacao_ContaDescricao"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Conta"));
    dts->AddField(QStringLiteral("CaixaMovimentacao_StCredito"), TFieldType::ftBoolean);
    dts->AddField(QStringLiteral("_CaixaMovimentacao_Movimentacao"), TFieldType::ftString, 10,
           TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Movimentação"));
    // The movement column shows Crédito when CaixaMovimentacao_StCredito is true and Débito
    // otherwise.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_CaixaMovimentacao_Movimentacao"))
            ->SetAsString(ds.FieldByName(QStringLiteral("CaixaMovimentacao_StCredito"))->AsBoolean()
                    ? QStringLiteral("Crédito")
                    : QStringLiteral("Débito"));
    });

    dtsComprovanteCaixa = new TADODataSet(this, conexao);
    dtsComprovanteCaixa->setObjectName(QStringLiteral("dtsComprovanteCaixa"));
    // Starts from TbCaixaMovimentacao and LEFT JOINs everything else, so a movement with no credit
    // entries still yields one row whose entry columns are null.
    dtsComprovanteCaixa->SetCommandText(QStringLiteral(
        "SELECT\tcm.IdCaixaMovimentacao,\r\n\tcm.DataHoraMovimentacao,\r\n\tcm.Observacao,\r\n\tcx.NomeCaixa,"
        "\r\n"
        "\tu.NomeUsuario,\r\n\r\n\tlcr.IdLancamentoCredito,\r\n\tlcr.IdConta,\r\n\tlcr.IdLancamentoConsumo,"
        "\r\n"
        "\tlcr.Valor,\r\n\r\n\tc.ContaDescricao\r\n\r\nFROM\tTbCaixaMovimentacao cm\r\n\r\nLEFT\tJOIN "
        "TbLancamentoCredito lcr ON lcr.IdCaixaMovimentacao = cm.IdCaixaMovimentacao\r\nLEFT\tJOIN vwConta c "
        "ON "
        "c.IdConta = lcr.IdConta\r\nLEFT\tJOIN TbCaixaAbertura ca ON ca.IdCaixaAbertura = "
        "cm.IdCaixaAbertura\r\n"
        "LEFT\tJOIN TbUsuario u ON u.IdUsuario = ca.IdUsuarioAbertura\r\nLEFT\tJOIN TbCaixa cx ON cx.IdCaixa "
        "= "
        "ca.IdCaixa\r\n\r\n--FILTRO--"));
    TDataSet& rc = *dtsComprovanteCaixa;
    rc.AddField(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger);
    rc.AddField(QStringLiteral("DataHoraMovimentacao"), TFieldType::ftDateTime);
    rc.AddField(QStringLiteral("Observacao"), TFieldType::ftString, 255);
    rc.AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30);
    rc.AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40);
    rc.AddField(QStringLiteral("IdLancamentoCredito"), TFieldType::ftInteger);
    rc.AddField(QStringLiteral("IdConta"), TFieldType::ftInteger);
    rc.AddField(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger);
    CampoValor(rc);
    rc.AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50);

    SpLancamentoCreditoInserir = new TADOStoredProc(this, conexao);
    SpLancamentoCreditoInserir->SetProcedureName(QStringLiteral("SpLancamentoCreditoInserir"));
    DataModuleCreate();
}

// Returns nothing; unlike the consumption and item inserts, no new id is read back.
void TDmLancamentoCredito::InserirLancamentoCredito(int IdConta, int IdLancamentoConsumo,
    int IdCaixaMovimentacao, int IdProdutoMovimentacao, const Money& Valor)
{
    TADOStoredProc& sp = *SpLancamentoCreditoInserir;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdConta"))->SetValue(IdOuNulo(IdConta));
    p.ParamByName(QStringLiteral("@IdLancamentoConsumo"))->SetValue(IdOuNulo(IdLancamentoConsumo));
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(IdOuNulo(IdCaixaMovimentacao));
    p.ParamByName(QStringLiteral("@IdProdutoMovimentacao"))->SetValue(IdOuNulo(IdProdutoMovimentacao));
    // Valor is sent with its sign; only the ids go through IdOuNulo.
    p.ParamByName(QStringLiteral("@Valor"))->SetValue(Valor.ParaVariant());
    Conexao()->ExecutarProcedimento(sp);
}

void TDmLancamentoCredito::FiltrarCaixaMovimentacao(int IdCaixaMovimentacao)
{
    DefinirFiltro(QStringLiteral("WHERE  lcr.IdCaixaMovimentacao = :IdCaixaMovimentacao"));
    DefinirParametroDts(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger, IdCaixaMovimentacao);
}

void TDmLancamentoCredito::VincularCaixaMovimentacao(TDataSource* Mestre)
{
    // No parameter value is set here, unlike FiltrarCaixaMovimentacao; the dataset is tied to
    // Mestre instead.
    DefinirFiltro(QStringLiteral("WHERE   lcr.IdCaixaMovimentacao = :IdCaixaMovimentacao"));
    dts->SetMasterSource(Mestre);
}

void TDmLancamentoCredito::FiltrarComprovanteCaixa(int IdCaixaMovimentacao)
{
    // Targets dtsComprovanteCaixa, not dts. DefinirParametro takes the name, then the value, then
    // the type, whereas DefinirParametroDts takes the type before the value.
    DefinirFiltroDataset(
        dtsComprovanteCaixa, QStringLiteral("WHERE  cm.IdCaixaMovimentacao = :IdCaixaMovimentacao"));
    DefinirParametro(dtsComprovanteCaixa->Parameters(), QStringLiteral("IdCaixaMovimentacao"),
        IdCaixaMovimentacao, TFieldType::ftInteger);
}
