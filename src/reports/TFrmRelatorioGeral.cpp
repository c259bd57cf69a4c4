/*
 * Lists the report catalogue in a tree filtered by typed words, keeps the fields of the one
 * selected report in m_relatorio, and passes each toolbar action to a TDmRelatorioGeral owned by
 * the form. Typing restarts a one-second timer; its timeout, or Enter, calls Buscar, which reruns
 * the categorised query, rebuilds the tree and then re-reads the selection through
 * FraKelvoTreeViewRelatorioChange. Most actions check Selecionado(), call the data module with
 * m_relatorio's code and then call AtualizarArvore, so the tree and m_relatorio reflect the
 * change. Whether the user is the administrator is read once in the constructor and decides which
 * actions are permitted, the widths and the window size.
 */
#include "reports/TFrmRelatorioGeral.h"

#include "access/TDmControleAcesso2.h"
#include "data/Funcionalidades.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "reports/TDmRelatorioFuncionalidade.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/TFrmRelatorioGeralSalvar.h"
#include "ui/Dialogos.h"
#include "ui/FuncoesInterface.h"
#include "ui/TDmImagem.h"
#include "ui/TFraKelvoTreeView2.h"
#include "ui/T_FrmModeloCadastroRelacionamento.h"
#include "ui/T_FrmModeloCadastroToolbar.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"
#include "util/Formatacao.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Minimum window width for the administrator; the constructor takes the larger of this and the
// size hint.
constexpr int LarguraAdministrador = 682;
// For the administrator, the minimum width shared by the search box, the tree and the data line.
constexpr int LarguraBusca = 641;
constexpr int LarguraUsuario = 460;
// Fixed tree height for other users, applied on first activation together with hiding the data
// line.
constexpr int AlturaArvoreUsuario = 260;
constexpr int LarguraBotao = 84;

// Used by FiltroFormato for any format other than FR2 or FR3, including the empty format left when
// nothing is selected.
const QString FiltroPadrao = QStringLiteral("Arquivos Fast Report 3|*.fr3");

// Removes every occurrence of the mark, in any letter case, then trims: "Vendas (personalizado)"
// gives "Vendas". The stripped name is what the import question compares with the file name and
// what goes back to AlterarDados.
QString SemMarcaPersonalizado(QString Nome)
{
    Nome.remove(QStringLiteral("(Personalizado)"), Qt::CaseInsensitive);
    return Nome.trimmed();
}

} // namespace

TFrmRelatorioGeral::TFrmRelatorioGeral(QWidget* parent, T_DmModeloConexao* conexao)
    : T_FrmModeloCadastro(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmRelatorioGeral"));
    setWindowTitle(QStringLiteral("Relatórios"));
    // Read once, so a later change of login does not change what this open form offers.
    m_administrador = TDmRelatorioGeral::UsuarioAdministrador();

    TabSheetRelatorios = AdicionarPagina(QStringLiteral("Relatórios"));
    ToolBarRelatorio = new T_FrmModeloCadastroToolbar(TabSheetRelatorios);
    ToolBarRelatorio->setObjectName(QStringLiteral("ToolBarRelatorio"));
    TabSheetRelatorios->layout()->addWidget(ToolBarRelatorio);

    auto* rotulo = new QLabel(QStringLiteral("Busca por relatório"), TabSheetRelatorios);
    EdtBuscaRelatorio = new QLineEdit(TabSheetRelatorios);
    EdtBuscaRelatorio->setObjectName(QStringLiteral("EdtBuscaRelatorio"));
    rotulo->setBuddy(EdtBuscaRelatorio);
    FraKelvoTreeViewRelatorio = new TFraKelvoTreeView2(TabSheetRelatorios);
    FraKelvoTreeViewRelatorio->setObjectName(QStringLiteral("FraKelvoTreeViewRelatorio"));
    FraKelvoTreeViewRelatorio->TreeView->setHeaderHidden(true);
    EdtDadosRelatorioSelecionado = new QLineEdit(TabSheetRelatorios);
    EdtDadosRelatorioSelecionado->setObjectName(QStringLiteral("EdtDadosRelatorioSelecionado"));
    EdtDadosRelatorioSelecionado->setReadOnly(true);
    DefinirEditavel(EdtDadosRelatorioSelecionado, false);
    auto* layout = qobject_cast<QBoxLayout*>(TabSheetRelatorios->layout());
    layout->addWidget(rotulo);
    layout->addWidget(EdtBuscaRelatorio);
    // Stretch factor 1 gives the tree all the extra height of the page.
    layout->addWidget(FraKelvoTreeViewRelatorio, 1);
    layout->addWidget(EdtDadosRelatorioSelecionado);

    TimerBuscaRelatorio = new QTimer(this);
    TimerBuscaRelatorio->setObjectName(QStringLiteral("TimerBuscaRelatorio"));
    TimerBuscaRelatorio->setInterval(1000);
    // Typing restarts the wait; the tree is rebuilt a second after the last keystroke.
    connect(EdtBuscaRelatorio, &QLineEdit::textChanged, TimerBuscaRelatorio, qOverload<>(&QTimer::start));
    // The timer stops itself, so each pause in typing runs one search rather than one per second.
    connect(TimerBuscaRelatorio, &QTimer::timeout, this, Protegido(this, [this] {
        TimerBuscaRelatorio->stop();
        BuscarRelatorios();
    }));
    // Enter searches at once and stops any pending timer, so the same search does not run again a
    // second later.
    connect(EdtBuscaRelatorio, &QLineEdit::returnPressed, this, Protegido(this, [this] {
        TimerBuscaRelatorio->stop();
        BuscarRelatorios();
    }));
    connect(FraKelvoTreeViewRelatorio->TreeView, &QTreeWidget::itemSelectionChanged, this,
        Protegido(this, [this] { FraKelvoTreeViewRelatorioChange(); }));

    T_FrmModeloCadastroToolbar* barra = ToolBarRelatorio;
    // Every action starts hidden and the toolbar's datasource has no dataset; only the entries
    // below are shown or given handlers.
    barra->OcultarTodas();
    barra->SetIdFuncionalidade(FuncionalidadeEspecial::SemprePermitida);
    barra->DatasourceCadastro->SetDataSet(nullptr);
    // Each entry binds one toolbar action to its caption, image and the member function it runs;
    // the loop below applies them.
    const struct
    {
        QAction* Acao;
        const char* Texto;
        int Imagem;
        void (TFrmRelatorioGeral::*Execucao)();
    } acoes[] = {
        { barra->actCustom1, "F10-Imprimir", ImagemCadastro::Imprimir,
            &TFrmRelatorioGeral::actImprimirExecute },
        { barra->actDataSetInsert, "F2-Inserir", ImagemCadastro::Inserir,
            &TFrmRelatorioGeral::actInserirExecute },
        { barra->actDataSetEdit, "F4-Alterar", ImagemCadastro::Desenhar,
            &TFrmRelatorioGeral::actAlterarExecute },
        { barra->actCustom2, "F7-Alterar dados", ImagemCadastro::Alterar,
            &TFrmRelatorioGeral::actAlterarDadosExecute },
        { barra->actDataSetDelete, "F3-Apagar", ImagemCadastro::Apagar,
            &TFrmRelatorioGeral::actApagarExecute },
        { barra->actAtualizar, "F8-Atualizar", ImagemCadastro::Atualizar,
            &TFrmRelatorioGeral::AtualizarArvore },
        { barra->actCustom3, "F11-Importar", ImagemCadastro::Importar,
            &TFrmRelatorioGeral::actImportarExecute },
        { barra->actCustom4, "F12-Exportar", ImagemCadastro::Exportar,
            &TFrmRelatorioGeral::actExportarExecute },
        { barra->actCustom5, "F9-Guias", ImagemCadastro::Funcionalidades,
            &TFrmRelatorioGeral::actGuiasExecute },
        { barra->actCustom11, "Buscar texto no código relatório", ImagemCadastro::Pesquisar,
            &TFrmRelatorioGeral::actBuscarTextoCodigoExecute },
    };
    for (const auto& a : acoes) {
        a.Acao->setText(QString::fromUtf8(a.Texto));
        a.Acao->setIcon(IconeImagem(TListaImagem::imlCadastro, a.Imagem));
        // The member pointer is captured by value, so each action calls its own handler on this
        // form.
        barra->DefinirExecucao(a.Acao, [this, f = a.Execucao] { (this->*f)(); });
    }
    // On the toolbar's own button list the search is named as the designed action; the
    // operations menu shows the menu item's caption.
    barra->actCustom11->setIconText(QStringLiteral("Buscar texto em código relatório"));
    barra->actCustom11->setToolTip(QStringLiteral("Buscar texto em código relatório"));
    barra->PopupMenuOperacoes->addAction(barra->actCustom11);
    barra->actAtualizar->setVisible(true);

    // Custom slot 1 (print) is permitted for every user; slots 2, 3, 4, 5 and 11 (change data,
    // import, export, guides, search in code) only for the administrator.
    barra->DefinirPermissaoCustom(1, FuncionalidadeEspecial::SemprePermitida, 1);
    if (m_administrador) {
        for (int slot : { 2, 3, 4, 5, 11 })
            barra->DefinirPermissaoCustom(slot, FuncionalidadeEspecial::SemprePermitida, 1);
        for (QAction* acao : { barra->actDataSetInsert, barra->actDataSetDelete, barra->actDataSetEdit })
            acao->setVisible(true);
        barra->actOperacoes->setVisible(true);
        // The search, the tree and the data line share one width.
        for (QWidget* w :
            { static_cast<QWidget*>(EdtBuscaRelatorio), static_cast<QWidget*>(FraKelvoTreeViewRelatorio),
                static_cast<QWidget*>(EdtDadosRelatorioSelecionado) })
            w->setMinimumWidth(LarguraBusca);
    }

    using B = TBotaoToolbar;
    // Print comes first, then insert, delete and edit; this order is independent of the order of
    // the table above.
    barra->DefinirOrdemBotoes({ B::btCustom1, B::btInserir, B::btExcluir, B::btEditar, B::btCustom2,
        B::btAtualizar, B::btCustom3, B::btCustom4, B::btCustom5, B::btAnterior, B::btProximo, B::btConfirmar,
        B::btCancelar, B::btAuditoria, B::btOperacoes, B::btRelatorios, B::btLocalizar });

    // Parented to the form, so the data module lives exactly as long as the form; it must exist
    // before FormCreate and before any search.
    DmRelatorioGeral = new TDmRelatorioGeral(this, conexao);
    EdtBuscaRelatorio->setFocus();
    FormCreate();
    // Buttons 84 pixels wide, wider where the caption needs it; the window is as wide as its
    // toolbar, so that no button is pushed into the toolbar's overflow menu.
    for (QAction* acao : barra->aclCadastro())
        if (QWidget* botao = barra->ToolBarCadastro->widgetForAction(acao))
            botao->setMinimumWidth(LarguraBotao);
    // Example: an administrator's window is at least 682 by 520; with a size hint 700 wide it
    // opens 700 wide. Other users get at least 460 by 400.
    resize(qMax(m_administrador ? LarguraAdministrador : LarguraUsuario, sizeHint().width()),
        m_administrador ? 520 : 400);
    setTabOrder(EdtBuscaRelatorio, FraKelvoTreeViewRelatorio->TreeView);
}

TFrmRelatorioGeral::~TFrmRelatorioGeral() = default;

void TFrmRelatorioGeral::AoPrimeiraAtivacao()
{
    T_FrmModeloCadastro::AoPrimeiraAtivacao();
    // Other users see no data line, and their tree keeps a fixed 260-pixel height.
    if (!m_administrador) {
        EdtDadosRelatorioSelecionado->hide();
        FraKelvoTreeViewRelatorio->setFixedHeight(AlturaArvoreUsuario);
    }
    // An empty text runs the categorised query with no words, filling the tree before the user
    // types.
    Buscar(QString());
    EdtBuscaRelatorio->setFocus();
}

void TFrmRelatorioGeral::BuscarRelatorios()
{
    Buscar(EdtBuscaRelatorio->text());
}

void TFrmRelatorioGeral::Buscar(const QString& Texto)
{
    // The dataset is closed before the query changes and reopened after, so the new filter takes
    // effect before the tree reads it.
    TDataSet& lista = *DmRelatorioGeral->dtsPesquisaCategorizado;
    lista.Close();
    DmRelatorioGeral->PesquisarCategorizado(Texto);
    lista.Open();
    auto campo = [&lista](const char* nome) {
        return lista.FieldByName(QString::fromLatin1(nome));
    };
    QList<TField*> dados;
    // FraKelvoTreeViewRelatorioChange reads items by these same field names, so a field read there
    // must also be listed here.
    for (const char* nome : { "IdRelatorio", "CdRelatorio", "NomeRelatorio", "Formato", "StModelo", "Modulo",
             "Versao", "ListaUnidadeVisivel", "ListaUnidadeNaoVisivel", "ListaCategoria",
             "Calc_DataRelatorioStr", "Tamanho" })
        dados << campo(nome);
    // Blank or whitespace-only text passes false as the second flag; any other text passes true.
    FraKelvoTreeViewRelatorio->Configurar(false, !Texto.trimmed().isEmpty(), false, dados,
        { campo("ModuloDescricao"), campo("Categoria"), campo("NomeRelatorio") },
        { campo("Modulo"), campo("Categoria"), campo("Calc_CategoriaCdRelatorio") }, false);
    // Re-read after rebuilding so m_relatorio never keeps a report the new tree does not select.
    FraKelvoTreeViewRelatorioChange();
}

void TFrmRelatorioGeral::AtualizarArvore()
{
    // Reloads with the query as it last ran, without reading the search box again.
    FraKelvoTreeViewRelatorio->Recarregar();
    FraKelvoTreeViewRelatorioChange();
}

void TFrmRelatorioGeral::FraKelvoTreeViewRelatorioChange()
{
    const QList<TDadosTreeViewItem> itens = FraKelvoTreeViewRelatorio->ItensSelecionados();
    // With no item or several items selected, the descriptor and the data line are emptied, so the
    // actions see no report.
    if (itens.size() != 1) {
        m_relatorio.Limpar();
        EdtDadosRelatorioSelecionado->clear();
        return;
    }
    const TDadosTreeViewItem& item = itens.first();
    auto valor = [this, &item](const char* nome) {
        return FraKelvoTreeViewRelatorio->ValorDadoItem(item, QString::fromLatin1(nome));
    };
    auto texto = [&valor](const char* nome) {
        const QVariant v = valor(nome);
        // A null column becomes an empty string.
        return v.isNull() ? QString() : v.toString();
    };
    m_relatorio.Limpar();
    m_relatorio.IdRelatorio = valor("IdRelatorio").toInt();
    m_relatorio.Tamanho = valor("Tamanho").toInt();
    m_relatorio.CdRelatorio = texto("CdRelatorio");
    m_relatorio.Formato = texto("Formato");
    m_relatorio.Modulo = texto("Modulo");
    m_relatorio.Versao = texto("Versao");
    m_relatorio.ListaUnidadeVisivel = texto("ListaUnidadeVisivel");
    m_relatorio.ListaUnidadeNaoVisivel = texto("ListaUnidadeNaoVisivel");
    m_relatorio.ListaCategoria = texto("ListaCategoria");
    m_relatorio.StModelo = valor("StModelo").toBool();
    m_relatorio.NomeRelatorio = SemMarcaPersonalizado(texto("NomeRelatorio"));
    // One line carries size, date, version, both unit lists in brackets, code and format; the
    // cursor moves back to its start so the size shows first.
    EdtDadosRelatorioSelecionado->setText(QStringLiteral("Tamanho: ")
        + FormatarNumero(u"#,.", double(m_relatorio.Tamanho)) + QStringLiteral(" bytes")
        + QStringLiteral("   Data: ") + texto("Calc_DataRelatorioStr") + QStringLiteral("   Versao: ")
        + m_relatorio.Versao + QStringLiteral("   ListaUnidadeVisivel: [") + m_relatorio.ListaUnidadeVisivel
        + QStringLiteral("]") + QStringLiteral("   ListaUnidadeNaoVisivel: [")
        + m_relatorio.ListaUnidadeNaoVisivel + QStringLiteral("]") + QStringLiteral("   CdRelatorio: ")
        + m_relatorio.CdRelatorio + QStringLiteral("   Formato: ") + m_relatorio.Formato);
    EdtDadosRelatorioSelecionado->setCursorPosition(0);
}

QString TFrmRelatorioGeral::FiltroFormato() const
{
    // Compared trimmed and in upper case: " fr2 " chooses the FR2 filter.
    const QString formato = m_relatorio.Formato.trimmed().toUpper();
    if (formato == QStringLiteral("FR2"))
        return FiltroFR2;
    if (formato == QStringLiteral("FR3"))
        return FiltroFR3;
    return FiltroPadrao;
}

void TFrmRelatorioGeral::actImprimirExecute()
{
    // Runs the report with no parameter list.
    if (Selecionado())
        DmRelatorioGeral->Executar(m_relatorio.CdRelatorio);
}

void TFrmRelatorioGeral::actInserirExecute()
{
    // This form always creates new reports in the FR3 format.
    DmRelatorioGeral->NovoRelatorio(QStringLiteral("FR3"));
    AtualizarArvore();
}

void TFrmRelatorioGeral::actAlterarExecute()
{
    if (!Selecionado())
        return;
    // The tree is reloaded after the designer returns, so saves made there appear.
    DmRelatorioGeral->EditarRelatorio(m_relatorio.CdRelatorio, false);
    AtualizarArvore();
}

void TFrmRelatorioGeral::actAlterarDadosExecute()
{
    if (!Selecionado())
        return;
    // A model report (StModelo) can be changed, deleted or overwritten by import only by the
    // administrator.
    if (m_relatorio.StModelo && !m_administrador)
        throw EKelvora(
            QStringLiteral("Este relatório é modelo e por isto não pode ter seus dados alterados."));
    // The code is kept before the dialog, so AlterarDados finds the row by the code it had when
    // selected, whatever the dialog leaves in m_relatorio.
    const QString codigo = m_relatorio.CdRelatorio;
    TFrmRelatorioGeralSalvar dados(this, m_conexao);
    dados.CarregarDescritor(m_relatorio);
    if (dados.Executar() != QDialog::Accepted)
        return;
    DmRelatorioGeral->AlterarDados(codigo, m_relatorio);
    AtualizarArvore();
}

void TFrmRelatorioGeral::actApagarExecute()
{
    if (!Selecionado())
        return;
    if (m_relatorio.StModelo && !m_administrador)
        throw EKelvora(QStringLiteral("Não é permitido excluir relatório modelo."));
    // Only a result of 0, the OK button, goes on to delete.
    if (Dialogos().MensagemBotoes(windowTitle(), QStringLiteral("Apagar relatório?"),
            TTipoMensagem::Confirmacao, { QStringLiteral("OK"), QStringLiteral("Cancelar") }, 1, 0, false)
        != 0)
        return;
    DmRelatorioGeral->ExcluirRelatorio(m_relatorio.CdRelatorio);
    AtualizarArvore();
}

void TFrmRelatorioGeral::actImportarExecute()
{
    if (!Selecionado())
        return;
    if (m_relatorio.StModelo && !m_administrador)
        throw EKelvora(
            QStringLiteral("Este relatório é modelo. Não é possível importar um arquivo sobre o mesmo."));
    const QString arquivo = Dialogos().AbrirArquivo(QStringLiteral("Importar relatório de"), FiltroFormato());
    if (arquivo.isEmpty())
        return;
    // completeBaseName keeps everything before the last dot: ".../Vendas.v2.fr3" gives
    // "Vendas.v2", which differs from "Vendas" and so is named in the question as well.
    const QString nomeArquivo = QFileInfo(arquivo).completeBaseName();
    QString pergunta
        = QStringLiteral("Confirma substituir o relatório \"") + m_relatorio.NomeRelatorio + QLatin1Char('"');
    if (nomeArquivo != m_relatorio.NomeRelatorio)
        pergunta += QStringLiteral(" pelo \"") + nomeArquivo + QLatin1Char('"');
    pergunta += QLatin1Char('?');
    if (Dialogos().MensagemBotoes(windowTitle(), pergunta, TTipoMensagem::Confirmacao,
            { QStringLiteral("OK"), QStringLiteral("Cancelar") }, 1, 0, false)
        != 0)
        return;
    DmRelatorioGeral->ImportarArquivo(m_relatorio.CdRelatorio, arquivo);
    AtualizarArvore();
}

void TFrmRelatorioGeral::actExportarExecute()
{
    if (!Selecionado())
        return;
    const QString formato = m_relatorio.Formato.trimmed().toUpper();
    // FR2 reports export as .frf; every other format, including empty, as .fr3.
    const QString extensao = formato == QStringLiteral("FR2") ? QStringLiteral("frf") : QStringLiteral("fr3");
    const QString arquivo = Dialogos().SalvarArquivo(
        QStringLiteral("Exportar relatório para"), FiltroFormato(), m_relatorio.NomeRelatorio, extensao);
    if (!arquivo.isEmpty())
        DmRelatorioGeral->ExportarArquivo(m_relatorio.CdRelatorio, arquivo);
}

void TFrmRelatorioGeral::actGuiasExecute()
{
    // The id of the selection, not Selecionado(), is what this action checks.
    if (m_relatorio.IdRelatorio == 0)
        throw EKelvora(QStringLiteral("Nenhum relatório selecionado."));
    // The functionality table is created once per form; the flag is set only after creation
    // returns, so a failure is retried on the next click.
    if (!m_tabelaFuncionalidadePronta) {
        if (!DmControleAcesso2)
            throw EKelvora(QStringLiteral("O controle de acesso não foi iniciado."));
        DmControleAcesso2->CriarTabelaFuncionalidade();
        m_tabelaFuncionalidadePronta = true;
    }
    auto* vinculos = new TDmRelatorioFuncionalidade(nullptr, m_conexao);
    // Filtered to the selected report before the relation window shows it.
    vinculos->FiltrarPorRelatorio(m_relatorio.IdRelatorio);
    T_FrmModeloCadastroRelacionamento janela(this);
    janela.MostrarRelacionamento(QStringLiteral("Relatório selecionado: ") + m_relatorio.NomeRelatorio,
        vinculos, FuncionalidadeEspecial::SemprePermitida, QStringLiteral("IdFuncionalidade"),
        QStringLiteral("IdFuncionalidade"), QStringLiteral("IdFuncionalidade"),
        QStringLiteral("FlagParticipante"), QStringLiteral("NomeFuncionalidade"));
}

void TFrmRelatorioGeral::actBuscarTextoCodigoExecute()
{
    const std::optional<QString> texto = Dialogos().Entrada(QStringLiteral("Informações sobre relatórios"),
        QStringLiteral("Texto para busca no código fonte"), QString());
    // Cancelling the input stops here; an accepted empty text still searches.
    if (!texto)
        return;
    const QString nomes = DmRelatorioGeral->BuscarTextoNoCodigo(*texto);
    // An empty result, meaning no report matched, gets its own message instead of an empty list.
    const QString mensagem = nomes.isEmpty() ? QStringLiteral("Nenhum registro encontrado.")
                                             : QStringLiteral("Relatórios encontrados: \n") + nomes;
    Dialogos().MensagemBotoes(
        windowTitle(), mensagem, TTipoMensagem::Informacao, { QStringLiteral("OK") }, 0, 0, false);
}
