/*
 * Edits a rich text for a caller in a modal dialog. PrepararFormulario reads the caller's device
 * into a byte copy, the first show loads that copy into the editor, and each save turns the
 * document back into RTF and hands it to the caller's AoSalvar callback. Commands are QActions
 * built by Acao and shared by the menus and the tool bar. SelectionChange copies the format at the
 * cursor into the tool bar buttons, font boxes and ruler markers, setting m_atualizando so that
 * the toggles it causes are not written back to the text; ruler drops go the other way through
 * MarcadorSolto. Closing, importing and dropping a file all go through ConfirmarSalvar first, and
 * EditarTexto creates, prepares and runs a window in one call.
 */
#include "ui/TFrmRichEdit.h"

#include "ui/Dialogos.h"
#include "ui/DocumentoRtf.h"
#include "ui/ExecucaoModal.h"
#include "ui/TReguaTexto.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString TituloConfirmacao = QStringLiteral("Mensagem de confirmação");
const QString FiltroArquivos = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
// Used both as the editor's side gutter and when converting ruler marker positions back into
// indents in MarcadorSolto.
constexpr int Margem = 6;

/// Why an RTF text cannot be read whole, or empty when it can: bytes that are no text, or an
/// RTF whose groups do not close (a file cut short would silently lose its end).
QString ProblemaRtf(const QByteArray& Rtf, bool Completo)
{
    // Checked before Completo: a text that is not RTF is accepted as plain text whatever Completo
    // says, unless it holds a NUL byte.
    if (!DocumentoRtf::EhRtf(Rtf))
        return Rtf.contains('\0') ? QStringLiteral("não é um texto RTF nem um texto simples") : QString();
    if (!Completo)
        return QStringLiteral("o texto RTF está incompleto ou danificado (os grupos \"{ }\" não se fecham)");
    return {};
}

/// The editing area: a gutter of 6 pixels at both sides of the text.
class TEditorTexto : public QTextEdit
{
public:
    explicit TEditorTexto(QWidget* parent) : QTextEdit(parent)
    {
        setViewportMargins(Margem, 0, Margem, 0);
        setTabChangesFocus(false);
        setAcceptRichText(true);
    }
};

QIcon IconeDesenhado(const std::function<void(QPainter&)>& Desenhar)
{
    // Every icon is a 16x16 transparent pixmap with a 1-pixel dark pen already set, so each
    // drawing only adds its own shapes.
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setPen(QPen(QColor(40, 40, 40), 1));
    Desenhar(pintor);
    return QIcon(imagem);
}

/// The alignment icons: four lines placed as the alignment places text.
QIcon IconeAlinhamento(int Alinhamento)
{
    return IconeDesenhado([Alinhamento](QPainter& p) {
        const int larguras[] = { 14, 9, 14, 7 };
        for (int i = 0; i < 4; ++i) {
            // Values are 0 left, 1 right, 2 center and 3 justify, the same as the alignment
            // actions' data. Justify draws every line at the full width of 14. For right, a line
            // of width 9 starts at x 15 - 9 = 6 and ends at 14. For center, width 7 starts at (16
            // - 7) / 2 = 4. Lines sit at y 3, 6, 9 and 12.
            const int largura = Alinhamento == 3 ? 14 : larguras[i];
            int x = 1;
            if (Alinhamento == 1)
                x = 15 - largura;
            else if (Alinhamento == 2)
                x = (16 - largura) / 2;
            p.drawLine(x, 3 + i * 3, x + largura - 1, 3 + i * 3);
        }
    });
}

QIcon IconeMarcadores()
{
    return IconeDesenhado([](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            p.fillRect(1, 3 + i * 4, 2, 2, QColor(40, 40, 40));
            p.drawLine(5, 4 + i * 4, 14, 4 + i * 4);
        }
    });
}

QIcon IconeLetra(const QString& Letra, bool Negrito, bool Italico, bool Sublinhado)
{
    return IconeDesenhado([=](QPainter& p) {
        QFont fonte(QStringLiteral("Serif"));
        fonte.setPixelSize(13);
        fonte.setBold(Negrito);
        fonte.setItalic(Italico);
        fonte.setUnderline(Sublinhado);
        p.setFont(fonte);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letra);
    });
}

QIcon IconeImpressora()
{
    return IconeDesenhado([](QPainter& p) {
        p.drawRect(4, 1, 7, 5);
        p.fillRect(1, 6, 14, 6, QColor(150, 150, 150));
        p.drawRect(1, 6, 13, 6);
        p.fillRect(4, 10, 8, 5, Qt::white);
        p.drawRect(4, 10, 7, 5);
    });
}

QIcon IconeCortar()
{
    return IconeDesenhado([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.drawEllipse(QRectF(1.5, 10.5, 4, 4));
        p.drawEllipse(QRectF(9.5, 10.5, 4, 4));
    });
}

QIcon IconeCopiar()
{
    return IconeDesenhado([](QPainter& p) {
        p.fillRect(1, 1, 9, 10, Qt::white);
        p.drawRect(1, 1, 8, 10);
        p.fillRect(6, 5, 9, 10, Qt::white);
        p.drawRect(6, 5, 8, 10);
        for (int y : { 8, 10, 12 })
            p.drawLine(8, y, 12, y);
    });
}

QIcon IconeColar()
{
    return IconeDesenhado([](QPainter& p) {
        p.fillRect(2, 2, 11, 13, QColor(190, 150, 90));
        p.drawRect(2, 2, 11, 13);
        p.fillRect(5, 1, 5, 3, QColor(120, 120, 120));
        p.fillRect(6, 6, 8, 9, Qt::white);
        p.drawRect(6, 6, 8, 9);
    });
}

/// "Font Name|Select font name": the part before the bar is the tooltip, the part after it
/// the status bar text; without a bar both are the whole hint.
void DefinirDica(QObject* Alvo, const QString& Dica)
{
    const qsizetype barra = Dica.indexOf(QLatin1Char('|'));
    const QString curta = barra < 0 ? Dica : Dica.left(barra);
    const QString longa = barra < 0 ? Dica : Dica.mid(barra + 1);
    // Actions and widgets have separate tooltip setters; any other object gets nothing.
    if (auto* acao = qobject_cast<QAction*>(Alvo)) {
        acao->setToolTip(curta);
        acao->setStatusTip(longa);
    } else if (auto* controle = qobject_cast<QWidget*>(Alvo)) {
        controle->setToolTip(curta);
        controle->setStatusTip(longa);
    }
}

} // namespace

TFrmRichEdit::TFrmRichEdit(QWidget* Dono) : QDialog(Dono)
{
    setObjectName(QStringLiteral("FrmRichEdit"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setAcceptDrops(true);
    resize(800, 500);
    // The fixed start position applies only to a window without an owner or whose owner is a
    // window itself.
    if (!Dono || Dono->isWindow())
        move(261, 167);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    layout->setMenuBar(MainMenu);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
    layout->addWidget(ToolBar);
    Ruler = new TReguaTexto(this);
    layout->addWidget(Ruler);
    Editor = new TEditorTexto(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // The text edit handles drops on its viewport itself, so this filter lets eventFilter see file
    // drops first.
    Editor->viewport()->installEventFilter(this);
    layout->addWidget(Editor, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    PainelPosicao = new QLabel(StatusBar);
    PainelModificado = new QLabel(StatusBar);
    PainelModificado->setAlignment(Qt::AlignCenter);
    PainelVazio = new QLabel(StatusBar);
    // Three fixed-width panels: the cursor position, the modified flag and an empty one.
    const std::pair<QLabel*, int> paineis[]
        = { { PainelPosicao, 120 }, { PainelModificado, 60 }, { PainelVazio, 50 } };
    for (const auto& [painel, largura] : paineis) {
        painel->setFixedWidth(largura);
        painel->setFrameShape(QFrame::StyledPanel);
        StatusBar->addWidget(painel);
    }
    layout->addWidget(StatusBar);

    // Order matters: CriarAcoes needs Editor for the undo, cut, copy and paste connections, and
    // CriarMenus and CriarBarra add the actions it creates. CriarBarra also creates FontName and
    // FontSize, which are used below and by SelectionChange.
    CriarAcoes();
    CriarMenus();
    CriarBarra();

    connect(Editor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::textChanged, this, [this] { AtualizarModificado(); });
    // textChanged and modificationChanged both refresh the panel, so it follows typing, undoing
    // back to the saved state, and setModified calls.
    connect(Editor->document(), &QTextDocument::modificationChanged, this, [this] { AtualizarModificado(); });
    connect(Editor, &QTextEdit::copyAvailable, this, [this] { AtualizarAcoesEdicao(); });
    connect(Editor, &QTextEdit::undoAvailable, this, [this] { AtualizarAcoesEdicao(); });
    // The paste action follows the clipboard as well as the editor's own changes.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { AtualizarAcoesEdicao(); });
    connect(Ruler, &TReguaTexto::MarcadorSolto, this, [this](QLabel* m) { MarcadorSolto(m); });

    DefinirLegenda();
    // The font box is filled before the first SelectionChange, which writes the current family
    // into its edit text.
    QStringList fontes = QFontDatabase::families();
    fontes.sort(Qt::CaseInsensitive);
    FontName->addItems(fontes);
    SelectionChange();
    // The toolkit's default font of the classic editor.
    QTextCharFormat padrao;
    padrao.setFontFamilies({ QStringLiteral("MS Sans Serif") });
    padrao.setFontPointSize(8);
    Editor->mergeCurrentCharFormat(padrao);
    AtualizarAcoesEdicao();
}

TFrmRichEdit::~TFrmRichEdit() = default;

// Builds a window-wide action; with a null Execucao no handler is connected and the caller
// connects its own. Adding it to the dialog keeps its shortcut active anywhere in the window.
QAction* TFrmRichEdit::Acao(const QString& Nome, const QString& Legenda, const QKeySequence& Atalho,
    const QString& Dica, void (TFrmRichEdit::*Execucao)())
{
    auto* acao = new QAction(Legenda, this);
    acao->setObjectName(Nome);
    acao->setShortcut(Atalho);
    acao->setShortcutContext(Qt::WindowShortcut);
    if (!Dica.isEmpty())
        DefinirDica(acao, Dica);
    if (Execucao)
        connect(acao, &QAction::triggered, this, Protegido(this, [this, Execucao] { (this->*Execucao)(); }));
    addAction(acao);
    return acao;
}

void TFrmRichEdit::CriarAcoes()
{
    using F = TFrmRichEdit;
    FileNewCmd = Acao(QStringLiteral("FileNewCmd"), QStringLiteral("&Novo texto"),
        QKeySequence(QStringLiteral("Ctrl+N")), QStringLiteral("Cria um novo texto"), &F::FileNewCmdExecute);
    FileSaveCmd = Acao(QStringLiteral("FileSaveCmd"), QStringLiteral("&Salvar"),
        QKeySequence(QStringLiteral("Ctrl+S")), QStringLiteral("Salvar o texto no banco de dados"),
        &F::FileSaveCmdExecute);
    FilePrintCmd = Acao(QStringLiteral("FilePrintCmd"), QStringLiteral("&Imprimir"),
        QKeySequence(QStringLiteral("Ctrl+P")),
        QStringLiteral("Imprime o texto diretamente para a impressora"), &F::FilePrintCmdExecute);
    FileOpenCmd = Acao(QStringLiteral("FileOpenCmd"), QStringLiteral("&Importar arquivo..."), QKeySequence(),
        QStringLiteral("Abre um arquivo existente"), &F::FileOpenCmdExecute);
    FileSaveAsCmd
        = Acao(QStringLiteral("FileSaveAsCmd"), QStringLiteral("&Exportar arquivo..."), QKeySequence(),
            QStringLiteral("Exporta o texto, salvando-o em um arquivo"), &F::FileSaveAsCmdExecute);
    FileExitCmd = Acao(QStringLiteral("FileExitCmd"), QStringLiteral("&Fechar"),
        QKeySequence(QStringLiteral("Alt+X")), QStringLiteral("Fecha o editor de textos"), nullptr);
    // Closing goes through QDialog's close handling, which calls reject and so asks
    // ConfirmarSalvar.
    connect(FileExitCmd, &QAction::triggered, this, &QWidget::close);
    EditUndoCmd = Acao(QStringLiteral("EditUndoCmd"), QStringLiteral("&Desfazer"),
        QKeySequence(QStringLiteral("Ctrl+Z")), QStringLiteral("Desfaz a última ação"), nullptr);
    EditCutCmd = Acao(QStringLiteral("EditCutCmd"), QStringLiteral("Cor&tar"),
        QKeySequence(QStringLiteral("Ctrl+X")), QStringLiteral("Exclui o item selecionado"), nullptr);
    EditCopyCmd = Acao(QStringLiteral("EditCopyCmd"), QStringLiteral("&Copiar"),
        QKeySequence(QStringLiteral("Ctrl+C")),
        QStringLiteral("Copia o item selecionado para a área de transferência"), nullptr);
    EditPasteCmd = Acao(QStringLiteral("EditPasteCmd"), QStringLiteral("Co&lar"),
        QKeySequence(QStringLiteral("Ctrl+V")), QStringLiteral("Cola o conteúdo da área de transferência"),
        nullptr);
    // These four are wired straight to the editor's own slots, with no Protegido wrapper.
    connect(EditUndoCmd, &QAction::triggered, Editor, &QTextEdit::undo);
    connect(EditCutCmd, &QAction::triggered, Editor, &QTextEdit::cut);
    connect(EditCopyCmd, &QAction::triggered, Editor, &QTextEdit::copy);
    connect(EditPasteCmd, &QAction::triggered, Editor, &QTextEdit::paste);
    EditFindCmd = Acao(QStringLiteral("EditFindCmd"), QStringLiteral("&Localizar..."),
        QKeySequence(QStringLiteral("Ctrl+L")), QStringLiteral("Localiza um texto"), &F::EditFindCmdExecute);
    EditReplaceCmd = Acao(QStringLiteral("EditReplaceCmd"), QStringLiteral("Su&bstituir..."),
        QKeySequence(QStringLiteral("Ctrl+H")), QStringLiteral("Substitui um texto por outro"),
        &F::EditReplaceCmdExecute);
    EditFontCmd = Acao(QStringLiteral("EditFontCmd"), QStringLiteral("&Fonte..."),
        QKeySequence(QStringLiteral("Ctrl+F")), QString(), &F::EditFontCmdExecute);

    // The editor's own shortcuts would run these twice.
    for (QAction* a : { EditUndoCmd, EditCutCmd, EditCopyCmd, EditPasteCmd })
        a->setShortcutContext(Qt::WidgetShortcut);

    QStyle* estilo = style();
    FileNewCmd->setIcon(estilo->standardIcon(QStyle::SP_FileIcon));
    FileSaveCmd->setIcon(estilo->standardIcon(QStyle::SP_DialogSaveButton));
    FilePrintCmd->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), IconeImpressora()));
    EditUndoCmd->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-undo"), estilo->standardIcon(QStyle::SP_ArrowBack)));
    EditCutCmd->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut"), IconeCortar()));
    EditCopyCmd->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), IconeCopiar()));
    EditPasteCmd->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste"), IconeColar()));

    const auto formato = [this](const char* nome, const char* dica, const QIcon& icone) {
        // The action's caption is the text before any '|', the same part DefinirDica uses as the
        // tooltip.
        auto* botao = new QAction(icone, QString::fromLatin1(dica).section(QLatin1Char('|'), 0, 0), this);
        botao->setObjectName(QString::fromLatin1(nome));
        botao->setCheckable(true);
        DefinirDica(botao, QString::fromLatin1(dica));
        return botao;
    };
    BoldButton = formato("BoldButton", "Bold", IconeLetra(QStringLiteral("N"), true, false, false));
    ItalicButton = formato("ItalicButton", "Italic", IconeLetra(QStringLiteral("I"), false, true, false));
    UnderlineButton
        = formato("UnderlineButton", "Underline", IconeLetra(QStringLiteral("S"), false, false, true));
    // toggled also fires when SelectionChange sets the check state; AplicarFormato ignores those
    // calls while m_atualizando is set, so the format is written only on a user click.
    connect(BoldButton, &QAction::toggled, this, [this](bool marcado) {
        AplicarFormato(
            [marcado](QTextCharFormat& f) { f.setFontWeight(marcado ? QFont::Bold : QFont::Normal); });
    });
    connect(ItalicButton, &QAction::toggled, this, [this](bool marcado) {
        AplicarFormato([marcado](QTextCharFormat& f) { f.setFontItalic(marcado); });
    });
    connect(UnderlineButton, &QAction::toggled, this, [this](bool marcado) {
        AplicarFormato([marcado](QTextCharFormat& f) { f.setFontUnderline(marcado); });
    });

    AlignGroup = new QActionGroup(this);
    // Exclusive: checking one alignment unchecks the others, which SelectionChange relies on when
    // it checks exactly one.
    AlignGroup->setExclusive(true);
    LeftAlign = formato("LeftAlign", "Align Left", IconeAlinhamento(0));
    CenterAlign = formato("CenterAlign", "Center", IconeAlinhamento(2));
    RightAlign = formato("RightAlign", "Align Right", IconeAlinhamento(1));
    JustifyAlign = formato("JustifyAlign", "Justify", IconeAlinhamento(3));
    const std::pair<QAction*, int> alinhamentos[]
        = { { LeftAlign, 0 }, { CenterAlign, 2 }, { RightAlign, 1 }, { JustifyAlign, 3 } };
    for (const auto& [botao, valor] : alinhamentos) {
        // The stored value indexes porValor in AlinhamentoClick and matches the icon code of
        // IconeAlinhamento.
        botao->setData(valor);
        AlignGroup->addAction(botao);
    }
    connect(AlignGroup, &QActionGroup::triggered, this, [this](QAction* botao) { AlinhamentoClick(botao); });
    BulletsButton = formato("BulletsButton", "Bullets|Enter bullet mode", IconeMarcadores());
    // triggered, unlike toggled, fires only on a user click, and by then the check state has
    // already flipped, which BulletsButtonClick reads.
    connect(BulletsButton, &QAction::triggered, this, [this] { BulletsButtonClick(); });
}

void TFrmRichEdit::CriarMenus()
{
    TextoMenu = MainMenu->addMenu(QStringLiteral("&Texto"));
    TextoMenu->addActions({ FileNewCmd, FileSaveCmd, FilePrintCmd });
    TextoMenu->addSeparator();
    TextoMenu->addActions({ FileOpenCmd, FileSaveAsCmd });
    TextoMenu->addSeparator();
    TextoMenu->addAction(FileExitCmd);
    EditarMenu = MainMenu->addMenu(QStringLiteral("&Editar"));
    EditarMenu->addAction(EditUndoCmd);
    EditarMenu->addSeparator();
    EditarMenu->addActions({ EditCutCmd, EditCopyCmd, EditPasteCmd });
    EditarMenu->addSeparator();
    EditarMenu->addActions({ EditFindCmd, EditReplaceCmd });
    EditarMenu->addSeparator();
    EditarMenu->addAction(EditFontCmd);
    VariaveisMenu = MainMenu->addMenu(QStringLiteral("&Variáveis personalizadas"));
    // The variable items live in group submenus and their triggers reach this handler; an entry
    // that opens a submenu inserts nothing.
    connect(VariaveisMenu, &QMenu::triggered, this, [this](QAction* item) {
        if (item->menu())
            return;
        ExecutarProtegido(this, [this, item] { InserirVariavel(item->text()); });
        // The classic editor pressed End after every item of this menu.
        QKeyEvent fim(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        // The key goes straight to the editor, moving its cursor to the end of the line.
        QCoreApplication::sendEvent(Editor, &fim);
    });
}

void TFrmRichEdit::CriarBarra()
{
    ToolBar->addActions({ FileNewCmd, FileSaveCmd, FilePrintCmd });
    ToolBar->addSeparator();
    ToolBar->addActions({ EditCutCmd, EditCopyCmd, EditPasteCmd, EditUndoCmd });
    ToolBar->addSeparator();
    FontName = new QComboBox(ToolBar);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(true);
    // Typed names are applied but never added to the list; textActivated fires on a pick or on
    // Enter.
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setFixedWidth(173);
    FontName->setMaxVisibleItems(10);
    DefinirDica(FontName, QStringLiteral("Font Name|Select font name"));
    connect(FontName, &QComboBox::textActivated, this,
        [this](const QString& nome) { ExecutarProtegido(this, [this, &nome] { FontNameChange(nome); }); });
    ToolBar->addWidget(FontName);
    ToolBar->addSeparator();
    FontSize = new QSpinBox(ToolBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    // 0 is within the range, but FontSizeChange ignores it.
    FontSize->setRange(0, 100);
    DefinirDica(FontSize, QStringLiteral("Font Size|Select font size"));
    // valueChanged also fires when SelectionChange sets the value; AplicarFormato drops those
    // calls.
    connect(FontSize, &QSpinBox::valueChanged, this,
        [this](int t) { ExecutarProtegido(this, [this, t] { FontSizeChange(t); }); });
    ToolBar->addWidget(FontSize);
    ToolBar->addSeparator();
    ToolBar->addActions({ BoldButton, ItalicButton, UnderlineButton });
    ToolBar->addSeparator();
    ToolBar->addActions({ LeftAlign, CenterAlign, RightAlign, JustifyAlign });
    ToolBar->addSeparator();
    ToolBar->addAction(BulletsButton);
}

void TFrmRichEdit::EditarTexto(QWidget* Dono, const QString& Titulo, QIODevice& Texto,
    const TArrayMenuVariaveisPersonalizadas& Variaveis, TAoSalvarTexto AoSalvar)
{
    // The window lives only for this call; AoSalvar may run many times while it is open, once per
    // save.
    auto janela = std::make_unique<TFrmRichEdit>(Dono);
    janela->PrepararFormulario(Titulo, Texto, Variaveis, std::move(AoSalvar));
    ExecutarModal(*janela);
}

void TFrmRichEdit::PrepararFormulario(const QString& Titulo, QIODevice& Texto,
    const TArrayMenuVariaveisPersonalizadas& Variaveis, TAoSalvarTexto AoSalvar)
{
    // A closed device is opened read-only; an open one is read from its start, whatever its
    // position.
    if (!Texto.isOpen())
        Texto.open(QIODevice::ReadOnly);
    Texto.seek(0);
    // Only the bytes are kept, and the document is filled from them at the first show, so this
    // must run before the window is shown.
    m_copiaTexto = Texto.readAll();
    m_copiaCarregada = false;
    m_titulo = Titulo;
    DefinirLegenda();
    m_aoSalvar = std::move(AoSalvar);

    // Variables are grouped into one submenu per Grupo, reusing a submenu already added under the
    // same text; the hint falls back to the variable's name.
    for (const TMenuVariaveisPersonalizadas& v : Variaveis) {
        QMenu* grupo = nullptr;
        for (QAction* a : VariaveisMenu->actions())
            if (a->menu() && a->text() == v.Grupo)
                grupo = a->menu();
        if (!grupo) {
            grupo = VariaveisMenu->addMenu(v.Grupo);
            grupo->menuAction()->setStatusTip(v.Grupo);
            grupo->menuAction()->setToolTip(v.Grupo);
        }
        QAction* item = grupo->addAction(v.Variavel);
        const QString dica = v.Dica.isEmpty() ? v.Variavel : v.Dica;
        item->setStatusTip(dica);
        item->setToolTip(dica);
    }
}

void TFrmRichEdit::CarregarTextoRtf(QTextDocument& Documento, const QByteArray& Rtf)
{
    // Read aside first: a text that cannot be read whole leaves the document as it was.
    QTextDocument lido;
    // LerRtf's result tells whether the groups close, and it feeds ProblemaRtf. Only when there is
    // no problem is the text read a second time, now into the real document.
    const QString problema = ProblemaRtf(Rtf, DocumentoRtf::LerRtf(Rtf, lido));
    if (!problema.isEmpty())
        throw EKelvora(QStringLiteral("O texto não pôde ser lido: ") + problema + QLatin1Char('.'));
    DocumentoRtf::LerRtf(Rtf, Documento);
}

QByteArray TFrmRichEdit::GerarTextoRtf(const QTextDocument& Documento)
{
    return DocumentoRtf::EscreverRtf(Documento);
}

void TFrmRichEdit::DefinirLegenda()
{
    setWindowTitle(QStringLiteral("Editor de textos - ") + m_titulo);
}

void TFrmRichEdit::CarregarCopia()
{
    // Set first, so a reading that fails is not retried on a later show.
    m_copiaCarregada = true;
    const QString problema
        = ProblemaRtf(m_copiaTexto, DocumentoRtf::LerRtf(m_copiaTexto, *Editor->document()));
    if (!problema.isEmpty())
        // The caller's text stays as it is unless the user saves: show what can be read.
        Dialogos().MensagemBotoes(windowTitle(),
            QStringLiteral(
                "O texto \"%1\" não pôde ser lido por inteiro: %2.\nO editor mostra o que foi possível "
                "ler; o texto gravado só muda se você salvar.")
                .arg(m_titulo, problema),
            TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
    // The first character's format for the tool bar: select it and drop the selection.
    QTextCursor cursor(Editor->document());
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    Editor->setTextCursor(cursor);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    Editor->setTextCursor(cursor);
    // The load itself counts neither as a modification nor as an undo step.
    Editor->document()->setModified(false);
    Editor->document()->clearUndoRedoStacks();
    SelectionChange();
    AtualizarModificado();
}

void TFrmRichEdit::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // Loaded once: loading again at each activation would drop what was typed (and show
    // the old text after a save) whenever a message box had taken the focus.
    if (!m_copiaCarregada)
        ExecutarProtegido(this, [this] { CarregarCopia(); });
    // The position and modified panels refresh on every show, whether or not the text was loaded
    // on it.
    AtualizarPosicao();
    AtualizarModificado();
    Editor->setFocus();
}

bool TFrmRichEdit::event(QEvent* Evento)
{
    if (Evento->type() == QEvent::StatusTip) {
        // The hint replaces the panels while it is shown.
        const QString dica = static_cast<QStatusTipEvent*>(Evento)->tip();
        if (dica.isEmpty())
            StatusBar->clearMessage();
        else
            StatusBar->showMessage(dica);
        // The event is consumed here, so the hint only goes to the dialog's own status bar.
        return true;
    }
    return QDialog::event(Evento);
}

bool TFrmRichEdit::SoltarArquivos(QEvent* Evento)
{
    // Only local files count; URLs of any other kind are ignored.
    const auto arquivos = [](const QMimeData* dados) {
        QStringList lista;
        if (dados && dados->hasUrls())
            for (const QUrl& url : dados->urls())
                if (url.isLocalFile())
                    lista << url.toLocalFile();
        return lista;
    };
    if (Evento->type() == QEvent::DragEnter || Evento->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* arraste = static_cast<QDragMoveEvent*>(Evento);
        // With no local file, false lets the caller pass the event on, so dragged text still goes
        // into the editor.
        if (arquivos(arraste->mimeData()).isEmpty())
            return false;
        arraste->acceptProposedAction();
        return true;
    }
    if (Evento->type() != QEvent::Drop)
        return false;
    auto* soltura = static_cast<QDropEvent*>(Evento);
    const QStringList lista = arquivos(soltura->mimeData());
    if (lista.isEmpty())
        return false;
    // Only the first file counts; the drop is finished whatever happens.
    soltura->acceptProposedAction();
    // The file is loaded only if ConfirmarSalvar allows it; a cancelled question leaves the text
    // as it was.
    ExecutarProtegido(this, [this, arquivo = lista.first()] {
        if (ConfirmarSalvar())
            CarregarArquivo(arquivo);
    });
    return true;
}

void TFrmRichEdit::dragEnterEvent(QDragEnterEvent* Evento)
{
    if (!SoltarArquivos(Evento))
        QDialog::dragEnterEvent(Evento);
}

void TFrmRichEdit::dropEvent(QDropEvent* Evento)
{
    if (!SoltarArquivos(Evento))
        QDialog::dropEvent(Evento);
}

bool TFrmRichEdit::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Files dropped on the text are the window's, not text to insert.
    if (Editor && Objeto == Editor->viewport() && SoltarArquivos(Evento))
        return true;
    return QDialog::eventFilter(Objeto, Evento);
}

// ------------------------------------------------------------------------ tool bar, ruler

void TFrmRichEdit::SelectionChange()
{
    // While this is set, the format, alignment and list handlers ignore the signals caused by the
    // updates below; Fim clears it on every exit, an exception included.
    m_atualizando = true;
    struct Fim
    {
        bool& flag;
        ~Fim() { flag = false; }
    } fim { m_atualizando };

    const TRecuos r = RecuosParagrafo();
    const int larguraRegua = Ruler->width();
    // Points become ruler pixels: Primeira 9 puts FirstInd at 9 * 4 / 3 + 2 = 14. LeftInd sits
    // where the other lines start, the first line plus Esquerda. RightInd counts from the right
    // end: with a width of 600 and Direita 0 it goes to 594 - 8 = 586.
    Ruler->FirstInd->move(r.Primeira * 4 / 3 + 2, Ruler->FirstInd->y());
    Ruler->LeftInd->move((r.Esquerda + r.Primeira) * 4 / 3 + 2, Ruler->LeftInd->y());
    Ruler->RightInd->move((larguraRegua - 6) - (r.Direita + 6) * 4 / 3, Ruler->RightInd->y());

    const QTextCharFormat formato = Editor->currentCharFormat();
    const QFont fonte = formato.font().resolve(Editor->document()->defaultFont());
    BoldButton->setChecked(fonte.bold());
    ItalicButton->setChecked(fonte.italic());
    UnderlineButton->setChecked(fonte.underline());
    const QTextCursor cursor = Editor->textCursor();
    BulletsButton->setChecked(cursor.currentList() != nullptr);
    // A format with no point size reports 0, so the resolved font's size is shown instead.
    FontSize->setValue(qRound(formato.fontPointSize() > 0 ? formato.fontPointSize() : fonte.pointSizeF()));
    const QStringList familias = formato.fontFamilies().toStringList();
    // The box shows the format's first family, or the resolved font's family when the format names
    // none.
    FontName->setEditText(familias.isEmpty() ? fonte.family() : familias.first());

    // Only the horizontal part decides. Center is tested before right and justify, and anything
    // else, the default included, checks Left.
    const Qt::Alignment alinhamento = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alinhamento & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else if (alinhamento & Qt::AlignRight)
        RightAlign->setChecked(true);
    else if (alinhamento & Qt::AlignJustify)
        JustifyAlign->setChecked(true);
    else
        LeftAlign->setChecked(true);
    AtualizarPosicao();
}

TFrmRichEdit::TRecuos TFrmRichEdit::RecuosParagrafo() const
{
    // The document counts pixels (4/3 of a point); the ruler, whole points.
    const QTextBlockFormat f = Editor->textCursor().blockFormat();
    const auto pontos = [](double pixels) {
        return int(std::lround(pixels * 3.0 / 4.0));
    };
    TRecuos r;
    // Primeira is where the first line starts, and Esquerda is how far the other lines sit from
    // it. Example: leftMargin 24 px and textIndent -12 px give Primeira 9 and Esquerda 9;
    // DefinirRecuosParagrafo turns these back into 24 and -12.
    r.Primeira = pontos(f.leftMargin() + f.textIndent());
    r.Esquerda = pontos(-f.textIndent());
    r.Direita = pontos(f.rightMargin());
    return r;
}

void TFrmRichEdit::DefinirRecuosParagrafo(const TRecuos& Recuos)
{
    QTextBlockFormat f;
    f.setLeftMargin((Recuos.Primeira + Recuos.Esquerda) * 4.0 / 3.0);
    f.setTextIndent(-Recuos.Esquerda * 4.0 / 3.0);
    f.setRightMargin(Recuos.Direita * 4.0 / 3.0);
    // Merged, so the paragraph's other properties stay; the cursor copy applies it to every
    // paragraph the selection touches.
    Editor->textCursor().mergeBlockFormat(f);
}

void TFrmRichEdit::MarcadorSolto(QLabel* Marcador)
{
    const int deslocamento = Ruler->DeslocamentoArraste();
    TRecuos r = RecuosParagrafo();
    if (Marcador == Ruler->FirstInd) {
        // Moving the first-line marker changes Primeira. Falling through then recomputes Esquerda
        // from LeftInd's unchanged position, so the other lines keep their place.
        r.Primeira = (Ruler->FirstInd->x() + deslocamento - Margem) * 3 / 4;
        Marcador = Ruler->LeftInd;
    }
    if (Marcador == Ruler->LeftInd)
        r.Esquerda = (Ruler->LeftInd->x() + deslocamento - Margem) * 3 / 4 - r.Primeira;
    else if (Marcador == Ruler->RightInd)
        r.Direita = (Ruler->width() - Ruler->RightInd->x() + deslocamento - 2) * 3 / 4 - 12;
    DefinirRecuosParagrafo(r);
    // The markers are placed again from the paragraph's new indents.
    SelectionChange();
}

void TFrmRichEdit::AplicarFormato(const std::function<void(QTextCharFormat&)>& Alterar)
{
    if (m_atualizando)
        return;
    // Only the changed property is set, so merging leaves the rest of the selection's format
    // alone; with no selection it applies to what is typed next.
    QTextCharFormat formato;
    Alterar(formato);
    Editor->mergeCurrentCharFormat(formato);
}

void TFrmRichEdit::AlinhamentoClick(QAction* Botao)
{
    if (m_atualizando)
        return;
    // AlignAbsolute keeps left and right from swapping in right-to-left text; the index is clamped
    // to the array.
    static const Qt::Alignment porValor[] = { Qt::AlignLeft | Qt::AlignAbsolute,
        Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignHCenter, Qt::AlignJustify };
    QTextBlockFormat formato;
    formato.setAlignment(porValor[qBound(0, Botao->data().toInt(), 3)]);
    Editor->textCursor().mergeBlockFormat(formato);
}

void TFrmRichEdit::BulletsButtonClick()
{
    if (m_atualizando)
        return;
    QTextCursor cursor = Editor->textCursor();
    // One edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    // The check state has already flipped: when checked, the selected paragraphs go into a new
    // disc list.
    if (BulletsButton->isChecked()) {
        QTextListFormat lista;
        lista.setStyle(QTextListFormat::ListDisc);
        cursor.createList(lista);
    } else if (QTextList* lista = cursor.currentList()) {
        // The loop runs backwards because removing an item shifts the indices of the later ones.
        // Only paragraphs that overlap the selection leave the list, and their block indent is
        // reset to 0.
        for (int i = lista->count() - 1; i >= 0; --i) {
            const QTextBlock bloco = lista->item(i);
            if (bloco.position() <= cursor.selectionEnd()
                && bloco.position() + bloco.length() > cursor.selectionStart()) {
                lista->remove(bloco);
                QTextCursor c(bloco);
                QTextBlockFormat f = c.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
        }
    }
    cursor.endEditBlock();
}

void TFrmRichEdit::FontNameChange(const QString& Nome)
{
    AplicarFormato([&Nome](QTextCharFormat& f) { f.setFontFamilies({ Nome }); });
}

void TFrmRichEdit::FontSizeChange(int Tamanho)
{
    // Qt has no font of 0 points; the size stays as it was.
    if (Tamanho <= 0)
        return;
    AplicarFormato([Tamanho](QTextCharFormat& f) { f.setFontPointSize(Tamanho); });
}

void TFrmRichEdit::AtualizarPosicao()
{
    const QTextCursor cursor = Editor->textCursor();
    const QTextBlock atual = cursor.block();
    // Lines as the screen shows them: wrapped paragraphs count each of their lines.
    int linha = 0;
    for (QTextBlock b = Editor->document()->begin(); b.isValid() && b != atual; b = b.next())
        linha += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    int coluna = cursor.positionInBlock();
    if (QTextLayout* leiaute = atual.layout(); leiaute && leiaute->lineCount() > 0) {
        const QTextLine linhaTexto = leiaute->lineForTextPosition(cursor.positionInBlock());
        if (linhaTexto.isValid()) {
            // Example: with the cursor 50 characters into a paragraph whose second screen line
            // starts at character 40, linha gains 1 and coluna becomes 10, shown as Col 11.
            linha += linhaTexto.lineNumber();
            coluna -= linhaTexto.textStart();
        }
    }
    PainelPosicao->setText(QString::asprintf("Linha: %3d  Col: %3d", linha + 1, coluna + 1));
}

void TFrmRichEdit::AtualizarModificado()
{
    PainelModificado->setText(Editor->document()->isModified() ? QStringLiteral("Modificado") : QString());
}

void TFrmRichEdit::AtualizarAcoesEdicao()
{
    const bool selecao = Editor->textCursor().hasSelection();
    // Cutting needs both a selection and a writable editor.
    EditCutCmd->setEnabled(selecao && !Editor->isReadOnly());
    EditCopyCmd->setEnabled(selecao);
    EditUndoCmd->setEnabled(Editor->document()->isUndoAvailable());
    EditPasteCmd->setEnabled(Editor->canPaste());
}

void TFrmRichEdit::InserirVariavel(const QString& Legenda)
{
    QString nome = Legenda;
    // Ampersands in the caption are dropped: "Nome do &cliente" inserts "[Nome do cliente]" at the
    // cursor, replacing any selection.
    nome.remove(QLatin1Char('&'));
    Editor->textCursor().insertText(QLatin1Char('[') + nome + QLatin1Char(']'));
}

// ------------------------------------------------------------------------------- commands

bool TFrmRichEdit::ConfirmarSalvar()
{
    if (!Editor->document()->isModified())
        return true;
    // Answer 0 saves first and goes on, 1 goes on without saving, and any other answer stops; an
    // error during the save propagates to the caller.
    const int resposta = Dialogos().PerguntaSimNaoCancelar(
        TituloConfirmacao, QStringLiteral("Salvar o texto '%1'?").arg(m_titulo), TTipoMensagem::Confirmacao);
    if (resposta == 0) {
        FileSaveCmdExecute();
        return true;
    }
    return resposta == 1;
}

void TFrmRichEdit::FileSaveCmdExecute()
{
    QByteArray rtf;
    try {
        rtf = GerarTextoRtf(*Editor->document());
    } catch (...) {
        const QString tecnica = MensagemDoErro(std::current_exception());
        throw EKelvora(QStringLiteral("Não foi possível salvar o texto.\nCertifique-se que todas as imagens "
                                      "são do tipo BMP.\n\nMensagem técnica: \n")
            + tecnica);
    }
    // The callback gets a read-only buffer over the freshly generated RTF bytes.
    QBuffer texto(&rtf);
    texto.open(QIODevice::ReadOnly);
    if (m_aoSalvar)
        m_aoSalvar(texto);
    // Cleared only after the callback returns; if it throws, the text stays modified.
    Editor->document()->setModified(false);
    AtualizarModificado();
}

void TFrmRichEdit::FileNewCmdExecute()
{
    // An empty text is cleared without a question.
    if (!Editor->document()->isEmpty()
        && !Dialogos().PerguntaSimNao(TituloConfirmacao,
            QStringLiteral("Todo o conteúdo do texto será perdido. Continua?"), TTipoMensagem::Confirmacao))
        return;
    DefinirLegenda();
    Editor->clear();
    Editor->document()->setModified(false);
    AtualizarModificado();
}

void TFrmRichEdit::FileOpenCmdExecute()
{
    // Asked before the file dialog opens; a cancel leaves the text as it was.
    if (!ConfirmarSalvar())
        return;
    const QString arquivo = Dialogos().AbrirArquivo(QString(), FiltroArquivos, PastaAplicacao());
    if (arquivo.isEmpty())
        return;
    CarregarArquivo(arquivo);
}

void TFrmRichEdit::CarregarArquivo(const QString& Arquivo)
{
    QFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                           .arg(Arquivo, arquivo.errorString()));
    // RTF, or plain text (UTF-8, or Windows-1252 when not valid UTF-8).
    CarregarTextoRtf(*Editor->document(), arquivo.readAll());
    // Reached only when the file was read whole; otherwise CarregarTextoRtf throws and leaves the
    // document untouched.
    Editor->document()->clearUndoRedoStacks();
    Editor->moveCursor(QTextCursor::Start);
    Editor->setFocus();
    Editor->document()->setModified(false);
    SelectionChange();
    AtualizarModificado();
}

void TFrmRichEdit::FileSaveAsCmdExecute()
{
    const QString arquivo
        = Dialogos().SalvarArquivo(QString(), FiltroArquivos, QString(), QStringLiteral("rtf"));
    if (arquivo.isEmpty())
        return;
    // Only answer 0 overwrites; any other answer ends the export.
    if (QFileInfo::exists(arquivo)
        && Dialogos().PerguntaSimNaoCancelar(TituloConfirmacao,
               QStringLiteral("O arquivo '%1' já existe. Sobrescrever?").arg(arquivo),
               TTipoMensagem::Confirmacao)
            != 0)
        return;
    // A ".txt" file gets the plain text; anything else the RTF.
    const bool simples = QFileInfo(arquivo).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
    const QByteArray dados = simples ? Editor->toPlainText().toUtf8() : GerarTextoRtf(*Editor->document());
    // QSaveFile writes aside and replaces the target only on commit, so a failed write leaves an
    // existing file as it was. The modified flag stays set, because exporting does not save the
    // caller's text.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(dados) != dados.size() || !saida.commit())
        throw EKelvora(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, saida.errorString()));
}

void TFrmRichEdit::FilePrintCmdExecute()
{
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    // Cancelling the print dialog prints nothing.
    if (ExecutarModal(dialogo) != QDialog::Accepted)
        return;
    impressora.setDocName(m_titulo);
    Editor->print(&impressora);
}

void TFrmRichEdit::EditFontCmdExecute()
{
    QFontDialog dialogo(Editor->currentCharFormat().font().resolve(Editor->document()->defaultFont()), this);
    if (ExecutarModal(dialogo) == QDialog::Accepted) {
        QTextCharFormat formato;
        formato.setFont(dialogo.currentFont());
        Editor->mergeCurrentCharFormat(formato);
    }
    // Runs even when the font dialog is cancelled, which refreshes the tool bar.
    SelectionChange();
    Editor->setFocus();
}

bool TFrmRichEdit::Procurar(const QString& Texto)
{
    // find searches forward from the cursor and selects the match.
    if (Editor->find(Texto))
        return true;
    // Once more from the start.
    const QTextCursor anterior = Editor->textCursor();
    Editor->moveCursor(QTextCursor::Start);
    if (Editor->find(Texto))
        return true;
    // With no match anywhere, the cursor and selection go back to where they were.
    Editor->setTextCursor(anterior);
    return false;
}

void TFrmRichEdit::EditFindCmdExecute()
{
    const std::optional<QString> texto = Dialogos().Entrada(QStringLiteral("Localizar"),
        QStringLiteral("Texto a localizar:"), Editor->textCursor().selectedText());
    if (!texto || texto->isEmpty())
        return;
    if (!Procurar(*texto))
        Dialogos().Mensagem(QStringLiteral("Texto não encontrado: \"%1\".").arg(*texto));
    Editor->setFocus();
}

void TFrmRichEdit::EditReplaceCmdExecute()
{
    m_substituicoes = 0;
    const std::optional<QString> procurado = Dialogos().Entrada(QStringLiteral("Substituir"),
        QStringLiteral("Texto a localizar:"), Editor->textCursor().selectedText());
    if (!procurado || procurado->isEmpty())
        return;
    const std::optional<QString> novo
        = Dialogos().Entrada(QStringLiteral("Substituir"), QStringLiteral("Substituir por:"), QString());
    // Only a cancel stops here: an empty replacement is allowed and deletes each occurrence.
    if (!novo)
        return;
    // One undo step for all the replacements; each keeps the format of the text it replaces.
    QTextCursor edicao(Editor->document());
    edicao.beginEditBlock();
    QTextCursor achado = Editor->document()->find(*procurado, 0);
    while (!achado.isNull()) {
        achado.insertText(*novo, achado.charFormat());
        ++m_substituicoes;
        // Searching resumes after the inserted text, so a replacement that contains the sought
        // text is not matched again. Example: replacing "a" with "aa" in "a a" gives "aa aa" and a
        // count of 2.
        achado = Editor->document()->find(*procurado, achado.position());
    }
    edicao.endEditBlock();
    Dialogos().Mensagem(QStringLiteral("%1 ocorrência(s) substituída(s).").arg(m_substituicoes));
    Editor->setFocus();
}

void TFrmRichEdit::reject()
{
    // An error of the save ends the closing without a message.
    bool fechar = false;
    try {
        // A cancel, like a failed save, keeps the window open.
        fechar = ConfirmarSalvar();
    } catch (...) {
        fechar = false;
    }
    if (fechar)
        QDialog::reject();
}
