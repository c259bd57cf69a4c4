/*
 * Renders one prepared page as text, one line per primitive, with every position and size in
 * millimetres to one decimal, so that a laid-out page can be compared as a single string.
 */
#include "reports/engine/TRelatorioPreparado.h"

namespace {

QString Mm(double valor)
{
    // Fixed notation with one decimal, so the output does not vary with magnitude: 12.34 gives
    // "12.3" and 4 gives "4.0".
    return QString::number(valor, 'f', 1);
}

} // namespace

QString TRelatorioPreparado::PaginaComoTexto(int pagina) const
{
    QStringList linhas;
    // `pagina` must be a valid index into Paginas, since `at` does no bounds handling here; the
    // primitives are written in their list order.
    for (const TPrimitiva& p : Paginas.at(pagina).Primitivas) {
        const QRectF& r = p.Retangulo;
        const QString pos = Mm(r.x()) + QLatin1Char(' ') + Mm(r.y()) + QLatin1Char(' ');
        const QString tam = Mm(r.width()) + QLatin1Char('x') + Mm(r.height());
        switch (p.Tipo) {
        case TTipoPrimitiva::Texto:
            // The text's already-broken lines are joined with '|' so that the whole primitive
            // stays on one output line.
            linhas.append(QStringLiteral("texto ") + pos + tam + QStringLiteral(" \"")
                + p.Linhas.join(QLatin1Char('|')) + QLatin1Char('"'));
            break;
        case TTipoPrimitiva::Linha:
            // A line prints its end point instead of a size: right() and bottom() are x + width
            // and y + height, so a rectangle at 10,20 of 50x0 gives "linha 10.0 20.0 60.0 20.0".
            linhas.append(QStringLiteral("linha ") + pos + Mm(r.right()) + QLatin1Char(' ') + Mm(r.bottom()));
            break;
        case TTipoPrimitiva::Retangulo:
            linhas.append(QStringLiteral("retangulo ") + pos + tam);
            break;
        case TTipoPrimitiva::Imagem:
            linhas.append(QStringLiteral("imagem ") + pos + tam
                + QStringLiteral(" %1x%2").arg(p.Imagem.width()).arg(p.Imagem.height()));
            break;
        case TTipoPrimitiva::CodigoBarras:
            linhas.append(QStringLiteral("codigoBarras ") + pos + tam + QStringLiteral(" \"") + p.Texto()
                + QLatin1Char('"'));
            break;
        case TTipoPrimitiva::CaixaMarcacao:
            linhas.append(QStringLiteral("caixaMarcacao ") + pos + tam
                + (p.Marcado ? QStringLiteral(" marcada") : QStringLiteral(" vazia")));
            break;
        }
    }
    // A page with no primitives yields an empty string, and there is no trailing newline.
    return linhas.join(QLatin1Char('\n'));
}
