// Report datasets on both engines: the T-SQL of the template goes through the connection's
// dialect layer, parameters come by name from the run's list and from the master row.
#include "RelatorioTeste.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TRelatorio.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"

#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

// Runs against each engine given by the parameter, with the real schema and the school sample data
// created in SetUp.
class FonteDadosTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(m_conexao, *m_banco);
        EscolaTeste::Criar(m_conexao);
    }

    /// Clients with their balance (master) and, under each, the accounts' card numbers
    /// (detail by the parameter IdCliente), filtered by the run's SaldoMaximo.
    static TModeloRelatorio Clientes()
    {
        TModeloRelatorio m = Modelo(QStringLiteral("Clientes"));
        m.AlturaPagina = 297;
        // The SQL uses ISNULL, CONVERT and '+' for string concatenation, with CRLF line ends, and
        // must run unchanged on both engines. :SaldoMaximo has to be in the run's list. :IdCliente
        // is never passed and is filled from the master row's column of that name.
        m.ConjuntosDados = {
            { QStringLiteral("Clientes"),
                QStringLiteral("SELECT c.IdCliente, n.NomeCliente, ISNULL(ct.SaldoAtual, 0) AS Saldo\r\n"
                               "FROM TbCliente c\r\n"
                               "INNER JOIN TbClienteNaoIntegrado n ON n.IdCliente = c.IdCliente\r\n"
                               "INNER JOIN TbConta ct ON ct.IdCliente = c.IdCliente\r\n"
                               "WHERE ct.SaldoAtual <= :SaldoMaximo\r\n"
                               "ORDER BY n.NomeCliente") },
            { QStringLiteral("Cartoes"),
                QStringLiteral("SELECT 'Cartão ' + CONVERT(VARCHAR(10), NumeroCartaoPermanente) AS Cartao\r\n"
                               "FROM TbCliente WHERE IdCliente = :IdCliente") },
        };
        TObjetoModelo saldo
            = Texto(QStringLiteral("Saldo"), 50, 0, 30, 5, QStringLiteral("[Clientes.\"Saldo\"]"));
        saldo.Formato = QStringLiteral(",0.00");
        TBandaModelo detalhe = Banda(TTipoBanda::DadosDetalhe, QStringLiteral("Det"), 5,
            { Texto(QStringLiteral("C"), 5, 0, 45, 5, QStringLiteral("[Cartoes.\"Cartao\"]")) });
        detalhe.ConjuntoDados = QStringLiteral("Cartoes");
        // Linking the detail to the "Dados" band makes Cartoes run once per client row, printing
        // each client's card under that client.
        detalhe.BandaMestre = QStringLiteral("Dados");
        TObjetoModelo total
            = Texto(QStringLiteral("Total"), 50, 0, 30, 5, QStringLiteral("[SUM(Clientes.\"Saldo\")]"));
        total.Formato = QStringLiteral(",0.00");
        m.Bandas = {
            Dados(QStringLiteral("Dados"), QStringLiteral("Clientes"), 5,
                { Texto(QStringLiteral("Nome"), 0, 0, 50, 5, QStringLiteral("[Clientes.\"NomeCliente\"]")),
                    saldo }),
            detalhe, Banda(TTipoBanda::Sumario, QStringLiteral("Sum"), 5, { total })
        };
        return m;
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao m_conexao;
};

// Flattens every page's texts in order, so a case compares the whole output, including the summary
// total.
QStringList Textos(const TRelatorioPreparado& r)
{
    QStringList textos;
    for (const TPaginaPreparada& p : r.Paginas) {
        for (const TPrimitiva& t : p.Primitivas)
            textos.append(t.Texto());
    }
    return textos;
}

} // namespace

TEST_P(FonteDadosTest, MestreDetalheComParametrosNosDoisMotores)
{
    struct TCaso
    {
        QVariant SaldoMaximo;
        QStringList Textos;
    };
    // A limit of 60 keeps both clients, giving a total of 50 + 5 = 55. A money 5 keeps Carlos,
    // because the filter is <=. A limit of 1 leaves no clients, yet the summary still prints
    // "0,00".
    const QList<TCaso> casos = {
        { 60, { "Bruna Alves", "50,00", "Cartão 1001", "Carlos Dias", "5,00", "Cartão 2002", "55,00" } },
        { QVariant::fromValue(EscolaTeste::R("5")), { "Carlos Dias", "5,00", "Cartão 2002", "5,00" } },
        { 1, { "0,00" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.SaldoMaximo.toString().toStdString());
        TLista parametros;
        parametros.Add(QStringLiteral("SaldoMaximo"), caso.SaldoMaximo);
        const TRelatorioPreparado r = TRelatorio(Clientes()).Executar(&m_conexao, parametros);
        EXPECT_EQ(Textos(r), caso.Textos);
    }
}

TEST_P(FonteDadosTest, ParametroQueFaltaESqlInvalidoNomeiamOConjunto)
{
    TModeloRelatorio ruim = Clientes();
    // Only the detail query is broken, so the error must name "Cartoes" while the master still
    // runs.
    ruim.ConjuntosDados[1].Sql
        = QStringLiteral("SELECT Inexistente FROM TbCliente WHERE IdCliente = :IdCliente");
    struct TCaso
    {
        const char* Nome;
        TModeloRelatorio Modelo;
        bool ComParametro;
        QStringList Trechos;
    };
    const QList<TCaso> casos = {
        { "sem parâmetro", Clientes(), false,
            { "relatório \"Clientes\"", "conjunto de dados \"Clientes\"", "parâmetro \"SaldoMaximo\"" } },
        { "coluna inexistente", ruim, true, { "relatório \"Clientes\"", "conjunto de dados \"Cartoes\"" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TLista parametros;
        // In the first case the run's list lacks SaldoMaximo, and the message must name the
        // parameter as well as the dataset.
        if (caso.ComParametro)
            parametros.Add(QStringLiteral("SaldoMaximo"), 100);
        try {
            TRelatorio(caso.Modelo).Executar(&m_conexao, parametros);
            // ADD_FAILURE keeps the loop going, so both cases are checked even if the first one
            // raises no error.
            ADD_FAILURE() << "sem erro";
        } catch (const ERelatorio& e) {
            for (const QString& trecho : caso.Trechos)
                EXPECT_TRUE(e.Mensagem().contains(trecho))
                    << e.what() << "\n  falta: " << trecho.toStdString();
        }
    }
}

// Each test runs once per engine, and NomeMotor gives the instance names.
INSTANTIATE_TEST_SUITE_P(Motores, FonteDadosTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });
