/*
 * Edits the report's dialog pages and their controls. A tree lists each page with its controls as
 * children, a stacked area shows the page or control form, and a preview is given the selected
 * page. Every change copies the document's model, alters the copy and hands it back through
 * AlterarModelo; on ModeloAlterado the tree is rebuilt and the previous selection restored by
 * index. Tree items carry their page and control indices in two data roles, so Selecao reads the
 * position straight off the current item. m_atualizando keeps the tree's own signals during
 * rebuilds from reloading the forms midway.
 */
#include "reports/designer/TEditorDialogos.h"

#include "reports/designer/TFormControle.h"
#include "reports/designer/TPreviaDialogo.h"
#include "ui/TFraCheckListBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Roles on each tree item: the page index, and the control index (-1 for the page row itself).
constexpr int PapelDialogo = Qt::UserRole + 1;
constexpr int PapelControle = Qt::UserRole + 2;

// One insertable control kind: the menu caption, the name prefix passed to NomeUnico, and the
// default size.
struct TTipoNovo
{
    TTipoControleDialogo Tipo;
    const char* Nome;
    const char* Base;
    int Largura, Altura;
};

// The menu lists kinds in this table's order, and AdicionarControle looks kinds up here too.
const TTipoNovo TiposControle[] = {
    { TTipoControleDialogo::Rotulo, "Rótulo", "lbl", 100, 20 },
    { TTipoControleDialogo::Texto, "Caixa de texto", "edt", 150, 24 },
    { TTipoControleDialogo::Data, "Data", "dat", 110, 24 },
    { TTipoControleDialogo::Combo, "Lista de opções", "cbx", 150, 24 },
    { TTipoControleDialogo::Caixa, "Caixa de marcação", "chk", 150, 20 },
    // The program's own control: under its category, by its registered name, as large as the
    // frame it shows (measured when one is added).
    { TTipoControleDialogo::ListaMarcacao, "FraCheckListBox", "lst", 0, 0 },
    { TTipoControleDialogo::Botao, "Botão", "btn", 84, 28 },
};

} // namespace

TEditorDialogos::TEditorDialogos(TDocumentoDesigner* documento, QWidget* parent)
    : QWidget(parent), m_documento(documento)
{
    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    m_arvore = new QTreeWidget(this);
    m_arvore->setHeaderLabel(QStringLiteral("Páginas de diálogo"));
    esquerda->addWidget(m_arvore);
    auto* botoes = new QHBoxLayout;
    auto* novoDialogo = new QPushButton(QStringLiteral("Novo diálogo"), this);
    auto* novoControle = new QPushButton(QStringLiteral("Novo controle"), this);
    auto* remover = new QPushButton(QStringLiteral("Remover"), this);
    auto* menu = new QMenu(novoControle);
    // The submenu is created only for the first kind that needs it, so it is absent when no such
    // kind is listed.
    QMenu* kelvora = nullptr;
    for (const TTipoNovo& t : TiposControle) {
        const TTipoControleDialogo tipo = t.Tipo;
        QMenu* destino = menu;
        if (tipo == TTipoControleDialogo::ListaMarcacao) {
            if (!kelvora)
                kelvora = menu->addMenu(QStringLiteral("Componentes_Kelvora"));
            destino = kelvora;
        }
        destino->addAction(QString::fromUtf8(t.Nome), this, [this, tipo] {
            // Children carry their page index too, so a control can be added while a page or any
            // of its controls is selected; with nothing selected the action does nothing.
            const int dialogo = Selecao().first;
            if (dialogo >= 0)
                Selecionar(dialogo, AdicionarControle(dialogo, tipo));
        });
    }
    novoControle->setMenu(menu);
    botoes->addWidget(novoDialogo);
    botoes->addWidget(novoControle);
    botoes->addWidget(remover);
    esquerda->addLayout(botoes);
    layout->addLayout(esquerda, 1);

    m_propriedades = new QStackedWidget(this);
    // Index 0 is the placeholder, shown when no page is selected.
    m_propriedades->addWidget(new QLabel(QStringLiteral("Selecione um diálogo ou um controle."), this));
    m_formDialogo = new TFormDialogo(this);
    m_formControle = new TFormControle(this);
    m_propriedades->addWidget(m_formDialogo);
    m_propriedades->addWidget(m_formControle);
    // Hidden pages take no room, so rows do not stretch to the tallest page.
    connect(m_propriedades, &QStackedWidget::currentChanged, this, [this](int atual) {
        // For example, switching to the control form gives it Preferred width and Maximum height,
        // while the other two pages get Ignored in both directions.
        for (int i = 0; i < m_propriedades->count(); ++i)
            m_propriedades->widget(i)->setSizePolicy(i == atual
                    ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum)
                    : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    });
    auto* conteudo = new QWidget(this);
    auto* pilha = new QVBoxLayout(conteudo);
    pilha->addWidget(m_propriedades);
    // The stretch below the stack keeps a short form at the top of the scroll area instead of
    // spread over its height.
    pilha->addStretch();
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    layout->addWidget(rolagem, 1);
    m_previa = new TPreviaDialogo(this);
    auto* rolagemPrevia = new QScrollArea(this);
    // The preview has its own scroll area, so large dialogs scroll rather than widen the editor.
    rolagemPrevia->setWidget(m_previa);
    rolagemPrevia->setWidgetResizable(true);
    rolagemPrevia->setBackgroundRole(QPalette::Dark);
    layout->addWidget(rolagemPrevia, 2);

    connect(novoDialogo, &QPushButton::clicked, this, [this] { Selecionar(AdicionarDialogo()); });
    connect(remover, &QPushButton::clicked, this, [this] {
        // A selected control is removed in preference to its page; the page itself goes only when
        // its own row is selected.
        const auto [dialogo, controle] = Selecao();
        if (controle >= 0)
            RemoverControle(dialogo, controle);
        else if (dialogo >= 0)
            RemoverDialogo(dialogo);
    });
    connect(m_arvore, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_atualizando)
            MostrarSelecionado();
    });
    connect(m_formDialogo, &TFormDialogo::Alterado, this, [this](const TDialogoModelo& novo) {
        const int dialogo = Selecao().first;
        if (dialogo < 0)
            return;
        TModeloRelatorio modelo = m_documento->Modelo();
        // The form sends the whole edited page, which replaces the stored one at the selected
        // index.
        modelo.Dialogos[dialogo] = novo;
        m_documento->AlterarModelo(modelo, QStringLiteral("Alterar diálogo"));
    });
    connect(m_formControle, &TFormControle::Alterado, this, [this](const TControleDialogoModelo& novo) {
        const auto [dialogo, controle] = Selecao();
        // Applies only while a control row is selected; the page index then comes from the same
        // item.
        if (controle < 0)
            return;
        TModeloRelatorio modelo = m_documento->Modelo();
        modelo.Dialogos[dialogo].Controles[controle] = novo;
        m_documento->AlterarModelo(modelo, QStringLiteral("Alterar controle"));
    });
    connect(documento, &TDocumentoDesigner::ModeloAlterado, this, [this] { Atualizar(); });
    Atualizar();
}

QPair<int, int> TEditorDialogos::Selecao() const
{
    QTreeWidgetItem* item = m_arvore->currentItem();
    if (!item)
        return { -1, -1 };
    // Page rows store -1 as their control index, so a page selection reads as (page, -1).
    return { item->data(0, PapelDialogo).toInt(), item->data(0, PapelControle).toInt() };
}

void TEditorDialogos::Atualizar()
{
    // The selection is read before clear() destroys the items that hold it.
    const auto [dialogo, controle] = Selecao();
    m_atualizando = true;
    m_arvore->clear();
    const TModeloRelatorio& modelo = m_documento->Modelo();
    for (int d = 0; d < modelo.Dialogos.size(); ++d) {
        const TDialogoModelo& pagina = modelo.Dialogos[d];
        auto* item = new QTreeWidgetItem(
            m_arvore, QStringList { pagina.Nome + QStringLiteral(" — ") + pagina.Titulo });
        item->setData(0, PapelDialogo, d);
        item->setData(0, PapelControle, -1);
        for (int c = 0; c < pagina.Controles.size(); ++c) {
            const TControleDialogoModelo& ctl = pagina.Controles[c];
            auto* filho = new QTreeWidgetItem(item, QStringList { ctl.Nome });
            filho->setData(0, PapelDialogo, d);
            filho->setData(0, PapelControle, c);
        }
    }
    m_arvore->expandAll();
    m_atualizando = false;
    // Restores the old selection by index; Selecionar falls back where those indices no longer
    // exist.
    Selecionar(dialogo, controle);
}

void TEditorDialogos::Selecionar(int dialogo, int controle)
{
    m_atualizando = true;
    // A page index outside the tree gives no item, which clears the selection and brings back the
    // placeholder.
    QTreeWidgetItem* item
        = dialogo >= 0 && dialogo < m_arvore->topLevelItemCount() ? m_arvore->topLevelItem(dialogo) : nullptr;
    if (item && controle >= 0)
        item = controle < item->childCount() ? item->child(controle) : item;
    // Under the guard, the currentItemChanged handler does nothing; MostrarSelecionado below runs
    // once for the final item.
    m_arvore->setCurrentItem(item);
    m_atualizando = false;
    MostrarSelecionado();
}

void TEditorDialogos::MostrarSelecionado()
{
    const auto [dialogo, controle] = Selecao();
    const TModeloRelatorio& modelo = m_documento->Modelo();
    // The index is checked against the model as well as the tree before it is used to read a page.
    if (dialogo < 0 || dialogo >= modelo.Dialogos.size()) {
        m_propriedades->setCurrentIndex(0);
        m_previa->Limpar();
        return;
    }
    // The preview gets the page together with the control index, which is -1 when a page is
    // selected.
    m_previa->Mostrar(modelo.Dialogos[dialogo], controle);
    if (controle < 0) {
        m_formDialogo->Carregar(modelo.Dialogos[dialogo]);
        m_propriedades->setCurrentWidget(m_formDialogo);
    } else {
        m_formControle->Carregar(modelo.Dialogos[dialogo].Controles[controle]);
        m_propriedades->setCurrentWidget(m_formControle);
    }
}

int TEditorDialogos::AdicionarDialogo()
{
    TModeloRelatorio modelo = m_documento->Modelo();
    TDialogoModelo dialogo;
    dialogo.Nome = m_documento->NomeUnico(QStringLiteral("dlg"));
    // The page title defaults to the report title, or to the report name when the title is empty.
    dialogo.Titulo = modelo.Titulo.isEmpty() ? modelo.Nome : modelo.Titulo;
    modelo.Dialogos.append(dialogo);
    m_documento->AlterarModelo(modelo, QStringLiteral("Novo diálogo"));
    // Appended last, so the new page's index is the count minus one; the caller selects it.
    return int(modelo.Dialogos.size()) - 1;
}

void TEditorDialogos::RemoverDialogo(int dialogo)
{
    TModeloRelatorio modelo = m_documento->Modelo();
    modelo.Dialogos.removeAt(dialogo);
    m_documento->AlterarModelo(modelo, QStringLiteral("Remover diálogo"));
}

int TEditorDialogos::AdicionarControle(int dialogo, TTipoControleDialogo tipo)
{
    TModeloRelatorio modelo = m_documento->Modelo();
    // Starts at the first row, so a kind not in the table takes the first row's prefix and size.
    const TTipoNovo* novo = &TiposControle[0];
    for (const TTipoNovo& t : TiposControle)
        if (t.Tipo == tipo)
            novo = &t;
    TControleDialogoModelo controle;
    controle.Tipo = tipo;
    controle.Nome = m_documento->NomeUnico(QString::fromLatin1(novo->Base));
    controle.Largura = novo->Largura;
    controle.Altura = novo->Altura;
    if (tipo == TTipoControleDialogo::ListaMarcacao) {
        // Width and height come from the size hint of a freshly built frame, replacing the table's
        // zeros.
        const QSize tamanho = TFraCheckListBox().sizeHint();
        controle.Largura = tamanho.width();
        controle.Altura = tamanho.height();
    }
    // Below the lowest control, so a new one is never hidden behind another.
    int y = 12;
    // For example, controls at Y 12 with height 20 and at Y 40 with height 24 give y = max(12, 40,
    // 72) = 72. An empty page places its first control at 12.
    for (const TControleDialogoModelo& c : modelo.Dialogos[dialogo].Controles)
        y = std::max(y, c.Y + c.Altura + 8);
    controle.X = 12;
    controle.Y = y;
    // Kinds that show a caption start with their own name as their text.
    if (tipo == TTipoControleDialogo::Rotulo || tipo == TTipoControleDialogo::Caixa
        || tipo == TTipoControleDialogo::Botao)
        controle.Texto = controle.Nome;
    // Every kind except labels and buttons is bound to a parameter of the same name.
    if (tipo != TTipoControleDialogo::Rotulo && tipo != TTipoControleDialogo::Botao)
        controle.Parametro = controle.Nome;
    modelo.Dialogos[dialogo].Controles.append(controle);
    m_documento->AlterarModelo(modelo, QStringLiteral("Novo controle"));
    // The index of the appended control in its page, which the menu action uses to select it.
    return int(modelo.Dialogos[dialogo].Controles.size()) - 1;
}

void TEditorDialogos::RemoverControle(int dialogo, int controle)
{
    TModeloRelatorio modelo = m_documento->Modelo();
    modelo.Dialogos[dialogo].Controles.removeAt(controle);
    m_documento->AlterarModelo(modelo, QStringLiteral("Remover controle"));
}
