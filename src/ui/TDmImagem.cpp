/*
 * Draws each icon in code with QPainter and serves it by list and index. Each TListaImagem maps to
 * a vector of drawing functions, where a function's position is its icon index. Icone renders one
 * function at five pixel sizes into a QIcon and caches it per list and index. DmImagem points to
 * the first TDmImagem built and is cleared only when that object is destroyed. IconeImagem goes
 * through DmImagem, or through a private instance it creates when none is registered.
 */
#include "ui/TDmImagem.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

// Set by the first TDmImagem constructed and reset only by that same object's destructor.
TDmImagem* DmImagem = nullptr;

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled: flat shapes, one palette.
namespace Cor {
const QColor Azul(0x25, 0x63, 0xEB);
const QColor AzulClaro(0xDB, 0xEA, 0xFE);
const QColor AzulEscuro(0x1E, 0x3A, 0x8A);
const QColor Verde(0x16, 0xA3, 0x4A);
const QColor Vermelho(0xDC, 0x26, 0x26);
const QColor Ambar(0xD9, 0x77, 0x06);
const QColor Amarelo(0xF5, 0x9E, 0x0B);
const QColor AmareloClaro(0xFD, 0xE6, 0x8A);
const QColor Cinza(0x47, 0x55, 0x69);
const QColor CinzaMedio(0x94, 0xA3, 0xB8);
const QColor CinzaClaro(0xE2, 0xE8, 0xF0);
const QColor Roxo(0x7C, 0x3A, 0xED);
const QColor Branco(0xFF, 0xFF, 0xFF);
const QColor Rosa(0xF4, 0x72, 0xB6);
} // namespace Cor

using TDesenho = std::function<void(QPainter&)>;

QPen Caneta(const QColor& cor, qreal largura = 1.5)
{
    // Round caps and joins keep stroke ends and corners rounded.
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Tracar(QPainter& p, const QColor& cor, std::initializer_list<QPointF> pontos, qreal largura = 1.5)
{
    p.setPen(Caneta(cor, largura));
    // Without a brush, a polyline whose ends meet is still only outlined, never filled.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pontos.begin(), int(pontos.size()));
}

void Preencher(QPainter& p, const QPainterPath& forma, const QColor& fundo,
    const QColor& borda = Qt::transparent, qreal largura = 1.0)
{
    // A transparent border (the default, alpha 0) means no outline, only the fill.
    p.setPen(borda.alpha() ? Caneta(borda, largura) : QPen(Qt::NoPen));
    p.setBrush(fundo);
    p.drawPath(forma);
}

QPainterPath Poligono(std::initializer_list<QPointF> pontos)
{
    QPainterPath forma;
    forma.addPolygon(QPolygonF(QList<QPointF>(pontos)));
    // closeSubpath joins the last point back to the first, so callers list each corner once.
    forma.closeSubpath();
    return forma;
}

QPainterPath Retangulo(qreal x, qreal y, qreal l, qreal a, qreal raio = 0)
{
    QPainterPath forma;
    // With the default radius of 0, this is a plain rectangle.
    forma.addRoundedRect(QRectF(x, y, l, a), raio, raio);
    return forma;
}

QPainterPath Circulo(qreal cx, qreal cy, qreal raio)
{
    QPainterPath forma;
    forma.addEllipse(QPointF(cx, cy), raio, raio);
    return forma;
}

void Texto(QPainter& p, const QRectF& area, const QString& texto, const QColor& cor, qreal tamanho)
{
    QFont fonte = p.font();
    fonte.setBold(true);
    // The size is in grid units because the painter is already scaled. qMax keeps the pixel size
    // at least 1 even for tiny requests.
    fonte.setPixelSize(qMax(1, qRound(tamanho)));
    p.setFont(fonte);
    p.setPen(cor);
    p.drawText(area, Qt::AlignCenter, texto);
}

// Draws another picture shrunk into a corner, on a white ring so it stands out.
void Emblema(QPainter& p, const TDesenho& desenho, qreal cx = 11.5, qreal cy = 11.5, qreal lado = 8.5)
{
    // Maps the 16-unit grid onto a square lado units wide, centred at (cx, cy). With the defaults,
    // the origin moves to (7.25, 7.25) and the scale is 8.5/16 = 0.53125, so the inner picture
    // covers 7.25..15.75. save/restore give the caller back its own transform.
    p.save();
    p.translate(cx - lado / 2, cy - lado / 2);
    p.scale(lado / 16, lado / 16);
    desenho(p);
    p.restore();
}

// --- glyphs in round badges -----------------------------------------------------------

void Distintivo(QPainter& p, const QColor& cor)
{
    // A disc of radius 7 around the grid centre, leaving one unit of margin on each side.
    Preencher(p, Circulo(8, 8, 7), cor);
}

void GlifoMais(QPainter& p, const QColor& cor = Cor::Branco, qreal largura = 2.2)
{
    // Glyphs use badge coordinates and are meant to sit on a Distintivo. A width of 2.2 keeps them
    // bold at 16 pixels.
    Tracar(p, cor, { { 8, 4 }, { 8, 12 } }, largura);
    Tracar(p, cor, { { 4, 8 }, { 12, 8 } }, largura);
}

void GlifoMenos(QPainter& p, const QColor& cor = Cor::Branco, qreal largura = 2.2)
{
    Tracar(p, cor, { { 4, 8 }, { 12, 8 } }, largura);
}

void GlifoXis(QPainter& p, const QColor& cor = Cor::Branco, qreal largura = 2.2)
{
    Tracar(p, cor, { { 5, 5 }, { 11, 11 } }, largura);
    Tracar(p, cor, { { 11, 5 }, { 5, 11 } }, largura);
}

void GlifoCheck(QPainter& p, const QColor& cor = Cor::Branco, qreal largura = 2.2)
{
    Tracar(p, cor, { { 4.3, 8.3 }, { 7, 11 }, { 11.8, 5.5 } }, largura);
}

void BadgeMais(QPainter& p)
{
    // The white disc of radius 7.5 under the badge of radius 7 leaves a half-unit white ring. The
    // ring shows when the badge is placed over another picture through Emblema.
    Preencher(p, Circulo(8, 8, 7.5), Cor::Branco);
    Distintivo(p, Cor::Verde);
    GlifoMais(p);
}

void BadgeMenos(QPainter& p)
{
    Preencher(p, Circulo(8, 8, 7.5), Cor::Branco);
    Distintivo(p, Cor::Vermelho);
    GlifoMenos(p);
}

// --- shared pictures --------------------------------------------------------------------

void Lupa(QPainter& p, const QColor& cor = Cor::Azul)
{
    // The lens is filled with the stroke colour at alpha 40, a light tint of it. The handle starts
    // at 9.8, just outside the 4.3 radius, so it does not cut into the rim.
    Preencher(p, Circulo(6.5, 6.5, 4.3), QColor(cor.red(), cor.green(), cor.blue(), 40), cor, 1.8);
    Tracar(p, cor, { { 9.8, 9.8 }, { 14, 14 } }, 2.6);
}

void Documento(QPainter& p, const QColor& borda = Cor::Cinza)
{
    // The outline cuts off the top-right corner, and the next stroke draws the folded flap between
    // (9.8, 1.5) and (13, 4.7).
    Preencher(p, Poligono({ { 3, 1.5 }, { 9.8, 1.5 }, { 13, 4.7 }, { 13, 14.5 }, { 3, 14.5 } }), Cor::Branco,
        borda);
    Tracar(p, borda, { { 9.8, 1.5 }, { 9.8, 4.7 }, { 13, 4.7 } }, 1.0);
}

void Relatorio(QPainter& p)
{
    Documento(p);
    // A heading line and three bars of different heights, each ending at y = 13 (10 + 3, 8.3 +
    // 4.7, 9.2 + 3.8), so they share one baseline.
    Tracar(p, Cor::Azul, { { 5.2, 6.5 }, { 8.5, 6.5 } }, 1.2);
    Preencher(p, Retangulo(5.2, 10, 1.6, 3), Cor::Azul);
    Preencher(p, Retangulo(7.6, 8.3, 1.6, 4.7), Cor::Verde);
    Preencher(p, Retangulo(10, 9.2, 1.6, 3.8), Cor::Ambar);
}

void Auditoria(QPainter& p)
{
    Documento(p);
    for (qreal y : { 5.5, 8.0, 10.5 })
        Tracar(p, Cor::CinzaMedio, { { 5.2, y }, { 10.8, y } }, 1.1);
    // The lens is shrunk to 10 units and centred at (11, 11), over the lower right of the page
    // lines.
    Emblema(
        p, [](QPainter& q) { Lupa(q, Cor::Roxo); }, 11, 11, 10);
}

void Lapis(QPainter& p)
{
    p.save();
    // The pencil is drawn upright around the local origin and tilted by 45 degrees about (8.6,
    // 7.4). The pieces go cap, body, wood tip, then point, each drawn on top of the one before.
    p.translate(8.6, 7.4);
    p.rotate(45);
    Preencher(p, Retangulo(-1.9, -7, 3.8, 2.2, 0.6), Cor::Rosa);
    Preencher(p, Retangulo(-1.9, -4.8, 3.8, 8.3), Cor::Amarelo);
    Preencher(p, Poligono({ { -1.9, 3.5 }, { 1.9, 3.5 }, { 0, 7 } }), Cor::AmareloClaro);
    Preencher(p, Poligono({ { -0.7, 5.7 }, { 0.7, 5.7 }, { 0, 7 } }), Cor::Cinza);
    p.restore();
}

void Lixeira(QPainter& p)
{
    // The lid handle is an outlined rounded rectangle with no fill. Then come the rim line and the
    // tapered can, with two white grooves drawn over the body.
    Preencher(p, Retangulo(6, 1.5, 4, 2.5, 0.8), Qt::transparent, Cor::Vermelho, 1.2);
    Tracar(p, Cor::Vermelho, { { 2.5, 4 }, { 13.5, 4 } }, 1.6);
    Preencher(p, Poligono({ { 3.7, 5.2 }, { 12.3, 5.2 }, { 11.4, 14.5 }, { 4.6, 14.5 } }), Cor::Vermelho);
    for (qreal x : { 6.4, 9.6 })
        Tracar(p, Cor::Branco, { { x, 7.3 }, { x, 12.4 } }, 1.1);
}

void Disquete(QPainter& p)
{
    // A body with its top-right corner cut, then the upper window and its dark slot, then the
    // white lower panel with two lines.
    Preencher(
        p, Poligono({ { 1.5, 2.5 }, { 12, 2.5 }, { 14.5, 5 }, { 14.5, 14.5 }, { 1.5, 14.5 } }), Cor::Azul);
    Preencher(p, Retangulo(4.5, 2.5, 6.5, 4), Cor::AzulClaro);
    Preencher(p, Retangulo(8.6, 3.2, 1.4, 2.6), Cor::AzulEscuro);
    Preencher(p, Retangulo(3.7, 8.7, 8.6, 5.8, 0.5), Cor::Branco);
    Tracar(p, Cor::CinzaMedio, { { 5.3, 10.8 }, { 10.7, 10.8 } }, 0.9);
    Tracar(p, Cor::CinzaMedio, { { 5.3, 12.6 }, { 10.7, 12.6 } }, 0.9);
}

void SetaCircular(QPainter& p, const QColor& cor)
{
    QPainterPath arco;
    // The arc starts at 60 degrees and sweeps 270, leaving a 90-degree gap on the right. The
    // filled triangle sits on the arc's start near the top as its arrowhead.
    arco.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 60);
    arco.arcTo(QRectF(2.5, 2.5, 11, 11), 60, 270);
    p.setPen(Caneta(cor, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arco);
    Preencher(p, Poligono({ { 9, 0.6 }, { 13.2, 3.1 }, { 9, 5.8 } }), cor);
}

void Engrenagem(QPainter& p, const QColor& cor = Cor::Cinza)
{
    // Eight teeth, one every 45 degrees, are rotated about the centre and merged into the disc of
    // radius 4.9. Each tooth reaches from 7.3 to 3.9 units out, so it overlaps the disc and the
    // union has no seams.
    QPainterPath forma = Circulo(8, 8, 4.9);
    for (int i = 0; i < 8; ++i) {
        QTransform giro;
        giro.translate(8, 8);
        giro.rotate(45.0 * i);
        QPainterPath dente;
        dente.addRoundedRect(QRectF(-1.35, -7.3, 2.7, 3.4), 0.5, 0.5);
        forma = forma.united(giro.map(dente));
    }
    // Subtracting the disc of radius 2 leaves a real hole in the path, so whatever is behind the
    // icon shows through it.
    forma = forma.subtracted(Circulo(8, 8, 2));
    Preencher(p, forma, cor);
}

void Triangulo(QPainter& p, bool paraDireita, qreal deslocamento = 0, const QColor& cor = Cor::Azul)
{
    // Base and tip swap with the direction, and deslocamento moves both. Pointing left with
    // deslocamento 1.5 gives base x = 13 and tip x = 6.
    const qreal base = (paraDireita ? 4.5 : 11.5) + deslocamento;
    const qreal ponta = (paraDireita ? 11.5 : 4.5) + deslocamento;
    Preencher(p, Poligono({ { base, 3 }, { ponta, 8 }, { base, 13 } }), cor);
}

void Chevron(QPainter& p, bool paraDireita, const QColor& cor)
{
    Distintivo(p, cor);
    if (paraDireita)
        Tracar(p, Cor::Branco, { { 6.5, 4.5 }, { 10, 8 }, { 6.5, 11.5 } }, 2.2);
    else
        Tracar(p, Cor::Branco, { { 9.5, 4.5 }, { 6, 8 }, { 9.5, 11.5 } }, 2.2);
}

void Bandeja(QPainter& p)
{
    // An open tray with three sides and no top, shared by the import and export pictures.
    Tracar(p, Cor::Cinza, { { 2, 9.5 }, { 2, 14 }, { 14, 14 }, { 14, 9.5 } }, 1.7);
}

void Importar(QPainter& p)
{
    Bandeja(p);
    // The arrow points down into the tray; its shaft ends at 10.5, inside the tray.
    Tracar(p, Cor::Verde, { { 8, 1.8 }, { 8, 10.5 } }, 2);
    Tracar(p, Cor::Verde, { { 4.6, 7.3 }, { 8, 10.7 }, { 11.4, 7.3 } }, 2);
}

void Exportar(QPainter& p)
{
    Bandeja(p);
    // The same tray with the arrow pointing up and out of it.
    Tracar(p, Cor::Azul, { { 8, 11 }, { 8, 2.2 } }, 2);
    Tracar(p, Cor::Azul, { { 4.6, 5.6 }, { 8, 2.2 }, { 11.4, 5.6 } }, 2);
}

void Impressora(QPainter& p)
{
    // Drawn in order: the paper at the top, the body, the lower paper drawn over the body, a line
    // on that paper, and a small green light.
    Preencher(p, Retangulo(4.3, 1.5, 7.4, 4.5), Cor::Branco, Cor::Cinza, 1.1);
    Preencher(p, Retangulo(1.5, 5.5, 13, 6.5, 1.5), Cor::Cinza);
    Preencher(p, Retangulo(4.3, 9.5, 7.4, 5), Cor::Branco, Cor::Cinza, 1.1);
    Tracar(p, Cor::CinzaMedio, { { 5.8, 11.6 }, { 10.2, 11.6 } }, 0.9);
    Preencher(p, Circulo(12.2, 7.5, 0.9), Cor::Verde);
}

void Porta(QPainter& p)
{
    Preencher(p, Retangulo(2.5, 1.5, 7.5, 13, 0.8), Cor::CinzaClaro, Cor::Cinza, 1.2);
    // A darker leaf over the frame makes the door look open, and the red arrow then leads out past
    // it.
    Preencher(p, Poligono({ { 2.5, 1.5 }, { 7.5, 3 }, { 7.5, 15.5 }, { 2.5, 14.5 } }), Cor::CinzaMedio);
    Tracar(p, Cor::Vermelho, { { 8, 8 }, { 14.5, 8 } }, 1.9);
    Tracar(p, Cor::Vermelho, { { 12, 5.5 }, { 14.5, 8 }, { 12, 10.5 } }, 1.9);
}

void MaquinaCaixa(QPainter& p)
{
    // The display, its stand, the sloped body with three keys, and then the base with its slot.
    Preencher(p, Retangulo(3.5, 1.5, 6, 3.2, 0.6), Cor::AzulClaro, Cor::AzulEscuro, 1);
    Tracar(p, Cor::AzulEscuro, { { 6.5, 4.7 }, { 6.5, 6 } }, 1.2);
    Preencher(p, Poligono({ { 2.6, 6 }, { 13.4, 6 }, { 14.5, 11 }, { 1.5, 11 } }), Cor::Azul);
    for (qreal x : { 4.4, 6.9, 9.4 })
        Preencher(p, Retangulo(x, 7.4, 1.6, 1.2, 0.3), Cor::AzulClaro);
    Preencher(p, Retangulo(1.5, 11, 13, 3.5, 0.6), Cor::AzulEscuro);
    Tracar(p, Cor::AzulClaro, { { 6.5, 12.8 }, { 9.5, 12.8 } }, 1);
}

void Cadeado(QPainter& p, bool aberto, const QColor& cor)
{
    // A white disc behind the lock sets it apart when it is drawn as an Emblema over another
    // picture.
    Preencher(p, Circulo(8, 8.5, 8.2), Cor::Branco);
    QPainterPath arco;
    // The open shackle is moved 3.2 units to the left, and its right leg never comes back down.
    // The closed one ends with a line down to (11.2, 8).
    const qreal deslocamento = aberto ? -3.2 : 0;
    arco.moveTo(4.8 + deslocamento, 8);
    arco.lineTo(4.8 + deslocamento, 5.2);
    arco.arcTo(QRectF(4.8 + deslocamento, 2, 6.4, 6.4), 180, -180);
    if (!aberto)
        arco.lineTo(11.2, 8);
    p.setPen(Caneta(cor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arco);
    Preencher(p, Retangulo(3, 7.5, 10, 7.5, 1.5), cor);
    Preencher(p, Circulo(8, 10.7, 1.2), Cor::Branco);
}

void Desfazer(QPainter& p, const QColor& cor = Cor::Ambar)
{
    QPainterPath caminho;
    // The path runs right, turns down through a half circle and comes back left to (5, 12.5). The
    // arrowhead at its start points left.
    caminho.moveTo(4, 5.5);
    caminho.lineTo(9.5, 5.5);
    caminho.arcTo(QRectF(6, 5.5, 7, 7), 90, -180);
    caminho.lineTo(5, 12.5);
    p.setPen(Caneta(cor, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(caminho);
    Tracar(p, cor, { { 6.3, 2.8 }, { 3.5, 5.5 }, { 6.3, 8.2 } }, 2);
}

void Bandeira(QPainter& p)
{
    Tracar(p, Cor::Cinza, { { 3.5, 1.5 }, { 3.5, 14.5 } }, 1.6);
    Preencher(
        p, Poligono({ { 3.5, 2 }, { 13.5, 2 }, { 11.2, 5.2 }, { 13.5, 8.4 }, { 3.5, 8.4 } }), Cor::Verde);
}

void Moeda(QPainter& p)
{
    Preencher(p, Circulo(8, 8, 6.6), Cor::Amarelo);
    // The inner ring is only an outline with a transparent fill, drawn in a darker tone of the
    // coin colour.
    Preencher(p, Circulo(8, 8, 4.9), Qt::transparent, QColor(0xB4, 0x53, 0x09), 1);
    // The "$" is centred in a 12-unit box over the coin, at 8.5 units.
    Texto(p, QRectF(2, 2, 12, 12), QStringLiteral("$"), QColor(0x92, 0x40, 0x0E), 8.5);
}

void Setas(QPainter& p)
{
    // Two opposite arrows: blue pointing right on top, green pointing left below.
    Tracar(p, Cor::Azul, { { 2, 5 }, { 13, 5 } }, 1.9);
    Tracar(p, Cor::Azul, { { 10.3, 2.3 }, { 13, 5 }, { 10.3, 7.7 } }, 1.9);
    Tracar(p, Cor::Verde, { { 14, 11 }, { 3, 11 } }, 1.9);
    Tracar(p, Cor::Verde, { { 5.7, 8.3 }, { 3, 11 }, { 5.7, 13.7 } }, 1.9);
}

void Controles(QPainter& p)
{
    // Three slider lines pair with knobs at x 10.5, 5 and 9 by position. The white knob border
    // separates each knob from its line.
    const std::array<qreal, 3> linhas { 3.5, 8, 12.5 };
    const std::array<qreal, 3> botoes { 10.5, 5, 9 };
    for (size_t i = 0; i < linhas.size(); ++i) {
        Tracar(p, Cor::CinzaMedio, { { 2, linhas[i] }, { 14, linhas[i] } }, 1.4);
        Preencher(p, Circulo(botoes[i], linhas[i], 1.9), Cor::Azul, Cor::Branco, 0.8);
    }
}

void Pessoa(QPainter& p, const QColor& cor, const QColor& borda = Qt::transparent)
{
    QPainterPath corpo;
    corpo.moveTo(2.5, 15);
    corpo.cubicTo(2.5, 10.5, 5, 9, 8, 9);
    corpo.cubicTo(11, 9, 13.5, 10.5, 13.5, 15);
    corpo.closeSubpath();
    // Head and body are united into one path, so the optional border follows the outer silhouette
    // and does not cross where the two overlap.
    Preencher(p, corpo.united(Circulo(8, 5, 3)), cor, borda, 1.6);
}

void Pessoas(QPainter& p)
{
    // The back figure comes first, smaller and lighter. The front figure is drawn over it with a
    // white border separating the two. Each save/restore pair confines a transform to its own
    // figure.
    p.save();
    p.translate(4, -0.5);
    p.scale(0.8, 0.8);
    Pessoa(p, QColor(0x93, 0xC5, 0xFD));
    p.restore();
    p.save();
    p.translate(-1.3, 2.3);
    p.scale(0.85, 0.85);
    Pessoa(p, Cor::Azul, Cor::Branco);
    p.restore();
}

void Chave(QPainter& p)
{
    // A ring drawn as an outline only, a shaft, and two teeth of different lengths.
    Preencher(p, Circulo(5, 8, 3.3), Qt::transparent, Cor::Ambar, 2);
    Tracar(p, Cor::Ambar, { { 8.3, 8 }, { 14.5, 8 } }, 2);
    Tracar(p, Cor::Ambar, { { 12.2, 8 }, { 12.2, 10.8 } }, 1.8);
    Tracar(p, Cor::Ambar, { { 14.3, 8 }, { 14.3, 10.3 } }, 1.8);
}

void Cartao(QPainter& p)
{
    // A card body, a dark stripe across it, a light chip and a line.
    Preencher(p, Retangulo(1.3, 3.2, 13.4, 9.6, 1.6), Cor::Azul);
    Preencher(p, Retangulo(1.3, 5.3, 13.4, 2), Cor::AzulEscuro);
    Preencher(p, Retangulo(3.2, 9, 3.2, 2.2, 0.5), Cor::AmareloClaro);
    Tracar(p, Cor::AzulClaro, { { 8.5, 10.2 }, { 12.5, 10.2 } }, 1);
}

void Camera(QPainter& p)
{
    Preencher(p, Retangulo(5, 2.5, 6, 3, 0.8), Cor::Cinza);
    // The top bump is drawn first, so the body covers its lower half. Then the white ring, the
    // blue lens and a small light.
    Preencher(p, Retangulo(1.3, 4.3, 13.4, 9.7, 1.8), Cor::Cinza);
    Preencher(p, Circulo(8, 9.1, 3.3), Cor::Branco);
    Preencher(p, Circulo(8, 9.1, 2), Cor::Azul);
    Preencher(p, Circulo(12.3, 6.3, 0.7), Cor::AmareloClaro);
}

void Paginas(QPainter& p)
{
    // The back page goes first, with a grey outline. The front page is offset by (3.5, 2.5) on top
    // of it, with a blue outline and three lines.
    Preencher(p, Retangulo(2, 1.5, 8.5, 10.5, 1), Cor::Branco, Cor::CinzaMedio, 1.1);
    Preencher(p, Retangulo(5.5, 4, 8.5, 10.5, 1), Cor::Branco, Cor::Azul, 1.2);
    for (qreal y : { 7.0, 9.3, 11.6 })
        Tracar(p, Cor::AzulClaro, { { 7.3, y }, { 12.2, y } }, 1.1);
}

void Borracha(QPainter& p)
{
    p.save();
    p.translate(8, 7.5);
    p.rotate(-40);
    // Rotated by -40 degrees about (8, 7.5): a pink half and an outlined light half. The line
    // under it is drawn after restore, so it stays level.
    Preencher(p, Retangulo(-6, -2.8, 6.5, 5.6, 1), Cor::Rosa);
    Preencher(p, Retangulo(0.5, -2.8, 5.5, 5.6, 1), Cor::AzulClaro, Cor::Azul, 1);
    p.restore();
    Tracar(p, Cor::CinzaMedio, { { 3, 14.5 }, { 13.5, 14.5 } }, 1.2);
}

void Olho(QPainter& p)
{
    QPainterPath olho;
    olho.moveTo(1, 8);
    olho.quadTo(8, 0.5, 15, 8);
    olho.quadTo(8, 15.5, 1, 8);
    // Two quadratic curves meet at (1, 8) and (15, 8) to form the outline, with the iris and pupil
    // on top.
    Preencher(p, olho, Cor::Branco, Cor::Cinza, 1.3);
    Preencher(p, Circulo(8, 8, 3), Cor::Azul);
    Preencher(p, Circulo(8, 8, 1.3), Cor::AzulEscuro);
}

void Caixa3D(QPainter& p)
{
    // Top, left and right faces in light, middle and dark shades, with a stroke across the top
    // face.
    Preencher(p, Poligono({ { 8, 1.5 }, { 14.5, 4.5 }, { 8, 7.5 }, { 1.5, 4.5 } }), Cor::AmareloClaro);
    Preencher(p, Poligono({ { 1.5, 4.5 }, { 8, 7.5 }, { 8, 15 }, { 1.5, 12 } }), Cor::Amarelo);
    Preencher(p, Poligono({ { 8, 7.5 }, { 14.5, 4.5 }, { 14.5, 12 }, { 8, 15 } }), Cor::Ambar);
    Tracar(p, QColor(0x92, 0x40, 0x0E), { { 4.8, 3 }, { 11.2, 6 } }, 1);
}

void Caminhao(QPainter& p)
{
    // The cargo box, the cab and its window, then two wheels whose white borders separate them
    // from the bodywork.
    Preencher(p, Retangulo(0.8, 3.5, 9, 8, 0.8), Cor::Azul);
    Preencher(p, Poligono({ { 10.3, 6 }, { 13, 6 }, { 15.2, 8.8 }, { 15.2, 11.5 }, { 10.3, 11.5 } }),
        Cor::AzulEscuro);
    Preencher(p, Retangulo(11.2, 6.9, 1.9, 1.9, 0.3), Cor::AzulClaro);
    for (qreal x : { 4.0, 12.3 })
        Preencher(p, Circulo(x, 12.6, 1.9), Cor::Cinza, Cor::Branco, 1);
}

void Tabela(QPainter& p)
{
    Preencher(p, Retangulo(1.5, 2.5, 13, 11, 1.2), Cor::Branco, Cor::Cinza, 1.2);
    // The header band reuses the table's own rectangle and radius, so its rounded top corners
    // match the outline.
    Preencher(p, Retangulo(1.5, 2.5, 13, 3.2, 1.2), Cor::Azul);
    for (qreal y : { 8.3, 10.9 })
        Tracar(p, Cor::CinzaMedio, { { 2, y }, { 14, y } }, 0.9);
    Tracar(p, Cor::CinzaMedio, { { 6, 5.7 }, { 6, 13.5 } }, 0.9);
}

void Etiqueta(QPainter& p)
{
    // A five-sided tag with a white hole near its square corner.
    Preencher(p, Poligono({ { 1.5, 7.8 }, { 7.8, 1.5 }, { 14.5, 1.5 }, { 14.5, 8.2 }, { 8.2, 14.5 } }),
        Cor::Amarelo);
    Preencher(p, Circulo(11.3, 4.7, 1.3), Cor::Branco);
}

void Carrinho(QPainter& p)
{
    // The handle and base line are drawn as one polyline, then the basket and two wheels.
    Tracar(p, Cor::Cinza, { { 0.8, 2 }, { 3, 2 }, { 5, 10.5 }, { 13, 10.5 } }, 1.5);
    Preencher(p, Poligono({ { 3.6, 4 }, { 14.8, 4 }, { 13.3, 9 }, { 4.7, 9 } }), Cor::Verde);
    for (qreal x : { 6.0, 12.0 })
        Preencher(p, Circulo(x, 13.3, 1.4), Cor::Cinza);
}

void Prato(QPainter& p)
{
    Preencher(p, Circulo(8.5, 8.5, 5.3), Cor::Branco, Cor::CinzaMedio, 1.3);
    Preencher(p, Circulo(8.5, 8.5, 3), Cor::CinzaClaro);
    Tracar(p, Cor::Cinza, { { 1.6, 1.5 }, { 1.6, 14.5 } }, 1.1);
    // A fork at the left edge and a knife at the right edge, on either side of the plate.
    Tracar(p, Cor::Cinza, { { 0.6, 1.5 }, { 0.6, 4.5 }, { 2.6, 4.5 }, { 2.6, 1.5 } }, 0.8);
    Preencher(p,
        Poligono({ { 14.8, 1.5 }, { 15.6, 1.5 }, { 15.6, 14.5 }, { 14.6, 14.5 }, { 14.6, 8 }, { 13.8, 7 } }),
        Cor::Cinza);
}

void Tigela(QPainter& p)
{
    QPainterPath tigela;
    // A flat rim, then two curves down to the bottom at (8, 14). The two wavy strokes are drawn
    // above the bowl.
    tigela.moveTo(1.5, 7.5);
    tigela.lineTo(14.5, 7.5);
    tigela.cubicTo(14.5, 11.5, 11.5, 14, 8, 14);
    tigela.cubicTo(4.5, 14, 1.5, 11.5, 1.5, 7.5);
    Preencher(p, tigela, Cor::Ambar);
    Tracar(p, Cor::CinzaMedio, { { 5, 5.5 }, { 5.8, 3.5 }, { 5, 1.5 } }, 1.1);
    Tracar(p, Cor::CinzaMedio, { { 9, 5.5 }, { 9.8, 3.5 }, { 9, 1.5 } }, 1.1);
}

void Escudo(QPainter& p)
{
    QPainterPath escudo;
    escudo.moveTo(8, 1);
    escudo.lineTo(14, 3.3);
    escudo.cubicTo(14, 9.5, 11.5, 13, 8, 15);
    escudo.cubicTo(4.5, 13, 2, 9.5, 2, 3.3);
    escudo.closeSubpath();
    // The tick is drawn with the shared glyph at a thinner width, inside the filled outline.
    Preencher(p, escudo, Cor::Azul);
    GlifoCheck(p, Cor::Branco, 1.9);
}

void Quadro(QPainter& p)
{
    // A light framed panel with a green polygon and a yellow disc on top.
    Preencher(p, Retangulo(1.5, 2.5, 13, 11, 1.2), Cor::AzulClaro, Cor::Azul, 1.2);
    Preencher(
        p, Poligono({ { 2.5, 12.5 }, { 6.5, 7 }, { 9.5, 10.5 }, { 11, 9 }, { 13.5, 12.5 } }), Cor::Verde);
    Preencher(p, Circulo(10.5, 5.7, 1.4), Cor::Amarelo);
}

void BancoDados(QPainter& p)
{
    // The body is filled first, then the two band curves over it, and the top ellipse last. The
    // ellipse covers the body's straight top edge.
    const QRectF topo(2.5, 1.5, 11, 4);
    QPainterPath corpo;
    corpo.moveTo(2.5, 3.5);
    corpo.lineTo(2.5, 12.5);
    // The lower half of an ellipse forms the rounded bottom.
    corpo.arcTo(QRectF(2.5, 10.5, 11, 4), 180, 180);
    corpo.lineTo(13.5, 3.5);
    corpo.closeSubpath();
    Preencher(p, corpo, Cor::Azul);
    for (qreal y : { 6.5, 9.5 }) {
        QPainterPath faixa;
        faixa.arcMoveTo(QRectF(2.5, y - 2, 11, 4), 180);
        faixa.arcTo(QRectF(2.5, y - 2, 11, 4), 180, 180);
        p.setPen(Caneta(Cor::AzulClaro, 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawPath(faixa);
    }
    QPainterPath tampa;
    tampa.addEllipse(topo);
    Preencher(p, tampa, QColor(0x60, 0xA5, 0xFA));
}

void Relogio(QPainter& p)
{
    // A white face with a blue rim, and two hands drawn as one polyline from the centre.
    Preencher(p, Circulo(8, 8, 6.6), Cor::Branco, Cor::Azul, 1.7);
    Tracar(p, Cor::Cinza, { { 8, 4.3 }, { 8, 8 }, { 10.8, 9.8 } }, 1.5);
}

void FoneOuvido(QPainter& p)
{
    QPainterPath arco;
    arco.moveTo(2.5, 9.5);
    // The upper half of a circle joins the two ear pads, and the short line at the right is drawn
    // last.
    arco.arcTo(QRectF(2.5, 2, 11, 11), 180, -180);
    p.setPen(Caneta(Cor::Cinza, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arco);
    Preencher(p, Retangulo(1.5, 8.5, 3.2, 5, 1.2), Cor::Azul);
    Preencher(p, Retangulo(11.3, 8.5, 3.2, 5, 1.2), Cor::Azul);
    Tracar(p, Cor::Cinza, { { 12.9, 13.5 }, { 12.9, 14.5 }, { 9, 14.5 } }, 1.1);
}

void Info(QPainter& p)
{
    // A dot and a vertical bar in white over a blue badge.
    Distintivo(p, Cor::Azul);
    Preencher(p, Circulo(8, 4.6, 1.2), Cor::Branco);
    Tracar(p, Cor::Branco, { { 8, 7.3 }, { 8, 11.8 } }, 2.1);
}

void Interrogacao(QPainter& p)
{
    Distintivo(p, Cor::Azul);
    // The "?" is text rather than a path, at 11 units in a 14-unit box.
    Texto(p, QRectF(1, 1, 14, 14), QStringLiteral("?"), Cor::Branco, 11);
}

void Ponteiro(QPainter& p)
{
    const QPainterPath seta = Poligono({ { 4, 1.5 }, { 4, 13.2 }, { 6.9, 10.6 }, { 8.9, 14.8 },
        { 10.9, 13.9 }, { 8.9, 9.8 }, { 12.8, 9.8 } });
    // A white pointer outlined in dark blue, which keeps it visible over light and dark
    // backgrounds.
    Preencher(p, seta, Cor::Branco, Cor::AzulEscuro, 1.2);
}

void PastaComLupa(QPainter& p)
{
    // A folder back, a lighter front panel, and a lens emblem of 9.5 units centred at (10.8,
    // 10.8).
    Preencher(p,
        Poligono({ { 1.2, 3 }, { 5.8, 3 }, { 7.3, 4.6 }, { 14.8, 4.6 }, { 14.8, 13.5 }, { 1.2, 13.5 } }),
        Cor::Amarelo);
    Preencher(p, Retangulo(1.2, 6.2, 13.6, 7.3, 0.4), Cor::AmareloClaro);
    Emblema(
        p, [](QPainter& q) { Lupa(q); }, 10.8, 10.8, 9.5);
}

void CaixaCheck(QPainter& p, int estado)
{
    // estado: 0 unmarked, 1 marked, 2 partly marked
    if (estado == 0) {
        Preencher(p, Retangulo(2.5, 2.5, 11, 11, 2), Cor::Branco, Cor::CinzaMedio, 1.2);
        return;
    }
    // Unmarked is a smaller outlined white box. Marked and partly marked share a larger filled
    // box, told apart by a tick or a dash and by a lighter shade for partly marked.
    Preencher(p, Retangulo(2, 2, 12, 12, 2.2), estado == 1 ? Cor::Azul : QColor(0x60, 0xA5, 0xFA));
    if (estado == 1)
        GlifoCheck(p, Cor::Branco, 1.9);
    else
        Tracar(p, Cor::Branco, { { 5, 8 }, { 11, 8 } }, 2);
}

using TLista = std::vector<TDesenho>;

const TLista& DesenhosCadastro()
{
    // Position in this vector is the icon index used for imlCadastro. Inserting or removing an
    // entry shifts every later index.
    static const TLista lista {
        [](QPainter& p) { Lupa(p); },
        [](QPainter& p) { Chevron(p, false, Cor::Azul); },
        [](QPainter& p) { Chevron(p, true, Cor::Azul); },
        [](QPainter& p) {
            Distintivo(p, Cor::Verde);
            GlifoMais(p);
        },
        [](QPainter& p) { Lixeira(p); },
        [](QPainter& p) { Lapis(p); },
        [](QPainter& p) { Disquete(p); },
        [](QPainter& p) {
            Distintivo(p, Cor::Vermelho);
            GlifoXis(p);
        },
        [](QPainter& p) { SetaCircular(p, Cor::Azul); },
        [](QPainter& p) { Relatorio(p); },
        [](QPainter& p) { Auditoria(p); },
        [](QPainter& p) { Engrenagem(p); },
        [](QPainter& p) {
            // A bar at x 2.5..4.5 with a left-pointing triangle moved 1.5 to the right, so the
            // triangle clears the bar.
            Preencher(p, Retangulo(2.5, 3, 2, 10, 0.5), Cor::Azul);
            Triangulo(p, false, 1.5);
        },
        [](QPainter& p) { Triangulo(p, false); },
        [](QPainter& p) { Triangulo(p, true); },
        [](QPainter& p) {
            // The mirror of the earlier bar picture: the right-pointing triangle moves 1.5 to the
            // left (base 3, tip 10) and the bar sits at 11.5..13.5.
            Triangulo(p, true, -1.5);
            Preencher(p, Retangulo(11.5, 3, 2, 10, 0.5), Cor::Azul);
        },
        [](QPainter& p) { Ponteiro(p); },
        [](QPainter& p) { PastaComLupa(p); },
        [](QPainter& p) { Importar(p); },
        [](QPainter& p) { Exportar(p); },
        [](QPainter& p) { Impressora(p); },
        [](QPainter& p) { Porta(p); },
        [](QPainter& p) {
            MaquinaCaixa(p);
            // The register with a closed red padlock. A later entry pairs the register with an
            // open green one.
            Emblema(
                p, [](QPainter& q) { Cadeado(q, false, Cor::Vermelho); }, 11.8, 11.8, 8.5);
        },
        [](QPainter& p) { Desfazer(p); },
        [](QPainter& p) { Bandeira(p); },
        [](QPainter& p) { Moeda(p); },
        [](QPainter& p) {
            Moeda(p);
            // BadgeMenos already carries its own white ring, so it is passed straight to Emblema.
            Emblema(p, BadgeMenos, 12, 12, 7.5);
        },
        [](QPainter& p) { Setas(p); },
        [](QPainter& p) { Controles(p); },
        [](QPainter& p) {
            MaquinaCaixa(p);
            Emblema(
                p, [](QPainter& q) { Cadeado(q, true, Cor::Verde); }, 11.8, 11.8, 8.5);
        },
        [](QPainter& p) { Pessoas(p); },
        [](QPainter& p) { Chave(p); },
        [](QPainter& p) { Cartao(p); },
        [](QPainter& p) { Camera(p); },
        [](QPainter& p) { Paginas(p); },
        [](QPainter& p) { Borracha(p); },
        [](QPainter& p) { Olho(p); },
        [](QPainter& p) { Interrogacao(p); },
        [](QPainter& p) {
            Distintivo(p, Cor::Verde);
            GlifoCheck(p);
        },
        [](QPainter& p) {
            Documento(p);
            // A pencil emblem of 11 units, larger than the default, centred at (9.5, 9.5) over the
            // page.
            Emblema(p, Lapis, 9.5, 9.5, 11);
        },
        [](QPainter& p) {
            Documento(p);
            for (qreal y : { 4.5, 6.8 })
                Tracar(p, Cor::CinzaMedio, { { 5.2, y }, { 9, y } }, 1.1);
            Emblema(
                p,
                [](QPainter& q) {
                    // A white disc goes first so the bowl emblem stands clear of the page lines
                    // beneath it.
                    Preencher(q, Circulo(8, 8.5, 7.8), Cor::Branco);
                    Tigela(q);
                },
                10.5, 10.5, 10);
        },
    };
    return lista;
}

const TLista& DesenhosMenu()
{
    // Position here is the icon index for both ImageListMenuPrincipal and iml.
    static const TLista lista {
        [](QPainter& p) { Pessoa(p, Cor::Azul); },
        [](QPainter& p) { Caixa3D(p); },
        [](QPainter& p) { Caminhao(p); },
        [](QPainter& p) { Tabela(p); },
        [](QPainter& p) { Porta(p); },
        [](QPainter& p) { Etiqueta(p); },
        [](QPainter& p) { Carrinho(p); },
        [](QPainter& p) {
            Caixa3D(p);
            // A box with the undo arrow on a white disc in its lower right corner.
            Emblema(
                p,
                [](QPainter& q) {
                    Preencher(q, Circulo(8, 8, 7.8), Cor::Branco);
                    Desfazer(q);
                },
                11.5, 11.5, 9);
        },
        [](QPainter& p) {
            Caixa3D(p);
            Emblema(
                p,
                [](QPainter& q) {
                    Preencher(q, Circulo(8, 8, 7.5), Cor::Branco);
                    Chevron(q, true, Cor::Verde);
                },
                12, 12, 8);
        },
        [](QPainter& p) {
            Caixa3D(p);
            // BadgeMais has its own white ring, so no extra disc is drawn.
            Emblema(p, BadgeMais, 12, 12, 8);
        },
        [](QPainter& p) { Setas(p); },
        [](QPainter& p) { Controles(p); },
        [](QPainter& p) { MaquinaCaixa(p); },
        [](QPainter& p) {
            Moeda(p);
            Emblema(p, BadgeMais, 12, 12, 7.5);
        },
        [](QPainter& p) {
            Moeda(p);
            Emblema(p, BadgeMenos, 12, 12, 7.5);
        },
        [](QPainter& p) {
            Cartao(p);
            Emblema(
                p,
                [](QPainter& q) {
                    Preencher(q, Circulo(8, 8, 7.8), Cor::Branco);
                    SetaCircular(q, Cor::Verde);
                },
                12, 12, 8);
        },
        [](QPainter& p) { Prato(p); },
        [](QPainter& p) {
            Tigela(p);
            Emblema(
                p,
                [](QPainter& q) {
                    Preencher(q, Circulo(8, 8, 7.8), Cor::Branco);
                    Desfazer(q, Cor::Verde);
                },
                12, 12, 8);
        },
        [](QPainter& p) { Relatorio(p); },
        [](QPainter& p) { Engrenagem(p); },
        [](QPainter& p) { Escudo(p); },
        [](QPainter& p) { Auditoria(p); },
        [](QPainter& p) {
            Documento(p);
            Emblema(
                p,
                [](QPainter& q) {
                    // A down arrow in a green badge, built from strokes here rather than from a
                    // shared glyph.
                    Preencher(q, Circulo(8, 8, 7.5), Cor::Branco);
                    Distintivo(q, Cor::Verde);
                    Tracar(q, Cor::Branco, { { 8, 4 }, { 8, 11 } }, 2);
                    Tracar(q, Cor::Branco, { { 5, 8.3 }, { 8, 11.3 }, { 11, 8.3 } }, 2);
                },
                11.5, 11.5, 8.5);
        },
        [](QPainter& p) {
            Quadro(p);
            // A smaller plus badge (7 units) pushed further into the corner at (12.5, 12.5).
            Emblema(p, BadgeMais, 12.5, 12.5, 7);
        },
        [](QPainter& p) { BancoDados(p); },
        [](QPainter& p) { Relogio(p); },
        [](QPainter& p) { FoneOuvido(p); },
        [](QPainter& p) { Info(p); },
    };
    return lista;
}

const TLista& DesenhosCheckbox()
{
    // Order of the checkbox list: marked, unmarked, partly marked.
    static const TLista lista {
        [](QPainter& p) { CaixaCheck(p, 1); },
        [](QPainter& p) { CaixaCheck(p, 0); },
        [](QPainter& p) { CaixaCheck(p, 2); },
    };
    return lista;
}

const TLista& DesenhosCheckTreeView()
{
    // Index 0 is an empty picture, so the states sit at 1 unmarked, 2 marked and 3 partly marked.
    // This order differs from the checkbox list.
    static const TLista lista {
        [](QPainter&) {},
        [](QPainter& p) { CaixaCheck(p, 0); },
        [](QPainter& p) { CaixaCheck(p, 1); },
        [](QPainter& p) { CaixaCheck(p, 2); },
    };
    return lista;
}

const TLista& DesenhosOrdenacao()
{
    // Index 0 points up and index 1 points down. Index 2 shows both, smaller and in the lighter
    // grey.
    static const TLista lista {
        [](QPainter& p) {
            Preencher(p, Poligono({ { 3.5, 10.5 }, { 12.5, 10.5 }, { 8, 5 } }), Cor::Cinza);
        },
        [](QPainter& p) {
            Preencher(p, Poligono({ { 3.5, 5.5 }, { 12.5, 5.5 }, { 8, 11 } }), Cor::Cinza);
        },
        [](QPainter& p) {
            Preencher(p, Poligono({ { 5, 7 }, { 11, 7 }, { 8, 3.5 } }), Cor::CinzaMedio);
            Preencher(p, Poligono({ { 5, 9 }, { 11, 9 }, { 8, 12.5 } }), Cor::CinzaMedio);
        },
    };
    return lista;
}

const TLista& Desenhos(TListaImagem lista)
{
    // ImageListMenuPrincipal and iml share the menu pictures. imlCadastro, and any value the
    // switch does not name, falls through to the cadastro list.
    switch (lista) {
    case TListaImagem::ImageListMenuPrincipal:
    case TListaImagem::iml:
        return DesenhosMenu();
    case TListaImagem::imlCheckbox:
        return DesenhosCheckbox();
    case TListaImagem::imlCheckTreeView:
        return DesenhosCheckTreeView();
    case TListaImagem::imlOrdenacaoGrid:
        return DesenhosOrdenacao();
    case TListaImagem::imlCadastro:
        break;
    }
    return DesenhosCadastro();
}

QPixmap Desenhar(const TDesenho& desenho, int lado)
{
    // The pixmap starts transparent so only the painted shapes show. Scaling by lado/16 maps the
    // grid onto it, which gives 1.25 pixels per unit at 20.
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(lado / 16.0, lado / 16.0);
    desenho(p);
    return pixmap;
}

} // namespace

TDmImagem::TDmImagem(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmImagem"));
    // Only the first instance registers itself; later ones leave DmImagem pointing to it.
    if (!DmImagem)
        DmImagem = this;
}

TDmImagem::~TDmImagem()
{
    // Destroying any other instance leaves the global alone.
    if (DmImagem == this)
        DmImagem = nullptr;
}

QIcon TDmImagem::Icone(TListaImagem Lista, int Indice) const
{
    const TLista& desenhos = Desenhos(Lista);
    // An index out of range, negative ones included, gives a null icon and caches nothing.
    if (Indice < 0 || Indice >= int(desenhos.size()))
        return QIcon();
    // The list value goes in the upper 16 bits and the index in the lower 16. For example, list 2
    // with index 5 gives 0x20005.
    const quint32 chave = (quint32(Lista) << 16) | quint32(Indice);
    auto it = m_cache.constFind(chave);
    if (it != m_cache.constEnd())
        return *it;
    QIcon icone;
    // Rendering at each listed size lets QIcon use a drawing made for that size instead of scaling
    // a single bitmap.
    for (int lado : { 16, 20, 24, 32, 48 })
        icone.addPixmap(Desenhar(desenhos[size_t(Indice)], lado));
    m_cache.insert(chave, icone);
    return icone;
}

QPixmap TDmImagem::Imagem(TListaImagem Lista, int Indice, int Tamanho) const
{
    const QIcon icone = Icone(Lista, Indice);
    if (icone.isNull())
        return QPixmap();
    // A Tamanho of 0 or less falls back to the list's usual size, such as 20 for imlCadastro.
    const int lado = Tamanho > 0 ? Tamanho : this->Tamanho(Lista).width();
    return icone.pixmap(lado, lado);
}

int TDmImagem::Quantidade(TListaImagem Lista) const
{
    return int(Desenhos(Lista).size());
}

QSize TDmImagem::Tamanho(TListaImagem Lista) const
{
    // The main menu uses 32, cadastro uses 20, and every other list uses 16.
    switch (Lista) {
    case TListaImagem::ImageListMenuPrincipal:
        return QSize(32, 32);
    case TListaImagem::imlCadastro:
        return QSize(20, 20);
    default:
        return QSize(16, 16);
    }
}

QIcon IconeImagem(TListaImagem Lista, int Indice)
{
    // The registered instance comes first, so every caller shares its cache.
    if (DmImagem)
        return DmImagem->Icone(Lista, Indice);
    // Lives as long as the application, never registered as DmImagem.
    static QPointer<TDmImagem> reserva;
    // The fallback is parented to the application. QPointer becomes null if the fallback is
    // deleted, and the next call then builds a new one.
    if (!reserva) {
        reserva = new TDmImagem(QCoreApplication::instance());
        // The constructor registered the fallback because DmImagem was null. Undoing that keeps it
        // out of the global, so a TDmImagem created later can still become DmImagem.
        if (DmImagem == reserva)
            DmImagem = nullptr;
    }
    return reserva->Icone(Lista, Indice);
}
