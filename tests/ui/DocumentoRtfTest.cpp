// Rich text read from and written to RTF: what a rich edit control writes, round trips, and
// input that is broken or hostile.
#include "ui/DocumentoRtf.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

/// Failures show texts as text.
struct TTexto
{
    // Wrapped in a struct so gtest picks the PrintTo overload below instead of QString's default
    // printing.
    QString Valor;
    // EXPECT_EQ uses this defaulted equality, which compares Valor only.
    bool operator==(const TTexto&) const = default;
};

// gtest finds this overload by argument-dependent lookup in the same namespace and prints a
// failing text quoted, as UTF-8.
void PrintTo(const TTexto& t, std::ostream* saida)
{
    *saida << '"' << t.Valor.toStdString() << '"';
}

// Every document read or built here starts from this font, so expectations such as "DejaVu Sans 9"
// mean the RTF set no font or size of its own.
QFont FontePadrao()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    return f;
}

// The default font is set before reading, as in TConstrutor, so read and built documents resolve
// unset attributes against the same font.
std::unique_ptr<QTextDocument> Ler(const QByteArray& rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(FontePadrao());
    DocumentoRtf::LerRtf(rtf, *doc);
    return doc;
}

/// The blocks' texts joined by '\n', every other character as it is.
TTexto Texto(const QTextDocument& doc)
{
    // A QTextDocument always has at least one block, so an empty document gives an empty string
    // here, not a missing one.
    QStringList blocos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocos.append(b.text());
    return { blocos.join(QLatin1Char('\n')) };
}

/// The character format as the reader sees it: family, size in points, then each attribute set.
QString Caracteres(const QTextCharFormat& f, const QFont& padrao)
{
    // resolve fills in what the format leaves unset from the default, so a fragment with no size
    // reports 9.
    const QFont fonte = f.font().resolve(padrao);
    QStringList partes { fonte.family(), QString::number(fonte.pointSizeF()) };
    // Any weight from DemiBold up counts as bold, so both DemiBold and Bold print "b".
    if (fonte.weight() >= QFont::DemiBold)
        partes << QStringLiteral("b");
    if (fonte.italic())
        partes << QStringLiteral("i");
    if (fonte.underline())
        partes << QStringLiteral("u");
    if (fonte.strikeOut())
        partes << QStringLiteral("s");
    // Colours are listed only when the property is set, so an automatic colour prints nothing,
    // while an explicit red prints "cf=#ff0000".
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        partes << QStringLiteral("cf=") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        partes << QStringLiteral("bg=") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        partes << QStringLiteral("sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        partes << QStringLiteral("sub");
    return partes.join(QLatin1Char(' '));
}

/// The paragraph format: alignment, lengths in twips when not zero, the list marker.
QString Paragrafo(const QTextBlock& b)
{
    const QTextBlockFormat f = b.blockFormat();
    const Qt::Alignment a = f.alignment();
    // Any alignment without a centre, justify or right bit reads as "left", and that includes an
    // alignment that was never set.
    QStringList partes { a & Qt::AlignHCenter ? QStringLiteral("center")
            : a & Qt::AlignJustify            ? QStringLiteral("justify")
            : a & Qt::AlignRight              ? QStringLiteral("right")
                                              : QStringLiteral("left") };
    // Converts pixels to twips, rounding to the nearest, and omits zero, so a paragraph with no
    // margins prints only its alignment.
    const auto comprimento = [&](const char* nome, double pixels) {
        const int twips = int(std::lround(pixels * DocumentoRtf::TwipsPorPixel));
        if (twips != 0)
            partes << QStringLiteral("%1=%2").arg(QLatin1String(nome)).arg(twips);
    };
    comprimento("li", f.leftMargin());
    comprimento("ri", f.rightMargin());
    comprimento("fi", f.textIndent());
    comprimento("sb", f.topMargin());
    comprimento("sa", f.bottomMargin());
    // Read lists keep their hanging indent in this property, in twips as stored, rather than in
    // textIndent, which is why expectations such as "left li=720 fi=-720 •" show fi here.
    if (f.hasProperty(DocumentoRtf::PropriedadeRecuoMarcador))
        partes << QStringLiteral("fi=%1").arg(f.intProperty(DocumentoRtf::PropriedadeRecuoMarcador));
    // Disc lists print "•" and other styles print the item's own text, such as "1." or "2.", so
    // the numbering position is checked too.
    if (const QTextList* l = b.textList())
        partes << (l->format().style() == QTextListFormat::ListDisc ? QStringLiteral("•") : l->itemText(b));
    return partes.join(QLatin1Char(' '));
}

/// The whole document: per block its paragraph format and each fragment with its format.
TTexto Descrever(const QTextDocument& doc)
{
    QStringList blocos;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString linha = Paragrafo(b) + QStringLiteral(" |");
        // A block of length 1 holds only its separator and has no fragments, so its block
        // character format is printed instead; this lets empty paragraphs carry a checkable font.
        if (b.length() <= 1)
            linha += QStringLiteral(" (") + Caracteres(b.charFormat(), doc.defaultFont()) + QLatin1Char(')');
        // Fragments are maximal runs of one format, so two descriptions match only if the runs
        // split at the same places with the same text.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            linha += QStringLiteral(" [%1]%2").arg(
                Caracteres(it.fragment().charFormat(), doc.defaultFont()), it.fragment().text());
        blocos.append(linha);
    }
    return { blocos.join(QLatin1Char('\n')) };
}

/// Character format at the first occurrence of `trecho`; paragraph format of its block.
std::pair<QString, QString> FormatoDe(const QTextDocument& doc, const QString& trecho)
{
    // Finds the first occurrence, case-sensitively; a missing excerpt returns a message that fails
    // the comparison instead of using a null cursor.
    const QTextCursor achado = doc.find(trecho, 0, QTextDocument::FindCaseSensitively);
    if (achado.isNull())
        return { QStringLiteral("(não encontrado: %1)").arg(trecho), QString() };
    // The cursor needs a non-const document, but it is only positioned and read.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // A cursor reports the format of the character before its position, so one past the start
    // gives the excerpt's first character; for " e " that is the leading space.
    c.setPosition(achado.selectionStart() + 1);
    return { Caracteres(c.charFormat(), doc.defaultFont()), Paragrafo(c.block()) };
}

struct TMarca
{
    QString Trecho;
    QString Caracteres;
    // Only the Paragrafo expectation may be left empty; Caracteres is always compared.
    QString Paragrafo; ///< empty: not checked
};

// The name also becomes the gtest test name, Texto is the blocks joined by '\n', and each mark is
// checked at its excerpt.
struct TCasoLeitura
{
    const char* Nome;
    QByteArray Rtf;
    QString Texto;
    QList<TMarca> Marcas;
};

void PrintTo(const TCasoLeitura& c, std::ostream* saida)
{
    *saida << c.Nome;
}

// Written in the style of a rich edit control, with font and colour tables, a generator
// destination, CRLF line ends and formatting switched on and off by control words. The round-trip
// and truncation tests reuse it.
const QByteArray RichEdit
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fswiss\\fcharset0 "
      "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
      "\\pard\\qc\\b\\f0\\fs28 Cantina Escolar\\b0\\par\r\n"
      "\\pard\\cf1\\i\\f1\\fs20 Texto em it\\'e1lico vermelho\\cf0\\i0\\par\r\n"
      "\\ul sublinhado\\ulnone  e \\strike riscado\\strike0  e \\cf2 azul\\par\r\n"
      "}\r\n";

class LeituraRtf : public ::testing::TestWithParam<TCasoLeitura>
{
};

TEST_P(LeituraRtf, TextoEFormatos)
{
    const TCasoLeitura& caso = GetParam();
    const auto doc = Ler(caso.Rtf);
    EXPECT_EQ(Texto(*doc), TTexto { caso.Texto });
    // Each mark is looked up at its first occurrence, so an excerpt must be unique or come first
    // in the text.
    for (const TMarca& m : caso.Marcas) {
        const auto [caracteres, paragrafo] = FormatoDe(*doc, m.Trecho);
        EXPECT_EQ(caracteres, m.Caracteres) << "em \"" << m.Trecho.toStdString() << '"';
        if (!m.Paragrafo.isEmpty()) {
            EXPECT_EQ(paragrafo, m.Paragrafo) << "em \"" << m.Trecho.toStdString() << '"';
        }
    }
}

// Test names come from Nome through the lambda at the end, so every Nome must be a valid gtest
// name and unique in the list.
INSTANTIATE_TEST_SUITE_P(Casos, LeituraRtf,
    ::testing::Values(
        TCasoLeitura { "RichEdit", RichEdit,
            QStringLiteral("Cantina Escolar\nTexto em itálico vermelho\nsublinhado e riscado e azul"),
            {
                { "Cantina", "Arial 14 b", "center" },
                { "Escolar", "Arial 14 b", "center" },
                { "itálico", "Times New Roman 10 i cf=#ff0000", "left" },
                { "sublinhado", "Times New Roman 10 u", "left" },
                { " e ", "Times New Roman 10", {} },
                { "riscado", "Times New Roman 10 s", {} },
                { "azul", "Times New Roman 10 cf=#0000ff", {} },
            } },
        TCasoLeitura { "Acentos",
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Cora\\'e7\\'e3o a\\'c7\\'da "
            "\\'80 \\u8364? \\u8212\\'97 {\\uc0\\u233}{\\uc2\\u937\\'3f\\'3f}x \\u-10179?\\u-8704?\\par}",
            QStringLiteral("Coração aÇÚ € € — éΩx ") + QString::fromUtf8("\xF0\x9F\x98\x80"), {} },
        TCasoLeitura {
            "SaltoUnicodeNoGrupo", "{\\rtf1{\\uc2\\u8364AB}C\\u8364D\\par}", QStringLiteral("€C€"), {} },
        TCasoLeitura { "GruposAninhados", "{\\rtf1 a{\\b b{\\i c}d}e\\par}", QStringLiteral("abcde"),
            {
                { "a", "DejaVu Sans 9", {} },
                { "b", "DejaVu Sans 9 b", {} },
                { "c", "DejaVu Sans 9 b i", {} },
                { "d", "DejaVu Sans 9 b", {} },
                { "e", "DejaVu Sans 9", {} },
            } },
        TCasoLeitura { "DestinosIgnoraveis",
            "{\\rtf1 x{\\*\\generator Riched20}{\\*\\qualquer {aninhado} texto}y{\\info{\\title "
            "T\\'edtulo}{\\author A}}z{\\stylesheet{\\s0 Normal;}}\\par}",
            QStringLiteral("xyz"), {} },
        TCasoLeitura { "ImagemPulada",
            "{\\rtf1 antes{\\pict\\wmetafile8\\picw100\\pich100 010009000003{\\*\\blipuid 00}}depois"
            "{\\*\\shppict{\\pict\\pngblip\\bin6 }}{{\\}}}fim\\par}",
            QStringLiteral("antesdepoisfim"), { { "depois", "DejaVu Sans 9", {} } } },
        TCasoLeitura { "Campo",
            "{\\rtf1 ver {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt site}} agora\\par}",
            QStringLiteral("ver site agora"), {} },
        TCasoLeitura { "MarcadoresRichEdit",
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
            "\\viewkind4\\uc1\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}"
            "}"
            "\\fi-720\\li720\\f0\\fs20 Arroz\\par\r\n{\\pntext\\f1\\'B7\\tab}Feij\\'e3o\\par\r\n"
            "\\pard Fim\\par\r\n}",
            QStringLiteral("Arroz\nFeijão\nFim"),
            {
                { "Arroz", "Arial 10", "left li=720 fi=-720 •" },
                { "Feijão", "Arial 10", "left li=720 fi=-720 •" },
                { "Fim", "Arial 10", "left" },
            } },
        TCasoLeitura { "Numeracao",
            "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta.}}\\li360 Um\\par"
            "{\\pntext 2.\\tab}Dois\\par\\pard Tr\\'eas\\par}",
            QStringLiteral("Um\nDois\nTrês"),
            {
                { "Um", "DejaVu Sans 9", "left li=360 fi=0 1." },
                { "Dois", "DejaVu Sans 9", "left li=360 fi=0 2." },
                { "Três", "DejaVu Sans 9", "left" },
            } },
        TCasoLeitura { "ListaDoWord",
            "{\\rtf1{\\*\\listtable{\\list\\listid1}}{\\listtext\\'b7\\tab}\\ls1\\li720 "
            "item\\par\\pard depois\\par}",
            QStringLiteral("item\ndepois"),
            { { "item", "DejaVu Sans 9", "left li=720 fi=0 •" }, { "depois", "DejaVu Sans 9", "left" } } },
        TCasoLeitura { "AlinhamentoERecuos",
            "{\\rtf1\\pard\\qr\\li1440\\ri720\\sb240\\sa120\\fi360 Direita\\par"
            "\\pard\\qj Justo\\par\\qc Centro\\par\\pard\\fi-360\\li360 Pendente\\par}",
            QStringLiteral("Direita\nJusto\nCentro\nPendente"),
            {
                { "Direita", "DejaVu Sans 9", "right li=1440 ri=720 fi=360 sb=240 sa=120" },
                { "Justo", "DejaVu Sans 9", "justify" },
                { "Centro", "DejaVu Sans 9", "center" },
                { "Pendente", "DejaVu Sans 9", "left li=360 fi=-360" },
            } },
        TCasoLeitura { "SimbolosDeControle",
            "{\\rtf1 a\\line b\\tab c\\~d\\-e\\_f \\{chave\\} barra\\\\ fim\\par}",
            QStringLiteral("a\u2028b\tc\u00A0d\u00ADe\u2011f {chave} barra\\ fim"), {} },
        TCasoLeitura { "CaracteresNomeados",
            "{\\rtf1\\ldblquote x\\rdblquote\\emdash\\bullet\\lquote y\\rquote\\par}",
            QStringLiteral("“x”—•‘y’"), {} },
        TCasoLeitura { "RealceEFundo",
            "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;\\red0\\green128\\blue0;}\\highlight1 amarelo"
            "\\highlight0  nada \\cb2 verde\\cb0\\super sup\\nosupersub\\sub sub\\par}",
            QStringLiteral("amarelo nada verdesupsub"),
            {
                { "amarelo", "DejaVu Sans 9 bg=#ffff00", {} },
                { "nada", "DejaVu Sans 9", {} },
                { "verde", "DejaVu Sans 9 bg=#008000", {} },
                { "sup", "DejaVu Sans 9 sup", {} },
                { "sub", "DejaVu Sans 9 sub", {} },
            } },
        TCasoLeitura { "PlainEFontePadrao",
            "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs30\\b\\i forte\\plain  "
            "simples\\par}",
            QStringLiteral("forte simples"),
            { { "forte", "Arial 15 b i", {} }, { "simples", "Courier New 9", {} } } },
        TCasoLeitura { "TabelaDeFontesSemGrupos",
            "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x\\par}",
            QStringLiteral("x"), { { "x", "Courier New 9", {} } } },
        TCasoLeitura { "ParagrafosVaziosNoFim", "{\\rtf1 a\\par\\par}", QStringLiteral("a\n"), {} },
        TCasoLeitura { "SemParFinal", "{\\rtf1\\qc a\\par b}", QStringLiteral("a\nb"),
            { { "b", "DejaVu Sans 9", "center" } } },
        TCasoLeitura { "TabelaViraTabulacao",
            "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c\\par}", QStringLiteral("a\tb\t\nc"),
            {} },
        TCasoLeitura { "TextoSimples", "Linha 1\nLinha {2}\n", QStringLiteral("Linha 1\nLinha {2}\n"), {} },
        TCasoLeitura { "TextoSimplesCp1252", "Cora\xe7\xe3o \x80", QStringLiteral("Coração €"), {} },
        TCasoLeitura { "TextoSimplesUtf8", "Cora\xc3\xa7\xc3\xa3o", QStringLiteral("Coração"), {} },
        TCasoLeitura {
            "EspacoEBomAntesDoRtf", "\xEF\xBB\xBF  \r\n{\\rtf1 x\\par}", QStringLiteral("x"), {} }),
    [](const ::testing::TestParamInfo<TCasoLeitura>& info) { return std::string(info.param.Nome); });

TEST(DocumentoRtf, MarcadoresSeguidosFormamUmaLista)
{
    // Two bulleted paragraphs, a \pard paragraph, then a new \pn group before d.
    const auto doc = Ler(
        "{\\rtf1{\\*\\pn\\pnlvlblt}\\li720 a\\par b\\par\\pard c\\par{\\*\\pn\\pnlvlblt}\\li720 d\\par}");
    const QTextBlock a = doc->begin();
    const QTextBlock b = a.next();
    const QTextBlock c = b.next();
    const QTextBlock d = c.next();
    ASSERT_TRUE(a.textList() && b.textList() && d.textList());
    EXPECT_EQ(a.textList(), b.textList());
    EXPECT_EQ(c.textList(), nullptr);
    // The \pard paragraph ends the run, so d begins its own list while a and b share one list of
    // two items.
    EXPECT_NE(d.textList(), a.textList());
    EXPECT_EQ(a.textList()->count(), 2);
}

TEST(DocumentoRtf, LerNaoEntraNoDesfazerEZeraModificado)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("antigo"));
    doc.setModified(true);
    // Reading replaces the earlier content entirely.
    DocumentoRtf::LerRtf("{\\rtf1 novo\\par}", doc);
    EXPECT_EQ(Texto(doc), TTexto { QStringLiteral("novo") });
    // Reading counts as loading, not editing: the modified flag is cleared and no undo step is
    // left to bring back "antigo".
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.isUndoAvailable());
}

// --- writing and round trips ---

/// Builds documents in code, as the editor leaves them.
class TConstrutor
{
public:
    // m_cursor is built from m_doc in the initializer, which relies on m_doc being declared before
    // it.
    TConstrutor() : m_doc(std::make_unique<QTextDocument>()), m_cursor(m_doc.get())
    {
        m_doc->setDefaultFont(FontePadrao());
    }

    // insertText applies exactly the given format, so the default empty format leaves the text
    // with the document's defaults and no attribute from the previous run.
    TConstrutor& Texto(const QString& texto, const QTextCharFormat& f = {})
    {
        m_cursor.insertText(texto, f);
        return *this;
    }

    // The new block takes the given block format and an empty character format, so nothing carries
    // over from the previous paragraph, including list membership.
    TConstrutor& Paragrafo(const QTextBlockFormat& f = {})
    {
        m_cursor.insertBlock(f, QTextCharFormat());
        return *this;
    }

    // Used for the first block, which exists from the start and so is not created by Paragrafo.
    TConstrutor& FormatoBloco(const QTextBlockFormat& f)
    {
        m_cursor.setBlockFormat(f);
        return *this;
    }

    // createList makes the cursor's block the first item and m_lista remembers it for NaLista.
    // Indent 0 keeps Qt from adding its own list indent, so margins come only from the block
    // format.
    TConstrutor& Lista(QTextListFormat::Style estilo)
    {
        QTextListFormat f;
        f.setStyle(estilo);
        f.setIndent(0);
        m_lista = m_cursor.createList(f);
        return *this;
    }

    // Requires an earlier Lista call; until then m_lista is null.
    TConstrutor& NaLista()
    {
        m_lista->add(m_cursor.block());
        return *this;
    }

    // Moves the document out while m_cursor still points into it, so the builder must not be used
    // afterwards.
    std::unique_ptr<QTextDocument> Documento() { return std::move(m_doc); }

private:
    std::unique_ptr<QTextDocument> m_doc;
    QTextCursor m_cursor;
    QTextList* m_lista = nullptr;
};

// Only family and size are set; every other attribute stays unset and resolves to the default
// font.
QTextCharFormat Car(const QString& familia, double pontos)
{
    QTextCharFormat f;
    f.setFontFamilies({ familia });
    f.setFontPointSize(pontos);
    return f;
}

QTextCharFormat Negrito()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    return f;
}

QTextCharFormat Italico()
{
    QTextCharFormat f;
    f.setFontItalic(true);
    return f;
}

QTextCharFormat Sublinhado()
{
    QTextCharFormat f;
    f.setFontUnderline(true);
    return f;
}

QTextCharFormat Cores(const QColor& frente, const QColor& fundo = {})
{
    QTextCharFormat f;
    f.setForeground(frente);
    // A default-constructed QColor is invalid, so Cores(Qt::blue) sets no background and prints no
    // "bg=" entry.
    if (fundo.isValid())
        f.setBackground(fundo);
    return f;
}

/// A bulleted block as the reader leaves it: the hanging indent kept aside.
QTextBlockFormat BlocoLista(double esquerda, int recuoTwips)
{
    // No textIndent is set: the hanging indent is kept in twips in the property, so BlocoLista(48,
    // -720) prints li from the converted 48 pixels and "fi=-720".
    QTextBlockFormat f;
    f.setLeftMargin(esquerda);
    f.setProperty(DocumentoRtf::PropriedadeRecuoMarcador, recuoTwips);
    return f;
}

// All lengths are in pixels; Paragrafo prints them converted to twips.
QTextBlockFormat Bloco(Qt::Alignment a, double esquerda = 0, double primeira = 0, double direita = 0,
    double antes = 0, double depois = 0)
{
    QTextBlockFormat f;
    f.setAlignment(a);
    f.setLeftMargin(esquerda);
    f.setTextIndent(primeira);
    f.setRightMargin(direita);
    f.setTopMargin(antes);
    f.setBottomMargin(depois);
    return f;
}

struct TCasoIdaVolta
{
    const char* Nome;
    // Called once per test run, so each run builds its own document.
    std::function<std::unique_ptr<QTextDocument>()> Construir;
};

void PrintTo(const TCasoIdaVolta& c, std::ostream* saida)
{
    *saida << c.Nome;
}

class IdaVoltaRtf : public ::testing::TestWithParam<TCasoIdaVolta>
{
};

TEST_P(IdaVoltaRtf, EscreverELerGuardaTextoEFormatos)
{
    const auto original = GetParam().Construir();
    const QByteArray rtf = DocumentoRtf::EscreverRtf(*original);
    // The writer's output always begins with the same header, naming code page 1252 and font 0 as
    // the default.
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    // Every byte must be 7-bit, so any non-ASCII character can only appear as an escape.
    for (char c : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "RTF com byte fora do ASCII";
    // Comparing descriptions requires text, run splits, character formats and paragraph formats
    // all to survive the trip.
    const auto lido = Ler(rtf);
    EXPECT_EQ(Descrever(*lido), Descrever(*original)) << rtf.toStdString();
    // Writing what was read gives the same RTF again.
    EXPECT_EQ(DocumentoRtf::EscreverRtf(*lido), rtf);
}

INSTANTIATE_TEST_SUITE_P(Casos, IdaVoltaRtf,
    ::testing::Values(TCasoIdaVolta { "Formatos",
                          [] {
                              return TConstrutor()
                                  .Texto(QStringLiteral("normal "))
                                  .Texto(QStringLiteral("negrito"), Negrito())
                                  .Texto(QStringLiteral(" itálico"), Italico())
                                  .Texto(QStringLiteral(" sublinhado"), Sublinhado())
                                  .Texto(QStringLiteral("12"), Negrito())
                                  .Texto(QStringLiteral("34 fim"))
                                  .Documento();
                          } },
        TCasoIdaVolta { "FontesTamanhosECores",
            [] {
                // A size of 10.5 points checks that half points survive, since RTF font sizes are
                // counted in half points.
                QTextCharFormat grande = Car(QStringLiteral("Liberation Serif"), 20);
                grande.setForeground(QColor(200, 10, 30));
                QTextCharFormat meio = Car(QStringLiteral("DejaVu Sans Mono"), 10.5);
                meio.setBackground(QColor(Qt::yellow));
                QTextCharFormat tachado;
                tachado.setFontStrikeOut(true);
                // Strike-out and superscript sit on the same run, so both must be written and read
                // together.
                tachado.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                return TConstrutor()
                    .Texto(QStringLiteral("Título"), grande)
                    .Paragrafo()
                    .Texto(QStringLiteral("mono"), meio)
                    .Texto(QStringLiteral(" azul"), Cores(Qt::blue))
                    .Texto(QStringLiteral(" riscado"), tachado)
                    .Texto(QStringLiteral(" vermelho de novo"), Cores(QColor(200, 10, 30), Qt::cyan))
                    .Documento();
            } },
        TCasoIdaVolta { "AlinhamentoERecuos",
            [] {
                return TConstrutor()
                    .FormatoBloco(Bloco(Qt::AlignHCenter))
                    .Texto(QStringLiteral("centro"))
                    .Paragrafo(Bloco(Qt::AlignRight, 48, 0, 24))
                    .Texto(QStringLiteral("direita"))
                    .Paragrafo(Bloco(Qt::AlignJustify, 24, -24, 0, 16, 8))
                    .Texto(QStringLiteral("justificado com recuo pendente"))
                    .Paragrafo(Bloco(Qt::AlignLeft, 0, 32))
                    .Texto(QStringLiteral("primeira linha"))
                    .Documento();
            } },
        TCasoIdaVolta { "Listas",
            [] {
                // A new decimal list begins where Lista is called again, and "fim" is in no list
                // because Paragrafo gives it a plain block format.
                return TConstrutor()
                    .Texto(QStringLiteral("Cardápio:"))
                    .Paragrafo(BlocoLista(48, -720))
                    .Lista(QTextListFormat::ListDisc)
                    .Texto(QStringLiteral("Arroz"))
                    .Paragrafo(BlocoLista(48, -720))
                    .NaLista()
                    .Texto(QStringLiteral("Feijão"))
                    .Paragrafo(BlocoLista(24, -360))
                    .Lista(QTextListFormat::ListDecimal)
                    .Texto(QStringLiteral("primeiro"))
                    .Paragrafo(BlocoLista(24, -360))
                    .NaLista()
                    .Texto(QStringLiteral("segundo"))
                    .Paragrafo()
                    .Texto(QStringLiteral("fim"))
                    .Documento();
            } },
        TCasoIdaVolta { "QuebrasECaracteres",
            [] {
                // The line separator, tab, braces and backslashes all have meaning in RTF, so the
                // writer must escape them for the text to come back unchanged.
                return TConstrutor()
                    .Texto(QStringLiteral("linha 1\u2028linha 2\tcoluna {chave} \\barra\\"))
                    .Paragrafo()
                    .Paragrafo()
                    .Texto(QStringLiteral("ç ã é € “aspas” — Ω ") + QString::fromUtf8("\xF0\x9F\x98\x80")
                        + QStringLiteral(" \u00A0\u00AD\u2011 ?"))
                    .Documento();
            } },
        TCasoIdaVolta { "ParagrafosVazios",
            [] {
                // Empty paragraphs at the start and at the end, around one run in a different
                // font, check how block formats of empty blocks are kept.
                return TConstrutor()
                    .Paragrafo()
                    .Texto(QStringLiteral("meio"), Car(QStringLiteral("Liberation Serif"), 14))
                    .Paragrafo()
                    .Paragrafo()
                    .Documento();
            } },
        TCasoIdaVolta { "Vazio",
            [] {
                // Only the single empty block that every document has must survive as well.
                return TConstrutor().Documento();
            } }),
    [](const ::testing::TestParamInfo<TCasoIdaVolta>& info) { return std::string(info.param.Nome); });

TEST(DocumentoRtf, EscreveCp1252ComoHexaEORestoComoUnicode)
{
    const auto doc = TConstrutor().Texto(QStringLiteral("ação € Ω")).Documento();
    const QByteArray rtf = DocumentoRtf::EscreverRtf(*doc);
    EXPECT_TRUE(rtf.contains("a\\'e7\\'e3o \\'80 \\u937?")) << rtf.toStdString();
}

TEST(DocumentoRtf, ImagensNaoSaoEscritas)
{
    // Pictures are not part of the subset: the text around them is kept, the picture dropped.
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("antes "));
    c.insertImage(QStringLiteral("logo.png"));
    c.insertText(QStringLiteral(" depois"));
    // The two spaces come from "antes " and " depois"; nothing is put in place of the image.
    EXPECT_EQ(Texto(*Ler(DocumentoRtf::EscreverRtf(*doc))), TTexto { QStringLiteral("antes  depois") });
}

TEST(DocumentoRtf, LerEscreverLerODocumentoDoRichEditNaoMuda)
{
    const auto primeiro = Ler(RichEdit);
    const auto segundo = Ler(DocumentoRtf::EscreverRtf(*primeiro));
    EXPECT_EQ(Descrever(*segundo), Descrever(*primeiro));
}

TEST(DocumentoRtf, MarcadoresDoEditorSaemComRecuoPendente)
{
    // A list made by the editor (Qt's own indent, no hanging indent stored) is written the
    // way a rich edit control writes bullets.
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    c.insertText(QStringLiteral("item"));
    c.createList(QTextListFormat::ListDisc);
    const QByteArray rtf = DocumentoRtf::EscreverRtf(*doc);
    EXPECT_TRUE(rtf.contains("\\pnlvlblt")) << rtf.toStdString();
    // li is Qt's list indent converted to twips, and the writer places the hanging indent -360
    // just before it.
    const int li = int(std::lround(doc->indentWidth() * DocumentoRtf::TwipsPorPixel));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fi-360\\li%1").arg(li).toLatin1())) << rtf.toStdString();
    const auto lido = Ler(rtf);
    EXPECT_EQ(Paragrafo(lido->begin()), QStringLiteral("left li=%1 fi=-360 •").arg(li));
}

// --- broken and hostile input ---

TEST(DocumentoRtf, TruncadoEmQualquerPontoDaOPrefixoDoTexto)
{
    // Reference text of the complete sample.
    const TTexto completo = Texto(*Ler(RichEdit));
    // Shorter than "{\\rtf" it is plain text.
    for (qsizetype n = 5; n <= RichEdit.size(); ++n) {
        // Every cut from 5 bytes to the full length must parse and yield a prefix of the complete
        // text.
        const auto doc = Ler(RichEdit.left(n));
        const QString lido = Texto(*doc).Valor;
        // ASSERT stops the loop at the first bad cut and reports its length.
        ASSERT_TRUE(completo.Valor.startsWith(lido)) << "cortado em " << n << ": " << lido.toStdString();
    }
    // Without the closing brace, nothing is lost.
    EXPECT_EQ(Texto(*Ler(RichEdit.left(RichEdit.lastIndexOf('}')))), completo);
}

TEST(DocumentoRtf, AninhamentoProfundoNaoEstouraENemPerdeTexto)
{
    // 200 000 open braces, each of which the reader has to track and later unwind together with
    // its formatting.
    constexpr int Profundidade = 200'000;
    const QByteArray abre(Profundidade, '{');
    const QByteArray fecha(Profundidade, '}');

    // The \b inside the innermost group must end when the 200 000 groups close, so "fim" is plain
    // while "fundo" is bold.
    const auto balanceado = Ler("{\\rtf1 " + abre + "\\b fundo" + fecha + " fim\\par}");
    EXPECT_EQ(Texto(*balanceado), TTexto { QStringLiteral("fundo fim") });
    EXPECT_EQ(FormatoDe(*balanceado, QStringLiteral("fundo")).first, QStringLiteral("DejaVu Sans 9 b"));
    EXPECT_EQ(FormatoDe(*balanceado, QStringLiteral("fim")).first, QStringLiteral("DejaVu Sans 9"));

    // Groups still open at end of input keep their text.
    const auto semFechar = Ler("{\\rtf1 antes" + abre + "fundo");
    EXPECT_EQ(Texto(*semFechar), TTexto { QStringLiteral("antesfundo") });

    // Deep inside an ignored destination everything stays ignored.
    const auto ignorado = Ler("{\\rtf1 a{\\*\\x" + abre + "oculto" + fecha + "}b\\par}");
    EXPECT_EQ(Texto(*ignorado), TTexto { QStringLiteral("ab") });
}

TEST(DocumentoRtf, EntradasHostisDaoOQuePodem)
{
    // A char array keeps the embedded zero byte, and sizeof minus 1 drops only the terminator;
    // building from a plain pointer would stop at the zero.
    static const char ComNulo[] = "{\\rtf1 a\0b\x01\x1f c\\par}";
    const struct
    {
        QByteArray Rtf;
        QString Texto;
    } casos[] = {
        { "{\\rtf1 a}}}}} b", QStringLiteral("a") },
        { "{\\rtf1 a\\bin999999999999 b}", QStringLiteral("a") },
        { "{\\rtf1 a\\bin-5 b\\par}", QStringLiteral("ab") },
        { "{\\rtf1 a\\u99999999999999999999 b\\par}", QStringLiteral("a\uFFFD") },
        { "{\\rtf1 \\uc99999999\\u65 abc\\par}d", QStringLiteral("A") },
        { "{\\rtf1 \\fs-40\\fs999999999 x\\'zz\\'4\\par}", QStringLiteral("xzz4") },
        { "{\\rtf1 fim\\", QStringLiteral("fim") },
        { "{\\rtf1 fim\\'", QStringLiteral("fim") },
        { "{\\rtf1 fim\\'4", QStringLiteral("fim") },
        { "{\\rtf1 x\\" + QByteArray(100'000, 'a') + " y\\par}", QStringLiteral("xy") },
        { "{\\rtf1 x\\f" + QByteArray(10'000, '9') + " y\\par}", QStringLiteral("xy") },
        { "{\\rtf1{\\colortbl;\\red999\\green-4\\blue" + QByteArray(50, '7') + ";}\\cf1 x\\cf77 y\\par}",
            QStringLiteral("xy") },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 {\\*\\panose 0}Serif}}\\f1 x\\f99 y\\par}",
            QStringLiteral("xy") },
        { QByteArray(ComNulo, sizeof(ComNulo) - 1), QStringLiteral("ab c") },
        // Text inside an unclosed numbering group is not document text.
        { "{\\rtf1 {\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}x\\par}", QString() },
        // Destinations and \\* anywhere but first in a group are malformed and ignored.
        { "{\\rtf1\\fonttbl a\\par}", QStringLiteral("a") },
        { "{\\rtf1 x\\*\\par y\\par}", QStringLiteral("x\ny") },
        { "{\\rtf1 a{\\b\\pict b}c\\par}", QStringLiteral("abc") },
        { "{\\rtf}", QString() },
        { "", QString() },
    };
    // Each input is only required to give the listed text; the failure message shows at most its
    // first 80 bytes.
    for (const auto& caso : casos) {
        const auto doc = Ler(caso.Rtf);
        EXPECT_EQ(Texto(*doc), TTexto { caso.Texto }) << caso.Rtf.left(80).toStdString();
    }
    // Colours out of range are clamped, unknown indices leave the colour automatic.
    const auto cores = Ler(casos[11].Rtf);
    // casos[11] is the colour-table case: red 999 clamps to 255, green -4 to 0 and the long blue
    // to 255, giving #ff00ff; \cf77 has no table entry, so y stays automatic.
    EXPECT_EQ(FormatoDe(*cores, QStringLiteral("x")).first, QStringLiteral("DejaVu Sans 9 cf=#ff00ff"));
    EXPECT_EQ(FormatoDe(*cores, QStringLiteral("y")).first, QStringLiteral("DejaVu Sans 9"));
}

TEST(DocumentoRtf, LixoAleatorioNaoDerruba)
{
    // A fixed seed makes every run generate the same 300 inputs, so a failure can be reproduced.
    QRandomGenerator gerador(20261213);
    const QByteArray pecas[]
        = { "{", "}", "\\", "\\par ", "\\b", "\\u", "-", "9", "\\'", "e7", "\\*", "\\pict ", "\\bin3 ",
              "\\fonttbl", "\\colortbl", ";", "\\pn", "\\pntext", "\\uc", "x", " ", "\\ls1", "\\li-99999" };
    for (int rodada = 0; rodada < 300; ++rodada) {
        QByteArray rtf = "{\\rtf1 ";
        const int tamanho = int(gerador.bounded(400));
        for (int i = 0; i < tamanho; ++i) {
            // About one piece in four is a raw byte of any value; the rest are RTF fragments
            // chosen to hit the parser's special cases.
            if (gerador.bounded(4) == 0)
                rtf += char(gerador.bounded(256));
            else
                rtf += pecas[gerador.bounded(int(std::size(pecas)))];
        }
        // Reading must not crash, and whatever it produced must then survive writing and reading
        // again.
        const auto doc = Ler(rtf);
        // Whatever was read can be written and read again.
        const auto denovo = Ler(DocumentoRtf::EscreverRtf(*doc));
        // Both texts are printed as hex so that control and invalid characters are visible in the
        // failure.
        ASSERT_EQ(Texto(*denovo), Texto(*doc))
            << "rodada " << rodada << ": " << Texto(*doc).Valor.toUtf8().toHex(' ').toStdString() << " / "
            << Texto(*denovo).Valor.toUtf8().toHex(' ').toStdString();
    }
}

} // namespace
