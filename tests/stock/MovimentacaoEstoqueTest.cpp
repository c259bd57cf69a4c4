/*
 * Drives stock documents from creation to conclusion through TDmProdutoMovimentacao on each
 * database engine, checking the stock table after every step. Each test gets a fresh database from
 * the fixture, seeded by EstoqueTeste::Criar, and builds its documents with CriarDocumento.
 * Conclusion goes through Concluir, and refusals come back as text through Recusa. The movement
 * list and the item module are driven through their datasets as a screen would. The last two tests
 * run conclusions on separate connections in threads, so they run only on PostgreSQL.
 */
#include "access/TDmControleAcesso2.h"
#include "data/RegistroProcedimentos.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "stock/EstoqueTeste.h"
#include "stock/TDmProdutoMovimentacao.h"
#include "stock/TDmProdutoMovimentacaoItem.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Stock documents concluded by the database on both engines: what each kind does to the
// stock of each canteen, what a concluded document refuses, a failure half-way, and two
// workstations at once.

namespace {

using namespace EstoqueTeste;
using EscolaTeste::R;

// Parameterized by engine: every test runs once for each Motor given to INSTANTIATE_TEST_SUITE_P.
class MovimentacaoEstoqueTest : public ::testing::TestWithParam<Motor>
{
protected:
    // The steps run in order: the database is created and connected first, then access control is
    // installed, then the seed data is written.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The global access pointer is aimed at this fixture's object, so code that reads
        // DmControleAcesso2 sees Ana as the operator.
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        EstoqueTeste::Criar(conexao);
    }
    // Clears any interceptor a test installed, so a test that fails before its own reset cannot
    // leak an injected failure into the next test.
    void TearDown() override { RegistroProcedimentos::DefinirInterceptacao({}); }

    // Concludes document id with a fresh module. Passing outra lets a thread use its own
    // connection, so concurrent conclusions do not share the fixture's connection.
    void Concluir(int id, T_DmModeloConexao* outra = nullptr)
    {
        TDmProdutoMovimentacao modulo(nullptr, outra ? outra : &conexao);
        modulo.AtualizarEstoque(id);
    }
    /// The message of the refusal; empty when nothing was refused.
    QString Recusa(const std::function<void()>& f)
    {
        // Only EKelvora is turned into a message; any other exception escapes and fails the test.
        try {
            f();
        } catch (const EKelvora& e) {
            return e.Mensagem();
        }
        // An empty result lets callers tell accepted from refused with isEmpty, as the check on a
        // nonexistent id does.
        return {};
    }

    // Declared before conexao, so it is destroyed after it: the connection goes before the
    // database it uses.
    std::unique_ptr<BancoTeste> banco;
    T_DmModeloConexao conexao;
    TDmControleAcesso2 acesso;
    TGuardaControleAcesso guardaAcesso;
};

} // namespace

// The six cases run in sequence on one database, so each expected list builds on the one before.
// The start is Suco 10, Lanche 0, Água 20 in Central and 0, 0, 5 in Anexo.
TEST_P(MovimentacaoEstoqueTest, CadaTipoMoveOEstoqueDasCantinas)
{
    // One after the other; stock of Suco, Lanche, Água in Central, then in Anexo.
    const struct
    {
        const char* caso;
        std::function<int()> criar;
        QList<Money> depois;
    } casos[] = {
        { "entry of three products from a supplier raises Central",
            [&] {
                // Central rises by 12, 5 and 8: Suco 10 to 22, Lanche 0 to 5, Água 20 to 28, while
                // Anexo is untouched.
                return CriarDocumento(conexao, QStringLiteral("ENT"), Central,
                    { { Suco, "12", "2.10" }, { Lanche, "5", "3" }, { Agua, "8", "1.25" } }, Fornecedor);
            },
            Quantidades({ "22", "5", "28", "0", "0", "5" }) },
        { "transfer lowers Central and raises Anexo",
            [&] {
                // Água goes 28 − 7.5 = 20.5 in Central and 5 + 7.5 = 12.5 in Anexo; Lanche goes 5
                // − 2 = 3 and 0 + 2 = 2.
                return CriarDocumento(
                    conexao, QStringLiteral("TRF"), Central, { { Agua, "7.5" }, { Lanche, "2" } }, 0, Anexo);
            },
            Quantidades({ "22", "3", "20.5", "0", "2", "12.5" }) },
        { "positive adjustment raises and creates the missing stock row",
            [&] {
                // Suco had no stock row in Anexo; after conclusion the row exists and reads 1.25.
                return CriarDocumento(
                    conexao, QStringLiteral("AJU"), Anexo, { { Suco, "1.25", nullptr, 2 } });
            },
            Quantidades({ "22", "3", "20.5", "1.25", "2", "12.5" }) },
        { "negative adjustment lowers",
            [&] {
                // Suco 22 − 4 = 18 and Água 20.5 − 0.5 = 20: the negative quantity is applied as
                // given.
                return CriarDocumento(conexao, QStringLiteral("AJU"), Central,
                    { { Suco, "-4", nullptr, 1 }, { Agua, "-0.5", nullptr, 1 } });
            },
            Quantidades({ "18", "3", "20", "1.25", "2", "12.5" }) },
        { "an adjustment may take the stock below zero, unclamped",
            [&] {
                // Lanche in Anexo goes 2 − 5 = −3, so conclusion neither refuses nor clamps at
                // zero.
                return CriarDocumento(
                    conexao, QStringLiteral("AJU"), Anexo, { { Lanche, "-5", nullptr, 1 } });
            },
            Quantidades({ "18", "3", "20", "1.25", "-3", "12.5" }) },
        { "a return raises the canteen that took the goods back",
            [&] {
                // Lanche in Anexo goes −3 + 1 = −2; the unit value does not enter the stock.
                return CriarDocumento(conexao, QStringLiteral("DEV"), Anexo, { { Lanche, "1", "7.25" } });
            },
            Quantidades({ "18", "3", "20", "1.25", "-2", "12.5" }) },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The snapshot is taken per case, so the nothing-moves check compares against whatever the
        // earlier cases left.
        const QList<Money> antes = Estoques(conexao);
        const int id = caso.criar();
        // Nothing moves before the conclusion.
        EXPECT_EQ(Estoques(conexao), antes);
        EXPECT_FALSE(Concluido(conexao, id));
        Concluir(id);
        EXPECT_TRUE(Concluido(conexao, id));
        EXPECT_EQ(Estoques(conexao), caso.depois);
        // The conclusion must close its transaction, leaving the shared connection free for the
        // next case.
        EXPECT_FALSE(conexao.EmTransacao());
    }
    // The entry's items and value, as the movement list reads them.
    TDmProdutoMovimentacao lista(nullptr, &conexao);
    // Only the entry matches: Central and kind ENT, with zero month and year leaving the date
    // unfiltered.
    lista.FiltrarMovimentacoes(Central, QStringLiteral("ENT"), 0, 0);
    lista.dts->Open();
    ASSERT_EQ(lista.dts->RecordCount(), 1);
    EXPECT_EQ(lista.dts->FieldByName(QStringLiteral("QtdeItens"))->AsInteger(), 3);
    // 12 × 2.10 + 5 × 3 + 8 × 1.25 = 25.20 + 15 + 10 = 50.20.
    EXPECT_EQ(lista.dts->FieldByName(QStringLiteral("ValorTotal"))->AsMoney(), R("50.20"));
    EXPECT_EQ(lista.dts->FieldByName(QStringLiteral("Entrada_NomeFornecedor"))->AsString(),
        QStringLiteral("Distribuidora Sul"));
    EXPECT_EQ(lista.dts->FieldByName(QStringLiteral("_StMovimentacaoConcluida"))->AsString(),
        QStringLiteral("Sim"));
}

// One entry is concluded, then every way of changing it is tried again directly in SQL. The
// database must refuse each with the header or item message, and the stock and the concluded flag
// must stay as they were.
TEST_P(MovimentacaoEstoqueTest, DocumentoConcluidoNaoMudaMais)
{
    const int id
        = CriarDocumento(conexao, QStringLiteral("ENT"), Central, { { Suco, "3", "2" } }, Fornecedor);
    // Left open: it is the target of the item-moved-out case and, at the end, shows that the guard
    // covers only concluded documents.
    const int aberto
        = CriarDocumento(conexao, QStringLiteral("ENT"), Central, { { Agua, "1", "1" } }, Fornecedor);
    Concluir(id);
    const QList<Money> depois = Estoques(conexao);
    // The entry has a single item, so the query yields exactly one id.
    const int item
        = conexao
              .ObterValor(QStringLiteral("SELECT IdProdutoMovimentacaoItem FROM TbProdutoMovimentacaoItem "
                                         "WHERE IdProdutoMovimentacao = %1")
                              .arg(id))
              .toInt();
    const QString cabecalho
        = QStringLiteral("A movimentação de produtos já foi concluída e não pode ser alterada nem excluída.");
    const QString itens
        = QStringLiteral("A movimentação de produtos já foi concluída: os seus itens não podem ser "
                         "incluídos, alterados nem excluídos.");
    const struct
    {
        const char* caso;
        QString sql; // empty: conclude it again
        QString mensagem;
    } casos[] = {
        { "concluded twice", {}, QStringLiteral("A movimentação de produtos %1 já foi concluída.").arg(id) },
        { "header edited",
            QStringLiteral(
                "UPDATE TbProdutoMovimentacao SET Comentario = 'x' WHERE IdProdutoMovimentacao = %1")
                .arg(id),
            cabecalho },
        { "reopened by hand",
            QStringLiteral("UPDATE TbProdutoMovimentacao SET StMovimentacaoConcluida = 0 WHERE "
                           "IdProdutoMovimentacao = %1")
                .arg(id),
            cabecalho },
        { "header deleted",
            QStringLiteral("DELETE FROM TbProdutoMovimentacao WHERE IdProdutoMovimentacao = %1").arg(id),
            cabecalho },
        { "item added",
            QStringLiteral("INSERT INTO TbProdutoMovimentacaoItem (IdProdutoMovimentacaoItem, "
                           "IdProdutoMovimentacao, IdProduto, Quantidade) VALUES (99, %1, 2, 1)")
                .arg(id),
            itens },
        { "item edited",
            QStringLiteral(
                "UPDATE TbProdutoMovimentacaoItem SET Quantidade = 30 WHERE IdProdutoMovimentacaoItem = %1")
                .arg(item),
            itens },
        { "item moved out to an open document",
            QStringLiteral("UPDATE TbProdutoMovimentacaoItem SET IdProdutoMovimentacao = %1 WHERE "
                           "IdProdutoMovimentacaoItem = %2")
                .arg(aberto)
                .arg(item),
            itens },
        { "item deleted",
            QStringLiteral("DELETE FROM TbProdutoMovimentacaoItem WHERE IdProdutoMovimentacaoItem = %1")
                .arg(item),
            itens },
    };
    // Every case runs on the same database, so a refused change that still altered a row would
    // show up in the later checks.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A repeated conclusion and a plain SQL statement are both reduced to refusal text.
        // contains is used, so the refusal may carry other text around the expected message.
        const QString recusa = Recusa([&] {
            if (caso.sql.isEmpty())
                Concluir(id);
            else
                conexao.ExecutarSQL(caso.sql);
        });
        EXPECT_TRUE(recusa.contains(caso.mensagem)) << recusa.toStdString();
        // A refusal raised inside the database must not leave the fixture's connection in a
        // transaction.
        EXPECT_FALSE(conexao.EmTransacao());
        EXPECT_EQ(Estoques(conexao), depois);
        EXPECT_TRUE(Concluido(conexao, id));
    }
    // The refused edit to 30 left the item's quantity at 3.
    EXPECT_EQ(Money::DeVariant(
                  conexao.ObterValor(QStringLiteral("SELECT Quantidade FROM TbProdutoMovimentacaoItem WHERE "
                                                    "IdProdutoMovimentacaoItem = %1")
                                         .arg(item))),
        R("3"));
    // The open document is still an ordinary row: it is edited, given items and concluded.
    conexao.ExecutarSQL(QStringLiteral(
        "UPDATE TbProdutoMovimentacao SET Comentario = 'nota 7' WHERE IdProdutoMovimentacao = %1")
                            .arg(aberto));
    // The open document takes a header edit and a new item with IdProduto 3 and quantity 2.
    conexao.ExecutarSQL(QStringLiteral("INSERT INTO TbProdutoMovimentacaoItem (IdProdutoMovimentacaoItem, "
                                       "IdProdutoMovimentacao, IdProduto, Quantidade) VALUES (98, %1, 3, 2)")
                            .arg(aberto));
    // Água in Central ends at 20 + 1 from the document's own item + 2 from the inserted one = 23.
    Concluir(aberto);
    EXPECT_EQ(EscolaTeste::Estoque(conexao, Agua, Central), R("23"));
}

// Each invalid document is created, concluded and refused. The stock snapshot is taken once, so
// none of the seven refusals may move anything.
TEST_P(MovimentacaoEstoqueTest, DocumentosInvalidosSaoRecusadosSemMoverNada)
{
    const struct
    {
        const char* caso;
        QString tipo;
        // Destination canteen; 0 gives none, which the transfer-without-destination case relies
        // on.
        int destino;
        QList<TItem> itens;
        const char* mensagem;
    } casos[] = {
        { "transfer without destination", QStringLiteral("TRF"), 0, { { Agua, "1" } },
            "Informe a cantina destino da transferência" },
        { "transfer to its own canteen", QStringLiteral("TRF"), Central, { { Agua, "1" } },
            "deve ser diferente da cantina de origem" },
        { "entry of zero", QStringLiteral("ENT"), 0, { { Suco, "1", "1" }, { Agua, "0", "1" } },
            "A quantidade de cada item da movimentação deve ser maior que zero." },
        { "entry of a negative quantity", QStringLiteral("ENT"), 0, { { Suco, "-2", "1" } },
            "A quantidade de cada item da movimentação deve ser maior que zero." },
        { "transfer of a negative quantity", QStringLiteral("TRF"), Anexo, { { Agua, "-2" } },
            "A quantidade de cada item da movimentação deve ser maior que zero." },
        { "adjustment of zero", QStringLiteral("AJU"), 0, { { Suco, "0", nullptr, 1 } },
            "A quantidade de um item do ajuste de estoque não pode ser zero." },
        { "unknown kind", QStringLiteral("XYZ"), 0, { { Suco, "1" } }, "O tipo de movimentação \"XYZ\"" },
    };
    const QList<Money> antes = Estoques(conexao);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Central is always the origin, which makes the own-canteen case a transfer from Central
        // to Central.
        const int id = CriarDocumento(conexao, caso.tipo, Central, caso.itens, 0, caso.destino);
        const QString recusa = Recusa([&] { Concluir(id); });
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(caso.mensagem))) << recusa.toStdString();
        // A refused document is still open afterwards.
        EXPECT_FALSE(Concluido(conexao, id));
        EXPECT_EQ(Estoques(conexao), antes);
        EXPECT_FALSE(conexao.EmTransacao());
    }
    // An id with no document, 999, is refused too; only that some message came back is checked.
    EXPECT_FALSE(Recusa([&] { Concluir(999); }).isEmpty());
}

// A failure is injected after one of the three stock movements, and the whole conclusion must be
// rolled back.
TEST_P(MovimentacaoEstoqueTest, FalhaNoMeioDaConclusaoNaoMoveNada)
{
    const int id = CriarDocumento(conexao, QStringLiteral("ENT"), Central,
        { { Suco, "12", "2.10" }, { Lanche, "5", "3" }, { Agua, "8", "1.25" } }, Fornecedor);
    const QList<Money> antes = Estoques(conexao);
    int chamadas = 0;
    // Every named procedure call passes through here. Only the second SpProdutoEstoqueMovimentar
    // throws, so one item has already moved inside the transaction when the next one fails.
    RegistroProcedimentos::DefinirInterceptacao([&](const QString& nome) {
        if (nome.compare(QStringLiteral("SpProdutoEstoqueMovimentar"), Qt::CaseInsensitive) == 0
            && ++chamadas == 2)
            throw EKelvora(QStringLiteral("falha injetada"));
    });
    EXPECT_EQ(Recusa([&] { Concluir(id); }), QStringLiteral("falha injetada"));
    // Cleared at once, so the retry below runs with no interceptor.
    RegistroProcedimentos::DefinirInterceptacao({});
    // Exactly two calls shows the conclusion stopped at the failure instead of going on to the
    // third item.
    EXPECT_EQ(chamadas, 2);
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Estoques(conexao), antes);
    EXPECT_FALSE(Concluido(conexao, id));
    // Still open: concluded again, it moves everything once.
    Concluir(id);
    // This is the same result as the first entry case: each item is added once, so no movement
    // survived the failed attempt.
    EXPECT_EQ(Estoques(conexao), Quantidades({ "22", "5", "28", "0", "0", "5" }));
}

// Five documents without items get fixed dates, then each filter combination must return exactly
// the expected ids, in order.
TEST_P(MovimentacaoEstoqueTest, FiltrosDaListaDeMovimentacoes)
{
    const int marco = CriarDocumento(conexao, QStringLiteral("ENT"), Central, {}, Fornecedor);
    const int abril = CriarDocumento(conexao, QStringLiteral("ENT"), Central, {}, Fornecedor);
    const int outroAno = CriarDocumento(conexao, QStringLiteral("ENT"), Central, {}, Fornecedor);
    const int anexo = CriarDocumento(conexao, QStringLiteral("ENT"), Anexo, {}, Fornecedor);
    const int ajuste = CriarDocumento(conexao, QStringLiteral("AJU"), Central, {});
    const struct
    {
        int id;
        const char* quando;
    } datas[] = { { marco, "05/03/2026 10:00" }, { abril, "20/04/2026 08:30" },
        { outroAno, "10/03/2025 09:00" }, { anexo, "06/03/2026 11:00" }, { ajuste, "07/03/2026 12:00" } };
    // Dates are overwritten after creation, so the filters see known months and years.
    for (const auto& d : datas)
        conexao.ExecutarSQL(QStringLiteral(
            "UPDATE TbProdutoMovimentacao SET Datahora = '%1' WHERE IdProdutoMovimentacao = %2")
                                .arg(QLatin1String(d.quando))
                                .arg(d.id));
    const struct
    {
        const char* caso;
        int cantina;
        const char* tipo;
        int mes;
        int ano;
        QList<int> ids;
    } casos[] = {
        { "canteen, kind, month and year", Central, "ENT", 3, 2026, { marco } },
        { "every month of the year", Central, "ENT", 0, 2026, { marco, abril } },
        { "another year", Central, "ENT", 3, 2025, { outroAno } },
        { "another canteen", Anexo, "ENT", 0, 2026, { anexo } },
        { "another kind", Central, "AJU", 0, 2026, { ajuste } },
        { "nothing left out", 0, "", 0, 0, { outroAno, marco, anexo, ajuste, abril } },
    };
    TDmProdutoMovimentacao lista(nullptr, &conexao);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A zero canteen, month or year and an empty kind each drop that condition, so
        // nothing-left-out returns all five.
        lista.FiltrarMovimentacoes(caso.cantina, QString::fromLatin1(caso.tipo), caso.mes, caso.ano);
        lista.dts->Open();
        QList<int> ids;
        for (lista.dts->First(); !lista.dts->Eof(); lista.dts->Next())
            ids << lista.dts->FieldByName(QStringLiteral("IdProdutoMovimentacao"))->AsInteger();
        // Order is compared too; the last case lists the documents from oldest to newest.
        EXPECT_EQ(ids, caso.ids);
    }
}

// The item module is linked to the header dataset through a TDataSource. A new item must take the
// header that is current when it is appended.
TEST_P(MovimentacaoEstoqueTest, ItemNovoPertenceAoCabecalhoAtual)
{
    const int primeiro = CriarDocumento(conexao, QStringLiteral("AJU"), Central, {});
    const int segundo = CriarDocumento(conexao, QStringLiteral("AJU"), Central, {});
    TDmProdutoMovimentacao cabecalhos(nullptr, &conexao);
    TDataSource fonte;
    fonte.SetDataSet(cabecalhos.dts);
    cabecalhos.FiltrarMovimentacoes(Central, QStringLiteral("AJU"), 0, 0);
    cabecalhos.dts->Open();
    TDmProdutoMovimentacaoItem itens(nullptr, &conexao);
    itens.VincularMovimentacao(&fonte);
    itens.dts->Open();
    // The second document is visited first, so a link fixed to the first row at open time would
    // give the wrong id.
    for (int id : { segundo, primeiro }) {
        SCOPED_TRACE(id);
        // Locate moves the current header row, which the linked item dataset follows.
        ASSERT_TRUE(cabecalhos.dts->Locate(QStringLiteral("IdProdutoMovimentacao"), id));
        itens.dts->Append();
        itens.dts->FieldByName(QStringLiteral("IdProduto"))->SetAsInteger(Suco);
        itens.dts->FieldByName(QStringLiteral("Quantidade"))->SetAsMoney(R("1"));
        itens.dts->Post();
        // One row each: the posted item was saved under the header located just before it.
        EXPECT_EQ(conexao
                      .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbProdutoMovimentacaoItem WHERE "
                                                 "IdProdutoMovimentacao = %1")
                                      .arg(id))
                      .toInt(),
            1);
    }
}

// Two threads, each on its own connection, conclude documents that take the same stock rows in
// opposite orders. The test fails if any conclusion throws or any movement is lost.
TEST_P(MovimentacaoEstoqueTest, DuasEstacoesConcluindoDocumentosDoMesmoProduto)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    // One workstation sends Água and Suco from Central to Anexo; the other sends Água back and
    // enters Suco in Anexo, where Suco has no stock row yet. Rows are taken in opposite
    // directions at the same moments.
    constexpr int Rodadas = 25;
    QList<int> deA;
    QList<int> deB;
    // Each round gives A one transfer and B one transfer plus one entry, so A has 25 documents and
    // B has 50.
    for (int i = 0; i < Rodadas; ++i) {
        deA << CriarDocumento(
            conexao, QStringLiteral("TRF"), Central, { { Suco, "0.5" }, { Agua, "1" } }, 0, Anexo);
        deB << CriarDocumento(conexao, QStringLiteral("TRF"), Anexo, { { Agua, "0.25" } }, 0, Central);
        deB << CriarDocumento(conexao, QStringLiteral("ENT"), Anexo, { { Suco, "2", "1" } }, Fornecedor);
    }
    std::atomic<bool> erro { false };
    // Each thread opens and closes its own connection; the fixture's connection is used only
    // before the threads start and after they are joined.
    const auto estacao = [&](const QList<int>& ids) {
        T_DmModeloConexao propria;
        ConectarNoBancoTeste(propria, *banco);
        for (int id : ids) {
            try {
                Concluir(id, &propria);
            } catch (...) {
                erro = true;
            }
        }
        propria.Desconectar();
    };
    std::thread a(estacao, deA);
    std::thread b(estacao, deB);
    a.join();
    b.join();
    EXPECT_FALSE(erro);
    // With 25 rounds: Água Central 20 − 25 + 6.25 = 1.25, Água Anexo 5 + 25 − 6.25 = 23.75, Suco
    // Central 10 − 12.5 = −2.5, Suco Anexo 12.5 + 50 = 62.5.
    const Money n = R("1") * Rodadas;
    EXPECT_EQ(EscolaTeste::Estoque(conexao, Agua, Central), R("20") - n + R("0.25") * Rodadas);
    EXPECT_EQ(EscolaTeste::Estoque(conexao, Agua, Anexo), R("5") + n - R("0.25") * Rodadas);
    EXPECT_EQ(EscolaTeste::Estoque(conexao, Suco, Central), R("10") - R("0.5") * Rodadas);
    EXPECT_EQ(EscolaTeste::Estoque(conexao, Suco, Anexo), R("0.5") * Rodadas + R("2") * Rodadas);
    // All 75 documents are concluded.
    EXPECT_EQ(conexao
                  .ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbProdutoMovimentacao WHERE "
                                             "StMovimentacaoConcluida = 1"))
                  .toInt(),
        3 * Rodadas);
}

// In each of ten rounds two threads conclude the same fresh transfer. Exactly one must succeed,
// the other must be refused as already concluded, and Água in Anexo must rise by exactly 1.
TEST_P(MovimentacaoEstoqueTest, DuasEstacoesConcluindoOMesmoDocumento)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "no SQLite um escritor por vez (BEGIN IMMEDIATE) já serializa as transações";
    for (int rodada = 0; rodada < 10; ++rodada) {
        SCOPED_TRACE(rodada);
        const Money antes = EscolaTeste::Estoque(conexao, Agua, Anexo);
        const int id = CriarDocumento(conexao, QStringLiteral("TRF"), Central, { { Agua, "1" } }, 0, Anexo);
        std::atomic<int> concluidas { 0 };
        std::atomic<int> recusadas { 0 };
        const auto estacao = [&] {
            T_DmModeloConexao propria;
            ConectarNoBancoTeste(propria, *banco);
            try {
                Concluir(id, &propria);
                ++concluidas;
            } catch (const EKelvora& e) {
                if (e.Mensagem().contains(QStringLiteral("já foi concluída")))
                    ++recusadas;
            }
            propria.Desconectar();
        };
        std::thread a(estacao);
        std::thread b(estacao);
        a.join();
        b.join();
        // Requiring one success and one refusal also rules out both threads concluding, which
        // would move the stock twice.
        EXPECT_EQ(concluidas.load(), 1);
        EXPECT_EQ(recusadas.load(), 1);
        EXPECT_EQ(EscolaTeste::Estoque(conexao, Agua, Anexo), antes + R("1"));
    }
}

// Each instance is named after its engine, SQLite or PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, MovimentacaoEstoqueTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
