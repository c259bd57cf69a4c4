#pragma once

#include "util/Money.h"

#include <QString>
#include <memory>

class T_DmModeloConexao;
class TDataSet;
class TDmLancamentoConsumo;
class TDmLancamentoConsumoItem;
class TDmLancamentoCredito;
class TImpressoraMatricial;

/// The two receipts of the system on the line printer: the cash receipt of a cash movement
/// and the consumption receipt of a consumption. One object prints one receipt; the output
/// is closed when the receipt ends (a queue gets it as one job) or when the object goes.
class TCaixaImpressaoMatricial
{
public:
    /// Preview and Colunas as TImpressoraMatricial takes them. Without a connection the
    /// process's one is used.
    explicit TCaixaImpressaoMatricial(
        bool Preview = false, int Colunas = 0, T_DmModeloConexao* conexao = nullptr);
    ~TCaixaImpressaoMatricial();
    TCaixaImpressaoMatricial(const TCaixaImpressaoMatricial&) = delete;
    TCaixaImpressaoMatricial& operator=(const TCaixaImpressaoMatricial&) = delete;

    TImpressoraMatricial& Impressora() const { return *m_impressora; }

    /// The cash receipt of the movement. LancamentosCaixa holds the movement's cash postings
    /// of every payment type, in posting order (the cash posting module's list filtered to
    /// the movement), with the fields CdTipoRecebimento, NomeTipoRecebimento,
    /// _NomeCaixaTipoLancamento, Valor, CHQ_CodigoBanco, CHQ_NumeroCheque,
    /// CHQ_DataParaDeposito and CHQ_NomeTitular; it is read from its first row and left
    /// after the last.
    /// Preview: returns the receipt's text; otherwise feeds the paper and returns nothing.
    /// A cheque value wider than its column raises EStringMuitoGrande; the lines before it
    /// are printed.
    QString ImprimirComprovanteCaixa(int IdCaixaMovimentacao, TDataSet& LancamentosCaixa);
    /// The same, reading the movement's cash postings itself.
    QString ImprimirComprovanteCaixa(int IdCaixaMovimentacao);
    /// The consumption receipt under Titulo, with the logged-in canteen's name.
    QString ImprimirComprovanteConsumo(int IdLancamentoConsumo, const QString& Titulo);

private:
    /// The item lines of a consumption (two per item) and the sum of their totals.
    Money ImprimirItens(int IdLancamentoConsumo, int LarguraQuantidade, const QString& Vezes);
    void ImprimirTotais(const Money& Soma, const Money& Desconto);
    void ImprimirObservacao(const QString& Observacao);
    QString Terminar();

    std::unique_ptr<TDmLancamentoCredito> m_credito;
    std::unique_ptr<TDmLancamentoConsumo> m_consumo;
    std::unique_ptr<TDmLancamentoConsumoItem> m_item;
    std::unique_ptr<TImpressoraMatricial> m_impressora;
    T_DmModeloConexao* m_conexao;
};
