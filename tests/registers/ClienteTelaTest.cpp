/*
 * Exercises the client register window and its data module on SQLite and PostgreSQL: saving with a
 * type and a photo, refusing to delete a client with postings, the name-or-login search, linking a
 * rotating card, the password window, grouping fields, integration mode and screen rights. SetUp
 * connects with the real schema, gives the operator level 2 on both client rights and seeds two
 * client types. Each test opens TFrmCliente through AbrirJanela, drives it with Tecla and scripted
 * dialogs, and checks the stored rows with plain SQL through Valor. Errors raised by the window
 * are collected in erros, so a test counts them to tell a refusal from a success.
 */
#include "access/TDmControleAcesso2.h"
#include "access/forms/TFrmSenha.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDmConexao.h"
#include "registers/TDmCliente.h"
#include "registers/TDmClienteFoto.h"
#include "registers/TFrmCliente.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "ui/ControlesDados.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/TFraDBImage.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Parameterized by engine, so each test below runs once per Motor value listed in the
// instantiation at the end.
class ClienteTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The global pointers are set before any window or module is built, since those reach the
    // connection and the rights through them.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Level 2 on both the client feature and the rotating card feature.
        // DireitosDaJanelaEDoCartaoRotativo replaces this list case by case.
        acesso.Operador.Permissoes = { { TFrmCliente::IdFuncionalidadeCliente, 2 },
            { TFrmCliente::IdFuncionalidadeCartaoRotativo, 2 } };
        // A title on the first grouping field makes its label and edit show.
        // AgrupamentosEModoIntegracao overrides all five titles.
        acesso.ParametroGlobal.TituloCampoClienteAgrupamento1 = QStringLiteral("Curso");
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        // Type 1, Aluno, refuses a negative balance and has a daily cap of 15. Type 2,
        // Funcionário, allows a negative balance and has 0 as its cap. The type search must list
        // exactly these two.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                                           "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) VALUES "
                                           "( 1, 'Aluno', 0, 15 ), ( 2, 'Funcionário', 1, 0 )"));
    }
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    /// A client saved through the module, as the window saves one.
    int NovoCliente(const QString& nome, int tipo = 1)
    {
        // Filtering on id 0 before opening means the dataset is opened only to append. The id read
        // after Post is the one the save filled in.
        TDmCliente modulo(nullptr, &conexao);
        modulo.FiltrarPorId(0);
        modulo.dts->Open();
        modulo.dts->Append();
        modulo.dts->FieldByName(QStringLiteral("NomeCliente"))->SetAsString(nome);
        modulo.dts->FieldByName(QStringLiteral("IdClienteTipo"))->SetValue(tipo);
        modulo.dts->Post();
        return modulo.dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger();
    }
    // The window position is not persisted, so tests do not depend on or alter stored settings.
    // Activating the window lets key clicks reach its focused control.
    std::unique_ptr<TFrmCliente> AbrirJanela(int IdCliente = 0)
    {
        auto janela = std::make_unique<TFrmCliente>(nullptr, &conexao);
        janela->PersistirPosicao = false;
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // Only a positive id loads a client. With the default the window opens with its dataset as
        // the window itself prepares it.
        if (IdCliente > 0) {
            janela->DmCliente->FiltrarPorId(IdCliente);
            janela->DmCliente->dts->Open();
        }
        return janela;
    }
    QVariant Valor(const QString& sql) { return conexao.ObterValor(sql); }
    // Sends the key to the focused control, or to the window if nothing has focus, so action
    // shortcuts fire as they would for an operator.
    static void Tecla(QWidget* janela, Qt::Key tecla)
    {
        QWidget* foco = janela->focusWidget();
        QTest::keyClick(foco ? foco : janela, tecla);
    }
    // A 100×120 image filled with one colour, encoded as JPEG in memory. The bytes are later
    // compared one for one with the stored photo.
    static QByteArray Jpeg(QColor cor)
    {
        QImage imagem(100, 120, QImage::Format_RGB32);
        imagem.fill(cor);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "JPG");
        return bytes;
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
    QStringList erros;
};

} // namespace

// Covers one client's whole life on screen: refused save, type by search, save, photo, edit, audit
// and delete.
TEST_P(ClienteTelaTest, InserirComTipoEFotoAlterarEApagar)
{
    // A client of an integration view first, so that the client's number and the key of
    // its personal data differ.
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCliente ( ChaveCliente, IdClienteTipo ) VALUES ( 'A1', 1 )"));
    // The scripted dialogs answer every question and file prompt this test triggers. The guard
    // keeps them installed until the end of the scope.
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    TDataSet* dts = janela->DmCliente->dts;
    ASSERT_TRUE(dts->IsEmpty());

    // F2 starts an insert, and focus lands on the name edit.
    Tecla(janela.get(), Qt::Key_F2);
    ASSERT_EQ(dts->State(), TDataSetState::dsInsert);
    EXPECT_EQ(janela->focusWidget(), janela->EditNomeCliente);
    // Saving an empty record raises one error naming both required fields. The dataset stays in
    // insert mode.
    Tecla(janela.get(), Qt::Key_F5);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0].trimmed(),
        QStringLiteral(
            "O campo Tipo de cliente não foi informado.\r\nO campo Nome do cliente não foi informado."));

    QTest::keyClicks(janela->EditNomeCliente, QStringLiteral("Ana Maria da Silva"));
    // The type comes from the type search (the whole list, no search box).
    DefinirExecutorModal([](QDialog& d) {
        // The type search is answered by picking Funcionário, which must give IdClienteTipo 2. Any
        // other dialog returns 0.
        auto* pesquisa = qobject_cast<T_FrmModeloPesquisa*>(&d);
        if (!pesquisa)
            return 0;
        pesquisa->show();
        pesquisa->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pesquisa));
        TDataSet* lista = pesquisa->DatasourcePesquisa->DataSet();
        EXPECT_TRUE(QTest::qWaitFor([lista] { return lista->Active(); }, 3000));
        // Both seeded types are listed, since the type search shows the whole list.
        EXPECT_EQ(lista->RecordCount(), 2);
        EXPECT_TRUE(lista->Locate(QStringLiteral("NomeClienteTipo"), QStringLiteral("Funcionário")));
        pesquisa->BtnSelecionar->click();
        return pesquisa->result();
    });
    janela->FraClienteTipo->Pesquisar(QString());
    EXPECT_EQ(dts->FieldByName(QStringLiteral("IdClienteTipo"))->AsInteger(), 2);
    EXPECT_EQ(janela->FraClienteTipo->DBEdit->text(), QStringLiteral("Funcionário"));
    Tecla(janela.get(), Qt::Key_F5);
    ASSERT_EQ(dts->State(), TDataSetState::dsBrowse) << erros.join(u'|').toStdString();
    // Still one error, the earlier refusal. The second save added none.
    ASSERT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();

    // The row comes back as the server stored it: its key and balance.
    const int id = dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger();
    EXPECT_GT(id, 0);
    const QString chave = dts->FieldByName(QStringLiteral("ChaveCliente"))->AsString();
    // The key comes from the server on save and starts with R. Because of the earlier A1 row, its
    // number does not match the client's id.
    EXPECT_TRUE(chave.startsWith(u'R')) << chave.toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT ChaveCliente FROM vwCliente WHERE IdCliente = %1").arg(id)).toString(),
        chave);
    EXPECT_EQ(janela->EditSaldoAtual->text(), QStringLiteral("0,00"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Cadastro de cliente - Ana Maria da Silva"));

    // The photo can be loaded once the client exists.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ana.jpg"));
    const QByteArray bytes = Jpeg(Qt::darkCyan);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The file dialog is scripted to return the temporary JPEG, so ImportarArquivo stores it
    // without asking the operator.
    roteiro.ResponderArquivo(arquivo);
    janela->FraFoto->ImportarArquivo();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Foto FROM vwCliente WHERE IdCliente = %1").arg(id)).toByteArray(),
        bytes);
    EXPECT_FALSE(janela->FraFoto->ObjetoImagem->pixmap().isNull());

    // Edit and save again.
    Tecla(janela.get(), Qt::Key_F4);
    janela->EditNomeCliente->setFocus();
    janela->EditNomeCliente->selectAll();
    QTest::keyClicks(janela->EditNomeCliente, QStringLiteral("Ana Maria da Silva Souza"));
    Tecla(janela.get(), Qt::Key_F5);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT NomeCliente FROM vwCliente WHERE IdCliente = %1").arg(id)).toString(),
        QStringLiteral("Ana Maria da Silva Souza"));
    EXPECT_EQ(dts->FieldByName(QStringLiteral("ChaveCliente"))->AsString(), chave);
    // The key survives the edit, and its number still differs from the id. The audit check after
    // this line must find three insert or update rows under the client's id.
    EXPECT_NE(chave.mid(1).toInt(), id);
    // The record's audit (both tables, keyed by the client) holds its insertion and changes.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbLog WHERE Tabela = 'TbClienteNaoIntegrado' AND "
                                   "ValorChave1 = '%1' AND Operacao IN ( 'I', 'U' )")
                        .arg(id))
                  .toInt(),
        3);

    // A client without postings is deleted, photo and all.
    roteiro.ResponderPergunta(true);
    // F3 with Yes to the question deletes the client. Both the view and the personal-data table
    // end up empty.
    Tecla(janela.get(), Qt::Key_F3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM vwCliente")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbClienteNaoIntegrado")).toInt(), 0);
    // Still the single refusal from the start, so the delete raised nothing.
    EXPECT_EQ(erros.size(), 1) << erros.join(u'|').toStdString();
}

// A client with an account and a posting cannot be deleted. The reference constraint refuses it,
// and every row stays.
TEST_P(ClienteTelaTest, ClienteComLancamentosNaoEApagado)
{
    // The canteen, account and posting are inserted by hand so the posting references this
    // client's account.
    const int id = NovoCliente(QStringLiteral("Bruno Lima"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCantina ( IdCantina, NomeCantina ) VALUES ( 1, 'Central' )"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbConta ( IdCliente, SaldoAtual ) VALUES ( %1, 12.5 )").arg(id));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbLancamentoConsumo ( IdConta, IdCantina ) "
                                       "SELECT IdConta, 1 FROM TbConta WHERE IdCliente = %1")
                            .arg(id));
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela(id);
    // The balance 12.5 is shown with a comma and two decimals.
    EXPECT_EQ(janela->EditSaldoAtual->text(), QStringLiteral("12,50"));
    roteiro.ResponderPergunta(true);
    Tecla(janela.get(), Qt::Key_F3);
    ASSERT_EQ(erros.size(), 1);
    // The refusal's text is checked with the same wording on both engines.
    EXPECT_TRUE(
        erros[0].contains(QStringLiteral("DELETE statement conflicted with the REFERENCE constraint")))
        << erros[0].toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM vwCliente")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbConta")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TbLancamentoConsumo")).toInt(), 1);
    // The window keeps showing the client after the failed delete.
    EXPECT_EQ(janela->DmCliente->dts->RecordCount(), 1);
}

// Each case checks which names a search text finds, and in what order. The last case checks that
// the search leaves the table intact.
TEST_P(ClienteTelaTest, PesquisaPorNomeOuLogin)
{
    for (const char* nome : { "Ana Maria da Silva", "José D'Ávila", "Anabela Costa", "Carlos Silva" })
        NovoCliente(QString::fromUtf8(nome));
    // Carlos Silva is given a login, so he can only be found through it.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbClienteNaoIntegrado SET Login = '12/345' "
                                       "WHERE NomeCliente = 'Carlos Silva'"));
    // Space and * match any run of characters, ? matches one, and case and accents are ignored. So
    // "ana silva" finds Ana Maria da Silva but not Carlos Silva, and "d'avila" finds José D'Ávila.
    const struct
    {
        const char* texto;
        QStringList esperados;
    } casos[] = {
        { "ana silva", { QStringLiteral("Ana Maria da Silva") } },
        { "ANA", { QStringLiteral("Ana Maria da Silva"), QStringLiteral("Anabela Costa") } },
        { "jose", { QStringLiteral("José D'Ávila") } },
        { "d'avila", { QStringLiteral("José D'Ávila") } },
        { "12/3", { QStringLiteral("Carlos Silva") } },
        { "an? *costa", { QStringLiteral("Anabela Costa") } },
        { "'; DROP TABLE TbCliente; --", {} },
    };
    TDmCliente modulo(nullptr, &conexao);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The pattern is built first and the query is opened afterwards, so each case reads a
        // fresh result.
        modulo.PesquisarPorNomeOuLogin(QString::fromUtf8(caso.texto));
        modulo.dtsPesquisa->Open();
        QStringList achados;
        for (modulo.dtsPesquisa->First(); !modulo.dtsPesquisa->Eof(); modulo.dtsPesquisa->Next())
            achados << modulo.dtsPesquisa->FieldByName(QStringLiteral("NomeCliente"))->AsString();
        EXPECT_EQ(achados, caso.esperados);
    }
    // Worked example: "jo?o*" becomes a quoted literal with a leading %, ? turned into _, * turned
    // into %, and a closing % added: '%jo_o%%'.
    EXPECT_EQ(TDmCliente::PadraoNomeOuLogin(QStringLiteral("jo?o*")), QStringLiteral("'%jo_o%%'"));
    // All four clients are still there after the case that contains a statement.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM vwCliente")).toInt(), 4);
}

// Card 5 is free and card 6 belongs to another client. F11 links a card, and F12 unlinks it after
// a question.
TEST_P(ClienteTelaTest, CartaoRotativoAssociarEDesassociar)
{
    const int id = NovoCliente(QStringLiteral("Clara Nunes"));
    const int outro = NovoCliente(QStringLiteral("Diego Rocha"));
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbCartaoRotativo ( NumeroCartaoRotativo, IdClienteVinculado ) "
                       "VALUES ( 5, NULL ), ( 6, %1 )")
            .arg(outro));
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela(id);
    T_FrmModeloCadastroToolbar* t = janela->ToolbarCliente;
    // Reads which client a card is linked to straight from the table. The result is null when the
    // card is free.
    const auto vinculado = [this](int cartao) {
        return Valor(
            QStringLiteral("SELECT IdClienteVinculado FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = %1")
                .arg(cartao));
    };
    // Linking is available, but unlinking is off because the client has no card yet.
    EXPECT_TRUE(t->actCustom11->isEnabled());
    EXPECT_FALSE(t->actCustom12->isEnabled()) << "no card to dissociate";

    // Text that is not a card number gets a plain message and reaches no statement.
    roteiro.ResponderEntrada(QStringLiteral("5 OR 1=1")).EsperarMensagem();
    // Text that is not a card number gets a message instead of an error, and card 5 stays free.
    Tecla(janela.get(), Qt::Key_F11);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_TRUE(roteiro.Chamadas().back().Texto.contains(
        QStringLiteral("não é um número de cartão rotativo válido")));
    EXPECT_TRUE(vinculado(5).isNull());

    // A taken card: the server says so and nothing changes.
    roteiro.ResponderEntrada(QStringLiteral("6"));
    // A card already taken raises one error. The link to the other client stays, and the field
    // stays empty.
    Tecla(janela.get(), Qt::Key_F11);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(vinculado(6).toInt(), outro);
    EXPECT_TRUE(janela->EditNumeroCartaoRotativo->text().isEmpty());
    erros.clear();

    // A free card is linked and shown after the refresh.
    roteiro.ResponderEntrada(QStringLiteral("5"));
    // A free card is linked and shown after the refresh, which turns F12 on.
    Tecla(janela.get(), Qt::Key_F11);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    EXPECT_EQ(vinculado(5).toInt(), id);
    EXPECT_EQ(janela->EditNumeroCartaoRotativo->text(), QStringLiteral("5"));
    EXPECT_TRUE(t->actCustom12->isEnabled());

    // F12 is off while editing.
    Tecla(janela.get(), Qt::Key_F4);
    // Both card actions are off while the record is being edited. F6 ends the edit and turns F12
    // back on.
    EXPECT_FALSE(t->actCustom11->isEnabled());
    EXPECT_FALSE(t->actCustom12->isEnabled());
    Tecla(janela.get(), Qt::Key_F6);
    EXPECT_TRUE(t->actCustom12->isEnabled());

    // Dissociating asks first; No keeps the link.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    // The first F12 is answered No and the second Yes, in scripted order. Only the second removes
    // the link.
    Tecla(janela.get(), Qt::Key_F12);
    EXPECT_EQ(vinculado(5).toInt(), id);
    Tecla(janela.get(), Qt::Key_F12);
    EXPECT_TRUE(vinculado(5).isNull());
    EXPECT_TRUE(janela->EditNumeroCartaoRotativo->text().isEmpty());
    EXPECT_FALSE(t->actCustom12->isEnabled());
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral("Deseja realmente desassociar o cartão rotativo do cliente?"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

// A password can only be set for a saved client. During an insert the password lookup shows a
// message instead.
TEST_P(ClienteTelaTest, SenhaSoDepoisDaInsercao)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    auto janela = AbrirJanela();
    Tecla(janela.get(), Qt::Key_F2);
    // Exactly one message is expected: the one the password lookup shows during the insert.
    roteiro.EsperarMensagem();
    janela->FraSenha->Pesquisar(QString());
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto,
        QStringLiteral("A senha do cliente só pode ser gerada após a inserção de seus dados."));
    EXPECT_EQ(janela->DmCliente->dts->FieldByName(QStringLiteral("_Senha"))->AsString(),
        QStringLiteral("(Não cadastrada)"));
    // The insert is cancelled, so the client saved next is the only one.
    janela->DmCliente->dts->Cancel();

    // A saved client gets a password through the password window; the whole salted hash is
    // stored, never the typed text.
    const int id = NovoCliente(QStringLiteral("Fábio Reis"));
    janela->DmCliente->FiltrarPorId(id);
    janela->DmCliente->dts->Open();
    // The password window is filled with matching text and confirmed. Other dialogs return 0.
    DefinirExecutorModal([](QDialog& d) {
        auto* senha = qobject_cast<TFrmSenha*>(&d);
        if (!senha)
            return 0;
        senha->EditNovaSenha->setText(QStringLiteral("pão123"));
        senha->EditConfirmacao->setText(QStringLiteral("pão123"));
        senha->actConfirmarExecute();
        return senha->result();
    });
    // The password is set during an edit, and F5 saves it with the record.
    Tecla(janela.get(), Qt::Key_F4);
    janela->FraSenha->Pesquisar(QString());
    Tecla(janela.get(), Qt::Key_F5);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    const QString gravada
        = Valor(QStringLiteral("SELECT Senha FROM TbClienteNaoIntegrado WHERE IdCliente = %1").arg(id))
              .toString();
    // The stored text is longer than 20 characters. It must verify against the typed password
    // through SenhaConfere.
    EXPECT_GT(gravada.size(), 20);
    EXPECT_TRUE(TDmControleAcesso2::SenhaConfere(QStringLiteral("pão123"), gravada, 0));
    EXPECT_EQ(janela->DmCliente->dts->FieldByName(QStringLiteral("_Senha"))->AsString(),
        QStringLiteral("(Cadastrada)"));
}

// Each case sets five grouping titles and an integration view, then checks which grouping fields
// show, whether tab 1 shows, and what integration mode locks.
TEST_P(ClienteTelaTest, AgrupamentosEModoIntegracao)
{
    struct Caso
    {
        QStringList titulos;
        QString view;
        QList<bool> visiveis;
        bool aba;
    };
    const int id = NovoCliente(QStringLiteral("Elisa Prado"));
    // Only titled groups show. Tab 1 shows only in the second case. A view name turns on
    // integration mode, which hides insert and delete and makes the name read-only.
    const Caso casos[] = {
        { { "", "", "", "", "" }, {}, { false, false, false, false, false }, false },
        { { "", "", "Turma", "", "" }, {}, { false, false, true, false, false }, true },
        { { "Curso", "", "Turma", "", "" }, QStringLiteral("VwAcademico"),
            { true, false, true, false, false }, false },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.view.toStdString() + caso.titulos.join(u',').toStdString());
        // The globals are written before the window opens, since the window reads them when it is
        // built.
        TParametroGlobal& p = acesso.ParametroGlobal;
        p.TituloCampoClienteAgrupamento1 = caso.titulos[0];
        p.TituloCampoClienteAgrupamento2 = caso.titulos[1];
        p.TituloCampoClienteAgrupamento3 = caso.titulos[2];
        p.TituloCampoClienteAgrupamento4 = caso.titulos[3];
        p.TituloCampoClienteAgrupamento5 = caso.titulos[4];
        p.NomeViewIntegracao = caso.view;
        auto janela = AbrirJanela();
        for (int i = 0; i < 5; ++i) {
            // isHidden reflects the window's own choice even where a parent is not shown.
            EXPECT_EQ(!janela->LabelsAgrupamento[i]->isHidden(), caso.visiveis[i]) << i;
            EXPECT_EQ(!janela->EditsAgrupamento[i]->isHidden(), caso.visiveis[i]) << i;
            if (caso.visiveis[i])
                EXPECT_EQ(janela->LabelsAgrupamento[i]->text(), caso.titulos[i]);
        }
        EXPECT_EQ(janela->PageControlCliente->isTabVisible(1), caso.aba);
        const bool integracao = !caso.view.isEmpty();
        T_FrmModeloCadastroToolbar* t = janela->ToolbarCliente;
        EXPECT_EQ(t->actDataSetInsert->isVisible(), !integracao);
        EXPECT_EQ(t->actDataSetDelete->isVisible(), !integracao);
        EXPECT_EQ(janela->EditNomeCliente->ReadOnly(), integracao);
        EXPECT_EQ(janela->ComboBoxUF->ReadOnly(), integracao);
        EXPECT_EQ(janela->LabelNomeCliente->font().bold(), !integracao);
        // The photo's buttons show while a client is edited, never in integration mode.
        janela->DmCliente->FiltrarPorId(id);
        // The saved client is loaded and put in edit, so the photo buttons are in their edit-time
        // state.
        janela->DmCliente->dts->Open();
        Tecla(janela.get(), Qt::Key_F4);
        ASSERT_EQ(janela->DmCliente->dts->State(), TDataSetState::dsEdit);
        // The photo buttons are hidden in integration mode. The type search and the notes stay
        // usable in every case.
        EXPECT_EQ(janela->FraFoto->SpeedButtonProcurar->isHidden(), integracao);
        EXPECT_EQ(janela->FraFoto->SpeedButtonLimpar->isHidden(), integracao);
        EXPECT_TRUE(janela->FraClienteTipo->SpeedButtonProcurar->isVisibleTo(janela.get()));
        EXPECT_FALSE(janela->MemoObservacoes->ReadOnly());
        // The edit is cancelled so the next case starts from a clean dataset.
        janela->DmCliente->dts->Cancel();
    }
}

// Client right 0 hides the page. Level 1 shows it read-only, and level 2 adds insert and edit. Any
// card right above 0 shows both card actions.
TEST_P(ClienteTelaTest, DireitosDaJanelaEDoCartaoRotativo)
{
    struct Caso
    {
        int cliente;
        int cartao;
        bool pagina;
        bool edicao;
        bool cartaoVisivel;
    };
    const Caso casos[] = {
        { 0, 2, false, false, false },
        { 1, 0, true, false, false },
        { 1, 1, true, false, true },
        { 2, 0, true, true, false },
        { 2, 2, true, true, true },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(caso.cliente).arg(caso.cartao).toStdString());
        // The rights are replaced before each window is built, since the window applies them on
        // creation.
        acesso.Operador.Permissoes = { { TFrmCliente::IdFuncionalidadeCliente, caso.cliente },
            { TFrmCliente::IdFuncionalidadeCartaoRotativo, caso.cartao } };
        auto janela = AbrirJanela();
        T_FrmModeloCadastroToolbar* t = janela->ToolbarCliente;
        EXPECT_EQ(janela->PageControlCadastro->isTabVisible(0), caso.pagina);
        EXPECT_EQ(t->actDataSetInsert->isVisible(), caso.edicao);
        EXPECT_EQ(t->actDataSetEdit->isVisible(), caso.edicao);
        // The toolbar actions are checked only when the page is visible, since with client right 0
        // nothing else on it applies.
        if (caso.pagina) {
            EXPECT_EQ(t->actCustom11->isVisible(), caso.cartaoVisivel);
            EXPECT_EQ(t->actCustom12->isVisible(), caso.cartaoVisivel);
            EXPECT_TRUE(t->actCustom13->isVisible()) << "Auditoria needs only reading the clients";
        }
    }
}

// Names each instance after its engine, so a failure report says which engine it came from.
INSTANTIATE_TEST_SUITE_P(Motores, ClienteTelaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
