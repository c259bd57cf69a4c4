// Rich text of reports: measured like plain text, split at page ends without losing or
// repeating a line, painted inside its rectangle, exported as escaped HTML and plain text.
#include "reports/engine/TextoRico.h"
#include "RelatorioTeste.h"
#include "reports/engine/MedidaTexto.h"
#include "reports/engine/TExpressaoTexto.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace RelatorioTeste;

namespace {

// Tolerance in millimetres for comparisons where pieces of a split must add up to, or fit inside,
// a height, such as a piece of several lines checked against the page height plus Eps.
constexpr double Eps = 1e-6;

// Wraps an RTF body in a header whose font f0 is the same monospaced family as Mono() and whose
// colour table makes \cf1 pure red; \fs20 is in half-points, so bodies start at 10 pt, matching
// Opcoes().
QByteArray Rtf(const QByteArray& corpo)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern DejaVu Sans Mono;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
        + corpo + "\\par}";
}

// Options whose object font is Mono(10), the same size the Rtf header sets, so RTF and plain input
// are measured alike.
TOpcoesTextoRico Opcoes()
{
    TOpcoesTextoRico o;
    o.Fonte = Mono(10);
    return o;
}

// Builds n paragraphs "linha 1" to "linha n" joined by \par. For n = 3 the body is "linha 1\par
// linha 2\par linha 3". Each is short enough to stay on one line at 80 mm, so the line count
// equals n.
QByteArray Paragrafos(int n)
{
    QByteArray corpo;
    for (int i = 0; i < n; ++i)
        corpo += (i ? "\\par " : "") + QByteArray("linha ") + QByteArray::number(i + 1);
    return Rtf(corpo);
}

// A sentence long enough to wrap at every width the tests use, so that halving the width adds
// lines.
const QByteArray Longo = "A cantina abre as sete horas e fecha depois do ultimo intervalo da tarde, "
                         "quando os alunos do periodo integral ja foram atendidos.";

TEST(TextoRico, AlturaCresceComOTexto)
{
    // Height of a one-paragraph text. Each n-paragraph text must measure n times this within 1e-3
    // mm, which rules out extra spacing between paragraphs.
    double anterior = 0;
    const double uma = TTextoRico(Paragrafos(1), 80, Opcoes()).AlturaMm();
    for (int n : { 1, 2, 4, 8 }) {
        const TTextoRico texto(Paragrafos(n), 80, Opcoes());
        EXPECT_EQ(texto.QuantidadeLinhas(), n);
        EXPECT_GT(texto.AlturaMm(), anterior) << n << " parágrafos";
        EXPECT_NEAR(texto.AlturaMm(), n * uma, 1e-3) << n << " parágrafos";
        anterior = texto.AlturaMm();
    }
}

TEST(TextoRico, AlturaCresceComLarguraMenor)
{
    double anterior = 0;
    int linhas = 0;
    // Widths halve each step, so every step must give strictly more lines and strictly more height
    // than the step before.
    for (double largura : { 200.0, 100.0, 50.0, 25.0 }) {
        const TTextoRico texto(Rtf(Longo), largura, Opcoes());
        EXPECT_GT(texto.AlturaMm(), anterior) << largura << " mm";
        EXPECT_GT(texto.QuantidadeLinhas(), linhas) << largura << " mm";
        anterior = texto.AlturaMm();
        linhas = texto.QuantidadeLinhas();
    }
}

TEST(TextoRico, QuebraEMedeComoOTextoSimples)
{
    // Same font, same width: the same lines as a plain text object, whether the text
    // comes as RTF or as plain text.
    const QString texto = QString::fromLatin1(Longo);
    // The reference line breaking is the plain-text measurer at 60 mm; requiring more than two
    // lines makes the comparison cover real wrapping and not a single line.
    const QStringList esperadas = MedidaTexto::QuebrarLinhas(texto, Mono(10), 60);
    ASSERT_GT(esperadas.size(), 2);
    EXPECT_EQ(TTextoRico(Rtf(Longo), 60, Opcoes()).Linhas(), esperadas);
    EXPECT_EQ(TTextoRico(Longo, 60, Opcoes()).Linhas(), esperadas);

    // A line of N points is about as tall as a plain text line of N points, and a font
    // twice as big takes twice the room.
    const double dez = TTextoRico(Rtf("x"), 60, Opcoes()).AlturaMm();
    // 10 pt is 10 × 25.4 / 72 ≈ 3.53 mm. The rich line must be at least 90% of that, about 3.18
    // mm, and no taller than a plain text line of the same font.
    EXPECT_GT(dez, 0.9 * 10 * 25.4 / 72);
    EXPECT_LT(dez, MedidaTexto::AlturaLinha(Mono(10)) + Eps);
    // \fs40 is 20 pt, so its line should be twice the 10-pt line, within 0.05.
    const double vinte = TTextoRico(Rtf("\\fs40 x"), 60, Opcoes()).AlturaMm();
    EXPECT_NEAR(vinte / dez, 2.0, 0.05);
    // Text that names no size takes the object's font.
    TOpcoesTextoRico grande = Opcoes();
    grande.Fonte = Mono(20);
    EXPECT_NEAR(TTextoRico("x", 60, grande).AlturaMm(), vinte, 0.05);
}

// Mixed content for splitting: four wrapping paragraphs with space before and after, a bulleted
// list with a hanging indent and a wrapping item, a 20-pt line with a manual break, and an empty
// paragraph. Line heights therefore differ, and page ends fall at uneven points.
QByteArray Variado()
{
    QByteArray corpo;
    for (int i = 0; i < 4; ++i)
        corpo += "\\pard\\sb120\\sa60 Paragrafo " + QByteArray::number(i) + ": " + Longo + "\\par ";
    corpo += "\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'95}}\\fi-360\\li720 Arroz\\par "
             "{\\pntext\\'95\\tab}Feij\\'e3o com um nome comprido que quebra a linha\\par\\pard "
             "\\fs40 Grande\\fs20\\line quebra\\par\\par fim";
    return Rtf(corpo);
}

TEST(TextoRico, DividirPorPaginasLevaCadaLinhaUmaVez)
{
    const TTextoRico inteiro(Variado(), 70, Opcoes());
    const QStringList todas = inteiro.Linhas();
    ASSERT_GT(todas.size(), 15);
    // 3 mm is below one 10-pt line, so every piece there is a forced single line. 17.3 fits no
    // whole number of lines. 1000 mm takes the whole text in one piece.
    for (double altura : { 3.0, 5.0, 10.0, 17.3, 33.0, 1000.0 }) {
        QStringList juntas;
        TTextoRico resto = inteiro;
        int paginas = 0;
        double soma = 0;
        while (!resto.Vazio()) {
            // Bounds the loop if Dividir ever returns without consuming a line.
            ASSERT_LT(++paginas, 200) << "sem progresso com " << altura << " mm";
            auto [parte, seguinte] = resto.Dividir(altura, true);
            ASSERT_FALSE(parte.Vazio());
            // A forced single line may be taller than the page, so the height limit is checked
            // only for pieces of more than one line.
            if (parte.QuantidadeLinhas() > 1) {
                EXPECT_LE(parte.AlturaMm(), altura + Eps) << altura << " mm, página " << paginas;
            }
            EXPECT_EQ(parte.QuantidadeLinhas() + seguinte.QuantidadeLinhas(), resto.QuantidadeLinhas());
            juntas += parte.Linhas();
            soma += parte.AlturaMm();
            resto = seguinte;
        }
        EXPECT_EQ(juntas, todas) << altura << " mm";
        // The pieces together never take more room than the unsplit text.
        EXPECT_LE(soma, inteiro.AlturaMm() + Eps) << altura << " mm";
        if (altura < inteiro.AlturaMm()) {
            EXPECT_GT(paginas, 1) << altura << " mm";
        }
    }
}

TEST(TextoRico, DividirSemEspacoParaUmaLinha)
{
    const TTextoRico texto(Paragrafos(3), 80, Opcoes());
    // At 0.5 mm no line fits. Without forcing, the piece is empty and the rest is the whole text;
    // with forcing, exactly the first line goes.
    const auto nada = texto.Dividir(0.5);
    EXPECT_TRUE(nada.Parte.Vazio());
    EXPECT_EQ(nada.Resto.Linhas(), texto.Linhas());

    const auto forcada = texto.Dividir(0.5, true);
    EXPECT_EQ(forcada.Parte.Linhas(), QStringList { QStringLiteral("linha 1") });
    EXPECT_EQ(forcada.Resto.Linhas(), (QStringList { QStringLiteral("linha 2"), QStringLiteral("linha 3") }));

    // A height equal to the whole text takes everything and leaves an empty rest.
    const auto tudo = texto.Dividir(texto.AlturaMm());
    EXPECT_EQ(tudo.Parte.Linhas(), texto.Linhas());
    EXPECT_TRUE(tudo.Resto.Vazio());
}

TEST(TextoRico, TextoSimplesEHtml)
{
    const TTextoRico texto(Rtf("\\qc\\b Card\\'e1pio\\b0\\par\\pard{\\*\\pn\\pnlvlblt}\\li720 Arroz\\par "
                               "\\cf1\\i Feij\\'e3o\\i0\\cf0\\par\\pard a\\line b\\tab c"),
        80, Opcoes());
    // In the plain text, list items get a "• " prefix, \line becomes a newline and \tab stays a
    // tab character, while the HTML keeps alignment, weight, list, italic, colour and font.
    EXPECT_EQ(texto.Texto(), QStringLiteral("Cardápio\n• Arroz\n• Feijão\na\nb\tc"));
    const QString html = texto.Html();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<div"))) << html.toStdString();
    for (const char* trecho :
        { "text-align:center", "font-weight:bold\">Cardápio</span>", "<ul", "<li", "font-style:italic",
            "color:#ff0000", "font-family:'DejaVu Sans Mono';font-size:10.0pt", "a<br>b\tc" })
        EXPECT_TRUE(html.contains(QString::fromUtf8(trecho))) << trecho << " em " << html.toStdString();

    // Input without the RTF header is taken as plain text, so HTML markup in it must come out
    // escaped and never as live tags.
    const TTextoRico perigoso("<b>Tom & \"Jerry\"</b><script>", 80, Opcoes());
    const QString escapado = perigoso.Html();
    EXPECT_TRUE(
        escapado.contains(QStringLiteral("&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;&lt;script&gt;")))
        << escapado.toStdString();
    EXPECT_FALSE(escapado.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(escapado.contains(QStringLiteral("<script")));
}

TEST(TextoRico, PartesDivididasTemTextoEHtmlSoDoQueLevam)
{
    const TTextoRico texto(Paragrafos(4), 80, Opcoes());
    // Four equal lines split at half the height plus Eps: exactly two fit, so each piece carries
    // only its own two lines in both text and HTML.
    const auto [parte, resto] = texto.Dividir(texto.AlturaMm() / 2 + Eps);
    EXPECT_EQ(parte.Texto(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(resto.Texto(), QStringLiteral("linha 3\nlinha 4"));
    EXPECT_TRUE(parte.Html().contains(QStringLiteral("linha 2")));
    EXPECT_FALSE(parte.Html().contains(QStringLiteral("linha 3")));
    EXPECT_TRUE(resto.Html().contains(QStringLiteral("linha 4")));
    EXPECT_FALSE(resto.Html().contains(QStringLiteral("linha 1")));
}

/// Rows and columns of the image with ink (not white).
QRect Tinta(const QImage& imagem)
{
    // Bounding box of every non-white pixel. It stays an empty QRect when the image is all white,
    // which the callers assert against.
    QRect r;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            if (imagem.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

QImage Pintar(const TTextoRico& texto, const QRectF& mm, double pontosPorMm = 96 / 25.4)
{
    // A 100 × 120 mm page at pontosPorMm pixels per mm. At the default 96 dpi that is ≈3.78 px/mm,
    // an image of 377 × 453 pixels.
    QImage imagem(int(100 * pontosPorMm), int(120 * pontosPorMm), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    // As PintorRelatorio: the painter works in MedidaTexto units.
    p.scale(pontosPorMm / MedidaTexto::UnidadesPorMm, pontosPorMm / MedidaTexto::UnidadesPorMm);
    texto.Pintar(p, mm);
    return imagem;
}

TEST(TextoRico, PintaDentroDoRetanguloENaoMostraOResto)
{
    // Pixels per millimetre at 96 dpi, used to turn the box in mm into pixel bounds.
    const double k = 96 / 25.4;
    const TTextoRico texto(Rtf("\\cf1 vermelho\\cf0\\par " + Longo), 60, Opcoes());
    const QRectF caixa(10, 20, 60, texto.AlturaMm());
    const QImage imagem = Pintar(texto, caixa);
    const QRect tinta = Tinta(imagem);
    ASSERT_FALSE(tinta.isEmpty());
    // Ink may reach 0.5 mm below the box and 1 px past each edge, to allow for antialiasing and
    // glyph overhang.
    EXPECT_TRUE(QRectF(caixa.x() * k, caixa.y() * k, caixa.width() * k, (caixa.height() + 0.5) * k)
                    .adjusted(-1, -1, 1, 1)
                    .contains(QRectF(tinta)))
        << tinta.x() << "," << tinta.y() << " " << tinta.width() << "x" << tinta.height();
    // Looks for a clearly red pixel to show that the \cf1 colour reaches the painting.
    bool vermelho = false;
    for (int y = tinta.top(); y <= tinta.bottom() && !vermelho; ++y) {
        for (int x = tinta.left(); x <= tinta.right() && !vermelho; ++x) {
            const QColor c = imagem.pixelColor(x, y);
            vermelho = c.red() > 200 && c.green() < 120 && c.blue() < 120;
        }
    }
    EXPECT_TRUE(vermelho);

    // The first piece painted in a rectangle with room to spare shows none of the rest.
    const auto [parte, resto] = texto.Dividir(texto.AlturaMm() / 2);
    ASSERT_FALSE(parte.Vazio());
    ASSERT_FALSE(resto.Vazio());
    // The rectangle is 90 mm tall, far more than the piece needs, so any ink below the piece's own
    // height would be text from the rest.
    const QRect tintaParte = Tinta(Pintar(parte, QRectF(10, 20, 60, 90)));
    EXPECT_LE(tintaParte.bottom(), (20 + parte.AlturaMm() + 0.5) * k);
    // The rest starts at the top of its own rectangle.
    const QRect tintaResto = Tinta(Pintar(resto, QRectF(10, 20, 60, 90)));
    // The rest is painted from the top of its rectangle, within 2 mm, and not at its offset in the
    // unsplit text.
    EXPECT_LT(tintaResto.top(), (20 + 2) * k);

    // At another resolution the text takes the same place on the page.
    const double k2 = 600 / 25.4 / 4;
    const QRect fina = Tinta(Pintar(texto, caixa, k2));
    EXPECT_NEAR(fina.bottom() / k2, tinta.bottom() / k, 0.6);
    EXPECT_NEAR(fina.right() / k2, tinta.right() / k, 0.6);
}

TEST(TextoRico, ResolveExpressoesGuardandoOFormato)
{
    TOpcoesTextoRico opcoes = Opcoes();
    // The resolver receives the text between brackets. Nested brackets as in SUM([x]) arrive
    // whole, and one result holds < and > to check that resolved values are escaped in the HTML.
    opcoes.Resolver = [](const QString& expressao) {
        return expressao == QStringLiteral("Escola.\"Nome\"") ? QStringLiteral("Escola <Modelo>")
                                                              : QStringLiteral("%1 resolvido").arg(expressao);
    };
    const TTextoRico texto(
        Rtf("Ol\\'e1 {\\b [Escola.\"Nome\"]}! Total: [SUM([x])]\\par [a] e [b]"), 120, opcoes);
    EXPECT_EQ(texto.Texto(),
        QStringLiteral("Olá Escola <Modelo>! Total: SUM([x]) resolvido\na resolvido e b resolvido"));
    EXPECT_TRUE(texto.Html().contains(QStringLiteral("font-weight:bold\">Escola &lt;Modelo&gt;</span>")))
        << texto.Html().toStdString();

    // An unclosed bracket makes construction itself throw, before any measuring.
    EXPECT_THROW(TTextoRico(Rtf("sem fim [abc"), 80, opcoes), ESintaxeExpressao);
}

TEST(TextoRico, VazioEConteudoVazio)
{
    // A default-constructed text is empty: zero height, no lines, empty HTML, an empty forced
    // piece. Painting it is only called, with no check of the image.
    const TTextoRico nenhum;
    EXPECT_TRUE(nenhum.Vazio());
    EXPECT_EQ(nenhum.AlturaMm(), 0);
    EXPECT_TRUE(nenhum.Linhas().isEmpty());
    EXPECT_TRUE(nenhum.Html().isEmpty());
    EXPECT_TRUE(nenhum.Dividir(10, true).Parte.Vazio());
    QImage imagem(10, 10, QImage::Format_RGB32);
    QPainter p(&imagem);
    nenhum.Pintar(p, QRectF(0, 0, 5, 5));

    // An empty text is one empty line, as a plain text.
    const TTextoRico vazio(QByteArray(), 50, Opcoes());
    EXPECT_EQ(vazio.QuantidadeLinhas(), 1);
    EXPECT_NEAR(vazio.AlturaMm(), TTextoRico("x", 50, Opcoes()).AlturaMm(), Eps);
}

} // namespace
