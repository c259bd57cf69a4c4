/*
 * Tests the delivered reports against a real schema on SQLite and PostgreSQL. Each report runs by
 * its code through TDmRelatorioGeral, with a modal hook catching the preview window and keeping
 * its prepared report. The printed text primitives are then read back by band and object and
 * compared with values recomputed from the rows the fixture wrote. The base fixture points the
 * DmConexao and DmControleAcesso2 globals at its own members in SetUp and clears them in TearDown,
 * so Executar only works between the two. The small-school fixture writes known clients, sales and
 * stock, and the demo fixture compares row counts with SQL counts over seeded data.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "data/Funcionalidades.h"
#include "data/TDmConexao.h"
#include "data/TField.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/ExportacaoXlsx.h"
#include "reports/engine/FormatoExibicao.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "server/DadosDemo.h"
#include "server/passos/Passos.h"
#include "support/BancoTeste.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ExecucaoModal.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using EscolaTeste::R;
using TParametros = QList<QPair<QString, QVariant>>;

/// The texts of one printing of a band, by object name.
using TLinhaImpressa = QHash<QString, QString>;

// Groups every text primitive of one band into printed lines, one per distinct Instancia, in the
// order each Instancia is first met. The index map is shared by all pages, so primitives with the
// same Instancia on different pages end up in one line. A band that never printed, or an empty
// report, gives an empty list.
QList<TLinhaImpressa> Linhas(const TRelatorioPreparado& relatorio, const QString& banda)
{
    // Result lines; each maps an object name to the text printed for it in that printing of the
    // band.
    QList<TLinhaImpressa> linhas;
    // Instancia -> position in linhas, so later primitives of the same printing join the line
    // already started.
    QHash<int, qsizetype> indices;
    for (const TPaginaPreparada& pagina : relatorio.Paginas) {
        for (const TPrimitiva& p : pagina.Primitivas) {
            // Only text primitives of the requested band count; drawings, and texts of other
            // bands, are skipped.
            if (p.Banda != banda || p.Tipo != TTipoPrimitiva::Texto)
                continue;
            // First primitive of a new printing: open an empty line and remember where it is.
            if (!indices.contains(p.Instancia)) {
                indices.insert(p.Instancia, linhas.size());
                linhas.append(TLinhaImpressa());
            }
            // If one printing has two texts for the same object, the later one overwrites the
            // earlier.
            linhas[indices.value(p.Instancia)].insert(p.Objeto, p.Texto());
        }
    }
    // Lines come back in first-appearance order, so tests can compare them positionally with their
    // expected lists.
    return linhas;
}

/// The text of the last printing of an object (a total of the summary, a group footer).
QString Texto(const TRelatorioPreparado& relatorio, const QString& objeto)
{
    // Stays empty if the object never printed, so a missing total compares as an empty string.
    QString texto;
    for (const TPaginaPreparada& pagina : relatorio.Paginas)
        for (const TPrimitiva& p : pagina.Primitivas)
            if (p.Objeto == objeto)
                texto = p.Texto();
    // Every page is scanned and the last match wins, so a total that is printed again on a later
    // page gives the later text.
    return texto;
}

// Builds the expected text of a money field with the same formatter and two decimals, so R("9.99")
// and the report's 9,99 give identical strings.
QString Dinheiro(const Money& valor)
{
    // The double conversion follows Money::ParaDouble; the values used here have at most two
    // decimals.
    return FormatoExibicao::Numero(valor.ParaDouble(), 2, true);
}

// Expected text of a quantity column, with three decimals; quantities are whole numbers in these
// tests, e.g. 4 is formatted as 4 with three decimal places.
QString Quantidade(double valor)
{
    return FormatoExibicao::Numero(valor, 3, true);
}

/// Runs reports through the catalogue as the "F10-Relatórios" menu does; every preview is
/// answered here and its prepared report kept.
class RelatoriosEntreguesBase : public ::testing::TestWithParam<Motor>
{
protected:
    // Opens the engine chosen by the test parameter, connects with the real schema and installs
    // the globals and the modal hook. The derived SetUp checks IsSkipped and HasFatalFailure after
    // calling this, so anything here that skips or fails stops it before data is written.
    void SetUp() override
    {
        // One database per test, for the engine given by the suite instantiation.
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // Reports reach the connection and the operator through these globals; they point at
        // members of this fixture and so must be reset before it is destroyed.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        // Every modal dialog goes through this hook instead of being shown. A report preview has
        // its prepared report appended to previas; any other dialog is just answered with 0.
        DefinirExecutorModal([this](QDialog& janela) {
            if (auto* previa = qobject_cast<TFrmVisualizacaoRelatorio*>(&janela))
                previas << previa->Relatorio();
            // 0 is returned for every dialog, previews included, so nothing waits on user input.
            return 0;
        });
    }

    // Undoes SetUp in reverse: the hook first, then the globals, so no later test sees pointers
    // into this destroyed fixture.
    void TearDown() override
    {
        DefinirExecutorModal(nullptr);
        DmControleAcesso2 = nullptr;
        DmConexao = nullptr;
    }

    // Runs one report by its catalogue code with the given parameters, as the menu does, and
    // returns the prepared report that its preview received. Exactly one new preview is expected;
    // none, or more than one, records a failure and returns an empty report, whose empty page list
    // makes the callers' size checks fail.
    TRelatorioPreparado Executar(const QString& codigo, const TParametros& parametros = {})
    {
        // Parameters are copied in order into the TLista the catalogue takes; an absent name means
        // the report uses its own default.
        TLista lista;
        for (const auto& [nome, valor] : parametros)
            lista.Add(nome, valor);
        // Counting before the run isolates this call's previews from those of earlier calls in the
        // same test.
        const qsizetype antes = previas.size();
        // A fresh catalogue module per run, on the fixture's connection.
        TDmRelatorioGeral relatorios(nullptr, &conexao);
        relatorios.Executar(codigo, lista);
        // A report that throws, finds nothing to show or opens two previews all end up here.
        if (previas.size() != antes + 1) {
            ADD_FAILURE() << codigo.toStdString() << ": no preview";
            return {};
        }
        // The newest preview is the one just produced.
        return previas.last();
    }

    // Held for the whole test; created before the database and destroyed after it.
    TPastaKelvoraTemporaria pasta;
    // Created in SetUp, because the engine is only known from GetParam there.
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // Built with &conexao; members are initialised in declaration order, so conexao exists by the
    // time this runs.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    // Every prepared report shown during the test, oldest first.
    QList<TRelatorioPreparado> previas;
};

// ------------------------------------------------------------------------------ small school

struct TClienteTeste
{
    int Id;
    const char* Nome;
    // In the insert list this is the IdClienteTipo written to the database ("1", "2"); in the
    // clientes list it is the type name expected in the group header ("Aluno", "Funcionário").
    const char* Tipo;
    // Starting balance; the low-balance test compares it strictly with the limit.
    Money Saldo;
    // Written to the database only through the UPDATEs in SetUp; this field holds the text the
    // report is expected to show.
    const char* Turma; ///< grouping fields 2 and 3 joined; null: none
};

// One sold item; several items with the same Consumo share one consumption header.
struct TItemTeste
{
    // IdLancamentoConsumo; the header is inserted only for the first item of each value.
    int Consumo;
    int Cantina;
    // Full date and time; only the date decides the period, see NoPeriodo.
    QDateTime Quando;
    int Produto;
    // Units sold; line value is Preco times this.
    int Quantidade;
    Money Preco;
};

// Expected canteen names by id; index 0 is unused so an id from TItemTeste indexes it directly.
const char* const NomesCantinas[] = { "", "Central", "Anexo" };
// Expected product names by id, indexed the same way as NomesCantinas.
const char* const NomesProdutos[] = { "", "Suco", "Lanche", "Água" };

/// The small school of EscolaTeste with two more clients, grouping fields, sales on two days
/// in both canteens (and one just outside each end of the period) and stock below minimum.
class RelatoriosEscolaTest : public RelatoriosEntreguesBase
{
protected:
    // Builds the data on top of EscolaTeste::Criar. The operator is set first, so the rows written
    // afterwards are made with Ana as the operator.
    void SetUp() override
    {
        // Returning early on skip or failure keeps the inserts below from running on a missing or
        // broken database.
        RelatoriosEntreguesBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        acesso.Operador.Login = QStringLiteral("ana");
        // Creates the base school; the first three entries of clientes are expected to match the
        // clients it writes.
        EscolaTeste::Criar(conexao);
        // Each new client needs a client row, a non-integrated row with name and contacts, and an
        // account with the balance.
        for (const TClienteTeste& c : { TClienteTeste { 400, "Elisa Moura", "1", R("9.99"), nullptr },
                 TClienteTeste { 500, "Fábio Nunes", "2", R("10.00"), nullptr } }) {
            // ChaveCliente is 'R' plus the id and the permanent card number equals the id.
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbCliente (IdCliente, ChaveCliente, IdClienteTipo, "
                               "NumeroCartaoPermanente) VALUES (%1, 'R%1', %2, %1)")
                    .arg(c.Id)
                    .arg(QLatin1String(c.Tipo)));
            // The name goes into single quotes unescaped, so the test names must not contain a
            // quote.
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbClienteNaoIntegrado (ChaveCliente, IdCliente, "
                               "NomeCliente, Fone, Email) VALUES (%1, %1, '%2', '(19) 3333-%1', "
                               "'c%1@escola.test')")
                    .arg(c.Id)
                    .arg(QString::fromUtf8(c.Nome)));
            // Account id equals client id; the balance is written in SQL text form from Money.
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbConta (IdConta, IdCliente, SaldoAtual) VALUES (%1, %1, %2)")
                    .arg(c.Id)
                    .arg(c.Saldo.ParaTextoSql()));
        }
        // The report joins grouping fields 2 and 3 into one "turma", e.g. '7º ano' and 'B' give
        // "7º ano B", as recorded in clientes.
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET CampoAgrupamento2 = '7º ano', "
                                           "CampoAgrupamento3 = 'B' WHERE IdCliente = 100"));
        // Clients 200, 300 and 500 keep no grouping fields and fall in "(sem turma)" when grouped
        // by class.
        conexao.ExecutarSQL(QStringLiteral("UPDATE TbCliente SET CampoAgrupamento2 = '6º ano', "
                                           "CampoAgrupamento3 = 'A' WHERE IdCliente = 400"));

        // Every consumption is charged to account 100; the reports under test group by canteen,
        // day and product, not by client.
        for (const TItemTeste& i : itens) {
            // Written as plain text so the same literal works on both engines.
            const QString quando = i.Quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Items with the same Consumo are adjacent in itens, but this check does not depend on
            // that: the header is written once whatever the order.
            if (conexao
                    .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbLancamentoConsumo WHERE "
                                               "IdLancamentoConsumo = %1")
                                    .arg(i.Consumo))
                    .toInt()
                == 0)
                conexao.ExecutarSQL(
                    QStringLiteral("INSERT INTO TbLancamentoConsumo (IdLancamentoConsumo, IdConta, "
                                   "DataHoraConsumo, IdCantina) VALUES (%1, 100, '%2', %3)")
                        .arg(i.Consumo)
                        .arg(quando)
                        .arg(i.Cantina));
            // One item row per TItemTeste, so a consumption with two products gets two rows.
            conexao.ExecutarSQL(
                QStringLiteral("INSERT INTO TbLancamentoConsumoItem (IdLancamentoConsumo, "
                               "IdProduto, Quantidade, PrecoUnitario) VALUES (%1, %2, %3, %4)")
                    .arg(i.Consumo)
                    .arg(i.Produto)
                    .arg(i.Quantidade)
                    .arg(i.Preco.ParaTextoSql()));
        }

        // Suco in Central and Lanche in Anexo are below their minimum; Água in Anexo sits on it.
        conexao.ExecutarSQL(QStringLiteral(
            "UPDATE TbProdutoEstoque SET QtdeEstoque = 1 WHERE IdProduto = 1 AND IdCantina = 1"));
        // Raises the minimum of Água in Anexo to 5 so that its stock sits exactly on the minimum.
        conexao.ExecutarSQL(QStringLiteral(
            "UPDATE TbProdutoEstoque SET QtdeEstoqueMinimo = 5 WHERE IdProduto = 3 AND IdCantina = 2"));
        // Adds a Lanche stock row in Anexo with stock 0 and minimum 3, which the stock test
        // expects as the second alert.
        conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoEstoque (IdProduto, IdCantina, QtdeEstoque, "
                                           "QtdeEstoqueMinimo) VALUES (2, 2, 0, 3)"));
    }

    // Compares dates only and includes both ends, so fim at 23:59:59 counts while fim+1 at 00:00
    // and inicio-1 at 23:59:59 do not.
    bool NoPeriodo(const TItemTeste& i) const { return i.Quando.date() >= inicio && i.Quando.date() <= fim; }

    // Period used by the consumption and ranking tests; the consumption subtitle expects
    // "02/03/2026 a 03/03/2026".
    const QDate inicio { 2026, 3, 2 };
    const QDate fim { 2026, 3, 3 };
    // Expected view of every client in the school after SetUp; balances sum to 174.99.
    const QList<TClienteTeste> clientes = {
        { 100, "Bruna Alves", "Aluno", R("50"), "7º ano B" },
        { 200, "Carlos Dias", "Funcionário", R("5"), nullptr },
        { 300, "Diana Reis", "Aluno", R("100"), nullptr },
        { 400, "Elisa Moura", "Aluno", R("9.99"), "6º ano A" },
        { 500, "Fábio Nunes", "Funcionário", R("10.00"), nullptr },
    };
    // In the period: Central on day 2 sells Suco 2 x 4.50, Lanche 1 x 7.25 and Água 1 x 2; Central
    // on day 3 sells Suco 1 x 4.50 and Água 3 x 2; Anexo on day 3 sells Lanche 2 x 7.25. Totals:
    // 10 units and 43.25.
    const QList<TItemTeste> itens = {
        { 1, 1, QDateTime(inicio, QTime(10, 0)), 1, 2, R("4.5") },
        { 1, 1, QDateTime(inicio, QTime(10, 0)), 2, 1, R("7.25") },
        { 2, 1, QDateTime(inicio, QTime(12, 30)), 3, 1, R("2") },
        { 3, 1, QDateTime(fim, QTime(23, 59, 59)), 1, 1, R("4.5") },
        { 3, 1, QDateTime(fim, QTime(23, 59, 59)), 3, 3, R("2") },
        { 4, 2, QDateTime(fim, QTime(9, 0)), 2, 2, R("7.25") },
        // Just outside the period, at both ends.
        { 5, 1, QDateTime(fim.addDays(1), QTime(0, 0)), 1, 5, R("4.5") },
        { 6, 2, QDateTime(inicio.addDays(-1), QTime(23, 59, 59)), 3, 1, R("2") },
    };
};

// Runs the client list grouped by type, by class and without the parameter, and checks each group
// header, each group footer's count and sum, the grand totals and the subtitle.
TEST_P(RelatoriosEscolaTest, ListaDeClientesAgrupaESomaPorGrupo)
{
    // Grupo maps a client to the group name the header should show, and Titulo is the header's
    // prefix.
    const struct
    {
        QVariant Agrupamento;
        QString Titulo;
        std::function<QString(const TClienteTeste&)> Grupo;
    } casos[] = {
        { QStringLiteral("TIPO"), QStringLiteral("Tipo de cliente"),
            [](const TClienteTeste& c) {
                // By type: Aluno has 3 clients worth 159.99 and Funcionário has 2 worth 15.00.
                return QString::fromUtf8(c.Tipo);
            } },
        { QStringLiteral("turma"), QStringLiteral("Turma"),
            [](const TClienteTeste& c) {
                // By class: "(sem turma)" has 3 clients worth 115.00, "6º ano A" has 1 worth 9.99
                // and "7º ano B" has 1 worth 50.00.
                return c.Turma ? QString::fromUtf8(c.Turma) : QStringLiteral("(sem turma)");
            } },
        // Missing (a register window passes none): by client type.
        { QVariant(), QStringLiteral("Tipo de cliente"),
            [](const TClienteTeste& c) {
                return QString::fromUtf8(c.Tipo);
            } },
    };
    // The parameter is given once in upper case and once in lower case, so both spellings must
    // select the grouping.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Titulo.toStdString());
        TParametros parametros;
        // An invalid QVariant means the parameter is left out entirely, not passed as null.
        if (caso.Agrupamento.isValid())
            parametros.append({ QStringLiteral("Agrupamento"), caso.Agrupamento });
        const TRelatorioPreparado r = Executar(QStringLiteral("RelacaoClientesSaldo"), parametros);
        // Group name -> (client count, balance sum); totals are recomputed here rather than
        // written as literals.
        QMap<QString, QPair<int, Money>> esperados;
        Money total;
        for (const TClienteTeste& c : clientes) {
            auto& g = esperados[caso.Grupo(c)];
            ++g.first;
            g.second += c.Saldo;
            total += c.Saldo;
        }
        // Headers and footers are paired by index, so the i-th footer must close the i-th header.
        const QList<TLinhaImpressa> grupos = Linhas(r, QStringLiteral("CabGrupo"));
        const QList<TLinhaImpressa> rodapes = Linhas(r, QStringLiteral("RodGrupo"));
        ASSERT_EQ(grupos.size(), esperados.size());
        ASSERT_EQ(rodapes.size(), esperados.size());
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            // Takes the text after the first ": " as the group name; the group is matched by name,
            // not by position in the sorted map.
            const QString nome = grupos[i].value(QStringLiteral("Grupo")).section(QStringLiteral(": "), 1);
            EXPECT_EQ(grupos[i].value(QStringLiteral("Grupo")), caso.Titulo + QStringLiteral(": ") + nome);
            ASSERT_TRUE(esperados.contains(nome)) << nome.toStdString();
            // Each footer must give the count and sum of the group named by its own header.
            EXPECT_EQ(rodapes[i].value(QStringLiteral("TotalGrupoClientes")),
                QStringLiteral("%1 cliente(s)").arg(esperados.value(nome).first));
            EXPECT_EQ(
                rodapes[i].value(QStringLiteral("TotalGrupoSaldo")), Dinheiro(esperados.value(nome).second));
        }
        // Each client prints exactly one data line whatever the grouping.
        EXPECT_EQ(Linhas(r, QStringLiteral("Linha")).size(), clientes.size());
        // Grand totals come from the last printing of each object, see Texto.
        EXPECT_EQ(Texto(r, QStringLiteral("TotalGeralClientes")),
            QStringLiteral("%1 cliente(s)").arg(clientes.size()));
        EXPECT_EQ(Texto(r, QStringLiteral("TotalGeralSaldo")), Dinheiro(total));
        EXPECT_EQ(Texto(r, QStringLiteral("Subtitulo")), QStringLiteral("Agrupado por ") + caso.Titulo);
    }
}

// Runs the low-balance list with a missing, empty, money and plain-number limit, and checks that
// exactly the accounts strictly below it are listed by name, with their totals, subtitle and
// contact line.
TEST_P(RelatoriosEscolaTest, SaldoBaixoListaExatamenteAsContasAbaixoDoLimite)
{
    // Limite is what is passed; Efetivo is the limit the report must apply and show.
    const struct
    {
        QVariant Limite;
        Money Efetivo;
    } casos[] = {
        { QVariant(), R("10") }, // missing: the default
        { QStringLiteral(""), R("10") }, // empty: the default too
        { R("10").ParaVariant(), R("10") }, { R("50.01").ParaVariant(), R("50.01") },
        { 5, R("5") }, // a plain number; 5,00 itself is not below
    };
    // With 10: Carlos (5.00) and Elisa (9.99) are listed and Fábio's 10.00 is not. With 50.01
    // Bruna's 50.00 also joins. With 5 nothing is listed and the totals are 0.
    for (const auto& caso : casos) {
        SCOPED_TRACE(Dinheiro(caso.Efetivo).toStdString());
        TParametros parametros;
        if (caso.Limite.isValid())
            parametros.append({ QStringLiteral("ValorLimite"), caso.Limite });
        const TRelatorioPreparado r = Executar(QStringLiteral("RelacaoClientesSaldoBaixo"), parametros);
        QList<TClienteTeste> abaixo;
        // Strictly below the limit, the same comparison the report is expected to make.
        for (const TClienteTeste& c : clientes)
            if (c.Saldo < caso.Efetivo)
                abaixo.append(c);
        // Expected order is by name, compared as UTF-8 bytes; the five names here differ in their
        // first letter.
        std::sort(abaixo.begin(), abaixo.end(),
            [](const TClienteTeste& a, const TClienteTeste& b) { return qstrcmp(a.Nome, b.Nome) < 0; });
        const QList<TLinhaImpressa> linhas = Linhas(r, QStringLiteral("Linha"));
        // Lines are compared positionally, so the report must print them in this name order.
        ASSERT_EQ(linhas.size(), abaixo.size());
        Money total;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(linhas[i].value(QStringLiteral("Cliente")), QString::fromUtf8(abaixo[i].Nome));
            EXPECT_EQ(linhas[i].value(QStringLiteral("Saldo")), Dinheiro(abaixo[i].Saldo));
            total += abaixo[i].Saldo;
        }
        // For limit 10 the total is 5.00 + 9.99 = 14.99 over 2 accounts.
        EXPECT_EQ(Texto(r, QStringLiteral("TotalSaldo")), Dinheiro(total));
        EXPECT_EQ(Texto(r, QStringLiteral("TotalContas")), QStringLiteral("%1 conta(s)").arg(abaixo.size()));
        EXPECT_EQ(Texto(r, QStringLiteral("Subtitulo")),
            QStringLiteral("Contas com saldo abaixo de R$ ") + Dinheiro(caso.Efetivo));
    }
    // The letter needs a way to reach the family.
    const QList<TLinhaImpressa> linhas
        = Linhas(Executar(QStringLiteral("RelacaoClientesSaldoBaixo")), QStringLiteral("Linha"));
    // Guards the call to last(); with the default limit two accounts are expected.
    ASSERT_FALSE(linhas.isEmpty());
    // Elisa sorts after Carlos, so with the default limit she prints last.
    const TLinhaImpressa elisa = linhas.last();
    EXPECT_EQ(elisa.value(QStringLiteral("Cliente")), QStringLiteral("Elisa Moura"));
    // Built from the phone and e-mail inserted in SetUp for client 400.
    EXPECT_EQ(elisa.value(QStringLiteral("Contato")),
        QStringLiteral("Tel. (19) 3333-400   E-mail c400@escola.test"));
    // Joined from the grouping fields set in SetUp.
    EXPECT_EQ(elisa.value(QStringLiteral("Turma")), QStringLiteral("6º ano A"));
}

// Runs consumption by period for each canteen, for all canteens, and with the canteen missing or
// empty, and compares product lines, day footers, canteen footers, grand totals and subtitle with
// sums over itens.
TEST_P(RelatoriosEscolaTest, ConsumoPorPeriodoAgrupaPorCantinaEDia)
{
    // Cantina is the canteen the report must restrict to; 0, missing and empty all mean every
    // canteen.
    const struct
    {
        QVariant IdCantina;
        int Cantina; ///< 0: all
    } casos[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { QVariant(), 0 }, { QStringLiteral(""), 0 } };
    for (const auto& caso : casos) {
        // Dates are always passed; only the canteen parameter varies.
        SCOPED_TRACE(caso.Cantina);
        TParametros parametros { { QStringLiteral("DataInicial"), inicio },
            { QStringLiteral("DataFinal"), fim } };
        if (caso.IdCantina.isValid())
            parametros.append({ QStringLiteral("IdCantina"), caso.IdCantina });
        const TRelatorioPreparado r = Executar(QStringLiteral("ConsumoPorPeriodoCantina"), parametros);

        // canteen -> day -> product -> (quantity, value), from the sales written above.
        QMap<QString, QMap<QDate, QMap<QString, QPair<int, Money>>>> esperado;
        // Items outside the period, or of another canteen when one is chosen, are left out,
        // exactly as the report should filter them.
        for (const TItemTeste& i : itens) {
            if (!NoPeriodo(i) || (caso.Cantina && i.Cantina != caso.Cantina))
                continue;
            // QMap orders by key, so the expected order is canteen name, then date, then product
            // name by UTF-16 value ("Água" sorts after "Suco"); the report must print in that
            // order.
            auto& p = esperado[QString::fromUtf8(NomesCantinas[i.Cantina])][i.Quando.date()]
                              [QString::fromUtf8(NomesProdutos[i.Produto])];
            p.first += i.Quantidade;
            // Value is price times units, e.g. Suco on day 2: 2 x 4.50 = 9.00.
            p.second += i.Preco * i.Quantidade;
        }
        const QList<TLinhaImpressa> cantinas = Linhas(r, QStringLiteral("CabCantina"));
        // One canteen header per canteen with sales in the period: two for all canteens, one
        // otherwise.
        ASSERT_EQ(cantinas.size(), esperado.size());
        qsizetype c = 0;
        int quantidadeTotal = 0;
        Money valorTotal;
        QStringList linhasEsperadas;
        QStringList diasEsperados;
        QStringList rodapesCantina;
        // Builds the expected strings and running totals in the same nesting the report prints.
        // For all canteens: Anexo 2 units and 14.50, Central 8 units and 28.75.
        for (auto cantina = esperado.cbegin(); cantina != esperado.cend(); ++cantina, ++c) {
            EXPECT_EQ(cantinas[c].value(QStringLiteral("Cantina")), cantina.key());
            int qtdCantina = 0;
            Money valorCantina;
            // Central's day 2 is 4 units and 18.25, and its day 3 is 4 units and 10.50.
            for (auto dia = cantina->cbegin(); dia != cantina->cend(); ++dia) {
                int qtdDia = 0;
                Money valorDia;
                for (auto p = dia->cbegin(); p != dia->cend(); ++p) {
                    linhasEsperadas << p.key() + QLatin1Char('|') + Quantidade(p->first) + QLatin1Char('|')
                            + Dinheiro(p->second);
                    qtdDia += p->first;
                    valorDia += p->second;
                }
                diasEsperados << dia.key().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('|')
                        + Quantidade(qtdDia) + QLatin1Char('|') + Dinheiro(valorDia);
                qtdCantina += qtdDia;
                valorCantina += valorDia;
            }
            rodapesCantina << Quantidade(qtdCantina) + QLatin1Char('|') + Dinheiro(valorCantina);
            quantidadeTotal += qtdCantina;
            valorTotal += valorCantina;
        }
        // Each printed line becomes "product|quantity|value" so a whole list compares in one
        // assertion.
        QStringList linhas;
        for (const TLinhaImpressa& l : Linhas(r, QStringLiteral("Linha")))
            linhas << l.value(QStringLiteral("Produto")) + QLatin1Char('|')
                    + l.value(QStringLiteral("Quantidade")) + QLatin1Char('|')
                    + l.value(QStringLiteral("Valor"));
        EXPECT_EQ(linhas, linhasEsperadas);
        QStringList dias;
        // Characters 13 to 22 of the day-footer label must be the date in dd/MM/yyyy form.
        for (const TLinhaImpressa& l : Linhas(r, QStringLiteral("RodDia")))
            dias << l.value(QStringLiteral("TotalDiaRotulo")).mid(13, 10) + QLatin1Char('|')
                    + l.value(QStringLiteral("TotalDiaQuantidade")) + QLatin1Char('|')
                    + l.value(QStringLiteral("TotalDiaValor"));
        EXPECT_EQ(dias, diasEsperados);
        QStringList rodapes;
        for (const TLinhaImpressa& l : Linhas(r, QStringLiteral("RodCantina")))
            rodapes << l.value(QStringLiteral("TotalCantinaQuantidade")) + QLatin1Char('|')
                    + l.value(QStringLiteral("TotalCantinaValor"));
        EXPECT_EQ(rodapes, rodapesCantina);
        // 10 units and 43.25 when every canteen is included.
        EXPECT_EQ(Texto(r, QStringLiteral("TotalGeralQuantidade")), Quantidade(quantidadeTotal));
        EXPECT_EQ(Texto(r, QStringLiteral("TotalGeralValor")), Dinheiro(valorTotal));
        // The subtitle names the chosen canteen, or "Todas as cantinas" for 0, missing and empty.
        EXPECT_EQ(Texto(r, QStringLiteral("Subtitulo")),
            QStringLiteral("Período de 02/03/2026 a 03/03/2026 - %1")
                .arg(caso.Cantina ? QString::fromUtf8(NomesCantinas[caso.Cantina])
                                  : QStringLiteral("Todas as cantinas")));
    }
}

// Runs the product ranking for all canteens and for Anexo, and checks position, quantity, value
// and both percentages of each line against an order recomputed here.
TEST_P(RelatoriosEscolaTest, RankingOrdenaPorQuantidadeComParticipacao)
{
    for (int cantina : { 0, 2 }) {
        SCOPED_TRACE(cantina);
        // Here the canteen is always passed, including 0.
        const TRelatorioPreparado r = Executar(QStringLiteral("RankingVendasProdutos"),
            { { QStringLiteral("DataInicial"), inicio }, { QStringLiteral("DataFinal"), fim },
                { QStringLiteral("IdCantina"), cantina } });
        struct TVenda
        {
            QString Produto;
            int Quantidade = 0;
            Money Valor;
        };
        // Product id -> totals; the name is set on every item, always to the same value for one
        // id.
        QMap<int, TVenda> porProduto;
        int quantidadeTotal = 0;
        Money valorTotal;
        for (const TItemTeste& i : itens) {
            if (!NoPeriodo(i) || (cantina && i.Cantina != cantina))
                continue;
            TVenda& v = porProduto[i.Produto];
            v.Produto = QString::fromUtf8(NomesProdutos[i.Produto]);
            v.Quantidade += i.Quantidade;
            v.Valor += i.Preco * i.Quantidade;
            quantidadeTotal += i.Quantidade;
            valorTotal += i.Preco * i.Quantidade;
        }
        QList<TVenda> ordem = porProduto.values();
        // Most units first; equal units are ordered by higher value. For all canteens: Água 4
        // units (8.00), then Lanche 3 (21.75) before Suco 3 (13.50).
        std::sort(ordem.begin(), ordem.end(), [](const TVenda& a, const TVenda& b) {
            if (a.Quantidade != b.Quantidade)
                return a.Quantidade > b.Quantidade;
            return b.Valor < a.Valor;
        });
        const QList<TLinhaImpressa> linhas = Linhas(r, QStringLiteral("Linha"));
        // Anexo alone has only Lanche: 2 units, 14.50 and 100,0 in both percentages.
        ASSERT_EQ(linhas.size(), ordem.size());
        double somaPct = 0;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            // Positions are ordinals starting at 1, e.g. "1º".
            EXPECT_EQ(linhas[i].value(QStringLiteral("Posicao")), QStringLiteral("%1º").arg(i + 1));
            EXPECT_EQ(linhas[i].value(QStringLiteral("Produto")), ordem[i].Produto);
            EXPECT_EQ(linhas[i].value(QStringLiteral("Quantidade")), Quantidade(ordem[i].Quantidade));
            EXPECT_EQ(linhas[i].value(QStringLiteral("Valor")), Dinheiro(ordem[i].Valor));
            // Share of units with one decimal, e.g. Água 4 of 10 gives 40,0.
            EXPECT_EQ(linhas[i].value(QStringLiteral("PctQuantidade")),
                FormatoExibicao::Numero(100.0 * ordem[i].Quantidade / quantidadeTotal, 1, true));
            EXPECT_EQ(linhas[i].value(QStringLiteral("PctValor")),
                FormatoExibicao::Numero(
                    100.0 * ordem[i].Valor.ParaDouble() / valorTotal.ParaDouble(), 1, true));
            // Unrounded value shares are summed to show they cover the whole total; the printed
            // values are rounded to one decimal and are not summed.
            somaPct += 100.0 * ordem[i].Valor.ParaDouble() / valorTotal.ParaDouble();
        }
        EXPECT_NEAR(somaPct, 100.0, 1e-9);
        EXPECT_EQ(Texto(r, QStringLiteral("TotalQuantidade")), Quantidade(quantidadeTotal));
        EXPECT_EQ(Texto(r, QStringLiteral("TotalValor")), Dinheiro(valorTotal));
    }
}

// Runs the stock position for all canteens, for Anexo and without the canteen, and checks every
// stock row listed, which rows carry the red alert, and the count of rows below minimum.
TEST_P(RelatoriosEscolaTest, EstoqueMarcaSoOsProdutosAbaixoDoMinimo)
{
    // Posicoes and Alertas are "canteen|product" strings in print order.
    const struct
    {
        QVariant IdCantina;
        QStringList Posicoes; ///< canteen|product of every stock row listed
        QStringList Alertas;
    } casos[] = {
        { 0,
            { QStringLiteral("Anexo|Lanche"), QStringLiteral("Anexo|Água"), QStringLiteral("Central|Suco"),
                QStringLiteral("Central|Água") },
            { QStringLiteral("Anexo|Lanche"), QStringLiteral("Central|Suco") } },
        { 2, { QStringLiteral("Anexo|Lanche"), QStringLiteral("Anexo|Água") },
            { QStringLiteral("Anexo|Lanche") } },
        { QVariant(), {}, {} }, // filled below: the same as all canteens
    };
    for (const auto& caso : casos) {
        // The missing-canteen case borrows the all-canteens expectations from the first entry.
        const QStringList posicoesEsperadas = caso.IdCantina.isValid() ? caso.Posicoes : casos[0].Posicoes;
        const QStringList alertasEsperados = caso.IdCantina.isValid() ? caso.Alertas : casos[0].Alertas;
        SCOPED_TRACE(caso.IdCantina.toString().toStdString());
        TParametros parametros;
        if (caso.IdCantina.isValid())
            parametros.append({ QStringLiteral("IdCantina"), caso.IdCantina });
        const TRelatorioPreparado r = Executar(QStringLiteral("PosicaoEstoqueMinimo"), parametros);
        // Rows follow their canteen header; the alert is printed on exactly the rows below minimum.
        QStringList posicoes;
        QStringList alertas;
        QString cantina;
        for (const TPaginaPreparada& pagina : r.Paginas) {
            // Reset per page, so an alert is matched only with a product printed on the same page.
            QHash<int, QString> produtoDaInstancia;
            for (const TPrimitiva& p : pagina.Primitivas) {
                if (p.Objeto == u"Cantina")
                    cantina = p.Texto();
                if (p.Banda == u"Linha" && p.Objeto == u"Produto") {
                    // Remembers which product this printing of the row holds, so an alert of the
                    // same printing can be named.
                    produtoDaInstancia.insert(p.Instancia, cantina + QLatin1Char('|') + p.Texto());
                    posicoes << cantina + QLatin1Char('|') + p.Texto();
                }
                if (p.Banda == u"Linha" && p.Objeto == u"Alerta") {
                    // Every alert must be drawn in the alert colour.
                    EXPECT_EQ(p.Cor, QColor(QStringLiteral("#c00000")));
                    // An alert with no product on its row would add an empty string and fail the
                    // comparison.
                    alertas << produtoDaInstancia.value(p.Instancia);
                }
            }
        }
        EXPECT_EQ(posicoes, posicoesEsperadas);
        EXPECT_EQ(alertas, alertasEsperados);
        // Counts only rows below minimum; Água in Anexo, sitting on its minimum, is not counted.
        EXPECT_EQ(Texto(r, QStringLiteral("TotalAbaixo")),
            QStringLiteral("Abaixo do mínimo: %1").arg(alertasEsperados.size()));
    }
}

// Checks that each delivered report is listed under its window's functionality, is a model in FR3
// format, and can be deleted together with its links, with the deletion logged and the schema's
// own inserts not logged.
TEST_P(RelatoriosEscolaTest, RelatoriosEntreguesLigadosAsJanelas)
{
    // Report code -> functionality whose window must list it.
    const QList<QPair<QString, int>> vinculos = {
        { QStringLiteral("RelacaoClientesSaldo"), Funcionalidade::Clientes },
        { QStringLiteral("RelacaoClientesSaldoBaixo"), Funcionalidade::Clientes },
        { QStringLiteral("ConsumoPorPeriodoCantina"), Funcionalidade::EntregaProduto },
        { QStringLiteral("PosicaoEstoqueMinimo"), Funcionalidade::MovimentarProduto },
        { QStringLiteral("RankingVendasProdutos"), Funcionalidade::Produtos },
        { QStringLiteral("RelacaoMovimentacaoAberturaCaixa"), Funcionalidade::Caixa },
    };
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    for (const auto& [codigo, funcionalidade] : vinculos) {
        // The search dataset is closed, given its new filter and reopened for each functionality.
        relatorios.dtsPesquisa->Close();
        relatorios.PesquisarPorFuncionalidade(funcionalidade);
        relatorios.dtsPesquisa->Open();
        QStringList codigos;
        for (relatorios.dtsPesquisa->First(); !relatorios.dtsPesquisa->Eof(); relatorios.dtsPesquisa->Next())
            codigos << relatorios.dtsPesquisa->FieldByName(QStringLiteral("CdRelatorio"))->AsString();
        EXPECT_TRUE(codigos.contains(codigo)) << codigo.toStdString() << " " << funcionalidade;
        // Reads the descriptor of the delivered report; StModelo must be set and the format must
        // be "FR3".
        const auto descritor = relatorios.ObterDescritor(codigo, false);
        EXPECT_TRUE(descritor->StModelo) << codigo.toStdString();
        EXPECT_EQ(descritor->Formato, QStringLiteral("FR3"));
    }
    // The administrator may delete a delivered report: its links go with it, the others stay.
    const auto Vinculos = [&](const QString& codigo) {
        return conexao
            .ObterValor(
                QStringLiteral("SELECT COUNT(*) FROM TbRelatorioFuncionalidade rf INNER JOIN TbRelatorio r "
                               "ON r.IdRelatorio = rf.IdRelatorio WHERE r.CdRelatorio = '%1'")
                    .arg(codigo))
            .toInt();
    };
    // Links of every report before the deletion.
    const int total = EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorioFuncionalidade"));
    const int doExcluido = Vinculos(QStringLiteral("RelacaoClientesSaldoBaixo"));
    // The report to be deleted has exactly one link, so one row should go.
    ASSERT_EQ(doExcluido, 1);
    // The deletion runs with this operator login; the test expects it to be allowed.
    acesso.Operador.Login = QStringLiteral("zelador");
    relatorios.ExcluirRelatorio(QStringLiteral("RelacaoClientesSaldoBaixo"));
    // Only the deleted report's links disappear.
    EXPECT_EQ(EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorioFuncionalidade")), total - doExcluido);
    // The other report of the same functionality keeps its single link.
    EXPECT_EQ(Vinculos(QStringLiteral("RelacaoClientesSaldo")), 1);
    // The link's deletion is the administrator's: it is in the trail.
    EXPECT_EQ(
        conexao
            .ObterValor(QStringLiteral(
                "SELECT COUNT(*) FROM TbLog WHERE Operacao = 'D' AND Tabela = 'TbRelatorioFuncionalidade'"))
            .toInt(),
        1);

    // Delivered with the schema, by nobody: not in the audit trail.
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbLog WHERE Operacao = 'I' AND Tabela IN "
                                             "('TbRelatorio', 'TbRelatorioFuncionalidade')"))
                  .toInt(),
        0);
}

/// The step meets a school that already has reports of these codes (its own, or the step's
/// rows from an earlier run): it keeps them and their history, and adds nothing twice.
TEST_P(RelatoriosEscolaTest, PassoRespeitaOsRelatoriosQueAEscolaJaTem)
{
    // The school renamed one report (the trail records it) and unlinked another.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbRelatorio SET NomeRelatorio = 'Saldos da escola' WHERE "
                                       "CdRelatorio = 'RelacaoClientesSaldo'"));
    // Removes the stock report's link, which the step is expected to restore.
    conexao.ExecutarSQL(
        QStringLiteral("DELETE FROM TbRelatorioFuncionalidade WHERE IdRelatorio = (SELECT "
                       "IdRelatorio FROM TbRelatorio WHERE CdRelatorio = 'PosicaoEstoqueMinimo')"));
    // Reads a single integer from a query; used for counts before and after the step.
    const auto contar = [&](const char* sql) {
        return conexao.ObterValor(QString::fromUtf8(sql)).toInt();
    };
    // Counts taken after the school's changes, so the step must leave them as they are apart from
    // the restored link.
    const int relatorios = contar("SELECT COUNT(*) FROM TbRelatorio");
    const int vinculos = contar("SELECT COUNT(*) FROM TbRelatorioFuncionalidade");
    const int trilha = contar("SELECT COUNT(*) FROM TbLog");
    // The rename and unlink above must have reached the audit trail, otherwise the final trail
    // check proves nothing.
    ASSERT_GT(trilha, 0);

    // The step's statements run in one transaction directly on the database, outside the
    // application's own calls.
    QSqlDatabase db = conexao.Database();
    ASSERT_TRUE(db.transaction());
    QSqlQuery q(db);
    // Maps the test's engine enum to the one the schema module takes.
    const TMotor motor = GetParam() == Motor::SQLite ? TMotor::SQLite : TMotor::PostgreSQL;
    // Runs the schema's tenth step again on a school that already has it.
    for (const QString& sql : EsquemaInterno::InstrucoesPasso10(motor)) {
        // Triggers and functions are skipped; every other statement must run without error.
        if (sql.startsWith(QLatin1String("CREATE TRIGGER"))
            || sql.startsWith(QLatin1String("CREATE FUNCTION")))
            continue; // they exist already
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << "\n" << sql.left(200).toStdString();
    }
    ASSERT_TRUE(db.commit());

    // No report is added twice.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TbRelatorio"), relatorios);
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral(
                      "SELECT NomeRelatorio FROM TbRelatorio WHERE CdRelatorio = 'RelacaoClientesSaldo'"))
                  .toString(),
        QStringLiteral("Saldos da escola"));
    // The link taken away comes back (the step's own row, out of the trail); the trail keeps
    // everything the school did.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TbRelatorioFuncionalidade"), vinculos + 1);
    // The step's rows do not reach the trail, and the school's entries stay.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TbLog"), trilha);
}

/// Every delivered report, with the parameters its window or dialog gives, in every format.
TEST_P(RelatoriosEscolaTest, CadaRelatorioExportaEmTodosOsFormatos)
{
    // Opens cash register 1 so that the cash-movement report has an opening to show.
    TDmCaixaAbertura aberturas(nullptr, &conexao);
    aberturas.AbrirCaixa(1, 0);
    // The opening just created is taken as the highest id.
    const int abertura
        = conexao.ObterValor(QStringLiteral("SELECT MAX(IdCaixaAbertura) FROM TbCaixaAbertura")).toInt();
    TDmCaixaMovimentacao movimentacao(nullptr, &conexao);
    TDmCaixaLancamento lancamento(nullptr, &conexao);
    // The movement and its two receipts are written in one transaction: 10.00 as "DIN" and 5.00 as
    // "CAR".
    conexao.IniciarTransacao();
    const int idMovimentacao = movimentacao.GravarMovimentacao(abertura);
    lancamento.GravarTipoRecebimento(idMovimentacao, QStringLiteral("DIN"), QStringLiteral("REC"), R("10"));
    lancamento.GravarTipoRecebimento(idMovimentacao, QStringLiteral("CAR"), QStringLiteral("REC"), R("5"));
    conexao.ConfirmarTransacao();

    // Codigo is the report, Parametros is what its window or dialog gives, and Esperado is a text
    // that must appear in the plain text and in the HTML, CSV and TXT exports.
    const struct
    {
        const char* Codigo;
        TParametros Parametros;
        QString Esperado;
    } casos[] = {
        { "RelacaoClientesSaldo", { { QStringLiteral("Agrupamento"), QStringLiteral("TURMA") } },
            QStringLiteral("Turma: 6º ano A") },
        { "RelacaoClientesSaldoBaixo", { { QStringLiteral("ValorLimite"), R("10").ParaVariant() } },
            QStringLiteral("Elisa Moura") },
        { "ConsumoPorPeriodoCantina",
            { { QStringLiteral("DataInicial"), inicio }, { QStringLiteral("DataFinal"), fim },
                { QStringLiteral("IdCantina"), 0 } },
            QStringLiteral("Total geral do período") },
        { "RelacaoMovimentacaoAberturaCaixa",
            { { QStringLiteral("IdCaixa"), 1 }, { QStringLiteral("IdCaixaAbertura"), abertura },
                { QStringLiteral("DateEditDataInicio"), QDate::currentDate() },
                { QStringLiteral("DateEditDataFinal"), QDate::currentDate() } },
            QStringLiteral("Saldos por tipo de recebimento") },
        { "PosicaoEstoqueMinimo", { { QStringLiteral("IdCantina"), 1 } },
            QStringLiteral("Abaixo do mínimo") },
        { "RankingVendasProdutos",
            { { QStringLiteral("DataInicial"), inicio }, { QStringLiteral("DataFinal"), fim },
                { QStringLiteral("IdCantina"), 0 } },
            QStringLiteral("1º") },
    };
    // Every export goes to a temporary folder named after the report code.
    QTemporaryDir saida;
    ASSERT_TRUE(saida.isValid());
    for (const auto& caso : casos) {
        const QString codigo = QString::fromLatin1(caso.Codigo);
        SCOPED_TRACE(caso.Codigo);
        const TRelatorioPreparado r = Executar(codigo, caso.Parametros);
        // A report with no pages would make the export checks meaningless.
        ASSERT_FALSE(r.Paginas.isEmpty());
        const QString texto = ExportacaoRelatorio::TextoSimples(r);
        EXPECT_TRUE(texto.contains(caso.Esperado)) << texto.toStdString();
        // The page footer must count every page, e.g. "página 1 de 2" for a two-page report.
        EXPECT_TRUE(texto.contains(QStringLiteral("página 1 de %1").arg(r.Paginas.size())));
        const QString base = saida.filePath(codigo);
        // Exports in five formats.
        ExportacaoRelatorio::ExportarPdf(r, base + QStringLiteral(".pdf"));
        ExportacaoRelatorio::ExportarHtml(r, base + QStringLiteral(".html"));
        ExportacaoRelatorio::ExportarCsv(r, base + QStringLiteral(".csv"));
        ExportacaoRelatorio::ExportarTexto(r, base + QStringLiteral(".txt"));
        ExportacaoXlsx::Exportar(r, base + QStringLiteral(".xlsx"));
        const struct
        {
            const char* Extensao;
            // PDF and XLSX are checked only by their leading bytes: "%PDF-" and the "PK" of a zip
            // archive.
            QByteArray Inicio; ///< empty: the report's text must be in the file
        } arquivos[]
            = { { ".pdf", "%PDF-" }, { ".xlsx", "PK" }, { ".html", {} }, { ".csv", {} }, { ".txt", {} } };
        for (const auto& a : arquivos) {
            QFile f(base + QLatin1String(a.Extensao));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.Extensao;
            const QByteArray bytes = f.readAll();
            if (!a.Inicio.isEmpty())
                EXPECT_TRUE(bytes.startsWith(a.Inicio)) << a.Extensao;
            else
                EXPECT_TRUE(QString::fromUtf8(bytes).contains(caso.Esperado)) << a.Extensao;
        }
    }
}

// Each small-school test runs once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Motores, RelatoriosEscolaTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

// ------------------------------------------------------------------------------ demo school

/// The demo school, with the reports run as the "F10-Relatórios" menu runs them: without any
/// of their parameters (the defaults apply: the last 30 days, every canteen, limit 10,00).
class RelatoriosDemoTest : public RelatoriosEntreguesBase
{
};

// Seeds the demo school and runs five reports without any parameter, checking that each prints as
// many data rows as a SQL count over the seeded data.
TEST_P(RelatoriosDemoTest, SemParametrosMostramADemo)
{
    // Seeding must write rows, or every count below would be zero.
    ASSERT_GT(DadosDemo::Semear(conexao), 0);
    // Set KELVORA_RELATORIOS_PDF to a folder to keep the PDFs (to look at them).
    const QString pastaPdf = qEnvironmentVariable("KELVORA_RELATORIOS_PDF");
    // BandaDados is the band whose printings are counted; for consumption that is the day header,
    // one per canteen and day.
    const struct
    {
        const char* Codigo;
        const char* BandaDados;
        QString ConsultaLinhas; ///< how many data rows the defaults should print
    } casos[] = {
        { "RelacaoClientesSaldo", "Linha",
            QStringLiteral(
                "SELECT COUNT(*) FROM TbConta ct INNER JOIN vwCliente c ON c.IdCliente = ct.IdCliente") },
        { "RelacaoClientesSaldoBaixo", "Linha",
            QStringLiteral(
                "SELECT COUNT(*) FROM TbConta ct INNER JOIN vwCliente c ON c.IdCliente = ct.IdCliente "
                "WHERE ct.SaldoAtual < 10") },
        { "ConsumoPorPeriodoCantina", "CabDia",
            QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT IdCantina, CONVERT(VARCHAR(10), "
                           "DataHoraConsumo, 103) AS Dia FROM TbLancamentoConsumo) t") },
        { "PosicaoEstoqueMinimo", "Linha",
            QStringLiteral("SELECT COUNT(*) FROM TbProdutoEstoque pe INNER JOIN TbProduto p ON p.IdProduto = "
                           "pe.IdProduto WHERE p.StAtivo = 1") },
        { "RankingVendasProdutos", "Linha",
            QStringLiteral("SELECT COUNT(DISTINCT IdProduto) FROM TbLancamentoConsumoItem") },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Codigo);
        QElapsedTimer tempo;
        tempo.start();
        // Runs with no parameters, as the menu does.
        const TRelatorioPreparado r = Executar(QString::fromLatin1(caso.Codigo));
        const int esperadas = conexao.ObterValor(caso.ConsultaLinhas).toInt();
        // A zero count would let an empty report pass, so each query must find rows.
        EXPECT_GT(esperadas, 0);
        EXPECT_EQ(Linhas(r, QString::fromLatin1(caso.BandaDados)).size(), esperadas);
        // PDFs are written only when the variable names a folder; file names join the code and the
        // engine.
        if (!pastaPdf.isEmpty())
            ExportacaoRelatorio::ExportarPdf(r,
                QDir(pastaPdf).filePath(QStringLiteral("%1-%2.pdf")
                                            .arg(QString::fromLatin1(caso.Codigo),
                                                QString::fromStdString(NomeMotor(GetParam())))));
        // Records the run time in milliseconds under the report code in the test's output
        // properties.
        RecordProperty(caso.Codigo, int(tempo.elapsed()));
    }
}

// Each demo test runs once per engine, named as in the small-school suite.
INSTANTIATE_TEST_SUITE_P(Motores, RelatoriosDemoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

} // namespace
