/*
 * Builds the account identification frame: a search edit above bold data-bound values, a photo and
 * a remarks memo, all read through one data source. Iniciar_DataModules must run before Preparar:
 * it creates the account, client and rotating-card modules and points every bound control at the
 * account module's card identification procedure. Enter in the edit is caught by eventFilter,
 * which runs IdentificarTexto through ExecutarProtegido and emits EnterProcessado when that call
 * returns true. IdentificarTexto turns the typed text into an optional card number through the
 * client and rotating-card searches. Identificar then either runs the account identification for
 * that card or closes it.
 */
#include "counter/TFraIdentificarContaCartao.h"

#include "counter/TDmConta.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCartaoRotativo.h"
#include "registers/TDmCliente.h"
#include "ui/ControlesDados.h"
#include "ui/TDBText.h"
#include "ui/TFraDBImage.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The account photo's box (width x height).
constexpr int LarguraFoto = 85;
constexpr int AlturaFoto = 105;
// Remarks longer than this get a scroll bar of their own.
constexpr int LinhasObservacoesSemBarra = 3;

QLabel* Rotulo(const QString& texto, QWidget* parent)
{
    return new QLabel(texto, parent);
}

// Values are bold so they stand apart from their captions, which keep the default weight.
TDBText* Valor(QWidget* parent)
{
    auto* texto = new TDBText(parent);
    QFont fonte = texto->font();
    fonte.setBold(true);
    texto->setFont(fonte);
    return texto;
}

} // namespace

TFraIdentificarContaCartao::TFraIdentificarContaCartao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraIdentificarContaCartao"));
    GroupBoxDadosConta = new QGroupBox(QStringLiteral("Dados da conta"), this);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(GroupBoxDadosConta);

    // Every control below is a child of the group box, so the outer layout only has to hold the
    // box.
    QWidget* g = GroupBoxDadosConta;
    lblNumeroNomeCartao = Rotulo(QStringLiteral("Número do cartão ou nome do cliente"), g);
    edtNumeroNomeCartao = new QLineEdit(g);
    edtNumeroNomeCartao->setObjectName(QStringLiteral("edtNumeroNomeCartao"));
    lblNumeroNomeCartao->setBuddy(edtNumeroNomeCartao);
    lblNumeroCartao = Rotulo(QStringLiteral("Número do cartão"), g);
    DBTextNumeroCartao = Valor(g);
    lblDescricaoConta = Rotulo(QStringLiteral("Descrição da conta"), g);
    DBTextDescricaoConta = Valor(g);
    lblSaldoAtual = Rotulo(QStringLiteral("Saldo atual"), g);
    DBTextSaldoAtual = Valor(g);
    lblRestanteConsumoHoje = Rotulo(QStringLiteral("Valor restante para consumo para hoje"), g);
    DBTextRestanteConsumoHoje = Valor(g);
    FraDBImageFoto = new TFraDBImage(g);
    FraDBImageFoto->setFixedSize(LarguraFoto, AlturaFoto);
    lblObservacoes = Rotulo(QStringLiteral("Observações"), g);
    DBMemoObservacoes = new TDBMemo(g);
    // The memo is read-only both through the data-bound setter and through the Qt editor, and
    // takes no focus, so remarks can only be viewed.
    DBMemoObservacoes->SetReadOnly(true);
    DBMemoObservacoes->setReadOnly(true);
    DBMemoObservacoes->setFocusPolicy(Qt::NoFocus);
    // Fits exactly three lines plus frame and padding. With a line spacing of 16 and a frame width
    // of 1, the height is 16 * 3 + 2 + 8 = 58 pixels.
    DBMemoObservacoes->setFixedHeight(
        DBMemoObservacoes->fontMetrics().lineSpacing() * LinhasObservacoesSemBarra
        + 2 * DBMemoObservacoes->frameWidth() + 8);
    // The bar starts off; AtualizarBarraObservacoes turns it on again each time the bound text
    // changes.
    DBMemoObservacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(DBMemoObservacoes, &QPlainTextEdit::textChanged, this,
        &TFraIdentificarContaCartao::AtualizarBarraObservacoes);

    auto* grade = new QGridLayout(g);
    grade->addWidget(lblNumeroNomeCartao, 0, 0, 1, 2);
    grade->addWidget(edtNumeroNomeCartao, 1, 0, 1, 2);
    // Rows 0 and 1 hold the caption and edit across two columns, so the value pairs start at row
    // 2.
    int linha = 2;
    for (auto [rotulo, valor] : { std::pair<QLabel*, QWidget*> { lblNumeroCartao, DBTextNumeroCartao },
             { lblDescricaoConta, DBTextDescricaoConta }, { lblSaldoAtual, DBTextSaldoAtual },
             { lblRestanteConsumoHoje, DBTextRestanteConsumoHoje } }) {
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(valor, linha, 1);
        ++linha;
    }
    grade->addWidget(lblObservacoes, linha, 0, 1, 2);
    grade->addWidget(DBMemoObservacoes, linha + 1, 0, 1, 3);
    // After the loop linha is 6. The remarks caption goes on row 6 and the memo on row 7 across
    // all three columns. The photo spans rows 0 to 5 in column 2, and row 8 takes the spare
    // height.
    grade->addWidget(FraDBImageFoto, 0, 2, linha, 1, Qt::AlignTop | Qt::AlignRight);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(linha + 2, 1);

    // The source stays without a dataset until Iniciar_DataModules binds it.
    DataSourceIdentificacao = new TDataSource(this);
    edtNumeroNomeCartao->installEventFilter(this);
}

// The modules are children of the frame, so Qt deletes them with it. Calling this a second time
// would create a second set.
void TFraIdentificarContaCartao::Iniciar_DataModules(T_DmModeloConexao* Conexao)
{
    DmConta = new TDmConta(this, Conexao);
    DmCliente = new TDmCliente(this, Conexao);
    DmCartaoRotativo = new TDmCartaoRotativo(this, Conexao);

    // Every display control, the memo and the photo read the current row of this one procedure, so
    // a new identification or a Close updates them all at once.
    TADOStoredProc* id = DmConta->SpIdentificarConta_NumeroCartao;
    DataSourceIdentificacao->SetDataSet(id);
    const std::pair<TDBText*, const char*> textos[] = { { DBTextNumeroCartao, "NumeroCartaoUtilizado" },
        { DBTextDescricaoConta, "ContaDescricao" }, { DBTextSaldoAtual, "SaldoAtual" },
        { DBTextRestanteConsumoHoje, "ValorLimiteConsumoDiarioRestante" } };
    for (const auto& [controle, campo] : textos) {
        controle->SetDataSource(DataSourceIdentificacao);
        controle->SetDataField(QString::fromLatin1(campo));
    }
    DBMemoObservacoes->SetDataSource(DataSourceIdentificacao);
    DBMemoObservacoes->SetDataField(QStringLiteral("Cliente_Observacoes"));
    FraDBImageFoto->Configurar(DataSourceIdentificacao, id->FieldByName(QStringLiteral("Foto")), nullptr,
        AlturaFoto, LarguraFoto, id->FieldByName(QStringLiteral("ContaDescricao")),
        id->FieldByName(QStringLiteral("IdConta")));
    // The picture is only shown here; it is changed in the client's register.
    FraDBImageFoto->OcultarBotoes();
}

// Only DmConta is checked, since all three modules are created together in Iniciar_DataModules.
void TFraIdentificarContaCartao::Preparar()
{
    if (!DmConta)
        throw EKelvora(
            QStringLiteral("É necessário utilizar o método Iniciar_DataModules antes de preparar o ")
            + objectName() + QLatin1Char('.'));
    edtNumeroNomeCartao->setFocus();
}

// Both accessors return nullptr until Iniciar_DataModules has run.
TDataSet* TFraIdentificarContaCartao::Identificacao() const
{
    return DmConta ? DmConta->SpIdentificarConta_NumeroCartao : nullptr;
}

TDataSet* TFraIdentificarContaCartao::CartaoRotativoPesquisa() const
{
    return DmCartaoRotativo ? DmCartaoRotativo->dtsPesquisa : nullptr;
}

// Return and Enter in the edit are always consumed, even when the identification throws. Other
// keys and other objects go to the base filter.
bool TFraIdentificarContaCartao::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == edtNumeroNomeCartao && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The key is ours: a dialog's default button must not take it too.
            if (ExecutarProtegido(this, [this] { IdentificarTexto(); }))
                emit EnterProcessado();
            return true;
        }
    }
    return QWidget::eventFilter(Objeto, Evento);
}

void TFraIdentificarContaCartao::IdentificarTexto()
{
    const QString texto = edtNumeroNomeCartao->text().trimmed();
    // Blank or whitespace-only input does nothing and leaves the edit and the current
    // identification untouched.
    if (texto.isEmpty())
        return;
    edtNumeroNomeCartao->setText(texto);

    // Only a number typed as one ("12 34" is a name) reaches the card searches, and it goes
    // into their statements as the integer read here, never as typed.
    bool numerico = false;
    // "0042" reads as 42 and goes to the card searches. "12a" or a number outside the int range
    // fails and goes to the name search.
    const int numero = texto.toInt(&numerico);
    TDataSet& clientes = *DmCliente->dtsPesquisa;
    if (numerico) {
        DmCliente->PesquisarPorCartaoPermanente(numero);
        clientes.Open();
        DmCartaoRotativo->DefinirFiltroPesquisa(
            QStringLiteral("WHERE   cr.NumeroCartaoRotativo = ") + QString::number(numero));
        TDataSet& rotativos = *DmCartaoRotativo->dtsPesquisa;
        rotativos.Open();
        // The interactive Pesquisar runs only when both card searches came back empty. If it
        // returns 1 and the client search still has no row, cartao stays empty and Identificar
        // closes the identification.
        if (!clientes.IsEmpty() || !rotativos.IsEmpty() || DmCliente->Pesquisar(texto) == 1) {
            std::optional<int> cartao;
            if (!clientes.IsEmpty())
                cartao = CartaoDoCliente();
            // A rotating card wins over a permanent card with the same number.
            if (!rotativos.IsEmpty())
                cartao = rotativos.FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger();
            Identificar(cartao);
        }
    } else {
        DmCliente->PesquisarPorNomeOuLogin(texto);
        clientes.Open();
        // Exactly one matching row is taken at once. Otherwise Pesquisar decides. When neither
        // gives a client, Identificar is not called and the previous account stays shown.
        if (clientes.RecordCount() == 1 || DmCliente->Pesquisar(texto) == 1)
            Identificar(CartaoDoCliente());
    }
    // The edit is cleared whether or not an account was found.
    edtNumeroNomeCartao->clear();
    edtNumeroNomeCartao->setFocus();
}

// Reads the current row of the client search, so it must run after that search has been opened and
// positioned.
std::optional<int> TFraIdentificarContaCartao::CartaoDoCliente() const
{
    const TField* cartao = DmCliente->dtsPesquisa->FieldByName(QStringLiteral("NumeroCartaoPermanente"));
    if (cartao->IsNull())
        return std::nullopt;
    return cartao->AsInteger();
}

void TFraIdentificarContaCartao::Identificar(std::optional<int> NumeroCartao)
{
    if (NumeroCartao) {
        DmConta->IdentificarConta(*NumeroCartao);
        return;
    }
    // A client without a permanent card has no account to reach by it; card 0 would be the
    // direct sales' account, so nothing is identified.
    DmConta->SpIdentificarConta_NumeroCartao->Close();
}

// Counts paragraphs: four lines of remarks turn the bar on, while three leave it off. Wrapping
// inside one paragraph is not counted.
void TFraIdentificarContaCartao::AtualizarBarraObservacoes()
{
    DBMemoObservacoes->setVerticalScrollBarPolicy(
        DBMemoObservacoes->document()->blockCount() > LinhasObservacoesSemBarra ? Qt::ScrollBarAlwaysOn
                                                                                : Qt::ScrollBarAlwaysOff);
}
