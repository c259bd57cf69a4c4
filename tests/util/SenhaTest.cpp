#include "util/Senha.h"
#include "util/Ansi.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

using namespace Qt::StringLiterals;

static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Sets an environment variable for one test and puts the old value back.
class VariavelAmbiente
{
public:
    VariavelAmbiente(const char* nome, const QByteArray& valor)
        : m_nome(nome), m_existia(qEnvironmentVariableIsSet(nome)), m_antigo(qgetenv(nome))
    {
        qputenv(nome, valor);
    }
    ~VariavelAmbiente()
    {
        if (m_existia)
            qputenv(m_nome, m_antigo);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    bool m_existia;
    QByteArray m_antigo;
};

} // namespace

TEST(Ansi, EveryByteRoundTrips)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    const QString texto = DeAnsi(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(ParaAnsi(texto), todos);
}

TEST(Ansi, MapsTheWindowsRange)
{
    struct Caso
    {
        char16_t caractere;
        unsigned char byte;
    };
    const Caso casos[] = {
        { u'A', 0x41 },
        { u'€', 0x80 },
        { u'‚', 0x82 },
        { u'ƒ', 0x83 },
        { u'…', 0x85 },
        { u'Š', 0x8A },
        { u'Ž', 0x8E },
        { u'‘', 0x91 },
        { u'—', 0x97 },
        { u'™', 0x99 },
        { u'œ', 0x9C },
        { u'Ÿ', 0x9F },
        { 0x0081, 0x81 },
        { 0x008D, 0x8D },
        { 0x008F, 0x8F },
        { 0x0090, 0x90 },
        { 0x009D, 0x9D },
        { 0x00A0, 0xA0 },
        { u'ç', 0xE7 },
        { u'ã', 0xE3 },
        { u'ÿ', 0xFF },
    };
    for (const Caso& c : casos) {
        const QString texto(QChar(c.caractere));
        EXPECT_EQ(ParaAnsi(texto), QByteArray(1, static_cast<char>(c.byte))) << int(c.caractere);
        EXPECT_EQ(DeAnsi(QByteArray(1, static_cast<char>(c.byte))), texto) << int(c.byte);
    }
    // No Windows-1252 byte: one '?' per character, also for a surrogate pair.
    EXPECT_EQ(ParaAnsi(u"a中b😀\u0080\u0100"_s), "a?b???");
}

TEST(Senha, ScramblesKnownVectors)
{
    struct Caso
    {
        QString texto;
        QString chave;
        int tamanho;
        QString hexa;
    };
    const Caso casos[] = {
        // Ten characters give twenty hexadecimal digits.
        { u"Senha10Car"_s, u"1234567890"_s, 10, u"62575D5C5407077B5842"_s },
        { u"abc"_s, u"125A3C91E7"_s, 3, u"505056"_s },
        // A short key is doubled up to ten characters; the text is padded with blanks.
        { u"ab"_s, u"7"_s, 10, u"56551717171717171717"_s },
        // Characters as their Windows-1252 bytes: ç = E7, € = 80.
        { u"ç€"_s, u"1234567890"_s, 2, u"D6B2"_s },
        // Tamanho below the length adds nothing; an empty text stays empty.
        { u"xyz"_s, u"125A3C91E7"_s, 0, u"494B4F"_s },
        { QString(), u"1234567890"_s, 0, QString() },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CifrarSenha(c.texto, c.chave, c.tamanho), c.hexa) << c.texto.toStdString();
}

TEST(Senha, RoundTripsWithTheSameKey)
{
    const QString chaves[] = { u"1234567890"_s, u"125A3C91E7"_s, u"12345678901234"_s };
    const QString textos[] = { u"s"_s, u"Açúcar€!"_s, u"0123456789"_s };
    for (const QString& chave : chaves) {
        for (const QString& texto : textos) {
            const QString hexa = CifrarSenha(texto, chave, int(texto.size()));
            EXPECT_EQ(hexa.size(), 2 * texto.size());
            EXPECT_EQ(DecifrarSenha(hexa, chave), texto) << chave.toStdString();
            // Lower-case digits read the same.
            EXPECT_EQ(DecifrarSenha(hexa.toLower(), chave), texto);
        }
    }
    // User passwords: padded to 10, callers trim.
    EXPECT_EQ(DecifrarSenha(CifrarSenha(u"abc"_s, u"42"_s, 10), u"42"_s), "abc       ");
}

TEST(Senha, UnscramblingUsesTheKeyUnchanged)
{
    // CifrarSenha doubles "123" to "1231231231"; DecifrarSenha cycles "123". The two
    // agree on the first ten characters only.
    const QString hexa = CifrarSenha(u"abcdefghijkl"_s, u"123"_s, 12);
    EXPECT_EQ(hexa.left(20), CifrarSenha(u"abcdefghij"_s, u"1231231231"_s, 10));
    const QString claro = DecifrarSenha(hexa, u"123"_s);
    EXPECT_EQ(claro.left(10), "abcdefghij");
    EXPECT_NE(claro.mid(10), "kl");
    // A key longer than ten is cut when scrambling but used whole when unscrambling.
    const QString longa = u"ABCDEFGHIJKL"_s;
    EXPECT_EQ(CifrarSenha(u"x"_s, longa, 12), CifrarSenha(u"x"_s, longa.left(10), 12));
    EXPECT_NE(DecifrarSenha(CifrarSenha(u"123456789012"_s, longa, 12), longa), "123456789012");
}

TEST(Senha, RefusesBadInput)
{
    EXPECT_THROW(CifrarSenha(u"abc"_s, QString(), 3), ERangeError);
    EXPECT_THROW(DecifrarSenha(u"5050"_s, QString()), ERangeError);
    for (const char* ruim : { "5G", "50 0", "0x50", "ç1", "505", "5" })
        EXPECT_THROW(DecifrarSenha(QString::fromUtf8(ruim), u"1234567890"_s), EConvertError) << ruim;
    EXPECT_EQ(DecifrarSenha(QString(), u"1234567890"_s), QString());
}

TEST(Senha, ConnectionKey)
{
    {
        const VariavelAmbiente sufixo("KELVORA_CHAVE_CONEXAO", "5A3C91E7");
        EXPECT_EQ(ChaveSenhaConexao(12), "125A3C91E7");
        EXPECT_EQ(ChaveSenhaConexao(1), "15A3C91E7");
        // Entry 12 with a three-letter password: six hexadecimal digits.
        EXPECT_EQ(CifrarSenha(u"abc"_s, ChaveSenhaConexao(12), 3), "505056");
    }
    const VariavelAmbiente sufixo("KELVORA_CHAVE_CONEXAO", "00000000");
    EXPECT_EQ(ChaveSenhaConexao(5), "500000000");
}
