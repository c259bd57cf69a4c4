/*
 * Converts between RTF bytes and a QTextDocument in both directions. On reading, LerRtf first
 * checks the header with EhRtf and otherwise loads the bytes as plain text. TLeitorRtf scans the
 * bytes once, keeping a stack of group states (destination, character format, paragraph format),
 * collecting the font and colour tables as they appear, and inserting runs of equally formatted
 * text through one QTextCursor. On writing, TEscritorRtf walks the blocks twice: first to gather
 * every font and colour, then to build the body, and it emits the header with both tables before
 * that body. Lengths move between twips and pixels through TwipsPorPixel.
 */
#include "ui/DocumentoRtf.h"

#include "util/Ansi.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace DocumentoRtf {

namespace {

// Returns the index of the first byte after an optional three-byte leading mark and any spaces,
// tabs, CRs or LFs; EhRtf and Ler both start from it so they agree on where the content begins.
// Example: "  {\rtf" gives 2; empty data gives 0.
qsizetype InicioConteudo(const QByteArray& dados)
{
    qsizetype i = dados.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < dados.size() && (dados[i] == ' ' || dados[i] == '\t' || dados[i] == '\r' || dados[i] == '\n'))
        ++i;
    return i;
}

// Deeper groups are read as part of the deepest kept: no input can make the state stack grow
// without bound.
constexpr int ProfundidadeMaxima = 128;

// Where the bytes of the current group go: into the document, nowhere, into font names, into the
// colour table, or into a \pn numbering group whose list style is handed to the parent when it
// closes.
enum class TDestino { Texto, Ignorar, Fontes, Cores, Marcador };

// Character format of one group, copied into each child group on '{'. Caractere compares it with
// == to decide when the buffered run must be flushed. Cor and Fundo index m_cores, and Formato
// applies only indexes above 0.
struct TCaractere
{
    int Fonte = -1; ///< -1: the default font (\deff)
    int MeiosPontos = 0; ///< 0: the document's default size
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    bool Tachado = false;
    int Cor = 0;
    int Fundo = 0;
    int Vertical = 0; ///< 1 superscript, -1 subscript

    bool operator==(const TCaractere&) const = default;
};

// Paragraph properties of a group, applied to the block only when the paragraph closes, so the
// values in effect at \par hold for the whole paragraph; ListStyleUndefined means the paragraph is
// in no list.
struct TParagrafo
{
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    int PrimeiraLinha = 0; ///< twips, as every length below
    int Esquerda = 0;
    int Direita = 0;
    int Antes = 0;
    int Depois = 0;
    QTextListFormat::Style Lista = QTextListFormat::ListStyleUndefined;
};

struct TEstado
{
    TDestino Destino = TDestino::Texto;
    TCaractere Car;
    TParagrafo Par;
    int PularUnicode = 1;
};

// Meaning of a control word after lookup; several words share one meaning, e.g. every underline
// variant maps to Sublinhado and page, sect and row all close a paragraph like par.
enum class TPalavra {
    Desconhecida,
    // destinations
    TabelaFontes,
    TabelaCores,
    Marcador,
    DestinoIgnorado,
    // document
    FontePadrao,
    TabulacaoPadrao,
    // characters
    Plain,
    Fonte,
    Tamanho,
    Negrito,
    Italico,
    Sublinhado,
    SemSublinhado,
    Tachado,
    Cor,
    Fundo,
    Sobrescrito,
    Subscrito,
    SemVertical,
    // paragraphs
    Pard,
    Par,
    Linha,
    Tab,
    Celula,
    Esquerda,
    Centro,
    Direita,
    Justificado,
    RecuoPrimeira,
    RecuoEsquerda,
    RecuoDireita,
    EspacoAntes,
    EspacoDepois,
    ListaWord,
    // numbering (inside \pn)
    PnMarcador,
    PnCorpo,
    PnContinuacao,
    PnDecimal,
    PnLetraMinuscula,
    PnLetraMaiuscula,
    PnRomanoMinusculo,
    PnRomanoMaiusculo,
    // colour table
    Vermelho,
    Verde,
    Azul,
    // characters by name
    Unicode,
    PularUnicode,
    Binario,
    CaractereNomeado,
};

// One table entry; Caractere is read only for CaractereNomeado, where it is the character to
// insert.
struct TEntrada
{
    TPalavra Palavra;
    char16_t Caractere = 0;
};

// The lookup table is built once, on first call, as a function-local static. Its keys are
// string_views over string literals, so they stay valid for the whole program. Words not in it are
// read as Desconhecida and have no effect.
const std::unordered_map<std::string_view, TEntrada>& Palavras()
{
    static const std::unordered_map<std::string_view, TEntrada> tabela = [] {
        std::unordered_map<std::string_view, TEntrada> t {
            { "fonttbl", { TPalavra::TabelaFontes } },
            { "colortbl", { TPalavra::TabelaCores } },
            { "pn", { TPalavra::Marcador } },
            { "deff", { TPalavra::FontePadrao } },
            { "deftab", { TPalavra::TabulacaoPadrao } },
            { "plain", { TPalavra::Plain } },
            { "f", { TPalavra::Fonte } },
            { "fs", { TPalavra::Tamanho } },
            { "b", { TPalavra::Negrito } },
            { "i", { TPalavra::Italico } },
            { "ul", { TPalavra::Sublinhado } },
            { "uld", { TPalavra::Sublinhado } },
            { "uldb", { TPalavra::Sublinhado } },
            { "uldash", { TPalavra::Sublinhado } },
            { "uldashd", { TPalavra::Sublinhado } },
            { "uldashdd", { TPalavra::Sublinhado } },
            { "ulth", { TPalavra::Sublinhado } },
            { "ulw", { TPalavra::Sublinhado } },
            { "ulwave", { TPalavra::Sublinhado } },
            { "ulnone", { TPalavra::SemSublinhado } },
            { "strike", { TPalavra::Tachado } },
            { "striked", { TPalavra::Tachado } },
            { "cf", { TPalavra::Cor } },
            { "highlight", { TPalavra::Fundo } },
            { "cb", { TPalavra::Fundo } },
            { "chcbpat", { TPalavra::Fundo } },
            { "super", { TPalavra::Sobrescrito } },
            { "sub", { TPalavra::Subscrito } },
            { "nosupersub", { TPalavra::SemVertical } },
            { "pard", { TPalavra::Pard } },
            { "par", { TPalavra::Par } },
            { "page", { TPalavra::Par } },
            { "sect", { TPalavra::Par } },
            { "row", { TPalavra::Par } },
            { "line", { TPalavra::Linha } },
            { "tab", { TPalavra::Tab } },
            { "cell", { TPalavra::Celula } },
            { "nestcell", { TPalavra::Celula } },
            { "ql", { TPalavra::Esquerda } },
            { "qc", { TPalavra::Centro } },
            { "qr", { TPalavra::Direita } },
            { "qj", { TPalavra::Justificado } },
            { "fi", { TPalavra::RecuoPrimeira } },
            { "li", { TPalavra::RecuoEsquerda } },
            { "ri", { TPalavra::RecuoDireita } },
            { "sb", { TPalavra::EspacoAntes } },
            { "sa", { TPalavra::EspacoDepois } },
            { "ls", { TPalavra::ListaWord } },
            { "pnlvlblt", { TPalavra::PnMarcador } },
            { "pnlvlbody", { TPalavra::PnCorpo } },
            { "pnlvlcont", { TPalavra::PnContinuacao } },
            { "pndec", { TPalavra::PnDecimal } },
            { "pnlcltr", { TPalavra::PnLetraMinuscula } },
            { "pnucltr", { TPalavra::PnLetraMaiuscula } },
            { "pnlcrm", { TPalavra::PnRomanoMinusculo } },
            { "pnucrm", { TPalavra::PnRomanoMaiusculo } },
            { "red", { TPalavra::Vermelho } },
            { "green", { TPalavra::Verde } },
            { "blue", { TPalavra::Azul } },
            { "u", { TPalavra::Unicode } },
            { "uc", { TPalavra::PularUnicode } },
            { "bin", { TPalavra::Binario } },
            { "emdash", { TPalavra::CaractereNomeado, 0x2014 } },
            { "endash", { TPalavra::CaractereNomeado, 0x2013 } },
            { "emspace", { TPalavra::CaractereNomeado, 0x2003 } },
            { "enspace", { TPalavra::CaractereNomeado, 0x2002 } },
            { "qmspace", { TPalavra::CaractereNomeado, 0x2005 } },
            { "bullet", { TPalavra::CaractereNomeado, 0x2022 } },
            { "lquote", { TPalavra::CaractereNomeado, 0x2018 } },
            { "rquote", { TPalavra::CaractereNomeado, 0x2019 } },
            { "ldblquote", { TPalavra::CaractereNomeado, 0x201C } },
            { "rdblquote", { TPalavra::CaractereNomeado, 0x201D } },
        };
        // Destinations whose content is not text of the document.
        for (const char* d : { "stylesheet", "info", "pict", "object", "objdata", "result", "header",
                 "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
                 "annotation", "atnid", "atnauthor", "fldinst", "pntext", "pntxta", "pntxtb", "listtable",
                 "listoverridetable", "listtext", "rsidtbl", "generator", "themedata", "colorschememapping",
                 "latentstyles", "datastore", "xmlnstbl", "bkmkstart", "bkmkend", "shp", "shpinst", "shptxt",
                 "shppict", "nonshppict", "revtbl", "filetbl", "private", "tc", "txe", "xe", "do", "template",
                 "userprops", "docvar", "fchars", "lchars", "pgdsctbl", "mmathPr", "wgrffmtfilter", "panose",
                 "falt", "fontemb", "fontfile", "blipuid" })
            t.emplace(d, TEntrada { TPalavra::DestinoIgnorado });
        return t;
    }();
    return tabela;
}

// Clamps a 64-bit parameter before narrowing it to int, so huge parameters cannot wrap; e.g.
// \fs99999 passed with bounds 0 and 3276 gives 3276.
int Limitar(long long v, int minimo, int maximo)
{
    return int(std::clamp<long long>(v, minimo, maximo));
}

// Single-use reader: construct it over the bytes and the target document, call Ler once, then read
// Tabulacao and Completo. m_dados is held by reference, so the byte array must outlive the reader.
class TLeitorRtf
{
public:
    TLeitorRtf(const QByteArray& dados, QTextDocument& documento)
        : m_dados(dados), m_documento(documento), m_cursor(&documento)
    {
    }

    // Main loop: braces push and pop group states, a backslash hands over to LerControle, and
    // every other byte goes to Byte. The whole load is one edit block on the cursor.
    void Ler()
    {
        m_cursor.beginEditBlock();
        // The root state; the stack never drops below it because FecharGrupo runs only while more
        // than one state is held.
        m_pilha.append(TEstado {});
        qsizetype i = InicioConteudo(m_dados);
        const qsizetype n = m_dados.size();
        bool raizAberta = false;
        while (i < n) {
            const char c = m_dados[i];
            if (c == '{') {
                ++i;
                m_pular = 0;
                // The first brace opens the root, whose state is the one already on the stack, so
                // nothing is pushed for it.
                if (!raizAberta) {
                    raizAberta = true;
                    continue;
                }
                // At the limit, the group is only counted in m_excesso; its matching '}' then pops
                // nothing, and its contents change the deepest kept state.
                if (m_pilha.size() >= ProfundidadeMaxima)
                    ++m_excesso;
                else
                    m_pilha.append(m_pilha.back());
                // Lets a following \* or destination word know it is the first item of this group.
                m_inicioGrupo = true;
            } else if (c == '}') {
                ++i;
                m_pular = 0;
                m_inicioGrupo = false;
                m_estrela = false;
                // Closes of groups that were never pushed are consumed before any real state is
                // popped.
                if (m_excesso > 0) {
                    --m_excesso;
                } else if (m_pilha.size() > 1) {
                    FecharGrupo();
                } else {
                    // The root group ends the document; more than blanks after it means
                    // groups that do not balance.
                    m_completo = std::all_of(m_dados.begin() + i, m_dados.end(), [](char resto) {
                        return resto == '\0' || std::isspace(static_cast<unsigned char>(resto));
                    });
                    break;
                }
            } else if (c == '\\') {
                i = LerControle(i + 1);
            } else {
                ++i;
                // Raw line breaks are not text and do not clear the group-start flags, so "{\n\*"
                // still counts as a starred group start.
                if (c == '\r' || c == '\n')
                    continue;
                m_inicioGrupo = false;
                m_estrela = false;
                Byte(static_cast<unsigned char>(c));
            }
        }
        // Runs even when the root never closed, so the text read so far still reaches the
        // document.
        Terminar();
        m_cursor.endEditBlock();
    }

    /// Default tab width (twips).
    int Tabulacao() const { return m_tabulacao; }
    /// Whether the root group closed with nothing but blanks after it: a text cut short ends
    /// before it does, one with groups that do not balance goes on after it.
    bool Completo() const { return m_completo; }

private:
    TEstado& Atual() { return m_pilha.back(); }

    /// Reads a control word or symbol whose backslash was just before `i`; returns where
    /// reading goes on.
    qsizetype LerControle(qsizetype i)
    {
        const qsizetype n = m_dados.size();
        // A backslash as the very last byte has no effect.
        if (i >= n)
            return i;
        const char c = m_dados[i];
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return LerSimbolo(i);
        const qsizetype inicio = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(m_dados[i])))
            ++i;
        // Points into m_dados; it is used only for the lookup and as an argument of Palavra.
        const std::string_view palavra(m_dados.constData() + inicio, size_t(i - inicio));
        bool temParametro = false;
        bool negativo = false;
        long long valor = 0;
        if (i < n && m_dados[i] == '-' && i + 1 < n
            && std::isdigit(static_cast<unsigned char>(m_dados[i + 1]))) {
            negativo = true;
            ++i;
        }
        while (i < n && std::isdigit(static_cast<unsigned char>(m_dados[i]))) {
            temParametro = true;
            // Digits past this cap are still consumed but stop growing the value, so long digit
            // runs cannot overflow.
            if (valor < 100'000'000'000LL)
                valor = valor * 10 + (m_dados[i] - '0');
            ++i;
        }
        if (negativo)
            valor = -valor;
        // Only a single space is the delimiter; further spaces stay in the text.
        if (i < n && m_dados[i] == ' ')
            ++i;
        const auto& tabela = Palavras();
        const auto it = tabela.find(palavra);
        const TEntrada entrada = it == tabela.end() ? TEntrada { TPalavra::Desconhecida } : it->second;
        // \bin skips the parameter's count of bytes, and none when the parameter is missing or
        // negative; the skip is cut at the end of the data.
        if (entrada.Palavra == TPalavra::Binario) {
            // Raw bytes, braces included: skip them whatever the destination.
            const long long tamanho = temParametro ? std::max(0LL, valor) : 0;
            m_estrela = false;
            m_inicioGrupo = false;
            return qsizetype(std::min<long long>(n, i + tamanho));
        }
        Palavra(entrada, palavra, temParametro, valor);
        return i;
    }

    qsizetype LerSimbolo(qsizetype i)
    {
        const char c = m_dados[i];
        ++i;
        if (c == '*') {
            // Marks an ignorable destination only right after a group's brace.
            m_estrela = m_inicioGrupo;
            return i;
        }
        m_estrela = false;
        m_inicioGrupo = false;
        if (c == '\'') {
            // An escape cut short by the end of the data ends reading.
            if (i + 2 > m_dados.size())
                return m_dados.size();
            const int alto = Hexa(m_dados[i]);
            const int baixo = Hexa(m_dados[i + 1]);
            if (alto < 0 || baixo < 0)
                return i; // a malformed escape: the characters after it are read as text
            Byte(static_cast<unsigned char>(alto * 16 + baixo));
            return i + 2;
        }
        if (Pular())
            return i;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Caractere(QChar(QLatin1Char(c)));
            break;
        case '~':
            Caractere(QChar(0x00A0));
            break;
        case '-':
            Caractere(QChar(0x00AD));
            break;
        case '_':
            Caractere(QChar(0x2011));
            break;
        // A backslash followed by a line break closes a paragraph, as \par does, but only in
        // document text.
        case '\r':
        case '\n':
            if (Atual().Destino == TDestino::Texto)
                FecharParagrafo();
            break;
        case '\t':
            Caractere(QLatin1Char('\t'));
            break;
        default:
            break; // \| \: and unknown symbols
        }
        return i;
    }

    // Value of one hexadecimal digit in either case, or -1 for any other character.
    static int Hexa(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    /// A skipped fallback character of \uN: true when the item is consumed by it.
    bool Pular()
    {
        if (m_pular <= 0)
            return false;
        --m_pular;
        return true;
    }

    void Palavra(const TEntrada& entrada, std::string_view palavra, bool temParametro, long long valor)
    {
        TEstado& e = Atual();
        const bool estrela = std::exchange(m_estrela, false);
        const bool inicioGrupo = std::exchange(m_inicioGrupo, false);
        if (estrela && entrada.Palavra != TPalavra::Marcador) {
            e.Destino = TDestino::Ignorar;
            return;
        }
        // A destination word elsewhere than first in a group (the root's own included) is
        // malformed: ignoring it keeps the text around it.
        const bool destino = entrada.Palavra == TPalavra::TabelaFontes
            || entrada.Palavra == TPalavra::TabelaCores || entrada.Palavra == TPalavra::Marcador
            || entrada.Palavra == TPalavra::DestinoIgnorado;
        if (destino && !inicioGrupo)
            return;
        switch (entrada.Palavra) {
        case TPalavra::TabelaFontes:
            e.Destino = TDestino::Fontes;
            return;
        case TPalavra::TabelaCores:
            e.Destino = TDestino::Cores;
            // Each colour table starts accumulating its first entry from black, not yet marked as
            // defined.
            m_corAtual = QColor(0, 0, 0);
            m_corDefinida = false;
            return;
        case TPalavra::Marcador:
            // A \pn inside an ignored group leaves the group ignored.
            if (e.Destino == TDestino::Ignorar)
                return;
            e.Destino = TDestino::Marcador;
            // The group's list style then comes only from the numbering words inside it.
            e.Par.Lista = QTextListFormat::ListStyleUndefined;
            return;
        case TPalavra::DestinoIgnorado:
            e.Destino = TDestino::Ignorar;
            return;
        default:
            break;
        }
        // p bounds indexes such as \f and \cf. ligado handles toggles: "\b" and "\b2" turn the
        // property on, "\b0" turns it off.
        const int p = Limitar(valor, -1'000'000, 1'000'000);
        const bool ligado = !temParametro || valor != 0;
        switch (e.Destino) {
        case TDestino::Ignorar:
            return;
        case TDestino::Fontes:
            if (entrada.Palavra == TPalavra::Fonte) {
                // \fN first stores the name collected for the previous font, then starts a new
                // entry.
                GuardarFonte();
                m_fonteAtual = p;
            } else if (entrada.Palavra == TPalavra::Unicode) {
                m_nomeFonte += QChar(char16_t(valor));
                m_pular = e.PularUnicode;
            } else if (entrada.Palavra == TPalavra::PularUnicode) {
                e.PularUnicode = Limitar(valor, 0, 16);
            }
            return;
        case TDestino::Cores: {
            // Components are clamped to 0..255; any of the three marks the entry as defined, and
            // other words inside the table do nothing.
            const int componente = Limitar(valor, 0, 255);
            if (entrada.Palavra == TPalavra::Vermelho)
                m_corAtual.setRed(componente);
            else if (entrada.Palavra == TPalavra::Verde)
                m_corAtual.setGreen(componente);
            else if (entrada.Palavra == TPalavra::Azul)
                m_corAtual.setBlue(componente);
            else
                return;
            m_corDefinida = true;
            return;
        }
        case TDestino::Marcador:
            // Numbering words only set this group's style; FecharGrupo copies it to the enclosing
            // text group.
            switch (entrada.Palavra) {
            case TPalavra::PnMarcador:
                e.Par.Lista = QTextListFormat::ListDisc;
                break;
            case TPalavra::PnCorpo:
            case TPalavra::PnDecimal:
                e.Par.Lista = QTextListFormat::ListDecimal;
                break;
            case TPalavra::PnContinuacao:
                e.Par.Lista = QTextListFormat::ListStyleUndefined;
                break;
            case TPalavra::PnLetraMinuscula:
                e.Par.Lista = QTextListFormat::ListLowerAlpha;
                break;
            case TPalavra::PnLetraMaiuscula:
                e.Par.Lista = QTextListFormat::ListUpperAlpha;
                break;
            case TPalavra::PnRomanoMinusculo:
                e.Par.Lista = QTextListFormat::ListLowerRoman;
                break;
            case TPalavra::PnRomanoMaiusculo:
                e.Par.Lista = QTextListFormat::ListUpperRoman;
                break;
            default:
                break;
            }
            return;
        case TDestino::Texto:
            break;
        }
        if (entrada.Palavra != TPalavra::Unicode && Pular())
            return;
        TCaractere& car = e.Car;
        TParagrafo& par = e.Par;
        switch (entrada.Palavra) {
        case TPalavra::FontePadrao:
            m_fontePadrao = p;
            break;
        case TPalavra::TabulacaoPadrao:
            if (p > 0)
                m_tabulacao = p;
            break;
        case TPalavra::Plain:
            car = TCaractere {};
            break;
        case TPalavra::Fonte:
            car.Fonte = p;
            break;
        case TPalavra::Tamanho:
            // Half-points: \fs24 becomes 12 points in Formato; 0 keeps the document's size.
            car.MeiosPontos = Limitar(valor, 0, 3276);
            break;
        case TPalavra::Negrito:
            car.Negrito = ligado;
            break;
        case TPalavra::Italico:
            car.Italico = ligado;
            break;
        case TPalavra::Sublinhado:
            car.Sublinhado = ligado;
            break;
        case TPalavra::SemSublinhado:
            car.Sublinhado = false;
            break;
        case TPalavra::Tachado:
            car.Tachado = ligado;
            break;
        case TPalavra::Cor:
            car.Cor = p;
            break;
        case TPalavra::Fundo:
            car.Fundo = p;
            break;
        case TPalavra::Sobrescrito:
            car.Vertical = ligado ? 1 : 0;
            break;
        case TPalavra::Subscrito:
            car.Vertical = ligado ? -1 : 0;
            break;
        case TPalavra::SemVertical:
            car.Vertical = 0;
            break;
        case TPalavra::Pard:
            // Resets the paragraph properties of this group only, its list style included.
            par = TParagrafo {};
            break;
        case TPalavra::Par:
            FecharParagrafo();
            break;
        case TPalavra::Linha:
            Caractere(QChar(QChar::LineSeparator));
            break;
        case TPalavra::Tab:
        case TPalavra::Celula:
            Caractere(QLatin1Char('\t'));
            break;
        case TPalavra::Esquerda:
            par.Alinhamento = Qt::AlignLeft;
            break;
        case TPalavra::Centro:
            par.Alinhamento = Qt::AlignHCenter;
            break;
        case TPalavra::Direita:
            par.Alinhamento = Qt::AlignRight;
            break;
        case TPalavra::Justificado:
            par.Alinhamento = Qt::AlignJustify;
            break;
        case TPalavra::RecuoPrimeira:
            // Indents may be negative; the spacing before and after is clamped to be non-negative.
            par.PrimeiraLinha = Limitar(valor, -31680, 31680);
            break;
        case TPalavra::RecuoEsquerda:
            par.Esquerda = Limitar(valor, -31680, 31680);
            break;
        case TPalavra::RecuoDireita:
            par.Direita = Limitar(valor, -31680, 31680);
            break;
        case TPalavra::EspacoAntes:
            par.Antes = Limitar(valor, 0, 31680);
            break;
        case TPalavra::EspacoDepois:
            par.Depois = Limitar(valor, 0, 31680);
            break;
        case TPalavra::ListaWord:
            // Word's list overrides live in a table we skip: show them as bullets.
            if (p > 0 && par.Lista == QTextListFormat::ListStyleUndefined)
                par.Lista = QTextListFormat::ListDisc;
            break;
        case TPalavra::Unicode: {
            // A signed 16-bit unit; the characters after it are its fallback for old readers.
            const char16_t unidade = valor < -32768 || valor > 65535
                ? char16_t(0xFFFD)
                : char16_t(static_cast<unsigned>(valor) & 0xFFFF);
            Caractere(QChar(unidade));
            // Armed after the character is inserted, so the next PularUnicode items are dropped.
            m_pular = e.PularUnicode;
            break;
        }
        case TPalavra::PularUnicode:
            e.PularUnicode = Limitar(valor, 0, 16);
            break;
        case TPalavra::CaractereNomeado:
            Caractere(QChar(entrada.Caractere));
            break;
        default:
            Q_UNUSED(palavra);
            break;
        }
    }

    void Byte(unsigned char byte)
    {
        TEstado& e = Atual();
        switch (e.Destino) {
        case TDestino::Texto:
            if (Pular())
                return;
            if (byte == '\t')
                Caractere(QLatin1Char('\t'));
            else
                Caractere(CaractereAnsi(byte));
            return;
        case TDestino::Fontes:
            if (Pular())
                return;
            if (byte == ';')
                GuardarFonte();
            else if (byte >= 0x20)
                m_nomeFonte += CaractereAnsi(byte);
            return;
        case TDestino::Cores:
            if (byte == ';') {
                // An entry with no component becomes an invalid QColor, which Formato skips; the
                // usual leading ';' therefore makes index 0 such an entry.
                m_cores.append(m_corDefinida ? m_corAtual : QColor());
                m_corAtual = QColor(0, 0, 0);
                m_corDefinida = false;
            }
            return;
        case TDestino::Ignorar:
        case TDestino::Marcador:
            return;
        }
    }

    // Records the pending name for m_fonteAtual when the index is non-negative and the name is not
    // blank. The first definition of an index wins. The pending name is cleared in every case.
    void GuardarFonte()
    {
        const QString nome = m_nomeFonte.trimmed();
        if (m_fonteAtual >= 0 && !nome.isEmpty() && !m_fontes.contains(m_fonteAtual))
            m_fontes.insert(m_fonteAtual, nome);
        m_nomeFonte.clear();
    }

    // Pops the closing group. A font table closing into a non-table parent stores its last name
    // even without a closing ';'. A nested font-entry group closing into the table stores nothing
    // here, since its ';' already did.
    void FecharGrupo()
    {
        const TEstado fechado = m_pilha.takeLast();
        TEstado& pai = Atual();
        if (fechado.Destino == TDestino::Fontes && pai.Destino != TDestino::Fontes)
            GuardarFonte();
        // The numbering group sets the paragraph it sits in.
        if (fechado.Destino == TDestino::Marcador && pai.Destino == TDestino::Texto)
            pai.Par.Lista = fechado.Par.Lista;
    }

    // The single path for document characters. The text is buffered in m_texto as long as the
    // group's character format equals m_carTexto; a change flushes the earlier run with its own
    // format first.
    void Caractere(QChar c)
    {
        // Control characters (from \u or raw bytes) are no text; the tab is.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return;
        const TEstado& e = Atual();
        if (e.Destino == TDestino::Fontes) {
            m_nomeFonte += c;
            return;
        }
        if (e.Destino != TDestino::Texto)
            return;
        // Text after a \par must land in the block that \par left pending.
        InserirBlocoPendente();
        if (!(e.Car == m_carTexto)) {
            Descarregar();
            m_carTexto = e.Car;
        }
        m_texto += c;
    }

    // Inserts the buffered run with the format built by Formato and marks the current block as
    // holding text.
    void Descarregar()
    {
        if (m_texto.isEmpty())
            return;
        m_cursor.insertText(m_texto, Formato(m_carTexto));
        m_texto.clear();
        m_blocoVazio = false;
    }

    // Blocks are opened lazily: \par only sets m_blocoPendente, so a final \par leaves no empty
    // block. The new block gets default formats until AplicarParagrafo sets them.
    void InserirBlocoPendente()
    {
        if (!m_blocoPendente)
            return;
        m_blocoPendente = false;
        // The first paragraph uses the document's initial block, so no insertBlock happens for it.
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blocoVazio = true;
    }

    // Order matters: opening a pending block first makes "\par\par" produce an empty paragraph
    // between them, and flushing before applying puts the run into the block being formatted.
    void FecharParagrafo()
    {
        InserirBlocoPendente();
        Descarregar();
        AplicarParagrafo(Atual());
        m_blocoPendente = true;
    }

    void Terminar()
    {
        // A last \par ends the last paragraph; it does not open an empty one.
        if (m_blocoPendente)
            return;
        // Uses the top state, which is the innermost still-open group when the groups did not
        // balance.
        Descarregar();
        AplicarParagrafo(m_pilha.back());
    }

    // Sets the closed paragraph's block format, with twips divided by TwipsPorPixel. For list
    // paragraphs, the first-line indent is kept raw in twips under PropriedadeRecuoMarcador
    // instead of as text indent; the writer reads it back as \fi. It then attaches the block to a
    // list or detaches it.
    void AplicarParagrafo(const TEstado& e)
    {
        const TParagrafo& par = e.Par;
        const bool lista = par.Lista != QTextListFormat::ListStyleUndefined;
        QTextBlockFormat f;
        f.setAlignment(par.Alinhamento);
        f.setLeftMargin(par.Esquerda / TwipsPorPixel);
        f.setRightMargin(par.Direita / TwipsPorPixel);
        f.setTopMargin(par.Antes / TwipsPorPixel);
        f.setBottomMargin(par.Depois / TwipsPorPixel);
        if (lista)
            f.setProperty(PropriedadeRecuoMarcador, par.PrimeiraLinha);
        else
            f.setTextIndent(par.PrimeiraLinha / TwipsPorPixel);
        m_cursor.setBlockFormat(f);
        // A block that received no text still gets the group's character format, so an empty line
        // keeps its font and size; the writer reads it back through bloco.charFormat().
        if (m_blocoVazio)
            m_cursor.setBlockCharFormat(Formato(e.Car));
        const QTextBlock bloco = m_cursor.block();
        // A non-list paragraph leaves any list and breaks the chain, so the next list paragraph
        // starts a new list.
        if (!lista) {
            if (QTextList* l = bloco.textList())
                l->remove(bloco);
            m_lista = nullptr;
            return;
        }
        // Joins the current list only when the style matches and the list's last item is the
        // previous block. E.g. two \pnlvlblt paragraphs in a row form one list of two items; with
        // a plain paragraph between them, the second starts a new list.
        if (m_lista && m_lista->format().style() == par.Lista && m_lista->count() > 0
            && m_lista->item(m_lista->count() - 1) == bloco.previous()) {
            m_lista->add(bloco);
            return;
        }
        QTextListFormat formato;
        formato.setStyle(par.Lista);
        formato.setIndent(0);
        m_lista = m_cursor.createList(formato);
    }

    // Builds a QTextCharFormat holding only what the state sets. The font comes from \f, or from
    // \deff when \f is unset; an index missing from m_fontes leaves the family unset. Colour index
    // 0 and invalid entries are skipped. E.g. with ";\red255\green0\blue0;\red0\green0\blue255;",
    // m_cores holds an invalid entry, red and blue, and \cf2 gives (0,0,255).
    QTextCharFormat Formato(const TCaractere& car) const
    {
        QTextCharFormat f;
        const auto fonte = m_fontes.constFind(car.Fonte >= 0 ? car.Fonte : m_fontePadrao);
        if (fonte != m_fontes.constEnd())
            f.setFontFamilies({ *fonte });
        if (car.MeiosPontos > 0)
            f.setFontPointSize(car.MeiosPontos / 2.0);
        if (car.Negrito)
            f.setFontWeight(QFont::Bold);
        if (car.Italico)
            f.setFontItalic(true);
        if (car.Sublinhado)
            f.setFontUnderline(true);
        if (car.Tachado)
            f.setFontStrikeOut(true);
        if (car.Vertical != 0)
            f.setVerticalAlignment(
                car.Vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
        if (car.Cor > 0 && car.Cor < m_cores.size() && m_cores[car.Cor].isValid())
            f.setForeground(m_cores[car.Cor]);
        if (car.Fundo > 0 && car.Fundo < m_cores.size() && m_cores[car.Fundo].isValid())
            f.setBackground(m_cores[car.Fundo]);
        return f;
    }

    const QByteArray& m_dados;
    QTextDocument& m_documento;
    QTextCursor m_cursor;
    QList<TEstado> m_pilha;
    // Groups opened past ProfundidadeMaxima and not pushed; each of their '}' lowers it.
    int m_excesso = 0;
    // A \* seen as the first item of the current group; anything else clears it.
    bool m_estrela = false;
    bool m_inicioGrupo = false;
    int m_pular = 0;
    bool m_completo = false;

    QHash<int, QString> m_fontes;
    int m_fontePadrao = 0;
    // Font index being defined in the table; -1 until the first \f there.
    int m_fonteAtual = -1;
    QString m_nomeFonte;
    // Colour table in RTF order, so a \cfN parameter indexes it directly.
    QList<QColor> m_cores;
    QColor m_corAtual { 0, 0, 0 };
    bool m_corDefinida = false;

    QString m_texto;
    // Format of the run buffered in m_texto.
    TCaractere m_carTexto;
    // A \par was read, but its following block has not been inserted yet.
    bool m_blocoPendente = false;
    // True while the current block has had no text inserted.
    bool m_blocoVazio = true;
    // List the previous paragraph joined; null after a non-list paragraph.
    QTextList* m_lista = nullptr;
    // Twips; changed only by a positive \deftab.
    int m_tabulacao = 720;
};

// For non-RTF data: strict UTF-8 when the whole input decodes without error, otherwise DeAnsi over
// the raw bytes.
QString TextoSimples(const QByteArray& dados)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(dados);
    return utf8.hasError() ? DeAnsi(dados) : texto;
}

// --- writing ---

struct TCaractereEscrito
{
    // Fonte and MeiosPontos start at -1, values that Caracteres never produces, so the first
    // MudarCaracteres always writes \f and \fs.
    int Fonte = -1;
    int MeiosPontos = -1;
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    bool Tachado = false;
    int Cor = 0;
    int Fundo = 0;
    int Vertical = 0;
};

// Single-use writer. m_escrito carries the last written character format across paragraphs,
// because \pard does not reset character formatting and only differences are written.
class TEscritorRtf
{
public:
    explicit TEscritorRtf(const QTextDocument& documento) : m_documento(documento) { }

    QByteArray Escrever()
    {
        // Tables first: every font and colour the text uses.
        for (QTextBlock b = m_documento.begin(); b.isValid(); b = b.next()) {
            // An empty block has length 1, only its separator; its block char format is written in
            // the body, so its font and colours must be in the tables too.
            if (b.length() <= 1)
                Caracteres(b.charFormat());
            for (auto it = b.begin(); !it.atEnd(); ++it)
                Caracteres(it.fragment().charFormat());
        }
        QByteArray corpo;
        // Bloco also calls Caracteres, but every font and colour it meets is already indexed by
        // the first pass.
        for (QTextBlock b = m_documento.begin(); b.isValid(); b = b.next())
            Bloco(b, corpo);

        // Font numbers are positions in m_fontes, as IndiceFonte assigns them.
        QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        // The font name follows the space written above, so no extra separator is needed.
        m_delimitar = false;
        for (qsizetype i = 0; i < m_fontes.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            EscreverTexto(rtf, m_fontes[i]);
            rtf += ";}";
        }
        // The leading ';' writes empty entry 0, which matches IndiceCor's 1-based indexes.
        rtf += "}\n{\\colortbl ;";
        for (const QColor& cor : m_cores)
            rtf += "\\red" + QByteArray::number(cor.red()) + "\\green" + QByteArray::number(cor.green())
                + "\\blue" + QByteArray::number(cor.blue()) + ';';
        rtf += "}\n\\viewkind4\\uc1";
        rtf += corpo;
        rtf += "}\n";
        return rtf;
    }

private:
    // Resolves against the document's default font, so attributes the format leaves unset come
    // from it.
    QFont Fonte(const QTextCharFormat& f) const { return f.font().resolve(m_documento.defaultFont()); }

    // Linear search; fonts are numbered in the order they are first seen.
    int IndiceFonte(const QString& familia)
    {
        qsizetype i = m_fontes.indexOf(familia);
        if (i < 0) {
            i = m_fontes.size();
            m_fontes.append(familia);
        }
        return int(i);
    }

    /// Index in the colour table (1-based, 0 is "automatic").
    int IndiceCor(const QBrush& pincel)
    {
        if (pincel.style() == Qt::NoBrush)
            return 0;
        const QColor cor = pincel.color().toRgb();
        const QColor opaca(cor.red(), cor.green(), cor.blue());
        qsizetype i = m_cores.indexOf(opaca);
        if (i < 0) {
            i = m_cores.size();
            m_cores.append(opaca);
        }
        return int(i) + 1;
    }

    // Derives the written format and, as a side effect, registers its font and colours. The size
    // is the point size, else pixels times 0.75, else 12, then doubled, rounded and kept at least
    // 1: 10.5 points gives 21, and 16 pixels gives 24. Bold starts at DemiBold, and colours are
    // written only when the format sets them.
    TCaractereEscrito Caracteres(const QTextCharFormat& f)
    {
        const QFont fonte = Fonte(f);
        TCaractereEscrito c;
        c.Fonte = IndiceFonte(fonte.family());
        const double pontos = fonte.pointSizeF() > 0 ? fonte.pointSizeF()
            : fonte.pixelSize() > 0                  ? fonte.pixelSize() * 0.75
                                                     : 12;
        c.MeiosPontos = std::max(1, int(std::lround(pontos * 2)));
        c.Negrito = fonte.weight() >= QFont::DemiBold;
        c.Italico = fonte.italic();
        c.Sublinhado = fonte.underline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
        c.Tachado = fonte.strikeOut();
        c.Cor = f.hasProperty(QTextFormat::ForegroundBrush) ? IndiceCor(f.foreground()) : 0;
        c.Fundo = f.hasProperty(QTextFormat::BackgroundBrush) ? IndiceCor(f.background()) : 0;
        c.Vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
            : f.verticalAlignment() == QTextCharFormat::AlignSubScript          ? -1
                                                                                : 0;
        return c;
    }

    // Writes \word plus an optional parameter and sets m_delimitar, so the next plain character is
    // preceded by a space: \b then "x" gives "\b x".
    void Controle(QByteArray& saida, const char* palavra, std::optional<int> valor = std::nullopt)
    {
        saida += '\\';
        saida += palavra;
        if (valor)
            saida += QByteArray::number(*valor);
        m_delimitar = true;
    }

    // Writes only the properties that differ from m_escrito, using b0, i0, ulnone, strike0 or
    // nosupersub to turn them off, then records c as written.
    void MudarCaracteres(QByteArray& saida, const TCaractereEscrito& c)
    {
        TCaractereEscrito& e = m_escrito;
        if (c.Fonte != e.Fonte)
            Controle(saida, "f", c.Fonte);
        if (c.MeiosPontos != e.MeiosPontos)
            Controle(saida, "fs", c.MeiosPontos);
        if (c.Negrito != e.Negrito)
            Controle(saida, c.Negrito ? "b" : "b0");
        if (c.Italico != e.Italico)
            Controle(saida, c.Italico ? "i" : "i0");
        if (c.Sublinhado != e.Sublinhado)
            Controle(saida, c.Sublinhado ? "ul" : "ulnone");
        if (c.Tachado != e.Tachado)
            Controle(saida, c.Tachado ? "strike" : "strike0");
        if (c.Cor != e.Cor)
            Controle(saida, "cf", c.Cor);
        if (c.Fundo != e.Fundo)
            Controle(saida, "highlight", c.Fundo);
        if (c.Vertical != e.Vertical)
            Controle(saida, c.Vertical > 0 ? "super" : c.Vertical < 0 ? "sub" : "nosupersub");
        e = c;
    }

    // Pixels to twips, rounded to the nearest integer.
    static int Twips(double pixels) { return int(std::lround(pixels * TwipsPorPixel)); }

    // Writes one block as \pard, its paragraph properties, its runs and \par, on a new line. Left
    // alignment writes nothing because \pard already resets to it.
    void Bloco(const QTextBlock& bloco, QByteArray& saida)
    {
        const QTextBlockFormat f = bloco.blockFormat();
        const QTextList* lista = bloco.textList();
        saida += '\n';
        Controle(saida, "pard");
        const Qt::Alignment alinhamento = f.alignment() & Qt::AlignHorizontal_Mask;
        if (alinhamento & Qt::AlignHCenter)
            Controle(saida, "qc");
        else if (alinhamento & Qt::AlignJustify)
            Controle(saida, "qj");
        else if (alinhamento & Qt::AlignRight)
            Controle(saida, "qr");
        // The left indent adds the block's indent levels and, for lists, the list's levels, each
        // times the document's indentWidth.
        int esquerda = Twips(f.leftMargin() + f.indent() * m_documento.indentWidth());
        int primeira = Twips(f.textIndent());
        if (lista) {
            esquerda += Twips(lista->format().indent() * m_documento.indentWidth());
            // Uses the raw first-line indent the reader stored; otherwise a hanging indent of the
            // left indent, capped at 360 twips: 720 gives -360 and 200 gives -200.
            primeira = f.hasProperty(PropriedadeRecuoMarcador) ? f.intProperty(PropriedadeRecuoMarcador)
                                                               : -std::min(esquerda, 360);
            const QTextListFormat::Style estilo = lista->format().style();
            const bool marcador = estilo == QTextListFormat::ListDisc || estilo == QTextListFormat::ListCircle
                || estilo == QTextListFormat::ListSquare;
            if (marcador) {
                // Disc, circle and square are all written as one bullet form, which the reader
                // maps back to ListDisc.
                saida += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
            } else {
                // The number as text, for readers that do not number paragraphs themselves.
                saida += "{\\pntext";
                m_delimitar = true;
                // Writes the list's own label for this block, escaped like body text.
                EscreverTexto(saida, lista->itemText(bloco));
                saida += "\\tab}{\\*\\pn\\pnlvlbody" + NumeracaoPn(estilo)
                    + "\\pnindent0\\pnstart1{\\pntxta.}}";
            }
            // The closing brace just written ends any control word, so no separator space is
            // needed.
            m_delimitar = false;
        }
        if (primeira != 0)
            Controle(saida, "fi", primeira);
        if (esquerda != 0)
            Controle(saida, "li", esquerda);
        if (const int direita = Twips(f.rightMargin()); direita != 0)
            Controle(saida, "ri", direita);
        if (const int antes = Twips(f.topMargin()); antes != 0)
            Controle(saida, "sb", antes);
        if (const int depois = Twips(f.bottomMargin()); depois != 0)
            Controle(saida, "sa", depois);
        // An empty block's char format is written so the font of an empty line survives, which
        // matches the reader's setBlockCharFormat.
        if (bloco.length() <= 1)
            MudarCaracteres(saida, Caracteres(bloco.charFormat()));
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            // Image fragments are left out; their placeholder character is also dropped by
            // EscreverTexto.
            if (fragmento.charFormat().isImageFormat())
                continue;
            MudarCaracteres(saida, Caracteres(fragmento.charFormat()));
            EscreverTexto(saida, fragmento.text());
        }
        Controle(saida, "par");
    }

    // Numbering word for a list style; ListDecimal and every style not listed become \pndec.
    static QByteArray NumeracaoPn(QTextListFormat::Style estilo)
    {
        switch (estilo) {
        case QTextListFormat::ListLowerAlpha:
            return "\\pnlcltr";
        case QTextListFormat::ListUpperAlpha:
            return "\\pnucltr";
        case QTextListFormat::ListLowerRoman:
            return "\\pnlcrm";
        case QTextListFormat::ListUpperRoman:
            return "\\pnucrm";
        default:
            return "\\pndec";
        }
    }

    void EscreverTexto(QByteArray& saida, const QString& texto)
    {
        for (const QChar qc : texto) {
            const char16_t c = qc.unicode();
            switch (c) {
            case '\\':
            case '{':
            case '}':
                saida += '\\';
                saida += char(c);
                // An escaped symbol ends itself, so the next character needs no space.
                m_delimitar = false;
                continue;
            case '\t':
                Controle(saida, "tab");
                continue;
            case QChar::LineSeparator:
            case QChar::ParagraphSeparator:
            case '\n':
                Controle(saida, "line");
                continue;
            case 0x00A0:
                saida += "\\~";
                m_delimitar = false;
                continue;
            case 0x00AD:
                saida += "\\-";
                m_delimitar = false;
                continue;
            case 0x2011:
                saida += "\\_";
                m_delimitar = false;
                continue;
            case QChar::ObjectReplacementCharacter:
                continue;
            default:
                break;
            }
            // Other control characters are dropped, as the reader drops them too.
            if (c < 0x20)
                continue;
            if (c < 0x80) {
                if (m_delimitar)
                    saida += ' ';
                saida += char(c);
            } else if (const int byte = ByteAnsi(c); byte >= 0) {
                saida += "\\'";
                // Two lowercase hex digits, e.g. 233 gives "e9".
                saida += QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                saida += "\\u" + QByteArray::number(int(static_cast<short>(c))) + '?';
            }
            m_delimitar = false;
        }
    }

    const QTextDocument& m_documento;
    QStringList m_fontes;
    QList<QColor> m_cores;
    TCaractereEscrito m_escrito;
    bool m_delimitar = false;
};

} // namespace

// True when the content after InicioConteudo's skip begins with "{\rtf"; shorter data gives false.
bool EhRtf(const QByteArray& dados)
{
    return dados.mid(InicioConteudo(dados), 5) == "{\\rtf";
}

// Loads the bytes into destino, replacing its content. Undo is off during the load and restored
// afterwards, and the document ends up unmodified. Non-RTF data is loaded as plain text with the
// default tab and always returns true. For RTF the result is Completo.
bool LerRtf(const QByteArray& dados, QTextDocument& destino)
{
    const bool desfazer = destino.isUndoRedoEnabled();
    destino.setUndoRedoEnabled(false);
    destino.clear();
    // Tab stops every half inch unless the RTF says otherwise, as in a rich edit control.
    int tabulacao = 720;
    bool completo = true;
    if (!EhRtf(dados)) {
        destino.setPlainText(TextoSimples(dados));
    } else {
        TLeitorRtf leitor(dados, destino);
        leitor.Ler();
        tabulacao = leitor.Tabulacao();
        completo = leitor.Completo();
    }
    QTextOption opcao = destino.defaultTextOption();
    // The tab width is applied in pixels through TwipsPorPixel, e.g. the default 720 twips.
    opcao.setTabStopDistance(tabulacao / TwipsPorPixel);
    destino.setDefaultTextOption(opcao);
    destino.setUndoRedoEnabled(desfazer);
    destino.setModified(false);
    return completo;
}

// Loads into a new document; the completeness result is discarded.
std::unique_ptr<QTextDocument> LerRtf(const QByteArray& dados)
{
    auto documento = std::make_unique<QTextDocument>();
    LerRtf(dados, *documento);
    return documento;
}

// Each call uses a fresh writer, so font and colour tables are never shared between documents.
QByteArray EscreverRtf(const QTextDocument& documento)
{
    return TEscritorRtf(documento).Escrever();
}

} // namespace DocumentoRtf
