#pragma once

#include "reports/engine/TRelatorioPreparado.h"

#include <QImage>
#include <QRectF>

class QPainter;

/// Draws prepared pages with QPainter: the one drawing used by the preview, the printer and
/// the PDF, so they cannot differ.
namespace PintorRelatorio {

/// Draws a page with its top-left corner at the painter's origin, `pontosPorMm` device
/// pixels per millimetre. `destaque` (mm, page coordinates) is outlined when not empty.
void Desenhar(
    QPainter& painter, const TPaginaPreparada& pagina, double pontosPorMm, const QRectF& destaque = {});
/// The page as an image on white at the given zoom (1.0 = 96 dpi).
QImage Imagem(const TPaginaPreparada& pagina, double zoom, const QRectF& destaque = {});

} // namespace PintorRelatorio
