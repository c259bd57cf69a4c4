/*
 * Serializes a report template to indented XML under a `relatorio` root: format version, page size
 * and margins, data sets, variables, the report script, dialogs and bands, always in that order.
 * The helpers keep the output short by omitting empty text, false flags and values equal to their
 * defaults (black colour, default font, default line width), so reading a file back means taking
 * the same defaults for anything absent. Bands nest their objects, and dialogs nest their
 * controls. Real numbers go through one formatter; pixel sizes of dialogs are written as integers.
 */
#include "reports/engine/TEscritorModelo.h"

#include <QXmlStreamWriter>

namespace {

QString Numero(double valor)
{
    // Up to 10 significant digits with no trailing zeros: 12.5 gives "12.5", 1.0/3 gives
    // "0.3333333333", and 1e12 gives "1e+12".
    return QString::number(valor, 'g', 10);
}

QString Alinhamento(Qt::Alignment a)
{
    // Right is tested before centre, so a value with both flags is written as right; left, or no
    // horizontal flag, gives "esquerda". Qt::AlignRight | Qt::AlignVCenter gives "direita meio";
    // no flags at all gives "esquerda topo".
    QString h = a & Qt::AlignRight ? QStringLiteral("direita")
        : a & Qt::AlignHCenter     ? QStringLiteral("centro")
                                   : QStringLiteral("esquerda");
    QString v = a & Qt::AlignBottom ? QStringLiteral("base")
        : a & Qt::AlignVCenter      ? QStringLiteral("meio")
                                    : QStringLiteral("topo");
    return h + QLatin1Char(' ') + v;
}

void Texto(QXmlStreamWriter& xml, const QString& elemento, const QString& texto)
{
    // Empty text writes no element at all, not an empty one.
    if (!texto.isEmpty())
        xml.writeTextElement(elemento, texto);
}

void Atributo(QXmlStreamWriter& xml, const QString& nome, const QString& valor)
{
    // Empty values are left out, so a reader sees absence and empty alike.
    if (!valor.isEmpty())
        xml.writeAttribute(nome, valor);
}

void Sinal(QXmlStreamWriter& xml, const QString& nome, bool valor)
{
    // Flags appear only when true, as "1"; false is the absence of the attribute.
    if (valor)
        xml.writeAttribute(nome, QStringLiteral("1"));
}

void EscreverObjeto(QXmlStreamWriter& xml, const TObjetoModelo& o)
{
    xml.writeStartElement(QStringLiteral("objeto"));
    // Type and position are always written; the name only when set.
    xml.writeAttribute(QStringLiteral("tipo"), NomeTipoObjeto(o.Tipo));
    Atributo(xml, QStringLiteral("nome"), o.Nome);
    xml.writeAttribute(QStringLiteral("x"), Numero(o.X));
    xml.writeAttribute(QStringLiteral("y"), Numero(o.Y));
    xml.writeAttribute(QStringLiteral("largura"), Numero(o.Largura));
    xml.writeAttribute(QStringLiteral("altura"), Numero(o.Altura));
    Atributo(xml, QStringLiteral("formato"), o.Formato);
    xml.writeAttribute(QStringLiteral("alinhamento"), Alinhamento(o.Alinhamento));
    // Written only when not black, as "#rrggbb" from QColor::name().
    if (o.Cor != QColor(Qt::black))
        xml.writeAttribute(QStringLiteral("cor"), o.Cor.name());
    Sinal(xml, QStringLiteral("crescer"), o.Crescer);
    Sinal(xml, QStringLiteral("borda"), o.Borda);
    // Compared with a default-constructed object, so the default line width is never written.
    if (o.EspessuraLinha != TObjetoModelo().EspessuraLinha)
        xml.writeAttribute(QStringLiteral("espessuraLinha"), Numero(o.EspessuraLinha));
    if (o.Tipo == TTipoObjeto::Imagem) {
        // Any origin other than Arquivo or Logo is written as "campo".
        xml.writeAttribute(QStringLiteral("origem"),
            o.OrigemImagem == TOrigemImagem::Arquivo    ? QStringLiteral("arquivo")
                : o.OrigemImagem == TOrigemImagem::Logo ? QStringLiteral("logo")
                                                        : QStringLiteral("campo"));
        Atributo(xml, QStringLiteral("caminho"), o.Origem);
    }
    if (o.Tipo == TTipoObjeto::CodigoBarras)
        xml.writeAttribute(QStringLiteral("codigo"),
            o.TipoCodigo == TTipoCodigoBarras::Ean13 ? QStringLiteral("ean13") : QStringLiteral("code128"));
    Atributo(xml, QStringLiteral("banda"), o.BandaSubRelatorio);
    const TFonteModelo padrao;
    // The font element appears only when some part differs from the default font; inside it,
    // family and size are always written, the style flags only when set.
    if (!(o.Fonte == padrao)) {
        xml.writeStartElement(QStringLiteral("fonte"));
        xml.writeAttribute(QStringLiteral("familia"), o.Fonte.Familia);
        xml.writeAttribute(QStringLiteral("tamanho"), Numero(o.Fonte.Tamanho));
        Sinal(xml, QStringLiteral("negrito"), o.Fonte.Negrito);
        Sinal(xml, QStringLiteral("italico"), o.Fonte.Italico);
        Sinal(xml, QStringLiteral("sublinhado"), o.Fonte.Sublinhado);
        xml.writeEndElement();
    }
    // Text and event scripts follow the font as child elements, each omitted when empty.
    Texto(xml, QStringLiteral("texto"), o.Texto);
    Texto(xml, QStringLiteral("antesImprimir"), o.AntesImprimir);
    Texto(xml, QStringLiteral("aoImprimir"), o.AoImprimir);
    xml.writeEndElement();
}

void EscreverBanda(QXmlStreamWriter& xml, const TBandaModelo& b)
{
    xml.writeStartElement(QStringLiteral("banda"));
    xml.writeAttribute(QStringLiteral("tipo"), NomeTipoBanda(b.Tipo));
    Atributo(xml, QStringLiteral("nome"), b.Nome);
    xml.writeAttribute(QStringLiteral("altura"), Numero(b.Altura));
    Atributo(xml, QStringLiteral("conjuntoDados"), b.ConjuntoDados);
    Atributo(xml, QStringLiteral("bandaMestre"), b.BandaMestre);
    Atributo(xml, QStringLiteral("condicao"), b.Condicao);
    Atributo(xml, QStringLiteral("bandaDados"), b.BandaDados);
    Atributo(xml, QStringLiteral("bandaCabecalho"), b.BandaCabecalho);
    Atributo(xml, QStringLiteral("bandaFilha"), b.BandaFilha);
    Sinal(xml, QStringLiteral("manterJunto"), b.ManterJunto);
    Sinal(xml, QStringLiteral("manterComDados"), b.ManterComDados);
    Sinal(xml, QStringLiteral("novaPagina"), b.NovaPagina);
    Texto(xml, QStringLiteral("antesImprimir"), b.AntesImprimir);
    Texto(xml, QStringLiteral("aoImprimir"), b.AoImprimir);
    // Objects are nested inside their band in list order.
    for (const TObjetoModelo& objeto : b.Objetos)
        EscreverObjeto(xml, objeto);
    xml.writeEndElement();
}

void Pixels(QXmlStreamWriter& xml, const QString& nome, int valor)
{
    // Dialog sizes are integers, written without the real-number formatting.
    xml.writeAttribute(nome, QString::number(valor));
}

void EscreverDialogo(QXmlStreamWriter& xml, const TDialogoModelo& d)
{
    xml.writeStartElement(QStringLiteral("dialogo"));
    // The dialog name is always written, even when empty; the title only when set.
    xml.writeAttribute(QStringLiteral("nome"), d.Nome);
    Atributo(xml, QStringLiteral("titulo"), d.Titulo);
    Pixels(xml, QStringLiteral("largura"), d.Largura);
    Pixels(xml, QStringLiteral("altura"), d.Altura);
    Atributo(xml, QStringLiteral("aoMostrar"), d.AoMostrar);
    Atributo(xml, QStringLiteral("aoConfirmar"), d.AoConfirmar);
    for (const TControleDialogoModelo& c : d.Controles) {
        xml.writeStartElement(QStringLiteral("controle"));
        xml.writeAttribute(QStringLiteral("tipo"), NomeTipoControle(c.Tipo));
        xml.writeAttribute(QStringLiteral("nome"), c.Nome);
        Pixels(xml, QStringLiteral("x"), c.X);
        Pixels(xml, QStringLiteral("y"), c.Y);
        // Width and height are written even when zero, which the dialog reads as "use the
        // control's natural size".
        Pixels(xml, QStringLiteral("largura"), c.Largura);
        Pixels(xml, QStringLiteral("altura"), c.Altura);
        Atributo(xml, QStringLiteral("texto"), c.Texto);
        Atributo(xml, QStringLiteral("titulo"), c.Titulo);
        Atributo(xml, QStringLiteral("parametro"), c.Parametro);
        Atributo(xml, QStringLiteral("valor"), c.Valor);
        Atributo(xml, QStringLiteral("sql"), c.Sql);
        Atributo(xml, QStringLiteral("itens"), c.Itens);
        // Nenhum is left out; any result other than Ok is written as "cancelar".
        if (c.Resultado != TResultadoBotao::Nenhum)
            xml.writeAttribute(QStringLiteral("resultado"),
                c.Resultado == TResultadoBotao::Ok ? QStringLiteral("ok") : QStringLiteral("cancelar"));
        Atributo(xml, QStringLiteral("aoClicar"), c.AoClicar);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

QByteArray TEscritorModelo::Escrever(const TModeloRelatorio& m)
{
    QByteArray saida;
    // Writes straight into the byte array with one-space indentation; writeStartDocument adds the
    // XML declaration.
    QXmlStreamWriter xml(&saida);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("relatorio"));
    // The format version comes from TModeloRelatorio::VersaoFormato.
    xml.writeAttribute(QStringLiteral("formatVersion"), QString::number(TModeloRelatorio::VersaoFormato));
    xml.writeAttribute(QStringLiteral("nome"), m.Nome);
    Atributo(xml, QStringLiteral("titulo"), m.Titulo);

    xml.writeStartElement(QStringLiteral("pagina"));
    xml.writeAttribute(QStringLiteral("largura"), Numero(m.LarguraPagina));
    xml.writeAttribute(QStringLiteral("altura"), Numero(m.AlturaPagina));
    xml.writeAttribute(QStringLiteral("margemEsquerda"), Numero(m.MargemEsquerda));
    xml.writeAttribute(QStringLiteral("margemDireita"), Numero(m.MargemDireita));
    xml.writeAttribute(QStringLiteral("margemSuperior"), Numero(m.MargemSuperior));
    xml.writeAttribute(QStringLiteral("margemInferior"), Numero(m.MargemInferior));
    xml.writeEndElement();

    for (const TConjuntoDadosModelo& c : m.ConjuntosDados) {
        xml.writeStartElement(QStringLiteral("conjuntoDados"));
        xml.writeAttribute(QStringLiteral("nome"), c.Nome);
        // SQL and the report script go in CDATA sections, so characters such as < and & in them
        // are written without entity escaping.
        xml.writeCDATA(c.Sql);
        xml.writeEndElement();
    }
    for (const TVariavelModelo& v : m.Variaveis) {
        xml.writeStartElement(QStringLiteral("variavel"));
        xml.writeAttribute(QStringLiteral("nome"), v.Nome);
        xml.writeAttribute(QStringLiteral("expressao"), v.Expressao);
        xml.writeEndElement();
    }
    if (!m.Script.isEmpty()) {
        xml.writeStartElement(QStringLiteral("script"));
        xml.writeCDATA(m.Script);
        xml.writeEndElement();
    }
    // Dialogs come before bands.
    for (const TDialogoModelo& d : m.Dialogos)
        EscreverDialogo(xml, d);
    for (const TBandaModelo& b : m.Bandas)
        EscreverBanda(xml, b);
    xml.writeEndElement();
    xml.writeEndDocument();
    return saida;
}
