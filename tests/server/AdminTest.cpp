/*
 * Tests the schema administration tool against SQLite and PostgreSQL: creating or upgrading a
 * schema, seeding the demo school, and refusing databases it must not touch. The parametrized
 * tests connect to a test database, call AdminBanco::PrepararEsquema and DadosDemo directly, then
 * check row counts through the helpers below. Running init and seeding again must leave the
 * ContarTabelas snapshot and the stored password hashes unchanged. The AdminExecutavel tests drive
 * AdminBanco::Executar as a command line with captured output and error streams, checking exit
 * codes, messages, and that refused files keep their exact bytes. The last test checks argument
 * parsing alone through InterpretarArgumentos.
 */
#include "admin/AdminBanco.h"
#include "data/CatalogoFuncionalidades.h"
#include "data/T_DmModeloConexao.h"
#include "data/sql/DicionarioEsquema.h"
#include "data/sql/EErroBancoDados.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "util/Excecoes.h"
#include "util/HashSenha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using Comando = TPedidoAdmin::TComando;

// Takes the first column of the first row as an int, so it fits single-value queries such as
// COUNT(*) or MAX.
int Contar(T_DmModeloConexao& conexao, const QString& sql)
{
    return conexao.ObterValor(sql).toInt();
}

// Row count of every table of the schema: "nothing changed" at the level a re-run could break.
QMap<QString, int> ContarTabelas(T_DmModeloConexao& conexao)
{
    QMap<QString, int> contagens;
    for (const QString& tabela : AtualizadorEsquema::Tabelas())
        contagens.insert(tabela, Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM ") + tabela));
    return contagens;
}

// Maps each login to its stored password hash. Executar returns a reference to a query held by the
// connection, so finish() closes it before the next statement runs.
QMap<QString, QString> SenhasArmazenadas(T_DmModeloConexao& conexao)
{
    QMap<QString, QString> senhas;
    QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT Login, Senha FROM TbUsuario"), nullptr);
    while (q.next())
        senhas.insert(q.value(0).toString(), q.value(1).toString());
    q.finish();
    return senhas;
}

// Instantiated below for both engines, so each TEST_P runs once on SQLite and once on PostgreSQL.
class AdminTest : public ::testing::TestWithParam<Motor>
{
};

TEST_P(AdminTest, InitComDemoSemeiaAEscolaUmaVezSo)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    T_DmModeloConexao conexao;
    ConectarNoBancoTeste(conexao, banco);

    // On an empty database init reports creation; the message is checked only by its prefix.
    EXPECT_TRUE(AdminBanco::PrepararEsquema(conexao, Comando::Init)
                    .startsWith(QStringLiteral("Banco de dados criado")));
    // The first seeding inserts rows and returns a positive count; the second run at the end of
    // this test must return 0.
    EXPECT_GT(DadosDemo::Semear(conexao), 0);

    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbCantina")), 2);
    // admin, operador, supervisor and zelador (the support login, also the report administrator).
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbUsuario WHERE StAtivo = 1")), 4);
    // Two registers per canteen, each with users; cash, cheques and two cards.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM TbCaixa c WHERE EXISTS (SELECT * FROM "
                                 "TbCaixaUsuario cu WHERE cu.IdCaixa = c.IdCaixa)")),
        4);
    EXPECT_EQ(
        Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbCaixaTipoRecebimento WHERE StAtivo = 1")), 5);
    // Every user can log in: active, in a group and linked to a canteen.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM TbUsuario u "
                                 "WHERE EXISTS (SELECT * FROM TbUsuarioGrupo ug "
                                 "WHERE ug.IdUsuario = u.IdUsuario) "
                                 "AND EXISTS (SELECT * FROM TbUsuarioCantina uc "
                                 "WHERE uc.IdUsuario = u.IdUsuario)")),
        4);

    // Rights per group: rows and the sum of the access types.
    struct TDireitosEsperados
    {
        const char* Grupo;
        int Linhas;
        int Soma;
    };
    // The catalogue size is pinned at 36 so the expected rows below are concrete. Administrators:
    // 36 rows summing 72, access 2 on every right. Operators: 20 rows, ten at 2 and ten at 1,
    // summing 30. Supervisors: 36 rows summing 66, six units short of full access.
    const int catalogo = static_cast<int>(CatalogoFuncionalidades().size());
    ASSERT_EQ(catalogo, 36);
    for (const TDireitosEsperados& g : { TDireitosEsperados { "Administradores", catalogo, 2 * catalogo },
             TDireitosEsperados { "Operadores de caixa", 20, 10 * 2 + 10 * 1 },
             TDireitosEsperados { "Supervisores", catalogo, 2 * catalogo - 6 } }) {
        // Executar binds the :NomeGrupo parameter through the callback, which returns the current
        // group's name for it.
        QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT COUNT(*), SUM(fg.TipoAcesso) "
                                                       "FROM TbFuncionalidadeGrupo fg "
                                                       "INNER JOIN TbGrupo g ON g.IdGrupo = fg.IdGrupo "
                                                       "WHERE g.NomeGrupo = :NomeGrupo"),
            [&g](const QString&) { return QString::fromUtf8(g.Grupo); });
        ASSERT_TRUE(q.next()) << g.Grupo;
        EXPECT_EQ(q.value(0).toInt(), g.Linhas) << g.Grupo;
        EXPECT_EQ(q.value(1).toInt(), g.Soma) << g.Grupo;
        q.finish();
    }
    // Administrators hold exactly the catalogue's numbers.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(DISTINCT fg.IdFuncionalidade) "
                                 "FROM TbFuncionalidadeGrupo fg")),
        catalogo);

    // Clients: each with an account, personal data under the key "R" + its key, a card.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM TbCliente c "
                                 "INNER JOIN TbConta ct ON ct.IdCliente = c.IdCliente "
                                 "INNER JOIN TbClienteNaoIntegrado n ON n.IdCliente = c.IdCliente "
                                 "WHERE c.ChaveCliente = 'R' + CAST( n.ChaveCliente AS VARCHAR ) "
                                 "AND c.NumeroCartaoPermanente BETWEEN 1001 AND 1020")),
        20);
    // 300 clients and a visitor's card holding money on its own account.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM vwConta "
                                 "WHERE ContaDescricao IS NOT NULL")),
        301);
    EXPECT_EQ(
        Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM vwCartaoRotativo WHERE StClienteVisitante = 1")),
        1);
    // Rotating cards with no client attached to them.
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo "
                                 "WHERE IdClienteVinculado IS NULL")),
        15);
    // Enough variety for every window: types (staff may go negative), grouping fields,
    // enrolment numbers with "/", accented names, photos small enough for the photo frame.
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbClienteTipo")), 4);
    // Staff types may go negative and some account really does, while no account of a type without
    // that permission is below zero.
    EXPECT_GT(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM vwConta WHERE SaldoAtual < 0 "
                                 "AND ClienteTipo_StPermiteSaldoNegativo = 1")),
        0);
    EXPECT_EQ(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM vwConta WHERE SaldoAtual < 0 "
                                 "AND ClienteTipo_StPermiteSaldoNegativo = 0")),
        0);
    EXPECT_EQ(
        Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE CampoAgrupamento1 IS NULL")), 0);
    EXPECT_GE(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE Login LIKE '%/%'")), 20);
    EXPECT_GE(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE NomeCliente LIKE '%conceicao%'")),
        1);
    EXPECT_GE(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM vwCliente WHERE Foto IS NOT NULL")), 50);
    {
        QSqlQuery& fotos
            = conexao.Executar(QStringLiteral("SELECT Foto FROM vwCliente WHERE Foto IS NOT NULL"), nullptr);
        while (fotos.next()) {
            const QByteArray foto = fotos.value(0).toByteArray();
            EXPECT_TRUE(foto.startsWith("\xFF\xD8\xFF"));
            // Each photo stays under 64 KiB.
            EXPECT_LT(foto.size(), 65536);
        }
        fotos.finish();
    }
    // A prepared product with its recipe, and stock for every product in both canteens.
    EXPECT_GE(Contar(conexao,
                  QStringLiteral("SELECT COUNT(*) FROM TbProduto p WHERE p.TipoProduto = 'PRE' "
                                 "AND EXISTS (SELECT * FROM TbProdutoReceita r "
                                 "WHERE r.IdProdutoPreparado = p.IdProduto)")),
        1);
    // One stock row per product per canteen, hence twice the product count.
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbProdutoEstoque")),
        2 * Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbProduto")));

    // Passwords are stored as hashes of the demo password, never as the text itself.
    const QMap<QString, QString> senhas = SenhasArmazenadas(conexao);
    ASSERT_EQ(senhas.size(), DadosDemo::Credenciais().size());
    for (const TCredencialDemo& c : DadosDemo::Credenciais()) {
        const QString armazenada = senhas.value(c.Login);
        EXPECT_TRUE(HashSenha::Verificar(c.Senha, armazenada)) << c.Login.toStdString();
        EXPECT_FALSE(armazenada.contains(c.Senha)) << c.Login.toStdString();
    }

    // The explicit keys left the generated keys usable: a new account gets a free number.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbConta (NumeroCartaoRotativo) VALUES (1)"));
    // 301 seeded accounts plus the one just inserted with a generated key.
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbConta")), 302);

    // A second init with the demo changes nothing, passwords included.
    const QMap<QString, int> antes = ContarTabelas(conexao);
    AdminBanco::PrepararEsquema(conexao, Comando::Init);
    EXPECT_EQ(DadosDemo::Semear(conexao), 0);
    EXPECT_EQ(ContarTabelas(conexao), antes);
    EXPECT_EQ(SenhasArmazenadas(conexao), senhas);
}

// Generated clients add to the 300 seeded ones: 300 + 1200 + 300 = 1800. Each batch returns the
// number it created.
TEST_P(AdminTest, EscolaGrandeGeraClientesComContasEChavesUsaveis)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    T_DmModeloConexao conexao;
    ConectarNoBancoTeste(conexao, banco);
    AdminBanco::PrepararEsquema(conexao, Comando::Init);
    DadosDemo::Semear(conexao);

    EXPECT_EQ(DadosDemo::GerarClientes(conexao, 1200), 1200);
    EXPECT_EQ(DadosDemo::GerarClientes(conexao, 300), 300);
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM vwCliente")), 1800);
    // Every client with its account, its key "R" + its own key, a card of its own.
    EXPECT_EQ(
        Contar(conexao,
            QStringLiteral(
                "SELECT COUNT(*) FROM vwCliente vc INNER JOIN TbConta ct ON ct.IdCliente = vc.IdCliente "
                "INNER JOIN TbClienteNaoIntegrado n ON n.IdCliente = vc.IdCliente "
                "WHERE vc.ChaveCliente = 'R' + CAST( n.ChaveCliente AS VARCHAR )")),
        1800);
    // Distinct permanent cards and distinct logins both equal the client count, so no two
    // generated clients share either.
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(DISTINCT NumeroCartaoPermanente) FROM TbCliente")),
        1800);
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(DISTINCT Login) FROM vwCliente")), 1800);
    // Keys generated afterwards do not collide with the explicit ones.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbConta (NumeroCartaoRotativo) VALUES (1)"));
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbClienteNaoIntegrado (NomeCliente) VALUES ('Avulso')"));
    // The new client's generated key must exceed every explicit one written by the seeding and the
    // generator.
    EXPECT_GT(Contar(conexao, QStringLiteral("SELECT MAX(ChaveCliente) FROM TbClienteNaoIntegrado")), 1800);
}

// Upgrade must refuse a database with no schema, with this exact message, and leave it empty.
TEST_P(AdminTest, UpgradeRecusaBancoVazio)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    T_DmModeloConexao conexao;
    ConectarNoBancoTeste(conexao, banco);

    try {
        AdminBanco::PrepararEsquema(conexao, Comando::Upgrade);
        FAIL() << "upgrade aceitou um banco vazio";
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O banco de dados está vazio: use init."));
    }
    EXPECT_EQ(AtualizadorEsquema::VersaoInstalada(conexao.Database(), conexao.Motor()), 0);
    // The dictionary is reloaded so the lookup reflects what is really in the database now.
    conexao.RecarregarEsquema();
    EXPECT_EQ(conexao.Dicionario().Objeto(QStringLiteral("TbParametroGlobal")), nullptr);
}

TEST_P(AdminTest, BancoDeOutraGeracaoEhRecusadoSemAlteracao)
{
    BancoTeste banco(GetParam());
    KELVORA_EXIGIR_BANCO(banco);
    T_DmModeloConexao conexao;
    ConectarNoBancoTeste(conexao, banco);
    AdminBanco::PrepararEsquema(conexao, Comando::Init);
    // Writes a version value that belongs to no known schema; both commands must refuse, leave
    // every table count unchanged and keep the value as written.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbParametroGlobal SET AtualizadorVersaoBD = 1002003"));
    const QMap<QString, int> antes = ContarTabelas(conexao);

    for (Comando comando : { Comando::Init, Comando::Upgrade }) {
        try {
            AdminBanco::PrepararEsquema(conexao, comando);
            FAIL() << "um banco de outra geração foi aceito";
        } catch (const EKelvora& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("outra geração"))) << e.what();
        }
    }
    EXPECT_EQ(ContarTabelas(conexao), antes);
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT AtualizadorVersaoBD FROM TbParametroGlobal")), 1002003);
}

// Test names take the engine's name from NomeMotor, so results show which engine failed.
INSTANTIATE_TEST_SUITE_P(Admin, AdminTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

// The tool end to end on a SQLite file: exit codes, messages and what reaches the file.
TEST(AdminExecutavel, CriaSemeiaERecusaComCodigosDeSaida)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("escola.db"));
    // Clears both outputs before each run and puts the program name first, where Executar reads
    // the arguments after it.
    auto executar = [](const QStringList& argumentos, QString& saida, QString& erros) {
        saida.clear();
        erros.clear();
        QTextStream s(&saida);
        QTextStream e(&erros);
        return AdminBanco::Executar(QStringList { QStringLiteral("kelvora-admin") } + argumentos, s, e);
    };
    QString saida;
    QString erros;

    // Upgrade on a missing file fails and must not create the file.
    EXPECT_EQ(executar({ QStringLiteral("upgrade"), QStringLiteral("--sqlite"), arquivo }, saida, erros),
        AdminBanco::Falha);
    EXPECT_FALSE(erros.isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo)) << "upgrade não cria o arquivo";

    const QStringList init
        = { QStringLiteral("init"), QStringLiteral("--sqlite"), arquivo, QStringLiteral("--demo") };
    ASSERT_EQ(executar(init, saida, erros), AdminBanco::Sucesso) << erros.toStdString();
    EXPECT_TRUE(erros.isEmpty());
    // With --demo, the output lists each demo login and password as "login / senha".
    for (const TCredencialDemo& c : DadosDemo::Credenciais())
        EXPECT_TRUE(saida.contains(c.Login + QStringLiteral(" / ") + c.Senha)) << saida.toStdString();

    {
        // The connection lives only in this block and is destroyed before the tool opens the file
        // again.
        T_DmModeloConexao conexao;
        conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), arquivo, QStringLiteral("Testes"));
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbParametroGlobal SET AtualizadorVersaoBD = 1000900"));
        // Deleting one card makes any re-seeding by the refused init visible in the count checked
        // below.
        conexao.ExecutarSQL(QStringLiteral("DELETE FROM TbCartaoRotativo WHERE NumeroCartaoRotativo = 5"));
    }
    EXPECT_EQ(executar(init, saida, erros), AdminBanco::Falha);
    EXPECT_TRUE(erros.contains(QStringLiteral("outra geração"))) << erros.toStdString();
    T_DmModeloConexao conexao;
    conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), arquivo, QStringLiteral("Testes"));
    EXPECT_EQ(Contar(conexao, QStringLiteral("SELECT COUNT(*) FROM TbCartaoRotativo")), 29)
        << "a escola de demonstração não pode ser semeada num banco recusado";
}

namespace {

// Whole file contents, for comparing bytes before and after. A file that cannot be read yields a
// fixed marker, so the comparison still runs.
QByteArray Bytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
}

/// Runs statements on a SQLite file through a connection of Qt's own, closed at the end.
void ExecutarSQLite(const QString& arquivo, const QStringList& instrucoes)
{
    // The connection name is derived from the file name. The inner block destroys every
    // QSqlDatabase and QSqlQuery using it before removeDatabase, which needs no handle to the
    // connection still alive. An ASSERT failure returns from this function early.
    const QString nome = QStringLiteral("preparo_") + QFileInfo(arquivo).fileName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : instrucoes)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// Like the lambda in the previous test, but the standard output is discarded and only the error
// stream is kept.
int ExecutarAdmin(const QStringList& argumentos, QString& erros)
{
    QString saida;
    erros.clear();
    QTextStream s(&saida);
    QTextStream e(&erros);
    return AdminBanco::Executar(QStringList { QStringLiteral("kelvora-admin") } + argumentos, s, e);
}

} // namespace

TEST(AdminExecutavel, ArquivoAlheioVazioOuDeEsquemaMaisNovoFicaIntactoERecusado)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alheio = pasta.filePath(QStringLiteral("outro-programa.db"));
    // A valid SQLite file holding another program's table, which the tool must not claim.
    ExecutarSQLite(alheio,
        { QStringLiteral("CREATE TABLE Agenda (Nome TEXT)"),
            QStringLiteral("INSERT INTO Agenda VALUES ('Ana')") });
    // A zero-byte file.
    const QString vazio = pasta.filePath(QStringLiteral("vazio.db"));
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString texto = pasta.filePath(QStringLiteral("notas.db"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados\n");
    }
    const QString sqliteVazio = pasta.filePath(QStringLiteral("sqlite-vazio.db"));
    // A SQLite database that holds no tables, only a user_version.
    ExecutarSQLite(sqliteVazio, { QStringLiteral("PRAGMA user_version = 7") });
    const QString maisNovo = pasta.filePath(QStringLiteral("mais-novo.db"));
    QString erros;
    ASSERT_EQ(ExecutarAdmin({ QStringLiteral("init"), QStringLiteral("--sqlite"), maisNovo }, erros),
        AdminBanco::Sucesso)
        << erros.toStdString();
    // A schema step numbered past UltimoPasso makes this database look upgraded by a newer tool.
    ExecutarSQLite(maisNovo,
        { QStringLiteral("INSERT INTO TbVersaoEsquema (Passo, Descricao, DataHora) "
                         "VALUES (%1, 'Passo de uma versão mais nova', '2030-01-01')")
                .arg(AtualizadorEsquema::UltimoPasso() + 1) });

    const struct
    {
        const char* Nome;
        QString Arquivo;
        QStringList Comandos;
        const char* Mensagem;
    } casos[] = {
        { "banco de outro programa", alheio, { "init", "upgrade" }, "não foi criado por este sistema" },
        { "arquivo vazio", vazio, { "init", "upgrade" }, "está vazio: não é um banco de dados" },
        { "arquivo de texto", texto, { "init", "upgrade" }, "não é um banco de dados do Kelvora Cantina" },
        { "banco SQLite sem tabelas", sqliteVazio, { "upgrade" },
            "está vazio. Nada foi alterado. Crie o esquema" },
        { "esquema mais novo", maisNovo, { "init", "upgrade" }, "atualizado por uma versão mais nova" },
    };
    // Every case is refused by each listed command with --demo: the specific message plus "Nada
    // foi alterado.", and the file's bytes unchanged.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        const QByteArray antes = Bytes(c.Arquivo);
        for (const QString& comando : c.Comandos) {
            SCOPED_TRACE(comando.toStdString());
            EXPECT_EQ(
                ExecutarAdmin(
                    { comando, QStringLiteral("--sqlite"), c.Arquivo, QStringLiteral("--demo") }, erros),
                AdminBanco::Falha);
            EXPECT_TRUE(erros.contains(QString::fromUtf8(c.Mensagem))) << erros.toStdString();
            EXPECT_TRUE(erros.contains(QStringLiteral("Nada foi alterado."))) << erros.toStdString();
            EXPECT_EQ(Bytes(c.Arquivo), antes) << "the file's bytes changed";
        }
        // The client's connection, as a .dat import or the start-up would open it.
        T_DmModeloConexao conexao;
        // The client's own connection must also throw for each case without writing to the file.
        try {
            conexao.Conectar(QStringLiteral("(local)"), {}, {}, c.Arquivo, QStringLiteral("Testes"));
            ADD_FAILURE() << "o cliente abriu o banco";
        } catch (const EErroBancoDados& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Nada foi alterado.")))
                << e.Mensagem().toStdString();
        }
        EXPECT_EQ(Bytes(c.Arquivo), antes) << "the client changed the file";
    }
    // init does take an empty SQLite database.
    EXPECT_EQ(ExecutarAdmin({ QStringLiteral("init"), QStringLiteral("--sqlite"), sqliteVazio }, erros),
        AdminBanco::Sucesso)
        << erros.toStdString();
}

TEST(AdminExecutavel, PostgresInitCriaNumBancoVazioEUpgradeRecusaBancoVazio)
{
    BancoPostgresProprio vazio;
    KELVORA_EXIGIR_BANCO_PROPRIO(vazio);
    BancoPostgresProprio outro;
    KELVORA_EXIGIR_BANCO_PROPRIO(outro);
    // Builds a connection string from environment variables, with the password in single quotes so
    // spaces in it survive.
    const auto conexao = [](const BancoPostgresProprio& banco) {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password='%5'")
            .arg(qEnvironmentVariable("KELVORA_TEST_PGHOST"), qEnvironmentVariable("KELVORA_TEST_PGPORT"),
                banco.Nome(), qEnvironmentVariable("KELVORA_TEST_PGUSER"),
                qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"));
    };
    QString erros;
    // Upgrade refuses the database that has no schema. Init then succeeds on the other database,
    // and an upgrade right after it succeeds as well.
    EXPECT_EQ(
        ExecutarAdmin({ QStringLiteral("upgrade"), QStringLiteral("--postgres"), conexao(outro) }, erros),
        AdminBanco::Falha);
    EXPECT_TRUE(erros.contains(QStringLiteral("está vazio"))) << erros.toStdString();
    EXPECT_EQ(ExecutarAdmin({ QStringLiteral("init"), QStringLiteral("--postgres"), conexao(vazio) }, erros),
        AdminBanco::Sucesso)
        << erros.toStdString();
    EXPECT_EQ(
        ExecutarAdmin({ QStringLiteral("upgrade"), QStringLiteral("--postgres"), conexao(vazio) }, erros),
        AdminBanco::Sucesso)
        << erros.toStdString();
}

TEST(AdminExecutavel, BancoCriadoSoPodeSerLidoPeloDono)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("escola.db"));
    QString erros;
    ASSERT_EQ(
        ExecutarAdmin(
            { QStringLiteral("init"), QStringLiteral("--sqlite"), arquivo, QStringLiteral("--demo") }, erros),
        AdminBanco::Sucesso)
        << erros.toStdString();
    // The password hashes are in it: nobody but its owner reads it, nor its journal files.
    T_DmModeloConexao aberta; // keeps the WAL files while they are looked at
    aberta.Conectar(QStringLiteral("(local)"), {}, {}, arquivo, QStringLiteral("Testes"));
    // A write on the open connection, so the journal files exist while the permissions are
    // checked.
    aberta.ExecutarSQL(QStringLiteral("UPDATE TbCantina SET NomeCantina = NomeCantina"));
    // Read and write bits for group and others; every file in the folder must have none of them
    // set.
    const QFileDevice::Permissions outros
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString& nome : QDir(pasta.path()).entryList(QDir::Files)) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(QFileInfo(pasta.filePath(nome)).permissions() & outros, QFileDevice::Permissions());
    }
    EXPECT_TRUE(QFileInfo(arquivo).permissions().testFlag(QFileDevice::ReadOwner));
}

TEST(AdminLinhaComando, InterpretaOuRecusaOsArgumentos)
{
    struct TCaso
    {
        QStringList Argumentos;
        bool Valido;
        TMotor Motor;
        QString Servidor;
        QString Senha;
    };
    // The password handed to the parser in place of the environment; it is used when the
    // connection string holds none.
    const QString ambiente = QStringLiteral("senha-do-ambiente");
    // Rejected cases: no command, no engine, unknown command, missing path, unknown flag, extra
    // argument, both engines, no user, non-numeric port, sslmode, and an unterminated quote.
    // Accepted cases give Servidor as "host,port", with localhost and 5432 when absent, and
    // unescape \' inside a quoted password.
    const QList<TCaso> casos = {
        { {}, false, TMotor::SQLite, {}, {} },
        { { "init" }, false, TMotor::SQLite, {}, {} },
        { { "migrate", "--sqlite", "a.db" }, false, TMotor::SQLite, {}, {} },
        { { "init", "--sqlite" }, false, TMotor::SQLite, {}, {} },
        { { "init", "--sqlite", "a.db", "--bogus" }, false, TMotor::SQLite, {}, {} },
        { { "init", "--sqlite", "a.db", "extra" }, false, TMotor::SQLite, {}, {} },
        { { "init", "--sqlite", "a.db", "--postgres", "dbname=d user=u" }, false, TMotor::SQLite, {}, {} },
        { { "init", "--postgres", "dbname=d" }, false, TMotor::PostgreSQL, {}, {} },
        { { "init", "--postgres", "dbname=d user=u port=abc" }, false, TMotor::PostgreSQL, {}, {} },
        { { "init", "--postgres", "dbname=d user=u sslmode=require" }, false, TMotor::PostgreSQL, {}, {} },
        { { "init", "--postgres", "dbname=d user=u password='aberta" }, false, TMotor::PostgreSQL, {}, {} },
        { { "init", "--postgres", "host=db.escola port=5433 dbname=d user=u" }, true, TMotor::PostgreSQL,
            "db.escola,5433", ambiente },
        { { "upgrade", "--postgres", "dbname=d user=u password='a b\\'c'" }, true, TMotor::PostgreSQL,
            "localhost,5432", "a b'c" },
    };
    for (const TCaso& caso : casos) {
        const TPedidoAdmin p = AdminBanco::InterpretarArgumentos(
            QStringList { QStringLiteral("kelvora-admin") } + caso.Argumentos, ambiente);
        const std::string nome = caso.Argumentos.join(QLatin1Char(' ')).toStdString();
        // A request is valid exactly when Erro is empty; the fields are compared only for valid
        // cases.
        EXPECT_EQ(p.Erro.isEmpty(), caso.Valido) << nome << ": " << p.Erro.toStdString();
        if (!caso.Valido)
            continue;
        EXPECT_EQ(p.Motor, caso.Motor) << nome;
        EXPECT_EQ(p.Servidor, caso.Servidor) << nome;
        EXPECT_EQ(p.Senha, caso.Senha) << nome;
        EXPECT_EQ(p.BancoDados, QStringLiteral("d")) << nome;
        EXPECT_EQ(p.Usuario, QStringLiteral("u")) << nome;
    }

    const TPedidoAdmin sqlite = AdminBanco::InterpretarArgumentos(
        { QStringLiteral("kelvora-admin"), QStringLiteral("init"), QStringLiteral("--sqlite"),
            QStringLiteral("rel/escola.db"), QStringLiteral("--demo") },
        ambiente);
    EXPECT_TRUE(sqlite.Erro.isEmpty());
    EXPECT_TRUE(sqlite.Demo);
    // A relative SQLite path is made absolute against the current directory.
    EXPECT_EQ(sqlite.ArquivoSQLite, QDir::current().absoluteFilePath(QStringLiteral("rel/escola.db")));
    // --help alone sets Ajuda.
    EXPECT_TRUE(AdminBanco::InterpretarArgumentos(
        { QStringLiteral("kelvora-admin"), QStringLiteral("--help") }, ambiente)
                    .Ajuda);
}

} // namespace
