// The academic import of a school's file: analysis (sorting the lines into registered and new
// clients) and the import in one transaction, on a register that already holds half of the
// file's clients; beside it, the raw floor: the same rows written by prepared statements alone
// (an UPDATE by login for each registered client, an INSERT for each new one) in one
// transaction that is rolled back. Run:
//   build/bench/kelvora_bench_importacao [linhas]          (SQLite)
//   build/bench/kelvora_bench_importacao --pg [linhas]     (PostgreSQL of KELVORA_TEST_PG*)
#include "ConexaoBench.h"
#include "data/TDmConexao.h"
#include "importing/GeradorArquivoAcademico.h"
#include "importing/TDmImportacaoAcademica.h"
#include "importing/TImportacaoAcademica.h"
#include "registers/TDmCliente.h"
#include "server/EsquemaBanco.h"
#include "server/ProcedimentosServidor.h"
#include "ui/T_FrmModeloProgressBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct TTempos
{
    double Leitura = 0;
    double Analise = 0;
    double Importacao = 0;
    double Atualizacoes = 0; // of the import: the existing clients' part
};

// Reads the file's bytes, analyses and imports every line, as the wizard does.
TTempos Importar(T_DmModeloConexao& conexao, const QByteArray& arquivo)
{
    TTempos t;
    QElapsedTimer relogio;
    relogio.start();
    const TLeituraArquivo leitura = TArquivoImportacaoAcademica::Ler(arquivo);
    t.Leitura = relogio.nsecsElapsed() / 1e9;

    TDmCliente cliente(nullptr, &conexao);
    TDmImportacaoAcademica importacao(nullptr, &conexao);
    TImportacaoAcademica processo(importacao, cliente);
    T_FrmModeloProgressBar progresso; // as in the wizard: each step repaints and handles events
    const auto avancar = [&](int i) {
        progresso.AtualizarPosicao(i);
    };
    relogio.restart();
    progresso.Iniciar();
    progresso.DefinirMaximo(int(leitura.Clientes.size()));
    processo.Analisar(leitura.Clientes, avancar);
    progresso.Finalizar();
    t.Analise = relogio.nsecsElapsed() / 1e9;

    relogio.restart();
    progresso.Iniciar();
    progresso.DefinirMaximo(processo.PassosImportacao(false));
    // The log's heading of the inserts ends the updates.
    const auto log = [&](const QString& linha) {
        if (linha == QLatin1String("Inserindo novos clientes..."))
            t.Atualizacoes = relogio.nsecsElapsed() / 1e9;
    };
    processo.Importar(
        { 1, false }, avancar, log, [](TDataSet&) { return true; }, [](TDataSet&) { return true; });
    progresso.Finalizar();
    t.Importacao = relogio.nsecsElapsed() / 1e9;
    return t;
}

/// The same personal data written straight through the driver, without the client module's
/// checks, keys, accounts or the import's bookkeeping.
double GravarBruto(QSqlDatabase db, const QByteArray& arquivo, int Existentes)
{
    const TLeituraArquivo leitura = TArquivoImportacaoAcademica::Ler(arquivo);
    QElapsedTimer relogio;
    relogio.start();
    db.transaction();
    QSqlQuery atualizar(db);
    atualizar.prepare(
        QStringLiteral("UPDATE \"TbClienteNaoIntegrado\" SET \"NomeCliente\" = ?, \"Email\" = ?, "
                       "\"Fone\" = ?, \"Logradouro\" = ?, \"Cidade\" = ? WHERE \"Login\" = ?"));
    QSqlQuery inserir(db);
    inserir.prepare(
        QStringLiteral("INSERT INTO \"TbClienteNaoIntegrado\" (\"NomeCliente\", \"Login\", \"Email\", "
                       "\"Fone\", \"Logradouro\", \"Cidade\") VALUES (?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const TCliente& c : leitura.Clientes) {
        const bool registrado = n++ < Existentes; // the file's first half is registered
        QSqlQuery& q = registrado ? atualizar : inserir;
        q.addBindValue(c.Nome);
        if (!registrado)
            q.addBindValue(c.Login);
        q.addBindValue(c.Email);
        q.addBindValue(c.Fone);
        q.addBindValue(c.Logradouro);
        q.addBindValue(c.Cidade);
        if (registrado)
            q.addBindValue(c.Login);
        if (!q.exec())
            std::fprintf(stderr, "bruto: %s\n", qPrintable(q.lastError().text()));
    }
    const double tempo = relogio.nsecsElapsed() / 1e9;
    db.rollback();
    return tempo;
}

QByteArray Arquivo(int Primeiro, int Ultimo)
{
    QStringList linhas;
    for (int n = Primeiro; n <= Ultimo; ++n)
        linhas << GeradorArquivoAcademico::Linha(GeradorArquivoAcademico::Cliente(n));
    return GeradorArquivoAcademico::Arquivo(linhas, false);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool postgres = args.contains(QStringLiteral("--pg"));
    int linhas = 10000;
    for (const QString& a : args.mid(1))
        if (a.toInt() > 0)
            linhas = a.toInt();

    QTemporaryDir pasta;
    TDmConexao conexao;
    ConectarBench(
        conexao, postgres, pasta.filePath(QStringLiteral("bench.db")), QStringLiteral("bench_importacao"));
    RegistrarProcedimentosServidor();
    QSqlDatabase db = conexao.Database();
    AtualizadorEsquema::Atualizar(db, conexao.Motor());
    conexao.RecarregarEsquema();
    conexao.ExecutarSQL(
        QStringLiteral("INSERT INTO TbClienteTipo ( IdClienteTipo, NomeClienteTipo, "
                       "StPermiteSaldoNegativo, ValorMaximoConsumoDiario ) VALUES ( 1, 'Aluno', 0, 0 )"));

    const char* motor = postgres ? "PostgreSQL" : "SQLite";
    // Half of the file's clients are registered first, by an import of their own.
    const TTempos primeira = Importar(conexao, Arquivo(1, linhas / 2));
    std::printf("%s: %d clientes novos importados em %.2f s (análise %.2f s)\n", motor, linhas / 2,
        primeira.Importacao, primeira.Analise);
    if (postgres)
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));

    const TTempos t = Importar(conexao, Arquivo(1, linhas));
    std::printf("%s: %d linhas (%d existentes, %d novas): leitura %.2f s, análise %.2f s, importação %.2f s "
                "(atualizações %.2f s, inserções %.2f s), total %.2f s\n",
        motor, linhas, linhas / 2, linhas - linhas / 2, t.Leitura, t.Analise, t.Importacao, t.Atualizacoes,
        t.Importacao - t.Atualizacoes, t.Leitura + t.Analise + t.Importacao);
    const double bruto = GravarBruto(db, Arquivo(1, linhas), linhas / 2);
    std::printf("%s: bruto, as mesmas %d linhas por instruções preparadas: %.2f s (importação %.1fx)\n",
        motor, linhas, bruto, t.Importacao / bruto);
    if (postgres)
        QSqlQuery(db).exec(QStringLiteral("DROP SCHEMA bench_importacao CASCADE"));
    return 0;
}
