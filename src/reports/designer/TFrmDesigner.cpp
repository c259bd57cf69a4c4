/*
 * Hosts the report designer dialog. It reads the template bytes into a TDocumentoDesigner it owns,
 * and builds the canvas scene, the property editor and the data, script and dialog tabs on that
 * one document. Toolbar actions, stored in m_acoes under their display labels, call the editing
 * methods; these change the document through its own methods and then reselect the result in the
 * scene. The undo stack's clean state and the document's change signal drive the title's asterisk.
 * Saving and opening go through the hooks in m_ganchos, and closing or Esc first asks to save
 * unsaved changes, with m_fechando letting the dialog's own close path through once the user has
 * agreed.
 */
#include "reports/designer/TFrmDesigner.h"

#include "data/TDmConexao.h"
#include "reports/TGerenciadorRelatorio.h"
#include "reports/designer/CamposFormulario.h"
#include "reports/designer/ItensCena.h"
#include "reports/designer/TCenaDesigner.h"
#include "reports/designer/TEditorConjuntosDados.h"
#include "reports/designer/TEditorDialogos.h"
#include "reports/designer/TEditorPropriedades.h"
#include "reports/designer/TEditorScript.h"
#include "reports/designer/TFormObjeto.h"
#include "reports/designer/TFrmTextoRico.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TEscritorModelo.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TRelatorio.h"
#include "ui/Dialogos.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

/// Copied objects, shared by every designer of the program run.
QList<TObjetoModelo>& AreaTransferencia()
{
    // A function-local static, built on first use and shared by every designer in the process, so
    // objects copied in one designer can be pasted into another.
    static QList<TObjetoModelo> objetos;
    return objetos;
}

// Default width and height in millimetres of a new object; a line is 50 mm long with no height.
// Any kind not listed falls back to 20 by 5.
QSizeF TamanhoInicial(TTipoObjeto tipo)
{
    switch (tipo) {
    case TTipoObjeto::Texto:
        return { 40, 5 };
    case TTipoObjeto::Imagem:
        return { 24, 15 };
    case TTipoObjeto::Linha:
        return { 50, 0 };
    case TTipoObjeto::Retangulo:
        return { 30, 10 };
    case TTipoObjeto::CodigoBarras:
        return { 40, 12 };
    case TTipoObjeto::CaixaMarcacao:
        return { 4, 4 };
    case TTipoObjeto::SubRelatorio:
        return { 60, 5 };
    case TTipoObjeto::TextoRico:
        return { 60, 10 };
    }
    return { 20, 5 };
}

// Order and labels of the Banda menu; the labels are read as UTF-8.
const QList<QPair<TTipoBanda, const char*>> TiposBanda = {
    { TTipoBanda::Titulo, "Título do relatório" },
    { TTipoBanda::CabecalhoPagina, "Cabeçalho de página" },
    { TTipoBanda::CabecalhoGrupo, "Cabeçalho de grupo" },
    { TTipoBanda::DadosMestre, "Dados mestre" },
    { TTipoBanda::DadosDetalhe, "Dados detalhe" },
    { TTipoBanda::RodapeGrupo, "Rodapé de grupo" },
    { TTipoBanda::Sumario, "Sumário" },
    { TTipoBanda::RodapePagina, "Rodapé de página" },
    { TTipoBanda::Filha, "Filha" },
};

// Order and labels of the Objeto menu; each label, prefixed with "Inserir ", is also the action's
// key in m_acoes.
const QList<QPair<TTipoObjeto, const char*>> TiposObjeto = {
    { TTipoObjeto::Texto, "Texto" },
    { TTipoObjeto::TextoRico, "Texto formatado" },
    { TTipoObjeto::Imagem, "Imagem" },
    { TTipoObjeto::Linha, "Linha" },
    { TTipoObjeto::Retangulo, "Retângulo" },
    { TTipoObjeto::CodigoBarras, "Código de barras" },
    { TTipoObjeto::CaixaMarcacao, "Caixa de marcação" },
    { TTipoObjeto::SubRelatorio, "Sub-relatório" },
};

TModeloRelatorio LerModelo(const QByteArray& xml, const QString& nome)
{
    // Empty or whitespace-only bytes mean a new report; anything else goes to TLeitorModelo::Ler,
    // and nothing here catches what it throws.
    if (xml.trimmed().isEmpty())
        return TDocumentoDesigner::ModeloNovo(nome);
    return TLeitorModelo::Ler(xml, nome);
}

} // namespace

TFrmDesigner::TFrmDesigner(
    const QByteArray& modelo, const QString& nomeRelatorio, TGanchosDesigner ganchos, QWidget* parent)
    : QDialog(parent), m_documento(std::make_unique<TDocumentoDesigner>(LerModelo(modelo, nomeRelatorio))),
      m_nomeRelatorio(nomeRelatorio), m_ganchos(std::move(ganchos))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // As large as the design asks, but never beyond a small school screen.
    const QScreen* tela = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen, the fallback area gives a 1280 by 820 window; a 1366 by 728 work area
    // gives 1320 by 688.
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1320, 860);
    resize(std::min(1320, area.width() - 40), std::min(860, area.height() - 40));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_cena = new TCenaDesigner(m_documento.get(), this);
    m_abas = new QTabWidget(this);
    auto* divisor = new QSplitter(m_abas);
    m_visao = new QGraphicsView(m_cena, divisor);
    m_visao->setDragMode(QGraphicsView::RubberBandDrag);
    m_visao->setRenderHint(QPainter::Antialiasing);
    m_visao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The canvas and the property editor share the splitter; the stretch factors below give all
    // extra width to the canvas.
    m_propriedades = new TEditorPropriedades(m_documento.get(), m_cena, divisor);
    divisor->addWidget(m_visao);
    divisor->addWidget(m_propriedades);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 0);
    m_conjuntos = new TEditorConjuntosDados(m_documento.get(), m_abas);
    m_script = new TEditorScript(m_documento.get(), m_abas);
    m_dialogos = new TEditorDialogos(m_documento.get(), m_abas);
    m_abas->addTab(divisor, QStringLiteral("Página"));
    m_abas->addTab(m_conjuntos, QStringLiteral("Dados"));
    m_abas->addTab(m_script, QStringLiteral("Script"));
    m_abas->addTab(m_dialogos, QStringLiteral("Diálogos"));

    // Must run before the tabs are added: CriarAcoes appends the toolbar to this same vertical
    // layout, which puts it above the tabs, and it casts layout() to QVBoxLayout.
    CriarAcoes();
    layout->addWidget(m_abas);
    // Both signals refresh the title, so the trailing asterisk follows edits, undoing back to the
    // saved state, and saves.
    connect(m_documento.get(), &TDocumentoDesigner::ModeloAlterado, this, &TFrmDesigner::AtualizarTitulo);
    connect(&m_documento->Pilha(), &QUndoStack::cleanChanged, this, &TFrmDesigner::AtualizarTitulo);
    connect(m_cena, &QGraphicsScene::selectionChanged, this, [this] {
        // Excluir works on a selected band as well as on objects, while Copiar only copies
        // objects, so Copiar is set again from the object test alone.
        const bool objetos = !m_cena->Selecionados().isEmpty();
        for (const char* nome : { "Copiar", "Excluir" })
            m_acoes.value(QString::fromLatin1(nome))->setEnabled(objetos || m_cena->BandaSelecionada() >= 0);
        m_acoes.value(QStringLiteral("Copiar"))->setEnabled(objetos);
    });
    connect(
        m_cena, &TCenaDesigner::InsercaoPedida, this, [this](TTipoObjeto tipo, int banda, const QPointF& mm) {
            // Placement ends the insertion cross cursor. The new object takes the clicked point as
            // its top-left corner and the kind's default size, and becomes the only selection.
            m_visao->viewport()->unsetCursor();
            ExecutarProtegido(this, [&] {
                const TRefObjeto ref
                    = m_documento->AdicionarObjeto(banda, tipo, QRectF(mm, TamanhoInicial(tipo)));
                m_cena->Selecionar({ ref });
            });
        });
    connect(m_cena, &TCenaDesigner::EdicaoPedida, this, Protegido(this, [this] { EditarTexto(); }));
    AtualizarTitulo();
    // Once shown (the scroll ranges are final then), start at the page's top-left corner.
    QTimer::singleShot(0, this, [this] {
        // A 1 by 1 rectangle at the scene's top-left corner scrolls the view just enough to bring
        // that corner into sight.
        m_visao->ensureVisible(m_cena->sceneRect().topLeft().x(), m_cena->sceneRect().top(), 1, 1);
    });
}

// Members are destroyed before the QDialog base deletes its child widgets, so m_acoes and the
// document are gone while the scene and the editors still exist. Cutting every connection from the
// scene and the document keeps signals raised during that teardown, such as a selection change,
// from reaching slots that read those members.
TFrmDesigner::~TFrmDesigner()
{
    // The editors listen to the document: they go first.
    m_cena->disconnect();
    m_documento->disconnect();
}

QAction* TFrmDesigner::Acao(const QString& nome) const
{
    // Returns nullptr for a name with no action. Keys are the display labels, with the "Inserir "
    // prefix for object kinds.
    return m_acoes.value(nome);
}

void TFrmDesigner::CriarAcoes()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);
    // Each toolbar action gets its shortcut with window context, so it fires anywhere in this
    // dialog. Its handler is wrapped by Protegido, and its label becomes its key in m_acoes.
    const auto acao = [this, barra](const QString& nome, const QKeySequence& atalho, auto funcao) {
        QAction* a = barra->addAction(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Protegido(this, funcao));
        m_acoes.insert(nome, a);
        return a;
    };
    acao(QStringLiteral("Abrir"), QKeySequence::Open, [this] { Abrir(); });
    acao(QStringLiteral("Salvar"), QKeySequence::Save, [this] { Salvar(false); });
    acao(QStringLiteral("Salvar como"), QKeySequence::SaveAs, [this] { Salvar(true); });
    barra->addSeparator();
    // The undo stack's own actions follow its state: they enable themselves and take the text of
    // the next command.
    QAction* desfazer = m_documento->Pilha().createUndoAction(this, QStringLiteral("Desfazer"));
    desfazer->setShortcut(QKeySequence::Undo);
    QAction* refazer = m_documento->Pilha().createRedoAction(this, QStringLiteral("Refazer"));
    refazer->setShortcut(QKeySequence::Redo);
    barra->addAction(desfazer);
    barra->addAction(refazer);
    m_acoes.insert(QStringLiteral("Desfazer"), desfazer);
    m_acoes.insert(QStringLiteral("Refazer"), refazer);
    barra->addSeparator();
    acao(QStringLiteral("Copiar"), QKeySequence::Copy, [this] { Copiar(); });
    acao(QStringLiteral("Colar"), QKeySequence::Paste, [this] { Colar(); });
    acao(QStringLiteral("Excluir"), QKeySequence::Delete, [this] { Excluir(); });
    barra->addSeparator();

    auto* menuBanda = new QMenu(this);
    for (const auto& [tipo, nome] : TiposBanda) {
        // Copied into a plain variable because a structured binding cannot be captured by a lambda
        // before C++20.
        const TTipoBanda t = tipo;
        menuBanda->addAction(QString::fromUtf8(nome), this, Protegido(this, [this, t] { InserirBanda(t); }));
    }
    auto* botaoBanda = new QToolButton(barra);
    botaoBanda->setText(QStringLiteral("Banda"));
    botaoBanda->setMenu(menuBanda);
    botaoBanda->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(botaoBanda);
    auto* menuObjeto = new QMenu(this);
    for (const auto& [tipo, nome] : TiposObjeto) {
        const TTipoObjeto t = tipo;
        // Placed where the user then clicks on a band, as drawing tools do.
        QAction* a = menuObjeto->addAction(QString::fromUtf8(nome), this, [this, t] {
            m_cena->DefinirInsercao(t);
            m_visao->viewport()->setCursor(Qt::CrossCursor);
        });
        m_acoes.insert(QStringLiteral("Inserir ") + QString::fromUtf8(nome), a);
    }
    auto* botaoObjeto = new QToolButton(barra);
    botaoObjeto->setText(QStringLiteral("Objeto"));
    botaoObjeto->setMenu(menuObjeto);
    botaoObjeto->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(botaoObjeto);
    barra->addSeparator();

    // Alignment in one menu: the toolbar keeps room for "Visualizar".
    auto* menuAlinhar = new QMenu(this);
    const auto alinhar = [this, menuAlinhar](const QString& nome, TAlinhamentoObjetos como) {
        QAction* a = menuAlinhar->addAction(nome);
        connect(a, &QAction::triggered, this, Protegido(this, [this, como] { Alinhar(como); }));
        m_acoes.insert(nome, a);
    };
    alinhar(QStringLiteral("Alinhar à esquerda"), TAlinhamentoObjetos::Esquerda);
    alinhar(QStringLiteral("Alinhar à direita"), TAlinhamentoObjetos::Direita);
    alinhar(QStringLiteral("Alinhar ao topo"), TAlinhamentoObjetos::Topo);
    alinhar(QStringLiteral("Alinhar à base"), TAlinhamentoObjetos::Base);
    menuAlinhar->addSeparator();
    alinhar(QStringLiteral("Mesmo tamanho"), TAlinhamentoObjetos::MesmoTamanho);
    auto* botaoAlinhar = new QToolButton(barra);
    botaoAlinhar->setText(QStringLiteral("Alinhar"));
    botaoAlinhar->setMenu(menuAlinhar);
    botaoAlinhar->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(botaoAlinhar);
    barra->addSeparator();
    barra->addWidget(new QLabel(QStringLiteral(" Grade: "), barra));
    auto* grade = new QComboBox(barra);
    for (double passo : { 0.5, 1.0, 2.0, 5.0 })
        grade->addItem(QStringLiteral("%1 mm").arg(QLocale().toString(passo)), passo);
    grade->addItem(QStringLiteral("Sem grade"), 0.0);
    // Starts at 1 mm. activated fires only on a user choice, so this selection itself does not
    // call DefinirGrade.
    grade->setCurrentIndex(1);
    connect(grade, &QComboBox::activated, this,
        [this, grade] { m_cena->DefinirGrade(grade->currentData().toDouble()); });
    barra->addWidget(grade);
    barra->addWidget(new QLabel(QStringLiteral(" Zoom: "), barra));
    auto* zoom = new QComboBox(barra);
    for (int porcento : { 75, 100, 125, 150, 200 })
        zoom->addItem(QStringLiteral("%1%").arg(porcento), porcento / 100.0);
    // Connected before the initial index is set below, so currentIndexChanged applies that first
    // zoom to the view.
    connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom] {
        const double fator = zoom->currentData().toDouble();
        m_visao->setTransform(QTransform::fromScale(fator, fator));
    });
    // A narrow screen starts at 100%, so the whole page width fits beside the properties.
    zoom->setCurrentIndex(width() >= 1500 ? 2 : 1);
    barra->addWidget(zoom);
    barra->addSeparator();
    acao(QStringLiteral("Visualizar"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Visualizar(); });
    // Every stored action is also added to the dialog, so its shortcut is active on the dialog
    // itself and not only through the toolbar or a menu.
    for (QAction* a : m_acoes)
        addAction(a);
    // Nothing is selected yet; the selectionChanged handler enables these later.
    m_acoes.value(QStringLiteral("Copiar"))->setEnabled(false);
    m_acoes.value(QStringLiteral("Excluir"))->setEnabled(false);
}

void TFrmDesigner::AtualizarTitulo()
{
    // The name given by the caller wins over the template's own name. With both empty the title
    // shows "<Sem nome>", and an unsaved document adds " *", as in "Editor de relatórios - Vendas
    // *".
    const QString nome = m_nomeRelatorio.isEmpty() ? m_documento->Modelo().Nome : m_nomeRelatorio;
    setWindowTitle(QStringLiteral("Editor de relatórios - %1%2")
                       .arg(nome.isEmpty() ? QStringLiteral("<Sem nome>") : nome,
                           m_documento->Alterado() ? QStringLiteral(" *") : QString()));
}

void TFrmDesigner::ConfirmarEdicoes()
{
    // A multi-line field commits when it loses the focus.
    if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco))
        foco->clearFocus();
    // Clearing focus only covers the focused field; the script editor is also asked to apply its
    // text explicitly.
    m_script->Aplicar();
}

void TFrmDesigner::EditarTexto()
{
    const QList<TRefObjeto> refs = m_cena->Selecionados();
    // With zero or several selected objects there is nothing to open.
    if (refs.size() != 1)
        return;
    const TObjetoModelo& objeto = m_documento->Objeto(refs.first());
    // A rich text whose content is RTF or empty goes to the formatted editor. A text that is
    // wholly a bracketed expression falls through to the plain text field.
    if (objeto.Tipo == TTipoObjeto::TextoRico && TFrmTextoRico::Editavel(objeto.Texto)) {
        m_propriedades->FormObjeto()->EditarTextoRico();
        return;
    }
    QPlainTextEdit* campo = m_propriedades->FormObjeto()->CampoTexto();
    campo->setFocus();
    campo->selectAll();
}

int TFrmDesigner::BandaAlvo() const
{
    // A selected object's band wins over a selected band. With neither, the scene's value is
    // returned, and callers treat a negative value as none.
    const QList<TRefObjeto> objetos = m_cena->Selecionados();
    if (!objetos.isEmpty())
        return objetos.first().Banda;
    return m_cena->BandaSelecionada();
}

TRefObjeto TFrmDesigner::InserirObjeto(TTipoObjeto tipo)
{
    int banda = BandaAlvo();
    // With no target band, fall back to the first band, or refuse when the template has none. The
    // object starts at the band's top-left corner.
    if (banda < 0) {
        if (m_documento->Modelo().Bandas.isEmpty())
            throw EKelvora(QStringLiteral("Insira uma banda antes de inserir objetos."));
        banda = 0;
    }
    const TRefObjeto ref
        = m_documento->AdicionarObjeto(banda, tipo, QRectF(QPointF(0, 0), TamanhoInicial(tipo)));
    m_cena->Selecionar({ ref });
    return ref;
}

int TFrmDesigner::InserirBanda(TTipoBanda tipo)
{
    const int banda = m_documento->AdicionarBanda(tipo);
    m_cena->SelecionarBanda(banda);
    return banda;
}

void TFrmDesigner::Copiar()
{
    QList<TObjetoModelo> objetos;
    for (const TRefObjeto& ref : m_cena->Selecionados())
        objetos.append(m_documento->Objeto(ref));
    // An empty selection leaves the previous clipboard contents alone.
    if (!objetos.isEmpty())
        AreaTransferencia() = objetos;
}

void TFrmDesigner::Colar()
{
    if (AreaTransferencia().isEmpty())
        return;
    int banda = BandaAlvo();
    if (banda < 0)
        banda = 0;
    // The fallback to band 0 still needs a band to exist; with no bands the paste does nothing.
    if (banda >= m_documento->Modelo().Bandas.size())
        return;
    // The pasted objects' references become the new selection.
    m_cena->Selecionar(m_documento->ColarObjetos(banda, AreaTransferencia()));
}

void TFrmDesigner::Excluir()
{
    const QList<TRefObjeto> objetos = m_cena->Selecionados();
    // Selected objects take precedence; the band is deleted only when no object is selected.
    if (!objetos.isEmpty()) {
        m_documento->ExcluirObjetos(objetos);
        return;
    }
    const int banda = m_cena->BandaSelecionada();
    if (banda >= 0)
        m_documento->ExcluirBanda(banda);
}

void TFrmDesigner::Alinhar(TAlinhamentoObjetos como)
{
    const QList<TRefObjeto> refs = m_cena->Selecionados();
    // Aligning needs at least two objects; the rectangles are collected in selection order.
    if (refs.size() < 2)
        return;
    QList<QRectF> retangulos;
    for (const TRefObjeto& ref : refs) {
        const TObjetoModelo& o = m_documento->Objeto(ref);
        retangulos.append(QRectF(o.X, o.Y, o.Largura, o.Altura));
    }
    // The global ::Alinhar computes the new rectangles; the qualifier is needed because this
    // member function hides that name. The last argument names the step in the undo history.
    m_documento->DefinirGeometria(refs, ::Alinhar(retangulos, como),
        como == TAlinhamentoObjetos::MesmoTamanho ? QStringLiteral("Mesmo tamanho")
                                                  : QStringLiteral("Alinhar"));
    m_cena->Selecionar(refs);
}

bool TFrmDesigner::Salvar(bool como)
{
    // Pending typing is committed first, so it is part of what gets validated and written.
    ConfirmarEdicoes();
    const TModeloRelatorio& modelo = m_documento->Modelo();
    try {
        // A template the engine would refuse is never stored.
        TLeitorModelo::Validar(modelo, m_nomeRelatorio);
        // No hook, or a hook returning false, counts as not saved: the document stays marked as
        // changed.
        if (!m_ganchos.Salvar || !m_ganchos.Salvar(TEscritorModelo::Escrever(modelo), como))
            return false;
    } catch (const EKelvora& e) {
        Dialogos().Mensagem(e.Mensagem());
        return false;
    }
    // Only here does the document become clean, which clears the asterisk.
    m_documento->MarcarSalvo();
    AtualizarTitulo();
    return true;
}

void TFrmDesigner::Abrir()
{
    if (!m_ganchos.Abrir)
        return;
    // An empty optional means nothing was chosen, and the current document stays.
    const std::optional<QByteArray> xml = m_ganchos.Abrir();
    if (!xml)
        return;
    TModeloRelatorio modelo;
    try {
        modelo = TLeitorModelo::Ler(*xml, m_nomeRelatorio);
    } catch (const ERelatorio& e) {
        Dialogos().Mensagem(e.Mensagem());
        return;
    }
    // Replaces the template inside the same document object.
    m_documento->Carregar(std::move(modelo));
    AtualizarTitulo();
}

void TFrmDesigner::Visualizar()
{
    ConfirmarEdicoes();
    // The preview runs the in-memory template, unsaved edits included, against the DmConexao
    // connection.
    TRelatorio relatorio(m_documento->Modelo(), m_nomeRelatorio);
    TGerenciadorRelatorio::DefinirLogos(relatorio);
    relatorio.Visualizar(DmConexao, TLista(), this);
}

bool TFrmDesigner::PodeFechar()
{
    ConfirmarEdicoes();
    if (!m_documento->Alterado())
        return true;
    // 0 is yes (save, and close only if the save succeeded), 1 is no (discard and close), and
    // anything else cancels.
    switch (Dialogos().PerguntaSimNaoCancelar(windowTitle(), QStringLiteral("Salvar alterações?"))) {
    case 0:
        return Salvar(false);
    case 1:
        return true;
    default:
        return false;
    }
}

void TFrmDesigner::reject()
{
    if (m_cena->Insercao()) { // Esc drops the object being placed, not the designer
        m_cena->DefinirInsercao(std::nullopt);
        m_visao->viewport()->unsetCursor();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog, so once closeEvent has asked, this
    // flag lets that inner call close without asking again.
    if (m_fechando)
        return QDialog::reject();
    bool pode = false;
    // If PodeFechar throws, pode keeps false and the designer stays open.
    ExecutarProtegido(this, [&] { pode = PodeFechar(); });
    if (!pode)
        return;
    // Set before closing, so a re-entrant close does not prompt again.
    m_fechando = true;
    QDialog::reject();
}

void TFrmDesigner::closeEvent(QCloseEvent* evento)
{
    if (m_fechando)
        return QDialog::closeEvent(evento);
    bool pode = false;
    ExecutarProtegido(this, [&] { pode = PodeFechar(); });
    if (!pode) {
        // Ignoring the event keeps the window open.
        evento->ignore();
        return;
    }
    m_fechando = true;
    QDialog::closeEvent(evento);
}
