/*
 * Defines the consumption item dataset joined to TbProduto, with a calculated product-type label
 * and line total. It also wraps the stored procedures that insert an item and move stock. At the
 * counter, rows are added in memory with AdicionarItem and totalled with the Somar helpers. A
 * registered consumption's items are loaded with FiltrarLancamentoConsumo instead. InserirItem and
 * MovimentarEstoque call the connection directly and never touch dts, so writing the in-memory
 * list is left to the caller, row by row.
 */
#include "counter/TDmLancamentoConsumoItem.h"

#include "data/TADOStoredProc.h"
#include "data/TKelvoDominio.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

TDmLancamentoConsumoItem::TDmLancamentoConsumoItem(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmLancamentoConsumoItem"));
    dts->SetCommandText(QStringLiteral(
        "SELECT\tlci.IdLancamentoConsumoItem,\r\n\tlci.IdLancamentoConsumo,\r\n\tlci.IdProduto,\r\n"
        "\tlci.Quantidade,\r\n\tlci.PrecoUnitario,\r\n\r\n\tp.CodigoProduto,\r\n\tp.NomeProduto,\r\n"
        "\tp.DescricaoUnidade,\r\n\tp.TipoProduto,\r\n\r\n\t_ValorDescontoAutomatico = Quantidade\r\n\r\n"
        "FROM\tTbLancamentoConsumoItem lci\r\nINNER\tJOIN TbProduto p ON p.IdProduto = lci.IdProduto\r\n\r\n"
        "--FILTRO--"));
    dts->AddField(QStringLiteral("IdLancamentoConsumoItem"), TFieldType::ftInteger)->SetReadOnly(true);
    dts->AddField(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger)->SetRequired(true);
    // Quantity keeps four decimals though it displays three, and sums and line totals use all
    // four.
    TField* quantidade = dts->AddField(QStringLiteral("Quantidade"), TFieldType::ftBCD, 18);
    quantidade->SetDecimais(4);
    quantidade->SetDisplayFormat(QStringLiteral(",0.000"));
    quantidade->SetRequired(true);
    TField* preco = dts->AddField(QStringLiteral("PrecoUnitario"), TFieldType::ftBCD, 12);
    preco->SetDecimais(2);
    preco->SetDisplayFormat(QStringLiteral(",0.00"));
    preco->SetDisplayLabel(QStringLiteral("Preço unitário"));
    dts->AddField(QStringLiteral("CodigoProduto"), TFieldType::ftString, 15)
        ->SetDisplayLabel(QStringLiteral("Código"));
    dts->AddField(QStringLiteral("NomeProduto"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Produto"));
    dts->AddField(QStringLiteral("DescricaoUnidade"), TFieldType::ftString, 50)
        ->SetDisplayLabel(QStringLiteral("Unidade"));
    // Holds the raw short code; _TipoProduto shows its description.
    dts->AddField(QStringLiteral("TipoProduto"), TFieldType::ftString, 3);
    TField* desconto = dts->AddField(QStringLiteral("_ValorDescontoAutomatico"), TFieldType::ftBCD, 18);
    desconto->SetDecimais(4);
    dts->AddField(QStringLiteral("_TipoProduto"), TFieldType::ftString, 30, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Tipo do produto"));
    TField* total
        = dts->AddField(QStringLiteral("_ValorTotal"), TFieldType::ftBCD, 12, TFieldKind::fkCalculated);
    total->SetDecimais(4);
    total->SetDisplayFormat(QStringLiteral(",0.00"));
    total->SetDisplayLabel(QStringLiteral("Total"));
    // Both calculated fields are refilled for every computed row. The type code is trimmed before
    // the lookup, so trailing spaces do not change the match.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_TipoProduto"))
            ->SetAsString(KelvoDominio_ProdutoTipo().Descricao(
                ds.FieldByName(QStringLiteral("TipoProduto"))->AsString().trimmed()));
        // The line total is price times quantity; for example, 2.50 × 3.000 gives 7.50.
        ds.FieldByName(QStringLiteral("_ValorTotal"))
            ->SetAsMoney(ds.FieldByName(QStringLiteral("PrecoUnitario"))
                             ->AsMoney()
                             .Multiplicado(ds.FieldByName(QStringLiteral("Quantidade"))->AsMoney()));
    });

    SpLancamentoConsumoItemInserir = new TADOStoredProc(this, conexao);
    SpLancamentoConsumoItemInserir->SetProcedureName(QStringLiteral("SpLancamentoConsumoItemInserir"));
    SpProdutoEstoqueMovimentar = new TADOStoredProc(this, conexao);
    SpProdutoEstoqueMovimentar->SetProcedureName(QStringLiteral("SpProdutoEstoqueMovimentar"));
    DataModuleCreate();
}

void TDmLancamentoConsumoItem::AdicionarItem(int IdProduto, const QString& CodigoProduto,
    const QString& NomeProduto, const QString& TipoProduto, const Money& Quantidade,
    const Money& DescontoAutomatico, const Money& PrecoUnitario)
{
    // Sets the required IdProduto and Quantidade before Post; IdLancamentoConsumo is not set on
    // in-memory rows.
    dts->Append();
    dts->FieldByName(QStringLiteral("IdProduto"))->SetAsInteger(IdProduto);
    dts->FieldByName(QStringLiteral("CodigoProduto"))->SetAsString(CodigoProduto);
    dts->FieldByName(QStringLiteral("NomeProduto"))->SetAsString(NomeProduto);
    dts->FieldByName(QStringLiteral("TipoProduto"))->SetAsString(TipoProduto);
    dts->FieldByName(QStringLiteral("Quantidade"))->SetAsMoney(Quantidade);
    dts->FieldByName(QStringLiteral("_ValorDescontoAutomatico"))->SetAsMoney(DescontoAutomatico);
    dts->FieldByName(QStringLiteral("PrecoUnitario"))->SetAsMoney(PrecoUnitario);
    dts->Post();
}

void TDmLancamentoConsumoItem::FiltrarLancamentoConsumo(int IdLancamentoConsumo)
{
    DefinirFiltro(QStringLiteral("WHERE  lci.IdLancamentoConsumo = :IdLancamentoConsumo"));
    DefinirParametroDts(QStringLiteral("IdLancamentoConsumo"), TFieldType::ftInteger, IdLancamentoConsumo);
}

Money TDmLancamentoConsumoItem::Somar(const QString& Campo, int IdProduto)
{
    // A closed dataset sums to zero rather than being walked.
    if (!dts->Active())
        return Money();
    // volta is declared after this and so is destroyed before it, which means the row is restored
    // while the controls are still off.
    TControlesDesligados desligados(*dts);
    const TBookmark marcador = dts->GetBookmark();
    Money soma;
    // The previous row comes back also when a read fails half-way.
    struct Volta
    {
        TDataSet& ds;
        TBookmark marcador;
        ~Volta()
        {
            // Only a bookmark that is still valid is followed; otherwise the cursor stays where
            // the walk ended.
            if (ds.BookmarkValid(marcador))
                ds.GotoBookmark(marcador);
        }
    } volta { *dts, marcador };
    TField* campo = dts->FieldByName(Campo);
    TField* produto = dts->FieldByName(QStringLiteral("IdProduto"));
    // Given rows of product 7 with quantity 2, product 9 with 1 and product 7 with 0.5, IdProduto
    // 7 sums 2.5 and IdProduto 0 sums 3.5.
    for (dts->First(); !dts->Eof(); dts->Next())
        if (IdProduto == 0 || produto->AsInteger() == IdProduto)
            soma += campo->AsMoney();
    return soma;
}

Money TDmLancamentoConsumoItem::SomarQuantidade()
{
    return Somar(QStringLiteral("Quantidade"));
}

// _ValorTotal is calculated, so the sum adds the price × quantity computed for each row during the
// walk.
Money TDmLancamentoConsumoItem::SomarValorTotal()
{
    return Somar(QStringLiteral("_ValorTotal"));
}

// Adds up the values that AdicionarItem stored for each row.
Money TDmLancamentoConsumoItem::SomarDescontoAutomatico()
{
    return Somar(QStringLiteral("_ValorDescontoAutomatico"));
}

Money TDmLancamentoConsumoItem::SomarQuantidadeProduto(int IdProduto)
{
    // Ids of zero or below give zero, because passing 0 to Somar would sum every row.
    return IdProduto > 0 ? Somar(QStringLiteral("Quantidade"), IdProduto) : Money();
}

int TDmLancamentoConsumoItem::InserirItem(
    int IdLancamentoConsumo, int IdProduto, const Money& Quantidade, const Money& PrecoUnitario)
{
    TADOStoredProc& sp = *SpLancamentoConsumoItemInserir;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdLancamentoConsumo"))->SetValue(IdLancamentoConsumo);
    p.ParamByName(QStringLiteral("@IdProduto"))->SetValue(IdProduto);
    p.ParamByName(QStringLiteral("@Quantidade"))->SetValue(Quantidade.ParaVariant());
    p.ParamByName(QStringLiteral("@PrecoUnitario"))->SetValue(PrecoUnitario.ParaVariant());
    // The output parameter is seeded with 0 and read back after the call; a null result reads as
    // 0.
    p.ParamByName(QStringLiteral("@IdLancamentoConsumoItem"))->SetValue(0);
    Conexao()->ExecutarProcedimento(sp);
    return p.ParamByName(QStringLiteral("@IdLancamentoConsumoItem"))->Value().toInt();
}

void TDmLancamentoConsumoItem::MovimentarEstoque(int IdCantina, int IdProduto, const Money& Quantidade)
{
    TADOStoredProc& sp = *SpProdutoEstoqueMovimentar;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdCantina"))->SetValue(IdCantina);
    p.ParamByName(QStringLiteral("@IdProduto"))->SetValue(IdProduto);
    // The quantity is sent with its sign unchanged.
    p.ParamByName(QStringLiteral("@Quantidade"))->SetValue(Quantidade.ParaVariant());
    Conexao()->ExecutarProcedimento(sp);
}
