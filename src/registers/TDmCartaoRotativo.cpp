/*
 * Data module for rotating cards. The main and the search dataset both read vwCartaoRotativo,
 * while writes store only the card number and the linked client in TbCartaoRotativo; the balance,
 * friendly name and client-kind flags come from the view and are read-only. The quick search takes
 * a typed card number, and CarregarRegistroPesquisado then loads that card into the main dataset
 * by number.
 */
#include "registers/TDmCartaoRotativo.h"

#include "util/Excecoes.h"

namespace {

void DefinirCampoNumero(TDataSet& ds)
{
    ds.AddField(QStringLiteral("NumeroCartaoRotativo"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Nº do cartão rotativo"));
}

// Adds the balance as a read-only BCD field of size 12 with 2 decimals, displayed with digit
// grouping and two decimal places.
TField* CampoSaldo(TDataSet& ds)
{
    TField* saldo = ds.AddField(QStringLiteral("SaldoAtual"), TFieldType::ftBCD, 12);
    saldo->SetDecimais(2);
    saldo->SetDisplayFormat(QStringLiteral(",0.00"));
    saldo->SetDisplayLabel(QStringLiteral("Saldo atual"));
    saldo->SetReadOnly(true);
    return saldo;
}

} // namespace

TDmCartaoRotativo::TDmCartaoRotativo(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCartaoRotativo"));
    dts->SetCommandText(
        QStringLiteral("SELECT * FROM vwCartaoRotativo cr --FILTRO-- ORDER BY cr.NumeroCartaoRotativo"));
    DefinirCampoNumero(*dts);
    dts->AddField(QStringLiteral("IdClienteVinculado"), TFieldType::ftInteger)->SetVisible(false);
    dts->AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 50)->SetVisible(false);
    dts->AddField(QStringLiteral("NomeCartaoRotativoAmigavel"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Cliente"));
    CampoSaldo(*dts);
    for (const char* flag : { "StClienteVinculado", "StClienteNaoVinculado", "StClienteVisitante" }) {
        TField* campo = dts->AddField(QString::fromLatin1(flag), TFieldType::ftBoolean);
        campo->SetReadOnly(true);
        campo->SetVisible(false);
    }
    // The number is inserted as typed; no key is generated.
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbCartaoRotativo ( NumeroCartaoRotativo, IdClienteVinculado ) VALUES ( "
                       ":NumeroCartaoRotativo, :IdClienteVinculado )"));
    // The row is found by its old number, so an edit can renumber a card.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbCartaoRotativo SET NumeroCartaoRotativo = :NumeroCartaoRotativo, IdClienteVinculado = "
        ":IdClienteVinculado WHERE NumeroCartaoRotativo = :OLD_NumeroCartaoRotativo"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = :NumeroCartaoRotativo"));

    dtsPesquisa->SetCommandText(QStringLiteral(
        "SELECT cr.NumeroCartaoRotativo, cr.NomeCartaoRotativoAmigavel, cr.IdClienteVinculado, cr.SaldoAtual "
        "FROM vwCartaoRotativo cr --FILTRO-- ORDER BY cr.NumeroCartaoRotativo"));
    DefinirCampoNumero(*dtsPesquisa);
    dtsPesquisa->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->SetDisplayWidth(22);
    dtsPesquisa->AddField(QStringLiteral("NomeCartaoRotativoAmigavel"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Cliente"));
    dtsPesquisa->AddField(QStringLiteral("IdClienteVinculado"), TFieldType::ftInteger)->SetVisible(false);
    CampoSaldo(*dtsPesquisa);
    DataModuleCreate();
}

void TDmCartaoRotativo::FiltrarCartaoZero()
{
    // Same filter as FiltrarPorNumero(0).
    DefinirFiltro(QStringLiteral("WHERE  cr.NumeroCartaoRotativo = :NumeroCartaoRotativo"));
    DefinirParametroDts(QStringLiteral("NumeroCartaoRotativo"),
        dts->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->DataType(), 0);
}

void TDmCartaoRotativo::FiltrarPorNumero(int Numero)
{
    DefinirFiltro(QStringLiteral("WHERE   cr.NumeroCartaoRotativo = :NumeroCartaoRotativo"));
    DefinirParametroDts(QStringLiteral("NumeroCartaoRotativo"),
        dts->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->DataType(), Numero);
}

void TDmCartaoRotativo::ConfigurarPesquisaRapida()
{
    TField* numero = dtsPesquisa->FieldByName(QStringLiteral("NumeroCartaoRotativo"));
    // The number is both the key returned and the text shown.
    DefinirPesquisaRapida(numero, numero, QStringLiteral("número do cartão rotativo"),
        QStringLiteral("Pesquisar no cadastro de cartões rotativos"), false);
}

void TDmCartaoRotativo::FiltrarPesquisa(const QString& Texto)
{
    // "%" is the request to list everything, and this filter keeps card 0 out of the list.
    if (Texto == QLatin1String("%")) {
        DefinirFiltroPesquisa(QStringLiteral("WHERE   cr.NumeroCartaoRotativo > 0"));
        return;
    }
    // The number goes into the statement as written, so only digits may get there.
    const QString limpo = Texto.trimmed();
    bool numero = !limpo.isEmpty();
    for (const QChar c : limpo)
        numero = numero && c >= u'0' && c <= u'9';
    // Traces: " 42 " trims to "42" and filters on 42; "", "4a" and "-5" fail the digit check;
    // "99999999999" passes it but overflows toInt, which clears numero. Each failure throws with
    // the text as typed.
    const int valor = numero ? limpo.toInt(&numero) : 0;
    if (!numero)
        throw EKelvora(QStringLiteral("\"%1\" não é um número de cartão rotativo válido. Informe apenas os "
                                      "dígitos do cartão.")
                           .arg(Texto));
    DefinirFiltroPesquisa(QStringLiteral("WHERE   cr.NumeroCartaoRotativo = ") + QString::number(valor));
}

void TDmCartaoRotativo::CarregarRegistroPesquisado()
{
    // Loads the main dataset with the card chosen in the search list.
    FiltrarPorNumero(dtsPesquisa->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger());
}

void TDmCartaoRotativo::ConfigurarAutoRefreshOnPost()
{
    // The card number is the key field, as in the update and delete statements.
    DefinirCamposChave({ QStringLiteral("NumeroCartaoRotativo") });
}
