/*
 * Drives the report designer window through its editors, canvas and actions, then checks the
 * template model, the XML it saves, and what the report engine prints from it. TCatalogoTeste
 * supplies the designer's hooks: it records each saved XML with its save-as flag and hands back
 * the template to open, so a test can read back exactly what was stored. DesignerBancoTest runs
 * each test once per database engine against a small tbvenda table, through a connection published
 * in the global DmConexao. DesignerTest needs no database. Modal windows are intercepted with
 * DefinirExecutorModal and message boxes with a scripted TDialogosRoteiro, so no test waits for a
 * user.
 */
#include "data/TDmConexao.h"
#include "reports/designer/AbridorDesigner.h"
#include "reports/designer/CamposFormulario.h"
#include "reports/designer/ItensCena.h"
#include "reports/designer/TCenaDesigner.h"
#include "reports/designer/TEditorConjuntosDados.h"
#include "reports/designer/TEditorDialogos.h"
#include "reports/designer/TEditorPropriedades.h"
#include "reports/designer/TEditorScript.h"
#include "reports/designer/TFormBanda.h"
#include "reports/designer/TFormControle.h"
#include "reports/designer/TFormObjeto.h"
#include "reports/designer/TFrmDesigner.h"
#include "reports/designer/TFrmTextoRico.h"
#include "reports/designer/TPreviaDialogo.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/FormatoExibicao.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TRelatorio.h"
#include "support/BancoTeste.h"
#include "support/ConexaoTeste.h"
#include "support/DialogosRoteiro.h"
#include "ui/DocumentoRtf.h"
#include "ui/ExecucaoModal.h"
#include "ui/TFraCheckListBox.h"
#include "util/Excecoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes the QString between double quotes after toStdString, so QString values in failed gtest
// comparisons show as readable text.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

/// What the catalogue's hooks saw.
struct TCatalogoTeste
{
    // One entry per call of the Salvar hook, in call order: the XML handed over and the flag the
    // designer passed, which is true for "save as".
    QList<QPair<QByteArray, bool>> Salvos;
    // Returned by the Abrir hook; std::nullopt is how the opening test plays a cancelled open.
    std::optional<QByteArray> ParaAbrir;
    // Return value of the Salvar hook; when false, the XML is still appended to Salvos but the
    // designer is told the save did not happen.
    bool Aceitar = true;

    // The lambdas capture this, so the TCatalogoTeste must outlive every designer given these
    // hooks. Aceitar and ParaAbrir are read at each call, so changing them later still takes
    // effect.
    TGanchosDesigner Ganchos()
    {
        TGanchosDesigner g;
        g.Salvar = [this](const QByteArray& xml, bool como) {
            Salvos.append({ xml, como });
            return Aceitar;
        };
        g.Abrir = [this] {
            return ParaAbrir;
        };
        return g;
    }
};

// A failed open is only a non-fatal expectation carrying the path; readAll on the unopened file
// then yields an empty array, and later checks on the content fail as well.
QByteArray LerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return arquivo.readAll();
}

// Returns bare file names rather than paths, covering only the .xml files in the build-defined
// reports directory; callers put the directory in front.
QStringList RelatoriosEntregues()
{
    return QDir(QStringLiteral(KELVORA_DIR_RELATORIOS)).entryList({ QStringLiteral("*.xml") }, QDir::Files);
}

/// A mouse release on the canvas: what commits a drag.
void SoltarMouse(TCenaDesigner* cena)
{
    // Only the button is set and the scene position keeps its default, so this event ends a drag
    // that is already under way rather than clicking a spot.
    QGraphicsSceneMouseEvent evento(QEvent::GraphicsSceneMouseRelease);
    evento.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(cena, &evento);
}

/// Texts of every printing of an object, in page order.
QStringList Textos(const TRelatorioPreparado& relatorio, const QString& objeto)
{
    // Walks the pages in order and each page's primitives in order, keeping only text primitives
    // of the named object. An object printed once per data row therefore yields one entry per row.
    QStringList textos;
    for (const TPaginaPreparada& pagina : relatorio.Paginas)
        for (const TPrimitiva& p : pagina.Primitivas)
            if (p.Objeto == objeto && p.Tipo == TTipoPrimitiva::Texto)
                textos << p.Texto();
    return textos;
}

// ------------------------------------------------------------------------- with a database

class DesignerBancoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // A fresh BancoTeste is built per test for the engine given as the parameter, and the engine
    // check runs before connecting or executing any SQL.
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarNoBancoTeste(conexao, *banco);
        // Unquoted lower-case names read the same on both engines.
        banco->Executar(
            QStringLiteral("CREATE TABLE tbvenda (turma VARCHAR(10), nome VARCHAR(40), valor INTEGER)"));
        // The 7B row is inserted first, so the 6A-before-7B order seen by the tests must come from
        // their ORDER BY and not from insertion order.
        banco->Executar(QStringLiteral("INSERT INTO tbvenda VALUES ('7B', 'Caio', 30), ('6A', 'Ana', 10), "
                                       "('6A', 'Bia', 20)"));
        // The designer and the dataset editor reach the database through this global; TearDown
        // resets it so no later test keeps a pointer to this fixture's connection.
        DmConexao = &conexao;
    }

    void TearDown() override { DmConexao = nullptr; }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TCatalogoTeste catalogo;
};

TEST_P(DesignerBancoTest, RelatorioCriadoDoZeroSalvaLeDeVoltaIgualERoda)
{
    // Empty XML gives a new template, whose band 0 is the page header, as asserted further down.
    TFrmDesigner designer({}, QStringLiteral("Vendas por turma"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();

    // The dataset, typed in the dataset editor.
    TEditorConjuntosDados* dados = designer.ConjuntosDados();
    // Adicionar creates the entry and Aplicar commits the typed name and SQL into the document;
    // the size check confirms that exactly one dataset exists.
    dados->Adicionar();
    dados->CampoNome()->setText(QStringLiteral("Vendas"));
    dados->CampoSql()->setPlainText(
        QStringLiteral("SELECT turma, nome, valor FROM tbvenda ORDER BY turma, nome"));
    dados->Aplicar();
    ASSERT_EQ(doc.Modelo().ConjuntosDados.size(), 1);

    // A data band takes the dataset; a group header on the class, a summary with the total.
    const int linha = designer.InserirBanda(TTipoBanda::DadosMestre);
    // A new master data band is bound to the only dataset with no further step.
    EXPECT_EQ(doc.Modelo().Bandas[linha].ConjuntoDados, QStringLiteral("Vendas"));
    // The name is kept because this band's index shifts when the group header is inserted before
    // it; bandaLinha is later found again by name.
    const QString nomeLinha = doc.Modelo().Bandas[linha].Nome;
    // InserirBanda returns the new band's index. The header lands just before the data band, since
    // Bandas[grupo + 1] is taken as its data band below.
    const int grupo = designer.InserirBanda(TTipoBanda::CabecalhoGrupo);
    designer.Cena()->SelecionarBanda(grupo);
    TFormBanda* formBanda = designer.Propriedades()->FormBanda();
    ASSERT_EQ(designer.Propriedades()->FormAtual(), formBanda);
    // setText alone does not reach the model; emitting editingFinished makes the form write the
    // condition, as leaving the field would.
    formBanda->CampoCondicao()->setText(QStringLiteral("Vendas.\"turma\""));
    emit formBanda->CampoCondicao()->editingFinished();
    ASSERT_EQ(doc.Modelo().Bandas[grupo].Condicao, QStringLiteral("Vendas.\"turma\""));
    // The header is linked to the data band that follows it by copying the band, setting
    // BandaDados and writing the copy back with AlterarBanda.
    TBandaModelo cabecalho = doc.Modelo().Bandas[grupo];
    cabecalho.BandaDados = doc.Modelo().Bandas[grupo + 1].Nome;
    doc.AlterarBanda(grupo, cabecalho);
    const int sumario = designer.InserirBanda(TTipoBanda::Sumario);

    // The group header's text, the row's texts and the total, edited in the property editor.
    const auto texto = [&](int banda, const QString& nome, const QString& conteudo, double x) {
        // Selecting the band makes InserirObjeto place the object there. Name and text go through
        // the property form, committed by editingFinished and Confirmado, and only X is set
        // directly in the model.
        designer.Cena()->SelecionarBanda(banda);
        const TRefObjeto ref = designer.InserirObjeto(TTipoObjeto::Texto);
        TFormObjeto* form = designer.Propriedades()->FormObjeto();
        EXPECT_EQ(designer.Propriedades()->FormAtual(), form);
        form->CampoNome()->setText(nome);
        emit form->CampoNome()->editingFinished();
        form->CampoTexto()->setPlainText(conteudo);
        emit form->CampoTexto()->Confirmado();
        TObjetoModelo o = doc.Objeto(ref);
        o.X = x;
        doc.AlterarObjeto(ref, o);
        return ref;
    };
    // indexOf on the band found by name gives the data band's index as it stands after the header
    // and summary were inserted.
    const int bandaLinha = doc.Modelo().Bandas.indexOf(*doc.Modelo().Banda(nomeLinha));
    texto(grupo, QStringLiteral("Turma"), QStringLiteral("Turma [Vendas.\"turma\"]"), 0);
    texto(bandaLinha, QStringLiteral("Nome"), QStringLiteral("[Vendas.\"nome\"]"), 0);
    texto(bandaLinha, QStringLiteral("Valor"), QStringLiteral("[Vendas.\"valor\"]"), 60);
    const TRefObjeto total
        = texto(sumario, QStringLiteral("Total"), QStringLiteral("Total: [SUM(Vendas.\"valor\")]"), 0);
    // The form is shared: selecting total reloads it with that object, so the combo change is
    // written to total only, with no explicit commit signal.
    TFormObjeto* form = designer.Propriedades()->FormObjeto();
    designer.Cena()->Selecionar({ total });
    form->CampoFormato()->setCurrentText(QStringLiteral(",0.00"));
    EXPECT_EQ(doc.Objeto(total).Formato, QStringLiteral(",0.00"));

    // The logo in the page header.
    const int cabecalhoPagina = 0;
    // The index 0 is the page header of a new template; the assertion guards that constant.
    ASSERT_EQ(doc.Modelo().Bandas[cabecalhoPagina].Tipo, TTipoBanda::CabecalhoPagina);
    designer.Cena()->SelecionarBanda(cabecalhoPagina);
    const TRefObjeto logo = designer.InserirObjeto(TTipoObjeto::Imagem);
    TObjetoModelo imagem = doc.Objeto(logo);
    // Setting Origem to the logo key is what makes the document classify the image as a logo,
    // which OrigemImagem confirms.
    imagem.Nome = QStringLiteral("LOGOTIPO_ESQUERDA");
    imagem.Origem = QStringLiteral("LOGOTIPO_ESQUERDA");
    doc.AlterarObjeto(logo, imagem);
    EXPECT_EQ(doc.Objeto(logo).OrigemImagem, TOrigemImagem::Logo);

    // A plain save: exactly one hook call, flag false, after which the document reports no pending
    // changes.
    ASSERT_TRUE(designer.Salvar(false));
    ASSERT_EQ(catalogo.Salvos.size(), 1);
    EXPECT_FALSE(catalogo.Salvos[0].second);
    EXPECT_FALSE(doc.Alterado());
    // Reading the saved XML back must give the same model, and the new template's defaults (210 mm
    // page width, 10 mm left margin) must survive the round trip.
    const TModeloRelatorio lido = TLeitorModelo::Ler(catalogo.Salvos[0].first);
    EXPECT_EQ(lido, doc.Modelo());
    EXPECT_EQ(lido.LarguraPagina, 210);
    EXPECT_EQ(lido.MargemEsquerda, 10);

    // The report is built from the stored XML, not from the document, so this run checks what was
    // saved; the logo image is supplied under its key before running.
    TRelatorio relatorio = TRelatorio::DeXml(catalogo.Salvos[0].first);
    QImage imagemLogo(20, 10, QImage::Format_RGB32);
    imagemLogo.fill(Qt::red);
    relatorio.DefinirLogo(QStringLiteral("LOGOTIPO_ESQUERDA"), imagemLogo);
    // Expected output: one header per class in 6A, 7B order; rows sorted by class, then name;
    // total 10 + 20 + 30 = 60. The total is built with FormatoExibicao::Numero(60, 2, true)
    // instead of a literal, so the check follows the program's number formatting.
    const TRelatorioPreparado preparado = relatorio.Executar(&conexao, TLista());
    EXPECT_EQ(Textos(preparado, QStringLiteral("Turma")), QStringList({ "Turma 6A", "Turma 7B" }));
    EXPECT_EQ(Textos(preparado, QStringLiteral("Nome")), QStringList({ "Ana", "Bia", "Caio" }));
    EXPECT_EQ(Textos(preparado, QStringLiteral("Valor")), QStringList({ "10", "20", "30" }));
    EXPECT_EQ(Textos(preparado, QStringLiteral("Total")),
        QStringList { QStringLiteral("Total: ") + FormatoExibicao::Numero(60, 2, true) });
    // Only the first page is searched; value(0) gives an empty page when none exists, so the check
    // fails instead of reading out of range.
    bool logoImpresso = false;
    for (const TPrimitiva& p : preparado.Paginas.value(0).Primitivas)
        logoImpresso = logoImpresso
            || (p.Objeto == QStringLiteral("LOGOTIPO_ESQUERDA") && p.Tipo == TTipoPrimitiva::Imagem);
    EXPECT_TRUE(logoImpresso);

    // The preview runs the template as it stands in the designer, saved or not.
    TObjetoModelo mudado = doc.Objeto(total);
    // The total's text changes after the save and is not saved again, so a "Soma:" total in the
    // preview shows that the preview runs the document's current model.
    mudado.Texto = QStringLiteral("Soma: [SUM(Vendas.\"valor\")]");
    doc.AlterarObjeto(total, mudado);
    QList<TRelatorioPreparado> previas;
    // The executor runs in place of the preview dialog's modal loop: it grabs the prepared report
    // and returns 0 at once, so the test does not wait. It is cleared right after the action.
    DefinirExecutorModal([&](QDialog& janela) {
        if (auto* previa = qobject_cast<TFrmVisualizacaoRelatorio*>(&janela))
            previas << previa->Relatorio();
        return 0;
    });
    designer.Acao(QStringLiteral("Visualizar"))->trigger();
    DefinirExecutorModal(nullptr);
    // The action must have opened exactly one preview window.
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(Textos(previas[0], QStringLiteral("Total")),
        QStringList { QStringLiteral("Soma: ") + FormatoExibicao::Numero(60, 2, true) });
    EXPECT_EQ(Textos(previas[0], QStringLiteral("Nome")), QStringList({ "Ana", "Bia", "Caio" }));
}

TEST_P(DesignerBancoTest, TestarMostraColunasELinhasOuOErroDoBanco)
{
    TFrmDesigner designer({}, QStringLiteral("Teste"), catalogo.Ganchos());
    TEditorConjuntosDados* dados = designer.ConjuntosDados();
    dados->Adicionar();
    // Each case gives the SQL, whether it should run, and either the exact summary line or, for
    // the failing one, a fragment that must appear in the engine's error text.
    struct TCaso
    {
        const char* Sql;
        bool Ok;
        const char* Esperado;
    };
    // The failing case checks only the table name, case-insensitively, since each engine words its
    // error in its own way.
    const TCaso casos[] = {
        { "SELECT nome, valor FROM tbvenda", true, "3 linha(s). Colunas: nome, valor" },
        // Parameters are null: the statement runs and finds nothing.
        { "SELECT nome FROM tbvenda WHERE turma = :Turma", true, "0 linha(s). Colunas: nome" },
        { "SELECT nome FROM tabela_que_nao_existe", false, "tabela_que_nao_existe" },
    };
    // All cases share one dataset entry; each click of Testar runs the SQL currently typed and
    // writes its result label.
    for (const TCaso& caso : casos) {
        dados->CampoSql()->setPlainText(QString::fromUtf8(caso.Sql));
        dados->BotaoTestar()->click();
        const QString resultado = dados->Resultado()->text();
        if (caso.Ok)
            EXPECT_EQ(resultado, QString::fromUtf8(caso.Esperado)) << caso.Sql;
        else
            EXPECT_TRUE(resultado.contains(QString::fromUtf8(caso.Esperado), Qt::CaseInsensitive))
                << resultado.toStdString();
        // "Testar" keeps the statement in the template.
        EXPECT_EQ(designer.Documento().Modelo().ConjuntosDados[0].Sql, QString::fromUtf8(caso.Sql));
    }
}

// Runs every DesignerBancoTest on SQLite and on PostgreSQL; NomeMotor gives each instance its
// name.
INSTANTIATE_TEST_SUITE_P(Motores, DesignerBancoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const auto& info) { return NomeMotor(info.param); });

// ------------------------------------------------------------------------- without database

class DesignerTest : public ::testing::Test
{
protected:
    // Fresh per test, but shared by every designer a test creates, so Salvos accumulates across
    // them.
    TCatalogoTeste catalogo;
};

TEST_F(DesignerTest, RelatorioEntregueSalvoSemMudancaTemOMesmoModelo)
{
    const QStringList arquivos = RelatoriosEntregues();
    // An empty directory would make the loop pass vacuously, so at least one template is required.
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString& arquivo : arquivos) {
        const QByteArray xml = LerArquivo(QStringLiteral(KELVORA_DIR_RELATORIOS "/") + arquivo);
        const TModeloRelatorio original = TLeitorModelo::Ler(xml);
        TFrmDesigner designer(xml, arquivo, catalogo.Ganchos());
        // Flushes edits still held by the editors; on an untouched template this must not mark the
        // document as changed.
        designer.ConfirmarEdicoes();
        EXPECT_FALSE(designer.Documento().Alterado()) << arquivo.toStdString();
        ASSERT_TRUE(designer.Salvar(false));
        // Each iteration saves once, so last() is the XML this iteration's designer just handed
        // over.
        EXPECT_EQ(TLeitorModelo::Ler(catalogo.Salvos.last().first), original) << arquivo.toStdString();
    }
}

TEST_F(DesignerTest, DesfazerERefazerMovimentoEPropriedadeRestauramOModeloExato)
{
    // Relies on band 0 of this template holding at least three objects, since refs (0, 0) and (0,
    // 2) are used.
    const QByteArray xml = LerArquivo(QStringLiteral(KELVORA_DIR_RELATORIOS "/RelacaoClientesSaldo.xml"));
    TFrmDesigner designer(xml, QStringLiteral("Relação"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    const TModeloRelatorio original = doc.Modelo();
    TCenaDesigner* cena = designer.Cena();

    // Dragged on the canvas: the drop snaps to the 1 mm grid.
    const TRefObjeto ref { 0, 0 };
    TItemObjeto* item = cena->ItemObjeto(ref);
    ASSERT_NE(item, nullptr);
    const TObjetoModelo antes = doc.Objeto(ref);
    // The item moves 12.4 mm right and 3.3 mm down in pixels; on release the drop snaps to whole
    // millimetres, so X grows by 12 and Y by 3.
    item->setPos(item->pos() + QPointF(EscalaDesigner::Px(12.4), EscalaDesigner::Px(3.3)));
    SoltarMouse(cena);
    const TModeloRelatorio movido = doc.Modelo();
    EXPECT_DOUBLE_EQ(doc.Objeto(ref).X, antes.X + 12);
    EXPECT_DOUBLE_EQ(doc.Objeto(ref).Y, antes.Y + 3);
    // The whole drag is a single undo step named Mover.
    EXPECT_EQ(doc.Pilha().undoText(), QStringLiteral("Mover"));

    // A property changed in the property editor.
    cena->Selecionar({ { 0, 2 } });
    // Toggling the check box writes straight to the model and adds a second undo step after the
    // move.
    TFormObjeto* form = designer.Propriedades()->FormObjeto();
    const bool borda = doc.Objeto({ 0, 2 }).Borda;
    form->CampoBorda()->setChecked(!borda);
    EXPECT_EQ(doc.Objeto({ 0, 2 }).Borda, !borda);
    const TModeloRelatorio alterado = doc.Modelo();

    // Two undos walk back through the property change, then the move, and end on the loaded model
    // with no pending changes; two redos replay both in the same order.
    designer.Acao(QStringLiteral("Desfazer"))->trigger();
    EXPECT_EQ(doc.Modelo(), movido);
    designer.Acao(QStringLiteral("Desfazer"))->trigger();
    EXPECT_EQ(doc.Modelo(), original);
    EXPECT_FALSE(doc.Alterado());
    designer.Acao(QStringLiteral("Refazer"))->trigger();
    EXPECT_EQ(doc.Modelo(), movido);
    designer.Acao(QStringLiteral("Refazer"))->trigger();
    EXPECT_EQ(doc.Modelo(), alterado);
    // The canvas follows the template.
    EXPECT_EQ(
        cena->ItemObjeto(ref)->RetanguloMm(), QRectF(antes.X + 12, antes.Y + 3, antes.Largura, antes.Altura));
}

TEST_F(DesignerTest, RedimensionarAlinharMesmoTamanhoCopiarColarExcluirDesfazem)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    designer.Cena()->SelecionarBanda(0);
    const TRefObjeto a = designer.InserirObjeto(TTipoObjeto::Texto);
    designer.Cena()->SelecionarBanda(0);
    const TRefObjeto b = designer.InserirObjeto(TTipoObjeto::Retangulo);
    // Both objects are placed in one call: a spans x 5..45, y 2..7 and b spans x 20..50, y 6..14;
    // every expected rectangle below derives from these edges.
    doc.DefinirGeometria({ a, b }, { QRectF(5, 2, 40, 5), QRectF(20, 6, 30, 8) }, QStringLiteral("Mover"));
    const TModeloRelatorio inicio = doc.Modelo();

    struct TCaso
    {
        TAlinhamentoObjetos Como;
        QRectF A, B;
    };
    // Each alignment keeps the outermost edge of the pair. Esquerda moves b to x 5; Direita moves
    // a so its right edge meets 50, x 10; Topo moves b to y 2; Base moves a so its bottom meets
    // 14, y 9. MesmoTamanho gives b a's 40 by 5.
    const TCaso casos[] = {
        { TAlinhamentoObjetos::Esquerda, QRectF(5, 2, 40, 5), QRectF(5, 6, 30, 8) },
        { TAlinhamentoObjetos::Direita, QRectF(10, 2, 40, 5), QRectF(20, 6, 30, 8) },
        { TAlinhamentoObjetos::Topo, QRectF(5, 2, 40, 5), QRectF(20, 2, 30, 8) },
        { TAlinhamentoObjetos::Base, QRectF(5, 9, 40, 5), QRectF(20, 6, 30, 8) },
        { TAlinhamentoObjetos::MesmoTamanho, QRectF(5, 2, 40, 5), QRectF(20, 6, 40, 5) },
    };
    // Each case undoes its own alignment and checks that the model is back at inicio, so the cases
    // never build on one another.
    for (const TCaso& caso : casos) {
        designer.Cena()->Selecionar({ a, b });
        designer.Alinhar(caso.Como);
        const auto r = [&](TRefObjeto ref) {
            const TObjetoModelo& o = doc.Objeto(ref);
            return QRectF(o.X, o.Y, o.Largura, o.Altura);
        };
        EXPECT_EQ(r(a), caso.A) << int(caso.Como);
        EXPECT_EQ(r(b), caso.B) << int(caso.Como);
        // One undo restores both objects, so each alignment is a single step.
        doc.Pilha().undo();
        EXPECT_EQ(doc.Modelo(), inicio);
    }

    // Copy and paste: new names, same properties; delete; all undone.
    designer.Cena()->Selecionar({ a, b });
    // The copies are appended after the originals in band 0, at indexes 2 and 3, and become the
    // selection.
    designer.Copiar();
    designer.Colar();
    const auto& objetos = doc.Modelo().Bandas[0].Objetos;
    ASSERT_EQ(objetos.size(), 4);
    EXPECT_NE(objetos[2].Nome, objetos[0].Nome);
    EXPECT_NE(objetos[3].Nome, objetos[1].Nome);
    EXPECT_NE(objetos[2].Nome, objetos[3].Nome);
    // Once given the original's name, the copy must compare equal, so the name is the only field
    // that differs.
    TObjetoModelo copia = objetos[2];
    copia.Nome = objetos[0].Nome;
    EXPECT_EQ(copia, objetos[0]);
    EXPECT_EQ(designer.Cena()->Selecionados(), (QList<TRefObjeto> { { 0, 2 }, { 0, 3 } }));
    designer.Cena()->Selecionar({ a });
    // Deleting a at index 0 shifts b to index 0, which its Retangulo type confirms.
    designer.Excluir();
    ASSERT_EQ(doc.Modelo().Bandas[0].Objetos.size(), 3);
    EXPECT_EQ(doc.Modelo().Bandas[0].Objetos[0].Tipo, TTipoObjeto::Retangulo);
    // The two undos revert the delete and then the paste.
    doc.Pilha().undo();
    doc.Pilha().undo();
    EXPECT_EQ(doc.Modelo(), inicio);

    // Resizing by the corner handle of a selected object, snapped to the grid.
    designer.Cena()->Selecionar({ b });
    TItemObjeto* item = designer.Cena()->ItemObjeto(b);
    // The press lands on b's bottom-right corner, 30 by 8 mm in item coordinates, where the resize
    // handle of a selected item sits; the target is 42.3 by 10.8 mm.
    const QPointF canto = item->mapToScene(QPointF(EscalaDesigner::Px(30), EscalaDesigner::Px(8)));
    const QPointF destino = item->mapToScene(QPointF(EscalaDesigner::Px(42.3), EscalaDesigner::Px(10.8)));
    // With no view attached, press, move and release are built by hand, each carrying the button
    // state and the scene positions the scene reads.
    QGraphicsSceneMouseEvent aperta(QEvent::GraphicsSceneMousePress);
    aperta.setButton(Qt::LeftButton);
    aperta.setButtons(Qt::LeftButton);
    aperta.setScenePos(canto);
    aperta.setPos(canto);
    QCoreApplication::sendEvent(designer.Cena(), &aperta);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    move.setScenePos(destino);
    move.setLastScenePos(canto);
    QCoreApplication::sendEvent(designer.Cena(), &move);
    QGraphicsSceneMouseEvent solta(QEvent::GraphicsSceneMouseRelease);
    solta.setButton(Qt::LeftButton);
    solta.setScenePos(destino);
    QCoreApplication::sendEvent(designer.Cena(), &solta);
    // The corner snaps 42.3 to 42 and 10.8 to 11 while X stays at 20, and the drag is recorded as
    // one Redimensionar step.
    EXPECT_EQ(doc.Objeto(b).Largura, 42);
    EXPECT_EQ(doc.Objeto(b).Altura, 11);
    EXPECT_EQ(doc.Objeto(b).X, 20);
    EXPECT_EQ(doc.Pilha().undoText(), QStringLiteral("Redimensionar"));
}

TEST_F(DesignerTest, ObjetoEscolhidoEColocadoOndeSeClica)
{
    TDialogosRoteiro roteiro; // a "Salvar alterações?" here would be a fault
    // Routes message boxes to the script for this scope; since none is expected, any question
    // would show up in Chamadas at the end.
    TGuardaDialogos guarda(roteiro);
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TCenaDesigner* cena = designer.Cena();
    // Turns a point given in mm from a band's origin into scene pixels, presses there, then
    // releases.
    const auto clicar = [cena](int banda, QPointF mm) {
        QGraphicsSceneMouseEvent aperta(QEvent::GraphicsSceneMousePress);
        aperta.setButton(Qt::LeftButton);
        aperta.setButtons(Qt::LeftButton);
        aperta.setScenePos(
            cena->OrigemBanda(banda) + QPointF(EscalaDesigner::Px(mm.x()), EscalaDesigner::Px(mm.y())));
        QCoreApplication::sendEvent(cena, &aperta);
        SoltarMouse(cena);
    };
    // The action only arms insertion mode; the object is created on the next click.
    designer.Acao(QStringLiteral("Inserir Código de barras"))->trigger();
    EXPECT_EQ(cena->Insercao(), TTipoObjeto::CodigoBarras);
    clicar(1, { 12.3, 4.6 });
    ASSERT_EQ(designer.Documento().Modelo().Bandas[1].Objetos.size(), 1);
    const TObjetoModelo& o = designer.Documento().Modelo().Bandas[1].Objetos[0];
    EXPECT_EQ(o.Tipo, TTipoObjeto::CodigoBarras);
    // The click at 12.3, 4.6 mm snaps to 12, 5. The new object becomes the selection, and
    // insertion mode ends after one object.
    EXPECT_EQ(QPointF(o.X, o.Y), QPointF(12, 5));
    EXPECT_EQ(cena->Selecionados(), (QList<TRefObjeto> { { 1, 0 } }));
    EXPECT_FALSE(cena->Insercao());

    // Esc gives up a pending insertion; the designer stays open and the next click selects.
    cena->DefinirInsercao(TTipoObjeto::Texto);
    // With an insertion pending, reject() only cancels the insertion: the dialog stays open and no
    // save question is asked.
    designer.reject();
    EXPECT_FALSE(cena->Insercao());
    clicar(0, { 5, 5 });
    // Band 0 is still empty, so the click after the cancel selected instead of inserting.
    EXPECT_EQ(designer.Documento().Modelo().Bandas[0].Objetos.size(), 0);
    EXPECT_TRUE(roteiro.Chamadas().empty());
}

TEST_F(DesignerTest, VariosObjetosSelecionadosRecebemSoOQueMudou)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    QList<TRefObjeto> refs;
    // Two texts with different sizes and contents make it visible if the shared form overwrote one
    // object with the other's values.
    for (double tamanho : { 8.0, 14.0 }) {
        designer.Cena()->SelecionarBanda(0);
        const TRefObjeto ref = designer.InserirObjeto(TTipoObjeto::Texto);
        TObjetoModelo o = doc.Objeto(ref);
        o.Fonte.Tamanho = tamanho;
        o.Texto = QStringLiteral("Texto %1").arg(tamanho);
        doc.AlterarObjeto(ref, o);
        refs << ref;
    }
    const TModeloRelatorio antes = doc.Modelo();
    designer.Cena()->Selecionar(refs);
    TFormObjeto* form = designer.Propriedades()->FormObjeto();
    ASSERT_EQ(designer.Propriedades()->FormAtual(), form);
    // With both objects selected, checking the border changes only Borda on each; texts and fonts
    // stay per object, and one undo reverts both.
    form->CampoBorda()->setChecked(true);
    for (const TRefObjeto& ref : refs) {
        EXPECT_TRUE(doc.Objeto(ref).Borda) << ref.Objeto;
        EXPECT_EQ(doc.Objeto(ref).Texto, antes.Bandas[ref.Banda].Objetos[ref.Objeto].Texto);
        EXPECT_EQ(doc.Objeto(ref).Fonte, antes.Bandas[ref.Banda].Objetos[ref.Objeto].Fonte);
    }
    doc.Pilha().undo();
    EXPECT_EQ(doc.Modelo(), antes);
}

TEST_F(DesignerTest, NovoRelatorioTemOsPadroes)
{
    // A new template uses an A4 page, 210 by 297 mm, with 10 mm on all four margins, and a new
    // text gets size 10.
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    const TModeloRelatorio& m = designer.Documento().Modelo();
    EXPECT_EQ(m.LarguraPagina, 210);
    EXPECT_EQ(m.AlturaPagina, 297);
    for (double margem : { m.MargemEsquerda, m.MargemDireita, m.MargemSuperior, m.MargemInferior })
        EXPECT_EQ(margem, 10);
    designer.Cena()->SelecionarBanda(0);
    const TFonteModelo fonte = designer.Documento().Objeto(designer.InserirObjeto(TTipoObjeto::Texto)).Fonte;
    EXPECT_EQ(fonte.Tamanho, 10);
    // Either family is accepted for the default font.
    EXPECT_TRUE(fonte.Familia == QStringLiteral("Arial") || fonte.Familia == QStringLiteral("DejaVu Sans"));
}

TEST_F(DesignerTest, AbrirCarregaOModeloOuMostraOErroDoLeitor)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    const TModeloRelatorio antes = designer.Documento().Modelo();

    // A truncated tag makes the reader throw; Abrir must show that message exactly once and leave
    // the current model as it was.
    catalogo.ParaAbrir = QByteArray("<relatorio formatVersion=\"1\"><banda tipo=\"x\"");
    roteiro.EsperarMensagem();
    designer.Acao(QStringLiteral("Abrir"))->trigger();
    ASSERT_EQ(roteiro.Chamadas().size(), 1u);
    QString mensagem;
    // The expected text comes from running the same reader on the same bytes with the designer's
    // title, so the message is not hard-coded here.
    try {
        TLeitorModelo::Ler(*catalogo.ParaAbrir, QStringLiteral("Novo"));
    } catch (const EKelvora& e) {
        mensagem = e.Mensagem();
    }
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, mensagem);
    EXPECT_EQ(designer.Documento().Modelo(), antes);

    catalogo.ParaAbrir = std::nullopt; // cancelled
    // When the hook returns nothing, Abrir changes nothing.
    designer.Abrir();
    EXPECT_EQ(designer.Documento().Modelo(), antes);

    const QByteArray xml = LerArquivo(QStringLiteral(KELVORA_DIR_RELATORIOS "/PosicaoEstoqueMinimo.xml"));
    catalogo.ParaAbrir = xml;
    designer.Abrir();
    EXPECT_EQ(designer.Documento().Modelo(), TLeitorModelo::Ler(xml));
    // Opened but not stored yet: closing asks.
    EXPECT_TRUE(designer.Documento().Alterado());
}

TEST_F(DesignerTest, FecharComAlteracoesPerguntaSeSalva)
{
    struct TCaso
    {
        int Resposta; ///< 0 Sim, 1 Não, 2 Cancelar
        bool Fecha;
        int Salvos;
    };
    // Each case gets its own catalogue, script and executor, so neither answers nor saved entries
    // carry over.
    for (const TCaso caso : { TCaso { 0, true, 1 }, TCaso { 1, true, 0 }, TCaso { 2, false, 0 } }) {
        TCatalogoTeste catalogoCaso;
        TDialogosRoteiro roteiro;
        TGuardaDialogos guarda(roteiro);
        // Sets the button the scripted question returns: 0 saves and closes, 1 closes without
        // saving, 2 keeps the designer open.
        roteiro.ResponderBotao(caso.Resposta);
        int fechou = 0;
        // Inside the modal run the designer gets a change, a summary band, and then reject(). With
        // a change pending, reject asks first, and the rejected signal counts only real closes.
        DefinirExecutorModal([&](QDialog& janela) {
            auto& designer = dynamic_cast<TFrmDesigner&>(janela);
            QObject::connect(&designer, &QDialog::rejected, [&] { ++fechou; });
            designer.InserirBanda(TTipoBanda::Sumario);
            designer.reject();
            return int(designer.result());
        });
        // Builds the designer and runs it modally; the executor above does all the work before
        // this returns.
        AbrirDesigner({}, QStringLiteral("Novo"), catalogoCaso.Ganchos());
        DefinirExecutorModal(nullptr);
        ASSERT_EQ(roteiro.Chamadas().size(), 1u);
        EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Salvar alterações?"));
        EXPECT_EQ(fechou, caso.Fecha ? 1 : 0) << caso.Resposta;
        EXPECT_EQ(catalogoCaso.Salvos.size(), caso.Salvos) << caso.Resposta;
    }
}

TEST_F(DesignerTest, SalvarRecusadoOuInvalidoMantemAsAlteracoes)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    // A data band with no dataset would not run: not stored, the reader's reason shown.
    designer.InserirBanda(TTipoBanda::DadosMestre);
    // Readies the script for one message box. The invalid template is refused before the hook is
    // called, so Salvos stays empty.
    roteiro.EsperarMensagem();
    EXPECT_FALSE(designer.Salvar(false));
    EXPECT_TRUE(catalogo.Salvos.isEmpty());
    EXPECT_TRUE(roteiro.Chamadas().back().Texto.contains(QStringLiteral("conjunto de dados")));
    // The invalid band is undone and a summary added instead, leaving a valid pending change for
    // the rest of the test.
    designer.Documento().Pilha().undo();
    designer.InserirBanda(TTipoBanda::Sumario);

    // The catalogue raises (a database error): the message, the changes kept.
    TGanchosDesigner falha;
    // This hook throws; the designer must catch it, show its text, and keep the document marked as
    // changed.
    falha.Salvar = [](const QByteArray&, bool) -> bool {
        throw EKelvora(QStringLiteral("Falha ao gravar."));
    };
    // A second designer gets only this throwing Salvar hook.
    TFrmDesigner outro({}, QStringLiteral("Novo"), falha);
    outro.InserirBanda(TTipoBanda::Sumario);
    roteiro.EsperarMensagem();
    outro.Acao(QStringLiteral("Salvar"))->trigger();
    EXPECT_EQ(roteiro.Chamadas().back().Texto, QStringLiteral("Falha ao gravar."));
    EXPECT_TRUE(outro.Documento().Alterado());

    // The catalogue answers "not saved" (its data dialog cancelled): still unsaved.
    catalogo.Aceitar = false;
    // With Aceitar false the hook still records the XML, so Salvos reaches 1, but it reports no
    // save, so the document stays changed.
    EXPECT_FALSE(designer.Salvar(false));
    EXPECT_EQ(catalogo.Salvos.size(), 1);
    EXPECT_TRUE(designer.Documento().Alterado());
    catalogo.Aceitar = true;

    // "Salvar como" tells the catalogue.
    ASSERT_TRUE(designer.Salvar(true));
    // Salvar(true) passes true as the hook's flag and, once accepted, clears the changed state.
    EXPECT_TRUE(catalogo.Salvos.last().second);
    EXPECT_FALSE(designer.Documento().Alterado());
}

TEST_F(DesignerTest, EditorDeScriptListaFuncoesKelvoraEInsereComDuploClique)
{
    // A function registered under a test-only name. It is removed right after the tree is
    // searched, so the tree must already have listed it when the designer was built.
    RegistroScript::RegistrarFuncao({ QStringLiteral("TesteDesignerSoma"), QStringLiteral("Funções Kelvora"),
        QStringLiteral("function TesteDesignerSoma(A, B: Integer): Integer"),
        QStringLiteral("Soma dois números."), [](const QVariantList&) {
            return QVariant();
        } });
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TEditorScript* editor = designer.EditorScript();
    // Each tree item shows the function's declaration, found at any depth by exact match.
    const QList<QTreeWidgetItem*> achados
        = editor->Arvore()->findItems(QStringLiteral("function TesteDesignerSoma(A, B: Integer): Integer"),
            Qt::MatchRecursive | Qt::MatchExactly);
    // Removed before any ASSERT, so a failed check below cannot leave the test function in the
    // registry.
    RegistroScript::Remover(QStringLiteral("TesteDesignerSoma"));
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0]->parent()->text(0), QStringLiteral("Funções Kelvora"));
    EXPECT_EQ(achados[0]->toolTip(0),
        QStringLiteral("function TesteDesignerSoma(A, B: Integer): Integer\nSoma dois números."));
    // Inserir puts the name with empty parentheses at the cursor, here after "var x = ". Aplicar
    // commits the script, and one undo clears both the model and the editor text.
    editor->Texto()->setPlainText(QStringLiteral("var x = "));
    editor->Texto()->moveCursor(QTextCursor::End);
    editor->Inserir(achados[0]);
    editor->Aplicar();
    EXPECT_EQ(designer.Documento().Modelo().Script, QStringLiteral("var x = TesteDesignerSoma()"));
    designer.Documento().Pilha().undo();
    EXPECT_EQ(designer.Documento().Modelo().Script, QString());
    EXPECT_EQ(editor->Texto()->toPlainText(), QString());
}

TEST_F(DesignerTest, DialogosComControlesSaoEditadosESalvos)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TEditorDialogos* editor = designer.EditorDialogos();
    // Each call returns an index: first the dialog, then each control within that dialog.
    const int dialogo = editor->AdicionarDialogo();
    const int rotulo = editor->AdicionarControle(dialogo, TTipoControleDialogo::Rotulo);
    const int data = editor->AdicionarControle(dialogo, TTipoControleDialogo::Data);
    const int botao = editor->AdicionarControle(dialogo, TTipoControleDialogo::Botao);
    // Selecting the date control loads it into FormControle, which the parameter edit below goes
    // through.
    editor->Selecionar(dialogo, data);
    // The page is drawn as the run shows it, at its size.
    const TDialogoModelo& pagina = designer.Documento().Modelo().Dialogos[dialogo];
    // The preview pixmap's size divided by its device pixel ratio must equal the dialog's width
    // and height, so screen scaling does not change the result.
    EXPECT_EQ(editor->Previa()->pixmap().size() / editor->Previa()->pixmap().devicePixelRatio(),
        QSize(pagina.Largura, pagina.Altura));
    TFormControle* form = editor->FormControle();
    form->CampoParametro()->setText(QStringLiteral("DataInicial"));
    emit form->CampoParametro()->editingFinished();
    // Removing the label at index 0 shifts the date control to index 0 and the button to 1.
    editor->RemoverControle(dialogo, rotulo);

    const TDialogoModelo& d = designer.Documento().Modelo().Dialogos.value(dialogo);
    ASSERT_EQ(d.Controles.size(), 2);
    EXPECT_EQ(d.Controles[0].Tipo, TTipoControleDialogo::Data);
    EXPECT_EQ(d.Controles[0].Parametro, QStringLiteral("DataInicial"));
    EXPECT_EQ(d.Controles[1].Tipo, TTipoControleDialogo::Botao);
    // The button was added after the date and sits lower; botao only labels the failure message.
    EXPECT_GT(d.Controles[1].Y, d.Controles[0].Y) << botao;
    ASSERT_TRUE(designer.Salvar(false));
    // The saved XML reads back to the same model, dialogs and controls included.
    EXPECT_EQ(TLeitorModelo::Ler(catalogo.Salvos.last().first), designer.Documento().Modelo());
}

} // namespace

namespace {

TEST_F(DesignerTest, VisivelDesmarcadoOcultaOObjetoNaExecucaoEPreservaOScript)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    designer.Cena()->SelecionarBanda(0);
    const TRefObjeto a = designer.InserirObjeto(TTipoObjeto::Texto);
    designer.Cena()->SelecionarBanda(0);
    const TRefObjeto b = designer.InserirObjeto(TTipoObjeto::Texto);
    TObjetoModelo oa = doc.Objeto(a);
    oa.Texto = QStringLiteral("Sempre");
    doc.AlterarObjeto(a, oa);
    TObjetoModelo ob = doc.Objeto(b);
    ob.Texto = QStringLiteral("Oculto");
    ob.Y = 6;
    // b already has a before-print script, so the test can see how toggling Visivel edits it.
    ob.AntesImprimir = QStringLiteral("var x = 1;");
    doc.AlterarObjeto(b, ob);

    designer.Cena()->Selecionar({ b });
    TFormObjeto* form = designer.Propriedades()->FormObjeto();
    ASSERT_TRUE(form->CampoVisivel()->isChecked());
    // Unchecking Visivel puts "Objeto.Visivel = false;" on its own line before the existing script
    // and keeps that script after it.
    form->CampoVisivel()->setChecked(false);
    EXPECT_EQ(doc.Objeto(b).AntesImprimir, QStringLiteral("Objeto.Visivel = false;\nvar x = 1;"));

    // The model runs directly with no connection; only a may print.
    const TRelatorioPreparado preparado = TRelatorio(doc.Modelo()).Executar(nullptr, TLista());
    EXPECT_EQ(Textos(preparado, doc.Objeto(a).Nome), QStringList { QStringLiteral("Sempre") });
    EXPECT_TRUE(Textos(preparado, doc.Objeto(b).Nome).isEmpty());

    designer.Cena()->Selecionar({ b });
    // Checking the box again removes only the added line, and b prints again.
    form->CampoVisivel()->setChecked(true);
    EXPECT_EQ(doc.Objeto(b).AntesImprimir, QStringLiteral("var x = 1;"));
    EXPECT_EQ(Textos(TRelatorio(doc.Modelo()).Executar(nullptr, TLista()), doc.Objeto(b).Nome),
        QStringList { QStringLiteral("Oculto") });
}

} // namespace

namespace {

TEST_F(DesignerTest, SetasMovemERedimensionamEBandaRenomeadaLevaAsReferencias)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    designer.Cena()->SelecionarBanda(0);
    const TRefObjeto ref = designer.InserirObjeto(TTipoObjeto::Texto);
    struct TCaso
    {
        Qt::Key Tecla;
        Qt::KeyboardModifiers Modificadores;
        QRectF Esperado;
    };
    // The new object starts at 0, 0 with size 40 by 5. Arrows move it 1 mm, and Left at X 0 leaves
    // it there. With Shift, arrows resize instead: Down adds 1 to the height, Left takes 1 from
    // the width. Each case starts from the previous one's result.
    const TCaso casos[] = {
        { Qt::Key_Right, Qt::NoModifier, QRectF(1, 0, 40, 5) },
        { Qt::Key_Down, Qt::NoModifier, QRectF(1, 1, 40, 5) },
        { Qt::Key_Left, Qt::NoModifier, QRectF(0, 1, 40, 5) },
        { Qt::Key_Left, Qt::NoModifier, QRectF(0, 1, 40, 5) }, // not past the band's edge
        { Qt::Key_Down, Qt::ShiftModifier, QRectF(0, 1, 40, 6) },
        { Qt::Key_Left, Qt::ShiftModifier, QRectF(0, 1, 39, 6) },
    };
    for (const TCaso& caso : casos) {
        // The key goes to the scene, which applies it to the current selection, the object just
        // inserted.
        QKeyEvent tecla(QEvent::KeyPress, caso.Tecla, caso.Modificadores);
        QCoreApplication::sendEvent(designer.Cena(), &tecla);
        const TObjetoModelo& o = doc.Objeto(ref);
        EXPECT_EQ(QRectF(o.X, o.Y, o.Largura, o.Altura), caso.Esperado) << caso.Tecla;
    }

    // A group footer follows its header's new name; undo gives the old one back to both.
    designer.InserirBanda(TTipoBanda::CabecalhoGrupo);
    // modelo is a copy taken only to find the header's index by its default name.
    TModeloRelatorio modelo = doc.Modelo();
    const int cabecalho = modelo.Bandas.indexOf(*modelo.Banda(QStringLiteral("CabecalhoGrupo1")));
    const int rodape = designer.InserirBanda(TTipoBanda::RodapeGrupo);
    TBandaModelo r = doc.Modelo().Bandas[rodape];
    // The footer is linked to its header by name.
    r.BandaCabecalho = QStringLiteral("CabecalhoGrupo1");
    doc.AlterarBanda(rodape, r);
    const TModeloRelatorio antes = doc.Modelo();
    designer.Cena()->SelecionarBanda(cabecalho);
    TFormBanda* form = designer.Propriedades()->FormBanda();
    QLineEdit* nome = form->CampoNome();
    ASSERT_EQ(nome->text(), QStringLiteral("CabecalhoGrupo1"));
    // Renaming through the band form also rewrites the footer's BandaCabecalho, and one undo
    // restores both names.
    nome->setText(QStringLiteral("GrupoTurma"));
    emit nome->editingFinished();
    EXPECT_EQ(doc.Modelo().Bandas[cabecalho].Nome, QStringLiteral("GrupoTurma"));
    EXPECT_EQ(doc.Modelo().Bandas[rodape].BandaCabecalho, QStringLiteral("GrupoTurma"));
    doc.Pilha().undo();
    EXPECT_EQ(doc.Modelo(), antes);
}

} // namespace

namespace {

TEST_F(DesignerTest, TextoFormatadoEditadoComoTextoVoltaComoRtf)
{
    TFrmDesigner designer({}, QStringLiteral("Novo"), catalogo.Ganchos());
    TDocumentoDesigner& doc = designer.Documento();
    designer.Cena()->SelecionarBanda(0);
    // A new rich-text object starts with empty text, as the check after the undo shows.
    const TRefObjeto ref = designer.InserirObjeto(TTipoObjeto::TextoRico);
    // The executor plays the editor: it types the text, makes the first word bold through a cursor
    // selection, and accepts.
    DefinirExecutorModal([](QDialog& janela) {
        auto& editor = dynamic_cast<TFrmTextoRico&>(janela);
        editor.Editor()->setPlainText(QStringLiteral("Escola Modelo"));
        QTextCursor cursor(editor.Editor()->document());
        // NextWord with KeepAnchor selects from the start through the first word and the space
        // after it.
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTextCharFormat negrito;
        negrito.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(negrito);
        return int(QDialog::Accepted);
    });
    // A double-click on the object opens it.
    const QPointF centro = designer.Cena()->ItemObjeto(ref)->sceneBoundingRect().center();
    // The centre is measured before the selection is cleared; a double-click there must open the
    // editor even with nothing selected.
    designer.Cena()->clearSelection();
    QGraphicsSceneMouseEvent duplo(QEvent::GraphicsSceneMouseDoubleClick);
    duplo.setButton(Qt::LeftButton);
    duplo.setScenePos(centro);
    QCoreApplication::sendEvent(designer.Cena(), &duplo);
    DefinirExecutorModal(nullptr);
    // The accepted text is stored as RTF; reading it back must give the plain text and bold on the
    // first fragment.
    const QString rtf = doc.Objeto(ref).Texto;
    ASSERT_TRUE(DocumentoRtf::EhRtf(rtf.toUtf8())) << rtf.toStdString();
    const std::unique_ptr<QTextDocument> lido = DocumentoRtf::LerRtf(rtf.toUtf8());
    EXPECT_EQ(lido->toPlainText(), QStringLiteral("Escola Modelo"));
    EXPECT_EQ(lido->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // One undo brings back the empty text.
    doc.Pilha().undo();
    EXPECT_EQ(doc.Objeto(ref).Texto, QString());

    // A lone expression gives the RTF at run time: it is not wrapped in formatting.
    EXPECT_FALSE(TFrmTextoRico::Editavel(QStringLiteral("[Escola()]")));
    // Mixed text with an expression is editable, unlike a lone bracketed expression, checked just
    // above.
    EXPECT_TRUE(TFrmTextoRico::Editavel(QStringLiteral("Aluno: [Cli.\"Nome\"]")));
}

} // namespace

namespace {

TEST_F(DesignerTest, RegistrarDesignerInstalaOAbridorDoCatalogo)
{
    // Clearing the opener first shows that RegistrarDesigner is what makes it available.
    AberturaDesigner::Definir(nullptr);
    EXPECT_FALSE(AberturaDesigner::Disponivel());
    RegistrarDesigner();
    ASSERT_TRUE(AberturaDesigner::Disponivel());
    QString titulo;
    // The executor records the window title and rejects at once, so the opener returns without
    // waiting.
    DefinirExecutorModal([&](QDialog& janela) {
        auto& designer = dynamic_cast<TFrmDesigner&>(janela);
        titulo = designer.windowTitle();
        EXPECT_FALSE(designer.Documento().Modelo().Bandas.isEmpty());
        return int(QDialog::Rejected);
    });
    const QByteArray xml = LerArquivo(QStringLiteral(KELVORA_DIR_RELATORIOS "/RankingVendasProdutos.xml"));
    AberturaDesigner::Abrir(xml, QStringLiteral("Ranking"), catalogo.Ganchos());
    // A template that cannot be read never opens: the reader's error reaches the catalogue.
    EXPECT_THROW(
        AberturaDesigner::Abrir(QByteArray("<relatorio"), QStringLiteral("Ranking"), catalogo.Ganchos()),
        ERelatorio);
    DefinirExecutorModal(nullptr);
    EXPECT_EQ(titulo, QStringLiteral("Editor de relatórios - Ranking"));
}

} // namespace

TEST_F(DesignerTest, ListaDeMarcacaoVemDosComponentesKelvoraComOTamanhoDoQuadro)
{
    // The dialog editor is built on a bare document, with no designer window around it.
    TDocumentoDesigner documento(TDocumentoDesigner::ModeloNovo(QStringLiteral("Novo")));
    TEditorDialogos editor(&documento);
    // Listed by its registered name under the program's own category.
    QStringList caminho;
    // Collects the titles of every menu the FraCheckListBox action is attached to; it must appear
    // in exactly one menu, the category checked below.
    for (QAction* acao : editor.findChildren<QAction*>())
        if (acao->text() == QStringLiteral("FraCheckListBox"))
            for (QWidget* w : acao->associatedWidgets())
                if (auto* menu = qobject_cast<QMenu*>(w))
                    caminho << menu->title();
    EXPECT_EQ(caminho, QStringList { QStringLiteral("Componentes_Kelvora") });
    const int dialogo = editor.AdicionarDialogo();
    const int controle = editor.AdicionarControle(dialogo, TTipoControleDialogo::ListaMarcacao);
    const TControleDialogoModelo& c = documento.Modelo().Dialogos[dialogo].Controles[controle];
    // A new control of this type takes the size hint of a default TFraCheckListBox as its width
    // and height.
    const QSize quadro = TFraCheckListBox().sizeHint();
    EXPECT_EQ(c.Largura, quadro.width());
    EXPECT_EQ(c.Altura, quadro.height());
}
