/*
 * Lays out a rich or plain text once for a given width, in MedidaTexto units, and then serves
 * pieces of that layout for page breaks, painting and text or HTML export. The constructor reads
 * the RTF into a QTextDocument and optionally replaces bracketed expressions. It then converts the
 * editor's points and pixels into layout units, lays the text out at the width minus the side
 * indents, and records each visual line's top, height, block and text range in a TLeiaute. Copies
 * and the pieces made by Dividir share that TLeiaute through a shared_ptr and differ only in their
 * line range [m_inicio, m_fim) and their vertical span from m_topo to m_base. Pintar, Linhas,
 * Texto and Html read only the lines in that range.
 */
#include "reports/engine/TextoRico.h"

#include "reports/engine/TExpressaoTexto.h"
#include "ui/DocumentoRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <cmath>
#include <limits>

namespace {

// U converts millimetres to layout units. Eps is a tolerance of a millionth of a millimetre,
// expressed in units, so that a line bottom which equals a limit up to rounding still counts as
// fitting.
constexpr double U = MedidaTexto::UnidadesPorMm;
constexpr double Eps = 1e-6 * U;
// The editor's document measures lengths in pixels at 96 per inch; the layout in units.
constexpr double UnidadesPorPixel = MedidaTexto::UnidadesPorPolegada / 96.0;

QFont FonteEditor(const TFonteModelo& f)
{
    QFont fonte(f.Familia);
    // Sizes below one point are raised to one, so a zero or negative size from the model still
    // gives a usable font.
    fonte.setPointSizeF(std::max(1.0, f.Tamanho));
    fonte.setBold(f.Negrito);
    fonte.setItalic(f.Italico);
    fonte.setUnderline(f.Sublinhado);
    return fonte;
}

/// The font at the layout's scale: pixel sizes of 10 units a point, no hinting, no
/// kerning, as MedidaTexto measures plain text.
QFont FonteLeiaute(QFont fonte)
{
    // Prefers the point size. Otherwise it takes the pixel size times 0.75 (points at 96 pixels
    // per inch), else 9 points. For example, a 16 pixel font becomes 12 points and then a pixel
    // size of 120.
    const double pontos = fonte.pointSizeF() > 0 ? fonte.pointSizeF()
        : fonte.pixelSize() > 0                  ? fonte.pixelSize() * 0.75
                                                 : 9;
    // Rounded to whole pixels of a tenth of a point, at least 1: 10.5 points becomes 105 and 0.04
    // points becomes 1.
    fonte.setPixelSize(std::max(1, int(std::lround(pontos * 10))));
    fonte.setHintingPreference(QFont::PreferNoHinting);
    fonte.setKerning(false);
    return fonte;
}

QTextCharFormat FormatoLeiaute(QTextCharFormat formato, const QFont& padrao)
{
    // `resolve` fills whatever the fragment leaves unset from the document's default font, so
    // every fragment ends with an explicit layout pixel size. FontPropertiesAll then replaces
    // every font property of the format.
    formato.setFont(FonteLeiaute(formato.font().resolve(padrao)), QTextCharFormat::FontPropertiesAll);
    return formato;
}

/// Converts the editor's document (points, pixels) to the layout's units in place.
void ParaUnidades(QTextDocument& doc)
{
    const QFont padrao = doc.defaultFont();
    struct TTrecho
    {
        int Inicio;
        int Fim;
        QTextCharFormat Formato;
    };
    // Fragments and their converted formats are collected first and applied afterwards, so that
    // the fragment iteration never runs while the document is being changed.
    QList<TTrecho> trechos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            trechos.append(
                { f.position(), f.position() + f.length(), FormatoLeiaute(f.charFormat(), padrao) });
        }
    }
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const TTrecho& t : trechos) {
        cursor.setPosition(t.Inicio);
        cursor.setPosition(t.Fim, QTextCursor::KeepAnchor);
        // Replaces the whole format of the range rather than merging, which is why each format was
        // fully resolved beforehand.
        cursor.setCharFormat(t.Formato);
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        cursor.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        // Block spacing is scaled from the editor's 96-per-inch pixels, so a margin of 96 pixels
        // becomes UnidadesPorPolegada units.
        f.setLeftMargin(f.leftMargin() * UnidadesPorPixel);
        f.setRightMargin(f.rightMargin() * UnidadesPorPixel);
        f.setTopMargin(f.topMargin() * UnidadesPorPixel);
        f.setBottomMargin(f.bottomMargin() * UnidadesPorPixel);
        f.setTextIndent(f.textIndent() * UnidadesPorPixel);
        cursor.setBlockFormat(f);
        // The block's own character format, which is the one an empty paragraph is measured with,
        // is converted like the fragments.
        cursor.setBlockCharFormat(FormatoLeiaute(b.charFormat(), padrao));
    }
    cursor.endEditBlock();
    QTextOption opcao = doc.defaultTextOption();
    // The tab stop distance and the indent width below are also pixel lengths, and need the same
    // scaling so that tabs and list indents keep their proportion.
    opcao.setTabStopDistance(opcao.tabStopDistance() * UnidadesPorPixel);
    // Break long words as a plain text does.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(opcao);
    doc.setIndentWidth(doc.indentWidth() * UnidadesPorPixel);
    doc.setDefaultFont(FonteLeiaute(padrao));
}

void ResolverExpressoes(QTextDocument& doc, const std::function<QString(const QString&)>& resolver)
{
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString texto = b.text();
        // A block without '[' cannot hold an expression, so it is left untouched.
        if (!texto.contains(QLatin1Char('[')))
            continue;
        struct TTroca
        {
            int Inicio;
            int Tamanho;
            QString Valor;
        };
        QList<TTroca> trocas;
        int posicao = b.position();
        // Each part covers its text in the block, and an expression part also covers its two
        // brackets. With "Total [x] ok" at block position p, the literal "Total " takes 6, and the
        // expression "x" starts at p+6 with size 3.
        for (const TParteTexto& parte : DividirTexto(texto)) {
            const int tamanho = int(parte.Texto.size()) + (parte.Expressao ? 2 : 0);
            if (parte.Expressao)
                trocas.append({ posicao, tamanho, resolver(parte.Texto) });
            posicao += tamanho;
        }
        // From the end, so the positions before each change stay valid.
        for (auto it = trocas.crbegin(); it != trocas.crend(); ++it) {
            // QTextCursor::charFormat gives the format of the character before the cursor, so
            // position Inicio+1 picks up the opening bracket's format for the inserted value.
            cursor.setPosition(it->Inicio + 1);
            const QTextCharFormat formato = cursor.charFormat();
            cursor.setPosition(it->Inicio);
            cursor.setPosition(it->Inicio + it->Tamanho, QTextCursor::KeepAnchor);
            QString valor = it->Valor;
            // "\r\n" is replaced before a lone '\n' so that it becomes one break, not two.
            // LineSeparator keeps the value inside the same paragraph, so the block's format and
            // list membership stay as they are.
            valor.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
            valor.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(valor, formato);
        }
    }
    cursor.endEditBlock();
}

QString Pontos(double unidades)
{
    // Divides by 10, the units per point that FonteLeiaute uses: 105 units gives "10.5pt".
    return QString::number(unidades / 10.0, 'f', 1) + QStringLiteral("pt");
}

bool Marcador(QTextListFormat::Style estilo)
{
    // Disc, circle and square lists are bulleted, and every other style is treated as numbered.
    return estilo == QTextListFormat::ListDisc || estilo == QTextListFormat::ListCircle
        || estilo == QTextListFormat::ListSquare;
}

QString PrefixoLista(const QTextBlock& bloco)
{
    const QTextList* lista = bloco.textList();
    if (!lista)
        return {};
    if (Marcador(lista->format().style()))
        return QStringLiteral("• ");
    // A numbered item takes the list's own item text for this block, followed by a space.
    return lista->itemText(bloco) + QLatin1Char(' ');
}

QString TextoVisivel(QString texto)
{
    // Manual line breaks become '\n', and the other removed characters are ones that have no
    // printable text of their own.
    texto.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    texto.remove(QChar(0x00AD));
    texto.remove(QChar(QChar::ObjectReplacementCharacter));
    return texto;
}

QString EstiloCaracteres(const QTextCharFormat& f)
{
    const QFont fonte = f.font();
    // Quotes are stripped from the family because it is placed inside single quotes. The size
    // comes from the pixel size, which ParaUnidades has set on every fragment.
    QString estilo
        = QStringLiteral("font-family:'%1';font-size:%2")
              .arg(fonte.family().remove(QLatin1Char('\'')).toHtmlEscaped(), Pontos(fonte.pixelSize()));
    // Any weight from DemiBold upward is written as bold.
    if (fonte.weight() >= QFont::DemiBold)
        estilo += QStringLiteral(";font-weight:bold");
    if (fonte.italic())
        estilo += QStringLiteral(";font-style:italic");
    if (fonte.underline() || fonte.strikeOut())
        estilo += QStringLiteral(";text-decoration:%1%2")
                      .arg(fonte.underline() ? QStringLiteral("underline ") : QString(),
                          fonte.strikeOut() ? QStringLiteral("line-through") : QString())
                      .trimmed();
    // A colour is written only when the fragment sets one explicitly, so unset text inherits the
    // colour of the enclosing div.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        estilo += QStringLiteral(";color:") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        estilo += QStringLiteral(";background-color:") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        estilo += QStringLiteral(";vertical-align:super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        estilo += QStringLiteral(";vertical-align:sub");
    return estilo;
}

QString Alinhamento(Qt::Alignment a)
{
    // Checked in this order, so a value carrying several horizontal flags resolves to the first
    // match.
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

} // namespace

// One laid-out text: the document plus a flat list of its visual lines in document order, which
// pieces index by line number.
struct TTextoRico::TLeiaute
{
    struct TLinha
    {
        // Topo is in layout units, measured from the top of the whole text rather than from its
        // block.
        double Topo = 0;
        double Altura = 0;
        QTextBlock Bloco;
        // Inicio and Tamanho locate the line in the block's text, and this is how Linhas, Texto
        // and Html slice it.
        int Inicio = 0; ///< in the block's text
        int Tamanho = 0;
        // Marks the line that starts a paragraph. Only such a line receives the list prefix, the
        // top margin and the text indent.
        bool PrimeiraDoBloco = false;
    };

    // The Bloco handles of the lines point into this document, so the line list is usable only
    // while this TLeiaute lives, and the shared_ptr keeps it alive for every piece.
    QTextDocument Documento;
    QColor Cor = Qt::black;
    QList<TLinha> Linhas;
    double Altura = 0;
};

TTextoRico::TTextoRico(const QByteArray& conteudo, double larguraMm, const TOpcoesTextoRico& opcoes)
    : m_leiaute(std::make_shared<TLeiaute>()), m_larguraMm(larguraMm)
{
    QTextDocument& doc = m_leiaute->Documento;
    // A colour that is not valid, such as a default-constructed QColor, falls back to black.
    m_leiaute->Cor = opcoes.Cor.isValid() ? opcoes.Cor : QColor(Qt::black);
    doc.setUndoRedoEnabled(false);
    // Set before reading, so that text naming no font is read with this one.
    doc.setDefaultFont(FonteEditor(opcoes.Fonte));
    DocumentoRtf::LerRtf(conteudo, doc);
    // Expressions are replaced before ParaUnidades, so the inserted values are converted to layout
    // units along with the rest of the text.
    if (opcoes.Resolver)
        ResolverExpressoes(doc, opcoes.Resolver);
    ParaUnidades(doc);
    // The margin is zero because the side indent is handled by the reduced text width and by
    // Pintar's translation instead.
    doc.setDocumentMargin(0);
    // Design metrics make glyph advances independent of the screen's resolution, so lines break at
    // the same places on every device.
    doc.setUseDesignMetrics(true);
    // The text width is the object width less RecuoMm on each side, never below one unit, so a
    // zero or very narrow width still lays out.
    doc.setTextWidth(std::max(1.0, (larguraMm - 2 * MedidaTexto::RecuoMm) * U));
    // Asking for the size forces the layout. The height includes paragraph spacing, which can
    // exceed the bottom of the last line.
    m_leiaute->Altura = doc.size().height();

    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        // Blocks with no laid-out lines contribute nothing. An empty paragraph still has one line
        // and is therefore kept.
        if (!l || l->lineCount() == 0)
            continue;
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine linha = l->lineAt(i);
            // The block's position plus the line's offset within it gives a top measured from the
            // start of the whole text.
            m_leiaute->Linhas.append({ l->position().y() + linha.y(), linha.height(), b, linha.textStart(),
                linha.textLength(), i == 0 });
        }
    }
    // A freshly built text is a single piece spanning every line and the full height.
    m_inicio = 0;
    m_fim = int(m_leiaute->Linhas.size());
    m_topo = 0;
    m_base = m_leiaute->Altura;
}

double TTextoRico::AlturaMm() const
{
    // The height is taken from the piece's span, so a first piece includes the spacing up to its
    // base.
    return Vazio() ? 0 : (m_base - m_topo) / U;
}

TTextoRico TTextoRico::Trecho(int inicio, int fim, double topo, double base) const
{
    TTextoRico t;
    // An empty range returns a text with no layout at all, which reports Vazio().
    if (fim <= inicio)
        return t;
    t.m_leiaute = m_leiaute;
    t.m_larguraMm = m_larguraMm;
    t.m_inicio = inicio;
    t.m_fim = fim;
    t.m_topo = topo;
    t.m_base = base;
    return t;
}

TTextoRico::TDivisao TTextoRico::Dividir(double alturaMm, bool aoMenosUmaLinha) const
{
    if (Vazio())
        return {};
    // The limit is absolute, like the line tops: a piece starting at m_topo 200 asked for 10 mm
    // ends at 200 + 10*U.
    const double limite = m_topo + alturaMm * U;
    // If everything up to the base fits, trailing paragraph spacing included, the whole piece is
    // returned with an empty rest.
    if (m_base <= limite + Eps)
        return { *this, {} };
    const auto& linhas = m_leiaute->Linhas;
    int corte = m_inicio;
    // Counts the lines whose bottom is within the limit. With tops of 0, 40 and 80, height 40,
    // m_topo 0 and a limit of 100, the bottoms 40 and 80 fit and 120 does not, so corte becomes 2.
    while (corte < m_fim && linhas[corte].Topo + linhas[corte].Altura <= limite + Eps)
        ++corte;
    // When no line fits, a forced split still moves the first line into the first piece, even
    // though it overflows.
    if (corte == m_inicio && aoMenosUmaLinha)
        corte = m_inicio + 1;
    if (corte == m_inicio)
        return { {}, *this };
    // All lines fit but the base does not, which means only trailing spacing is left over, so
    // nothing is moved to the rest.
    if (corte == m_fim)
        return { *this, {} };
    const double fimUltima = linhas[corte - 1].Topo + linhas[corte - 1].Altura;
    // The first piece ends at its last line's bottom, extended towards the limit but never past
    // the next line's top. In the example, fimUltima 80 and a next top of 80 give a base of 80;
    // had the next top been 90, the base would be 90.
    const double base = std::min(linhas[corte].Topo, std::max(fimUltima, limite));
    return { Trecho(m_inicio, corte, m_topo, base), Trecho(corte, m_fim, linhas[corte].Topo, m_base) };
}

void TTextoRico::Pintar(QPainter& painter, const QRectF& retanguloMm, double unidadesPorMm) const
{
    if (Vazio())
        return;
    // k rescales layout units to the painter's units, and with the default unidadesPorMm it is 1.
    const double k = unidadesPorMm / U;
    const QRectF r(retanguloMm.x() * unidadesPorMm, retanguloMm.y() * unidadesPorMm,
        retanguloMm.width() * unidadesPorMm, retanguloMm.height() * unidadesPorMm);
    // Never show a line of the next piece, whatever room the rectangle leaves.
    const double proxima = m_fim < m_leiaute->Linhas.size() ? m_leiaute->Linhas[m_fim].Topo
                                                            : std::numeric_limits<double>::max();
    QRectF corte = r.adjusted(0, 0, 0, 0.5 * unidadesPorMm);
    // Besides the half-millimetre slack, the clip stops at the next piece's first line, converted
    // into painter units relative to this piece's top.
    if (proxima < std::numeric_limits<double>::max())
        corte.setBottom(std::min(corte.bottom(), r.top() + (proxima - m_topo) * k));
    // save and restore keep the clip and the transform from leaking into the caller's painter.
    painter.save();
    painter.setClipRect(corte, Qt::IntersectClip);
    // Shifts by the side indent and moves the piece's own top, m_topo, to the rectangle's top, so
    // that a later piece is drawn from its own first line.
    painter.translate(r.left() + MedidaTexto::RecuoMm * unidadesPorMm, r.top() - m_topo * k);
    painter.scale(k, k);
    QAbstractTextDocumentLayout::PaintContext contexto;
    contexto.palette.setColor(QPalette::Text, m_leiaute->Cor);
    // The layout's clip is in document units. It widens the text by the indent on each side and
    // ends at the piece's base plus half a millimetre, or at the next piece, whichever comes
    // first.
    contexto.clip = QRectF(-MedidaTexto::RecuoMm * U, m_topo,
        m_leiaute->Documento.textWidth() + 2 * MedidaTexto::RecuoMm * U,
        std::min(proxima, m_base + 0.5 * U) - m_topo);
    m_leiaute->Documento.documentLayout()->draw(&painter, contexto);
    painter.restore();
}

QStringList TTextoRico::Linhas() const
{
    QStringList linhas;
    for (int i = m_inicio; i < m_fim; ++i) {
        const TLeiaute::TLinha& l = m_leiaute->Linhas[i];
        // Each line is sliced from its block by offset. A line that ends with a manual break
        // yields a trailing '\n', which is chopped before trimming.
        QString texto = TextoVisivel(l.Bloco.text().mid(l.Inicio, l.Tamanho));
        if (texto.endsWith(QLatin1Char('\n')))
            texto.chop(1);
        // Only a paragraph's first line gets the bullet or number, so a piece that starts
        // mid-paragraph has no prefix.
        linhas.append((l.PrimeiraDoBloco ? PrefixoLista(l.Bloco) : QString()) + texto.trimmed());
    }
    return linhas;
}

QString TTextoRico::Texto() const
{
    QString texto;
    for (int i = m_inicio; i < m_fim; ++i) {
        const TLeiaute::TLinha& l = m_leiaute->Linhas[i];
        // A '\n' separates paragraphs only, and never precedes the piece's first line, even when
        // that line begins a paragraph.
        if (i > m_inicio && l.PrimeiraDoBloco)
            texto += QLatin1Char('\n');
        if (l.PrimeiraDoBloco)
            texto += PrefixoLista(l.Bloco);
        texto += l.Bloco.text().mid(l.Inicio, l.Tamanho);
    }
    return TextoVisivel(texto);
}

QString TTextoRico::Html() const
{
    if (Vazio())
        return {};
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap;color:%1\">").arg(m_leiaute->Cor.name());
    // Remembers the list whose element is open, so that consecutive items of the same QTextList
    // share one <ul> or <ol>.
    const QTextList* listaAberta = nullptr;
    const auto fecharLista = [&] {
        if (listaAberta)
            html += Marcador(listaAberta->format().style()) ? QStringLiteral("</ul>")
                                                            : QStringLiteral("</ol>");
        listaAberta = nullptr;
    };
    for (int i = m_inicio; i < m_fim;) {
        // One paragraph, or the part of it in this piece.
        const TLeiaute::TLinha& primeira = m_leiaute->Linhas[i];
        const QTextBlock bloco = primeira.Bloco;
        int j = i + 1;
        // Groups the piece's lines that belong to the same block. [inicio, fim) is then the part
        // of that paragraph inside this piece.
        while (j < m_fim && m_leiaute->Linhas[j].Bloco == bloco)
            ++j;
        const TLeiaute::TLinha& ultima = m_leiaute->Linhas[j - 1];
        const int inicio = primeira.Inicio;
        const int fim = ultima.Inicio + ultima.Tamanho;
        i = j;

        const QTextBlockFormat f = bloco.blockFormat();
        // A paragraph continued from an earlier piece is written as a plain <p>, which closes any
        // open list.
        const QTextList* lista = primeira.PrimeiraDoBloco ? bloco.textList() : nullptr;
        if (lista != listaAberta) {
            fecharLista();
            if (lista) {
                const bool marcador = Marcador(lista->format().style());
                html += QStringLiteral("<%1 style=\"margin:0;padding-left:0\">")
                            .arg(marcador ? QStringLiteral("ul") : QStringLiteral("ol"));
                listaAberta = lista;
            }
        }
        // The top margin and text indent apply only to the part holding the paragraph's start. The
        // left margin adds the indent level times the document's indent width.
        const QString estilo
            = QStringLiteral("margin:%1 %2 %3 %4;text-indent:%5;text-align:%6")
                  .arg(Pontos(primeira.PrimeiraDoBloco ? f.topMargin() : 0), Pontos(f.rightMargin()),
                      Pontos(f.bottomMargin()),
                      Pontos(f.leftMargin() + f.indent() * bloco.document()->indentWidth()),
                      Pontos(primeira.PrimeiraDoBloco ? f.textIndent() : 0), Alinhamento(f.alignment()));
        const QString marca = lista ? QStringLiteral("li") : QStringLiteral("p");
        html += QStringLiteral("<%1 style=\"%2\">").arg(marca, estilo);
        bool algum = false;
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            // Intersects each fragment with the part, in block offsets. A fragment at offsets 10
            // to 20 with a part from 15 to 30 gives de 15 and ate 20, and the text is mid(5, 5) of
            // the fragment.
            const int de = std::max(inicio, fragmento.position() - bloco.position());
            const int ate = std::min(fim, fragmento.position() - bloco.position() + fragmento.length());
            if (ate <= de)
                continue;
            QString texto = fragmento.text().mid(de - (fragmento.position() - bloco.position()), ate - de);
            texto.remove(QChar(0x00AD));
            texto.remove(QChar(QChar::ObjectReplacementCharacter));
            texto = texto.toHtmlEscaped().replace(QChar(QChar::LineSeparator), QStringLiteral("<br>"));
            html += QStringLiteral("<span style=\"%1\">%2</span>")
                        .arg(EstiloCaracteres(fragmento.charFormat()), texto);
            algum = true;
        }
        // An empty paragraph gets a <br> so that it keeps a line's height.
        if (!algum)
            html += QStringLiteral("<br>");
        html += QStringLiteral("</%1>").arg(marca);
    }
    // Closes a list that is still open after the last paragraph.
    fecharLista();
    html += QStringLiteral("</div>");
    return html;
}
