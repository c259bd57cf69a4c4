/*
 * Shows the rows of a caller-given SQL statement as a check list and turns the checked rows into a
 * text answer. Carregar runs InstrucaoSQL through dtsExecutar and fills m_entradas and the list
 * widget in the same order, so row i of CheckListBox is always entry i of m_entradas. PreMarcar
 * then checks the rows whose keys appear in SelecaoAnterior. Executar loads before showing the
 * dialog modally. Selecionar builds the answer with MontarResposta and stores it in
 * TextoSelecionado only when at least one row is checked. The caller must set InstrucaoSQL and
 * SelecaoAnterior before Executar or Carregar.
 */
#include "ui/TFrmPesquisaGenerica.h"

#include "data/TADODataSet.h"
#include "data/TLista.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// A key as it is written in the answer's IN list: text between quotes, a number as is;
/// anything else (a date, a flag) is refused rather than written unquoted.
QString ChaveComoTexto(const QVariant& chave)
{
    if (chave.typeId() == QMetaType::QString)
        return QuotedStr(chave.toString());
    return TLista::ValorParaListaSQL(chave);
}

} // namespace

TFrmPesquisaGenerica::TFrmPesquisaGenerica(QWidget* parent, T_DmModeloConexao* Conexao) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaGenerica"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(420, 400);

    PageControl = new QTabWidget(this);
    TabSheetPesquisar = new QWidget;
    PageControl->addTab(TabSheetPesquisar, QStringLiteral("Pesquisar"));
    CheckListBox = new QListWidget(TabSheetPesquisar);
    SpeedButton2 = new QPushButton(QStringLiteral("Marcar todos"), TabSheetPesquisar);
    SpeedButton1 = new QPushButton(QStringLiteral("Desmarcar todos"), TabSheetPesquisar);
    auto* dica1 = new QLabel(QStringLiteral("Para marcar e desmarcar os itens utilize"), TabSheetPesquisar);
    auto* dica2 = new QLabel(QStringLiteral("a barra de espaço"), TabSheetPesquisar);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    // With auto-default off, Enter does not press whichever button has focus; keyPressEvent takes
    // the key and clicks btnSelecionar instead.
    for (QPushButton* botao : { SpeedButton2, SpeedButton1, btnSelecionar, BitBtn1 })
        botao->setAutoDefault(false);
    // The mark-all buttons never take focus, so the list keeps it and the space bar keeps toggling
    // the current row.
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    auto* marcar = new QHBoxLayout;
    marcar->addWidget(SpeedButton2);
    marcar->addWidget(SpeedButton1);
    marcar->addStretch();
    auto* pagina = new QVBoxLayout(TabSheetPesquisar);
    pagina->addWidget(CheckListBox, 1);
    pagina->addLayout(marcar);
    pagina->addWidget(dica1);
    pagina->addWidget(dica2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(BitBtn1);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl, 1);
    principal->addLayout(botoes);

    dtsExecutar = new TADODataSet(this, Conexao);

    connect(SpeedButton2, &QPushButton::clicked, this, [this] { MarcarTodos(true); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { MarcarTodos(false); });
    connect(btnSelecionar, &QPushButton::clicked, this, Protegido(this, [this] { Selecionar(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmPesquisaGenerica::~TFrmPesquisaGenerica() = default;

int TFrmPesquisaGenerica::Executar()
{
    Carregar();
    CheckListBox->setFocus();
    // A current row lets the space bar toggle the first item at once; an empty result leaves no
    // current row.
    if (CheckListBox->count() > 0)
        CheckListBox->setCurrentRow(0);
    return ExecutarModal(*this);
}

void TFrmPesquisaGenerica::Carregar()
{
    try {
        dtsExecutar->Close();
        dtsExecutar->ClearFields(); // the columns come from each statement
        dtsExecutar->SetCommandText(InstrucaoSQL);
        dtsExecutar->Open();
        // A statement with fewer than two columns cannot fill the list; this throw is caught just
        // below like any other failure.
        if (dtsExecutar->FieldCount() < 2)
            throw EKelvora(
                QStringLiteral("Não é possível criar lista com mais de dois campo definido no select."));
    } catch (...) {
        // Every failure of the block, the column check included, reaches the caller as one error
        // with the inner message appended.
        throw EKelvora(
            QStringLiteral("Erro na instrução SQL: \n") + MensagemDoErro(std::current_exception()));
    }
    setWindowTitle(QStringLiteral("Pesquisa"));
    m_entradas.clear();
    CheckListBox->clear();
    TField* chave = dtsExecutar->Fields(0);
    TField* texto = dtsExecutar->Fields(1);
    // Column 0 gives the key and column 1 the shown text; any further columns are ignored. The
    // entry and the list item are appended together, which keeps both lists aligned by index.
    for (dtsExecutar->First(); !dtsExecutar->Eof(); dtsExecutar->Next()) {
        m_entradas.append(TTipo { chave->Value(), texto->AsString() });
        auto* item = new QListWidgetItem(texto->AsString(), CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    PreMarcar();
}

void TFrmPesquisaGenerica::PreMarcar()
{
    // Fewer than two characters cannot hold the surrounding brackets, so nothing is pre-marked.
    if (SelecaoAnterior.size() < 2)
        return;
    // Example: "( 3, 7 )" loses its first and last characters, is trimmed to "3, 7" and gets a
    // closing comma, giving "3, 7,", so every token ends at a comma.
    const QString lista = SelecaoAnterior.mid(1, SelecaoAnterior.size() - 2).trimmed() + u',';
    qsizetype inicio = 0;
    // Returns the text from de up to the next comma; the search starts at de + 1, so a comma at de
    // itself is skipped. On "3, 7," token(0) is "3" and token(3) is "7".
    const auto token = [&lista](qsizetype de) {
        const qsizetype virgula = lista.indexOf(u',', de + 1);
        return virgula < 0 ? lista.mid(de) : lista.mid(de, virgula - de);
    };
    QString atual = token(inicio);
    // A single pass over the rows: keys are matched in order, so they must come in the same order
    // as the rows, as MontarResposta writes them. The loop ends once the last token has been used.
    for (int i = 0; i < m_entradas.size() && inicio < lista.size(); ++i) {
        // Compared as the answer writes keys, so that an answer marks its own rows again.
        if (ChaveComoTexto(m_entradas[i].Chave) != atual)
            continue;
        CheckListBox->item(i)->setCheckState(Qt::Checked);
        const qsizetype virgula = lista.indexOf(u',', inicio + 1);
        // Skips the comma and the space after it: on "3, 7," the comma at 1 moves inicio to 3;
        // after "7" the comma at 4 moves it to 6, past the end, which ends the loop.
        inicio = virgula < 0 ? lista.size() : virgula + 2;
        atual = token(inicio);
    }
}

void TFrmPesquisaGenerica::MarcarTodos(bool Marcar)
{
    for (int i = 0; i < CheckListBox->count(); ++i)
        CheckListBox->item(i)->setCheckState(Marcar ? Qt::Checked : Qt::Unchecked);
}

QString TFrmPesquisaGenerica::MontarResposta() const
{
    QStringList chaves;
    QStringList textos;
    for (int i = 0; i < CheckListBox->count(); ++i) {
        if (CheckListBox->item(i)->checkState() != Qt::Checked)
            continue;
        // m_entradas and the list share indices, so row i's key and text come from entry i.
        chaves << ChaveComoTexto(m_entradas[i].Chave);
        textos << m_entradas[i].Texto;
    }
    if (chaves.isEmpty())
        return QString();
    QString nomes = textos.last();
    // Example: Manhã, Tarde and Noite join as "Manhã, Tarde e Noite"; a single text stands alone.
    if (textos.size() > 1)
        nomes = textos.mid(0, textos.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + nomes;
    // Keys go before the "###" marker and names after it; string keys arrive already quoted by
    // ChaveComoTexto.
    return QStringLiteral("( ") + chaves.join(QStringLiteral(", ")) + QStringLiteral(" ) ### ") + nomes;
}

void TFrmPesquisaGenerica::Selecionar()
{
    const QString resposta = MontarResposta();
    // With nothing checked, the user gets a warning and the dialog stays open with
    // TextoSelecionado untouched.
    if (resposta.isEmpty()) {
        Dialogos().MensagemBotoes(QStringLiteral("ATENÇÃO"), QStringLiteral("Selecione ao menos um item."),
            TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    TextoSelecionado = resposta;
    accept();
}

void TFrmPesquisaGenerica::keyPressEvent(QKeyEvent* Evento)
{
    if (Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter) {
        // A disabled Select button makes Enter do nothing; either way the key is consumed and
        // never reaches the base dialog.
        if (btnSelecionar->isEnabled())
            btnSelecionar->click();
        return;
    }
    QDialog::keyPressEvent(Evento); // Esc: reject
}
