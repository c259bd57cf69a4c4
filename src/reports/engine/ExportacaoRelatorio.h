#pragma once

#include "reports/engine/TRelatorioPreparado.h"

#include <QList>
#include <QString>
#include <QVariant>

class QPrinter;

/// The report's text as a table: one row per printing of a band (page headers only from the
/// first page, no page footers), one column per distinct left edge of its texts. CSV and
/// spreadsheets are written from it.
struct TCelulaRelatorio
{
    /// The expression's own value (numbers, dates), or the text when there is none.
    QVariant Valor;
    /// As printed.
    QString Texto;
};

struct TTabelaRelatorio
{
    int Colunas = 0;
    QList<QList<TCelulaRelatorio>> Linhas;
};

/// Outputs of a prepared report. File writers raise ERelatorio when the file cannot be
/// written; nothing is left behind half-written (QSaveFile).
namespace ExportacaoRelatorio {

TTabelaRelatorio Tabela(const TRelatorioPreparado& relatorio);

void ExportarPdf(const TRelatorioPreparado& relatorio, const QString& caminho);
/// Prints every page (or the range the printer asks for) through the painter.
void Imprimir(const TRelatorioPreparado& relatorio, QPrinter& impressora);

/// Pages as absolutely positioned boxes in millimetres.
QString Html(const TRelatorioPreparado& relatorio);
/// ";"-separated (as Brazilian spreadsheets open it), quotes doubled, texts as printed.
QString Csv(const TRelatorioPreparado& relatorio);
/// Each page as lines of text placed by position (2 mm a column); pages separated by form feed.
QString TextoSimples(const TRelatorioPreparado& relatorio);

void ExportarHtml(const TRelatorioPreparado& relatorio, const QString& caminho);
void ExportarCsv(const TRelatorioPreparado& relatorio, const QString& caminho);
void ExportarTexto(const TRelatorioPreparado& relatorio, const QString& caminho);

/// Writes a text file as UTF-8 (with a BOM when asked, which spreadsheets need for CSV).
void GravarArquivo(const QString& caminho, const QString& texto, bool bom, const QString& relatorio);

} // namespace ExportacaoRelatorio
