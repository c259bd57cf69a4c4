/*
 * Defines the data module for cash movements, read from vwCaixaMovimentacao in date-and-time order
 * and linked to an opening through a master source. New movements and reversals go only through
 * two stored procedures, the new id coming back in an output parameter. Supervisor authorisation
 * and receipt printing are not done here: they call two process-wide functions that start-up code
 * installs through the Registrar methods. Until those functions are installed, AutorizarEstorno
 * and ImprimirComprovante throw EKelvora.
 */
#include "cash/TDmCaixaMovimentacao.h"

#include "data/Funcionalidades.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "util/Excecoes.h"

namespace {

// A function-local static, shared by every instance of the module and by the static methods. It
// stays empty until RegistrarAutorizador runs.
TDmCaixaMovimentacao::TAutorizador& Autorizador()
{
    static TDmCaixaMovimentacao::TAutorizador autorizador;
    return autorizador;
}

// Shared in the same way; it stays empty until RegistrarImpressoraComprovante runs.
TDmCaixaMovimentacao::TImpressoraComprovante& Impressora()
{
    static TDmCaixaMovimentacao::TImpressoraComprovante impressora;
    return impressora;
}

} // namespace

const QString TDmCaixaMovimentacao::MensagemAutorizacaoEstorno = QStringLiteral(
    "- Para efetuar o estorno do caixa é necessário que o usuário que irá efetuar o estorno tenha "
    "permissão de supervidor de caixa. Entretanto é necessário a entrada da uma justificativa e validação "
    "para esta operação.");

TDmCaixaMovimentacao::TDmCaixaMovimentacao(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixaMovimentacao"));
    dts->SetCommandText(QStringLiteral("SELECT\t*\r\n\r\nFROM\tvwCaixaMovimentacao "
                                       "cm\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY cm.DataHoraMovimentacao"));
    TField* id = dts->AddField(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger);
    id->SetDisplayLabel(QStringLiteral("Nº da movimentação"));
    id->SetReadOnly(true);
    dts->AddField(QStringLiteral("IdCaixaAbertura"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("DataHoraMovimentacao"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data e hora"));
    dts->AddField(QStringLiteral("IdCaixaMovimentacaoEstornada"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdUsuarioEstorno"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdUsuarioAutorizacaoEstorno"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("SitEstorno"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("Observacao"), TFieldType::ftString, 255)
        ->SetDisplayLabel(QStringLiteral("Observação"));

    SpCaixaMovimentacaoGravar = new TADOStoredProc(this, conexao);
    SpCaixaMovimentacaoGravar->SetProcedureName(QStringLiteral("SpCaixaMovimentacaoGravar"));
    SpCaixaMovimentacaoEstornar = new TADOStoredProc(this, conexao);
    SpCaixaMovimentacaoEstornar->SetProcedureName(QStringLiteral("SpCaixaMovimentacaoEstornar"));
    DataModuleCreate();
    // IdCaixaMovimentacao is the only key field, and it is read-only in the list, since movements
    // are created only by the procedure.
    DefinirCamposChave({ QStringLiteral("IdCaixaMovimentacao") });
}

int TDmCaixaMovimentacao::GravarMovimentacao(int IdCaixaAbertura, const QString& Observacao)
{
    TADOStoredProc& sp = *SpCaixaMovimentacaoGravar;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    // The new movement's id is returned, not anything read from the list, so the list does not
    // show it until it is refreshed.
    p.ParamByName(QStringLiteral("@IdCaixaAbertura"))->SetValue(IdCaixaAbertura);
    // Never NULL: an observation not given is an empty text.
    p.ParamByName(QStringLiteral("@Observacao"))
        ->SetValue(Observacao.isNull() ? QStringLiteral("") : Observacao);
    // @IdCaixaMovimentacao goes in as 0 and is read back once the procedure has run. If the
    // procedure returns no value, toInt gives 0.
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(0);
    Conexao()->ExecutarProcedimento(sp);
    return p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->Value().toInt();
}

void TDmCaixaMovimentacao::VincularAbertura(TDataSource* Mestre)
{
    // The :IdCaixaAbertura parameter is left for the master source, so the list follows the
    // opening current there.
    DefinirFiltro(QStringLiteral("WHERE   cm.IdCaixaAbertura = :IdCaixaAbertura"));
    dts->SetMasterSource(Mestre);
}

// The user reversing and the user authorising are separate parameters; when a supervisor reverses,
// the window passes the same id for both.
void TDmCaixaMovimentacao::EstornarMovimentacao(
    int IdCaixaMovimentacao, int IdUsuarioEstorno, int IdUsuarioAutorizacaoEstorno)
{
    TADOStoredProc& sp = *SpCaixaMovimentacaoEstornar;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(IdCaixaMovimentacao);
    p.ParamByName(QStringLiteral("@IdUsuarioEstorno"))->SetValue(IdUsuarioEstorno);
    p.ParamByName(QStringLiteral("@IdUsuarioAutorizacaoEstorno"))->SetValue(IdUsuarioAutorizacaoEstorno);
    Conexao()->ExecutarProcedimento(sp);
}

bool TDmCaixaMovimentacao::AutorizarEstorno(int& IdUsuarioAutorizacao, QString& Justificativa)
{
    // An empty std::function means no dialog was installed; this throws instead of calling it.
    if (!Autorizador())
        throw EKelvora(QStringLiteral("A autorização de supervisor não está disponível."));
    // Locals take the dialog's answers, so when the dialog refuses, the caller's variables stay as
    // they were and only the false result comes back.
    int usuario = 0;
    QString texto;
    if (!Autorizador()(Funcionalidade::CaixaSupervisor, MensagemAutorizacaoEstorno, texto, usuario))
        return false;
    IdUsuarioAutorizacao = usuario;
    Justificativa = texto;
    return true;
}

void TDmCaixaMovimentacao::ImprimirComprovante(int IdCaixaMovimentacao, bool Compacto)
{
    // With no printer installed this throws, and nothing is printed.
    if (!Impressora())
        throw EKelvora(QStringLiteral("O comprovante de movimentação de caixa não está disponível."));
    Impressora()(IdCaixaMovimentacao, Compacto);
}

void TDmCaixaMovimentacao::RegistrarAutorizador(TAutorizador autorizador)
{
    // Replaces any function installed before. Passing an empty function makes later
    // AutorizarEstorno calls throw.
    Autorizador() = std::move(autorizador);
}

void TDmCaixaMovimentacao::RegistrarImpressoraComprovante(TImpressoraComprovante impressora)
{
    Impressora() = std::move(impressora);
}
