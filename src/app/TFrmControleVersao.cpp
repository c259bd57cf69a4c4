/*
 * Shows the release notes of each version held in the database in a read-only box, with a combo
 * list bound to the search dataset of TDmControleVersao through a DatasetModel. Any move in that
 * dataset, from the toolbar or the combo, runs VersaoAtualMudou, which selects the combo row,
 * loads the version's text and raises MaiorVersaoVista. When the window closes, done records that
 * highest version for the logged-in user. MostrarHistorico reopens and positions the dataset
 * before running the window modally. MostrarVersoesNovas builds the window only when the user may
 * open it and has a version not yet seen.
 */
#include "app/TFrmControleVersao.h"

#include "access/TDmControleAcesso2.h"
#include "access/TDmControleVersao.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/AcessoJanelas.h"
#include "ui/DatasetModel.h"
#include "ui/ExecucaoModal.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

int IdUsuarioLogado()
{
    // Gives 0 when there is no access module; callers treat 0 or less as no logged-in user.
    return DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
}

} // namespace

TFrmControleVersao::TFrmControleVersao(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmControleVersao"));
    setWindowTitle(QStringLiteral("Histórico de atualizações"));
    // Never reopens where it was last closed; it is centred each time it shows.
    PersistirPosicao = false;
    DefinirCentralizarAoExibir(true);
    DmControleVersao = new TDmControleVersao(this, conexao);

    TabSheetVersoes = AdicionarPagina(QStringLiteral("Versões"));
    ToolbarVersoes = new T_FrmModeloCadastroToolbar(TabSheetVersoes);
    ToolbarVersoes->setObjectName(QStringLiteral("ToolbarVersoes"));
    TabSheetVersoes->layout()->addWidget(ToolbarVersoes);
    ToolbarVersoes->OcultarComandosCadastro(true);
    // The toolbar's datasource moves through dtsPesquisa; the register commands are hidden because
    // the notes are only read here.
    ToolbarVersoes->DatasourceCadastro->SetDataSet(DmControleVersao->dtsPesquisa);

    auto* linha = new QHBoxLayout;
    LabelVersao = new QLabel(QStringLiteral("Versão"), TabSheetVersoes);
    ComboVersao = new QComboBox(TabSheetVersoes);
    ComboVersao->setObjectName(QStringLiteral("ComboVersao"));
    ComboVersao->setMinimumContentsLength(28);
    LabelVersao->setBuddy(ComboVersao);
    linha->addWidget(LabelVersao);
    linha->addWidget(ComboVersao);
    linha->addStretch();
    static_cast<QVBoxLayout*>(TabSheetVersoes->layout())->addLayout(linha);

    MemoDescricao = new QPlainTextEdit(TabSheetVersoes);
    MemoDescricao->setObjectName(QStringLiteral("MemoDescricao"));
    MemoDescricao->setReadOnly(true);
    MemoDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoDescricao->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Module headings are lines of dashes: a fixed font keeps them as wide as the text.
    MemoDescricao->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TabSheetVersoes->layout()->addWidget(MemoDescricao);

    ToolbarVersoes->Inicializar(
        Funcionalidade::HistoricoAtualizacoes, DmControleVersao->dtsPesquisa, ComboVersao);
    for (QAction* acao : { ToolbarVersoes->actLocalizarPesquisaAnterior,
             ToolbarVersoes->actLocalizarPesquisaProximo, ToolbarVersoes->actRelatorios })
        acao->setVisible(true);
    ToolbarVersoes->actAuditoria->setVisible(false);

    // The list shows the search dataset's rows and follows its current row, both ways.
    ModeloVersoes = new DatasetModel(ToolbarVersoes->DatasourceCadastro, this);
    // A single column, the display number, is what the combo shows for each row.
    ModeloVersoes->DefinirColunas({ { QStringLiteral("_NumeroVersaoExibicao"), {} } });
    ComboVersao->setModel(ModeloVersoes);
    connect(ModeloVersoes, &DatasetModel::LinhaAtualMudou, this,
        [this](int) { ExecutarProtegido(this, [this] { VersaoAtualMudou(); }); });
    // Picking an item moves the dataset, and the move comes back through LinhaAtualMudou, which
    // keeps the combo and the memo in step.
    connect(ComboVersao, &QComboBox::activated, ModeloVersoes, &DatasetModel::IrParaLinha);
    FormCreate();
    ToolbarVersoes->AtualizarBotoes();

    const QFontMetrics medida(MemoDescricao->font());
    // Wide enough for a line of 80 dashes plus 60 pixels, and at least 480 high, but never smaller
    // than the layout needs.
    resize(qMax(minimumSizeHint().width(), medida.horizontalAdvance(QString(80, QLatin1Char('-'))) + 60),
        qMax(minimumSizeHint().height(), 480));
}

void TFrmControleVersao::VersaoAtualMudou()
{
    TDataSet& versoes = *DmControleVersao->dtsPesquisa;
    if (!versoes.Active() || versoes.IsEmpty()) {
        ComboVersao->setCurrentIndex(-1);
        MemoDescricao->clear();
        ToolbarVersoes->AtualizarEstadoActions();
        return;
    }
    const int versao = versoes.FieldByName(QStringLiteral("NumeroVersao"))->AsInteger();
    // RecNo counts from 1 and the combo from 0, so the third row is index 2.
    ComboVersao->setCurrentIndex(versoes.RecNo() - 1);
    // Only grows, so going back to an older version never lowers what is recorded at close.
    MaiorVersaoVista = qMax(MaiorVersaoVista, versao);
    MemoDescricao->setPlainText(DmControleVersao->TextoVersao(versao));
    ToolbarVersoes->AtualizarEstadoActions();
}

bool TFrmControleVersao::MostrarHistorico(bool SomenteNovas)
{
    int versao = 0;
    if (SomenteNovas) {
        versao = DmControleVersao->ProximaVersaoAExibir(IdUsuarioLogado());
        // 0 means there is nothing unseen: the window is not shown and the caller gets false.
        if (versao == 0)
            return false;
    }
    TDataSet& versoes = *DmControleVersao->dtsPesquisa;
    versoes.Close();
    versoes.Open();
    MaiorVersaoVista = 0; // opening shows the first row, which the user has not been shown yet
    if (SomenteNovas)
        versoes.Locate(QStringLiteral("NumeroVersao"), versao);
    else
        versoes.Last();
    // Fills the combo position and the memo for the row just reached before the window appears.
    VersaoAtualMudou();
    ExecutarModal(*this);
    return true;
}

void TFrmControleVersao::done(int Resultado)
{
    // Runs only when something was shown and a user is logged in; the field is zeroed first so
    // that a second close does not record it again.
    if (MaiorVersaoVista > 0 && IdUsuarioLogado() > 0) {
        const int versao = MaiorVersaoVista;
        MaiorVersaoVista = 0;
        // A failure to record is reported but does not keep the window from closing.
        ExecutarProtegido(
            this, [this, versao] { DmControleVersao->RegistrarVersaoConsultada(IdUsuarioLogado(), versao); });
    }
    T_FrmModeloCadastro::done(Resultado);
}

void TFrmControleVersao::MostrarVersoesNovas(QWidget* Pai, T_DmModeloConexao* Conexao)
{
    // Without the right the window would only say so, at every activation.
    if (IdUsuarioLogado() <= 0 || TipoAcessoJanela(Funcionalidade::HistoricoAtualizacoes) <= 0)
        return;
    // Asked at every activation of the main window: the window is built only when there is
    // something to show.
    if (TDmControleVersao(nullptr, Conexao).ProximaVersaoAExibir(IdUsuarioLogado()) == 0)
        return;
    // Lives on the stack and is destroyed when the modal run ends; MostrarHistorico asks again and
    // shows nothing if no unseen version remains by then.
    TFrmControleVersao janela(Pai, Conexao);
    janela.MostrarHistorico(true);
}
