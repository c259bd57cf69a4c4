/*
 * Shows a product's stock in each canteen from TbProdutoEstoque, joined with the product and
 * canteen names and ordered by canteen and then by quantity. Only the minimum stock can be edited
 * and saved. The update is the one write command set here, and it is keyed by the product and
 * canteen the row had before editing.
 */
#include "registers/TDmProdutoEstoque.h"
#include "data/CamposDecimais.h"

TDmProdutoEstoque::TDmProdutoEstoque(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmProdutoEstoque"));
    // The inner joins leave out any stock row whose product or canteen is missing.
    dts->SetCommandText(QStringLiteral(
        "SELECT pe.IdProduto, pe.IdCantina, pe.QtdeEstoqueMinimo, pe.QtdeEstoque, p.NomeProduto, "
        "p.DescricaoUnidade, c.NomeCantina FROM TbProdutoEstoque pe INNER JOIN TbProduto p ON "
        "p.IdProduto = pe.IdProduto INNER JOIN TbCantina c ON c.IdCantina = pe.IdCantina --FILTRO-- "
        "ORDER BY c.NomeCantina, pe.QtdeEstoque"));
    dts->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger)->SetVisible(false);
    dts->AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger)->SetVisible(false);
    // In the order of the stock grid.
    const auto texto = [this](const char* nome, const char* rotulo) {
        TField* campo = dts->AddField(QString::fromLatin1(nome), TFieldType::ftString, 50);
        campo->SetDisplayLabel(QString::fromUtf8(rotulo));
        campo->SetReadOnly(true);
        return campo;
    };
    texto("NomeCantina", "Cantina");
    texto("DescricaoUnidade", "Unidade de medida");
    CampoQuantidade(*dts, QStringLiteral("QtdeEstoqueMinimo"), QStringLiteral("Estoque mínimo"));
    // Stock documents and sales move the quantity; nothing typed here may.
    CampoQuantidade(*dts, QStringLiteral("QtdeEstoque"), QStringLiteral("Quantidade no estoque"))
        ->SetReadOnly(true);
    texto("NomeProduto", "Nome do produto");
    cmdUpdate->SetCommandText(
        QStringLiteral("UPDATE TbProdutoEstoque SET QtdeEstoqueMinimo = :QtdeEstoqueMinimo "
                       "WHERE IdProduto = :OLD_IdProduto AND IdCantina = :OLD_IdCantina"));
    DataModuleCreate();
}

void TDmProdutoEstoque::FiltrarPorProduto(int IdProduto)
{
    DefinirFiltro(QStringLiteral("WHERE pe.IdProduto = :IdProduto"));
    // The id is passed as a parameter typed like the IdProduto field rather than pasted into the
    // SQL.
    DefinirParametroDts(
        QStringLiteral("IdProduto"), dts->FieldByName(QStringLiteral("IdProduto"))->DataType(), IdProduto);
}

void TDmProdutoEstoque::FiltrarPorProdutoCantina(int IdProduto, int IdCantina)
{
    // Both ids must match, and each is passed as a parameter typed like its own field.
    DefinirFiltro(QStringLiteral("WHERE pe.IdProduto = :IdProduto AND pe.IdCantina = :IdCantina"));
    DefinirParametroDts(
        QStringLiteral("IdProduto"), dts->FieldByName(QStringLiteral("IdProduto"))->DataType(), IdProduto);
    DefinirParametroDts(
        QStringLiteral("IdCantina"), dts->FieldByName(QStringLiteral("IdCantina"))->DataType(), IdCantina);
}
