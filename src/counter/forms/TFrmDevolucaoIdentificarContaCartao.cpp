/*
 * Window where the account that receives a returned amount is identified. It shows the amount in a
 * read-only box above the account frame. F9 accepts the window only when an account is identified,
 * and the caller reads IdConta and NumeroCartaoUtilizado afterwards. The frame is prepared again
 * each time the program shows the window.
 */
#include "counter/forms/TFrmDevolucaoIdentificarContaCartao.h"

#include "counter/TFraIdentificarContaCartao.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "ui/Dialogos.h"
#include "ui/TCalcEdit.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

const QString TFrmDevolucaoIdentificarContaCartao::MensagemSemConta
    = QStringLiteral("É necessário identificar uma conta para finalizar a operação.");

TFrmDevolucaoIdentificarContaCartao::TFrmDevolucaoIdentificarContaCartao(
    QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmDevolucaoIdentificarContaCartao"));
    setWindowTitle(QStringLiteral("Identificar conta para devolução"));

    TabSheetConta = AdicionarPagina(QStringLiteral("Conta"));
    auto* layout = static_cast<QVBoxLayout*>(TabSheetConta->layout());
    ToolbarConta = new T_FrmModeloCadastroToolbar(TabSheetConta);
    ToolbarConta->setObjectName(QStringLiteral("ToolbarConta"));
    layout->addWidget(ToolbarConta);

    auto* rotulo = new QLabel(QStringLiteral("Valor a ser devolvido"), TabSheetConta);
    RxCalcEditValorASerDevolvido = new TCalcEdit(TabSheetConta);
    RxCalcEditValorASerDevolvido->setObjectName(QStringLiteral("RxCalcEditValorASerDevolvido"));
    RxCalcEditValorASerDevolvido->SetDecimais(2);
    RxCalcEditValorASerDevolvido->SetDisplayFormat(QStringLiteral(",0.00"));
    // Read-only and never focused: the amount comes only from DefinirValorASerDevolvido.
    RxCalcEditValorASerDevolvido->SetSomenteLeitura(true);
    RxCalcEditValorASerDevolvido->setFocusPolicy(Qt::NoFocus);
    RxCalcEditValorASerDevolvido->setFixedWidth(160);
    QFont destaque = RxCalcEditValorASerDevolvido->font();
    destaque.setBold(true);
    destaque.setPointSizeF(destaque.pointSizeF() * 1.3);
    RxCalcEditValorASerDevolvido->setFont(destaque);
    rotulo->setBuddy(RxCalcEditValorASerDevolvido);
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(RxCalcEditValorASerDevolvido);
    linha->addStretch(1);
    layout->addLayout(linha);

    FraIdentificarContaCartao = new TFraIdentificarContaCartao(TabSheetConta);
    FraIdentificarContaCartao->setObjectName(QStringLiteral("FraIdentificarContaCartao"));
    layout->addWidget(FraIdentificarContaCartao, 1);
    // Started before the toolbar's Inicializar, which is given the frame's identification dataset.
    FraIdentificarContaCartao->Iniciar_DataModules(conexao);

    T_FrmModeloCadastroToolbar* barra = ToolbarConta;
    barra->OcultarComandosCadastro(true);
    barra->actCustom1->setText(QStringLiteral("F9-Finalizar"));
    barra->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Finalizar));
    barra->DefinirExecucao(barra->actCustom1, [this] { actFinalizarExecute(); });
    barra->Inicializar(FuncionalidadeEspecial::SemprePermitida, FraIdentificarContaCartao->Identificacao(),
        FraIdentificarContaCartao->edtNumeroNomeCartao);
    barra->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    FormCreate();
    barra->AtualizarBotoes();
    resize(640, 400);
}

void TFrmDevolucaoIdentificarContaCartao::DefinirValorASerDevolvido(const Money& Valor)
{
    RxCalcEditValorASerDevolvido->SetValue(Valor);
}

// Returns 0 when there is no dataset, when it is closed or when it has no row, so callers can test
// a single number.
int TFrmDevolucaoIdentificarContaCartao::IdConta() const
{
    const TDataSet* conta = FraIdentificarContaCartao->Identificacao();
    if (!conta || !conta->Active() || conta->IsEmpty())
        return 0;
    return conta->FieldByName(QStringLiteral("IdConta"))->AsInteger();
}

// Reuses IdConta's checks, so the card field is read only when a row exists. With no account, the
// result is 0.
int TFrmDevolucaoIdentificarContaCartao::NumeroCartaoUtilizado() const
{
    if (IdConta() <= 0)
        return 0;
    return FraIdentificarContaCartao->Identificacao()
        ->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))
        ->AsInteger();
}

void TFrmDevolucaoIdentificarContaCartao::showEvent(QShowEvent* evento)
{
    T_FrmModeloCadastro::showEvent(evento);
    // Non-spontaneous shows come from the program showing the window, not from the window system
    // restoring it. Each such show prepares the frame for a fresh identification.
    if (!evento->spontaneous())
        ExecutarProtegido(this, [this] { FraIdentificarContaCartao->Preparar(); });
}

void TFrmDevolucaoIdentificarContaCartao::actFinalizarExecute()
{
    // Also rejects a row whose account id is zero or negative, not only an empty identification.
    if (IdConta() <= 0) {
        Dialogos().MensagemBotoes(
            windowTitle(), MensagemSemConta, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
        FraIdentificarContaCartao->edtNumeroNomeCartao->setFocus();
        return;
    }
    // Reached only with an account identified, so a caller that sees the window accepted gets a
    // positive IdConta.
    accept();
}
