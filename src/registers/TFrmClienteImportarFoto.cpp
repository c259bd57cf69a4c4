/*
 * Runs the import of client photos from a folder. The user picks the folder and whether existing
 * photos are overwritten; Importar then hands each listed file to TImportacaoFotosCliente and logs
 * one line per file in the memo, followed by a summary. The progress frame shows the position and
 * the cancel action, and an EProcessamentoCancelado ends the loop with the photos done so far
 * kept. Closing the window during an import only cancels it; the window closes once the import has
 * returned.
 */
#include "registers/TFrmClienteImportarFoto.h"

#include "registers/TDmCliente.h"
#include "registers/TDmClienteFoto.h"
#include "registers/TImportacaoFotosCliente.h"
#include "ui/Dialogos.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

TFrmClienteImportarFoto::TFrmClienteImportarFoto(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmClienteImportarFoto"));
    setWindowTitle(QStringLiteral("Importar fotos dos clientes"));
    DmCliente = new TDmCliente(this, conexao);
    DmClienteFoto = new TDmClienteFoto(this, conexao);

    TabSheetImportar = AdicionarPagina(QStringLiteral("Importar fotos"));
    auto* layout = qobject_cast<QVBoxLayout*>(TabSheetImportar->layout());
    ToolbarImportar = new T_FrmModeloCadastroToolbar(TabSheetImportar);
    ToolbarImportar->setObjectName(QStringLiteral("ToolbarImportar"));
    layout->addWidget(ToolbarImportar);
    // The register commands are hidden, leaving the custom action for the import.
    ToolbarImportar->OcultarComandosCadastro();
    // actCustom1 is reused as the import action, and its permission is set to always granted
    // below.
    actImportarFotos = ToolbarImportar->actCustom1;
    actImportarFotos->setText(QStringLiteral("F11-Importar fotos"));
    actImportarFotos->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Importar));
    ToolbarImportar->DefinirExecucao(actImportarFotos, [this] { actImportarFotosExecute(); });
    // Not one of the toolbar's own actions: the progress frame alone shows it and runs it.
    actCancelarImportacao = new QAction(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Cancelar),
        QStringLiteral("Cancelar"), ToolbarImportar);
    actCancelarImportacao->setObjectName(QStringLiteral("actCancelarImportacao"));
    actCancelarImportacao->setVisible(false);
    ToolbarImportar->ToolBarCadastro->addAction(actCancelarImportacao);

    auto* rotulo = new QLabel(QStringLiteral("Processamento"), TabSheetImportar);
    layout->addWidget(rotulo);
    MemoProcessamento = new QPlainTextEdit(TabSheetImportar);
    MemoProcessamento->setObjectName(QStringLiteral("MemoProcessamento"));
    MemoProcessamento->setReadOnly(true);
    // No wrapping, so each file keeps one line that CompletarLinha can extend.
    MemoProcessamento->setLineWrapMode(QPlainTextEdit::NoWrap);
    rotulo->setBuddy(MemoProcessamento);
    layout->addWidget(MemoProcessamento, 1);
    ProgressBarImportacao = new T_FrmModeloProgressBar(TabSheetImportar);
    layout->addWidget(ProgressBarImportacao);

    GroupBoxInstrucoes = new QGroupBox(QStringLiteral("Instruções"), TabSheetImportar);
    GroupBoxInstrucoes->setObjectName(QStringLiteral("GroupBoxInstrucoes"));
    auto* instrucoes = new QVBoxLayout(GroupBoxInstrucoes);
    instrucoes->setSpacing(2);
    for (const QString& linha :
        { QStringLiteral("1) O tamanho ideal para as fotos é de 100 x 120 pixels (largura x altura). "
                         "Arquivos com fotos maiores não trarão melhoria visual e tornarão a utilização do"),
            QStringLiteral("sistema lenta."),
            QStringLiteral("2) Formato do arquivo a ser importado: <matrícula>.jpg. Exemplo: 1234.jpg"),
            QStringLiteral("3) Caso a matrícula contenha barra \"/\", esta será ignorada ao procurar o "
                           "arquivo.") }) {
        auto* texto = new QLabel(linha, GroupBoxInstrucoes);
        // Plain text, so "<matrícula>" is shown as written rather than read as a rich-text tag.
        texto->setTextFormat(Qt::PlainText);
        instrucoes->addWidget(texto);
    }
    layout->addWidget(GroupBoxInstrucoes);

    ToolbarImportar->Inicializar(IdFuncionalidadeImportarFoto, DmCliente->dts, MemoProcessamento);
    ToolbarImportar->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    FormCreate();
    resize(900, 520);
}

void TFrmClienteImportarFoto::actImportarFotosExecute()
{
    // The import processes events between files: no second run may start inside it.
    if (ProgressBarImportacao->Executando())
        return;
    const QString pasta = Dialogos().SelecionarPasta(
        QStringLiteral("Selecione a pasta onde encontram-se as fotos para importação"));
    if (pasta.isEmpty())
        return;
    // Button 0 overwrites, 1 imports only for clients without a photo, and 2 cancels.
    const int resposta = Dialogos().MensagemBotoes(QStringLiteral("Importar fotos"),
        QStringLiteral("Deseja efetuar o processamento de importação sobrescrevendo as fotos dos clientes, "
                       "caso existam?"),
        TTipoMensagem::Confirmacao,
        { QStringLiteral("Sim, sobrescrever"), QStringLiteral("Não, apenas quem não tem foto"),
            QStringLiteral("Cancelar") },
        2, 0, false);
    // The question's close box answers none of the buttons: nothing is imported, as on "Cancelar".
    if (resposta != 0 && resposta != 1)
        return;
    // A close asked for while the import ran is carried out once it stopped, however it stopped.
    const auto fecharSePedido = qScopeGuard([this] {
        // exchange clears the flag, so a close asked for during one run can't close the window
        // after a later one.
        if (!std::exchange(m_fecharAoTerminar, false))
            return;
        // Queued, so Fechar runs from the event loop after this handler has returned, not inside
        // the import's call stack.
        QMetaObject::invokeMethod(this, &T_FrmModelo::Fechar, Qt::QueuedConnection);
    });
    // Sobrescrever is true only for the first button.
    Importar(pasta, resposta == 0);
}

void TFrmClienteImportarFoto::Importar(const QString& Pasta, bool Sobrescrever)
{
    // All files are listed before the loop so the progress maximum is known.
    const QFileInfoList arquivos = TImportacaoFotosCliente::ListarArquivos(Pasta);
    TImportacaoFotosCliente importacao(*DmCliente, *DmClienteFoto, Sobrescrever);
    MemoProcessamento->clear();
    ProgressBarImportacao->Iniciar(actCancelarImportacao, ToolbarImportar->ToolBarCadastro);
    ProgressBarImportacao->DefinirMaximo(int(arquivos.size()));
    // Set apart from the lines of the files.
    const auto escreverResumo = [&] {
        AdicionarLinha(QString());
        for (const QString& linha : importacao.LinhasResumo())
            AdicionarLinha(linha);
    };
    try {
        for (int i = 0; i < arquivos.size(); ++i) {
            // The position is the number of files done before this one, so it is 0 for the first
            // file.
            ProgressBarImportacao->AtualizarPosicao(i);
            // The file's line is written before its import, so a file that throws leaves its
            // unfinished line in the memo; otherwise the result is appended to it afterwards.
            AdicionarLinha(TImportacaoFotosCliente::InicioLinha(arquivos[i]));
            CompletarLinha(importacao.Importar(arquivos[i]));
        }
    } catch (const EProcessamentoCancelado&) {
        // The summary is written here too, so a cancelled run still reports it.
        AdicionarLinha(QStringLiteral(
            "Processamento cancelado pelo usuário. As fotos importadas até aqui foram mantidas."));
        escreverResumo();
        return;
    } catch (...) {
        // The lines written so far stay; the error goes to the error handler.
        ProgressBarImportacao->Cancelar();
        throw;
    }
    ProgressBarImportacao->Finalizar();
    escreverResumo();
    AdicionarLinha(QStringLiteral("Processamento finalizado."));
}

void TFrmClienteImportarFoto::AdicionarLinha(const QString& Texto)
{
    // Starts a new paragraph, that is, a new line, for Texto.
    MemoProcessamento->appendPlainText(Texto);
}

void TFrmClienteImportarFoto::CompletarLinha(const QString& Texto)
{
    // Appends at the very end without a line break, completing the line AdicionarLinha started;
    // the cursor is set back so the memo's caret sits after the new text.
    QTextCursor cursor = MemoProcessamento->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Texto);
    MemoProcessamento->setTextCursor(cursor);
}

void TFrmClienteImportarFoto::closeEvent(QCloseEvent* evento)
{
    // During an import the close becomes a cancel: the flag makes the guard in
    // actImportarFotosExecute close the window once Importar returns, and the event is ignored for
    // now.
    if (ProgressBarImportacao->Executando()) {
        m_fecharAoTerminar = true;
        ProgressBarImportacao->Cancelar();
        evento->ignore();
        return;
    }
    // With no import running the window closes as usual.
    T_FrmModeloCadastro::closeEvent(evento);
}
