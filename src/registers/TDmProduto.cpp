/*
 * Maintains products in TbProduto. The edit dataset joins each product with its group's name and
 * with a flag telling whether the product appears in any recipe; both of these are left out of the
 * write commands. The search dataset is matched by code or name and further narrowed by the
 * parameter list, and the chosen row is then loaded into the edit dataset by id. Both datasets
 * show the product type as a description computed from its stored code.
 */
#include "registers/TDmProduto.h"

#include "data/TKelvoDominio.h"

namespace {

// This name is shared by both datasets and by every lookup of the id field.
const QString IdProduto = QStringLiteral("IdProduto");

// Adds a text field with a UTF-8 label and returns it, so callers can go on to set it required or
// hidden.
TField* Texto(TDataSet& ds, const char* nome, int tamanho, const char* rotulo)
{
    TField* campo = ds.AddField(QString::fromLatin1(nome), TFieldType::ftString, tamanho);
    campo->SetDisplayLabel(QString::fromUtf8(rotulo));
    return campo;
}

// The dataset must have a TipoProduto field, since the calculation reads it by name on each row.
// The code is trimmed before the lookup, so trailing blanks never reach Descricao.
void TipoCalculado(TDataSet& ds)
{
    ds.AddField(QStringLiteral("_TipoProduto"), TFieldType::ftString, 25, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Tipo do produto"));
    ds.OnCalcFields.Conectar([](TDataSet& d) {
        d.FieldByName(QStringLiteral("_TipoProduto"))
            ->SetAsString(KelvoDominio_ProdutoTipo().Descricao(
                d.FieldByName(QStringLiteral("TipoProduto"))->AsString().trimmed()));
    });
}

void DefinirCampos(TDataSet& ds)
{
    TField* id = ds.AddField(IdProduto, TFieldType::ftInteger);
    id->SetDisplayLabel(QStringLiteral("Código"));
    id->SetVisible(false);
    Texto(ds, "CodigoProduto", 15, "Código");
    Texto(ds, "NomeProduto", 50, "Nome do produto")->SetRequired(true);
    TField* tipo = Texto(ds, "TipoProduto", 3, "Tipo do produto");
    tipo->SetRequired(true);
    tipo->SetVisible(false);
    TField* preco = ds.AddField(QStringLiteral("ValorPrecoVenda"), TFieldType::ftBCD, 12);
    preco->SetDecimais(2);
    preco->SetDisplayFormat(QStringLiteral(",0.00"));
    preco->SetDisplayLabel(QStringLiteral("Preço de venda"));
    Texto(ds, "DescricaoUnidade", 50, "Unidade");
    ds.AddField(QStringLiteral("DescricaoPreparoReceita"), TFieldType::ftMemo)
        ->SetDisplayLabel(QStringLiteral("Descrição do preparo da receita"));
    TField* ativo = ds.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    ativo->SetDisplayLabel(QStringLiteral("Situação"));
    ativo->SetRequired(true);
    ds.AddField(QStringLiteral("StProdutoRefeicao"), TFieldType::ftBoolean)
        ->SetDisplayLabel(QStringLiteral("Produto tipo refeição"));
    // The group id stays hidden. The user sees NomeProdutoGrupo instead, which the LEFT JOIN fills
    // and which is null for a product without a group.
    ds.AddField(QStringLiteral("IdProdutoGrupo"), TFieldType::ftInteger)->SetVisible(false);
    Texto(ds, "NomeProdutoGrupo", 40, "Grupo do produto");
    // The select computes this as a BIT from the recipe table, and it is never written back.
    TField* emReceita = ds.AddField(QStringLiteral("StProdutoEmReceita"), TFieldType::ftBoolean);
    emReceita->SetReadOnly(true);
    emReceita->SetVisible(false);
    TipoCalculado(ds);
}

} // namespace

TDmProduto::TDmProduto(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmProduto"));
    dts->SetCommandText(QStringLiteral(
        "SELECT p.IdProduto, p.CodigoProduto, p.NomeProduto, p.TipoProduto, p.ValorPrecoVenda, "
        "p.DescricaoUnidade, p.DescricaoPreparoReceita, p.StAtivo, p.StProdutoRefeicao, p.IdProdutoGrupo, "
        "pg.NomeProdutoGrupo, StProdutoEmReceita = CAST( ( CASE WHEN EXISTS( SELECT * FROM "
        "TbProdutoReceita pr WHERE pr.IdProduto = p.IdProduto ) THEN 1 ELSE 0 END ) AS BIT ) "
        "FROM TbProduto p LEFT JOIN TbProdutoGrupo pg ON pg.IdProdutoGrupo = p.IdProdutoGrupo --FILTRO--"));
    DefinirCampos(*dts);
    // A new product starts out active and not a meal.
    dts->OnNewRecord.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("StProdutoRefeicao"))->SetAsBoolean(false);
        ds.FieldByName(QStringLiteral("StAtivo"))->SetAsBoolean(true);
    });
    // Neither NomeProdutoGrupo nor StProdutoEmReceita is written, and the id comes from the
    // server's NextId.
    cmdInsert->SetCommandText(QStringLiteral(
        "INSERT INTO TbProduto ( IdProduto, CodigoProduto, NomeProduto, TipoProduto, ValorPrecoVenda, "
        "DescricaoUnidade, StAtivo, DescricaoPreparoReceita, StProdutoRefeicao, IdProdutoGrupo ) "
        "SELECT NextId(IdProduto, TbProduto), :CodigoProduto, :NomeProduto, :TipoProduto, "
        ":ValorPrecoVenda, :DescricaoUnidade, :StAtivo, :DescricaoPreparoReceita, :StProdutoRefeicao, "
        ":IdProdutoGrupo"));
    // The row is matched on :OLD_IdProduto, so a changed id still finds it.
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbProduto SET IdProduto = :IdProduto, CodigoProduto = :CodigoProduto, NomeProduto = "
        ":NomeProduto, TipoProduto = :TipoProduto, ValorPrecoVenda = :ValorPrecoVenda, DescricaoUnidade = "
        ":DescricaoUnidade, StAtivo = :StAtivo, DescricaoPreparoReceita = :DescricaoPreparoReceita, "
        "StProdutoRefeicao = :StProdutoRefeicao, IdProdutoGrupo = :IdProdutoGrupo "
        "WHERE IdProduto = :OLD_IdProduto"));
    cmdDelete->SetCommandText(QStringLiteral("DELETE FROM TbProduto WHERE IdProduto = :IdProduto"));

    dtsPesquisa->SetCommandText(
        QStringLiteral("SELECT p.IdProduto, p.CodigoProduto, p.NomeProduto, p.TipoProduto, "
                       "p.DescricaoUnidade, p.StAtivo FROM TbProduto p --FILTRO--"));
    dtsPesquisa->AddField(IdProduto, TFieldType::ftInteger)->SetVisible(false);
    Texto(*dtsPesquisa, "CodigoProduto", 15, "Código");
    Texto(*dtsPesquisa, "NomeProduto", 50, "Nome do produto");
    Texto(*dtsPesquisa, "TipoProduto", 3, "Tipo do produto")->SetVisible(false);
    TipoCalculado(*dtsPesquisa);
    Texto(*dtsPesquisa, "DescricaoUnidade", 50, "Unidade de medida");
    dtsPesquisa->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean)->SetVisible(false);
    DataModuleCreate();
}

void TDmProduto::FiltrarPorId(int IdProduto, bool SomenteAtivos, const QString& Tipos)
{
    // Clauses are appended in order. For example, (7, true, "'PRE','FIN'") gives "WHERE
    // p.IdProduto = 7 AND p.StAtivo = 1 AND p.TipoProduto IN ( 'PRE','FIN' )". An empty Tipos adds
    // no type clause.
    QString filtro = QStringLiteral("WHERE  p.IdProduto = ") + QString::number(IdProduto);
    if (SomenteAtivos)
        filtro += QStringLiteral(" AND p.StAtivo = 1");
    if (!Tipos.isEmpty())
        filtro += QStringLiteral(" AND p.TipoProduto IN ( ") + Tipos + QStringLiteral(" )");
    DefinirFiltro(filtro);
}

void TDmProduto::PesquisarPorCodigoOuNome(const QString& Texto)
{
    // The OR is wrapped in parentheses so that the AND clauses from the parameter list restrict
    // the code match and the name match alike.
    DefinirFiltroPesquisa(QStringLiteral("WHERE   ( p.CodigoProduto = ") + QuotedStr(Texto)
        + QStringLiteral(" OR p.NomeProduto LIKE ") + PadraoLike(Texto) + QStringLiteral(")")
        + GetFiltroListaParametros());
}

QString TDmProduto::GetFiltroListaParametros() const
{
    static const struct
    {
        const char* chave;
        const char* inicio;
        const char* fim;
    } clausulas[] = {
        { "FiltroTipoProduto", " AND p.TipoProduto IN ( ", " )" },
        { "FiltroSituacaoProdutoRefeicao", " AND p.StProdutoRefeicao = ", "" },
        { "FiltroSituacaoProduto", " AND p.StAtivo = ", "" },
        { "FiltroProdutoExcecao", " AND p.IdProduto <> ", "" },
    };
    const TLista& lista = ListaParametros();
    QString filtro;
    // Each key present in the list adds its clause with the value pasted in as text, in this
    // table's order regardless of the list's order. For example, FiltroSituacaoProduto = 1 and
    // FiltroProdutoExcecao = 5 give " AND p.StAtivo = 1 AND p.IdProduto <> 5". FiltroTipoProduto
    // needs an already quoted list, and an empty list yields an empty string.
    for (const auto& c : clausulas) {
        const QString chave = QString::fromLatin1(c.chave);
        if (lista.IndexOf(chave) >= 0)
            filtro += QString::fromLatin1(c.inicio) + lista.ValueOf(chave).toString()
                + QString::fromLatin1(c.fim);
    }
    return filtro;
}

void TDmProduto::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(IdProduto),
        dtsPesquisa->FieldByName(QStringLiteral("NomeProduto")), QStringLiteral("produto"),
        QStringLiteral("Pesquisar no cadastro de produtos"), false);
}

void TDmProduto::FiltrarPesquisa(const QString& Texto)
{
    PesquisarPorCodigoOuNome(Texto);
}

void TDmProduto::CarregarRegistroPesquisado()
{
    // Uses the defaults, so the loaded product is not checked against its active state or its
    // type.
    FiltrarPorId(dtsPesquisa->FieldByName(IdProduto)->AsInteger());
}
