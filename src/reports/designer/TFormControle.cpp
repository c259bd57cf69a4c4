/*
 * Edits dialog pages and their controls in pixel units. TFormControle and TFormDialogo share one
 * cycle. Carregar copies the model into the widgets with m_carregando set, so their change signals
 * are muted. The reader method writes the widget values over a copy of the loaded model. Emitir
 * sends Alterado only when that copy differs from the last model loaded or sent. TFormControle
 * also hides the rows a control's kind does not use.
 */
#include "reports/designer/TFormControle.h"

#include "reports/designer/CamposFormulario.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// An integer pixel field from 0 to 4000. With keyboard tracking off, valueChanged fires once a
// typed number is committed or stepped, not on every digit.
QSpinBox* CriarCampoPx(QWidget* parent)
{
    auto* campo = new QSpinBox(parent);
    campo->setRange(0, 4000);
    campo->setSuffix(QStringLiteral(" px"));
    campo->setKeyboardTracking(false);
    return campo;
}

// Caption for the Tipo row. A value outside the listed kinds gives an empty string.
QString NomeControle(TTipoControleDialogo tipo)
{
    switch (tipo) {
    case TTipoControleDialogo::Rotulo:
        return QStringLiteral("Rótulo");
    case TTipoControleDialogo::Texto:
        return QStringLiteral("Caixa de texto");
    case TTipoControleDialogo::Data:
        return QStringLiteral("Data");
    case TTipoControleDialogo::Combo:
        return QStringLiteral("Lista de opções");
    case TTipoControleDialogo::Caixa:
        return QStringLiteral("Caixa de marcação");
    case TTipoControleDialogo::ListaMarcacao:
        return QStringLiteral("Lista de marcação");
    case TTipoControleDialogo::Botao:
        return QStringLiteral("Botão");
    }
    return {};
}

} // namespace

TFormControle::TFormControle(QWidget* parent) : QWidget(parent)
{
    m_layout = new QFormLayout(this);
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_tipo = new QLabel(this);
    m_nome = new QLineEdit(this);
    m_x = CriarCampoPx(this);
    m_y = CriarCampoPx(this);
    m_largura = CriarCampoPx(this);
    m_altura = CriarCampoPx(this);
    m_texto = new QLineEdit(this);
    m_titulo = new QLineEdit(this);
    m_parametro = new QLineEdit(this);
    m_valor = new QLineEdit(this);
    m_valor->setToolTip(QStringLiteral("Expressão do valor inicial"));
    m_itens = new QLineEdit(this);
    m_itens->setPlaceholderText(QStringLiteral("Legenda=valor;Legenda=valor"));
    m_sql = new TCampoTextoLongo(this);
    m_resultado = new QComboBox(this);
    // Item data holds the enum as an int, so Carregar finds the entry with findData and Controle()
    // casts currentData back.
    m_resultado->addItem(QStringLiteral("Nenhum"), int(TResultadoBotao::Nenhum));
    m_resultado->addItem(QStringLiteral("OK"), int(TResultadoBotao::Ok));
    m_resultado->addItem(QStringLiteral("Cancelar"), int(TResultadoBotao::Cancelar));
    m_aoClicar = new TCampoTextoLongo(this);

    m_layout->addRow(QStringLiteral("Tipo"), m_tipo);
    m_layout->addRow(QStringLiteral("Nome"), m_nome);
    m_layout->addRow(QStringLiteral("Esquerda"), m_x);
    m_layout->addRow(QStringLiteral("Topo"), m_y);
    m_layout->addRow(QStringLiteral("Largura"), m_largura);
    m_layout->addRow(QStringLiteral("Altura"), m_altura);
    m_layout->addRow(QStringLiteral("Texto"), m_texto);
    m_layout->addRow(QStringLiteral("Título"), m_titulo);
    m_layout->addRow(QStringLiteral("Parâmetro"), m_parametro);
    m_layout->addRow(QStringLiteral("Valor inicial"), m_valor);
    m_layout->addRow(QStringLiteral("Itens"), m_itens);
    m_layout->addRow(QStringLiteral("SQL ou conjunto"), m_sql);
    m_layout->addRow(QStringLiteral("Resultado"), m_resultado);
    m_layout->addRow(QStringLiteral("Ao clicar"), m_aoClicar);

    const auto emitir = [this] {
        Emitir();
    };
    // Free-text fields emit on editingFinished, spin boxes on each committed value, and the script
    // fields on Confirmado.
    for (QLineEdit* campo : { m_nome, m_texto, m_titulo, m_parametro, m_valor, m_itens })
        connect(campo, &QLineEdit::editingFinished, this, emitir);
    for (QSpinBox* campo : { m_x, m_y, m_largura, m_altura })
        connect(campo, &QSpinBox::valueChanged, this, emitir);
    for (TCampoTextoLongo* campo : { m_sql, m_aoClicar })
        connect(campo, &TCampoTextoLongo::Confirmado, this, emitir);
    // activated fires only on a user choice, not on the setCurrentIndex call in Carregar.
    connect(m_resultado, &QComboBox::activated, this, emitir);
}

void TFormControle::Carregar(const TControleDialogoModelo& c)
{
    // Mutes Emitir while values are set, because each setValue below would otherwise emit a
    // half-loaded control.
    m_carregando = true;
    m_controle = c;
    m_tipo->setText(NomeControle(c.Tipo));
    m_nome->setText(c.Nome);
    m_x->setValue(c.X);
    m_y->setValue(c.Y);
    m_largura->setValue(c.Largura);
    m_altura->setValue(c.Altura);
    m_texto->setText(c.Texto);
    m_titulo->setText(c.Titulo);
    m_parametro->setText(c.Parametro);
    m_valor->setText(c.Valor);
    m_itens->setText(c.Itens);
    m_sql->DefinirTexto(c.Sql);
    // A Resultado that is missing from the combo gives index -1, so nothing is selected and
    // Controle() then reads currentData() as 0.
    m_resultado->setCurrentIndex(m_resultado->findData(int(c.Resultado)));
    m_aoClicar->DefinirTexto(c.AoClicar);
    const TTipoControleDialogo t = c.Tipo;
    // Parameter and initial value apply to every kind but labels and buttons. Text shows for
    // labels, check boxes and buttons, and title only for checklists. Items show only for combos,
    // and SQL for combos and checklists. Result and the click script show only for buttons.
    const bool valor = t != TTipoControleDialogo::Rotulo && t != TTipoControleDialogo::Botao;
    m_layout->setRowVisible(m_texto,
        t == TTipoControleDialogo::Rotulo || t == TTipoControleDialogo::Caixa
            || t == TTipoControleDialogo::Botao);
    m_layout->setRowVisible(m_titulo, t == TTipoControleDialogo::ListaMarcacao);
    m_layout->setRowVisible(m_parametro, valor);
    m_layout->setRowVisible(m_valor, valor);
    m_layout->setRowVisible(m_itens, t == TTipoControleDialogo::Combo);
    m_layout->setRowVisible(
        m_sql, t == TTipoControleDialogo::Combo || t == TTipoControleDialogo::ListaMarcacao);
    m_layout->setRowVisible(m_resultado, t == TTipoControleDialogo::Botao);
    m_layout->setRowVisible(m_aoClicar, t == TTipoControleDialogo::Botao);
    m_carregando = false;
}

TControleDialogoModelo TFormControle::Controle() const
{
    // Starting from the loaded control keeps Tipo and any field this form has no widget for. Only
    // Nome and Parametro are trimmed, and the other texts are kept as typed.
    TControleDialogoModelo c = m_controle;
    c.Nome = m_nome->text().trimmed();
    c.X = m_x->value();
    c.Y = m_y->value();
    c.Largura = m_largura->value();
    c.Altura = m_altura->value();
    c.Texto = m_texto->text();
    c.Titulo = m_titulo->text();
    c.Parametro = m_parametro->text().trimmed();
    c.Valor = m_valor->text();
    c.Itens = m_itens->text();
    c.Sql = m_sql->toPlainText();
    c.Resultado = TResultadoBotao(m_resultado->currentData().toInt());
    c.AoClicar = m_aoClicar->toPlainText();
    return c;
}

void TFormControle::Emitir()
{
    if (m_carregando)
        return;
    const TControleDialogoModelo novo = Controle();
    // Equal results, such as editingFinished on an unchanged field, are dropped. Otherwise
    // m_controle becomes the new reference before the signal goes out.
    if (novo == m_controle)
        return;
    m_controle = novo;
    emit Alterado(novo);
}

// ----------------------------------------------------------------------------- dialog page

TFormDialogo::TFormDialogo(QWidget* parent) : QWidget(parent)
{
    // The page has no rows that depend on a kind, so its layout is not kept as a member.
    auto* layout = new QFormLayout(this);
    m_nome = new QLineEdit(this);
    m_titulo = new QLineEdit(this);
    m_largura = CriarCampoPx(this);
    m_altura = CriarCampoPx(this);
    m_aoMostrar = new TCampoTextoLongo(this);
    m_aoConfirmar = new TCampoTextoLongo(this);
    layout->addRow(QStringLiteral("Nome"), m_nome);
    layout->addRow(QStringLiteral("Título"), m_titulo);
    layout->addRow(QStringLiteral("Largura"), m_largura);
    layout->addRow(QStringLiteral("Altura"), m_altura);
    layout->addRow(QStringLiteral("Ao mostrar"), m_aoMostrar);
    layout->addRow(QStringLiteral("Ao confirmar"), m_aoConfirmar);
    const auto emitir = [this] {
        Emitir();
    };
    for (QLineEdit* campo : { m_nome, m_titulo })
        connect(campo, &QLineEdit::editingFinished, this, emitir);
    for (QSpinBox* campo : { m_largura, m_altura })
        connect(campo, &QSpinBox::valueChanged, this, emitir);
    for (TCampoTextoLongo* campo : { m_aoMostrar, m_aoConfirmar })
        connect(campo, &TCampoTextoLongo::Confirmado, this, emitir);
}

void TFormDialogo::Carregar(const TDialogoModelo& d)
{
    // Mutes Emitir as in TFormControle, since the spin boxes' valueChanged would otherwise emit
    // while loading.
    m_carregando = true;
    m_dialogo = d;
    m_nome->setText(d.Nome);
    m_titulo->setText(d.Titulo);
    m_largura->setValue(d.Largura);
    m_altura->setValue(d.Altura);
    m_aoMostrar->DefinirTexto(d.AoMostrar);
    m_aoConfirmar->DefinirTexto(d.AoConfirmar);
    m_carregando = false;
}

TDialogoModelo TFormDialogo::Dialogo() const
{
    // Copying m_dialogo carries through every field this form has no widget for.
    TDialogoModelo d = m_dialogo;
    d.Nome = m_nome->text().trimmed();
    d.Titulo = m_titulo->text();
    d.Largura = m_largura->value();
    d.Altura = m_altura->value();
    d.AoMostrar = m_aoMostrar->toPlainText();
    d.AoConfirmar = m_aoConfirmar->toPlainText();
    return d;
}

void TFormDialogo::Emitir()
{
    if (m_carregando)
        return;
    const TDialogoModelo novo = Dialogo();
    // Returns without a signal when nothing differs from the last page loaded or sent.
    if (novo == m_dialogo)
        return;
    m_dialogo = novo;
    emit Alterado(novo);
}
