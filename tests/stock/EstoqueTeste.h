/*
 * Builds stock documents for the stock tests. Criar seeds a supplier, two adjustment types and
 * canteen links on top of EscolaTeste::Criar. CriarDocumento posts a header and then its items
 * through the two movement data modules. Concluido, Estoques and Quantidades turn the results into
 * values that the tests compare directly. The constants name the ids the tests use; Estoques reads
 * them in canteen, then product order.
 */
#pragma once

#include "data/TDataSet.h"
#include "data/T_DmModeloConexao.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "support/EscolaTeste.h"
#include "util/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

/// Stock documents for the stock tests, written through the stock data modules as the
/// windows write them. The school of EscolaTeste plus supplier 1 "Distribuidora Sul",
/// adjustment types 1 "Perda ou quebra" and 2 "Acerto de inventário", and Ana linked to
/// both canteens.
namespace EstoqueTeste {

// Matches the id inserted for the supplier in Criar.
constexpr int Fornecedor = 1;
constexpr int Central = 1;
constexpr int Anexo = 2;
constexpr int Suco = 1;
constexpr int Lanche = 2;
constexpr int Agua = 3;

// Run once per test after the schema is in place. The fixed ids in the inserts clash if it runs
// twice on the same database.
inline void Criar(T_DmModeloConexao& conexao)
{
    EscolaTeste::Criar(conexao);
    for (const char* sql : {
             "INSERT INTO TbFornecedor (IdFornecedor, NomeFornecedor) VALUES (1, 'Distribuidora Sul')",
             "INSERT INTO TbTipoAjusteEstoque (IdTipoAjusteEstoque, Descricao) VALUES (1, 'Perda ou quebra')",
             "INSERT INTO TbTipoAjusteEstoque (IdTipoAjusteEstoque, Descricao) VALUES (2, 'Acerto de "
             "inventário')",
             "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 1)",
             "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 2)",
         })
        conexao.ExecutarSQL(QString::fromUtf8(sql));
}

// Quantities and prices are texts parsed by EscolaTeste::R. A null ValorUnitario or an
// IdTipoAjuste of 0 leaves that field unset.
struct TItem
{
    int IdProduto;
    const char* Quantidade;
    const char* ValorUnitario = nullptr;
    int IdTipoAjuste = 0;
};

/// A new open document with its items; returns its id. Needs DmControleAcesso2 (the user
/// stamped on the header).
inline int CriarDocumento(T_DmModeloConexao& conexao, const QString& Tipo, int IdCantina,
    const QList<TItem>& Itens, int IdFornecedor = 0, int IdCantinaDestino = 0)
{
    TDmProdutoMovimentacao cabecalho(nullptr, &conexao);
    cabecalho.FiltrarMovimentacao(0);
    TDataSet* c = cabecalho.dts;
    c->Open();
    c->Append();
    c->FieldByName(QStringLiteral("IdCantina"))->SetAsInteger(IdCantina);
    c->FieldByName(QStringLiteral("TipoMovimentacao"))->SetAsString(Tipo);
    // Supplier and destination canteen are set only when positive, so other document types leave
    // them empty.
    if (IdFornecedor > 0)
        c->FieldByName(QStringLiteral("Entrada_IdFornecedor"))->SetAsInteger(IdFornecedor);
    if (IdCantinaDestino > 0)
        c->FieldByName(QStringLiteral("Transf_IdCantinaDestino"))->SetAsInteger(IdCantinaDestino);
    c->Post();
    // The id is read after Post, once the new header has been stored.
    const int id = c->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger();

    TDmProdutoMovimentacaoItem itens(nullptr, &conexao);
    // The items module is filtered on the new header's id before opening, so the appended items go
    // under that document.
    itens.FiltrarMovimentacao(id);
    TDataSet* i = itens.dts;
    i->Open();
    for (const TItem& item : Itens) {
        i->Append();
        i->FieldByName(QStringLiteral("IdProduto"))->SetAsInteger(item.IdProduto);
        i->FieldByName(QStringLiteral("Quantidade"))->SetAsMoney(EscolaTeste::R(item.Quantidade));
        if (item.ValorUnitario)
            i->FieldByName(QStringLiteral("Entrada_Devolucao_ValorUnitario"))
                ->SetAsMoney(EscolaTeste::R(item.ValorUnitario));
        if (item.IdTipoAjuste > 0)
            i->FieldByName(QStringLiteral("Ajuste_IdTipoAjusteEstoque"))->SetAsInteger(item.IdTipoAjuste);
        i->Post();
    }
    return id;
}

inline bool Concluido(T_DmModeloConexao& conexao, int IdProdutoMovimentacao)
{
    // A missing document gives an invalid value whose toInt is 0, so it reads as not concluded.
    return conexao
               .ObterValor(QStringLiteral("SELECT StMovimentacaoConcluida FROM TbProdutoMovimentacao WHERE "
                                          "IdProdutoMovimentacao = %1")
                               .arg(IdProdutoMovimentacao))
               .toInt()
        != 0;
}

/// The stock of products 1 to 3 in canteen 1, then in canteen 2.
inline QList<Money> Estoques(T_DmModeloConexao& conexao)
{
    // Six values: Suco, Lanche and Agua in Central, then the same three in Anexo.
    QList<Money> l;
    for (int cantina : { Central, Anexo })
        for (int produto : { Suco, Lanche, Agua })
            l << EscolaTeste::Estoque(conexao, produto, cantina);
    return l;
}

// Builds an expected list in the same form Estoques returns, for example {"10", "0", "20", ...}.
inline QList<Money> Quantidades(std::initializer_list<const char*> textos)
{
    QList<Money> l;
    for (const char* t : textos)
        l << EscolaTeste::R(t);
    return l;
}

} // namespace EstoqueTeste
