#pragma once

#include "data/IAutoRefreshOnPost.h"
#include "data/T_DmModeloDataset.h"

#include <QDate>

class TADOStoredProc;

/// Stock documents (TbProdutoMovimentacao, read through VwProdutoMovimentacao): entries,
/// transfers, adjustments and returns. They are saved as ordinary rows and move stock only
/// when the database concludes them (AtualizarEstoque).
class TDmProdutoMovimentacao : public T_DmModeloDataset, public IAutoRefreshOnPost
{
    Q_OBJECT

public:
    explicit TDmProdutoMovimentacao(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOStoredProc* SpProdutoMovimentacaoEstoqueAtualizar;

    /// One document; a header appended to the list it opens stays in it after its insert.
    void FiltrarMovimentacao(int IdProdutoMovimentacao);
    /// The documents of a canteen, kind, month and year; 0 (or an empty kind) leaves that part out.
    void FiltrarMovimentacoes(int IdCantina, const QString& TipoMovimentacao, int Mes, int Ano);
    /// The registered returns ("DEV") of a canteen, of one user (0: all) and, when the
    /// initial date is set, of a period of days (no final date: the initial day).
    void FiltrarDevolucoes(int IdCantina, int IdUsuario, const QDate& DataInicial, const QDate& DataFinal);
    /// The database moves the stock of every item and marks the document concluded.
    void AtualizarEstoque(int IdProdutoMovimentacao);

    void ConfigurarAutoRefreshOnPost() override;

protected:
    void AntesDeGravar(TDataSet& DataSet) override;
};
