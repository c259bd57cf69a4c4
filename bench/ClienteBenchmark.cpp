// The client quick search as the operator types, over a large school: the search module
// (PesquisarPorNomeOuLogin and its 50-row list) beside the same statement run directly on
// the engine, reading as many rows. Run:
//   build/bench/kelvora_bench_clientes [quantidade]            (SQLite)
//   build/bench/kelvora_bench_clientes --pg [quantidade]       (PostgreSQL of KELVORA_TEST_PG*)
#include "ConexaoBench.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "data/sql/SqlDialeto.h"
#include "registers/TDmCliente.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Each search text is timed this many times on each path, and the median of the samples is
// reported.
constexpr int Repeticoes = 15;

// Takes the list by value, so sorting leaves the caller's list alone. Returns the element at
// size/2 after sorting; with the 15 samples used here, that is index 7.
double Mediana(QList<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool postgres = args.contains(QStringLiteral("--pg"));
    // Any positive integer argument replaces the default, and the last one wins. "--pg" converts
    // to 0, so it is skipped.
    int quantidade = 50000;
    for (const QString& a : args.mid(1))
        if (a.toInt() > 0)
            quantidade = a.toInt();

    QTemporaryDir pasta;
    TDmConexao conexao;
    ConectarBench(
        conexao, postgres, pasta.filePath(QStringLiteral("bench.db")), QStringLiteral("bench_clientes"));
    QSqlDatabase db = conexao.Database();
    // The schema is updated before the connection reloads it, so the reload reflects the tables
    // just created.
    AtualizadorEsquema::Atualizar(db, conexao.Motor());
    conexao.RecarregarEsquema();
    QElapsedTimer relogio;
    relogio.start();
    DadosDemo::GerarClientes(conexao, quantidade);
    // Refreshes the PostgreSQL planner statistics for the generated clients before any search is
    // timed.
    if (postgres)
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    std::printf("%s: %d clientes gerados em %.1f s\n", postgres ? "PostgreSQL" : "SQLite", quantidade,
        relogio.elapsed() / 1000.0);

    TDmCliente modulo(nullptr, &conexao);
    std::printf("%-12s %8s %8s %6s %6s\n", "texto", "modulo", "direto", "razao", "linhas");
    // Mimics an operator typing: growing prefixes of one name, then other names, a text with
    // digits and a slash, and a string unlike the others.
    const QStringList digitacao = { QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ana"),
        QStringLiteral("ana s"), QStringLiteral("ana si"), QStringLiteral("ana sil"),
        QStringLiteral("ana silva"), QStringLiteral("jose"), QStringLiteral("oliveira"),
        QStringLiteral("12/3"), QStringLiteral("zzz") };
    for (const QString& texto : digitacao) {
        QList<double> tempoModulo;
        QList<double> tempoDireto;
        int linhas = 0;
        for (int r = 0; r < Repeticoes; ++r) {
            relogio.restart();
            // The module time covers setting up the search, opening the dataset and counting its
            // rows.
            modulo.PesquisarPorNomeOuLogin(texto);
            modulo.dtsPesquisa->Open();
            linhas = modulo.dtsPesquisa->RecordCount();
            tempoModulo << relogio.nsecsElapsed() / 1e6;

            // The same statement, as the engine receives it, read directly.
            const QString sql = SqlDialeto::ComLimite(
                conexao.Dialeto().Traduzir(modulo.dtsPesquisa->CommandText()).first().Sql,
                T_DmModeloDatasetPesquisa::LimitePadraoPesquisa);
            // The direct path runs the module's own command text, translated by the connection's
            // dialect (the first statement only) with the same row limit appended, so both paths
            // send the engine the same SQL.
            relogio.restart();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(sql);
            int n = 0;
            // Reads no more rows than the module's limit and fetches the first four columns of
            // each, so the values are really read.
            while (n < T_DmModeloDatasetPesquisa::LimitePadraoPesquisa && q.next()) {
                for (int c = 0; c < 4; ++c)
                    q.value(c);
                ++n;
            }
            q.finish();
            tempoDireto << relogio.nsecsElapsed() / 1e6;
        }
        const double m = Mediana(tempoModulo);
        const double d = Mediana(tempoDireto);
        // The ratio is module median over direct median; for example, 3.0 ms against 1.5 ms prints
        // 2.00.
        std::printf("%-12s %7.1fms %7.1fms %6.2f %6d\n", qPrintable(texto), m, d, m / d, linhas);
    }
    // Drops the schema ConectarBench created; the SQLite file goes with the temporary directory.
    if (postgres)
        QSqlQuery(db).exec(QStringLiteral("DROP SCHEMA bench_clientes CASCADE"));
    return 0;
}
