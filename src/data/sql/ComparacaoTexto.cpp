#include "data/sql/ComparacaoTexto.h"

#include <QChar>
#include <QHash>
#include <array>

namespace ComparacaoTexto {

namespace {

// Latin-1 only: the letters a school's names carry; a longer list would lengthen every
// translated LIKE on PostgreSQL.
const char16_t* const Acentuadas = u"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ";
const char16_t* const SemAcento = u"aaaaaaaaaaaaeeeeeeeeiiiiiiiioooooooooouuuuuuuuccnnyyy";

// Folded form of every code point up to U+00FF, built once: the per-row LIKE of SQLite
// looks most characters up here instead of asking Qt's Unicode tables.
std::array<char32_t, 256> TabelaLatin1()
{
    std::array<char32_t, 256> tabela {};
    for (char32_t c = 0; c < tabela.size(); ++c)
        tabela[c] = QChar::toCaseFolded(c);
    const QString de = LetrasAcentuadas();
    const QString para = LetrasSemAcento();
    for (qsizetype i = 0; i < de.size(); ++i)
        tabela[de[i].unicode()] = para[i].unicode();
    return tabela;
}

} // namespace

const QString& LetrasAcentuadas()
{
    static const QString texto = QString::fromUtf16(Acentuadas);
    return texto;
}

const QString& LetrasSemAcento()
{
    static const QString texto = QString::fromUtf16(SemAcento);
    return texto;
}

char32_t Dobrar(char32_t caractere)
{
    static const std::array<char32_t, 256> tabela = TabelaLatin1();
    if (caractere < tabela.size())
        return tabela[caractere];
    return QChar::toCaseFolded(caractere);
}

namespace {

// The characters that fold to the same one, for the ASCII letters and the Latin-1 range.
const QHash<char32_t, QString>& Classes()
{
    static const QHash<char32_t, QString> classes = [] {
        QHash<char32_t, QString> c;
        for (char32_t x = 0x41; x <= 0xFF; ++x) {
            if (!QChar::isLetter(x))
                continue;
            c[Dobrar(x)] += QChar(char16_t(x));
        }
        return c;
    }();
    return classes;
}

QString Classe(QChar caractere)
{
    const QString& iguais = Classes().value(Dobrar(caractere.unicode()));
    if (iguais.size() > 1)
        return QLatin1Char('[') + iguais + QLatin1Char(']');
    if (caractere.isLetter() && caractere.toUpper() != caractere.toLower())
        return QLatin1Char('[') + caractere.toLower() + caractere.toUpper() + QLatin1Char(']');
    // Outside letters and digits an ASCII character may mean something to the regex.
    if (caractere.unicode() < 0x80 && !caractere.isLetterOrNumber())
        return QLatin1Char('\\') + caractere;
    return caractere;
}

} // namespace

QString ExpressaoRegular(const QString& padrao, QChar escape)
{
    QString regex;
    bool ancoraFinal = true;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao[i];
        ancoraFinal = true;
        if (!escape.isNull() && c == escape && i + 1 < padrao.size()) {
            regex += Classe(padrao[++i]);
        } else if (c == QLatin1Char('%')) {
            if (!regex.endsWith(QLatin1String(".*")))
                regex += QLatin1String(".*");
            ancoraFinal = false;
        } else if (c == QLatin1Char('_')) {
            regex += QLatin1Char('.');
        } else {
            regex += Classe(c);
        }
    }
    // "%" at either end: no anchor, so the engine searches instead of matching the whole text.
    if (regex.startsWith(QLatin1String(".*")))
        regex.remove(0, 2);
    else
        regex.prepend(QLatin1Char('^'));
    if (ancoraFinal)
        regex += QLatin1Char('$');
    else
        regex.chop(2);
    return regex;
}

} // namespace ComparacaoTexto
