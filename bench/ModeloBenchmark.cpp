// The dataset module template against raw QSqlQuery: opening a 10 000-row dataset, and
// inserting 1 000 rows with NEXTID in one transaction. SQLite always; PostgreSQL when the
// KELVORA_TEST_PG* variables name a server (scripts/postgres-teste.sh starts one).
// Run: build/bench/kelvora_bench_modelo
#include "data/IAutoRefreshOnPost.h"
#include "data/TDmConexao.h"
#include "data/T_DmModeloDataset.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// Rows loaded for the read benchmarks.
constexpr int LinhasLeitura = 10000;
// Rows inserted per iteration of the insert benchmarks.
constexpr int Insercoes = 1000;

// The command text carries a --FILTRO-- marker, which DefinirFiltro fills with "" or "WHERE 1 = 0"
// below. DataModuleCreate runs only after the fields and the insert command are set.
class TDmItem : public T_DmModeloDataset
{
public:
    explicit TDmItem(T_DmModeloConexao* conexao) : T_DmModeloDataset(nullptr, conexao)
    {
        dts->SetCommandText(QStringLiteral(
            "SELECT\ti.IdItem, i.NomeItem, i.Valor, i.StAtivo\r\nFROM\tTbItem i\r\n--FILTRO--"));
        dts->AddField(QStringLiteral("IdItem"), TFieldType::ftInteger);
        dts->AddField(QStringLiteral("NomeItem"), TFieldType::ftString, 60)->SetRequired(true);
        dts->AddField(QStringLiteral("Valor"), TFieldType::ftBCD)->SetDecimais(2);
        dts->AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
        cmdInsert->SetCommandText(
            QStringLiteral("INSERT INTO TbItem ( IdItem, NomeItem, Valor, StAtivo ) "
                           "SELECT NEXTID(IdItem, TbItem), :NomeItem, :Valor, :StAtivo"));
        DataModuleCreate();
    }
};

// Each benchmark function builds its own: a SQLite file in a temporary directory, or a schema with
// a random name on PostgreSQL that the destructor drops.
struct Ambiente
{
    QTemporaryDir pasta;
    std::unique_ptr<TDmConexao> conexao;
    bool pg = false;
    QString schema;

    explicit Ambiente(bool postgres) : pg(postgres)
    {
        conexao = std::make_unique<TDmConexao>();
        // The connection is not checked against the system's schema, because this database holds
        // only TbItem.
        conexao->SetVerificarBanco(false); // a table of its own, not the system's schema
        if (!pg) {
            conexao->SetPermitirCriarArquivo(true);
            conexao->Conectar(QStringLiteral("(local)"), {}, {}, pasta.filePath(QStringLiteral("b.db")),
                QStringLiteral("bench"));
        } else {
            conexao->Conectar(qEnvironmentVariable("KELVORA_TEST_PGHOST") + QLatin1Char(',')
                    + qEnvironmentVariable("KELVORA_TEST_PGPORT"),
                qEnvironmentVariable("KELVORA_TEST_PGUSER"), qEnvironmentVariable("KELVORA_TEST_PGPASSWORD"),
                qEnvironmentVariable("KELVORA_TEST_PGDATABASE"), QStringLiteral("bench"));
            // "b_" plus ten characters of a new UUID, so separate runs do not share a schema.
            schema = QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
            Executar(QStringLiteral("CREATE SCHEMA ") + schema);
            Executar(QStringLiteral("SET search_path TO ") + schema);
        }
        // Identifiers are quoted on PostgreSQL, so the mixed-case names stay as written; SQLite
        // gets them unquoted.
        const QString q = pg ? QStringLiteral("\"") : QString();
        Executar(QStringLiteral(
            "CREATE TABLE %1TbItem%1 (%1IdItem%1 INTEGER PRIMARY KEY, %1NomeItem%1 VARCHAR(60), "
            "%1Valor%1 NUMERIC(12,2), %1StAtivo%1 SMALLINT)")
                     .arg(q));
        // Reloaded after TbItem exists.
        conexao->RecarregarEsquema();
    }
    ~Ambiente()
    {
        if (pg)
            Executar(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    }
    void Executar(const QString& sql)
    {
        QSqlQuery query(conexao->Database());
        // Any failed statement aborts the whole program.
        if (!query.exec(sql))
            qFatal("%s", qPrintable(query.lastError().text()));
    }
    // Deletes every row, then inserts keys 1..linhas in one transaction; Encher(0) only empties
    // the table.
    void Encher(int linhas)
    {
        Executar(QStringLiteral("DELETE FROM ") + Tabela());
        QSqlQuery q(conexao->Database());
        conexao->IniciarTransacao();
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(Tabela()));
        for (int i = 1; i <= linhas; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Item %1").arg(i));
            // Valor cycles from 0.50 to 99.50; for example, i = 250 gives "50.50".
            q.addBindValue(QStringLiteral("%1.50").arg(i % 100));
            q.addBindValue(i % 2);
            q.exec();
        }
        conexao->ConfirmarTransacao();
    }
    QString Tabela() const { return pg ? QStringLiteral("\"TbItem\"") : QStringLiteral("TbItem"); }
    // Quotes a column name on PostgreSQL, matching the table created above.
    QString Col(const char* c) const
    {
        return pg ? QLatin1Char('"') + QString::fromLatin1(c) + QLatin1Char('"') : QString::fromLatin1(c);
    }
};

// The PostgreSQL benchmarks are registered only when the host variable is set.
bool TemPostgres()
{
    return !qEnvironmentVariableIsEmpty("KELVORA_TEST_PGHOST");
}

void LeituraBruta(benchmark::State& estado, bool pg)
{
    Ambiente amb(pg);
    amb.Encher(LinhasLeitura);
    for (auto _ : estado) {
        QSqlQuery q(amb.conexao->Database());
        q.setForwardOnly(true);
        // The same four columns the module's command text selects, read in one forward-only pass.
        q.exec(QStringLiteral("SELECT i.%1, i.%2, i.%3, i.%4 FROM %5 i")
                   .arg(amb.Col("IdItem"), amb.Col("NomeItem"), amb.Col("Valor"), amb.Col("StAtivo"),
                       amb.Tabela()));
        qint64 n = 0;
        while (q.next())
            for (int c = 0; c < 4; ++c)
                n += q.value(c).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(n);
    }
}

void LeituraModelo(benchmark::State& estado, bool pg)
{
    Ambiente amb(pg);
    amb.Encher(LinhasLeitura);
    TDmItem dm(amb.conexao.get());
    for (auto _ : estado) {
        // An empty filter, then the dataset is opened and walked on every iteration.
        dm.DefinirFiltro(QString());
        dm.dts->Open();
        qint64 n = 0;
        for (dm.dts->First(); !dm.dts->Eof(); dm.dts->Next())
            for (int c = 0; c < 4; ++c)
                n += dm.dts->Fields(c)->IsNull() ? 0 : 1;
        benchmark::DoNotOptimize(n);
    }
}

void InsercaoBruta(benchmark::State& estado, bool pg)
{
    Ambiente amb(pg);
    for (auto _ : estado) {
        // Emptying the table is kept out of the timing.
        estado.PauseTiming();
        amb.Encher(0);
        estado.ResumeTiming();
        amb.conexao->IniciarTransacao();
        QSqlQuery q(amb.conexao->Database());
        // The raw counterpart of NEXTID: the key is MAX + 1 computed inside the INSERT, and a
        // separate SELECT MAX then reads it back. That makes two statements per row.
        q.prepare(
            QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT COALESCE(MAX(%2),0)+1, ?, ?, ? FROM %1")
                .arg(amb.Tabela(), amb.Col("IdItem"), amb.Col("NomeItem"), amb.Col("Valor"),
                    amb.Col("StAtivo")));
        QSqlQuery chave(amb.conexao->Database());
        chave.prepare(QStringLiteral("SELECT MAX(%1) FROM %2").arg(amb.Col("IdItem"), amb.Tabela()));
        for (int i = 0; i < Insercoes; ++i) {
            q.addBindValue(QStringLiteral("Novo %1").arg(i));
            q.addBindValue(QStringLiteral("2.50"));
            q.addBindValue(1);
            q.exec();
            chave.exec();
            chave.next();
            benchmark::DoNotOptimize(chave.value(0));
            chave.finish();
        }
        amb.conexao->ConfirmarTransacao();
    }
}

void InsercaoModelo(benchmark::State& estado, bool pg)
{
    Ambiente amb(pg);
    TDmItem dm(amb.conexao.get());
    for (auto _ : estado) {
        estado.PauseTiming();
        amb.Encher(0);
        // "WHERE 1 = 0" opens the dataset with no rows, so each Append starts from empty.
        dm.DefinirFiltro(QStringLiteral("WHERE 1 = 0"));
        dm.dts->Open();
        estado.ResumeTiming();
        amb.conexao->IniciarTransacao();
        for (int i = 0; i < Insercoes; ++i) {
            dm.dts->Append();
            dm.dts->FieldByName(QStringLiteral("NomeItem"))->SetValue(QStringLiteral("Novo %1").arg(i));
            dm.dts->FieldByName(QStringLiteral("Valor"))->SetText(QStringLiteral("2,50"));
            dm.dts->FieldByName(QStringLiteral("StAtivo"))->SetValue(true);
            dm.dts->Post();
        }
        amb.conexao->ConfirmarTransacao();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // SQLite is always registered first; the PostgreSQL pass is skipped without a server.
    for (bool pg : { false, true }) {
        if (pg && !TemPostgres())
            continue;
        const std::string motor = pg ? "PostgreSQL" : "SQLite";
        benchmark::RegisterBenchmark(("Leitura10000/Bruta/" + motor).c_str(), LeituraBruta, pg)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Leitura10000/Modelo/" + motor).c_str(), LeituraModelo, pg)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NextId1000/Bruta/" + motor).c_str(), InsercaoBruta, pg)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NextId1000/Modelo/" + motor).c_str(), InsercaoModelo, pg)
            ->Unit(benchmark::kMillisecond);
    }
    // Runs after registration, so command-line filters also apply to the benchmarks just
    // registered.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
