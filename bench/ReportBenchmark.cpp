// The report engine on a grouped report of 1 000 and 10 000 rows: time to the first page
// (prepared and drawn), to the whole PDF, pages per second and PDF bytes per page, beside
// the raw read of the same rows through the connection in the same run. Run:
//   build/bench/kelvora_bench_relatorio            (SQLite)
//   build/bench/kelvora_bench_relatorio --pg       (PostgreSQL of KELVORA_TEST_PG*)
//   ... --manter <pasta>                           (keeps the PDFs there, to look at them)
#include "ConexaoBench.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/PintorRelatorio.h"
#include "reports/engine/TRelatorio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The :Limite parameter bounds IdVenda, so the one table of 10 000 rows serves both sizes.
// Ordering by Cantina first keeps each canteen's rows together for the group band keyed on
// Cantina.
const QString Sql = QStringLiteral("SELECT IdVenda, Cantina, Produto, Quantidade, Valor, DataVenda\r\n"
                                   "FROM TbVendaBench WHERE IdVenda <= :Limite ORDER BY Cantina, IdVenda");

// Creates the bench table and fills rows numbered 1..linhas inside one transaction. A failed
// CREATE prints the driver's error and ends the process with exit code 1.
void Criar(T_DmModeloConexao& conexao, bool postgres, int linhas)
{
    QSqlDatabase db = conexao.Database();
    QSqlQuery q(db);
    // On PostgreSQL each name is double-quoted, which keeps its letter case as written; unquoted
    // names there fold to lower case.
    const QString texto = postgres ? QStringLiteral("\"%1\"") : QStringLiteral("%1");
    auto n = [&](const char* nome) {
        return texto.arg(QString::fromLatin1(nome));
    };
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, %3 VARCHAR(40), %4 VARCHAR(60), "
                               "%5 INTEGER, %6 NUMERIC(12,2), %7 DATE)")
                    .arg(n("TbVendaBench"), n("IdVenda"), n("Cantina"), n("Produto"), n("Quantidade"),
                        n("Valor"), n("DataVenda")))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?)").arg(n("TbVendaBench")));
    for (int i = 1; i <= linhas; ++i) {
        q.addBindValue(i);
        // Twelve canteens, zero-padded so text order matches number order: i=1 gives "Cantina 02",
        // i=11 gives "Cantina 12", i=12 gives "Cantina 01".
        q.addBindValue(QStringLiteral("Cantina %1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Produto número %1 do cardápio").arg(i % 97));
        q.addBindValue(1 + i % 5);
        // Sent as two-decimal text. i%40 runs 0..39, so values go from 2.50 to 31.75; for example,
        // i=1 gives 2.5+0.75 = "3.25".
        q.addBindValue(QString::number(2.5 + (i % 40) * 0.75, 'f', 2));
        q.addBindValue(QDate(2024, 1, 1).addDays(i % 200));
        q.exec();
    }
    // One commit after the loop, so all rows are written together.
    db.commit();
    conexao.RecarregarEsquema();
}

// Builds a text object 5 units tall at x. Without direita it keeps the object's default alignment;
// formato is empty unless given.
TObjetoModelo Texto(const QString& nome, double x, double largura, const QString& texto,
    const QString& formato = {}, bool direita = false)
{
    TObjetoModelo o;
    o.Nome = nome;
    o.X = x;
    o.Largura = largura;
    o.Altura = 5;
    o.Texto = texto;
    o.Formato = formato;
    if (direita)
        o.Alinhamento = Qt::AlignRight | Qt::AlignTop;
    return o;
}

// Builds the grouped model: a page header and footer, a header and footer per canteen around the
// detail band, and a closing summary, all fed by the single data set "Vendas" running Sql.
TModeloRelatorio Modelo()
{
    TModeloRelatorio m;
    m.Nome = QStringLiteral("VendasPorCantina");
    m.Titulo = QStringLiteral("Vendas por cantina");
    m.ConjuntosDados = { { QStringLiteral("Vendas"), Sql } };
    auto banda = [](TTipoBanda tipo, const QString& nome, double altura, QList<TObjetoModelo> objetos) {
        TBandaModelo b;
        b.Tipo = tipo;
        b.Nome = nome;
        b.Altura = altura;
        b.Objetos = std::move(objetos);
        return b;
    };
    TBandaModelo cabecalho = banda(TTipoBanda::CabecalhoGrupo, QStringLiteral("CabCantina"), 7,
        { Texto(QStringLiteral("Cantina"), 0, 120, QStringLiteral("[Vendas.\"Cantina\"]")) });
    // The group follows the Cantina value of each row. BandaDados ties this header to the detail
    // band named "Dados", and ManterComDados is switched on for it.
    cabecalho.Condicao = QStringLiteral("Vendas.\"Cantina\"");
    cabecalho.BandaDados = QStringLiteral("Dados");
    cabecalho.ManterComDados = true;
    // Objetos[0] is the single Cantina text given just above, made bold.
    cabecalho.Objetos[0].Fonte.Negrito = true;
    TBandaModelo dados = banda(TTipoBanda::DadosMestre, QStringLiteral("Dados"), 5,
        { Texto(QStringLiteral("Id"), 0, 15, QStringLiteral("[Vendas.\"IdVenda\"]")),
            Texto(QStringLiteral("Produto"), 16, 90, QStringLiteral("[Vendas.\"Produto\"]")),
            Texto(QStringLiteral("Qtde"), 107, 15, QStringLiteral("[Vendas.\"Quantidade\"]"), {}, true),
            Texto(QStringLiteral("Valor"), 123, 25, QStringLiteral("[Vendas.\"Valor\"]"),
                QStringLiteral(",0.00"), true),
            Texto(QStringLiteral("Data"), 150, 25, QStringLiteral("[Vendas.\"DataVenda\"]"),
                QStringLiteral("dd/mm/yyyy")) });
    dados.ConjuntoDados = QStringLiteral("Vendas");
    TBandaModelo rodape = banda(TTipoBanda::RodapeGrupo, QStringLiteral("RodCantina"), 8,
        { Texto(QStringLiteral("Qtd"), 0, 100, QStringLiteral("[COUNT()] vendas")),
            Texto(QStringLiteral("Soma"), 123, 25, QStringLiteral("[SUM(Vendas.\"Valor\")]"),
                QStringLiteral(",0.00"), true) });
    // Pairs this footer with the group header by its name "CabCantina".
    rodape.BandaCabecalho = QStringLiteral("CabCantina");
    m.Bandas = { banda(TTipoBanda::CabecalhoPagina, QStringLiteral("Cab"), 10,
                     { Texto(QStringLiteral("Titulo"), 0, 120, QStringLiteral("[TituloRelatorio]")),
                         Texto(QStringLiteral("Pag"), 130, 60,
                             QStringLiteral("Página [Page] de [TotalPages]"), {}, true) }),
        banda(TTipoBanda::RodapePagina, QStringLiteral("Rod"), 6,
            { Texto(QStringLiteral("Emitido"), 0, 100, QStringLiteral("Emitido em [Data]")) }),
        cabecalho, dados, rodape,
        banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 8,
            { Texto(QStringLiteral("Total"), 0, 100, QStringLiteral("Total geral")),
                Texto(QStringLiteral("Soma"), 123, 25, QStringLiteral("[SUM(Vendas.\"Valor\")]"),
                    QStringLiteral(",0.00"), true) }) };
    return m;
}

} // namespace

// Fills the database once with 10 000 rows, then runs three rounds for 1 000 rows and three for 10
// 000, printing one table line per round.
int main(int argc, char** argv)
{
    // A GUI application object, because the first page is painted into a QImage.
    QApplication app(argc, argv);
    const bool postgres = app.arguments().contains(QStringLiteral("--pg"));
    // The temporary folder holds the SQLite file and, unless --manter names another folder, the
    // PDFs; it is removed when main returns.
    QTemporaryDir pasta;
    T_DmModeloConexao conexao;
    ConectarBench(
        conexao, postgres, pasta.filePath(QStringLiteral("bench.db")), QStringLiteral("bench_relatorio"));
    Criar(conexao, postgres, 10000);
    // Built once and reused by all six rounds.
    const TRelatorio relatorio(Modelo());

    std::printf("motor: %s\n", postgres ? "PostgreSQL" : "SQLite");
    std::printf("%7s %9s %10s %12s %10s %7s %9s %10s\n", "linhas", "SQL (ms)", "prep (ms)", "1a pág (ms)",
        "PDF (ms)", "págs", "págs/s", "bytes/pág");
    for (int linhas : { 1000, 10000 }) {
        TLista parametros;
        parametros.Add(QStringLiteral("Limite"), linhas);
        for (int rodada = 0; rodada < 3; ++rodada) {
            QElapsedTimer t;
            t.start();
            // The callback returns linhas for whatever parameter is asked. All six columns are
            // read on every row, so the time covers fetching values and not only stepping the
            // cursor.
            QSqlQuery& q = conexao.Executar(Sql, [&](const QString&) { return QVariant(linhas); });
            qint64 lidas = 0;
            while (q.next()) {
                for (int c = 0; c < 6; ++c)
                    q.value(c);
                ++lidas;
            }
            // Releases the result set before the report opens its own on the same connection.
            q.finish();
            const double sql = t.nsecsElapsed() / 1e6;

            t.restart();
            // The timer keeps running after prep is taken, so primeiraPagina is prep plus painting
            // the first page at scale 1.0.
            const TRelatorioPreparado preparado = relatorio.Executar(&conexao, parametros);
            const double prep = t.nsecsElapsed() / 1e6;
            const QImage primeira = PintorRelatorio::Imagem(preparado.Paginas.first(), 1.0);
            const double primeiraPagina = t.nsecsElapsed() / 1e6;

            const qsizetype manter = app.arguments().indexOf(QStringLiteral("--manter"));
            // Index 0 is the program path, so manter > 0 only accepts a real option; the folder is
            // the argument that follows it.
            const QString destino = manter > 0 ? app.arguments().value(manter + 1) : pasta.path();
            const QString arquivo = destino + QStringLiteral("/relatorio-%1.pdf").arg(linhas);
            QElapsedTimer tPdf;
            tPdf.start();
            ExportacaoRelatorio::ExportarPdf(preparado, arquivo);
            const double pdf = tPdf.nsecsElapsed() / 1e6;
            // total is prepare plus PDF and leaves out the first-page painting. Pages per second
            // is pages / (total / 1000); for example, 200 pages in 400 ms gives 500.
            const double total = prep + pdf;
            const auto paginas = preparado.Paginas.size();
            // Bytes per page is taken from the written file; the divisor is at least 1, so 0 pages
            // divides by 1.
            const qint64 bytes = QFileInfo(arquivo).size();
            // A short read or a null image ends the run with exit code 1 before that round's line
            // is printed.
            if (lidas != linhas || primeira.isNull())
                return 1;
            std::printf("%7d %9.1f %10.1f %12.1f %10.1f %7lld %9.1f %10lld   (todo o arquivo: %.1f ms)\n",
                linhas, sql, prep, primeiraPagina, pdf, static_cast<long long>(paginas),
                paginas / (total / 1000.0), static_cast<long long>(bytes / std::max<qsizetype>(1, paginas)),
                total);
        }
    }
    return 0;
}
