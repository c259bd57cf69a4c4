/*
 * Shows the credit postings of one cash movement and prints its receipt. The constructor builds
 * one page: a toolbar with its registration commands hidden, a caption, and a grid bound through
 * the toolbar's data source to the credit data module's dataset, plus two always-allowed commands
 * for A4 and dot-matrix receipts. DefinirMovimentacao must come before any print: it stores the
 * movement id that both print paths use and reopens the postings filtered to it. Imprimir picks
 * one of the two paths from the workstation's settings file.
 */
#include "cash/TFrmCaixaComprovante.h"

#include "cash/RelatorioCaixa.h"
#include "cash/TCaixaImpressaoMatricial.h"
#include "counter/TDmLancamentoCredito.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TLista.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/TaluIni.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TFrmCaixaComprovante::TFrmCaixaComprovante(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmCaixaComprovante"));
    setWindowTitle(QStringLiteral("Comprovante de movimentação de caixa"));
    DmLancamentoCredito = new TDmLancamentoCredito(this, conexao);

    TabSheetComprovante = AdicionarPagina(QStringLiteral("Comprovante"));
    ToolbarComprovante = new T_FrmModeloCadastroToolbar(TabSheetComprovante);
    ToolbarComprovante->setObjectName(QStringLiteral("ToolbarComprovante"));
    TabSheetComprovante->layout()->addWidget(ToolbarComprovante);
    ToolbarComprovante->OcultarComandosCadastro();
    TDataSource* fonte = ToolbarComprovante->DatasourceCadastro;
    fonte->SetDataSet(DmLancamentoCredito->dts);
    LabelSelecione = new QLabel(
        QStringLiteral("Selecione o tipo de recebimento que deseja imprimir"), TabSheetComprovante);
    LabelSelecione->setObjectName(QStringLiteral("LabelSelecione"));
    TabSheetComprovante->layout()->addWidget(LabelSelecione);
    DBGridCredito = CriarGradeDados(fonte, TabSheetComprovante);
    DBGridCredito->setObjectName(QStringLiteral("DBGridCredito"));
    // The grid shows only the posting's account description and value, and only when its model is
    // a DatasetModel.
    if (auto* modelo = qobject_cast<DatasetModel*>(DBGridCredito->model()))
        modelo->DefinirColunas({ { QStringLiteral("ContaDescricao"), {} }, { QStringLiteral("Valor"), {} } });
    TabSheetComprovante->layout()->addWidget(DBGridCredito);

    QAction* a4 = ToolbarComprovante->actCustom1;
    a4->setText(QStringLiteral("F9-Recibo formato A4"));
    QAction* matricial = ToolbarComprovante->actCustom2;
    matricial->setText(QStringLiteral("F10-Recibo formato matricial"));
    a4->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Visualizar));
    matricial->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Imprimir));
    ToolbarComprovante->DefinirExecucao(a4, [this] { ImprimirA4(); });
    ToolbarComprovante->DefinirExecucao(matricial, [this] { ImprimirMatricial(); });
    ToolbarComprovante->Inicializar(Funcionalidade::Caixas, DmLancamentoCredito->dts, DBGridCredito);
    // The two print commands are always allowed, whatever the operator's rights over the Caixas
    // functionality passed just above.
    ToolbarComprovante->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    ToolbarComprovante->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 0);
    FormCreate();
    // Runs after FormCreate, so the buttons show the permissions just set.
    ToolbarComprovante->AtualizarBotoes();
    resize(560, 320);
}

void TFrmCaixaComprovante::DefinirMovimentacao(int IdCaixaMovimentacao, bool Compacto)
{
    m_idCaixaMovimentacao = IdCaixaMovimentacao;
    if (Compacto) {
        // Without credit postings there is nothing to choose: only the two print commands show.
        LabelSelecione->hide();
        MostrarParteJanela(DBGridCredito, false);
        // Only the commands stay, so the window shrinks to 392 wide and to its minimum height,
        // never below 114.
        resize(392, qMax(114, minimumSizeHint().height()));
    }
    TDataSet& creditos = *DmLancamentoCredito->dts;
    // Closed if open, refiltered to this movement, then reopened, so the grid never keeps rows of
    // a previous movement.
    if (creditos.Active())
        creditos.Close();
    DmLancamentoCredito->FiltrarCaixaMovimentacao(IdCaixaMovimentacao);
    creditos.Open();
}

void TFrmCaixaComprovante::ImprimirA4()
{
    TLista parametros;
    // The stored report reads the movement from this named parameter.
    parametros.Add(QStringLiteral("IdCaixaMovimentacao"), m_idCaixaMovimentacao);
    RelatorioCaixa::Executar(QStringLiteral("ComprovanteDeCaixa"), parametros);
}

void TFrmCaixaComprovante::ImprimirMatricial()
{
    // Uses the window's connection and the id stored by DefinirMovimentacao.
    TCaixaImpressaoMatricial(false, 0, m_conexao).ImprimirComprovanteCaixa(m_idCaixaMovimentacao);
}

void TFrmCaixaComprovante::Imprimir()
{
    // A missing key reads as 1, so the dot-matrix receipt is the default. Any nonzero value picks
    // it, and only 0 picks A4.
    if (LerInteiroIni(QStringLiteral("ImpressoraMatricial"), QStringLiteral("Matricial"), 1) != 0)
        ImprimirMatricial();
    else
        ImprimirA4();
}
