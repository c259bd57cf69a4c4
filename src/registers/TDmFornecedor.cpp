/*
 * Maintains suppliers in TbFornecedor. An edit dataset holds the address and phone columns, and a
 * search dataset holds only ids and names. When a supplier is picked in the search dataset, it is
 * loaded into the edit dataset by its id, so the edit side holds just that supplier.
 */
#include "registers/TDmFornecedor.h"

#include "util/Funcoes.h"

TDmFornecedor::TDmFornecedor(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmFornecedor"));
    dts->SetCommandText(QStringLiteral(
        "SELECT f.IdFornecedor, f.NomeFornecedor, f.Logradouro, f.Numero, f.Complemento, f.Bairro, f.Cidade, "
        "f.Estado, f.CEP, f.Telefone, f.Fax FROM TbFornecedor f --FILTRO-- ORDER BY f.NomeFornecedor, "
        "f.Logradouro, f.Numero, f.Complemento, f.Bairro, f.Cidade, f.Estado, f.CEP"));
    dts->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger)->SetVisible(false);
    // Each entry gives the name, size and label of one text column, and the columns are added in
    // this order. The labels are read as UTF-8 because several of them carry accents.
    const struct
    {
        const char* nome;
        int tamanho;
        const char* rotulo;
    } campos[] = {
        { "NomeFornecedor", 100, "Nome do fornecedor" },
        { "Logradouro", 80, "Logradouro" },
        { "Numero", 15, "Número" },
        { "Complemento", 15, "Complemento" },
        { "Bairro", 40, "Bairro" },
        { "Cidade", 40, "Cidade" },
        { "Estado", 2, "Estado" },
        { "CEP", 9, "CEP" },
        { "Telefone", 20, "Telefone" },
        { "Fax", 20, "Fax" },
    };
    for (const auto& c : campos) {
        TField* campo = dts->AddField(QString::fromLatin1(c.nome), TFieldType::ftString, c.tamanho);
        campo->SetDisplayLabel(QString::fromUtf8(c.rotulo));
    }
    // Only the name is required, so every other text column may be left empty.
    dts->FieldByName(QStringLiteral("NomeFornecedor"))->SetRequired(true);

    // The new id comes from the server's NextId, not from the row.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbFornecedor ( IdFornecedor, NomeFornecedor, Logradouro, Numero, Complemento, Bairro, "
        "Cidade, Estado, CEP, Telefone, Fax ) SELECT NextId(IdFornecedor, TbFornecedor), :NomeFornecedor, "
        ":Logradouro, :Numero, :Complemento, :Bairro, :Cidade, :Estado, :CEP, :Telefone, :Fax"));
    // The row is matched on :OLD_IdFornecedor, so an edited id still finds the original row.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbFornecedor SET IdFornecedor = :IdFornecedor, NomeFornecedor = :NomeFornecedor, "
        "Logradouro = :Logradouro, Numero = :Numero, Complemento = :Complemento, Bairro = :Bairro, "
        "Cidade = :Cidade, Estado = :Estado, CEP = :CEP, Telefone = :Telefone, Fax = :Fax "
        "WHERE IdFornecedor = :OLD_IdFornecedor"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbFornecedor WHERE IdFornecedor = :IdFornecedor"));

    dtsPesquisa->SetCommandText(QStringLiteral(
        "SELECT f.IdFornecedor, f.NomeFornecedor FROM TbFornecedor f --FILTRO-- ORDER BY f.NomeFornecedor"));
    dtsPesquisa->AddField(QStringLiteral("IdFornecedor"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeFornecedor"), TFieldType::ftString, 100)
        ->SetDisplayLabel(QStringLiteral("Nome do fornecedor"));
    DataModuleCreate();
}

void TDmFornecedor::FiltrarPorId(int IdFornecedor)
{
    // The id goes into the SQL as a number; for example, 15 gives "WHERE f.IdFornecedor = 15".
    DefinirFiltro(QStringLiteral("WHERE f.IdFornecedor = ") + QString::number(IdFornecedor));
}

void TDmFornecedor::PesquisarPorNome(const QString& Texto)
{
    // The text is wrapped in % on both sides, so "Silva" becomes LIKE '%Silva%' and matches that
    // text anywhere in the name.
    DefinirFiltroPesquisa(QStringLiteral("WHERE f.NomeFornecedor LIKE ")
        + ::QuotedStr(QLatin1Char('%') + Texto + QLatin1Char('%')));
}

void TDmFornecedor::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeFornecedor")), QStringLiteral("fornecedor"),
        QStringLiteral("Pesquisar no cadastro de fornecedor"), false);
}

void TDmFornecedor::FiltrarPesquisa(const QString& Texto)
{
    // Quick-search text is matched against the supplier name only.
    PesquisarPorNome(Texto);
}

void TDmFornecedor::CarregarRegistroPesquisado()
{
    // Takes the id of the current search row, so the edit dataset is reloaded with just that
    // supplier.
    FiltrarPorId(dtsPesquisa->FieldByName(QStringLiteral("IdFornecedor"))->AsInteger());
}
