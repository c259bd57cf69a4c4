/*
 * Writes the report's table from ExportacaoRelatorio::Tabela as a one-sheet XLSX with
 * libxlsxwriter: the title in bold on the first row, then one row per table row. Each cell is
 * typed from its Valor, so numbers and dates stay numeric. The workbook is built in a ".tmp" file
 * beside the target and only renamed over it after workbook_close succeeds.
 */
#include "reports/engine/ExportacaoXlsx.h"

#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "util/Money.h"

#include <QDateTime>
#include <QFile>
#include <xlsxwriter.h>

namespace ExportacaoXlsx {

namespace {

[[noreturn]] void Falhar(const TRelatorioPreparado& r, const QString& caminho, const QString& motivo)
{
    throw ERelatorio(QStringLiteral("Não foi possível gravar o relatório \"%1\" em \"%2\": %3.")
                         .arg(r.Nome, caminho, motivo));
}

} // namespace

void Exportar(const TRelatorioPreparado& relatorio, const QString& caminho)
{
    const TTabelaRelatorio tabela = ExportacaoRelatorio::Tabela(relatorio);
    // Written beside the target and renamed at the end, so a failure leaves no half file.
    const QString temporario = caminho + QStringLiteral(".tmp");
    lxw_workbook* livro = workbook_new(QFile::encodeName(temporario).constData());
    // workbook_new yields no workbook when the file cannot be created, and Falhar throws, so
    // nothing below runs.
    if (!livro)
        Falhar(relatorio, caminho, QStringLiteral("não foi possível criar o arquivo"));
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Relatório");
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* numero = workbook_add_format(livro);
    format_set_num_format(numero, "#,##0.00");
    lxw_format* data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format* dataHora = workbook_add_format(livro);
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");

    lxw_row_t linha = 0;
    const QByteArray titulo = (relatorio.Titulo.isEmpty() ? relatorio.Nome : relatorio.Titulo).toUtf8();
    // Row 0 holds the title, and table rows start at row 1.
    worksheet_write_string(folha, linha++, 0, titulo.constData(), negrito);
    for (const QList<TCelulaRelatorio>& celulas : tabela.Linhas) {
        for (qsizetype c = 0; c < celulas.size(); ++c) {
            const QVariant& v = celulas[c].Valor;
            // Invalid and null values leave the cell blank.
            if (!v.isValid() || v.isNull())
                continue;
            const auto coluna = lxw_col_t(c);
            const int tipo = v.metaType().id();
            // Money is checked before the type-id branches and written as its double with two
            // decimals and thousands grouping.
            if (v.metaType() == QMetaType::fromType<Money>()) {
                worksheet_write_number(folha, linha, coluna, v.value<Money>().ParaDouble(), numero);
            } else if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt
                || tipo == QMetaType::ULongLong) {
                // Integers are written with no format.
                worksheet_write_number(folha, linha, coluna, v.toDouble(), nullptr);
            } else if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
                worksheet_write_number(folha, linha, coluna, v.toDouble(), numero);
            } else if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime) {
                // A date becomes midnight of that day, and a date-time at exactly midnight also
                // gets the date-only format. Milliseconds are dropped.
                const QDateTime dh = tipo == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                lxw_datetime d { dh.date().year(), dh.date().month(), dh.date().day(), dh.time().hour(),
                    dh.time().minute(), double(dh.time().second()) };
                worksheet_write_datetime(folha, linha, coluna, &d,
                    tipo == QMetaType::QDate || dh.time() == QTime(0, 0) ? data : dataHora);
            } else {
                const QByteArray texto = v.toString().toUtf8();
                worksheet_write_string(folha, linha, coluna, texto.constData(), nullptr);
            }
        }
        ++linha;
    }
    if (tabela.Colunas > 0)
        worksheet_set_column(folha, 0, lxw_col_t(tabela.Colunas - 1), 16, nullptr);
    // workbook_close writes the file and frees the workbook, so write errors surface only here.
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR) {
        QFile::remove(temporario);
        Falhar(relatorio, caminho, QString::fromUtf8(lxw_strerror(erro)));
    }
    // The existing target is removed first because QFile::rename does not overwrite.
    QFile::remove(caminho);
    if (!QFile::rename(temporario, caminho)) {
        QFile::remove(temporario);
        Falhar(relatorio, caminho, QStringLiteral("não foi possível substituir o arquivo"));
    }
}

} // namespace ExportacaoXlsx
