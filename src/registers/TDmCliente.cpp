/*
 * Data module for clients. The main dataset reads vwCliente joined to the linked rotating card and
 * to the account balance. Posting and deleting run stored procedures from the BeforePost and
 * BeforeDelete handlers, and after a post the dataset reloads just that client. A calculated field
 * tells whether a password is stored without showing it. The search dataset finds clients by name
 * or login, or by permanent card, and loading goes by id or key; separate calls link a rotating
 * card to a client or unlink it.
 */
#include "registers/TDmCliente.h"

#include "data/CamposDecimais.h"
#include "data/TADOStoredProc.h"
#include "data/TDmConexao.h"
#include "util/Funcoes.h"

namespace {

// Ends with ", " because the main SELECT appends the card and balance columns after it.
const QString Campos = QStringLiteral(
    "vc.IdCliente, vc.ChaveCliente, vc.IdClienteTipo, vc.NomeCliente, vc.Login, vc.Senha, vc.Sexo, "
    "vc.DataNascimento, vc.RG, vc.Email, vc.Fone, vc.Celular, vc.Logradouro, vc.Complemento, vc.Bairro, "
    "vc.Cidade, vc.UF, vc.Cep, vc.ValorMaximoConsumoDiario, vc.NumeroCartaoPermanente, "
    "vc.PercentualDescontoAutomatico, vc.Observacoes, vc.CampoAgrupamento1, vc.CampoAgrupamento2, "
    "vc.CampoAgrupamento3, vc.CampoAgrupamento4, vc.CampoAgrupamento5, vc.NomeClienteTipo, "
    "vc.ClienteTipo_StPermiteSaldoNegativo, vc.ClienteTipo_ValorMaximoConsumoDiario, ");

// Fields of the main dataset, in the order of the SELECT; the card number, balance and client-type
// flag and limit are read-only.
void DefinirCampos(TDataSet& ds)
{
    ds.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger)->SetVisible(false);
    TField* chave = ds.AddField(QStringLiteral("ChaveCliente"), TFieldType::ftString, 20);
    chave->SetDisplayLabel(QStringLiteral("Chave do cliente"));
    chave->SetReadOnly(true);
    TField* tipo = ds.AddField(QStringLiteral("IdClienteTipo"), TFieldType::ftInteger);
    tipo->SetDisplayLabel(QStringLiteral("Tipo de cliente"));
    tipo->SetRequired(true);
    TField* nome = ds.AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 50);
    nome->SetDisplayLabel(QStringLiteral("Nome do cliente"));
    nome->SetRequired(true);
    struct Texto
    {
        const char* nome;
        int tamanho;
        const char* rotulo;
    };
    const Texto textos[] = {
        { "Login", 15, "Login" },
        // The stored form is a salted hash, never shown.
        { "Senha", 200, "Senha" },
        { "Sexo", 1, "Sexo" },
    };
    for (const auto& t : textos)
        ds.AddField(QString::fromLatin1(t.nome), TFieldType::ftString, t.tamanho)
            ->SetDisplayLabel(QString::fromUtf8(t.rotulo));
    ds.FieldByName(QStringLiteral("Senha"))->SetVisible(false);
    ds.AddField(QStringLiteral("DataNascimento"), TFieldType::ftDateTime)
        ->SetDisplayLabel(QStringLiteral("Data de nascimento"));
    const Texto endereco[] = {
        { "RG", 20, "RG" },
        { "Email", 40, "E-mail" },
        { "Fone", 20, "Fone" },
        { "Celular", 20, "Celular" },
        { "Logradouro", 50, "Logradouro" },
        { "Complemento", 30, "Complemento" },
        { "Bairro", 40, "Bairro" },
        { "Cidade", 40, "Cidade" },
        { "UF", 2, "UF" },
        { "Cep", 9, "CEP" },
    };
    for (const auto& t : endereco)
        ds.AddField(QString::fromLatin1(t.nome), TFieldType::ftString, t.tamanho)
            ->SetDisplayLabel(QString::fromUtf8(t.rotulo));
    CampoDinheiro(ds, QStringLiteral("ValorMaximoConsumoDiario"),
        QStringLiteral("Vlr máx. consumo diário (individual)"));
    ds.AddField(QStringLiteral("NumeroCartaoPermanente"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Número do cartão permanente"));
    CampoDinheiro(ds, QStringLiteral("PercentualDescontoAutomatico"),
        QStringLiteral("Percentual de desconto automático"));
    ds.AddField(QStringLiteral("Observacoes"), TFieldType::ftMemo)
        ->SetDisplayLabel(QStringLiteral("Observações"));
    // CampoAgrupamento1 to CampoAgrupamento5, 100 characters each, with no label.
    for (int i = 1; i <= 5; ++i)
        ds.AddField(QStringLiteral("CampoAgrupamento%1").arg(i), TFieldType::ftString, 100);
    ds.AddField(QStringLiteral("NomeClienteTipo"), TFieldType::ftString, 30)
        ->SetDisplayLabel(QStringLiteral("Tipo de cliente"));
    ds.AddField(QStringLiteral("ClienteTipo_StPermiteSaldoNegativo"), TFieldType::ftBoolean)
        ->SetReadOnly(true);
    CampoDinheiro(ds, QStringLiteral("ClienteTipo_ValorMaximoConsumoDiario"))->SetReadOnly(true);
    TField* cartao = ds.AddField(QStringLiteral("NumeroCartaoRotativo"), TFieldType::ftInteger);
    cartao->SetDisplayLabel(QStringLiteral("Numero do cartão rotativo"));
    cartao->SetReadOnly(true);
    TField* saldo = CampoDinheiro(ds, QStringLiteral("SaldoAtual"), QStringLiteral("Saldo atual"));
    saldo->SetReadOnly(true);
    // Calculated; it holds a status text, not the password.
    ds.AddField(QStringLiteral("_Senha"), TFieldType::ftString, 20, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Senha"));
}

} // namespace

TDmCliente::TDmCliente(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmCliente"));
    // The LEFT JOINs keep clients that have no card or account: the card number is then null, and
    // ISNULL turns the balance into 0.
    dts->SetCommandText(QStringLiteral("SELECT ") + Campos
        + QStringLiteral(
            "cp.NumeroCartaoRotativo, SaldoAtual = ISNULL(c.SaldoAtual,0) "
            "FROM vwCliente vc LEFT JOIN TbCartaoRotativo cp ON cp.IdClienteVinculado = vc.IdCliente "
            "LEFT JOIN TbConta c ON c.IdCliente = vc.IdCliente --FILTRO-- ORDER BY vc.NomeCliente"));
    DefinirCampos(*dts);
    // A null Senha gives "(Não cadastrada)"; any stored value gives "(Cadastrada)".
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_Senha"))
            ->SetAsString(ds.FieldByName(QStringLiteral("Senha"))->IsNull()
                    ? QStringLiteral("(Não cadastrada)")
                    : QStringLiteral("(Cadastrada)"));
    });

    // All four statements share the module's connection.
    spAtualizar = new TADOStoredProc(this, conexao);
    spAtualizar->SetProcedureName(QStringLiteral("spClienteNaoIntegradoAtualizar"));
    spApagar = new TADOStoredProc(this, conexao);
    spApagar->SetProcedureName(QStringLiteral("spClienteApagar"));
    spAssociarCartaoRotativo = new TADOStoredProc(this, conexao);
    spAssociarCartaoRotativo->SetProcedureName(QStringLiteral("SpClienteAssociarCartaoRotativo"));
    // Clears the link only when the card is linked to that very client.
    cmdDesassociarCartaoRotativo = new TADOCommand(this, conexao);
    cmdDesassociarCartaoRotativo->SetCommandText(
        QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = NULL WHERE NumeroCartaoRotativo = "
                       ":NumeroCartaoRotativo AND IdClienteVinculado = :IdCliente"));
    // After the template's own handlers (the required-field check runs first).
    dts->BeforePost.Conectar([this](TDataSet&) { ExecutarProcedimentoLinha(*spAtualizar); });
    // Deletion runs spApagar through ExecutarProcedimentoLinha before the row leaves the dataset.
    dts->BeforeDelete.Conectar([this](TDataSet&) { ExecutarProcedimentoLinha(*spApagar); });
    dts->AfterPost.Conectar([this](TDataSet&) { dtsAfterPost(); });

    dtsPesquisa->SetCommandText(
        QStringLiteral("SELECT IdCliente, ChaveCliente, NomeCliente, NumeroCartaoPermanente "
                       "FROM vwCliente --FILTRO-- ORDER BY NomeCliente"));
    dtsPesquisa->AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("ChaveCliente"), TFieldType::ftString, 20)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Nome do cliente"));
    dtsPesquisa->AddField(QStringLiteral("NumeroCartaoPermanente"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Nº cartão permanente"));
    DataModuleCreate();
}

void TDmCliente::dtsAfterPost()
{
    // Show the row as the server stored it: its key, the type's name, the balance.
    const int id = dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger();
    // The id is read first, since FiltrarPorId replaces the filter and Open then reloads the
    // dataset with only this client.
    FiltrarPorId(id);
    dts->Open();
}

void TDmCliente::FiltrarPorId(int IdCliente)
{
    // The number goes straight into the text; for 15 the filter is "WHERE vc.IdCliente = 15".
    DefinirFiltro(QStringLiteral("WHERE vc.IdCliente = ") + QString::number(IdCliente));
}

void TDmCliente::FiltrarPorIdOuChave(int IdCliente, const QString& ChaveCliente)
{
    // For id 7 and key "A1" a row matches on either the id or the key, with the key quoted by
    // QuotedStr.
    DefinirFiltro(QStringLiteral("WHERE ( vc.IdCliente = ") + QString::number(IdCliente)
        + QStringLiteral(" OR vc.ChaveCliente = ") + QuotedStr(ChaveCliente) + QStringLiteral(" ) "));
}

QString TDmCliente::PadraoNomeOuLogin(const QString& Texto)
{
    // Spaces become % and the text is wrapped in % before quoting, so, for text that
    // CuringaParaSQL leaves as is, "ana sil" gives %ana%sil%, which matches the words in order
    // with anything between them.
    QString padrao = CuringaParaSQL(Texto);
    padrao.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QuotedStr(QLatin1Char('%') + padrao + QLatin1Char('%'));
}

void TDmCliente::PesquisarPorNomeOuLogin(const QString& Texto)
{
    const QString padrao = PadraoNomeOuLogin(Texto);
    // The same pattern is tried on the name and on the login.
    DefinirFiltroPesquisa(QStringLiteral("WHERE ( NomeCliente LIKE ") + padrao
        + QStringLiteral(" ) OR ( Login LIKE ") + padrao + QStringLiteral(" )"));
}

void TDmCliente::PesquisarPorCartaoPermanente(int Numero)
{
    DefinirFiltroPesquisa(QStringLiteral("WHERE   NumeroCartaoPermanente = ") + QString::number(Numero));
}

void TDmCliente::FiltrarPorLogin(const QString& Login)
{
    // Exact login match, bound as a parameter.
    DefinirFiltro(QStringLiteral("WHERE vc.Login = :Login"));
    DefinirParametroDts(
        QStringLiteral("Login"), dts->FieldByName(QStringLiteral("Login"))->DataType(), Login);
}

void TDmCliente::FiltrarPorMatricula(const QString& Matricula)
{
    // Both the stored login and the given text pass through FnExtrairNumero before they are
    // compared. The parameter keeps the name Login and takes the Login field's type.
    DefinirFiltro(QStringLiteral("WHERE dbo.FnExtrairNumero(Login) = dbo.FnExtrairNumero(:Login)"));
    DefinirParametroDts(
        QStringLiteral("Login"), dts->FieldByName(QStringLiteral("Login"))->DataType(), Matricula);
}

void TDmCliente::AssociarCartaoRotativo(int IdCliente, int NumeroCartaoRotativo)
{
    // Called before the parameters are looked up by name.
    spAssociarCartaoRotativo->Refresh();
    TParameters& p = spAssociarCartaoRotativo->Parameters();
    p.ParamByName(QStringLiteral("@IdCliente"))->SetValue(IdCliente);
    p.ParamByName(QStringLiteral("@NumeroCartaoRotativo"))->SetValue(NumeroCartaoRotativo);
    T_DmModeloConexao* conexao = Conexao();
    // A transaction is opened, committed or rolled back here only if none was open; inside a
    // caller's transaction, the caller decides.
    const bool iniciou = !conexao->EmTransacao();
    if (iniciou)
        conexao->IniciarTransacao();
    try {
        conexao->ExecutarProcedimento(*spAssociarCartaoRotativo);
        if (iniciou)
            conexao->ConfirmarTransacao();
    } catch (...) {
        if (iniciou)
            conexao->DesfazerTransacao();
        // The error goes on to the caller after any rollback.
        throw;
    }
}

void TDmCliente::DesassociarCartaoRotativo(int IdCliente, int NumeroCartaoRotativo)
{
    // These parameter names carry no @, unlike the stored procedure's.
    TParameters& p = cmdDesassociarCartaoRotativo->Parameters();
    p.ParamByName(QStringLiteral("NumeroCartaoRotativo"))->SetValue(NumeroCartaoRotativo);
    p.ParamByName(QStringLiteral("IdCliente"))->SetValue(IdCliente);
    // Runs without a transaction of its own; if the card is not linked to this client, no row
    // changes.
    Conexao()->ExecutarComando(*cmdDesassociarCartaoRotativo);
}

void TDmCliente::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdCliente")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeCliente")), QStringLiteral("cliente"),
        QStringLiteral("Pesquisar no cadastro de cliente"), false);
}

void TDmCliente::FiltrarPesquisa(const QString& Texto)
{
    PesquisarPorNomeOuLogin(Texto);
}

void TDmCliente::CarregarRegistroPesquisado()
{
    // Loads by id or by key, so the row is found when either one still matches.
    FiltrarPorIdOuChave(dtsPesquisa->FieldByName(QStringLiteral("IdCliente"))->AsInteger(),
        dtsPesquisa->FieldByName(QStringLiteral("ChaveCliente"))->AsString());
}

void TDmCliente::PrepararPesquisaMultipla()
{
    // Sets the search to permanent card number -1, so only rows carrying that number are listed.
    PesquisarPorCartaoPermanente(-1);
}
