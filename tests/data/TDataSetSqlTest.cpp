/*
 * Runs the same loading tests against SQLite and PostgreSQL through one parameterised fixture.
 * SetUp creates and fills a TbCaixa table with a BancoTeste for the current engine. Consultar runs
 * a forward-only, high-precision query on it. Each test passes that query to TDataSet::CarregarDe
 * and checks what was loaded: typed fields defined beforehand, fields created one per column when
 * none are defined, and a defined field with no matching column.
 */
#include "data/TDataSet.h"
#include "support/BancoTeste.h"
#include "util/Excecoes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class DataSetSqlTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        // PostgreSQL has no DATETIME type, so the date column is declared as TIMESTAMP there and
        // as DATETIME on SQLite.
        const bool pg = GetParam() == Motor::PostgreSQL;
        banco->Executar(QStringLiteral("CREATE TABLE TbCaixa (IdCaixa INTEGER PRIMARY KEY, "
                                       "NomeCaixa VARCHAR(40), Valor NUMERIC(12,2), "
                                       "DataAbertura %1, Total BIGINT)")
                            .arg(pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME")));
        // Row 3 is NULL in every column but the key, so loading nulls can be checked. The value
        // 9000000000 does not fit in 32 bits, so Total must come through as a 64-bit integer.
        banco->Executar(QStringLiteral("INSERT INTO TbCaixa VALUES "
                                       "(1, 'Cantina', 10.12, '2026-03-05 07:09:00', 9000000000), "
                                       "(2, 'Balcão', -0.10, '2026-12-31 23:59:59', 0), "
                                       "(3, NULL, NULL, NULL, NULL)"));
    }

    QSqlQuery Consultar(const QString& sql)
    {
        QSqlQuery q(banco->db());
        q.setForwardOnly(true);
        // With HighPrecision, Qt returns NUMERIC values as text instead of doubles, so 10.12 and
        // -0.10 reach the dataset without binary rounding.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // EXPECT rather than ASSERT: a failed exec is reported together with the driver's error
        // text, and the query is still returned to the caller.
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q;
    }

    std::unique_ptr<BancoTeste> banco;
};

} // namespace

TEST_P(DataSetSqlTest, CarregaValoresExatosDeUmaConsulta)
{
    TDataSet dts;
    dts.AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    dts.AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 40);
    dts.AddField(QStringLiteral("Valor"), TFieldType::ftBCD)->SetDecimais(2);
    dts.AddField(QStringLiteral("DataAbertura"), TFieldType::ftDateTime);
    dts.AddField(QStringLiteral("Total"), TFieldType::ftLargeint);
    QSqlQuery q = Consultar(QStringLiteral("SELECT * FROM TbCaixa ORDER BY IdCaixa"));
    dts.CarregarDe(q);

    ASSERT_EQ(dts.RecordCount(), 3);
    // Bruto counts ten-thousandths, so 10.12 is stored as 10.12 × 10000 = 101200.
    EXPECT_EQ(dts.FieldByName(QStringLiteral("Valor"))->AsMoney().Bruto(), 101200);
    EXPECT_EQ(dts.FieldByName(QStringLiteral("DataAbertura"))->AsDateTime(),
        QDateTime(QDate(2026, 3, 5), QTime(7, 9)));
    EXPECT_EQ(dts.FieldByName(QStringLiteral("Total"))->AsLargeInt(), 9000000000LL);
    dts.Next();
    EXPECT_EQ(dts.FieldByName(QStringLiteral("NomeCaixa"))->AsString(), QStringLiteral("Balcão"));
    // The value is shown with a comma as the decimal separator, and the sign of an amount below
    // one is kept.
    EXPECT_EQ(dts.FieldByName(QStringLiteral("Valor"))->DisplayText(), QStringLiteral("-0,10"));
    dts.Next();
    // On the all-NULL row, every field except the key must load as null, whatever its type.
    for (TField* campo : dts.ListaCampos()) {
        if (campo->FieldName() != QStringLiteral("IdCaixa")) {
            EXPECT_TRUE(campo->IsNull()) << campo->FieldName().toStdString();
        }
    }
}

TEST_P(DataSetSqlTest, SemCamposDefinidosCriaUmPorColuna)
{
    TDataSet dts;
    QSqlQuery q
        = Consultar(QStringLiteral("SELECT IdCaixa, NomeCaixa AS Nome FROM TbCaixa ORDER BY IdCaixa"));
    dts.CarregarDe(q);
    ASSERT_EQ(dts.FieldCount(), 2);
    // The name is compared in lower case because PostgreSQL folds unquoted aliases to lower case
    // while SQLite keeps "Nome".
    EXPECT_EQ(dts.Fields(1)->FieldName().toLower(), QStringLiteral("nome"));
    EXPECT_EQ(dts.RecordCount(), 3);
    EXPECT_EQ(dts.Fields(0)->AsInteger(), 1);
}

TEST_P(DataSetSqlTest, CampoPersistenteSemColunaFalhaEDeixaFechado)
{
    TDataSet dts;
    dts.AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    dts.AddField(QStringLiteral("Inexistente"), TFieldType::ftString, 10);
    QSqlQuery q = Consultar(QStringLiteral("SELECT IdCaixa FROM TbCaixa"));
    // The query has no "Inexistente" column, so loading must throw, and the dataset must stay
    // inactive rather than open half-loaded.
    EXPECT_THROW(dts.CarregarDe(q), EDatabaseError);
    EXPECT_FALSE(dts.Active());
}

// The name generator turns each engine into a readable suffix for the test names.
INSTANTIATE_TEST_SUITE_P(Motores, DataSetSqlTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });
