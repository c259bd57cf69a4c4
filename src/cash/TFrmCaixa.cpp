/*
 * Builds the cash control window. Its first tab lists the registers open to the user, with the
 * current opening's details and its balance per payment type, and lets the user open or close a
 * register, adjust a balance, make a withdrawal or make a transfer. Its second tab searches
 * openings by register and date range, with their movements, credits and postings linked
 * master-to-detail. From there a movement can be reversed or its receipt reprinted. Button states
 * are worked out again on scroll events, from the current rows and the logged user.
 * AtualizarComandos sets m_meu, which AtualizarComandosSaldo then reads, so the first must run
 * before the second. When m_permitido is false, nothing is read.
 */
#include "cash/TFrmCaixa.h"

#include "access/TDmControleAcesso2.h"
#include "cash/RelatorioCaixa.h"
#include "cash/TDmCaixaAbertura.h"
#include "cash/TDmCaixaLancamento.h"
#include "cash/TDmCaixaMovimentacao.h"
#include "cash/TFrmCaixaAjusteSaldo.h"
#include "cash/TFrmCaixaComprovante.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TLista.h"
#include "registers/TDmCaixa.h"
#include "ui/AcessoJanelas.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/FuncoesInterface.h"
#include "ui/TCalcEdit.h"
#include "ui/TDelegateDestaque.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Atencao = QStringLiteral("ATENÇÃO");
constexpr int ImagemAbrir = 29;
constexpr int ImagemFechar = 22;

// Throws nothing of its own; the caller must make sure the dataset is open and holds the field.
QString Texto(const TDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsString();
}

// Every guard in the window uses this, so a closed dataset counts the same as an empty one.
bool Vazio(const TDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

/// A titled box around one control.
QGroupBox* Caixa(const QString& titulo, QWidget* conteudo, QWidget* pai)
{
    auto* grupo = new QGroupBox(titulo, pai);
    auto* layout = new QVBoxLayout(grupo);
    layout->addWidget(conteudo);
    return grupo;
}

// Each listed column goes in with empty settings. When the grid's model is not a DatasetModel, the
// list is ignored and the grid keeps its own columns.
QTableView* Grade(TDataSource* fonte, QWidget* pai, const char* nome, const QStringList& colunas)
{
    QTableView* grade = CriarGradeDados(fonte, pai);
    grade->setObjectName(QString::fromLatin1(nome));
    QList<TColunaGrade> definidas;
    for (const QString& c : colunas)
        definidas.append({ c, {} });
    if (auto* modelo = qobject_cast<DatasetModel*>(grade->model()))
        modelo->DefinirColunas(definidas);
    return grade;
}

} // namespace

TFrmCaixa::TFrmCaixa(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmCaixa"));
    setWindowTitle(QStringLiteral("Controle de caixa"));
    // The data modules must exist before the two Criar methods below, which bind controls and data
    // sources to their datasets.
    DmCaixa = new TDmCaixa(this, conexao);
    DmCaixaAbertura = new TDmCaixaAbertura(this, conexao);
    DmCaixaMovimentacao = new TDmCaixaMovimentacao(this, conexao);
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);
    DmCaixaLancamento = new TDmCaixaLancamento(this, conexao);
    // CriarMovimentacao creates the register combo and the date edits that the permitted branch
    // below fills, so both calls must come before it.
    CriarAberturaFechamento();
    CriarMovimentacao();

    // Without the right the window shows only the permission text: nothing is read.
    m_permitido = TipoAcessoJanela(Funcionalidade::Caixa) > TipoAcesso::Nenhum;
    if (m_permitido) {
        DmCaixa->FiltrarDisponiveisUsuario();
        DmCaixa->dts->Open();
        DmCaixa->dts->AfterScroll.Conectar([this](TDataSet&) { AtualizarComandos(); });
        DmCaixaAbertura->dtsAberturaSaldo->Open();
        DmCaixaAbertura->dtsAberturaSaldo->AfterScroll.Conectar(
            [this](TDataSet&) { AtualizarComandosSaldo(); });
        if (DmCaixa->dts->IsEmpty())
            Dialogos().MensagemBotoes(Atencao,
                QStringLiteral(
                    "Para utilização do caixa, é necessário haver pelo menos um usuário de caixa e um "
                    "tipo de recebimento cadastrados ou o usuário do sistema ser supervisor de caixa."),
                TTipoMensagem::Aviso, { QStringLiteral("OK") }, 0, 0, false);
        // The search starts on the current register and its opening day.
        for (TDataSet* ds = DmCaixa->dts; !ds->IsEmpty();) {
            const int atual = ds->FieldByName(QStringLiteral("IdCaixa"))->AsInteger();
            const TBookmark marca = ds->GetBookmark();
            // This walks every register to fill the combo, then returns to the row the user was
            // on, so the grid's current row is unchanged.
            for (ds->First(); !ds->Eof(); ds->Next())
                DBLookupComboCaixa->addItem(
                    Texto(ds, "NomeCaixa"), ds->FieldByName(QStringLiteral("IdCaixa"))->AsInteger());
            ds->GotoBookmark(marca);
            // When the register is not found, findData gives -1 and the combo is left with no
            // selection.
            DBLookupComboCaixa->setCurrentIndex(DBLookupComboCaixa->findData(atual));
            const TField* abertura = ds->FieldByName(QStringLiteral("DataHoraAbertura"));
            // A register with no opening time uses today. Both edits get the same day, so the
            // first search covers that single day.
            const QDate dia = abertura->IsNull() ? QDate::currentDate() : abertura->AsDateTime().date();
            DateEditDataInicio->setDate(dia);
            DateEditDataFinal->setDate(dia);
            break;
        }
    }
    FormCreate();
    if (m_permitido)
        AtualizarComandos();
    resize(980, 640);
}

void TFrmCaixa::CriarAberturaFechamento()
{
    TabSheetAberturaFechamento = AdicionarPagina(QStringLiteral("Abertura e fechamento"));
    QWidget* pagina = TabSheetAberturaFechamento;
    ToolbarAberturaFechamento = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarAberturaFechamento->setObjectName(QStringLiteral("ToolbarAberturaFechamento"));
    pagina->layout()->addWidget(ToolbarAberturaFechamento);
    T_FrmModeloCadastroToolbar* t = ToolbarAberturaFechamento;
    // Registers are not edited in this window, so the data-entry actions are hidden.
    for (QAction* a : { t->actDataSetInsert, t->actDataSetDelete, t->actDataSetEdit, t->actDataSetPost,
             t->actDataSetCancel })
        a->setVisible(false);
    t->actRelatorios->setVisible(true);
    TDataSource* fonte = t->DatasourceCadastro;
    fonte->SetDataSet(DmCaixa->dts);

    DBGridCaixa = Grade(fonte, pagina, "DBGridCaixa", { QStringLiteral("NomeCaixa") });
    auto* detalhe = new QGroupBox(QStringLiteral("Detalhamento de abertura e fechamento"), pagina);
    auto* formulario = new QFormLayout(detalhe);
    // Every detail field is read-only and cannot take focus; it only shows the current register's
    // row.
    const auto campo = [&](const char* nome, const char* dado) {
        auto* edit = new TDBEdit(detalhe);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->SetDataSource(fonte);
        edit->SetDataField(QString::fromLatin1(dado));
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    EditDataHoraAbertura = campo("EditDataHoraAbertura", "DataHoraAbertura");
    EditDataHoraFechamento = campo("EditDataHoraFechamento", "_DataHoraFechamento");
    EditNomeUsuario = campo("EditNomeUsuario", "NomeUsuario");
    RxCalcEditSaldoInicial = new TCalcEdit(detalhe);
    RxCalcEditSaldoInicial->setObjectName(QStringLiteral("RxCalcEditSaldoInicial"));
    RxCalcEditSaldoInicial->SetSomenteLeitura(true);
    RxCalcEditSaldoAtual = new TCalcEdit(detalhe);
    RxCalcEditSaldoAtual->setObjectName(QStringLiteral("RxCalcEditSaldoAtual"));
    RxCalcEditSaldoAtual->SetSomenteLeitura(true);
    formulario->addRow(QStringLiteral("Data e hora de abertura"), EditDataHoraAbertura);
    formulario->addRow(QStringLiteral("Data e hora de fechamento"), EditDataHoraFechamento);
    formulario->addRow(QStringLiteral("Usuário da abertura"), EditNomeUsuario);
    formulario->addRow(QStringLiteral("Saldo inicial"), RxCalcEditSaldoInicial);
    formulario->addRow(QStringLiteral("Saldo atual"), RxCalcEditSaldoAtual);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Caixa(QStringLiteral("Caixas disponíveis"), DBGridCaixa, pagina), 1);
    topo->addWidget(detalhe, 2);
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(topo, 1);

    DataSourceSaldo = new TDataSource(this);
    DataSourceSaldo->SetDataSet(DmCaixaAbertura->dtsAberturaSaldo);
    // From here on, the balance grid follows the opening of the register current in the grid
    // above.
    DmCaixaAbertura->VincularCaixa(fonte);
    DBGridSaldo = Grade(DataSourceSaldo, pagina, "DBGridSaldo",
        { QStringLiteral("NomeTipoRecebimento"), QStringLiteral("SaldoInicial"),
            QStringLiteral("TotalMovimentado"), QStringLiteral("SaldoAtual") });
    DBGridSaldo->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pagina->layout()->addWidget(
        Caixa(QStringLiteral("Detalhamento do saldo do caixa selecionado"), DBGridSaldo, pagina));

    t->actCustom1->setText(QStringLiteral("F2-Abrir caixa"));
    t->actCustom3->setText(QStringLiteral("F4-Ajustar saldo"));
    t->actCustom4->setText(QStringLiteral("F6-Retirada"));
    t->actCustom5->setText(QStringLiteral("F7-Transferência"));
    t->actCustom3->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::AjustarSaldo));
    t->actCustom4->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Retirada));
    t->actCustom5->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Transferencia));
    // actCustom1 both opens and closes a register; AtualizarComandos changes its text and icon to
    // match the current register.
    t->DefinirExecucao(t->actCustom1, [this] { actAbrirFecharExecute(); });
    t->DefinirExecucao(t->actCustom3, [this] { AjustarSaldo(TFrmCaixaAjusteSaldo::Ajuste); });
    t->DefinirExecucao(t->actCustom4, [this] { AjustarSaldo(TFrmCaixaAjusteSaldo::Retirada); });
    t->DefinirExecucao(t->actCustom5, [this] { AjustarSaldo(TFrmCaixaAjusteSaldo::Transferencia); });
    t->Inicializar(Funcionalidade::Caixa, DmCaixa->dts, DBGridCaixa);
    // Each custom action needs write access on its own functionality: the Caixa right alone does
    // not enable adjustment, withdrawal or transfer.
    t->DefinirPermissaoCustom(1, Funcionalidade::Caixa, TipoAcesso::Gravacao);
    t->DefinirPermissaoCustom(3, Funcionalidade::CaixaAjustarSaldo, TipoAcesso::Gravacao);
    t->DefinirPermissaoCustom(4, Funcionalidade::CaixaRetirada, TipoAcesso::Gravacao);
    t->DefinirPermissaoCustom(5, Funcionalidade::CaixaTransferencia, TipoAcesso::Gravacao);
    using B = TBotaoToolbar;
    t->DefinirOrdemBotoes({ B::btLocalizar, B::btAnterior, B::btProximo, B::btInserir, B::btExcluir,
        B::btEditar, B::btConfirmar, B::btCancelar, B::btCustom1, B::btCustom2, B::btCustom3, B::btCustom4,
        B::btCustom5, B::btAtualizar, B::btAuditoria, B::btOperacoes, B::btRelatorios });
    t->AtualizarBotoes();
}

void TFrmCaixa::CriarMovimentacao()
{
    TabSheetMovimentacao = AdicionarPagina(QStringLiteral("Movimentações"));
    QWidget* pagina = TabSheetMovimentacao;
    ToolbarMovimentacao = new T_FrmModeloCadastroToolbar(pagina);
    ToolbarMovimentacao->setObjectName(QStringLiteral("ToolbarMovimentacao"));
    pagina->layout()->addWidget(ToolbarMovimentacao);
    T_FrmModeloCadastroToolbar* t = ToolbarMovimentacao;
    for (QAction* a : { t->actDataSetInsert, t->actDataSetDelete, t->actDataSetEdit, t->actDataSetPost,
             t->actDataSetCancel })
        a->setVisible(false);
    t->actLocalizar->setVisible(true);
    t->actRelatorios->setVisible(true);
    TDataSource* fonte = t->DatasourceCadastro;
    // This tab's toolbar drives the openings list; the movement, credit and posting lists hang
    // below it through VincularAbertura and VincularCaixaMovimentacao.
    fonte->SetDataSet(DmCaixaAbertura->dts);

    auto* filtro = new QHBoxLayout;
    DBLookupComboCaixa = new QComboBox(pagina);
    DBLookupComboCaixa->setObjectName(QStringLiteral("DBLookupComboCaixa"));
    DBLookupComboCaixa->setMinimumWidth(200);
    const auto data = [pagina](const char* nome) {
        auto* d = new QDateEdit(pagina);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
        return d;
    };
    DateEditDataInicio = data("DateEditDataInicio");
    DateEditDataFinal = data("DateEditDataFinal");
    filtro->addWidget(new QLabel(QStringLiteral("Caixa"), pagina));
    filtro->addWidget(DBLookupComboCaixa);
    filtro->addWidget(new QLabel(QStringLiteral("Data de abertura incial"), pagina));
    filtro->addWidget(DateEditDataInicio);
    filtro->addWidget(new QLabel(QStringLiteral("Data de abertura final"), pagina));
    filtro->addWidget(DateEditDataFinal);
    filtro->addStretch();
    static_cast<QVBoxLayout*>(pagina->layout())->addLayout(filtro);

    DataSourceMovimentacao = new TDataSource(this);
    DataSourceMovimentacao->SetDataSet(DmCaixaMovimentacao->dts);
    DataSourceCredito = new TDataSource(this);
    DataSourceCredito->SetDataSet(DmLancamentoCredito->dts);
    DataSourceLancamento = new TDataSource(this);
    DataSourceLancamento->SetDataSet(DmCaixaLancamento->dts);
    DmCaixaMovimentacao->VincularAbertura(fonte);
    DmLancamentoCredito->VincularCaixaMovimentacao(DataSourceMovimentacao);
    DmCaixaLancamento->VincularCaixaMovimentacao(DataSourceMovimentacao);

    // The grid sizes its columns by the fields: a shorter user column leaves room for the closing time.
    DmCaixaAbertura->dts->FieldByName(QStringLiteral("NomeUsuario"))->SetDisplayWidth(20);
    DBGridAbertura = Grade(fonte, pagina, "DBGridAbertura",
        { QStringLiteral("DataHoraAbertura"), QStringLiteral("NomeUsuario"),
            QStringLiteral("DataHoraFechamento") });
    DBGridMovimentacao = Grade(DataSourceMovimentacao, pagina, "DBGridMovimentacao",
        { QStringLiteral("IdCaixaMovimentacao"), QStringLiteral("DataHoraMovimentacao") });
    // Reversed movements (and reversals) in red.
    DBGridMovimentacao->setItemDelegate(new TDelegateDestaque(
        [this](const QModelIndex& i) { return MovimentacaoEstornada(i.row()); }, DBGridMovimentacao));
    DBGridCredito = Grade(DataSourceCredito, pagina, "DBGridCredito",
        { QStringLiteral("ContaDescricao"), QStringLiteral("Valor") });
    DBGridLancamento = Grade(DataSourceLancamento, pagina, "DBGridLancamento",
        { QStringLiteral("_NomeCaixaTipoLancamento"), QStringLiteral("NomeTipoRecebimento"),
            QStringLiteral("Valor"), QStringLiteral("CHQ_CodigoBanco"), QStringLiteral("CHQ_NumeroCheque"),
            QStringLiteral("CHQ_SerieCheque"), QStringLiteral("CHQ_DataParaDeposito"),
            QStringLiteral("CHQ_NomeTitular"), QStringLiteral("CHQ_TelefoneTitular"),
            QStringLiteral("CHQ_CPFCNPJTitular") });
    MemoObservacao = new TDBMemo(pagina);
    MemoObservacao->setObjectName(QStringLiteral("MemoObservacao"));
    MemoObservacao->SetDataSource(DataSourceMovimentacao);
    MemoObservacao->SetDataField(QStringLiteral("Observacao"));
    MemoObservacao->SetReadOnly(true);

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(Caixa(QStringLiteral("Aberturas do caixa"), DBGridAbertura, pagina), 3);
    linha1->addWidget(Caixa(QStringLiteral("Movimentações da abertura"), DBGridMovimentacao, pagina), 2);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(Caixa(QStringLiteral("Créditos da movimentação"), DBGridCredito, pagina), 2);
    linha2->addWidget(Caixa(QStringLiteral("Observação"), MemoObservacao, pagina), 1);
    auto* vertical = static_cast<QVBoxLayout*>(pagina->layout());
    vertical->addLayout(linha1, 2);
    vertical->addLayout(linha2, 1);
    vertical->addWidget(Caixa(QStringLiteral("Lançamentos da movimentação"), DBGridLancamento, pagina), 1);

    t->actCustom1->setText(QStringLiteral("Estornar movimentação"));
    t->actCustom2->setText(QStringLiteral("F11-2ª via do comprovante"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Estornar));
    t->actCustom2->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Imprimir));
    t->DefinirExecucao(t->actLocalizar, [this] { actLocalizarMovimentacaoExecute(); });
    t->DefinirExecucao(t->actRelatorios, [this] { actRelatoriosMovimentacaoExecute(); });
    t->DefinirExecucao(t->actCustom1, [this] { actEstornarExecute(); });
    t->DefinirExecucao(t->actCustom2, [this] { actSegundaViaExecute(); });
    t->Inicializar(Funcionalidade::Caixa, DmCaixaAbertura->dts, DBGridAbertura);
    t->DefinirPermissaoCustom(1, Funcionalidade::Caixa, TipoAcesso::Gravacao);
    // The second copy of a receipt needs no right.
    t->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 0);
    t->AtualizarBotoes();

    TDataSet* movimentos = DmCaixaMovimentacao->dts;
    // Opening, closing and scrolling the movements all recompute the two movement buttons, so the
    // buttons also follow a new search.
    for (TEvento<TDataSet&>* e :
        { &movimentos->AfterScroll, &movimentos->AfterOpen, &movimentos->AfterClose })
        e->Conectar([this](TDataSet&) { AtualizarComandosMovimentacao(); });
    // At this point the lists are still closed, so both movement buttons start disabled.
    AtualizarComandosMovimentacao();
}

int TFrmCaixa::UsuarioLogado() const
{
    // Gives 0 when no access module exists; an opening whose IdUsuarioAbertura is also 0 then
    // counts as the user's own.
    return DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0;
}

bool TFrmCaixa::Supervisor() const
{
    // Any access above Nenhum to CaixaSupervisor counts.
    return TipoAcessoJanela(Funcionalidade::CaixaSupervisor) > TipoAcesso::Nenhum;
}

bool TFrmCaixa::CaixaAberto() const
{
    const TDataSet* ds = DmCaixa->dts;
    // A register counts as open only when it has an opening time and no closing time; an empty or
    // closed list gives false.
    return !Vazio(ds) && !ds->FieldByName(QStringLiteral("DataHoraAbertura"))->IsNull()
        && ds->FieldByName(QStringLiteral("DataHoraFechamento"))->IsNull();
}

void TFrmCaixa::AtualizarComandos()
{
    if (!m_permitido)
        return;
    const TDataSet* ds = DmCaixa->dts;
    const bool aberto = CaixaAberto();
    const bool doUsuario
        = !Vazio(ds) && ds->FieldByName(QStringLiteral("IdUsuarioAbertura"))->AsInteger() == UsuarioLogado();
    // m_meu is shared state: it gates reports here and the three balance actions in
    // AtualizarComandosSaldo.
    m_meu = aberto && doUsuario;
    QAction* comando = ToolbarAberturaFechamento->actCustom1;
    comando->setText(aberto ? QStringLiteral("F5-Fechar caixa") : QStringLiteral("F2-Abrir caixa"));
    comando->setIcon(IconeImagem(TListaImagem::imlCadastro, aberto ? ImagemFechar : ImagemAbrir));
    const bool supervisor = Supervisor();
    // Opening on any register; closing for the cash supervisor or the user who opened it.
    comando->setEnabled((!Vazio(ds) && !aberto) || (aberto && supervisor) || (!supervisor && doUsuario));

    // Both totals are recalculated on every scroll of the register list, straight from the balance
    // rows.
    RxCalcEditSaldoInicial->SetValue(DmCaixaAbertura->SomarSaldoInicial());
    RxCalcEditSaldoAtual->SetValue(DmCaixaAbertura->SomarSaldoAtual());
    ToolbarAberturaFechamento->actRelatorios->setEnabled(m_meu);
    // This runs last because it reads the m_meu value set above.
    AtualizarComandosSaldo();
}

void TFrmCaixa::AtualizarComandosSaldo()
{
    if (!m_permitido)
        return;
    const TDataSet* saldo = DmCaixaAbertura->dtsAberturaSaldo;
    const bool linha = !Vazio(saldo);
    // The code is trimmed so a padded "CHQ " still counts as a cheque.
    const bool cheque = linha && Texto(saldo, "CdTipoRecebimento").trimmed() == QLatin1String("CHQ");
    const bool positivo = linha && saldo->FieldByName(QStringLiteral("SaldoAtual"))->AsMoney() > Money();
    T_FrmModeloCadastroToolbar* t = ToolbarAberturaFechamento;
    // For example, a CHQ row with a balance of 100.00 enables only the withdrawal. A cash row with
    // a balance of 0 enables only the adjustment.
    t->actCustom3->setEnabled(m_meu && linha && !cheque);
    t->actCustom4->setEnabled(m_meu && positivo);
    t->actCustom5->setEnabled(m_meu && positivo && !cheque);
}

// This has no m_permitido check: without the right, the lists are never opened and both buttons
// stay disabled.
void TFrmCaixa::AtualizarComandosMovimentacao()
{
    const TDataSet* mov = DmCaixaMovimentacao->dts;
    const TDataSet* abertura = DmCaixaAbertura->dts;
    const bool selecionada = !Vazio(mov);
    const bool estornada = selecionada && mov->FieldByName(QStringLiteral("SitEstorno"))->AsInteger() > 0;
    // The reversal needs the selected opening itself to be still open and opened by the logged
    // user; the register chosen in the first tab plays no part.
    const bool abertaDoUsuario = !Vazio(abertura)
        && !abertura->FieldByName(QStringLiteral("DataHoraAbertura"))->IsNull()
        && abertura->FieldByName(QStringLiteral("DataHoraFechamento"))->IsNull()
        && abertura->FieldByName(QStringLiteral("IdUsuarioAbertura"))->AsInteger() == UsuarioLogado();
    ToolbarMovimentacao->actCustom1->setEnabled(selecionada && abertaDoUsuario && !estornada);
    ToolbarMovimentacao->actCustom2->setEnabled(selecionada && !estornada);
}

// Called for each painted cell. The bounds check keeps out rows that are not in the list, and the
// row is read by index, without moving the cursor.
bool TFrmCaixa::MovimentacaoEstornada(int Linha) const
{
    const TDataSet* mov = DmCaixaMovimentacao->dts;
    if (Vazio(mov) || Linha < 0 || Linha >= mov->RecordCount())
        return false;
    return mov->ValorNaLinha(Linha, mov->FieldByName(QStringLiteral("SitEstorno"))->Index()).toInt() > 0;
}

void TFrmCaixa::actAbrirFecharExecute()
{
    TDataSet* ds = DmCaixa->dts;
    if (Vazio(ds))
        return;
    // Whether to open or close comes from the current row, read before the confirmation dialog.
    const bool abrir = !CaixaAberto();
    const QString nome = Texto(ds, "NomeCaixa");
    const int idCaixa = ds->FieldByName(QStringLiteral("IdCaixa"))->AsInteger();
    if (!Dialogos().PerguntaSimNao(Atencao,
            (abrir ? QStringLiteral("Confirma a abertura do caixa ")
                   : QStringLiteral("Confirma o fechamento do caixa "))
                + nome + QStringLiteral("?"),
            TTipoMensagem::Confirmacao))
        return;
    if (abrir)
        DmCaixaAbertura->AbrirCaixa(idCaixa, ds->FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger());
    else
        DmCaixaAbertura->FecharCaixa(idCaixa);
    // The refresh can move the cursor, so Locate brings it back to the same register before the
    // buttons are worked out again.
    ToolbarAberturaFechamento->actAtualizarExecute();
    ds->Locate(QStringLiteral("IdCaixa"), idCaixa);
    AtualizarComandos();
    // After an opening, the closing time is empty and the method stops here, so the report is
    // offered only after a closing.
    if (Vazio(ds) || ds->FieldByName(QStringLiteral("DataHoraFechamento"))->IsNull())
        return;
    if (!Dialogos().PerguntaSimNao(windowTitle(),
            QStringLiteral(
                "Deseja imprimir o relatório Relação de movimentações por abertura de caixa do caixa?"),
            TTipoMensagem::Informacao))
        return;
    const QDateTime abertura = ds->FieldByName(QStringLiteral("DataHoraAbertura"))->AsDateTime();
    TLista parametros;
    parametros.Add(QStringLiteral("IdCaixa"), idCaixa);
    parametros.Add(
        QStringLiteral("IdCaixaAbertura"), ds->FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger());
    // The opening time is both the start and the end of the period, so the report covers that one
    // opening day.
    parametros.Add(QStringLiteral("DateEditDataInicio"), abertura);
    parametros.Add(QStringLiteral("DateEditDataFinal"), abertura);
    RelatorioCaixa::Executar(QStringLiteral("RelacaoMovimentacaoAberturaCaixa"), parametros);
}

void TFrmCaixa::AjustarSaldo(int Tipo)
{
    TDataSet* saldo = DmCaixaAbertura->dtsAberturaSaldo;
    if (Vazio(saldo))
        return;
    const QString origem = Texto(saldo, "CdTipoRecebimento").trimmed();
    TFrmCaixaAjusteSaldo dialogo(this, m_conexao);
    dialogo.Preparar(Tipo, origem, Texto(saldo, "NomeTipoRecebimento").trimmed());
    if (ExecutarModal(dialogo) != QDialog::Accepted)
        return;
    // Tipo indexes this array, so the dialog kinds must keep positions 0, 1 and 2 in this order:
    // adjustment, withdrawal, transfer.
    static const char* const tipos[] = { "AJU", "RET", "TRF" };
    const int id
        = DmCaixaAbertura->AjustarSaldo(saldo->FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger(),
            origem, dialogo.CdTipoRecebimentoDestino(), QString::fromLatin1(tipos[Tipo]),
            dialogo.Observacao(), dialogo.Valor(), dialogo.Cheque());
    // This recomputes the totals and buttons from the balances as now stored.
    AtualizarComandos();
    // The receipt is printed after the movement has been written, so an error here leaves the
    // movement stored.
    DmCaixaMovimentacao->ImprimirComprovante(id, true);
}

void TFrmCaixa::PageControlCadastroChange()
{
    // The base class handles the switch first; the rest needs the permitted right and a current
    // page.
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    if (!m_permitido || !pagina)
        return;
    if (pagina == TabSheetMovimentacao) {
        // Detail lists are opened only once a search has opened the openings; before that, the tab
        // stays empty.
        for (TDataSet* ds : { DmCaixaMovimentacao->dts, DmLancamentoCredito->dts, DmCaixaLancamento->dts })
            if (!ds->Active() && DmCaixaAbertura->dts->Active())
                ds->Open();
    } else {
        AtualizarComandos();
    }
}

void TFrmCaixa::actLocalizarMovimentacaoExecute()
{
    TDataSet* aberturas = DmCaixaAbertura->dts;
    // The list is closed before the filter changes, so the new filter is the one used when it
    // opens again.
    if (aberturas->Active())
        aberturas->Close();
    // With no register selected, currentData().toInt() gives 0.
    DmCaixaAbertura->FiltrarAberturas(
        DBLookupComboCaixa->currentData().toInt(), DateEditDataInicio->date(), DateEditDataFinal->date());
    aberturas->Open();
    for (TDataSet* ds : { DmCaixaMovimentacao->dts, DmLancamentoCredito->dts, DmCaixaLancamento->dts })
        if (!ds->Active())
            ds->Open();
    ToolbarMovimentacao->AtualizarEstadoActions();
    AtualizarComandosMovimentacao();
}

void TFrmCaixa::actEstornarExecute()
{
    const TDataSet* mov = DmCaixaMovimentacao->dts;
    if (Vazio(mov))
        return;
    const int id = mov->FieldByName(QStringLiteral("IdCaixaMovimentacao"))->AsInteger();
    const QDateTime quando = mov->FieldByName(QStringLiteral("DataHoraMovimentacao"))->AsDateTime();
    if (!Dialogos().PerguntaSimNao(Atencao,
            QStringLiteral("A movimentação ") + FormatarNumero(u"#,###", double(id))
                + QStringLiteral(" realizada em ") + FormatarDataHora(u"dd/mm/yyyy hh:nn:ss", quando)
                + QStringLiteral(" será estornada agora. Confirma?"),
            TTipoMensagem::Aviso, true))
        return;
    // A supervisor authorises their own reversal. Anyone else needs the dialog's approval, and a
    // refusal ends here with nothing changed.
    int autorizador = UsuarioLogado();
    if (!Supervisor()) {
        QString justificativa;
        if (!DmCaixaMovimentacao->AutorizarEstorno(autorizador, justificativa))
            return;
    }
    DmCaixaMovimentacao->EstornarMovimentacao(id, UsuarioLogado(), autorizador);
    ToolbarMovimentacao->actAtualizarExecute();
    AtualizarComandosMovimentacao();
}

void TFrmCaixa::actSegundaViaExecute()
{
    const TDataSet* mov = DmCaixaMovimentacao->dts;
    if (Vazio(mov))
        return;
    TFrmCaixaComprovante comprovante(this, m_conexao);
    comprovante.PersistirPosicao = PersistirPosicao;
    // The second argument is true when the movement has no credit rows, or when the credit list is
    // closed.
    comprovante.DefinirMovimentacao(mov->FieldByName(QStringLiteral("IdCaixaMovimentacao"))->AsInteger(),
        Vazio(DmLancamentoCredito->dts));
    ExecutarModal(comprovante);
}

void TFrmCaixa::actRelatoriosMovimentacaoExecute()
{
    const TDataSet* aberturas = DmCaixaAbertura->dts;
    // Both checks throw, so reports need a search done and at least one movement listed.
    if (!aberturas->Active())
        throw EKelvora(QStringLiteral("Efetue a pesquisa."));
    const TDataSet* mov = DmCaixaMovimentacao->dts;
    if (Vazio(mov))
        throw EKelvora(QStringLiteral("Não há nenhuma movimentação de caixa."));
    TLista& p = ToolbarMovimentacao->ParametrosRelatorio;
    // Cleared first, so no parameter from an earlier report stays behind.
    p.Clear();
    p.Add(QStringLiteral("IdCaixa"), DBLookupComboCaixa->currentData().toInt());
    p.Add(QStringLiteral("DateEditDataInicio"), DateEditDataInicio->date());
    p.Add(QStringLiteral("DateEditDataFinal"), DateEditDataFinal->date());
    p.Add(QStringLiteral("IdCaixaAbertura"),
        aberturas->FieldByName(QStringLiteral("IdCaixaAbertura"))->AsInteger());
    p.Add(QStringLiteral("IdCaixaMovimentacao"),
        mov->FieldByName(QStringLiteral("IdCaixaMovimentacao"))->AsInteger());
    ToolbarMovimentacao->actRelatoriosExecute();
}
