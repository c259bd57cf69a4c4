/*
 * Turns a prepared report into outputs. PDF and printing paint each page through PintorRelatorio
 * at the device's units per millimetre, and Html lays out each primitive as an absolutely
 * positioned element in millimetres. Tabela reduces texts to a grid of rows and columns, which Csv
 * reads, and TextoSimples places texts on a character grid. File exports write through QSaveFile,
 * so the target is only replaced on commit; a failure to open, write or commit raises ERelatorio
 * naming the report and the path.
 */
#include "reports/engine/ExportacaoRelatorio.h"

#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/PintorRelatorio.h"
#include "util/Money.h"

#include <QBuffer>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <map>

namespace ExportacaoRelatorio {

namespace {

bool EntraNaTabela(const TPrimitiva& p, int pagina)
{
    // Page footers never enter the table, and page headers enter only from the first page, so
    // repeated headers do not become rows on each page.
    if (p.TipoBanda == TTipoBanda::RodapePagina)
        return false;
    if (p.TipoBanda == TTipoBanda::CabecalhoPagina && pagina > 0)
        return false;
    // Lines, rectangles and images carry no text and are left out.
    return p.Tipo == TTipoPrimitiva::Texto || p.Tipo == TTipoPrimitiva::CaixaMarcacao
        || p.Tipo == TTipoPrimitiva::CodigoBarras;
}

TCelulaRelatorio Celula(const TPrimitiva& p)
{
    if (p.Tipo == TTipoPrimitiva::CaixaMarcacao) {
        // A check box cell holds "X" when marked and an empty text otherwise, both as value and as
        // text.
        const QString marca = p.Marcado ? QStringLiteral("X") : QString();
        return { marca, marca };
    }
    const QString texto = p.Linhas.join(QLatin1Char(' '));
    // Only a text with a valid, non-null value keeps it as Valor, so numbers and dates reach
    // spreadsheets typed; bar codes and valueless texts use the joined lines.
    if (p.Valor.isValid() && !p.Valor.isNull() && p.Tipo == TTipoPrimitiva::Texto)
        return { p.Valor, texto };
    return { texto, texto };
}

QString Escapar(const QString& texto)
{
    return texto.toHtmlEscaped();
}

QPageLayout Leiaute(const TPaginaPreparada& pagina)
{
    // Uses each page's own size in millimetres, portrait, with no margins, so primitive
    // coordinates map to the paper directly.
    return QPageLayout(QPageSize(QSizeF(pagina.Largura, pagina.Altura), QPageSize::Millimeter),
        QPageLayout::Portrait, QMarginsF());
}

} // namespace

TTabelaRelatorio Tabela(const TRelatorioPreparado& relatorio)
{
    // The first pass makes one column per distinct left edge, rounded to whole mm, over all pages.
    // std::map keeps the edges ordered, so the numbering in the next loop runs left to right:
    // edges 10.4, 25.0 and 10.2 give keys 10 and 25, which become columns 0 and 1.
    std::map<int, int> colunas; // left edge (mm) -> column
    for (qsizetype i = 0; i < relatorio.Paginas.size(); ++i) {
        for (const TPrimitiva& p : relatorio.Paginas[i].Primitivas) {
            if (EntraNaTabela(p, int(i)))
                colunas.emplace(int(std::lround(p.Retangulo.left())), 0);
        }
    }
    int n = 0;
    for (auto& [x, coluna] : colunas)
        coluna = n++;
    TTabelaRelatorio tabela;
    tabela.Colunas = n;
    for (qsizetype i = 0; i < relatorio.Paginas.size(); ++i) {
        // Reset per page, so the first text on each page always opens a new row.
        int instancia = -1;
        for (const TPrimitiva& p : relatorio.Paginas[i].Primitivas) {
            if (!EntraNaTabela(p, int(i)))
                continue;
            // A new row opens whenever Instancia changes between consecutive texts, so the texts
            // of one printing share a row only while they come one after another in Primitivas.
            if (p.Instancia != instancia) {
                instancia = p.Instancia;
                tabela.Linhas.append(QList<TCelulaRelatorio>(n));
            }
            TCelulaRelatorio& celula = tabela.Linhas.back()[colunas[int(std::lround(p.Retangulo.left()))]];
            const TCelulaRelatorio nova = Celula(p);
            // An unset cell has an invalid Valor. Once a cell is filled, a second text turns it
            // into joined text, and its typed value is dropped.
            if (celula.Valor.isValid()) {
                // Two texts at one left edge (stacked in the band) share the cell.
                celula.Texto += QLatin1Char(' ') + nova.Texto;
                celula.Valor = celula.Texto;
            } else {
                celula = nova;
            }
        }
    }
    return tabela;
}

void ExportarPdf(const TRelatorioPreparado& relatorio, const QString& caminho)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw ERelatorio(QStringLiteral("Não foi possível gravar o relatório \"%1\" em \"%2\": %3.")
                             .arg(relatorio.Nome, caminho, arquivo.errorString()));
    {
        // The writer and painter live in this block so they are destroyed, which finishes the PDF
        // data, before the file is committed.
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(600);
        pdf.setTitle(relatorio.Titulo.isEmpty() ? relatorio.Nome : relatorio.Titulo);
        pdf.setCreator(QStringLiteral("Kelvora Cantina"));
        // The first page's layout is set before the painter begins, since beginning starts the
        // first page. Later pages set theirs before newPage, so page sizes may differ.
        if (!relatorio.Paginas.isEmpty())
            pdf.setPageLayout(Leiaute(relatorio.Paginas.first()));
        QPainter painter(&pdf);
        for (qsizetype i = 0; i < relatorio.Paginas.size(); ++i) {
            if (i > 0) {
                pdf.setPageLayout(Leiaute(relatorio.Paginas[i]));
                pdf.newPage();
            }
            // At 600 dpi, Desenhar receives 600 / 25.4 ≈ 23.62 device units per millimetre.
            PintorRelatorio::Desenhar(painter, relatorio.Paginas[i], pdf.resolution() / 25.4);
        }
        painter.end();
    }
    if (!arquivo.commit())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o relatório \"%1\" em \"%2\": %3.")
                             .arg(relatorio.Nome, caminho, arquivo.errorString()));
}

void Imprimir(const TRelatorioPreparado& relatorio, QPrinter& impressora)
{
    if (relatorio.Paginas.isEmpty())
        return;
    impressora.setFullPage(true);
    impressora.setPageLayout(Leiaute(relatorio.Paginas.first()));
    int de = 1;
    int ate = int(relatorio.Paginas.size());
    // A range is honoured only when the printer asks for one with a positive start. Pages are
    // numbered from 1 and the end is clamped, so a request for 2–5 on a 3-page report prints 2 and
    // 3.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = std::max(1, impressora.fromPage());
        ate = std::min(ate, impressora.toPage());
    }
    QPainter painter;
    if (!painter.begin(&impressora))
        throw ERelatorio(QStringLiteral("Não foi possível imprimir o relatório \"%1\" na impressora \"%2\".")
                             .arg(relatorio.Nome, impressora.printerName()));
    const double pontosPorMm = impressora.resolution() / 25.4;
    for (int i = de; i <= ate; ++i) {
        // newPage comes before each page after the first one printed, so no blank page leads.
        if (i > de)
            impressora.newPage();
        PintorRelatorio::Desenhar(painter, relatorio.Paginas[i - 1], pontosPorMm);
    }
    painter.end();
}

QString Html(const TRelatorioPreparado& relatorio)
{
    QString html
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + Escapar(relatorio.Titulo.isEmpty() ? relatorio.Nome : relatorio.Titulo)
        + QStringLiteral("</title>\n<style>\n.pagina{position:relative;background:#fff;margin:8mm auto;"
                         "box-shadow:0 0 3px #888;overflow:hidden}\n"
                         ".p{position:absolute;white-space:pre;overflow:hidden;margin:0}\n"
                         ".r{position:absolute;overflow:hidden;margin:0}\n"
                         "body{background:#ddd}\n</style>\n</head>\n<body>\n");
    auto mm = [](double v) {
        return QString::number(v, 'f', 2) + QStringLiteral("mm");
    };
    for (const TPaginaPreparada& pagina : relatorio.Paginas) {
        html += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(pagina.Largura), mm(pagina.Altura));
        for (const TPrimitiva& p : pagina.Primitivas) {
            const QRectF& r = p.Retangulo;
            const QString caixa = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                      .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
            switch (p.Tipo) {
            case TTipoPrimitiva::Texto: {
                // Rich text is inserted as the HTML its object yields, without escaping; only
                // plain lines go through Escapar.
                if (p.Rico) {
                    html += QStringLiteral("<div class=\"r\" style=\"%1%2\">%3</div>\n")
                                .arg(caixa,
                                    p.Borda ? QStringLiteral(";border:1px solid #000;box-sizing:border-box")
                                            : QString(),
                                    p.Rico->Html());
                    break;
                }
                // Right alignment wins over centre, and anything else is left aligned.
                const QString alinhamento = p.Alinhamento & Qt::AlignRight ? QStringLiteral("right")
                    : p.Alinhamento & Qt::AlignHCenter                     ? QStringLiteral("center")
                                                                           : QStringLiteral("left");
                QStringList linhas;
                for (const QString& l : p.Linhas)
                    linhas.append(Escapar(l));
                // The font shorthand holds an optional italic and bold, the point size and the
                // quoted family, e.g. "italic bold 10pt 'Família'".
                html += QStringLiteral("<p class=\"p\" style=\"%1;font:%2%3%4pt '%5';color:%6;text-align:%7;"
                                       "line-height:1.2%8\">%9</p>\n")
                            .arg(caixa, p.Fonte.Italico ? QStringLiteral("italic ") : QString(),
                                p.Fonte.Negrito ? QStringLiteral("bold ") : QString(),
                                QString::number(p.Fonte.Tamanho), p.Fonte.Familia, p.Cor.name(), alinhamento,
                                p.Borda ? QStringLiteral(";border:1px solid #000;box-sizing:border-box")
                                        : QString(),
                                linhas.join(QStringLiteral("<br>")));
                break;
            }
            case TTipoPrimitiva::Linha:
                // Each line gets an SVG covering the whole page, with a viewBox equal to the page
                // size in mm, so the rectangle's corners serve as page coordinates directly.
                html += QStringLiteral(
                    "<svg class=\"p\" style=\"left:0;top:0;width:%1;height:%2;overflow:visible\""
                    " viewBox=\"0 0 %3 %4\"><line x1=\"%5\" y1=\"%6\" x2=\"%7\" y2=\"%8\" "
                    "stroke=\"%9\" stroke-width=\"%10\"/></svg>\n")
                            .arg(mm(pagina.Largura), mm(pagina.Altura), QString::number(pagina.Largura),
                                QString::number(pagina.Altura), QString::number(r.left()),
                                QString::number(r.top()), QString::number(r.right()),
                                QString::number(r.bottom()), p.Cor.name(), QString::number(p.Espessura));
                break;
            case TTipoPrimitiva::Retangulo:
                html += QStringLiteral(
                    "<div class=\"p\" style=\"%1;border:1px solid %2;box-sizing:border-box\">"
                    "</div>\n")
                            .arg(caixa, p.Cor.name());
                break;
            case TTipoPrimitiva::CaixaMarcacao:
                html += QStringLiteral("<p class=\"p\" style=\"%1\">%2</p>\n")
                            .arg(caixa, p.Marcado ? QStringLiteral("&#9746;") : QStringLiteral("&#9744;"));
                break;
            case TTipoPrimitiva::CodigoBarras:
            case TTipoPrimitiva::Imagem: {
                // Bar codes and images are painted alone on a page the size of their box, moved to
                // its origin, with 3.0 as the scale. The result is embedded as a base64 PNG data
                // URL, with the printed text as alt.
                const QImage imagem = PintorRelatorio::Imagem(
                    [&] {
                        TPaginaPreparada sozinha;
                        sozinha.Largura = r.width();
                        sozinha.Altura = r.height();
                        TPrimitiva copia = p;
                        copia.Retangulo.moveTopLeft(QPointF(0, 0));
                        sozinha.Primitivas.append(copia);
                        return sozinha;
                    }(),
                    3.0);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                imagem.save(&buffer, "PNG");
                html += QStringLiteral(
                    "<img class=\"p\" style=\"%1\" alt=\"%2\" src=\"data:image/png;base64,%3\">\n")
                            .arg(caixa, Escapar(p.Texto()), QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

QString Csv(const TRelatorioPreparado& relatorio)
{
    const TTabelaRelatorio tabela = Tabela(relatorio);
    QString csv;
    for (const QList<TCelulaRelatorio>& linha : tabela.Linhas) {
        QStringList celulas;
        for (const TCelulaRelatorio& celula : linha) {
            QString texto = celula.Texto;
            // A field is quoted only when it holds the separator, a quote or a line feed, and
            // inner quotes are doubled: Ana "Bia" becomes "Ana ""Bia""".
            if (texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('"'))
                || texto.contains(QLatin1Char('\n')))
                texto = QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\""))
                    + QLatin1Char('"');
            celulas.append(texto);
        }
        // Rows end in CRLF. Each row has Colunas cells, so empty cells give consecutive
        // separators.
        csv += celulas.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return csv;
}

QString TextoSimples(const TRelatorioPreparado& relatorio)
{
    constexpr double LarguraColuna = 2.0; // mm per character
    QStringList paginas;
    for (const TPaginaPreparada& pagina : relatorio.Paginas) {
        // Lines by their top (mm, rounded to a line of 4 mm), cells placed by column.
        QMap<int, QString> linhas;
        // Column 0 is the leftmost primitive of any kind on the page; starting from the page width
        // covers a page with none.
        double esquerda = pagina.Largura;
        for (const TPrimitiva& p : pagina.Primitivas)
            esquerda = std::min(esquerda, p.Retangulo.left());
        for (const TPrimitiva& p : pagina.Primitivas) {
            if (p.Tipo != TTipoPrimitiva::Texto && p.Tipo != TTipoPrimitiva::CodigoBarras
                && p.Tipo != TTipoPrimitiva::CaixaMarcacao)
                continue;
            QStringList textos = p.Linhas;
            if (p.Tipo == TTipoPrimitiva::CaixaMarcacao)
                textos = { p.Marcado ? QStringLiteral("[X]") : QStringLiteral("[ ]") };
            // Check boxes get at least three characters so "[X]" fits. A text 20 mm wide at 30 mm,
            // with the leftmost edge at 10 mm, gets width 10 at column 10.
            const int minimo = p.Tipo == TTipoPrimitiva::CaixaMarcacao ? 3 : 1;
            const int largura = std::max(minimo, int(p.Retangulo.width() / LarguraColuna));
            const int coluna = int(std::lround((p.Retangulo.left() - esquerda) / LarguraColuna));
            for (qsizetype i = 0; i < textos.size(); ++i) {
                QString texto = textos[i].left(largura);
                // Lines are cut to the width first. Centring pads the left with half the slack, so
                // 4 characters in a width of 10 get 3 spaces.
                if (p.Alinhamento & Qt::AlignRight)
                    texto = texto.rightJustified(largura);
                else if (p.Alinhamento & Qt::AlignHCenter)
                    texto = QString((largura - texto.size()) / 2, QLatin1Char(' ')) + texto;
                const double alturaLinha = p.Fonte.Tamanho * 1.2 * 25.4 / 72.0;
                // Each line's top is its box top plus i line heights (10 pt ≈ 4.23 mm), bucketed
                // by 4 mm: tops 48 and 52.23 give keys 12 and 13.
                const int chave = int(std::lround((p.Retangulo.top() + double(i) * alturaLinha) / 4.0));
                QString& linha = linhas[chave];
                // Short lines are padded up to the column, and a line already past it gets one
                // space, so overlapping texts do not run together.
                if (linha.size() < coluna)
                    linha += QString(coluna - linha.size(), QLatin1Char(' '));
                else if (linha.size() > coluna && !linha.isEmpty())
                    linha += QLatin1Char(' ');
                linha += texto;
            }
        }
        QStringList texto;
        // QMap yields keys in ascending order, so lines run top to bottom. Missing keys between
        // them add no blank lines, and trailing blanks are stripped.
        for (const QString& l : linhas)
            texto.append(l.trimmed().isEmpty()
                    ? QString()
                    : QString(l).remove(QRegularExpression(QStringLiteral("\\s+$"))));
        paginas.append(texto.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    return paginas.join(QLatin1Char('\f'));
}

void GravarArquivo(const QString& caminho, const QString& texto, bool bom, const QString& relatorio)
{
    QSaveFile arquivo(caminho);
    QByteArray dados = texto.toUtf8();
    if (bom)
        dados.prepend("\xEF\xBB\xBF");
    // An open failure, a short write or a failed commit each raise ERelatorio; without a commit,
    // QSaveFile discards its temporary file.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o relatório \"%1\" em \"%2\": %3.")
                             .arg(relatorio, caminho, arquivo.errorString()));
}

void ExportarHtml(const TRelatorioPreparado& relatorio, const QString& caminho)
{
    GravarArquivo(caminho, Html(relatorio), false, relatorio.Nome);
}

void ExportarCsv(const TRelatorioPreparado& relatorio, const QString& caminho)
{
    // Only CSV gets the BOM.
    GravarArquivo(caminho, Csv(relatorio), true, relatorio.Nome);
}

void ExportarTexto(const TRelatorioPreparado& relatorio, const QString& caminho)
{
    GravarArquivo(caminho, TextoSimples(relatorio), false, relatorio.Nome);
}

} // namespace ExportacaoRelatorio
