// Loading a 100 000-row, 10-column result into the dataset and walking it, beside
// walking the same QSqlQuery directly. Run: build/bench/kelvora_bench_dataset
#include "data/TDataSet.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// The number of rows inserted, and the divisor for the per-row byte count.
constexpr int Linhas = 100000;
// Ten columns in the order DefinirCampos declares them; ORDER BY gives each run the same row
// order.
const QString Selecao
    = QStringLiteral("SELECT IdConta, IdCliente, NomeCliente, NumeroCartao, Saldo, Limite, DataAbertura, "
                     "StAtivo, Observacao, Turma FROM TbConta ORDER BY IdConta");

// The static directory and flag build the database once per process, on the first call; later
// calls just return the default connection.
QSqlDatabase Banco()
{
    static QTemporaryDir pasta;
    static bool pronto = false;
    if (!pronto) {
        // Passing no connection name registers the default connection, which is the one
        // QSqlDatabase::database() returns below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(pasta.filePath(QStringLiteral("bench.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE TbConta (IdConta INTEGER PRIMARY KEY, IdCliente INTEGER, "
                              "NomeCliente VARCHAR(60), NumeroCartao INTEGER, Saldo NUMERIC(12,2), "
                              "Limite NUMERIC(12,2), DataAbertura DATE, StAtivo BOOLEAN, "
                              "Observacao VARCHAR(100), Turma VARCHAR(10))"));
        // All 100 000 inserts run in one transaction.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO TbConta VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (int i = 1; i <= Linhas; ++i) {
            q.addBindValue(i);
            q.addBindValue(i * 7);
            q.addBindValue(QStringLiteral("Cliente número %1 da escola").arg(i));
            q.addBindValue(1000000 + i);
            // Saldo is sent as text, e.g. i = 7 gives "7.25" and i = 5000 gives "0.25".
            q.addBindValue(QString::number(i % 5000) + QStringLiteral(".25"));
            q.addBindValue(QStringLiteral("50.00"));
            // The day cycles from 01 to 28, zero-padded; for example, i = 28 gives day 01.
            q.addBindValue(QStringLiteral("2026-02-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            // Every third row is inactive, and every fourth row has a null Observacao.
            q.addBindValue(i % 3 != 0);
            q.addBindValue(i % 4 ? QVariant(QStringLiteral("sem restrições")) : QVariant());
            q.addBindValue(QStringLiteral("T%1").arg(i % 40));
            q.exec();
        }
        db.commit();
        pronto = true;
    }
    return QSqlDatabase::database();
}

// HighPrecision asks the driver to return numeric values without converting them to double.
// Forward-only reads in a single pass.
QSqlQuery Executar()
{
    QSqlQuery q(Banco());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(Selecao);
    return q;
}

// Fields are declared in Selecao's column order, so Fields(c) refers to the c-th selected column.
void DefinirCampos(TDataSet& dts)
{
    dts.AddField(QStringLiteral("IdConta"), TFieldType::ftInteger);
    dts.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    dts.AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 60);
    dts.AddField(QStringLiteral("NumeroCartao"), TFieldType::ftInteger);
    dts.AddField(QStringLiteral("Saldo"), TFieldType::ftBCD)->SetDecimais(2);
    dts.AddField(QStringLiteral("Limite"), TFieldType::ftBCD)->SetDecimais(2);
    dts.AddField(QStringLiteral("DataAbertura"), TFieldType::ftDate);
    dts.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
    dts.AddField(QStringLiteral("Observacao"), TFieldType::ftString, 100);
    dts.AddField(QStringLiteral("Turma"), TFieldType::ftString, 10);
}

void BM_ConsultaDireta(benchmark::State& estado)
{
    for (auto _ : estado) {
        QSqlQuery q = Executar();
        qint64 soma = 0;
        // Counting non-null values gives each read a use, so benchmark::DoNotOptimize can keep it
        // from being dropped.
        while (q.next())
            for (int c = 0; c < 10; ++c)
                soma += q.value(c).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(soma);
    }
    estado.SetItemsProcessed(estado.iterations() * Linhas);
}

void BM_DataSetCarregarEPercorrer(benchmark::State& estado)
{
    size_t bytesPorLinha = 0;
    for (auto _ : estado) {
        QSqlQuery q = Executar();
        // glibc's count of allocated heap bytes before loading. The growth after CarregarDe,
        // divided by 100 000, gives bytes per row; for example, 20 000 000 bytes gives 200.
        const size_t antes = mallinfo2().uordblks;
        TDataSet dts;
        DefinirCampos(dts);
        dts.CarregarDe(q);
        // Overwritten each iteration, so the counter reports the last one.
        bytesPorLinha = (mallinfo2().uordblks - antes) / Linhas;
        qint64 soma = 0;
        for (dts.First(); !dts.Eof(); dts.Next())
            for (int c = 0; c < 10; ++c)
                soma += dts.Fields(c)->IsNull() ? 0 : 1;
        benchmark::DoNotOptimize(soma);
    }
    estado.SetItemsProcessed(estado.iterations() * Linhas);
    estado.counters["bytes_por_linha"] = static_cast<double>(bytesPorLinha);
}

// Loads once outside the loop, so only the walk is timed.
void BM_DataSetPercorrerCarregado(benchmark::State& estado)
{
    QSqlQuery q = Executar();
    TDataSet dts;
    DefinirCampos(dts);
    dts.CarregarDe(q);
    for (auto _ : estado) {
        qint64 soma = 0;
        for (dts.First(); !dts.Eof(); dts.Next())
            for (int c = 0; c < 10; ++c)
                soma += dts.Fields(c)->IsNull() ? 0 : 1;
        benchmark::DoNotOptimize(soma);
    }
    estado.SetItemsProcessed(estado.iterations() * Linhas);
}

} // namespace

// Each benchmark runs for at least 3 seconds and reports in milliseconds.
BENCHMARK(BM_ConsultaDireta)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DataSetCarregarEPercorrer)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DataSetPercorrerCarregado)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
