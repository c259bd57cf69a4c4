/*
 * Builds the global settings window, whose data-bound tabs edit the single TbParametroGlobal row
 * through one toolbar. Beside the row it uses two logo data modules and a receipt-printer settings
 * object that lives outside the dataset. The toolbar's save and cancel go through Gravar and
 * Cancelar, so the receipt settings are written or reread only once the row itself has left
 * editing. The report header is shown read-only; a double-click opens a rich-text editor, and that
 * editor's save handler stores the header straight into the row. Any change in the receipt
 * controls puts the row into editing, so the one save button covers both.
 */
#include "settings/TFrmParametroGlobal.h"

#include "access/TDmControleAcesso2.h"
#include "cash/TFilaImpressao.h"
#include "cash/TImpressoraMatricial.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "settings/TConfiguracaoComprovante.h"
#include "settings/TDmParametroGlobal.h"
#include "settings/TDmParametroGlobalLogotipoDireita.h"
#include "settings/TDmParametroGlobalLogotipoEsquerda.h"
#include "ui/ControlesDados.h"
#include "ui/Dialogos.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TFraDBImage.h"
#include "ui/TFrmRichEdit.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Builds a field definition for the form builder. Field names are plain Latin-1, and the label is
// read as UTF-8 because callers pass accented literals. Width defaults to 0 and the control type
// to a plain edit.
TDefinicaoCampo Campo(
    const char* campo, const char* rotulo, int largura = 0, TTipoControle tipo = TTipoControle::Edit)
{
    return { QString::fromLatin1(campo), QString::fromUtf8(rotulo), tipo, largura };
}

// A word-wrapped label used for the explanatory notes under the controls.
QLabel* Nota(const QString& texto, QWidget* pai)
{
    auto* nota = new QLabel(texto, pai);
    nota->setWordWrap(true);
    return nota;
}

} // namespace

TFrmParametroGlobal::TFrmParametroGlobal(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmParametroGlobal"));
    setWindowTitle(QStringLiteral("Parâmetros globais"));
    resize(880, 520);
    // The module is owned by the form and opened at once; MostrarCabecalho, called at the end of
    // the constructor, reads the opened row.
    DmParametroGlobal = new TDmParametroGlobal(this, conexao);
    DmParametroGlobal->dts->Open();

    TabSheetParametroGlobal = AdicionarPagina(QStringLiteral("Parâmetros globais"));
    ToolbarParametroGlobal = new T_FrmModeloCadastroToolbar(TabSheetParametroGlobal);
    ToolbarParametroGlobal->setObjectName(QStringLiteral("ToolbarParametroGlobal"));
    TabSheetParametroGlobal->layout()->addWidget(ToolbarParametroGlobal);
    TDataSource* fonte = ToolbarParametroGlobal->DatasourceCadastro;
    // This is the data source that every builder below binds its controls to, so all of those
    // controls edit the one row of DmParametroGlobal.
    fonte->SetDataSet(DmParametroGlobal->dts);

    // Both logo modules must exist and be open before configurarLogotipo below looks up their Id
    // and picture fields.
    DmLogotipoEsquerda = new TDmParametroGlobalLogotipoEsquerda(this, conexao);
    DmLogotipoEsquerda->dts->Open();
    DmLogotipoDireita = new TDmParametroGlobalLogotipoDireita(this, conexao);
    DmLogotipoDireita->dts->Open();

    PageControlParametroGlobal = new QTabWidget(TabSheetParametroGlobal);
    PageControlParametroGlobal->setObjectName(QStringLiteral("PageControlParametroGlobal"));
    // The pages are built only after the toolbar exists, because CriarAtualizador,
    // CriarAgrupamento and CriarEntregaProduto take its data source. CriarCabecalho also creates
    // the two image frames that are configured below.
    TabSheetCabecalho = CriarCabecalho();
    PageControlParametroGlobal->addTab(TabSheetCabecalho, QStringLiteral("Cabeçalho dos relatórios"));
    TabSheetAtualizador = CriarAtualizador();
    PageControlParametroGlobal->addTab(TabSheetAtualizador, QStringLiteral("Atualizador automático"));
    TabSheetAgrupamento = CriarAgrupamento();
    PageControlParametroGlobal->addTab(
        TabSheetAgrupamento, QStringLiteral("Campos para agrupamento do cliente"));
    TabSheetComprovante = CriarComprovante();
    PageControlParametroGlobal->addTab(TabSheetComprovante, QStringLiteral("Comprovante"));
    TabSheetEntregaProduto = CriarEntregaProduto();
    PageControlParametroGlobal->addTab(TabSheetEntregaProduto, QStringLiteral("Entrega de produtos"));
    TabSheetParametroGlobal->layout()->addWidget(PageControlParametroGlobal);

    T_FrmModeloCadastroToolbar* barra = ToolbarParametroGlobal;
    // The row is delivered with the database: never inserted nor deleted here.
    barra->actDataSetInsert->setVisible(false);
    barra->actDataSetDelete->setVisible(false);
    barra->actAuditoria->setVisible(true);
    barra->DefinirExecucao(barra->actAuditoria, [this] {
        MostrarAuditoria(QStringLiteral("Parâmetros globais"), { QStringLiteral("TbParametroGlobal") }, {});
    });
    // Post and cancel are routed through Gravar and Cancelar, which add the receipt settings'
    // write or reread to the toolbar's own step.
    barra->DefinirExecucao(barra->actDataSetPost, [this] { Gravar(); });
    barra->DefinirExecucao(barra->actDataSetCancel, [this] { Cancelar(); });
    barra->Inicializar(IdFuncionalidadeParametroGlobal, DmParametroGlobal->dts, PageControlParametroGlobal);

    // The pictures are the logo modules'; the buttons follow the row's editing.
    const auto configurarLogotipo = [fonte](TFraDBImage* quadro, TDataSet* logotipo, const QString& coluna) {
        // The picture field is looked up by the same column name the module was built with; the
        // frame is given the Id field twice.
        TField* id = logotipo->FieldByName(QStringLiteral("Id"));
        quadro->Configurar(fonte, logotipo->FieldByName(coluna), nullptr, 68, 116, id, id);
    };
    configurarLogotipo(FraLogotipoEsquerda, DmLogotipoEsquerda->dts, QStringLiteral("LogotipoEsquerda"));
    configurarLogotipo(FraLogotipoDireita, DmLogotipoDireita->dts, QStringLiteral("LogotipoDireita"));

    // Each data change of the toolbar's source redraws the header view from the row, so the view
    // follows a header stored through the editor.
    connect(fonte, &TDataSource::DataChange, this, [this] { MostrarCabecalho(); });
    PageControlParametroGlobal->setCurrentIndex(0);
    // The receipt settings are built from the print queues and read before the controls show them,
    // because MostrarComprovante reads m_comprovante. They are written only by Gravar or Testar.
    m_comprovante = std::make_unique<TConfiguracaoComprovante>(TFilaImpressao::Filas());
    m_comprovante->Ler();
    MostrarComprovante();
    MostrarCabecalho();
    // Called last, once every page and control exists.
    FormCreate();
}

TFrmParametroGlobal::~TFrmParametroGlobal() = default;

QWidget* TFrmParametroGlobal::CriarCabecalho()
{
    // The page is created without a parent; addTab in the constructor reparents it to the tab
    // widget, which then owns it.
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* logotipos = new QHBoxLayout;
    // Each call adds a labelled column to the logos row and returns its frame; the constructor
    // later binds that frame to a logo module.
    const auto quadro = [pagina, logotipos](const char* nome, const char* rotulo) {
        auto* grupo = new QVBoxLayout;
        grupo->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina));
        auto* fra = new TFraDBImage(pagina);
        fra->setObjectName(QString::fromLatin1(nome));
        grupo->addWidget(fra);
        grupo->addStretch();
        logotipos->addLayout(grupo);
        return fra;
    };
    FraLogotipoEsquerda = quadro("FraLogotipoEsquerda", "Logotipo esquerdo");
    FraLogotipoDireita = quadro("FraLogotipoDireita", "Logotipo direito");
    logotipos->addWidget(
        Nota(QStringLiteral("Os relatórios exibem o logotipo em tamanho 120x72 pixels."), pagina), 1,
        Qt::AlignTop);
    coluna->addLayout(logotipos);

    coluna->addWidget(new QLabel(QStringLiteral("Cabeçalho personalizado"), pagina));
    RichEditCabecalho = new QTextEdit(pagina);
    RichEditCabecalho->setObjectName(QStringLiteral("RichEditCabecalho"));
    // The view is read-only, so the header changes only through the editor. The filter sits on the
    // viewport because that is the widget of a QTextEdit that receives its mouse events, and
    // eventFilter catches the double-click there.
    RichEditCabecalho->setReadOnly(true);
    RichEditCabecalho->viewport()->installEventFilter(this);
    coluna->addWidget(RichEditCabecalho, 1);
    coluna->addWidget(
        Nota(QStringLiteral("Para alterar o texto, efetue duplo-clique do mouse sobre o campo."), pagina));
    return pagina;
}

QWidget* TFrmParametroGlobal::CriarAtualizador()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    TDataSource* fonte = ToolbarParametroGlobal->DatasourceCadastro;

    auto* versoes = new QWidget(pagina);
    TConstrutorFormulario construtorVersoes(fonte);
    construtorVersoes.Construir(
        { Campo("AtualizadorVersaoBD", "Versão do banco de dados", 12, TTipoControle::NumberEdit),
            Campo(
                "AtualizadorArquivoRemotoVersao", "Versão do arquivo remoto", 12, TTipoControle::NumberEdit),
            Campo("AtualizadorArquivoRemotoURL", "Endereço do arquivo remoto") },
        versoes);
    // The three version fields are shown but disabled, so they cannot be typed into on this page.
    for (const char* nome :
        { "AtualizadorVersaoBD", "AtualizadorArquivoRemotoVersao", "AtualizadorArquivoRemotoURL" })
        construtorVersoes.Controle(QString::fromLatin1(nome))->setEnabled(false);
    coluna->addWidget(versoes);

    auto* proxy = new QGroupBox(QStringLiteral("Servidor proxy"), pagina);
    TConstrutorFormulario construtorProxy(fonte);
    construtorProxy.Construir(
        { Campo("AtualizadorProxyServidor", "Endereço"),
            Campo("AtualizadorProxyPorta", "Porta", 8, TTipoControle::NumberEdit),
            Campo("AtualizadorProxyUsername", "Username", 22), Campo("AtualizadorProxySenha", "Senha", 22) },
        proxy);
    // If a proxy text is left empty or the port is 0, the module's AntesDeGravar stores it as
    // null.
    EditProxyServidor = construtorProxy.Controle<TDBEdit>(QStringLiteral("AtualizadorProxyServidor"));
    EditProxyPorta = construtorProxy.Controle<TDBEdit>(QStringLiteral("AtualizadorProxyPorta"));
    EditProxyUsername = construtorProxy.Controle<TDBEdit>(QStringLiteral("AtualizadorProxyUsername"));
    EditProxySenha = construtorProxy.Controle<TDBEdit>(QStringLiteral("AtualizadorProxySenha"));
    EditProxySenha->setEchoMode(QLineEdit::Password);
    EditProxySenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    coluna->addWidget(proxy);
    coluna->addStretch();
    return pagina;
}

QWidget* TFrmParametroGlobal::CriarAgrupamento()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* campos = new QWidget(pagina);
    TConstrutorFormulario construtor(ToolbarParametroGlobal->DatasourceCadastro);
    QList<TDefinicaoCampo> definicoes;
    // The five definitions are numbered 1 to 5 to match the column names.
    for (int i = 1; i <= 5; ++i)
        definicoes << TDefinicaoCampo { QStringLiteral("TituloCampoClienteAgrupamento%1").arg(i),
            QStringLiteral("Título para campo de agrupamento %1").arg(i), TTipoControle::Edit, 22 };
    construtor.Construir(definicoes, campos);
    // The array is 0-based, so slot i holds field i + 1; for example, EditsAgrupamento[0] is bound
    // to TituloCampoClienteAgrupamento1.
    for (int i = 0; i < 5; ++i)
        EditsAgrupamento[i]
            = construtor.Controle<TDBEdit>(QStringLiteral("TituloCampoClienteAgrupamento%1").arg(i + 1));
    coluna->addWidget(campos);
    coluna->addStretch();
    return pagina;
}

QWidget* TFrmParametroGlobal::CriarComprovante()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* formulario = new QFormLayout;
    // None of the receipt controls is data-bound: their values go to m_comprovante, not to the
    // row.
    ComboBoxTipoImpressao = new QComboBox(pagina);
    ComboBoxTipoImpressao->setObjectName(QStringLiteral("ComboBoxTipoImpressao"));
    // Because the items come from TiposImpressao, the combo's index is the TipoImpressao kept in
    // the settings; index 0 disables the printer controls.
    ComboBoxTipoImpressao->addItems(TConfiguracaoComprovante::TiposImpressao());
    ComboBoxTipoImpressao->setMaximumWidth(400);
    formulario->addRow(QStringLiteral("Tipo de impressão"), ComboBoxTipoImpressao);
    // This combo starts empty; MostrarComprovante fills it with the destinations each time it
    // runs.
    ComboBoxEnviarPara = new QComboBox(pagina);
    ComboBoxEnviarPara->setObjectName(QStringLiteral("ComboBoxEnviarPara"));
    ComboBoxEnviarPara->setMaximumWidth(400);
    formulario->addRow(QStringLiteral("Enviar para"), ComboBoxEnviarPara);
    const auto spin = [pagina, formulario](const char* nome, const char* rotulo) {
        auto* s = new QSpinBox(pagina);
        s->setObjectName(QString::fromLatin1(nome));
        // A value outside 0 to 999 read from the settings is clamped to that range by the spin box
        // when it is shown.
        s->setRange(0, 999);
        s->setMaximumWidth(80);
        formulario->addRow(QString::fromUtf8(rotulo), s);
        return s;
    };
    SpinEditMargemEsquerda = spin("SpinEditMargemEsquerda", "Margem esquerda");
    SpinEditColunas = spin("SpinEditColunas", "Colunas do formulário");
    SpinEditPularLinhas = spin("SpinEditPularLinhas", "Pular linhas após impressão");
    coluna->addLayout(formulario);

    auto* botoes = new QHBoxLayout;
    ButtonTestar = new QPushButton(QStringLiteral("Testar"), pagina);
    ButtonTestar->setObjectName(QStringLiteral("ButtonTestar"));
    ButtonValoresPadrao = new QPushButton(QStringLiteral("Aplicar valores padrão"), pagina);
    ButtonValoresPadrao->setObjectName(QStringLiteral("ButtonValoresPadrao"));
    botoes->addWidget(ButtonTestar);
    botoes->addWidget(ButtonValoresPadrao);
    botoes->addStretch();
    coluna->addLayout(botoes);
    coluna->addStretch();

    connect(ButtonTestar, &QPushButton::clicked, this, Protegido(this, [this] { ButtonTestarClick(); }));
    connect(ButtonValoresPadrao, &QPushButton::clicked, this,
        Protegido(this, [this] { ButtonValoresPadraoClick(); }));
    // Every change of a receipt control reaches ComprovanteAlterado, which ignores the changes
    // that MostrarComprovante makes itself.
    connect(ComboBoxTipoImpressao, &QComboBox::currentIndexChanged, this,
        Protegido(this, [this] { ComprovanteAlterado(); }));
    connect(ComboBoxEnviarPara, &QComboBox::currentIndexChanged, this,
        Protegido(this, [this] { ComprovanteAlterado(); }));
    for (QSpinBox* s : { SpinEditMargemEsquerda, SpinEditColunas, SpinEditPularLinhas })
        connect(s, &QSpinBox::valueChanged, this, Protegido(this, [this] { ComprovanteAlterado(); }));
    return pagina;
}

QWidget* TFrmParametroGlobal::CriarEntregaProduto()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* grupo = new QGroupBox(QStringLiteral("Impressão"), pagina);
    TConstrutorFormulario construtor(ToolbarParametroGlobal->DatasourceCadastro);
    // A single combo bound to the Boolean column.
    construtor.Construir({ Campo("StImprimirComprovantePosEntregaProduto",
                             "Permitir impressão de comprovante após efetuar entrega de produtos?", 8,
                             TTipoControle::ComboBox) },
        grupo);
    // A Boolean field reads and takes "Sim"/"Não" as its text.
    ComboBoxImprimirComprovante
        = construtor.Controle<TDBComboBox>(QStringLiteral("StImprimirComprovantePosEntregaProduto"));
    ComboBoxImprimirComprovante->DefinirItens({ QStringLiteral("Sim"), QStringLiteral("Não") });
    coluna->addWidget(grupo);
    coluna->addStretch();
    return pagina;
}

// ------------------------------------------------------------------------------- header

void TFrmParametroGlobal::MostrarCabecalho()
{
    TDataSet* dts = DmParametroGlobal->dts;
    // An inactive or empty dataset has no row to read, so the view is cleared instead of calling
    // Cabecalho.
    if (!dts->Active() || dts->IsEmpty()) {
        RichEditCabecalho->clear();
        return;
    }
    // If loading the stored RTF throws an EKelvora, the message is shown inside the view instead
    // of escaping, so a header that cannot be shown does not stop the constructor from finishing.
    try {
        TFrmRichEdit::CarregarTextoRtf(*RichEditCabecalho->document(), DmParametroGlobal->Cabecalho());
    } catch (const EKelvora& e) {
        RichEditCabecalho->setPlainText(
            QStringLiteral("(O cabeçalho gravado não pôde ser exibido.)\n\n") + e.Mensagem());
    }
}

bool TFrmParametroGlobal::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Only a double-click on the header's viewport is taken: it opens the editor, and returning
    // true stops the event there. Every other event goes to the base filter. RichEditCabecalho
    // starts null, and the check holds until CriarCabecalho creates it.
    if (RichEditCabecalho && Objeto == RichEditCabecalho->viewport()
        && Evento->type() == QEvent::MouseButtonDblClick) {
        ExecutarProtegido(this, [this] { EditarCabecalho(); });
        return true;
    }
    return T_FrmModeloCadastro::eventFilter(Objeto, Evento);
}

void TFrmParametroGlobal::EditarCabecalho()
{
    // GravarCabecalho puts the row into editing and saves it by itself, so while the row is
    // already being edited the user must confirm or cancel first.
    if (DmParametroGlobal->dts->EmEdicao()) {
        Dialogos().MensagemBotoes(windowTitle(),
            QStringLiteral("Para alterar o texto, primeiramente confirme a inserção ou alteração."),
            TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    // The editor reads a copy of the stored bytes through a read-only buffer and calls
    // SalvarCabecalho back with the edited text.
    QByteArray texto = DmParametroGlobal->Cabecalho();
    QBuffer fluxo(&texto);
    fluxo.open(QIODevice::ReadOnly);
    TFrmRichEdit::EditarTexto(this, TituloCabecalho, fluxo, {}, [this](QIODevice& t) { SalvarCabecalho(t); });
}

void TFrmParametroGlobal::SalvarCabecalho(QIODevice& Texto)
{
    // Rights are checked here as well as by the toolbar. If the access module is missing, or its
    // level for this function is below 2, the save is refused; a level of 1, for example, throws.
    if (!DmControleAcesso2 || DmControleAcesso2->ObterTipoAcesso(IdFuncionalidadeParametroGlobal) < 2)
        throw EKelvora(QStringLiteral("Usuário sem permissão para alterar cabeçalho."));
    const QByteArray rtf = Texto.readAll();
    // Example: a 100 000-byte header is above the 65 536-byte warning, so the question is asked,
    // and any answer other than the first button, OK, aborts. A 40 000-byte header is stored
    // without asking. GravarCabecalho still applies the upper limit.
    if (rtf.size() > TDmParametroGlobal::TamanhoAvisoCabecalho
        && Dialogos().MensagemBotoes(QStringLiteral("Confirmação"),
               TDmParametroGlobal::PerguntaTamanhoCabecalho(), TTipoMensagem::Confirmacao,
               { QStringLiteral("OK"), QStringLiteral("Cancelar") }, 1, 0, false)
            != 0)
        Abortar();
    DmParametroGlobal->GravarCabecalho(rtf);
}

// ------------------------------------------------------------------------------ receipt

void TFrmParametroGlobal::MostrarComprovante()
{
    // The flag is set while the controls are filled, so the signals these setters fire do not put
    // the row into editing. The guard struct clears it on every exit, even when a setter throws.
    m_mostrandoComprovante = true;
    struct Fim
    {
        bool& flag;
        ~Fim() { flag = false; }
    } fim { m_mostrandoComprovante };
    ComboBoxTipoImpressao->setCurrentIndex(m_comprovante->TipoImpressao);
    // Clearing and refilling the destinations fires currentIndexChanged; the flag swallows it.
    ComboBoxEnviarPara->clear();
    ComboBoxEnviarPara->addItems(m_comprovante->Destinos());
    ComboBoxEnviarPara->setCurrentIndex(m_comprovante->IndiceDestino);
    SpinEditMargemEsquerda->setValue(m_comprovante->MargemEsquerda);
    SpinEditColunas->setValue(m_comprovante->Colunas);
    SpinEditPularLinhas->setValue(m_comprovante->PularLinhas);
    AtualizarHabilitacaoComprovante();
}

void TFrmParametroGlobal::AtualizarHabilitacaoComprovante()
{
    // Every type except index 0 enables the printer controls. With index 0, the destination, the
    // three spin boxes and Testar are all disabled, while ButtonValoresPadrao stays enabled.
    const bool matricial = ComboBoxTipoImpressao->currentIndex() != 0;
    for (QWidget* controle : std::initializer_list<QWidget*> {
             ComboBoxEnviarPara, SpinEditMargemEsquerda, SpinEditColunas, SpinEditPularLinhas, ButtonTestar })
        controle->setEnabled(matricial);
}

void TFrmParametroGlobal::ComprovanteAlterado()
{
    if (m_mostrandoComprovante)
        return;
    LerControlesComprovante();
    AtualizarHabilitacaoComprovante();
    // As typing in a field does: the change is saved with the row ("F5-Gravar").
    TDataSet* dts = DmParametroGlobal->dts;
    // The row enters editing only when the toolbar's edit action is enabled and visible; otherwise
    // the new values are kept only in m_comprovante.
    if (!dts->EmEdicao() && ToolbarParametroGlobal->actDataSetEdit->isEnabled()
        && ToolbarParametroGlobal->actDataSetEdit->isVisible())
        ToolbarParametroGlobal->actDataSetEditExecute();
}

void TFrmParametroGlobal::LerControlesComprovante()
{
    m_comprovante->TipoImpressao = ComboBoxTipoImpressao->currentIndex();
    m_comprovante->IndiceDestino = ComboBoxEnviarPara->currentIndex();
    m_comprovante->MargemEsquerda = SpinEditMargemEsquerda->value();
    m_comprovante->Colunas = SpinEditColunas->value();
    m_comprovante->PularLinhas = SpinEditPularLinhas->value();
}

void TFrmParametroGlobal::ButtonValoresPadraoClick()
{
    // The defaults are copied into locals before any spin box is set. Each setValue fires
    // ComprovanteAlterado, which reads all three spin boxes back: setting the margin first would
    // store the old column and line values over the new defaults.
    m_comprovante->AplicarValoresPadrao();
    const int margem = m_comprovante->MargemEsquerda;
    const int colunas = m_comprovante->Colunas;
    const int linhas = m_comprovante->PularLinhas;
    SpinEditMargemEsquerda->setValue(margem);
    SpinEditColunas->setValue(colunas);
    SpinEditPularLinhas->setValue(linhas);
}

void TFrmParametroGlobal::ButtonTestarClick()
{
    // Testar writes the receipt settings at once, apart from the row's save. A later Cancelar
    // rereads them, so the values written here stay in effect.
    LerControlesComprovante();
    m_comprovante->Gravar();
    // The printer reads the settings just written.
    TImpressoraMatricial impressora;
    impressora.ImprimirTeste();
}

// ------------------------------------------------------------------------- save, cancel

void TFrmParametroGlobal::Gravar()
{
    // If the post does not leave editing, the receipt settings are not written, so they are saved
    // only together with the row.
    ToolbarParametroGlobal->actDataSetPostExecute();
    if (DmParametroGlobal->dts->EmEdicao())
        return;
    m_comprovante->Gravar();
}

void TFrmParametroGlobal::Cancelar()
{
    // If the cancel did not leave editing, the receipt controls keep what the user chose.
    ToolbarParametroGlobal->actDataSetCancelExecute();
    if (DmParametroGlobal->dts->EmEdicao())
        return;
    // What was chosen and not saved goes back to the settings file's values.
    m_comprovante->Ler();
    MostrarComprovante();
}
