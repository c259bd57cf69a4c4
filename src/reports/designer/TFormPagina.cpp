/*
 * Edits the report's name, title, page size and four margins, loading them from a template and
 * writing them back onto one. Carregar fills the fields with m_carregando raised, so those
 * programmatic changes emit no Alterado. After that, finishing a line edit or changing any spin
 * box emits Alterado with no payload. Aplicar then copies the fields onto a template the caller
 * passes in.
 */
#include "reports/designer/TFormPagina.h"

#include "reports/designer/CamposFormulario.h"

#include <QFormLayout>
#include <QLineEdit>

#include <cmath>

TFormPagina::TFormPagina(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QFormLayout(this);
    m_nome = new QLineEdit(this);
    m_titulo = new QLineEdit(this);
    m_largura = CriarCampoMm(this);
    m_altura = CriarCampoMm(this);
    m_esquerda = CriarCampoMm(this);
    m_direita = CriarCampoMm(this);
    m_superior = CriarCampoMm(this);
    m_inferior = CriarCampoMm(this);
    layout->addRow(QStringLiteral("Nome"), m_nome);
    layout->addRow(QStringLiteral("Título"), m_titulo);
    layout->addRow(QStringLiteral("Largura da página"), m_largura);
    layout->addRow(QStringLiteral("Altura da página"), m_altura);
    layout->addRow(QStringLiteral("Margem esquerda"), m_esquerda);
    layout->addRow(QStringLiteral("Margem direita"), m_direita);
    layout->addRow(QStringLiteral("Margem superior"), m_superior);
    layout->addRow(QStringLiteral("Margem inferior"), m_inferior);
    // Line edits report on editingFinished (Enter or focus loss), so typing a name does not emit
    // once per keystroke; the spin boxes report every value change.
    for (QLineEdit* campo : { m_nome, m_titulo })
        connect(campo, &QLineEdit::editingFinished, this, [this] {
            if (!m_carregando)
                emit Alterado();
        });
    for (QDoubleSpinBox* campo : { m_largura, m_altura, m_esquerda, m_direita, m_superior, m_inferior })
        connect(campo, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_carregando)
                emit Alterado();
        });
}

void TFormPagina::Carregar(const TModeloRelatorio& modelo)
{
    // Raised around the setters so the connections made in the constructor stay silent while a
    // template is loaded.
    m_carregando = true;
    m_modelo = modelo;
    m_nome->setText(modelo.Nome);
    m_titulo->setText(modelo.Titulo);
    m_largura->setValue(modelo.LarguraPagina);
    m_altura->setValue(modelo.AlturaPagina);
    m_esquerda->setValue(modelo.MargemEsquerda);
    m_direita->setValue(modelo.MargemDireita);
    m_superior->setValue(modelo.MargemSuperior);
    m_inferior->setValue(modelo.MargemInferior);
    m_carregando = false;
}

TModeloRelatorio TFormPagina::Aplicar(TModeloRelatorio modelo) const
{
    // Writes a field into the template only when it differs from the template value rounded to two
    // decimals, so an untouched field keeps the stored precision: a margin of 12.504 rounds to
    // 12.5, matches a field showing 12.5, and stays 12.504. Adding 1 to both sides lets
    // qFuzzyCompare handle zero margins, which it cannot compare against zero directly.
    const auto mm = [](QDoubleSpinBox* campo, double& valor) {
        if (!qFuzzyCompare(campo->value() + 1, std::round(valor * 100) / 100 + 1))
            valor = campo->value();
    };
    // Only the name is trimmed; the title keeps its leading and trailing spaces.
    modelo.Nome = m_nome->text().trimmed();
    modelo.Titulo = m_titulo->text();
    mm(m_largura, modelo.LarguraPagina);
    mm(m_altura, modelo.AlturaPagina);
    mm(m_esquerda, modelo.MargemEsquerda);
    mm(m_direita, modelo.MargemDireita);
    mm(m_superior, modelo.MargemSuperior);
    mm(m_inferior, modelo.MargemInferior);
    return modelo;
}
