// The counter's money path over a large school (50 000 accounts): the card identification
// and one delivery of five items with its debit, through the delivery's own write, beside the
// same statements replayed directly on the engine; then the postings grow tenfold and the
// same is measured again. Run:
//   build/bench/kelvora_bench_contas            (SQLite)
//   build/bench/kelvora_bench_contas --pg       (PostgreSQL of KELVORA_TEST_PG*)
#include "ConexaoBench.h"
#include "counter/TDmConta.h"
#include "counter/TDmEntregaProduto.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TDmLancamentoConsumoItem.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/TADOStoredProc.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"
#include "server/ProcedimentosServidor.h"
#include "util/Money.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Cards are drawn among this many accounts, and the history spreads its consumptions over accounts
// 1..Contas.
constexpr int Contas = 50000;
// Rounds per Medir call. Each round draws one card, identifies it, then sells once rolled back and
// once committed.
constexpr int Rodadas = 400;

// One statement as the connection's recorder hands it over: the SQL text and its values in
// positional order.
struct TInstrucao
{
    QString Sql;
    QVariantList Valores;
};

struct TTempos
{
    QList<double> Ms;
    // Sorts a copy and takes index p·size, clamped to the last element. With 400 samples, p = 0.5
    // gives index 200 and p = 0.99 gives index 396.
    double Percentil(double p) const
    {
        QList<double> t = Ms;
        std::sort(t.begin(), t.end());
        return t[std::min<qsizetype>(t.size() - 1, qsizetype(p * t.size()))];
    }
};

// On failure, prints the driver error and the last statement, then ends the program, so a failed
// step is never timed as a result.
void Exigir(QSqlQuery& q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(q.lastQuery()));
        std::exit(1);
    }
}

/// History: consumptions [de, ate] of accounts 1..Contas, each with one item, its debit and a
/// credit of the same value, spread over the last 200 days (two postings per consumption).
void GerarHistorico(QSqlDatabase db, bool postgres, int de, int ate, int idCantina, int idProduto)
{
    // Both forms yield one column i running from de to ate: generate_series on PostgreSQL, a
    // recursive CTE on SQLite.
    const QString serie = postgres
        ? QStringLiteral("FROM generate_series(%1, %2) AS s(i)").arg(de).arg(ate)
        : QStringLiteral(
            "FROM (WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "SELECT i FROM n) s")
              .arg(de)
              .arg(ate);
    // Each row is placed 1 to 200 days in the past; for example, i = 450 gives 1 + 450 % 200 = 51
    // days.
    const QString data = postgres
        ? QStringLiteral("LOCALTIMESTAMP - (1 + i % 200) * INTERVAL '1 day'")
        : QStringLiteral("datetime('now', 'localtime', '-' || (1 + i % 200) || ' days')");
    // Accounts cycle through 1..Contas: i = 1 maps to account 2, and i = 50 000 maps to 1 + 0 = 1.
    const QString conta = QStringLiteral("(1 + i % %1)").arg(Contas);
    // Consumption i gets item i, a debit with key 2i − 1 linked to it, and an unlinked credit with
    // key 2i. Each consumption therefore adds two credit rows, and their keys never collide.
    const QStringList sql = {
        QStringLiteral("INSERT INTO \"TbLancamentoConsumo\" (\"IdLancamentoConsumo\", \"IdConta\", "
                       "\"DataHoraConsumo\", \"IdCantina\", \"NumeroCartaoUtilizado\", \"ValorDesconto\") "
                       "SELECT i, %1, %2, %3, 0, 0 %4")
            .arg(conta, data)
            .arg(idCantina)
            .arg(serie),
        QStringLiteral("INSERT INTO \"TbLancamentoConsumoItem\" (\"IdLancamentoConsumoItem\", "
                       "\"IdLancamentoConsumo\", \"IdProduto\", \"Quantidade\", \"PrecoUnitario\") "
                       "SELECT i, i, %1, 1, 4.5 %2")
            .arg(idProduto)
            .arg(serie),
        QStringLiteral("INSERT INTO \"TbLancamentoCredito\" (\"IdLancamentoCredito\", \"IdConta\", "
                       "\"IdLancamentoConsumo\", \"Valor\", \"DataHoraLancamento\") SELECT 2 * i - 1, %1, i, "
                       "-4.5, %2 %3")
            .arg(conta, data, serie),
        QStringLiteral(
            "INSERT INTO \"TbLancamentoCredito\" (\"IdLancamentoCredito\", \"IdConta\", \"Valor\", "
            "\"DataHoraLancamento\") SELECT 2 * i, %1, 4.5, %2 %3")
            .arg(conta, data, serie),
    };
    QSqlQuery q(db);
    // All four inserts share one transaction; any failed step exits before the commit.
    Exigir(q, db.transaction());
    for (const QString& s : sql)
        Exigir(q, q.exec(s));
    Exigir(q, db.commit());
    // Called after rows with explicit keys were written, and before any module writes in Medir.
    AtualizadorEsquema::SincronizarSequencias(db, postgres ? TMotor::PostgreSQL : TMotor::SQLite);
    // Refreshes statistics on either engine; the result is not checked.
    q.exec(QStringLiteral("ANALYZE"));
}

/// The recorded statements, sent again through plain prepared queries in one transaction that
/// is rolled back (the recorded keys stay free); every row is read.
double Repetir(QSqlDatabase db, bool postgres, const QList<TInstrucao>& instrucoes,
    QHash<QString, std::shared_ptr<QSqlQuery>>& preparadas)
{
    QElapsedTimer relogio;
    relogio.start();
    QSqlQuery inicio(db);
    // On SQLite, BEGIN IMMEDIATE takes the write lock at the start, as a writing transaction does;
    // PostgreSQL uses a plain BEGIN.
    Exigir(inicio, inicio.exec(postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")));
    for (const TInstrucao& i : instrucoes) {
        // The cache is keyed by SQL text: the first time a statement is seen it is prepared, and
        // later rounds and later calls reuse it, so the replay pays no repeated prepare.
        std::shared_ptr<QSqlQuery>& q = preparadas[i.Sql];
        if (!q) {
            q = std::make_shared<QSqlQuery>(db);
            q->setForwardOnly(true);
            Exigir(*q, q->prepare(i.Sql));
        }
        for (int k = 0; k < i.Valores.size(); ++k)
            q->bindValue(k, i.Valores[k]);
        Exigir(*q, q->exec());
        // Every column of every returned row is fetched, matching what the module does with its
        // result.
        while (q->next())
            for (int c = 0; c < q->record().count(); ++c)
                q->value(c);
        q->finish();
    }
    QSqlQuery fim(db);
    // Rolling back leaves no replayed rows and keeps the recorded keys free for the module's next
    // run. The rollback is inside the timed span.
    Exigir(fim, fim.exec(QStringLiteral("ROLLBACK")));
    return relogio.nsecsElapsed() / 1e6;
}

// The fixed data a round needs: the canteen, the products to sell, and the lowest permanent card
// number.
struct TEscola
{
    int IdCantina = 0;
    QList<int> Produtos;
    int PrimeiroCartao = 0;
};

void Medir(TDmConexao& conexao, bool postgres, const TEscola& escola, const char* rotulo)
{
    QSqlDatabase db = conexao.Database();
    TDmConta conta(nullptr, &conexao);
    TDmEntregaProduto entregas(nullptr, &conexao);
    TDmLancamentoConsumo lista(nullptr, &conexao);
    TDmLancamentoConsumoItem listaItens(nullptr, &conexao);
    // Header and items are edited in memory and written only by the delivery's Gravar.
    lista.SetEdicaoEmMemoria(true);
    listaItens.SetEdicaoEmMemoria(true);
    TDataSet* cabecalho = lista.dts;
    TDataSet* itens = listaItens.dts;
    // Each Medir call builds a generator with the same seed, so both measurements draw the same
    // sequence of cards.
    QRandomGenerator sorteio(20261213);
    QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
    QList<TInstrucao> gravadas;
    // The recorder captures a reference to the local list; it is cleared before each recorded run
    // and removed at the end of Medir.
    conexao.DefinirGravador([&gravadas](const QString& sql, const QVariantList& valores) {
        gravadas.append({ sql, valores });
    });

    TTempos idModulo, idDireto, idDuplo, vendaModulo, vendaDireto, vendaConfirmada;
    TADOStoredProc sp(nullptr, &conexao);
    sp.SetProcedureName(QStringLiteral("SpIdentificarConta_NumeroCartao"));
    for (int r = 0; r < Rodadas; ++r) {
        // Adds an offset in 0..Contas − 1 to the lowest permanent card.
        const int cartao = escola.PrimeiroCartao + int(sorteio.bounded(Contas));
        QElapsedTimer relogio;

        // The procedure, run once and its row read (after a first run that warms the pages and
        // records the statements); then as IdentificarConta runs it (twice).
        const auto identificar = [&] {
            // Each call closes the procedure, sets the drawn card and runs it again.
            sp.Close();
            sp.Refresh();
            sp.Parameters().ParamByName(QStringLiteral("@NumeroCartao"))->SetValue(cartao);
            sp.Open();
        };
        gravadas.clear();
        identificar();
        // Keeps what the first, untimed run recorded; only the second run is timed.
        const QList<TInstrucao> identificacao = gravadas;
        relogio.start();
        identificar();
        idModulo.Ms << relogio.nsecsElapsed() / 1e6;
        // Checked after timing: exactly one row is expected, otherwise the program exits.
        if (sp.RecordCount() != 1) {
            std::fprintf(stderr, "cartão %d não identificado\n", cartao);
            std::exit(1);
        }
        idDireto.Ms << Repetir(db, postgres, identificacao, preparadas);
        relogio.restart();
        // Timed on its own and printed without a direct counterpart.
        conta.IdentificarConta(cartao);
        idDuplo.Ms << relogio.nsecsElapsed() / 1e6;
        // The account found by IdentificarConta becomes the delivery header's account.
        const int idConta
            = conta.SpIdentificarConta_NumeroCartao->FieldByName(QStringLiteral("IdConta"))->AsInteger();

        // A delivery of five items as the delivery window writes it (header and items in memory,
        // then the window's own write), rolled back, beside the same statements replayed.
        cabecalho->Close();
        lista.FiltrarLancamentoConsumo(0);
        cabecalho->Open();
        lista.NovoLancamento(idConta, cartao, escola.IdCantina);
        itens->Close();
        listaItens.FiltrarLancamentoConsumo(0);
        itens->Open();
        // With five products, k % 5 sells each product once at quantity 1 and price 0.10.
        for (int k = 0; k < 5; ++k)
            listaItens.AdicionarItem(escola.Produtos[k % escola.Produtos.size()], QString::number(k),
                QStringLiteral("Produto"), QStringLiteral("FIN"), Money::DeInteiro(1), Money(),
                *Money::DeTextoSql(u"0.10"));
        TDmEntregaProduto::TEntrega entrega;
        entrega.IdUsuarioAtendente = 900;
        entrega.Cabecalho = cabecalho;
        entrega.Itens = itens;
        // 0.50 equals five items at 0.10 each.
        entrega.ValorTotalGeral = *Money::DeTextoSql(u"0.50");
        auto vender = [&] {
            entregas.Gravar(entrega);
        };
        // An outer transaction makes the write's own one a part of it, so it can be undone.
        const auto venderDesfazendo = [&] {
            conexao.IniciarTransacao();
            vender();
            conexao.DesfazerTransacao();
        };
        gravadas.clear();
        // The first run records the statements and the second is timed; both are undone by the
        // outer transaction.
        venderDesfazendo();
        const QList<TInstrucao> venda = gravadas;
        relogio.restart();
        venderDesfazendo();
        vendaModulo.Ms << relogio.nsecsElapsed() / 1e6;
        vendaDireto.Ms << Repetir(db, postgres, venda, preparadas);

        // And for real: committed, as the counter does.
        relogio.restart();
        // Committed, so it uses keys and stock and debits the account. Across two Medir calls that
        // is at most 800 × 0.50 = 400 for one account, below the balance of 1000 each account
        // starts with.
        vender();
        vendaConfirmada.Ms << relogio.nsecsElapsed() / 1e6;
    }
    // Removed before the local list the recorder appends to goes out of scope.
    conexao.DefinirGravador({});
    // Without a direct series, only the module percentiles are printed; the ratio divides the two
    // p50 values.
    const auto linha = [](const char* nome, const TTempos& m, const TTempos* d) {
        if (d)
            std::printf("  %-36s p50 %6.2f ms  p99 %6.2f ms | direto p50 %6.2f  p99 %6.2f | razão p50 %.2f\n",
                nome, m.Percentil(0.5), m.Percentil(0.99), d->Percentil(0.5), d->Percentil(0.99),
                m.Percentil(0.5) / d->Percentil(0.5));
        else
            std::printf("  %-36s p50 %6.2f ms  p99 %6.2f ms\n", nome, m.Percentil(0.5), m.Percentil(0.99));
    };
    std::printf("%s\n", rotulo);
    linha("SpIdentificarConta_NumeroCartao", idModulo, &idDireto);
    linha("IdentificarConta (executa e abre)", idDuplo, nullptr);
    linha("entrega 5 itens + débito (rollback)", vendaModulo, &vendaDireto);
    linha("entrega 5 itens + débito (commit)", vendaConfirmada, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool postgres = app.arguments().contains(QStringLiteral("--pg"));
    // Registered before the connection is opened and before the procedure runs in Medir.
    RegistrarProcedimentosServidor();

    QTemporaryDir pasta;
    TDmConexao conexao;
    ConectarBench(
        conexao, postgres, pasta.filePath(QStringLiteral("bench.db")), QStringLiteral("bench_contas"));
    QSqlDatabase db = conexao.Database();
    AtualizadorEsquema::Atualizar(db, conexao.Motor());
    conexao.RecarregarEsquema();
    QElapsedTimer relogio;
    relogio.start();
    // A school of exactly 50 000 accounts: the generated clients only, with a canteen and
    // five products of the demo's kind.
    QSqlQuery q(db);
    // Canteen 1 and user 900 match escola.IdCantina and the IdUsuarioAtendente set on each
    // delivery.
    Exigir(q,
        q.exec(QStringLiteral("INSERT INTO \"TbCantina\" (\"IdCantina\", \"NomeCantina\", \"StAtivo\") "
                              "VALUES (1, 'Central', 1)")));
    Exigir(q,
        q.exec(
            QStringLiteral("INSERT INTO \"TbUsuario\" (\"IdUsuario\", \"Login\", \"Senha\", \"NomeUsuario\") "
                           "VALUES (900, 'atendente', 'x', 'Atendente')")));
    TEscola escola { 1, {}, 0 };
    for (int p = 1; p <= 5; ++p) {
        Exigir(q,
            q.exec(QStringLiteral(
                "INSERT INTO \"TbProduto\" (\"IdProduto\", \"CodigoProduto\", \"NomeProduto\", "
                "\"TipoProduto\", \"ValorPrecoVenda\", \"StAtivo\") VALUES (%1, '%1', 'Produto %1', "
                "'FIN', 0.10, 1)")
                       .arg(p)));
        // Stock of one million per product; 800 committed deliveries take 800 units of each.
        Exigir(q,
            q.exec(QStringLiteral(
                "INSERT INTO \"TbProdutoEstoque\" (\"IdProduto\", \"IdCantina\", \"QtdeEstoque\") "
                "VALUES (%1, 1, 1000000)")
                       .arg(p)));
        escola.Produtos << p;
    }
    DadosDemo::GerarClientes(conexao, Contas);
    // Drawn cards are offsets from this lowest permanent card.
    escola.PrimeiroCartao
        = conexao.ObterValor(QStringLiteral("SELECT MIN(NumeroCartaoPermanente) FROM TbCliente")).toInt();
    // Every account can pay for the whole run.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbConta SET SaldoAtual = 1000"));
    // Consumptions 1..50 000 produce 100 000 credit rows.
    GerarHistorico(db, postgres, 1, 50000, escola.IdCantina, 1);
    std::printf("%s: %d contas e 100 000 lançamentos gerados em %.1f s\n", postgres ? "PostgreSQL" : "SQLite",
        Contas, relogio.elapsed() / 1000.0);
    Medir(conexao, postgres, escola, "100 000 lançamentos");

    relogio.restart();
    // Past the benchmark's own consumptions.
    // Past every key in use (credits take 2i - 1 and 2i).
    int base = 0;
    // Base is the highest key over the three tables, counting the benchmark's committed
    // deliveries.
    for (const char* tabela : { "LancamentoConsumo", "LancamentoConsumoItem", "LancamentoCredito" })
        base = std::max(base,
            conexao.ObterValor(QStringLiteral("SELECT MAX(Id%1) FROM Tb%1").arg(QLatin1String(tabela)))
                .toInt());
    // 450 000 more consumptions add 900 000 credit rows, for a total of 1 000 000. Credit keys
    // start at 2·base + 1, above every key already used.
    GerarHistorico(db, postgres, base + 1, base + 450000, escola.IdCantina, 1);
    std::printf("mais 900 000 lançamentos em %.1f s\n", relogio.elapsed() / 1000.0);
    Medir(conexao, postgres, escola, "1 000 000 lançamentos");
    // Drops the schema ConectarBench created for this run.
    if (postgres)
        QSqlQuery(db).exec(QStringLiteral("DROP SCHEMA bench_contas CASCADE"));
    return 0;
}
