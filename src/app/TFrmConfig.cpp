/*
 * Lets the user edit the workstation's connection list, the dataset `dts` of TDmConfig, through
 * one TDataSource. A grid shows the entries through a DatasetModel wrapped in TModeloServidores,
 * and the name, database, user and password boxes and the "Local?" list are bound to fields by the
 * TLigacaoTexto and TLigacaoLocal links. TLigacaoFormulario keeps the actions, the engine buttons
 * and the address boxes in step with the list. Address and port are not fields: they are read from
 * the server alias with LerEnderecoServidor and written with RegistrarEnderecoServidor only when
 * an entry is saved. ExecutarConfiguracao is the entry point and returns 1 when a connection was
 * chosen or imported, 2 otherwise.
 */
#include "app/TFrmConfig.h"

#include "app/TDmConfig.h"
#include "data/TDataLink.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "platform/AliasServidor.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Pastas.h"

#include <QAction>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Handed to the Dialogos file choosers as a description|pattern pair.
const QString FiltroArquivoConfiguracao = QStringLiteral("Arquivo de configuração (*.dat)|*.dat");
// The NomeServidor value that marks an entry as a local SQLite database file rather than a server.
const QString ServidorLocal = QStringLiteral("(local)");
// Upper bound of the port box; a port read from an alias is clamped to 0..PortaMaxima.
constexpr int PortaMaxima = 65535;

bool EhServidorLocal(const QString& servidor)
{
    // Blanks and letter case are ignored, so " (LOCAL) " counts as local, but "(local)x" does not.
    return servidor.trimmed().compare(ServidorLocal, Qt::CaseInsensitive) == 0;
}

/// "F9-Selecionar" runs on F9.
QKeySequence TeclaDaLegenda(const QString& legenda)
{
    // Static, so it is compiled once; "F10-Procurar" captures "F10", while "Importar" has no match
    // and gets an empty sequence, that is, no shortcut.
    static const QRegularExpression tecla(QStringLiteral("^(F\\d{1,2})-"));
    const QRegularExpressionMatch encontrada = tecla.match(legenda);
    return encontrada.hasMatch() ? QKeySequence(encontrada.captured(1)) : QKeySequence();
}

/// Lists entries of remote databases in red.
class TModeloServidores : public QIdentityProxyModel
{
public:
    // Keeps the source model's rows and columns one to one and takes a grid row number as the
    // dataset's row number.
    TModeloServidores(TDmConfig* dm, QObject* parent) : QIdentityProxyModel(parent), m_dm(dm) { }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // An inactive list, or a row beyond the dataset's records, gets the plain model data with
        // no colouring.
        if (!indice.isValid() || !m_dm->dts->Active() || indice.row() >= m_dm->dts->RecordCount())
            return QIdentityProxyModel::data(indice, papel);
        const auto valor = [&](const TField* campo) {
            return m_dm->dts->ValorNaLinha(indice.row(), campo->Index());
        };
        if (papel == Qt::ForegroundRole) {
            // A null StBDLocal keeps the default colour; only an explicit false paints the row
            // red.
            const QVariant local = valor(m_dm->StBDLocal());
            if (!local.isNull() && !local.toBool())
                return QColor(Qt::red);
        }
        // The entry the program connects to stands out: bold, with a mark in the first column.
        const bool ativa = valor(m_dm->StConexaoAtiva()).toBool();
        if (ativa && papel == Qt::FontRole) {
            // Starts from the font the source model gives, so only boldness changes.
            QFont fonte = QIdentityProxyModel::data(indice, papel).value<QFont>();
            fonte.setBold(true);
            return fonte;
        }
        if (ativa && papel == Qt::DecorationRole && indice.column() == 0)
            return IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Confirmar);
        if (ativa && papel == Qt::ToolTipRole)
            return QStringLiteral("Conexão ativa");
        return QIdentityProxyModel::data(indice, papel);
    }

private:
    TDmConfig* m_dm;
};

} // namespace

// ---------------------------------------------------------------------------- data links

/// Follows the list for the window: actions, engine choice, address of the server.
class TFrmConfig::TLigacaoFormulario : public TDataLink
{
public:
    // The window is not owned; the link lives in a member of that window and is reset in its
    // destructor.
    explicit TLigacaoFormulario(TFrmConfig* janela) : m_janela(janela) { }

protected:
    void ActiveChanged() override { Atualizar(true); }
    void DataSetChanged() override { Atualizar(true); }
    void DataSetScrolled() override { Atualizar(true); }
    void EditingChanged() override { Atualizar(true); }
    // A field edit only refreshes actions and engine buttons, so the address boxes the user may be
    // typing in are left alone.
    void RecordChanged(TField* campo) override
    {
        (void)campo;
        Atualizar(false);
    }

private:
    void Atualizar(bool recarregarEndereco)
    {
        m_janela->AtualizarAcoes();
        // The engine buttons follow NomeServidor, so they are refreshed on every change, including
        // a typed name.
        m_janela->AtualizarTipoBanco();
        // Back to browsing: the boxes show the alias of the entry as it is stored.
        if (recarregarEndereco && DataSource()->State() == TDataSetState::dsBrowse)
            m_janela->CarregarEnderecoServidor();
    }

    TFrmConfig* m_janela;
};

/// A text box bound to a field: typing writes the field (entering edit mode), and the box
/// shows the field whenever the row or the value changes.
class TFrmConfig::TLigacaoTexto : public TDataLink
{
public:
    // The field is found by name; a positive field size becomes the box's maximum length.
    TLigacaoTexto(TDataSource* fonte, QLineEdit* caixa, QString campo)
        : m_caixa(caixa), m_nomeCampo(std::move(campo))
    {
        SetDataSource(fonte);
        if (const TField* f = Campo(); f && f->Size() > 0)
            m_caixa->setMaxLength(f->Size());
        // textEdited fires only on typing, never on setText, so Carregar does not write back into
        // the field.
        QObject::connect(m_caixa, &QLineEdit::textEdited, m_caixa,
            Protegido(m_caixa, [this] { Gravar(m_caixa->text()); }));
        Carregar();
    }

protected:
    void ActiveChanged() override { Carregar(); }
    void DataSetChanged() override { Carregar(); }
    void DataSetScrolled() override { Carregar(); }
    void RecordChanged(TField* campo) override
    {
        // A null field means the whole record changed.
        if (!campo || campo == Campo())
            Carregar();
    }

private:
    // Looked up by name on each call, so it follows whatever dataset the source currently holds.
    TField* Campo() const { return DataSet() ? DataSet()->FindField(m_nomeCampo) : nullptr; }

    void Carregar()
    {
        // While this box is writing its own field, the RecordChanged echo is skipped so the text
        // being typed is not replaced mid-keystroke.
        if (m_gravando)
            return;
        const TField* campo = Active() ? Campo() : nullptr;
        // With an inactive list or a missing field the box is read-only and empty.
        m_caixa->setReadOnly(!campo);
        const QString texto = campo ? campo->Text() : QString();
        // The text is set only when it differs, because setText moves the cursor to the end.
        if (m_caixa->text() != texto)
            m_caixa->setText(texto);
    }

    void Gravar(const QString& texto)
    {
        m_gravando = true;
        try {
            // When Edit() returns false nothing is written, and the reload below puts the field's
            // value back over the typed text.
            if (DataSource()->Edit())
                Campo()->SetText(texto);
        } catch (...) {
            // On an exception the flag is cleared and the box is restored from the field before
            // the error goes on.
            m_gravando = false;
            Carregar();
            throw;
        }
        m_gravando = false;
        // Reloads once after the write, so the box shows the field's text as the field holds it.
        Carregar();
    }

    QLineEdit* m_caixa;
    QString m_nomeCampo;
    bool m_gravando = false;
};

/// "Local?": "Sim" for true, "Não" for false.
class TFrmConfig::TLigacaoLocal : public TDataLink
{
public:
    // `activated` fires only on a user choice, so Carregar's setCurrentIndex does not write the
    // field.
    TLigacaoLocal(TDataSource* fonte, QComboBox* lista) : m_lista(lista)
    {
        SetDataSource(fonte);
        QObject::connect(m_lista, &QComboBox::activated, m_lista, Protegido(m_lista, [this] { Gravar(); }));
        Carregar();
    }

protected:
    void ActiveChanged() override { Carregar(); }
    void DataSetChanged() override { Carregar(); }
    void DataSetScrolled() override { Carregar(); }
    void RecordChanged(TField* campo) override
    {
        (void)campo;
        Carregar();
    }

private:
    TField* Campo() const { return DataSet() ? DataSet()->FindField(QStringLiteral("StBDLocal")) : nullptr; }

    void Carregar()
    {
        const TField* campo = Active() ? Campo() : nullptr;
        const TField* servidor = campo ? DataSet()->FindField(QStringLiteral("NomeServidor")) : nullptr;
        // Disabled for a "(local)" entry as well, since a database file is always on this machine.
        m_lista->setEnabled(campo != nullptr && !(servidor && EhServidorLocal(servidor->AsString())));
        // Index 0 ("Sim") is true, 1 ("Não") is false, and -1 leaves the list blank for a null or
        // missing field.
        m_lista->setCurrentIndex(!campo || campo->IsNull() ? -1 : (campo->AsBoolean() ? 0 : 1));
    }

    void Gravar()
    {
        const int escolhido = m_lista->currentIndex();
        try {
            // A blank choice (-1) writes nothing.
            if (escolhido >= 0 && DataSource()->Edit())
                Campo()->SetAsBoolean(escolhido == 0);
        } catch (...) {
            Carregar();
            throw;
        }
        Carregar();
    }

    QComboBox* m_lista;
};

// -------------------------------------------------------------------------------- window

TFrmConfig::TFrmConfig(QWidget* parent, TDmConfig* dmConfig)
    : T_FrmModelo(parent), m_dm(dmConfig ? dmConfig : DmConfig)
{
    // Without a list passed in, the process-wide DmConfig is used; when neither exists the window
    // cannot be built.
    if (!m_dm)
        throw EKelvora(QStringLiteral("A lista de conexões não foi carregada."));
    setObjectName(QStringLiteral("FrmConfig"));
    setWindowTitle(QStringLiteral("Configuração de acesso ao sistema"));
    DefinirCentralizarAoExibir(true);
    Datasource = new TDataSource(this);
    Datasource->setObjectName(QStringLiteral("Datasource"));
    Datasource->SetDataSet(m_dm->dts);

    CriarAcoes();
    CriarLeiaute();

    // Binds one text box to the field of that name on the window's data source.
    auto ligar = [this](QLineEdit* caixa, const char* campo) {
        return std::make_unique<TLigacaoTexto>(Datasource, caixa, QLatin1String(campo));
    };
    m_ligNomeServidor = ligar(edtNomeServidor, "NomeServidor");
    m_ligBancoDados = ligar(edtBancoDados, "BancoDados");
    m_ligUsuario = ligar(edtUsuario, "UsuarioBD");
    m_ligSenha = ligar(edtSenha, "SenhaBD");
    m_ligLocal = std::make_unique<TLigacaoLocal>(Datasource, cbxLocal);
    // Last, so that it sees the boxes already reloaded.
    m_ligacao = std::make_unique<TLigacaoFormulario>(this);
    m_ligacao->SetDataSource(Datasource);

    // Sets the first state of the actions, the engine buttons and the address boxes directly.
    AtualizarAcoes();
    AtualizarTipoBanco();
    CarregarEnderecoServidor();
    // Puts the grid on the current record; LinhaAtual is negative on an empty list and nothing is
    // selected.
    if (m_modelo->LinhaAtual() >= 0)
        grdServidores->selectRow(m_modelo->LinhaAtual());
}

TFrmConfig::~TFrmConfig()
{
    // The links go before the controls they write to.
    m_ligacao.reset();
    m_ligLocal.reset();
    m_ligSenha.reset();
    m_ligUsuario.reset();
    m_ligBancoDados.reset();
    m_ligNomeServidor.reset();
    // The dataset is not owned by the window, so the data source lets go of it.
    Datasource->SetDataSet(nullptr);
}

void TFrmConfig::CriarAcoes()
{
    tlbBotoes = new QToolBar(this);
    tlbBotoes->setObjectName(QStringLiteral("tlbBotoes"));
    tlbBotoes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tlbBotoes->setMovable(false);
    tlbBotoes->setIconSize(QSize(20, 20));

    // Builds each toolbar action: its icon, an F-key shortcut taken from the legend and a
    // Protegido call of the given member.
    auto criar = [this](const char* nome, const QString& legenda, int imagem, void (TFrmConfig::*metodo)()) {
        auto* acao = new QAction(IconeImagem(TListaImagem::imlCadastro, imagem), legenda, this);
        acao->setObjectName(QLatin1String(nome));
        acao->setShortcut(TeclaDaLegenda(legenda));
        // WindowShortcut makes the F keys work from any control in this window.
        acao->setShortcutContext(Qt::WindowShortcut);
        connect(acao, &QAction::triggered, this, Protegido(this, [this, metodo] { (this->*metodo)(); }));
        tlbBotoes->addAction(acao);
        return acao;
    };

    actSelecionar = criar("actSelecionar", QStringLiteral("F9-Selecionar"), ImagemCadastro::Selecionar,
        &TFrmConfig::Selecionar);
    actProcurar = criar(
        "actProcurar", QStringLiteral("F10-Procurar"), ImagemCadastro::Pesquisar, &TFrmConfig::Procurar);
    tlbBotoes->addSeparator();
    actInserir
        = criar("actInserir", QStringLiteral("F2-Inserir"), ImagemCadastro::Inserir, &TFrmConfig::Inserir);
    actApagar = criar("actApagar", QStringLiteral("F3-Apagar"), ImagemCadastro::Apagar, &TFrmConfig::Apagar);
    actAlterar
        = criar("actAlterar", QStringLiteral("F4-Alterar"), ImagemCadastro::Alterar, &TFrmConfig::Alterar);
    actGravar = criar("actGravar", QStringLiteral("F5-Gravar"), ImagemCadastro::Gravar, &TFrmConfig::Gravar);
    actCancelar = criar(
        "actCancelar", QStringLiteral("F6-Cancelar"), ImagemCadastro::Cancelar, &TFrmConfig::Cancelar);
    tlbBotoes->addSeparator();
    actImportar = criar("actImportar", QStringLiteral("Importar"), ImagemCadastro::Importar,
        &TFrmConfig::ImportarConfiguracao);
    actExportar = criar("actExportar", QStringLiteral("Exportar"), ImagemCadastro::Exportar,
        &TFrmConfig::ExportarConfiguracao);
}

void TFrmConfig::CriarLeiaute()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(tlbBotoes);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 12);
    corpo->setSpacing(8);
    principal->addLayout(corpo, 1);

    auto* titulo = new QLabel(QStringLiteral("Servidores"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    corpo->addWidget(titulo);

    grdServidores = new QTableView(this);
    grdServidores->setObjectName(QStringLiteral("grdServidores"));
    // The grid reads the dataset through DatasetModel, wrapped in TModeloServidores for the red,
    // bold and marked rows.
    m_modelo = new DatasetModel(Datasource, this);
    auto* modeloCores = new TModeloServidores(m_dm, this);
    modeloCores->setSourceModel(m_modelo);
    grdServidores->setModel(modeloCores);
    grdServidores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdServidores->setSelectionMode(QAbstractItemView::SingleSelection);
    grdServidores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdServidores->setAlternatingRowColors(true);
    grdServidores->verticalHeader()->hide();
    grdServidores->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdServidores->setMinimumHeight(160);
    titulo->setBuddy(grdServidores);
    corpo->addWidget(grdServidores, 1);

    connect(grdServidores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& atual) {
            // A row that is already current is ignored, which stops the loop with LinhaAtualMudou
            // below.
            if (!atual.isValid() || atual.row() == m_modelo->LinhaAtual())
                return;
            // Leaving an entry saves it; when that fails the grid stays on it.
            if (!ExecutarProtegido(this, [this, &atual] { m_modelo->IrParaLinha(atual.row()); }))
                grdServidores->selectRow(m_modelo->LinhaAtual());
        });
    // When the dataset cursor moves by other means (a search, an insert, a reload) the grid
    // selection follows.
    connect(m_modelo, &DatasetModel::LinhaAtualMudou, this, [this](int linha) {
        if (linha >= 0 && grdServidores->currentIndex().row() != linha)
            grdServidores->selectRow(linha);
    });

    auto* formulario = new QFormLayout;
    formulario->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    formulario->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    corpo->addLayout(formulario);

    rbBancoLocal = new QRadioButton(QStringLiteral("Banco local (SQLite)"), this);
    rbBancoLocal->setObjectName(QStringLiteral("rbBancoLocal"));
    rbServidor = new QRadioButton(QStringLiteral("Servidor PostgreSQL"), this);
    rbServidor->setObjectName(QStringLiteral("rbServidor"));
    auto* grupoTipo = new QButtonGroup(this);
    grupoTipo->addButton(rbBancoLocal);
    grupoTipo->addButton(rbServidor);
    auto* linhaTipo = new QHBoxLayout;
    // The server button is placed first even though the local one is created first.
    linhaTipo->addWidget(rbServidor);
    linhaTipo->addWidget(rbBancoLocal);
    linhaTipo->addStretch(1);
    formulario->addRow(QStringLiteral("Tipo de banco"), linhaTipo);
    // `clicked` fires only on a user click, so the setChecked calls in AtualizarTipoBanco do not
    // come back here.
    connect(rbBancoLocal, &QRadioButton::clicked, this, Protegido(this, [this] { EscolherTipoBanco(true); }));
    connect(rbServidor, &QRadioButton::clicked, this, Protegido(this, [this] { EscolherTipoBanco(false); }));

    edtNomeServidor = new QLineEdit(this);
    edtNomeServidor->setObjectName(QStringLiteral("edtNomeServidor"));
    formulario->addRow(QStringLiteral("Nome do servidor"), edtNomeServidor);

    edtEndereco = new QLineEdit(this);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    formulario->addRow(QStringLiteral("Endereço do servidor"), edtEndereco);
    // The address is not a field, so typing in it only puts the entry in edit mode; it is stored
    // when Gravar runs.
    connect(edtEndereco, &QLineEdit::textEdited, this, Protegido(this, [this] { EnderecoEditado(); }));

    edtPorta = new QSpinBox(this);
    edtPorta->setObjectName(QStringLiteral("edtPorta"));
    // 0 stands for no port.
    edtPorta->setRange(0, PortaMaxima);
    edtPorta->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtPorta->setMaximumWidth(100);
    formulario->addRow(QStringLiteral("Porta"), edtPorta);
    // valueChanged also fires on setValue, which is why every programmatic change sets
    // m_carregandoEndereco first.
    connect(edtPorta, &QSpinBox::valueChanged, this, Protegido(this, [this] { EnderecoEditado(); }));

    edtBancoDados = new QLineEdit(this);
    edtBancoDados->setObjectName(QStringLiteral("edtBancoDados"));
    btnArquivoBanco = new QToolButton(this);
    btnArquivoBanco->setObjectName(QStringLiteral("btnArquivoBanco"));
    btnArquivoBanco->setText(QStringLiteral("..."));
    btnArquivoBanco->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Procurar));
    btnArquivoBanco->setToolTip(QStringLiteral("Escolher o arquivo do banco local"));
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(edtBancoDados, 1);
    linhaBanco->addWidget(btnArquivoBanco);
    formulario->addRow(QStringLiteral("Banco de dados"), linhaBanco);
    connect(
        btnArquivoBanco, &QToolButton::clicked, this, Protegido(this, [this] { EscolherArquivoBanco(); }));

    edtUsuario = new QLineEdit(this);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    formulario->addRow(QStringLiteral("Usuário"), edtUsuario);

    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    formulario->addRow(QStringLiteral("Senha"), edtSenha);

    cbxLocal = new QComboBox(this);
    cbxLocal->setObjectName(QStringLiteral("cbxLocal"));
    cbxLocal->addItems({ QStringLiteral("Sim"), QStringLiteral("Não") });
    cbxLocal->setMaximumWidth(100);
    formulario->addRow(QStringLiteral("Local?"), cbxLocal);

    btnTestar = new QPushButton(
        IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Confirmar), QStringLiteral("Testar"), this);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    // Enter in a box must not start a connection test.
    btnTestar->setAutoDefault(false);
    auto* linhaTestar = new QHBoxLayout;
    linhaTestar->addStretch(1);
    linhaTestar->addWidget(btnTestar);
    corpo->addLayout(linhaTestar);
    connect(btnTestar, &QPushButton::clicked, this, Protegido(this, [this] { Testar(); }));

    // At least 760 wide, or the toolbar's preferred width plus 24 when that is larger.
    resize(qMax(760, tlbBotoes->sizeHint().width() + 24), 600);
}

void TFrmConfig::AtualizarAcoes()
{
    // Selecting is blocked during an insert, and changing is blocked while already editing. Saving
    // and cancelling need an edit in progress; exporting and testing need an entry.
    const TDataSet& dts = *m_dm->dts;
    const bool ativo = dts.Active();
    const bool vazio = !ativo || dts.IsEmpty();
    const bool edicao = m_dm->dts->EmEdicao();
    actSelecionar->setEnabled(!vazio && dts.State() != TDataSetState::dsInsert);
    actProcurar->setEnabled(ativo);
    actInserir->setEnabled(ativo);
    actApagar->setEnabled(!vazio);
    actAlterar->setEnabled(!vazio && !edicao);
    actGravar->setEnabled(edicao);
    actCancelar->setEnabled(edicao);
    actExportar->setEnabled(!vazio);
    btnTestar->setEnabled(!vazio);
}

void TFrmConfig::AtualizarTipoBanco()
{
    // A "(local)" name checks the local button; on an empty list the server button stays checked.
    const TDataSet& dts = *m_dm->dts;
    const bool ativo = dts.Active() && !dts.IsEmpty();
    const bool local = ativo && EhServidorLocal(m_dm->NomeServidor()->AsString());
    (local ? rbBancoLocal : rbServidor)->setChecked(true);
    rbBancoLocal->setEnabled(dts.Active());
    rbServidor->setEnabled(dts.Active());
    // A local entry's name is fixed to "(local)", so the name box is read-only; only local entries
    // can pick a file.
    edtNomeServidor->setReadOnly(!dts.Active() || local);
    edtEndereco->setEnabled(!local);
    edtPorta->setEnabled(!local);
    btnArquivoBanco->setEnabled(local);
}

void TFrmConfig::CarregarEnderecoServidor()
{
    const TDataSet& dts = *m_dm->dts;
    // Reads the alias stored under the current entry's server name; an empty or inactive list
    // clears both boxes.
    const TEnderecoServidor endereco = dts.Active() && !dts.IsEmpty()
        ? LerEnderecoServidor(m_dm->NomeServidor()->AsString())
        : TEnderecoServidor();
    // The flag keeps the setValue below from putting the entry in edit mode through
    // EnderecoEditado.
    m_carregandoEndereco = true;
    edtEndereco->setText(endereco.Endereco);
    // An alias port of 70000 would show as 65535, and a negative one as 0.
    edtPorta->setValue(qBound(0, endereco.Porta, PortaMaxima));
    m_carregandoEndereco = false;
}

void TFrmConfig::EnderecoEditado()
{
    // Only edit mode is entered here; the address and port themselves reach the alias only in
    // Gravar.
    if (!m_carregandoEndereco)
        Datasource->Edit();
}

void TFrmConfig::EscolherTipoBanco(bool local)
{
    // On an empty list with no edit in progress, the entry counts as a server entry.
    const bool eraLocal = m_dm->dts->EmEdicao() || !m_dm->dts->IsEmpty()
        ? EhServidorLocal(m_dm->NomeServidor()->AsString())
        : false;
    // Clicking the type already in use, or a failed Edit, only resets the buttons to match the
    // entry.
    if (local == eraLocal || !Datasource->Edit()) {
        AtualizarTipoBanco();
        return;
    }
    // A database file is always on this machine; a server is taken as elsewhere until told.
    m_dm->StBDLocal()->SetAsBoolean(local);
    // Switching to local sets the name to "(local)" and clears the address boxes without letting
    // their signals start an edit.
    if (local) {
        m_dm->NomeServidor()->SetAsString(ServidorLocal);
        m_carregandoEndereco = true;
        edtEndereco->clear();
        edtPorta->setValue(0);
        m_carregandoEndereco = false;
    } else {
        // Switching to a server clears the name and moves to its box, so the user types the server
        // name next.
        m_dm->NomeServidor()->Clear();
        edtNomeServidor->setFocus();
    }
    AtualizarTipoBanco();
}

// Lets the user pick the database file of a local entry and writes it into BancoDados.
void TFrmConfig::EscolherArquivoBanco()
{
    QString arquivo = Dialogos().AbrirArquivo(QStringLiteral("Banco de dados"),
        QStringLiteral("Banco de dados SQLite (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3"
                       "|Todos os arquivos (*.*)|*.*"),
        PastaAplicacao());
    if (arquivo.isEmpty())
        return;
    // A file in the program's folder is kept relative, so the folder can move.
    const QString relativo = QDir(PastaAplicacao()).relativeFilePath(arquivo);
    if (!relativo.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relativo))
        arquivo = relativo;
    if (!Datasource->Edit())
        return;
    // Picking a file makes the entry a local one, if it was not already.
    if (!EhServidorLocal(m_dm->NomeServidor()->AsString()))
        m_dm->NomeServidor()->SetAsString(ServidorLocal);
    m_dm->BancoDados()->SetAsString(arquivo);
}

// ------------------------------------------------------------------------------- actions

void TFrmConfig::Selecionar()
{
    // Does nothing while the action is disabled, that is, on an empty list or during an insert.
    if (!actSelecionar->isEnabled())
        return;
    if (m_dm->dts->EmEdicao())
        Gravar();
    // Activates the current entry by its number and closes the window as accepted.
    m_dm->AtivarConexao(m_dm->IdConexao()->AsLargeInt());
    accept();
}

void TFrmConfig::Procurar()
{
    const std::optional<QString> texto
        = Dialogos().Entrada(QStringLiteral("Procurar"), QStringLiteral("Informe texto"), TextoProcurado);
    if (!texto || texto->isEmpty())
        return;
    TextoProcurado = *texto;
    // A false result is not reported; the list then starts the next search at its first entry.
    m_dm->ProcurarConexao(*texto);
}

void TFrmConfig::Inserir()
{
    // Focus moves before Append, so the name box is ready when the new row appears.
    edtNomeServidor->setFocus();
    m_dm->dts->Append();
    // A new entry starts as a server entry, which is not on this machine until told so.
    m_dm->StBDLocal()->SetAsBoolean(false);
    m_carregandoEndereco = true;
    edtEndereco->clear();
    edtPorta->setValue(0);
    m_carregandoEndereco = false;
}

void TFrmConfig::Apagar()
{
    // Per TDmConfig, a delete closes and reopens the list, writing the file.
    m_dm->dts->Delete();
}

void TFrmConfig::Alterar()
{
    m_dm->dts->Edit();
}

void TFrmConfig::Cancelar()
{
    // Leaving edit mode makes TLigacaoFormulario reload the address boxes from the stored alias,
    // discarding typed changes.
    m_dm->dts->Cancel();
}

void TFrmConfig::Gravar()
{
    const QString endereco = edtEndereco->text().trimmed();
    const int porta = edtPorta->value();
    // A comma is refused in the address.
    if (endereco.contains(QLatin1Char(',')))
        throw ECampoPreenchimentoInvalido(QStringLiteral("Endereço do servidor inválido."));
    if (!endereco.isEmpty() && porta <= 0)
        throw ECampoPreenchimentoInvalido(QStringLiteral("Porta do servidor inválida."));
    // With an empty address no alias is written. The alias is written even when no edit is
    // pending, under the server name the entry holds now.
    if (!endereco.isEmpty())
        RegistrarEnderecoServidor(m_dm->NomeServidor()->AsString(), endereco, porta);
    if (m_dm->dts->EmEdicao())
        m_dm->dts->Post();
}

void TFrmConfig::Testar()
{
    // Tests with the address and port in the boxes, saved or not; TestarConexao raises on failure,
    // so the success message appears only when it connects.
    m_dm->TestarConexao(edtEndereco->text().trimmed(), edtPorta->value());
    Dialogos().Mensagem(QStringLiteral("Conexão realizada com sucesso."));
}

void TFrmConfig::ImportarConfiguracao()
{
    const QString arquivo = Dialogos().AbrirArquivo(QString(), FiltroArquivoConfiguracao);
    // A cancelled chooser raises EProcessamentoCancelado instead of returning quietly.
    if (arquivo.isEmpty())
        throw EProcessamentoCancelado(QStringLiteral("Operação cancelada."));
    m_dm->ImportarConfiguracao(arquivo);
}

void TFrmConfig::ExportarConfiguracao()
{
    if (!m_dm->dts->Active() || m_dm->dts->IsEmpty())
        return;
    // A pending edit, including the typed address, is saved before the file is written.
    if (m_dm->dts->EmEdicao())
        Gravar();
    QString arquivo
        = Dialogos().SalvarArquivo(QString(), FiltroArquivoConfiguracao, QString(), QStringLiteral("dat"));
    if (arquivo.isEmpty())
        return;
    // "servidor" becomes "servidor.dat", while "servidor.txt" keeps its own suffix.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".dat");
    m_dm->ExportarConfiguracao(arquivo, edtEndereco->text().trimmed(), edtPorta->value());
}

void TFrmConfig::done(int r)
{
    // Any close other than accept cancels a pending edit; ExecutarProtegido lets the window close
    // even if the cancel fails.
    if (r != QDialog::Accepted)
        ExecutarProtegido(this, [this] { m_dm->dts->Cancel(); });
    T_FrmModelo::done(r);
}

int TFrmConfig::ExecutarConfiguracao(const QString& Parametro)
{
    // The chooser is offered when the "CONFIG" parameter is given or when the list file is missing
    // or has no entry.
    if (Parametro == QLatin1String("CONFIG") || !m_dm->ConfiguracaoPronta(true)) {
        if (Dialogos().PerguntaSimNao(QStringLiteral("Configuração"),
                QStringLiteral("Deseja importar um arquivo de configuração?"))) {
            const QString arquivo = Dialogos().AbrirArquivo(QString(), FiltroArquivoConfiguracao);
            // A cancelled file chooser goes on to the dialog instead of ending the program.
            if (!arquivo.isEmpty()) {
                try {
                    m_dm->ImportarConfiguracao(arquivo);
                    // A successful import returns 1 without showing the window.
                    return 1;
                } catch (const EAbort&) {
                    // EAbort ends with 2 and no message; any other error is shown and also ends
                    // with 2.
                    return 2;
                } catch (...) {
                    Dialogos().Mensagem(MensagemDoErro(std::current_exception()));
                    return 2;
                }
            }
        }
    }
    // A declined question, a cancelled chooser or a ready list opens the window modally: 1 when
    // accepted, 2 otherwise.
    return ExecutarModal(*this) == QDialog::Accepted ? 1 : 2;
}
