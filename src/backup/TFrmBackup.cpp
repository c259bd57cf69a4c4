/*
 * Backup window with two pages, each driven by its own toolbar and data module. The Configuração
 * page edits the global parameter row through TDmParametroGlobalBackup, shows the remote file
 * fields read-only and shows the server and database of the current connection entry as plain
 * text. The Agendamentos page pairs a fixed-width grid of the schedule rows with editors for the
 * selected row. Each page's dataset opens when the page is selected, in PageControlCadastroChange.
 */
#include "backup/TFrmBackup.h"

#include "backup/TDmBackupAgendamento.h"
#include "backup/TDmParametroGlobalBackup.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/ControlesDados.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesInterface.h"
#include "ui/TConstrutorFormulario.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Field names are read as Latin-1 and labels as UTF-8, since the labels carry accented characters.
TDefinicaoCampo Campo(
    const char* campo, const char* rotulo, int largura = 0, TTipoControle tipo = TTipoControle::Edit)
{
    return { QString::fromLatin1(campo), QString::fromUtf8(rotulo), tipo, largura };
}

T_FrmModeloCadastroToolbar* NovaToolbar(QWidget* pagina, const char* nome, TDataSet* dataSet)
{
    // The page must already have a layout; the toolbar's data source is bound before the toolbar
    // is added.
    auto* toolbar = new T_FrmModeloCadastroToolbar(pagina);
    toolbar->setObjectName(QString::fromLatin1(nome));
    toolbar->DatasourceCadastro->SetDataSet(dataSet);
    pagina->layout()->addWidget(toolbar);
    return toolbar;
}

} // namespace

TFrmBackup::TFrmBackup(QWidget* parent, T_DmModeloConexao* conexao, const TEntradaConexao& entrada)
    : T_FrmModeloCadastro(parent)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Backup"));
    // Both data modules exist before the pages, which bind their controls to them, and FormCreate
    // runs only after both pages are built.
    DmParametroGlobal = new TDmParametroGlobalBackup(this, conexao);
    DmBackupAgendamento = new TDmBackupAgendamento(this, conexao);
    CriarConfiguracao(entrada);
    CriarAgendamentos();
    FormCreate();
    resize(800, 460);
}

void TFrmBackup::CriarConfiguracao(const TEntradaConexao& entrada)
{
    TabSheetConfiguracao = AdicionarPagina(QStringLiteral("Configuração"));
    ToolbarConfiguracao = NovaToolbar(TabSheetConfiguracao, "ToolbarConfiguracao", DmParametroGlobal->dts);
    TDataSource* fonte = ToolbarConfiguracao->DatasourceCadastro;

    auto* kelvoBackup = new QGroupBox(QStringLiteral("KelvoBackup"), TabSheetConfiguracao);
    TConstrutorFormulario construtorRemoto(fonte);
    construtorRemoto.Construir(
        { Campo("KelvoBackup_ArquivoRemotoVersao", "Versão do arquivo remoto", 12, TTipoControle::NumberEdit),
            Campo("KelvoBackup_ArquivoRemotoURL", "Endereço do arquivo remoto") },
        kelvoBackup);
    EditArquivoRemotoVersao
        = construtorRemoto.Controle<TDBEdit>(QStringLiteral("KelvoBackup_ArquivoRemotoVersao"));
    EditArquivoRemotoURL = construtorRemoto.Controle<TDBEdit>(QStringLiteral("KelvoBackup_ArquivoRemotoURL"));
    // Written by the backup service, never by the user.
    for (TDBEdit* edit : { EditArquivoRemotoVersao, EditArquivoRemotoURL }) {
        // Read-only and also disabled, so the user can neither type into nor focus them.
        DefinirEditavel(edit, false);
        edit->setEnabled(false);
    }
    TabSheetConfiguracao->layout()->addWidget(kelvoBackup);

    auto* servidor = new QGroupBox(QStringLiteral("Servidor de banco de dados"), TabSheetConfiguracao);
    TConstrutorFormulario construtorServidor(fonte);
    QFormLayout* formulario = construtorServidor.Construir(
        { Campo(
              "KelvoBackup_PastaDestinoBackup", "Pasta do servidor onde serão salvos os arquivos de backup"),
            Campo("KelvoBackup_QtdeArquivosMantidos", "Quantidade de arquivos de backup mantidos", 6,
                TTipoControle::NumberEdit) },
        servidor);
    EditPastaDestinoBackup
        = construtorServidor.Controle<TDBEdit>(QStringLiteral("KelvoBackup_PastaDestinoBackup"));
    EditQtdeArquivosMantidos
        = construtorServidor.Controle<TDBEdit>(QStringLiteral("KelvoBackup_QtdeArquivosMantidos"));
    // These edits show the connection entry as given and are bound to no field, so saving never
    // writes them.
    const auto texto = [servidor](const char* nome, const QString& valor) {
        auto* edit = new QLineEdit(valor, servidor);
        edit->setObjectName(QString::fromLatin1(nome));
        DefinirEditavel(edit, false);
        return edit;
    };
    EditServidor = texto("EditServidor", entrada.NomeServidor);
    EditBancoDados = texto("EditBancoDados", entrada.BancoDados);
    formulario->addRow(QStringLiteral("Servidor"), EditServidor);
    formulario->addRow(QStringLiteral("Banco de dados"), EditBancoDados);
    TabSheetConfiguracao->layout()->addWidget(servidor);
    // The cast assumes AdicionarPagina gives the page a QVBoxLayout; the stretch keeps both groups
    // at the top.
    static_cast<QVBoxLayout*>(TabSheetConfiguracao->layout())->addStretch();

    // The parameter row comes with the database: never inserted nor deleted.
    ToolbarConfiguracao->actDataSetInsert->setVisible(false);
    ToolbarConfiguracao->actDataSetDelete->setVisible(false);
    // Initialised last, after its actions are hidden and its controls exist.
    ToolbarConfiguracao->Inicializar(IdFuncionalidadeBackup, DmParametroGlobal->dts, EditPastaDestinoBackup);
}

void TFrmBackup::CriarAgendamentos()
{
    TabSheetAgendamentos = AdicionarPagina(QStringLiteral("Agendamentos"));
    TDataSet* dts = DmBackupAgendamento->dts;
    ToolbarBackupAgendamento = NovaToolbar(TabSheetAgendamentos, "ToolbarBackupAgendamento", dts);
    TDataSource* fonte = ToolbarBackupAgendamento->DatasourceCadastro;

    QStringList colunas { QStringLiteral("Hora") };
    colunas << TDmBackupAgendamento::CamposDias();
    // Only Hora and the seven day flags stay visible, giving eight columns; the id, the type and
    // the calculated type are hidden.
    for (TField* campo : dts->ListaCampos())
        campo->SetVisible(colunas.contains(campo->FieldName()));
    DBGridBackupAgendamento = CriarGradeDados(fonte, TabSheetAgendamentos);
    DBGridBackupAgendamento->setObjectName(QStringLiteral("DBGridBackupAgendamento"));
    DBGridBackupAgendamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every column 60 pixels, also after each reload (the grid sizes columns by their fields
    // then, queued too: this runs after it).
    const auto larguras = [grade = DBGridBackupAgendamento, n = int(colunas.size())] {
        for (int i = 0; i < n; ++i)
            grade->setColumnWidth(i, 60);
    };
    connect(DBGridBackupAgendamento->model(), &QAbstractItemModel::modelReset, DBGridBackupAgendamento,
        [grade = DBGridBackupAgendamento, larguras] {
            larguras();
            QMetaObject::invokeMethod(grade, larguras, Qt::QueuedConnection);
        });
    // Applied once now, for the grid as first built.
    larguras();

    auto* campos = new QWidget(TabSheetAgendamentos);
    // Hora gets an edit of width 6; each day gets a combo of width 8 labelled with its field's
    // display label.
    QList<TDefinicaoCampo> definicoes { Campo("Hora", "Hora", 6) };
    for (const QString& dia : TDmBackupAgendamento::CamposDias())
        definicoes << TDefinicaoCampo { dia, dts->FieldByName(dia)->DisplayLabel(), TTipoControle::ComboBox,
            8 };
    TConstrutorFormulario construtor(fonte);
    construtor.Construir(definicoes, campos);
    EditHora = construtor.Controle<TDBEdit>(QStringLiteral("Hora"));
    // Four characters typed ("0730"), as a validator: a length limit would also cut the
    // stored hours shown with five ("22:00").
    EditHora->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]{0,4}")), EditHora));
    // ComboBoxesDia is filled at indexes 0 to 6, in CamposDias order.
    for (qsizetype i = 0; i < TDmBackupAgendamento::CamposDias().size(); ++i) {
        ComboBoxesDia[i] = construtor.Controle<TDBComboBox>(TDmBackupAgendamento::CamposDias().at(i));
        // The items match the fields' display values "Sim;Não".
        ComboBoxesDia[i]->DefinirItens({ QStringLiteral("Sim"), QStringLiteral("Não") });
    }

    auto* corpo = new QWidget(TabSheetAgendamentos);
    auto* linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(0, 0, 0, 0);
    // Wide enough for every day column, with room for the scroll bar.
    QTableView* grade = DBGridBackupAgendamento;
    grade->horizontalHeader()->setStretchLastSection(false);
    // Example: eight columns give 480 pixels, plus two frame widths, the vertical scroll bar's
    // hint and, when visible, the row header's width.
    grade->setFixedWidth(60 * int(colunas.size()) + 2 * grade->frameWidth()
        + grade->verticalScrollBar()->sizeHint().width()
        + (grade->verticalHeader()->isVisible() ? grade->verticalHeader()->sizeHint().width() : 0));
    // The fixed width already holds every column, so no horizontal bar is needed.
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linha->addWidget(grade, 0);
    auto* direita = new QVBoxLayout;
    direita->addWidget(campos);
    direita->addStretch();
    // Stretch 1 gives the editor column all remaining width while the grid keeps its fixed size.
    linha->addLayout(direita, 1);
    TabSheetAgendamentos->layout()->addWidget(corpo);
    LabelObservacao = new QLabel(
        QStringLiteral("Obs: Todos os backups realizados são do tipo completo."), TabSheetAgendamentos);
    LabelObservacao->setObjectName(QStringLiteral("LabelObservacao"));
    LabelObservacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TabSheetAgendamentos->layout()->addWidget(LabelObservacao);

    ToolbarBackupAgendamento->Inicializar(IdFuncionalidadeBackup, dts, EditHora);
}

void TFrmBackup::PageControlCadastroChange()
{
    // The base handling runs first; then the selected page's dataset is opened only if it is
    // closed, so returning to a page keeps its rows and position.
    T_FrmModeloCadastro::PageControlCadastroChange();
    QWidget* pagina = PaginaAtual();
    // Any other page yields null and opens nothing.
    TDataSet* dts = pagina == TabSheetConfiguracao ? DmParametroGlobal->dts
        : pagina == TabSheetAgendamentos           ? DmBackupAgendamento->dts
                                                   : nullptr;
    if (dts && !dts->Active())
        dts->Open();
}
