/*
 * Drives the rotating-card link window through keystrokes and scripted dialogs against a real test
 * schema, then reads each outcome back from TbCartaoRotativo. SetUp creates the test database,
 * points the connection and access-control globals at fixture members, grants the link feature,
 * records raised errors in the erros list and shows the window. TearDown destroys the window first
 * and then clears every hook and global. A test must queue its dialog answers with ResponderBotao
 * before the keystroke that raises the question, because the question is shown and answered inside
 * that keystroke.
 */
#include "access/TDmControleAcesso2.h"
#include "counter/TDmCartaoRotativoVinculo.h"
#include "counter/TDmConta.h"
#include "counter/TFrmCartaoRotativoVinculo.h"
#include "data/Funcionalidades.h"
#include "data/RegistroProcedimentos.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "registers/TDmCartaoRotativo.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/Digitacao.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/TCalcEdit.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Linking rotating cards to clients from the keyboard, on both engines; every link is read
// back in the database.

namespace {

using namespace EscolaTeste;

// Expected title of the window and of each question and message it raises.
const QString Titulo = QStringLiteral("Vínculo de cartão rotativo");

class CartaoRotativoVinculoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        Criar(conexao);
        // The window reaches these globals, which point at fixture members; TearDown clears them
        // so no later test sees dangling pointers.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = Ana;
        acesso.Operador.ParametroSessao.IdCantina = 1;
        // Without this permission the window shows only its no-permission label, as
        // SemDireitoNaoLeNada checks.
        acesso.Operador.Permissoes.append(TPermissaoAcesso { Funcionalidade::VinculoCartaoRotativo, 2 });
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        // Errors are recorded as messages instead of being shown, so a test can assert that none
        // occurred or count them.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Built only after the permission and the hooks are in place.
        janela = std::make_unique<TFrmCartaoRotativoVinculo>(nullptr, &conexao);
        MostrarAtiva(*janela);
    }
    void TearDown() override
    {
        // The window goes first, while the connection and access globals it may use still point at
        // live members.
        janela.reset();
        DefinirExecutorModal(nullptr);
        RegistroProcedimentos::DefinirInterceptacao({});
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
        DmControleAcesso2 = nullptr;
    }

    // Typing and confirming the number is what starts the card lookup and its question.
    void Digitar(const QString& texto) { DigitarEConfirmar(janela->RxCalcEditNumeroCartaoRotativo, texto); }
    /// The client search of the lookup picks this client.
    void EscolherCliente(const QString& Busca, const QString& Nome)
    {
        // The modal runner answers the client search by searching for Busca and picking the row
        // whose NomeCliente is Nome. It is cleared straight after, so later dialogs are not
        // answered the same way.
        DefinirExecutorModal([Busca, Nome](QDialog& d) {
            return EscolherNaPesquisa(d, QStringLiteral("NomeCliente"), Nome, Busca);
        });
        janela->FraDBEditLookupCliente->Pesquisar(QString());
        DefinirExecutorModal(nullptr);
    }
    // Reads the stored link directly, bypassing the window's datasets; a null value means the card
    // has no client.
    QVariant Vinculado(int cartao)
    {
        return conexao.ObterValor(
            QStringLiteral("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = %1")
                .arg(cartao));
    }
    // Empty when the identification dataset is closed or found no row, as after a reset.
    QString ContaMostrada()
    {
        TDataSet* id = janela->DmConta->SpIdentificarConta_NumeroCartao;
        return id->Active() && !id->IsEmpty() ? id->FieldByName(QStringLiteral("ContaDescricao"))->AsString()
                                              : QString();
    }
    QAction* Vincular() { return janela->ToolbarCartaoRotativoVinculo->actCustom2; }
    TDataSet* Cartao() { return janela->DmCartaoRotativo->dts; }

    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // acesso takes &conexao, so it must stay declared after conexao to be built after it.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TDialogosRoteiro dialogos;
    TGuardaDialogos guarda { dialogos };
    QStringList erros;
    std::unique_ptr<TFrmCartaoRotativoVinculo> janela;
};

TEST_P(CartaoRotativoVinculoTelaTest, VinculaCartaoLivre)
{
    EXPECT_EQ(janela->windowTitle(), Titulo);
    EXPECT_EQ(janela->ToolbarCartaoRotativoVinculo->actCustom1->text(), QStringLiteral("F2-Reiniciar"));
    EXPECT_EQ(Vincular()->text(), QStringLiteral("F9-Vincular"));
    EXPECT_FALSE(Vincular()->isEnabled()) << "F9 waits for a link being changed";

    // Button 0 is " Criar novo vínculo ". It is queued before typing because the question appears
    // during Digitar.
    dialogos.ResponderBotao(0);
    Digitar(QStringLiteral("8"));
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    ASSERT_EQ(dialogos.Chamadas().size(), 1u);
    const TDialogosRoteiro::TChamada& pergunta = dialogos.Chamadas()[0];
    EXPECT_EQ(pergunta.Titulo, Titulo);
    EXPECT_EQ(pergunta.Texto,
        QStringLiteral("O cartão rotativo 8 não está vinculado a nenhum cliente. O que você deseja?"));
    EXPECT_EQ(pergunta.Botoes,
        (QStringList { QStringLiteral(" Criar novo vínculo "), QStringLiteral("Retornar") }));
    // Both cancel and default are "Retornar", index 1.
    EXPECT_EQ(pergunta.IndiceCancelar, 1);
    EXPECT_EQ(pergunta.IndicePadrao, 1);
    EXPECT_EQ(pergunta.Icone, TTipoMensagem::Confirmacao);
    // After the question the number box is cleared and the card row is left in edit mode, which is
    // what enables F9.
    EXPECT_TRUE(janela->RxCalcEditNumeroCartaoRotativo->text().isEmpty());
    EXPECT_TRUE(Cartao()->EmEdicao());
    EXPECT_TRUE(Vincular()->isEnabled());

    EscolherCliente(QStringLiteral("Bruna"), QStringLiteral("Bruna Alves"));
    Tecla(janela.get(), Qt::Key_F9);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // Picking Bruna Alves must store client id 100 on card 8.
    EXPECT_EQ(Vinculado(8).toInt(), 100);
    // A successful link leaves edit mode, disables F9 again, shows the new client's account and
    // leaves no transaction open.
    EXPECT_FALSE(Cartao()->EmEdicao());
    EXPECT_FALSE(Vincular()->isEnabled());
    EXPECT_EQ(ContaMostrada(), QStringLiteral("Bruna Alves"));
    EXPECT_EQ(Cartao()->FieldByName(QStringLiteral("NomeCartaoRotativoAmigavel"))->AsString(),
        QStringLiteral("Bruna Alves"));
    EXPECT_FALSE(conexao.EmTransacao());
}

TEST_P(CartaoRotativoVinculoTelaTest, CartaoDeOutroClienteTrocaEmUmaTransacao)
{
    // Card 7 belongs to Diana: " Alterar cliente vinculado " and Carlos.
    dialogos.ResponderBotao(1);
    Digitar(QStringLiteral("7"));
    ASSERT_EQ(dialogos.Chamadas().size(), 1u);
    EXPECT_EQ(dialogos.Chamadas()[0].Texto,
        QStringLiteral("O cartão rotativo 7 está vinculado ao cliente Diana Reis.O que você deseja?"));
    EXPECT_EQ(dialogos.Chamadas()[0].Botoes,
        (QStringList { QStringLiteral("Desvincular"), QStringLiteral(" Alterar cliente vinculado "),
            QStringLiteral("Retornar") }));
    EXPECT_EQ(dialogos.Chamadas()[0].IndiceCancelar, 2);
    EXPECT_EQ(dialogos.Chamadas()[0].IndicePadrao, 2);
    // While the question is open, the account shown is still the current client's.
    EXPECT_EQ(ContaMostrada(), QStringLiteral("Diana Reis"));
    ASSERT_TRUE(Cartao()->EmEdicao());

    // The new client fails (a client that does not exist): the unlinking goes back too.
    Cartao()->FieldByName(QStringLiteral("IdClienteVinculado"))->SetAsInteger(999);
    QStringList chamadas;
    // Records the name of each stored procedure the link sends.
    RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) { chamadas << nome; });
    Tecla(janela.get(), Qt::Key_F9);
    // Only the unlink is recorded before the failure, yet card 7 is back with client 300 and no
    // transaction is left open, so both steps roll back as one.
    EXPECT_EQ(chamadas, QStringList { QStringLiteral("SpCartaoRotativoDesvincularCliente") });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Vinculado(7).toInt(), 300) << "the card keeps its former client";
    EXPECT_TRUE(Cartao()->EmEdicao()) << "the operator may pick again";

    erros.clear();
    chamadas.clear();
    EscolherCliente(QStringLiteral("Carlos"), QStringLiteral("Carlos Dias"));
    Tecla(janela.get(), Qt::Key_F9);
    // Cleared here because the lambda holds a reference to the local chamadas.
    RegistroProcedimentos::DefinirInterceptacao({});
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // On the retry the unlink still runs first.
    EXPECT_EQ(chamadas.first(), QStringLiteral("SpCartaoRotativoDesvincularCliente"));
    EXPECT_EQ(Vinculado(7).toInt(), 200);
    EXPECT_EQ(ContaMostrada(), QStringLiteral("Carlos Dias"));
    // Every queued answer was consumed.
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(CartaoRotativoVinculoTelaTest, DesvincularENomearQuemEstava)
{
    // The first answer 0 picks "Desvincular"; the second dismisses the confirmation message that
    // follows it.
    dialogos.ResponderBotao(0).ResponderBotao(0);
    Digitar(QStringLiteral("7"));
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    ASSERT_EQ(dialogos.Chamadas().size(), 2u);
    EXPECT_EQ(dialogos.Chamadas()[1].Texto,
        QStringLiteral("Cliente Diana Reis foi desvinculado do cartão rotativo 7."));
    EXPECT_EQ(dialogos.Chamadas()[1].Titulo, Titulo);
    EXPECT_EQ(dialogos.Chamadas()[1].Icone, TTipoMensagem::Informacao);
    EXPECT_TRUE(Vinculado(7).isNull());
    // Reset: nothing identified, the number box ready.
    EXPECT_FALSE(janela->DmConta->SpIdentificarConta_NumeroCartao->Active());
    EXPECT_FALSE(Cartao()->Active());
    EXPECT_EQ(QApplication::focusWidget(), janela->RxCalcEditNumeroCartaoRotativo);

    // "Retornar" resets too; closing the question leaves the card shown.
    dialogos.ResponderBotao(1);
    // Card 7 is now free, so its question offers " Criar novo vínculo " and "Retornar", and button
    // 1 is "Retornar".
    Digitar(QStringLiteral("7"));
    EXPECT_FALSE(Cartao()->Active());
    // -1 closes the question without a button. The card stays open but not in edit mode, and only
    // F2 clears it.
    dialogos.ResponderBotao(-1);
    Digitar(QStringLiteral("7"));
    EXPECT_TRUE(Cartao()->Active());
    EXPECT_FALSE(Cartao()->EmEdicao());
    Tecla(janela.get(), Qt::Key_F2);
    EXPECT_FALSE(Cartao()->Active());
}

TEST_P(CartaoRotativoVinculoTelaTest, RecusasAntesDeEnviar)
{
    // Nothing typed, or 0: nothing happens.
    for (const char* texto : { "", "0" }) {
        // Empty and zero are dropped before any lookup, so no question or dataset opens.
        Digitar(QString::fromLatin1(texto));
        EXPECT_TRUE(dialogos.Chamadas().empty());
        EXPECT_FALSE(Cartao()->Active());
    }
    // Not an integer: the search refuses to build its clause.
    int pesquisas = 0;
    // Handles any modal dialog: it counts the dialog and rejects it, so the search opened for an
    // unknown number closes at once.
    DefinirExecutorModal([&](QDialog& d) {
        ++pesquisas;
        d.reject();
        return d.result();
    });
    // Both decimal separators are rejected with a raised error, and no search opens for either.
    for (const char* texto : { "1,5", "7.5" }) {
        SCOPED_TRACE(texto);
        erros.clear();
        Digitar(QString::fromLatin1(texto));
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].contains(QStringLiteral("não é um número de cartão rotativo válido")))
            << erros[0].toStdString();
        EXPECT_FALSE(Cartao()->Active());
    }
    EXPECT_EQ(pesquisas, 0);
    // A number without a card opens the search with it; cancelled, nothing changes.
    erros.clear();
    // 55 has no card row, so the search opens once with that number. Once rejected, it leaves
    // nothing open and raises no error.
    Digitar(QStringLiteral("55"));
    EXPECT_EQ(pesquisas, 1);
    EXPECT_FALSE(Cartao()->Active());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();

    // The client box cleared: refused with a message, nothing sent, the link still editable.
    dialogos.ResponderBotao(1);
    // Answer 1 again picks " Alterar cliente vinculado " on card 7, which leaves the row in edit
    // mode.
    Digitar(QStringLiteral("7"));
    ASSERT_TRUE(Cartao()->EmEdicao());
    janela->FraDBEditLookupCliente->Limpar();
    QStringList chamadas;
    RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) { chamadas << nome; });
    // Answer 0 dismisses the error message that F9 raises.
    dialogos.ResponderBotao(0);
    Tecla(janela.get(), Qt::Key_F9);
    // The window catches the empty client before any procedure runs; the card keeps client 300 and
    // stays editable.
    EXPECT_EQ(dialogos.Chamadas().back().Texto, TDmCartaoRotativoVinculo::MensagemClienteNaoInformado);
    EXPECT_EQ(dialogos.Chamadas().back().Icone, TTipoMensagem::Erro);
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(Vinculado(7).toInt(), 300);
    EXPECT_TRUE(Cartao()->EmEdicao());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // The module refuses it as well, whoever calls it.
    TDmCartaoRotativoVinculo vinculo(nullptr, &conexao);
    EXPECT_THROW(vinculo.Vincular(8, 0, false), EKelvora);
    EXPECT_TRUE(Vinculado(8).isNull());
}

TEST_P(CartaoRotativoVinculoTelaTest, SemDireitoNaoLeNada)
{
    // Cleared before the second window is built; the fixture's window was already shown with the
    // permission.
    acesso.Operador.Permissoes.clear();
    TFrmCartaoRotativoVinculo outra(nullptr, &conexao);
    outra.PersistirPosicao = false;
    outra.show();
    QApplication::processEvents();
    // The window shows only its no-permission label, has no page, raises no question and leaves
    // both data modules' datasets closed.
    ASSERT_NE(outra.LabelSemPermissao, nullptr);
    EXPECT_TRUE(outra.LabelSemPermissao->isVisible());
    EXPECT_EQ(outra.PaginaAtual(), nullptr);
    EXPECT_TRUE(dialogos.Chamadas().empty());
    EXPECT_FALSE(outra.DmCartaoRotativo->dts->Active());
    EXPECT_FALSE(outra.DmConta->dts->Active());
}

// Each test runs once per engine, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CartaoRotativoVinculoTelaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
