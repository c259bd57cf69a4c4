/*
 * Shows a field's display text read-only and refreshes it whenever the field link reports a data
 * change.
 */
#include "ui/TDBText.h"

#include "data/TDataSet.h"
#include "data/TField.h"

TDBText::TDBText(QWidget* parent) : QLabel(parent)
{
    m_link.SetReadOnly(true);
    m_link.OnDataChange = [this] {
        MostrarCampo();
    };
    // Plain text, so field contents are never interpreted as rich text.
    setTextFormat(Qt::PlainText);
}

void TDBText::MostrarCampo()
{
    const TField* campo = m_link.Field();
    const TDataSet* dts = m_link.DataSet();
    setText(campo && m_link.Active() && !dts->IsEmpty() ? campo->DisplayText() : QString());
}
