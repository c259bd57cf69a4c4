/*
 * Owns the in-memory lists and the two database statements behind the academic import. The layout
 * list is filled once by the constructor from a fixed table plus the grouping titles. The two
 * client lists are emptied by LimparListas and filled row by row by AdicionarCliente.
 * AdicionarCliente writes fields by position, so its value order must match the field order
 * DefinirCamposCliente sets up. LoginsCadastrados reads the register's logins with one query.
 */
#include "importing/TDmImportacaoAcademica.h"

#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TDataSet.h"

namespace {

// Adds the nineteen text fields of a client list in a fixed order: thirteen from the table, then
// the CEP under the given name, then the five grouping fields. The two lists differ only in the
// case of that name ("CEP" and "Cep").
void DefinirCamposCliente(TDataSet& ds, const QString& NomeCep)
{
    struct TCampo
    {
        const char* Nome;
        int Tamanho;
    };
    const TCampo campos[] = { { "Login", 15 }, { "Nome", 100 }, { "NumeroCartaoPermanente", 8 },
        { "DataNascimento", 10 }, { "Sexo", 1 }, { "Email", 50 }, { "Fone", 50 }, { "Celular", 20 },
        { "Logradouro", 50 }, { "Complemento", 30 }, { "Bairro", 40 }, { "Cidade", 40 }, { "UF", 2 } };
    for (const TCampo& c : campos)
        ds.AddField(QString::fromLatin1(c.Nome), TFieldType::ftString, c.Tamanho);
    TField* nome = ds.FieldByName(QStringLiteral("Nome"));
    nome->SetDisplayLabel(QStringLiteral("Nome do usuário"));
    nome->SetDisplayWidth(36); // the grids show the login and the name side by side
    // Added after the table and before the groups, which keeps the CEP at index 13, where
    // AdicionarCliente writes Cliente.Cep.
    ds.AddField(NomeCep, TFieldType::ftString, 9);
    for (int i = 1; i <= 5; ++i)
        ds.AddField(QStringLiteral("CampoAgrupamento%1").arg(i), TFieldType::ftString, 100);
}

} // namespace

TDmImportacaoAcademica::TDmImportacaoAcademica(
    QObject* parent, T_DmModeloConexao* conexao, const QStringList& TitulosAgrupamento)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmImportacaoAcademica"));
    MemDadosImportacao = new TDataSet(this);
    MemDadosImportacao->setObjectName(QStringLiteral("MemDadosImportacao"));
    MemDadosImportacao->AddField(QStringLiteral("Campo"), TFieldType::ftString, 50)->SetDisplayWidth(24);
    MemDadosImportacao->AddField(QStringLiteral("Tamanho"), TFieldType::ftInteger)
        ->SetDisplayLabel(QStringLiteral("Nº de posições"));
    TField* observacoes
        = MemDadosImportacao->AddField(QStringLiteral("Observacoes"), TFieldType::ftString, 150);
    observacoes->SetDisplayLabel(QStringLiteral("Observações"));
    observacoes->SetDisplayWidth(20);

    MemClientesExistentes = new TDataSet(this);
    MemClientesExistentes->setObjectName(QStringLiteral("MemClientesExistentes"));
    DefinirCamposCliente(*MemClientesExistentes, QStringLiteral("CEP"));
    MemClientesInexistentes = new TDataSet(this);
    MemClientesInexistentes->setObjectName(QStringLiteral("MemClientesInexistentes"));
    DefinirCamposCliente(*MemClientesInexistentes, QStringLiteral("Cep"));

    // No WHERE clause: every row of TbCliente loses its five grouping values when this runs.
    CmdLimparDadosAcademicos = new TADOCommand(this, conexao);
    CmdLimparDadosAcademicos->SetCommandText(
        QStringLiteral("UPDATE TbCliente SET CampoAgrupamento1 = NULL, CampoAgrupamento2 = NULL, "
                       "CampoAgrupamento3 = NULL, CampoAgrupamento4 = NULL, CampoAgrupamento5 = NULL"));
    dtsLogins = new TADODataSet(this, conexao);
    // Rows without a login are left out, so the set built from it gets no empty string from a
    // null.
    dtsLogins->SetCommandText(QStringLiteral("SELECT Login FROM vwCliente WHERE Login IS NOT NULL"));

    // Called last, once MemDadosImportacao has its fields, since it creates and fills that list.
    PreencherLeiaute(TitulosAgrupamento);
}

void TDmImportacaoAcademica::PreencherLeiaute(const QStringList& TitulosAgrupamento)
{
    struct TLinha
    {
        const char* Campo;
        int Tamanho;
        const char* Observacoes;
    };
    // These widths are the ones TArquivoImportacaoAcademica cuts the line with (Login 15, Nome
    // 100, ... CEP 9), so the list users see describes the real layout.
    const TLinha linhas[] = { { "Login", 15, "" }, { "Nome", 100, "" },
        { "NumeroCartaoPermanente", 8, "Apenas números" }, { "DataNascimento", 10, "DD/MM/YYYY" },
        { "Sexo", 1, "" }, { "Email", 50, "" }, { "Telefone", 20, "" }, { "Celular", 20, "" },
        { "Logradouro", 50, "" }, { "Complemento", 30, "" }, { "Bairro", 40, "" }, { "Cidade", 40, "" },
        { "UF", 2, "" }, { "CEP", 9, "" } };
    MemDadosImportacao->CreateDataSet();
    const auto adicionar = [this](const QString& campo, int tamanho, const QString& observacoes) {
        MemDadosImportacao->Append();
        MemDadosImportacao->FieldByName(QStringLiteral("Campo"))->SetAsString(campo);
        MemDadosImportacao->FieldByName(QStringLiteral("Tamanho"))->SetAsInteger(tamanho);
        MemDadosImportacao->FieldByName(QStringLiteral("Observacoes"))->SetAsString(observacoes);
        MemDadosImportacao->Post();
    };
    for (const TLinha& l : linhas)
        adicionar(QString::fromLatin1(l.Campo), l.Tamanho, QString::fromUtf8(l.Observacoes));
    // Each non-empty title adds a 100-wide row in title order. With titles "A", "", "B" the layout
    // ends with two grouping rows.
    for (const QString& titulo : TitulosAgrupamento)
        if (!titulo.isEmpty())
            adicionar(titulo, 100, QString());
    // Back on the first row, so a grid bound to the list starts at the top.
    MemDadosImportacao->First();
}

void TDmImportacaoAcademica::LimparListas()
{
    // An active list is emptied and keeps its fields; one not yet active is created. Either way
    // both lists end open and empty.
    for (TDataSet* lista : { MemClientesExistentes, MemClientesInexistentes }) {
        if (lista->Active())
            lista->EmptyDataSet();
        else
            lista->CreateDataSet();
    }
}

void TDmImportacaoAcademica::AdicionarCliente(const TCliente& Cliente, bool Novo)
{
    // Novo true picks the list of clients not in the register; false picks the existing ones.
    TDataSet* lista = Novo ? MemClientesInexistentes : MemClientesExistentes;
    if (!lista->Active())
        lista->CreateDataSet();
    lista->Append();
    const auto definir = [lista](int indice, const QString& valor) {
        lista->Fields(indice)->SetAsString(valor);
    };
    // In the lists' field order.
    const QString* valores[] = { &Cliente.Login, &Cliente.Nome, &Cliente.NumeroCartaoPermanente,
        &Cliente.DataNascimento, &Cliente.Sexo, &Cliente.Email, &Cliente.Fone, &Cliente.Celular,
        &Cliente.Logradouro, &Cliente.Complemento, &Cliente.Bairro, &Cliente.Cidade, &Cliente.UF,
        &Cliente.Cep, &Cliente.CampoAgrupamento[0], &Cliente.CampoAgrupamento[1],
        &Cliente.CampoAgrupamento[2], &Cliente.CampoAgrupamento[3], &Cliente.CampoAgrupamento[4] };
    // Nineteen values, one per field index 0 to 18. Changing the field order in
    // DefinirCamposCliente without this array puts values in the wrong columns.
    for (int i = 0; i < 19; ++i)
        definir(i, *valores[i]);
    lista->Post();
}

QSet<QString> TDmImportacaoAcademica::LoginsCadastrados()
{
    QSet<QString> logins;
    // Closing before opening re-runs the query, so logins added since the last call are included.
    dtsLogins->Close();
    dtsLogins->Open();
    // Login is the only column the query selects.
    const int campo = 0;
    logins.reserve(dtsLogins->RecordCount());
    for (int linha = 0; linha < dtsLogins->RecordCount(); ++linha)
        logins.insert(dtsLogins->ValorNaLinha(linha, campo).toString());
    // Closed again once copied, so the query's rows are not held between calls.
    dtsLogins->Close();
    return logins;
}
