/*
 * Tests backup and restore as the admin command does them: the schedule check, SQLite file copy
 * and restore, the backup command with retention, argument parsing, and PostgreSQL dump and
 * restore. The shared fixture is a pair of tables filled in batches. Each transaction inserts 20
 * rows and adds 20 to a counter, so a copy holds one moment exactly when counter and row count
 * agree and no batch is partial. Escritor commits such batches on its own thread while a copy
 * runs. Connections are opened under unique names and removed only after their handles are gone.
 * PostgreSQL settings come from the KELVORA_TEST_PG* environment variables.
 */
#include "admin/AdminBanco.h"
#include "admin/AgendaBackup.h"
#include "admin/BackupBanco.h"
#include "data/T_DmModeloConexao.h"
#include "server/EsquemaBanco.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "util/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <QUuid>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// Backup and restore as kelvora-admin runs them, on real files and a real PostgreSQL cluster.

namespace {

// ------------------------------------------------------------------------------ schedule

TEST(AgendaBackupTest, DevidoQuandoUmHorarioPassouDesdeOUltimoBackup)
{
    // Monday 2026-12-14; 450 is 7:30, 1320 is 22:00.
    const QDateTime segunda0800(QDate(2026, 12, 14), QTime(8, 0));
    // The seven flags run Monday to Sunday: this schedule is Monday 7:30, the next one Sunday
    // 22:00.
    TAgendamentoBackup manhaSegunda { 450, { true, false, false, false, false, false, false } };
    TAgendamentoBackup noiteDomingo { 1320, { false, false, false, false, false, false, true } };
    // Each case: schedule list, current time, time of the last backup (null for none), and whether
    // a backup is due.
    const struct
    {
        const char* caso;
        QList<TAgendamentoBackup> agenda;
        QDateTime agora;
        QDateTime ultimo;
        bool devido;
    } casos[] = {
        { "sem agendamentos", {}, segunda0800, {}, false },
        { "nenhum backup ainda", { manhaSegunda }, segunda0800, {}, true },
        { "backup depois do horário", { manhaSegunda }, segunda0800, segunda0800.addSecs(-600), false },
        { "backup antes do horário", { manhaSegunda }, segunda0800, segunda0800.addSecs(-3600), true },
        { "horário de hoje ainda não chegou: vale o de ontem", { noiteDomingo, manhaSegunda },
            segunda0800.addSecs(-3600), QDateTime(QDate(2026, 12, 13), QTime(21, 0)), true },
        { "dia sem horário", { manhaSegunda }, segunda0800.addDays(1), segunda0800, false },
        { "perdido na semana passada, feito uma vez", { manhaSegunda }, segunda0800.addDays(6),
            segunda0800.addDays(-7), true },
    };
    // For example, at Monday 7:00 with the last backup on Sunday at 21:00, Monday's 7:30 has not
    // come, but Sunday's 22:00 passed after that backup, so one is due.
    for (const auto& c : casos)
        EXPECT_EQ(AgendaBackup::Devido(c.agenda, c.agora, c.ultimo), c.devido) << c.caso;
}

// --------------------------------------------------------------------------- fixtures

/// A table the writer fills in batches: after any committed batch, the counter equals
/// the number of rows and every batch has all its rows.
const char* const CriarLotes[] = {
    "CREATE TABLE TbTesteLote (Id INTEGER PRIMARY KEY, Lote INTEGER NOT NULL, Dado VARCHAR(400))",
    "CREATE TABLE TbTesteContador (Id INTEGER PRIMARY KEY, Linhas INTEGER NOT NULL)",
    "INSERT INTO TbTesteContador VALUES (1, 0)",
};
// Each batch adds exactly this many rows, and the counter moves by the same amount.
constexpr int LinhasPorLote = 20;

// One transaction per batch: row ids are lote × 20 + i, so batch 3 takes ids 60 to 79 and batches
// never collide. The counter update commits with the rows, so no reader sees one without the
// other.
void EscreverLote(QSqlDatabase& db, int lote)
{
    QSqlQuery q(db);
    ASSERT_TRUE(db.transaction()) << db.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO TbTesteLote (Id, Lote, Dado) VALUES (?, ?, ?)"));
    for (int i = 0; i < LinhasPorLote; ++i) {
        q.addBindValue(lote * LinhasPorLote + i);
        q.addBindValue(lote);
        // Filler text that makes each row large, so the files hold more than a few pages.
        q.addBindValue(QString(380, QLatin1Char('x')));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE TbTesteContador SET Linhas = Linhas + %1").arg(LinhasPorLote)));
    ASSERT_TRUE(db.commit()) << db.lastError().text().toStdString();
}

/// Whether the rows of a copy are the state of one moment: counter = rows, whole batches.
void VerificarConsistente(QSqlDatabase& db, int& linhas)
{
    QSqlQuery q(db);
    // Returns the counter, the row count and the number of batches whose row count is not 20 in a
    // single statement, so all three come from one read.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT (SELECT Linhas FROM TbTesteContador), (SELECT COUNT(*) FROM "
                                      "TbTesteLote), (SELECT COUNT(*) FROM (SELECT Lote FROM TbTesteLote "
                                      "GROUP BY Lote HAVING COUNT(*) <> %1) x)")
                           .arg(LinhasPorLote)))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(q.value(2).toInt(), 0);
    // `linhas` stays at the caller's value if an assertion above returned early.
    linhas = q.value(1).toInt();
}

/// Writes batches on its own connection until stopped; counts the batches committed.
class Escritor
{
public:
    // The thread starts in the initializer list; it uses `Lotes` and `m_parar`, which are declared
    // before `m_thread` and so are already built.
    explicit Escritor(std::function<QSqlDatabase(const QString&)> abrir, int primeiroLote)
        : m_thread([this, abrir, primeiroLote] {
              // A unique connection name per thread, because Qt connection names are global to the
              // process.
              const QString nome = QUuid::createUuid().toString();
              {
                  QSqlDatabase db = abrir(nome);
                  // The stop flag is only checked between batches, so a batch that has begun
                  // always commits.
                  for (int lote = primeiroLote; !m_parar; ++lote) {
                      EscreverLote(db, lote);
                      ++Lotes;
                  }
                  db.close();
              }
              // Removed only after the scope above has destroyed every handle to the connection.
              QSqlDatabase::removeDatabase(nome);
          })
    {
    }
    // Destruction stops and joins the thread, so a test can let the writer go out of scope.
    ~Escritor() { Parar(); }
    void Parar()
    {
        m_parar = true;
        // Joining only when joinable makes a second Parar, as from the destructor after an
        // explicit call, do nothing.
        if (m_thread.joinable())
            m_thread.join();
    }
    std::atomic<int> Lotes { 0 };

private:
    std::atomic<bool> m_parar { false };
    std::thread m_thread;
};

// Opens a named SQLite connection shared by writers and copies.
QSqlDatabase AbrirSQLite(const QString& nome, const QString& arquivo)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setDatabaseName(arquivo);
    // A busy timeout of 10 000 ms makes a locked database wait rather than fail while the other
    // side holds it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    // EXPECT, since fatal assertions cannot be used in a function that returns a value.
    EXPECT_TRUE(db.open());
    // Write-ahead logging lets readers, such as the copy, run while the writer commits.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return db;
}

QSqlDatabase AbrirPostgres(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("KELVORA_TEST_PGHOST"));
    db.setPort(qEnvironmentVariable("KELVORA_TEST_PGPORT").toInt());
    db.setUserName(qEnvironmentVariable("KELVORA_TEST_PGUSER"));
    db.setPassword(qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

// The same environment settings as AbrirPostgres, for the database given by name.
TBancoPostgres BancoDeTeste(const QString& nome)
{
    return { qEnvironmentVariable("KELVORA_TEST_PGHOST"), qEnvironmentVariable("KELVORA_TEST_PGPORT"), nome,
        qEnvironmentVariable("KELVORA_TEST_PGUSER"), qEnvironmentVariable("KELVORA_TEST_PGPASSWORD") };
}

/// A client database (real schema, the batch tables, 200 batches) in a new SQLite file.
QString CriarBancoSQLite(const QString& arquivo)
{
    {
        T_DmModeloConexao conexao;
        conexao.SetPermitirCriarArquivo(true);
        conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), arquivo, QStringLiteral("Testes"));
        AdminBanco::PrepararEsquema(conexao, TPedidoAdmin::TComando::Init);
    }
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = AbrirSQLite(nome, arquivo);
        for (const char* sql : CriarLotes)
            EXPECT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(sql)));
        for (int lote = 0; lote < 200; ++lote)
            EscreverLote(db, lote);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return arquivo;
}

// Returns the row count of a consistent file, or -1 if the check stopped before reading it.
int ContarLinhasSQLite(const QString& arquivo)
{
    const QString nome = QUuid::createUuid().toString();
    int linhas = -1;
    {
        QSqlDatabase db = AbrirSQLite(nome, arquivo);
        VerificarConsistente(db, linhas);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return linhas;
}

// Runs the action and returns the message of a thrown EKelvora, or an empty string if nothing was
// thrown; other exceptions pass through.
QString Falha(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EKelvora& e) {
        return e.Mensagem();
    }
    return {};
}

// ------------------------------------------------------------------------------- SQLite

TEST(BackupSQLiteTest, CopiaComOutraConexaoEscrevendoEhConsistente)
{
    QTemporaryDir pasta;
    const QString banco = CriarBancoSQLite(pasta.filePath(QStringLiteral("cantina.db")));
    Escritor escritor([banco](const QString& nome) { return AbrirSQLite(nome, banco); }, 1000);
    // Waits until the writer has committed five batches, so it is running when the first copy
    // starts.
    while (escritor.Lotes < 5)
        std::this_thread::yield();
    int escritasDurante = 0;
    for (int i = 0; i < 4; ++i) {
        // Batches committed while each copy ran; their total shows that the copies overlapped
        // writing.
        const int antes = escritor.Lotes;
        const QString copia = pasta.filePath(QStringLiteral("copia%1.db").arg(i));
        BackupBanco::CopiarSQLite(banco, copia);
        escritasDurante += escritor.Lotes - antes;
        // The copy must not be readable by group or others.
        EXPECT_EQ(QFile::permissions(copia) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        // No temporary ".parcial" file is left beside a finished copy.
        EXPECT_FALSE(QFile::exists(copia + QStringLiteral(".parcial")));
        // The copy opens as a client database and holds the rows of one moment.
        T_DmModeloConexao cliente;
        EXPECT_NO_THROW(cliente.Conectar(
            QStringLiteral("(local)"), QString(), QString(), copia, QStringLiteral("Testes")));
        cliente.Desconectar();
        // At least the 4000 initial rows; the writer's batches may add more, as long as the copy
        // is consistent.
        EXPECT_GE(ContarLinhasSQLite(copia), 200 * LinhasPorLote);
    }
    escritor.Parar();
    EXPECT_GT(escritasDurante, 0) << "the writer never wrote during a copy";
}

TEST(BackupSQLiteTest, RestauraEmArquivoNovoERecusaBancoEmUso)
{
    QTemporaryDir pasta;
    const QString banco = CriarBancoSQLite(pasta.filePath(QStringLiteral("cantina.db")));
    // A name in the same form as the backup files the command writes.
    const QString copia = pasta.filePath(QStringLiteral("cantina-2026-12-14-080000.db"));
    BackupBanco::CopiarSQLite(banco, copia);

    const QString novo = pasta.filePath(QStringLiteral("restaurado.db"));
    BackupBanco::RestaurarSQLite(copia, novo);
    EXPECT_EQ(ContarLinhasSQLite(novo), 200 * LinhasPorLote);
    EXPECT_EQ(QFile::permissions(novo) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The restored file is changed, then restored again while the client has it open.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = AbrirSQLite(nome, novo);
        // One more batch makes the restored file hold 201 × 20 = 4020 rows, so a refused restore
        // can be detected.
        EscreverLote(db, 5000);
        T_DmModeloConexao cliente;
        cliente.Conectar(QStringLiteral("(local)"), QString(), QString(), novo, QStringLiteral("Testes"));
        EXPECT_TRUE(BackupBanco::SQLiteEmUso(novo));
        db.close();
        // The test's own connection is closed here, but the client connection is still open.
        EXPECT_TRUE(BackupBanco::SQLiteEmUso(novo)) << "an idle client connection still counts";
        EXPECT_TRUE(
            Falha([&] { BackupBanco::RestaurarSQLite(copia, novo); }).contains(QStringLiteral("em uso")));
        cliente.Desconectar();
    }
    QSqlDatabase::removeDatabase(nome);
    // Still 4020 rows: the refusal left the file untouched.
    EXPECT_EQ(ContarLinhasSQLite(novo), 201 * LinhasPorLote) << "the refused restore changed the database";

    // Closed everywhere: the restore goes through and brings back the backup's rows, and
    // the file is private again even if someone had opened its permissions.
    EXPECT_FALSE(BackupBanco::SQLiteEmUso(novo));
    // Group and other read permission are added on purpose, to check that the restore takes them
    // away again.
    QFile::setPermissions(novo, QFile::permissions(novo) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    BackupBanco::RestaurarSQLite(copia, novo);
    EXPECT_EQ(QFile::permissions(novo) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(ContarLinhasSQLite(novo), 200 * LinhasPorLote);

    // Neither a file that is no backup nor a database of another program is touched.
    const QString estranho = pasta.filePath(QStringLiteral("outro.db"));
    {
        const QString n = QUuid::createUuid().toString();
        {
            QSqlDatabase db = AbrirSQLite(n, estranho);
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Outra (x)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(n);
    }
    // A file without the backup's tables is rejected as a source, and an unrelated database as a
    // target.
    EXPECT_TRUE(Falha([&] {
        BackupBanco::RestaurarSQLite(estranho, novo);
    }).contains(QStringLiteral("não é um backup")));
    EXPECT_TRUE(Falha([&] {
        BackupBanco::RestaurarSQLite(copia, estranho);
    }).contains(QStringLiteral("não é um banco de dados do Kelvora")));
}

TEST(BackupSQLiteTest, ComandoSegueAgendaEMantemAQuantidadeGravada)
{
    QTemporaryDir pasta;
    const QString banco = CriarBancoSQLite(pasta.filePath(QStringLiteral("cantina.db")));
    const QString destino = pasta.filePath(QStringLiteral("backups"));
    {
        // As the timer runs it: without a folder the command fails with exit code 1.
        QString textoSaida;
        QString textoErros;
        QTextStream saida(&textoSaida);
        QTextStream erros(&textoErros);
        // Without a destination folder the command reports the missing folder on its error stream
        // and returns AdminBanco::Falha.
        EXPECT_EQ(AdminBanco::Executar({ QStringLiteral("kelvora-admin"), QStringLiteral("backup"),
                                           QStringLiteral("--sqlite"), banco, QStringLiteral("--agora") },
                      saida, erros),
            AdminBanco::Falha);
        EXPECT_TRUE(textoErros.contains(QStringLiteral("não foi informada"))) << textoErros.toStdString();
    }
    {
        T_DmModeloConexao conexao;
        conexao.Conectar(QStringLiteral("(local)"), QString(), QString(), banco, QStringLiteral("Testes"));
        // Sets the folder and keeps the three newest files.
        conexao.ExecutarSQL(
            QStringLiteral("UPDATE TbParametroGlobal SET KelvoBackup_PastaDestinoBackup = '%1', "
                           "KelvoBackup_QtdeArquivosMantidos = 3")
                .arg(destino));
        // Every day at 7:30.
        conexao.ExecutarSQL(
            QStringLiteral("INSERT INTO TbBackupAgendamento (IdBackupAgendamento, Hora, Tipo, "
                           "StDiaSEG, StDiaTER, StDiaQUA, StDiaQUI, StDiaSEX, StDiaSAB, StDiaDOM) "
                           "VALUES (1, 450, 'C', 1, 1, 1, 1, 1, 1, 1)"));
    }
    // The request has no `--agora`, so every run follows the schedule.
    TPedidoAdmin pedido = AdminBanco::InterpretarArgumentos(
        { QStringLiteral("kelvora-admin"), QStringLiteral("backup"), QStringLiteral("--sqlite"), banco }, {});
    ASSERT_TRUE(pedido.Erro.isEmpty()) << pedido.Erro.toStdString();
    // Each run opens its own connection and passes the time to use as now.
    const auto executar = [&pedido](const QDateTime& agora) {
        T_DmModeloConexao conexao;
        AdminBanco::Conectar(conexao, pedido);
        return AdminBanco::FazerBackup(conexao, pedido, agora);
    };
    // Monday at 7:35, five minutes after the scheduled 7:30.
    const QDateTime dia(QDate(2026, 12, 14), QTime(7, 35));
    // Five days at 7:35, each run twice: one backup a day, the three newest kept.
    for (int d = 0; d < 5; ++d) {
        EXPECT_TRUE(executar(dia.addDays(d)).startsWith(QStringLiteral("Backup gravado")));
        EXPECT_TRUE(
            executar(dia.addDays(d).addSecs(300)).startsWith(QStringLiteral("Nenhum backup previsto")));
    }
    // Day 19 at 6:35 is before that day's 7:30, and day 18's 7:30 was backed up at 7:35, so
    // nothing is due.
    EXPECT_TRUE(executar(dia.addDays(5).addSecs(-3600)).startsWith(QStringLiteral("Nenhum backup previsto")));
    QStringList nomes;
    for (const QFileInfo& f : BackupBanco::Arquivos(destino, QStringLiteral("cantina"), TMotor::SQLite))
        nomes << f.fileName();
    // Five backups with a retention of three leave those of the 16th, 17th and 18th.
    EXPECT_EQ(nomes,
        (QStringList { QStringLiteral("cantina-2026-12-16-073500.db"),
            QStringLiteral("cantina-2026-12-17-073500.db"),
            QStringLiteral("cantina-2026-12-18-073500.db") }));
    // A file of someone else in the folder is never counted nor removed.
    QFile alheio(QDir(destino).filePath(QStringLiteral("cantina-notas.db")));
    ASSERT_TRUE(alheio.open(QIODevice::WriteOnly));
    alheio.close();
    // `Agora` forces a backup whatever the schedule. At day 19, 7:35 it writes a fourth file, and
    // the report names the 16th's file while the count stays at three. The other file does not
    // match the backup name pattern, so it is neither counted nor removed.
    pedido.Agora = true;
    EXPECT_TRUE(executar(dia.addDays(5)).contains(QStringLiteral("cantina-2026-12-16-073500.db")));
    EXPECT_TRUE(alheio.exists());
    EXPECT_EQ(BackupBanco::Arquivos(destino, QStringLiteral("cantina"), TMotor::SQLite).size(), 3);
}

TEST(BackupComandoTest, LinhaDeComando)
{
    const QString programa = QStringLiteral("kelvora-admin");
    const struct
    {
        QStringList argumentos;
        const char* erro;
    } casos[] = {
        { { programa, QStringLiteral("restore"), QStringLiteral("--sqlite"), QStringLiteral("a.db") },
            "--arquivo BACKUP" },
        { { programa, QStringLiteral("backup"), QStringLiteral("--sqlite"), QStringLiteral("a.db"),
              QStringLiteral("--arquivo"), QStringLiteral("b.db") },
            "--arquivo vale só para restore" },
        { { programa, QStringLiteral("init"), QStringLiteral("--sqlite"), QStringLiteral("a.db"),
              QStringLiteral("--agora") },
            "--agora vale só para backup" },
        { { programa, QStringLiteral("backup"), QStringLiteral("--sqlite"), QStringLiteral("a.db"),
              QStringLiteral("--demo") },
            "só para init e upgrade" },
        { { programa, QStringLiteral("restore"), QStringLiteral("--sqlite"), QStringLiteral("a.db"),
              QStringLiteral("--arquivo"), QStringLiteral("b.db") },
            "" },
    };
    for (const auto& c : casos) {
        const TPedidoAdmin pedido = AdminBanco::InterpretarArgumentos(c.argumentos, {});
        // An empty expected text means the arguments must parse with no error at all.
        if (*c.erro)
            EXPECT_TRUE(pedido.Erro.contains(QString::fromUtf8(c.erro))) << pedido.Erro.toStdString();
        else
            EXPECT_TRUE(pedido.Erro.isEmpty()) << pedido.Erro.toStdString();
    }
    EXPECT_TRUE(AdminBanco::TextoAjuda().contains(QStringLiteral("kelvora-admin restore")));
}

// --------------------------------------------------------------------------- PostgreSQL

TEST(BackupPostgresTest, CopiaConsistenteRestauraIgualERecusaBancoEmUso)
{
    BancoPostgresProprio origem;
    KELVORA_EXIGIR_BANCO_PROPRIO(origem);
    BancoPostgresProprio alvo;
    KELVORA_EXIGIR_BANCO_PROPRIO(alvo);
    {
        T_DmModeloConexao conexao;
        conexao.SetPermitirCriarArquivo(true);
        ConectarNoBancoProprio(conexao, origem);
        AdminBanco::PrepararEsquema(conexao, TPedidoAdmin::TComando::Init);
    }
    // The fixture's own connection to the source, used to build 100 batches, that is 2000 rows.
    QSqlDatabase db = origem.db();
    for (const char* sql : CriarLotes)
        ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(sql))) << sql;
    for (int lote = 0; lote < 100; ++lote)
        EscreverLote(db, lote);

    QTemporaryDir pasta;
    const QString copia = pasta.filePath(QStringLiteral("cantina.dump"));
    {
        const QString nomeOrigem = origem.Nome();
        // The writer runs only inside this block; leaving it stops and joins the thread before the
        // dump is checked.
        Escritor escritor(
            [nomeOrigem](const QString& nome) { return AbrirPostgres(nome, nomeOrigem); }, 1000);
        while (escritor.Lotes < 3)
            std::this_thread::yield();
        BackupBanco::CopiarPostgres(BancoDeTeste(origem.Nome()), copia);
    }
    EXPECT_EQ(QFile::permissions(copia) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // The fixture keeps a connection on the target: the restore must refuse it.
    EXPECT_GE(BackupBanco::SessoesPostgres(BancoDeTeste(alvo.Nome())), 1);
    EXPECT_TRUE(Falha([&] {
        BackupBanco::RestaurarPostgres(copia, BancoDeTeste(alvo.Nome()));
    }).contains(QStringLiteral("em uso")));
    // Closing the fixture's handle brings the target's sessions to zero and lets the restore run.
    QSqlDatabase alvoDb = alvo.db();
    alvoDb.close();
    EXPECT_EQ(BackupBanco::SessoesPostgres(BancoDeTeste(alvo.Nome())), 0);
    BackupBanco::RestaurarPostgres(copia, BancoDeTeste(alvo.Nome()));

    // Reopened after the restore to check the restored rows.
    ASSERT_TRUE(alvoDb.open());
    int restauradas = -1;
    VerificarConsistente(alvoDb, restauradas);
    // At least the 2000 initial rows, plus any batches the writer committed before the dump's
    // moment.
    EXPECT_GE(restauradas, 100 * LinhasPorLote);
    // The restored database opens as a client database.
    T_DmModeloConexao cliente;
    ConectarNoBancoProprio(cliente, alvo);
    EXPECT_EQ(cliente.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbParametroGlobal")).toInt(), 1);
    cliente.Desconectar();
    // Restoring again over the restored (not in use) database gives the same rows.
    alvoDb.close();
    BackupBanco::RestaurarPostgres(copia, BancoDeTeste(alvo.Nome()));
    ASSERT_TRUE(alvoDb.open());
    int outraVez = -1;
    VerificarConsistente(alvoDb, outraVez);
    // Restoring the same dump again gives exactly the same row count.
    EXPECT_EQ(outraVez, restauradas);
}

} // namespace
