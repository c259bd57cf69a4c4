/*
 * Tests three list widgets: a matrix of option check boxes per line, a plain check list with ids,
 * and a tree built from dataset fields. DadosMemoria stands in for a query: it refills its dataset
 * on every open and counts the opens. With this count the tests can tell whether a widget reopened
 * its source or reused the rows already loaded. The matrix and tree fixtures resize and show their
 * frames, so geometry, visibility, scroll bars and QTest mouse or key events act as in a running
 * window. MensagemDe turns thrown EKelvora errors into comparable text.
 */
#include "data/TDataSet.h"
#include "ui/TEspecialHint.h"
#include "ui/TFraCheckListBox.h"
#include "ui/TFraKelvoCheckListBox.h"
#include "ui/TFraKelvoTreeView2.h"
#include "util/Excecoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

/// A dataset that, like a query, brings its rows back on every open.
class DadosMemoria
{
public:
    // String fields get width 60 and other types 0. Each row's values are set by position, so they
    // must follow the order of the field list.
    DadosMemoria(const QList<std::pair<QString, TFieldType>>& campos, QList<QVariantList> linhas)
        : Linhas(std::move(linhas))
    {
        for (const auto& [nome, tipo] : campos)
            dts.AddField(nome, tipo, tipo == TFieldType::ftString ? 60 : 0);
        // Runs after every open: it appends the current Linhas, so rows added after construction
        // show up on the next open, then moves back to the first row.
        dts.AfterOpen.Conectar([this](TDataSet& d) {
            ++Aberturas;
            // std::as_const keeps the range-for from detaching the shared QList.
            for (const QVariantList& linha : std::as_const(Linhas)) {
                d.Append();
                for (int i = 0; i < linha.size(); ++i)
                    d.Fields(i)->SetValue(linha.at(i));
                d.Post();
            }
            d.First();
        });
    }

    TField* Campo(const char* nome) const { return dts.FieldByName(QString::fromLatin1(nome)); }

    TDataSet dts;
    QList<QVariantList> Linhas;
    int Aberturas = 0;
};

QString MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EKelvora& erro) {
        return erro.Mensagem();
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Option matrix, set up as the group rights editor uses it.

class ListaOpcoesTest : public ::testing::Test
{
protected:
    // The frame is shown so isVisible, scroll bars and mapped positions reflect a real layout.
    void SetUp() override
    {
        frame.resize(420, 200);
        Configurar(3);
        frame.show();
    }

    void Configurar(int linhas)
    {
        QStringList ids, valores, textos;
        for (int i = 0; i < linhas; ++i) {
            ids << QString::number(10 + i);
            valores << QString::number(i % 3);
            textos << QStringLiteral("Funcionalidade %1").arg(i);
        }
        frame.Configurar(ids, 35, { QStringLiteral("N/D"), QStringLiteral("L"), QStringLiteral("L/G") },
            QStringLiteral("Tipo de acesso"),
            { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") },
            { QStringLiteral("ChkSemAcesso"), QStringLiteral("ChkLeitura"), QStringLiteral("ChkGravacao") },
            { false, true }, valores, textos);
    }

    /// The option ticked on each line, as the option's index (-1: none, -2: several).
    QList<int> Escolhas() const
    {
        // Reads three options per line. -2 marks a line with more than one box ticked, which would
        // break the one-choice rule.
        QList<int> escolhas;
        for (int i = 0; i < frame.QuantidadeLinhas(); ++i) {
            int escolha = -1;
            for (int j = 0; j < 3; ++j)
                if (frame.CheckBox(i, j)->isChecked())
                    escolha = escolha == -1 ? j : -2;
            escolhas << escolha;
        }
        return escolhas;
    }

    // The pointer to member picks which string of each record to collect, for example
    // &TArrayRegistro::ValorPendente.
    QStringList Campo(QString TArrayRegistro::*campo) const
    {
        QStringList valores;
        for (const TArrayRegistro& registro : frame.ObterRegistros())
            valores << registro.*campo;
        return valores;
    }

    // A title label's object name is "LblTituloCheckBox" followed by the option's name.
    QLabel* Titulo(const char* opcao) const
    {
        return frame.findChild<QLabel*>(QStringLiteral("LblTituloCheckBox") + QString::fromLatin1(opcao));
    }

    void Clicar(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    TFraKelvoCheckListBox frame;
};

TEST_F(ListaOpcoesTest, MontaLinhasColunasETitulos)
{
    ASSERT_EQ(frame.QuantidadeLinhas(), 3);
    EXPECT_EQ(Escolhas(), (QList<int> { 0, 1, 2 }));
    QCheckBox* caixa = frame.findChild<QCheckBox*>(QStringLiteral("ChkLeituraNum1Val1"));
    ASSERT_NE(caixa, nullptr);
    EXPECT_TRUE(caixa->isChecked());
    EXPECT_TRUE(caixa->text().isEmpty());
    const auto* painel = frame.findChild<QFrame*>(QStringLiteral("PanelNum2"));
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->height(), 20);
    EXPECT_EQ(painel->toolTip(), QStringLiteral("Funcionalidade 2"));
    const auto* rotulo = frame.findChild<QLabel*>(QStringLiteral("LabelNum1"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_TRUE(rotulo->font().bold());
    EXPECT_FALSE(frame.findChild<QLabel*>(QStringLiteral("LabelNum2"))->font().bold()) << "no flag: not bold";

    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("LblTituloConsulta"))->text(),
        QStringLiteral("Tipo de acesso"));
    ASSERT_NE(Titulo("ChkGravacao"), nullptr);
    EXPECT_EQ(Titulo("ChkGravacao")->text(), QStringLiteral("L/G"));
    EXPECT_EQ(
        Titulo("ChkSemAcesso")->toolTip(), QStringLiteral("Clique aqui para marcar todos como \"N/D\""));
    EXPECT_TRUE(frame.PnlTitulo->isVisible());

    const QList<TArrayRegistro> registros = frame.ObterRegistros();
    EXPECT_EQ(registros.at(2).Id, QStringLiteral("12"));
    EXPECT_EQ(registros.at(2).Texto, QStringLiteral("Funcionalidade 2"));
    EXPECT_EQ(registros.at(2).ValorCarregado, QStringLiteral("2"));
    EXPECT_EQ(registros.at(2).ValorAtual, QStringLiteral("2"));
    EXPECT_TRUE(registros.at(2).ValorPendente.isEmpty());

    // Built again, the matrix holds only the new lines; without titles the title panel hides.
    frame.Configurar({ QStringLiteral("1") }, 35, {}, QString(), { QStringLiteral("0") },
        { QStringLiteral("ChkSemAcesso") }, {}, { QStringLiteral("0") }, { QStringLiteral("Única") });
    EXPECT_EQ(frame.QuantidadeLinhas(), 1);
    EXPECT_EQ(frame.findChild<QFrame*>(QStringLiteral("PanelNum1")), nullptr);
    EXPECT_FALSE(frame.PnlTitulo->isVisible());
    // Empty value and name lists are rejected with an error.
    EXPECT_FALSE(MensagemDe([this] {
        frame.Configurar({ QStringLiteral("1") }, 35, {}, QString(), {}, {}, {}, {}, {});
    }).isEmpty());
}

// A title click writes the option into every line's pending value while the current value stays as
// loaded. DesfazerSelecao drops the pending values. ConfirmarSelecao moves them into the current
// value. Only AceitarValores updates the loaded values, which undo then returns to.
TEST_F(ListaOpcoesTest, TituloEscolheEmTodasAsLinhasComPendenciaAteConfirmar)
{
    Clicar(Titulo("ChkLeitura"));
    EXPECT_EQ(Escolhas(), (QList<int> { 1, 1, 1 }));
    EXPECT_EQ(Campo(&TArrayRegistro::ValorPendente), (QStringList { "1", "1", "1" }));
    EXPECT_EQ(Campo(&TArrayRegistro::ValorAtual), (QStringList { "0", "1", "2" }));

    frame.DesfazerSelecao();
    EXPECT_EQ(Escolhas(), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(Campo(&TArrayRegistro::ValorPendente), (QStringList { "", "", "" }));

    Clicar(Titulo("ChkLeitura"));
    frame.ConfirmarSelecao();
    EXPECT_EQ(Campo(&TArrayRegistro::ValorAtual), (QStringList { "1", "1", "1" }));
    EXPECT_EQ(Campo(&TArrayRegistro::ValorPendente), (QStringList { "", "", "" }));
    EXPECT_EQ(Campo(&TArrayRegistro::ValorCarregado), (QStringList { "0", "1", "2" }));
    frame.AceitarValores();
    EXPECT_EQ(Campo(&TArrayRegistro::ValorCarregado), (QStringList { "1", "1", "1" }));
    Clicar(Titulo("ChkGravacao"));
    frame.DesfazerSelecao();
    EXPECT_EQ(Escolhas(), (QList<int> { 1, 1, 1 })) << "undo goes back to the accepted values";
}

TEST_F(ListaOpcoesTest, CaixaEscolheUmaOpcaoPorLinhaEDesabilitadoNaoMuda)
{
    Clicar(frame.CheckBox(0, 2));
    EXPECT_EQ(Escolhas(), (QList<int> { 2, 1, 2 }));
    Clicar(frame.CheckBox(0, 2));
    EXPECT_EQ(Escolhas(), (QList<int> { 2, 1, 2 })) << "the chosen option stays chosen";
    EXPECT_EQ(Campo(&TArrayRegistro::ValorPendente), (QStringList { "2", "", "" }));

    frame.Habilitar(false);
    EXPECT_FALSE(frame.CheckBox(1, 0)->isEnabled());
    Clicar(frame.CheckBox(1, 0));
    Clicar(Titulo("ChkSemAcesso"));
    EXPECT_EQ(Escolhas(), (QList<int> { 2, 1, 2 })) << "read-only";
    frame.Habilitar(true);
    Clicar(Titulo("ChkSemAcesso"));
    EXPECT_EQ(Escolhas(), (QList<int> { 0, 0, 0 }));
}

// A click on a line's label highlights that line grey and shows its text in a hint. A click on
// another line moves the highlight and hides the hint. Confirming clears the highlight, leaving
// -1.
TEST_F(ListaOpcoesTest, DestaqueDaLinhaEDica)
{
    auto* painel = frame.findChild<QFrame*>(QStringLiteral("PanelNum1"));
    Clicar(frame.findChild<QLabel*>(QStringLiteral("LabelNum1")));
    EXPECT_EQ(frame.LinhaDestacada(), 1);
    EXPECT_EQ(painel->palette().color(QPalette::Window), QColor(0xDA, 0xDA, 0xDA));
    auto* dica = frame.findChild<TEspecialHint*>();
    ASSERT_NE(dica, nullptr);
    EXPECT_TRUE(dica->isVisible());
    EXPECT_EQ(dica->Texto(), QStringLiteral("Funcionalidade 1"));

    Clicar(frame.findChild<QFrame*>(QStringLiteral("PanelNum2")));
    EXPECT_EQ(frame.LinhaDestacada(), 2);
    EXPECT_EQ(painel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(dica->isVisible()) << "a row click hides the hint";

    frame.ConfirmarSelecao();
    EXPECT_EQ(frame.LinhaDestacada(), -1);
    EXPECT_EQ(frame.findChild<QFrame*>(QStringLiteral("PanelNum2"))->palette().color(QPalette::Window),
        QColor(Qt::white));
}

// Three lines fit without a scroll bar and sixty need one. With or without the bar, each title
// must stay within 2 pixels of its column's centre. processEvents lets the layout settle before
// the scroll bar is read.
TEST_F(ListaOpcoesTest, TitulosFicamSobreAsColunasComESemRolagem)
{
    for (const int linhas : { 3, 60 }) {
        Configurar(linhas);
        QApplication::processEvents();
        const bool rolagem = frame.ScrCheckList->verticalScrollBar()->isVisible();
        EXPECT_EQ(rolagem, linhas == 60);
        const char* opcoes[] = { "ChkSemAcesso", "ChkLeitura", "ChkGravacao" };
        for (int j = 0; j < 3; ++j) {
            const QLabel* titulo = Titulo(opcoes[j]);
            const QCheckBox* caixa = frame.CheckBox(0, j);
            const int centroTitulo = titulo->mapTo(&frame, titulo->rect().center()).x();
            const int centroCaixa = caixa->mapTo(&frame, caixa->rect().center()).x();
            EXPECT_NEAR(centroTitulo, centroCaixa, 2) << linhas << " lines, option " << j;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Plain check list.

class ListaCheckTest : public ::testing::Test
{
protected:
    // Ids are "1" to "n" in list order, so the checks below can predict GetID.
    void Preencher(const QStringList& textos)
    {
        for (int i = 0; i < textos.size(); ++i)
            frame.Add(QString::number(i + 1), textos.at(i));
    }
    // Unticks everything first, so only the given indices end up ticked.
    void Marcar(const QList<int>& indices)
    {
        frame.UnCheckAll();
        for (const int i : indices)
            frame.DefinirMarcado(i, true);
    }

    TFraCheckListBox frame;
};

// A repeated id, matched without regard to case, replaces the item in place, taking the new id's
// spelling and text. Remove also ignores case, and an unknown id does nothing.
TEST_F(ListaCheckTest, AdicionaSubstituiRemoveELimpa)
{
    EXPECT_EQ(frame.GbxOpcao->title(), QStringLiteral("Opções"));
    EXPECT_EQ(frame.BtnMarcarTodos->text(), QStringLiteral("Marcar todos"));
    frame.Add(QStringLiteral("A1"), QStringLiteral("Manhã"));
    frame.Add(QStringLiteral("B2"), QStringLiteral("Tarde"));
    frame.Add(QStringLiteral("a1"), QStringLiteral("Manhã cedo"));
    ASSERT_EQ(frame.Count(), 2) << "ids ignore letter case";
    EXPECT_EQ(frame.ClbRegistroDescricao->item(0)->text(), QStringLiteral("Manhã cedo"));
    EXPECT_EQ(frame.Ids(), (QStringList { "a1", "B2" }));

    frame.Remove(QStringLiteral("b2"));
    frame.Remove(QStringLiteral("inexistente"));
    EXPECT_EQ(frame.Count(), 1);
    EXPECT_EQ(frame.Ids(), (QStringList { "a1" }));
    frame.Clear();
    EXPECT_EQ(frame.Count(), 0);
    EXPECT_TRUE(frame.Ids().isEmpty());
}

TEST_F(ListaCheckTest, BotoesMarcamEDesmarcamTodos)
{
    Preencher({ QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite") });
    EXPECT_FALSE(frame.HasChecked());
    frame.BtnMarcarTodos->click();
    EXPECT_EQ(frame.CountChecked(), 3);
    frame.BtnDesmarcarTodos->click();
    EXPECT_EQ(frame.CountChecked(), 0);
    frame.DefinirMarcado(1, true);
    EXPECT_TRUE(frame.HasChecked());
    EXPECT_EQ(frame.CountChecked(), 1);
}

// Ticked ids are joined as "(1, 3)", with "()" for none. Descriptions are joined with ", " and an
// " e " before the last one.
TEST_F(ListaCheckTest, IdsEDescricaoDosMarcados)
{
    Preencher({ QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite"),
        QStringLiteral("Integral"), QStringLiteral("EJA") });
    struct Caso
    {
        QList<int> marcados;
        QString id;
        QString descricao;
    };
    const Caso casos[] = {
        { {}, QStringLiteral("()"), QString() },
        { { 1 }, QStringLiteral("(2)"), QStringLiteral("Tarde") },
        { { 0, 2 }, QStringLiteral("(1, 3)"), QStringLiteral("Manhã e Noite") },
        { { 0, 1, 2 }, QStringLiteral("(1, 2, 3)"), QStringLiteral("Manhã, Tarde e Noite") },
    };
    for (const Caso& caso : casos) {
        Marcar(caso.marcados);
        EXPECT_EQ(frame.GetID(), caso.id);
        EXPECT_EQ(frame.GetDescricao(), caso.descricao);
    }
}

// Ids that are not numbers go in single quotes with apostrophes doubled, and numeric ids stay
// bare.
TEST_F(ListaCheckTest, IdsQueNaoSaoNumerosVaoEntreAspas)
{
    frame.Add(QStringLiteral("0) OR (1=1"), QStringLiteral("Injeção"));
    frame.Add(QStringLiteral("12"), QStringLiteral("Número"));
    frame.Add(QStringLiteral("D'Ávila"), QStringLiteral("Apóstrofo"));
    frame.CheckAll();
    EXPECT_EQ(frame.GetID(), QStringLiteral("('0) OR (1=1', 12, 'D''Ávila')"));
}

// One ticked item takes the singular words, and several take the plural. Above the limit, only the
// count is shown, as in 5 ticked with limit 3. Limit 0 lists every item. With nothing ticked, the
// text uses the singular words around the 'none' word.
TEST_F(ListaCheckTest, DetalheDoRelatorio)
{
    Preencher({ QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite"),
        QStringLiteral("Integral"), QStringLiteral("EJA") });
    const QString antS = QStringLiteral("Turno"), antP = QStringLiteral("Turnos");
    const QString posS = QStringLiteral("selecionado"), posP = QStringLiteral("selecionados");
    const QString nenhum = QStringLiteral("nenhum");
    struct Caso
    {
        QList<int> marcados;
        int limite;
        QString esperado;
    };
    const Caso casos[] = {
        { {}, 3, QStringLiteral("Turno  nenhum selecionado.") },
        { { 1 }, 3, QStringLiteral("Turno Tarde selecionado.") },
        { { 0, 1, 2 }, 3, QStringLiteral("Turnos Manhã, Tarde e Noite selecionados.") },
        { { 0, 1, 2, 3, 4 }, 3, QStringLiteral("Turnos 5 selecionados.") },
        { { 0, 1, 2, 3, 4 }, 0,
            QStringLiteral("Turnos Manhã, Tarde, Noite, Integral e EJA selecionados.") }, // no limit
    };
    for (const Caso& caso : casos) {
        Marcar(caso.marcados);
        EXPECT_EQ(frame.GetDetalheRelatorio(antS, antP, posS, posP, nenhum, caso.limite), caso.esperado);
    }
    Marcar({ 0, 1 });
    EXPECT_EQ(frame.GetDetalheRelatorio({}, {}, {}, {}, {}, 0), QStringLiteral("Manhã e Tarde."))
        << "empty words add no blanks";
}

// MontarLista discards earlier items, such as id 99, and reopens the dataset, picking up the row
// appended after the first open in row order. It leaves the dataset's controls enabled afterwards,
// and an unknown field name raises an error.
TEST_F(ListaCheckTest, MontarListaReabreAConsulta)
{
    DadosMemoria dados({ { QStringLiteral("IdTurno"), TFieldType::ftInteger },
                           { QStringLiteral("NomeTurno"), TFieldType::ftString } },
        { { 7, QStringLiteral("Manhã") }, { 3, QStringLiteral("Tarde") } });
    dados.dts.Open();
    frame.Add(QStringLiteral("99"), QStringLiteral("Antigo"));
    dados.Linhas.append({ 9, QStringLiteral("Noite") });

    frame.MontarLista(&dados.dts, QStringLiteral("IdTurno"), QStringLiteral("NomeTurno"));
    EXPECT_EQ(dados.Aberturas, 2) << "closed and opened again";
    EXPECT_EQ(frame.Ids(), (QStringList { "7", "3", "9" }));
    EXPECT_EQ(frame.ClbRegistroDescricao->item(2)->text(), QStringLiteral("Noite"));
    frame.CheckAll();
    EXPECT_EQ(frame.GetID(), QStringLiteral("(7, 3, 9)"));
    EXPECT_FALSE(dados.dts.ControlsDisabled());
    EXPECT_FALSE(MensagemDe([&] {
        frame.MontarLista(&dados.dts, QStringLiteral("Inexistente"), QStringLiteral("NomeTurno"));
    }).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Tree.

class ArvoreTest : public ::testing::Test
{
protected:
    // Four reports under two modules. Both modules have a "Clientes" category, which must become
    // two separate nodes. Opening here counts as the first open.
    ArvoreTest()
        : dados({ { QStringLiteral("Modulo"), TFieldType::ftString },
                    { QStringLiteral("ModuloDescricao"), TFieldType::ftString },
                    { QStringLiteral("Categoria"), TFieldType::ftString },
                    { QStringLiteral("IdRelatorio"), TFieldType::ftInteger },
                    { QStringLiteral("NomeRelatorio"), TFieldType::ftString } },
            { { "CAD", "Cadastros", "Clientes", 1, "Lista de clientes" },
                { "CAD", "Cadastros", "Clientes", 2, "Aniversariantes" },
                { "CAD", "Cadastros", "Produtos", 3, "Tabela de preços" },
                { "CX", "Caixa", "Clientes", 4, "Créditos por cliente" } })
    {
        dados.dts.Open();
        frame.resize(300, 400);
        frame.show();
    }

    // The second and third lists pair a description field with an id field for each tree level:
    // module, category, report. The first list holds the data kept on each leaf, which
    // ValorDadoItem looks up by field name.
    void Configurar(bool checkBoxes, bool expandir = true)
    {
        frame.Configurar(checkBoxes, expandir, false,
            { dados.Campo("IdRelatorio"), dados.Campo("NomeRelatorio") },
            { dados.Campo("ModuloDescricao"), dados.Campo("Categoria"), dados.Campo("NomeRelatorio") },
            { dados.Campo("Modulo"), dados.Campo("Categoria"), dados.Campo("IdRelatorio") }, true);
    }

    /// The tree as text: one node per line, indented by level.
    QString Desenho() const
    {
        // A std::function lets the lambda call itself for child nodes. Each level indents by two
        // spaces.
        QString texto;
        const std::function<void(QTreeWidgetItem*, int)> desenhar = [&](QTreeWidgetItem* no, int nivel) {
            texto += QString(nivel * 2, QLatin1Char(' ')) + no->text(0) + QLatin1Char('\n');
            for (int i = 0; i < no->childCount(); ++i)
                desenhar(no->child(i), nivel + 1);
        };
        for (int i = 0; i < frame.TreeView->topLevelItemCount(); ++i)
            desenhar(frame.TreeView->topLevelItem(i), 0);
        return texto;
    }

    // Returns the first match found anywhere in the tree, so lookups use texts that occur once.
    QTreeWidgetItem* No(const QString& texto) const
    {
        const auto achados = frame.TreeView->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    // Clicks 8 pixels in from the item's left edge, where its check box is drawn, at the row's
    // vertical centre.
    void ClicarCaixa(QTreeWidgetItem* no)
    {
        const QRect area = frame.TreeView->visualItemRect(no);
        QTest::mouseClick(
            frame.TreeView->viewport(), Qt::LeftButton, {}, QPoint(area.left() + 8, area.center().y()));
    }

    // In these tests EstadoNo gives 1 for unmarked, 2 for marked and 3 for partly marked.
    QList<int> Estados(const QStringList& nos) const
    {
        QList<int> estados;
        for (const QString& no : nos)
            estados << frame.EstadoNo(No(no));
        return estados;
    }

    QList<QVariant> IdsSelecionados() const
    {
        QList<QVariant> ids;
        for (const TDadosTreeViewItem& item : frame.ItensSelecionados())
            ids << item.Id;
        return ids;
    }

    DadosMemoria dados;
    TFraKelvoTreeView2 frame;
};

// A grouping node carries no data, so selecting it gives no items, while a leaf yields its id and
// description. Field names in ValorDadoItem ignore case. Without check boxes, MarcarTodos and
// DesmarcarTodos raise errors. Rebuilding without expanding reuses the open dataset.
TEST_F(ArvoreTest, MontaNiveisComFolhasDeDados)
{
    Configurar(false);
    EXPECT_EQ(Desenho(),
        QStringLiteral("Cadastros\n"
                       "  Clientes\n"
                       "    Lista de clientes\n"
                       "    Aniversariantes\n"
                       "  Produtos\n"
                       "    Tabela de preços\n"
                       "Caixa\n"
                       "  Clientes\n"
                       "    Créditos por cliente\n"));
    EXPECT_EQ(frame.TreeView->indentation(), 19);
    EXPECT_TRUE(No(QStringLiteral("Tabela de preços"))->parent()->isExpanded());
    EXPECT_FALSE(frame.PnlInferior->isVisible()) << "no bottom panel without check boxes";
    EXPECT_EQ(frame.DadosNo(No(QStringLiteral("Produtos"))), nullptr);

    EXPECT_TRUE(frame.ItensSelecionados().isEmpty());
    frame.TreeView->setCurrentItem(No(QStringLiteral("Produtos")));
    EXPECT_TRUE(frame.ItensSelecionados().isEmpty()) << "a grouping node has no data";
    frame.TreeView->setCurrentItem(No(QStringLiteral("Tabela de preços")));
    const QList<TDadosTreeViewItem> itens = frame.ItensSelecionados();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens.first().Id.toInt(), 3);
    EXPECT_EQ(itens.first().Descricao.toString(), QStringLiteral("Tabela de preços"));
    EXPECT_EQ(frame.ValorDadoItem(itens.first(), QStringLiteral("nomerelatorio")).toString(),
        QStringLiteral("Tabela de preços"));
    EXPECT_EQ(frame.ValorDadoItem(itens.first(), QStringLiteral("IDRELATORIO")).toInt(), 3);
    EXPECT_EQ(MensagemDe([&] { frame.ValorDadoItem(itens.first(), QStringLiteral("Formato")); }),
        QStringLiteral("TDadosTreeViewItem: Não há dado complementar no item do TreeView com o nome "
                       "\"Formato\"."));
    EXPECT_EQ(MensagemDe([this] { frame.MarcarTodos(); }),
        QStringLiteral("TreeView montando para não exibir checkbox, logo a procedure MarcarTodos não "
                       "pode ser executada."));
    EXPECT_EQ(MensagemDe([this] { frame.DesmarcarTodos(); }),
        QStringLiteral("TreeView montando para não exibir checkbox, logo a procedure DesmarcarTodos não "
                       "pode ser executada."));

    Configurar(false, false);
    EXPECT_FALSE(No(QStringLiteral("Cadastros"))->isExpanded());
    EXPECT_EQ(dados.Aberturas, 1) << "built without reloading";
}

// Empty lists are rejected, and so are description and id lists of different lengths: here one
// against two.
TEST_F(ArvoreTest, ErrosDeConfiguracao)
{
    EXPECT_EQ(MensagemDe([this] { frame.Configurar(false, false, false, {}, {}, {}, false); }),
        QStringLiteral("TFraKelvoTreeView2:Para a montagem do TreeView se faz necessário pelo menos a "
                       "existência de um campo(FieldsExibicao_Id)."));
    EXPECT_EQ(MensagemDe([this] {
        frame.Configurar(false, false, false, {}, { dados.Campo("NomeRelatorio") },
            { dados.Campo("Modulo"), dados.Campo("IdRelatorio") }, false);
    }),
        QStringLiteral("TFraKelvoTreeView2:O arrays de campos ID e de DESCRIÇÃO usados para a montagem do "
                       "TreeView devem possuir o mesmo tamanho."));
}

// Clicking a leaf marks it and leaves its module partly marked, and the bottom box follows as
// partly checked. Space on "Produtos" marks it and its one report. Clicking a partly marked node
// marks everything below it, and a second click unmarks the whole branch.
TEST_F(ArvoreTest, MarcacaoEmTresEstados)
{
    Configurar(true);
    ASSERT_TRUE(frame.PnlInferior->isVisible());
    const QStringList nos { QStringLiteral("Cadastros"), QStringLiteral("Produtos"),
        QStringLiteral("Lista de clientes"), QStringLiteral("Aniversariantes"),
        QStringLiteral("Tabela de preços"), QStringLiteral("Caixa") };
    EXPECT_EQ(Estados(nos), (QList<int> { 1, 1, 1, 1, 1, 1 }));

    ClicarCaixa(No(QStringLiteral("Lista de clientes")));
    EXPECT_EQ(Estados(nos), (QList<int> { 3, 1, 2, 1, 1, 1 }));
    EXPECT_EQ(frame.ChkMarcarTodos->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(IdsSelecionados(), (QList<QVariant> { 1 }));

    // Space on the selected node toggles it like a click.
    frame.TreeView->setCurrentItem(No(QStringLiteral("Produtos")));
    QTest::keyClick(frame.TreeView, Qt::Key_Space);
    EXPECT_EQ(Estados(nos), (QList<int> { 3, 2, 2, 1, 2, 1 }));

    // A partly marked node becomes marked, with all below it; clicked again, unmarked.
    ClicarCaixa(No(QStringLiteral("Cadastros")));
    EXPECT_EQ(Estados(nos), (QList<int> { 2, 2, 2, 2, 2, 1 }));
    EXPECT_EQ(IdsSelecionados(), (QList<QVariant> { 1, 2, 3 }));
    ClicarCaixa(No(QStringLiteral("Cadastros")));
    EXPECT_EQ(Estados(nos), (QList<int> { 1, 1, 1, 1, 1, 1 }));

    frame.MarcarTodos();
    EXPECT_EQ(IdsSelecionados(), (QList<QVariant> { 1, 2, 3, 4 }));
    frame.DesmarcarTodos();
    EXPECT_TRUE(IdsSelecionados().isEmpty());

    // The bottom box marks and unmarks everything.
    ClicarCaixa(No(QStringLiteral("Caixa")));
    ASSERT_EQ(frame.ChkMarcarTodos->checkState(), Qt::PartiallyChecked);
    frame.ChkMarcarTodos->click();
    EXPECT_EQ(frame.ChkMarcarTodos->checkState(), Qt::Checked);
    EXPECT_EQ(IdsSelecionados().size(), 4);
    frame.ChkMarcarTodos->click();
    EXPECT_EQ(frame.ChkMarcarTodos->checkState(), Qt::Unchecked);
    EXPECT_TRUE(IdsSelecionados().isEmpty());
}

// Recarregar reopens the dataset and reselects by the selected leaf's data, so report 3 stays
// selected after a row is inserted before it. A grouping node is found again by position, and with
// no selection the first top-level node is chosen.
TEST_F(ArvoreTest, RecarregarMantemASelecao)
{
    Configurar(false);
    frame.TreeView->setCurrentItem(No(QStringLiteral("Tabela de preços")));
    dados.Linhas.insert(0, { "CAD", "Cadastros", "Clientes", 5, "Novos clientes" });

    frame.Recarregar();
    EXPECT_EQ(dados.Aberturas, 2) << "reopened";
    ASSERT_NE(No(QStringLiteral("Novos clientes")), nullptr);
    EXPECT_EQ(IdsSelecionados(), (QList<QVariant> { 3 })) << "the same report, now further down";
    // Focus must be on the tree unless no widget holds focus at all.
    EXPECT_TRUE(frame.TreeView->hasFocus() || !QApplication::focusWidget());

    frame.TreeView->setCurrentItem(No(QStringLiteral("Caixa")));
    frame.Recarregar();
    ASSERT_NE(frame.TreeView->currentItem(), nullptr);
    EXPECT_EQ(frame.TreeView->currentItem()->text(0), QStringLiteral("Caixa")) << "same position";

    frame.TreeView->setCurrentItem(nullptr);
    frame.Recarregar();
    EXPECT_EQ(frame.TreeView->currentItem(), frame.TreeView->topLevelItem(0))
        << "nothing selected: the first";
}

} // namespace
