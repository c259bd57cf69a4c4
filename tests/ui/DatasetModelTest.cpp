/*
 * Checks that DatasetModel presents a TDataSet, reached through a TDataSource, as a Qt item model.
 * Only visible fields become columns, headers take display labels, and cells take display formats.
 * The model also follows the dataset's appends, cancels, filters, navigation, deletes, close and
 * reopen. The fixture builds four fields, creates the dataset, wires dataset to source to model,
 * attaches a fatal QAbstractItemModelTester and then appends two rows, so the tester sees those
 * inserts.
 */
#include "ui/DatasetModel.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class DatasetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key field is hidden, so the model shows three columns for the four fields, and
        // visible column 0 is NomeProduto.
        dts.AddField(QStringLiteral("IdProduto"), TFieldType::ftInteger)->SetVisible(false);
        dts.AddField(QStringLiteral("NomeProduto"), TFieldType::ftString, 40)
            ->SetDisplayLabel(QStringLiteral("Produto"));
        TField* preco = dts.AddField(QStringLiteral("Preco"), TFieldType::ftBCD);
        preco->SetDisplayLabel(QStringLiteral("Preço"));
        // With this format the price typed as "1234,5" is shown as "1.234,50": grouped thousands
        // and two decimals, using the comma decimal the tests assume.
        preco->SetDisplayFormat(QStringLiteral(",0.00"));
        TField* qtd = dts.AddField(QStringLiteral("Quantidade"), TFieldType::ftBCD);
        qtd->SetDisplayFormat(QStringLiteral(",0.000"));
        dts.CreateDataSet();
        fonte.SetDataSet(&dts);
        modelo.SetDataSource(&fonte);
        // Fatal mode aborts the test on the first broken model rule, so every later signal
        // sequence from the dataset is checked as it happens.
        tester = std::make_unique<QAbstractItemModelTester>(
            &modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Adicionar(1, QStringLiteral("Suco"), QStringLiteral("3,5"), QStringLiteral("2"));
        Adicionar(2, QStringLiteral("Pão de queijo"), QStringLiteral("1234,5"), QStringLiteral("0,25"));
    }

    // Price and quantity go through SetText, so their strings such as "0,25" are parsed as text
    // with a comma decimal, while id and name are set as values; Post stores the row.
    void Adicionar(int id, const QString& nome, const QString& preco, const QString& qtd)
    {
        dts.Append();
        dts.FieldByName(QStringLiteral("IdProduto"))->SetValue(id);
        dts.FieldByName(QStringLiteral("NomeProduto"))->SetValue(nome);
        dts.FieldByName(QStringLiteral("Preco"))->SetText(preco);
        dts.FieldByName(QStringLiteral("Quantidade"))->SetText(qtd);
        dts.Post();
    }

    // Row and column are model positions, counted over visible fields only, and the result is the
    // display-role text.
    QString Celula(int linha, int coluna) const
    {
        return modelo.data(modelo.index(linha, coluna)).toString();
    }

    TDataSet dts;
    TDataSource fonte;
    DatasetModel modelo;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(DatasetModelTest, MostraCamposVisiveisComRotulosEFormatos)
{
    ASSERT_EQ(modelo.columnCount(), 3) << "the hidden key is not a column";
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Produto"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Preço"));
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Quantidade"));
    ASSERT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(Celula(0, 1), QStringLiteral("3,50"));
    EXPECT_EQ(Celula(1, 0), QStringLiteral("Pão de queijo"));
    EXPECT_EQ(Celula(1, 1), QStringLiteral("1.234,50"));
    EXPECT_EQ(Celula(1, 2), QStringLiteral("0,250"));
    const auto alinhamento = modelo.data(modelo.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(alinhamento & Qt::AlignRight);
    // Visible column 1 maps back to Preco because the hidden IdProduto is skipped.
    EXPECT_EQ(modelo.CampoDaColuna(1), dts.FieldByName(QStringLiteral("Preco")));

    // Hiding a field after the model is built must remove its column at once.
    dts.FieldByName(QStringLiteral("Quantidade"))->SetVisible(false);
    EXPECT_EQ(modelo.columnCount(), 2);
}

TEST_F(DatasetModelTest, AcompanhaInsercoesExclusoesFiltroEFechamento)
{
    // Argument 0 of each recorded emission is the model row of the dataset's current record.
    QSignalSpy linhaAtual(&modelo, &DatasetModel::LinhaAtualMudou);
    dts.First();
    ASSERT_FALSE(linhaAtual.isEmpty());
    EXPECT_EQ(linhaAtual.last().at(0).toInt(), 0);

    // The appended row is counted before Post, and its typed values are already visible.
    dts.Append();
    EXPECT_EQ(modelo.rowCount(), 3) << "the row being inserted is shown";
    dts.FieldByName(QStringLiteral("NomeProduto"))->SetValue(QStringLiteral("Bolo"));
    EXPECT_EQ(Celula(2, 0), QStringLiteral("Bolo")) << "typed values show before the post";
    dts.Cancel();
    EXPECT_EQ(modelo.rowCount(), 2);

    // Under the filter only the second record remains, and it becomes model row 0.
    dts.SetFilter(QStringLiteral("IdProduto = 2"));
    dts.SetFiltered(true);
    EXPECT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(Celula(0, 0), QStringLiteral("Pão de queijo"));
    dts.SetFiltered(false);

    dts.Last();
    EXPECT_EQ(linhaAtual.last().at(0).toInt(), 1);
    // Model row 0 is RecNo 1, so the dataset's record numbers start at 1.
    modelo.IrParaLinha(0);
    EXPECT_EQ(dts.RecNo(), 1);

    dts.Delete();
    EXPECT_EQ(modelo.rowCount(), 1);
    // Closing empties both rows and columns; reopening restores the three visible columns.
    dts.Close();
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnCount(), 0);
    dts.Open();
    EXPECT_EQ(modelo.columnCount(), 3);
}
