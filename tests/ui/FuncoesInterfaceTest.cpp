/*
 * Tests two interface helpers on real widgets. HabilitarGrupo switches a group box and its editors
 * on or off, and the test checks each editor's enabled state, background color and focus policy.
 * AjustarColunasGrade resizes a table's columns, and the test checks that they fill the viewport
 * exactly while keeping their proportions, whether they start too narrow or too wide.
 */
#include "ui/FuncoesInterface.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FuncoesInterface, HabilitarGrupoDesligaControlesCoresEOrdemDeTab)
{
    QGroupBox grupo;
    auto* layout = new QVBoxLayout(&grupo);
    auto* edit = new QLineEdit;
    auto* memo = new QPlainTextEdit;
    auto* check = new QCheckBox(QStringLiteral("Ativo"));
    layout->addWidget(edit);
    layout->addWidget(memo);
    layout->addWidget(check);
    // Both colors are read from the application palette before the toggle, so the test can check
    // two things: disabled editors take the Button color, and re-enabled ones get the Base color
    // back.
    const QColor janela = QApplication::palette(edit).color(QPalette::Active, QPalette::Base);
    const QColor menu = QApplication::palette(edit).color(QPalette::Active, QPalette::Button);

    HabilitarGrupo(&grupo, false);
    for (QWidget* w : std::initializer_list<QWidget*> { &grupo, edit, memo, check })
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base), menu);
    EXPECT_EQ(memo->palette().color(QPalette::Active, QPalette::Base), menu);
    // A disabled editor also leaves the tab order, so focus cannot land on it.
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);

    HabilitarGrupo(&grupo, true);
    for (QWidget* w : std::initializer_list<QWidget*> { &grupo, edit, memo, check })
        EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base), janela);
    // Re-enabling restores the StrongFocus policy the line edit had before it was disabled.
    EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus) << "the original tab stop comes back";
}

TEST(FuncoesInterface, AjustarColunasGradePreencheALarguraProporcionalmente)
{
    TDataSet dts;
    dts.AddField(QStringLiteral("A"), TFieldType::ftString, 10);
    dts.AddField(QStringLiteral("B"), TFieldType::ftString, 10);
    dts.CreateDataSet();
    for (int i = 0; i < 3; ++i) {
        dts.Append();
        dts.FieldByName(QStringLiteral("A"))->SetValue(QString::number(i));
        dts.Post();
    }
    TDataSource fonte;
    fonte.SetDataSet(&dts);
    DatasetModel modelo(&fonte);
    QTableView grade;
    grade.setModel(&modelo);
    grade.resize(600, 300);
    grade.show();
    // The widths 100 and 50 set a 2:1 ratio that the helper must keep while it stretches both
    // columns to the viewport.
    grade.horizontalHeader()->resizeSection(0, 100);
    grade.horizontalHeader()->resizeSection(1, 50);

    AjustarColunasGrade(&grade);
    const int a = grade.horizontalHeader()->sectionSize(0);
    const int b = grade.horizontalHeader()->sectionSize(1);
    // The two sections together take the whole viewport, so a 600-pixel-wide view splits them
    // roughly 2:1 into about two thirds and one third.
    EXPECT_EQ(a + b, grade.viewport()->width());
    EXPECT_NEAR(static_cast<double>(a - 1) / b, 2.0, 0.05) << "widths keep their proportion";

    // A second call finds the width already filled and must leave every section as it is.
    AjustarColunasGrade(&grade); // nothing left to fill: unchanged
    EXPECT_EQ(grade.horizontalHeader()->sectionSize(0), a);

    // An over-wide grid shrinks its columns back to its width, in proportion.
    grade.horizontalHeader()->resizeSection(0, 800);
    // The sections total 1200 pixels in a 600-pixel view, so the helper has to shrink both while
    // keeping the 2:1 ratio.
    grade.horizontalHeader()->resizeSection(1, 400);
    AjustarColunasGrade(&grade);
    const int a2 = grade.horizontalHeader()->sectionSize(0);
    const int b2 = grade.horizontalHeader()->sectionSize(1);
    EXPECT_EQ(a2 + b2, grade.viewport()->width());
    EXPECT_NEAR(static_cast<double>(a2) / b2, 2.0, 0.05);
}
