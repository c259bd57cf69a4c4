/*
 * Drives TFrmRichEdit the way a user does, through its actions, key clicks, ruler markers and
 * synthetic events, and checks what appears on screen, what reaches the save handler and what
 * reaches the error handler. The fixture collects every reported error in erros and every stream
 * given to the save handler in salvos, and the tests assert on those two lists. Setting recusar
 * makes the save handler throw instead of storing. Dialogs are answered from a queued script in
 * dialogos, whose recorded calls the tests inspect. Modal windows run through
 * TExecutorModalRoteiro's Roteiro callback, so they never block. The RTF tests load the editor's
 * own output, a word-processor letterhead and broken inputs, and check that formats survive a save
 * and reopen and that unreadable input leaves the text as it was.
 */
#include "support/DialogosRoteiro.h"
#include "support/JanelasRoteiro.h"
#include "ui/TFrmRichEdit.h"
#include "ui/TReguaTexto.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

// The text editor driven as a user drives it: its commands, the tool bar and the ruler, the
// save handler's contract, files, printing.

namespace {

// Fixture shared by every test: it opens editors wired to a recording save handler and keeps
// scripted dialogs, a scratch folder and the collected errors alive for the whole test.
class RichEditTest : public ::testing::Test
{
protected:
    // Installs a process-wide error handler that turns each reported exception into its message,
    // so tests can assert that no error was reported or that exactly one was.
    void SetUp() override
    {
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    // Clears the handler so a later test never writes into this fixture's erros after the fixture
    // is destroyed.
    void TearDown() override { DefinirTratadorErros(nullptr); }

    /// An editor prepared with Texto (RTF) and shown, as EditarTexto shows it.
    std::unique_ptr<TFrmRichEdit> Abrir(
        const QByteArray& Texto = {}, TArrayMenuVariaveisPersonalizadas Variaveis = {})
    {
        // Returned as a unique_ptr because several tests keep the editor alive past checks and
        // open a second one alongside it.
        auto editor = std::make_unique<TFrmRichEdit>();
        QByteArray copia = Texto;
        QBuffer fluxo(&copia);
        fluxo.open(QIODevice::ReadOnly);
        // This also checks that PrepararFormulario rewinds the stream before reading: a reader
        // that started at the current position would see an empty stream.
        fluxo.seek(fluxo.size()); // the stream is read from its start whatever its position
        // The save handler is the contract under test: it must receive the stream rewound to 0. It
        // throws when recusar is set, and otherwise appends the bytes it reads to salvos.
        editor->PrepararFormulario(QStringLiteral("Cabeçalho"), fluxo, Variaveis, [this](QIODevice& t) {
            EXPECT_EQ(t.pos(), 0);
            if (recusar)
                throw EKelvora(QStringLiteral("recusado"));
            salvos << t.readAll();
        });
        editor->show();
        // The editor is made the active window so that keyboard focus, and so QTest key clicks,
        // actually reach it.
        QApplication::setActiveWindow(editor.get());
        return editor;
    }
    QString Arquivo(const QString& nome, const QByteArray& dados)
    {
        // Test files live in the per-test QTemporaryDir and are removed with it.
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        // An EXPECT rather than an ASSERT, because ASSERT cannot be used in a function that
        // returns a value. A failed open is still reported, and the path is returned anyway.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return caminho;
    }
    static QByteArray Ler(const QString& caminho)
    {
        QFile f(caminho);
        // A missing or unreadable file gives an empty array, so callers can compare against
        // expected bytes without a separate existence check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Digitar(TFrmRichEdit& e, const QString& texto)
    {
        // Focus goes to the text area first, so the key clicks edit the document rather than some
        // tool bar widget.
        e.Editor->setFocus();
        QTest::keyClicks(e.Editor, texto);
    }

    // Kept for the fixture's lifetime. It is declared before the dialog members, so it is built
    // before them and destroyed after them.
    TPastaKelvoraTemporaria home;
    QTemporaryDir pasta;
    // Script of answers for the editor's dialogs. Each Responder call queues one answer, and the
    // answers are used in the order the editor asks. Chamadas records every call that was made.
    TDialogosRoteiro dialogos;
    // Built from dialogos, which is why dialogos must be declared first: members are initialised
    // in declaration order.
    TGuardaDialogos guarda { dialogos };
    QStringList erros;
    QList<QByteArray> salvos;
    // When true, the save handler throws EKelvora("recusado"). This lets tests check how a refused
    // save is handled on each path.
    bool recusar = false;
};

TEST_F(RichEditTest, ComandosMenusBarraEPaineis)
{
    TFrmRichEdit vazio;
    // With no PrepararFormulario call the title keeps only the fixed prefix. Abrir appends the
    // heading passed to it.
    EXPECT_EQ(vazio.windowTitle(), QStringLiteral("Editor de textos - "));
    auto e = Abrir();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Editor de textos - Cabeçalho"));

    // Table of expected caption, shortcut and status tip per action. An empty shortcut string
    // builds an empty QKeySequence, meaning the action has no shortcut.
    const struct
    {
        QAction* acao;
        const char* legenda;
        const char* atalho;
        const char* dica;
    } acoes[] = {
        { e->FileNewCmd, "&Novo texto", "Ctrl+N", "Cria um novo texto" },
        { e->FileSaveCmd, "&Salvar", "Ctrl+S", "Salvar o texto no banco de dados" },
        { e->FilePrintCmd, "&Imprimir", "Ctrl+P", "Imprime o texto diretamente para a impressora" },
        { e->FileOpenCmd, "&Importar arquivo...", "", "Abre um arquivo existente" },
        { e->FileSaveAsCmd, "&Exportar arquivo...", "", "Exporta o texto, salvando-o em um arquivo" },
        { e->FileExitCmd, "&Fechar", "Alt+X", "Fecha o editor de textos" },
        { e->EditUndoCmd, "&Desfazer", "Ctrl+Z", "Desfaz a última ação" },
        { e->EditCutCmd, "Cor&tar", "Ctrl+X", "Exclui o item selecionado" },
        { e->EditCopyCmd, "&Copiar", "Ctrl+C", "Copia o item selecionado para a área de transferência" },
        { e->EditPasteCmd, "Co&lar", "Ctrl+V", "Cola o conteúdo da área de transferência" },
        { e->EditFontCmd, "&Fonte...", "Ctrl+F", "" },
    };
    for (const auto& a : acoes) {
        SCOPED_TRACE(a.legenda);
        EXPECT_EQ(a.acao->text(), QString::fromUtf8(a.legenda));
        EXPECT_EQ(a.acao->shortcut(), QKeySequence(QString::fromLatin1(a.atalho)));
        EXPECT_EQ(a.acao->statusTip(), QString::fromUtf8(a.dica));
    }

    // Flattens a widget's actions into a comma-joined list, writing separators as "|". The tool
    // bar's unnamed widget actions, such as the font name and size boxes, show up as empty entries
    // between commas.
    const auto itens = [](QWidget* w) {
        QStringList l;
        for (QAction* a : w->actions())
            l << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return l.join(u',');
    };
    EXPECT_EQ(itens(e->MainMenu), QStringLiteral("&Texto,&Editar,&Variáveis personalizadas"));
    EXPECT_EQ(itens(e->TextoMenu),
        QStringLiteral(
            "&Novo texto,&Salvar,&Imprimir,|,&Importar arquivo...,&Exportar arquivo...,|,&Fechar"));
    EXPECT_TRUE(itens(e->EditarMenu).startsWith(QStringLiteral("&Desfazer,|,Cor&tar,&Copiar,Co&lar,|")));
    EXPECT_TRUE(itens(e->EditarMenu).endsWith(QStringLiteral("|,&Fonte...")));
    EXPECT_EQ(itens(e->ToolBar),
        QStringLiteral("&Novo texto,&Salvar,&Imprimir,|,Cor&tar,&Copiar,Co&lar,&Desfazer,|,,|,,|,Bold,Italic,"
                       "Underline,|,Align Left,Center,Align Right,Justify,|,Bullets"));
    EXPECT_EQ(e->FontName->width(), 173);
    EXPECT_EQ(e->FontName->maxVisibleItems(), 10);
    EXPECT_EQ(e->FontName->toolTip(), QStringLiteral("Font Name"));
    EXPECT_EQ(e->FontName->statusTip(), QStringLiteral("Select font name"));
    EXPECT_EQ(e->FontSize->maximum(), 100);
    EXPECT_EQ(e->BulletsButton->toolTip(), QStringLiteral("Bullets"));
    EXPECT_EQ(e->BulletsButton->statusTip(), QStringLiteral("Enter bullet mode"));
    EXPECT_EQ(e->Ruler->height(), 26);
    EXPECT_EQ(e->PainelPosicao->width(), 120);
    EXPECT_EQ(e->PainelModificado->width(), 60);
    EXPECT_EQ(e->PainelVazio->width(), 50);

    // A hint replaces the panels while it shows.
    QStatusTipEvent dica(QStringLiteral("Cria um novo texto"));
    // The status tip event goes to the tool bar and has to bubble up to the window to reach its
    // status bar. A tip with an empty text clears the message again, bringing the panels back.
    QApplication::sendEvent(e->ToolBar, &dica);
    EXPECT_EQ(e->StatusBar->currentMessage(), QStringLiteral("Cria um novo texto"));
    QStatusTipEvent semDica { QString() };
    QApplication::sendEvent(e->ToolBar, &semDica);
    EXPECT_TRUE(e->StatusBar->currentMessage().isEmpty());

    // Position and modified mark.
    EXPECT_EQ(e->PainelPosicao->text(), QStringLiteral("Linha:   1  Col:   1"));
    EXPECT_TRUE(e->PainelModificado->text().isEmpty());
    Digitar(*e, QStringLiteral("abc"));
    QTest::keyClick(e->Editor, Qt::Key_Return);
    Digitar(*e, QStringLiteral("de"));
    EXPECT_EQ(e->PainelPosicao->text(), QStringLiteral("Linha:   2  Col:   3"));
    EXPECT_EQ(e->PainelModificado->text(), QStringLiteral("Modificado"));
    EXPECT_TRUE(e->EditUndoCmd->isEnabled());
    // Copy and cut follow whether there is a selection, so they are disabled until selectAll.
    EXPECT_FALSE(e->EditCopyCmd->isEnabled());
    e->Editor->selectAll();
    EXPECT_TRUE(e->EditCopyCmd->isEnabled());
    EXPECT_TRUE(e->EditCutCmd->isEnabled());
    e->FileSaveCmd->trigger();
    ASSERT_EQ(salvos.size(), 1);
    // A successful save through the handler clears the "Modificado" mark.
    EXPECT_TRUE(e->PainelModificado->text().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RichEditTest, NovoTextoPerguntaSoComTexto)
{
    auto e = Abrir();
    // On an empty document the new-text command must not ask anything, so the script stays
    // untouched.
    e->FileNewCmd->trigger();
    EXPECT_TRUE(dialogos.Chamadas().empty());

    Digitar(*e, QStringLiteral("Escola"));
    // Refusing the confirmation has to keep both the text and the modified flag.
    dialogos.ResponderPergunta(false);
    e->FileNewCmd->trigger();
    ASSERT_EQ(dialogos.Chamadas().size(), 1u);
    EXPECT_EQ(
        dialogos.Chamadas()[0].Texto, QStringLiteral("Todo o conteúdo do texto será perdido. Continua?"));
    EXPECT_EQ(dialogos.Chamadas()[0].Titulo, QStringLiteral("Mensagem de confirmação"));
    EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("Escola"));
    EXPECT_TRUE(e->Editor->document()->isModified());

    dialogos.ResponderPergunta(true);
    e->FileNewCmd->trigger();
    EXPECT_TRUE(e->Editor->toPlainText().isEmpty());
    // Accepting empties the document and resets the modified flag, while the heading in the title
    // stays.
    EXPECT_FALSE(e->Editor->document()->isModified());
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Editor de textos - Cabeçalho"));
}

TEST_F(RichEditTest, ArquivoImportadoNaoContaComoAlteracao)
{
    // Each case gives a file name, its raw bytes, the plain text expected after import, and
    // whether the file is brought in by drag and drop instead of the open command.
    struct Caso
    {
        const char* nome;
        QByteArray dados;
        const char* texto;
        bool soltar;
    };
    const Caso casos[] = {
        { "utf8.txt", QByteArray("Cantina S\xc3\xa3o Jos\xc3\xa9\nLinha 2"), "Cantina São José\nLinha 2",
            false },
        { "ansi.TXT", QByteArray("Cantina S\xe3o Jos\xe9"), "Cantina São José", false },
        { "solto.txt", QByteArray("Arrastado"), "Arrastado", true },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Resets the script between cases, so Chamadas()[0] below is this case's file chooser and
        // no leftover answer is used.
        dialogos = TDialogosRoteiro();
        auto e = Abrir();
        const QString caminho = Arquivo(QString::fromLatin1(caso.nome), caso.dados);
        if (caso.soltar) {
            QMimeData dados;
            dados.setUrls(
                { QUrl::fromLocalFile(caminho), QUrl::fromLocalFile(QStringLiteral("/outro.txt")) });
            // The drag-enter must be accepted, otherwise Qt would never deliver the drop.
            QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e->Editor->viewport(), &entrada);
            EXPECT_TRUE(entrada.isAccepted());
            QDropEvent soltura(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e->Editor->viewport(), &soltura);
            EXPECT_TRUE(soltura.isAccepted());
        } else {
            dialogos.ResponderArquivo(caminho);
            e->FileOpenCmd->trigger();
            ASSERT_EQ(dialogos.Chamadas().size(), 1u);
            EXPECT_EQ(dialogos.Chamadas()[0].Texto,
                QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
        }
        EXPECT_EQ(e->Editor->toPlainText(), QString::fromUtf8(caso.texto));
        // Importing replaces the content but does not count as an edit, which is why closing
        // straight afterwards asks no question.
        EXPECT_FALSE(e->Editor->document()->isModified());
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Editor de textos - Cabeçalho"));
        // Closing right away asks nothing and stores nothing.
        const size_t antes = dialogos.Chamadas().size();
        e->close();
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(dialogos.Chamadas().size(), antes);
        EXPECT_TRUE(salvos.isEmpty());
    }
    // A file that cannot be read leaves the text as it was.
    auto e = Abrir();
    Digitar(*e, QStringLiteral("fica"));
    // Answers are queued in the order the editor asks: first a button for the pending changes in
    // the typed text, then the path of a file that does not exist.
    dialogos.ResponderBotao(1).ResponderArquivo(
        QDir(pasta.path()).filePath(QStringLiteral("nao-existe.rtf")));
    e->FileOpenCmd->trigger();
    ASSERT_EQ(erros.size(), 1);
    // The open failure goes through the error handler, not a dialog, so exactly one entry appears
    // in erros.
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Não foi possível abrir o arquivo")))
        << erros[0].toStdString();
    EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("fica"));
}

TEST_F(RichEditTest, FecharPerguntaESalvarRecusadoMantemAJanela)
{
    auto e = Abrir();
    Digitar(*e, QStringLiteral("novo"));
    // Cancel: stays. Yes with a refusing handler: stays, and no message on this path.
    recusar = true;
    // Answers are used in order. For this prompt, button 2 cancels the close and button 0 says
    // yes. With recusar set, the yes fails inside the handler and the window must stay open, with
    // no error reported.
    dialogos.ResponderBotao(2).ResponderBotao(0);
    e->close();
    EXPECT_TRUE(e->isVisible());
    // Escape takes the same path as closing the window, and it uses the second queued answer.
    QTest::keyClick(e->Editor, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_TRUE(e->Editor->document()->isModified());
    ASSERT_EQ(dialogos.Chamadas().size(), 2u);
    // The close prompt quotes the heading passed to PrepararFormulario.
    EXPECT_EQ(dialogos.Chamadas()[0].Texto, QStringLiteral("Salvar o texto 'Cabeçalho'?"));
    // "Salvar" itself reports the refusal and keeps the mark.
    e->FileSaveCmd->trigger();
    // Unlike the close path, the explicit save command reports the handler's exception text.
    EXPECT_EQ(erros, QStringList { QStringLiteral("recusado") });
    EXPECT_EQ(e->PainelModificado->text(), QStringLiteral("Modificado"));
    // Yes with the handler storing: closes, stored once.
    recusar = false;
    dialogos.ResponderBotao(0);
    e->FileExitCmd->trigger();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(salvos.size(), 1);
    // No: closes without storing.
    auto outro = Abrir();
    Digitar(*outro, QStringLiteral("x"));
    // Button 1 is "no": the window closes and the handler is not called, so salvos still holds
    // only the earlier save.
    dialogos.ResponderBotao(1);
    QTest::keyClick(outro->Editor, Qt::Key_Escape);
    EXPECT_FALSE(outro->isVisible());
    EXPECT_EQ(salvos.size(), 1);
}

TEST_F(RichEditTest, ExportarSobrescreveSoComSim)
{
    auto e = Abrir();
    Digitar(*e, QStringLiteral("Texto exportado"));
    const QString existente = Arquivo(QStringLiteral("existe.rtf"), QByteArray("antigo"));
    // Answers 1 and 2 to the overwrite question both leave the existing file's bytes untouched.
    for (int resposta : { 1, 2 }) {
        dialogos.ResponderArquivo(existente).ResponderBotao(resposta);
        e->FileSaveAsCmd->trigger();
        EXPECT_EQ(Ler(existente), QByteArray("antigo"));
    }
    // Chamadas()[0] is the first round's file chooser and [1] its overwrite question, which quotes
    // the full path.
    EXPECT_EQ(dialogos.Chamadas()[1].Texto,
        QStringLiteral("O arquivo '%1' já existe. Sobrescrever?").arg(existente));
    dialogos.ResponderArquivo(existente).ResponderBotao(0);
    e->FileSaveAsCmd->trigger();
    // An .rtf export writes RTF, shown by its opening control word.
    EXPECT_TRUE(Ler(existente).startsWith("{\\rtf")) << Ler(existente).toStdString();
    // The exported RTF reads back; a text file gets the plain text.
    QTextDocument lido;
    TFrmRichEdit::CarregarTextoRtf(lido, Ler(existente));
    EXPECT_EQ(lido.toPlainText(), QStringLiteral("Texto exportado"));
    const QString texto = QDir(pasta.path()).filePath(QStringLiteral("novo.txt"));
    // No button answer is queued here: the file does not exist yet, so no overwrite question is
    // expected.
    dialogos.ResponderArquivo(texto);
    e->FileSaveAsCmd->trigger();
    // A .txt export writes only the plain text, with no trailing newline and no RTF markup.
    EXPECT_EQ(Ler(texto), QByteArray("Texto exportado"));
    EXPECT_TRUE(e->Editor->document()->isModified()) << "export does not touch the modified mark";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RichEditTest, ReguaPosicionaEAplicaOsRecuos)
{
    auto e = Abrir();
    Digitar(*e, QStringLiteral("Primeiro paragrafo com recuo"));
    // The indents are first, left and right in points. The left indent is relative to the first,
    // so the left marker sits at 36 + 18 = 54 points.
    e->DefinirRecuosParagrafo({ 36, 18, 0 });
    e->SelectionChange();
    // Markers are placed at points × 4/3 + 2 pixels: 36 gives 48 + 2 = 50, and 54 gives 72 + 2 =
    // 74.
    EXPECT_EQ(e->Ruler->FirstInd->x(), 50);
    EXPECT_EQ(e->Ruler->LeftInd->x(), 74);
    const int largura = e->Ruler->width();
    // A right indent of 0 puts the right marker 6 + 8 pixels from the ruler's right end.
    EXPECT_EQ(e->Ruler->RightInd->x(), largura - 6 - 8);

    // Dragging: the marker's middle follows the pointer; releasing sets the paragraph.
    TReguaTexto* r = e->Ruler;
    r->PressionarMarcador(r->FirstInd, 30);
    // Pressing on a marker records the grab point as half the marker's width, so the marker's
    // middle follows the pointer while dragging.
    EXPECT_EQ(r->DeslocamentoArraste(), r->FirstInd->width() / 2);
    r->MoverMarcador(46);
    EXPECT_EQ(r->FirstInd->x(), 46 - r->DeslocamentoArraste());
    r->SoltarMarcador();
    // First indent (46 - 6) * 3/4 = 30; the left-indent marker stayed, so the others move.
    TFrmRichEdit::TRecuos recuos = e->RecuosParagrafo();
    EXPECT_EQ(recuos.Primeira, 30);
    // The left marker did not move. Its middle, minus 6, converted to points gives the absolute
    // left indent, and the new first indent of 30 is subtracted to give the stored relative value.
    EXPECT_EQ(recuos.Esquerda, (74 + r->DeslocamentoArraste() - 6) * 3 / 4 - 30);
    // Pressing and releasing without moving still moves the marker: its middle jumps to the
    // pressed point.
    r->PressionarMarcador(r->RightInd, largura - 6 - 40);
    r->SoltarMarcador();
    recuos = e->RecuosParagrafo();
    // The right indent is measured from the ruler's right end. The distance to the marker's
    // middle, plus half its width, minus 2, is converted to points, and 12 is subtracted.
    EXPECT_EQ(recuos.Direita,
        (largura - (largura - 6 - 40 - r->DeslocamentoArraste()) + r->DeslocamentoArraste() - 2) * 3 / 4
            - 12);
    EXPECT_GT(recuos.Direita, 0);
    // The markers are placed again from the paragraph.
    EXPECT_EQ(r->FirstInd->x(), recuos.Primeira * 4 / 3 + 2);
    // Changing indents from the ruler counts as an edit.
    EXPECT_TRUE(e->Editor->document()->isModified());
}

TEST_F(RichEditTest, BarraFormataASelecaoEAcompanhaOCursor)
{
    auto e = Abrir();
    // Bold and italic are switched on after "normal " was typed, so only "forte" gets them.
    Digitar(*e, QStringLiteral("normal "));
    e->BoldButton->trigger();
    e->ItalicButton->trigger();
    Digitar(*e, QStringLiteral("forte"));
    QTextCursor c = e->Editor->textCursor();
    EXPECT_TRUE(c.charFormat().font().bold());
    EXPECT_TRUE(c.charFormat().font().italic());
    // The selection takes underline, size and font.
    e->Editor->selectAll();
    e->UnderlineButton->trigger();
    e->FontSize->setValue(14);
    e->FontName->setEditText(QStringLiteral("Serif"));
    // setEditText alone changes nothing. The font is applied when textActivated fires, as it does
    // when the user picks an entry.
    emit e->FontName->textActivated(QStringLiteral("Serif"));
    e->CenterAlign->trigger();
    e->BulletsButton->trigger();
    QTextCursor inicio(e->Editor->document());
    // A cursor's charFormat is the format of the character before it, so the cursor is moved past
    // the first character to read that character's own format.
    inicio.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(inicio.charFormat().fontUnderline());
    EXPECT_EQ(inicio.charFormat().fontPointSize(), 14);
    EXPECT_EQ(inicio.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Serif"));
    // The first character was typed before bold was turned on, and applying underline, size and
    // font to the whole selection kept it non-bold.
    EXPECT_FALSE(inicio.charFormat().font().bold());
    EXPECT_EQ(inicio.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    ASSERT_NE(inicio.currentList(), nullptr);
    EXPECT_EQ(inicio.currentList()->format().style(), QTextListFormat::ListDisc);

    // The tool bar follows the cursor.
    e->Editor->setTextCursor(inicio);
    EXPECT_FALSE(e->BoldButton->isChecked());
    EXPECT_TRUE(e->UnderlineButton->isChecked());
    EXPECT_TRUE(e->CenterAlign->isChecked());
    EXPECT_TRUE(e->BulletsButton->isChecked());
    EXPECT_EQ(e->FontSize->value(), 14);
    EXPECT_EQ(e->FontName->currentText(), QStringLiteral("Serif"));
    c.movePosition(QTextCursor::End);
    e->Editor->setTextCursor(c);
    EXPECT_TRUE(e->BoldButton->isChecked());
    EXPECT_TRUE(e->ItalicButton->isChecked());

    // Bullets off and left alignment again; undo takes the last step back.
    e->Editor->selectAll();
    e->BulletsButton->trigger();
    e->RightAlign->trigger();
    EXPECT_EQ(QTextCursor(e->Editor->document()).currentList(), nullptr);
    EXPECT_TRUE(QTextCursor(e->Editor->document()).blockFormat().alignment() & Qt::AlignRight);
    // Undo reverts only the last step, the right alignment, bringing back the centring.
    e->EditUndoCmd->trigger();
    EXPECT_EQ(QTextCursor(e->Editor->document()).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    // A size of 0 changes nothing.
    e->FontSize->setValue(0);
    EXPECT_EQ(inicio.charFormat().fontPointSize(), 14);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RichEditTest, LocalizarESubstituir)
{
    auto e = Abrir();
    Digitar(*e, QStringLiteral("Escola de Sao Paulo, Sao Jose e Sao Luis"));
    e->Editor->moveCursor(QTextCursor::Start);
    dialogos.ResponderEntrada(QStringLiteral("Sao"));
    e->EditFindCmd->trigger();
    EXPECT_EQ(e->Editor->textCursor().selectedText(), QStringLiteral("Sao"));
    // The search starts at the cursor. In "Escola de Sao…", the word "Escola " takes offsets 0–6
    // and "de " takes 7–9, so the first match starts at 10.
    EXPECT_EQ(e->Editor->textCursor().selectionStart(), 10);
    dialogos.ResponderEntrada(QStringLiteral("Sao"));
    e->EditFindCmd->trigger();
    // A repeated search continues after the current selection: "Sao Paulo, " takes offsets 10–20,
    // so the next match is at 21.
    EXPECT_EQ(e->Editor->textCursor().selectionStart(), 21);
    // EsperarMensagem queues the acknowledgement of the "not found" message box that the failed
    // search shows.
    dialogos.ResponderEntrada(QStringLiteral("Recife")).EsperarMensagem();
    e->EditFindCmd->trigger();
    EXPECT_EQ(dialogos.Chamadas().back().Texto, QStringLiteral("Texto não encontrado: \"Recife\"."));

    // Replace asks two questions, the text to find and then its replacement, and ends with a
    // message stating the count.
    dialogos.ResponderEntrada(QStringLiteral("Sao"))
        .ResponderEntrada(QStringLiteral("São"))
        .EsperarMensagem();
    e->EditReplaceCmd->trigger();
    EXPECT_EQ(e->UltimasSubstituicoes(), 3);
    EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("Escola de São Paulo, São Jose e São Luis"));
    EXPECT_EQ(dialogos.Chamadas().back().Texto, QStringLiteral("3 ocorrência(s) substituída(s)."));
    // One step undoes them all.
    e->Editor->undo();
    EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("Escola de Sao Paulo, Sao Jose e Sao Luis"));
    // No queued answers are left over, so each scripted dialog really was shown.
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_F(RichEditTest, VariaveisPersonalizadasPorGrupo)
{
    // Each entry is a group, a caption and a hint. Entries are grouped by name in first-seen
    // order, so the two "Escola" entries share one submenu and "Aluno" gets the second one.
    auto e = Abrir({},
        { { QStringLiteral("Escola"), QStringLiteral("&Nome"), QStringLiteral("Nome da escola") },
            { QStringLiteral("Aluno"), QStringLiteral("Turma"), QString() },
            { QStringLiteral("Escola"), QStringLiteral("Cidade"), QString() } });
    const QList<QAction*> grupos = e->VariaveisMenu->actions();
    ASSERT_EQ(grupos.size(), 2);
    EXPECT_EQ(grupos[0]->text(), QStringLiteral("Escola"));
    EXPECT_EQ(grupos[0]->statusTip(), QStringLiteral("Escola"));
    const QList<QAction*> escola = grupos[0]->menu()->actions();
    ASSERT_EQ(escola.size(), 2);
    EXPECT_EQ(escola[0]->statusTip(), QStringLiteral("Nome da escola"));
    // An entry with an empty hint uses its caption as the status tip.
    EXPECT_EQ(escola[1]->statusTip(), QStringLiteral("Cidade"));
    Digitar(*e, QStringLiteral("Bem-vindo a "));
    QTextCursor c = e->Editor->textCursor();
    c.movePosition(QTextCursor::Start);
    e->Editor->setTextCursor(c);
    // The item inserts its caption, without the mnemonic ampersand and in brackets, at the cursor,
    // which here is the start of the text.
    escola[0]->trigger();
    EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("[Nome]Bem-vindo a "));
    // End is pressed after the item.
    EXPECT_EQ(e->Editor->textCursor().position(), e->Editor->toPlainText().size());
    // The program's own caller passes none.
    auto semVariaveis = Abrir();
    EXPECT_TRUE(semVariaveis->VariaveisMenu->actions().isEmpty());
}

TEST_F(RichEditTest, ImprimirEFonte)
{
    // While this object lives, modal dialogs are handed to Roteiro instead of running. Execucoes
    // counts them: two print dialogs and one font dialog make 3.
    TExecutorModalRoteiro janelas;
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("texto.pdf"));
    auto e = Abrir();
    Digitar(*e, QStringLiteral("Impresso"));
    QString nomeDocumento;
    janelas.Roteiro = [&](QDialog& d) {
        auto* impressao = qobject_cast<QPrintDialog*>(&d);
        ASSERT_NE(impressao, nullptr);
        // The accepted dialog's printer is sent to a PDF file, so printing can be checked by the
        // file's header.
        impressao->printer()->setOutputFormat(QPrinter::PdfFormat);
        impressao->printer()->setOutputFileName(pdf);
        d.done(QDialog::Accepted); // accept() would take the printer from the dialog's own choices
    };
    e->FilePrintCmd->trigger();
    EXPECT_TRUE(Ler(pdf).startsWith("%PDF")) << "printed to the chosen printer";
    // Cancelled: nothing printed.
    QFile::remove(pdf);
    janelas.Roteiro = [](QDialog& d) {
        // A rejected print dialog must leave no output, shown by the PDF removed just before not
        // coming back.
        d.reject();
    };
    e->FilePrintCmd->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    e->Editor->selectAll();
    janelas.Roteiro = [](QDialog& d) {
        auto* fonte = qobject_cast<QFontDialog*>(&d);
        ASSERT_NE(fonte, nullptr);
        fonte->setCurrentFont(QFont(QStringLiteral("Serif"), 20));
        d.accept();
    };
    // The font chosen in the dialog applies to the selection, and the size box follows the
    // cursor's new format.
    e->EditFontCmd->trigger();
    QTextCursor inicio(e->Editor->document());
    inicio.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(inicio.charFormat().font().pointSize(), 20);
    EXPECT_EQ(e->FontSize->value(), 20);
    EXPECT_EQ(janelas.Execucoes, 3);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RichEditTest, EditarTextoAbreModalComACopiaEDevolveORtf)
{
    TExecutorModalRoteiro janelas;
    QByteArray original;
    {
        QTextDocument d;
        d.setPlainText(QStringLiteral("Texto original"));
        // The input is made with the editor's own RTF writer, so the test does not depend on
        // hand-written RTF.
        original = TFrmRichEdit::GerarTextoRtf(d);
    }
    QBuffer fluxo(&original);
    fluxo.open(QIODevice::ReadOnly);
    QByteArray recebido;
    janelas.Roteiro = [&](QDialog& d) {
        auto* e = qobject_cast<TFrmRichEdit*>(&d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("Texto original"));
        EXPECT_FALSE(e->Editor->document()->isModified());
        // The modal editor opens unmodified, with the cursor at the start.
        EXPECT_EQ(e->Editor->textCursor().position(), 0);
        e->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(e->Editor, QStringLiteral(" alterado"));
        e->FileSaveCmd->trigger();
        // A message box taking the focus and giving it back does not reload the text.
        QDialog outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        outra.close();
        // Focus leaves the editor and comes back, and the text typed before must still be there.
        QApplication::setActiveWindow(e);
        EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("Texto original alterado"));
        // CopiaTexto still holds the bytes first given to EditarTexto. The save inside the modal
        // does not replace them.
        EXPECT_EQ(e->CopiaTexto(), original);
        e->FileExitCmd->trigger();
    };
    // EditarTexto runs the editor modally and passes its save handler through. What the handler
    // receives is read back below as RTF.
    TFrmRichEdit::EditarTexto(
        nullptr, QStringLiteral("Teste"), fluxo, {}, [&](QIODevice& t) { recebido = t.readAll(); });
    EXPECT_EQ(janelas.Execucoes, 1);
    QTextDocument lido;
    TFrmRichEdit::CarregarTextoRtf(lido, recebido);
    EXPECT_EQ(lido.toPlainText(), QStringLiteral("Texto original alterado"));
    // Closing after the save asks nothing, because the save cleared the modified state.
    EXPECT_TRUE(dialogos.Chamadas().empty());
}

} // namespace

namespace {

/// What a word processor writes for a short letterhead: style sheet, document info, font and
/// colour tables, a centred bold title in another font and size, coloured and underlined
/// words, a right-aligned italic line, a two-cell table and a bulleted list.
const QByteArray TextoProcessador = QByteArray(
    "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
    "{\\f3\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}{\\f4\\froman\\fprq2\\fcharset0 "
    "Liberation Serif;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green51\\blue153;\\red204\\green0\\blue0;}\n"
    "{\\stylesheet{\\s0\\snext0\\ql\\widctlpar\\hyphpar0\\ltrpar\\f4\\fs24\\lang1046 Normal;}"
    "{\\*\\cs15\\snext15 Strong;}}\n"
    "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}\n"
    "{\\info{\\title Cabe\\'e7alho}{\\author Secretaria}{\\creatim\\yr2026\\mo3\\dy2\\hr9\\min5}}\n"
    "\\deftab709\\viewscale100\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134\n"
    "{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134 Default "
    "Page Style;}}\n"
    "\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\ftnbj\\fet\\pgndec"
    "\\pard\\plain \\s0\\qc\\widctlpar\\f4\\fs24\\lang1046{\\b\\f3\\fs32\\cf2 Col\\'e9gio Santa Helena}\n"
    "\\par \\pard\\plain \\s0\\qj\\widctlpar\\f4\\fs24{\\rtlch \\ltrch\\loch Cantina com }{\\ul\\cf3 "
    "alimenta\\'e7\\'e3o saud\\'e1vel}{ e pre\\'e7o justo \\u8212\\'3f sempre.}\n"
    "\\par \\pard\\plain \\s0\\qr\\widctlpar\\f4\\fs20{\\i Curitiba/PR}\n"
    "\\par \\trowd\\trql\\trleft0\\ltrrow\\trpaddft3\\trpaddl55\\clbrdrl\\brdrs\\brdrw10\\cellx4819"
    "\\clbrdrl\\brdrs\\brdrw10\\cellx9638\n"
    "\\pard\\plain \\intbl\\f4\\fs24 Telefone\\cell\\pard\\plain \\intbl\\f4\\fs24 (41) "
    "3333-0000\\cell\\row\n"
    "\\pard\\plain \\s0\\ql\\widctlpar\\f4\\fs24{\\listtext\\pard\\plain "
    "\\'b7\\tab}\\ilvl0\\ls1\\fi-360\\li720 "
    "Lanches\n"
    "\\par {\\listtext\\pard\\plain \\'b7\\tab}\\ilvl0\\ls1\\fi-360\\li720 Sucos\n"
    "\\par }");

} // namespace

// Builds a document with block and character formats through the API, saves it, reopens the saved
// bytes, and compares each format with what was set.
TEST_F(RichEditTest, FormatosDoEditorVoltamIguaisAoReabrir)
{
    auto e = Abrir();
    QTextCursor c(e->Editor->document());
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    QTextCharFormat titulo;
    titulo.setFontFamilies({ QStringLiteral("Serif") });
    titulo.setFontPointSize(18);
    titulo.setFontWeight(QFont::Bold);
    titulo.setForeground(QColor(0, 51, 153));
    c.insertText(QStringLiteral("Colégio Santa Helena"), titulo);
    QTextBlockFormat direita;
    direita.setAlignment(Qt::AlignRight);
    c.insertBlock(direita);
    QTextCharFormat italico;
    italico.setFontItalic(true);
    italico.setFontUnderline(true);
    italico.setFontPointSize(10);
    // The text mixes accented letters, typographic quotes, a long dash and a currency sign, to
    // test how characters outside ASCII are written.
    c.insertText(QStringLiteral("Cantina — “alimentação” € 5"), italico);
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Recuado"), QTextCharFormat());
    e->Editor->setTextCursor(c);
    // The indents are set on the last block, where the cursor was left.
    e->DefinirRecuosParagrafo({ 36, 18, 9 });
    e->FileSaveCmd->trigger();
    ASSERT_EQ(salvos.size(), 1);
    const QByteArray rtf = salvos[0];
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Every byte must be below 0x80, so every character outside ASCII has to be written as an RTF
    // escape.
    for (char ch : rtf)
        ASSERT_LT(uchar(ch), 0x80) << "RTF is 7-bit text";

    // The saved bytes are loaded through the same path as stored text, to prove the save and load
    // round trip.
    auto reaberto = Abrir(rtf);
    QTextDocument* d = reaberto->Editor->document();
    ASSERT_EQ(d->blockCount(), 3);
    EXPECT_EQ(d->toPlainText(), QStringLiteral("Colégio Santa Helena\nCantina — “alimentação” € 5\nRecuado"));
    QTextBlock b = d->begin();
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter);
    QTextCharFormat f = b.begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Serif"));
    EXPECT_EQ(f.fontPointSize(), 18);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(0, 51, 153));
    b = b.next();
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignRight);
    f = b.begin().fragment().charFormat();
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_EQ(f.fontPointSize(), 10);
    // The ruler reads the indents back as they were set.
    QTextCursor ultimo(d->lastBlock());
    reaberto->Editor->setTextCursor(ultimo);
    const TFrmRichEdit::TRecuos r = reaberto->RecuosParagrafo();
    EXPECT_EQ(r.Primeira, 36);
    EXPECT_EQ(r.Esquerda, 18);
    EXPECT_EQ(r.Direita, 9);
    // The same formula as in the ruler test gives 36 → 50 and 36 + 18 = 54 → 74, so reopening also
    // places the markers.
    EXPECT_EQ(reaberto->Ruler->FirstInd->x(), 50);
    EXPECT_EQ(reaberto->Ruler->LeftInd->x(), 74);
    // Loading stored text must not mark the document modified.
    EXPECT_FALSE(d->isModified());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_F(RichEditTest, TextoDeProcessadorDeTextoImportado)
{
    auto e = Abrir();
    dialogos.ResponderArquivo(Arquivo(QStringLiteral("timbre.rtf"), TextoProcessador));
    e->FileOpenCmd->trigger();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    QTextDocument* d = e->Editor->document();
    const QString texto = d->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Colégio Santa Helena\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cantina com alimentação saudável e preço justo — sempre.")))
        << texto.toStdString();
    // The table's cells are kept as text; nothing of the tables of styles or fonts shows.
    EXPECT_TRUE(texto.contains(QStringLiteral("Telefone"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("(41) 3333-0000"))) << texto.toStdString();
    // Words that occur only in the style sheet, info, generator, font table and page-style groups
    // must not leak into the text.
    for (const char* fora : { "Normal", "Strong", "LibreOffice", "Secretaria", "Times New Roman", "Default" })
        EXPECT_FALSE(texto.contains(QString::fromLatin1(fora))) << fora;

    QTextBlock titulo = d->begin();
    EXPECT_TRUE(titulo.blockFormat().alignment() & Qt::AlignHCenter);
    const QTextCharFormat ft = titulo.begin().fragment().charFormat();
    EXPECT_EQ(ft.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Sans"));
    // RTF gives \fs in half points, so the title's \fs32 is read as 16 points. Its \cf2 picks the
    // third entry of the colour table, since entry 0 is the empty default.
    EXPECT_EQ(ft.fontPointSize(), 16);
    EXPECT_EQ(ft.fontWeight(), QFont::Bold);
    EXPECT_EQ(ft.foreground().color(), QColor(0, 51, 153));
    QTextBlock corpo = titulo.next();
    EXPECT_TRUE(corpo.blockFormat().alignment() & Qt::AlignJustify);
    bool sublinhado = false;
    for (auto it = corpo.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(QStringLiteral("saudável"))) {
            sublinhado = it.fragment().charFormat().fontUnderline()
                && it.fragment().charFormat().foreground().color() == QColor(204, 0, 0);
            EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList().value(0),
                QStringLiteral("Liberation Serif"));
            // The underlined run has no size of its own and inherits the paragraph's \fs24, which
            // is 12 points, along with the paragraph's \f4 font.
            EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 12);
        }
    EXPECT_TRUE(sublinhado);
    QTextBlock cidade = corpo.next();
    EXPECT_EQ(cidade.text(), QStringLiteral("Curitiba/PR"));
    EXPECT_TRUE(cidade.blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(cidade.begin().fragment().charFormat().fontItalic());
    // This line's \fs20 gives 10 points.
    EXPECT_EQ(cidade.begin().fragment().charFormat().fontPointSize(), 10);
    // The bulleted list stays a list.
    int marcados = 0;
    // Both list items must keep a QTextList, and the list-text groups holding the bullet must not
    // turn into plain text.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        if (b.textList() && (b.text() == QStringLiteral("Lanches") || b.text() == QStringLiteral("Sucos")))
            ++marcados;
    EXPECT_EQ(marcados, 2);

    // Saved and read again, nothing is lost.
    e->FileSaveCmd->trigger();
    ASSERT_EQ(salvos.size(), 1);
    QTextDocument relido;
    TFrmRichEdit::CarregarTextoRtf(relido, salvos[0]);
    // Saving the imported document and reading it again gives the same plain text, and the title
    // stays bold.
    EXPECT_EQ(relido.toPlainText(), texto);
    EXPECT_EQ(relido.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(RichEditTest, TextoIlegivelDizPorqueENaoMudaNada)
{
    struct Caso
    {
        const char* nome;
        QByteArray dados;
    };
    const Caso casos[] = {
        { "cortado.rtf", TextoProcessador.left(TextoProcessador.size() * 4 / 5) },
        { "sobra.rtf", QByteArray("{\\rtf1 texto}}") },
        { "binario.rtf", QByteArray("PK\x03\x04\x00\x00 documento compactado", 28) },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        auto e = Abrir();
        Digitar(*e, QStringLiteral("fica como estava"));
        // The modified text means a button answer is used first, then the chosen file, which is
        // written fresh for each case.
        dialogos.ResponderBotao(1).ResponderArquivo(Arquivo(QString::fromLatin1(caso.nome), caso.dados));
        e->FileOpenCmd->trigger();
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].startsWith(QStringLiteral("O texto não pôde ser lido: ")))
            << erros[0].toStdString();
        EXPECT_EQ(e->Editor->toPlainText(), QStringLiteral("fica como estava"));
        QTextDocument d;
        d.setPlainText(QStringLiteral("antes"));
        // The parser fails with EKelvora before touching the target document, so the old text
        // "antes" survives.
        EXPECT_THROW(TFrmRichEdit::CarregarTextoRtf(d, caso.dados), EKelvora);
        EXPECT_EQ(d.toPlainText(), QStringLiteral("antes"));
    }
    // Escaped braces are text, not groups.
    QTextDocument chaves;
    TFrmRichEdit::CarregarTextoRtf(chaves, QByteArray("{\\rtf1 a \\{ b \\} c \\\\}"));
    // Escaped braces and backslashes become literal characters and do not open or close groups.
    EXPECT_EQ(chaves.toPlainText(), QStringLiteral("a { b } c \\"));
    // Braces inside a picture's binary data are data, not groups.
    QTextDocument figura;
    TFrmRichEdit::CarregarTextoRtf(
        figura, QByteArray("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\bin3 }{{}} b}\r\n"));
    EXPECT_EQ(figura.toPlainText(), QStringLiteral("a b"));

    // A stored text cut short: the editor says so, shows what it can, and stores nothing.
    dialogos.ResponderBotao(0);
    auto e = Abrir(TextoProcessador.left(TextoProcessador.size() * 4 / 5));
    ASSERT_FALSE(dialogos.Chamadas().empty());
    EXPECT_TRUE(dialogos.Chamadas().back().Texto.startsWith(
        QStringLiteral("O texto \"Cabeçalho\" não pôde ser lido por inteiro: o texto RTF está incompleto")))
        << dialogos.Chamadas().back().Texto.toStdString();
    // The readable beginning is shown, but the document stays unmodified, so closing stores
    // nothing over the stored text.
    EXPECT_TRUE(e->Editor->toPlainText().startsWith(QStringLiteral("Colégio Santa Helena")));
    EXPECT_FALSE(e->Editor->document()->isModified());
    e->close();
    EXPECT_TRUE(salvos.isEmpty());
}
