/*
 * Small pieces shared by the designer's property fields: a text field that signals once per edit
 * when it loses focus, a millimetre spin box, and reading and writing of the line that hides an
 * object or band in its script.
 */
#include "reports/designer/CamposFormulario.h"

TCampoTextoLongo::TCampoTextoLongo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setMinimumHeight(48);
}

// Stores the loaded text as the baseline, so loading alone never signals Confirmado; identical
// text is not set again, which keeps the cursor.
void TCampoTextoLongo::DefinirTexto(const QString& texto)
{
    m_carregado = texto;
    if (toPlainText() != texto)
        setPlainText(texto);
}

void TCampoTextoLongo::focusOutEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusOutEvent(evento);
    // Signals only when the text differs from the last loaded or confirmed text, which then
    // becomes the new baseline.
    if (toPlainText() != m_carregado) {
        m_carregado = toPlainText();
        emit Confirmado();
    }
}

QDoubleSpinBox* CriarCampoMm(QWidget* parent)
{
    auto* campo = new QDoubleSpinBox(parent);
    campo->setRange(0, 2000);
    campo->setDecimals(2);
    campo->setSuffix(QStringLiteral(" mm"));
    // With keyboard tracking off, the value changes on Enter or focus loss, not on every
    // keystroke.
    campo->setKeyboardTracking(false);
    return campo;
}

namespace {
QString LinhaOculto(const QString& alvo)
{
    return alvo + QStringLiteral(".Visivel = false;");
}
} // namespace

bool VisivelNoScript(const QString& script, const QString& alvo)
{
    // Only the first line counts, trimmed. Example: for alvo Memo1, a script starting with
    // Memo1.Visivel = false; means hidden.
    return script.section(QLatin1Char('\n'), 0, 0).trimmed() != LinhaOculto(alvo);
}

QString DefinirVisivelNoScript(const QString& script, const QString& alvo, bool visivel)
{
    if (visivel == VisivelNoScript(script, alvo))
        return script;
    if (!visivel)
        return script.isEmpty() ? LinhaOculto(alvo) : LinhaOculto(alvo) + QLatin1Char('\n') + script;
    // Showing drops the first line; a script that is only that line becomes empty.
    const qsizetype fim = script.indexOf(QLatin1Char('\n'));
    return fim < 0 ? QString() : script.mid(fim + 1);
}
