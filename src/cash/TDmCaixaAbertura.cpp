/*
 * Data module for cash openings. Its main list joins each opening to the user who made it, and a
 * second list reads the balances per payment type from VwCaixaSaldo. Three stored procedures open,
 * close and adjust a cash. The "--FILTRO--" line in each query is a SQL comment until a filter is
 * set. Opening and closing reread an already open list afterwards, and the balance list follows a
 * master once VincularCaixa is called.
 */
#include "cash/TDmCaixaAbertura.h"

#include "data/CamposDecimais.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

TDmCaixaAbertura::TDmCaixaAbertura(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixaAbertura"));
    dts->SetCommandText(QStringLiteral(
        "SELECT\tca.IdCaixaAbertura,\r\n\tca.IdCaixa,\r\n\tca.DataHoraAbertura,\r\n\tca.IdUsuarioAbertura,"
        "\r\n"
        "\tca.DataHoraFechamento,\r\n\r\n\tu.NomeUsuario\r\n\r\nFROM\tTbCaixaAbertura ca\r\n"
        "INNER\tJOIN TbUsuario u ON u.IdUsuario = ca.IdUsuarioAbertura\r\n\r\n--FILTRO--\r\n\r\n"
        "ORDER\tBY ca.DataHoraAbertura, u.NomeUsuario"));
    dts->AddField(QStringLiteral("IdCaixaAbertura"), TFieldType::ftInteger)->SetReadOnly(true);
    dts->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("DataHoraAbertura"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data e hora de abertura"));
    dts->AddField(QStringLiteral("IdUsuarioAbertura"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("DataHoraFechamento"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data e hora de fechamento"));
    dts->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40)
        ->SetDisplayLabel(QStringLiteral("Usuário da abertura"));

    dtsAberturaSaldo = new TADODataSet(this, conexao);
    dtsAberturaSaldo->setObjectName(QStringLiteral("dtsAberturaSaldo"));
    dtsAberturaSaldo->SetCommandText(QStringLiteral(
        "SELECT\t*\r\n\r\nFROM\tVwCaixaSaldo\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY NomeTipoRecebimento"));
    TDataSet& s = *dtsAberturaSaldo;
    s.AddField(QStringLiteral("IdCaixaAbertura"), TFieldType::ftInteger);
    s.AddField(QStringLiteral("CdTipoRecebimento"), TFieldType::ftString, 3);
    s.AddField(QStringLiteral("NomeTipoRecebimento"), TFieldType::ftString, 20)
        ->SetDisplayLabel(QStringLiteral("Tipo de recebimento"));
    CampoDinheiro(s, QStringLiteral("SaldoInicial"), QStringLiteral("Saldo inicial"), 12);
    CampoDinheiro(s, QStringLiteral("TotalMovimentado"), QStringLiteral("Saldo da movimentação"), 32);
    CampoDinheiro(s, QStringLiteral("SaldoAtual"), QStringLiteral("Saldo atual"), 32);

    SpCaixaEfetuarAbertura = new TADOStoredProc(this, conexao);
    SpCaixaEfetuarAbertura->SetProcedureName(QStringLiteral("SpCaixaEfetuarAbertura"));
    SpCaixaEfetuarFechamento = new TADOStoredProc(this, conexao);
    SpCaixaEfetuarFechamento->SetProcedureName(QStringLiteral("SpCaixaEfetuarFechamento"));
    spAjustarSaldo = new TADOStoredProc(this, conexao);
    spAjustarSaldo->SetProcedureName(QStringLiteral("spAjustarSaldo"));
    DataModuleCreate();
    DefinirCamposChave({ QStringLiteral("IdCaixaAbertura") });
}

void TDmCaixaAbertura::VincularCaixa(TDataSource* Mestre)
{
    // The balance list is filtered by :IdCaixaAbertura and tied to Mestre, so it follows the
    // master's current opening.
    DefinirFiltroDataset(dtsAberturaSaldo, QStringLiteral("WHERE\tIdCaixaAbertura = :IdCaixaAbertura"));
    dtsAberturaSaldo->SetMasterSource(Mestre);
}

Money TDmCaixaAbertura::SomarSaldo(const QString& Campo)
{
    TDataSet& s = *dtsAberturaSaldo;
    // Bookmarks do not survive the re-read: the row is found again by its payment type.
    const QVariant atual = s.Active() && !s.IsEmpty()
        ? s.FieldByName(QStringLiteral("CdTipoRecebimento"))->Value()
        : QVariant();
    // Volta's destructor finds the row again on every way out, even when the reread or the sum
    // throws. Being declared before desligados, it runs after desligados has been destroyed.
    struct Volta
    {
        TDataSet& ds;
        QVariant tipo;
        ~Volta()
        {
            if (!tipo.isNull() && ds.Active())
                ds.Locate(QStringLiteral("CdTipoRecebimento"), tipo);
        }
    } volta { s, atual };
    TControlesDesligados desligados(s);
    // Closing and reopening reread the view, so the sum reflects balances changed since the last
    // read.
    s.Close();
    s.Open();
    Money soma;
    TField* campo = s.FieldByName(Campo);
    // For example, rows of 100,00, 50,00 and 0,00 sum to 150,00, and an empty list sums to zero.
    for (s.First(); !s.Eof(); s.Next())
        soma += campo->AsMoney();
    return soma;
}

Money TDmCaixaAbertura::SomarSaldoInicial()
{
    return SomarSaldo(QStringLiteral("SaldoInicial"));
}

Money TDmCaixaAbertura::SomarSaldoAtual()
{
    return SomarSaldo(QStringLiteral("SaldoAtual"));
}

void TDmCaixaAbertura::FiltrarAberturas(
    int IdCaixa, const QDate& DataAberturaInicial, const QDate& DataAberturaFinal)
{
    // Both ends are compared as whole days after FnDateTrunc, so a range from one date to the same
    // date takes every opening of that day.
    DefinirFiltro(QStringLiteral("WHERE  ca.IdCaixa = :IdCaixa AND dbo.FnDateTrunc( ca.DataHoraAbertura ) "
                                 "BETWEEN :DataAberturaInicial AND :DataAberturaFinal"));
    DefinirParametroDts(QStringLiteral("IdCaixa"), TFieldType::ftInteger, IdCaixa);
    // The date parameters take the field's own data type, so they match however DataHoraAbertura
    // is declared.
    const TFieldType tipo = dts->FieldByName(QStringLiteral("DataHoraAbertura"))->DataType();
    DefinirParametroDts(QStringLiteral("DataAberturaInicial"), tipo, DataAberturaInicial.startOfDay());
    DefinirParametroDts(QStringLiteral("DataAberturaFinal"), tipo, DataAberturaFinal.startOfDay());
}

void TDmCaixaAbertura::ReabrirLista()
{
    // Only a list that is already open is refreshed; a closed one stays closed.
    if (dts->Active())
        AtualizarDataset(dts);
}

void TDmCaixaAbertura::AbrirCaixa(int IdCaixa, int IdCaixaAberturaAnterior)
{
    TADOStoredProc& sp = *SpCaixaEfetuarAbertura;
    sp.Refresh();
    sp.Parameters()
        .ParamByName(QStringLiteral("@IdCaixaAberturaAnterior"))
        ->SetValue(IdCaixaAberturaAnterior);
    sp.Parameters().ParamByName(QStringLiteral("@IdCaixa"))->SetValue(IdCaixa);
    Conexao()->ExecutarProcedimento(sp);
    ReabrirLista();
}

void TDmCaixaAbertura::FecharCaixa(int IdCaixa)
{
    TADOStoredProc& sp = *SpCaixaEfetuarFechamento;
    sp.Refresh();
    sp.Parameters().ParamByName(QStringLiteral("@IdCaixa"))->SetValue(IdCaixa);
    Conexao()->ExecutarProcedimento(sp);
    ReabrirLista();
}

int TDmCaixaAbertura::AjustarSaldo(int IdCaixaAbertura, const QString& CdTipoRecebimentoOrigem,
    const QString& CdTipoRecebimentoDestino, const QString& CdCaixaTipoLancamento, const QString& Observacao,
    const Money& ValorAjuste, const TCheque& Cheque)
{
    TADOStoredProc& sp = *spAjustarSaldo;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdCaixaAbertura"))->SetValue(IdCaixaAbertura);
    p.ParamByName(QStringLiteral("@CdCaixaTipoLancamento"))->SetValue(CdCaixaTipoLancamento);
    p.ParamByName(QStringLiteral("@CdTipoRecebimentoOrigem"))->SetValue(CdTipoRecebimentoOrigem);
    p.ParamByName(QStringLiteral("@CdTipoRecebimentoDestino"))->SetValue(CdTipoRecebimentoDestino);
    // The observation is cut to its first 255 characters.
    p.ParamByName(QStringLiteral("@Observacao"))->SetValue(Observacao.left(255));
    p.ParamByName(QStringLiteral("@ValorAjuste"))->SetValue(ValorAjuste.ParaVariant());
    // Cheque details are sent only when the destination is "CHQ" and the posting type is not
    // "RET". Otherwise every cheque parameter is a typed null, so an "RET" to "CHQ" carries no
    // cheque.
    const bool cheque
        = CdTipoRecebimentoDestino == QLatin1String("CHQ") && CdCaixaTipoLancamento != QLatin1String("RET");
    const auto texto = [cheque](const QString& v) {
        return cheque ? QVariant(v) : QVariant(QMetaType::fromType<QString>());
    };
    p.ParamByName(QStringLiteral("@CHQ_CodigoBanco"))->SetValue(texto(Cheque.CodigoBanco));
    p.ParamByName(QStringLiteral("@CHQ_NumeroCheque"))->SetValue(texto(Cheque.NumeroCheque));
    p.ParamByName(QStringLiteral("@CHQ_SerieCheque"))->SetValue(texto(Cheque.SerieCheque));
    p.ParamByName(QStringLiteral("@CHQ_DataParaDeposito"))
        ->SetValue(cheque ? QVariant(Cheque.DataParaDeposito) : QVariant(QMetaType::fromType<QDateTime>()));
    p.ParamByName(QStringLiteral("@CHQ_NomeTitular"))->SetValue(texto(Cheque.NomeTitular));
    p.ParamByName(QStringLiteral("@CHQ_TelefoneTitular"))->SetValue(texto(Cheque.TelefoneTitular));
    p.ParamByName(QStringLiteral("@CHQ_CPFCNPJTitular"))->SetValue(texto(Cheque.CPFCNPJTitular));
    // The parameter goes in as 0, and the value it holds after the procedure runs is returned as
    // the movement's id.
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(0);
    Conexao()->ExecutarProcedimento(sp);
    return p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->Value().toInt();
}
