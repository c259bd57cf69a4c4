#include "data/sql/ComparacaoTexto.h"

#include <QChar>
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

} // namespace ComparacaoTexto
