/*
 * Sets up the adjustment-type data module. The edit list and the quick-search list run the same
 * statement, sorted by description, and get the same fields, with the description required. Edits
 * go through the three statements, and the quick search narrows the list by a description pattern.
 */
#include "registers/TDmTipoAjusteEstoque.h"

namespace {

void DefinirCampos(TDataSet& ds)
{
    ds.AddField(QStringLiteral("IdTipoAjusteEstoque"), TFieldType::ftInteger)->SetVisible(false);
    TField* descricao = ds.AddField(QStringLiteral("Descricao"), TFieldType::ftString, 40);
    descricao->SetRequired(true);
    descricao->SetDisplayLabel(QStringLiteral("Descrição"));
}

} // namespace

TDmTipoAjusteEstoque::TDmTipoAjusteEstoque(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao)
{
    setObjectName(QStringLiteral("DmTipoAjusteEstoque"));
    // One statement serves both lists, so the search shows rows in the same order as the register.
    const QString sql
        = QStringLiteral("SELECT tae.IdTipoAjusteEstoque, tae.Descricao FROM TbTipoAjusteEstoque "
                         "tae --FILTRO-- ORDER BY tae.Descricao");
    dts->SetCommandText(sql);
    DefinirCampos(*dts);
    // Only the description is sent; NextId in the statement gives the key.
    cmdInsert->SetCommandText(
        QStringLiteral("INSERT INTO TbTipoAjusteEstoque ( IdTipoAjusteEstoque, Descricao ) SELECT "
                       "NextId(IdTipoAjusteEstoque, TbTipoAjusteEstoque), :Descricao"));
    cmdUpdate->SetCommandText(QStringLiteral(
        "UPDATE TbTipoAjusteEstoque SET IdTipoAjusteEstoque = :IdTipoAjusteEstoque, Descricao = :Descricao "
        "WHERE IdTipoAjusteEstoque = :OLD_IdTipoAjusteEstoque"));
    cmdDelete->SetCommandText(
        QStringLiteral("DELETE FROM TbTipoAjusteEstoque WHERE IdTipoAjusteEstoque = :IdTipoAjusteEstoque"));
    dtsPesquisa->SetCommandText(sql);
    DefinirCampos(*dtsPesquisa);
    DataModuleCreate();
}

void TDmTipoAjusteEstoque::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("IdTipoAjusteEstoque")),
        dtsPesquisa->FieldByName(QStringLiteral("Descricao")), QStringLiteral("tipo de ajuste"),
        QStringLiteral("Pesquisar no cadastro de tipo de ajuste"), true);
}

void TDmTipoAjusteEstoque::FiltrarPesquisa(const QString& Texto)
{
    // The unqualified Descricao resolves to tae.Descricao, since tae is the only table in the
    // statement.
    DefinirFiltroPesquisa(QStringLiteral("WHERE Descricao LIKE ") + PadraoLike(Texto));
}
