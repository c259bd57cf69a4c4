/*
 * Links a rotative card to a client, changes that client, or removes the link. Enter in the number
 * box finds the card row through the card module's search, loads it into the card dataset and
 * identifies the card's account through the account module. That account row feeds the number,
 * balance, remaining-for-today, notes and photo. A question then offers to create, change or
 * remove the link. Creating or changing puts the card row in edit so the client lookup can be set,
 * and F9 sends the chosen client through the link module, drops the edit and rereads both card and
 * account. F2 closes both datasets and starts over.
 */
#include "counter/TFrmCartaoRotativoVinculo.h"

#include "counter/TDmCartaoRotativoVinculo.h"
#include "counter/TDmConta.h"
#include "data/Funcionalidades.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCartaoRotativo.h"
#include "registers/TDmCliente.h"
#include "ui/ControlesDados.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesJanela.h"
#include "ui/TCalcEdit.h"
#include "ui/TDBText.h"
#include "ui/TDmImagem.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/TFraDBImage.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Photo size in pixels. It sets the frame's fixed size and is passed again to its Configurar call,
// so the image is fitted to the same box.
constexpr int LarguraFoto = 85;
constexpr int AlturaFoto = 105;

// Builds a bold data-bound text for the client box. A default QColor is invalid, so with no colour
// given the widget keeps its palette; blue or dark cyan change only the text colour.
TDBText* Valor(QWidget* pai, const char* nome, const QColor& cor = QColor())
{
    auto* texto = new TDBText(pai);
    texto->setObjectName(QString::fromLatin1(nome));
    QFont fonte = texto->font();
    fonte.setBold(true);
    texto->setFont(fonte);
    if (cor.isValid()) {
        QPalette paleta = texto->palette();
        paleta.setColor(QPalette::WindowText, cor);
        texto->setPalette(paleta);
    }
    return texto;
}

} // namespace

TFrmCartaoRotativoVinculo::TFrmCartaoRotativoVinculo(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmCartaoRotativoVinculo"));
    setWindowTitle(QStringLiteral("Vínculo de cartão rotativo"));

    // The card dataset feeds the client lookup through DsCartaoRotativo. The account module is not
    // created here but taken from the link module, so identifying and linking use the same account
    // module.
    DmCartaoRotativo = new TDmCartaoRotativo(this, conexao);
    DsCartaoRotativo = new TDataSource(this);
    DsCartaoRotativo->SetDataSet(DmCartaoRotativo->dts);
    DmCartaoRotativoVinculo = new TDmCartaoRotativoVinculo(this, conexao);
    DmConta = DmCartaoRotativoVinculo->DmConta;

    TabSheetCartaoRotativoVinculo = AdicionarPagina(QStringLiteral("Vínculo de cartão rotativo"));
    QWidget* pagina = TabSheetCartaoRotativoVinculo;
    auto* layout = static_cast<QVBoxLayout*>(pagina->layout());
    ToolbarCartaoRotativoVinculo = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarCartaoRotativoVinculo->setObjectName(QStringLiteral("ToolbarCartaoRotativoVinculo"));
    layout->addWidget(ToolbarCartaoRotativoVinculo);

    Label1 = new QLabel(QStringLiteral("Número do cartão rotativo"), pagina);
    RxCalcEditNumeroCartaoRotativo = new TCalcEdit(pagina);
    RxCalcEditNumeroCartaoRotativo->setObjectName(QStringLiteral("RxCalcEditNumeroCartaoRotativo"));
    RxCalcEditNumeroCartaoRotativo->SetDecimais(0);
    RxCalcEditNumeroCartaoRotativo->SetDisplayFormat(QStringLiteral("#"));
    RxCalcEditNumeroCartaoRotativo->setFixedWidth(160);
    Label1->setBuddy(RxCalcEditNumeroCartaoRotativo);
    layout->addWidget(Label1);
    layout->addWidget(RxCalcEditNumeroCartaoRotativo);

    GroupBoxCliente = new QGroupBox(QStringLiteral("Cliente"), pagina);
    QWidget* g = GroupBoxCliente;
    FraDBImage = new TFraDBImage(g);
    FraDBImage->setObjectName(QStringLiteral("FraDBImage"));
    FraDBImage->setFixedSize(LarguraFoto, AlturaFoto);
    FraDBImage->setToolTip(QStringLiteral("Foto"));
    DBTextNumeroCartao = Valor(g, "DBTextNumeroCartao");
    DBTextSaldoAtual = Valor(g, "DBTextSaldoAtual", QColor(Qt::blue));
    DBTextRestanteConsumoHoje = Valor(g, "DBTextRestanteConsumoHoje", QColor(Qt::darkCyan));
    FraDBEditLookupCliente = new TFraDBEditLookup(g);
    FraDBEditLookupCliente->setObjectName(QStringLiteral("FraDBEditLookupCliente"));
    FraDBEditLookupCliente->SetCaption(QStringLiteral("Cliente"));
    DBMemoObservacoes = new TDBMemo(g);
    DBMemoObservacoes->setObjectName(QStringLiteral("DBMemoObservacoes"));
    DBMemoObservacoes->SetReadOnly(true);
    DBMemoObservacoes->setReadOnly(true);
    DBMemoObservacoes->setFrameShape(QFrame::NoFrame);
    DBMemoObservacoes->setFocusPolicy(Qt::NoFocus);
    // The notes show as a fixed, read-only block without frame or focus: four text lines plus 8
    // pixels of margin.
    DBMemoObservacoes->setFixedHeight(DBMemoObservacoes->fontMetrics().lineSpacing() * 4 + 8);
    DBMemoObservacoes->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));

    auto* grade = new QGridLayout(g);
    int linha = 0;
    // Rows 0 to 2 pair a caption with its value. The loop leaves linha at 3, which then takes the
    // lookup; the caption goes in row 4 and the memo in row 5, spanning all three columns.
    for (auto [texto, valor] :
        { std::pair<const char*, QWidget*> { "Número do cartão rotativo", DBTextNumeroCartao },
            { "Saldo atual", DBTextSaldoAtual },
            { "Valor restante para consumo para hoje", DBTextRestanteConsumoHoje } }) {
        grade->addWidget(new QLabel(QString::fromUtf8(texto), g), linha, 0);
        grade->addWidget(valor, linha, 1);
        ++linha;
    }
    grade->addWidget(FraDBEditLookupCliente, linha++, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Observações"), g), linha++, 0, 1, 2);
    grade->addWidget(DBMemoObservacoes, linha, 0, 1, 3);
    // The photo sits in column 2, starting at row 0 and spanning linha rows (5), so it runs beside
    // everything above the memo. The stretched row below pushes all content to the top.
    grade->addWidget(FraDBImage, 0, 2, linha, 1, Qt::AlignTop | Qt::AlignRight);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(linha + 1, 1);
    layout->addWidget(GroupBoxCliente, 1);

    T_FrmModeloCadastroToolbar* t = ToolbarCartaoRotativoVinculo;
    // F2 and F9 replace the register commands. The toolbar is initialised on the account
    // identification dataset and the number box.
    t->OcultarComandosCadastro();
    t->actCustom1->setText(QStringLiteral("F2-Reiniciar"));
    t->actCustom2->setText(QStringLiteral("F9-Vincular"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Atualizar));
    t->actCustom2->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Finalizar));
    t->DefinirExecucao(t->actCustom1, [this] { actReiniciarExecute(); });
    t->DefinirExecucao(t->actCustom2, [this] { actVincularExecute(); });
    TDataSet* identificacao = DmConta->SpIdentificarConta_NumeroCartao;
    t->Inicializar(Funcionalidade::VinculoCartaoRotativo, identificacao, RxCalcEditNumeroCartaoRotativo);
    t->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, TipoAcesso::Leitura);
    t->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, TipoAcesso::Leitura);
    t->AtualizarBotoes();

    // The three values read the account row through the toolbar's source. The photo takes its
    // picture, description and id fields from the identification dataset through the same source.
    const std::pair<TDBText*, const char*> textos[]
        = { { DBTextNumeroCartao, "NumeroCartaoUtilizado" }, { DBTextSaldoAtual, "SaldoAtual" },
              { DBTextRestanteConsumoHoje, "ValorLimiteConsumoDiarioRestante" } };
    for (const auto& [controle, campo] : textos) {
        controle->SetDataSource(t->DatasourceCadastro);
        controle->SetDataField(QString::fromLatin1(campo));
    }
    DBMemoObservacoes->SetDataSource(t->DatasourceCadastro);
    DBMemoObservacoes->SetDataField(QStringLiteral("Cliente_Observacoes"));

    TDataSet* cartao = DmCartaoRotativo->dts;
    // The lookup edits IdClienteVinculado on the card row and searches clients through TDmCliente.
    // The chosen id stays in the card row until F9 reads it.
    FraDBEditLookupCliente->Configurar(cartao->FieldByName(QStringLiteral("IdClienteVinculado")),
        cartao->FieldByName(QStringLiteral("NomeCartaoRotativoAmigavel")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmCliente>(), DsCartaoRotativo);
    FraDBImage->Configurar(t->DatasourceCadastro, identificacao->FieldByName(QStringLiteral("Foto")), nullptr,
        AlturaFoto, LarguraFoto, identificacao->FieldByName(QStringLiteral("ContaDescricao")),
        identificacao->FieldByName(QStringLiteral("IdConta")));
    FraDBImage->OcultarBotoes();

    // F9 only while the link is being changed; the toolbar's own updates run first.
    cartao->OnStateChange.Conectar([this](TDataSet&) { AtualizarVincular(); });
    identificacao->OnStateChange.Conectar([this](TDataSet&) { AtualizarVincular(); });
    // The filter catches Enter in the number box. Calling AtualizarVincular after FormCreate
    // starts F9 disabled, because no card is open yet.
    RxCalcEditNumeroCartaoRotativo->installEventFilter(this);
    RxCalcEditNumeroCartaoRotativo->setFocus();
    FormCreate();
    AtualizarVincular();
    resize(620, 420);
}

TDataSet* TFrmCartaoRotativoVinculo::Identificacao() const
{
    return DmConta->SpIdentificarConta_NumeroCartao;
}

TDataSet* TFrmCartaoRotativoVinculo::Cartao() const
{
    return DmCartaoRotativo->dts;
}

// F9 needs an open card row in edit, which is the state EditarVinculo leaves it in.
void TFrmCartaoRotativoVinculo::AtualizarVincular()
{
    ToolbarCartaoRotativoVinculo->actCustom2->setEnabled(Cartao()->Active() && Cartao()->EmEdicao());
}

void TFrmCartaoRotativoVinculo::AoPrimeiraAtivacao()
{
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    FocarSelecionar(RxCalcEditNumeroCartaoRotativo);
}

bool TFrmCartaoRotativoVinculo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter or Return runs the identification under the error handler and is consumed, so the box
    // never receives it. Any other key or event goes to the base filter.
    if (objeto == RxCalcEditNumeroCartaoRotativo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ExecutarProtegido(this, [this] { IdentificarCartao(); });
            return true;
        }
    }
    return T_FrmModeloCadastro::eventFilter(objeto, evento);
}

void TFrmCartaoRotativoVinculo::actReiniciarExecute()
{
    // Closing both datasets empties the client box. F9 is then updated, and the number box is
    // selected for the next card.
    Identificacao()->Close();
    Cartao()->Close();
    AtualizarVincular();
    FocarSelecionar(RxCalcEditNumeroCartaoRotativo);
}

void TFrmCartaoRotativoVinculo::IdentificarCartao()
{
    // A zero, negative or empty value does nothing.
    if (RxCalcEditNumeroCartaoRotativo->Value() <= Money())
        return;
    const QString texto = RxCalcEditNumeroCartaoRotativo->text().trimmed();
    // Only an integer builds the search's clause; anything else is refused there.
    DmCartaoRotativo->FiltrarPesquisa(texto);
    TDataSet* pesquisa = DmCartaoRotativo->dtsPesquisa;
    pesquisa->Close();
    pesquisa->Open();
    // The filtered search must return exactly one row. Only when it does not is the module's own
    // Pesquisar run, and it must report one; otherwise nothing changes and the card already shown
    // stays as it was.
    if (pesquisa->RecordCount() != 1 && DmCartaoRotativo->Pesquisar(texto) != 1)
        return;
    // A change of link left without F9 is dropped with the former card.
    Cartao()->Close();
    DmCartaoRotativo->CarregarRegistroPesquisado();
    Cartao()->Open();
    // The value too: leaving the box would otherwise show the number again.
    RxCalcEditNumeroCartaoRotativo->SetValue(Money());
    RxCalcEditNumeroCartaoRotativo->clear();

    // The account is identified by the card row's own number. The number shown in the questions is
    // the one the account reports as used.
    const int numero = Cartao()->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger();
    Identificacao()->Close();
    DmConta->IdentificarConta(numero);
    const QString usado = Identificacao()->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsString();
    // A card with neither flag set gets no question; it stays open and not in edit, so F9 stays
    // disabled.
    if (Cartao()->FieldByName(QStringLiteral("StClienteNaoVinculado"))->AsBoolean())
        PerguntarSemVinculo(usado);
    else if (Cartao()->FieldByName(QStringLiteral("StClienteVinculado"))->AsBoolean())
        PerguntarVinculado(usado, Identificacao()->FieldByName(QStringLiteral("ContaDescricao"))->AsString());
}

void TFrmCartaoRotativoVinculo::PerguntarSemVinculo(const QString& Numero)
{
    // Button 0 creates the link and button 1 starts over. Any other result leaves the card shown
    // as it is.
    const int botao = Dialogos().MensagemBotoes(windowTitle(),
        QStringLiteral("O cartão rotativo ") + Numero
            + QStringLiteral(" não está vinculado a nenhum cliente. ") + QStringLiteral("O que você deseja?"),
        TTipoMensagem::Confirmacao, { QStringLiteral(" Criar novo vínculo "), QStringLiteral("Retornar") }, 1,
        1, false);
    if (botao == 0)
        EditarVinculo();
    else if (botao == 1)
        actReiniciarExecute();
}

void TFrmCartaoRotativoVinculo::PerguntarVinculado(const QString& Numero, const QString& Cliente)
{
    const int botao = Dialogos().MensagemBotoes(windowTitle(),
        QStringLiteral("O cartão rotativo ") + Numero + QStringLiteral(" está vinculado ao cliente ")
            + Cliente + QStringLiteral(".") + QStringLiteral("O que você deseja?"),
        TTipoMensagem::Confirmacao,
        { QStringLiteral("Desvincular"), QStringLiteral(" Alterar cliente vinculado "),
            QStringLiteral("Retornar") },
        2, 2, false);
    // Unlinking is done at once, without F9, using the used card number converted from text. The
    // window starts over after the notice.
    if (botao == 0) {
        DmConta->DesvincularCartaoRotativo(Numero.toInt());
        Dialogos().MensagemBotoes(windowTitle(),
            QStringLiteral("Cliente ") + Cliente + QStringLiteral(" foi desvinculado do cartão rotativo ")
                + Numero + QStringLiteral("."),
            TTipoMensagem::Informacao, { QStringLiteral("OK") }, 0, 0, false);
        actReiniciarExecute();
    } else if (botao == 1) {
        EditarVinculo();
    } else if (botao == 2) {
        actReiniciarExecute();
    }
}

void TFrmCartaoRotativoVinculo::EditarVinculo()
{
    // Putting the card row in edit raises a state change, which enables F9. Focus moves to the
    // lookup so the client can be picked.
    Cartao()->Edit();
    FraDBEditLookupCliente->ControleFoco()->setFocus();
}

void TFrmCartaoRotativoVinculo::actVincularExecute()
{
    TDataSet* cartao = Cartao();
    // F9 does nothing unless a card row is open and in edit and an account is identified.
    if (!cartao->Active() || !cartao->EmEdicao() || !Identificacao()->Active())
        return;
    // A cleared client would send an empty value: refused here, nothing is sent.
    const TField* cliente = cartao->FieldByName(QStringLiteral("IdClienteVinculado"));
    if (cliente->IsNull() || cliente->AsInteger() <= 0) {
        Dialogos().MensagemBotoes(windowTitle(), TDmCartaoRotativoVinculo::MensagemClienteNaoInformado,
            TTipoMensagem::Erro, { QStringLiteral("OK") }, 0, 0, false);
        FraDBEditLookupCliente->ControleFoco()->setFocus();
        return;
    }
    const int numero = Identificacao()->FieldByName(QStringLiteral("NumeroCartaoUtilizado"))->AsInteger();
    // Passes the card row's StClienteVinculado flag, read while the row is still in edit, together
    // with the used card number and the chosen client.
    DmCartaoRotativoVinculo->Vincular(
        numero, cliente->AsInteger(), cartao->FieldByName(QStringLiteral("StClienteVinculado"))->AsBoolean());
    // The edit is cancelled rather than posted, because the link is already written. The card row
    // and the account are then reread, so the box shows the new client and balance, and F9 is
    // updated.
    if (cartao->EmEdicao())
        cartao->Cancel();
    DmCartaoRotativo->Atualizar();
    Identificacao()->Close();
    DmConta->IdentificarConta(numero);
    AtualizarVincular();
}
