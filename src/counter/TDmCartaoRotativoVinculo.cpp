/*
 * Links a rotating card to a client inside one transaction, and can first release the card from
 * its current client through the TDmConta it owns. The client id is checked before any transaction
 * opens. Confirmar is the last step, so an exception from either statement skips the commit.
 */
#include "counter/TDmCartaoRotativoVinculo.h"

#include "counter/TDmConta.h"
#include "data/TDmConexao.h"
#include "data/TTransacao.h"
#include "util/Excecoes.h"

const QString TDmCartaoRotativoVinculo::MensagemClienteNaoInformado
    = QStringLiteral("Informe o cliente ao qual o cartão rotativo será vinculado.");

TDmCartaoRotativoVinculo::TDmCartaoRotativoVinculo(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmCartaoRotativoVinculo"));
    DmConta = new TDmConta(this, conexao);
}

void TDmCartaoRotativoVinculo::Vincular(int NumeroCartaoRotativo, int IdCliente, bool Desvincular)
{
    if (IdCliente <= 0)
        throw EKelvora(MensagemClienteNaoInformado);
    T_DmModeloConexao& conexao = *ConexaoOuPadrao(m_conexao);
    TTransacao transacao(conexao);
    // The release runs before the UPDATE so that the card is freed from its old client within the
    // same transaction.
    if (Desvincular)
        DmConta->DesvincularCartaoRotativo(NumeroCartaoRotativo);
    // Both values are integers written in decimal: nothing typed reaches the statement.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbCartaoRotativo SET IdClienteVinculado = ")
        + QString::number(IdCliente) + QStringLiteral(" WHERE NumeroCartaoRotativo = ")
        + QString::number(NumeroCartaoRotativo));
    transacao.Confirmar();
}
