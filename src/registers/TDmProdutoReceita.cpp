/*
 * Sets up the recipe data module. The edit list joins each ingredient row to its product to get
 * the name and unit, and FiltrarPorProdutoPreparado narrows it to one prepared product. The quick
 * search lists active products, and choosing one loads that product's recipe as the prepared one.
 * A row is keyed by prepared product and ingredient together, so update and delete match on both
 * columns.
 */
#include "registers/TDmProdutoReceita.h"

TDmProdutoReceita::TDmProdutoReceita(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmProdutoReceita"));
    dts->SetCommandText(QStringLiteral(
        "SELECT pr.IdProdutoPreparado, pr.IdProduto, pr.QtdeUtilizada, pr.Comentario, p.NomeProduto, "
        "p.DescricaoUnidade FROM TbProdutoReceita pr INNER JOIN TbProduto p ON p.IdProduto = pr.IdProduto "
        "--FILTRO-- ORDER BY p.NomeProduto"));
    // Both key columns are required and hidden; the grid shows NomeProduto instead of the
    // ingredient's id.
    TField* preparado = dts->AddField(QStringLiteral("IdProdutoPreparado"), TFieldType::ftInteger);
    preparado->SetRequired(true);
    preparado->SetVisible(false);
    TField* ingrediente = dts->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger);
    ingrediente->SetDisplayLabel(QStringLiteral("Produto"));
    ingrediente->SetRequired(true);
    ingrediente->SetVisible(false);
    // The rest in the order of the recipe grid.
    dts->AddField(QStringLiteral("NomeProduto"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Produto"));
    // Four decimal places are kept; the display format shows three.
    TField* quantidade = dts->AddField(QStringLiteral("QtdeUtilizada"), TFieldType::ftBCD, 18);
    quantidade->SetDecimais(4);
    quantidade->SetDisplayFormat(QStringLiteral(",0.000"));
    quantidade->SetDisplayLabel(QStringLiteral("Quantidade"));
    quantidade->SetRequired(true);
    dts->AddField(QStringLiteral("DescricaoUnidade"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Unidade de medida"));
    dts->AddField(QStringLiteral("Comentario"), TFieldType::ftString, 500)
        ->SetDisplayLabel(QStringLiteral("Comentário"));
    // The filter's parameter is named after the ingredient column; the new row belongs to
    // the prepared product it holds.
    dts->OnNewRecord.Conectar([this](TDataSet& ds) {
        // Without the filter the parameter is missing and IdProdutoPreparado stays empty, even
        // though it is required.
        if (const TParameter* p = dts->Parameters().FindParam(QStringLiteral("IdProduto")))
            ds.FieldByName(QStringLiteral("IdProdutoPreparado"))->SetValue(p->Value());
    });
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbPRodutoReceita ( IdProdutoPreparado, IdProduto, QtdeUtilizada, Comentario ) "
        "VALUES ( :IdProdutoPreparado, :IdProduto, :QtdeUtilizada, :Comentario )"));
    // Both old key values locate the row, so the prepared product and the ingredient of an
    // existing line can each be changed.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbPRodutoReceita SET IdProdutoPreparado = :IdProdutoPreparado, IdProduto = :IdProduto, "
        "QtdeUtilizada = :QtdeUtilizada, Comentario = :Comentario WHERE IdProdutoPreparado = "
        ":OLD_IdProdutoPreparado AND IdProduto = :OLD_IdProduto"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbPRodutoReceita WHERE IdProdutoPreparado = "
                                             ":IdProdutoPreparado AND IdProduto = :IdProduto"));

    // The search lists products, not recipes: any product that passes the filter may be chosen as
    // the prepared one.
    dtsPesquisa->SetCommandText(QStringLiteral("SELECT p.IdProduto, p.NomeProduto, p.DescricaoUnidade "
                                               "FROM TbProduto p --FILTRO-- ORDER BY p.NomeProduto"));
    dtsPesquisa->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger)->SetVisible(false);
    dtsPesquisa->AddField(QStringLiteral("NomeProduto"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Ingrediente"));
    dtsPesquisa->AddField(QStringLiteral("DescricaoUnidade"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Unidade de medida"));
    DataModuleCreate();
}

void TDmProdutoReceita::FiltrarPorProdutoPreparado(int IdProduto)
{
    // The parameter has the ingredient column's name but is compared with IdProdutoPreparado; the
    // new-row handler reads it back under that name.
    DefinirFiltro(QStringLiteral("WHERE pr.IdProdutoPreparado = :IdProduto"));
    // Typed like IdProdutoPreparado, so the parameter matches the column it filters.
    DefinirParametroDts(QStringLiteral("IdProduto"),
        dts->FieldByName(QStringLiteral("IdProdutoPreparado"))->DataType(), IdProduto);
}

void TDmProdutoReceita::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdProduto")),
        dtsPesquisa->FieldByName(QStringLiteral("NomeProduto")), QStringLiteral("receita"),
        QStringLiteral("Pesquisar no cadastro de receitas"), false);
}

void TDmProdutoReceita::FiltrarPesquisa(const QString& Texto)
{
    // Only products with StAtivo = 1 appear in the search.
    DefinirFiltroPesquisa(QStringLiteral("WHERE p.NomeProduto LIKE ") + PadraoLike(Texto)
        + QStringLiteral(" AND p.StAtivo = 1"));
}

void TDmProdutoReceita::CarregarRegistroPesquisado()
{
    // The product picked in the search becomes the prepared product whose recipe is loaded.
    FiltrarPorProdutoPreparado(dtsPesquisa->FieldByName(QStringLiteral("IdProduto"))->AsInteger());
}
