#include "reports/designer/CamposFormulario.h"

TCampoTextoLongo::TCampoTextoLongo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setMinimumHeight(48);
}

void TCampoTextoLongo::DefinirTexto(const QString& texto)
{
    m_carregado = texto;
    if (toPlainText() != texto)
        setPlainText(texto);
}

void TCampoTextoLongo::focusOutEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusOutEvent(evento);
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
    campo->setKeyboardTracking(false);
    return campo;
}
