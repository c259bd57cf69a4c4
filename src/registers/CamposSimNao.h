#pragma once

#include <QString>

class TDataSet;

/// Adds the calculated text field Calculado ("Sim" or "Não", three characters) that shows the
/// Boolean field Origem in grids and search lists.
void AdicionarCampoSimNao(
    TDataSet& DataSet, const QString& Origem, const QString& Calculado, const QString& Rotulo);
