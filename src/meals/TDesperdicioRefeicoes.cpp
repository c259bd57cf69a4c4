/*
 * Builds a leftover report onto a page that already has a vertical layout: a toolbar whose custom
 * action queries, a date range, a grid over TDmRefeicaoDesperdicio's dataset, and a bold totals
 * label. Consultar checks the range and reopens the dataset filtered by canteen and dates.
 * Changing either date closes it. The dataset's open and close events redraw the totals, so the
 * label always shows either the totals of the open query or the prompt. The object is parented to
 * the page and lives as long as it.
 */
#include "meals/TDesperdicioRefeicoes.h"

#include "access/TDmControleAcesso2.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "meals/TDmRefeicaoDesperdicio.h"
#include "ui/DatasetModel.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QDateEdit* CriarData(QWidget* pai, const char* nome, const QDate& data)
{
    auto* d = new QDateEdit(data, pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Quantities are shown with thousands grouping and three decimals.
QString Quantidade(const Money& valor)
{
    return FormatarNumero(u",0.000", valor);
}

} // namespace

TDesperdicioRefeicoes::TDesperdicioRefeicoes(QWidget* Pagina, T_DmModeloConexao* Conexao) : QObject(Pagina)
{
    DmRefeicaoDesperdicio = new TDmRefeicaoDesperdicio(this, Conexao);
    // The page must already carry a QVBoxLayout; the static_cast does not check this.
    auto* layout = static_cast<QVBoxLayout*>(Pagina->layout());

    Toolbar = new T_FrmModeloCadastroToolbar(Pagina);
    Toolbar->setObjectName(QStringLiteral("ToolbarDesperdicio"));
    layout->addWidget(Toolbar);
    Toolbar->OcultarComandosCadastro(true);
    Toolbar->actCustom1->setText(QStringLiteral("F2-Consultar"));
    Toolbar->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Atualizar));
    Toolbar->DefinirExecucao(Toolbar->actCustom1, [this] { Consultar(); });

    const QDate hoje = QDate::currentDate();
    // The -6 gives a seven-day range including today, for example the 4th to the 10th when today
    // is the 10th.
    DateEditDataInicial = CriarData(Pagina, "DateEditDataInicial", hoje.addDays(-6));
    DateEditDataFinal = CriarData(Pagina, "DateEditDataFinal", hoje);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data inicial"), DateEditDataInicial, Pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data final"), DateEditDataFinal, Pagina));
    filtro->addStretch(1);
    layout->addLayout(filtro);

    TDataSet* lista = DmRefeicaoDesperdicio->dts;
    for (auto [campo, largura] : { std::pair { "DataRefeicao", 11 }, std::pair { "NomeProduto", 30 },
             std::pair { "QtdePreparada", 12 }, std::pair { "QtdeSobra", 12 },
             std::pair { "ValorPreparado", 15 }, std::pair { "ValorSobra", 15 },
             std::pair { "_PercentualSobra", 10 } })
        lista->FieldByName(QString::fromLatin1(campo))->SetDisplayWidth(largura);
    Toolbar->Inicializar(Funcionalidade::Refeicao, lista, DateEditDataInicial);
    Toolbar->DefinirPermissaoCustom(1, Funcionalidade::Refeicao, TipoAcesso::Leitura);
    DBGrid = CriarGradeDados(Toolbar->DatasourceCadastro, Pagina);
    DBGrid->setObjectName(QStringLiteral("DBGridDesperdicio"));
    ManterColunasGradeAjustadas(DBGrid);
    layout->addWidget(DBGrid, 1);
    LabelTotais = new QLabel(Pagina);
    LabelTotais->setObjectName(QStringLiteral("LabelTotais"));
    QFont negrito = LabelTotais->font();
    negrito.setBold(true);
    LabelTotais->setFont(negrito);
    layout->addWidget(LabelTotais);

    // Both events refresh the label, so it changes whenever a query opens or the list closes.
    for (TEvento<TDataSet&>* e : { &lista->AfterOpen, &lista->AfterClose })
        e->Conectar([this](TDataSet&) { AtualizarTotais(); });
    // A changed date closes the list, so the grid and totals never show another period; F2 must be
    // pressed again.
    connect(DateEditDataInicial, &QDateEdit::dateChanged, this, &TDesperdicioRefeicoes::Fechar);
    connect(DateEditDataFinal, &QDateEdit::dateChanged, this, &TDesperdicioRefeicoes::Fechar);
    // Sets the label once before any dataset event fires.
    AtualizarTotais();
}

void TDesperdicioRefeicoes::Consultar()
{
    if (DateEditDataFinal->date() < DateEditDataInicial->date()) {
        Dialogos().MensagemBotoes(Toolbar->window()->windowTitle(),
            QStringLiteral("A data final não pode ser anterior à data inicial."), TTipoMensagem::Erro,
            { QStringLiteral("OK") }, 0, 0, false);
        return;
    }
    // Canteen 0 is used when there is no DmControleAcesso2.
    const int cantina = DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.IdCantina : 0;
    TDataSet* lista = DmRefeicaoDesperdicio->dts;
    // Closed before the filter changes, then reopened so the new filter takes effect.
    lista->Close();
    DmRefeicaoDesperdicio->Filtrar(cantina, DateEditDataInicial->date(), DateEditDataFinal->date());
    lista->Open();
}

void TDesperdicioRefeicoes::Fechar()
{
    DmRefeicaoDesperdicio->dts->Close();
}

void TDesperdicioRefeicoes::AtualizarTotais()
{
    if (!DmRefeicaoDesperdicio->dts->Active()) {
        LabelTotais->setText(QStringLiteral("Informe o período e consulte (F2)."));
        return;
    }
    const TDmRefeicaoDesperdicio::TTotais t = DmRefeicaoDesperdicio->Totais();
    // When no percentage comes back, the label shows "-" in its place.
    const std::optional<Money> percentual
        = TDmRefeicaoDesperdicio::PercentualSobra(t.QtdePreparada, t.QtdeSobra);
    LabelTotais->setText(
        QStringLiteral("Preparadas: %1 (R$ %2)    Sobras: %3 (R$ %4)    Sobra: %5")
            .arg(Quantidade(t.QtdePreparada), t.ValorPreparado.Formatar(), Quantidade(t.QtdeSobra),
                t.ValorSobra.Formatar(),
                percentual ? FormatarNumero(u",0.0", *percentual) + QLatin1Char('%') : QStringLiteral("-")));
}
