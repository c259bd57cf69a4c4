/*
 * Builds the waste query over the meal movement rows: rows are grouped per truncated day and
 * product, CASE splits the two movement types into quantity and value sums, and a calculated field
 * turns each row's two quantities into a leftover percentage. Filtrar sets the canteen and a
 * half-open moment range for the next read, Totais sums the listed rows, and PercentualSobra holds
 * the rule the row calculation uses.
 */
#include "meals/TDmRefeicaoDesperdicio.h"

#include "data/CamposDecimais.h"
#include "data/PercorrerLinhas.h"
#include "data/TField.h"

TDmRefeicaoDesperdicio::TDmRefeicaoDesperdicio(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmRefeicaoDesperdicio"));
    // The literals 'PRE' and 'SOB' must equal TDmRefeicao::TipoPreparacao and TipoSobra, the
    // values written to TipoMovimentacao. Each value is the quantity times the price stored on its
    // movement row, so a later price change leaves past days as they were.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tDataRefeicao = dbo.FnDateTrunc( rm.DataHoraMovimentacao ),\r\n\trm.IdProduto,\r\n"
        "\tp.NomeProduto,\r\n"
        "\tQtdePreparada = SUM( CASE WHEN rm.TipoMovimentacao = 'PRE' THEN rm.Quantidade ELSE 0 END ),\r\n"
        "\tQtdeSobra = SUM( CASE WHEN rm.TipoMovimentacao = 'SOB' THEN rm.Quantidade ELSE 0 END ),\r\n"
        "\tValorPreparado = SUM( CASE WHEN rm.TipoMovimentacao = 'PRE' THEN rm.Quantidade * "
        "rm.ValorPrecoVenda ELSE 0 END ),\r\n"
        "\tValorSobra = SUM( CASE WHEN rm.TipoMovimentacao = 'SOB' THEN rm.Quantidade * rm.ValorPrecoVenda "
        "ELSE 0 END )\r\n\r\n"
        "FROM\tTbRefeicaoMovimentacao rm\r\nINNER\tJOIN TbProduto p ON p.IdProduto = rm.IdProduto\r\n\r\n"
        "--FILTRO--\r\n\r\n"
        "GROUP\tBY dbo.FnDateTrunc( rm.DataHoraMovimentacao ), rm.IdProduto, p.NomeProduto\r\n"
        "ORDER\tBY dbo.FnDateTrunc( rm.DataHoraMovimentacao ) DESC, p.NomeProduto"));
    TField* data = dts->AddField(QStringLiteral("DataRefeicao"), TFieldType::ftDateTime);
    data->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    data->SetDisplayLabel(QStringLiteral("Data"));
    dts->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger)->SetVisible(false);
    dts->AddField(QStringLiteral("NomeProduto"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Produto refeição"));
    CampoQuantidade(*dts, QStringLiteral("QtdePreparada"), QStringLiteral("Preparadas"));
    CampoQuantidade(*dts, QStringLiteral("QtdeSobra"), QStringLiteral("Sobras"));
    CampoDecimal(*dts, QStringLiteral("ValorPreparado"), 18, 4, QStringLiteral(",0.00"),
        QStringLiteral("Valor preparado"));
    CampoDecimal(*dts, QStringLiteral("ValorSobra"), 18, 4, QStringLiteral(",0.00"),
        QStringLiteral("Valor das sobras"));
    // _PercentualSobra is not read from the query; OnCalcFields below fills it row by row.
    TField* percentual
        = dts->AddField(QStringLiteral("_PercentualSobra"), TFieldType::ftBCD, 18, TFieldKind::fkCalculated);
    percentual->SetDecimais(4);
    percentual->SetDisplayFormat(QStringLiteral(",0.0"));
    percentual->SetDisplayLabel(QStringLiteral("% de sobra"));
    // With 40 prepared and 6 leftovers the field holds 15; with nothing prepared it is cleared
    // rather than set to zero, so the grid shows no percentage.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        const std::optional<Money> p
            = PercentualSobra(ds.FieldByName(QStringLiteral("QtdePreparada"))->AsMoney(),
                ds.FieldByName(QStringLiteral("QtdeSobra"))->AsMoney());
        TField* campo = ds.FieldByName(QStringLiteral("_PercentualSobra"));
        if (p)
            campo->SetAsMoney(*p);
        else
            campo->Clear();
    });
    DataModuleCreate();
}

void TDmRefeicaoDesperdicio::Filtrar(int IdCantina, const QDate& DataInicial, const QDate& DataFinal)
{
    // A range on the stored moment itself, so the canteen's index serves it.
    DefinirFiltro(QStringLiteral("WHERE\trm.IdCantina = :IdCantina AND rm.DataHoraMovimentacao >= "
                                 ":DataInicial AND rm.DataHoraMovimentacao < :DataFinal"));
    DefinirParametroDts(QStringLiteral("IdCantina"), TFieldType::ftInteger, IdCantina);
    // Example: DataInicial on day 1 and DataFinal on day 3 give the moments from the start of day
    // 1 up to, but not including, the start of day 4, so all of day 3 counts.
    DefinirParametroDts(QStringLiteral("DataInicial"), TFieldType::ftDateTime, DataInicial.startOfDay());
    DefinirParametroDts(
        QStringLiteral("DataFinal"), TFieldType::ftDateTime, DataFinal.addDays(1).startOfDay());
}

TDmRefeicaoDesperdicio::TTotais TDmRefeicaoDesperdicio::Totais()
{
    TTotais t;
    // Only the four stored columns are summed; the percentage is not, since a sum of shares is not
    // the share of the sums.
    PercorrerLinhas(*dts, [&t](const TDataSet& linha) {
        const auto valor = [&linha](const char* nome) {
            return linha.FieldByName(QString::fromLatin1(nome))->AsMoney();
        };
        t.QtdePreparada += valor("QtdePreparada");
        t.QtdeSobra += valor("QtdeSobra");
        t.ValorPreparado += valor("ValorPreparado");
        t.ValorSobra += valor("ValorSobra");
    });
    return t;
}

std::optional<Money> TDmRefeicaoDesperdicio::PercentualSobra(const Money& Preparada, const Money& Sobra)
{
    // Zero or negative prepared quantities give no percentage, which also keeps the division below
    // from dividing by zero.
    if (Preparada <= Money())
        return std::nullopt;
    // Sobra is multiplied by 100 before the division: 6 leftovers of 40 prepared give 6 × 100 / 40
    // = 15.
    return Sobra.Multiplicado(Money::DeInteiro(100)).Dividido(Preparada);
}
