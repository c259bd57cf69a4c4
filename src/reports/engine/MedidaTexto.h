#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QFont>
#include <QString>
#include <QStringList>

/// Measures text for the layout in a fixed reference resolution, so the preview, the printer
/// and the PDF break lines at the same places whatever their own resolution.
namespace MedidaTexto {

/// Reference units per inch: a font of N points is N*10 units tall.
constexpr double UnidadesPorPolegada = 720;
constexpr double UnidadesPorMm = UnidadesPorPolegada / 25.4;
/// Horizontal room left between a text and its frame, each side.
constexpr double RecuoMm = 0.5;

/// The font in reference units (pixel size), cached.
QFont Fonte(const TFonteModelo& fonte);
/// Height of one line: 1.2 times the font size.
double AlturaLinha(const TFonteModelo& fonte);
/// The text broken into lines that fit the width (word wrap; a word wider than the line
/// is broken where it must). An empty text is one empty line.
QStringList QuebrarLinhas(const QString& texto, const TFonteModelo& fonte, double larguraMm);

} // namespace MedidaTexto
