/*
 * Edits one report object. Carregar copies it into the widgets, labels the text field as text or
 * as an expression, and hides the rows its kind does not use. Objeto() writes the widgets over a
 * copy of the loaded object. It keeps stored numbers that an untouched box would round, and a font
 * family the box cannot show. Emitir sends Alterado only for a result that differs from the last
 * object loaded or sent. m_carregando mutes the widget signals during loading. The rich-text
 * button and the colour picker change a field themselves and then call Emitir.
 */
#include "reports/designer/TFormObjeto.h"

#include "reports/designer/CamposFormulario.h"
#include "reports/designer/TFrmTextoRico.h"
#include "ui/ExecucaoModal.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Display name and flag for each alignment. The combos store each flag as int item data, so one
// entry from each table, ORed together, gives the object's alignment.
const QList<QPair<QString, Qt::Alignment>> AlinhamentosH = {
    { QStringLiteral("Esquerda"), Qt::AlignLeft },
    { QStringLiteral("Centro"), Qt::AlignHCenter },
    { QStringLiteral("Direita"), Qt::AlignRight },
    { QStringLiteral("Justificado"), Qt::AlignJustify },
};
const QList<QPair<QString, Qt::Alignment>> AlinhamentosV = {
    { QStringLiteral("Topo"), Qt::AlignTop },
    { QStringLiteral("Meio"), Qt::AlignVCenter },
    { QStringLiteral("Base"), Qt::AlignBottom },
};

// Caption for the Tipo row. A kind outside the list gives an empty string.
QString NomeTipo(TTipoObjeto tipo)
{
    switch (tipo) {
    case TTipoObjeto::Texto:
        return QStringLiteral("Texto");
    case TTipoObjeto::Imagem:
        return QStringLiteral("Imagem");
    case TTipoObjeto::Linha:
        return QStringLiteral("Linha");
    case TTipoObjeto::Retangulo:
        return QStringLiteral("Retângulo");
    case TTipoObjeto::CodigoBarras:
        return QStringLiteral("Código de barras");
    case TTipoObjeto::CaixaMarcacao:
        return QStringLiteral("Caixa de marcação");
    case TTipoObjeto::SubRelatorio:
        return QStringLiteral("Sub-relatório");
    case TTipoObjeto::TextoRico:
        return QStringLiteral("Texto formatado");
    }
    return {};
}

} // namespace

TFormObjeto::TFormObjeto(QWidget* parent) : QWidget(parent)
{
    m_layout = new QFormLayout(this);
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_tipo = new QLabel(this);
    m_nome = new QLineEdit(this);
    m_x = CriarCampoMm(this);
    m_y = CriarCampoMm(this);
    m_largura = CriarCampoMm(this);
    m_altura = CriarCampoMm(this);
    m_rotuloTexto = new QLabel(QStringLiteral("Texto"), this);
    m_texto = new TCampoTextoLongo(this);
    m_texto->setToolTip(QStringLiteral("Texto fixo com [expressões] entre colchetes, por exemplo "
                                       "Total: [SUM(Dados.\"Valor\")]"));
    m_editarRico = new QPushButton(QStringLiteral("Editar texto formatado..."), this);
    m_formato = new QComboBox(this);
    m_formato->setEditable(true);
    // The empty first entry means no format. The box is editable, so any other format string can
    // also be typed.
    m_formato->addItems({ QString(), QStringLiteral(",0.00"), QStringLiteral("0.00"), QStringLiteral(",0"),
        QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd/mm/yyyy hh:nn") });
    m_fonte = new QFontComboBox(this);
    // The box would otherwise be as wide as the longest family name.
    m_fonte->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fonte->setMinimumContentsLength(12);
    m_tamanho = new QDoubleSpinBox(this);
    // Font size from 4 to 96 pt in tenths. Without keyboard tracking, a typed size is reported
    // once it is committed.
    m_tamanho->setRange(4, 96);
    m_tamanho->setDecimals(1);
    m_tamanho->setSuffix(QStringLiteral(" pt"));
    m_tamanho->setKeyboardTracking(false);
    m_negrito = new QCheckBox(QStringLiteral("Negrito"), this);
    m_italico = new QCheckBox(QStringLiteral("Itálico"), this);
    m_sublinhado = new QCheckBox(QStringLiteral("Sublinhado"), this);
    auto* estilo = new QHBoxLayout;
    estilo->addWidget(m_negrito);
    estilo->addWidget(m_italico);
    estilo->addWidget(m_sublinhado);
    m_alinhamentoH = new QComboBox(this);
    for (const auto& [nome, valor] : AlinhamentosH)
        m_alinhamentoH->addItem(nome, int(valor));
    m_alinhamentoV = new QComboBox(this);
    for (const auto& [nome, valor] : AlinhamentosV)
        m_alinhamentoV->addItem(nome, int(valor));
    auto* alinhamento = new QHBoxLayout;
    alinhamento->addWidget(m_alinhamentoH);
    alinhamento->addWidget(m_alinhamentoV);
    m_cor = new QLineEdit(this);
    m_cor->setPlaceholderText(QStringLiteral("#000000"));
    m_escolherCor = new QPushButton(QStringLiteral("..."), this);
    m_escolherCor->setMaximumWidth(32);
    auto* cor = new QHBoxLayout;
    cor->addWidget(m_cor);
    cor->addWidget(m_escolherCor);
    m_crescer = new QCheckBox(QStringLiteral("Crescer com o texto"), this);
    m_borda = new QCheckBox(QStringLiteral("Moldura"), this);
    // Reuses the CriarCampoMm field with its range narrowed to 0–10 and a step of 0.1.
    m_espessura = CriarCampoMm(this);
    m_espessura->setRange(0, 10);
    m_espessura->setSingleStep(0.1);
    m_origemImagem = new QComboBox(this);
    // Item data holds the enum as an int, for findData in Carregar and the cast back in Objeto().
    m_origemImagem->addItem(QStringLiteral("Campo (expressão)"), int(TOrigemImagem::Campo));
    m_origemImagem->addItem(QStringLiteral("Arquivo"), int(TOrigemImagem::Arquivo));
    m_origemImagem->addItem(QStringLiteral("Logotipo"), int(TOrigemImagem::Logo));
    m_origem = new QLineEdit(this);
    m_origem->setToolTip(QStringLiteral("Logotipos: LOGOTIPO_ESQUERDA, LOGOTIPO_DIREITA"));
    m_tipoCodigo = new QComboBox(this);
    m_tipoCodigo->addItem(QStringLiteral("Code 128"), int(TTipoCodigoBarras::Code128));
    m_tipoCodigo->addItem(QStringLiteral("EAN-13"), int(TTipoCodigoBarras::Ean13));
    m_bandaSub = new QComboBox(this);
    m_visivel = new QCheckBox(QStringLiteral("Visível"), this);
    m_antes = new TCampoTextoLongo(this);
    m_aoImprimir = new TCampoTextoLongo(this);
    for (TCampoTextoLongo* campo : { m_texto, m_antes, m_aoImprimir })
        campo->setMaximumHeight(90);

    m_layout->addRow(QStringLiteral("Tipo"), m_tipo);
    m_layout->addRow(QStringLiteral("Nome"), m_nome);
    m_layout->addRow(QStringLiteral("Esquerda"), m_x);
    m_layout->addRow(QStringLiteral("Topo"), m_y);
    m_layout->addRow(QStringLiteral("Largura"), m_largura);
    m_layout->addRow(QStringLiteral("Altura"), m_altura);
    m_layout->addRow(m_rotuloTexto, m_texto);
    m_layout->addRow(QString(), m_editarRico);
    m_layout->addRow(QStringLiteral("Formato"), m_formato);
    m_layout->addRow(QStringLiteral("Fonte"), m_fonte);
    m_layout->addRow(QStringLiteral("Tamanho"), m_tamanho);
    m_layout->addRow(QString(), estilo);
    m_layout->addRow(QStringLiteral("Alinhamento"), alinhamento);
    m_layout->addRow(QStringLiteral("Cor"), cor);
    m_layout->addRow(QString(), m_crescer);
    m_layout->addRow(QString(), m_borda);
    m_layout->addRow(QStringLiteral("Espessura da linha"), m_espessura);
    m_layout->addRow(QStringLiteral("Origem da imagem"), m_origemImagem);
    m_layout->addRow(QStringLiteral("Arquivo ou logotipo"), m_origem);
    m_layout->addRow(QStringLiteral("Código"), m_tipoCodigo);
    m_layout->addRow(QStringLiteral("Banda de detalhe"), m_bandaSub);
    m_layout->addRow(QString(), m_visivel);
    m_layout->addRow(QStringLiteral("Antes de imprimir"), m_antes);
    m_layout->addRow(QStringLiteral("Ao imprimir"), m_aoImprimir);

    const auto emitir = [this] {
        Emitir();
    };
    for (QLineEdit* campo : { m_nome, m_cor, m_origem })
        connect(campo, &QLineEdit::editingFinished, this, emitir);
    for (QDoubleSpinBox* campo : { m_x, m_y, m_largura, m_altura, m_tamanho, m_espessura })
        connect(campo, &QDoubleSpinBox::valueChanged, this, emitir);
    for (TCampoTextoLongo* campo : { m_texto, m_antes, m_aoImprimir })
        connect(campo, &TCampoTextoLongo::Confirmado, this, emitir);
    // activated fires only when the user picks an entry, so programmatic index changes never reach
    // Emitir through these combos.
    for (QComboBox* campo : { m_alinhamentoH, m_alinhamentoV, m_origemImagem, m_tipoCodigo, m_bandaSub })
        connect(campo, &QComboBox::activated, this, emitir);
    // The format box is editable and currentTextChanged follows its text, so a typed format is
    // reported as it changes rather than on commit.
    connect(m_formato, &QComboBox::currentTextChanged, this, emitir);
    connect(m_fonte, &QFontComboBox::currentFontChanged, this, [this](const QFont& fonte) {
        // Only a family the user picks: the box shows a substitute for a missing one.
        if (m_carregando)
            return;
        // m_familia, not the box's font, is what Objeto() saves.
        m_familia = fonte.family();
        Emitir();
    });
    for (QCheckBox* campo : { m_negrito, m_italico, m_sublinhado, m_crescer, m_borda, m_visivel })
        connect(campo, &QCheckBox::toggled, this, emitir);
    connect(m_editarRico, &QPushButton::clicked, this, [this] { EditarTextoRico(); });
    // setText does not emit editingFinished, so the chosen colour is pushed through Emitir here. A
    // cancelled dialog returns an invalid colour and changes nothing.
    connect(m_escolherCor, &QPushButton::clicked, this, [this] {
        const QColor cor = QColorDialog::getColor(QColor(m_cor->text()), this);
        if (cor.isValid()) {
            m_cor->setText(cor.name());
            Emitir();
        }
    });
}

void TFormObjeto::Carregar(const TObjetoModelo& objeto, const QStringList& bandasDetalhe)
{
    // Set first, because every setter below fires signals that are connected to Emitir.
    m_carregando = true;
    m_objeto = objeto;
    const TTipoObjeto t = objeto.Tipo;
    m_tipo->setText(NomeTipo(t));
    m_nome->setText(objeto.Nome);
    m_x->setValue(objeto.X);
    m_y->setValue(objeto.Y);
    m_largura->setValue(objeto.Largura);
    m_altura->setValue(objeto.Altura);
    // Images, bar codes and check boxes take an expression in the text field, so its label changes
    // to "Expressão".
    const bool expressao
        = t == TTipoObjeto::Imagem || t == TTipoObjeto::CodigoBarras || t == TTipoObjeto::CaixaMarcacao;
    m_rotuloTexto->setText(expressao ? QStringLiteral("Expressão") : QStringLiteral("Texto"));
    m_texto->DefinirTexto(objeto.Texto);
    m_formato->setCurrentText(objeto.Formato);
    // The family is stored before setCurrentFont. If the box then shows a substitute, its handler
    // is muted during loading and the template's family stays.
    m_familia = objeto.Fonte.Familia;
    m_fonte->setCurrentFont(QFont(objeto.Fonte.Familia));
    m_tamanho->setValue(objeto.Fonte.Tamanho);
    m_negrito->setChecked(objeto.Fonte.Negrito);
    m_italico->setChecked(objeto.Fonte.Italico);
    m_sublinhado->setChecked(objeto.Fonte.Sublinhado);
    // Each half of the alignment is masked and looked up separately. A missing match falls back to
    // index 0, which is Esquerda or Topo. For example, with no horizontal bit set, findData(0)
    // returns -1.
    m_alinhamentoH->setCurrentIndex(
        std::max(0, m_alinhamentoH->findData(int(objeto.Alinhamento & Qt::AlignHorizontal_Mask))));
    m_alinhamentoV->setCurrentIndex(
        std::max(0, m_alinhamentoV->findData(int(objeto.Alinhamento & Qt::AlignVertical_Mask))));
    m_cor->setText(objeto.Cor.name());
    m_crescer->setChecked(objeto.Crescer);
    m_borda->setChecked(objeto.Borda);
    m_espessura->setValue(objeto.EspessuraLinha);
    m_origemImagem->setCurrentIndex(m_origemImagem->findData(int(objeto.OrigemImagem)));
    m_origem->setText(objeto.Origem);
    m_tipoCodigo->setCurrentIndex(m_tipoCodigo->findData(int(objeto.TipoCodigo)));
    // Rebuilt for each object. A name that is not in bandasDetalhe leaves the first entry
    // selected, and Objeto() writes that back only for sub-reports.
    m_bandaSub->clear();
    m_bandaSub->addItems(bandasDetalhe);
    m_bandaSub->setCurrentText(objeto.BandaSubRelatorio);
    m_visivel->setChecked(VisivelNoScript(objeto.AntesImprimir, QStringLiteral("Objeto")));
    m_antes->DefinirTexto(objeto.AntesImprimir);
    m_aoImprimir->DefinirTexto(objeto.AoImprimir);

    const bool texto = t == TTipoObjeto::Texto || t == TTipoObjeto::TextoRico;
    const bool comTexto = texto || expressao;
    m_layout->setRowVisible(m_texto, comTexto);
    m_layout->setRowVisible(m_formato, t == TTipoObjeto::Texto);
    m_layout->setRowVisible(m_editarRico, t == TTipoObjeto::TextoRico);
    // The rich-text editor is offered only when TFrmTextoRico::Editavel accepts the stored text.
    // Otherwise the tooltip tells the user to edit the expression instead.
    m_editarRico->setEnabled(TFrmTextoRico::Editavel(objeto.Texto));
    m_editarRico->setToolTip(m_editarRico->isEnabled()
            ? QString()
            : QStringLiteral("O texto é uma expressão cujo valor é o texto formatado: edite a expressão."));
    // Font family and size show for text, rich text and bar codes.
    for (QWidget* campo : { static_cast<QWidget*>(m_fonte), static_cast<QWidget*>(m_tamanho) })
        m_layout->setRowVisible(campo, texto || t == TTipoObjeto::CodigoBarras);
    m_layout->setRowVisible(m_crescer, texto);
    // The frame row is hidden for lines and sub-reports, and the line width row for sub-reports
    // and images.
    m_layout->setRowVisible(m_borda, t != TTipoObjeto::Linha && t != TTipoObjeto::SubRelatorio);
    m_layout->setRowVisible(m_espessura, t != TTipoObjeto::SubRelatorio && t != TTipoObjeto::Imagem);
    m_layout->setRowVisible(m_origemImagem, t == TTipoObjeto::Imagem);
    // Shown only for images whose source is not the field expression. This is judged from the
    // loaded object, so it follows a new choice in m_origemImagem only when Carregar runs again.
    m_layout->setRowVisible(
        m_origem, t == TTipoObjeto::Imagem && objeto.OrigemImagem != TOrigemImagem::Campo);
    m_layout->setRowVisible(m_tipoCodigo, t == TTipoObjeto::CodigoBarras);
    m_layout->setRowVisible(m_bandaSub, t == TTipoObjeto::SubRelatorio);
    m_carregando = false;
}

TObjetoModelo TFormObjeto::Objeto() const
{
    TObjetoModelo o = m_objeto;
    o.Nome = m_nome->text().trimmed();
    // Untouched spin boxes keep the template's exact numbers (they show two decimals).
    const auto mm = [](QDoubleSpinBox* campo, double atual) {
        // Keeps the stored value when the box shows it rounded to hundredths. For example, with
        // 12.345 stored and the box showing 12.35, round(1234.5)/100 gives 12.35, which matches,
        // so 12.345 stays. The +1 keeps qFuzzyCompare usable when a value is 0.
        return qFuzzyCompare(campo->value() + 1, std::round(atual * 100) / 100 + 1) ? atual : campo->value();
    };
    o.X = mm(m_x, o.X);
    o.Y = mm(m_y, o.Y);
    o.Largura = mm(m_largura, o.Largura);
    o.Altura = mm(m_altura, o.Altura);
    o.Texto = m_texto->toPlainText();
    o.Formato = m_formato->currentText();
    // Changed only by a user pick in the font box, so a family the system lacks survives the round
    // trip.
    o.Fonte.Familia = m_familia;
    o.Fonte.Tamanho = mm(m_tamanho, o.Fonte.Tamanho);
    o.Fonte.Negrito = m_negrito->isChecked();
    o.Fonte.Italico = m_italico->isChecked();
    o.Fonte.Sublinhado = m_sublinhado->isChecked();
    // Built only from the two combos' flags, so alignment bits outside those tables are dropped.
    o.Alinhamento
        = Qt::Alignment(m_alinhamentoH->currentData().toInt() | m_alinhamentoV->currentData().toInt());
    // Unparseable or empty text keeps the stored colour, which is replaced only by a valid,
    // different one.
    const QColor cor(m_cor->text().trimmed());
    if (cor.isValid() && cor != o.Cor)
        o.Cor = cor;
    o.Crescer = m_crescer->isChecked();
    o.Borda = m_borda->isChecked();
    o.EspessuraLinha = mm(m_espessura, o.EspessuraLinha);
    o.OrigemImagem = TOrigemImagem(m_origemImagem->currentData().toInt());
    o.Origem = m_origem->text().trimmed();
    o.TipoCodigo = TTipoCodigoBarras(m_tipoCodigo->currentData().toInt());
    // Other kinds keep their stored band name instead of whatever the combo happens to have
    // selected.
    if (o.Tipo == TTipoObjeto::SubRelatorio)
        o.BandaSubRelatorio = m_bandaSub->currentText();
    o.AntesImprimir = m_antes->toPlainText();
    // Only a click on "Visível" rewrites the script's first line, not what was typed there.
    if (m_visivel->isChecked() != VisivelNoScript(m_objeto.AntesImprimir, QStringLiteral("Objeto")))
        o.AntesImprimir
            = DefinirVisivelNoScript(o.AntesImprimir, QStringLiteral("Objeto"), m_visivel->isChecked());
    o.AoImprimir = m_aoImprimir->toPlainText();
    return o;
}

void TFormObjeto::Emitir()
{
    if (m_carregando)
        return;
    const TObjetoModelo novo = Objeto();
    // Equal results are dropped, such as the editingFinished that focus loss sends from an
    // untouched field.
    if (novo == m_objeto)
        return;
    m_objeto = novo;
    emit Alterado(novo);
}

void TFormObjeto::EditarTextoRico()
{
    // The editor receives the current text as UTF-8 bytes, and its Rtf() result is decoded the
    // same way.
    TFrmTextoRico janela(m_texto->toPlainText().toUtf8(), this);
    // A cancelled editor leaves the text field and the model untouched.
    if (ExecutarModal(janela) != QDialog::Accepted)
        return;
    m_texto->setPlainText(QString::fromUtf8(janela.Rtf()));
    // Sent straight away. Emitir drops it if the editor returned the same text.
    Emitir();
}
