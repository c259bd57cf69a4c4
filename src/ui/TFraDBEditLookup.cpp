/*
 * Implements a data-bound lookup field: a caption, a read-only edit showing the source dataset's
 * description field, and tool buttons to search, clear and open the record's detail. In list mode
 * a drop-down takes the edit's place. The Configurar overloads fill a TConfiguracao, and
 * ConfigurarComum stores it, binds the edit and hooks the source's state changes.
 * DataSourceOrigemStateChange runs on each change: it chooses which buttons and which box show,
 * lays them out through Dispor, and in list mode opens or frees the search module feeding the
 * drop-down. A plain search builds a module from m_classe for that one call only.
 */
#include "ui/TFraDBEditLookup.h"

#include "data/InterfacesPesquisa.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "ui/ControlesDados.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

// Fields left at their defaults mean "not given": an empty CamposOrigem makes Pesquisar pass only
// the key and description, and a null ListaParametros sends no parameters.
struct TFraDBEditLookup::TConfiguracao
{
    TField* CampoChave = nullptr;
    TField* CampoDescricao = nullptr;
    QStringList CamposPesquisa;
    QStringList CamposOrigem;
    TProcedimentoCampo Detalhe;
    TProcedimentoCampo Limpar;
    TProcedimentoCampo Pesquisa;
    const TLista* ListaParametros = nullptr;
    TClasseModuloPesquisa Classe;
    TDataSource* Origem = nullptr;
    bool ModoLista = false;
};

namespace {

QToolButton* CriarBotao(QWidget* dono, const char* nome, const char* dica, int imagem)
{
    auto* botao = new QToolButton(dono);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoRaise(true);
    botao->setToolTip(QString::fromUtf8(dica));
    botao->setIcon(IconeImagem(TListaImagem::imlCadastro, imagem));
    // The box keeps the focus: a click must not take it away from the record being edited.
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}

/// Enter, space and the characters from "0" to "z" start a search in the box.
bool TeclaDePesquisa(const QKeyEvent* evento, QString& texto)
{
    // Shortcuts with Control, Alt or Meta are not searches and reach the box unchanged.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
        // These list every row: the search starts without text.
        texto.clear();
        return true;
    }
    const QString digitado = evento->text();
    // Keys without text, such as arrows or Delete, and multi-character input never start a search.
    if (digitado.size() != 1)
        return false;
    const char16_t c = digitado.at(0).unicode();
    // Compared as UTF-16 code points: digits and unaccented capital and small letters pass, along
    // with the punctuation between them such as "@" and "_"; "é" and "~" do not.
    if (c < u'0' || c > u'z')
        return false;
    texto = digitado;
    return true;
}

} // namespace

TFraDBEditLookup::TFraDBEditLookup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraDBEditLookup"));
    LabelDescricaoCampo = new QLabel(QStringLiteral("Descrição do campo"), this);
    LabelDescricaoCampo->setObjectName(QStringLiteral("LabelDescricaoCampo"));
    DBEdit = new TDBEdit(this);
    DBEdit->setObjectName(QStringLiteral("DBEdit"));
    // Values reach the fields only through search, clear or the drop-down, not by typing into the
    // box.
    DBEdit->SetReadOnly(true);
    // Key presses on the box reach eventFilter below, which turns them into searches.
    DBEdit->installEventFilter(this);
    LabelDescricaoCampo->setBuddy(DBEdit);
    SpeedButtonProcurar = CriarBotao(this, "SpeedButtonProcurar", "Pesquisar", ImagemCadastro::Pesquisar);
    SpeedButtonLimpar = CriarBotao(this, "SpeedButtonLimpar", "Limpar", ImagemCadastro::Limpar);
    SpeedButtonDetalhe
        = CriarBotao(this, "SpeedButtonDetalhe", "Verificar cadastro", ImagemCadastro::Visualizar);
    // Stays hidden until SetDetalheVisivel shows it; ConfigurarComum reads this state to decide
    // whether the button ever appears.
    SpeedButtonDetalhe->hide();
    DBLookupComboBox = new TDBLookupCombo(this);
    DBLookupComboBox->setObjectName(QStringLiteral("DBLookupComboBox"));
    DBLookupComboBox->hide();
    DataSource = new TDataSource(this);
    DataSource->setObjectName(QStringLiteral("DataSource"));

    connect(SpeedButtonProcurar, &QToolButton::clicked, this, Protegido(this, [this] {
        FocarSelecionar(DBEdit);
        Pesquisar(QString());
    }));
    connect(SpeedButtonLimpar, &QToolButton::clicked, this, Protegido(this, [this] { Limpar(); }));
    connect(
        SpeedButtonDetalhe, &QToolButton::clicked, this, Protegido(this, [this] { VerificarCadastro(); }));
    // Runs after the drop-down wrote the key: the description follows it.
    connect(DBLookupComboBox, &QComboBox::activated, this,
        [this](int indice) { ExecutarProtegido(this, [this, indice] { EscolherNaLista(indice); }); });
    setFocusProxy(DBEdit);
}

TFraDBEditLookup::~TFraDBEditLookup()
{
    // Removes our handler so the source does not call into a destroyed frame.
    if (m_origem && m_idManipuladorEstado)
        m_origem->OnStateChange.Desconectar(m_idManipuladorEstado);
    // The drop-down must let go of the module's dataset before the module goes.
    DBLookupComboBox->SetListSource(nullptr);
    DataSource->SetDataSet(nullptr);
}

void TFraDBEditLookup::SetCaption(const QString& Texto)
{
    LabelDescricaoCampo->setText(Texto);
    updateGeometry();
    Dispor();
}

void TFraDBEditLookup::SetDetalheVisivel(bool Visivel)
{
    SpeedButtonDetalhe->setVisible(Visivel);
}

void TFraDBEditLookup::Configurar(TField* CampoChave, TField* CampoDescricao,
    TProcedimentoCampo ProcedimentoDetalhe, TProcedimentoCampo ProcedimentoLimpar,
    TProcedimentoCampo ProcedimentoPesquisa, TClasseModuloPesquisa Classe, TDataSource* DataSourceOrigem)
{
    TConfiguracao c;
    c.CampoChave = CampoChave;
    c.CampoDescricao = CampoDescricao;
    c.Detalhe = std::move(ProcedimentoDetalhe);
    c.Limpar = std::move(ProcedimentoLimpar);
    c.Pesquisa = std::move(ProcedimentoPesquisa);
    c.Classe = std::move(Classe);
    c.Origem = DataSourceOrigem;
    ConfigurarComum(std::move(c));
}

void TFraDBEditLookup::Configurar(TField* CampoChave, TField* CampoDescricao,
    const QStringList& Array_dtsPesquisaFieldNameDS, const QStringList& Array_dtsOrigemFieldNameDS,
    TProcedimentoCampo ProcedimentoDetalhe, TProcedimentoCampo ProcedimentoLimpar,
    TProcedimentoCampo ProcedimentoPesquisa, const TLista* ListaParametros, TClasseModuloPesquisa Classe,
    TDataSource* DataSourceOrigem)
{
    TConfiguracao c;
    c.CampoChave = CampoChave;
    c.CampoDescricao = CampoDescricao;
    c.CamposPesquisa = Array_dtsPesquisaFieldNameDS;
    c.CamposOrigem = Array_dtsOrigemFieldNameDS;
    c.Detalhe = std::move(ProcedimentoDetalhe);
    c.Limpar = std::move(ProcedimentoLimpar);
    c.Pesquisa = std::move(ProcedimentoPesquisa);
    c.ListaParametros = ListaParametros;
    c.Classe = std::move(Classe);
    c.Origem = DataSourceOrigem;
    ConfigurarComum(std::move(c));
}

void TFraDBEditLookup::Configurar(TField* CampoChave, TField* CampoDescricao, const TLista* ListaParametros,
    TClasseModuloPesquisa Classe, TDataSource* DataSourceOrigem)
{
    TConfiguracao c;
    c.CampoChave = CampoChave;
    c.CampoDescricao = CampoDescricao;
    c.ListaParametros = ListaParametros;
    c.Classe = std::move(Classe);
    c.Origem = DataSourceOrigem;
    // In list mode the drop-down replaces the edit while editing, and the search button stays
    // hidden.
    c.ModoLista = true;
    ConfigurarComum(std::move(c));
}

void TFraDBEditLookup::ConfigurarComum(TConfiguracao c)
{
    // A second Configurar first removes the handler the first one added, so one frame never keeps
    // two.
    if (m_origem && m_idManipuladorEstado)
        m_origem->OnStateChange.Desconectar(m_idManipuladorEstado);
    m_idManipuladorEstado = 0;

    m_campoChave = c.CampoChave;
    m_campoDescricao = c.CampoDescricao;
    m_procDetalhe = std::move(c.Detalhe);
    m_procLimpar = std::move(c.Limpar);
    m_procPesquisa = std::move(c.Pesquisa);
    m_classe = std::move(c.Classe);
    m_origem = c.Origem;
    m_modoLista = c.ModoLista;

    DBEdit->SetDataSource(m_origem);
    DBEdit->SetDataField(m_campoDescricao ? m_campoDescricao->FieldName() : QString());
    // The source's earlier handlers keep running; ours is added to them.
    if (m_origem)
        m_idManipuladorEstado = m_origem->OnStateChange.Conectar([this] { DataSourceOrigemStateChange(); });

    // The two lists pair up by position, with origin field i taking search field i, so their sizes
    // must match.
    if (c.CamposOrigem.size() != c.CamposPesquisa.size()) {
        throw EKelvora(QStringLiteral(
            "Os parâmtros Array_dtsOrigemFieldNameDS e Array_dtsPesquisaFieldNameDS não são válidos."));
    }
    m_camposOrigem = c.CamposOrigem;
    m_camposPesquisa = c.CamposPesquisa;

    // Read from the buttons' hidden state now, before DataSourceOrigemStateChange starts hiding
    // them, so a caller must show or hide the detail button before Configurar; showing it also
    // requires a detail procedure.
    m_detalheVisivel = !SpeedButtonDetalhe->isHidden();
    m_procurarVisivel = !SpeedButtonProcurar->isHidden();
    m_limparVisivel = !SpeedButtonLimpar->isHidden();
    if (m_detalheVisivel && !m_procDetalhe)
        throw EKelvora(QStringLiteral("Não foi definido a procedure de execução do SpeedButtonDetalhe."));

    m_temListaParametros = c.ListaParametros != nullptr;
    // Copied, so the caller's list need not outlive this call.
    if (c.ListaParametros)
        m_listaParametros = *c.ListaParametros;
    DataSourceOrigemStateChange();
}

TDataSet* TFraDBEditLookup::DataSetOrigem() const
{
    return m_origem ? m_origem->DataSet() : nullptr;
}

bool TFraDBEditLookup::Editando() const
{
    const TDataSet* dataSet = DataSetOrigem();
    return dataSet && dataSet->EmEdicao();
}

void TFraDBEditLookup::Pesquisar(const QString& Texto)
{
    // Nothing happens unless the source dataset is in edit.
    if (!Editando())
        return;
    if (m_classe) {
        // Freed whatever the search does.
        std::unique_ptr<T_DmModeloDatasetPesquisa> modulo(m_classe(this));
        if (m_temListaParametros)
            modulo->DefinirListaParametros(m_listaParametros);
        if (m_camposOrigem.isEmpty()) {
            // Without field pairs only the key and description fields are passed to the module.
            modulo->PesquisarCampo(m_campoChave, m_campoDescricao, Texto);
            return;
        }
        QList<TField*> destinos;
        QList<TField*> origens;
        // destinos[i] is the source field named CamposOrigem[i] and origens[i] is the module's
        // field named CamposPesquisa[i]; for example, {"Cidade"} and {"Nome"} pair the source's
        // Cidade with the module's Nome.
        for (const QString& nome : m_camposOrigem)
            destinos << DataSetOrigem()->FieldByName(nome);
        for (const QString& nome : m_camposPesquisa)
            origens << modulo->dtsPesquisa->FieldByName(nome);
        modulo->PesquisarCampos(m_campoChave, destinos, Texto, origens, modulo->CampoID());
        return;
    }
    // The procedure runs only when no module class was given.
    if (m_procPesquisa)
        m_procPesquisa(m_campoDescricao);
}

void TFraDBEditLookup::Limpar()
{
    FocarSelecionar(DBEdit);
    if (!Editando())
        return;
    if (m_procLimpar) {
        m_procLimpar(m_campoDescricao);
        return;
    }
    // By default this empties the key and description fields, skipping any that are not set or are
    // read-only.
    for (TField* campo : { m_campoChave, m_campoDescricao }) {
        if (campo && !campo->ReadOnly())
            campo->Clear();
    }
}

void TFraDBEditLookup::VerificarCadastro()
{
    FocarSelecionar(DBEdit);
    const TDataSet* dataSet = DataSetOrigem();
    // Needs an open, non-empty dataset and a procedure, but not edit state, so the detail also
    // works while browsing.
    if (dataSet && dataSet->Active() && !dataSet->IsEmpty() && m_procDetalhe)
        m_procDetalhe(m_campoChave);
}

void TFraDBEditLookup::DataSourceOrigemStateChange()
{
    // Read before the boxes swap, since hiding the focused edit moves focus away.
    const bool tinhaFoco = DBEdit->hasFocus();
    DBEdit->show();
    DBLookupComboBox->hide();
    // While browsing only the detail button may show, and list mode frees its module so no list
    // query stays open.
    if (!Editando()) {
        SpeedButtonProcurar->hide();
        SpeedButtonLimpar->hide();
        SpeedButtonDetalhe->setVisible(m_detalheVisivel);
        Dispor();
        if (m_modoLista)
            LiberarModuloLista();
        return;
    }
    SpeedButtonDetalhe->setVisible(m_detalheVisivel);
    SpeedButtonLimpar->setVisible(m_limparVisivel);
    // In list mode the drop-down does the searching, so the search button stays hidden.
    SpeedButtonProcurar->setVisible(m_procurarVisivel && !m_modoLista);
    Dispor();
    if (!m_modoLista)
        return;
    DBLookupComboBox->show();
    DBEdit->hide();
    AbrirModuloLista();
    // The drop-down takes focus only when the edit had it, so a state change made elsewhere does
    // not pull focus here.
    if (tinhaFoco)
        DBLookupComboBox->setFocus(Qt::OtherFocusReason);
}

void TFraDBEditLookup::AbrirModuloLista()
{
    // A module kept from before is reused, with its query closed for reopening; otherwise one is
    // made from m_classe. With neither, the function returns and the drop-down gets no list.
    if (m_moduloLista)
        m_moduloLista->dtsPesquisa->Close();
    else if (m_classe)
        m_moduloLista = m_classe(this);
    if (!m_moduloLista)
        return;
    if (m_temListaParametros)
        m_moduloLista->DefinirListaParametros(m_listaParametros);
    // Every search module answers IPesquisaRapida (its creation checks it).
    if (auto* rapida = dynamic_cast<IPesquisaRapida*>(m_moduloLista))
        rapida->FiltrarPesquisa(QStringLiteral("%"));
    m_moduloLista->dtsPesquisa->SetMaxRecords(0);
    // Opened only after the parameters and the filter are set.
    m_moduloLista->dtsPesquisa->Open();

    DataSource->SetDataSet(m_moduloLista->dtsPesquisa);
    DBLookupComboBox->SetListSource(DataSource);
    // Several search fields are joined with ";", so {"Nome", "Cidade"} gives "Nome;Cidade"; with
    // none, the module's description field is listed.
    const QString campoLista = m_camposPesquisa.isEmpty()
        ? (m_moduloLista->CampoDS() ? m_moduloLista->CampoDS()->FieldName() : QString())
        : m_camposPesquisa.join(QLatin1Char(';'));
    DBLookupComboBox->SetListField(campoLista);
    DBLookupComboBox->SetKeyField(
        m_moduloLista->CampoID() ? m_moduloLista->CampoID()->FieldName() : QString());
    DBLookupComboBox->SetDataSource(m_origem);
    DBLookupComboBox->SetDataField(m_campoChave ? m_campoChave->FieldName() : QString());
}

void TFraDBEditLookup::LiberarModuloLista()
{
    if (!m_moduloLista)
        return;
    DBLookupComboBox->SetListSource(nullptr);
    DataSource->SetDataSet(nullptr);
    m_moduloLista->dtsPesquisa->Close();
    delete m_moduloLista;
    m_moduloLista = nullptr;
}

void TFraDBEditLookup::EscolherNaLista(int Indice)
{
    // Ignores a choice made with no module, with no row (index below 0) or outside editing.
    if (!m_moduloLista || Indice < 0 || !Editando())
        return;
    TDataSet* lista = m_moduloLista->dtsPesquisa;
    TField* id = m_moduloLista->CampoID();
    TField* ds = m_moduloLista->CampoDS();
    // The chosen line's data is located in the list; if it is not found, nothing is written.
    if (!id || !ds || !lista->Locate(id->FieldName(), DBLookupComboBox->itemData(Indice)))
        return;
    // The key gets the list's id value and the description gets the list's description text.
    if (m_campoChave)
        m_campoChave->SetValue(id->Value());
    if (m_campoDescricao)
        m_campoDescricao->SetAsString(ds->AsString());
}

void TFraDBEditLookup::Dispor()
{
    // Visible buttons take the right end, "Verificar cadastro" outermost; the box (and the
    // drop-down) stretch over what is left.
    const int topo = AlturaRotulo();
    const int altura = DBEdit->sizeHint().height();
    // Example: width 300, edit height 22, detail and clear visible: the detail button goes at x
    // 278 and clear at 256, and the box is 255 wide, leaving a one-pixel gap.
    int direita = width();
    for (QToolButton* botao : { SpeedButtonDetalhe, SpeedButtonLimpar, SpeedButtonProcurar }) {
        if (botao->isHidden())
            continue;
        botao->setGeometry(direita - altura, topo, altura, altura);
        direita -= altura;
    }
    // The caption fills the rows above the box, minus the 2-pixel gap that AlturaRotulo added.
    LabelDescricaoCampo->setGeometry(0, 0, width(), qMax(0, topo - 2));
    const int largura = qMax(0, direita - 1);
    DBEdit->setGeometry(0, topo, largura, altura);
    DBLookupComboBox->setGeometry(0, topo, largura, altura);
}

QWidget* TFraDBEditLookup::ControleFoco() const
{
    if (!DBLookupComboBox->isHidden())
        return DBLookupComboBox;
    return DBEdit;
}

QSize TFraDBEditLookup::sizeHint() const
{
    return { 340, AlturaRotulo() + DBEdit->sizeHint().height() };
}

// The 2 extra pixels are the gap between caption and box that Dispor leaves.
int TFraDBEditLookup::AlturaRotulo() const
{
    // A frame placed in a form row is captioned by the form and takes no room for its own.
    return LabelDescricaoCampo->text().isEmpty() ? 0 : LabelDescricaoCampo->sizeHint().height() + 2;
}

QSize TFraDBEditLookup::minimumSizeHint() const
{
    return { 120, sizeHint().height() };
}

void TFraDBEditLookup::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Buttons and boxes are placed by hand, so every resize must lay them out again.
    Dispor();
}

bool TFraDBEditLookup::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses on the edit box are handled here; everything else goes the usual way.
    if (objeto == DBEdit && evento->type() == QEvent::KeyPress) {
        QString texto;
        // While browsing the keys keep their usual meaning (Enter may close a dialog).
        if (Editando() && TeclaDePesquisa(static_cast<QKeyEvent*>(evento), texto)) {
            ExecutarProtegido(this, [this, &texto] { Pesquisar(texto); });
            // Consumed, so the read-only box does not also act on a key that started a search.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
