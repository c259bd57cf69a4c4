/*
 * Builds the client register window around one client dataset. TDmCliente's rows reach every
 * control through the toolbar's DatasourceCadastro, and TDmClienteFoto is tied to that same source
 * so the photo follows the current client. The pages are built before the toolbar is initialised
 * and before the lookup and photo frames are configured, because those steps use controls the
 * pages create. Global parameters then decide which grouping fields and tabs show and whether the
 * personal data are locked for integration. Record or state changes on the source refresh the
 * rotating-card actions and the window title.
 */
#include "registers/TFrmCliente.h"

#include "access/TDmControleAcesso2.h"
#include "access/forms/TFrmSenha.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TKelvoDominio.h"
#include "registers/TDmCliente.h"
#include "registers/TDmClienteFoto.h"
#include "registers/TDmClienteTipo.h"
#include "ui/ControlesDados.h"
#include "ui/Dialogos.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/TFraDBEditLookup.h"
#include "ui/TFraDBImage.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <tuple>
#include <utility>

namespace {

// The field name is read as Latin-1 and the caption as UTF-8, since captions carry accented
// letters; with no caption the definition gets an empty string.
TDefinicaoCampo Campo(const char* campo, int largura = 0, TTipoControle tipo = TTipoControle::Edit,
    const char* rotulo = nullptr)
{
    return { QString::fromLatin1(campo), rotulo ? QString::fromUtf8(rotulo) : QString(), tipo, largura };
}

// The font is copied, changed and set back, because the widget's font can't be changed in place.
void Negrito(QWidget* rotulo, bool negrito)
{
    QFont fonte = rotulo->font();
    fonte.setBold(negrito);
    rotulo->setFont(fonte);
}

/// Read-only in the button-face colour, as the classic read-only boxes.
void SomenteLeitura(QWidget* controle)
{
    // Only controls bound to data take the read-only flag; any other widget just gets the colour.
    if (auto* dados = dynamic_cast<IControleDados*>(controle))
        dados->SetReadOnly(true);
    QPalette paleta = controle->palette();
    // Base, the background of input fields, takes the Button colour.
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    controle->setPalette(paleta);
}

} // namespace

TFrmCliente::TFrmCliente(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmCliente"));
    setWindowTitle(QStringLiteral("Cadastro de cliente"));
    resize(900, 700);
    DmCliente = new TDmCliente(this, conexao);
    // Opened on id 0, which the IdCliente > 0 test in AtualizarAcoes never takes for a client.
    DmCliente->FiltrarPorId(0);
    DmCliente->dts->Open();

    TabSheetCliente = AdicionarPagina(QStringLiteral("Cliente"));
    ToolbarCliente = new T_FrmModeloCadastroToolbar(TabSheetCliente);
    ToolbarCliente->setObjectName(QStringLiteral("ToolbarCliente"));
    TabSheetCliente->layout()->addWidget(ToolbarCliente);
    TDataSource* fonte = ToolbarCliente->DatasourceCadastro;
    fonte->SetDataSet(DmCliente->dts);

    DmClienteFoto = new TDmClienteFoto(this, conexao);
    DmClienteFoto->VincularAoCliente(fonte);
    DmClienteFoto->dts->Open();

    PageControlCliente = new QTabWidget(TabSheetCliente);
    PageControlCliente->setObjectName(QStringLiteral("PageControlCliente"));
    // The pages must exist before Inicializar and the Configurar calls below, because they create
    // EditNomeCliente, FraFoto, FraSenha and FraClienteTipo.
    TabSheetDadosPessoais = CriarDadosPessoais();
    PageControlCliente->addTab(TabSheetDadosPessoais, QStringLiteral("Dados pessoais"));
    TabSheetInformacoesAcademicas = CriarInformacoesAcademicas();
    PageControlCliente->addTab(TabSheetInformacoesAcademicas, QStringLiteral("Informações acadêmicas"));
    TabSheetCliente->layout()->addWidget(PageControlCliente);

    T_FrmModeloCadastroToolbar* barra = ToolbarCliente;
    barra->actLocalizar->setVisible(true);
    barra->actLocalizarPesquisaAnterior->setVisible(true);
    barra->actLocalizarPesquisaProximo->setVisible(true);
    barra->actRelatorios->setVisible(true);
    barra->DefinirExecucao(barra->actRelatorios, [this] { actRelatoriosExecute(); });
    // Each row here gives a custom action its caption, a place in the operations menu and its
    // handler; the numbers 11 to 13 in DefinirPermissaoCustom match actCustom11 to actCustom13.
    const struct
    {
        QAction* acao;
        const char* texto;
        void (TFrmCliente::*execucao)();
    } personalizadas[] = {
        { barra->actCustom11, "F11-Associar cartão rotativo",
            &TFrmCliente::actAssociarCartaoRotativoExecute },
        { barra->actCustom12, "F12-Desassociar cartão rotativo",
            &TFrmCliente::actDesassociarCartaoRotativoExecute },
        { barra->actCustom13, "Auditoria", &TFrmCliente::actAuditoriaExecute },
    };
    for (const auto& p : personalizadas) {
        p.acao->setText(QString::fromUtf8(p.texto));
        p.acao->setVisible(true);
        barra->PopupMenuOperacoes->addAction(p.acao);
        // The member pointer is copied into the lambda, so the handler stays valid after the
        // loop's table is gone.
        barra->DefinirExecucao(p.acao, [this, f = p.execucao] { (this->*f)(); });
    }
    barra->actOperacoes->setVisible(true);
    barra->Inicializar(IdFuncionalidadeCliente, DmCliente->dts, EditNomeCliente);
    barra->DefinirPermissaoCustom(11, IdFuncionalidadeCartaoRotativo, 1);
    barra->DefinirPermissaoCustom(12, IdFuncionalidadeCartaoRotativo, 1);
    barra->DefinirPermissaoCustom(13, IdFuncionalidadeCliente, 1);

    // The buttons follow the client's editing; the picture is the photo module's.
    FraFoto->Configurar(fonte, DmClienteFoto->dts->FieldByName(QStringLiteral("Foto")), nullptr, 109, 100,
        DmClienteFoto->dts->FieldByName(QStringLiteral("NomeCliente")),
        DmClienteFoto->dts->FieldByName(QStringLiteral("ChaveCliente")));

    TDataSet* dts = DmCliente->dts;
    FraClienteTipo->Configurar(dts->FieldByName(QStringLiteral("IdClienteTipo")),
        dts->FieldByName(QStringLiteral("NomeClienteTipo")), nullptr, nullptr, nullptr,
        TFraDBEditLookup::Classe<TDmClienteTipo>(), fonte);
    // The box shows the _Senha field, not Senha; one callback clears the stored Senha and the
    // other runs AlterarSenha.
    TField* senhaCalculada = dts->FieldByName(QStringLiteral("_Senha"));
    FraSenha->Configurar(
        senhaCalculada, senhaCalculada, nullptr,
        [dts](TField*) { dts->FieldByName(QStringLiteral("Senha"))->Clear(); },
        [this](TField*) { AlterarSenha(); }, nullptr, fonte);

    // Runs after the pages exist, since it retitles and hides the five grouping labels and edits.
    AplicarAgrupamentos();
    // Both signals refresh the actions: a new record changes IdCliente and the card number, and
    // entering or leaving edit changes navegando.
    connect(fonte, &TDataSource::DataChange, this, [this] { AtualizarAcoes(); });
    connect(fonte, &TDataSource::StateChange, this, [this] { AtualizarAcoes(); });
    FormCreate();
    AplicarModoIntegracao();
    AtualizarAcoes();
    ScrollBoxDadosPessoais->verticalScrollBar()->setValue(0);
}

QWidget* TFrmCliente::CriarDadosPessoais()
{
    TDataSource* fonte = ToolbarCliente->DatasourceCadastro;
    auto* pagina = new QWidget;
    auto* layoutPagina = new QVBoxLayout(pagina);
    // No margins, so the scroll area fills the page.
    layoutPagina->setContentsMargins(0, 0, 0, 0);
    ScrollBoxDadosPessoais = new QScrollArea(pagina);
    ScrollBoxDadosPessoais->setObjectName(QStringLiteral("ScrollBoxDadosPessoais"));
    ScrollBoxDadosPessoais->setWidgetResizable(true);
    ScrollBoxDadosPessoais->setFrameShape(QFrame::NoFrame);
    layoutPagina->addWidget(ScrollBoxDadosPessoais);
    auto* conteudo = new QWidget;
    auto* coluna = new QVBoxLayout(conteudo);

    // The photo on the left of who the client is.
    auto* topo = new QHBoxLayout;
    auto* colunaFoto = new QVBoxLayout;
    colunaFoto->addWidget(new QLabel(QStringLiteral("Foto"), conteudo));
    FraFoto = new TFraDBImage(conteudo);
    FraFoto->setObjectName(QStringLiteral("FraFoto"));
    colunaFoto->addWidget(FraFoto);
    colunaFoto->addStretch();
    topo->addLayout(colunaFoto);

    auto* identificacao = new QWidget(conteudo);
    TConstrutorFormulario pessoa(fonte);
    QFormLayout* formPessoa
        = pessoa.Construir({ Campo("NomeCliente"), Campo("Sexo", 14, TTipoControle::ComboBox),
                               Campo("DataNascimento", 12, TTipoControle::DateEdit), Campo("RG", 20),
                               Campo("Email"), Campo("Login", 16) },
            identificacao);
    EditNomeCliente = pessoa.Controle<TDBEdit>(QStringLiteral("NomeCliente"));
    LabelNomeCliente = pessoa.Rotulo(QStringLiteral("NomeCliente"));
    Negrito(LabelNomeCliente, true);
    ComboBoxSexo = pessoa.Controle<TDBComboBox>(QStringLiteral("Sexo"));
    // Shows Masculino and Feminino while the field stores M or F.
    ComboBoxSexo->DefinirItensCodigoDescricao({ QStringLiteral("Masculino"), QStringLiteral("Feminino") },
        { QStringLiteral("M"), QStringLiteral("F") });
    // The lookups sit in the form's rows, captioned like the other fields.
    const auto lookup = [&](const char* nome, const QString& rotulo, int largura) {
        auto* frame = new TFraDBEditLookup(identificacao);
        frame->setObjectName(QString::fromLatin1(nome));
        // The frame's own caption and description label are dropped, because the QLabel added in
        // the form row serves as the caption.
        frame->SetCaption(QString());
        frame->LabelDescricaoCampo->hide();
        // Width is capped at the given number of characters: 24 for Senha and 40 for the client
        // type.
        frame->setMaximumWidth(TConstrutorFormulario::LarguraCaracteres(frame, largura));
        auto* label = new QLabel(rotulo, identificacao);
        label->setBuddy(frame);
        formPessoa->addRow(label, frame);
        return std::pair { frame, label };
    };
    QLabel* rotuloTipo = nullptr;
    // Added after Construir, so Senha and Tipo de cliente come below Login in the form.
    std::tie(FraSenha, std::ignore) = lookup("FraSenha", QStringLiteral("Senha"), 24);
    std::tie(FraClienteTipo, rotuloTipo) = lookup("FraClienteTipo", QStringLiteral("Tipo de cliente"), 40);
    Negrito(rotuloTipo, true);
    topo->addWidget(identificacao, 1);
    coluna->addLayout(topo);
    // These controls are locked together in integration mode; the Senha lookup is locked
    // separately there, and the client-type lookup is left as it is.
    for (const char* nome : { "NomeCliente", "Sexo", "DataNascimento", "RG", "Email", "Login" })
        ControlesDadosPessoais << pessoa.Controle(QString::fromLatin1(nome));

    GroupBoxCartao = new QGroupBox(QStringLiteral("Dados do cartão"), conteudo);
    GroupBoxCartao->setObjectName(QStringLiteral("GroupBoxCartao"));
    TConstrutorFormulario cartao(fonte);
    cartao.Construir(
        { Campo("ValorMaximoConsumoDiario", 14, TTipoControle::NumberEdit),
            Campo("NumeroCartaoPermanente", 14, TTipoControle::NumberEdit, "Número do cartão permanente"),
            Campo("NumeroCartaoRotativo", 14, TTipoControle::NumberEdit, "Número do cartão rotativo"),
            Campo("SaldoAtual", 14, TTipoControle::NumberEdit) },
        GroupBoxCartao);
    // Card number and balance are read-only and skipped by focus; in this form the rotating card
    // changes only through the F11 and F12 actions.
    EditNumeroCartaoRotativo = cartao.Controle<TDBEdit>(QStringLiteral("NumeroCartaoRotativo"));
    SomenteLeitura(EditNumeroCartaoRotativo);
    EditNumeroCartaoRotativo->setFocusPolicy(Qt::NoFocus);
    EditSaldoAtual = cartao.Controle<TDBEdit>(QStringLiteral("SaldoAtual"));
    SomenteLeitura(EditSaldoAtual);
    EditSaldoAtual->setFocusPolicy(Qt::NoFocus);
    coluna->addWidget(GroupBoxCartao);

    auto* endereco = new QWidget(conteudo);
    TConstrutorFormulario contato(fonte);
    contato.Construir(
        { Campo("Logradouro"), Campo("Complemento", 30), Campo("Bairro", 40), Campo("Cidade", 40),
            Campo("UF", 24, TTipoControle::ComboBox), Campo("Cep", 10), Campo("Fone", 20),
            Campo("Celular", 20), Campo("Observacoes", 0, TTipoControle::Memo) },
        endereco);
    ComboBoxUF = contato.Controle<TDBComboBox>(QStringLiteral("UF"));
    KelvoDominio_UF().PreencherCombo(*ComboBoxUF);
    MemoObservacoes = contato.Controle<TDBMemo>(QStringLiteral("Observacoes"));
    MemoObservacoes->setMinimumHeight(60);
    coluna->addWidget(endereco);
    coluna->addStretch();
    // Observacoes is not in the list, so it stays editable in integration mode.
    for (const char* nome :
        { "Logradouro", "Complemento", "Bairro", "Cidade", "UF", "Cep", "Fone", "Celular" })
        ControlesDadosPessoais << contato.Controle(QString::fromLatin1(nome));

    ScrollBoxDadosPessoais->setWidget(conteudo);
    return pagina;
}

QWidget* TFrmCliente::CriarInformacoesAcademicas()
{
    auto* pagina = new QWidget;
    auto* coluna = new QVBoxLayout(pagina);
    auto* campos = new QWidget(pagina);
    TConstrutorFormulario construtor(ToolbarCliente->DatasourceCadastro);
    QList<TDefinicaoCampo> definicoes;
    // Default captions for the five grouping fields; AplicarAgrupamentos overwrites them with the
    // global titles.
    const char* padrao[] = { "Curso", "Ano de ensino", "Turma", "Turma", "Turma" };
    for (int i = 0; i < 5; ++i)
        definicoes << TDefinicaoCampo { QStringLiteral("CampoAgrupamento%1").arg(i + 1),
            QString::fromUtf8(padrao[i]), TTipoControle::Edit, 0 };
    construtor.Construir(definicoes, campos);
    for (int i = 0; i < 5; ++i) {
        const QString nome = QStringLiteral("CampoAgrupamento%1").arg(i + 1);
        // Kept so AplicarAgrupamentos can retitle and hide each pair by index.
        LabelsAgrupamento[i] = construtor.Rotulo(nome);
        EditsAgrupamento[i] = construtor.Controle<TDBEdit>(nome);
    }
    coluna->addWidget(campos);
    coluna->addStretch();
    return pagina;
}

void TFrmCliente::AplicarAgrupamentos()
{
    const TParametroGlobal& parametros = DmControleAcesso2->ParametroGlobal;
    bool algum = false;
    // A field shows only when its global title is set. For example, with the titles Curso, empty,
    // Turma, empty, empty, fields 1 and 3 show, and the tab shows unless an integration view is
    // named.
    for (int i = 0; i < 5; ++i) {
        const QString titulo = parametros.TituloCampoClienteAgrupamento(i + 1);
        LabelsAgrupamento[i]->setText(titulo);
        LabelsAgrupamento[i]->setVisible(!titulo.isEmpty());
        EditsAgrupamento[i]->setVisible(!titulo.isEmpty());
        algum = algum || !titulo.isEmpty();
    }
    // The tab also stays hidden in integration mode, whatever the titles are.
    PageControlCliente->setTabVisible(PageControlCliente->indexOf(TabSheetInformacoesAcademicas),
        algum && parametros.NomeViewIntegracao.isEmpty());
}

void TFrmCliente::AplicarModoIntegracao()
{
    // An empty view name means no integration, so everything stays editable.
    if (DmControleAcesso2->ParametroGlobal.NomeViewIntegracao.isEmpty())
        return;
    // New clients can't be inserted or deleted here while integrated.
    ToolbarCliente->actDataSetInsert->setVisible(false);
    ToolbarCliente->actDataSetDelete->setVisible(false);
    Negrito(LabelNomeCliente, false);
    for (QWidget* controle : std::as_const(ControlesDadosPessoais))
        SomenteLeitura(controle);
    SomenteLeitura(FraSenha->DBEdit);
    FraSenha->SpeedButtonProcurar->setVisible(false);
    FraSenha->SpeedButtonLimpar->setVisible(false);
    FraFoto->OcultarBotoes();
}

void TFrmCliente::PageControlCadastroChange()
{
    // The base handling runs first; then the client list is reopened if it is not active when its
    // page comes up.
    T_FrmModeloCadastro::PageControlCadastroChange();
    if (PaginaAtual() == TabSheetCliente && !DmCliente->dts->Active())
        DmCliente->dts->Open();
}

void TFrmCliente::AtualizarAcoes()
{
    TDataSet* dts = DmCliente->dts;
    // navegando is false during edit, so F11 and F12 stay off until the record leaves edit.
    const bool navegando = dts->Active() && !dts->EmEdicao();
    const bool comCliente = navegando && dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger() > 0;
    ToolbarCliente->actCustom11->setEnabled(comCliente);
    // F12 needs a card to remove, so a NumeroCartaoRotativo of 0 keeps it off.
    ToolbarCliente->actCustom12->setEnabled(
        comCliente && dts->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger() > 0);
    // When there is no saved client, the title keeps whatever it last showed.
    if (comCliente)
        setWindowTitle(QStringLiteral("Cadastro de cliente - ")
            + dts->FieldByName(QStringLiteral("NomeCliente"))->AsString());
}

void TFrmCliente::actAssociarCartaoRotativoExecute()
{
    TDataSet* dts = DmCliente->dts;
    // An empty optional means the dialog was cancelled; nothing is associated, but the refresh
    // below still runs.
    const std::optional<QString> texto = Dialogos().Entrada(
        QStringLiteral("Associar cartão rotativo"), QStringLiteral("Número do cartão rotativo"), QString());
    QString erro;
    if (texto) {
        bool numero = false;
        // Surrounding blanks are trimmed first, so " 1234 " is accepted as 1234.
        const QString limpo = texto->trimmed();
        // toInt accepts a leading sign, so "+12" or "-12" pass it and are then refused by the
        // first-digit test below; that test reads front() only after isEmpty has ruled out an
        // empty text.
        const int cartao = limpo.toInt(&numero);
        // Digits only: a sign, blanks or letters never reach the server.
        if (!numero || limpo.isEmpty() || !limpo.front().isDigit())
            erro = QStringLiteral(
                "\"%1\" não é um número de cartão rotativo válido. Informe apenas os dígitos "
                "do cartão.")
                       .arg(*texto);
        else
            DmCliente->AssociarCartaoRotativo(
                dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger(), cartao);
    }
    // The list is refreshed whether or not anything was associated, and any error is shown after
    // the refresh.
    ToolbarCliente->actAtualizarExecute();
    if (!erro.isEmpty())
        Dialogos().Mensagem(erro, windowTitle());
}

void TFrmCliente::actDesassociarCartaoRotativoExecute()
{
    TDataSet* dts = DmCliente->dts;
    if (!Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral("Deseja realmente desassociar o cartão rotativo do cliente?"),
            TTipoMensagem::Confirmacao))
        return;
    // Sends the current record's card number; Atualizar then reloads the client so the card field
    // and actions follow.
    DmCliente->DesassociarCartaoRotativo(dts->FieldByName(QStringLiteral("IdCliente"))->AsInteger(),
        dts->FieldByName(QStringLiteral("NumeroCartaoRotativo"))->AsInteger());
    DmCliente->Atualizar();
}

void TFrmCliente::AlterarSenha()
{
    TDataSet* dts = DmCliente->dts;
    // Outside edit the request is ignored, since the new password is written into the record being
    // edited.
    if (!dts->EmEdicao())
        return;
    // A null IdCliente means a client not yet inserted.
    if (dts->FieldByName(QStringLiteral("IdCliente"))->IsNull()) {
        Dialogos().Mensagem(
            QStringLiteral("A senha do cliente só pode ser gerada após a inserção de seus dados."),
            windowTitle());
        return;
    }
    TFrmSenha senha(this);
    senha.SenhaAtualArmazenada = dts->FieldByName(QStringLiteral("Senha"))->AsString();
    // The first character of ChaveCliente is dropped: for "A15", mid(1) leaves "15" and IdUsuario
    // becomes 15; a remainder that isn't a number gives 0.
    senha.IdUsuario = dts->FieldByName(QStringLiteral("ChaveCliente"))->AsString().mid(1).toInt();
    senha.Preparar(0);
    // Senha is changed only when the dialog is accepted.
    if (senha.Executar() == QDialog::Accepted)
        dts->FieldByName(QStringLiteral("Senha"))->SetAsString(senha.NovaSenha);
}

void TFrmCliente::actRelatoriosExecute()
{
    // Cleared first so only the current client's IdCliente reaches the report.
    ToolbarCliente->ParametrosRelatorio.Clear();
    ToolbarCliente->ParametrosRelatorio.Add(
        QStringLiteral("IdCliente"), DmCliente->dts->FieldByName(QStringLiteral("IdCliente"))->Value());
    ToolbarCliente->actRelatoriosExecute();
}

void TFrmCliente::actAuditoriaExecute()
{
    TDataSet* dts = DmCliente->dts;
    // Both the TbCliente and TbClienteNaoIntegrado entries are looked up under the client's id.
    MostrarAuditoria(dts->FieldByName(QStringLiteral("NomeCliente"))->AsString(),
        { QStringLiteral("TbCliente"), QStringLiteral("TbClienteNaoIntegrado") },
        { dts->FieldByName(QStringLiteral("IdCliente"))->AsString() });
}
