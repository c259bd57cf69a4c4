/*
 * Drives the global parameters window with keys, clicks and scripted dialogs on each engine, and
 * checks each change where it lands: the TbParametroGlobal row, the session copy in the access
 * module, the workstation's INI file, printed files and other windows. The fixture logs in user 1
 * with access level 2 to the parameters window and to clients, and loads the global parameters
 * into the session before any window opens. Every error sent to the error handler is collected in
 * erros, and the tests expect it to stay empty. Dialog answers are queued in dialogos before the
 * action that asks, modal windows run through janelas.Roteiro, and TearDown removes the hooks that
 * tests install.
 */
#include "access/TDmControleAcesso2.h"
#include "cash/RegistroCaixa.h"
#include "counter/TDmLancamentoConsumo.h"
#include "counter/TFraIdentificarContaCartao.h"
#include "counter/TFraIdentificarOperador.h"
#include "counter/TFraListaProduto.h"
#include "counter/TFrmEntregaProduto.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "registers/TFrmCliente.h"
#include "settings/RegistroParametros.h"
#include "settings/TDmParametroGlobal.h"
#include "settings/TDmParametroGlobalLogotipoEsquerda.h"
#include "settings/TFrmParametroGlobal.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/DialogosRoteiro.h"
#include "support/Digitacao.h"
#include "support/EscolaTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "ui/ControlesDados.h"
#include "ui/RegistroJanelas.h"
#include "ui/TCalcEdit.h"
#include "ui/TFraDBImage.h"
#include "ui/TFrmRichEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloPesquisa.h"
#include "ui/TratamentoErros.h"
#include "util/Ansi.h"
#include "util/Pastas.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

// The global parameters window driven as a user drives it, on both engines: each kind of
// parameter changed and seen where the program uses it.

namespace {

class ParametroGlobalTelaTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        acesso.Operador.IdUsuario = 1;
        // The parameters window entry is first; CabecalhoEditadoNoEditorDeTextos changes its level
        // through Permissoes[0].
        acesso.Operador.Permissoes = { { TFrmParametroGlobal::IdFuncionalidadeParametroGlobal, 2 },
            { Funcionalidade::Clientes, 2 } };
        // The session copy is loaded here, so a later direct SQL change does not reach it until a
        // save reloads it.
        acesso.CarregarParametrosGlobais();
        // The handler captures this; TearDown removes it before the fixture and erros are
        // destroyed.
        DefinirTratadorErros([this](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    }
    void TearDown() override
    {
        // Clears any dot-matrix printer registered during a test, so it does not carry into the
        // next one.
        TDmLancamentoConsumo::RegistrarImpressoraMatricial({});
        T_FrmModeloCadastro::DefinirVisualizadorAuditoria(nullptr);
        DefinirTratadorErros(nullptr);
        DmConexao = nullptr;
    }

    std::unique_ptr<TFrmParametroGlobal> AbrirJanela()
    {
        // Shown as the active window, as the key-driven steps below expect.
        auto janela = std::make_unique<TFrmParametroGlobal>(nullptr, &conexao);
        MostrarAtiva(*janela);
        return janela;
    }
    QVariant Valor(const QString& coluna)
    {
        // The table is read as a single row, straight from the database and not through the
        // window's data set.
        return conexao.ObterValor(QStringLiteral("SELECT %1 FROM TbParametroGlobal").arg(coluna));
    }
    static void Digitar(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        // Selecting all first makes the typing replace the old text. An empty text gets a Delete
        // on the selection, because keyClicks with nothing to type would leave the old text.
        edit->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, texto);
    }
    /// The double-click alone: QTest's would leave the button held for the next keys.
    static void DuploClique(QWidget* alvo)
    {
        // A point inside the widget, with its global position mapped from it.
        const QPointF ponto(10, 10);
        QMouseEvent clique(QEvent::MouseButtonDblClick, ponto, alvo->mapToGlobal(ponto), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &clique);
    }
    static void Escolher(QComboBox* combo, const QString& texto)
    {
        const int indice = combo->findText(texto);
        // A failed ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_GE(indice, 0) << texto.toStdString();
        combo->setCurrentIndex(indice);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand to make the
        // window react as it does to a user's choice.
        emit combo->activated(indice);
    }
    static QByteArray Jpeg(QColor cor, QSize tamanho = QSize(240, 144))
    {
        // A solid colour image encoded as JPEG in memory; the default 240 x 144 is wider than the
        // logo box, and LogotiposGravadosExibidosEApagados relies on that.
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.fill(cor);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "JPG");
        return bytes;
    }
    QString Arquivo(const QString& nome, const QByteArray& dados)
    {
        const QString caminho = QDir(PastaAplicacao()).filePath(nome);
        QFile f(caminho);
        // EXPECT rather than ASSERT: a failed open is reported, but the path is still returned;
        // the file closes when f goes out of scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return caminho;
    }
    QString Impresso()
    {
        QFile f(QDir(PastaAplicacao()).filePath(QStringLiteral("Teste de impressão.txt")));
        // Latin-1 as written by the printer code; a missing file gives an empty string, which
        // ComprovanteAposEntregaLigadoEDesligado uses to show that nothing was printed.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Declared first, so it outlives every other member.
    TPastaKelvoraTemporaria pasta;
    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
    TDialogosRoteiro dialogos;
    // Bound to dialogos and declared after it, so it is destroyed before the object it refers to.
    TGuardaDialogos guarda { dialogos };
    TExecutorModalRoteiro janelas;
    QStringList erros;
};

TEST_P(ParametroGlobalTelaTest, AbasBarraEComprovanteAoAbrir)
{
    // The receipt type, columns and port as the window reads them from the workstation file; "0"
    // shows up below as the A4 entry, and 40 shows up as the column count.
    GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), QStringLiteral("0"));
    GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Colunas"), QStringLiteral("40"));
    GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Porta"), QStringLiteral("COM2:"));
    // Opened as the main menu opens it: the window registered for its action.
    RegistrarParametros();
    const RegistroJanelas::TJanelaRegistrada registrada
        = RegistroJanelas::Janela(QStringLiteral("actUtilitariosParametroGlobal"));
    ASSERT_TRUE(registrada);
    EXPECT_EQ(registrada.Classe, &TFrmParametroGlobal::staticMetaObject);
    // Fabrica returns a plain object; qobject_cast checks its class before unique_ptr takes
    // ownership.
    std::unique_ptr<TFrmParametroGlobal> j(qobject_cast<TFrmParametroGlobal*>(registrada.Fabrica(nullptr)));
    ASSERT_NE(j, nullptr);
    j->PersistirPosicao = false;
    j->show();
    QApplication::setActiveWindow(j.get());
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Parâmetros globais"));
    QStringList abas;
    for (int i = 0; i < j->PageControlParametroGlobal->count(); ++i)
        abas << j->PageControlParametroGlobal->tabText(i);
    EXPECT_EQ(abas,
        (QStringList { QStringLiteral("Cabeçalho dos relatórios"), QStringLiteral("Atualizador automático"),
            QStringLiteral("Campos para agrupamento do cliente"), QStringLiteral("Comprovante"),
            QStringLiteral("Entrega de produtos") }));
    EXPECT_EQ(j->PageControlParametroGlobal->currentIndex(), 0);
    T_FrmModeloCadastroToolbar* t = j->ToolbarParametroGlobal;
    // Only one parameters row exists, so there is no insert or delete, but edit and audit are
    // offered.
    EXPECT_FALSE(t->actDataSetInsert->isVisible());
    EXPECT_FALSE(t->actDataSetDelete->isVisible());
    EXPECT_TRUE(t->actAuditoria->isVisible());
    EXPECT_TRUE(t->actDataSetEdit->isEnabled());
    EXPECT_FALSE(t->actDataSetPost->isEnabled());
    // These values come from the row that the real schema is created with.
    EXPECT_EQ(j->EditsAgrupamento[0]->text(), QStringLiteral("Curso"));
    EXPECT_EQ(j->EditProxySenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(j->ComboBoxImprimirComprovante->currentText(), QStringLiteral("Não"));
    // The logo browse button shows only while the row is being edited.
    EXPECT_EQ(j->FraLogotipoEsquerda->SpeedButtonProcurar->isVisible(), false);

    // The A4 type read from the file: the other receipt controls wait for a dot-matrix type.
    EXPECT_EQ(j->ComboBoxTipoImpressao->currentText(), QStringLiteral("Formato A4 (jato de tinta / laser)"));
    EXPECT_EQ(j->SpinEditColunas->value(), 40);
    EXPECT_EQ(j->SpinEditPularLinhas->value(), 0);
    EXPECT_EQ(j->ComboBoxEnviarPara->currentIndex(), 0);
    const int n = j->ComboBoxEnviarPara->count();
    // At least five items are needed, because the LPT1 entry is counted five from the end and the
    // text file entry is last.
    ASSERT_GE(n, 5);
    EXPECT_EQ(
        j->ComboBoxEnviarPara->itemText(n - 1), QStringLiteral("Arquivo texto (Teste de impressão.txt)"));
    EXPECT_EQ(j->ComboBoxEnviarPara->itemText(n - 5), QStringLiteral("Impressora local via LPT1:"));
    for (QWidget* w : std::initializer_list<QWidget*> { j->ComboBoxEnviarPara, j->SpinEditMargemEsquerda,
             j->SpinEditColunas, j->SpinEditPularLinhas, j->ButtonTestar })
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(j->ButtonValoresPadrao->isEnabled());
    Escolher(j->ComboBoxTipoImpressao, QStringLiteral("Formato cupom (matricial)"));
    EXPECT_TRUE(j->ButtonTestar->isEnabled());
    EXPECT_TRUE(j->SpinEditColunas->isEnabled());
    // Changing a receipt setting edits the row, so that F5 stores it; F6 takes it back.
    EXPECT_EQ(j->DmParametroGlobal->dts->State(), TDataSetState::dsEdit);
    Tecla(j.get(), Qt::Key_F6);
    EXPECT_EQ(j->DmParametroGlobal->dts->State(), TDataSetState::dsBrowse);
    // F6 restores the combo, and the workstation file still holds "0", so the file is written only
    // on a save.
    EXPECT_EQ(j->ComboBoxTipoImpressao->currentIndex(), 0);
    EXPECT_FALSE(j->ButtonTestar->isEnabled());
    EXPECT_EQ(LerTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), {}),
        QStringLiteral("0"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_P(ParametroGlobalTelaTest, AgrupamentoEIntegracaoValemParaAProximaJanelaDeCliente)
{
    // The integration view is set by the server's tools, not here; a save keeps it and the
    // session takes it with the rest.
    conexao.ExecutarSQL(QStringLiteral("UPDATE TbParametroGlobal SET NomeViewIntegracao = 'VwAcademico'"));
    EXPECT_TRUE(acesso.ParametroGlobal.NomeViewIntegracao.isEmpty());
    {
        auto j = AbrirJanela();
        Tecla(j.get(), Qt::Key_F4);
        ASSERT_EQ(j->DmParametroGlobal->dts->State(), TDataSetState::dsEdit);
        Digitar(j->EditsAgrupamento[0], QStringLiteral("Serie"));
        // Clearing the second grouping title is what later hides that field in the client window.
        Digitar(j->EditsAgrupamento[1], QString());
        Digitar(j->EditsAgrupamento[4], QStringLiteral("Unidade"));
        // An empty port is stored as NULL, not as zero.
        Digitar(j->EditProxyPorta, QString());
        Tecla(j.get(), Qt::Key_F5);
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        EXPECT_EQ(j->DmParametroGlobal->dts->State(), TDataSetState::dsBrowse);
    }
    EXPECT_EQ(Valor(QStringLiteral("TituloCampoClienteAgrupamento1")).toString(), QStringLiteral("Serie"));
    EXPECT_TRUE(Valor(QStringLiteral("TituloCampoClienteAgrupamento2")).toString().isEmpty());
    // The window does not show this column, but saving the row keeps the value set by SQL.
    EXPECT_EQ(Valor(QStringLiteral("NomeViewIntegracao")).toString(), QStringLiteral("VwAcademico"));
    EXPECT_TRUE(Valor(QStringLiteral("AtualizadorProxyPorta")).isNull());
    // The save also reloads the session, including NomeViewIntegracao, which this window never
    // edits.
    const TParametroGlobal& p = acesso.ParametroGlobal;
    EXPECT_EQ(p.TituloCampoClienteAgrupamento1, QStringLiteral("Serie"));
    EXPECT_TRUE(p.TituloCampoClienteAgrupamento2.isEmpty());
    EXPECT_EQ(p.TituloCampoClienteAgrupamento5, QStringLiteral("Unidade"));
    EXPECT_EQ(p.NomeViewIntegracao, QStringLiteral("VwAcademico"));

    TFrmCliente cliente(nullptr, &conexao);
    cliente.PersistirPosicao = false;
    cliente.show();
    // The client window takes its grouping labels from the session. An empty title hides both its
    // label and its edit, while the fifth title, "Unidade", keeps its label shown.
    EXPECT_EQ(cliente.LabelsAgrupamento[0]->text(), QStringLiteral("Serie"));
    EXPECT_FALSE(cliente.LabelsAgrupamento[0]->isHidden());
    EXPECT_TRUE(cliente.LabelsAgrupamento[1]->isHidden());
    EXPECT_TRUE(cliente.EditsAgrupamento[1]->isHidden());
    EXPECT_FALSE(cliente.LabelsAgrupamento[4]->isHidden());
    // Integration mode: the personal data belong to the academic system.
    EXPECT_FALSE(cliente.ToolbarCliente->actDataSetInsert->isVisible());
    EXPECT_TRUE(cliente.EditNomeCliente->ReadOnly());
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(ParametroGlobalTelaTest, ComprovanteAposEntregaLigadoEDesligado)
{
    EscolaTeste::Criar(conexao);
    // Puts user 5 in a new group, grants that group one functionality, and links the user to
    // cantina 1, so that a delivery can be made at cantina 1.
    for (const char* sql : {
             "INSERT INTO TbGrupo (IdGrupo, NomeGrupo) VALUES (2, 'Atendentes')",
             "INSERT INTO TbFuncionalidadeGrupo (IdGrupo, IdFuncionalidade, TipoAcesso) VALUES (2, 29, 2)",
             "INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (5, 2)",
             "INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (5, 1)",
         })
        conexao.ExecutarSQL(QString::fromUtf8(sql));
    acesso.Operador.IdUsuario = EscolaTeste::Ana;
    acesso.Operador.Login = QStringLiteral("ana");
    acesso.Operador.ParametroSessao.IdCantina = 1;
    acesso.Operador.Permissoes.append({ Funcionalidade::EntregaProduto, 2 });
    T_FrmModeloPesquisa::RegistrarComoPadrao();
    RegistrarCaixa();

    // The receipt printer of this workstation: dot-matrix layout into the test file.
    const auto configurar = [this](const QString& imprimir) {
        auto j = AbrirJanela();
        Tecla(j.get(), Qt::Key_F4);
        Escolher(j->ComboBoxImprimirComprovante, imprimir);
        Escolher(j->ComboBoxTipoImpressao, QStringLiteral("Formato cupom (matricial)"));
        Escolher(j->ComboBoxEnviarPara, QStringLiteral("Arquivo texto (Teste de impressão.txt)"));
        // The default margin, columns and lines for the chosen type, so that the printout has a
        // full layout.
        j->ButtonValoresPadrao->click();
        Tecla(j.get(), Qt::Key_F5);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    };
    // One delivery of one unit. The question before F9 is answered yes in advance, so the delivery
    // is recorded.
    const auto entregar = [this] {
        TFrmEntregaProduto j(nullptr, &conexao);
        MostrarAtiva(j);
        DigitarEConfirmar(j.FraIdentificarOperador->edtCodigoLoginOperador, QStringLiteral("ana"));
        DigitarEConfirmar(j.FraIdentificarContaCartao->edtNumeroNomeCartao, QStringLiteral("1001"));
        DigitarEConfirmar(j.FraListaProduto->edtTextoBuscaProduto, QStringLiteral("3"));
        DigitarEConfirmar(j.FraListaProduto->RxCalcEditQuantidade, QStringLiteral("1"));
        dialogos.ResponderPergunta(true);
        Tecla(&j, Qt::Key_F9);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    };

    configurar(QStringLiteral("Sim"));
    EXPECT_TRUE(Valor(QStringLiteral("StImprimirComprovantePosEntregaProduto")).toBool());
    EXPECT_TRUE(acesso.ParametroGlobal.StImprimirComprovantePosEntregaProduto);
    // The save writes the chosen destination into the workstation file as the file name.
    EXPECT_EQ(LerTextoIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Porta"), {}),
        QStringLiteral("Teste de impressão.txt"));
    entregar();
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbLancamentoConsumo")).toInt(), 1);
    EXPECT_TRUE(Impresso().contains(QStringLiteral("Comprovante de entrega de produto")))
        << Impresso().toStdString();
    // Removed so that the second delivery, with printing off, can be shown to write nothing.
    QFile::remove(QDir(PastaAplicacao()).filePath(QStringLiteral("Teste de impressão.txt")));

    configurar(QStringLiteral("Não"));
    EXPECT_FALSE(acesso.ParametroGlobal.StImprimirComprovantePosEntregaProduto);
    entregar();
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbLancamentoConsumo")).toInt(), 2);
    EXPECT_TRUE(Impresso().isEmpty());
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(ParametroGlobalTelaTest, LogotiposGravadosExibidosEApagados)
{
    auto j = AbrirJanela();
    TFraDBImage* esquerda = j->FraLogotipoEsquerda;
    TFraDBImage* direita = j->FraLogotipoDireita;
    EXPECT_TRUE(j->DmLogotipoEsquerda->dts->FieldByName(QStringLiteral("LogotipoEsquerda"))->IsNull());
    Tecla(j.get(), Qt::Key_F4);
    // The browse button is visible only because F4 put the row into edit.
    ASSERT_TRUE(esquerda->SpeedButtonProcurar->isVisible());
    EXPECT_EQ(esquerda->actImportarArquivo->text(), QStringLiteral("Importar arquivo com imagem"));

    const QByteArray vermelho = Jpeg(Qt::red);
    const QByteArray azul = Jpeg(Qt::blue, QSize(58, 68));
    // The file dialog answer and the confirmation are queued before the click that asks for them.
    dialogos.ResponderArquivo(Arquivo(QStringLiteral("esquerda.jpg"), vermelho)).ResponderPergunta(true);
    esquerda->SpeedButtonProcurar->click();
    dialogos.ResponderArquivo(Arquivo(QStringLiteral("direita.jpg"), azul)).ResponderPergunta(true);
    direita->SpeedButtonProcurar->click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // Both images are in the database without F5, so the logo buttons write at once rather than
    // waiting for the row's save.
    EXPECT_EQ(Valor(QStringLiteral("LogotipoEsquerda")).toByteArray(), vermelho);
    EXPECT_EQ(Valor(QStringLiteral("LogotipoDireita")).toByteArray(), azul);
    // Shown fitted into the 116 x 68 box; the reports take them at once.
    EXPECT_EQ(esquerda->ObjetoImagem->size(), QSize(113, 68));
    EXPECT_EQ(direita->ObjetoImagem->size(), QSize(58, 68));
    EXPECT_FALSE(esquerda->ObjetoImagem->pixmap().isNull());
    EXPECT_EQ(esquerda->actImportarArquivo->text(), QStringLiteral("Alterar imagem"));
    EXPECT_EQ(acesso.Operador.ParametroSessao.LogotipoEsquerda, vermelho);
    EXPECT_EQ(acesso.Operador.ParametroSessao.LogotipoDireita, azul);

    // Cleared, and a new one loaded at once without reopening the window.
    dialogos.ResponderPergunta(true);
    // Clearing asks for confirmation, answered yes above; only the left logo is removed.
    esquerda->SpeedButtonLimpar->click();
    EXPECT_TRUE(Valor(QStringLiteral("LogotipoEsquerda")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("LogotipoDireita")).toByteArray(), azul);
    EXPECT_TRUE(acesso.Operador.ParametroSessao.LogotipoEsquerda.isEmpty());
    EXPECT_TRUE(esquerda->ObjetoImagem->isHidden());
    EXPECT_TRUE(esquerda->actImportarArquivo->isEnabled());
    // With no image, import stays available and delete is disabled.
    EXPECT_FALSE(esquerda->actApagar->isEnabled());
    dialogos.ResponderArquivo(Arquivo(QStringLiteral("nova.jpg"), azul)).ResponderPergunta(true);
    esquerda->SpeedButtonProcurar->click();
    EXPECT_EQ(Valor(QStringLiteral("LogotipoEsquerda")).toByteArray(), azul);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // Exported under the key's name.
    const QString exportado = QDir(PastaAplicacao()).filePath(QStringLiteral("exportado.jpg"));
    dialogos.ResponderArquivo(exportado);
    direita->SpeedButtonExportar->click();
    // The save dialog was offered "1.jpg" as the suggested name.
    EXPECT_EQ(dialogos.Chamadas().back().Valor, QStringLiteral("1.jpg"));
    QFile f(exportado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), azul);
    // F6 ends the edit, and the test checks that no queued dialog answer is left.
    Tecla(j.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(ParametroGlobalTelaTest, CabecalhoEditadoNoEditorDeTextos)
{
    auto j = AbrirJanela();
    // Not while the row is being edited.
    Tecla(j.get(), Qt::Key_F4);
    // Button 0 answers the warning shown when the header is double-clicked during an edit; no
    // editor window is run.
    dialogos.ResponderBotao(0);
    DuploClique(j->RichEditCabecalho->viewport());
    EXPECT_EQ(janelas.Execucoes, 0);
    ASSERT_FALSE(dialogos.Chamadas().empty());
    EXPECT_EQ(dialogos.Chamadas().back().Texto,
        QStringLiteral("Para alterar o texto, primeiramente confirme a inserção ou alteração."));
    Tecla(j.get(), Qt::Key_F6);
    ASSERT_EQ(j->DmParametroGlobal->dts->State(), TDataSetState::dsBrowse);

    // One pass of the editor: the text typed, the access level given to the parameters window, the
    // answers queued for the size question, whether the header should end up stored, and the error
    // expected, if any.
    struct Caso
    {
        const char* texto;
        int direito;
        QList<int> respostas; ///< to the size question
        bool gravado;
        const char* erro;
    };
    // A 70 KiB text of 'x' triggers the size question: in the table, answer 1 leaves the header
    // unchanged and answer 0 stores it.
    const QString grande = QString(70 * 1024, u'x');
    const Caso casos[] = {
        { "Escola Modelo", 1, {}, false, "Usuário sem permissão para alterar cabeçalho." },
        { "Escola Modelo", 2, {}, true, nullptr },
        { nullptr, 2, { 1 }, false, nullptr },
        { nullptr, 2, { 0 }, true, nullptr },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto ? caso.texto : "grande");
        const QString texto = caso.texto ? QString::fromUtf8(caso.texto) : grande;
        const QString antes = Valor(QStringLiteral("CabecalhoPersonalizado")).toString();
        // Level 1 gets the no-permission error when saving, and level 2 saves.
        acesso.Operador.Permissoes[0].TipoAcesso = caso.direito;
        erros.clear();
        for (int r : caso.respostas)
            dialogos.ResponderBotao(r);
        bool modificado = false;
        // Runs inside the modal editor that the double-click opens, in place of a user.
        janelas.Roteiro = [&](QDialog& d) {
            auto* editor = qobject_cast<TFrmRichEdit*>(&d);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editor de textos - Cabeçalho dos relatórios"));
            editor->Editor->selectAll();
            // The first 20 characters go in as key presses, and the rest goes in as a single
            // insert, which keeps the large case fast.
            QTest::keyClicks(editor->Editor, texto.left(20));
            if (texto.size() > 20)
                editor->Editor->insertPlainText(texto.mid(20));
            editor->FileSaveCmd->trigger();
            // The document stays modified when the save was refused or failed, so modificado is
            // expected to equal !gravado.
            modificado = editor->Editor->document()->isModified();
            // Closing asks nothing more once saved; a refused save leaves the question.
            if (modificado)
                dialogos.ResponderBotao(1);
            editor->FileExitCmd->trigger();
            EXPECT_FALSE(editor->isVisible());
        };
        DuploClique(j->RichEditCabecalho->viewport());
        const QString depois = Valor(QStringLiteral("CabecalhoPersonalizado")).toString();
        EXPECT_EQ(modificado, !caso.gravado);
        if (caso.erro)
            EXPECT_EQ(erros, QStringList { QString::fromUtf8(caso.erro) });
        else
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        // A refused save must leave the stored value untouched, and the remaining checks do not
        // apply.
        if (!caso.gravado) {
            EXPECT_EQ(depois, antes);
            continue;
        }
        EXPECT_NE(depois, antes);
        // After a save, the window's field, the session copy and the database all hold the new
        // header.
        EXPECT_EQ(j->RichEditCabecalho->toPlainText(), texto);
        EXPECT_EQ(acesso.Operador.ParametroSessao.CabecalhoPersonalizado, depois);
        // What is stored reads back as the text typed.
        QTextDocument lido;
        // Stored as RTF text and converted back through ParaAnsi to the byte form that
        // CarregarTextoRtf reads.
        TFrmRichEdit::CarregarTextoRtf(lido, ParaAnsi(depois));
        EXPECT_EQ(lido.toPlainText(), texto);
    }
    EXPECT_EQ(dialogos.Pendentes(), 0);
}

TEST_P(ParametroGlobalTelaTest, TestarImprimeAPaginaDeTesteComOsValoresEscolhidos)
{
    auto j = AbrirJanela();
    // No F4: choosing the type below puts the row into edit, as in the first test.
    j->PageControlParametroGlobal->setCurrentWidget(j->TabSheetComprovante);
    Escolher(j->ComboBoxTipoImpressao, QStringLiteral("Autenticação de recebimento (matricial)"));
    Escolher(j->ComboBoxEnviarPara, QStringLiteral("Arquivo texto (Teste de impressão.txt)"));
    // For this type, the defaults are margin 0, 50 columns and 8 lines.
    j->ButtonValoresPadrao->click();
    EXPECT_EQ(j->SpinEditMargemEsquerda->value(), 0);
    EXPECT_EQ(j->SpinEditColunas->value(), 50);
    EXPECT_EQ(j->SpinEditPularLinhas->value(), 8);
    j->SpinEditMargemEsquerda->setValue(2);
    j->ButtonTestar->click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    // With margin 2 and 50 columns, the rule is 2 spaces plus 48 dashes. The margin line "Margem
    // esquerda: 2" has 18 characters, so after the 2 spaces it is padded with 30 spaces up to
    // column 50.
    const QStringList linhas = Impresso().split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 12);
    EXPECT_EQ(linhas[0], QStringLiteral("  ") + QString(48, u'-'));
    EXPECT_TRUE(linhas.contains(QStringLiteral("  Margem esquerda: 2") + QString(30, u' ')));
    EXPECT_TRUE(Impresso().contains(QStringLiteral("TESTE DE IMPRESSAO")));
    // The "?" default tells a missing key apart from a key that is present and empty, as Driver
    // is.
    const auto chave = [](const char* nome) {
        return LerTextoIni(
            QStringLiteral("ImpressoraMatricial"), QString::fromLatin1(nome), QStringLiteral("?"));
    };
    // These values are read before F5, so Testar itself writes the chosen settings into the
    // workstation file.
    EXPECT_EQ(chave("Matricial"), QStringLiteral("2"));
    EXPECT_EQ(chave("Porta"), QStringLiteral("Teste de impressão.txt"));
    EXPECT_EQ(chave("Driver"), QString());
    // The text file is the last entry of the destination combo, so its index is count - 1.
    EXPECT_EQ(chave("NumeroDriver"), QString::number(j->ComboBoxEnviarPara->count() - 1));
    // The margin, columns and lines concatenated: "2" + "50" + "8".
    EXPECT_EQ(chave("MargemEsquerda") + chave("Colunas") + chave("PularLinhas"), QStringLiteral("2508"));
    Tecla(j.get(), Qt::Key_F5);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
}

TEST_P(ParametroGlobalTelaTest, GravacaoFicaNaAuditoriaSemASenha)
{
    QStringList visto;
    // Replaces the audit viewer and records the description, the joined tables and the column
    // count it was given.
    T_FrmModeloCadastro::DefinirVisualizadorAuditoria(
        [&](T_FrmModeloCadastro&, const QString& d, const QStringList& t, const QStringList& c) {
            visto << d << t.join(u',') << QString::number(c.size());
        });
    EscolaTeste::DefinirOperador(conexao, 1);
    auto j = AbrirJanela();
    Tecla(j.get(), Qt::Key_F4);
    Digitar(j->EditsAgrupamento[2], QStringLiteral("Sala"));
    Digitar(j->EditProxySenha, QStringLiteral("segredo42"));
    Tecla(j.get(), Qt::Key_F5);
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    const QString log
        = conexao
              .ObterValor(QStringLiteral("SELECT TextoLog FROM TbLog WHERE Tabela = 'TbParametroGlobal' "
                                         "AND Operacao = 'U'"))
              .toString();
    // The update log shows the changed field with its old and new values.
    EXPECT_TRUE(log.contains(QStringLiteral("TituloCampoClienteAgrupamento3: Turma -> Sala")))
        << log.toStdString();
    // The proxy password typed above must not appear anywhere in the log text.
    EXPECT_FALSE(log.contains(QStringLiteral("segredo42"))) << log.toStdString();
    j->ToolbarParametroGlobal->actAuditoria->trigger();
    // The audit action passes the window's title, its one table and an empty column list.
    EXPECT_EQ(visto,
        (QStringList { QStringLiteral("Parâmetros globais"), QStringLiteral("TbParametroGlobal"),
            QStringLiteral("0") }));
}

// Runs every test on SQLite and on PostgreSQL, and names each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, ParametroGlobalTelaTest,
    ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
