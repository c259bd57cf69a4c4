/*
 * Tests how a QTableView fitted with a TKelvoDbGrid companion sorts, searches and marks rows of a
 * dataset. The fixture loads six students into the dataset, binds it through TDataSource and
 * DatasetModel, and attaches the companion to the grid. Header clicks drive the sort order and the
 * sort image shown in each title. Typed keys search incrementally in the sorted column, ignoring
 * case and accents, until a timer pause clears the search text. Marks are keyed by IdAluno, so
 * they survive re-sorting, and reopening the dataset empties them.
 */
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/DatasetModel.h"
#include "ui/TDmImagem.h"
#include "ui/TKelvoDbGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One seed row; the AfterOpen handler in the fixture appends one record per entry.
struct Aluno
{
    int Id;
    const char* Nome;
    const char* Turma;
};

/// Students in load order; the names sort to Ana, Jaqueline, jonas, Jorge, Maria (and Ênio).
const Aluno Alunos[] = {
    { 3, "Maria", "B" },
    { 1, "jonas", "A" },
    { 5, "Ana", "C" },
    { 2, "Jorge", "A" },
    { 4, "Jaqueline", "B" },
    { 6, "Ênio", "A" },
};

// SetUp connects the calc and open handlers before Open, so the first Open already loads the rows.
// The grid and its companion are created only after that.
class GradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // IdAluno is hidden, so the visible columns are Nome, Turma and Calc_Apelido at 0, 1 and
        // 2. With marking on, they move to 1, 2 and 3.
        dts.AddField(QStringLiteral("IdAluno"), TFieldType::ftInteger)->SetVisible(false);
        dts.AddField(QStringLiteral("Nome"), TFieldType::ftString, 40);
        dts.AddField(QStringLiteral("Turma"), TFieldType::ftString, 5);
        // A calculated field; the sort tests show that clicking its title leaves Sort empty.
        dts.AddField(QStringLiteral("Calc_Apelido"), TFieldType::ftString, 40, TFieldKind::fkCalculated);
        dts.OnCalcFields.Conectar([](TDataSet& d) {
            // Sorts unlike the name: the reversed name.
            QString nome = d.FieldByName(QStringLiteral("Nome"))->AsString();
            // The reversal makes this column sort differently from Nome, so a search in it can be
            // told apart. For example, Jorge becomes egroJ.
            std::reverse(nome.begin(), nome.end());
            d.FieldByName(QStringLiteral("Calc_Apelido"))->SetValue(nome);
        });
        // Stands for a query: every open brings the rows back.
        dts.AfterOpen.Conectar([](TDataSet& d) {
            for (const Aluno& aluno : Alunos) {
                d.Append();
                d.FieldByName(QStringLiteral("IdAluno"))->SetValue(aluno.Id);
                d.FieldByName(QStringLiteral("Nome"))->SetValue(QString::fromUtf8(aluno.Nome));
                d.FieldByName(QStringLiteral("Turma"))->SetValue(QString::fromUtf8(aluno.Turma));
                d.Post();
            }
            d.First();
        });
        // Open runs the AfterOpen handler, which appends the six rows and moves back to the first
        // record.
        dts.Open();
        fonte.SetDataSet(&dts);
        modelo.SetDataSource(&fonte);
        grade = std::make_unique<QTableView>();
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        LigarGradeAoDataset(grade.get(), &modelo);
        grade->resize(500, 300);
        grade->show();
        // The companion is parented to the grid, so it is destroyed together with the grid at
        // teardown.
        companheiro = new TKelvoDbGrid(grade.get());
    }

    void ClicarTitulo(int coluna)
    {
        QHeaderView* titulos = grade->horizontalHeader();
        // The click point is the horizontal middle of the section, measured in the header
        // viewport, at half the header's height.
        const QPoint ponto(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2,
            titulos->height() / 2);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, ponto);
    }

    void ClicarCelula(int linha, int coluna)
    {
        const QRect celula = grade->visualRect(grade->model()->index(linha, coluna));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }

    /// A typed character, as the keyboard sends it (also those QTest cannot name).
    void Digitar(const QString& texto)
    {
        // Key code 0 with only text lets characters such as ê, which have no Qt::Key value, reach
        // the grid as typed text.
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, texto);
        QApplication::sendEvent(grade.get(), &tecla);
    }

    QString NomeAtual() const { return dts.FieldByName(QStringLiteral("Nome"))->AsString(); }
    int IdAtual() const { return dts.FieldByName(QStringLiteral("IdAluno"))->AsInteger(); }
    int LinhaDoId(int id)
    {
        EXPECT_TRUE(dts.Locate(QStringLiteral("IdAluno"), id));
        // Locate moves the current record to the id. RecNo counts from 1, so subtracting one gives
        // the model row.
        return dts.RecNo() - 1;
    }

    /// The picture the grid shows in a title, as an index of the sort images (-1: none).
    int ImagemTitulo(int coluna) const
    {
        const QIcon icone
            = grade->model()->headerData(coluna, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        // The index is matched by cache key against the three images of the sort list. A null
        // icon, or one that matches none of them, gives -1.
        for (int i = 0; i < 3; ++i)
            if (!icone.isNull()
                && icone.cacheKey() == IconeImagem(TListaImagem::imlOrdenacaoGrid, i).cacheKey())
                return i;
        return -1;
    }

    TDataSet dts;
    TDataSource fonte;
    DatasetModel modelo;
    std::unique_ptr<QTableView> grade;
    TKelvoDbGrid* companheiro = nullptr; // owned by the grid
};

} // namespace

TEST_F(GradeTest, CliqueNoTituloOrdenaInverteEMostraAImagem)
{
    int cliquesAnteriores = 0;
    // This counts every sectionClicked emission, including the one that switching sorting on
    // produces.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, [&] { ++cliquesAnteriores; });

    companheiro->AtivarOrdenacao(true);
    // While sorting is on, the grid takes no edit triggers, so clicks and keys sort and search
    // instead of opening an editor.
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The Sort text is the field name followed by a space for ascending order, or by DESC for
    // descending.
    EXPECT_EQ(dts.Sort(), QStringLiteral("Nome ")) << "the first column, ascending";
    EXPECT_EQ(ImagemTitulo(0), ImagemOrdenacao::Crescente);
    dts.First();
    EXPECT_EQ(NomeAtual(), QStringLiteral("Ana"));
    EXPECT_EQ(cliquesAnteriores, 1) << "switching on behaves as a click, for every listener";

    struct Caso
    {
        int coluna;
        QString ordem;
        int imagem;
    };
    // A repeated click on the same title flips the direction, and a click on a new column starts
    // ascending. The calculated column gives no Sort text and shows the Calculado image. Only the
    // clicked title shows an image.
    const Caso casos[] = {
        { 0, QStringLiteral("Nome DESC"), ImagemOrdenacao::Decrescente },
        { 0, QStringLiteral("Nome "), ImagemOrdenacao::Crescente },
        { 1, QStringLiteral("Turma "), ImagemOrdenacao::Crescente },
        { 1, QStringLiteral("Turma DESC"), ImagemOrdenacao::Decrescente },
        { 0, QStringLiteral("Nome "), ImagemOrdenacao::Crescente },
        { 2, QString(), ImagemOrdenacao::Calculado },
        { 0, QStringLiteral("Nome "), ImagemOrdenacao::Crescente },
    };
    for (const Caso& caso : casos) {
        ClicarTitulo(caso.coluna);
        EXPECT_EQ(dts.Sort(), caso.ordem) << "column " << caso.coluna;
        EXPECT_EQ(companheiro->ColunaOrdenacao(), caso.coluna);
        for (int coluna = 0; coluna < 3; ++coluna)
            EXPECT_EQ(ImagemTitulo(coluna), coluna == caso.coluna ? caso.imagem : -1)
                << "title " << coluna << " after a click on " << caso.coluna;
    }
    // Eight clicks in all: the one from activation plus the seven cases.
    EXPECT_EQ(cliquesAnteriores, 1 + static_cast<int>(std::size(casos)));

    dts.Close();
    // Once the dataset is closed, the companion reports no sort image.
    EXPECT_EQ(companheiro->ImagemOrdenacaoAtual(), -1) << "no mark on a closed dataset";
}

TEST_F(GradeTest, SemOrdenacaoTodoCliqueOrdenaCrescente)
{
    // With sorting never switched on, each click sorts ascending by that column, and the companion
    // tracks no sort column.
    ClicarTitulo(0);
    EXPECT_EQ(dts.Sort(), QStringLiteral("Nome "));
    ClicarTitulo(0);
    EXPECT_EQ(dts.Sort(), QStringLiteral("Nome "));
    EXPECT_EQ(companheiro->ColunaOrdenacao(), -1);
    dts.First();
    EXPECT_EQ(NomeAtual(), QStringLiteral("Ana"));
}

TEST_F(GradeTest, PesquisaIncrementalNaColunaOrdenada)
{
    companheiro->AtivarOrdenacao(true);
    // A pause of 1500 ms resets the search, so the wait further down has to be longer than this.
    ASSERT_EQ(companheiro->TimerPesquisa()->interval(), 1500);
    // The current column is Turma, but the search still runs on the sorted Nome column.
    grade->setCurrentIndex(grade->model()->index(0, 1));

    // The names sort as Ana, Jaqueline, jonas, so J lands on the first J name, Jaqueline.
    QTest::keyClick(grade.get(), Qt::Key_J);
    EXPECT_EQ(NomeAtual(), QStringLiteral("Jaqueline"));
    QTest::keyClick(grade.get(), Qt::Key_O);
    EXPECT_EQ(NomeAtual(), QStringLiteral("jonas")) << "any letter case";
    // The search text builds up one key at a time and is kept in upper case.
    EXPECT_EQ(companheiro->TextoPesquisa(), QStringLiteral("JO"));
    EXPECT_EQ(grade->currentIndex().row(), dts.RecNo() - 1) << "the grid follows";
    EXPECT_EQ(grade->currentIndex().column(), 1) << "the column stays";
    // JOX matches nothing, so the record stays on jonas.
    QTest::keyClick(grade.get(), Qt::Key_X);
    EXPECT_EQ(NomeAtual(), QStringLiteral("jonas")) << "no match: the row stays";

    // 1600 ms is past the 1500 ms interval, so the timer has fired and the search text is empty.
    QTest::qWait(1600);
    EXPECT_TRUE(companheiro->TextoPesquisa().isEmpty()) << "a pause starts a new search";
    QTest::keyClick(grade.get(), Qt::Key_M);
    EXPECT_EQ(NomeAtual(), QStringLiteral("Maria"));
}

TEST_F(GradeTest, PesquisaIgnoraAcentos)
{
    companheiro->AtivarOrdenacao(true);
    // The lower-case ê must find Ênio, the only name that starts with E.
    Digitar(QStringLiteral("ê"));
    EXPECT_EQ(NomeAtual(), QStringLiteral("Ênio")) << "accents count neither typed nor stored";
}

TEST_F(GradeTest, PesquisaEmOrdemDecrescente)
{
    companheiro->AtivarOrdenacao(true);
    // The first click on Turma sorts it ascending and the second flips it to descending.
    ClicarTitulo(1);
    ClicarTitulo(1);
    ASSERT_EQ(dts.Sort(), QStringLiteral("Turma DESC"));
    QTest::keyClick(grade.get(), Qt::Key_A);
    // In descending Turma order the classes run C, B, B, A, so the first A is record 4.
    EXPECT_EQ(dts.RecNo(), 4) << "C, B, B, then the first A";
}

TEST_F(GradeTest, PesquisaEmColunaCalculada)
{
    companheiro->AtivarOrdenacao(true);
    ClicarTitulo(2);
    ASSERT_EQ(dts.Sort(), QString());
    dts.First();
    // The search uses the calculated value, so egr matches the start of egroJ, which is Jorge
    // reversed.
    QTest::keyClicks(grade.get(), QStringLiteral("egr"));
    EXPECT_EQ(NomeAtual(), QStringLiteral("Jorge")) << "the reversed name egroJ";
}

TEST_F(GradeTest, NovoRegistroLimpaOCampoOrdenado)
{
    // OnNewRecord puts Z in Turma. The test then checks that, while Turma is the sorted column, a
    // new record has that value cleared.
    dts.OnNewRecord.Conectar(
        [](TDataSet& d) { d.FieldByName(QStringLiteral("Turma"))->SetValue(QStringLiteral("Z")); });
    companheiro->AtivarOrdenacao(true);
    ClicarTitulo(1);
    QString turmaNoAfterInsert;
    dts.AfterInsert.Conectar([&](TDataSet& d) {
        turmaNoAfterInsert = d.FieldByName(QStringLiteral("Turma"))->AsString();
        d.FieldByName(QStringLiteral("Nome"))->SetValue(QStringLiteral("Padrão"));
    });
    dts.Append();
    EXPECT_TRUE(dts.FieldByName(QStringLiteral("Turma"))->IsNull());
    EXPECT_TRUE(turmaNoAfterInsert.isEmpty()) << "cleared before the after-insert handlers run";
    EXPECT_EQ(NomeAtual(), QStringLiteral("Padrão")) << "other fields keep what handlers set";
    dts.Cancel();

    // With sorting off, the sorted field is no longer cleared, so the Z from OnNewRecord survives.
    companheiro->AtivarOrdenacao(false);
    dts.Append();
    EXPECT_EQ(dts.FieldByName(QStringLiteral("Turma"))->AsString(), QStringLiteral("Z"));
    dts.Cancel();
}

TEST_F(GradeTest, MarcacaoPorCliqueEspacoETodos)
{
    // Marking keyed on IdAluno adds a 20-pixel mark column at position 0 and switches selection to
    // single items.
    companheiro->AtivarMarcacao(dts.FieldByName(QStringLiteral("IdAluno")), true);
    // The tester aborts on the first inconsistency in the model once the extra column is added.
    QAbstractItemModelTester tester(grade->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(grade->model()->columnCount(), 4) << "the mark column comes first";
    EXPECT_EQ(grade->columnWidth(0), 20);
    EXPECT_EQ(grade->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(grade->model()->index(1, 1).data().toString(), QStringLiteral("jonas"));

    const auto imagemMarca = [this](int linha) {
        const QIcon icone = grade->model()->index(linha, 0).data(Qt::DecorationRole).value<QIcon>();
        const QIcon marcado = IconeImagem(TListaImagem::imlCheckbox, ImagemCheckbox::Marcado);
        return icone.cacheKey() == marcado.cacheKey();
    };

    // A click on column 0 toggles the mark of that row, and its checkbox image follows the mark.
    ClicarCelula(1, 0);
    EXPECT_TRUE(companheiro->LinhaMarcada(1));
    EXPECT_TRUE(imagemMarca(1));
    EXPECT_FALSE(imagemMarca(0));
    ClicarCelula(1, 0);
    EXPECT_FALSE(companheiro->LinhaMarcada(1)) << "a second click unmarks";
    ClicarCelula(1, 2);
    EXPECT_FALSE(companheiro->LinhaMarcada(1)) << "other columns do not mark";

    // Row 2 in load order is Ana, id 5, in the Turma column.
    grade->setCurrentIndex(grade->model()->index(2, 2));
    ASSERT_EQ(IdAtual(), 5);
    QTest::keyClick(grade.get(), Qt::Key_Space);
    EXPECT_TRUE(companheiro->RegistroMarcado());
    EXPECT_EQ(grade->currentIndex().column(), 2) << "the column selection stays";
    EXPECT_EQ(grade->currentIndex().row(), 2);
    QTest::keyClick(grade.get(), Qt::Key_Space);
    EXPECT_FALSE(companheiro->RegistroMarcado());
    // A third Space leaves Ana marked, so the sort check below has a marked record to follow.
    QTest::keyClick(grade.get(), Qt::Key_Space);

    // Marks follow the key, not the position.
    companheiro->AtivarOrdenacao(true);
    ASSERT_EQ(dts.Sort(), QStringLiteral("Nome ")) << "sorting starts at the first data column";
    EXPECT_TRUE(companheiro->LinhaMarcada(LinhaDoId(5)));
    EXPECT_FALSE(companheiro->LinhaMarcada(LinhaDoId(3)));

    // MarcarTodos walks every record and then must return to record 3.
    dts.SetRecNo(3);
    companheiro->MarcarTodos();
    EXPECT_EQ(dts.RecNo(), 3) << "the position stays";
    for (int linha = 0; linha < dts.RecordCount(); ++linha)
        EXPECT_TRUE(companheiro->LinhaMarcada(linha));
    companheiro->DesmarcarTodos();
    for (int linha = 0; linha < dts.RecordCount(); ++linha)
        EXPECT_FALSE(companheiro->LinhaMarcada(linha));
    // After DesmarcarTodos, the test expects Marks to still hold one entry per record.
    EXPECT_EQ(companheiro->Marcas().Count(), dts.RecordCount());
}

TEST_F(GradeTest, ReaberturaEsvaziaAsMarcas)
{
    int marcasVistas = -1;
    // This handler is connected after the seed loader, so it runs once the rows are back and shows
    // whether the marks were already emptied.
    dts.AfterOpen.Conectar([&](TDataSet&) { marcasVistas = companheiro->Marcas().Count(); });
    companheiro->AtivarMarcacao(dts.FieldByName(QStringLiteral("IdAluno")), true);
    companheiro->MarcarTodos();
    ASSERT_TRUE(companheiro->LinhaMarcada(0));

    dts.Close();
    dts.Open();
    EXPECT_EQ(marcasVistas, 0) << "after-open handlers already see no marks";
    EXPECT_EQ(companheiro->Marcas().Count(), 0);
    EXPECT_FALSE(companheiro->RegistroMarcado());
    EXPECT_EQ(grade->model()->columnCount(), 4);
    // Reloading keeps the mark column and its 20-pixel width.
    EXPECT_EQ(grade->columnWidth(0), 20) << "the mark column keeps its width after a reload";

    // Switched off, the key is kept and reopening still empties the marks.
    companheiro->MarcarTodos();
    // Switching marking off removes the mark column, leaving the three data columns.
    companheiro->AtivarMarcacao(dts.FieldByName(QStringLiteral("IdAluno")), false);
    EXPECT_EQ(grade->model()->columnCount(), 3);
    dts.Close();
    dts.Open();
    // Even with marking off, a reopen still empties the marks collected before.
    EXPECT_EQ(companheiro->Marcas().Count(), 0);
}

// CriarGradeDados builds a grid whose column widths come from each field's display width. The test
// checks that these widths follow the fields by title, not by position, even after a mark column
// is inserted.
TEST(GradeDadosTest, ColunasSeguemOsCamposTambemComAColunaDeMarcacao)
{
    TDataSet dts;
    dts.AddField(QStringLiteral("Id"), TFieldType::ftInteger)->SetVisible(false);
    dts.AddField(QStringLiteral("Nome"), TFieldType::ftString, 40)->SetDisplayWidth(30);
    dts.AddField(QStringLiteral("Turma"), TFieldType::ftString, 1)->SetDisplayWidth(1);
    dts.CreateDataSet();
    dts.Append();
    dts.FieldByName(QStringLiteral("Id"))->SetValue(1);
    dts.FieldByName(QStringLiteral("Nome"))->SetValue(QStringLiteral("Ana"));
    dts.Post();
    TDataSource fonte;
    fonte.SetDataSet(&dts);
    std::unique_ptr<QTableView> grade(CriarGradeDados(&fonte, nullptr));
    // Widths are measured against the advance of the character 0. For example, Nome with display
    // width 30 is expected to be 30 times that advance plus 12.
    const int caractere = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const auto largura = [&](const char* titulo) {
        QAbstractItemModel* modelo = grade->model();
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
            if (modelo->headerData(coluna, Qt::Horizontal).toString() == QLatin1String(titulo))
                return grade->columnWidth(coluna);
        return -1;
    };
    const auto reabrir = [&] {
        dts.Close();
        dts.Open();
        // Pending events are processed so the grid has reacted to the reopen before its widths are
        // read.
        QCoreApplication::processEvents();
    };
    reabrir();
    // The expected width combines the display width of 30 with a fixed 12-pixel margin.
    EXPECT_EQ(largura("Nome"), caractere * 30 + 12);
    // A column is never narrower than its title.
    EXPECT_GE(largura("Turma"), grade->fontMetrics().horizontalAdvance(QStringLiteral("Turma")));

    // The marking companion puts its column first; the widths still land on the right columns.
    auto* companheiro = new TKelvoDbGrid(grade.get());
    // With the mark column in front, every data column moves one position to the right.
    companheiro->AtivarMarcacao(dts.FieldByName(QStringLiteral("Id")), true);
    reabrir();
    // The mark column is 20 pixels wide, and Nome keeps the same width as before at its new
    // position.
    EXPECT_EQ(grade->columnWidth(0), 20);
    EXPECT_EQ(largura("Nome"), caractere * 30 + 12);
}
