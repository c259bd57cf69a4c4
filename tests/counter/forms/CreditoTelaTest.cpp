/*
 * Drives the credit addition and credit return windows through simulated keys, once for each
 * database engine, and checks the results in the tables, the dialogs and the printed receipt.
 * SetUp connects to the real schema and points the global connection and access pointers at the
 * fixture's members. It also sends reported errors into erros and replaces the receipt printer
 * with a hook that renders the receipt into comprovante. Dialog answers (roteiro) and the receipt
 * window's script (Receber) must be queued before the key that raises them. Most tests compare a
 * TRetrato snapshot taken before the finish with one taken after.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/ImpressaoTeste.h"
#include "cash/TCaixaImpressaoMatricial.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmListaRecebimento.h"
#include "counter/TDmLancamentoCredito.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/forms/RegistroBalcao.h"
#include "counter/forms/TFrmCreditoAdicionar.h"
#include "counter/forms/TFrmCreditoDevolver.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/RegistroJanelas.h"
#include "ui/TCalcEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"
#include "util/Money.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// The credit addition and return windows driven from the keyboard as a cashier drives them,
// on both engines; every finish is checked by reading the database afterwards.

namespace {

using EscolaTeste::Ana;
using EscolaTeste::Caio;
using EscolaTeste::R;

// These are account ids: they are compared with the IdConta that ContaIdentificada reads and
// appear first in LancamentosCredito's "100 50,00" lines.
constexpr int Bruna = 100; // pupil, card 1001, balance 50
constexpr int Carlos = 200; // employee (negative balance allowed), card 2002, balance 5
constexpr int Diana = 300; // pupil, card 3003, balance 100, rotating card 7 lent to her

// Payment types in use, by their position in the receipt window.
constexpr int Cartao = 1;
// Typed as text into the receipt window's type code box, one per payment line, by the script that
// Receber sets.
constexpr int Dinheiro = 4;

// Compared for exact equality with the titles and texts that roteiro records, so any change of
// wording in the windows breaks these tests.
const QString TituloAdicionar = QStringLiteral("Adicionar crédito");
const QString TituloDevolver = QStringLiteral("Devolver crédito");
const QString FinalizarRecebimento = QStringLiteral("Deseja finalizar a movimentação?");
const QString SemConta = QStringLiteral("É necessário identificar uma conta antes de finalizar a operação.");
const QString SemValor = QStringLiteral("É necessário informar um valor antes de finalizar a operação.");

/// What the database holds of the money, to compare before and after an operation.
struct TRetrato
{
    // Row counts of whole tables, not of one opening, so an adjustment made by PorDinheiro also
    // counts as a movement and a cash posting.
    int Movimentacoes = 0;
    int LancamentosCaixa = 0;
    int LancamentosCredito = 0;
    // Balances of only two accounts, so operations on Diana's account never show in a snapshot.
    Money ContaBruna;
    Money ContaCarlos;
    // Register balances of the snapshot's opening for the DIN and CAR payment types; Money() is
    // the empty value expected when nothing was paid by card.
    Money Dinheiro;
    Money Cartao;
    // The defaulted comparison checks every field, so one EXPECT_EQ asserts the whole money state,
    // e.g. that a refused finish changed nothing.
    bool operator==(const TRetrato&) const = default;
};

// Parameterised by Motor, so every TEST_P below runs once per engine listed in
// INSTANTIATE_TEST_SUITE_P.
class CreditoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The code under test reaches the connection and the access control through these globals,
        // so they must point at the fixture's members before any window or data module is built.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // The operator is Ana, whose name the window shows and the receipt prints as "Operador:
        // Ana", and which the opening refusals quote.
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.NomeUsuario = QStringLiteral("Ana");
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors reported to the handler are stored as text instead of being shown, so a test can
        // assert that erros is empty or holds exactly the injected failure.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // The receipt as the dot-matrix printer lays it out, kept as text.
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante([this](int id, bool compacto) {
            impressos << id;
            EXPECT_TRUE(compacto) << "a credit's receipt is printed in the compact window";
            // Set only by ImpressoraFalhaDepoisDeGravar; the throw comes after the id is recorded
            // and after the movement was written.
            if (impressoraDesligada)
                throw EKelvora(QStringLiteral("Impressora não definida no arquivo TALU.INI"));
            TDmCaixaLancamento lancamentos(nullptr, &conexao);
            lancamentos.FiltrarCaixaMovimentacao(id, false);
            lancamentos.dts->Open();
            comprovante
                = TCaixaImpressaoMatricial(true, 0, &conexao).ImprimirComprovanteCaixa(id, *lancamentos.dts);
        });
        // Creates the school data that the account constants and the registers used below refer
        // to.
        EscolaTeste::Criar(conexao);
    }
    void TearDown() override
    {
        // Clears every hook SetUp or a test installed and the global connection pointer, so no
        // callback holding this fixture outlives it.
        RegistroProcedimentos::DefinirInterceptacao({});
        TDmCaixaMovimentacao::RegistrarImpressoraComprovante({});
        RegistroJanelas::Limpar();
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    /// Opens a register for the user; returns the opening.
    int AbrirCaixa(int idCaixa, int usuario = Ana)
    {
        // The opening is made with usuario as the current operator, so it belongs to that user.
        // The operator is then set back to Ana, e.g. so that an opening for Caio leaves Ana
        // without an opening of her own.
        EscolaTeste::DefinirOperador(conexao, usuario);
        TDmCaixaAbertura(nullptr, &conexao).AbrirCaixa(idCaixa, 0);
        EscolaTeste::DefinirOperador(conexao, Ana);
        // The id of the opening is read back as the highest id for that register, which is the one
        // just created.
        return conexao
            .ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura WHERE IdCaixa = %1")
                            .arg(idCaixa))
            .toInt();
    }
    /// Cash put in the till by an adjustment.
    void PorDinheiro(int abertura, const char* valor)
    {
        // An "AJU" cash adjustment of the DIN type on the opening. For example,
        // PorDinheiro(abertura, "100") before a return of 20 leaves the cash at 80, and the
        // adjustment adds one movement and one cash posting.
        TDmCaixaAbertura(nullptr, &conexao)
            .AjustarSaldo(abertura, QStringLiteral("DIN"), QStringLiteral("DIN"), QStringLiteral("AJU"),
                QStringLiteral("fundo de troco"), R(valor));
    }
    TRetrato Retrato(int abertura)
    {
        using namespace EscolaTeste;
        return { Contar(conexao, QStringLiteral("TbCaixaMovimentacao")),
            Contar(conexao, QStringLiteral("TbCaixaLancamento")),
            Contar(conexao, QStringLiteral("TbLancamentoCredito")), SaldoConta(conexao, Bruna),
            SaldoConta(conexao, Carlos), SaldoCaixa(conexao, abertura, QStringLiteral("DIN")),
            SaldoCaixa(conexao, abertura, QStringLiteral("CAR")) };
    }
    // The finish under test writes the newest movement, so the highest id identifies it.
    int UltimaMovimentacao()
    {
        return conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaMovimentacao) FROM TbCaixaMovimentacao"))
            .toInt();
    }
    /// "kind type value" of the movement's cash postings, in order.
    QStringList LancamentosCaixa(int movimentacao)
    {
        // Each row becomes "kind type value" with the codes trimmed and the value in Brazilian
        // format, e.g. "REC CAR 1.000,00" or "DEV DIN -20,00", so the checks do not depend on
        // column widths.
        TDmCaixaLancamento lancamentos(nullptr, &conexao);
        lancamentos.FiltrarCaixaMovimentacao(movimentacao, false);
        TDataSet& ds = *lancamentos.dts;
        ds.Open();
        QStringList linhas;
        for (ds.First(); !ds.Eof(); ds.Next())
            linhas << ds.FieldByName(QStringLiteral("CdCaixaTipoLancamento"))->AsString().trimmed() + u' '
                    + ds.FieldByName(QStringLiteral("CdTipoRecebimento"))->AsString().trimmed() + u' '
                    + ds.FieldByName(QStringLiteral("Valor"))->AsMoney().Formatar();
        return linhas;
    }
    /// "account value" of the movement's credit postings.
    QStringList LancamentosCredito(int movimentacao)
    {
        // Rows become "IdConta value", e.g. "100 -20,00" for a return of 20 from Bruna's account.
        TDmLancamentoCredito creditos(nullptr, &conexao);
        creditos.FiltrarCaixaMovimentacao(movimentacao);
        TDataSet& ds = *creditos.dts;
        ds.Open();
        QStringList linhas;
        for (ds.First(); !ds.Eof(); ds.Next())
            linhas << QString::number(ds.FieldByName(QStringLiteral("IdConta"))->AsInteger()) + u' '
                    + ds.FieldByName(QStringLiteral("Valor"))->AsMoney().Formatar();
        return linhas;
    }

    /// Creates and shows the window; a window refused at creation closes by itself, so it is
    /// only waited for when accepted.
    template<typename T>
    std::unique_ptr<T> Abrir()
    {
        // PersistirPosicao is turned off so the window does not save its position.
        auto janela = std::make_unique<T>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        // A window refused at opening closes itself, so waiting for it to become active would
        // fail. Events are processed in both cases so the window's start-up work finishes before
        // the test continues.
        if (janela->AberturaAceita()) {
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
        QApplication::processEvents();
        return janela;
    }

    /// Types over what a box shows and presses a key in it.
    static void Digitar(QLineEdit* caixa, const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        // The box is focused and events are processed before selectAll, so the typed text replaces
        // what the box showed.
        caixa->setFocus();
        QCoreApplication::processEvents();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        // Key_unknown types without pressing any key, which leaves a value in the box without
        // Enter finishing the operation.
        if (tecla != Qt::Key_unknown)
            QTest::keyClick(caixa, tecla);
        QCoreApplication::processEvents();
    }
    /// The card or name typed in the account frame, then Enter.
    static void Identificar(TFrmCreditoAdicionarDevolverModelo& janela, const char* texto)
    {
        // Enter in the card box runs the identification. On success the focus moves to the value
        // box, which DigitarValor expects.
        Digitar(janela.FraIdentificarContaCartao->edtNumeroNomeCartao, QString::fromUtf8(texto));
    }
    static int ContaIdentificada(TFrmCreditoAdicionarDevolverModelo& janela)
    {
        // Returns 0 when the identification dataset is closed or empty. That is the state after a
        // refused card and after a finished operation clears the window.
        TDataSet* id = janela.FraIdentificarContaCartao->Identificacao();
        return id->Active() && !id->IsEmpty() ? id->FieldByName(QStringLiteral("IdConta"))->AsInteger() : 0;
    }
    /// The value typed where the focus is (the identification moved it to the value box).
    static void DigitarValor(TFrmCreditoAdicionarDevolverModelo& janela, const char* valor)
    {
        // Checks the focus first, since the cashier types straight after identifying. No key is
        // pressed, so the caller chooses F9 or Return to finish.
        QWidget* foco = janela.focusWidget();
        EXPECT_EQ(foco, janela.RxCalcEditValorOperacao) << "the value box takes the focus";
        janela.RxCalcEditValorOperacao->selectAll();
        QTest::keyClicks(janela.RxCalcEditValorOperacao, QString::fromLatin1(valor));
    }
    static void Pressionar(QWidget* janela, Qt::Key tecla)
    {
        // Events are processed after the key so the window's reaction, including its dialogs and
        // modal windows, completes before the checks.
        Tecla(janela, tecla);
        QCoreApplication::processEvents();
    }

    /// The receipt window's script: lines (position of the type, value typed) and F9.
    void Receber(std::vector<std::pair<int, const char*>> linhas)
    {
        // The script runs when the receipt window opens as a modal dialog, so it must be set
        // before the finish key. It records the amount due and whether the discount action is
        // enabled, types each line's type code and value, and then presses F9. Example: { Cartao,
        // "1.000,00" }, { Dinheiro, "234,56" } pays 1.234,56 exactly.
        modal.Roteiro = [this, linhas](QDialog& d) {
            auto* recebimento = qobject_cast<TFrmListaRecebimento*>(&d);
            ASSERT_NE(recebimento, nullptr) << "expected the receipt window";
            devidos << recebimento->RxCalcEditValorASerRecebido->Value();
            descontoOferecido = recebimento->ToolbarRecebimento->actCustom2->isEnabled();
            for (const auto& [tipo, valor] : linhas) {
                Digitar(recebimento->RxCalcEditCodigoTipoRecebimento, QString::number(tipo));
                Digitar(recebimento->RxCalcEditValorRecebido, QString::fromLatin1(valor));
            }
            Pressionar(recebimento, Qt::Key_F9);
        };
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    TPastaKelvoraTemporaria pasta;
    TExecutorModalRoteiro modal;
    // Scripted answers to the message dialogs, consumed in the order they were queued; each dialog
    // shown is recorded with its text, title and icon.
    TDialogosRoteiro roteiro;
    TGuardaDialogos guardaDialogos { roteiro };
    QStringList erros;
    QList<int> impressos;
    // Makes the printer hook throw after recording the movement.
    bool impressoraDesligada = false;
    QString comprovante;
    // One entry per opening of the receipt window: the amount it showed as due.
    QList<Money> devidos;
    // Starts true, so the false that the first test expects can only come from the receipt script
    // having run and found the discount action disabled.
    bool descontoOferecido = true;
};

/// A line of the receipt with a right-aligned text, default layout (48 columns after a margin of 4).
QString LinhaComDireita(const QString& texto, const QString& direita)
{
    // Margin of 4, then the left text padded or cut to 48 minus the length of the right text.
    // Example: "Operador: Ana" has 13 characters, so "Caixa: Caixa 1" is padded to 35 and the line
    // has 52 characters.
    return QStringLiteral("    ") + texto.leftJustified(48 - direita.size(), u' ', true) + direita;
}

} // namespace

// A 50.00 credit for Bruna paid with a 100.00 cash note. The 50.00 change is taken off the cash
// line, so the register gains 50.00 net and the account goes from 50 to 100.
TEST_P(CreditoTelaTest, CreditoDeCinquentaEmDinheiroComNotaDeCem)
{
    const int abertura = AbrirCaixa(1);
    auto janela = Abrir<TFrmCreditoAdicionar>();
    EXPECT_EQ(janela->windowTitle(), TituloAdicionar);
    EXPECT_EQ(janela->lblValorAdicionarDevolver->text(), QStringLiteral("Valor"));
    EXPECT_EQ(janela->edtCaixaNome->text(), QStringLiteral("Caixa 1"));
    EXPECT_EQ(janela->edtCaixaUsuarioNome->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(janela->edtCaixaDataHoraAbertura->text().startsWith(
        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(janela->focusWidget(), janela->FraIdentificarContaCartao->edtNumeroNomeCartao);

    Identificar(*janela, "1001");
    EXPECT_EQ(ContaIdentificada(*janela), Bruna);
    DigitarValor(*janela, "50,00");
    // A 100.00 note: 50.00 change is taken from the cash line.
    Receber({ { Dinheiro, "100,00" } });
    // Two Yes answers are used in order: the finish question from the receipt window, then the
    // question about the change.
    roteiro.ResponderPergunta(true).ResponderPergunta(true);
    Pressionar(janela.get(), Qt::Key_F9);

    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(devidos, QList<Money> { R("50") });
    EXPECT_FALSE(descontoOferecido) << "no discount on a credit";
    EXPECT_EQ(roteiro.Textos(),
        (QStringList { FinalizarRecebimento,
            QStringLiteral(
                "Deseja diminuir do recebimento DINHEIRO o valor de R$ 50,00 referente ao troco?") }));
    const int m = UltimaMovimentacao();
    // One movement with one cash posting and one credit posting. Bruna 50 + 50 = 100, Carlos
    // unchanged at 5, cash 50, nothing on card.
    EXPECT_EQ(Retrato(abertura), (TRetrato { 1, 1, 1, R("100"), R("5"), R("50"), Money() }));
    EXPECT_EQ(LancamentosCaixa(m), QStringList { QStringLiteral("REC DIN 50,00") });
    EXPECT_EQ(LancamentosCredito(m), QStringList { QStringLiteral("100 50,00") });
    EXPECT_EQ(impressos, QList<int> { m });

    // The stored movement time is read so the receipt's date line can be built from the same
    // value.
    const QDateTime quando
        = conexao
              .ObterValor(QStringLiteral("SELECT DataHoraMovimentacao FROM TbCaixaMovimentacao WHERE "
                                         "IdCaixaMovimentacao = %1")
                              .arg(m))
              .toDateTime();
    EXPECT_EQ(LinhasImpressas(comprovante),
        (QStringList {
            QStringLiteral("    ================================================"),
            QStringLiteral("                 Kelvora Gestao Cantina             "),
            QStringLiteral("                  COMPROVANTE DE CAIXA              "),
            QStringLiteral(" "),
            QStringLiteral(" "),
            LinhaComDireita(QStringLiteral("Caixa: Caixa 1"), QStringLiteral("Operador: Ana")),
            LinhaComDireita(
                QStringLiteral("Movimentacao: %1").arg(m), FormatarDataHora(u"dd/mm/yyyy hh:nn", quando)),
            QStringLiteral("    ------------------------------------------------"),
            QStringLiteral("    Operacao Cliente                                "),
            QStringLiteral("    ------------------------------------------------"),
            QStringLiteral("    Credito  Bruna Alves                    R$ 50,00"),
            QStringLiteral("    ------------------------------------------------"),
            QStringLiteral("                                    Total   R$ 50,00"),
            QStringLiteral("    ------------------------------------------------"),
            QStringLiteral("                     Recebimento Dinheiro   R$ 50,00"),
            QStringLiteral("                                    Total   R$ 50,00"),
            QStringLiteral("    ================================================"),
        }));

    // Ready for the next client.
    EXPECT_EQ(ContaIdentificada(*janela), 0);
    // After the finish the window clears the account and the value and puts the focus back in the
    // card box.
    EXPECT_EQ(janela->RxCalcEditValorOperacao->Value(), Money());
    EXPECT_EQ(janela->focusWidget(), janela->FraIdentificarContaCartao->edtNumeroNomeCartao);
}

// The card 1.000,00 and the cash 234,56 add up to exactly the 1.234,56 due, so there is no change
// question and a single Yes answers the finish question.
TEST_P(CreditoTelaTest, CreditoDivididoEntreCartaoEDinheiro)
{
    // Carlos is found by name; 1.234,56 typed the Brazilian way, paid 1.000,00 by card and
    // the rest in cash; Enter in the value finishes as F9 does.
    const int abertura = AbrirCaixa(1);
    auto janela = Abrir<TFrmCreditoAdicionar>();
    Identificar(*janela, "Carlos");
    EXPECT_EQ(ContaIdentificada(*janela), Carlos);
    DigitarValor(*janela, "1.234,56");
    Receber({ { Cartao, "1.000,00" }, { Dinheiro, "234,56" } });
    roteiro.ResponderPergunta(true);
    // Return in the value box finishes the operation like F9 does.
    Pressionar(janela.get(), Qt::Key_Return);

    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(devidos, QList<Money> { R("1234.56") });
    const int m = UltimaMovimentacao();
    // Two cash postings, one per payment type, under one movement. Carlos 5 + 1.234,56 = 1.239,56.
    // Bruna stays at 50.
    EXPECT_EQ(Retrato(abertura), (TRetrato { 1, 2, 1, R("50"), R("1239.56"), R("234.56"), R("1000") }));
    EXPECT_EQ(LancamentosCaixa(m),
        (QStringList { QStringLiteral("REC CAR 1.000,00"), QStringLiteral("REC DIN 234,56") }));
    EXPECT_EQ(impressos, QList<int> { m });
}

// A return of 20 from Bruna in cash needs no receipt window, only the confirmation question.
TEST_P(CreditoTelaTest, DevolucaoDeParteDoSaldo)
{
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "100");
    auto janela = Abrir<TFrmCreditoDevolver>();
    EXPECT_EQ(janela->windowTitle(), TituloDevolver);
    EXPECT_EQ(janela->lblValorAdicionarDevolver->text(), QStringLiteral("Valor a ser devolvido"));

    Identificar(*janela, "1001");
    DigitarValor(*janela, "20");
    roteiro.ResponderPergunta(true);
    Pressionar(janela.get(), Qt::Key_F9);

    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(roteiro.Chamadas().at(0).Texto,
        QStringLiteral(
            "Deseja realmente devolver a quantia de R$ 20,00 em dinheiro referente ao cartão 1001?"));
    EXPECT_EQ(roteiro.Chamadas().at(0).Titulo, TituloDevolver);
    EXPECT_EQ(modal.Execucoes, 0) << "a return takes no payment entry";
    const int m = UltimaMovimentacao();
    // The adjustment and the return give 2 movements and 2 cash postings. Bruna 50 - 20 = 30, cash
    // 100 - 20 = 80.
    EXPECT_EQ(Retrato(abertura), (TRetrato { 2, 2, 1, R("30"), R("5"), R("80"), Money() }));
    EXPECT_EQ(LancamentosCaixa(m), QStringList { QStringLiteral("DEV DIN -20,00") });
    EXPECT_EQ(LancamentosCredito(m), QStringList { QStringLiteral("100 -20,00") });
    EXPECT_EQ(impressos, QList<int> { m });
    const QStringList linhas = LinhasImpressas(comprovante);
    EXPECT_TRUE(linhas.contains(QStringLiteral("    Debito   Bruna Alves                   -R$ 20,00")))
        << comprovante.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("                      Devolucao Dinheiro   -R$ 20,00")))
        << comprovante.toStdString();
    EXPECT_EQ(ContaIdentificada(*janela), 0);

    // Answering No writes nothing and keeps what was typed.
    Identificar(*janela, "1001");
    DigitarValor(*janela, "10");
    roteiro.ResponderPergunta(false);
    const TRetrato antes = Retrato(abertura);
    Pressionar(janela.get(), Qt::Key_F9);
    EXPECT_EQ(Retrato(abertura), antes);
    EXPECT_EQ(ContaIdentificada(*janela), Bruna);
    EXPECT_EQ(janela->RxCalcEditValorOperacao->Value(), R("10"));
}

// Each case opens a fresh window, types the value without Enter and presses F9. It expects exactly
// one new error dialog with the window's title and nothing written or printed.
TEST_P(CreditoTelaTest, RecusasAntesDeGravar)
{
    struct TCaso
    {
        const char* Nome;
        bool Devolucao;
        const char* Cartao; // nullptr: no account identified
        const char* Valor;
        QString Mensagem;
        // True only for the refusals specific to a return (account balance, cash in the register),
        // where the checks shared with the credit window have already passed.
        bool ParteComumAceita = false; // the refusal is the return's own
    };
    // The register holds 40 in cash. Bruna holds 50 and Carlos 5, so 50,01 and 5,01 exceed their
    // balances. Diana holds 100, so her 40,01 is stopped by the cash limit instead.
    const std::vector<TCaso> casos = {
        { "devolução além do saldo da conta", true, "1001", "50,01",
            QStringLiteral("Não é possível devolver R$ 50,01: o saldo da conta \"Bruna Alves\" é R$ 50,00."),
            true },
        { "devolução além do dinheiro do caixa", true, "3003", "40,01",
            QStringLiteral("Não é possível devolver R$ 40,01: o saldo em dinheiro do caixa é R$ 40,00."),
            true },
        // Carlos's type may owe, but he cannot be paid what he does not hold.
        { "devolução a quem pode ficar negativo", true, "2002", "5,01",
            QStringLiteral("Não é possível devolver R$ 5,01: o saldo da conta \"Carlos Dias\" é R$ 5,00."),
            true },
        { "devolução sem conta, com valor", true, nullptr, "10", SemConta },
        { "crédito sem conta, com valor", false, nullptr, "10", SemConta },
        { "crédito de valor zero", false, "1001", "0", SemValor },
        { "devolução sem valor", true, "1001", "", SemValor },
        { "crédito negativo", false, "1001", "-5",
            QStringLiteral("O valor da operação deve ser maior que zero.") },
        { "devolução negativa", true, "1001", "-5",
            QStringLiteral("O valor da operação deve ser maior que zero.") },
        { "texto que não é número", false, "1001", "-,",
            QStringLiteral("O valor -, não é um valor válido.") },
        { "valor grande demais", true, "1001", "99999999999999999",
            QStringLiteral("O valor 99999999999999999 não é um valor válido.") },
    };
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "40");
    // Taken once, since no case may write anything.
    const TRetrato antes = Retrato(abertura);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // One button answer for the error box that the case raises.
        roteiro.ResponderBotao(0);
        std::unique_ptr<TFrmCreditoAdicionarDevolverModelo> janela;
        if (caso.Devolucao)
            janela = Abrir<TFrmCreditoDevolver>();
        else
            janela = Abrir<TFrmCreditoAdicionar>();
        // Counted after opening the window, so the check below counts only the dialog raised by
        // the finish.
        const size_t vistas = roteiro.Chamadas().size();
        if (caso.Cartao)
            Identificar(*janela, caso.Cartao);
        Digitar(janela->RxCalcEditValorOperacao, QString::fromLatin1(caso.Valor), Qt::Key_unknown);
        Pressionar(janela.get(), Qt::Key_F9);
        ASSERT_EQ(roteiro.Chamadas().size(), vistas + 1);
        const TDialogosRoteiro::TChamada& chamada = roteiro.Chamadas().back();
        EXPECT_EQ(chamada.Texto, caso.Mensagem);
        EXPECT_EQ(chamada.Icone, TTipoMensagem::Erro);
        EXPECT_EQ(chamada.Titulo, caso.Devolucao ? TituloDevolver : TituloAdicionar);
        EXPECT_EQ(janela->ProntoParaFinalizar(), caso.ParteComumAceita);
        EXPECT_EQ(modal.Execucoes, 0);
        // The cashier corrects the value without reaching for the mouse.
        if (caso.Cartao)
            EXPECT_EQ(janela->focusWidget(), janela->RxCalcEditValorOperacao);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(Retrato(abertura), antes);
        EXPECT_TRUE(impressos.isEmpty());
    }
}

// Diana's rotating card 7 is refused both before and after she is found by name, and the refusal
// clears the identified account. Card 0 is always refused. A free rotating card 8 identifies an
// account whose id the test does not know, marked by -1.
TEST_P(CreditoTelaTest, CartaoRotativoEDaVendaDireta)
{
    AbrirCaixa(1);
    auto janela = Abrir<TFrmCreditoAdicionar>();
    const QString vinculado = QStringLiteral(
        "Não é possível realizar esta operação, uma vez que o cartão rotativo está vinculado a um cliente.");
    const QString cartaoZero
        = QStringLiteral("Não é possível utilizar o cartão rotativo 0 (zero) para realizar esta operação");
    struct TCaso
    {
        const char* Digitado;
        int Conta; // 0: refused
        QString Mensagem;
    };
    // Diana's rotating card is refused; her permanent card and her name, typed after it, are not.
    const std::vector<TCaso> casos = {
        { "7", 0, vinculado },
        { "Diana", Diana, {} },
        { "7", 0, vinculado },
        { "3003", Diana, {} },
        { "0", 0, cartaoZero },
        // A free rotating card is a visitor's account of its own.
        { "8", -1, {} },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Digitado);
        // A button answer is queued only for the cases that raise a refusal.
        if (!caso.Mensagem.isEmpty())
            roteiro.ResponderBotao(0);
        const size_t vistas = roteiro.Chamadas().size();
        Identificar(*janela, caso.Digitado);
        if (caso.Mensagem.isEmpty()) {
            EXPECT_EQ(roteiro.Chamadas().size(), vistas);
            if (caso.Conta > 0)
                EXPECT_EQ(ContaIdentificada(*janela), caso.Conta);
            else
                EXPECT_GT(ContaIdentificada(*janela), 0);
            EXPECT_EQ(janela->focusWidget(), janela->RxCalcEditValorOperacao);
        } else {
            ASSERT_EQ(roteiro.Chamadas().size(), vistas + 1);
            EXPECT_EQ(roteiro.Chamadas().back().Texto, caso.Mensagem);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, TituloAdicionar);
            EXPECT_EQ(ContaIdentificada(*janela), 0) << "the refused account is not kept";
        }
    }
    // F9 after a refusal asks for an account even with a value typed.
    roteiro.ResponderBotao(0).ResponderBotao(0);
    Identificar(*janela, "7");
    Digitar(janela->RxCalcEditValorOperacao, QStringLiteral("10"), Qt::Key_unknown);
    Pressionar(janela.get(), Qt::Key_F9);
    EXPECT_EQ(roteiro.Chamadas().back().Texto, SemConta);
    EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbLancamentoCredito")), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The cases build on each other, so their order matters. First there is no opening; then only
// Caio's; then Ana's on register 1, backdated to a minute before midnight of the previous day;
// then a second opening for Ana on register 3. Both windows are tried for each case, and each must
// refuse and close itself.
TEST_P(CreditoTelaTest, AberturaDoCaixaDoOperador)
{
    const QDate hoje = QDate::currentDate();
    const QString nenhuma = QStringLiteral("Não é possível inicializar a operação, uma vez que não existe "
                                           "nenhuma abertura de caixa por \"Ana\".");
    struct TCaso
    {
        const char* Nome;
        std::function<void()> Preparar;
        QString Mensagem;
    };
    const std::vector<TCaso> casos = {
        { "nenhuma abertura", [] {}, nenhuma },
        { "só a abertura de outro usuário", [this] { AbrirCaixa(2, Caio); }, nenhuma },
        { "aberta ontem às 23:59",
            [this, hoje] {
                const int id = AbrirCaixa(1);
                // The opening time is rewritten to yesterday at 23:59. The expected refusal names
                // that date.
                conexao.ExecutarSQL(QStringLiteral(
                    "UPDATE TbCaixaAbertura SET DataHoraAbertura = '%1' WHERE IdCaixaAbertura = %2")
                                        .arg(QDateTime(hoje.addDays(-1), QTime(23, 59))
                                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                        .arg(id));
            },
            QStringLiteral("O caixa foi aberto no dia %1 e ainda não foi fechado. Para movimentá-lo, é "
                           "necessário que ele seja fechado e reaberto.")
                .arg(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))) },
        { "duas abertas", [this] { AbrirCaixa(3); },
            QStringLiteral(
                "Não é possível inicializar a operação, uma vez que existe mais de uma abertura de "
                "caixa por \"Ana\".") },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        caso.Preparar();
        for (bool devolucao : { false, true }) {
            roteiro.ResponderBotao(0);
            std::unique_ptr<TFrmCreditoAdicionarDevolverModelo> janela;
            if (devolucao)
                janela = Abrir<TFrmCreditoDevolver>();
            else
                janela = Abrir<TFrmCreditoAdicionar>();
            EXPECT_EQ(roteiro.Chamadas().back().Texto, caso.Mensagem);
            EXPECT_EQ(roteiro.Chamadas().back().Titulo, devolucao ? TituloDevolver : TituloAdicionar);
            EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Erro);
            EXPECT_FALSE(janela->AberturaAceita());
            // The refused window closes itself, so the test waits up to 3 seconds for it to hide.
            EXPECT_TRUE(QTest::qWaitFor([&janela] { return !janela->isVisible(); }, 3000))
                << "the window closes";
        }
        EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbCaixaMovimentacao")), 0);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// For each case, every stored procedure call of the finish is made to fail in turn. Each failed
// attempt must leave no open transaction, the same snapshot, nothing printed, and the window with
// its account, value and focus. A final attempt without failure must then succeed.
TEST_P(CreditoTelaTest, FalhaEmCadaProcedimentoNaoDeixaNada)
{
    struct TCaso
    {
        const char* Nome;
        bool Devolucao;
        QStringList Chamadas;
    };
    const QString gravar = QStringLiteral("SpCaixaMovimentacaoGravar");
    const QString credito = QStringLiteral("SpLancamentoCreditoInserir");
    const QString caixa = QStringLiteral("SpCaixaMovimentacaoGravarTipoRecebimento");
    // A credit paid by card and cash calls the cash procedure once per payment type. A return has
    // one cash posting, so it makes three calls in all.
    const std::vector<TCaso> casos = {
        { "crédito em cartão e dinheiro", false, { gravar, credito, caixa, caixa } },
        { "devolução", true, { gravar, credito, caixa } },
    };
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "100");
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::unique_ptr<TFrmCreditoAdicionarDevolverModelo> janela;
        if (caso.Devolucao)
            janela = Abrir<TFrmCreditoDevolver>();
        else
            janela = Abrir<TFrmCreditoAdicionar>();
        // Set once for the case; the return never opens the receipt window, so for it the script
        // does not run.
        Receber({ { Cartao, "20" }, { Dinheiro, "10" } });
        Identificar(*janela, "1001");
        DigitarValor(*janela, "30");
        const TRetrato antes = Retrato(abertura);
        for (int falhar = 0; falhar < caso.Chamadas.size(); ++falhar) {
            SCOPED_TRACE(falhar);
            QStringList vistas;
            // The interceptor sees every procedure name and throws on call number falhar + 1. For
            // example, falhar = 1 lets the movement be written, fails the credit posting, and
            // expects the calls seen to be { gravar, credito }.
            RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
                vistas << nome;
                if (vistas.size() == falhar + 1)
                    throw EKelvora(QStringLiteral("falha injetada"));
            });
            // One Yes for the confirmation question of each attempt.
            roteiro.ResponderPergunta(true);
            Pressionar(janela.get(), Qt::Key_F9);
            RegistroProcedimentos::DefinirInterceptacao({});
            EXPECT_EQ(vistas, caso.Chamadas.mid(0, falhar + 1));
            EXPECT_EQ(erros, QStringList { QStringLiteral("falha injetada") });
            erros.clear();
            EXPECT_FALSE(conexao.EmTransacao());
            EXPECT_EQ(Retrato(abertura), antes);
            EXPECT_TRUE(impressos.isEmpty());
            // The operator may finish again: the window keeps the account and the value.
            EXPECT_EQ(ContaIdentificada(*janela), Bruna);
            EXPECT_EQ(janela->RxCalcEditValorOperacao->Value(), R("30"));
            EXPECT_EQ(janela->focusWidget(), janela->RxCalcEditValorOperacao);
        }
        roteiro.ResponderPergunta(true);
        Pressionar(janela.get(), Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        const TRetrato depois = Retrato(abertura);
        EXPECT_EQ(depois.Movimentacoes, antes.Movimentacoes + 1);
        // The successful credit adds 30 to Bruna, 10 in cash and 20 on card. The return takes 30
        // from Bruna and 30 from the cash, which holds 100 from the adjustment.
        EXPECT_EQ(depois.ContaBruna, antes.ContaBruna + (caso.Devolucao ? -R("30") : R("30")));
        EXPECT_EQ(depois.Dinheiro, antes.Dinheiro + (caso.Devolucao ? -R("30") : R("10")));
        EXPECT_EQ(depois.Cartao, antes.Cartao + (caso.Devolucao ? Money() : R("20")));
        EXPECT_EQ(impressos, QList<int> { UltimaMovimentacao() });
        impressos.clear();
    }
}

TEST_P(CreditoTelaTest, ImpressoraFalhaDepoisDeGravar)
{
    const int abertura = AbrirCaixa(1);
    // The hook will record the movement and then throw, after the data was written.
    impressoraDesligada = true;
    auto janela = Abrir<TFrmCreditoAdicionar>();
    Identificar(*janela, "1001");
    DigitarValor(*janela, "50");
    Receber({ { Dinheiro, "50" } });
    // Yes for the finish question, then a button answer for the warning about the printing
    // failure.
    roteiro.ResponderPergunta(true).ResponderBotao(0);
    Pressionar(janela.get(), Qt::Key_F9);

    // The money stays booked, once; the operator is told where to print the second copy.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const int m = UltimaMovimentacao();
    // The booking stands exactly once: one movement, Bruna 50 + 50 = 100, cash 50.
    EXPECT_EQ(Retrato(abertura), (TRetrato { 1, 1, 1, R("100"), R("5"), R("50"), Money() }));
    EXPECT_EQ(impressos, QList<int> { m });
    const TDialogosRoteiro::TChamada aviso = roteiro.Chamadas().back();
    EXPECT_EQ(aviso.Titulo, TituloAdicionar);
    EXPECT_TRUE(aviso.Texto.contains(QStringLiteral("A movimentação %1 foi gravada").arg(m)))
        << aviso.Texto.toStdString();
    EXPECT_TRUE(aviso.Texto.contains(QStringLiteral("Impressora não definida no arquivo TALU.INI")));
    EXPECT_TRUE(aviso.Texto.contains(QStringLiteral("\"Controle de caixa\"")));
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(ContaIdentificada(*janela), 0) << "the finished operation is not offered again";
}

TEST_P(CreditoTelaTest, AjudaEscEMenu)
{
    AbrirCaixa(1);
    auto janela = Abrir<TFrmCreditoDevolver>();
    roteiro.ResponderBotao(0);
    // The help link shows an information dialog, answered by the queued button.
    janela->lblAjuda->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral(
            "Só é possível efetuar devolução em dinheiro. Para isso, é necessário que exista saldo "
            "sufiente em dinheiro no caixa para realizar esta operação."));
    EXPECT_EQ(roteiro.Chamadas().back().Icone, TTipoMensagem::Informacao);

    // Tab goes from the card to the value; Esc closes the window.
    EXPECT_EQ(janela->focusWidget(), janela->FraIdentificarContaCartao->edtNumeroNomeCartao);
    Pressionar(janela.get(), Qt::Key_Tab);
    EXPECT_EQ(janela->focusWidget(), janela->RxCalcEditValorOperacao);
    // Esc hides the window without any dialog.
    Pressionar(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());

    // The window factories are registered under the names of the menu actions. Each one must build
    // the window whose title matches the action.
    RegistrarBalcao();
    for (const char* acao : { "actMovimentacaoAdicionarCredito", "actMovimentacaoDevolverCredito" }) {
        const RegistroJanelas::TJanelaRegistrada registrada
            = RegistroJanelas::Janela(QString::fromLatin1(acao));
        ASSERT_TRUE(registrada) << acao;
        std::unique_ptr<QWidget> criada(registrada.Fabrica(nullptr));
        EXPECT_EQ(criada->windowTitle(),
            QString::fromLatin1(acao).contains(QStringLiteral("Adicionar")) ? TituloAdicionar
                                                                            : TituloDevolver);
    }
}

// Opened inside an MDI area, the window must put the focus in the card box. The keys are sent to
// whatever widget has the application's focus, so a wrong focus makes the identification fail.
TEST_P(CreditoTelaTest, JanelaFilhaComecaNoCartao)
{
    // Opened from the main menu as a child window, the card is typed at once.
    AbrirCaixa(1);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    auto* janela = new TFrmCreditoAdicionar(nullptr, &conexao);
    janela->PersistirPosicao = false;
    janela->AbrirComoJanelaFilha(&area);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), janela->FraIdentificarContaCartao->edtNumeroNomeCartao);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ContaIdentificada(*janela), Bruna);
    EXPECT_EQ(QApplication::focusWidget(), janela->RxCalcEditValorOperacao);
    janela->Fechar();
}

// Goes through the data modules directly, skipping the window's checks. The test expects the
// database to refuse a payout above the account balance even for a type that may owe, to end the
// transaction and to write nothing.
TEST_P(CreditoTelaTest, ServidorRecusaDevolucaoAlemDoSaldo)
{
    // Without the window's check: Carlos (whose type may owe) holds 5 and cannot be paid 20.
    const int abertura = AbrirCaixa(1);
    PorDinheiro(abertura, "100");
    const TRetrato antes = Retrato(abertura);
    TDmCaixaMovimentacao movimentacao(nullptr, &conexao);
    TDmLancamentoCredito credito(nullptr, &conexao);
    QString mensagem;
    // The catch does not roll back, so the checks below require the failing call itself to leave
    // no transaction open.
    try {
        conexao.IniciarTransacao();
        const int m = movimentacao.GravarMovimentacao(abertura);
        credito.InserirLancamentoCredito(Carlos, 0, m, 0, -R("20"));
        conexao.ConfirmarTransacao();
    } catch (...) {
        mensagem = MensagemDoErro(std::current_exception());
    }
    EXPECT_EQ(mensagem,
        QStringLiteral(
            "Saldo insuficiente na conta \"Carlos Dias\": o saldo atual é R$ 5,00 e não é possível "
            "devolver R$ 20,00."));
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Retrato(abertura), antes);

    // What he holds can be paid; a consumption still takes him below zero as his type allows.
    conexao.IniciarTransacao();
    // A payout of exactly the 5 held is accepted and leaves 0. The -3 without a movement then
    // takes the balance below zero, which Carlos's type allows.
    credito.InserirLancamentoCredito(Carlos, 0, movimentacao.GravarMovimentacao(abertura), 0, -R("5"));
    conexao.ConfirmarTransacao();
    credito.InserirLancamentoCredito(Carlos, 0, 0, 0, -R("3"));
    EXPECT_EQ(EscolaTeste::SaldoConta(conexao, Carlos), -R("3"));

    // Reversing a credit he has spent since is not a payout of his balance: his type's rule holds.
    TDmCaixaLancamento lancamento(nullptr, &conexao);
    conexao.IniciarTransacao();
    // Credit 10 paid in cash brings the balance from -3 to 7, and consuming 9 leaves -2. Reversing
    // the credit takes 10 more, giving -12, and is not refused as a payout above the balance.
    const int adicao = movimentacao.GravarMovimentacao(abertura);
    credito.InserirLancamentoCredito(Carlos, 0, adicao, 0, R("10"));
    lancamento.GravarTipoRecebimento(adicao, QStringLiteral("DIN"), QStringLiteral("REC"), R("10"));
    conexao.ConfirmarTransacao();
    credito.InserirLancamentoCredito(Carlos, 0, 0, 0, -R("9"));
    movimentacao.EstornarMovimentacao(adicao, Ana, EscolaTeste::Bia);
    EXPECT_EQ(EscolaTeste::SaldoConta(conexao, Carlos), -R("12"));
}

// Each test runs once on SQLite and once on PostgreSQL. The instances are named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CreditoTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
