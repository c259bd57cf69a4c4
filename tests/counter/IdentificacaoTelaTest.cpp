/*
 * Widget tests for the two identification frames of the counter, and each suite runs once per
 * database engine. A shared fixture connects to a new database on the real schema and installs the
 * standard search window. It also collects every reported error into a list and scripts modal
 * windows and prompts, so a window or message that a case does not expect fails the test. The
 * account suite seeds client types, clients, accounts and rotating cards before it creates its
 * frame, and the operator suite seeds canteens, groups, grants, users and a logged-in session.
 * Tests type into the frame's box and press Enter, then check what the frame shows, which search
 * window opened and with what text, and that the frame's Enter signal fired once.
 */
#include "access/TDmControleAcesso2.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/TFraIdentificarOperador.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/T_DmModeloConexao.h"
#include "data/T_DmModeloDatasetPesquisa.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/TDBText.h"
#include "ui/TFraDBImage.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds an in-memory JPEG of the given size, filled with one colour, so a photo column can be set
// without any file on disk; the buffer writes straight into the returned byte array.
QByteArray Jpeg(int largura, int altura)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::darkCyan);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG");
    return dados;
}

/// What the search window does when it opens: nothing expected, choose a row, or cancel.
struct TRoteiroPesquisa
{
    // With Nenhuma any search window is a failure. With Cancelar the script records the opening
    // text and clicks cancel. With Escolher it may retype and rerun the search, then locates the
    // row where Campo equals Chave and clicks select.
    enum { Nenhuma, Escolher, Cancelar } Acao = Nenhuma;
    const char* Campo = nullptr; // the key of the row chosen
    // The value Locate looks for in the Campo column; it is read only when Acao is Escolher.
    int Chave = 0;
    const char* NovoTexto = nullptr; // typed in the window before choosing
};

/// A school on the real schema: the operator's canteen is 1.
class IdentificacaoTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The steps depend on one another: the database must be there before the schema is connected.
    // Derived fixtures check for a fatal failure or a skip after calling this and return early.
    // The error handler appends each reported error's message to erros, so every case can require
    // an empty list.
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        T_FrmModeloPesquisa::RegistrarComoPadrao();
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
        janela.setWindowTitle(QStringLiteral("Entrega de produtos"));
        // The layout belongs to janela, and derived SetUp methods reach it through janela.layout()
        // to add their frame.
        new QVBoxLayout(&janela);
    }
    // Clearing the handler keeps its lambda, which captures this, from being called once the
    // fixture is gone.
    void TearDown() override { DefinirTratadorErros(nullptr); }

    // Runs one statement as written; every caller passes a fixed literal.
    void Sql(const char* sql) { conexao.ExecutarSQL(QString::fromUtf8(sql)); }

    /// The search window's script; Texto receives what the window opened with.
    void Pesquisa(const TRoteiroPesquisa& roteiro, QString* Texto = nullptr)
    {
        // Even with nothing expected a script is installed, so a window opened by mistake reaches
        // ADD_FAILURE.
        if (roteiro.Acao == TRoteiroPesquisa::Nenhuma) {
            janelas.Roteiro = [](QDialog&) {
                ADD_FAILURE() << "no search window expected";
            };
            return;
        }
        // The script is copied into the lambda by value. Texto must stay alive until the window
        // runs, which in the tests is the following Digitar of the same loop iteration.
        janelas.Roteiro = [roteiro, Texto](QDialog& d) {
            auto& pesquisa = dynamic_cast<T_FrmModeloPesquisa&>(d);
            // Read before any retyping, so Texto holds what the frame handed over, for example
            // "dias" for the input "  dias ".
            if (Texto)
                *Texto = pesquisa.edtPesquisa->text();
            if (roteiro.Acao == TRoteiroPesquisa::Cancelar) {
                pesquisa.BtnCancelar->click();
                return;
            }
            if (roteiro.NovoTexto) {
                pesquisa.edtPesquisa->setText(QString::fromUtf8(roteiro.NovoTexto));
                pesquisa.ExecutarPesquisa();
            }
            // An ASSERT_TRUE inside the lambda only returns from the script, but its failure is
            // still recorded on the test.
            TDataSet* linhas = pesquisa.DatasourcePesquisa->DataSet();
            ASSERT_TRUE(linhas->Locate(QString::fromLatin1(roteiro.Campo), roteiro.Chave));
            pesquisa.BtnSelecionar->click();
        };
    }

    // Clearing first keeps text from an earlier case from prefixing the new one; the Return key is
    // what triggers the frame's identification.
    static void Digitar(QLineEdit* edit, const QString& texto)
    {
        edit->clear();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TPastaKelvoraTemporaria pasta;
    // Runs the installed Roteiro for each modal window and counts the runs in Execucoes, which the
    // tests compare before and after a keystroke.
    TExecutorModalRoteiro janelas;
    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao conexao;
    QStringList erros;
    // Every prompt is scripted; one not expected fails the test.
    TDialogosRoteiro dialogos;
    // Declared after dialogos, so it is built from an already constructed script.
    TGuardaDialogos guardaDialogos { dialogos };
    // Declared last, so it is destroyed first: the frames, which are its children, go before
    // conexao and the scripts.
    QWidget janela;
};

// ------------------------------------------------------------------------------- account frame

class IdentificarContaTest : public IdentificacaoTelaTest
{
protected:
    // Rows are seeded before the frame exists. The frame is then created, given its modules, shown
    // and prepared, in that order.
    void SetUp() override
    {
        IdentificacaoTelaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Type 1 has a daily cap of 30, and that cap is what the frame later shows as the amount
        // left for client 300.
        Sql("INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
            "ValorMaximoConsumoDiario) VALUES (1, 'Aluno', 0, 30)");
        Sql("INSERT INTO TbClienteTipo (IdClienteTipo, NomeClienteTipo, StPermiteSaldoNegativo, "
            "ValorMaximoConsumoDiario) VALUES (2, 'Funcionário', 1, 0)");
        // Bruna's card 1001 is also a rotating card; card 7 is lent to Diana; Gustavo's
        // card is 1234 and Helena's login holds 12 and 34; Elisa has no permanent card.
        Cliente(100, 1, "1001", "50", "Bruna Alves", "l100");
        Cliente(200, 2, "2002", "1234.5", "Carlos Dias", "l200");
        Cliente(300, 1, "3003", "100", "Diana Reis", "l300");
        Cliente(400, 1, "4004", "10", "Ana O'Neil", "l400");
        Cliente(500, 1, "5005", "20", "Carla Dias", "l500");
        Cliente(600, 1, nullptr, "30", "Elisa Moura", "l600");
        Cliente(700, 1, "1234", "40", "Gustavo Nunes", "l700");
        Cliente(800, 1, "8008", "60", "Helena Prado", "h12-34");
        // Rotating cards 0, 7 and 1001; card 1001 matches client 100's permanent card, and card 7
        // is then linked to client 300.
        for (int numero : { 0, 7, 1001 })
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbCartaoRotativo (NumeroCartaoRotativo) VALUES (%1)")
                    .arg(numero));
        Sql("UPDATE TbCartaoRotativo SET IdClienteVinculado = 300 WHERE NumeroCartaoRotativo = 7");
        // Account 900 belongs to rotating card 0 instead of to a client.
        Sql("INSERT INTO TbConta (IdConta, NumeroCartaoRotativo, SaldoAtual) VALUES (900, 0, 0)");
        Sql("UPDATE TbCliente SET Observacoes = 'linha 1\nlinha 2\nlinha 3\nlinha 4' WHERE IdCliente = 200");
        // The 400 x 300 photo goes only to client 200, which makes client 300 the case without a
        // photo.
        const QByteArray foto = Jpeg(400, 300);
        // The photo is bound as a parameter; the callback ignores the placeholder name and returns
        // the same bytes.
        conexao.Executar(
            QStringLiteral("UPDATE TbClienteNaoIntegrado SET Foto = :Foto WHERE IdCliente = 200"),
            [&](const QString&) { return QVariant(foto); });

        frame = new TFraIdentificarContaCartao(&janela);
        janela.layout()->addWidget(frame);
        // Iniciar_DataModules must come before Preparar; IdentificacaoSemModulosTest checks the
        // error raised otherwise.
        frame->Iniciar_DataModules(&conexao);
        janela.show();
        frame->Preparar();
    }

    // Each client gets key 'R'+id, observation 'obs '+id, a non-integrated row keyed by id and an
    // account with the same id, so IdConta equals IdCliente for every seeded client. A null cartao
    // writes SQL NULL. The name goes through QuotedStr, which the apostrophe in client 400's name
    // needs, and the login is pasted in unchanged.
    void Cliente(int id, int tipo, const char* cartao, const char* saldo, const char* nome, const char* usr)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, "
                                           "NumeroCartaoPermanente, Observacoes) "
                                           "VALUES (%1, 'R%1', %2, %3, 'obs %1')")
                                .arg(id)
                                .arg(tipo)
                                .arg(cartao ? QString::fromLatin1(cartao) : QStringLiteral("NULL")));
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, "
                                           "NomeCliente, Login) VALUES (%1, %1, %2, '%3')")
                                .arg(id)
                                .arg(T_DmModeloDatasetPesquisa::QuotedStr(QString::fromUtf8(nome)))
                                .arg(QString::fromLatin1(usr)));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (%1, %1, %2)")
                .arg(id)
                .arg(QString::fromLatin1(saldo)));
    }

    /// What the frame shows: card, description, balance.
    QStringList Mostrado() const
    {
        // Same order as Caso::Esperado; a case with an empty list compares against three empty
        // strings.
        return { frame->DBTextNumeroCartao->text(), frame->DBTextDescricaoConta->text(),
            frame->DBTextSaldoAtual->text() };
    }

    TFraIdentificarContaCartao* frame = nullptr;
};

TEST_P(IdentificarContaTest, EnterIdentificaPorCartaoOuNome)
{
    struct Caso
    {
        const char* Anterior; // identified first (nullptr: nothing)
        const char* Texto;
        // The script for the window this Enter may open; nenhuma means no window may open.
        TRoteiroPesquisa Janela;
        const char* TextoJanela; // what the search window opened with
        QStringList Esperado; // card, description, balance; empty: nothing shown
    };
    const TRoteiroPesquisa nenhuma;
    const TRoteiroPesquisa cancelar { TRoteiroPesquisa::Cancelar };
    const auto escolher = [](int IdCliente) {
        return TRoteiroPesquisa { TRoteiroPesquisa::Escolher, "IdCliente", IdCliente };
    };
    // The balance 1234.5 is shown with a dot between thousands and a decimal comma.
    const QStringList carlos { "2002", "Carlos Dias", "1.234,50" };
    const Caso casos[] = {
        { nullptr, "2002", nenhuma, nullptr, carlos },
        // The rotating card wins over Bruna's permanent card with the same number.
        { nullptr, "1001", nenhuma, nullptr, { "1001", "Cartão rotativo 1001", "0,00" } },
        { nullptr, "7", nenhuma, nullptr, { "7", "Diana Reis", "100,00" } },
        { nullptr, " 1234 ", nenhuma, nullptr, { "1234", "Gustavo Nunes", "40,00" } },
        // Digits apart are a name (Helena's login h12-34), not card 1234.
        { nullptr, "12 34", nenhuma, nullptr, { "8008", "Helena Prado", "60,00" } },
        { nullptr, "diana", nenhuma, nullptr, { "3003", "Diana Reis", "100,00" } },
        { nullptr, "O'Neil", nenhuma, nullptr, { "4004", "Ana O'Neil", "10,00" } },
        { nullptr, "dias", escolher(500), "dias", { "5005", "Carla Dias", "20,00" } },
        // The window opens with the text as trimmed.
        { nullptr, "  dias ", escolher(200), "dias", carlos },
        { "2002", "dias", cancelar, "dias", carlos },
        // An unknown number asks the client search; cancelled, nothing shows and nothing is said.
        { nullptr, "4444", cancelar, "4444", {} },
        { nullptr, "4444", { TRoteiroPesquisa::Escolher, "IdCliente", 300, "diana" }, "4444",
            { "3003", "Diana Reis", "100,00" } },
        // Text that would change the statement if pasted into it is only a name.
        { "2002", "x' OR '1'='1", cancelar, "x' OR '1'='1", carlos },
        { "2002", "1 OR 1=1", cancelar, "1 OR 1=1", carlos },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // Closing the identification dataset starts each case with nothing shown, so a leftover
        // from the previous case cannot meet the expectations.
        frame->Identificacao()->Close();
        // The prior identification must open no window. It gives cancelled cases something that
        // has to survive: "2002" followed by "dias" cancelled still shows client 200.
        if (c.Anterior) {
            Pesquisa(nenhuma);
            Digitar(frame->edtNumeroNomeCartao, QString::fromLatin1(c.Anterior));
        }
        QString textoJanela;
        Pesquisa(c.Janela, &textoJanela);
        // Both snapshots are taken after the prior identification, so the counts below cover only
        // this case's Enter.
        const int execucoes = janelas.Execucoes;
        QSignalSpy processado(frame, &TFraIdentificarContaCartao::EnterProcessado);

        Digitar(frame->edtNumeroNomeCartao, QString::fromUtf8(c.Texto));

        // A non-null TextoJanela means exactly one window opened; "4444", for example, opens the
        // client search once.
        EXPECT_EQ(janelas.Execucoes - execucoes, c.TextoJanela ? 1 : 0);
        EXPECT_EQ(textoJanela, QString::fromUtf8(c.TextoJanela));
        if (c.Esperado.isEmpty())
            EXPECT_EQ(Mostrado(), QStringList({ "", "", "" }));
        else
            EXPECT_EQ(Mostrado(), c.Esperado);
        // Whatever the outcome, a cancelled window included, the box is emptied, focus returns to
        // it, EnterProcessado fires once and no error is reported.
        EXPECT_TRUE(frame->edtNumeroNomeCartao->text().isEmpty());
        EXPECT_EQ(janela.focusWidget(), frame->edtNumeroNomeCartao);
        EXPECT_EQ(processado.count(), 1);
        EXPECT_EQ(erros, QStringList());
        erros.clear();
    }
}

TEST_P(IdentificarContaTest, JanelaLeContaECartaoRotativoIdentificados)
{
    // Card 7 is a rotating card linked to client 300, so the account read is that client's own
    // account 300.
    Digitar(frame->edtNumeroNomeCartao, QStringLiteral("7"));
    TDataSet* id = frame->Identificacao();
    ASSERT_TRUE(id->Active());
    EXPECT_EQ(id->FieldByName(QStringLiteral("IdConta"))->AsInteger(), 300);
    EXPECT_EQ(id->FieldByName(QStringLiteral("IdCliente"))->AsInteger(), 300);
    EXPECT_TRUE(id->FieldByName(QStringLiteral("StAtendenteDeveReterCartaoRotativo"))->AsBoolean());
    // Type 1's daily cap of 30, with no consumption seeded, gives 30,00.
    EXPECT_EQ(frame->DBTextRestanteConsumoHoje->text(), "30,00");
    // The rotating-card lookup holds the single row for card 7.
    TDataSet* rotativo = frame->CartaoRotativoPesquisa();
    ASSERT_TRUE(rotativo->Active());
    ASSERT_EQ(rotativo->RecordCount(), 1);
    EXPECT_EQ(rotativo->FieldByName(QStringLiteral("IdClienteVinculado"))->AsInteger(), 300);

    // Enter without text identifies nothing new, and the window still hears it.
    QSignalSpy processado(frame, &TFraIdentificarContaCartao::EnterProcessado);
    // Enter in an empty box keeps account 300 and still emits the signal once.
    QTest::keyClick(frame->edtNumeroNomeCartao, Qt::Key_Return);
    EXPECT_EQ(processado.count(), 1);
    EXPECT_EQ(id->FieldByName(QStringLiteral("IdConta"))->AsInteger(), 300);
    // Other keys are typing.
    QTest::keyClick(frame->edtNumeroNomeCartao, Qt::Key_5);
    EXPECT_EQ(frame->edtNumeroNomeCartao->text(), "5");
    EXPECT_EQ(processado.count(), 1);
}

TEST_P(IdentificarContaTest, ClienteSemCartaoPermanenteNaoIdentificaAContaDoCartaoZero)
{
    // Identifying client 200 first means the later checks also prove that the earlier account is
    // cleared.
    Digitar(frame->edtNumeroNomeCartao, QStringLiteral("2002"));
    ASSERT_EQ(Mostrado(), QStringList({ "2002", "Carlos Dias", "1.234,50" }));
    // Client 600 was seeded with a NULL permanent card, while rotating card 0 owns account 900.
    // The name must identify no account, show nothing and raise no error.
    Digitar(frame->edtNumeroNomeCartao, QStringLiteral("Elisa"));
    EXPECT_FALSE(frame->Identificacao()->Active()) << "no account is identified";
    EXPECT_EQ(Mostrado(), QStringList({ "", "", "" }));
    EXPECT_TRUE(frame->edtNumeroNomeCartao->text().isEmpty());
    EXPECT_EQ(erros, QStringList());
}

TEST_P(IdentificarContaTest, FotoEObservacoes)
{
    struct Caso
    {
        const char* Texto;
        bool Foto;
        const char* Observacoes;
        Qt::ScrollBarPolicy Barra;
    };
    const Caso casos[] = {
        { "2002", true, "linha 1\nlinha 2\nlinha 3\nlinha 4", Qt::ScrollBarAlwaysOn },
        { "3003", false, "obs 300", Qt::ScrollBarAlwaysOff },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        Digitar(frame->edtNumeroNomeCartao, QString::fromLatin1(c.Texto));
        QLabel* imagem = frame->FraDBImageFoto->ObjetoImagem;
        // The photo label is expected to be shown only for client 200, the one with a photo.
        EXPECT_EQ(!imagem->isHidden(), c.Foto);
        if (c.Foto) {
            // The expected size assumes an aspect-preserving fit limited by width: 85 / 400 scales
            // 300 to 63.75, which the expectation reads as 63.
            EXPECT_EQ(imagem->size(), QSize(85, 63)); // 400 x 300 fitted into 85 x 105
        }
        EXPECT_EQ(frame->DBMemoObservacoes->toPlainText(), QString::fromLatin1(c.Observacoes));
        EXPECT_TRUE(frame->DBMemoObservacoes->isReadOnly());
        // Four lines get a permanent vertical bar, and the one-line default 'obs 300' gets none.
        EXPECT_EQ(frame->DBMemoObservacoes->verticalScrollBarPolicy(), c.Barra);
        // The photo is shown, never changed, here.
        EXPECT_TRUE(frame->FraDBImageFoto->SpeedButtonProcurar->isHidden());
        EXPECT_TRUE(frame->FraDBImageFoto->SpeedButtonLimpar->isHidden());
    }
    EXPECT_EQ(erros, QStringList());
}

TEST_P(IdentificarContaTest, LegendasDoQuadro)
{
    EXPECT_EQ(frame->GroupBoxDadosConta->title(), "Dados da conta");
    QStringList legendas;
    for (const QLabel* rotulo :
        { frame->lblNumeroNomeCartao, frame->lblNumeroCartao, frame->lblDescricaoConta, frame->lblSaldoAtual,
            frame->lblRestanteConsumoHoje, frame->lblObservacoes })
        legendas << rotulo->text();
    EXPECT_EQ(legendas,
        QStringList({ "Número do cartão ou nome do cliente", "Número do cartão", "Descrição da conta",
            "Saldo atual", "Valor restante para consumo para hoje", "Observações" }));
    const QList<QWidget*> controles { frame->DBTextNumeroCartao, frame->DBTextDescricaoConta,
        frame->DBTextSaldoAtual, frame->DBTextRestanteConsumoHoje, frame->DBMemoObservacoes,
        frame->FraDBImageFoto, frame->edtNumeroNomeCartao };
    // Every data control and the input box must sit inside the account group box.
    for (QWidget* w : controles)
        EXPECT_TRUE(frame->GroupBoxDadosConta->isAncestorOf(w));
}

// ------------------------------------------------------------------------------ operator frame

class IdentificarOperadorTest : public IdentificacaoTelaTest
{
protected:
    void SetUp() override
    {
        IdentificacaoTelaTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Canteens 1 and 2 let users be linked to the session's canteen or to another one.
        Sql("INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (1, 'Central', 1)");
        Sql("INSERT INTO TbCantina (IdCantina, NomeCantina, StAtivo) VALUES (2, 'Anexo', 1)");
        Sql("INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (1, 'Atendentes')");
        Sql("INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (2, 'Caixas')");
        // Groups 1 and 2 get different grant rows. These, together with each user's single canteen
        // link, decide which cases below are accepted and which are refused.
        Sql("INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (1, 29, 2)");
        Sql("INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (2, 31, 2)");
        Sql("INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (2, 29, 0)");
        // ana: right and canteen; bia: canteen only; caio: right, other canteen; dora (9) and
        // "nove" (login 9) answer the same text; edu is the logged-in user.
        Usuario(5, "ana", "Ana Souza", 1, 1);
        Usuario(6, "bia", "Beatriz Lima", 2, 1);
        Usuario(7, "caio", "Caio Prado", 1, 2);
        Usuario(9, "dora", "Dora Melo", 1, 1);
        Usuario(10, "9", "Nove Silva", 1, 1);
        Usuario(11, "edu", "Eduardo Reis", 2, 1);

        // The global is pointed at this fixture's module. Its session is user 11, in group 2,
        // working in canteen 1.
        acesso = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
        DmControleAcesso2 = acesso.get();
        acesso->Operador.IdUsuario = 11;
        acesso->Operador.Login = QStringLiteral("edu");
        acesso->Operador.ParametroSessao.IdCantina = 1;

        frame = new TFraIdentificarOperador(&janela);
        janela.layout()->addWidget(frame);
        frame->Iniciar_DataModules(&conexao);
        janela.show();
        frame->Preparar();
    }

    // Each user gets password 'x', exactly one group and one canteen. The login and name go into
    // the statement unchanged, so the seeded values contain no quotes.
    void Usuario(int id, const char* login, const char* nome, int grupo, int cantina)
    {
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario) "
                                           "VALUES (%1, '%2', 'x', '%3')")
                                .arg(id)
                                .arg(QString::fromLatin1(login), QString::fromLatin1(nome)));
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (%1, %2)")
                                .arg(id)
                                .arg(grupo));
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (%1, %2)")
                .arg(id)
                .arg(cantina));
    }

    // Zero stands for nobody: a closed or empty dataset yields 0, which matches Caso::Aceito.
    int IdentificadoId() const
    {
        TDataSet* dts = frame->Operador();
        return dts->Active() && !dts->IsEmpty() ? dts->FieldByName(QStringLiteral("IdUsuario"))->AsInteger()
                                                : 0;
    }

    std::unique_ptr<TDmControleAcesso2> acesso;
    TGuardaControleAcesso guardaAcesso;
    TFraIdentificarOperador* frame = nullptr;
};

TEST_P(IdentificarOperadorTest, EnterAceitaOuRecusaOOperador)
{
    struct Caso
    {
        const char* Texto;
        TRoteiroPesquisa Janela;
        const char* TextoJanela;
        int Aceito; // 0: refused or none chosen
        const char* Recusado; // the login named in the refusal; nullptr: no message
    };
    const TRoteiroPesquisa nenhuma;
    const auto escolher = [](int IdUsuario) {
        return TRoteiroPesquisa { TRoteiroPesquisa::Escolher, "IdUsuario", IdUsuario };
    };
    const Caso casos[] = {
        { "ana", nenhuma, nullptr, 5, nullptr },
        { " 5 ", nenhuma, nullptr, 5, nullptr },
        // The logged-in user (edu) may deliver nothing: the right asked is the operator's.
        { "bia", nenhuma, nullptr, 0, "bia" },
        { "caio", nenhuma, nullptr, 0, "caio" },
        // Number 9 and login "9" are two operators; a part of a name is none: the window decides.
        { "9", escolher(9), "9", 9, nullptr },
        { "Melo", escolher(9), "Melo", 9, nullptr },
        { "Beatriz", escolher(6), "Beatriz", 0, "bia" },
        { "Melo", { TRoteiroPesquisa::Cancelar }, "Melo", 0, nullptr },
        { "x' OR '1'='1", { TRoteiroPesquisa::Cancelar }, "x' OR '1'='1", 0, nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // Someone is shown before: every Enter starts by hiding him.
        Pesquisa(nenhuma);
        Digitar(frame->edtCodigoLoginOperador, QStringLiteral("dora"));
        ASSERT_EQ(IdentificadoId(), 9);

        // Snapshot of the prompts so far; a refused case expects exactly one more.
        const std::size_t ditos = dialogos.Chamadas().size();
        // The refusal message is answered with its first button. Other cases script no prompt, so
        // any message fails them.
        if (c.Recusado)
            dialogos.ResponderBotao(0);
        QString textoJanela;
        Pesquisa(c.Janela, &textoJanela);
        const int execucoes = janelas.Execucoes;
        QSignalSpy processado(frame, &TFraIdentificarOperador::EnterProcessado);

        Digitar(frame->edtCodigoLoginOperador, QString::fromUtf8(c.Texto));

        // The same window counting as the account test: one run when TextoJanela is set, none
        // otherwise.
        EXPECT_EQ(janelas.Execucoes - execucoes, c.TextoJanela ? 1 : 0);
        EXPECT_EQ(textoJanela, QString::fromUtf8(c.TextoJanela));
        EXPECT_EQ(IdentificadoId(), c.Aceito);
        EXPECT_EQ(frame->DBText1->text(),
            c.Aceito ? frame->Operador()->FieldByName(QStringLiteral("Login"))->AsString() : QString());
        // An accepted operator clears the box. Refused or unresolved text stays there trimmed, so
        // "Melo" cancelled still reads "Melo".
        EXPECT_EQ(frame->edtCodigoLoginOperador->text(),
            c.Aceito ? QString() : QString::fromUtf8(c.Texto).trimmed());
        if (c.Recusado) {
            // After a refusal the operator dataset is closed, not just emptied.
            EXPECT_FALSE(frame->Operador()->Active());
            ASSERT_EQ(dialogos.Chamadas().size(), ditos + 1);
            const auto& mensagem = dialogos.Chamadas().back();
            EXPECT_EQ(mensagem.Titulo, "Entrega de produtos");
            EXPECT_EQ(mensagem.Icone, TTipoMensagem::Erro);
            EXPECT_EQ(mensagem.Texto,
                QStringLiteral("O usuário \"%1\" não tem permissão para realizar entrega de "
                               "produto nesta cantina.")
                    .arg(QString::fromLatin1(c.Recusado)));
        } else {
            EXPECT_EQ(dialogos.Chamadas().size(), ditos) << "nothing is said";
        }
        EXPECT_EQ(processado.count(), 1);
        EXPECT_EQ(erros, QStringList());
        erros.clear();
    }
}

TEST_P(IdentificarOperadorTest, PrepararNaoMostraOperador)
{
    // Identifying user 5 first gives Preparar something to hide.
    Digitar(frame->edtCodigoLoginOperador, QStringLiteral("ana"));
    ASSERT_EQ(frame->DBText1->text(), "ana");
    frame->Preparar();
    // Preparar keeps the dataset open but leaves it empty, clears DBText1 and puts focus back in
    // the box.
    EXPECT_TRUE(frame->Operador()->Active());
    EXPECT_EQ(IdentificadoId(), 0);
    EXPECT_EQ(frame->DBText1->text(), "");
    EXPECT_EQ(janela.focusWidget(), frame->edtCodigoLoginOperador);
    EXPECT_EQ(frame->lblCodigoLoginOperador->text(), "Código ou login do operador");
    EXPECT_EQ(frame->lblLogin->text(), "Login");
}

// Each suite runs on both engines, and NomeMotor names each instance.
INSTANTIATE_TEST_SUITE_P(Motores, IdentificarContaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
INSTANTIATE_TEST_SUITE_P(Motores, IdentificarOperadorTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

// -------------------------------------------------------------------------- before the modules

TEST(IdentificacaoSemModulosTest, PrepararAntesDeIniciarDataModules)
{
    // No fixture and no database here: the frames are only constructed and never given their
    // modules.
    QWidget janela;
    TFraIdentificarContaCartao conta(&janela);
    TFraIdentificarOperador operador(&janela);
    TFraIdentificarContaCartao renomeado(&janela);
    // The embedding window's name for the frame is the one given.
    renomeado.setObjectName(QStringLiteral("FraContaDevolucao"));
    // Each Preparar must throw EKelvora naming the frame by its objectName; the renamed frame
    // shows that the message follows the name that was set.
    const std::pair<std::function<void()>, const char*> casos[] = {
        { [&] { conta.Preparar(); }, "FraIdentificarContaCartao" },
        { [&] { operador.Preparar(); }, "FraIdentificarOperador" },
        { [&] { renomeado.Preparar(); }, "FraContaDevolucao" },
    };
    for (const auto& [preparar, nome] : casos) {
        SCOPED_TRACE(nome);
        // Reaching ADD_FAILURE means that Preparar returned normally.
        try {
            preparar();
            ADD_FAILURE() << "no error";
        } catch (const EKelvora& e) {
            EXPECT_EQ(e.Mensagem(),
                QStringLiteral("É necessário utilizar o método Iniciar_DataModules antes de "
                               "preparar o %1.")
                    .arg(QString::fromLatin1(nome)));
        }
    }
}

} // namespace
