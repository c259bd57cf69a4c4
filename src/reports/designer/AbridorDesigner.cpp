/*
 * Runs the designer window modally over the active window and installs that as the way
 * AberturaDesigner opens a designer.
 */
#include "reports/designer/AbridorDesigner.h"

#include "reports/designer/TFrmDesigner.h"
#include "ui/ExecucaoModal.h"

#include <QApplication>

void AbrirDesigner(const QByteArray& Modelo, const QString& NomeRelatorio, const TGanchosDesigner& Ganchos)
{
    TFrmDesigner janela(Modelo, NomeRelatorio, Ganchos, QApplication::activeWindow());
    ExecutarModal(janela);
}

void RegistrarDesigner()
{
    AberturaDesigner::Definir(&AbrirDesigner);
}
