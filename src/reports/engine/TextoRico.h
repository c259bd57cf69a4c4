#pragma once

#include "reports/engine/MedidaTexto.h"
#include "reports/engine/TModeloRelatorio.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

/// How a rich text is read.
struct TOpcoesTextoRico
{
    /// Font of text that names none (plain text; RTF without \f or \fs).
    TFonteModelo Fonte;
    /// Colour of text that names none.
    QColor Cor = Qt::black;
    /// When set, every [expression] of the text is replaced by what it returns, keeping the
    /// format of its opening bracket. Brackets nest and respect quotes as in a plain text
    /// object; an unclosed bracket in a paragraph raises ESintaxeExpressao.
    std::function<QString(const QString& expressao)> Resolver;
};

/// A formatted text of a report (RTF of the rich text editor, or plain text) laid out for a
/// width, in the same reference units as MedidaTexto: a font of N points is as big as in a
/// plain text object, and lines break at the same places on screen, in the PDF and on paper.
/// Like a plain text, it keeps RecuoMm free on each side.
///
/// A value type: copies and pieces share one immutable layout.
///
///     TTextoRico texto(rtf, objeto.Largura, { objeto.Fonte, objeto.Cor });
///     double altura = texto.AlturaMm();              // band height needed
///     auto [cabe, resto] = texto.Dividir(disponivel); // page break
///     cabe.Pintar(painter, retanguloMm);              // inside PintorRelatorio::Desenhar
///     QString html = cabe.Html(), texto = cabe.Texto();
class TTextoRico
{
public:
    /// No text: no lines, no height.
    TTextoRico() = default;
    /// `conteudo` is RTF when it starts with "{\rtf", else plain text (UTF-8 or cp1252).
    TTextoRico(const QByteArray& conteudo, double larguraMm, const TOpcoesTextoRico& opcoes = {});

    bool Vazio() const { return m_fim <= m_inicio; }
    /// Lines laid out (a paragraph wraps into several; an empty text has one empty line).
    int QuantidadeLinhas() const { return m_fim - m_inicio; }
    /// Height the text needs, paragraph spacing included.
    double AlturaMm() const;
    double LarguraMm() const { return m_larguraMm; }

    struct TDivisao;
    /// Splits where the page ends: the lines whose bottom fits in `alturaMm` and the rest,
    /// each line in exactly one piece. When not one line fits, the first piece is empty,
    /// unless `aoMenosUmaLinha` moves the first line into it anyway (a page that must take
    /// something). Either piece may be empty (Vazio()).
    TDivisao Dividir(double alturaMm, bool aoMenosUmaLinha = false) const;

    /// Paints the text with its top-left corner at the rectangle's, clipped to the rectangle
    /// (half a millimetre of slack below, as a plain text). `unidadesPorMm`: the painter's
    /// user units per millimetre; PintorRelatorio's painter works in MedidaTexto units.
    void Pintar(QPainter& painter, const QRectF& retanguloMm,
        double unidadesPorMm = MedidaTexto::UnidadesPorMm) const;

    /// The visual lines as plain text (bulleted paragraphs start with "• ", numbered ones
    /// with their number).
    QStringList Linhas() const;
    /// Plain text: paragraphs separated by '\n' (also line breaks inside one), wrapping ignored.
    QString Texto() const;
    /// An HTML fragment (no <html>/<body>): one <div> holding the paragraphs with inline
    /// styles, sizes in points; text escaped.
    QString Html() const;

private:
    struct TLeiaute;
    TTextoRico Trecho(int inicio, int fim, double topo, double base) const;

    std::shared_ptr<TLeiaute> m_leiaute;
    double m_larguraMm = 0;
    int m_inicio = 0; ///< first line (index in the layout)
    int m_fim = 0; ///< one past the last line
    double m_topo = 0; ///< layout units (MedidaTexto), from the top of the whole text
    double m_base = 0;
};

struct TTextoRico::TDivisao
{
    TTextoRico Parte; ///< the lines that fit
    TTextoRico Resto; ///< the lines for the next page
};
