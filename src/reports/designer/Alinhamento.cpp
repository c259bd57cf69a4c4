/*
 * Two geometry helpers for the designer: Alinhar lines rectangles up against the bounding box of
 * them all or gives them the first one's size, and Encaixar snaps a millimetre value to the grid.
 */
#include "reports/designer/Alinhamento.h"

#include <algorithm>
#include <cmath>

QList<QRectF> Alinhar(const QList<QRectF>& retangulos, TAlinhamentoObjetos como)
{
    // Fewer than two rectangles have nothing to align against and come back unchanged.
    if (retangulos.size() < 2)
        return retangulos;
    double esquerda = retangulos.first().left(), direita = retangulos.first().right();
    double topo = retangulos.first().top(), base = retangulos.first().bottom();
    for (const QRectF& r : retangulos) {
        esquerda = std::min(esquerda, r.left());
        direita = std::max(direita, r.right());
        topo = std::min(topo, r.top());
        base = std::max(base, r.bottom());
    }
    QList<QRectF> resultado;
    // Each rectangle keeps its size when moved, and keeps its top-left corner for MesmoTamanho.
    // Example: lefts 10 and 25 aligned Esquerda both get left 10.
    for (QRectF r : retangulos) {
        switch (como) {
        case TAlinhamentoObjetos::Esquerda:
            r.moveLeft(esquerda);
            break;
        case TAlinhamentoObjetos::Direita:
            r.moveRight(direita);
            break;
        case TAlinhamentoObjetos::Topo:
            r.moveTop(topo);
            break;
        case TAlinhamentoObjetos::Base:
            r.moveBottom(base);
            break;
        case TAlinhamentoObjetos::MesmoTamanho:
            r.setSize(retangulos.first().size());
            break;
        }
        resultado.append(r);
    }
    return resultado;
}

// Example: 12.34 on a 0.5 grid is 24.68 steps, rounded to 25, giving 12.5; a zero or negative grid
// returns the value unchanged.
double Encaixar(double mm, double grade)
{
    if (grade <= 0)
        return mm;
    // Rounded to 1/1000 mm so that 0.1 steps do not leave 0.30000000000000004 in the template.
    return std::round(std::round(mm / grade) * grade * 1000.0) / 1000.0;
}
