// Dialog pages of report templates: read and written with the template, shown before the
// data is read (answered here by their own scripts or by keys sent to the window), their
// values reaching datasets and expressions; not shown, the run's parameters and the
// controls' initial values answer them.
#include "RelatorioTeste.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TControleDialogo.h"
#include "reports/engine/TDialogoRelatorio.h"
#include "reports/engine/TEscritorModelo.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TRelatorio.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraCheckListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

/// Answers every modal window through `executor` while alive.
class TExecutorModal
{
public:
    // Installs `executor` as the handler for every modal window for as long as this object lives.
    // Each test, or each loop case, builds its own instance, so a handler never outlives the scope
    // that expects it.
    explicit TExecutorModal(std::function<int(QDialog&)> executor)
    {
        DefinirExecutorModal(std::move(executor));
    }
    // Clears the handler on destruction, so a later test that shows a window without installing
    // one does not reach a lambda whose captured locals are gone.
    ~TExecutorModal() { DefinirExecutorModal(nullptr); }
};

/// A modal window no test expects: fails and closes it.
int NenhumaJanela(QDialog& janela)
{
    // ADD_FAILURE records a non-fatal failure, so the test keeps running and the window is still
    // answered.
    ADD_FAILURE() << "janela inesperada: " << janela.metaObject()->className();
    // Rejected is returned as the window's result, the same value a Cancel button gives, so an
    // unexpected dialog ends as if the user cancelled it.
    return QDialog::Rejected;
}

// Flattens the prepared report into one string per primitive, page after page, in the order the
// bands placed them. In the period template the title line comes first and the detail rows follow,
// e.g. "08/03/2024 G2 Grupo G2 11 Não", "Item 8", "Item 9", "Item 10".
QStringList Textos(const TRelatorioPreparado& r)
{
    QStringList textos;
    for (const TPaginaPreparada& p : r.Paginas) {
        for (const TPrimitiva& t : p.Primitivas)
            textos.append(t.Texto());
    }
    return textos;
}

void Tecla(QWidget* alvo, Qt::Key tecla)
{
    // Only a press is sent, with no release. sendEvent delivers it synchronously to `alvo` itself,
    // so the widget gets the key even when it does not hold the focus.
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &evento);
}

/// A text object over the whole width showing `texto`.
QString ObjetoTexto(const QString& nome, const QString& texto)
{
    // Only the text is HTML-escaped, because it lands inside an XML element. An expression such as
    // [L."Nome"] keeps its quotes once parsed. The name is inserted raw and must already be valid
    // in an attribute.
    return QStringLiteral("<objeto tipo=\"texto\" nome=\"%1\" x=\"0\" y=\"0\" largura=\"80\" "
                          "altura=\"5\"><texto>%2</texto></objeto>")
        .arg(nome, texto.toHtmlEscaped());
}

/// Rows of TbLinha (CriarLinhas: 10 rows, groups of 5, days 1 to 10 of March 2024) from
/// :DataInicial within the group :Grupo; a dialog asks for both and for a number.
/// `aoMostrar` and `aoConfirmar` are the dialog's events.
QByteArray ModeloPeriodo(const QString& aoMostrar, const QString& aoConfirmar = {})
{
    // Both script events go into XML attributes and are escaped first. %3 and %4 are inserted as
    // ready-made XML objects. In the title, [Limite + 1] shows that the text box's "10" becomes
    // the number 11, and [cbxGrupo.Texto] shows the second SQL column, e.g. "Grupo G2". Rows must
    // pass all three filters. With date 08/03/2024, group G2 and limit 10, only items 8, 9 and 10
    // remain.
    return QStringLiteral(R"(<?xml version="1.0"?>
<relatorio formatVersion="1" nome="Periodo">
 <pagina largura="100" altura="100"/>
 <conjuntoDados nome="L"><![CDATA[SELECT Nome FROM TbLinha WHERE Dia >= :DataInicial AND Grupo = :Grupo AND Id <= :Limite ORDER BY Id]]></conjuntoDados>
 <script><![CDATA[var Grupo = 'do script'; function Inicio() { return '08/03/2024'; }]]></script>
 <dialogo nome="dlgPeriodo" titulo="Período" largura="360" altura="200" aoMostrar="%1" aoConfirmar="%2">
  <controle tipo="rotulo" nome="lblInicio" x="10" y="12" largura="100" altura="20" texto="&amp;Data inicial:"/>
  <controle tipo="data" nome="edtInicio" x="120" y="10" largura="120" altura="24" parametro="DataInicial" valor="Date - 30"/>
  <controle tipo="rotulo" nome="lblGrupo" x="10" y="42" largura="100" altura="20" texto="Grupo:"/>
  <controle tipo="combo" nome="cbxGrupo" x="120" y="40" largura="120" altura="24" parametro="Grupo" sql="SELECT DISTINCT Grupo, 'Grupo ' + Grupo FROM TbLinha ORDER BY Grupo"/>
  <controle tipo="texto" nome="edtLimite" x="120" y="70" largura="60" altura="24" parametro="Limite" valor="10"/>
  <controle tipo="caixa" nome="chkTotal" x="120" y="100" largura="200" altura="20" texto="Mostrar total" parametro="MostrarTotal" valor="false"/>
  <controle tipo="botao" nome="btnOk" x="180" y="160" largura="80" altura="28" texto="OK" resultado="ok"/>
  <controle tipo="botao" nome="btnCancelar" x="270" y="160" largura="80" altura="28" texto="Cancelar" resultado="cancelar"/>
 </dialogo>
 <banda tipo="titulo" nome="Tit" altura="5">%3</banda>
 <banda tipo="dadosMestre" nome="D" conjuntoDados="L" altura="5">%4</banda>
</relatorio>)")
        .arg(aoMostrar.toHtmlEscaped(), aoConfirmar.toHtmlEscaped(),
            ObjetoTexto(QStringLiteral("T"),
                QStringLiteral("[DataInicial] [Grupo] [cbxGrupo.Texto] [Limite + 1] [MostrarTotal]")),
            ObjetoTexto(QStringLiteral("N"), QStringLiteral("[L.\"Nome\"]")))
        .toUtf8();
}

// Each test gets its own SQLite database and connection, filled with the same ten rows before any
// template runs.
class DialogoRelatorioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(Motor::SQLite);
        KELVORA_EXIGIR_BANCO(*m_banco);
        // 10 rows in groups of 5. The expected rows in the tests below are the G2 rows 6 to 10 cut
        // further by date and limit.
        CriarLinhas(*m_banco, 10, 5);
        // Dates as the client writes them on SQLite, so ">=" a date parameter compares alike.
        m_banco->Executar(QStringLiteral("UPDATE TbLinha SET Dia = Dia || ' 00:00:00'"));
        // The connection is opened only after the UPDATE, so every query a template runs sees the
        // rewritten dates.
        ConectarNoBancoTeste(m_conexao, *m_banco);
    }

    // Runs with TDialogosExecucao::Mostrar, so each dialog is presented through the installed
    // modal handler. Executar without this argument answers dialogs from parameters instead, as
    // the test with no dialog shown checks.
    TRelatorioPreparado Mostrar(const QByteArray& xml, const TLista& parametros = {})
    {
        return TRelatorio::DeXml(xml).Executar(&m_conexao, parametros, TDialogosExecucao::Mostrar);
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao m_conexao;
};

} // namespace

// Every attribute of every control type gets a distinct value with quotes, ampersands, angle
// brackets or newlines, to check escaping. The empty second dialog checks that default values also
// survive the round trip.
TEST(DialogoModeloTest, IdaEVoltaPeloXmlComTodosOsControles)
{
    TModeloRelatorio m = Modelo(QStringLiteral("Dialogos"));
    TDialogoModelo d;
    d.Nome = QStringLiteral("dlgPeriodo");
    d.Titulo = QStringLiteral("Período <de> \"vendas\" & saldos");
    d.Largura = 420;
    d.Altura = 310;
    d.AoMostrar = QStringLiteral("if (a < b && c > 'x') {\n  Dialogo.Confirmar();\n}");
    d.AoConfirmar = QStringLiteral("edtLimite.Valor = 99;");
    const QList<TTipoControleDialogo> tipos = { TTipoControleDialogo::Rotulo, TTipoControleDialogo::Texto,
        TTipoControleDialogo::Data, TTipoControleDialogo::Combo, TTipoControleDialogo::Caixa,
        TTipoControleDialogo::ListaMarcacao, TTipoControleDialogo::Botao };
    // Offsetting position, size and text by the index makes each control unique, so a reader that
    // swapped or dropped attributes between controls would break the equality.
    for (int i = 0; i < tipos.size(); ++i) {
        TControleDialogoModelo c;
        c.Tipo = tipos[i];
        c.Nome = QStringLiteral("c%1").arg(i);
        c.X = 10 + i;
        c.Y = 20 + i;
        c.Largura = 100 + i;
        c.Altura = 24 + i;
        c.Texto = QStringLiteral("Texto \"%1\" & <b>").arg(i);
        c.Titulo = QStringLiteral("Título %1").arg(i);
        c.Parametro = QStringLiteral("P%1").arg(i);
        c.Valor = QStringLiteral("Date - %1").arg(i);
        c.Sql = QStringLiteral("SELECT Id, Nome FROM T WHERE Id < %1").arg(i);
        c.Itens = QStringLiteral("Tipo=TIPO;Turma=TURMA");
        c.AoClicar = QStringLiteral("c1.Texto = 'a\nb';");
        d.Controles.append(c);
    }
    // Index 6 is the Botao, the last type in `tipos`. Its copy is renamed and given the Cancel
    // result, so the dialog ends with eight controls and both button results are covered.
    d.Controles[6].Resultado = TResultadoBotao::Ok;
    TControleDialogoModelo cancelar = d.Controles[6];
    cancelar.Nome = QStringLiteral("btnCancelar");
    cancelar.Resultado = TResultadoBotao::Cancelar;
    d.Controles.append(cancelar);
    TDialogoModelo vazio;
    vazio.Nome = QStringLiteral("dlgVazio");
    m.Dialogos = { d, vazio };

    const QByteArray xml = TEscritorModelo::Escrever(m);
    const TModeloRelatorio lido = TLeitorModelo::Ler(xml);
    EXPECT_EQ(lido.Dialogos.size(), 2);
    // Relies on TModeloRelatorio's equality over the whole model. On failure the written XML is
    // printed to show what was lost.
    EXPECT_TRUE(lido == m) << xml.toStdString();
    // Writing what was read must reproduce the same bytes, so the writer's output is stable across
    // repeated loads and saves.
    EXPECT_EQ(TEscritorModelo::Escrever(lido), xml);
}

// Each case is one malformed control. The exception text must name the report, the dialog and the
// offending control along with the specific problem.
TEST(DialogoModeloTest, ErrosDoModeloNomeiamRelatorioDialogoEControle)
{
    struct TCaso
    {
        const char* Controles;
        QStringList Trechos;
    };
    // The last case differs only in letter case ("edtA" and "EDTA"). It is rejected as a
    // duplicate, and the message names the second control.
    const QList<TCaso> casos = {
        { R"(<controle tipo="deslizante" nome="sldValor"/>)",
            { "\"Vendas\"", "controle \"sldValor\" do diálogo \"dlgFiltro\"",
                "tipo de controle desconhecido \"deslizante\"" } },
        { R"(<controle tipo="botao" nome="btnOk" resultado="talvez"/>)",
            { "\"Vendas\"", "controle \"btnOk\"", "resultado de botão desconhecido \"talvez\"" } },
        { R"(<controle tipo="texto" nome="edt" largura="muito"/>)",
            { "\"Vendas\"", "controle \"edt\"", "medida válida em pixels" } },
        { R"(<controle tipo="texto" nome="edtA"/><controle tipo="data" nome="EDTA"/>)",
            { "\"Vendas\"", "controle \"EDTA\" do diálogo \"dlgFiltro\"", "nome único" } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Controles);
        const QByteArray xml = QStringLiteral("<relatorio formatVersion=\"1\" nome=\"Vendas\">"
                                              "<dialogo nome=\"dlgFiltro\">%1</dialogo></relatorio>")
                                   .arg(QString::fromUtf8(caso.Controles))
                                   .toUtf8();
        try {
            TLeitorModelo::Ler(xml);
            // Reached only if Ler accepted the template, which each case forbids.
            ADD_FAILURE() << "o modelo foi lido";
        } catch (const ERelatorio& e) {
            // Every fragment is checked on its own, so a message missing one part reports exactly
            // which one.
            for (const QString& trecho : caso.Trechos)
                EXPECT_TRUE(e.Mensagem().contains(trecho)) << e.Mensagem().toStdString();
        }
    }
}

// The prefilled run parameter G1 is overridden by the combo value G2 set in aoMostrar. The
// script's "var Grupo" also does not hide it, as the title shows.
TEST_F(DialogoRelatorioTest, ScriptAoMostrarRespondeODialogoEOsConjuntosLeemOsValores)
{
    // The report's script runs before the dialog (Inicio is its function) and again at each
    // pass: its "var Grupo" must not hide the dialog's value. The run parameter Grupo is
    // what the caller prefilled; the dialog's value wins in the dataset too.
    TExecutorModal executor(NenhumaJanela);
    TLista parametros;
    parametros.Add(QStringLiteral("Grupo"), QStringLiteral("G1"));
    // Inicio() is defined in the report's own script, so its functions must be callable from the
    // dialog's aoMostrar.
    const TRelatorioPreparado r = Mostrar(ModeloPeriodo(QStringLiteral("edtInicio.Data = Inicio();\n"
                                                                       "cbxGrupo.Valor = 'G2';\n"
                                                                       "Dialogo.Confirmar();")),
        parametros);
    // Title: date from Inicio(), group G2, the combo's description text, Limite 10 + 1 = 11, and
    // the unticked box shown as "Não". Rows: group G2 (6–10), dated 08/03 or later, with Id ≤ 10
    // leaves 8, 9 and 10.
    EXPECT_EQ(Textos(r), (QStringList { "08/03/2024 G2 Grupo G2 11 Não", "Item 8", "Item 9", "Item 10" }));
}

// aoMostrar confirms, and aoConfirmar then edits the controls. The parameters are read only after
// both events have run.
TEST_F(DialogoRelatorioTest, AoConfirmarMudaValoresAntesDeSeremLidos)
{
    TExecutorModal executor(NenhumaJanela);
    const TRelatorioPreparado r
        = Mostrar(ModeloPeriodo(QStringLiteral("edtInicio.Valor = '09/03/2024'; cbxGrupo.IndiceItem = 1; "
                                               "Dialogo.Confirmar();"),
            QStringLiteral("edtLimite.Texto = '9'; chkTotal.Marcado = true;")));
    // IndiceItem 1 is the second combo item, G2. The text '9' gives Limite 9, shown as 10, and the
    // ticked box shows "Sim". Of the G2 rows dated 09/03 or later, only Item 9 has Id ≤ 9.
    EXPECT_EQ(Textos(r), (QStringList { "09/03/2024 G2 Grupo G2 10 Sim", "Item 9" }));
}

// The cases cover cancelling by script before showing, by script on OK, by the Cancel button and
// by Escape.
TEST_F(DialogoRelatorioTest, CancelarTerminaSemRelatorioESemErro)
{
    // By script before showing, by script on OK, by the Cancel button, by Escape.
    struct TCaso
    {
        const char* Nome;
        QString AoMostrar;
        QString AoConfirmar;
        std::function<void(QDialog&)> Usuario;
    };
    const QList<TCaso> casos = {
        { "aoMostrar", QStringLiteral("Dialogo.Cancelar();"), {}, nullptr },
        { "aoConfirmar", QStringLiteral("Dialogo.Confirmar();"), QStringLiteral("Dialogo.Cancelar();"),
            nullptr },
        { "botão", {}, {},
            [](QDialog& d) {
                d.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
            } },
        { "Esc", {}, {},
            [](QDialog& d) {
                Tecla(d.findChild<QLineEdit*>(QStringLiteral("edtLimite")), Qt::Key_Escape);
            } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        int janelas = 0;
        // Counts shown windows and checks that the preview form never appears. In the script cases
        // `Usuario` is null, so any window at all is a failure.
        TExecutorModal executor([&](QDialog& janela) {
            ++janelas;
            EXPECT_TRUE(caso.Usuario) << "o diálogo não devia aparecer";
            EXPECT_FALSE(qobject_cast<TFrmVisualizacaoRelatorio*>(&janela)) << "a visualização apareceu";
            janela.show();
            if (caso.Usuario)
                caso.Usuario(janela);
            // The window's result after the user action is returned as the modal outcome. For
            // Cancel or Escape it is the rejected result that cancels the run.
            return janela.result();
        });
        const QByteArray xml = ModeloPeriodo(caso.AoMostrar, caso.AoConfirmar);
        // A distinct, silent exception: not a report error to show.
        bool cancelado = false;
        try {
            // Executar is expected to throw ERelatorioCancelado. Any other ERelatorio is reported
            // with its message.
            Mostrar(xml);
        } catch (const ERelatorioCancelado&) {
            cancelado = true;
        } catch (const ERelatorio& e) {
            ADD_FAILURE() << e.Mensagem().toStdString();
        }
        EXPECT_TRUE(cancelado);
        // Keeps cancellation outside the EKelvora hierarchy and under EAbort, so handlers for the
        // application's own errors do not show it.
        static_assert(!std::is_base_of_v<EKelvora, ERelatorioCancelado>);
        static_assert(std::is_base_of_v<EAbort, ERelatorioCancelado>);
        // The preview returns quietly: no error, no preview window.
        EXPECT_NO_THROW(TRelatorio::DeXml(xml).Visualizar(&m_conexao, {}));
        // In the user cases the dialog appears once for Executar and once more for Visualizar. The
        // script cases show nothing, so the count stays 0.
        EXPECT_EQ(janelas, caso.Usuario ? 2 : 0);
    }
}

// Checks that Tab order follows the controls' order in the template, that the script's visibility
// and enabled changes apply, and that Enter outside the OK button confirms.
TEST_F(DialogoRelatorioTest, TecladoTabNaOrdemDoModeloEnterConfirma)
{
    QStringList ordem;
    TExecutorModal executor([&](QDialog& janela) {
        janela.show();
        QStringList nomes = { "edtInicio", "cbxGrupo", "edtLimite", "chkTotal", "btnOk", "btnCancelar" };
        QWidget* w = janela.findChild<QWidget*>(QStringLiteral("edtInicio"));
        // Walks the focus chain from the date field, recording each named control the first time
        // it is met. It stops once all six are found, or after 100 steps so a chain that skips one
        // cannot loop forever.
        for (int passos = 0; passos < 100 && ordem.size() < nomes.size(); ++passos) {
            if (nomes.contains(w->objectName()) && !ordem.contains(w->objectName()))
                ordem.append(w->objectName());
            w = w->nextInFocusChain();
        }
        // Hidden and disabled by aoMostrar.
        EXPECT_TRUE(janela.findChild<QWidget*>(QStringLiteral("chkTotal"))->isHidden());
        EXPECT_FALSE(janela.findChild<QWidget*>(QStringLiteral("edtLimite"))->isEnabled());
        // The label's mnemonic leads to the date.
        EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lblInicio"))->buddy()->objectName(), "edtInicio");
        auto* data = janela.findChild<QDateEdit*>(QStringLiteral("edtInicio"));
        // The date control opens a calendar and shows day/month/year, the same format the title
        // prints.
        EXPECT_TRUE(data->calendarPopup());
        EXPECT_EQ(data->displayFormat(), "dd/MM/yyyy");
        // Typed by the user; Enter in the date (not on the OK button) confirms.
        data->setDate(QDate(2024, 3, 7));
        janela.findChild<QComboBox*>(QStringLiteral("cbxGrupo"))->setCurrentIndex(1);
        // setText works on the disabled field because it is programmatic, so Limite becomes 8 even
        // though the user could not type it.
        janela.findChild<QLineEdit*>(QStringLiteral("edtLimite"))->setText(QStringLiteral("8"));
        // Enter is sent to the date field, not the button, so confirming must be handled for the
        // whole dialog.
        Tecla(data, Qt::Key_Return);
        return janela.result();
    });
    const TRelatorioPreparado r
        = Mostrar(ModeloPeriodo(QStringLiteral("chkTotal.Visivel = false; edtLimite.Habilitado = false;")));
    EXPECT_EQ(
        ordem, (QStringList { "edtInicio", "cbxGrupo", "edtLimite", "chkTotal", "btnOk", "btnCancelar" }));
    // Limite 8 is shown as 9. G2 rows dated 07/03 or later with Id ≤ 8 are items 7 and 8. The
    // hidden box stays unticked, so "Não" is shown.
    EXPECT_EQ(Textos(r), (QStringList { "07/03/2024 G2 Grupo G2 9 Não", "Item 7", "Item 8" }));
}

TEST_F(DialogoRelatorioTest, SemMostrarUsaParametrosDaExecucaoOuValoresIniciais)
{
    // "Date - 30" counts days; the text "10" is a number; no dialog appears and its events
    // do not run (this aoMostrar would cancel).
    TExecutorModal executor(NenhumaJanela);
    // This aoMostrar cancels, so the run finishing at all proves that the dialog events are
    // skipped when no dialog is shown.
    const QByteArray xml = ModeloPeriodo(QStringLiteral("Dialogo.Cancelar();"));
    // The expected date is computed from today, matching the control's "Date - 30" start value.
    const QString trintaDias = QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    TLista grupo;
    // The lowercase name "grupo" still fills the dialog's parameter Grupo, so the match ignores
    // letter case.
    grupo.Add(QStringLiteral("grupo"), QStringLiteral("G1"));
    // Only the title line comes back: no March 2024 row is dated on or after thirty days before
    // today.
    EXPECT_EQ(Textos(TRelatorio::DeXml(xml).Executar(&m_conexao, grupo)),
        (QStringList { trintaDias + " G1 Grupo G1 11 Não" }));

    TLista todos;
    todos.Add(QStringLiteral("DataInicial"), QDate(2024, 3, 4));
    todos.Add(QStringLiteral("Grupo"), QStringLiteral("G1"));
    // Run parameters replace every initial value. Limite 4 is shown as 5, the string "S" shows as
    // "Sim", and of G1's rows 1–5, dated 04/03 or later with Id ≤ 4, only Item 4 remains.
    todos.Add(QStringLiteral("Limite"), 4);
    todos.Add(QStringLiteral("MostrarTotal"), QStringLiteral("S"));
    EXPECT_EQ(Textos(TRelatorio::DeXml(xml).Executar(&m_conexao, todos)),
        (QStringList { "04/03/2024 G1 Grupo G1 5 Sim", "Item 4" }));
}

TEST_F(DialogoRelatorioTest, DialogosEmOrdemOSegundoLeOValorDoPrimeiro)
{
    // The second dialog's list reads :Grupo from the first; its buttons run scripts: one
    // ticks every line, the other confirms by script (no OK result of its own).
    const QByteArray xml = QStringLiteral(R"(<relatorio formatVersion="1" nome="Dois">
 <dialogo nome="dlgGrupo" largura="300" altura="120">
  <controle tipo="combo" nome="cbxGrupo" x="10" y="10" largura="150" altura="24" parametro="Grupo" itens="Primeiro=G1;Segundo=G2"/>
  <controle tipo="botao" nome="btnOk" x="200" y="80" largura="80" altura="28" texto="OK" resultado="ok"/>
 </dialogo>
 <dialogo nome="dlgItens" largura="300" altura="250">
  <controle tipo="listaMarcacao" nome="clbItens" x="10" y="10" parametro="Ids" sql="SELECT Id, Nome FROM TbLinha WHERE Grupo = :Grupo ORDER BY Id"/>
  <controle tipo="botao" nome="btnMarcar" x="10" y="200" largura="100" altura="28" texto="Marcar" aoClicar="clbItens.CheckAll(); clbItens.Remove('7');"/>
  <controle tipo="botao" nome="btnPronto" x="120" y="200" largura="80" altura="28" texto="Pronto" aoClicar="if (clbItens.CountChecked() == 4) Dialogo.Confirmar();"/>
  <controle tipo="botao" nome="btnOk" x="210" y="200" largura="80" altura="28" texto="OK" resultado="ok"/>
 </dialogo>
 <banda tipo="titulo" nome="Tit" altura="5"><objeto tipo="texto" nome="T" x="0" y="0" largura="80" altura="5"><texto>[Grupo] [Ids] [TotalPages]</texto></objeto></banda>
</relatorio>)")
                               .toUtf8();
    struct TCaso
    {
        const char* Nome;
        // Each case ends the second dialog differently after "Marcar" has ticked four lines.
        std::function<void(QDialog&)> Terminar; ///< after "Marcar" in the second dialog
    };
    const QList<TCaso> casos = {
        { "Enter na lista",
            [](QDialog& d) {
                // Enter goes to the frame's inner list widget, checking that a key inside the
                // check list also confirms.
                Tecla(d.findChild<TFraCheckListBox*>(QStringLiteral("clbItens"))->ClbRegistroDescricao,
                    Qt::Key_Return);
            } },
        { "script do botão",
            [](QDialog& d) {
                d.findChild<QPushButton*>(QStringLiteral("btnPronto"))->click();
            } },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QStringList dialogos;
        // Records which dialogs appear. The first dialog must show its first item, "Primeiro" (the
        // text before "="), before Segundo/G2 is chosen and confirmed with Enter.
        TExecutorModal executor([&](QDialog& janela) {
            janela.show();
            dialogos.append(janela.objectName());
            if (janela.objectName() == u"dlgGrupo") {
                auto* grupo = janela.findChild<QComboBox*>(QStringLiteral("cbxGrupo"));
                EXPECT_EQ(grupo->currentText(), "Primeiro");
                grupo->setCurrentIndex(1);
                Tecla(grupo, Qt::Key_Return);
            } else {
                auto* lista = janela.findChild<TFraCheckListBox*>(QStringLiteral("clbItens"));
                // The second dialog's SQL sees :Grupo = G2 from the first dialog, so it lists ids
                // 6 to 10.
                EXPECT_EQ(lista->Ids(), (QStringList { "6", "7", "8", "9", "10" }));
                // btnPronto confirms only when CountChecked() is 4. With nothing ticked, its click
                // must leave the dialog unanswered.
                janela.findChild<QPushButton*>(QStringLiteral("btnPronto"))->click(); // not yet: 0 ticked
                EXPECT_EQ(janela.result(), QDialog::Rejected);
                janela.findChild<QPushButton*>(QStringLiteral("btnMarcar"))->click();
                caso.Terminar(janela);
            }
            return janela.result();
        });
        // Ids are joined by commas without 7, which Marcar removed after ticking all five.
        // TotalPages shows the single page.
        EXPECT_EQ(Textos(Mostrar(xml)), QStringList { "G2 6,8,9,10 1" });
        EXPECT_EQ(dialogos, (QStringList { "dlgGrupo", "dlgItens" }));
    }
}

namespace {

/// The client types of the demo school in a check list filled by the script from the
/// template's dataset "Tipos", or from its own SQL; the title shows what scripts read.
class ListaMarcacaoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // Runs on each engine in the instantiation below, using the real schema and the demo school
    // data, so the dataset and SQL names come from the application's tables.
    void SetUp() override
    {
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(m_conexao, *m_banco);
        EscolaTeste::Criar(m_conexao);
    }

    // The script is escaped because it goes into an attribute, and so is the title because it is
    // element text. The list control is inserted as raw XML because it is markup.
    QByteArray Modelo(const QString& lista, const QString& aoMostrar, const QString& titulo)
    {
        return QStringLiteral(R"(<relatorio formatVersion="1" nome="Tipos">
 <pagina largura="200" altura="100"/>
 <conjuntoDados nome="Tipos"><![CDATA[SELECT IdClienteTipo, NomeClienteTipo FROM TbClienteTipo ORDER BY IdClienteTipo]]></conjuntoDados>
 <dialogo nome="dlgTipos" aoMostrar="%1">
  %2
  <controle tipo="combo" nome="cbxCantina" x="10" y="150" largura="120" altura="24" parametro="IdCantina" sql="SELECT IdCantina, NomeCantina FROM TbCantina ORDER BY NomeCantina"/>
 </dialogo>
 <banda tipo="titulo" nome="Tit" altura="5"><objeto tipo="texto" nome="T" x="0" y="0" largura="180" altura="5"><texto>%3</texto></objeto></banda>
</relatorio>)")
            .arg(aoMostrar.toHtmlEscaped(), lista, titulo.toHtmlEscaped())
            .toUtf8();
    }

    // NenhumaJanela is installed only for this call. Every template passed here must confirm its
    // dialog from aoMostrar, since a shown window fails the test.
    QStringList Mostrar(const QByteArray& xml, const TLista& parametros = {})
    {
        TExecutorModal executor(NenhumaJanela);
        return Textos(TRelatorio::DeXml(xml).Executar(&m_conexao, parametros, TDialogosExecucao::Mostrar));
    }

    std::unique_ptr<BancoTeste> m_banco;
    T_DmModeloConexao m_conexao;
};

// A check list with no SQL of its own, so it stays empty until a script fills it.
const QString Lista = QStringLiteral(
    R"(<controle tipo="listaMarcacao" nome="clbTipos" x="10" y="10" parametro="TiposCliente"/>)");

} // namespace

TEST_P(ListaMarcacaoTest, MetodosDoScriptSobreAListaMontadaDoConjunto)
{
    struct TCaso
    {
        QString AoMostrar;
        QString Esperado;
    };
    const QString titulo
        = QStringLiteral("[clbTipos.Count()]|[clbTipos.CountChecked()]|[clbTipos.HasChecked()]|"
                         "[clbTipos.GetID()]|[clbTipos.GetDescricao()]|"
                         "[clbTipos.GetDetalheRelatorio('Tipo', 'Tipos', 'escolhido', "
                         "'escolhidos', 'nenhum', 1)]|[TiposCliente]|[IdCantina]");
    // The second case uses lowercase dataset and field names, so MontarLista finds them regardless
    // of case. The third builds the list from an SQL text instead of a dataset name.
    const QList<TCaso> casos = {
        { "clbTipos.MontarLista('Tipos', 'IdClienteTipo', 'NomeClienteTipo'); clbTipos.CheckAll();",
            "2|2|Sim|(1, 2)|Aluno e Funcionário|Tipos 2 escolhidos.|1,2|2" },
        // None ticked: the blank after "Tipo" and the one before "nenhum" both stay.
        { "clbTipos.MontarLista('tipos', 'idclientetipo', 'nomeclientetipo'); clbTipos.CheckAll(); "
          "clbTipos.UnCheckAll();",
            "2|0|Não|()||Tipo  nenhum escolhido.||2" },
        // Add replaces a listed id's text; Remove takes a line out.
        { "clbTipos.MontarLista('SELECT IdClienteTipo AS Id, NomeClienteTipo AS Nome FROM TbClienteTipo', "
          "'Id', 'Nome'); clbTipos.Add('2', 'Servidor'); clbTipos.Add('9', 'Visitante'); "
          "clbTipos.Remove('1'); "
          "clbTipos.CheckAll(); cbxCantina.Valor = 1;",
            "2|2|Sim|(2, 9)|Servidor e Visitante|Tipos 2 escolhidos.|2,9|1" },
        { "clbTipos.MontarLista('Tipos', 'IdClienteTipo', 'NomeClienteTipo'); clbTipos.Clear(); "
          "clbTipos.Add('5', 'Único'); clbTipos.CheckAll();",
            "1|1|Sim|(5)|Único|Tipo Único escolhido.|5|2" },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.AoMostrar.toStdString());
        // Dialogo.Confirmar() is appended to every case so the dialog is answered by script and no
        // window appears.
        EXPECT_EQ(Mostrar(Modelo(Lista, caso.AoMostrar + QStringLiteral(" Dialogo.Confirmar();"), titulo)),
            QStringList { caso.Esperado });
    }
}

// The caller's parameter "2" ticks the line with id 2. With no script changes, the combo shows its
// first item by name.
TEST_P(ListaMarcacaoTest, ListaDoSqlMarcadaPeloParametroDaExecucao)
{
    // The list comes from its own SQL; the caller's "2" ticks Funcionário; the combo's
    // first item (Anexo, 2) is the default.
    const QString lista = QStringLiteral(
        R"(<controle tipo="listaMarcacao" nome="clbTipos" x="10" y="10" parametro="TiposCliente" sql="SELECT IdClienteTipo, NomeClienteTipo FROM TbClienteTipo ORDER BY 1"/>)");
    TLista parametros;
    parametros.Add(QStringLiteral("TiposCliente"), QStringLiteral("2"));
    EXPECT_EQ(Mostrar(Modelo(lista, QStringLiteral("Dialogo.Confirmar();"),
                          QStringLiteral("[clbTipos.GetDescricao()]|[TiposCliente]|[cbxCantina.Texto]")),
                  parametros),
        QStringList { "Funcionário|2|Anexo" });
}

// The dataset has no "Descricao" field. The error must name both the list and the missing field.
TEST_P(ListaMarcacaoTest, CampoQueFaltaNoMontarListaNomeiaALista)
{
    try {
        Mostrar(Modelo(Lista, QStringLiteral("clbTipos.MontarLista('Tipos', 'IdClienteTipo', 'Descricao');"),
            QStringLiteral("x")));
        // Reached only if preparation succeeded despite the bad field name.
        ADD_FAILURE() << "o relatório foi preparado";
    } catch (const ERelatorio& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("\"clbTipos\""))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("\"Descricao\""))) << e.Mensagem().toStdString();
    }
}

// Each test runs once per engine, named after the engine, so SQL or case handling that differs
// between SQLite and PostgreSQL shows up per engine.
INSTANTIATE_TEST_SUITE_P(Motores, ListaMarcacaoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

TEST_F(DialogoRelatorioTest, TituloDaListaSegueOPadraoTALU)
{
    // The frame's own caption while PadraoTALU is true; a template's caption turns it off.
    // `legendas` is a global of the run (not of the report's script, which runs again).
    const QByteArray xml
        = QStringLiteral(R"(<relatorio formatVersion="1" nome="Lista">
 <dialogo nome="dlg" aoMostrar="%1">
  <controle tipo="listaMarcacao" nome="clbA" x="10" y="10"/>
  <controle tipo="listaMarcacao" nome="clbB" x="10" y="150" titulo="Tipos de cliente"/>
 </dialogo>
 <banda tipo="titulo" nome="Tit" altura="5"><objeto tipo="texto" nome="T" x="0" y="0" largura="180" altura="5"><texto>[legendas.join('|')]</texto></objeto></banda>
</relatorio>)")
              .arg(QStringLiteral("legendas = []; legendas.push(clbA.GroupBoxCaption, clbA.PadraoTALU, "
                                  "clbB.GroupBoxCaption, clbB.PadraoTALU);"
                                  "clbA.GroupBoxCaption = 'Ignorado'; legendas.push(clbA.GroupBoxCaption);"
                                  "clbA.PadraoTALU = false; legendas.push(clbA.GroupBoxCaption);"
                                  "clbA.GroupBoxCaption = 'Turmas'; legendas.push(clbA.GroupBoxCaption);"
                                  "clbA.PadraoTALU = true; legendas.push(clbA.GroupBoxCaption);"
                                  "Dialogo.Confirmar();")
                       .toHtmlEscaped())
              .toUtf8();
    TExecutorModal executor(NenhumaJanela);
    // clbA starts with the default caption "Opções" and PadraoTALU true, while clbB's titulo makes
    // PadraoTALU false. 'Ignorado' is ignored while PadraoTALU is true. Turning it off keeps
    // "Opções" until 'Turmas' is set, and turning it back on restores "Opções".
    EXPECT_EQ(Textos(Mostrar(xml)),
        QStringList { "Opções|true|Tipos de cliente|false|Opções|Opções|Turmas|Opções" });
}
