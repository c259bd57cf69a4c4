#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QIODevice;
class QLabel;
class QMenu;
class QMenuBar;
class QSpinBox;
class QStatusBar;
class QTextDocument;
class QTextEdit;
class QToolBar;
class TReguaTexto;

/// One entry of the "&Variáveis personalizadas" menu: the submenu, the item and its hint
/// (empty: the item's caption).
struct TMenuVariaveisPersonalizadas
{
    QString Grupo;
    QString Variavel;
    QString Dica;
};
using TArrayMenuVariaveisPersonalizadas = QList<TMenuVariaveisPersonalizadas>;

/// The caller's save handler: receives the whole text as RTF in a stream positioned at its
/// start; it stores the text or raises to refuse (the text then stays marked as modified).
using TAoSalvarTexto = std::function<void(QIODevice& Texto)>;

/// "Editor de textos": a small modal word processor for one formatted text the caller keeps
/// in the database. Font and paragraph tool bar, a ruler with the indent markers, clipboard
/// and undo, find and replace, import and export of RTF or plain text files, printing.
/// "Salvar" hands the text, as RTF, to the caller's save handler.
///
/// The text given at opening is kept as a copy and loaded once, when the window is first
/// shown; a save does not replace the copy.
class TFrmRichEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRichEdit(QWidget* Dono = nullptr);
    ~TFrmRichEdit() override;

    /// Opens the editor modally for one text and releases it afterwards.
    static void EditarTexto(QWidget* Dono, const QString& Titulo, QIODevice& Texto,
        const TArrayMenuVariaveisPersonalizadas& Variaveis, TAoSalvarTexto AoSalvar);

    /// Reads the stream from its start into the window's copy, keeps the title (the caption
    /// becomes "Editor de textos - " + title) and the save handler, builds the variables menu.
    void PrepararFormulario(const QString& Titulo, QIODevice& Texto,
        const TArrayMenuVariaveisPersonalizadas& Variaveis, TAoSalvarTexto AoSalvar);

    /// Reads an RTF text (or plain text: UTF-8, or Windows-1252) into a document, replacing its
    /// content. Raises EKelvora with a clear message when the text cannot be read (RTF whose
    /// groups do not close, as a file cut short; binary data); the document is then left as
    /// it was.
    static void CarregarTextoRtf(QTextDocument& Documento, const QByteArray& Rtf);
    /// The document as RTF.
    static QByteArray GerarTextoRtf(const QTextDocument& Documento);

    const QString& Titulo() const { return m_titulo; }
    /// The copy of the text given at opening.
    const QByteArray& CopiaTexto() const { return m_copiaTexto; }

    QMenuBar* MainMenu;
    QMenu* TextoMenu;
    QMenu* EditarMenu;
    QMenu* VariaveisMenu;
    QToolBar* ToolBar;
    TReguaTexto* Ruler;
    QTextEdit* Editor = nullptr;
    QStatusBar* StatusBar;
    /// Line and column, the modified mark, and an empty panel.
    QLabel* PainelPosicao;
    QLabel* PainelModificado;
    QLabel* PainelVazio;

    QAction* FileNewCmd;
    QAction* FileSaveCmd;
    QAction* FilePrintCmd;
    QAction* FileOpenCmd;
    QAction* FileSaveAsCmd;
    QAction* FileExitCmd;
    QAction* EditUndoCmd;
    QAction* EditCutCmd;
    QAction* EditCopyCmd;
    QAction* EditPasteCmd;
    QAction* EditFindCmd;
    QAction* EditReplaceCmd;
    QAction* EditFontCmd;

    QComboBox* FontName;
    QSpinBox* FontSize;
    QAction* BoldButton;
    QAction* ItalicButton;
    QAction* UnderlineButton;
    QAction* LeftAlign;
    QAction* CenterAlign;
    QAction* RightAlign;
    QAction* JustifyAlign;
    QActionGroup* AlignGroup;
    QAction* BulletsButton;

    void FileNewCmdExecute();
    void FileSaveCmdExecute();
    void FilePrintCmdExecute();
    void FileOpenCmdExecute();
    void FileSaveAsCmdExecute();
    void EditFontCmdExecute();
    /// "Localizar": asks for a text and selects its next occurrence after the cursor
    /// (wrapping to the start once).
    void EditFindCmdExecute();
    /// "Substituir": asks for the text and its replacement, and replaces every occurrence.
    void EditReplaceCmdExecute();
    /// Loads a file as "&Importar arquivo..." does after its dialog (also for a dropped file).
    void CarregarArquivo(const QString& Arquivo);
    /// The save question; false when the calling operation must stop (Cancel, or Yes and the
    /// save failed).
    bool ConfirmarSalvar();

    /// Brings the tool bar and the ruler into line with the selection, and shows the position.
    void SelectionChange();
    /// The paragraph at the cursor, in points as the ruler counts them: the first-line indent
    /// from the margin, the indent of the other lines from the first line, the right indent.
    struct TRecuos
    {
        int Primeira = 0;
        int Esquerda = 0;
        int Direita = 0;
    };
    TRecuos RecuosParagrafo() const;
    void DefinirRecuosParagrafo(const TRecuos& Recuos);

    /// The number of occurrences replaced by the last "Substituir".
    int UltimasSubstituicoes() const { return m_substituicoes; }

protected:
    bool event(QEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void dragEnterEvent(QDragEnterEvent* Evento) override;
    void dropEvent(QDropEvent* Evento) override;

public slots:
    /// Esc, "&Fechar" and the close box: the save question, then the window closes.
    void reject() override;

private:
    void CriarAcoes();
    void CriarMenus();
    void CriarBarra();
    QAction* Acao(const QString& Nome, const QString& Legenda, const QKeySequence& Atalho,
        const QString& Dica, void (TFrmRichEdit::*Execucao)());
    void DefinirLegenda();
    void CarregarCopia();
    void AtualizarPosicao();
    void AtualizarModificado();
    void AtualizarAcoesEdicao();
    void AplicarFormato(const std::function<void(class QTextCharFormat&)>& Alterar);
    void AlinhamentoClick(QAction* Botao);
    void BulletsButtonClick();
    void FontNameChange(const QString& Nome);
    void FontSizeChange(int Tamanho);
    void InserirVariavel(const QString& Legenda);
    void MarcadorSolto(QLabel* Marcador);
    bool Procurar(const QString& Texto);
    /// A file dragged or dropped on the window or the text; false for anything else.
    bool SoltarArquivos(QEvent* Evento);

    QString m_titulo;
    QByteArray m_copiaTexto;
    TAoSalvarTexto m_aoSalvar;
    bool m_atualizando = false;
    bool m_copiaCarregada = false;
    int m_substituicoes = 0;
};
