/*
 * Tests for the wizard and progress-window templates. Wizard tests build a window with n steps,
 * each with a tab and a read-only memo in the left column, and read which tabs are visible and
 * which memos are bold through Marcas. Cancelling the wizard asks a yes/no question, which
 * TDialogosRoteiro answers from a queue while TGuardaDialogos keeps it installed. Progress tests
 * subclass the window to replace its clock, so elapsed and remaining times come from a number the
 * test sets: Iniciar, DefinirMaximo, advance Agora, AtualizarPosicao, then Finalizar or Cancelar.
 */
#include "support/DialogosRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloAssistente.h"
#include "ui/T_FrmModeloAutorizarOperacao.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

// ---------------------------------------------------------------- wizard

std::unique_ptr<T_FrmModeloAssistente> CriarAssistente(int Etapas)
{
    auto janela = std::make_unique<T_FrmModeloAssistente>();
    janela->PersistirPosicao = false;
    // Steps are numbered from 1 and named 'Etapa n'.
    for (int i = 1; i <= Etapas; ++i)
        janela->AdicionarEtapa(QStringLiteral("Etapa %1").arg(i));
    return janela;
}

// Which tabs are visible and which memo is bold, as "1" / "0" per step.
QString Marcas(const T_FrmModeloAssistente& j)
{
    // One character per tab, in tab order, before the slash for visibility and after it for bold:
    // three steps with the first current give "100/100".
    QString abas;
    QString negritos;
    for (int i = 0; i < j.PageControl->count(); ++i) {
        abas += j.PageControl->isTabVisible(i) ? u'1' : u'0';
        negritos += j.MemosEtapas[i]->font().bold() ? u'1' : u'0';
    }
    return abas + u'/' + negritos;
}

TEST(AssistenteTest, ColunaDeEtapasEBotoesModelo)
{
    auto janela = CriarAssistente(3);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Assistente"));
    EXPECT_EQ(janela->ScrollBoxEtapas->width(), 201);
    ASSERT_EQ(janela->MemosEtapas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QPlainTextEdit* memo = janela->MemosEtapas[i];
        EXPECT_EQ(memo->toPlainText(), janela->PageControl->tabText(i));
        // Memos stack down the 201-pixel column, each 49 high and 28 narrower than the column,
        // step i counted from 0 starting at y = 16 + 49i.
        EXPECT_EQ(memo->geometry(), QRect(8, 16 + i * 49, 201 - 28, 49));
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    }
    // All four navigation buttons start hidden in the template.
    for (QPushButton* b :
        { janela->BitBtn_Cancelar, janela->BitBtn_Anterior, janela->BitBtn_Proximo, janela->BitBtn_Concluir })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(janela->BitBtn_Proximo->text(), QStringLiteral("&Próximo"));
    EXPECT_EQ(janela->ActCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(janela->EtapaAtual(), 1);
    EXPECT_EQ(Marcas(*janela), QStringLiteral("100/100"));
}

TEST(AssistenteTest, IrParaEtapaIgnoraNumerosForaDasPaginas)
{
    auto janela = CriarAssistente(3);
    janela->show();
    struct Caso
    {
        int Etapa;
        int Atual;
        const char* Marcas;
    };
    // Steps 0, 4 and -1 lie outside the three pages and are ignored, so the window stays on step
    // 2, set just before them.
    const Caso casos[] = {
        { 3, 3, "001/001" },
        { 2, 2, "010/010" },
        { 0, 2, "010/010" },
        { 4, 2, "010/010" },
        { -1, 2, "010/010" },
        { 1, 1, "100/100" },
    };
    for (const Caso& c : casos) {
        janela->IrParaEtapa(c.Etapa);
        EXPECT_EQ(janela->EtapaAtual(), c.Atual) << c.Etapa;
        EXPECT_EQ(Marcas(*janela), QString::fromLatin1(c.Marcas)) << c.Etapa;
    }
}

TEST(AssistenteTest, CancelarPerguntaAntesDeFechar)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = CriarAssistente(2);
    QWidget* pagina = janela->PageControl->widget(0);
    // The copy on the first page keeps the cancel text, and its click asks the same question as
    // the original.
    QPushButton* copia = janela->CopiarBotao(janela->BitBtn_Cancelar, pagina);
    EXPECT_EQ(copia->text(), QStringLiteral("&Cancelar"));
    janela->show();

    // Answers are used in order: no for the copy's click, which keeps the window open, and yes for
    // the original's, which closes it.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    copia->click();
    EXPECT_TRUE(janela->isVisible());
    janela->BitBtn_Cancelar->click();
    EXPECT_FALSE(janela->isVisible());
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    for (const auto& chamada : roteiro.Chamadas()) {
        EXPECT_EQ(chamada.Tipo, TDialogosRoteiro::TTipoChamada::PerguntaSimNao);
        EXPECT_EQ(chamada.Titulo, QStringLiteral("Assistente"));
        EXPECT_EQ(chamada.Texto, QStringLiteral("Confirma cancelamento do assistente?"));
        EXPECT_EQ(chamada.Icone, TTipoMensagem::Confirmacao);
    }
}

// ---------------------------------------------------------------- progress

class TProgressoRelogio : public T_FrmModeloProgressBar
{
public:
    // The clock starts away from zero; tests add elapsed milliseconds to it between Iniciar and
    // AtualizarPosicao.
    qint64 Agora = 1000000;

protected:
    qint64 AgoraMs() const override { return Agora; }
};

TEST(ProgressoTest, PercentualETempos)
{
    struct Caso
    {
        int Maximo;
        int Posicao;
        qint64 Decorrido;
        const char* Percentual;
        const char* Restante; // nullptr: no estimate shown
    };
    // Worked cases: 50 of 100 after 20000 ms estimates 20000 ms more; 7 of 100 after 6000 ms
    // estimates 6000/7*93, about 79714 ms, shown as 00:01:19; 1 of 3 after 3723000 ms estimates
    // twice that, 7446000 ms or 02:04:06. The rows with no estimate pin the rule that an estimate
    // needs 6000 ms elapsed and at least 7%. A zero maximum shows 0%, and 995 of 1000 rounds to
    // 100%.
    const Caso casos[] = {
        { 100, 5, 20000, "5%", nullptr },
        { 100, 50, 20000, "50%", "Tempo restante: 00:00:20" },
        { 0, 0, 20000, "0%", nullptr },
        { 0, 5, 20000, "0%", nullptr },
        { 100, 50, 5999, "50%", nullptr },
        { 100, 7, 6000, "7%", "Tempo restante: 00:01:19" },
        { 100, 6, 60000, "6%", nullptr },
        { 3, 1, 3723000, "33%", "Tempo restante: 02:04:06" },
        { 200, 1, 20000, "1%", nullptr },
        { 1000, 995, 20000, "100%", "Tempo restante: 00:00:00" },
    };
    for (const Caso& c : casos) {
        TProgressoRelogio progresso;
        progresso.Iniciar();
        EXPECT_TRUE(progresso.LabelTempoDecorrido->isVisibleTo(&progresso));
        progresso.DefinirMaximo(c.Maximo);
        progresso.Agora += c.Decorrido;
        progresso.AtualizarPosicao(c.Posicao);
        const std::string caso = std::to_string(c.Maximo) + "/" + std::to_string(c.Posicao);
        EXPECT_EQ(progresso.LabelPercentual->text(), QString::fromLatin1(c.Percentual)) << caso;
        EXPECT_EQ(progresso.LabelTempoDecorrido->text(),
            QStringLiteral("Decorrido: ") + T_FrmModeloProgressBar::FormatarDuracao(c.Decorrido))
            << caso;
        EXPECT_EQ(progresso.LabelTempoRemanescente->isVisibleTo(&progresso), c.Restante != nullptr) << caso;
        if (c.Restante) {
            EXPECT_EQ(progresso.LabelTempoRemanescente->text(), QString::fromLatin1(c.Restante)) << caso;
        }
        // The bar clamps the position to the maximum and uses 1 for a zero maximum, so 0 of 5 puts
        // the bar at 1.
        EXPECT_EQ(progresso.ProgressBar->value(), qMin(c.Posicao, qMax(c.Maximo, 1))) << caso;
    }
    EXPECT_EQ(T_FrmModeloProgressBar::FormatarDuracao(20000), QStringLiteral("00:00:20"));
    // 90061999 ms is 90061 s, which is 25 h 1 min 1 s; hours go past 24 and the leftover
    // milliseconds are dropped.
    EXPECT_EQ(T_FrmModeloProgressBar::FormatarDuracao(90061999), QStringLiteral("25:01:01"));
}

TEST(ProgressoTest, FinalizarAoFimDoProcesso)
{
    TProgressoRelogio progresso;
    progresso.Iniciar();
    progresso.DefinirMaximo(40);
    progresso.Agora += 10000;
    progresso.AtualizarPosicao(20);
    ASSERT_TRUE(progresso.LabelTempoRemanescente->isVisibleTo(&progresso));
    // Finalizar shows the end as if every step ran: 100%, the bar at its maximum of 40, and the
    // estimate hidden.
    progresso.Finalizar();
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("100%"));
    EXPECT_EQ(progresso.ProgressBar->value(), 40);
    EXPECT_FALSE(progresso.LabelTempoRemanescente->isVisibleTo(&progresso));
}

TEST(ProgressoTest, CancelarPelaAcaoDuranteOProcesso)
{
    QObject lista;
    // The actions share one parent. Iniciar with cancelar hides the visible siblings and shows
    // cancelar; Finalizar shows again only those it hid, so oculta stays hidden.
    auto* gravar = new QAction(QStringLiteral("F5-Gravar"), &lista);
    auto* oculta = new QAction(QStringLiteral("Oculta"), &lista);
    oculta->setVisible(false);
    auto* cancelar = new QAction(QStringLiteral("Cancelar"), &lista);
    cancelar->setVisible(false);

    TProgressoRelogio progresso;
    progresso.Iniciar(cancelar);
    EXPECT_FALSE(gravar->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_TRUE(cancelar->isVisible());
    progresso.DefinirMaximo(10);

    // The click arrives while the process runs; it is handled inside AtualizarPosicao and
    // the process stops at its next step.
    QTimer::singleShot(0, cancelar, &QAction::trigger);
    int passos = 0;
    try {
        for (int i = 1; i <= 10; ++i) {
            progresso.AtualizarPosicao(i);
            ++passos;
        }
        ADD_FAILURE() << "the process was not cancelled";
    } catch (const EProcessamentoCancelado& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Processamento cancelado pelo usuário."));
    }
    // The first AtualizarPosicao handles the queued trigger and still returns; the second throws,
    // so only one step counts.
    EXPECT_EQ(passos, 1);
    progresso.Finalizar();
    EXPECT_FALSE(progresso.Executando());
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("Processamento cancelado"));
    EXPECT_TRUE(gravar->isVisible());
    EXPECT_FALSE(oculta->isVisible());
    EXPECT_FALSE(cancelar->isVisible());

    // The action no longer cancels a new process.
    progresso.Iniciar();
    cancelar->trigger();
    EXPECT_TRUE(progresso.Executando());
    EXPECT_NO_THROW(progresso.AtualizarPosicao(1));
}

TEST(ProgressoTest, CancelarDiretoFazAProximaPosicaoFalhar)
{
    TProgressoRelogio progresso;
    progresso.Iniciar();
    // Cancelar called directly sets the cancelled text at once, and the next AtualizarPosicao
    // throws.
    progresso.Cancelar();
    EXPECT_EQ(progresso.LabelPercentual->text(), QStringLiteral("Processamento cancelado"));
    EXPECT_THROW(progresso.AtualizarPosicao(1), EProcessamentoCancelado);
}

} // namespace
