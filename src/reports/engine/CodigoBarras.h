#pragma once

#include <QList>
#include <QString>
#include <optional>

/// Bars of a barcode as module widths: bar, space, bar... (starting with a bar).
struct TBarras
{
    QList<int> Modulos;
    /// The text printed under the bars (EAN-13 with its check digit).
    QString Legenda;
};

namespace CodigoBarras {

/// Code 128 (set C for an even run of digits, else set B). Characters outside printable
/// ASCII give nullopt.
std::optional<TBarras> Code128(const QString& texto);
/// EAN-13 from 12 digits (the check digit is added) or 13 (the check digit must match).
std::optional<TBarras> Ean13(const QString& texto);
int DigitoEan13(const QString& dozeDigitos);

} // namespace CodigoBarras
