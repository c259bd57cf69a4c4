/*
 * Tests the connection list kept by TDmConfig and edited through TFrmConfig: how entries are
 * numbered, how each password is scrambled with its own entry's key, how the list is saved to
 * Conexao.xml under KELVORA_HOME, migration from the old ini keys, export and import of .dat
 * files, the server alias store, search, checks on save, and the modal configuration flow. The
 * fixture points KELVORA_HOME at a fresh temporary folder for each test. It routes every prompt
 * through a scripted TDialogosRoteiro and collects reported errors in erros instead of showing
 * them. Tests queue the answers first and then trigger the action that asks for them, because the
 * script hands answers out in the order they were queued.
 */
#include "admin/AdminBanco.h"
#include "app/TDmConfig.h"
#include "app/TFrmConfig.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "platform/AliasServidor.h"
#include "support/DialogosRoteiro.h"
#include "ui/ExecucaoModal.h"
#include "ui/TratamentoErros.h"
#include "util/Configuracao.h"
#include "util/Excecoes.h"
#include "util/Senha.h"
#include "util/TaluIni.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

// Lets GoogleTest print QString values in failure messages as quoted text.
static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// One row of the connection list, in the form EscreverLista writes it; id also picks the key that
// scrambles the password.
struct Entrada
{
    int id;
    QString servidor;
    QString banco;
    QString usuario;
    QString senha; // plain; stored scrambled with the entry's key
    // Defaults to false, so only entries that set it are written with StConexaoAtiva="true".
    bool ativa = false;
};

// Each test gets its own home folder, dialog script and error list, so no state carries over
// between tests.
class ConfigTest : public ::testing::Test
{
protected:
    // Remembers the previous KELVORA_HOME before redirecting it, installs the dialog guard over
    // roteiro, and turns every reported error into a line in erros.
    void SetUp() override
    {
        // If the temporary folder cannot be created, nothing below can work, so the test stops
        // here.
        ASSERT_TRUE(m_pasta.isValid());
        // Both the value and whether it was set are kept, because qgetenv returns an empty array
        // for an unset variable and for an empty one alike.
        m_homeAntigo = qgetenv("KELVORA_HOME");
        m_homeExistia = qEnvironmentVariableIsSet("KELVORA_HOME");
        UsarPasta(m_pasta.path());
        // Held until TearDown so that every prompt raised during the test is answered from
        // roteiro.
        m_guarda = std::make_unique<TGuardaDialogos>(roteiro);
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }

    void TearDown() override
    {
        // The modal executor and the error handler are cleared first, since their lambdas capture
        // this test's locals or the fixture itself.
        DefinirExecutorModal(nullptr);
        DefinirTratadorErros(nullptr);
        m_guarda.reset();
        // Restores the variable exactly, unsetting it when it was unset before rather than leaving
        // it empty.
        if (m_homeExistia)
            qputenv("KELVORA_HOME", m_homeAntigo);
        else
            qunsetenv("KELVORA_HOME");
    }

    /// Mode 0600: read and write for the owner only.
    static bool SoODono(const QString& caminho)
    {
        // Exact equality, so any group or other bit makes this false; Qt reports the current
        // user's flags as well as the owner's, so both pairs are listed.
        return QFile::permissions(caminho)
            == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
    }

    // encodeName converts the path to the local 8-bit encoding that the environment variable
    // holds.
    static void UsarPasta(const QString& pasta) { qputenv("KELVORA_HOME", QFile::encodeName(pasta)); }

    /// A connection list file as the program writes it.
    static void EscreverLista(const QString& pasta, const QList<Entrada>& entradas)
    {
        QFile arquivo(pasta + u"/Conexao.xml"_s);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ListaConexoes versao=\"1\">\n";
        for (const Entrada& e : entradas) {
            // The length passed is the password's own length; the test below shows three letters
            // giving six hexadecimal digits under this scheme.
            const QString senha
                = CifrarSenha(e.senha, ChaveSenhaConexao(e.id), static_cast<int>(e.senha.size()));
            // arg(e.id) fills %1, then the five-string arg fills the lowest remaining
            // placeholders, %2 to %6, in order.
            xml += u" <Conexao IdConexao=\"%1\" NomeServidor=\"%2\" BancoDados=\"%3\" UsuarioBD=\"%4\""
                   " SenhaBD=\"%5\" StBDLocal=\"true\" StConexaoAtiva=\"%6\"/>\n"_s.arg(e.id)
                       .arg(e.servidor, e.banco, e.usuario, senha, e.ativa ? u"true"_s : u"false"_s)
                       .toUtf8();
        }
        xml += "</ListaConexoes>\n";
        arquivo.write(xml);
    }

    // Appends and posts one entry with user "sa" and leaves IdConexao unset, so the module picks
    // the number and the tests can check it.
    static void Adicionar(TDmConfig& dm, const QString& servidor, const QString& banco, const QString& senha)
    {
        dm.dts->Append();
        dm.NomeServidor()->SetAsString(servidor);
        dm.BancoDados()->SetAsString(banco);
        dm.UsuarioBD()->SetAsString(u"sa"_s);
        dm.SenhaBD()->SetAsString(senha);
        dm.dts->Post();
    }

    // Collects every entry's number from all rows and sorts them, so the checks do not depend on
    // the dataset's display order.
    static QList<int> Numeros(TDmConfig& dm)
    {
        QList<int> numeros;
        for (int linha = 0; linha < dm.dts->RecordCount(); ++linha)
            numeros << dm.dts->ValorNaLinha(linha, dm.IdConexao()->Index()).toInt();
        std::sort(numeros.begin(), numeros.end());
        return numeros;
    }

    // Returns the message of an EKelvora thrown by the action, or an empty string when nothing is
    // thrown; any other exception passes through.
    static QString MensagemDe(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const EKelvora& erro) {
            return erro.Mensagem();
        }
        return QString();
    }

    // Creates a real database of this system by running the admin tool's init command in-process;
    // EXPECT rather than ASSERT lets the test go on, and the tool's error text is printed on
    // failure.
    QString CaminhoSqlite(const QString& nome) const
    {
        // A database of this system: the client refuses anything else.
        const QString caminho = m_pasta.filePath(nome);
        QString saida, erros;
        QTextStream s(&saida), e(&erros);
        EXPECT_EQ(AdminBanco::Executar({ u"kelvora-admin"_s, u"init"_s, u"--sqlite"_s, caminho }, s, e), 0)
            << erros.toStdString();
        return caminho;
    }

    /// "title|text" (and "|value" for input boxes) of the prompts of one kind.
    QStringList Chamadas(TDialogosRoteiro::TTipoChamada tipo) const
    {
        QStringList chamadas;
        for (const auto& c : roteiro.Chamadas()) {
            if (c.Tipo != tipo)
                continue;
            if (tipo == TDialogosRoteiro::TTipoChamada::Entrada)
                chamadas << c.Titulo + u'|' + c.Texto + u'|' + c.Valor;
            else if (tipo == TDialogosRoteiro::TTipoChamada::Mensagem
                || tipo == TDialogosRoteiro::TTipoChamada::AbrirArquivo)
                chamadas << c.Texto;
            else
                chamadas << c.Titulo + u'|' + c.Texto;
        }
        return chamadas;
    }
    // Only yes/no questions, used to count confirmations.
    QStringList Perguntas() const { return Chamadas(TDialogosRoteiro::TTipoChamada::PerguntaSimNao); }
    QStringList Mensagens() const { return Chamadas(TDialogosRoteiro::TTipoChamada::Mensagem); }

    // Removed together with the fixture, which takes the list file, databases and alias file with
    // it.
    QTemporaryDir m_pasta;
    // Queued answers and recorded calls; shared with the guard made in SetUp.
    TDialogosRoteiro roteiro;
    // Filled by the error handler; tests clear it before the step they check.
    QStringList erros;

private:
    std::unique_ptr<TGuardaDialogos> m_guarda;
    QByteArray m_homeAntigo;
    bool m_homeExistia = false;
};

// Numbering uses the highest existing number plus one, so a deleted number is not reused.
TEST_F(ConfigTest, NumeraNovasEntradasPeloMaiorNumero)
{
    TDmConfig dm;
    // On an empty list the check passes without requiring entries and fails when it does require
    // them.
    EXPECT_TRUE(dm.ConfiguracaoPronta(false));
    EXPECT_FALSE(dm.ConfiguracaoPronta(true));

    // The first entry of an empty list gets number 1.
    Adicionar(dm, u"s1"_s, u"b1"_s, u"x"_s);
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 1);
    Adicionar(dm, u"s2"_s, u"b2"_s, u"x"_s);
    Adicionar(dm, u"s3"_s, u"b3"_s, u"x"_s);
    EXPECT_TRUE(dm.ConfiguracaoPronta(true));

    // "No" keeps the entry; "Yes" removes it.
    ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 2));
    // Two answers for two deletions: the first is refused, the second accepted.
    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    // Refusing the confirmation aborts the deletion with EAbort and keeps every entry.
    EXPECT_THROW(dm.dts->Delete(), EAbort);
    EXPECT_EQ(Numeros(dm), (QList<int> { 1, 2, 3 }));
    dm.dts->Delete();
    // Both deletion attempts asked the same confirmation.
    EXPECT_EQ(Perguntas(), QStringList(2, u"Mensagem de confirmação|Confirma a exclusão?"_s));
    EXPECT_EQ(Numeros(dm), (QList<int> { 1, 3 }));

    // After removing 2 from {1, 2, 3} the highest number is still 3, so the new entry gets 4.
    Adicionar(dm, u"s4"_s, u"b4"_s, u"x"_s);
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 4);
    EXPECT_EQ(dm.ProximoIdConexao(), 4);
}

// Each password is stored scrambled with the key of its own entry number, and the length limit and
// character set are checked on Post.
TEST_F(ConfigTest, SenhaGuardadaCifradaComAChaveDaEntrada)
{
    // An existing entry 11 means the next new entry is numbered 12.
    EscreverLista(m_pasta.path(), { { 11, u"srv"_s, u"base"_s, u"sa"_s, u"antiga"_s } });
    TDmConfig dm;

    // Entry 12 with a three-letter password: six hexadecimal digits under the key of 12.
    Adicionar(dm, u"outro"_s, u"outra"_s, u"abc"_s);
    ASSERT_EQ(dm.IdConexao()->AsInteger(), 12);
    const QString senha12 = dm.SenhaBD()->AsString();
    // Two uppercase hexadecimal digits per character: "abc" becomes six digits.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{6}$"_s).match(senha12).hasMatch()) << senha12.toStdString();
    EXPECT_EQ(DecifrarSenha(senha12, ChaveSenhaConexao(12)), u"abc"_s);
    // The key of a different entry does not recover the password, so the number is part of the
    // scrambling.
    EXPECT_NE(DecifrarSenha(senha12, ChaveSenhaConexao(11)), u"abc"_s);
    // ObterSenhaBD decodes the stored form with the current entry's key.
    EXPECT_EQ(dm.ObterSenhaBD(), u"abc"_s);

    // Saving without touching the password keeps the stored form.
    ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 11));
    // Editing another field must not scramble the already scrambled value a second time.
    const QString armazenada = dm.SenhaBD()->AsString();
    dm.dts->Edit();
    dm.UsuarioBD()->SetAsString(u"novo"_s);
    dm.dts->Post();
    EXPECT_EQ(dm.SenhaBD()->AsString(), armazenada);
    EXPECT_EQ(dm.ObterSenhaBD(), u"antiga"_s);

    // A typed password is used as typed until it is saved.
    dm.dts->Edit();
    // While editing, ObterSenhaBD returns the plain text just typed rather than trying to decode
    // it.
    dm.SenhaBD()->SetAsString(u"12345678901"_s);
    EXPECT_EQ(dm.ObterSenhaBD(), u"12345678901"_s);
    // Eleven characters are refused on Post, and the record stays in edit mode so the user can
    // correct it.
    EXPECT_EQ(MensagemDe([&] { dm.dts->Post(); }), u"A senha deve conter apenas 10 caracteres."_s);
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsEdit);

    dm.SenhaBD()->SetAsString(u"1234567890"_s);
    dm.dts->Post();
    // Ten characters, the limit, give 20 hexadecimal digits.
    EXPECT_EQ(dm.SenhaBD()->AsString().size(), 20);
    EXPECT_EQ(DecifrarSenha(dm.SenhaBD()->AsString(), ChaveSenhaConexao(11)), u"1234567890"_s);
    EXPECT_EQ(dm.ObterSenhaBD(), u"1234567890"_s);

    // A character outside the scrambling's code page would be saved as another one.
    dm.dts->Edit();
    dm.SenhaBD()->SetAsString(u"se\u0151"_s);
    EXPECT_EQ(MensagemDe([&] { dm.dts->Post(); }), u"A senha contém caracteres não permitidos."_s);
    // Leaves edit mode before Append starts a new record.
    dm.dts->Cancel();

    dm.dts->Append();
    dm.NomeServidor()->SetAsString(u"s"_s);
    dm.BancoDados()->SetAsString(u"b"_s);
    dm.UsuarioBD()->SetAsString(u"u"_s);
    // The password was never set, so the check for required fields rejects the record.
    EXPECT_EQ(MensagemDe([&] { dm.dts->Post(); }), u"É necessário informar todos os campos."_s);
}

// The list written by one module instance is read back by the next, and the file is readable and
// writable by its owner only.
TEST_F(ConfigTest, ListaSobreviveAoReinicioEArquivoPrivado)
{
    {
        TDmConfig dm;
        // Added in the order gama, Beta, alfa, so they are numbered 1, 2 and 3.
        Adicionar(dm, u"srv"_s, u"gama"_s, u"g"_s);
        Adicionar(dm, u"srv"_s, u"Beta"_s, u"b"_s);
        Adicionar(dm, u"srv"_s, u"alfa"_s, u"a"_s);
    }
    const QString caminho = TDmConfig::CaminhoArquivoConexao();
    EXPECT_EQ(caminho, m_pasta.path() + u"/Conexao.xml"_s);
    // By the time the first instance is gone, the list file exists with mode 0600.
    EXPECT_TRUE(SoODono(caminho));

    {
        // Without an active entry the first one in database order (letter case ignored) is current.
        TDmConfig dm;
        EXPECT_EQ(dm.dts->RecordCount(), 3);
        // Database order ignoring case is alfa, Beta, gama, so alfa (number 3) is current.
        EXPECT_EQ(dm.BancoDados()->AsString(), u"alfa"_s);
        dm.dts->Next();
        EXPECT_EQ(dm.BancoDados()->AsString(), u"Beta"_s);
        // Activating an entry also makes it current: number 1 is gama.
        dm.AtivarConexao(1);
        EXPECT_EQ(dm.BancoDados()->AsString(), u"gama"_s);
        dm.AtivarConexao(2);
        // An unknown number throws and does not change which entry is active.
        EXPECT_THROW(dm.AtivarConexao(99), ERegistroNaoEncontrado);
    }
    TDmConfig dm;
    // On reopening, the active entry (2, Beta) is current instead of the first in order.
    EXPECT_EQ(dm.BancoDados()->AsString(), u"Beta"_s);
    const TEntradaConexao entrada = dm.EntradaAtual();
    EXPECT_EQ(entrada.IdConexao, 2);
    EXPECT_EQ(DecifrarSenha(entrada.SenhaBD, ChaveSenhaConexao(2)), u"b"_s);
    // After activating 1 and then 2, exactly one entry is marked active.
    int ativas = 0;
    for (int linha = 0; linha < dm.dts->RecordCount(); ++linha)
        ativas += dm.dts->ValorNaLinha(linha, dm.StConexaoAtiva()->Index()).toBool() ? 1 : 0;
    EXPECT_EQ(ativas, 1);
}

// A list file that cannot be read stops the module from starting and is left as it was, so its
// contents are not lost.
TEST_F(ConfigTest, ListaIlegivelNaoESobrescrita)
{
    const QByteArray danificado = "<ListaConexoes><Conexao IdConexao=\"x\"/>";
    QFile arquivo(TDmConfig::CaminhoArquivoConexao());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(danificado);
    arquivo.close();

    // The object is built inside the macro only to see that construction throws.
    EXPECT_THROW(TDmConfig dm, EKelvora);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), danificado);
}

// With no list file, the old ini keys are turned into entry 1 on the first start and are ignored
// after that.
TEST_F(ConfigTest, MigraConfiguracaoAntigaNaPrimeiraExecucao)
{
    const QString sufixo = Configuracao::ChaveConexaoSufixo();
    // The old keys carry the active server's number as a two-digit prefix, here "03".
    GravarInteiroIni(u"Config"_s, u"NumeroServidorAtivo"_s, 3);
    GravarTextoIni(u"Config"_s, u"03NomeBD"_s, u"Cantina"_s);
    GravarTextoIni(u"Config"_s, u"03NomeServidor"_s, u"servidor"_s);
    // The old user name and password are scrambled with the key from ChaveConexaoSufixo and length
    // 10, and come out plain or re-scrambled under entry 1's key.
    GravarTextoIni(u"Config"_s, u"03NomeUsuarioBD"_s, CifrarSenha(u"operador"_s, sufixo, 10));
    GravarTextoIni(u"Config"_s, u"03SenhaUsuarioBD"_s, CifrarSenha(u"segredo"_s, sufixo, 10));
    {
        TDmConfig dm;
        ASSERT_EQ(dm.dts->RecordCount(), 1);
        EXPECT_EQ(dm.IdConexao()->AsInteger(), 1);
        EXPECT_EQ(dm.BancoDados()->AsString(), u"Cantina"_s);
        EXPECT_EQ(dm.NomeServidor()->AsString(), u"servidor"_s);
        EXPECT_EQ(dm.UsuarioBD()->AsString(), u"operador"_s);
        EXPECT_EQ(DecifrarSenha(dm.SenhaBD()->AsString(), ChaveSenhaConexao(1)), u"segredo"_s);
        // The migrated entry is not marked active and is taken as local.
        EXPECT_FALSE(dm.StConexaoAtiva()->AsBoolean());
        EXPECT_TRUE(dm.StBDLocal()->AsBoolean());
    }
    // Only the first run migrates.
    GravarTextoIni(u"Config"_s, u"03NomeBD"_s, u"Outra"_s);
    TDmConfig dm;
    EXPECT_EQ(dm.dts->RecordCount(), 1);
    EXPECT_EQ(dm.BancoDados()->AsString(), u"Cantina"_s);
}

// A three-digit old number cannot be turned into the two-digit key prefix, so construction fails.
TEST_F(ConfigTest, NumeroAntigoDeTresDigitosFalhaNoInicio)
{
    GravarInteiroIni(u"Config"_s, u"NumeroServidorAtivo"_s, 100);
    EXPECT_THROW(TDmConfig dm, ENumeroMuitoGrande);
}

// Exports two entries from one home folder and imports them into another, checking numbering,
// activation, password re-scrambling and the alias store.
TEST_F(ConfigTest, ExportaEImportaEntreEstacoes)
{
    QTemporaryDir origem;
    ASSERT_TRUE(origem.isValid());
    const QString banco = CaminhoSqlite(u"cantina.db"_s);
    EscreverLista(origem.path(),
        { { 5, u"(local)"_s, banco, u"sa"_s, u"segredo"_s },
            { 7, u"meuservidor"_s, u"remota"_s, u"app"_s, u"outra"_s } });
    const QString arquivoLocal = origem.filePath(u"local.dat"_s);
    const QString arquivoRemoto = origem.filePath(u"remoto.dat"_s);
    // TDmConfig reads the list when it is built, so switching the folder first makes the next
    // instance use the origin list.
    UsarPasta(origem.path());
    {
        TDmConfig dm;
        ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 5));
        // A local entry is exported with no address and port 0.
        dm.ExportarConfiguracao(arquivoLocal, QString(), 0);
        ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 7));
        dm.ExportarConfiguracao(arquivoRemoto, u"127.0.0.1"_s, 1);
    }
    EXPECT_TRUE(SoODono(arquivoLocal));
    const TArquivoIni exportado(arquivoRemoto);
    // The exported file holds the entry number and the port as text in the ConfiguracaoAcesso
    // section.
    EXPECT_EQ(exportado.LerTexto(u"ConfiguracaoAcesso"_s, u"Numero"_s, {}), u"7"_s);
    EXPECT_EQ(exportado.LerTexto(u"ConfiguracaoAcesso"_s, u"Porta"_s, {}), u"1"_s);

    // The other workstation already has entries 1 and 2.
    UsarPasta(m_pasta.path());
    EscreverLista(m_pasta.path(),
        { { 1, u"a"_s, u"a"_s, u"a"_s, u"a"_s, true }, { 2, u"b"_s, u"b"_s, u"b"_s, u"b"_s } });
    TDmConfig dm;
    // The imported entry gets the next free number here (3), not its number at the origin (5),
    // becomes the only active entry, and is current.
    dm.ImportarConfiguracao(arquivoLocal);
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 3);
    EXPECT_EQ(dm.BancoDados()->AsString(), banco);
    // The password still decodes to the original, so it was re-scrambled with the key of entry 3.
    EXPECT_EQ(dm.ObterSenhaBD(), u"segredo"_s);
    EXPECT_TRUE(dm.StConexaoAtiva()->AsBoolean());
    ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 1));
    EXPECT_FALSE(dm.StConexaoAtiva()->AsBoolean());

    // The address goes to the alias store; the entry stays even though nothing answers there.
    const QString falha = MensagemDe([&] { dm.ImportarConfiguracao(arquivoRemoto); });
    EXPECT_TRUE(falha.startsWith(u"Conexão falhou.\r\n\r\n"_s)) << falha.toStdString();
    // The failed connection does not undo the import: entry 4 is kept.
    EXPECT_EQ(Numeros(dm), (QList<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(dm.NomeServidor()->AsString(), u"meuservidor"_s);
    EXPECT_EQ(dm.ObterSenhaBD(), u"outra"_s);
    // The alias is stored under the upper-case server name with the value DBMSSOCN,address,port.
    EXPECT_EQ(LerAlias(u"MEUSERVIDOR"_s), u"DBMSSOCN,127.0.0.1,1"_s);
    EXPECT_EQ(ResolverServidor(u"meuservidor"_s), u"127.0.0.1,1"_s);
}

// Importing a file whose database path points at something that is not a database of this system
// reports failure, says nothing was changed, and leaves that file untouched.
TEST_F(ConfigTest, ImportacaoApontandoParaArquivoQueNaoEhDoSistemaNaoOAltera)
{
    QTemporaryDir origem;
    ASSERT_TRUE(origem.isValid());
    // Zero bytes: SQLite would take it for a new database and write a header into it.
    const QString vazio = origem.filePath(u"vazio.db"_s);
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EscreverLista(origem.path(), { { 5, u"(local)"_s, vazio, u"sa"_s, u"x"_s } });
    const QString dat = origem.filePath(u"vazio.dat"_s);
    UsarPasta(origem.path());
    {
        TDmConfig dm;
        ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 5));
        dm.ExportarConfiguracao(dat, QString(), 0);
    }
    UsarPasta(m_pasta.path());
    TDmConfig dm;
    const QString falha = MensagemDe([&] { dm.ImportarConfiguracao(dat); });
    EXPECT_TRUE(falha.startsWith(u"Conexão falhou.\r\n\r\n"_s)) << falha.toStdString();
    EXPECT_TRUE(falha.contains(u"Nada foi alterado."_s)) << falha.toStdString();
    // Still zero bytes, so the connection attempt did not create a database in it.
    EXPECT_EQ(QFileInfo(vazio).size(), 0) << "the file became a database";
}

// Each case writes a complete .dat file except for one key that is changed or left out; every case
// must be refused with the same message.
TEST_F(ConfigTest, ImportacaoRecusaArquivosInvalidos)
{
    const QString banco = CaminhoSqlite(u"cantina.db"_s);
    const QString senha = CifrarSenha(u"pw"_s, ChaveSenhaConexao(9), 2);
    struct Caso
    {
        const char* nome;
        QString chave;
        QString valor; // empty: the key is left out
    };
    const Caso casos[] = {
        { "sem numero", u"Numero"_s, {} },
        { "numero zero", u"Numero"_s, u"0"_s },
        { "numero nao inteiro", u"Numero"_s, u"9a"_s },
        { "porta negativa", u"Porta"_s, u"-1"_s },
        { "porta nao inteira", u"Porta"_s, u"54x"_s },
        { "porta grande demais", u"Porta"_s, u"70000"_s },
        { "sem servidor", u"Servidor"_s, {} },
        { "sem senha", u"Senha"_s, {} },
        { "senha nao hexadecimal", u"Senha"_s, u"ZZ"_s },
        { "endereco com virgula", u"Endereco"_s, u"10.0.0.1,99"_s },
    };
    // One module is shared by all cases, so each refusal must leave the list empty.
    TDmConfig dm;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString caminho = m_pasta.filePath(u"%1.dat"_s.arg(QString::fromLatin1(caso.nome)));
        TArquivoIni arquivo(caminho);
        const QList<std::pair<QString, QString>> valores = { { u"Numero"_s, u"9"_s },
            { u"Servidor"_s, u"(local)"_s }, { u"Endereco"_s, u"10.0.0.1"_s }, { u"Porta"_s, u"5432"_s },
            { u"BancoDados"_s, banco }, { u"Usuario"_s, u"sa"_s }, { u"Senha"_s, senha } };
        for (const auto& [chave, valor] : valores) {
            // An empty value in the case leaves the key out of the file altogether.
            const QString v = chave == caso.chave ? caso.valor : valor;
            if (!v.isEmpty())
                arquivo.GravarTexto(u"ConfiguracaoAcesso"_s, chave, v);
        }
        EXPECT_EQ(MensagemDe([&] { dm.ImportarConfiguracao(caminho); }), u"Arquivo inválido."_s);
        EXPECT_TRUE(dm.dts->IsEmpty());
    }
    // Every case but one has a usable address and port, yet no alias is written, so the file is
    // checked before anything is stored.
    EXPECT_FALSE(QFile::exists(CaminhoArquivoAlias()));

    // Port 0 counts as no port: the entry is added and no alias is written.
    const QString caminho = m_pasta.filePath(u"porta0.dat"_s);
    TArquivoIni arquivo(caminho);
    for (const auto& [chave, valor] : QList<std::pair<QString, QString>> { { u"Numero"_s, u"9"_s },
             { u"Servidor"_s, u"(local)"_s }, { u"Endereco"_s, u"10.0.0.1"_s }, { u"Porta"_s, u"0"_s },
             { u"BancoDados"_s, banco }, { u"Usuario"_s, u"sa"_s }, { u"Senha"_s, senha } })
        arquivo.GravarTexto(u"ConfiguracaoAcesso"_s, chave, valor);
    // The same file with port 0 imports and decodes with the password scrambled under key 9.
    dm.ImportarConfiguracao(caminho);
    EXPECT_EQ(dm.ObterSenhaBD(), u"pw"_s);
    EXPECT_FALSE(QFile::exists(CaminhoArquivoAlias()));
}

// Writing, reading and resolving server aliases.
TEST_F(ConfigTest, AliasDoServidor)
{
    struct Caso
    {
        QString servidor;
        QString endereco;
        int porta;
    };
    // Any missing part aborts silently and writes nothing.
    const Caso incompletos[]
        = { { {}, u"10.0.0.1"_s, 1433 }, { u"srv"_s, {}, 1433 }, { u"srv"_s, u"h"_s, 0 } };
    for (const Caso& caso : incompletos)
        EXPECT_THROW(RegistrarEnderecoServidor(caso.servidor, caso.endereco, caso.porta), EAbort);
    EXPECT_FALSE(QFile::exists(CaminhoArquivoAlias()));
    // A comma in the address is a reported error rather than a silent abort, since the alias value
    // uses commas as separators.
    EXPECT_THROW(RegistrarEnderecoServidor(u"srv"_s, u"a,b"_s, 1), EKelvora);

    RegistrarEnderecoServidor(u"srv"_s, u"db.escola.local"_s, 1433);
    EXPECT_EQ(LerAlias(u"SRV"_s), u"DBMSSOCN,db.escola.local,1433"_s);
    const TEnderecoServidor lido = LerEnderecoServidor(u"srv"_s);
    EXPECT_EQ(lido.Endereco, u"db.escola.local"_s);
    EXPECT_EQ(lido.Porta, 1433);

    // An alias written by hand with a port that is not a number reads as no address.
    TArquivoIni(CaminhoArquivoAlias()).GravarTexto(u"ConnectTo"_s, u"manual"_s, u"DBMSSOCN,host,porta"_s);
    EXPECT_EQ(LerEnderecoServidor(u"manual"_s).Endereco, QString());
    EXPECT_EQ(LerEnderecoServidor(u"manual"_s).Porta, 0);
    EXPECT_EQ(ResolverServidor(u"manual"_s), QString());
    // A name with no alias also resolves to an empty string.
    EXPECT_EQ(ResolverServidor(u"semalias"_s), QString());
}

// Search matches server or database name ignoring case, starts after the current entry and wraps
// around; a failed search leaves the cursor past the end.
TEST_F(ConfigTest, ProcurarIgnoraCaixaEDaAVolta)
{
    EscreverLista(m_pasta.path(),
        { { 1, u"meuservidor"_s, u"a_base"_s, u"u"_s, u"p"_s },
            { 2, u"outro"_s, u"b_base"_s, u"u"_s, u"p"_s },
            { 3, u"x"_s, u"c_serventia"_s, u"u"_s, u"p"_s } });
    TDmConfig dm;
    TFrmConfig janela(nullptr, &dm);

    // Five answers for the five searches below, used in order.
    for (const QString& texto : { u"SERV"_s, u"SERV"_s, u"SERV"_s, u""_s, u"nada"_s })
        roteiro.ResponderEntrada(texto);
    // "SERV" matches entry 1 (meuservidor) and entry 3 (c_serventia): from entry 1 the search
    // finds 3, wraps to 1, then finds 3 again.
    const int esperados[] = { 3, 1, 3 };
    janela.actProcurar->trigger(); // starts after the current (first) entry
    EXPECT_EQ(dm.IdConexao()->AsInteger(), esperados[0]);
    janela.actProcurar->trigger(); // wraps around to the first
    EXPECT_EQ(dm.IdConexao()->AsInteger(), esperados[1]);
    janela.actProcurar->trigger();
    EXPECT_EQ(dm.IdConexao()->AsInteger(), esperados[2]);
    janela.actProcurar->trigger(); // an empty answer does nothing
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 3);
    // The empty answer did not overwrite the remembered text.
    EXPECT_EQ(janela.TextoProcurado, u"SERV"_s);
    const QStringList pedidos = Chamadas(TDialogosRoteiro::TTipoChamada::Entrada);
    // The first prompt is empty; later prompts are prefilled with the last text searched.
    EXPECT_EQ(pedidos.first(), u"Procurar|Informe texto|"_s);
    EXPECT_EQ(pedidos.at(1), u"Procurar|Informe texto|SERV"_s);

    janela.actProcurar->trigger(); // nothing found: the last entry stays current
    EXPECT_TRUE(dm.dts->Eof());
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 3);
    // After a search that found nothing, the next one starts from the first entry.
    EXPECT_TRUE(dm.ProcurarConexao(u"meu"_s)); // the next search starts at the first entry
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Save refuses a bad address or port with a reported error, saves an empty address without writing
// an alias, and writes the alias once the entry is complete.
TEST_F(ConfigTest, GravarValidaEnderecoEPorta)
{
    EscreverLista(m_pasta.path(), { { 1, u"srv"_s, u"base"_s, u"sa"_s, u"p"_s } });
    TDmConfig dm;
    TFrmConfig janela(nullptr, &dm);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), u"Configuração de acesso ao sistema"_s);

    struct Caso
    {
        const char* nome;
        QString endereco;
        int porta;
        QString erro;
    };
    const Caso recusados[] = {
        { "virgula", u"10.0.0.1,1433"_s, 1433, u"Endereço do servidor inválido."_s },
        { "porta zero", u"10.0.0.1"_s, 0, u"Porta do servidor inválida."_s },
    };
    for (const Caso& caso : recusados) {
        SCOPED_TRACE(caso.nome);
        erros.clear();
        janela.edtEndereco->clear();
        // Typing into the address box puts the entry in edit mode.
        QTest::keyClicks(janela.edtEndereco, caso.endereco);
        janela.edtPorta->setValue(caso.porta);
        EXPECT_EQ(dm.dts->State(), TDataSetState::dsEdit); // typing in the address edits the entry
        janela.actGravar->trigger();
        // Exactly one error per attempt, and the entry stays in edit mode.
        EXPECT_EQ(erros, QStringList { caso.erro });
        EXPECT_EQ(dm.dts->State(), TDataSetState::dsEdit);
    }
    EXPECT_FALSE(QFile::exists(CaminhoArquivoAlias()));

    // An empty address saves without touching the alias store.
    erros.clear();
    janela.edtEndereco->clear();
    janela.edtPorta->setValue(5000);
    // keyClicks appends to the current text, so "sa" becomes "sax".
    QTest::keyClicks(janela.edtUsuario, u"x"_s);
    janela.actGravar->trigger();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm.UsuarioBD()->AsString(), u"sax"_s);
    EXPECT_FALSE(QFile::exists(CaminhoArquivoAlias()));
    // After saving, the boxes are reloaded from the alias store, which has nothing for this
    // server.
    EXPECT_EQ(janela.edtPorta->value(), 0); // reloaded from the (missing) alias

    // A new entry with an address but no server name saves nothing, silently.
    janela.actInserir->trigger();
    // Selecting is not available while a new entry is being inserted.
    EXPECT_FALSE(janela.actSelecionar->isEnabled());
    QTest::keyClicks(janela.edtEndereco, u"10.0.0.9"_s);
    janela.edtPorta->setValue(5432);
    janela.actGravar->trigger();
    EXPECT_TRUE(erros.isEmpty());
    // No error and no save: the entry is still being inserted.
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsInsert);

    // With everything filled in, the alias is written and the boxes show it from then on.
    QTest::keyClicks(janela.edtNomeServidor, u"novo"_s);
    QTest::keyClicks(janela.edtBancoDados, u"outra"_s);
    QTest::keyClicks(janela.edtUsuario, u"app"_s);
    QTest::keyClicks(janela.edtSenha, u"segredo"_s);
    janela.cbxLocal->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is sent by hand to reach the form's handler.
    Q_EMIT janela.cbxLocal->activated(1);
    janela.actGravar->trigger();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(dm.IdConexao()->AsInteger(), 2);
    EXPECT_FALSE(dm.StBDLocal()->AsBoolean());
    EXPECT_EQ(dm.ObterSenhaBD(), u"segredo"_s);
    EXPECT_EQ(LerAlias(u"novo"_s), u"DBMSSOCN,10.0.0.9,5432"_s);
    ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 1));
    // Moving between entries reloads the address boxes from the alias store.
    EXPECT_EQ(janela.edtEndereco->text(), QString());
    ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 2));
    EXPECT_EQ(janela.edtEndereco->text(), u"10.0.0.9"_s);
    EXPECT_EQ(janela.edtPorta->value(), 5432);
    EXPECT_EQ(janela.edtNomeServidor->text(), u"novo"_s);
}

// ExecutarConfiguracao offers import when the list is empty or when called with "CONFIG", shows
// the dialog, and returns 1 when F9 selects an entry and 2 when Esc leaves.
TEST_F(ConfigTest, ExecutarConfiguracaoPerguntaPelaImportacao)
{
    {
        // No list yet: the import is offered whatever the parameter; a cancelled file
        // chooser goes back to the dialog, where the user can still choose.
        TDmConfig dm;
        TFrmConfig janela(nullptr, &dm);
        // Yes to importing, then an empty file name, which is how the script answers a cancelled
        // file chooser.
        roteiro.ResponderPergunta(true).ResponderArquivo(QString());
        bool dialogoMostrado = false;
        // Replaces the modal run: shows the dialog, presses Esc, and returns its result code.
        DefinirExecutorModal([&dialogoMostrado](QDialog& d) {
            dialogoMostrado = true;
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        EXPECT_EQ(janela.ExecutarConfiguracao(QString()), 2);
        EXPECT_TRUE(dialogoMostrado) << "the cancelled file chooser ended the configuration";
        EXPECT_EQ(Perguntas(), QStringList { u"Configuração|Deseja importar um arquivo de configuração?"_s });
        EXPECT_TRUE(Mensagens().isEmpty());
        EXPECT_EQ(Chamadas(TDialogosRoteiro::TTipoChamada::AbrirArquivo),
            QStringList { u"Arquivo de configuração (*.dat)|*.dat"_s });
    }
    EscreverLista(m_pasta.path(),
        { { 1, u"(local)"_s, u"a.db"_s, u"u"_s, u"p"_s },
            { 2, u"(local)"_s, u"b.db"_s, u"u"_s, u"p"_s, true } });
    TDmConfig dm;
    // The active entry is current on load; each case below moves to entry 1 before running.
    ASSERT_EQ(dm.IdConexao()->AsInteger(), 2); // the active entry is current

    struct Caso
    {
        QString parametro;
        bool pergunta;
        bool selecionar;
        int resultado;
    };
    // "CONFIG" asks about importing even with a list; "CONFIG2" and no parameter do not, since the
    // list exists.
    const Caso casos[] = {
        { u"CONFIG"_s, true, true, 1 },
        { u"CONFIG2"_s, false, false, 2 },
        { QString(), false, true, 1 },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.parametro.toStdString());
        // Counts earlier questions so each case checks only its own.
        const qsizetype perguntasAntes = Perguntas().size();
        // A No answer to the import question lets the dialog open.
        if (caso.pergunta)
            roteiro.ResponderPergunta(false);
        ASSERT_TRUE(dm.dts->Locate(u"IdConexao"_s, 1));
        TFrmConfig janela(nullptr, &dm);
        // Captures caso by reference; the lambda is used only during this iteration's run.
        DefinirExecutorModal([&caso](QDialog& d) {
            // The keys, as the user presses them: F9 selects, Esc leaves.
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, caso.selecionar ? Qt::Key_F9 : Qt::Key_Escape);
            return d.result();
        });
        EXPECT_EQ(janela.ExecutarConfiguracao(caso.parametro), caso.resultado);
        EXPECT_EQ(Perguntas().size() - perguntasAntes, caso.pergunta ? 1 : 0);
    }
    // F9 made entry 1 the only active one, and that survives a restart.
    TDmConfig reaberto;
    EXPECT_EQ(reaberto.IdConexao()->AsInteger(), 1);
    EXPECT_TRUE(reaberto.StConexaoAtiva()->AsBoolean());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Testing the connection uses the values on screen, including unsaved edits, and does not save
// them.
TEST_F(ConfigTest, TestarConectaSemGravar)
{
    const QString banco = CaminhoSqlite(u"cantina.db"_s);
    EscreverLista(m_pasta.path(), { { 1, u"(local)"_s, banco, u"u"_s, u"p"_s } });
    TDmConfig dm;
    TFrmConfig janela(nullptr, &dm);
    // A local database entry opens with the local option chosen and the address box disabled.
    EXPECT_TRUE(janela.rbBancoLocal->isChecked());
    EXPECT_FALSE(janela.edtEndereco->isEnabled());

    // Queues an acknowledgement for the success message box.
    roteiro.EsperarMensagem();
    janela.btnTestar->click();
    EXPECT_EQ(Mensagens(), QStringList { u"Conexão realizada com sucesso."_s });

    // An unsaved change is what gets tested.
    janela.edtBancoDados->clear();
    QTest::keyClicks(janela.edtBancoDados, m_pasta.filePath(u"naoexiste.db"_s));
    janela.btnTestar->click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().startsWith(u"Conexão falhou.\r\n\r\n"_s)) << erros.first().toStdString();
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsEdit);
    // The failed test did not create the missing database file.
    EXPECT_FALSE(QFile::exists(m_pasta.filePath(u"naoexiste.db"_s)));
}

// The grid marks only the active entry, with a bold font and an icon; the local flag follows the
// database type chosen.
TEST_F(ConfigTest, ListaMarcaAEntradaAtivaELocalSegueOTipoDeBanco)
{
    EscreverLista(m_pasta.path(),
        { { 1, u"(local)"_s, u"a.db"_s, u"u"_s, u"p"_s },
            { 2, u"(local)"_s, u"b.db"_s, u"u"_s, u"p"_s, true } });
    TDmConfig dm;
    TFrmConfig janela(nullptr, &dm);
    const QAbstractItemModel* modelo = janela.grdServidores->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    for (int linha = 0; linha < 2; ++linha) {
        const bool ativa = dm.dts->ValorNaLinha(linha, dm.IdConexao()->Index()).toInt() == 2;
        SCOPED_TRACE(linha);
        // Bold only in the active entry's row.
        EXPECT_EQ(modelo->index(linha, 0).data(Qt::FontRole).value<QFont>().bold(), ativa);
        EXPECT_EQ(!modelo->index(linha, 0).data(Qt::DecorationRole).isNull(), ativa);
    }

    // A server entry is not taken as local; a database file always is, and cannot say otherwise.
    janela.rbServidor->click();
    // Clicking the type option edits the entry.
    EXPECT_EQ(dm.dts->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(dm.StBDLocal()->AsBoolean());
    EXPECT_EQ(janela.cbxLocal->currentText(), u"Não"_s);
    EXPECT_TRUE(janela.cbxLocal->isEnabled());
    janela.rbBancoLocal->click();
    EXPECT_TRUE(dm.StBDLocal()->AsBoolean());
    EXPECT_EQ(janela.cbxLocal->currentText(), u"Sim"_s);
    // A database file is always local, so the box is locked at "Sim".
    EXPECT_FALSE(janela.cbxLocal->isEnabled());
    janela.actCancelar->trigger();

    janela.actInserir->trigger();
    // A new entry starts as a server, not local.
    EXPECT_TRUE(janela.rbServidor->isChecked());
    EXPECT_EQ(janela.cbxLocal->currentText(), u"Não"_s);
    janela.actCancelar->trigger();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
