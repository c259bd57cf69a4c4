#pragma once

#include "reports/AberturaDesigner.h"

/// Opens the report designer modally (a TAbridorDesigner).
void AbrirDesigner(const QByteArray& Modelo, const QString& NomeRelatorio, const TGanchosDesigner& Ganchos);

/// Installs the designer as the catalogue's way to open it; called at start-up.
void RegistrarDesigner();
