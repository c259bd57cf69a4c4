/*
 * Returns credit to a client in cash. It adds a help link next to the value box. Finalizar refuses
 * a value above the account balance or above the register's cash, asks for confirmation, and then
 * writes a cash movement, a negative credit entry and a negative "DEV" cash entry in one
 * transaction. It then prints the receipt and resets the window.
 */
#include "counter/forms/TFrmCreditoDevolver.h"

#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/forms/TDmCreditoSaldos.h"
#include "data/TTransacao.h"
#include "ui/Dialogos.h"
#include "ui/TCalcEdit.h"
#include "ui/TratamentoErros.h"
#include "util/Formatacao.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Payment type code used both for the register's cash balance and for the return entry.
const QString Dinheiro = QStringLiteral("DIN");

} // namespace

TFrmCreditoDevolver::TFrmCreditoDevolver(QWidget* parent, T_DmModeloConexao* conexao)
    : TFrmCreditoAdicionarDevolverModelo(parent, conexao, QStringLiteral("FrmCreditoDevolver"),
        QStringLiteral("Devolver crédito"), QStringLiteral("Valor a ser devolvido"))
{
    lblAjuda = new QLabel(QStringLiteral("<a href=\"#\">Ajuda</a>"), TabSheetCredito);
    lblAjuda->setObjectName(QStringLiteral("lblAjuda"));
    lblAjuda->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblAjuda->setCursor(Qt::PointingHandCursor);
    connect(lblAjuda, &QLabel::linkActivated, this, Protegido(this, [this] { lblAjudaClick(); }));
    // Index 1 places the link right after the value box and before the row's stretch.
    LinhaValor()->insertWidget(1, lblAjuda);
    setTabOrder(RxCalcEditValorOperacao, lblAjuda);
}

void TFrmCreditoDevolver::lblAjudaClick()
{
    Dialogos().MensagemBotoes(windowTitle(),
        QStringLiteral("Só é possível efetuar devolução em dinheiro. Para isso, é necessário que exista "
                       "saldo sufiente em dinheiro no caixa para realizar esta operação."),
        TTipoMensagem::Informacao, { QStringLiteral("OK") }, 0, 0, false);
}

// Compares the value with the account balance first, then with the register's cash. Example: value
// 50,00 with account 30,00 gives the account message; with account 80,00 but cash 40,00 it gives
// the cash message. Equal amounts pass because the test is strict.
QString TFrmCreditoDevolver::MotivoRecusa()
{
    const Money valor = Valor();
    const Money conta = DmCreditoSaldos->SaldoConta(IdConta());
    if (valor > conta)
        return QStringLiteral("Não é possível devolver R$ %1: o saldo da conta \"%2\" é R$ %3.")
            .arg(valor.Formatar(), ContaDescricao(), conta.Formatar());
    const Money caixa = DmCreditoSaldos->SaldoCaixa(IdCaixaAbertura(), Dinheiro);
    if (valor > caixa)
        return QStringLiteral("Não é possível devolver R$ %1: o saldo em dinheiro do caixa é R$ %2.")
            .arg(valor.Formatar(), caixa.Formatar());
    return {};
}

void TFrmCreditoDevolver::Finalizar()
{
    // Checked before asking: the database refuses it too, but the cashier learns why here.
    const QString motivo = MotivoRecusa();
    if (!motivo.isEmpty()) {
        Erro(motivo);
        return;
    }
    // A "no" answer returns before any write.
    if (!Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral("Deseja realmente devolver a quantia de R$ ") + FormatarNumero(u",0.00", Valor())
                + QStringLiteral(" em dinheiro referente ao cartão ")
                + QString::number(NumeroCartaoUtilizado()) + QLatin1Char('?'),
            TTipoMensagem::Confirmacao))
        return;

    int idMovimentacao = 0;
    {
        TTransacao transacao(Conexao());
        idMovimentacao = DmCaixaMovimentacao->GravarMovimentacao(IdCaixaAbertura());
        // Both entries are negative: the account loses the value, and the register's cash goes
        // down by it.
        DmLancamentoCredito->InserirLancamentoCredito(IdConta(), 0, idMovimentacao, 0, -Valor());
        // A local module on the same connection, with no parent. It is destroyed when the block
        // ends, after the commit.
        TDmCaixaLancamento lancamento(nullptr, &Conexao());
        lancamento.GravarTipoRecebimento(idMovimentacao, Dinheiro, QStringLiteral("DEV"), -Valor());
        transacao.Confirmar();
    }
    ImprimirComprovante(idMovimentacao);
    Reiniciar();
}
