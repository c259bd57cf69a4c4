/*
 * Holds the item rows of stock documents. One SELECT joins each item to its product and, through a
 * LEFT JOIN, to its adjustment type, while INSERT, UPDATE and DELETE write only
 * TbProdutoMovimentacaoItem. VincularMovimentacao makes the list follow a header source, and
 * FiltrarMovimentacao pins it to one document. Both fill the IdProdutoMovimentacao parameter,
 * which OnNewRecord copies into each new item.
 */
#include "stock/TDmProdutoMovimentacaoItem.h"

#include "data/TDataSource.h"

TDmProdutoMovimentacaoItem::TDmProdutoMovimentacaoItem(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmProdutoMovimentacaoItem"));
    // Rows are ordered by document, then by product name, so a list holding several documents
    // keeps each one's items together.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tpmi.IdProdutoMovimentacaoItem,\r\n\tpmi.IdProdutoMovimentacao,\r\n\tpmi.IdProduto,\r\n"
        "\tpmi.Quantidade,\r\n\tpmi.Entrada_Devolucao_ValorUnitario,\r\n\tpmi.Ajuste_IdTipoAjusteEstoque,\r\n"
        "\r\n\tp.CodigoProduto,\r\n\tp.NomeProduto,\r\n\tp.DescricaoUnidade,\r\n\tAjuste_Descricao = "
        "tae.Descricao\r\n\t\r\nFROM\tTbProdutoMovimentacaoItem pmi\r\nINNER\tJOIN TbProduto p ON "
        "p.IdProduto = pmi.IdProduto\r\nLEFT\tJOIN TbTipoAjusteEstoque tae ON tae.IdTipoAjusteEstoque = "
        "pmi.Ajuste_IdTipoAjusteEstoque\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY pmi.IdProdutoMovimentacao, "
        "p.NomeProduto\r\n"));
    // Both keys stay hidden. The item key is made by NextId on insert, and the document key comes
    // from OnNewRecord.
    for (const char* chave : { "IdProdutoMovimentacaoItem", "IdProdutoMovimentacao" })
        dts->AddField(QString::fromLatin1(chave), TFieldType::ftInteger)->SetVisible(false);
    // Required, so an item cannot be saved without a product. The joined code and name are what
    // the user reads.
    TField* produto = dts->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger);
    produto->SetDisplayLabel(QStringLiteral("Produto"));
    produto->SetRequired(true);
    produto->SetVisible(false);
    TField* quantidade = dts->AddField(QStringLiteral("Quantidade"), TFieldType::ftBCD, 18);
    quantidade->SetDecimais(4);
    quantidade->SetDisplayFormat(QStringLiteral(",0.000"));
    quantidade->SetDisplayLabel(QStringLiteral("Quantidade"));
    quantidade->SetRequired(true);
    // Not required: adjustments leave the unit value empty and use Ajuste_IdTipoAjusteEstoque
    // instead.
    TField* valor = dts->AddField(QStringLiteral("Entrada_Devolucao_ValorUnitario"), TFieldType::ftBCD, 12);
    valor->SetDecimais(2);
    valor->SetDisplayFormat(QStringLiteral(",0.00"));
    valor->SetDisplayLabel(QStringLiteral("Valor unitário"));
    TField* ajuste = dts->AddField(QStringLiteral("Ajuste_IdTipoAjusteEstoque"), TFieldType::ftInteger);
    ajuste->SetDisplayLabel(QStringLiteral("Tipo de ajuste"));
    ajuste->SetVisible(false);
    // Adds a joined text column with its size, its width and a label read as UTF-8, so accents
    // such as the one in Código survive. None of these four columns is written by the commands
    // below.
    const auto texto = [this](const char* nome, int tamanho, const char* rotulo, int largura) {
        TField* campo = dts->AddField(QString::fromLatin1(nome), TFieldType::ftString, tamanho);
        campo->SetDisplayLabel(QString::fromUtf8(rotulo));
        campo->SetDisplayWidth(largura);
    };
    texto("CodigoProduto", 15, "Código", 10);
    texto("NomeProduto", 50, "Produto", 35);
    texto("DescricaoUnidade", 50, "Unidade", 15);
    texto("Ajuste_Descricao", 40, "Tipo de ajuste", 25);
    TField* total
        = dts->AddField(QStringLiteral("_TotalGeral"), TFieldType::ftBCD, 18, TFieldKind::fkCalculated);
    total->SetDecimais(4);
    total->SetDisplayFormat(QStringLiteral(",0.00"));
    total->SetDisplayLabel(QStringLiteral("Total geral"));
    // Unit value times quantity for each row: 2.5 units at 3.10 give 7.75.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_TotalGeral"))
            ->SetAsMoney(ds.FieldByName(QStringLiteral("Entrada_Devolucao_ValorUnitario"))
                             ->AsMoney()
                             .Multiplicado(ds.FieldByName(QStringLiteral("Quantidade"))->AsMoney()));
    });
    // A new item belongs to the document the list is filtered or bound to.
    dts->OnNewRecord.Conectar(
        [this](TDataSet& ds) { CopiarParametrosFiltro(ds, { QStringLiteral("IdProdutoMovimentacao") }); });

    // NextId makes the new key inside the statement, so the row's own IdProdutoMovimentacaoItem is
    // never sent.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT \tINTO TbProdutoMovimentacaoItem\r\n\t( IdProdutoMovimentacaoItem, IdProdutoMovimentacao, "
        "IdProduto, Quantidade, Entrada_Devolucao_ValorUnitario, Ajuste_IdTipoAjusteEstoque )\r\nSELECT\r\n\t"
        "NextId(IdProdutoMovimentacaoItem, TbProdutoMovimentacaoItem), \r\n\t:IdProdutoMovimentacao, "
        "\r\n\t:IdProduto, \r\n\t:Quantidade, \r\n\t:Entrada_Devolucao_ValorUnitario, "
        "\r\n\t:Ajuste_IdTipoAjusteEstoque"));
    // The row is found by OLD_IdProdutoMovimentacaoItem, its key before the edit, while the key
    // column takes the edited value.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE\tTbProdutoMovimentacaoItem\r\nSET\tIdProdutoMovimentacaoItem = :IdProdutoMovimentacaoItem,"
        "\r\n\tIdProdutoMovimentacao = :IdProdutoMovimentacao,\r\n\tIdProduto = :IdProduto,\r\n\tQuantidade "
        "= "
        ":Quantidade,\r\n\tEntrada_Devolucao_ValorUnitario = :Entrada_Devolucao_ValorUnitario,\r\n\t"
        "Ajuste_IdTipoAjusteEstoque = :Ajuste_IdTipoAjusteEstoque\r\nWHERE\tIdProdutoMovimentacaoItem = "
        ":OLD_IdProdutoMovimentacaoItem"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE \tFROM TbProdutoMovimentacaoItem\r\nWHERE\t"
                                             "IdProdutoMovimentacaoItem = :IdProdutoMovimentacaoItem"));
    DataModuleCreate();
}

void TDmProdutoMovimentacaoItem::VincularMovimentacao(TDataSource* Fonte)
{
    DefinirFiltro(QStringLiteral("WHERE pmi.IdProdutoMovimentacao = :IdProdutoMovimentacao"));
    // The parameter gets the document key's type but no value. The master source is set only after
    // the filter and the parameter exist.
    DefinirParametroDts(QStringLiteral("IdProdutoMovimentacao"),
        dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->DataType(), QVariant());
    dts->SetMasterSource(Fonte);
}

void TDmProdutoMovimentacaoItem::FiltrarMovimentacao(int IdProdutoMovimentacao)
{
    // This neither opens the list nor drops a master source set by VincularMovimentacao; the
    // caller opens the list afterwards.
    DefinirFiltro(QStringLiteral("WHERE   pmi.IdProdutoMovimentacao = :IdProdutoMovimentacao"));
    DefinirParametroDts(QStringLiteral("IdProdutoMovimentacao"),
        dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->DataType(), IdProdutoMovimentacao);
}
