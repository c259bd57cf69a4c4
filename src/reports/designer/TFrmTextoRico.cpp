/*
 * Edits a formatted text in a QTextEdit loaded from RTF bytes, and gives the edited document back
 * as RTF through Rtf(). The toolbar's bold, italic, underline and size controls merge a character
 * format into the current selection. The editor's currentCharFormatChanged signal feeds the
 * cursor's format back into those controls. Editavel decides, from the text alone, whether a rich
 * text object opens here.
 */
#include "reports/designer/TFrmTextoRico.h"

#include "ui/DocumentoRtf.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TFrmTextoRico::TFrmTextoRico(const QByteArray& rtf, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Texto formatado"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    m_editor = new QTextEdit(this);
    DocumentoRtf::LerRtf(rtf, *m_editor->document());
    layout->addWidget(barra);
    layout->addWidget(m_editor);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Builds a format holding only the property being changed, so merging it leaves the
    // selection's other character properties as they are.
    const auto formatar = [this](const std::function<void(QTextCharFormat&)>& mudar) {
        QTextCharFormat formato;
        mudar(formato);
        m_editor->mergeCurrentCharFormat(formato);
    };
    QAction* negrito = barra->addAction(QStringLiteral("Negrito"));
    negrito->setCheckable(true);
    connect(negrito, &QAction::triggered, this, [formatar](bool ligado) {
        formatar([ligado](QTextCharFormat& f) { f.setFontWeight(ligado ? QFont::Bold : QFont::Normal); });
    });
    QAction* italico = barra->addAction(QStringLiteral("Itálico"));
    italico->setCheckable(true);
    connect(italico, &QAction::triggered, this,
        [formatar](bool ligado) { formatar([ligado](QTextCharFormat& f) { f.setFontItalic(ligado); }); });
    QAction* sublinhado = barra->addAction(QStringLiteral("Sublinhado"));
    sublinhado->setCheckable(true);
    connect(sublinhado, &QAction::triggered, this,
        [formatar](bool ligado) { formatar([ligado](QTextCharFormat& f) { f.setFontUnderline(ligado); }); });
    barra->addSeparator();
    for (const auto& [nome, alinhamento] : { std::pair { "Esquerda", Qt::AlignLeft },
             std::pair { "Centro", Qt::AlignHCenter }, std::pair { "Direita", Qt::AlignRight } }) {
        // Copied out of the structured binding so the lambda can capture it.
        const Qt::Alignment a = alinhamento;
        connect(barra->addAction(QString::fromUtf8(nome)), &QAction::triggered, this,
            [this, a] { m_editor->setAlignment(a); });
    }
    barra->addSeparator();
    auto* tamanho = new QDoubleSpinBox(barra);
    tamanho->setRange(4, 96);
    tamanho->setDecimals(0);
    tamanho->setSuffix(QStringLiteral(" pt"));
    // The editor's font may carry no point size (pointSizeF gives -1 for a pixel-sized font), in
    // which case the box starts at 10 pt.
    tamanho->setValue(m_editor->currentFont().pointSizeF() > 0 ? m_editor->currentFont().pointSizeF() : 10);
    // With keyboard tracking off, valueChanged fires only when the typed number is committed, so
    // typing 48 does not first apply 4 pt.
    tamanho->setKeyboardTracking(false);
    connect(tamanho, &QDoubleSpinBox::valueChanged, this,
        [formatar](double pt) { formatar([pt](QTextCharFormat& f) { f.setFontPointSize(pt); }); });
    barra->addWidget(tamanho);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this,
        [negrito, italico, sublinhado, tamanho](const QTextCharFormat& f) {
            // Any weight at or above bold counts as bold, so a black weight also checks the
            // button.
            negrito->setChecked(f.fontWeight() >= QFont::Bold);
            italico->setChecked(f.fontItalic());
            sublinhado->setChecked(f.fontUnderline());
            // A format with no size gives 0 and leaves the box alone. The blocker stops setValue
            // from emitting valueChanged, which would merge that size back into the text.
            if (f.fontPointSize() > 0) {
                const QSignalBlocker bloqueio(tamanho);
                tamanho->setValue(f.fontPointSize());
            }
        });
}

QByteArray TFrmTextoRico::Rtf() const
{
    // Serialises the editor's current document, whichever way the dialog was closed.
    return DocumentoRtf::EscreverRtf(*m_editor->document());
}

bool TFrmTextoRico::Editavel(const QString& texto)
{
    const QString t = texto.trimmed();
    // Empty text or RTF opens in this editor. A text that starts with [ and ends with ] does not,
    // so "[Cliente.Nome]" gives false, while "Total: [Valor]" gives true, as does any other plain
    // text.
    if (t.isEmpty() || DocumentoRtf::EhRtf(t.toUtf8()))
        return true;
    return !(t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')));
}
