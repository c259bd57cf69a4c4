/*
 * Paints a prepared page's primitives with a QPainter working in reference units. Desenhar scales
 * the painter from those units to the device's pixels per millimetre, converts each primitive's
 * millimetre rectangle with EmUnidades and draws it according to its type. Text goes through
 * DesenharTexto, using the font and line height from MedidaTexto, and bar codes go through
 * DesenharBarras. Imagem prepares a white RGB32 image at 96 dpi times the zoom and calls Desenhar
 * on it.
 */
#include "reports/engine/PintorRelatorio.h"

#include "reports/engine/MedidaTexto.h"

#include <QPainter>
#include <QPen>

namespace PintorRelatorio {

namespace {

// Reference units per millimetre; everything inside the scaled painter is drawn in these units.
constexpr double U = MedidaTexto::UnidadesPorMm;

QRectF EmUnidades(const QRectF& mm)
{
    return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U);
}

void DesenharTexto(QPainter& p, const TPrimitiva& t)
{
    const QRectF r = EmUnidades(t.Retangulo);
    // The frame is drawn before the text, so the text lands on top of it.
    if (t.Borda) {
        p.setPen(QPen(Qt::black, t.Espessura * U));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    // Rich text paints itself in millimetres and skips the line drawing below; the frame has
    // already been drawn.
    if (t.Rico) {
        t.Rico->Pintar(p, t.Retangulo);
        return;
    }
    p.setFont(MedidaTexto::Fonte(t.Fonte));
    p.setPen(t.Cor);
    const double alturaLinha = MedidaTexto::AlturaLinha(t.Fonte) * U;
    // Vertical alignment places the whole block of lines: bottom puts the last line on the frame's
    // bottom, and centre splits the leftover height. Example: 3 lines at 10 points take about 12.7
    // mm; centred in a 20 mm frame, they start 3.65 mm down.
    const double bloco = alturaLinha * double(t.Linhas.size());
    double y = r.top();
    if (t.Alinhamento & Qt::AlignBottom)
        y = r.bottom() - bloco;
    else if (t.Alinhamento & Qt::AlignVCenter)
        y = r.top() + (r.height() - bloco) / 2;
    const double recuo = MedidaTexto::RecuoMm * U;
    const int horizontal = int(t.Alinhamento & Qt::AlignHorizontal_Mask);
    p.save();
    // The clip reaches half a millimetre below the frame; save/restore keeps it from affecting
    // later primitives.
    p.setClipRect(r.adjusted(0, 0, 0, 0.5 * U));
    for (const QString& linha : t.Linhas) {
        // Each line gets its own box, inset by the indent on both sides and centred vertically.
        // TextDontClip lets a line longer than its box spill over, so the clip rectangle is the
        // only limit.
        p.drawText(QRectF(r.left() + recuo, y, r.width() - 2 * recuo, alturaLinha),
            horizontal | Qt::AlignVCenter | Qt::TextDontClip, linha);
        y += alturaLinha;
    }
    p.restore();
}

void DesenharBarras(QPainter& p, const TPrimitiva& b)
{
    const QRectF r = EmUnidades(b.Retangulo);
    int total = 0;
    for (int m : b.Modulos)
        total += m;
    // With no module widths there is nothing to draw, and the division below would be by zero.
    if (total == 0)
        return;
    TFonteModelo fonte;
    fonte.Tamanho = 7;
    const double legenda = MedidaTexto::AlturaLinha(fonte) * U;
    // The bars take the height left above a 7-point caption, but never less than 60% of the
    // rectangle, so in a short rectangle the caption runs past its bottom.
    const double alturaBarras = std::max(r.height() - legenda, r.height() * 0.6);
    const double modulo = r.width() / total;
    double x = r.left();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (qsizetype i = 0; i < b.Modulos.size(); ++i) {
        const double largura = b.Modulos[i] * modulo;
        // Modules alternate bar and space, starting with a bar, so only even indexes are filled;
        // odd ones only advance x.
        if (i % 2 == 0)
            p.drawRect(QRectF(x, r.top(), largura, alturaBarras));
        x += largura;
    }
    p.setFont(MedidaTexto::Fonte(fonte));
    p.setPen(Qt::black);
    p.drawText(QRectF(r.left(), r.top() + alturaBarras, r.width(), legenda), Qt::AlignCenter, b.Texto());
}

} // namespace

void Desenhar(QPainter& p, const TPaginaPreparada& pagina, double pontosPorMm, const QRectF& destaque)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // After this scale, one reference unit maps to pontosPorMm / U device pixels, so primitives
    // drawn in units come out at the device's size.
    p.scale(pontosPorMm / U, pontosPorMm / U);
    for (const TPrimitiva& t : pagina.Primitivas) {
        const QRectF r = EmUnidades(t.Retangulo);
        switch (t.Tipo) {
        case TTipoPrimitiva::Texto:
            DesenharTexto(p, t);
            break;
        case TTipoPrimitiva::Linha:
            p.setPen(QPen(t.Cor, t.Espessura * U));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TTipoPrimitiva::Retangulo:
            p.setPen(QPen(t.Cor, t.Espessura * U));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case TTipoPrimitiva::Imagem: {
            // The image is scaled to fit inside the rectangle with its aspect ratio kept, anchored
            // at the top-left corner.
            const QSizeF tamanho = QSizeF(t.Imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), tamanho), t.Imagem);
            break;
        }
        case TTipoPrimitiva::CodigoBarras:
            DesenharBarras(p, t);
            break;
        case TTipoPrimitiva::CaixaMarcacao: {
            // The box is a square with the shorter side, at the rectangle's top-left; when marked,
            // it gets an X.
            const double lado = std::min(r.width(), r.height());
            const QRectF caixa(r.left(), r.top(), lado, lado);
            p.setPen(QPen(Qt::black, t.Espessura * U));
            p.setBrush(Qt::NoBrush);
            p.drawRect(caixa);
            if (t.Marcado) {
                p.drawLine(caixa.topLeft(), caixa.bottomRight());
                p.drawLine(caixa.topRight(), caixa.bottomLeft());
            }
            break;
        }
        }
    }
    // The highlight is drawn last, over every primitive, in translucent orange.
    if (!destaque.isEmpty()) {
        p.setPen(QPen(QColor(255, 128, 0), 0.6 * U));
        p.setBrush(QColor(255, 200, 0, 60));
        p.drawRect(EmUnidades(destaque));
    }
    p.restore();
}

QImage Imagem(const TPaginaPreparada& pagina, double zoom, const QRectF& destaque)
{
    // 96 dpi in pixels per millimetre, times the zoom: at zoom 1, a page 210 mm wide is 793
    // pixels, the size being truncated.
    const double pontosPorMm = 96.0 / 25.4 * zoom;
    QImage imagem(
        QSize(int(pagina.Largura * pontosPorMm), int(pagina.Altura * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    Desenhar(p, pagina, pontosPorMm, destaque);
    return imagem;
}

} // namespace PintorRelatorio
