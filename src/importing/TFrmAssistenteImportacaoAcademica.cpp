/*
 * A four-step wizard for the academic client import. Step 1 picks and analyses the file. Step 2
 * lets the user mark which existing clients to update and which new ones to insert. Step 3 takes
 * the client type for new clients and whether to erase everyone's grouping data, and step 4 runs
 * the import and logs it. The work is done by TImportacaoAcademica on TDmImportacaoAcademica's
 * lists, which the form shows through data sources and marking grids. Analisar and Importar hold a
 * busy flag for their whole run; buttons, closing and Escape test it, so nothing else starts or
 * closes the window meanwhile.
 */
#include "importing/TFrmAssistenteImportacaoAcademica.h"

#include "access/TDmControleAcesso2.h"
#include "data/TDataSource.h"
#include "importing/ArquivoImportacaoAcademica.h"
#include "importing/TDmImportacaoAcademica.h"
#include "importing/TImportacaoAcademica.h"
#include "registers/TDmCliente.h"
#include "registers/TDmClienteTipo.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/TKelvoDbGrid.h"
#include "ui/T_FrmModeloProgressBar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// At most this many problem lines in the question; the count says how many more there are.
constexpr int ProblemasExibidos = 20;

// Plain text with word wrap, so messages are shown as written and never read as markup.
QLabel* Texto(const QString& texto, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setWordWrap(true);
    return rotulo;
}

// The stretch goes first, pushing the buttons to the right in the order given.
QHBoxLayout* LinhaBotoes(const QList<QWidget*>& botoes)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (QWidget* b : botoes)
        linha->addWidget(b);
    return linha;
}

// With 25 problems in 300 lines the question reads: "25 de 300 linhas...", twenty "Linha n: ..."
// lines, "... e mais 5 linhas.", a blank line, then the question.
QString TextoProblemas(const TLeituraArquivo& leitura)
{
    QStringList linhas;
    linhas << QStringLiteral("%1 de %2 linhas do arquivo não serão importadas:")
                  .arg(leitura.Problemas.size())
                  .arg(leitura.TotalLinhas);
    for (int i = 0; i < leitura.Problemas.size() && i < ProblemasExibidos; ++i)
        linhas << QStringLiteral("Linha %1: %2")
                      .arg(leitura.Problemas[i].Linha)
                      .arg(leitura.Problemas[i].Motivo);
    if (leitura.Problemas.size() > ProblemasExibidos)
        linhas << QStringLiteral("... e mais %1 linhas.").arg(leitura.Problemas.size() - ProblemasExibidos);
    linhas << QString() << QStringLiteral("Deseja continuar com as demais linhas?");
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

TFrmAssistenteImportacaoAcademica::TFrmAssistenteImportacaoAcademica(
    QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloAssistente(parent)
{
    setObjectName(QStringLiteral("FrmAssistenteImportacaoAcademica"));
    setWindowTitle(QStringLiteral("Assistente para importação de dados dos clientes"));
    // DmCliente and DmImportacaoAcademica must exist before TImportacaoAcademica is built below,
    // since it is given references to both.
    DmCliente = new TDmCliente(this, conexao);
    QStringList titulos;
    // Without DmControleAcesso2 the title list stays empty and the layout gets no grouping rows.
    if (DmControleAcesso2) {
        const TParametroGlobal& p = DmControleAcesso2->ParametroGlobal;
        titulos = { p.TituloCampoClienteAgrupamento1, p.TituloCampoClienteAgrupamento2,
            p.TituloCampoClienteAgrupamento3, p.TituloCampoClienteAgrupamento4,
            p.TituloCampoClienteAgrupamento5 };
    }
    DmImportacaoAcademica = new TDmImportacaoAcademica(this, conexao, titulos);
    // Both client lists are opened empty from the start, so the grids bound below have an active
    // list before any analysis.
    DmImportacaoAcademica->LimparListas();
    DmClienteTipo = new TDmClienteTipo(this, conexao);
    // Opened now because PreencherTiposCliente, called while page 3 is built, reads its rows.
    DmClienteTipo->dts->Open();
    // Not a QObject child, hence the delete in the destructor.
    m_importacao = new TImportacaoAcademica(*DmImportacaoAcademica, *DmCliente);

    // Its own parent: the progress frame hides and restores every action sharing it.
    m_acoesProcessamento = new QObject(this);
    actCancelarProcessamento = new QAction(QStringLiteral("&Cancelar"), m_acoesProcessamento);
    actCancelarProcessamento->setObjectName(QStringLiteral("actCancelarProcessamento"));
    actCancelarProcessamento->setVisible(false);

    m_fonteCampos = new TDataSource(this);
    m_fonteCampos->SetDataSet(DmImportacaoAcademica->MemDadosImportacao);
    m_fonteExistentes = new TDataSource(this);
    m_fonteExistentes->SetDataSet(DmImportacaoAcademica->MemClientesExistentes);
    m_fonteInexistentes = new TDataSource(this);
    m_fonteInexistentes->SetDataSet(DmImportacaoAcademica->MemClientesInexistentes);
    // The two client grids show only Login and Nome; the other fields stay in the lists for the
    // import.
    for (TDataSet* lista :
        { DmImportacaoAcademica->MemClientesExistentes, DmImportacaoAcademica->MemClientesInexistentes })
        for (TField* campo : lista->ListaCampos())
            campo->SetVisible(
                campo->FieldName() == QLatin1String("Login") || campo->FieldName() == QLatin1String("Nome"));

    // Pages are created in step order, and IrParaEtapa(1) then shows the first.
    CriarPagina1(AdicionarEtapa(QStringLiteral("Seleção e análise de arquivo para importação")));
    CriarPagina2(AdicionarEtapa(QStringLiteral("Seleção de clientes a serem importados")));
    CriarPagina3(AdicionarEtapa(QStringLiteral("Parâmetros da importação")));
    CriarPagina4(AdicionarEtapa(QStringLiteral("Efetuação da importação")));
    IrParaEtapa(1);
    resize(820, 560);
}

TFrmAssistenteImportacaoAcademica::~TFrmAssistenteImportacaoAcademica()
{
    delete m_importacao;
}

QPushButton* TFrmAssistenteImportacaoAcademica::BotaoCancelar(QWidget* pagina, int etapa)
{
    QPushButton* botao = CopiarBotao(BitBtn_Cancelar, pagina);
    // Each page's copy is named after its step, so the copies can be told apart.
    botao->setObjectName(QStringLiteral("BtnCancelarEtapa%1").arg(etapa));
    // While a pass runs the wizard's cancel is off and the button stops the pass instead.
    connect(botao, &QPushButton::clicked, this, [this] {
        if (m_ocupado)
            actCancelarProcessamento->trigger();
    });
    return botao;
}

QPushButton* TFrmAssistenteImportacaoAcademica::BotaoAnterior(QWidget* pagina, int etapa)
{
    QPushButton* botao = CopiarBotao(BitBtn_Anterior, pagina);
    // Goes back one step (from page 4 to 3, from 2 to 1), and is ignored while a pass runs so the
    // page cannot change under it.
    connect(botao, &QPushButton::clicked, this, [this, etapa] {
        if (!m_ocupado)
            IrParaEtapa(etapa - 1);
    });
    return botao;
}

QLabel* TFrmAssistenteImportacaoAcademica::Link(const QString& texto, QWidget* pai)
{
    // The label is rich text, so the caption is HTML-escaped. The anchor only makes it clickable;
    // callers connect to linkActivated.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), pai);
    link->setTextFormat(Qt::RichText);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QTableView* TFrmAssistenteImportacaoAcademica::GradeMarcacao(
    TDataSource* fonte, QWidget* pai, TKelvoDbGrid*& kelvo)
{
    QTableView* grade = CriarGradeDados(fonte, pai);
    kelvo = new TKelvoDbGrid(grade);
    // The marking helper is given the list's Login field. The import later asks it, through
    // RegistroMarcado, whether the current row is marked.
    kelvo->AtivarMarcacao(fonte->DataSet()->FieldByName(QStringLiteral("Login")), true);
    return grade;
}

QWidget* TFrmAssistenteImportacaoAcademica::CriarPagina1(QWidget* pagina)
{
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(
        Texto(QStringLiteral("Este assistente o ajudará a importar os dados dos clientes da cantina.\n"
                             "Selecione o arquivo que contém os dados a serem importados."),
            pagina));
    auto* linhaArquivo = new QHBoxLayout;
    EdtArquivo = new QLineEdit(pagina);
    EdtArquivo->setObjectName(QStringLiteral("EdtArquivo"));
    // The path comes only from the file dialog, which also enables Next.
    EdtArquivo->setReadOnly(true);
    BtnSelecionarArquivo = new QToolButton(pagina);
    BtnSelecionarArquivo->setObjectName(QStringLiteral("BtnSelecionarArquivo"));
    BtnSelecionarArquivo->setText(QStringLiteral("..."));
    connect(
        BtnSelecionarArquivo, &QToolButton::clicked, this, Protegido(this, [this] { SelecionarArquivo(); }));
    linhaArquivo->addWidget(EdtArquivo, 1);
    linhaArquivo->addWidget(BtnSelecionarArquivo);
    layout->addLayout(linhaArquivo);

    // Starts hidden. Informações shows it, and Fechar or a finished analysis hides it.
    PanelInformacoes = new QGroupBox(QStringLiteral("Campos importados"), pagina);
    PanelInformacoes->setObjectName(QStringLiteral("PanelInformacoes"));
    auto* info = new QVBoxLayout(PanelInformacoes);
    GridCamposImportados = CriarGradeDados(m_fonteCampos, PanelInformacoes);
    GridCamposImportados->setObjectName(QStringLiteral("GridCamposImportados"));
    info->addWidget(GridCamposImportados, 1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), PanelInformacoes);
    connect(fechar, &QPushButton::clicked, PanelInformacoes, &QWidget::hide);
    info->addLayout(LinhaBotoes({ fechar }));
    PanelInformacoes->hide();
    layout->addWidget(PanelInformacoes, 10);

    ProgressBarAnalise = new T_FrmModeloProgressBar(pagina);
    ProgressBarAnalise->setObjectName(QStringLiteral("ProgressBarAnalise"));
    ProgressBarAnalise->hide();
    layout->addStretch(1);
    layout->addWidget(ProgressBarAnalise);

    BtnInformacoes = new QPushButton(QStringLiteral("Informações"), pagina);
    BtnInformacoes->setObjectName(QStringLiteral("BtnInformacoes"));
    connect(BtnInformacoes, &QPushButton::clicked, PanelInformacoes, &QWidget::show);
    BtnProximoEtapa1 = CopiarBotao(BitBtn_Proximo, pagina);
    BtnProximoEtapa1->setObjectName(QStringLiteral("BtnProximoEtapa1"));
    // Off until SelecionarArquivo has a path.
    BtnProximoEtapa1->setEnabled(false);
    // Next on page 1 does not just change page: it runs the analysis, which moves to step 2 only
    // when it finishes.
    connect(BtnProximoEtapa1, &QPushButton::clicked, this, Protegido(this, [this] { Analisar(); }));
    layout->addLayout(LinhaBotoes({ BtnInformacoes, BotaoCancelar(pagina, 1), BtnProximoEtapa1 }));
    return pagina;
}

QWidget* TFrmAssistenteImportacaoAcademica::CriarPagina2(QWidget* pagina)
{
    auto* layout = new QVBoxLayout(pagina);
    // Builds one box for one list. Both boxes use it, so the count label, the two links, the grid
    // and the marking helper are handed back through the reference parameters.
    const auto grupo = [&](const QString& titulo, QLabel*& contagem, QLabel*& marcar, QLabel*& desmarcar,
                           TDataSource* fonte, QTableView*& grade, TKelvoDbGrid*& kelvo) {
        auto* caixa = new QGroupBox(titulo, pagina);
        auto* l = new QVBoxLayout(caixa);
        contagem = Texto(QString(), caixa);
        marcar = Link(QStringLiteral("Marcar todos"), caixa);
        desmarcar = Link(QStringLiteral("Desmarcar todos"), caixa);
        auto* linha = new QHBoxLayout;
        linha->addWidget(contagem, 1);
        linha->addWidget(marcar);
        linha->addSpacing(12);
        linha->addWidget(desmarcar);
        l->addLayout(linha);
        grade = GradeMarcacao(fonte, caixa, kelvo);
        l->addWidget(grade, 1);
        // The handlers keep the helper's pointer by value, so they do not depend on grupo's
        // parameters after it returns.
        TKelvoDbGrid* k = kelvo;
        connect(marcar, &QLabel::linkActivated, this, Protegido(this, [k] { k->MarcarTodos(); }));
        connect(desmarcar, &QLabel::linkActivated, this, Protegido(this, [k] { k->DesmarcarTodos(); }));
        layout->addWidget(caixa, 1);
    };
    grupo(QStringLiteral("Selecione abaixo os usuários cujos dados serão atualizados"), LbContagemExistentes,
        LbMarcarExistentes, LbDesmarcarExistentes, m_fonteExistentes, GridExistentes, KelvoGridExistentes);
    grupo(QStringLiteral("Selecione os usuários que serão inseridos no sistema"), LbContagemInexistentes,
        LbMarcarInexistentes, LbDesmarcarInexistentes, m_fonteInexistentes, GridInexistentes,
        KelvoGridInexistentes);
    GridExistentes->setObjectName(QStringLiteral("GridExistentes"));
    GridInexistentes->setObjectName(QStringLiteral("GridInexistentes"));
    QPushButton* proximo = CopiarBotao(BitBtn_Proximo, pagina);
    // Moving on does not read the marks; the import reads them row by row on step 4.
    connect(proximo, &QPushButton::clicked, this, [this] { IrParaEtapa(3); });
    layout->addLayout(LinhaBotoes({ BotaoCancelar(pagina, 2), BotaoAnterior(pagina, 2), proximo }));
    return pagina;
}

QWidget* TFrmAssistenteImportacaoAcademica::CriarPagina3(QWidget* pagina)
{
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(
        Texto(QStringLiteral("Qual o tipo de cliente para os clientes que serão inseridos?"), pagina));
    CbTipoCliente = new QComboBox(pagina);
    CbTipoCliente->setObjectName(QStringLiteral("CbTipoCliente"));
    // No type is preselected, so the user must pick one when there are new clients.
    PreencherTiposCliente();
    layout->addWidget(CbTipoCliente);
    layout->addSpacing(16);
    layout->addWidget(
        Texto(QStringLiteral("Apagar informações de agrupamento de todos os clientes cadastrados?"), pagina));
    RbNaoApagar = new QRadioButton(
        QStringLiteral("Não, apenas substitur as informações dos clientes contidos no arquivo."), pagina);
    RbNaoApagar->setObjectName(QStringLiteral("RbNaoApagar"));
    // Keeping the other clients' grouping data is the default.
    RbNaoApagar->setChecked(true);
    RbApagar = new QRadioButton(QStringLiteral("Sim, apagar as informações de todos os clientes."), pagina);
    RbApagar->setObjectName(QStringLiteral("RbApagar"));
    layout->addWidget(RbNaoApagar);
    layout->addWidget(RbApagar);
    layout->addSpacing(16);
    layout->addWidget(Texto(QStringLiteral("Clique em \"Próximo\" para efetuar a importação."), pagina));
    layout->addStretch(1);
    QPushButton* proximo = CopiarBotao(BitBtn_Proximo, pagina);
    proximo->setObjectName(QStringLiteral("BtnImportar"));
    // Next on page 3 starts the import.
    connect(proximo, &QPushButton::clicked, this, Protegido(this, [this] { Importar(); }));
    layout->addLayout(LinhaBotoes({ BotaoAnterior(pagina, 3), BotaoCancelar(pagina, 3), proximo }));
    return pagina;
}

QWidget* TFrmAssistenteImportacaoAcademica::CriarPagina4(QWidget* pagina)
{
    auto* layout = new QVBoxLayout(pagina);
    MemoLog = new QPlainTextEdit(pagina);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    // No wrap keeps each log entry on one visual line.
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(MemoLog, 1);
    ProgressBarImportacao = new T_FrmModeloProgressBar(pagina);
    ProgressBarImportacao->setObjectName(QStringLiteral("ProgressBarImportacao"));
    layout->addWidget(ProgressBarImportacao);
    BtnConcluir = CopiarBotao(BitBtn_Concluir, pagina);
    BtnConcluir->setText(QStringLiteral("C&oncluir"));
    BtnConcluir->setObjectName(QStringLiteral("BtnConcluir"));
    // Concluir closes the wizard only while no pass runs.
    connect(BtnConcluir, &QPushButton::clicked, this, [this] {
        if (!m_ocupado)
            Fechar();
    });
    layout->addLayout(LinhaBotoes({ BotaoCancelar(pagina, 4), BotaoAnterior(pagina, 4), BtnConcluir }));
    return pagina;
}

void TFrmAssistenteImportacaoAcademica::PreencherTiposCliente()
{
    CbTipoCliente->clear();
    TDataSet& tipos = *DmClienteTipo->dts;
    // Field positions are found once so each row can be read by index. Each item shows the type's
    // name and carries its id, which Importar reads back through currentData.
    const int id = tipos.FieldByName(QStringLiteral("IdClienteTipo"))->Index();
    const int nome = tipos.FieldByName(QStringLiteral("NomeClienteTipo"))->Index();
    for (int linha = 0; linha < tipos.RecordCount(); ++linha)
        CbTipoCliente->addItem(tipos.ValorNaLinha(linha, nome).toString(), tipos.ValorNaLinha(linha, id));
    CbTipoCliente->setCurrentIndex(-1);
}

void TFrmAssistenteImportacaoAcademica::SelecionarArquivo()
{
    const QString arquivo = Dialogos().AbrirArquivo(
        QStringLiteral("Selecione o arquivo que contém os dados acadêmicos dos usuários"),
        QStringLiteral("Arquivos texto|*.txt"));
    // An empty path means the dialog was cancelled; the previous path and the Next button then
    // stay as they were.
    if (arquivo.isEmpty())
        return;
    EdtArquivo->setText(arquivo);
    BtnProximoEtapa1->setEnabled(true);
}

void TFrmAssistenteImportacaoAcademica::DefinirOcupado(bool Ocupado)
{
    // Busy turns off the wizard's cancel action and the window's close button; idle turns them
    // back on.
    m_ocupado = Ocupado;
    ActCancelar->setEnabled(!Ocupado);
    // Inside an MDI area the close button belongs to the subwindow framing the form, so the flag
    // goes there.
    QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    const bool visivel = janela->isVisible();
    janela->setWindowFlag(Qt::WindowCloseButtonHint, !Ocupado);
    if (visivel && !janela->isVisible())
        janela->show(); // changing the flags hides a top-level window
}

void TFrmAssistenteImportacaoAcademica::Analisar()
{
    // The passes handle events between steps: no second one may start inside them.
    if (m_ocupado)
        return;
    if (EdtArquivo->text().isEmpty()) {
        Dialogos().MensagemBotoes(QStringLiteral("Informação"),
            QStringLiteral("Selecione o arquivo clicando no botão ao lado da caixa de texto acima."),
            TTipoMensagem::Informacao, { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    QFile arquivo(EdtArquivo->text());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                           .arg(EdtArquivo->text(), arquivo.errorString()));
    // The whole file is read and checked before any database work. TotalLinhas counts rejected
    // lines too, so a file whose lines are all rejected gets the problem question rather than the
    // empty-file error.
    const TLeituraArquivo leitura = TArquivoImportacaoAcademica::Ler(arquivo.readAll());
    if (leitura.TotalLinhas == 0)
        throw EKelvora(QStringLiteral("O arquivo selecionado está vazio."));
    // The file is someone else's: its faulty lines are shown before anything goes on.
    if (!leitura.Problemas.isEmpty()
        && !Dialogos().PerguntaSimNao(
            QStringLiteral("Importação"), TextoProblemas(leitura), TTipoMensagem::Aviso))
        return;

    // Cleared first, so a failed analysis does not leave the previous file's counts.
    LbContagemExistentes->clear();
    LbContagemInexistentes->clear();
    // The bar is given the cancel action; that is how a cancel click while busy reaches the pass.
    ProgressBarAnalise->Iniciar(actCancelarProcessamento);
    ProgressBarAnalise->DefinirMaximo(int(leitura.Clientes.size()));
    ProgressBarAnalise->show();
    DefinirOcupado(true);
    // The guard clears the busy state on every way out, exceptions included.
    const auto restaurar = qScopeGuard([this] { DefinirOcupado(false); });
    try {
        m_importacao->Analisar(leitura.Clientes, [this](int i) { ProgressBarAnalise->AtualizarPosicao(i); });
    } catch (...) {
        // On failure the bar is cancelled and the exception passes on to the caller; the wizard
        // stays on step 1.
        ProgressBarAnalise->Cancelar();
        throw;
    }
    LbContagemExistentes->setText(TImportacaoAcademica::TextoContagemExistentes(
        DmImportacaoAcademica->MemClientesExistentes->RecordCount()));
    LbContagemInexistentes->setText(TImportacaoAcademica::TextoContagemInexistentes(
        DmImportacaoAcademica->MemClientesInexistentes->RecordCount()));
    for (QTableView* grade : { GridExistentes, GridInexistentes })
        grade->resizeColumnsToContents();
    // Every row starts marked, so by default all existing clients are updated and all new ones
    // inserted.
    KelvoGridExistentes->MarcarTodos();
    KelvoGridInexistentes->MarcarTodos();
    ProgressBarAnalise->Finalizar();
    PanelInformacoes->hide();
    // Reached only when the analysis finished.
    IrParaEtapa(2);
}

void TFrmAssistenteImportacaoAcademica::Importar()
{
    if (m_ocupado)
        return;
    TImportacaoAcademica::TParametros parametros;
    // A type is passed only when one is chosen; otherwise IdClienteTipo stays a null QVariant.
    parametros.IdClienteTipo = CbTipoCliente->currentIndex() >= 0 ? CbTipoCliente->currentData() : QVariant();
    parametros.LimparAgrupamento = RbApagar->isChecked();
    // The type is required whenever the new-client list has rows, marked or not. With only
    // updates, no type is needed.
    if (!DmImportacaoAcademica->MemClientesInexistentes->IsEmpty() && parametros.IdClienteTipo.isNull())
        throw EKelvora(
            QStringLiteral("Existem clientes a serem inseridos, mas o tipo de cliente não foi informado."));

    ProgressBarImportacao->Iniciar(actCancelarProcessamento);
    // The step count depends on whether everyone's grouping data is erased.
    ProgressBarImportacao->DefinirMaximo(m_importacao->PassosImportacao(parametros.LimparAgrupamento));
    DefinirOcupado(true);
    const auto restaurar = qScopeGuard([this] { DefinirOcupado(false); });
    MemoLog->clear();
    // The log page is shown before the import starts, so its lines appear as they are written.
    IrParaEtapa(4);
    const auto log = [this](const QString& linha) {
        MemoLog->appendPlainText(linha);
    };
    try {
        // The last two callbacks answer, for each list, whether its current row is marked. They
        // ignore the data set passed in and ask the grid's helper.
        m_importacao->Importar(
            parametros, [this](int i) { ProgressBarImportacao->AtualizarPosicao(i); }, log,
            [this](TDataSet&) { return KelvoGridExistentes->RegistroMarcado(); },
            [this](TDataSet&) { return KelvoGridInexistentes->RegistroMarcado(); });
    } catch (...) {
        ProgressBarImportacao->Cancelar();
        throw;
    }
    // Reached only on success; after a failure the log keeps what was written up to it.
    ProgressBarImportacao->Finalizar();
    log(QStringLiteral("Processamento finalizado."));
}

void TFrmAssistenteImportacaoAcademica::closeEvent(QCloseEvent* evento)
{
    // While a pass runs the window refuses to close, so it cannot go away under the pass.
    if (m_ocupado) {
        evento->ignore();
        return;
    }
    T_FrmModeloAssistente::closeEvent(evento);
}

bool TFrmAssistenteImportacaoAcademica::TeclaPressionada(QKeyEvent* Evento)
{
    // While busy, Escape is consumed here without reaching the base class, so it cannot cancel or
    // close the wizard.
    if (m_ocupado && Evento->key() == Qt::Key_Escape)
        return true;
    return T_FrmModeloAssistente::TeclaPressionada(Evento);
}
