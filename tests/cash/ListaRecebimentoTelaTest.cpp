/*
 * Drives the receipt window through the keyboard and its dialogs on a real schema, once for SQLite
 * and once for PostgreSQL. SetUp connects a fresh database, installs the connection and access
 * globals the window uses and sends every reported error into erros. Each test opens the window
 * with an amount due, types codes and values, presses function keys and answers the queued message
 * boxes. It then checks the dataset lines, the total and balance boxes and which toolbar actions
 * are enabled. The modal cheque dialog is driven by a lambda that TExecutorModalRoteiro runs while
 * that dialog is open.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TFrmChequeDados.h"
#include "cash/TFrmListaRecebimento.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Money.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Parses the SQL form of a decimal ("7.35") into Money; the optional is dereferenced unchecked,
// and every call passes a literal that parses.
Money R(const char* texto)
{
    return *Money::DeTextoSql(QString::fromLatin1(texto));
}

// The exact message texts the window shows, compared with the recorded dialog calls.
const QString Titulo = QStringLiteral("Recebimento");
const QString NaoLocalizado
    = QStringLiteral("Não foi possível localizar o tipo de recebimento com esse código.");
const QString Finalizar = QStringLiteral("Deseja finalizar a movimentação?");
const QString SemDinheiro
    = QStringLiteral("Não é possível lançar troco para tipo de recebimento diferente de dinheiro.");
const QString Insuficiente
    = QStringLiteral("Saldo insuficiente para diminuir do recebimento DINHEIRO o valor do troco.");
const QString Obrigatorios = QStringLiteral("Os campos Banco, Cheque Nº e Titular são obrigatórios.");
const QString DataInvalida = QStringLiteral("Data inválida! Entre com uma data válida.");

/// The cheque dialog the receipt window opened, once the application sees it active (the
/// platform window may be active a moment before).
TFrmChequeDados* Cheque(QDialog& janela)
{
    // Null when the window opened some other dialog, which fails the test through the EXPECT
    // instead of crashing at the caller.
    auto* cheque = qobject_cast<TFrmChequeDados*>(&janela);
    EXPECT_NE(cheque, nullptr) << "expected the cheque dialog";
    if (cheque) {
        // Waits at most 3000 ms for the dialog to become active, so keys sent next reach it.
        EXPECT_TRUE(QTest::qWaitFor([cheque] { return cheque->isActiveWindow(); }, 3000));
    }
    return cheque;
}

/// Payment types in use, by position: 1 Cartão (CAR), 2 Cheque pré-datado (CHP), 3 Cheque
/// (CHQ), 4 Dinheiro (DIN); an inactive type is not offered.
class ListaRecebimentoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        // The order matters: database, connection with the real schema, then the globals the
        // window reads when it is built.
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Errors the window reports through the handler are collected instead of shown; most tests
        // end by requiring the list to be empty.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // CAR is the only type added active here; VAL is inactive and must be absent from the list
        // of types on screen.
        TipoRecebimento("CAR", "Cartão", true);
        TipoRecebimento("VAL", "Vale", false);
    }
    void TearDown() override
    {
        // The window is destroyed before the handler and the connection it uses are removed.
        janela.reset();
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    void TipoRecebimento(const char* codigo, const char* nome, bool ativo)
    {
        // Values are pasted into the SQL text, so only the fixed literal codes and names of these
        // tests go through here.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCaixaTipoRecebimento (CdTipoRecebimento, "
                                           "NomeTipoRecebimento, StAtivo) VALUES ('%1', '%2', %3)")
                                .arg(QString::fromLatin1(codigo), QString::fromUtf8(nome))
                                .arg(ativo ? 1 : 0));
    }

    TFrmListaRecebimento& Abrir(const char* valor, bool desconto = true)
    {
        // Replaces any window from a previous case; the amount due is set before showing, and
        // waiting for activation lets key events reach it.
        janela = std::make_unique<TFrmListaRecebimento>(nullptr, &conexao);
        janela->DefinirValorReceber(desconto, R(valor));
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return *janela;
    }

    /// Types over what a box shows and presses Enter.
    static void Digitar(QLineEdit* caixa, const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        caixa->setFocus();
        // What leaving the previous box does runs before the next key, as it does for a person.
        QCoreApplication::processEvents();
        // Selecting first makes the typed text replace whatever value the box was prefilled with.
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, tecla);
        // Lets the reaction to the key run before the caller checks the window.
        QCoreApplication::processEvents();
    }
    void Receber(const char* codigo, const char* valor)
    {
        // The code starts a line and moves to the value box; the value then completes it.
        Digitar(janela->RxCalcEditCodigoTipoRecebimento, QString::fromLatin1(codigo));
        Digitar(janela->RxCalcEditValorRecebido, QString::fromLatin1(valor));
    }
    void Pressionar(Qt::Key tecla)
    {
        Tecla(janela.get(), tecla);
        QCoreApplication::processEvents();
    }

    // The dataset of receipt lines kept by the window's cash module.
    TDataSet& Lista() { return *janela->DmCaixaLancamento->dts; }
    /// "TYPE value" of every line, in order.
    QStringList Linhas()
    {
        QStringList linhas;
        // Column indexes looked up once and read by row, giving e.g. "DIN 1.000.000,00" with the
        // Money formatting of the boxes.
        const int tipo = Lista().FieldByName(QStringLiteral("CdTipoRecebimento"))->Index();
        const int valor = Lista().FieldByName(QStringLiteral("Valor"))->Index();
        for (int i = 0; i < Lista().RecordCount(); ++i)
            linhas << Lista().ValorNaLinha(i, tipo).toString().trimmed() + QLatin1Char(' ')
                    + Money::DeVariant(Lista().ValorNaLinha(i, valor)).Formatar();
        return linhas;
    }
    QString Texto(const char* campo) { return Lista().FieldByName(QString::fromLatin1(campo))->AsString(); }
    // From the tests below: custom 1 is F4 (cheque data), 2 is F7 (discount), 3 is F9 (finish).
    QAction* Acao(int custom) { return janela->ToolbarRecebimento->ActionCustom(custom); }

    std::unique_ptr<BancoTeste> m_banco;
    TDmConexao conexao;
    // Built from conexao, which is declared first and therefore already constructed.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    // Declared last so it is destroyed before the folder, access and connection it relies on.
    std::unique_ptr<TFrmListaRecebimento> janela;
    QStringList erros;
};

TEST_P(ListaRecebimentoTelaTest, AberturaListaTiposEComandos)
{
    // Without a discount allowed, F7 is not among the visible actions.
    TFrmListaRecebimento& j = Abrir("10", false);
    EXPECT_EQ(j.windowTitle(), Titulo);
    EXPECT_EQ(j.MemoTipoRecebimento->toPlainText(),
        QStringLiteral("1 - Cartão\n2 - Cheque pré-datado\n3 - Cheque\n4 - Dinheiro"));
    EXPECT_EQ(j.MemoTipoRecebimento->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(Lista().Active());
    EXPECT_TRUE(Lista().IsEmpty());
    EXPECT_TRUE(j.RxCalcEditCodigoTipoRecebimento->hasFocus());
    EXPECT_EQ(j.RxCalcEditCodigoTipoRecebimento->text(), QString());
    EXPECT_EQ(j.RxCalcEditValorASerRecebido->text(), "10,00");
    EXPECT_EQ(j.RxCalcEditValorASerRecebidoTotal->text(), "10,00");
    EXPECT_EQ(j.RxCalcEditValorRecebidoTotal->text(), "0,00");
    EXPECT_EQ(j.lblSaldoReceberTroco->text(), "Saldo a receber");
    EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), "10,00");
    EXPECT_EQ(j.RxCalcEditValorRecebido->text(), "10,00");

    QStringList visiveis;
    for (QAction* acao : j.ToolbarRecebimento->aclCadastro())
        if (acao->isVisible())
            visiveis << acao->text();
    EXPECT_EQ(
        visiveis, QStringList({ "F3-Remover recebimento", "F4-Alterar dados do cheque", "F9-Finalizar" }));
    // With no lines yet, neither F4, F9 nor removal is enabled.
    EXPECT_FALSE(Acao(1)->isEnabled());
    EXPECT_FALSE(Acao(3)->isEnabled());
    EXPECT_FALSE(j.ToolbarRecebimento->actDataSetDelete->isEnabled());

    // With a discount allowed, F7 is offered; nine types in use get a scroll bar.
    for (const char* codigo : { "TK1", "TK2", "TK3", "TK4", "TK5" })
        TipoRecebimento(codigo, codigo, true);
    // Four types plus five more make the nine lines checked below.
    TFrmListaRecebimento& outra = Abrir("10", true);
    EXPECT_TRUE(Acao(2)->isVisible());
    EXPECT_EQ(Acao(2)->text(), "F7-Conceder desconto");
    EXPECT_EQ(outra.MemoTipoRecebimento->toPlainText().split(QLatin1Char('\n')).size(), 9);
    EXPECT_EQ(outra.MemoTipoRecebimento->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

/// The amount due split over payment types, with change and discount, and how F9 ends it.
TEST_P(ListaRecebimentoTelaTest, DivisaoTrocoEDescontoAteFinalizar)
{
    struct Entrada
    {
        const char* Codigo;
        const char* Valor;
    };
    struct Caso
    {
        const char* Nome;
        const char* Devido;
        const char* Desconto; // typed in F7's box; nullptr: none
        std::vector<Entrada> Entradas;
        QStringList LinhasAntes;
        const char* Rotulo;
        const char* Saldo; // the balance box
        bool F9Habilitado;
        std::vector<bool> Respostas; // the questions F9 asks, answered in order
        QString Erro; // the refusal F9 shows, if any
        bool Aceita;
        QStringList LinhasDepois;
        const char* RecebidoTotal;
    };
    // Worked numbers: "discount, change off the cash line" has 10 due less 2 of discount, so 10 in
    // cash leaves 2 of change and the cash line becomes 8. "change above the cash line" has 0,30 +
    // 11 = 11,30 against 10, so the change of 1,30 exceeds the cash 0,30 and is refused. In
    // "cents", 7,35 less 0,35 is 7,00; 5 + 2,01 = 7,01 gives 0,01 of change, and cash becomes
    // 4,99. Cash typed twice merges 5 + 3 into one line of 8, 2 short, so F9 stays off and asks
    // nothing.
    const Caso casos[] = {
        { "two types add up", "10", nullptr, { { "1", "4" }, { "4", "6" } }, { "CAR 4,00", "DIN 6,00" },
            "Saldo a receber", "0,00", true, { true }, {}, true, { "CAR 4,00", "DIN 6,00" }, "10,00" },
        { "discount, change off the cash line", "10", "2", { { "4", "10" } }, { "DIN 10,00" }, "TROCO",
            "2,00", true, { true, true }, {}, true, { "DIN 8,00" }, "8,00" },
        { "cash line equal to the change goes", "10", nullptr, { { "1", "10" }, { "4", "2" } },
            { "CAR 10,00", "DIN 2,00" }, "TROCO", "2,00", true, { true, true }, {}, true, { "CAR 10,00" },
            "10,00" },
        { "change above the cash line", "10", nullptr, { { "4", "0,30" }, { "1", "11" } },
            { "DIN 0,30", "CAR 11,00" }, "TROCO", "1,30", true, { true, true }, Insuficiente, false,
            { "DIN 0,30", "CAR 11,00" }, "11,30" },
        { "change with card only", "10", nullptr, { { "1", "6" }, { "1", "5" } }, { "CAR 6,00", "CAR 5,00" },
            "TROCO", "1,00", true, { true }, SemDinheiro, false, { "CAR 6,00", "CAR 5,00" }, "11,00" },
        { "change question answered No", "10", nullptr, { { "4", "12" } }, { "DIN 12,00" }, "TROCO", "2,00",
            true, { true, false }, {}, false, { "DIN 12,00" }, "12,00" },
        { "finish answered No", "10", nullptr, { { "4", "10" } }, { "DIN 10,00" }, "Saldo a receber", "0,00",
            true, { false }, {}, false, { "DIN 10,00" }, "10,00" },
        { "cash typed twice is one line, short of the amount", "10", nullptr, { { "4", "5" }, { "4", "3" } },
            { "DIN 8,00" }, "Saldo a receber", "2,00", false, {}, {}, false, { "DIN 8,00" }, "8,00" },
        { "discount equal to the amount, change all", "10", "10", { { "4", "3" } }, { "DIN 3,00" }, "TROCO",
            "3,00", true, { true, true }, {}, true, {}, "0,00" },
        { "cents: discount read with a point", "7.35", "0.35", { { "4", "5" }, { "1", "2,01" } },
            { "DIN 5,00", "CAR 2,01" }, "TROCO", "0,01", true, { true, true }, {}, true,
            { "DIN 4,99", "CAR 2,01" }, "7,00" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        TFrmListaRecebimento& j = Abrir(c.Devido);
        if (c.Desconto) {
            // The discount answer is queued before F7 opens its input box.
            roteiro.ResponderEntrada(QString::fromLatin1(c.Desconto));
            Pressionar(Qt::Key_F7);
        }
        for (const Entrada& e : c.Entradas)
            Receber(e.Codigo, e.Valor);
        EXPECT_EQ(Linhas(), c.LinhasAntes);
        EXPECT_EQ(j.lblSaldoReceberTroco->text(), QString::fromLatin1(c.Rotulo));
        EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), QString::fromLatin1(c.Saldo));
        EXPECT_EQ(Acao(3)->isEnabled(), c.F9Habilitado);
        // With change due nothing more is prefilled.
        EXPECT_EQ(j.RxCalcEditValorRecebido->Value().EhZero(),
            c.Rotulo == QStringLiteral("TROCO") || j.RxCalcEditSaldoAReceber->Value().EhZero());
        // Answers are queued in the order F9 asks: finish first, then taking the change from cash.
        for (bool resposta : c.Respostas)
            roteiro.ResponderPergunta(resposta);
        // An OK for the refusal box that follows the questions.
        if (!c.Erro.isEmpty())
            roteiro.ResponderBotao(0);
        const size_t antes = roteiro.Chamadas().size();
        Pressionar(Qt::Key_F9);
        // Only the dialogs F9 caused are counted: one per question plus one refusal.
        ASSERT_EQ(roteiro.Chamadas().size(), antes + c.Respostas.size() + (c.Erro.isEmpty() ? 0 : 1));
        if (!c.Respostas.empty()) {
            const TDialogosRoteiro::TChamada& pergunta = roteiro.Chamadas()[antes];
            EXPECT_EQ(pergunta.Texto, Finalizar);
            EXPECT_EQ(pergunta.Titulo, Titulo);
            EXPECT_EQ(pergunta.Icone, TTipoMensagem::Confirmacao);
        }
        if (c.Respostas.size() > 1) {
            // The second question quotes the balance box as the change amount.
            const TDialogosRoteiro::TChamada& troco = roteiro.Chamadas()[antes + 1];
            EXPECT_EQ(troco.Texto,
                QStringLiteral("Deseja diminuir do recebimento DINHEIRO o valor de R$ ")
                    + QString::fromLatin1(c.Saldo) + QStringLiteral(" referente ao troco?"));
            EXPECT_EQ(troco.Icone, TTipoMensagem::Aviso);
        }
        if (!c.Erro.isEmpty()) {
            EXPECT_EQ(roteiro.Chamadas().back().Texto, c.Erro);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, Titulo);
            EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
        }
        // Acceptance closes the window; every refusal or No leaves it open and the lines as they
        // were.
        EXPECT_EQ(j.isVisible(), !c.Aceita);
        EXPECT_EQ(j.result() == QDialog::Accepted, c.Aceita);
        EXPECT_EQ(Linhas(), c.LinhasDepois);
        EXPECT_EQ(j.RxCalcEditValorRecebidoTotal->text(), QString::fromLatin1(c.RecebidoTotal));
        if (c.Aceita) {
            // What the caller writes: the lines add up to the amount due less the discount.
            EXPECT_EQ(j.ValorRecebidoTotal(), j.RxCalcEditValorASerRecebido->Value() - j.ValorDesconto());
            EXPECT_EQ(j.DmCaixaLancamento->SomarValor(), j.ValorRecebidoTotal());
        }
    }
    // Finishing short of the amount ends nothing, even when the command is run directly.
    {
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        TFrmListaRecebimento& j = Abrir("10");
        // 9,99 of 10 leaves 0,01 due, so finishing must refuse even with a Yes queued.
        Receber("1", "9,99");
        roteiro.ResponderPergunta(true);
        // Called directly to get past the disabled F9 action.
        j.actFinalizarExecute();
        EXPECT_TRUE(j.isVisible());
        EXPECT_NE(j.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaRecebimentoTelaTest, CodigosDeTipo)
{
    struct Caso
    {
        const char* Codigo;
        bool NaoLocalizado;
        const char* Tipo; // the line being entered, nullptr: none
    };
    // Empty and 0 are ignored silently; 5 and 999 lie beyond the four types offered and "1,5" is
    // not a whole code, so each shows the not-found box. 2 and 4 start a line of that type.
    const Caso casos[] = {
        { "", false, nullptr },
        { "0", false, nullptr },
        { "5", true, nullptr },
        { "999", true, nullptr },
        { "1,5", true, nullptr },
        { "2", false, "CHP" },
        { "4", false, "DIN" },
    };
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmListaRecebimento& j = Abrir("10");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Codigo);
        if (c.NaoLocalizado)
            roteiro.ResponderBotao(0);
        const size_t antes = roteiro.Chamadas().size();
        Digitar(j.RxCalcEditCodigoTipoRecebimento, QString::fromLatin1(c.Codigo));
        ASSERT_EQ(roteiro.Chamadas().size(), antes + (c.NaoLocalizado ? 1 : 0));
        if (c.NaoLocalizado) {
            EXPECT_EQ(roteiro.Chamadas().back().Texto, NaoLocalizado);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, Titulo);
            EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
            // The focus stays on the code box so it can be typed again.
            EXPECT_TRUE(j.RxCalcEditCodigoTipoRecebimento->hasFocus());
        }
        EXPECT_EQ(Lista().EmEdicao(), c.Tipo != nullptr);
        if (c.Tipo) {
            EXPECT_EQ(Texto("CdTipoRecebimento"), QString::fromLatin1(c.Tipo));
            // A valid code moves on to the value box.
            EXPECT_TRUE(j.RxCalcEditValorRecebido->hasFocus());
            // A new code drops the line being entered before taking its own.
            Lista().Cancel();
        }
        EXPECT_TRUE(Lista().IsEmpty());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaRecebimentoTelaTest, Desconto)
{
    struct Caso
    {
        std::optional<QString> Digitado; // nullopt: cancelled
        QString Erro;
        const char* Desconto; // after the answer
    };
    const QString maior
        = QStringLiteral("Não é possível conceder um desconto maior que o valor a ser recebido.");
    // Applied in sequence on one window, each box prefilled with the previous discount. Cancelling
    // keeps 2,00; "1.5" is read with a point as 1,50; 10 equal to the amount is accepted; 10,01
    // and the invalid texts are refused and keep 10,00; 0 clears it.
    const Caso casos[] = {
        { QStringLiteral("2"), {}, "2,00" },
        { std::nullopt, {}, "2,00" },
        { QStringLiteral("1.5"), {}, "1,50" },
        { QStringLiteral("10"), {}, "10,00" },
        { QStringLiteral("10,01"), maior, "10,00" },
        { QStringLiteral("abc"), QStringLiteral("O valor abc não é um valor válido."), "10,00" },
        { QStringLiteral("-1"), QStringLiteral("O valor -1 não é um valor válido."), "10,00" },
        { QStringLiteral("0"), {}, "0,00" },
    };
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmListaRecebimento& j = Abrir("10");
    QString anterior = QStringLiteral("0,00");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Digitado.value_or(QStringLiteral("(cancelled)")).toStdString());
        roteiro.ResponderEntrada(c.Digitado);
        if (!c.Erro.isEmpty())
            roteiro.ResponderBotao(0);
        const size_t antes = roteiro.Chamadas().size();
        Pressionar(Qt::Key_F7);
        // The input box, plus the error box when the answer is refused.
        ASSERT_EQ(roteiro.Chamadas().size(), antes + (c.Erro.isEmpty() ? 1 : 2));
        const TDialogosRoteiro::TChamada& caixa = roteiro.Chamadas()[antes];
        EXPECT_EQ(caixa.Titulo, "Conceder desconto");
        EXPECT_EQ(caixa.Texto, "Valor do desconto");
        EXPECT_EQ(caixa.Valor, anterior);
        if (!c.Erro.isEmpty()) {
            EXPECT_EQ(roteiro.Chamadas().back().Texto, c.Erro);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, "Conceder desconto");
            EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
        }
        EXPECT_EQ(j.RxCalcEditValorDesconto->text(), QString::fromLatin1(c.Desconto));
        // Both the total and the balance follow the discount: 10 less 1,50 is 8,50.
        EXPECT_EQ(j.RxCalcEditValorASerRecebidoTotal->Value(), R("10") - j.ValorDesconto());
        EXPECT_EQ(j.RxCalcEditSaldoAReceber->Value(), R("10") - j.ValorDesconto());
        anterior = QString::fromLatin1(c.Desconto);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

/// The cheque dialog driven through its boxes: what OK accepts, what it refuses and where
/// the focus goes, and what the cheque line then holds.
TEST_P(ListaRecebimentoTelaTest, ChequeComCPFCNPJ)
{
    const QDate hoje = QDate::currentDate();
    struct Caso
    {
        const char* Nome;
        const char* Banco;
        const char* Numero;
        const char* Titular;
        const char* Documento;
        const char* Data; // nullptr: as prefilled (today)
        const char* Valor; // nullptr: as prefilled (the typed value)
        QString Recusa; // the message OK gives, empty when accepted
        const char* Foco; // the box focused after the refusal
        const char* DocumentoGravado;
    };
    // The bare CPF also changes the value to 25, so the amount in words becomes "Vinte e cinco
    // reais" and 5,00 stays due out of 30. Wrong CPF and CNPJ differ from the accepted ones only
    // in the last digit. Document errors come from the formatter through the error handler;
    // missing fields and the impossible date are boxes from the dialog, each sending the focus to
    // the box named in Foco.
    const Caso casos[] = {
        { "CPF", "001", "123456", "Maria Lima", "529.982.247-25", nullptr, nullptr, {}, nullptr,
            "529.982.247-25" },
        { "bare CPF normalised", "001", "123456", "Maria Lima", "52998224725", nullptr, "25", {}, nullptr,
            "529.982.247-25" },
        { "CNPJ", "237", "9", "Cantina Ltda", "11222333000181", "15/01/2027", nullptr, {}, nullptr,
            "11.222.333/0001-81" },
        { "no document", "237", "9", "Cantina Ltda", "", nullptr, nullptr, {}, nullptr, "" },
        { "wrong CPF", "001", "123456", "Maria Lima", "52998224724", nullptr, nullptr,
            QStringLiteral("CPF incorreto."), "edtCHQ_TitularCPF", nullptr },
        { "wrong CNPJ", "001", "123456", "Maria Lima", "11222333000180", nullptr, nullptr,
            QStringLiteral("CNPJ incorreto."), "edtCHQ_TitularCPF", nullptr },
        { "wrong length", "001", "123456", "Maria Lima", "1234", nullptr, nullptr,
            QStringLiteral("CPF/CNPJ fora do padrão."), "edtCHQ_TitularCPF", nullptr },
        { "no bank", "", "123456", "Maria Lima", "", nullptr, nullptr, Obrigatorios, "edtCHQ_Banco",
            nullptr },
        { "no number", "001", "", "Maria Lima", "", nullptr, nullptr, Obrigatorios, "edtCHQ_Numero",
            nullptr },
        { "no holder", "001", "123456", " ", "", nullptr, nullptr, Obrigatorios, "edtCHQ_TitularNome",
            nullptr },
        { "impossible date", "001", "123456", "Maria Lima", "", "31/02/2027", nullptr, DataInvalida,
            "DateEdit", nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        TExecutorModalRoteiro janelas;
        TFrmListaRecebimento& j = Abrir("30");
        // Only this case's errors are checked, so anything collected earlier is dropped.
        erros.clear();
        QString extenso;
        QString assinatura;
        QString foco;
        // Runs while the cheque dialog is modal, once Receber has typed code 3 and the value.
        janelas.Roteiro = [&](QDialog& d) {
            TFrmChequeDados* cheque = Cheque(d);
            ASSERT_NE(cheque, nullptr);
            EXPECT_EQ(cheque->windowTitle(), "Dados do cheque");
            EXPECT_TRUE(cheque->edtCHQ_Banco->hasFocus());
            // The dialog is prefilled with the value typed for the line and with today's date.
            EXPECT_EQ(cheque->RxCalcEditValorCheque->text(), "30,00");
            EXPECT_EQ(cheque->DateEdit->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
            Digitar(cheque->edtCHQ_Banco, QString::fromLatin1(c.Banco), Qt::Key_Tab);
            Digitar(cheque->edtCHQ_Numero, QString::fromLatin1(c.Numero), Qt::Key_Tab);
            if (c.Valor)
                Digitar(cheque->RxCalcEditValorCheque, QString::fromLatin1(c.Valor), Qt::Key_Tab);
            if (c.Data)
                Digitar(cheque->DateEdit, QString::fromLatin1(c.Data).remove(QLatin1Char('/')), Qt::Key_Tab);
            Digitar(cheque->edtCHQ_TitularNome, QString::fromUtf8(c.Titular), Qt::Key_Tab);
            cheque->edtCHQ_TitularCPF->setFocus();
            cheque->edtCHQ_TitularCPF->clear();
            // Typed without Tab, so the document box is not left before Enter.
            QTest::keyClicks(cheque->edtCHQ_TitularCPF, QString::fromLatin1(c.Documento));
            extenso = cheque->lblValorExtenso->text();
            assinatura = cheque->lblTitularAssinatura->text();
            // The formatter's errors go to the error handler; the dialog's own refusals are boxes.
            if (!c.Recusa.isEmpty() && c.Foco != QStringLiteral("edtCHQ_TitularCPF"))
                roteiro.ResponderBotao(0);
            // Enter presses OK from the document box.
            QTest::keyClick(cheque->edtCHQ_TitularCPF, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Kept to check where a refusal left the focus.
            if (cheque->focusWidget())
                foco = cheque->focusWidget()->objectName();
        };
        // Returns only after the scripted dialog has closed.
        Receber("3", "30");
        EXPECT_EQ(janelas.Execucoes, 1);
        EXPECT_EQ(assinatura, QString::fromUtf8(c.Titular));
        // The words read while the dialog was open follow the value: 25 or the prefilled 30.
        EXPECT_EQ(extenso, c.Valor ? QStringLiteral("Vinte e cinco reais") : QStringLiteral("Trinta reais"));
        if (c.Recusa.isEmpty()) {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(Linhas(), QStringList({ QStringLiteral("CHQ ") + (c.Valor ? "25,00" : "30,00") }));
            EXPECT_EQ(Texto("CHQ_CodigoBanco"), QString::fromLatin1(c.Banco));
            EXPECT_EQ(Texto("CHQ_NumeroCheque"), QString::fromLatin1(c.Numero));
            EXPECT_EQ(Texto("CHQ_NomeTitular"), QString::fromUtf8(c.Titular));
            EXPECT_EQ(Texto("CHQ_CPFCNPJTitular"), QString::fromLatin1(c.DocumentoGravado));
            // Without a typed date the deposit date is the prefilled today.
            const QDate data = c.Data ? QDate::fromString(QString::fromLatin1(c.Data), "dd/MM/yyyy") : hoje;
            EXPECT_EQ(Lista().FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsDateTime().date(), data);
            EXPECT_TRUE(Texto("_DadosChequeExibicao")
                            .startsWith(QString::fromLatin1(c.Banco) + QStringLiteral(" > ")
                                + QString::fromLatin1(c.Numero) + QStringLiteral(" > ")));
            // 30 due less the cheque: 25 leaves 5,00, 30 leaves nothing.
            EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), c.Valor ? "5,00" : "0,00");
            EXPECT_TRUE(Acao(1)->isEnabled());
        } else {
            EXPECT_EQ(foco, QString::fromLatin1(c.Foco));
            if (c.Foco == QStringLiteral("edtCHQ_TitularCPF")) {
                // The formatter's own message, through the error handler.
                EXPECT_EQ(erros, QStringList({ c.Recusa }));
            } else {
                ASSERT_FALSE(roteiro.Chamadas().empty());
                EXPECT_EQ(roteiro.Chamadas().back().Texto, c.Recusa);
                EXPECT_EQ(roteiro.Chamadas().back().Titulo, "Dados do cheque");
                EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
            }
            // The dialog left without OK: the cheque line is dropped, never kept without its data.
            EXPECT_TRUE(Lista().IsEmpty());
            EXPECT_FALSE(Lista().EmEdicao());
            EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), "30,00");
        }
    }
}

TEST_P(ListaRecebimentoTelaTest, ChequeDadosAlteradosPorF4EDocumentoAoSair)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TExecutorModalRoteiro janelas;
    // CAR 20 of 50, so the cheque of 30 closes the balance.
    TFrmListaRecebimento& j = Abrir("50");
    Receber("1", "20");
    QStringList focoAposSaida;
    janelas.Roteiro = [&](QDialog& d) {
        TFrmChequeDados* cheque = Cheque(d);
        ASSERT_NE(cheque, nullptr);
        Digitar(cheque->edtCHQ_Banco, QStringLiteral("341"), Qt::Key_Tab);
        Digitar(cheque->edtCHQ_Numero, QStringLiteral("77"), Qt::Key_Tab);
        Digitar(cheque->edtCHQ_TitularNome, QStringLiteral("Joao"), Qt::Key_Tab);
        // Leaving the document box checks it at once and keeps the focus there when wrong.
        Digitar(cheque->edtCHQ_TitularCPF, QStringLiteral("11111111112"), Qt::Key_Tab);
        // The focus after Tab shows whether leaving the box was refused.
        focoAposSaida << cheque->focusWidget()->objectName();
        Digitar(cheque->edtCHQ_TitularCPF, QStringLiteral("11222333000181"), Qt::Key_Tab);
        focoAposSaida << cheque->focusWidget()->objectName() << cheque->edtCHQ_TitularCPF->text();
        Digitar(cheque->edtCHQ_TitularTelefone, QStringLiteral("(11) 5555-0000"), Qt::Key_Tab);
        cheque->BtOK->click();
    };
    Receber("3", "30");
    EXPECT_EQ(
        focoAposSaida, QStringList({ "edtCHQ_TitularCPF", "edtCHQ_TitularTelefone", "11.222.333/0001-81" }));
    // Only the wrong CPF reported; the valid CNPJ reported nothing.
    EXPECT_EQ(erros, QStringList({ "CPF incorreto." }));
    EXPECT_EQ(Linhas(), QStringList({ "CAR 20,00", "CHQ 30,00" }));
    EXPECT_EQ(Texto("CHQ_TelefoneTitular"), "(11) 5555-0000");
    ASSERT_TRUE(Acao(1)->isEnabled());

    // F4 opens the dialog with the line's data; Cancel leaves the line as it was.
    QStringList prefill;
    janelas.Roteiro = [&](QDialog& d) {
        TFrmChequeDados* cheque = Cheque(d);
        ASSERT_NE(cheque, nullptr);
        prefill << cheque->edtCHQ_Banco->text() << cheque->edtCHQ_Numero->text()
                << cheque->edtCHQ_TitularNome->text() << cheque->edtCHQ_TitularCPF->text()
                << cheque->RxCalcEditValorCheque->text() << cheque->edtCHQ_TitularTelefone->text();
        cheque->BtCancel->click();
    };
    Pressionar(Qt::Key_F4);
    // The dialog opens with the line's data, the CNPJ already formatted.
    EXPECT_EQ(prefill, QStringList({ "341", "77", "Joao", "11.222.333/0001-81", "30,00", "" }));
    EXPECT_FALSE(Lista().EmEdicao());
    EXPECT_EQ(Texto("CHQ_CodigoBanco"), "341");
    EXPECT_EQ(Texto("CHQ_TelefoneTitular"), "(11) 5555-0000");

    // OK takes the new data, the value changed in the dialog included.
    janelas.Roteiro = [&](QDialog& d) {
        TFrmChequeDados* cheque = Cheque(d);
        ASSERT_NE(cheque, nullptr);
        Digitar(cheque->edtCHQ_Banco, QStringLiteral("104"), Qt::Key_Tab);
        Digitar(cheque->RxCalcEditValorCheque, QStringLiteral("35"), Qt::Key_Tab);
        cheque->BtOK->click();
    };
    Pressionar(Qt::Key_F4);
    // 20 + 35 = 55 against 50 gives 5,00 of change, so the label turns to TROCO.
    EXPECT_EQ(Linhas(), QStringList({ "CAR 20,00", "CHQ 35,00" }));
    EXPECT_EQ(Texto("CHQ_CodigoBanco"), "104");
    EXPECT_EQ(j.lblSaldoReceberTroco->text(), "TROCO");
    EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), "5,00");

    // F4 is for cheque lines only.
    Lista().First();
    EXPECT_FALSE(Acao(1)->isEnabled());
    const int antes = janelas.Execucoes;
    Pressionar(Qt::Key_F4);
    EXPECT_EQ(janelas.Execucoes, antes);
}

/// The window by keyboard alone: Tab leaves a box as Enter does, arrows move between
/// lines, F3 removes the current one, Esc drops a line being entered (and closes).
TEST_P(ListaRecebimentoTelaTest, Teclado)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmListaRecebimento& j = Abrir("20");
    Digitar(j.RxCalcEditCodigoTipoRecebimento, QStringLiteral("1"), Qt::Key_Tab);
    EXPECT_TRUE(Lista().EmEdicao());
    EXPECT_TRUE(j.RxCalcEditValorRecebido->hasFocus());
    // The value box is prefilled with the whole balance of 20.
    EXPECT_EQ(j.RxCalcEditValorRecebido->text(), "20,00");
    Digitar(j.RxCalcEditValorRecebido, QStringLiteral("7"), Qt::Key_Tab);
    // CAR 7 leaves 13, which the cash value box is prefilled with.
    Digitar(j.RxCalcEditCodigoTipoRecebimento, QStringLiteral("4"));
    // Enter takes the prefilled balance.
    QTest::keyClick(j.RxCalcEditValorRecebido, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Linhas(), QStringList({ "CAR 7,00", "DIN 13,00" }));
    EXPECT_TRUE(j.RxCalcEditCodigoTipoRecebimento->hasFocus());
    EXPECT_EQ(j.RxCalcEditCodigoTipoRecebimento->text(), QString());

    // The line just added is the current one, the second.
    EXPECT_EQ(Lista().RecNo(), 2);
    Pressionar(Qt::Key_Up);
    EXPECT_EQ(Lista().RecNo(), 1);
    Pressionar(Qt::Key_Down);
    EXPECT_EQ(Lista().RecNo(), 2);
    Pressionar(Qt::Key_Up);
    // Up moves to the card line, which F3 then removes, leaving 7 due and F9 off.
    Pressionar(Qt::Key_F3);
    EXPECT_EQ(Linhas(), QStringList({ "DIN 13,00" }));
    EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), "7,00");
    EXPECT_FALSE(Acao(3)->isEnabled());

    // While a line is being entered the arrows leave it alone, F9 is off and F3 drops it.
    Digitar(j.RxCalcEditCodigoTipoRecebimento, QStringLiteral("1"));
    Pressionar(Qt::Key_Up);
    EXPECT_TRUE(Lista().EmEdicao());
    EXPECT_FALSE(Acao(3)->isEnabled());
    Pressionar(Qt::Key_F3);
    EXPECT_FALSE(Lista().EmEdicao());
    EXPECT_EQ(Linhas(), QStringList({ "DIN 13,00" }));
    // Cash typed again goes into the one cash line, being edited until its value is typed.
    Digitar(j.RxCalcEditCodigoTipoRecebimento, QStringLiteral("4"));
    // Cash already has a line, so that line is edited instead of a second one added, with the 7
    // still due prefilled.
    EXPECT_EQ(Lista().State(), TDataSetState::dsEdit);
    EXPECT_EQ(j.RxCalcEditValorRecebido->text(), "7,00");
    // No question about a pending line: it was dropped before the window closed.
    Pressionar(Qt::Key_Escape);
    EXPECT_FALSE(Lista().EmEdicao());
    EXPECT_FALSE(j.isVisible());
    EXPECT_NE(j.result(), QDialog::Accepted);
    EXPECT_TRUE(roteiro.Chamadas().empty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ListaRecebimentoTelaTest, ValorRecebidoLimitado)
{
    // 2.000.000 due, so 1.500.000 in cash would not be change-limited: the cap comes from the
    // value box itself.
    TFrmListaRecebimento& j = Abrir("2000000");
    Receber("4", "1500000");
    // The typed value is cut to 1.000.000,00.
    EXPECT_EQ(Linhas(), QStringList({ "DIN 1.000.000,00" }));
    Receber("4", "-5");
    // A negative value leaves the line pending instead of taking it.
    EXPECT_TRUE(Lista().EmEdicao());
    Lista().Cancel();
    EXPECT_EQ(Linhas(), QStringList({ "DIN 1.000.000,00" }));
    // 2.000.000 less the 1.000.000 received.
    EXPECT_EQ(j.RxCalcEditSaldoAReceber->text(), "1.000.000,00");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Each test runs for both engines, named in the output by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, ListaRecebimentoTelaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
