/*
 * Tests the form base classes, the buttons message dialog, error routing, the dialog service,
 * window helpers, the hint window, the image module and the SQL builder's messages. Tests that
 * persist form positions create a PastaIni first, which redirects KELVORA_HOME to a temporary
 * folder for the test's lifetime. TJanelaTeste counts the activation and key hooks the base form
 * calls. Scripted dialogs come from TDialogosRoteiro, which TGuardaDialogos installs as Dialogos()
 * for one scope. Real modal boxes are driven by QuandoModalAbrir, which queues its action before
 * the blocking call. Aguardar polls a condition while pumping events, which gives timers and
 * windows time to react.
 */
#include "data/ISQLDataSet.h"
#include "data/TSQL.h"
#include "support/AtivacaoJanela.h"
#include "support/DialogosRoteiro.h"
#include "ui/FrmMensagemBotoes.h"
#include "ui/FuncoesJanela.h"
#include "ui/TDmImagem.h"
#include "ui/TEspecialHint.h"
#include "ui/T_FrmModelo.h"
#include "ui/T_FrmModeloOKCancel.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/TaluIni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Polls every 10 ms until the condition holds or the time runs out, and QTest::qWait processes
// events between checks. The condition is tested once more after the loop, so a result that turns
// true during the last wait is still reported.
template<typename Condicao>
bool Aguardar(Condicao condicao, int milissegundos = 5000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < milissegundos)
        QTest::qWait(10);
    return condicao();
}

// A folder of its own for TALU.INI.
class PastaIni
{
public:
    // The old value is captured in the initializer list, before the body overwrites it, and the
    // destructor puts it back. If the variable was unset, it comes back as an empty value rather
    // than being removed.
    PastaIni() : m_anterior(qgetenv("KELVORA_HOME")) { qputenv("KELVORA_HOME", m_pasta.path().toUtf8()); }
    ~PastaIni() { qputenv("KELVORA_HOME", m_anterior); }
    QString Pasta() const { return m_pasta.path(); }

private:
    QTemporaryDir m_pasta;
    QByteArray m_anterior;
};

// INI section that holds form positions. The keys are the form's object name followed by _Posicao,
// as the tests below read them.
const QString Secao = QStringLiteral("Formulario_Persistencia");

// Test form with a fixed 400 x 300 size and a fixed 1024 x 768 screen, so the placement limits do
// not depend on the offscreen screen. It counts the hooks the base class calls.
class TJanelaTeste : public T_FrmModelo
{
public:
    explicit TJanelaTeste(QWidget* parent = nullptr) : T_FrmModelo(parent)
    {
        setObjectName(QStringLiteral("FrmTeste"));
        Edit = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Edit);
        setFixedSize(400, 300);
    }

    QLineEdit* Edit;
    // Each activation of the window is counted, including returns from another window.
    int Ativacoes = 0;
    // Counts only activations that are the first of an opening.
    int PrimeirasAtivacoes = 0;
    // Keys seen by the window's preview hook, in the order they arrived.
    QList<int> TeclasVistas;
    // When set, the preview swallows A so it never reaches the focused control.
    bool ConsumirA = false;

protected:
    // With a 400 x 300 outer size, the position limits give 1024 - 400 - 15 = 609 and 768 - 300 -
    // 160 = 308.
    QSize TamanhoTela() const override { return QSize(1024, 768); }
    void AoAtivar() override { ++Ativacoes; }
    void AoPrimeiraAtivacao() override { ++PrimeirasAtivacoes; }
    bool TeclaPressionada(QKeyEvent* evento) override
    {
        // Every key is recorded before the consume decision, so the list also shows keys that were
        // swallowed.
        TeclasVistas << evento->key();
        if (ConsumirA && evento->key() == Qt::Key_A)
            return true;
        return T_FrmModelo::TeclaPressionada(evento);
    }
};

} // namespace

// ------------------------------------------------------------------------------ T_FrmModelo

TEST(T_FrmModelo, RestauraPosicaoSalvaDentroDaTela)
{
    // Each test gets its own INI folder, so positions saved by one test never seed another.
    PastaIni ini;
    struct Caso
    {
        const char* valor;
        QPoint esperado;
    };
    const QPoint inicial(33, 44);
    // Out-of-range values are clamped, not rejected: 5000,5000 becomes 609,308 and negatives
    // become 0. An unparseable value leaves the position set by move() in place.
    const Caso casos[] = {
        { "5000,5000", { 609, 308 } }, // kept 15 pixels from the right, 160 from the bottom
        { "-40,-10", { 0, 0 } },
        { "120,85", { 120, 85 } },
        { " 1 2 0 , 85 ", { 120, 85 } }, // blanks are dropped before parsing
        { "12;40", inicial }, // no comma
        { "abc,40", inicial },
        { "12,40,7", inicial }, // the right part is "40,7"
        { "", inicial },
    };
    // The limits apply to the outer size, frame included: make that 400 x 300.
    QSize moldura;
    {
        TJanelaTeste sonda;
        sonda.PersistirPosicao = false;
        sonda.show();
        // The frame thickness is the outer size minus the client size. Subtracting it below makes
        // the outer size exactly 400 x 300 on whatever platform runs the test.
        moldura = sonda.frameGeometry().size() - sonda.size();
    }
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        // The value is written before the window is built, so the saved position is read when the
        // window is shown.
        GravarTextoIni(Secao, QStringLiteral("FrmTeste_Posicao"), QString::fromUtf8(caso.valor));
        TJanelaTeste janela;
        janela.setFixedSize(QSize(400, 300) - moldura);
        // move() sets the fallback that the unparseable cases expect.
        janela.move(inicial);
        janela.show();
        // Checked right after show(), so the restore has to happen as part of showing the window.
        EXPECT_EQ(janela.pos(), caso.esperado);
        janela.hide();
    }
}

TEST(T_FrmModelo, GravaPosicaoAoFecharEJanelaPrincipalNuncaGrava)
{
    PastaIni ini;
    {
        TJanelaTeste janela;
        janela.show();
        janela.move(150, 95);
        janela.close();
        // The saved value is "x,y" with no blanks, taken from the position set just before
        // closing.
        EXPECT_EQ(LerTextoIni(Secao, QStringLiteral("FrmTeste_Posicao"), QString()), "150,95");
    }
    {
        // accept() closes without a close event; the position is saved all the same.
        TJanelaTeste janela;
        janela.show();
        janela.move(70, 60);
        janela.accept();
        EXPECT_EQ(LerTextoIni(Secao, QStringLiteral("FrmTeste_Posicao"), QString()), "70,60");
    }
    {
        TJanelaTeste principal;
        principal.setObjectName(QStringLiteral("FrmPrincipal"));
        // The window is named FrmPrincipal here with persistence off, and the check is that
        // nothing is written under that name.
        principal.PersistirPosicao = false;
        principal.show();
        principal.move(10, 20);
        principal.close();
        // The INI file is opened directly, so the test checks that the key is absent, which
        // LerTextoIni with an empty default could not tell apart from an empty value.
        EXPECT_FALSE(
            TArquivoIni(CaminhoTaluIni()).ExisteChave(Secao, QStringLiteral("FrmPrincipal_Posicao")));
    }
}

TEST(T_FrmModelo, EscFechaComQualquerModificador)
{
    PastaIni ini;
    // Each modifier set gets a new window, so a window that is already closed is never reused.
    for (Qt::KeyboardModifiers modificadores : { Qt::KeyboardModifiers(Qt::NoModifier),
             Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
             Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) }) {
        SCOPED_TRACE(int(modificadores));
        TJanelaTeste janela;
        janela.show();
        janela.Edit->setFocus();
        ASSERT_EQ(janela.focusWidget(), janela.Edit);
        // The key is sent to the focused edit, so closing depends on the window handling Esc and
        // not on a focused button.
        QTest::keyClick(janela.Edit, Qt::Key_Escape, modificadores);
        EXPECT_FALSE(janela.isVisible());
        // A Rejected result shows that Esc took the reject path and not accept.
        EXPECT_EQ(janela.result(), QDialog::Rejected);
    }
}

TEST(T_FrmModelo, JanelaVeAsTeclasAntesDoControleComFoco)
{
    PastaIni ini;
    TJanelaTeste janela;
    janela.ConsumirA = true;
    janela.show();
    janela.activateWindow();
    // The window must really be active before the keys arrive, so that activation hooks and focus
    // are in place.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // Becoming active once counts exactly one activation.
    EXPECT_EQ(janela.Ativacoes, 1);
    janela.Edit->setFocus();
    QTest::keyClicks(janela.Edit, QStringLiteral("ab"));
    // "a" was consumed by the window's preview; "b" went on to the edit, and was seen once.
    EXPECT_EQ(janela.Edit->text(), "b");
    // Each key appears once, so a key passed on to the edit is not previewed a second time.
    EXPECT_EQ(janela.TeclasVistas, (QList<int> { Qt::Key_A, Qt::Key_B }));
    EXPECT_TRUE(janela.isVisible());
}

TEST(T_FrmModelo, JanelaFilhaAtivaFechaEDestroi)
{
    PastaIni ini;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // This saved position must be applied to the MDI frame, not to the inner form.
    GravarTextoIni(Secao, QStringLiteral("FrmTeste_Posicao"), QStringLiteral("25,35"));
    // QPointer lets the test see that the form and its frame were deleted.
    QPointer<TJanelaTeste> janela = new TJanelaTeste;
    EXPECT_FALSE(janela->EhJanelaFilha());
    QPointer<QMdiSubWindow> moldura = janela->AbrirComoJanelaFilha(&area);
    ASSERT_TRUE(janela->EhJanelaFilha());
    // The frame returned by AbrirComoJanelaFilha sits at the saved 25,35.
    EXPECT_EQ(moldura->pos(), QPoint(25, 35));
    area.setActiveSubWindow(moldura);
    // Only a lower bound is checked, since the area may report activating the frame more than
    // once.
    EXPECT_GE(janela->Ativacoes, 1);
    // The frame's position, not the form's, is what must be saved on close.
    moldura->move(40, 30);

    janela->Edit->setFocus();
    QTest::keyClick(janela->Edit, Qt::Key_Escape, Qt::ShiftModifier);
    // Deferred deletions are not processed without an event loop, so they are flushed here before
    // the QPointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(moldura.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // The saved value is the frame's last position.
    EXPECT_EQ(LerTextoIni(Secao, QStringLiteral("FrmTeste_Posicao"), QString()), "40,30");
}

TEST(T_FrmModelo, PrimeiraAtivacaoUmaVezPorAbertura)
{
    PastaIni ini;
    TJanelaTeste janela;
    for (int abertura = 1; abertura <= 2; ++abertura) {
        SCOPED_TRACE(abertura);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        const int ativacoes = janela.Ativacoes;
        EXPECT_EQ(janela.PrimeirasAtivacoes, abertura);
        // Going to another window and coming back adds one activation but no new opening.
        VoltarDeOutraJanela(janela);
        EXPECT_EQ(janela.Ativacoes, ativacoes + 1);
        EXPECT_EQ(janela.PrimeirasAtivacoes, abertura) << "coming back is not an opening";
        // Closing ends the opening, so the next show() must produce the second first activation.
        janela.close();
    }

    // As a child window: the frame's activation counts.
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    auto* filha = new TJanelaTeste;
    auto* outra = new TJanelaTeste;
    QMdiSubWindow* moldura = filha->AbrirComoJanelaFilha(&area);
    QMdiSubWindow* molduraOutra = outra->AbrirComoJanelaFilha(&area);
    area.setActiveSubWindow(moldura);
    EXPECT_EQ(filha->PrimeirasAtivacoes, 1);
    const int ativacoes = filha->Ativacoes;
    area.setActiveSubWindow(molduraOutra);
    // Switching to the other frame and back re-activates the first form without counting a new
    // opening.
    area.setActiveSubWindow(moldura);
    EXPECT_EQ(filha->Ativacoes, ativacoes + 1);
    EXPECT_EQ(filha->PrimeirasAtivacoes, 1);
    // The other form got its own single first activation when its frame was activated once.
    EXPECT_EQ(outra->PrimeirasAtivacoes, 1);
}

TEST(T_FrmModelo, JanelaFilhaAtivaAntesDeExibidaTemSuaAbertura)
{
    // As the main window opens a menu window: the frame is added (and may turn active) before
    // the window is shown, then shown and made the active one.
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    // The area is made the active window so that subwindow activation is delivered.
    QApplication::setActiveWindow(&area);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* janela = new TJanelaTeste;
        // The frame is added while the form is still hidden, in the order the menu path uses.
        QMdiSubWindow* moldura = area.addSubWindow(janela);
        janela->show();
        moldura->show();
        area.setActiveSubWindow(moldura);
        // Pending events are processed so that any activation handling left for later runs before
        // counting.
        QApplication::processEvents();
        // Each new form gets exactly one first activation, even if its frame turned active before
        // the form was shown.
        EXPECT_EQ(janela->PrimeirasAtivacoes, 1);
    }
}

TEST(T_FrmModeloOKCancel, BotoesEEsc)
{
    PastaIni ini;
    T_FrmModeloOKCancel dialogo;
    EXPECT_EQ(dialogo.BtOK->text(), "OK");
    EXPECT_EQ(dialogo.BtCancel->text(), "Cancelar");
    // OK is the default button, so Return in a child edit accepts.
    EXPECT_TRUE(dialogo.BtOK->isDefault());
    auto* edit = new QLineEdit(dialogo.AreaConteudo());
    (new QVBoxLayout(dialogo.AreaConteudo()))->addWidget(edit);

    dialogo.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);

    dialogo.show();
    edit->setFocus();
    // Esc still rejects with Ctrl held, as in the base form.
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);

    dialogo.show();
    // Clicking Cancel gives the same Rejected result as Esc.
    dialogo.BtCancel->click();
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
}

// ------------------------------------------------------------------- MostrarMensagemBotoes

namespace {

// Builds a three-button confirmation on a fixed 800 x 600 screen with index 2 as the cancel
// button. padrao picks the default button and semFoco leaves every button unfocused. The captions
// carry padding blanks.
std::unique_ptr<TFrmMensagemBotoes> TresBotoes(int padrao = 0, bool semFoco = false)
{
    return CriarMensagemBotoes(QStringLiteral("Confirmação"),
        QStringLiteral("Deseja confirmar antes de sair?"), TTipoMensagem::Confirmacao,
        { QStringLiteral("  Confirmar e sair  "), QStringLiteral("  Não confirmar e sair  "),
            QStringLiteral("  Cancelar  ") },
        2, padrao, semFoco, QSize(800, 600));
}

} // namespace

TEST(MostrarMensagemBotoes, EnterEscEFechar)
{
    {
        auto dialogo = TresBotoes();
        dialogo->show();
        // The default button takes the focus when the dialog is shown.
        ASSERT_EQ(dialogo->focusWidget(), dialogo->Botao(0));
        QTest::keyClick(dialogo->focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_EQ(dialogo->Resposta(), 0);
    }
    {
        auto dialogo = TresBotoes();
        dialogo->show();
        QTest::keyClick(dialogo->focusWidget(), Qt::Key_Escape);
        // Esc answers with the cancel index, 2.
        EXPECT_EQ(dialogo->Resposta(), 2);
    }
    {
        auto dialogo = TresBotoes();
        dialogo->show();
        dialogo->close();
        // Closing without pressing a button answers -1.
        EXPECT_EQ(dialogo->Resposta(), -1);
    }
    {
        // Another default button takes the focus; Enter answers with it.
        auto dialogo = TresBotoes(1);
        dialogo->show();
        QTest::keyClick(dialogo->focusWidget(), Qt::Key_Enter);
        EXPECT_EQ(dialogo->Resposta(), 1);
    }
    {
        // Without focus no button answers Enter.
        auto dialogo = TresBotoes(0, true);
        dialogo->show();
        // With semFoco the focus goes to the panel, so Return reaches no button.
        ASSERT_EQ(dialogo->focusWidget(), dialogo->findChild<QWidget*>(QStringLiteral("Panel1")));
        QTest::keyClick(dialogo->focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->Botao(1)->click();
        EXPECT_EQ(dialogo->Resposta(), 1);
    }
}

TEST(MostrarMensagemBotoes, ControlesELayout)
{
    const QSize tela(800, 600);
    // Repeating the sentence 12 times forces the text to wrap onto several lines.
    const QString longa = QStringLiteral("Uma mensagem bastante comprida que precisa quebrar. ").repeated(12);
    auto dialogo = CriarMensagemBotoes(QStringLiteral("Título"), longa, TTipoMensagem::Aviso,
        { QStringLiteral("Sim"), QStringLiteral("Não") }, 1, 0, false, tela);
    EXPECT_EQ(dialogo->windowTitle(), "Título");
    auto* painel = dialogo->findChild<QWidget*>(QStringLiteral("Panel1"));
    auto* imagem = dialogo->findChild<QLabel*>(QStringLiteral("Image"));
    auto* mensagem = dialogo->findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_TRUE(painel && imagem && mensagem);
    EXPECT_EQ(painel->geometry(), dialogo->rect());
    EXPECT_EQ(dialogo->Botao(0)->objectName(), "Botao_0");
    EXPECT_EQ(dialogo->Botao(1)->text(), "Não");

    const QFontMetrics fm(dialogo->font());
    const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average character width is taken as the width of 52 letters divided by 52.
    const int cx = fm.horizontalAdvance(alfabeto) / 52;
    const int cy = fm.height();
    // These are dialog units converted to pixels with rounding: a horizontal unit is cx / 4 and a
    // vertical unit is cy / 8. With cx = 7, 8 units give (112 + 4) / 8 = 14 pixels and 10 units
    // give (140 + 4) / 8 = 18. With cy = 16, 8 units give (256 + 8) / 16 = 16.
    const int horzMargin = (2 * 8 * cx + 4) / 8;
    const int horzSpacing = (2 * 10 * cx + 4) / 8;
    const int vertMargin = (2 * 8 * cy + 8) / 16;
    // The 32 x 32 icon sits at the top-left margins.
    EXPECT_EQ(imagem->geometry(), QRect(horzMargin, vertMargin, 32, 32));

    // The message wraps at half the screen, and the window is no wider than that allows.
    EXPECT_LE(mensagem->width(), tela.width() / 2);
    EXPECT_GE(mensagem->height(), 3 * cy);
    EXPECT_LE(dialogo->width(), tela.width() / 2 + 32 + horzSpacing + 2 * horzMargin);
    // The width is exactly text + icon + spacing + two margins.
    EXPECT_EQ(dialogo->width(), mensagem->width() + 32 + horzSpacing + 2 * horzMargin);
    EXPECT_EQ(mensagem->y(), vertMargin);

    // Buttons: one row, same size, centred, below the text.
    const QRect b0 = dialogo->Botao(0)->geometry();
    const QRect b1 = dialogo->Botao(1)->geometry();
    EXPECT_EQ(b0.size(), b1.size());
    EXPECT_EQ(b0.top(), b1.top());
    EXPECT_GE(b0.top(), mensagem->geometry().bottom());
    // Span of the button row from the first left edge to the last right edge.
    const int grupo = b1.right() + 1 - b0.left();
    // The row is centred with integer division.
    EXPECT_EQ(b0.left(), (dialogo->width() - grupo) / 2);
    // The height ends one vertical margin below the buttons.
    EXPECT_EQ(dialogo->height(), b0.bottom() + 1 + vertMargin);
}

TEST(MostrarMensagemBotoes, BotoesLargosDefinemALarguraESemIcone)
{
    const QStringList botoes { QStringLiteral("Sim, sobrescrever"),
        QStringLiteral("Não, apenas quem não tem foto"), QStringLiteral("Cancelar") };
    auto dialogo = CriarMensagemBotoes(QStringLiteral("Importar fotos"), QStringLiteral("Curta."),
        TTipoMensagem::Personalizado, botoes, 2, 0, false, QSize(800, 600));
    // The Personalizado type shows no icon.
    EXPECT_EQ(dialogo->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    const QFontMetrics fm(dialogo->font());
    // Every button takes the width of the widest caption plus 8.
    const int largura = fm.horizontalAdvance(botoes[1]) + 8;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialogo->Botao(i)->width(), largura);
    const QRect primeiro = dialogo->Botao(0)->geometry();
    const QRect ultimo = dialogo->Botao(2)->geometry();
    // The row decides the width: equal margins on both sides.
    EXPECT_EQ(primeiro.left(), dialogo->width() - 1 - ultimo.right());
}

// ------------------------------------------------------------------------- error routing

TEST(TratamentoErros, AbortSilenciosoEErrosParaOTratador)
{
    struct Registro
    {
        QObject* origem = nullptr;
        QString mensagem;
        int vezes = 0;
    } registro;
    // The test handler records origin, message and count instead of showing anything.
    DefinirTratadorErros([&](QObject* origem, std::exception_ptr erro) {
        registro.origem = origem;
        registro.mensagem = MensagemDoErro(erro);
        ++registro.vezes;
    });
    QObject origem;

    EXPECT_TRUE(ExecutarProtegido(&origem, [] {}));
    // Abortar makes the call return false without reaching the handler.
    EXPECT_FALSE(ExecutarProtegido(&origem, [] { Abortar(); }));
    EXPECT_EQ(registro.vezes, 0);

    EXPECT_FALSE(ExecutarProtegido(&origem, [] { throw ECampoPreenchimentoInvalido("Campo obrigatório."); }));
    EXPECT_EQ(registro.vezes, 1);
    EXPECT_EQ(registro.origem, &origem);
    EXPECT_EQ(registro.mensagem, "Campo obrigatório.");

    // A null origin is accepted and passed through.
    EXPECT_FALSE(ExecutarProtegido(nullptr, [] { throw std::runtime_error("falhou"); }));
    EXPECT_EQ(registro.mensagem, "falhou");

    // A slot connected through Protegido routes the same way.
    QPushButton botao;
    // Protegido returns a slot that runs the lambda under the same protection, with the button as
    // origin.
    QObject::connect(
        &botao, &QPushButton::clicked, &botao, Protegido(&botao, [] { throw EKelvora("Pelo botão."); }));
    botao.click();
    // Three routed errors so far: the two direct throws plus the click.
    EXPECT_EQ(registro.vezes, 3);
    EXPECT_EQ(registro.origem, &botao);
    EXPECT_EQ(registro.mensagem, "Pelo botão.");

    // A handler that fails itself never lets the error out.
    DefinirTratadorErros([](QObject*, std::exception_ptr) { throw std::logic_error("tratador"); });
    // The call still returns false, and the handler's own exception does not escape.
    EXPECT_FALSE(ExecutarProtegido(nullptr, [] { throw EKelvora("x"); }));
    // The default handler is restored so later tests are not affected.
    DefinirTratadorErros(nullptr);
}

TEST(TratamentoErros, TratadorPadraoMostraAMensagem)
{
    // Null restores the default handler, which shows the message through the dialog service.
    DefinirTratadorErros(nullptr);
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // The script expects exactly one message, and the guard makes Dialogos() return it for this
    // scope.
    roteiro.EsperarMensagem();
    EXPECT_FALSE(ExecutarProtegido(nullptr, [] { throw EKelvora("Registro não encontrado."); }));
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_EQ(roteiro.Chamadas()[0].Tipo, TDialogosRoteiro::TTipoChamada::Mensagem);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, "Registro não encontrado.");
    // A null exception_ptr gives an empty message.
    EXPECT_EQ(MensagemDoErro(nullptr), QString());
}

// ------------------------------------------------------------------------- dialog service

TEST(DialogosRoteiro, RespondePorTipoERegistraAsChamadas)
{
    TDialogosRoteiro roteiro;
    {
        TGuardaDialogos guarda(roteiro);
        EXPECT_EQ(&Dialogos(), &roteiro);
        // Answers queue up by kind, and each call takes the next answer of its kind.
        // PerguntaSimNaoCancelar draws from the button queue, so it gets 2 after MensagemBotoes
        // took 1.
        roteiro.ResponderPergunta(true).ResponderPergunta(false).ResponderBotao(1).ResponderBotao(2);
        roteiro.ResponderEntrada(QStringLiteral("abc")).ResponderEntrada(std::nullopt);
        roteiro.ResponderArquivo(QStringLiteral("/tmp/a.jpg")).EsperarMensagem();

        EXPECT_TRUE(Dialogos().PerguntaSimNao(
            QStringLiteral("Mensagem de confirmação"), QStringLiteral("Confirma a exclusão?")));
        EXPECT_EQ(Dialogos().MensagemBotoes(QStringLiteral("Confirmação"), QStringLiteral("Sair?"),
                      TTipoMensagem::Confirmacao, { "a", "b", "c" }, 2, 0, false),
            1);
        EXPECT_FALSE(Dialogos().PerguntaSimNao(QStringLiteral("t"), QStringLiteral("Outra?")));
        EXPECT_EQ(Dialogos().PerguntaSimNaoCancelar(QStringLiteral("t"), QStringLiteral("Salvar?")), 2);
        EXPECT_EQ(Dialogos().Entrada(QStringLiteral("t"), QStringLiteral("Nome"), QString()), "abc");
        EXPECT_EQ(Dialogos().Entrada(QStringLiteral("t"), QStringLiteral("Nome"), QString()), std::nullopt);
        EXPECT_EQ(Dialogos().AbrirArquivo(QStringLiteral("t"), QStringLiteral("Arquivos JPEG|*.JPG")),
            "/tmp/a.jpg");
        Dialogos().Mensagem(QStringLiteral("Pronto."));
    }
    // The guard restores the previous service when it leaves scope.
    EXPECT_NE(&Dialogos(), &roteiro);
    // Every call records its text in order: the question, the prompt, or the filter for the file
    // dialog.
    EXPECT_EQ(roteiro.Textos(),
        (QStringList { "Confirma a exclusão?", "Sair?", "Outra?", "Salvar?", "Nome", "Nome",
            "Arquivos JPEG|*.JPG", "Pronto." }));
    EXPECT_EQ(roteiro.Chamadas()[1].Botoes, (QStringList { "a", "b", "c" }));
    EXPECT_EQ(roteiro.Chamadas()[1].IndiceCancelar, 2);
}

TEST(DialogosRoteiro, PerguntaInesperadaERespostaNaoUsadaFalham)
{
    TDialogosRoteiro roteiro;
    // Installed directly without a guard, so it must be removed by hand below.
    DefinirDialogos(&roteiro);
    bool resposta = true;
    int botao = 0;
    // With no answer queued, the call reports a failure naming the question and answers false.
    EXPECT_NONFATAL_FAILURE(resposta = Dialogos().PerguntaSimNao("t", "Apagar tudo?"), "Apagar tudo?");
    EXPECT_NONFATAL_FAILURE(
        botao = Dialogos().MensagemBotoes("t", "m", TTipoMensagem::Aviso, { "x" }, 0, 0, false),
        "Unexpected prompt");
    DefinirDialogos(nullptr);
    EXPECT_FALSE(resposta);
    // An unexpected buttons prompt answers -1.
    EXPECT_EQ(botao, -1);

    // An answer that is never used is reported when its scope ends.
    EXPECT_NONFATAL_FAILURE(
        {
            TDialogosRoteiro outro;
            TGuardaDialogos guarda(outro);
            outro.ResponderPergunta(true);
        },
        "never asked for");
}

namespace {

// Runs `acao` on the modal window once it is up, from inside its event loop.
void QuandoModalAbrir(std::function<void(QWidget*)> acao)
{
    // The zero-delay timer fires when the caller's modal loop processes events. The window may not
    // be up yet, so the code then polls for up to five seconds.
    QTimer::singleShot(0, [acao] {
        QPointer<QWidget> modal;
        if (!Aguardar([&] { return !(modal = QApplication::activeModalWidget()).isNull(); })) {
            ADD_FAILURE() << "no modal window came up";
            return;
        }
        acao(modal);
        // If acao returned early, for example from a failed ASSERT inside it, the box is closed
        // here so the blocked call can return.
        if (modal && modal->isVisible()) { // never leave the test blocked
            ADD_FAILURE() << "the modal window is still open";
            modal->close();
        }
    });
}

// Returns the first button whose caption matches exactly, or null if none does.
QAbstractButton* BotaoComTexto(QWidget* janela, const QString& texto)
{
    for (QAbstractButton* botao : janela->findChildren<QAbstractButton*>())
        if (botao->text() == texto)
            return botao;
    return nullptr;
}

} // namespace

TEST(Dialogos, CaixasQtEmPortugues)
{
    // Null installs the real Qt dialogs.
    DefinirDialogos(nullptr);
    QStringList legendas;
    // The action is queued before the blocking call below, which does not return until the box
    // closes.
    QuandoModalAbrir([&](QWidget* caixa) {
        for (QAbstractButton* botao : caixa->findChildren<QAbstractButton*>())
            legendas << botao->text();
        QAbstractButton* sim = BotaoComTexto(caixa, QStringLiteral("Sim"));
        ASSERT_NE(sim, nullptr);
        sim->click();
    });
    EXPECT_TRUE(Dialogos().PerguntaSimNao(
        QStringLiteral("Mensagem de confirmação"), QStringLiteral("Confirma a exclusão?")));
    // Sorted because findChildren gives no fixed order.
    legendas.sort();
    EXPECT_EQ(legendas, (QStringList { "Não", "Sim" }));

    QuandoModalAbrir([](QWidget* caixa) {
        ASSERT_NE(BotaoComTexto(caixa, QStringLiteral("Cancelar")), nullptr);
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    // Esc on the yes/no/cancel box answers 2.
    EXPECT_EQ(Dialogos().PerguntaSimNaoCancelar(QStringLiteral("t"), QStringLiteral("Salvar?")), 2);

    // The buttons dialog runs modally and answers Esc with the cancel button.
    QuandoModalAbrir([](QWidget* caixa) {
        EXPECT_EQ(caixa->windowTitle(), "Confirmação");
        QTest::keyClick(caixa, Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos().MensagemBotoes(QStringLiteral("Confirmação"), QStringLiteral("Sair?"),
                  TTipoMensagem::Confirmacao, { "a", "b", "c" }, 2, 0, false),
        2);

    QuandoModalAbrir([](QWidget* caixa) {
        ASSERT_NE(BotaoComTexto(caixa, QStringLiteral("Cancelar")), nullptr);
        BotaoComTexto(caixa, QStringLiteral("Cancelar"))->click();
    });
    // Cancel on the input box gives nullopt even though there was initial text.
    EXPECT_EQ(
        Dialogos().Entrada(QStringLiteral("t"), QStringLiteral("Nome"), QStringLiteral("x")), std::nullopt);
}

TEST(Dialogos, FiltroClassicoParaQt)
{
    struct Caso
    {
        const char* classico;
        const char* qt;
    };
    // Each "label|patterns" pair becomes "label (patterns)", with pairs joined by ";;". Each
    // pattern is followed by its other-case form, a trailing | is ignored, *.* is kept as is, and
    // empty input gives empty output.
    const Caso casos[] = {
        { "Arquivos JPEG|*.JPG;*.JPEG", "Arquivos JPEG (*.JPG *.jpg *.JPEG *.jpeg)" },
        { "Imagem JPEG (*.jpg)|*.jpg|", "Imagem JPEG (*.jpg *.JPG)" },
        { "Relatórios|*.fr3|Todos|*.*", "Relatórios (*.fr3 *.FR3);;Todos (*.*)" },
        { "", "" },
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(ConverterFiltroArquivos(QString::fromUtf8(caso.classico)), QString::fromUtf8(caso.qt))
            << caso.classico;
}

// ---------------------------------------------------------------------- window functions

namespace {

// Composite control that names an inner edit as its focus target through IFocoDelegado.
class TFrameComposto : public QWidget, public IFocoDelegado
{
public:
    TFrameComposto() { Codigo = new QLineEdit(QStringLiteral("123"), this); }
    QWidget* ControleFoco() const override { return Codigo; }
    QLineEdit* Codigo;
};

} // namespace

TEST(FuncoesJanela, FocarSelecionar)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* edit = new QLineEdit(QStringLiteral("Maria"));
    auto* memo = new QPlainTextEdit(QStringLiteral("linha 1\nlinha 2"));
    auto* desabilitado = new QLineEdit(QStringLiteral("x"));
    auto* composto = new TFrameComposto;
    desabilitado->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> { edit, memo, desabilitado, composto })
        layout->addWidget(w);
    janela.show();

    FocarSelecionar(edit);
    EXPECT_EQ(janela.focusWidget(), edit);
    // Focusing an edit also selects all of its text.
    EXPECT_EQ(edit->selectedText(), "Maria");

    FocarSelecionar(memo);
    EXPECT_EQ(janela.focusWidget(), memo);
    // QPlainTextEdit reports line breaks inside a selection as U+2029.
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("linha 1\u2029linha 2"));

    FocarSelecionar(desabilitado);
    // A disabled control is skipped and the focus stays where it was.
    EXPECT_EQ(janela.focusWidget(), memo);

    FocarSelecionar(composto);
    // The delegate target, not the frame itself, gets focus and selection.
    EXPECT_EQ(janela.focusWidget(), composto->Codigo);
    EXPECT_EQ(composto->Codigo->selectedText(), "123");

    QLineEdit oculto;
    FocarSelecionar(&oculto);
    FocarSelecionar(nullptr);
    // A hidden widget and null are both accepted without effect.
    EXPECT_FALSE(oculto.hasFocus());
}

TEST(FuncoesJanela, ExecutarArquivo)
{
    QTemporaryDir pasta;
    const QString script = pasta.filePath(QStringLiteral("registrar.sh"));
    {
        QFile arquivo(script);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The script writes to a temporary file and then renames it, so the test never reads a
        // half-written output.
        arquivo.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" > saida.tmp\n"
                      "mv saida.tmp saida.txt\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString saida = pasta.filePath(QStringLiteral("saida.txt"));
    auto lerSaida = [&] {
        QFile arquivo(saida);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
        arquivo.close();
        QFile::remove(saida);
        return linhas;
    };

    // A missing file or an empty name both return 2.
    EXPECT_EQ(ExecutarArquivo(pasta.filePath(QStringLiteral("nao-existe")), QString(), pasta.path(), 1), 2);
    EXPECT_EQ(ExecutarArquivo(QString(), QString(), QString(), 1), 2);

    // Relative to the working folder, arguments split as a shell would.
    EXPECT_EQ(
        ExecutarArquivo(QStringLiteral("registrar.sh"), QStringLiteral("abc \"dois tres\""), pasta.path(), 1),
        33);
    ASSERT_TRUE(Aguardar([&] { return QFile::exists(saida); }));
    QStringList linhas = lerSaida();
    ASSERT_GE(linhas.size(), 4);
    // Canonical path, since the temporary folder's path may go through a symbolic link.
    EXPECT_EQ(linhas[0], QFileInfo(pasta.path()).canonicalFilePath());
    EXPECT_EQ(linhas[1], "2");
    EXPECT_EQ(linhas[2], "abc");
    EXPECT_EQ(linhas[3], "dois tres");

    // The command line is cut at 479 characters.
    EXPECT_EQ(ExecutarArquivo(script, QString(600, QLatin1Char('x')), pasta.path(), 1), 33);
    ASSERT_TRUE(Aguardar([&] { return QFile::exists(saida); }));
    linhas = lerSaida();
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[2].size(), 479);
}

TEST(TEspecialHint, MostraNaPosicaoEEscondeSozinho)
{
    QWidget dono;
    TEspecialHint hint(&dono, 150);
    EXPECT_FALSE(hint.Temporizador().isActive());
    const QString texto = QStringLiteral("Funcionalidade com um nome bem comprido ").repeated(6);
    // Mostrar takes the top before the left, so 120, 80 places the hint at x = 80, y = 120, and
    // 200 is the wrap width.
    hint.Mostrar(texto, 120, 80, 200);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.pos(), QPoint(80, 120));
    // Allows the frame plus a 4-pixel padding on each side.
    EXPECT_LE(hint.width(), 200 + 2 * (hint.frameWidth() + 4));
    EXPECT_GT(hint.height(), 3 * hint.fontMetrics().height());
    EXPECT_EQ(hint.Texto(), texto);
    EXPECT_TRUE(hint.Temporizador().isActive());
    EXPECT_EQ(hint.Temporizador().interval(), 150);
    // The 150 ms timer hides the hint without any further call.
    EXPECT_TRUE(Aguardar([&] { return !hint.isVisible(); }));

    hint.Mostrar(QStringLiteral("curto"), 10, 10, 750);
    EXPECT_TRUE(hint.isVisible());
    hint.Esconder();
    // Esconder hides at once, before the 750 ms run out.
    EXPECT_FALSE(hint.isVisible());
}

// ------------------------------------------------------------------------------ image lists

TEST(TDmImagem, ListasComImagensDesenhadasEEmCache)
{
    // The global module pointer starts null.
    ASSERT_EQ(DmImagem, nullptr);
    {
        TDmImagem modulo;
        EXPECT_EQ(DmImagem, &modulo);
        TDmImagem segundo;
        // A second instance does not replace the first one in the global.
        EXPECT_EQ(DmImagem, &modulo);

        struct Caso
        {
            TListaImagem lista;
            int minimo; // the highest index other windows name, plus one
        };
        const Caso casos[] = {
            { TListaImagem::imlCadastro, ImagemCadastro::Receita + 1 },
            { TListaImagem::ImageListMenuPrincipal, ImagemMenu::Sobre + 1 },
            { TListaImagem::iml, ImagemMenu::Sobre + 1 },
            { TListaImagem::imlCheckbox, ImagemCheckbox::Desmarcado + 1 },
            { TListaImagem::imlCheckTreeView, ImagemCheckTreeView::Parcial + 1 },
            { TListaImagem::imlOrdenacaoGrid, ImagemOrdenacao::Calculado + 1 },
        };
        for (const Caso& caso : casos) {
            SCOPED_TRACE(int(caso.lista));
            ASSERT_GE(modulo.Quantidade(caso.lista), caso.minimo);
            // Out-of-range indexes give a null icon.
            EXPECT_TRUE(modulo.Icone(caso.lista, -1).isNull());
            EXPECT_TRUE(modulo.Icone(caso.lista, modulo.Quantidade(caso.lista)).isNull());
            for (int i = 0; i < modulo.Quantidade(caso.lista); ++i) {
                // Each image rendered at 16 pixels must paint at least one pixel, except the blank
                // Nenhum state of the check tree.
                const QImage imagem = modulo.Imagem(caso.lista, i, 16).toImage();
                ASSERT_EQ(imagem.size(), QSize(16, 16)) << i;
                int pintados = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        pintados += qAlpha(imagem.pixel(x, y)) > 0;
                const bool vazia
                    = caso.lista == TListaImagem::imlCheckTreeView && i == ImagemCheckTreeView::Nenhum;
                EXPECT_EQ(pintados == 0, vazia) << i;
            }
        }
        // Repeated requests give the same cache key, so icons are cached.
        EXPECT_EQ(modulo.Icone(TListaImagem::imlCadastro, 22).cacheKey(),
            modulo.Icone(TListaImagem::imlCadastro, 22).cacheKey());
        EXPECT_NE(modulo.Imagem(TListaImagem::imlCadastro, ImagemCadastro::FecharCaixa).toImage(),
            modulo.Imagem(TListaImagem::imlCadastro, ImagemCadastro::AbrirCaixa).toImage());
        // Menu images default to 32 x 32.
        EXPECT_EQ(modulo.Imagem(TListaImagem::ImageListMenuPrincipal, 0).size(), QSize(32, 32));
    }
    // Destroying the registered module clears the global.
    EXPECT_EQ(DmImagem, nullptr);
    // IconeImagem works without a module and leaves none registered.
    EXPECT_FALSE(IconeImagem(TListaImagem::imlOrdenacaoGrid, ImagemOrdenacao::Crescente).isNull());
    EXPECT_EQ(DmImagem, nullptr);
}

TEST(MensagensDoConstrutorSql, ChegamAoServicoDeDialogos)
{
    // The builder is below the windows; its messages must still reach the user.
    class TConsulta : public ISQLDataSet
    {
    public:
        QString SQLText() const override { return sql; }
        void DefinirSQLText(const QString& texto) override { sql = texto; }
        void FecharSQL() override { }
        // Marker that the builder replaces with the WHERE clause.
        QString sql = QStringLiteral("SELECT 1 /*SQL_FULL_WHERE*/");
    } consulta;
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    // Three messages are expected from one MontarSQLDataSet(true) call.
    roteiro.EsperarMensagem().EsperarMensagem().EsperarMensagem();
    TSQL sql(&consulta);
    sql.Where().Add(QStringLiteral("A"), QStringLiteral("x = 1"));
    sql.MontarSQLDataSet(true);
    ASSERT_EQ(roteiro.Chamadas().size(), 3u);
    EXPECT_TRUE(roteiro.Chamadas()[0].Texto.startsWith(QLatin1String("SQL atual do dataset: ")));
    EXPECT_TRUE(roteiro.Chamadas()[2].Texto.startsWith(
        QStringLiteral("SQL após a chamada do método MontarSQLDataSet: \r\n\r\nSELECT 1 WHERE")));
}
