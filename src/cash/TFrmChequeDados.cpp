/*
 * Shows the cheque data of one receipt line as a form drawn like a cheque, with dashed boxes for
 * the printed parts the operator does not type. As the value is typed, it is written out in words
 * under it, and the holder's name is copied under the signature line. The CPF/CNPJ box is
 * normalised when the focus leaves it for another box of the dialog, and again on OK. ConfirmarOK
 * then checks the required boxes and the date, and writes back the clamped value. Preencher fills
 * the boxes, and the getters read them after the dialog is accepted.
 */
#include "cash/TFrmChequeDados.h"

#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TCalcEdit.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used both to write the date in Preencher and to read it in Data(), and it matches the box's
// 99/99/9999 mask.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QLabel* Rotulo(const QString& texto, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    QFont fonte = rotulo->font();
    // Captions are 85% of the normal font size, like the small print of a cheque.
    fonte.setPointSizeF(fonte.pointSizeF() * 0.85);
    rotulo->setFont(fonte);
    return rotulo;
}

/// The printed boxes of a cheque the canteen does not use: dashed and empty.
QLabel* CaixaTracejada(QWidget* pai, int largura)
{
    auto* caixa = new QLabel(pai);
    // Only the width varies. Every dashed box is 22 pixels high, to line up with the typed boxes
    // in the same row.
    caixa->setFixedSize(largura, 22);
    caixa->setStyleSheet(QStringLiteral("QLabel { border: 1px dashed palette(mid); }"));
    return caixa;
}

QLineEdit* Caixa(QWidget* pai, const char* nome, int tamanho)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    // The maximum length caps what the operator can type, e.g. 3 characters for the bank and 10
    // for the number.
    edit->setMaxLength(tamanho);
    return edit;
}

QFrame* Linha(QWidget* pai)
{
    auto* linha = new QFrame(pai);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Plain);
    return linha;
}

} // namespace

TFrmChequeDados::TFrmChequeDados(QWidget* parent) : T_FrmModeloOKCancel(parent)
{
    setObjectName(QStringLiteral("FrmChequeDados"));
    setWindowTitle(QStringLiteral("Dados do cheque"));
    QWidget* area = AreaConteudo();

    edtCHQ_Banco = Caixa(area, "edtCHQ_Banco", 3);
    edtCHQ_Banco->setFixedWidth(48);
    edtCHQ_Serie = Caixa(area, "edtCHQ_Serie", 5);
    edtCHQ_Serie->setFixedWidth(60);
    edtCHQ_Numero = Caixa(area, "edtCHQ_Numero", 10);
    edtCHQ_Numero->setFixedWidth(100);
    RxCalcEditValorCheque = new TCalcEdit(area);
    RxCalcEditValorCheque->setObjectName(QStringLiteral("RxCalcEditValorCheque"));
    RxCalcEditValorCheque->SetDecimais(2);
    RxCalcEditValorCheque->SetDisplayFormat(QStringLiteral(",0.00"));
    RxCalcEditValorCheque->setFixedWidth(120);
    lblValorExtenso = new QLabel(area);
    lblValorExtenso->setObjectName(QStringLiteral("lblValorExtenso"));
    lblValorExtenso->setWordWrap(true);
    lblValorExtenso->setMinimumHeight(34);
    lblValorExtenso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DateEdit = new QLineEdit(area);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    // Typing goes through the mask, so a date that is only partly filled does not read as a date
    // in Data(), and OK refuses it.
    DateEdit->setInputMask(QStringLiteral("99/99/9999;_"));
    DateEdit->setFixedWidth(96);
    edtCHQ_TitularNome = Caixa(area, "edtCHQ_TitularNome", 50);
    lblTitularAssinatura = new QLabel(area);
    lblTitularAssinatura->setObjectName(QStringLiteral("lblTitularAssinatura"));
    lblTitularAssinatura->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    edtCHQ_TitularCPF = Caixa(area, "edtCHQ_TitularCPF", 18);
    edtCHQ_TitularCPF->setFixedWidth(150);
    edtCHQ_TitularTelefone = Caixa(area, "edtCHQ_TitularTelefone", 20);
    edtCHQ_TitularTelefone->setFixedWidth(130);

    // The code line of the cheque: the boxes the operator types between the printed ones.
    auto* topo = new QGridLayout;
    topo->setHorizontalSpacing(4);
    topo->setVerticalSpacing(1);
    struct Coluna
    {
        const char* Titulo;
        QWidget* Controle;
    };
    // Ten columns, each with its caption in row 0 and its control in row 1. Only bank, series and
    // number take input. The others are dashed boxes.
    const Coluna colunas[] = { { "Comp", CaixaTracejada(area, 36) }, { "Banco", edtCHQ_Banco },
        { "Agência", CaixaTracejada(area, 48) }, { "DV", CaixaTracejada(area, 22) },
        { "C1", CaixaTracejada(area, 22) }, { "Conta", CaixaTracejada(area, 80) },
        { "C2", CaixaTracejada(area, 22) }, { "Série", edtCHQ_Serie }, { "Cheque Nº", edtCHQ_Numero },
        { "C3", CaixaTracejada(area, 22) } };
    int coluna = 0;
    for (const Coluna& c : colunas) {
        QLabel* titulo = Rotulo(QString::fromUtf8(c.Titulo), area);
        titulo->setBuddy(c.Controle);
        topo->addWidget(titulo, 0, coluna);
        topo->addWidget(c.Controle, 1, coluna);
        ++coluna;
    }
    // A stretching column after the last box pushes the R$ sign and the value to the right edge.
    topo->setColumnStretch(coluna++, 1);
    auto* cifrao = new QLabel(QStringLiteral("R$"), area);
    cifrao->setBuddy(RxCalcEditValorCheque);
    topo->addWidget(cifrao, 1, coluna++, Qt::AlignRight);
    topo->addWidget(RxCalcEditValorCheque, 1, coluna);

    auto* quantia = new QHBoxLayout;
    // The line break splits the caption over two lines, as on a printed cheque.
    auto* pague = new QLabel(QStringLiteral("Pague por este\r\ncheque a quantia de"), area);
    pague->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    quantia->addWidget(pague, 0, Qt::AlignTop);
    auto* extenso = new QVBoxLayout;
    extenso->setSpacing(0);
    extenso->addWidget(lblValorExtenso);
    extenso->addWidget(Linha(area));
    quantia->addLayout(extenso, 1);

    auto* favorecido = new QHBoxLayout;
    favorecido->addWidget(new QLabel(QStringLiteral("a"), area));
    favorecido->addWidget(Linha(area), 1, Qt::AlignBottom);
    favorecido->addWidget(new QLabel(QStringLiteral("ou à sua ordem"), area));

    auto* bomPara = new QLabel(QStringLiteral("Bom para"), area);
    bomPara->setBuddy(DateEdit);
    auto* banco = new QVBoxLayout;
    banco->setSpacing(0);
    // Four small captions stand for the bank block printed on a cheque.
    for (const char* texto :
        { "Banco financeiro", "Agência do banco", "Endereço da agência", "Cidade da agência" })
        banco->addWidget(Rotulo(QString::fromUtf8(texto), area));
    auto* assinatura = new QVBoxLayout;
    assinatura->setSpacing(1);
    assinatura->addStretch(1);
    assinatura->addWidget(Linha(area));
    assinatura->addWidget(lblTitularAssinatura);
    // The date sits in row 0 and the bank block in row 1. The signature spans both rows in column
    // 3, which takes twice the stretch of the empty column 2.
    auto* meio = new QGridLayout;
    meio->addWidget(bomPara, 0, 0);
    meio->addWidget(DateEdit, 0, 1, Qt::AlignLeft);
    meio->addLayout(banco, 1, 0, 1, 2);
    meio->addLayout(assinatura, 0, 3, 2, 1);
    meio->setColumnStretch(2, 1);
    meio->setColumnStretch(3, 2);

    auto* titular = new QGridLayout;
    titular->setHorizontalSpacing(8);
    titular->setVerticalSpacing(1);
    const Coluna dados[] = { { "Titular", edtCHQ_TitularNome }, { "CPF/CNPJ", edtCHQ_TitularCPF },
        { "Telefone", edtCHQ_TitularTelefone } };
    coluna = 0;
    for (const Coluna& c : dados) {
        auto* titulo = new QLabel(QString::fromUtf8(c.Titulo), area);
        titulo->setBuddy(c.Controle);
        titular->addWidget(titulo, 0, coluna);
        titular->addWidget(c.Controle, 1, coluna);
        ++coluna;
    }
    titular->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(topo);
    layout->addLayout(quantia);
    layout->addLayout(favorecido);
    layout->addLayout(meio);
    layout->addWidget(Linha(area));
    layout->addLayout(titular);

    // Only the typed boxes and the two buttons are in the tab chain. The dashed boxes are labels
    // and never take the focus.
    setTabOrder(edtCHQ_Banco, edtCHQ_Serie);
    setTabOrder(edtCHQ_Serie, edtCHQ_Numero);
    setTabOrder(edtCHQ_Numero, RxCalcEditValorCheque);
    setTabOrder(RxCalcEditValorCheque, DateEdit);
    setTabOrder(DateEdit, edtCHQ_TitularNome);
    setTabOrder(edtCHQ_TitularNome, edtCHQ_TitularCPF);
    setTabOrder(edtCHQ_TitularCPF, edtCHQ_TitularTelefone);
    setTabOrder(edtCHQ_TitularTelefone, BtOK);
    setTabOrder(BtOK, BtCancel);

    // Each text change rewrites the value in words, including changes made by SetValue in
    // Preencher and ConfirmarOK.
    connect(RxCalcEditValorCheque, &QLineEdit::textChanged, this, &TFrmChequeDados::ValorAlterado);
    connect(edtCHQ_TitularNome, &QLineEdit::textChanged, lblTitularAssinatura, &QLabel::setText);
    // Leaving the CPF/CNPJ box is seen in eventFilter: the base window already watches every
    // event of the application (its keyboard preview).
    resize(660, 330);
}

void TFrmChequeDados::Preencher(const QString& Banco, const QString& Serie, const QString& Numero,
    const Money& Valor, const QDate& Data, const QString& Titular, const QString& CPFCNPJ)
{
    edtCHQ_Banco->setText(Banco);
    edtCHQ_Serie->setText(Serie);
    edtCHQ_Numero->setText(Numero);
    RxCalcEditValorCheque->SetValue(Valor);
    // Written in FormatoData, so Data() reads the same date back.
    DateEdit->setText(Data.toString(FormatoData));
    edtCHQ_TitularNome->setText(Titular);
    edtCHQ_TitularCPF->setText(CPFCNPJ);
    edtCHQ_TitularTelefone->clear();
    edtCHQ_Banco->setFocus();
}

void TFrmChequeDados::AoPrimeiraAtivacao()
{
    // Once the base window has done its first activation, the bank box gets the focus with its
    // text selected.
    T_FrmModeloOKCancel::AoPrimeiraAtivacao();
    FocarSelecionar(edtCHQ_Banco);
}

QString TFrmChequeDados::Banco() const
{
    return edtCHQ_Banco->text();
}

QString TFrmChequeDados::Serie() const
{
    return edtCHQ_Serie->text();
}

QString TFrmChequeDados::Numero() const
{
    return edtCHQ_Numero->text();
}

Money TFrmChequeDados::Valor() const
{
    // A value under ValorMinimo (zero or an empty box, for instance) comes back as ValorMinimo,
    // and one over ValorMaximo as ValorMaximo.
    return std::clamp(RxCalcEditValorCheque->Value(), ValorMinimo, ValorMaximo);
}

QDate TFrmChequeDados::Data() const
{
    // Any text that does not match dd/MM/yyyy gives an invalid QDate.
    return QDate::fromString(DateEdit->text(), FormatoData);
}

QString TFrmChequeDados::Titular() const
{
    return edtCHQ_TitularNome->text();
}

QString TFrmChequeDados::CPFCNPJ() const
{
    return edtCHQ_TitularCPF->text();
}

QString TFrmChequeDados::Telefone() const
{
    return edtCHQ_TitularTelefone->text();
}

void TFrmChequeDados::ValorAlterado()
{
    const Money valor = RxCalcEditValorCheque->Value();
    QString texto;
    // An empty box or a value under the minimum leaves the words label blank instead of writing
    // out a value the cheque cannot take.
    if (!RxCalcEditValorCheque->text().trimmed().isEmpty() && valor >= ValorMinimo) {
        try {
            texto = NumeroParaExtenso(valor);
        } catch (const ERangeError&) {
            // Beyond what can be written out while typing: the box keeps it within range anyway.
        }
        // The written-out value has its first letter capitalised, and nothing else in it changes.
        if (!texto.isEmpty())
            texto[0] = texto[0].toUpper();
    }
    lblValorExtenso->setText(texto);
}

void TFrmChequeDados::NormalizarCPFCNPJ()
{
    // An empty box is not checked, so a cheque without a CPF/CNPJ passes.
    if (edtCHQ_TitularCPF->text().isEmpty())
        return;
    try {
        edtCHQ_TitularCPF->setText(FormatarCPFCNPJ(edtCHQ_TitularCPF->text()));
    } catch (...) {
        // The exception is rethrown after the focus moves. The caller's handler reports it, and
        // the operator is left on the faulty box.
        FocarSelecionar(edtCHQ_TitularCPF);
        throw;
    }
}

void TFrmChequeDados::Erro(const QString& Mensagem, QWidget* Foco)
{
    // A single-button error box, after which the named box takes the focus with its text selected.
    Dialogos().MensagemBotoes(
        windowTitle(), Mensagem, TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
    FocarSelecionar(Foco);
}

bool TFrmChequeDados::ConfirmarOK()
{
    // Runs first. If the CPF/CNPJ fails, the exception leaves ConfirmarOK, so none of the later
    // checks run and no value is written back.
    NormalizarCPFCNPJ();
    // Checked in this order. The first blank box, counting whitespace-only text as blank, gets the
    // error and the focus.
    for (QLineEdit* obrigatorio : { edtCHQ_Banco, edtCHQ_Numero, edtCHQ_TitularNome })
        if (obrigatorio->text().trimmed().isEmpty()) {
            Erro(QStringLiteral("Os campos Banco, Cheque Nº e Titular são obrigatórios."), obrigatorio);
            return false;
        }
    if (!Data().isValid()) {
        Erro(QStringLiteral("Data inválida! Entre com uma data válida."), DateEdit);
        return false;
    }
    // What the box shows is what the line takes.
    RxCalcEditValorCheque->SetValue(Valor());
    return true;
}

bool TFrmChequeDados::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only focus-out events of the CPF/CNPJ box are handled here. Every event still goes on to the
    // base filter below.
    if (objeto == edtCHQ_TitularCPF && evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        // At focus-out time this is the widget that takes the focus. A null result fails
        // isAncestorOf, so no check is queued.
        QWidget* destino = QApplication::focusWidget();
        // Leaving for another box of the dialog: not when the window loses the focus (the
        // error box itself would do that), nor for OK, which checks it anyway, nor for Cancel.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && destino != BtOK
            && destino != BtCancel && isAncestorOf(destino))
            // Once the focus has settled: the check may give the focus back and show a box.
            QTimer::singleShot(0, this, [this] {
                // ExecutarProtegido handles an error thrown by the normalisation. The isVisible
                // test skips the check if the dialog closed before the timer fired.
                ExecutarProtegido(this, [this] {
                    if (isVisible())
                        NormalizarCPFCNPJ();
                });
            });
    }
    return T_FrmModeloOKCancel::eventFilter(objeto, evento);
}
