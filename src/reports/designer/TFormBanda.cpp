/*
 * Edits one report band. Carregar copies a band into the widgets and hides the rows its kind does
 * not use. Banda() writes the widget values over a copy of the loaded band. Emitir sends Alterado
 * only when that result differs from the last band loaded or sent. m_carregando mutes Emitir while
 * Carregar fills the widgets, because their change signals would otherwise fire mid-load. The
 * band-name combos are rebuilt from the report on every load.
 */
#include "reports/designer/TFormBanda.h"

#include "reports/designer/CamposFormulario.h"
#include "reports/designer/ItensCena.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

/// The names of the bands of some kinds, with an empty first entry (none).
QStringList NomesBandas(const TModeloRelatorio& modelo, std::initializer_list<TTipoBanda> tipos)
{
    // The leading empty name lets a combo select no band. After it, only bands whose kind is in
    // tipos are added, in the template's order.
    QStringList nomes { QString() };
    for (const TBandaModelo& b : modelo.Bandas)
        if (std::find(tipos.begin(), tipos.end(), b.Tipo) != tipos.end())
            nomes << b.Nome;
    return nomes;
}

// Rebuilds the combo's items and then selects atual. A name that is not in the list is appended
// first, so the stored value still shows and is read back unchanged instead of being replaced by
// the first entry.
void Preencher(QComboBox* combo, const QStringList& itens, const QString& atual)
{
    combo->clear();
    combo->addItems(itens);
    if (combo->findText(atual) < 0)
        combo->addItem(atual);
    combo->setCurrentText(atual);
}

} // namespace

TFormBanda::TFormBanda(QWidget* parent) : QWidget(parent)
{
    m_layout = new QFormLayout(this);
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_tipo = new QLabel(this);
    m_nome = new QLineEdit(this);
    m_altura = CriarCampoMm(this);
    m_conjunto = new QComboBox(this);
    m_mestre = new QComboBox(this);
    m_condicao = new QLineEdit(this);
    m_condicao->setToolTip(QStringLiteral("Expressão cuja mudança inicia um novo grupo, por exemplo "
                                          "Dados.\"Turma\""));
    m_dados = new QComboBox(this);
    m_cabecalho = new QComboBox(this);
    m_filha = new QComboBox(this);
    m_manterJunto = new QCheckBox(QStringLiteral("Manter junto (não dividir entre páginas)"), this);
    m_manterComDados = new QCheckBox(QStringLiteral("Manter com os dados"), this);
    m_novaPagina = new QCheckBox(QStringLiteral("Iniciar nova página"), this);
    m_visivel = new QCheckBox(QStringLiteral("Visível"), this);
    m_antes = new TCampoTextoLongo(this);
    m_aoImprimir = new TCampoTextoLongo(this);
    m_antes->setMaximumHeight(90);
    m_aoImprimir->setMaximumHeight(90);

    m_layout->addRow(QStringLiteral("Tipo"), m_tipo);
    m_layout->addRow(QStringLiteral("Nome"), m_nome);
    m_layout->addRow(QStringLiteral("Altura"), m_altura);
    m_layout->addRow(QStringLiteral("Conjunto de dados"), m_conjunto);
    m_layout->addRow(QStringLiteral("Banda mestre"), m_mestre);
    m_layout->addRow(QStringLiteral("Condição do grupo"), m_condicao);
    m_layout->addRow(QStringLiteral("Banda de dados"), m_dados);
    m_layout->addRow(QStringLiteral("Cabeçalho do grupo"), m_cabecalho);
    m_layout->addRow(QStringLiteral("Banda filha"), m_filha);
    m_layout->addRow(QString(), m_manterJunto);
    m_layout->addRow(QString(), m_manterComDados);
    m_layout->addRow(QString(), m_novaPagina);
    m_layout->addRow(QString(), m_visivel);
    m_layout->addRow(QStringLiteral("Antes de imprimir"), m_antes);
    m_layout->addRow(QStringLiteral("Ao imprimir"), m_aoImprimir);

    const auto emitir = [this] {
        Emitir();
    };
    // Line edits report only on editingFinished (Enter or focus loss), so typing a name does not
    // emit on each keystroke.
    for (QLineEdit* campo : { m_nome, m_condicao })
        connect(campo, &QLineEdit::editingFinished, this, emitir);
    connect(m_altura, &QDoubleSpinBox::valueChanged, this, emitir);
    for (QComboBox* campo : { m_conjunto, m_mestre, m_dados, m_cabecalho, m_filha })
        connect(campo, &QComboBox::currentTextChanged, this, emitir);
    for (QCheckBox* campo : { m_manterJunto, m_manterComDados, m_novaPagina, m_visivel })
        connect(campo, &QCheckBox::toggled, this, emitir);
    for (TCampoTextoLongo* campo : { m_antes, m_aoImprimir })
        connect(campo, &TCampoTextoLongo::Confirmado, this, emitir);
}

void TFormBanda::Carregar(const TBandaModelo& banda, const TModeloRelatorio& modelo)
{
    // Set before any widget is touched, because setText, setValue and the combo rebuilds all fire
    // signals that are connected to Emitir.
    m_carregando = true;
    m_banda = banda;
    const TTipoBanda t = banda.Tipo;
    // Keeps the part of the band's title after the first " — " and before the next colon. For
    // example, a title "A — B: C" would show "B".
    m_tipo->setText(TituloBanda(banda).section(QStringLiteral(" — "), 1).section(QLatin1Char(':'), 0, 0));
    m_nome->setText(banda.Nome);
    m_altura->setValue(banda.Altura);
    QStringList conjuntos { QString() };
    for (const TConjuntoDadosModelo& c : modelo.ConjuntosDados)
        conjuntos << c.Nome;
    Preencher(m_conjunto, conjuntos, banda.ConjuntoDados);
    Preencher(m_mestre, NomesBandas(modelo, { TTipoBanda::DadosMestre, TTipoBanda::DadosDetalhe }),
        banda.BandaMestre);
    m_condicao->setText(banda.Condicao);
    Preencher(m_dados, NomesBandas(modelo, { TTipoBanda::DadosMestre, TTipoBanda::DadosDetalhe }),
        banda.BandaDados);
    Preencher(m_cabecalho, NomesBandas(modelo, { TTipoBanda::CabecalhoGrupo }), banda.BandaCabecalho);
    Preencher(m_filha, NomesBandas(modelo, { TTipoBanda::Filha }), banda.BandaFilha);
    m_manterJunto->setChecked(banda.ManterJunto);
    m_manterComDados->setChecked(banda.ManterComDados);
    m_novaPagina->setChecked(banda.NovaPagina);
    // The box mirrors what the loaded script already says about "Banda" visibility, while the
    // script itself is loaded below unchanged.
    m_visivel->setChecked(VisivelNoScript(banda.AntesImprimir, QStringLiteral("Banda")));
    m_antes->DefinirTexto(banda.AntesImprimir);
    m_aoImprimir->DefinirTexto(banda.AoImprimir);

    // Rows are shown per kind. The dataset row shows for master and detail data bands, and the
    // master band row only for detail bands. Condition and "keep with data" show only for group
    // headers. The data band row shows for group headers and footers, and the header band row only
    // for group footers. Rows not listed here are never hidden.
    const bool dados = t == TTipoBanda::DadosMestre || t == TTipoBanda::DadosDetalhe;
    const bool grupo = t == TTipoBanda::CabecalhoGrupo || t == TTipoBanda::RodapeGrupo;
    m_layout->setRowVisible(m_conjunto, dados);
    m_layout->setRowVisible(m_mestre, t == TTipoBanda::DadosDetalhe);
    m_layout->setRowVisible(m_condicao, t == TTipoBanda::CabecalhoGrupo);
    m_layout->setRowVisible(m_dados, grupo);
    m_layout->setRowVisible(m_cabecalho, t == TTipoBanda::RodapeGrupo);
    m_layout->setRowVisible(m_manterComDados, t == TTipoBanda::CabecalhoGrupo);
    m_carregando = false;
}

TBandaModelo TFormBanda::Banda() const
{
    TBandaModelo b = m_banda;
    b.Nome = m_nome->text().trimmed();
    // The height is taken from the box only when it differs from the stored height rounded to
    // hundredths. An untouched box showing 12.35 therefore keeps a stored 12.345. The +1 on both
    // sides keeps qFuzzyCompare usable when a value is 0.
    if (!qFuzzyCompare(m_altura->value() + 1, std::round(b.Altura * 100) / 100 + 1))
        b.Altura = m_altura->value();
    b.ConjuntoDados = m_conjunto->currentText();
    b.BandaMestre = m_mestre->currentText();
    b.Condicao = m_condicao->text().trimmed();
    b.BandaDados = m_dados->currentText();
    b.BandaCabecalho = m_cabecalho->currentText();
    b.BandaFilha = m_filha->currentText();
    b.ManterJunto = m_manterJunto->isChecked();
    b.ManterComDados = m_manterComDados->isChecked();
    b.NovaPagina = m_novaPagina->isChecked();
    b.AntesImprimir = m_antes->toPlainText();
    // Only a click on "Visível" rewrites the script's first line, not what was typed there.
    if (m_visivel->isChecked() != VisivelNoScript(m_banda.AntesImprimir, QStringLiteral("Banda")))
        b.AntesImprimir
            = DefinirVisivelNoScript(b.AntesImprimir, QStringLiteral("Banda"), m_visivel->isChecked());
    b.AoImprimir = m_aoImprimir->toPlainText();
    return b;
}

void TFormBanda::Emitir()
{
    if (m_carregando)
        return;
    const TBandaModelo nova = Banda();
    // Comparing against the last band loaded or emitted drops signals that change nothing, such as
    // editingFinished on an untouched field. After an emit, m_banda holds the new band, which also
    // becomes the "Visível" reference in Banda().
    if (nova == m_banda)
        return;
    m_banda = nova;
    emit Alterado(nova);
}
