#pragma once

#include "reports/engine/TModeloRelatorio.h"
#include "reports/engine/TextoRico.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

enum class TTipoPrimitiva { Texto, Linha, Retangulo, Imagem, CodigoBarras, CaixaMarcacao };

/// One drawing of a prepared page, in millimetres from the page's top-left corner.
struct TPrimitiva
{
    TTipoPrimitiva Tipo = TTipoPrimitiva::Texto;
    QRectF Retangulo; ///< a line goes from topLeft to bottomRight
    /// Text: its lines, already broken to the width; barcode: the human-readable text.
    QStringList Linhas;
    /// Text holding exactly one expression: its value (spreadsheets keep numbers as numbers).
    QVariant Valor;
    TFonteModelo Fonte;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QColor Cor = Qt::black;
    bool Borda = false;
    double Espessura = 0.2;
    QImage Imagem;
    /// Barcode: module widths, bars and spaces alternating, starting with a bar.
    QList<int> Modulos;
    bool Marcado = false;
    /// Which band printed it and which printing of that band (rows of CSV and spreadsheets).
    QString Banda;
    TTipoBanda TipoBanda = TTipoBanda::DadosMestre;
    int Instancia = 0;
    QString Objeto;
    /// A rich text: drawn from its layout; Linhas holds its lines for the text exports.
    std::shared_ptr<const TTextoRico> Rico;

    QString Texto() const { return Linhas.join(QLatin1Char('\n')); }
};

struct TPaginaPreparada
{
    double Largura = 210;
    double Altura = 297;
    QList<TPrimitiva> Primitivas;
};

/// A report laid out once: pages of primitives, shared by the preview, the printer and
/// every export.
class TRelatorioPreparado
{
public:
    QString Nome;
    QString Titulo;
    QList<TPaginaPreparada> Paginas;

    /// A page as text, one primitive per line (tests compare it with the expected layout):
    /// `texto 10.0 20.0 50.0x4.2 "linha 1|linha 2"`.
    QString PaginaComoTexto(int pagina) const;
};
