/*
 * Drives the report browser window: its tree of modules and categories, title search, toolbar
 * actions allowed by the operator's login, creating and editing through designer hooks, importing
 * and exporting template files with backups, the data dialog, deletion, linking reports to windows
 * and searching in scripts. The fixture stores two reports in a test database per engine. Errors
 * that actions report go into erros through the installed handler. The designer stub records each
 * opening and runs usuarioDesigner inside it. Modal dialogs go to the lambdas the checks set, and
 * roteiro answers file, button and input prompts in the order they are queued.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/RelatorioCaixa.h"
#include "counter/TDmLancamentoConsumo.h"
#include "data/TDmConexao.h"
#include "reports/AberturaDesigner.h"
#include "reports/RegistroRelatorios.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/TFrmRelatorioGeral.h"
#include "reports/TFrmRelatorioGeralSalvar.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "support/BancoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/RegistroJanelas.h"
#include "ui/TFraKelvoTreeView2.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// A template of ours with one title line and, when given, a script.
QByteArray Modelo(const QString& Texto, const QString& Script = {}, int Versao = 1)
{
    // Builds our smallest template: formatVersion from Versao, a 100 by 100 page, an optional
    // script and a title band with one text object.
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<relatorio formatVersion=\"%1\" nome=\"T\">\n"
                                 " <pagina largura=\"100\" altura=\"100\"/>\n")
                      .arg(Versao);
    // The script goes inside CDATA unescaped; an empty one leaves the element out.
    if (!Script.isEmpty())
        xml += QStringLiteral(" <script><![CDATA[%1]]></script>\n").arg(Script);
    xml += QStringLiteral(
        " <banda tipo=\"titulo\" nome=\"Tit\" altura=\"5\"><objeto tipo=\"texto\" nome=\"T\" "
        "x=\"0\" y=\"0\" largura=\"80\" altura=\"5\"><texto>%1</texto></objeto></banda>\n"
        "</relatorio>\n")
               .arg(Texto.toHtmlEscaped());
    return xml.toUtf8();
}

void Gravar(const QString& Arquivo, const QByteArray& Bytes)
{
    QFile f(Arquivo);
    // A failed open ends only this helper with a fatal failure; the calling check goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

QByteArray Ler(const QString& Arquivo)
{
    QFile f(Arquivo);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// What the fake designer saw when it was opened.
struct TAberturaDesigner
{
    // The template bytes handed to the designer; empty for a new report.
    QByteArray Modelo;
    QString Nome;
};

class NavegadorRelatorioTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        EscolaTeste::Criar(conexao);
        acesso.Operador.IdUsuario = EscolaTeste::Ana;
        // This login has the design actions in these checks, while "ana" does not. "Zelador" in
        // capitals also has them, so the login is matched without case.
        acesso.Operador.Login = QStringLiteral("zelador");
        // Actions report failures through this handler rather than throwing to the check. It
        // rethrows the stored exception only to read its message, and EKelvora is caught first so
        // its Mensagem is used.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) {
            try {
                std::rethrow_exception(erro);
            } catch (const EKelvora& e) {
                erros << e.Mensagem();
            } catch (const std::exception& e) {
                erros << QString::fromUtf8(e.what());
            }
        });
        // The designer is another window of the program: here it does what the test says.
        AberturaDesigner::Definir(
            [this](const QByteArray& modelo, const QString& nome, const TGanchosDesigner& ganchos) {
                aberturas.append({ modelo, nome });
                if (usuarioDesigner)
                    usuarioDesigner(ganchos);
            });
        // Each modal dialog is routed by type: a preview is turned into plain text, a data dialog
        // is counted and filled, a relation form is handed to relacionar.
        janelas.Roteiro = [this](QDialog& janela) {
            if (auto* previa = qobject_cast<TFrmVisualizacaoRelatorio*>(&janela))
                previas << ExportacaoRelatorio::TextoSimples(previa->Relatorio());
            else if (auto* dados = qobject_cast<TFrmRelatorioGeralSalvar*>(&janela)) {
                ++dialogosDados;
                if (preencherDados)
                    preencherDados(*dados);
            } else if (auto* relacao = qobject_cast<T_FrmModeloCadastroRelacionamento*>(&janela)) {
                if (relacionar)
                    relacionar(*relacao);
            }
        };
        // One model report under Consumo and one custom report under two categories. Both scripts
        // hold the same word in different case, for the script search.
        Cadastrar(QStringLiteral("Relação de consumo por cliente"), QStringLiteral("#Consumo#"), true,
            Modelo(QStringLiteral("Olá navegador"), QStringLiteral("var Chave = 'TextoSecreto';")));
        Cadastrar(QStringLiteral("Saldos das contas"), QStringLiteral("#Consumo##Financeiro#"), false,
            Modelo(QStringLiteral("Saldos"), QStringLiteral("var x = 'textosecreto';")));
    }

    void TearDown() override
    {
        // The window is destroyed first, while the connection and globals it may use still exist.
        janela.reset();
        AberturaDesigner::Definir(nullptr);
        DefinirTratadorErros(nullptr);
        DmControleAcesso2 = nullptr;
        DmConexao = nullptr;
    }

    /// Stores a report as the designer's first save does; returns its code.
    QString Cadastrar(const QString& Nome, const QString& Categorias, bool Modelo, const QByteArray& Conteudo)
    {
        TDmRelatorioGeral relatorios(nullptr, &conexao);
        TRelatorioGeral d;
        d.NomeRelatorio = Nome;
        d.Formato = QStringLiteral("FR3");
        d.Modulo = QStringLiteral("CAN");
        d.StModelo = Modelo;
        d.ListaCategoria = Categorias;
        d.Conteudo = Conteudo;
        relatorios.GravarRelatorio(d, true);
        // Codes are kept by report name for the checks.
        codigos[Nome] = d.CdRelatorio;
        return d.CdRelatorio;
    }

    QByteArray Conteudo(const QString& Codigo)
    {
        TDmRelatorioGeral relatorios(nullptr, &conexao);
        // true asks for the content to be loaded with the descriptor.
        return relatorios.ObterDescritor(Codigo, true)->Conteudo;
    }

    int ContarRelatorios() { return EscolaTeste::Contar(conexao, QStringLiteral("TbRelatorio")); }

    QStringList Backups()
    {
        TDmRelatorioGeral relatorios(nullptr, &conexao);
        // Only file names, sorted by name.
        return QDir(relatorios.PastaBackup()).entryList(QDir::Files, QDir::Name);
    }

    TFrmRelatorioGeral& Abrir()
    {
        // Replaces any previous window, which is destroyed by the reset.
        janela = std::make_unique<TFrmRelatorioGeral>(nullptr, &conexao);
        janela->show();
        // Waits until the window is shown on screen, so visibility and geometry checks see a
        // laid-out window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return *janela;
    }

    QTreeWidget* Arvore() const { return janela->FraKelvoTreeViewRelatorio->TreeView; }

    /// The nodes whose text is Texto, in tree order.
    QList<QTreeWidgetItem*> Nos(const QString& Texto) const
    {
        QList<QTreeWidgetItem*> nos;
        for (QTreeWidgetItemIterator it(Arvore()); *it; ++it)
            if ((*it)->text(0) == Texto)
                nos << *it;
        return nos;
    }

    /// Selects the leaf of a report under a category.
    void Selecionar(const QString& Categoria, const QString& Nome)
    {
        for (QTreeWidgetItem* no : Nos(Nome))
            if (no->parent() && no->parent()->text(0) == Categoria) {
                Arvore()->setCurrentItem(no);
                return;
            }
        ADD_FAILURE() << "no leaf " << Nome.toStdString() << " under " << Categoria.toStdString();
    }

    /// The captions of the visible toolbar buttons, in order.
    QStringList BotoesVisiveis() const
    {
        QStringList textos;
        for (QAction* a : janela->ToolBarRelatorio->ToolBarCadastro->actions())
            if (a->isVisible())
                textos << a->text();
        return textos;
    }

    // Runs an action directly and returns its EKelvora message, or an empty string when nothing
    // was thrown; other exceptions propagate.
    QString Erro(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const EKelvora& e) {
            return e.Mensagem();
        }
        return {};
    }

    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TDialogosRoteiro roteiro;
    // Takes roteiro, so it is declared after it and destroyed before it.
    TGuardaDialogos guarda { roteiro };
    TExecutorModalRoteiro janelas;
    // Declared after the connection, so it is destroyed before it even without TearDown.
    std::unique_ptr<TFrmRelatorioGeral> janela;
    QHash<QString, QString> codigos;
    QStringList erros;
    QStringList previas;
    QList<TAberturaDesigner> aberturas;
    std::function<void(const TGanchosDesigner&)> usuarioDesigner;
    std::function<void(TFrmRelatorioGeralSalvar&)> preencherDados;
    std::function<void(T_FrmModeloCadastroRelacionamento&)> relacionar;
    int dialogosDados = 0;
};

TEST_P(NavegadorRelatorioTest, ArvorePorModuloECategoriaEBusca)
{
    Abrir();
    // Modules collapsed; under the module the ordinary categories in name order, then the
    // school's own reports, then every report.
    const QList<QTreeWidgetItem*> modulos = Nos(QStringLiteral("Cantina"));
    // Both reports belong to module CAN, shown as a single Cantina node.
    ASSERT_EQ(modulos.size(), 1);
    QTreeWidgetItem* cantina = modulos.first();
    EXPECT_FALSE(cantina->isExpanded());
    QStringList categorias;
    for (int i = 0; i < cantina->childCount(); ++i)
        categorias << cantina->child(i)->text(0);
    const qsizetype consumo = categorias.indexOf(QStringLiteral("Consumo"));
    const qsizetype financeiro = categorias.indexOf(QStringLiteral("Financeiro"));
    ASSERT_GE(consumo, 0);
    EXPECT_LT(consumo, financeiro);
    EXPECT_EQ(categorias.indexOf(QStringLiteral("Relatórios personalizados")), categorias.size() - 2);
    EXPECT_EQ(categorias.last(), QStringLiteral("Todos"));
    // A report is listed under each of its categories; the school's own carry the marker.
    const QString saldos = QStringLiteral("Saldos das contas (Personalizado)");
    QStringList paisSaldos;
    for (QTreeWidgetItem* no : Nos(saldos))
        paisSaldos << no->parent()->text(0);
    EXPECT_EQ(paisSaldos,
        (QStringList { QStringLiteral("Consumo"), QStringLiteral("Financeiro"),
            QStringLiteral("Relatórios personalizados"), QStringLiteral("Todos") }));

    // A leaf fills the selected report (title without the marker) and the data line.
    Selecionar(QStringLiteral("Financeiro"), saldos);
    // The leaf's text carries the marker, but the selected report's title does not.
    const TRelatorioGeral& r = janela->RelatorioSelecionado();
    EXPECT_EQ(r.NomeRelatorio, QStringLiteral("Saldos das contas"));
    EXPECT_EQ(r.CdRelatorio, codigos.value(QStringLiteral("Saldos das contas")));
    EXPECT_EQ(r.ListaCategoria, QStringLiteral("#Consumo##Financeiro#"));
    EXPECT_FALSE(r.StModelo);
    // Tamanho is the size of the stored content in bytes.
    EXPECT_EQ(r.Tamanho, Conteudo(r.CdRelatorio).size());
    const QString linha = janela->EdtDadosRelatorioSelecionado->text();
    EXPECT_TRUE(linha.startsWith(QStringLiteral("Tamanho: "))) << linha.toStdString();
    EXPECT_TRUE(linha.endsWith(
        QStringLiteral("   CdRelatorio: ") + r.CdRelatorio + QStringLiteral("   Formato: FR3")))
        << linha.toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral(" bytes   Data: "))) << linha.toStdString();

    // A category node selects no report: the actions have nothing to work on.
    Arvore()->setCurrentItem(cantina->child(int(consumo)));
    EXPECT_TRUE(janela->RelatorioSelecionado().CdRelatorio.isEmpty());
    EXPECT_TRUE(janela->EdtDadosRelatorioSelecionado->text().isEmpty());
    // With a category selected, the tabs action fails with this message.
    EXPECT_EQ(Erro([&] { janela->actGuiasExecute(); }), QStringLiteral("Nenhum relatório selecionado."));

    // The words of a search must come in the title's order; the result is shown expanded.
    struct TCaso
    {
        const char* Texto;
        int Folhas;
    };
    // "consumo cliente" follows the title's word order and shows the model report's two leaves;
    // reversed, no leaf is shown. The custom report matches neither search.
    for (const TCaso& caso : { TCaso { "consumo cliente", 2 }, TCaso { "cliente consumo", 0 } }) {
        janela->EdtBuscaRelatorio->setText(QString::fromUtf8(caso.Texto));
        // Return runs the search at once, without waiting for the timer.
        QTest::keyClick(janela->EdtBuscaRelatorio, Qt::Key_Return);
        const QList<QTreeWidgetItem*> folhas = Nos(QStringLiteral("Relação de consumo por cliente"));
        EXPECT_EQ(folhas.size(), caso.Folhas) << caso.Texto; // under Consumo and Todos
        EXPECT_TRUE(Nos(saldos).isEmpty()) << caso.Texto;
        for (QTreeWidgetItem* f : folhas)
            EXPECT_TRUE(f->parent()->isExpanded());
    }
    // Typing waits for the timer; clearing the text shows everything collapsed again.
    janela->EdtBuscaRelatorio->setText(QString());
    // Editing the text only starts the timer; the tree is rebuilt when it fires, within the three
    // seconds waited.
    EXPECT_TRUE(janela->TimerBuscaRelatorio->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->TimerBuscaRelatorio->isActive(); }, 3000));
    // All four leaves of the custom report are back.
    EXPECT_EQ(Nos(saldos).size(), 4);
    EXPECT_FALSE(Nos(QStringLiteral("Cantina")).first()->isExpanded());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, ImprimirMostraAPrevia)
{
    Abrir();
    Selecionar(QStringLiteral("Todos"), QStringLiteral("Relação de consumo por cliente"));
    // actCustom1 is the print action; the preview dialog it opens is read as plain text by the
    // executor.
    janela->ToolBarRelatorio->actCustom1->trigger();
    ASSERT_EQ(previas.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(previas.first().contains(QStringLiteral("Olá navegador")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, SemDireitoDeDesenhoNaoHaAcoesDeDesenho)
{
    acesso.Operador.Login = QStringLiteral("ana");
    Abrir();
    // Without design rights only printing and refreshing stay visible, and the data line is
    // hidden.
    EXPECT_EQ(
        BotoesVisiveis(), (QStringList { QStringLiteral("F10-Imprimir"), QStringLiteral("F8-Atualizar") }));
    EXPECT_FALSE(janela->EdtDadosRelatorioSelecionado->isVisible());
    EXPECT_EQ(janela->FraKelvoTreeViewRelatorio->height(), 260);
    // The function keys of hidden actions do nothing.
    Selecionar(QStringLiteral("Todos"), QStringLiteral("Relação de consumo por cliente"));
    // The keys of the hidden actions open no designer.
    for (Qt::Key tecla :
        { Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12 })
        QTest::keyClick(Arvore(), tecla);
    EXPECT_TRUE(aberturas.isEmpty());
    // Whoever calls the catalogue, the designer opens for the administrator only.
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    const QString recusa = QStringLiteral("Somente o administrador de relatórios pode editar relatórios.");
    EXPECT_EQ(Erro([&] { relatorios.NovoRelatorio(QStringLiteral("FR3")); }), recusa);
    EXPECT_EQ(
        Erro([&] { relatorios.EditarRelatorio(codigos.value(QStringLiteral("Saldos das contas")), false); }),
        recusa);
    EXPECT_TRUE(aberturas.isEmpty());
    // The data dialog of a custom report keeps code, version and model flag out of reach.
    Selecionar(QStringLiteral("Financeiro"), QStringLiteral("Saldos das contas (Personalizado)"));
    // For a custom report the dialog locks code and version and hides the model choice.
    preencherDados = [](TFrmRelatorioGeralSalvar& d) {
        EXPECT_TRUE(d.EdtCodigo->isReadOnly());
        EXPECT_TRUE(d.EdtVersao->isReadOnly());
        EXPECT_FALSE(d.CmbModelo->isVisible());
        EXPECT_EQ(d.EdtModelo->text(), TFrmRelatorioGeralSalvar::ModeloNao);
    };
    janela->actAlterarDadosExecute();
    EXPECT_EQ(dialogosDados, 1);
    // A model report's data are refused.
    Selecionar(QStringLiteral("Consumo"), QStringLiteral("Relação de consumo por cliente"));
    // A model report is refused before its dialog opens, so the count stays at 1.
    EXPECT_EQ(Erro([&] { janela->actAlterarDadosExecute(); }),
        QStringLiteral("Este relatório é modelo e por isto não pode ter seus dados alterados."));

    // Abrir replaces the window, so the buttons are rebuilt for the new login.
    acesso.Operador.Login = QStringLiteral("Zelador");
    Abrir();
    EXPECT_EQ(BotoesVisiveis(),
        (QStringList { QStringLiteral("F10-Imprimir"), QStringLiteral("F2-Inserir"),
            QStringLiteral("F3-Apagar"), QStringLiteral("F4-Alterar"), QStringLiteral("F7-Alterar dados"),
            QStringLiteral("F8-Atualizar"), QStringLiteral("F11-Importar"), QStringLiteral("F12-Exportar"),
            QStringLiteral("F9-Guias"), QStringLiteral("Operações") }));
    EXPECT_TRUE(janela->EdtDadosRelatorioSelecionado->isVisible());
    // Wide enough for every button; search, tree and data line share one width.
    EXPECT_GE(janela->width(), 682);
    EXPECT_GE(janela->EdtBuscaRelatorio->width(), 641);
    EXPECT_EQ(janela->FraKelvoTreeViewRelatorio->width(), janela->EdtBuscaRelatorio->width());
    EXPECT_EQ(janela->EdtDadosRelatorioSelecionado->width(), janela->EdtBuscaRelatorio->width());
    QToolBar* barra = janela->ToolBarRelatorio->ToolBarCadastro;
    for (QAction* a : barra->actions())
        if (a->isVisible()) {
            EXPECT_GE(barra->widgetForAction(a)->width(), 84) << a->text().toStdString();
            EXPECT_TRUE(barra->rect().contains(barra->widgetForAction(a)->geometry()))
                << a->text().toStdString();
        }
}

TEST_P(NavegadorRelatorioTest, NovoRelatorioPeloDesigner)
{
    Abrir();
    const int antes = ContarRelatorios();
    const QByteArray primeiro = Modelo(QStringLiteral("Vendas"));
    const QByteArray segundo = Modelo(QStringLiteral("Vendas do dia"));
    QList<bool> salvos;
    usuarioDesigner = [&](const TGanchosDesigner& g) {
        // No dialog lambda is set yet: the data dialog opens but nothing confirms it, so Salvar
        // returns false and no row is added.
        salvos << g.Salvar(primeiro, false); // the data dialog is cancelled: nothing stored
        EXPECT_EQ(ContarRelatorios(), antes);
        preencherDados = [](TFrmRelatorioGeralSalvar& d) {
            EXPECT_TRUE(d.EdtCodigo->isEnabled());
            EXPECT_EQ(d.CmbModulo->currentText(), QStringLiteral("Cantina"));
            // Categories already in use are offered.
            EXPECT_GE(d.CmbListaCategoria->findText(QStringLiteral("#Consumo#")), 0);
            d.EdtNomeRelatorio->setText(QStringLiteral("Vendas do dia"));
            d.CmbListaCategoria->setEditText(QStringLiteral("#Vendas#"));
            d.EdtVersao->setText(QStringLiteral("1.0"));
            // actCustom1 confirms the dialog, so this save stores the row and returns true.
            d.ToolbarRelatorio->actCustom1->trigger();
        };
        salvos << g.Salvar(primeiro, false);
        salvos << g.Salvar(segundo, false); // later saves update the row, without asking
    };
    // Insert opens the designer with no template and the placeholder name.
    janela->ToolBarRelatorio->actDataSetInsert->trigger();
    ASSERT_EQ(aberturas.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(aberturas.first().Modelo.isEmpty());
    EXPECT_EQ(aberturas.first().Nome, QStringLiteral("<Sem nome>"));
    EXPECT_EQ(salvos, (QList<bool> { false, true, true }));
    // Only the first two saves opened the data dialog.
    EXPECT_EQ(dialogosDados, 2);
    EXPECT_EQ(ContarRelatorios(), antes + 1);
    const QString codigo = conexao
                               .ObterValor(QStringLiteral("SELECT CdRelatorio FROM TbRelatorio WHERE "
                                                          "NomeRelatorio = 'Vendas do dia'"))
                               .toString();
    ASSERT_FALSE(codigo.trimmed().isEmpty()); // given by the server
    EXPECT_EQ(Conteudo(codigo), segundo);
    // The tree was rebuilt: the new report is there under its category.
    Selecionar(QStringLiteral("Vendas"), QStringLiteral("Vendas do dia (Personalizado)"));
    EXPECT_EQ(janela->RelatorioSelecionado().Versao, QStringLiteral("1.0"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, AlterarGuardaAVersaoAnterior)
{
    Abrir();
    const QString codigo = codigos.value(QStringLiteral("Saldos das contas"));
    const QByteArray original = Conteudo(codigo);
    const QByteArray alterado = Modelo(QStringLiteral("Saldos alterados"));
    QTemporaryDir arquivos;
    const QString valido = arquivos.filePath(QStringLiteral("Outro.fr3"));
    const QString invalido = arquivos.filePath(QStringLiteral("Ruim.fr3"));
    Gravar(valido, Modelo(QStringLiteral("De arquivo")));
    Gravar(invalido, "<html>not a report</html>");
    QList<std::optional<QByteArray>> abertos;
    usuarioDesigner = [&](const TGanchosDesigner& g) {
        // A report already stored is saved without the data dialog.
        EXPECT_TRUE(g.Salvar(alterado, false)); // a stored report saves without asking
        EXPECT_EQ(dialogosDados, 0);
        // "Open" in the designer: a file of ours, a file that is not, and a cancel.
        roteiro.ResponderArquivo(valido).ResponderArquivo(invalido).EsperarMensagem().ResponderArquivo(
            QString());
        for (int i = 0; i < 3; ++i)
            abertos << g.Abrir();
        // Save-as asks for the data; the code of a stored report stays.
        preencherDados = [](TFrmRelatorioGeralSalvar& d) {
            EXPECT_FALSE(d.EdtCodigo->isEnabled());
            d.EdtNomeRelatorio->setText(QStringLiteral("Saldos por conta"));
            d.actGravarExecute();
        };
        // Save-as opens the data dialog with the code locked and stores the valid file's bytes
        // under a new name.
        EXPECT_TRUE(g.Salvar(*abertos.first(), true));
    };
    Selecionar(QStringLiteral("Todos"), QStringLiteral("Saldos das contas (Personalizado)"));
    QTest::keyClick(Arvore(), Qt::Key_F4);
    ASSERT_EQ(aberturas.size(), 1) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(aberturas.first().Modelo, original);
    EXPECT_EQ(aberturas.first().Nome, QStringLiteral("Saldos das contas"));
    ASSERT_EQ(abertos.size(), 3);
    // Only our own template comes back; an unreadable file and a cancel both give no value.
    EXPECT_EQ(abertos[0], std::optional(Ler(valido)));
    EXPECT_FALSE(abertos[1].has_value());
    EXPECT_FALSE(abertos[2].has_value());
    const auto& chamadas = roteiro.Chamadas();
    ASSERT_GE(chamadas.size(), 3u);
    // The first prompt is the open-file dialog with this filter.
    EXPECT_EQ(chamadas[0].Texto, QStringLiteral("Relatório do TALU (*.fr3)|*.fr3|"));
    EXPECT_EQ(roteiro.Textos().filter(QStringLiteral("Erro na leitura do arquivo")),
        QStringList { QStringLiteral("Erro na leitura do arquivo \"%1\".").arg(invalido) });
    EXPECT_EQ(dialogosDados, 1);

    // The row holds the last save; each overwritten version is in the backup folder.
    EXPECT_EQ(Conteudo(codigo), Ler(valido));
    const QStringList backups = Backups();
    // One backup per save: the original before the plain save, the altered version before save-as.
    // Both are named after the old title.
    ASSERT_EQ(backups.size(), 2) << backups.join(QLatin1Char(',')).toStdString();
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    QList<QByteArray> versoes;
    for (const QString& b : backups) {
        EXPECT_TRUE(
            b.startsWith(QStringLiteral("Saldos das contas - ")) && b.endsWith(QStringLiteral(".fr3")))
            << b.toStdString();
        versoes << Ler(QDir(relatorios.PastaBackup()).filePath(b));
    }
    EXPECT_TRUE(versoes.contains(original));
    EXPECT_TRUE(versoes.contains(alterado));
    Selecionar(QStringLiteral("Todos"), QStringLiteral("Saldos por conta (Personalizado)"));
    // The renamed report keeps its code.
    EXPECT_EQ(janela->RelatorioSelecionado().CdRelatorio, codigo);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, ImportarEExportarArquivos)
{
    Abrir();
    const QString codigo = codigos.value(QStringLiteral("Saldos das contas"));
    QTemporaryDir arquivos;
    const QString exportado = arquivos.filePath(QStringLiteral("exportado.fr3"));
    Selecionar(QStringLiteral("Consumo"), QStringLiteral("Saldos das contas (Personalizado)"));

    // Export proposes the title without the marker and writes the stored bytes as they are.
    roteiro.ResponderArquivo(exportado);
    QTest::keyClick(Arvore(), Qt::Key_F12);
    ASSERT_FALSE(roteiro.Chamadas().empty());
    EXPECT_EQ(roteiro.Chamadas().back().Valor, QStringLiteral("Saldos das contas"));
    EXPECT_EQ(roteiro.Chamadas().back().Texto, QStringLiteral("Relatório do TALU (*.fr3)|*.fr3|"));
    EXPECT_EQ(Ler(exportado), Conteudo(codigo));

    // Import over it a file of another name (the longer question), then export it again.
    const QString outro = arquivos.filePath(QStringLiteral("Saldos novos.fr3"));
    const QByteArray novo = Modelo(QStringLiteral("Saldos novos"), QStringLiteral("var a = 1;\r\n"));
    Gravar(outro, novo);
    // A file named differently asks the longer question; button 1 cancels and the content stays.
    roteiro.ResponderArquivo(outro).ResponderBotao(1); // Cancel: unchanged
    janela->actImportarExecute();
    EXPECT_EQ(Conteudo(codigo), Ler(exportado));
    // Button 0 confirms, and the content is replaced byte for byte.
    roteiro.ResponderArquivo(outro).ResponderBotao(0);
    janela->actImportarExecute();
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral("Confirma substituir o relatório \"Saldos das contas\" pelo \"Saldos novos\"?"));
    EXPECT_EQ(Conteudo(codigo), novo);
    const QString deVolta = arquivos.filePath(QStringLiteral("de volta.fr3"));
    roteiro.ResponderArquivo(deVolta);
    janela->actExportarExecute();
    EXPECT_EQ(Ler(deVolta), novo); // byte for byte
    // Only the confirmed import overwrote the report, so there is one backup.
    EXPECT_EQ(Backups().size(), 1);

    // A file named as the report asks the short question.
    const QString mesmoNome = arquivos.filePath(QStringLiteral("Saldos das contas.fr3"));
    // Writes the first export back under the report's own name, which restores the earlier
    // content.
    Gravar(mesmoNome, Ler(exportado));
    roteiro.ResponderArquivo(mesmoNome).ResponderBotao(0);
    janela->actImportarExecute();
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral("Confirma substituir o relatório \"Saldos das contas\"?"));
    EXPECT_EQ(Conteudo(codigo), Ler(exportado));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // Files that are not templates of ours, or of a newer format, are refused: nothing stored,
    // no backup left behind.
    struct TCaso
    {
        const char* Nome;
        QByteArray Bytes;
        const char* Motivo;
    };
    // Plain text, XML with another root, a template cut at 120 bytes, and format version 99. An
    // empty Motivo checks only the common prefix.
    const TCaso casos[] = {
        { "texto.fr3", "apenas um texto", "" },
        { "outro xml.fr3", "<?xml version=\"1.0\"?><TfrxReport Version=\"4.5\"/>",
            "não é um modelo de relatório" },
        { "cortado.fr3", Modelo(QStringLiteral("x")).left(120), "" },
        { "futuro.fr3", Modelo(QStringLiteral("x"), {}, 99), "o formato 99 é mais novo" },
    };
    const int backupsAntes = int(Backups().size());
    for (const TCaso& caso : casos) {
        const QString arquivo = arquivos.filePath(QString::fromUtf8(caso.Nome));
        Gravar(arquivo, caso.Bytes);
        roteiro.ResponderArquivo(arquivo).ResponderBotao(0);
        // Cleared so each file must report exactly one error.
        erros.clear();
        QTest::keyClick(Arvore(), Qt::Key_F11);
        ASSERT_EQ(erros.size(), 1) << caso.Nome;
        EXPECT_TRUE(
            erros.first().startsWith(QStringLiteral("O arquivo \"%1\" não foi importado").arg(arquivo)))
            << erros.first().toStdString();
        EXPECT_TRUE(erros.first().contains(QString::fromUtf8(caso.Motivo))) << erros.first().toStdString();
        // Content and backup count are unchanged, so the file is rejected before any backup is
        // written.
        EXPECT_EQ(Conteudo(codigo), Ler(exportado)) << caso.Nome;
        EXPECT_EQ(Backups().size(), backupsAntes) << caso.Nome;
    }
}

TEST_P(NavegadorRelatorioTest, AlterarDadosGuardaOModeloEMudaAArvore)
{
    Abrir();
    const QString codigo = codigos.value(QStringLiteral("Saldos das contas"));
    const QByteArray conteudo = Conteudo(codigo);
    Selecionar(QStringLiteral("Financeiro"), QStringLiteral("Saldos das contas (Personalizado)"));
    preencherDados = [](TFrmRelatorioGeralSalvar& d) {
        // Cancelling the dialog writes nothing, not even a backup.
        d.actCancelarExecute();
    };
    QTest::keyClick(Arvore(), Qt::Key_F7);
    EXPECT_TRUE(Backups().isEmpty()); // cancelled: nothing written
    preencherDados = [](TFrmRelatorioGeralSalvar& d) {
        EXPECT_FALSE(d.EdtCodigo->isEnabled()); // a report keeps its code
        EXPECT_EQ(d.CmbModelo->currentText(), TFrmRelatorioGeralSalvar::ModeloNao);
        d.EdtNomeRelatorio->setText(QStringLiteral("Saldos por conta"));
        d.CmbListaCategoria->setEditText(QStringLiteral("#Contas#"));
        d.EdtListaUnidadeVisivel->setText(QStringLiteral("CAN"));
        d.actGravarExecute();
    };
    QTest::keyClick(Arvore(), Qt::Key_F7);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogosDados, 2);
    // The report was the only one under Financeiro, so the category node disappears.
    EXPECT_TRUE(Nos(QStringLiteral("Financeiro")).isEmpty());
    Selecionar(QStringLiteral("Contas"), QStringLiteral("Saldos por conta (Personalizado)"));
    EXPECT_EQ(janela->RelatorioSelecionado().CdRelatorio, codigo);
    EXPECT_EQ(janela->RelatorioSelecionado().ListaUnidadeVisivel, QStringLiteral("CAN"));
    // Only the data changed; the template bytes are the same, yet one backup under the old title
    // is written.
    EXPECT_EQ(Conteudo(codigo), conteudo); // the template is not touched
    ASSERT_EQ(Backups().size(), 1);
    EXPECT_TRUE(Backups().first().startsWith(QStringLiteral("Saldos das contas - ")));
}

TEST_P(NavegadorRelatorioTest, PerguntarDadosSoNaPrimeiraGravacao)
{
    // Opened asking for the data: the first plain save opens the dialog, the next ones do not.
    const QString codigo = codigos.value(QStringLiteral("Saldos das contas"));
    QList<bool> salvos;
    usuarioDesigner = [&](const TGanchosDesigner& g) {
        preencherDados = [](TFrmRelatorioGeralSalvar& d) {
            d.EdtVersao->setText(QStringLiteral("2.0"));
            d.actGravarExecute();
        };
        salvos << g.Salvar(Modelo(QStringLiteral("um")), false);
        salvos << g.Salvar(Modelo(QStringLiteral("dois")), false);
    };
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    // true makes the first plain save ask for the data.
    relatorios.EditarRelatorio(codigo, true);
    EXPECT_EQ(salvos, (QList<bool> { true, true }));
    EXPECT_EQ(dialogosDados, 1);
    EXPECT_EQ(Conteudo(codigo), Modelo(QStringLiteral("dois")));
    EXPECT_EQ(relatorios.ObterDescritor(codigo, false)->Versao, QStringLiteral("2.0"));
    // Each save leaves one backup.
    EXPECT_EQ(Backups().size(), 2);
}

TEST_P(NavegadorRelatorioTest, MenuPrincipalAbreONavegador)
{
    // Registers the reports so the main menu's action name finds the browser in the window
    // registry.
    RegistrarRelatorios();
    const RegistroJanelas::TJanelaRegistrada registrada
        = RegistroJanelas::Janela(QStringLiteral("actUtilitariosRelatorio"));
    RelatorioCaixa::Registrar({});
    TDmLancamentoConsumo::RegistrarImpressoraRelatorio({});
    ASSERT_TRUE(registrada);
    EXPECT_EQ(registrada.Classe, &TFrmRelatorioGeral::staticMetaObject);
    // The factory builds the window with no parent; unique_ptr owns it.
    std::unique_ptr<QWidget> aberta(registrada.Fabrica(nullptr));
    auto* navegador = qobject_cast<TFrmRelatorioGeral*>(aberta.get());
    ASSERT_NE(navegador, nullptr);
    EXPECT_EQ(navegador->windowTitle(), QStringLiteral("Relatórios"));
}

TEST_P(NavegadorRelatorioTest, ApagarRemoveTodasAsFolhas)
{
    Abrir();
    const QString saldos = QStringLiteral("Saldos das contas (Personalizado)");
    Selecionar(QStringLiteral("Financeiro"), saldos);
    // Button 1 declines, so all four leaves stay.
    roteiro.ResponderBotao(1);
    janela->actApagarExecute();
    EXPECT_EQ(Nos(saldos).size(), 4);
    // Button 0 confirms: every leaf goes, the now-empty Financeiro node goes, and a backup is
    // kept.
    roteiro.ResponderBotao(0);
    janela->actApagarExecute();
    EXPECT_EQ(roteiro.Chamadas().back().Texto, QStringLiteral("Apagar relatório?"));
    EXPECT_TRUE(Nos(saldos).isEmpty());
    EXPECT_TRUE(Nos(QStringLiteral("Financeiro")).isEmpty());
    EXPECT_EQ(Backups().size(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, GuiasLigamOsRelatoriosAsJanelas)
{
    Abrir();
    Selecionar(QStringLiteral("Consumo"), QStringLiteral("Relação de consumo por cliente"));
    // The numeric id stored in the link table.
    const int id = janela->RelatorioSelecionado().IdRelatorio;
    QString titulo;
    QString escolhida;
    // Takes the first window not yet linked, adds it to the participants and posts.
    relacionar = [&](T_FrmModeloCadastroRelacionamento& r) {
        titulo = r.PageControlCadastro->tabText(0);
        ASSERT_GT(r.ListBoxNaoParticipante->count(), 0);
        r.ListBoxNaoParticipante->setCurrentRow(0);
        escolhida = r.ListBoxNaoParticipante->item(0)->text();
        r.btnAdicionar->click();
        r.actDataSetPostExecute();
    };
    QTest::keyClick(Arvore(), Qt::Key_F9);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(escolhida.isEmpty());
    const QString sql
        = QStringLiteral("SELECT COUNT(*) FROM TbRelatorioFuncionalidade WHERE IdRelatorio = %1").arg(id);
    // Exactly one link row for the report.
    EXPECT_EQ(conexao.ObterValor(sql).toInt(), 1);
    // The report is then listed by that window's reports button.
    const int funcionalidade
        = conexao
              .ObterValor(QStringLiteral("SELECT IdFuncionalidade FROM TbRelatorioFuncionalidade WHERE "
                                         "IdRelatorio = %1")
                              .arg(id))
              .toInt();
    TDmRelatorioGeral relatorios(nullptr, &conexao);
    // The window's reports list finds the linked report.
    relatorios.PesquisarPorFuncionalidade(funcionalidade);
    relatorios.dtsPesquisa->Open();
    EXPECT_EQ(relatorios.dtsPesquisa->RecordCount(), 1);
    // A second time in the same window the functionality table is not built again.
    relacionar = [](T_FrmModeloCadastroRelacionamento& r) {
        EXPECT_GT(r.DBGridParticipantes->model()->rowCount(), 0);
    };
    janela->actGuiasExecute();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(NavegadorRelatorioTest, BuscaDeTextoNosScripts)
{
    Abrir();
    struct TCaso
    {
        const char* Busca;
        const char* Filtro;
        QString Resposta;
    };
    const TCaso casos[] = {
        // Each report once, though listed under several categories.
        { "TEXTOSECRETO", "",
            QStringLiteral("Relatórios encontrados: \nRelação de consumo por cliente\nSaldos das contas") },
        // Only the reports the current search lets through.
        { "textosecreto", "saldos", QStringLiteral("Relatórios encontrados: \nSaldos das contas") },
        { "nada disso", "", QStringLiteral("Nenhum registro encontrado.") },
    };
    for (const TCaso& caso : casos) {
        // Applies the title filter at once and stops the timer so it does not rebuild the tree
        // while the prompt is answered.
        janela->EdtBuscaRelatorio->setText(QString::fromUtf8(caso.Filtro));
        janela->BuscarRelatorios();
        janela->TimerBuscaRelatorio->stop();
        // Queues the search text for the input prompt, then OK for the answer message.
        roteiro.ResponderEntrada(QString::fromUtf8(caso.Busca)).ResponderBotao(0);
        // actCustom11 opens the search in the scripts' code.
        janela->ToolBarRelatorio->actCustom11->trigger();
        ASSERT_GE(roteiro.Chamadas().size(), 2u);
        // The second-to-last call is the input prompt, and the last one is the answer.
        const auto& entrada = roteiro.Chamadas()[roteiro.Chamadas().size() - 2];
        EXPECT_EQ(entrada.Titulo, QStringLiteral("Informações sobre relatórios"));
        EXPECT_EQ(entrada.Texto, QStringLiteral("Texto para busca no código fonte"));
        EXPECT_EQ(roteiro.Chamadas().back().Texto, caso.Resposta) << caso.Busca;
    }
    // A cancelled input shows only the prompt and no answer.
    roteiro.ResponderEntrada(std::nullopt);
    const size_t antes = roteiro.Chamadas().size();
    janela->actBuscarTextoCodigoExecute();
    EXPECT_EQ(roteiro.Chamadas().size(), antes + 1); // cancelled: no answer shown
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// One instance per engine, each named after it.
INSTANTIATE_TEST_SUITE_P(Motores, NavegadorRelatorioTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
