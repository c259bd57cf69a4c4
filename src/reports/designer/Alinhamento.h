#pragma once

#include <QList>
#include <QRectF>

/// How several selected objects are lined up. The first rectangle is the reference for
/// "same size"; the edges align to the outermost one.
enum class TAlinhamentoObjetos { Esquerda, Direita, Topo, Base, MesmoTamanho };

QList<QRectF> Alinhar(const QList<QRectF>& retangulos, TAlinhamentoObjetos como);

/// The nearest multiple of the grid step (millimetres); values unchanged without a grid.
double Encaixar(double mm, double grade);
