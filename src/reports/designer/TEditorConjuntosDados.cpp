/*
 * Edits the report's datasets and variables by copying the document's model, changing the copy and
 * handing it back through AlterarModelo with an undo caption. The widgets keep no state of their
 * own: Atualizar rebuilds the list, the name and SQL fields and the variables table from the model
 * whenever the document emits ModeloAlterado. m_atualizando stops the signals those rebuilds fire
 * from being taken as user edits. Name and SQL are committed on editingFinished or Confirmado, and
 * variables on each cell change. Testar commits before testing the SQL with the connection held in
 * m_conexao.
 */
#include "reports/designer/TEditorConjuntosDados.h"

#include "data/TDmConexao.h"
#include "reports/designer/CamposFormulario.h"
#include "reports/designer/TesteConjuntoDados.h"
#include "ui/CursorOcupado.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

// The test connection starts as DmConexao; DefinirConexao can replace it later.
TEditorConjuntosDados::TEditorConjuntosDados(TDocumentoDesigner* documento, QWidget* parent)
    : QWidget(parent), m_documento(documento), m_conexao(DmConexao)
{
    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Conjuntos de dados"), this));
    m_lista = new QListWidget(this);
    esquerda->addWidget(m_lista);
    auto* botoes = new QHBoxLayout;
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    auto* remover = new QPushButton(QStringLiteral("Remover"), this);
    botoes->addWidget(adicionar);
    botoes->addWidget(remover);
    esquerda->addLayout(botoes);
    esquerda->addWidget(new QLabel(QStringLiteral("Variáveis do relatório"), this));
    m_variaveis = new QTableWidget(0, 2, this);
    m_variaveis->setHorizontalHeaderLabels({ QStringLiteral("Nome"), QStringLiteral("Expressão") });
    m_variaveis->horizontalHeader()->setStretchLastSection(true);
    m_variaveis->verticalHeader()->hide();
    esquerda->addWidget(m_variaveis);
    auto* botoesVariaveis = new QHBoxLayout;
    auto* novaVariavel = new QPushButton(QStringLiteral("Nova variável"), this);
    auto* removerVariavel = new QPushButton(QStringLiteral("Remover variável"), this);
    botoesVariaveis->addWidget(novaVariavel);
    botoesVariaveis->addWidget(removerVariavel);
    esquerda->addLayout(botoesVariaveis);
    layout->addLayout(esquerda, 1);

    auto* direita = new QVBoxLayout;
    auto* formulario = new QFormLayout;
    m_nome = new QLineEdit(this);
    formulario->addRow(QStringLiteral("Nome"), m_nome);
    direita->addLayout(formulario);
    direita->addWidget(new QLabel(QStringLiteral("SQL (parâmetros como :Nome)"), this));
    auto* sql = new TCampoTextoLongo(this);
    sql->setTabChangesFocus(false);
    sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sql = sql;
    direita->addWidget(m_sql, 3);
    auto* linhaTeste = new QHBoxLayout;
    m_testar = new QPushButton(QStringLiteral("Testar"), this);
    linhaTeste->addWidget(m_testar);
    linhaTeste->addStretch();
    direita->addLayout(linhaTeste);
    m_resultado = new QLabel(this);
    m_resultado->setWordWrap(true);
    m_resultado->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_resultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    direita->addWidget(m_resultado, 1);
    layout->addLayout(direita, 3);

    // Clearing and refilling the list inside Atualizar changes the current row too; the guard
    // keeps that from recursing into Atualizar.
    connect(m_lista, &QListWidget::currentRowChanged, this, [this] {
        if (m_atualizando)
            return;
        Atualizar();
    });
    connect(adicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(remover, &QPushButton::clicked, this, [this] { Remover(); });
    connect(m_nome, &QLineEdit::editingFinished, this, [this] { Aplicar(); });
    connect(sql, &TCampoTextoLongo::Confirmado, this, [this] { Aplicar(); });
    connect(m_testar, &QPushButton::clicked, this, [this] { Testar(); });
    // Setting items during Atualizar fires itemChanged for each cell, which would otherwise write
    // the half-filled table back as an undo step.
    connect(m_variaveis, &QTableWidget::itemChanged, this, [this] {
        if (!m_atualizando)
            AplicarVariaveis();
    });
    connect(novaVariavel, &QPushButton::clicked, this, [this] {
        TModeloRelatorio modelo = m_documento->Modelo();
        // A new variable gets a name unique in the document and the expression 0.
        modelo.Variaveis.append({ m_documento->NomeUnico(QStringLiteral("Variavel")), QStringLiteral("0") });
        m_documento->AlterarModelo(modelo, QStringLiteral("Nova variável"));
    });
    connect(removerVariavel, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no row is current, so nothing is removed.
        const int linha = m_variaveis->currentRow();
        if (linha < 0)
            return;
        TModeloRelatorio modelo = m_documento->Modelo();
        modelo.Variaveis.removeAt(linha);
        m_documento->AlterarModelo(modelo, QStringLiteral("Remover variável"));
    });
    connect(documento, &TDocumentoDesigner::ModeloAlterado, this, [this] { Atualizar(); });
    // Fills the widgets before the first selection; a template with datasets then opens on the
    // first one.
    Atualizar();
    if (m_lista->count() > 0)
        Selecionar(0);
}

int TEditorConjuntosDados::Selecionado() const
{
    return m_lista->currentRow();
}

void TEditorConjuntosDados::Selecionar(int conjunto)
{
    // Atualizar is also called directly because setCurrentRow emits nothing when the row is
    // already current, and the fields must still show it.
    m_lista->setCurrentRow(conjunto);
    Atualizar();
}

void TEditorConjuntosDados::Atualizar()
{
    m_atualizando = true;
    const TModeloRelatorio& modelo = m_documento->Modelo();
    // The row is kept across the rebuild and clamped to the new count. With row 2 selected and the
    // list shrinking from 3 to 2 entries, row 1 becomes current. An empty list gives -1, which
    // disables and blanks the fields.
    int atual = m_lista->currentRow();
    m_lista->clear();
    for (const TConjuntoDadosModelo& c : modelo.ConjuntosDados)
        m_lista->addItem(c.Nome);
    if (atual >= m_lista->count())
        atual = m_lista->count() - 1;
    m_lista->setCurrentRow(atual);
    const bool tem = atual >= 0;
    m_nome->setEnabled(tem);
    m_sql->setEnabled(tem);
    m_testar->setEnabled(tem);
    m_nome->setText(tem ? modelo.ConjuntosDados[atual].Nome : QString());
    static_cast<TCampoTextoLongo*>(m_sql)->DefinirTexto(tem ? modelo.ConjuntosDados[atual].Sql : QString());
    // The table is resized to the variable count and every cell replaced, so rows removed from the
    // model disappear here too.
    m_variaveis->setRowCount(int(modelo.Variaveis.size()));
    for (int i = 0; i < modelo.Variaveis.size(); ++i) {
        m_variaveis->setItem(i, 0, new QTableWidgetItem(modelo.Variaveis[i].Nome));
        m_variaveis->setItem(i, 1, new QTableWidgetItem(modelo.Variaveis[i].Expressao));
    }
    m_atualizando = false;
}

void TEditorConjuntosDados::Adicionar()
{
    TModeloRelatorio modelo = m_documento->Modelo();
    modelo.ConjuntosDados.append(
        { m_documento->NomeUnico(QStringLiteral("Dados")), QStringLiteral("SELECT ") });
    m_documento->AlterarModelo(modelo, QStringLiteral("Novo conjunto de dados"));
    // The new dataset is last in the copy, so its index is the size minus one; selecting it after
    // AlterarModelo puts it in the fields.
    Selecionar(int(modelo.ConjuntosDados.size()) - 1);
}

void TEditorConjuntosDados::Remover()
{
    // No selection means nothing to remove. After a removal, Atualizar's clamp moves the selection
    // to the previous row when the last one went.
    const int atual = Selecionado();
    if (atual < 0)
        return;
    TModeloRelatorio modelo = m_documento->Modelo();
    modelo.ConjuntosDados.removeAt(atual);
    m_documento->AlterarModelo(modelo, QStringLiteral("Remover conjunto de dados"));
}

void TEditorConjuntosDados::Aplicar()
{
    const int atual = Selecionado();
    // Returns while Atualizar fills the fields, since setText there could otherwise come back as a
    // commit.
    if (atual < 0 || m_atualizando)
        return;
    TModeloRelatorio modelo = m_documento->Modelo();
    // The index comes from the list, which Atualizar keeps in step with ConjuntosDados.
    TConjuntoDadosModelo& conjunto = modelo.ConjuntosDados[atual];
    // Band bindings are matched case-insensitively against the old name: renaming "Clientes" to
    // "Cli" also moves bands bound to "clientes". An empty new name is stored, but the bands are
    // left as they were.
    const QString nomeAntigo = conjunto.Nome;
    conjunto.Nome = m_nome->text().trimmed();
    conjunto.Sql = m_sql->toPlainText();
    // A renamed dataset keeps its bands.
    if (conjunto.Nome != nomeAntigo && !conjunto.Nome.isEmpty())
        for (TBandaModelo& banda : modelo.Bandas)
            if (banda.ConjuntoDados.compare(nomeAntigo, Qt::CaseInsensitive) == 0)
                banda.ConjuntoDados = conjunto.Nome;
    m_documento->AlterarModelo(modelo, QStringLiteral("Alterar conjunto de dados"));
}

void TEditorConjuntosDados::AplicarVariaveis()
{
    TModeloRelatorio modelo = m_documento->Modelo();
    // Walks only rows present both in the model and in the table. A cell without an item keeps the
    // model's old value. Names are trimmed, while expressions are kept as typed.
    for (int i = 0; i < modelo.Variaveis.size() && i < m_variaveis->rowCount(); ++i) {
        if (QTableWidgetItem* nome = m_variaveis->item(i, 0))
            modelo.Variaveis[i].Nome = nome->text().trimmed();
        if (QTableWidgetItem* expressao = m_variaveis->item(i, 1))
            modelo.Variaveis[i].Expressao = expressao->text();
    }
    m_documento->AlterarModelo(modelo, QStringLiteral("Alterar variável"));
}

void TEditorConjuntosDados::Testar()
{
    // Commits pending edits first so the test uses what the model holds; the selection is checked
    // afterwards because Aplicar does nothing without one.
    Aplicar();
    if (Selecionado() < 0)
        return;
    // The CursorOcupado object lives until the method returns, spanning the test call.
    CursorOcupado ocupado;
    const TResultadoTeste resultado = TestarConjuntoDados(m_nome->text(), m_sql->toPlainText(), m_conexao);
    m_resultado->setText(resultado.Descricao());
    // A failed result gets an error colour; success clears the style sheet so an earlier failure's
    // colour does not stay.
    m_resultado->setStyleSheet(resultado.Ok ? QString() : QStringLiteral("color: #b00020;"));
}
