/*
 * Edits the report's script text beside a tree of what can be inserted into it: the registered
 * script functions and variables grouped by category, plus the report's own variables. On every
 * ModeloAlterado the text is reloaded from the model and the tree rebuilt. When the text field
 * emits Confirmado, the script goes back to the document as one undo step. Double-clicking a tree
 * item inserts its stored text at the cursor.
 */
#include "reports/designer/TEditorScript.h"

#include "reports/designer/CamposFormulario.h"
#include "reports/engine/RegistroScript.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QSplitter>
#include <QTreeWidget>

namespace {
// This role holds the text a double-click inserts; category rows have none.
constexpr int PapelInsercao = Qt::UserRole + 1;
}

TEditorScript::TEditorScript(TDocumentoDesigner* documento, QWidget* parent)
    : QWidget(parent), m_documento(documento)
{
    auto* layout = new QHBoxLayout(this);
    auto* divisor = new QSplitter(this);
    m_texto = new TCampoTextoLongo(divisor);
    m_texto->setTabChangesFocus(false);
    m_texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_arvore = new QTreeWidget(divisor);
    m_arvore->setHeaderLabel(QStringLiteral("Funções e variáveis"));
    divisor->addWidget(m_texto);
    divisor->addWidget(m_arvore);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    layout->addWidget(divisor);

    connect(m_texto, &TCampoTextoLongo::Confirmado, this, [this] { Aplicar(); });
    connect(
        m_arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Inserir(item); });
    connect(documento, &TDocumentoDesigner::ModeloAlterado, this, [this] { Atualizar(); });
    Atualizar();
}

QPlainTextEdit* TEditorScript::Texto() const
{
    return m_texto;
}

void TEditorScript::Atualizar()
{
    m_texto->DefinirTexto(m_documento->Modelo().Script);
    MontarArvore();
}

void TEditorScript::MontarArvore()
{
    m_arvore->clear();
    // Categories sorted by name: " Variáveis Kelvora" starts with a space to come first.
    QMap<QString, QTreeWidgetItem*> categorias;
    // Looks the category up by name and creates its row on first use; the map entry is taken by
    // reference, so the new row is stored in it directly.
    const auto categoria = [&](const QString& nome) {
        QTreeWidgetItem*& item = categorias[nome];
        if (!item) {
            item = new QTreeWidgetItem(QStringList { nome.trimmed() });
            // Category rows are only enabled, not selectable, so they act as headings.
            item->setFlags(Qt::ItemIsEnabled);
        }
        return item;
    };
    for (const TFuncaoScript& f : RegistroScript::Funcoes()) {
        auto* item = new QTreeWidgetItem(
            categoria(f.Categoria), QStringList { f.Declaracao.isEmpty() ? f.Nome : f.Declaracao });
        item->setToolTip(0, f.Declaracao + QLatin1Char('\n') + f.Descricao);
        // Functions insert their name followed by empty parentheses, so a function named Nome
        // inserts Nome().
        item->setData(0, PapelInsercao, f.Nome + QStringLiteral("()"));
    }
    for (const TVariavelScript& v : RegistroScript::Variaveis()) {
        auto* item = new QTreeWidgetItem(categoria(v.Categoria), QStringList { v.Nome });
        item->setToolTip(0, v.Descricao);
        item->setData(0, PapelInsercao, v.Nome);
    }
    const TModeloRelatorio& modelo = m_documento->Modelo();
    // The report's own variables get a category only when there is at least one.
    if (!modelo.Variaveis.isEmpty()) {
        QTreeWidgetItem* pai = categoria(QStringLiteral(" Variáveis do relatório"));
        for (const TVariavelModelo& v : modelo.Variaveis) {
            auto* item = new QTreeWidgetItem(pai, QStringList { v.Nome });
            item->setToolTip(0, v.Expressao);
            item->setData(0, PapelInsercao, v.Nome);
        }
    }
    // QMap iterates in key order, so the top-level rows come out sorted by their untrimmed names.
    for (auto it = categorias.cbegin(); it != categorias.cend(); ++it)
        m_arvore->addTopLevelItem(it.value());
    m_arvore->expandAll();
}

void TEditorScript::Inserir(QTreeWidgetItem* item)
{
    const QString texto = item ? item->data(0, PapelInsercao).toString() : QString();
    // Category rows and a null item give an empty string and insert nothing.
    if (texto.isEmpty())
        return;
    m_texto->insertPlainText(texto);
    m_texto->setFocus();
}

void TEditorScript::Aplicar()
{
    // Unchanged text returns early, so confirming without editing adds no undo step.
    if (m_texto->toPlainText() == m_documento->Modelo().Script)
        return;
    TModeloRelatorio modelo = m_documento->Modelo();
    modelo.Script = m_texto->toPlainText();
    m_documento->AlterarModelo(modelo, QStringLiteral("Alterar script"));
}
