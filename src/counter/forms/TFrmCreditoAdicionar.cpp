/*
 * Completes an add-credit operation. It opens the receipt window for the entered value, and a
 * cancel there stops without writing anything. On acceptance it writes a cash movement, a positive
 * credit entry and one receipt per payment row in one transaction, then prints the receipt and
 * clears the window for the next client.
 */
#include "counter/forms/TFrmCreditoAdicionar.h"

#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmListaRecebimento.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TTransacao.h"
#include "ui/ExecucaoModal.h"

TFrmCreditoAdicionar::TFrmCreditoAdicionar(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmCreditoAdicionarDevolverModelo(parent, conexao, QStringLiteral("FrmCreditoAdicionar"),
        QStringLiteral("Adicionar crédito"), QStringLiteral("Valor"))
{
}

void TFrmCreditoAdicionar::Finalizar()
{
    TFrmListaRecebimento recebimento(this, &Conexao());
    recebimento.DefinirValorReceber(false, Valor());
    // Cancelling returns without any database change. The base class's scope guard then puts the
    // focus back in the value box.
    if (ExecutarModal(recebimento) != QDialog::Accepted)
        return;

    // Declared outside the block so that the id outlives the transaction and can be used for
    // printing.
    int idMovimentacao = 0;
    {
        TTransacao transacao(Conexao());
        idMovimentacao = DmCaixaMovimentacao->GravarMovimentacao(IdCaixaAbertura());
        DmLancamentoCredito->InserirLancamentoCredito(IdConta(), 0, idMovimentacao, 0, Valor());
        TDataSet& linhas = *recebimento.DmCaixaLancamento->dts;
        const auto texto = [&linhas](const char* campo) {
            return linhas.FieldByName(QString::fromLatin1(campo))->AsString();
        };
        // Walks the receipt window's rows from the first one and writes one receipt per row, all
        // tied to the same movement.
        for (linhas.First(); !linhas.Eof(); linhas.Next())
            recebimento.DmCaixaLancamento->GravarTipoRecebimento(idMovimentacao,
                texto("CdTipoRecebimento").trimmed(), QStringLiteral("REC"),
                linhas.FieldByName(QStringLiteral("Valor"))->AsMoney(), texto("CHQ_CodigoBanco"),
                texto("CHQ_NumeroCheque"), texto("CHQ_SerieCheque"),
                linhas.FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsDateTime(),
                texto("CHQ_NomeTitular"), texto("CHQ_TelefoneTitular"), texto("CHQ_CPFCNPJTitular"));
        transacao.Confirmar();
    }
    // Printing happens only after the transaction's block has closed, so a printer failure cannot
    // undo the commit.
    ImprimirComprovante(idMovimentacao);
    Reiniciar();
}
