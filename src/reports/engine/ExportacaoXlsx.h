#pragma once

#include "reports/engine/TRelatorioPreparado.h"

#include <QString>

/// Spreadsheet (XLSX, through libxlsxwriter) of the report's table: numbers stay numbers,
/// dates become dates, the title on the first row.
namespace ExportacaoXlsx {

void Exportar(const TRelatorioPreparado& relatorio, const QString& caminho);

} // namespace ExportacaoXlsx
