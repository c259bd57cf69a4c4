/*
 * Builds the filter row, toolbar and grid of consumption records on a page and keeps them
 * consistent with three data modules it owns. The canteen combo moves the canteen list's cursor,
 * and Localizar reads the canteen from that cursor, the attendant from the combo's data and the
 * dates and account text from their boxes, then reopens the consumption list. Any filter change
 * closes a non-empty list, and every open, close or scroll of the list re-enables the receipt-copy
 * and detail commands only when rows exist. The expected order is the constructor, Inicializar,
 * PrepararFiltros, then Abrir when the tab is entered.
 */
#include "counter/TConsumosRegistrados.h"

#include "access/TDmUsuario.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "registers/TDmCantina.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// A closed list counts as empty, so callers need no separate Active check.
bool Vazio(const TDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

QDateEdit* CriarData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* CriarCombo(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(180);
    return c;
}

} // namespace

TConsumosRegistrados::TConsumosRegistrados(QWidget* Pagina, T_DmModeloConexao* Conexao,
    TDmLancamentoConsumo::TTipoCartao TipoCartao, bool ComConta, const QStringList& Colunas)
    : QObject(Pagina), m_tipoCartao(TipoCartao)
{
    DmLancamentoConsumo = new TDmLancamentoConsumo(this, Conexao);
    DmCantina = new TDmCantina(this, Conexao);
    DmUsuario = new TDmUsuario(this, Conexao);
    DmLancamentoConsumo->FiltrarLancamentoConsumo(0);

    Toolbar = new T_FrmModeloCadastroToolbar(Pagina);
    Pagina->layout()->addWidget(Toolbar);
    Toolbar->OcultarComandosCadastro();
    Toolbar->actLocalizar->setVisible(true);
    // The reports linked to the window start from the period and canteen on screen.
    Toolbar->actRelatorios->setVisible(true);
    // The report parameters are read when the command runs, so they follow the filters on screen
    // at that moment.
    Toolbar->DefinirExecucao(Toolbar->actRelatorios, [this] {
        TLista& p = Toolbar->ParametrosRelatorio;
        p.Clear();
        p.Add(QStringLiteral("DataInicial"), DateEditDataInicial->date());
        p.Add(QStringLiteral("DataFinal"), DateEditDataFinal->date());
        const QVariant cantina = RxDBLookupComboCantina->currentData();
        // No canteen chosen, or a null id, sends 0.
        p.Add(QStringLiteral("IdCantina"), cantina.isValid() && !cantina.isNull() ? cantina.toInt() : 0);
        Toolbar->actRelatoriosExecute();
    });

    auto* filtro = new QHBoxLayout;
    RxDBLookupComboCantina = CriarCombo(Pagina, "RxDBLookupComboCantina");
    DateEditDataInicial = CriarData(Pagina, "DateEditDataInicial");
    DateEditDataFinal = CriarData(Pagina, "DateEditDataFinal");
    RxDBLookupComboUsuario = CriarCombo(Pagina, "RxDBLookupComboUsuario");
    filtro->addWidget(CaixaRotulada(QStringLiteral("Cantina"), RxDBLookupComboCantina, Pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data da venda (inicial)"), DateEditDataInicial, Pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Data da venda (final)"), DateEditDataFinal, Pagina));
    filtro->addWidget(CaixaRotulada(QStringLiteral("Usuário"), RxDBLookupComboUsuario, Pagina));
    if (ComConta) {
        edtContaDescricao = new QLineEdit(Pagina);
        edtContaDescricao->setObjectName(QStringLiteral("edtContaDescricao"));
        filtro->addWidget(CaixaRotulada(QStringLiteral("Conta"), edtContaDescricao, Pagina), 1);
    } else {
        filtro->addStretch();
    }
    // The page must already have a QVBoxLayout: toolbar, filter row and grid stack in that order.
    static_cast<QVBoxLayout*>(Pagina->layout())->addLayout(filtro);

    // The grid shares its width by the fields' widths: names shorter, date and discount whole.
    for (auto [campo, largura] : { std::pair { "NomeCantina", 16 }, std::pair { "NomeUsuario", 20 },
             std::pair { "ContaDescricao", 24 }, std::pair { "DataHoraConsumo", 19 },
             std::pair { "QtdeItens", 10 }, std::pair { "ValorTotal", 12 }, std::pair { "ValorDesconto", 15 },
             std::pair { "_TotalGeral", 12 } })
        DmLancamentoConsumo->dts->FieldByName(QString::fromLatin1(campo))->SetDisplayWidth(largura);
    DBGrid = CriarGradeDados(Toolbar->DatasourceCadastro, Pagina);
    // Only a DatasetModel grid gets its columns limited to Colunas, in the given order.
    if (auto* modelo = qobject_cast<DatasetModel*>(DBGrid->model())) {
        QList<TColunaGrade> colunas;
        for (const QString& c : Colunas)
            colunas.append({ c, {} });
        modelo->DefinirColunas(colunas);
    }
    ManterColunasGradeAjustadas(DBGrid);
    Pagina->layout()->addWidget(DBGrid);

    TDataSet* lista = DmLancamentoConsumo->dts;
    // Each of the three list events recomputes the commands, so they never stay enabled on a
    // closed list.
    for (TEvento<TDataSet&>* e : { &lista->AfterOpen, &lista->AfterClose, &lista->AfterScroll })
        e->Conectar([this](TDataSet&) { AtualizarComandos(); });

    // A list found for other filters is never left on screen.
    connect(RxDBLookupComboCantina, &QComboBox::currentIndexChanged, this, [this] {
        // Moving the canteen list's cursor is what makes Localizar filter by the chosen canteen,
        // since it reads IdCantina from the current row.
        const QVariant id = RxDBLookupComboCantina->currentData();
        if (id.isValid() && DmCantina->dts->Active())
            DmCantina->dts->Locate(QStringLiteral("IdCantina"), id);
        Fechar();
    });
    connect(RxDBLookupComboUsuario, &QComboBox::currentIndexChanged, this, &TConsumosRegistrados::Fechar);
    connect(DateEditDataInicial, &QDateEdit::dateChanged, this, &TConsumosRegistrados::Fechar);
    connect(DateEditDataFinal, &QDateEdit::dateChanged, this, &TConsumosRegistrados::Fechar);
    if (edtContaDescricao)
        connect(edtContaDescricao, &QLineEdit::textChanged, this, &TConsumosRegistrados::Fechar);
}

void TConsumosRegistrados::Inicializar(
    int IdFuncionalidade, std::function<void()> SegundaVia, std::function<void()> Detalhamento)
{
    T_FrmModeloCadastroToolbar* t = Toolbar;
    t->actCustom1->setText(QStringLiteral("F11-2ª via do comprovante"));
    t->actCustom2->setText(QStringLiteral("F4-Detalhamento"));
    t->actCustom1->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Imprimir));
    t->actCustom2->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Visualizar));
    t->DefinirExecucao(t->actLocalizar, [this] { Localizar(); });
    t->DefinirExecucao(t->actCustom1, std::move(SegundaVia));
    t->DefinirExecucao(t->actCustom2, std::move(Detalhamento));
    t->Inicializar(IdFuncionalidade, DmLancamentoConsumo->dts, RxDBLookupComboCantina);
    // The two custom commands, copy and detail, are always permitted regardless of the user's
    // rights.
    t->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 0);
    t->DefinirPermissaoCustom(2, FuncionalidadeEspecial::SemprePermitida, 0);
    t->AtualizarBotoes();
    AtualizarComandos();
}

void TConsumosRegistrados::PrepararFiltros()
{
    DmCantina->FiltrarComConsumoDoUsuario();
    DmUsuario->FiltrarAtendentesConsumo();
    // Blocking the date signals keeps the new dates from calling Fechar.
    const QSignalBlocker inicial(DateEditDataInicial);
    const QSignalBlocker final(DateEditDataFinal);
    // The default period starts eight days before today and ends today.
    DateEditDataInicial->setDate(QDate::currentDate().addDays(-8));
    DateEditDataFinal->setDate(QDate::currentDate());
}

void TConsumosRegistrados::Abrir()
{
    // The list is opened only once; later entries into the tab keep what was found.
    if (!DmLancamentoConsumo->dts->Active())
        DmLancamentoConsumo->dts->Open();
    AbrirFiltros(DmCantina->dts, RxDBLookupComboCantina, DmUsuario->dts, RxDBLookupComboUsuario);
    RxDBLookupComboCantina->setFocus();
}

void TConsumosRegistrados::Localizar()
{
    TDataSet* lista = DmLancamentoConsumo->dts;
    const TDataSet* cantinas = DmCantina->dts;
    // With no canteens, or the list closed, the canteen filter is 0.
    const int idCantina
        = Vazio(cantinas) ? 0 : cantinas->FieldByName(QStringLiteral("IdCantina"))->AsInteger();
    // The list is closed before the filter changes and opened again after it, so the new criteria
    // take effect.
    lista->Close();
    DmLancamentoConsumo->FiltrarLancamentos(idCantina, RxDBLookupComboUsuario->currentData().toInt(),
        DateEditDataInicial->date(), DateEditDataFinal->date(),
        edtContaDescricao ? edtContaDescricao->text().trimmed() : QString(), m_tipoCartao);
    lista->Open();
    AtualizarComandos();
}

bool TConsumosRegistrados::TemLinhas() const
{
    return !Vazio(DmLancamentoConsumo->dts);
}

void TConsumosRegistrados::Fechar()
{
    TDataSet* lista = DmLancamentoConsumo->dts;
    // An empty list is left open; only a list with rows is closed.
    if (lista->Active() && !lista->IsEmpty())
        lista->Close();
}

void TConsumosRegistrados::AtualizarComandos()
{
    const bool linhas = TemLinhas();
    Toolbar->actCustom1->setEnabled(linhas);
    Toolbar->actCustom2->setEnabled(linhas);
}

void TConsumosRegistrados::AbrirFiltros(
    TDataSet* cantinas, QComboBox* ComboCantina, TDataSet* usuarios, QComboBox* ComboUsuario)
{
    // Each combo is filled only the first time its list opens, so a selection survives later
    // calls.
    if (!cantinas->Active()) {
        cantinas->Open();
        // Blocking the combo keeps clearing and filling it from closing the consumption list or
        // moving the canteen cursor.
        const QSignalBlocker bloqueio(ComboCantina);
        ComboCantina->clear();
        for (cantinas->First(); !cantinas->Eof(); cantinas->Next())
            ComboCantina->addItem(cantinas->FieldByName(QStringLiteral("NomeCantina"))->AsString(),
                cantinas->FieldByName(QStringLiteral("IdCantina"))->AsInteger());
        // Returning to the first row keeps the list's cursor on the canteen the combo selects at
        // index 0.
        cantinas->First();
        // An empty canteen list leaves the combo with no selection.
        ComboCantina->setCurrentIndex(cantinas->IsEmpty() ? -1 : 0);
    }
    if (!usuarios->Active()) {
        usuarios->Open();
        const QSignalBlocker bloqueio(ComboUsuario);
        ComboUsuario->clear();
        ComboUsuario->addItem(QStringLiteral("(Todos)"), 0);
        for (usuarios->First(); !usuarios->Eof(); usuarios->Next())
            ComboUsuario->addItem(usuarios->FieldByName(QStringLiteral("NomeUsuario"))->AsString(),
                usuarios->FieldByName(QStringLiteral("IdUsuario"))->AsInteger());
        ComboUsuario->setCurrentIndex(0);
    }
}
