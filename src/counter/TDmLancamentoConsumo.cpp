/*
 * Defines the consumption header dataset over vwLancamentoConsumo with a calculated net total,
 * builds its filter clauses, inserts new consumptions through a stored procedure and prints
 * receipts. Printing goes through two process-wide callbacks held in function-local statics. A
 * registration made on any instance, or before any instance exists, therefore serves every
 * instance. ImprimirComprovante reads the id of the current row, so the dataset must be positioned
 * on the consumption to print.
 */
#include "counter/TDmLancamentoConsumo.h"

#include "data/CamposDecimais.h"
#include "data/TADOStoredProc.h"
#include "data/T_DmModeloConexao.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/Money.h"
#include "util/TaluIni.h"

namespace {

// Lives for the whole process and stays empty until RegistrarImpressoraMatricial assigns it.
TDmLancamentoConsumo::TImpressoraComprovante& ImpressoraMatricial()
{
    static TDmLancamentoConsumo::TImpressoraComprovante impressora;
    return impressora;
}

TDmLancamentoConsumo::TImpressoraComprovante& ImpressoraRelatorio()
{
    static TDmLancamentoConsumo::TImpressoraComprovante impressora;
    return impressora;
}

// Formats the date day first, with a two-digit day and month and a four-digit year, then quotes it
// for the statement text.
QString DataLiteral(const QDate& data)
{
    return QuotedStr(data.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

TDmLancamentoConsumo::TDmLancamentoConsumo(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmLancamentoConsumo"));
    dts->SetCommandText(QStringLiteral("SELECT\t*\r\n\r\nFROM\tvwLancamentoConsumo lco\r\n\r\n--FILTRO--"));
    dts->AddField(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger)->SetReadOnly(true);
    TField* conta = dts->AddField(QStringLiteral("IdConta"), TFieldType::ftInteger);
    conta->SetRequired(true);
    conta->SetDisplayLabel(QStringLiteral("Conta"));
    dts->AddField(QStringLiteral("DataHoraConsumo"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data/hora consumo"));
    TField* cantina = dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger);
    cantina->SetRequired(true);
    cantina->SetDisplayLabel(QStringLiteral("Cantina"));
    dts->AddField(QStringLiteral("NumeroCartaoUtilizado"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Número do cartão"));
    dts->AddField(QStringLiteral("IdUsuarioAtendente"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Atendente"));
    TField* descricao = dts->AddField(QStringLiteral("ContaDescricao"), TFieldType::ftString, 50);
    descricao->SetReadOnly(true);
    descricao->SetDisplayLabel(QStringLiteral("Conta"));
    dts->AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Cantina"));
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    dts->AddField(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger);
    // Keeps four decimals, matching the rounding that the net total below applies to it.
    TField* total = CampoDinheiro(*dts, QStringLiteral("ValorTotal"), QStringLiteral("Valor total"));
    total->SetDecimais(4);
    total->SetReadOnly(true);
    TField* itens = dts->AddField(QStringLiteral("QtdeItens"), TFieldType::ftInteger);
    itens->SetReadOnly(true);
    itens->SetDisplayLabel(QStringLiteral("Qtd. Itens"));
    CampoDinheiro(*dts, QStringLiteral("ValorDesconto"), QStringLiteral("Valor desconto"));
    // Calculated and never read from the view; the handler below fills it each time a row is
    // computed.
    TField* geral
        = dts->AddField(QStringLiteral("_TotalGeral"), TFieldType::ftBCD, 12, TFieldKind::fkCalculated);
    geral->SetDecimais(4);
    geral->SetDisplayFormat(QStringLiteral(",0.00"));
    geral->SetDisplayLabel(QStringLiteral("Total geral"));
    // Net total is ValorTotal rounded to four decimals minus the discount; for example, 10.12344
    // and a discount of 1.50 give 8.6234.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_TotalGeral"))
            ->SetAsMoney(ds.FieldByName(QStringLiteral("ValorTotal"))->AsMoney().Arredondado(4)
                - ds.FieldByName(QStringLiteral("ValorDesconto"))->AsMoney());
    });

    SpLancamentoConsumoInserir = new TADOStoredProc(this, conexao);
    SpLancamentoConsumoInserir->SetProcedureName(QStringLiteral("SpLancamentoConsumoInserir"));
    DataModuleCreate();
}

void TDmLancamentoConsumo::NovoLancamento(int IdConta, int NumeroCartaoUtilizado, int IdCantina)
{
    // IdConta and IdCantina are required fields, so both are set before Post.
    dts->Append();
    dts->FieldByName(QStringLiteral("IdConta"))->SetAsInteger(IdConta);
    dts->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->SetAsInteger(NumeroCartaoUtilizado);
    dts->FieldByName(QStringLiteral("IdCantina"))->SetAsInteger(IdCantina);
    dts->Post();
}

void TDmLancamentoConsumo::FiltrarLancamentos(int IdCantina, int IdUsuarioAtendente, const QDate& DataInicial,
    const QDate& DataFinal, const QString& TextoConta, int TipoCartao)
{
    // Only numbers, dates and quoted text reach the statement.
    QString filtro = QStringLiteral("WHERE lco.IdCantina = ") + QString::number(IdCantina);
    if (TipoCartao == SomenteVendaDireta)
        filtro += QStringLiteral(" AND lco.NumeroCartaoUtilizado = 0");
    else if (TipoCartao == ExcetoVendaDireta)
        filtro
            += QStringLiteral(" AND NOT EXISTS( SELECT * FROM TbConta c2 WHERE c2.IdConta = lco.IdConta AND "
                              "c2.NumeroCartaoRotativo = 0 )");
    // An id of zero or below leaves the attendant unfiltered.
    if (IdUsuarioAtendente > 0)
        filtro += QStringLiteral(" AND lco.IdUsuarioAtendente = ") + QString::number(IdUsuarioAtendente);
    // The consumption time passes through dbo.FnDateTrunc before the comparison, and BETWEEN
    // includes both bounds.
    if (DataInicial.isValid() && DataFinal.isValid())
        filtro += QStringLiteral(" AND dbo.FnDateTrunc( lco.DataHoraConsumo ) BETWEEN ")
            + DataLiteral(DataInicial) + QStringLiteral(" AND ") + DataLiteral(DataFinal);
    // Blank or spaces-only text adds no clause. Single quotes are doubled, so bar's is written as
    // LIKE '%bar''s%'.
    const QString conta = TextoConta.trimmed();
    if (!conta.isEmpty())
        filtro += QStringLiteral(" AND lco.ContaDescricao LIKE '%")
            + QString(conta).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("%'");
    DefinirFiltro(filtro);
}

void TDmLancamentoConsumo::FiltrarCaixaMovimentacao(int IdCaixaMovimentacao)
{
    // Unlike FiltrarLancamentos, these filters pass the value as a parameter, not inside the
    // statement text.
    DefinirFiltro(QStringLiteral("WHERE  lco.IdCaixaMovimentacao = :IdCaixaMovimentacao"));
    DefinirParametroDts(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger, IdCaixaMovimentacao);
}

void TDmLancamentoConsumo::FiltrarLancamentoConsumo(int IdLancamentoConsumo)
{
    DefinirFiltro(QStringLiteral("WHERE  lco.IdLancamentoConsumo = :IdLancamentoConsumo"));
    DefinirParametroDts(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger, IdLancamentoConsumo);
}

int TDmLancamentoConsumo::InserirLancamentoConsumo(int IdCantina, int IdUsuarioAtendente, int IdConta,
    int NumeroCartaoUtilizado, int IdCaixaMovimentacao, const Money& ValorDesconto)
{
    TADOStoredProc& sp = *SpLancamentoConsumoInserir;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdCantina"))->SetValue(IdCantina);
    p.ParamByName(QStringLiteral("@IdUsuarioAtendente"))->SetValue(IdUsuarioAtendente);
    p.ParamByName(QStringLiteral("@IdConta"))->SetValue(IdConta);
    p.ParamByName(QStringLiteral("@NumeroCartaoUtilizado"))->SetValue(NumeroCartaoUtilizado);
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(IdCaixaMovimentacao);
    p.ParamByName(QStringLiteral("@ValorDesconto"))->SetValue(ValorDesconto.ParaVariant());
    // The output parameter is seeded with 0 and read back after the call; if the procedure leaves
    // it null, toInt gives 0.
    p.ParamByName(QStringLiteral("@IdLancamentoConsumo"))->SetValue(0);
    Conexao()->ExecutarProcedimento(sp);
    return p.ParamByName(QStringLiteral("@IdLancamentoConsumo"))->Value().toInt();
}

void TDmLancamentoConsumo::RegistrarImpressoraMatricial(TImpressoraComprovante impressora)
{
    // Replaces any earlier registration; assigning an empty function makes later prints of that
    // kind throw.
    ImpressoraMatricial() = std::move(impressora);
}

void TDmLancamentoConsumo::RegistrarImpressoraRelatorio(TImpressoraComprovante impressora)
{
    ImpressoraRelatorio() = std::move(impressora);
}

void TDmLancamentoConsumo::ImprimirComprovante()
{
    const int id = dts->FieldByName(QStringLiteral("IdLancamentoConsumo"))->AsInteger();
    // A missing key reads as 1, so the dot-matrix printer is the default; any nonzero value
    // selects it.
    const bool matricial
        = LerInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 1) != 0;
    const TImpressoraComprovante& impressora = matricial ? ImpressoraMatricial() : ImpressoraRelatorio();
    // An empty callback means nothing was registered, so an error naming the missing printer is
    // raised instead of calling it.
    if (!impressora)
        throw EKelvora(matricial
                ? QStringLiteral("A impressora matricial de comprovantes não está disponível.")
                : QStringLiteral("O relatório de comprovante de consumo não está disponível."));
    impressora(id);
}
