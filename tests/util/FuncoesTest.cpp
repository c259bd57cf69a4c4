/*
 * Tests for the string, number and QVariant helpers in Funcoes: zero-fill and padding, version and
 * document formatting, value comparison across Money and plain numbers, text cleanup, integer and
 * IP validation, spelled-out currency amounts in Portuguese, and minute/hour conversion. Failures
 * are checked by exception type and, through MensagemDe, by the exact message each exception
 * carries. Most tests are tables of input and expected output, looped with the row streamed into
 * the failure message.
 */
#include "util/Funcoes.h"
#include "util/Excecoes.h"
#include "util/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <ostream>

using namespace Qt::StringLiterals;

// Readable failure output for QString comparisons (internal to this file).
static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Runs f and returns the message of the expected exception type; fails otherwise.
template<typename E>
QString MensagemDe(const std::function<void()>& f)
{
    // The catch for E comes first, so an exception of the expected type returns its Mensagem. Any
    // other exception, or none, records a failure and returns an empty QString, which then also
    // fails the caller's EXPECT_EQ.
    try {
        f();
    } catch (const E& e) {
        return e.Mensagem();
    } catch (...) {
        ADD_FAILURE() << "unexpected exception type";
        return QString();
    }
    ADD_FAILURE() << "no exception";
    return QString();
}

} // namespace

// StrZero left-fills with '0' up to the width for integers and text alike. When the value already
// has more characters than the width it throws ENumeroMuitoGrande rather than truncating, so 1234
// in 3 and 100 in 2 both fail.
TEST(Funcoes, StrZeroFillsAndRefusesTooLong)
{
    EXPECT_EQ(StrZero(7, 3), "007");
    EXPECT_EQ(StrZero(123, 3), "123");
    EXPECT_EQ(StrZero(u"ab"_s, 4), "00ab");
    EXPECT_EQ(StrZero(3, 2) + u"NomeBD"_s, "03NomeBD");
    EXPECT_EQ(
        MensagemDe<ENumeroMuitoGrande>([] { StrZero(1234, 3); }), "Erro na execução da função StrZero.");
    EXPECT_EQ(MensagemDe<ENumeroMuitoGrande>([] { StrZero(100, 2); }), "Erro na execução da função StrZero.");
}

// StrLeft pads on the right with blanks up to the width. For longer text the flag decides between
// cutting it to the width (true) and throwing EStringMuitoGrande, whose message ends with the
// original text (false). A null QString pads like an empty one.
TEST(Funcoes, StrLeftPadsTruncatesOrRefuses)
{
    const QString dez = u"abcdefghij"_s;
    EXPECT_EQ(StrLeft(dez, 4, true), "abcd");
    EXPECT_EQ(StrLeft(dez, 12, false), "abcdefghij  ");
    EXPECT_EQ(StrLeft(dez, 10, false), dez);
    EXPECT_EQ(StrLeft(QString(), 3, false), "   ");
    EXPECT_EQ(MensagemDe<EStringMuitoGrande>([&] { StrLeft(dez, 4, false); }),
        "Erro na execução da função StrLeft. Parâmetro: abcdefghij");
}

// Replicar repeats the whole text until it reaches at least the width, so "ab" at 5 gives three
// copies, six characters, and width 0 gives an empty result. Centralizar puts the odd extra blank
// on the left: "ab" at 5 has three blanks, two left and one right. Text as wide as the width or
// wider comes back unchanged.
TEST(Funcoes, ReplicarAndCentralizar)
{
    struct Caso
    {
        QString texto;
        int tamanho;
        QString replicado;
        QString centralizado;
    };
    const Caso casos[] = {
        { u"ab"_s, 5, u"ababab"_s, u"  ab "_s },
        { u"-"_s, 3, u"---"_s, u" - "_s },
        { u"abc"_s, 6, u"abcabc"_s, u"  abc "_s },
        { u"abc"_s, 2, u"abc"_s, u"abc"_s },
        { u"abc"_s, 0, QString(), u"abc"_s },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Replicar(c.texto, c.tamanho), c.replicado) << c.texto.toStdString() << c.tamanho;
        EXPECT_EQ(Centralizar(c.texto, c.tamanho), c.centralizado) << c.texto.toStdString() << c.tamanho;
    }
    // An empty text can never reach the width: it must not loop forever.
    EXPECT_EQ(Replicar(QString(), 5), QString());
}

// FormatarVersao groups the digits in threes with dots and left-pads to at least seven digits, so
// 1070 reads "0.001.070". Zero and negative numbers give an empty string, and eight-digit numbers
// keep their extra leading digit.
TEST(Funcoes, FormatarVersao)
{
    EXPECT_EQ(FormatarVersao(1001070), "1.001.070");
    EXPECT_EQ(FormatarVersao(2000000), "2.000.000");
    EXPECT_EQ(FormatarVersao(0), "");
    EXPECT_EQ(FormatarVersao(-1001070), "");
    // No digit lost or misplaced outside seven digits.
    EXPECT_EQ(FormatarVersao(1070), "0.001.070");
    EXPECT_EQ(FormatarVersao(12001070), "12.001.070");
}

// MaiorValor and MenorValor compare by numeric value across int, double and Money but return the
// chosen QVariant untouched, so the loop checks both type and value. Money 10 loses to 10.0001 and
// Money 10.5 beats 10.49, so digits past cents count. Text mixed with numbers, or a NaN, throws
// EConvertError.
TEST(Funcoes, MaiorMenorValorCompareByValue)
{
    const QVariant m10 = Money::DeInteiro(10).ParaVariant();
    const QVariant m10e5 = Money::DeDouble(10.5).ParaVariant();
    struct Caso
    {
        QVariant a;
        QVariant b;
        QVariant maior;
        QVariant menor;
    };
    // The qint64 extremes cannot be held exactly by a double, and they still compare correctly
    // against Money. A null QVariant loses to 5 in either argument order.
    const Caso casos[] = {
        { 3, 5, 5, 3 },
        { 5, 3, 5, 3 },
        { 2.5, 2, 2.5, 2 },
        { u"abc"_s, u"abd"_s, u"abd"_s, u"abc"_s },
        { m10, m10e5, m10e5, m10 },
        { m10e5, 10, m10e5, 10 },
        { 11, m10e5, 11, m10e5 },
        { m10, 10.0001, 10.0001, m10 },
        { m10e5, 10.49, m10e5, 10.49 },
        { std::numeric_limits<qint64>::max(), m10, std::numeric_limits<qint64>::max(), m10 },
        { m10, std::numeric_limits<qint64>::min(), m10, std::numeric_limits<qint64>::min() },
        { QVariant(), 5, 5, QVariant() },
        { 5, QVariant(), 5, QVariant() },
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const QVariant maior = MaiorValor(c.a, c.b);
        const QVariant menor = MenorValor(c.a, c.b);
        EXPECT_EQ(maior.metaType(), c.maior.metaType()) << i;
        EXPECT_EQ(menor.metaType(), c.menor.metaType()) << i;
        EXPECT_TRUE(maior == c.maior) << i;
        EXPECT_TRUE(menor == c.menor) << i;
    }
    // On a tie the second value comes back (here recognisable by its type).
    EXPECT_EQ(MaiorValor(m10, 10).typeId(), QMetaType::Int);
    EXPECT_EQ(MenorValor(10, m10).metaType(), QMetaType::fromType<Money>());
    EXPECT_THROW(MaiorValor(u"abc"_s, 5), EConvertError);
    EXPECT_THROW(MenorValor(m10, u"x"_s), EConvertError);
    EXPECT_THROW(MaiorValor(m10, std::nan("")), EConvertError);
}

// EhNulo treats both an invalid QVariant and a typed null as null, but not 0 or an empty string.
// Nvl returns the fallback only for such nulls, and Escolher returns its second or third argument
// by the flag.
TEST(Funcoes, VariantHelpers)
{
    const QVariant nuloTipado(QMetaType::fromType<int>(), nullptr);
    EXPECT_TRUE(EhNulo(QVariant()));
    EXPECT_TRUE(EhNulo(nuloTipado));
    EXPECT_FALSE(EhNulo(0));
    EXPECT_FALSE(EhNulo(u""_s));

    EXPECT_EQ(Nvl(QVariant(), 7), QVariant(7));
    EXPECT_EQ(Nvl(nuloTipado, u"x"_s), QVariant(u"x"_s));
    EXPECT_EQ(Nvl(0, 7), QVariant(0));

    EXPECT_EQ(Escolher(true, 1, 2), QVariant(1));
    EXPECT_EQ(Escolher(false, 1, 2), QVariant(2));
}

// ContarVirgulas counts every comma, adjacent ones included. ContarOcorrencias counts
// non-overlapping, case-sensitive matches: "aa" twice in "aaaa", once in "aaa", and an empty
// pattern or text gives 0. RemoverTexto ignores case and removes the first match, or every match
// when the flag is true.
TEST(Funcoes, CountingAndRemoving)
{
    EXPECT_EQ(ContarVirgulas(u"a,b,,c"_s), 3);
    EXPECT_EQ(ContarVirgulas(QString()), 0);

    struct Caso
    {
        const char* padrao;
        const char* texto;
        int total;
    };
    const Caso casos[] = {
        { "aa", "aaaa", 2 },
        { "aa", "aaa", 1 },
        { "ab", "xabyABzab", 2 },
        { "", "abc", 0 },
        { "a", "", 0 },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ContarOcorrencias(QString::fromUtf8(c.padrao), QString::fromUtf8(c.texto)), c.total)
            << c.padrao << " in " << c.texto;

    EXPECT_EQ(RemoverTexto(u"ABC abc Abc"_s, u"abc"_s, false), " abc Abc");
    EXPECT_EQ(RemoverTexto(u"ABC abc Abc"_s, u"abc"_s, true), "  ");
    EXPECT_EQ(RemoverTexto(u"xyz"_s, u"abc"_s, true), "xyz");
    EXPECT_EQ(RemoverTexto(u"xyz"_s, QString(), true), "xyz");
}

// RemoverAcentos turns the listed accented letters, Ç, Ñ and the ordinal signs into plain letters,
// and Ý, ß and € pass through. SomenteNumerosDocumento trims and drops '.', '-' and '/' but keeps
// inner blanks and letters. SomenteDigitos keeps only ASCII 0-9, dropping the Arabic-Indic digit.
// RemoverZerosEsquerda can leave an empty string, and CuringaParaSQL maps '?' and '*' to the LIKE
// wildcards '_' and '%'.
TEST(Funcoes, TextCleaning)
{
    EXPECT_EQ(RemoverAcentos(u"ªºÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜàáâãäçèéêëìíîïñòóôõöùúûü"_s),
        "aoAAAAACEEEEIIIINOOOOOUUUUaaaaaceeeeiiiinooooouuuu");
    EXPECT_EQ(RemoverAcentos(u"São João, 1ª série: Ýý ß €"_s), "Sao Joao, 1a serie: Ýý ß €");

    EXPECT_EQ(SomenteNumerosDocumento(u"  111.444.777-35 "_s), "11144477735");
    EXPECT_EQ(SomenteNumerosDocumento(u"11.222.333/0001-81"_s), "11222333000181");
    EXPECT_EQ(SomenteNumerosDocumento(u"12 34a"_s), "12 34a");

    EXPECT_EQ(SomenteDigitos(u"(11) 9876-5432 ramal ٣"_s), "1198765432");
    EXPECT_EQ(RemoverZerosEsquerda(u"000120"_s), "120");
    EXPECT_EQ(RemoverZerosEsquerda(u"000"_s), "");
    EXPECT_EQ(RemoverZerosEsquerda(u"a00"_s), "a00");
    EXPECT_EQ(CuringaParaSQL(u"Jo?o*Silva*"_s), "Jo_o%Silva%");
}

// ParteArgumento splits at "###" and returns the 1-based part with its blanks trimmed. A missing
// index, including 0, returns "Argumento N não encontrado.", and text without the marker is its
// own first part.
TEST(Funcoes, ParteArgumento)
{
    const QString texto = u"( 1, 2 ) ### a e b."_s;
    EXPECT_EQ(ParteArgumento(texto, 1), "( 1, 2 )");
    EXPECT_EQ(ParteArgumento(texto, 2), "a e b.");
    EXPECT_EQ(ParteArgumento(texto, 3), "Argumento 3 não encontrado.");
    EXPECT_EQ(ParteArgumento(texto, 0), "Argumento 0 não encontrado.");
    EXPECT_EQ(ParteArgumento(u"( 'A' ) ### Sala"_s, 1), "( 'A' )");
    EXPECT_EQ(ParteArgumento(u"sem marcador"_s, 1), "sem marcador");
    EXPECT_EQ(ParteArgumento(u"sem marcador"_s, 2), "Argumento 2 não encontrado.");
}

// EhNumeroInteiro accepts an optional sign and digits with blanks anywhere, provided the value
// fits a signed 64-bit integer: 9223372036854775807 passes and one more fails. Decimal points,
// commas, hex, exponents, blank text and a lone sign are refused.
TEST(Funcoes, EhNumeroInteiro)
{
    struct Caso
    {
        const char* texto;
        bool esperado;
    };
    const Caso casos[] = {
        { "123", true },
        { " 1 2 3 ", true },
        { "-5", true },
        { "+5", true },
        { "0", true },
        { "9223372036854775807", true },
        { "-9223372036854775808", true },
        { "9223372036854775808", false },
        { "", false },
        { "   ", false },
        { "-", false },
        { "1.5", false },
        { "1,5", false },
        { "12a", false },
        { "0x10", false },
        { "1e3", false },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EhNumeroInteiro(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// EhEnderecoIP wants exactly four dot-separated groups from 0 to 255, with no blanks. A nonzero
// group may not start with '0', so "01", "02" and "0004" fail, and the first group may not be
// zero. An all-zero inner group such as "00" passes.
TEST(Funcoes, EhEnderecoIP)
{
    struct Caso
    {
        const char* texto;
        bool esperado;
    };
    const Caso casos[] = {
        { "10.0.0.1", true },
        { "192.168.100.255", true },
        { "255.255.255.255", true },
        { "1.00.0.1", true }, // a zero group may be written with several zeros
        { "300.1.1.1", false },
        { "01.2.3.4", false },
        { "0.1.2.3", false },
        { "1.2.3.", false },
        { "1.2.3", false },
        { "1.2.3.4.5", false },
        { "1..3.4", false },
        { "1.02.3.4", false },
        { "1.2.3.0004", false },
        { "1.2.3.256", false },
        { "1.2.3.a", false },
        { " 1.2.3.4", false },
        { "1.2.3.-4", false },
        { "", false },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EhEnderecoIP(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// FormatarCPFCNPJ strips punctuation and outer blanks, then goes by length: 11 digits are checked
// and formatted as a CPF, 14 as a CNPJ, and empty input stays empty. A check-digit remainder of 0
// or 1 gives digit 0.
TEST(Funcoes, FormatarCPFCNPJAcceptsValidDocuments)
{
    struct Caso
    {
        const char* entrada;
        const char* formatado;
    };
    const Caso casos[] = {
        { "11144477735", "111.444.777-35" },
        { "111.444.777-35", "111.444.777-35" },
        { "  529.982.247-25 ", "529.982.247-25" },
        { "12345678909", "123.456.789-09" },
        { "98765432100", "987.654.321-00" }, // both remainders below 2
        { "11222333000181", "11.222.333/0001-81" },
        { "11.222.333/0001-81", "11.222.333/0001-81" },
        { "19100000000191", "19.100.000/0001-91" },
        { "", "" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatarCPFCNPJ(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.formatado)) << c.entrada;
}

// Each failure throws ECPFCNPJInvalido with a message that names the kind of failure. A wrong
// check digit or a non-digit gives "CPF incorreto." or "CNPJ incorreto." by length, and any other
// length gives "CPF/CNPJ fora do padrão.".
TEST(Funcoes, FormatarCPFCNPJRefusesInvalidDocuments)
{
    struct Caso
    {
        const char* entrada;
        const char* mensagem;
    };
    const Caso casos[] = {
        { "111.444.777-45", "CPF incorreto." }, // first check digit wrong
        { "111.444.777-36", "CPF incorreto." }, // second check digit wrong
        { "98765432101", "CPF incorreto." }, { "1114447773a", "CPF incorreto." },
        { "11.222.333/0001-91", "CNPJ incorreto." }, { "11.222.333/0001-82", "CNPJ incorreto." },
        { "1122233300018x", "CNPJ incorreto." }, { "123", "CPF/CNPJ fora do padrão." },
        { "111444777350", "CPF/CNPJ fora do padrão." },
        { "111 444 777 35", "CNPJ incorreto." }, // inner blanks stay: 14 characters
    };
    for (const Caso& c : casos) {
        const QString entrada = QString::fromUtf8(c.entrada);
        EXPECT_EQ(
            MensagemDe<ECPFCNPJInvalido>([&] { FormatarCPFCNPJ(entrada); }), QString::fromUtf8(c.mensagem))
            << c.entrada;
    }
    // Documents made of one repeated digit are refused on their own terms, with an exception
    // caught as EAbort.
    for (const char* iguais : { "111.111.111-11", "00000000000", "99999999999999", "22.222.222/2222-22" })
        EXPECT_THROW(FormatarCPFCNPJ(QString::fromUtf8(iguais)), EAbort) << iguais;
}

// NumeroParaExtenso spells a currency amount in Portuguese, and the double and Money overloads
// must agree on every row. A thousands group runs into the next with no "e" ("um mil um reais"),
// and "reais" follows a million or billion group directly.
TEST(Funcoes, NumeroParaExtenso)
{
    struct Caso
    {
        double valor;
        const char* extenso;
    };
    const Caso casos[] = {
        { 0.01, "um centavo" },
        { 0.5, "cinqüenta centavos" },
        { 0.99, "noventa e nove centavos" },
        { 1, "um real" },
        { 1.01, "um real e um centavo" },
        { 2, "dois reais" },
        { 14.14, "quatorze reais e quatorze centavos" },
        { 55.55, "cinqüenta e cinco reais e cinqüenta e cinco centavos" },
        { 100, "cem reais" },
        { 101, "cento e um reais" },
        { 110, "cento e dez reais" },
        { 200, "duzentos reais" },
        { 999.99, "novecentos e noventa e nove reais e noventa e nove centavos" },
        { 1000, "um mil reais" },
        { 1001, "um mil um reais" },
        { 1100, "um mil cem reais" },
        { 1500, "um mil quinhentos reais" },
        { 100000, "cem mil reais" },
        { 100100, "cem mil cem reais" },
        { 1000000, "um milhão reais" },
        { 1000001.01, "um milhão um reais e um centavo" },
        { 2000000, "dois milhões reais" },
        { 100000000, "cem milhões reais" },
        { 1000000000, "um bilhão reais" },
        { 2500000000.0, "dois bilhões quinhentos milhões reais" },
        { 4294967295.99,
            "quatro bilhões duzentos e noventa e quatro milhões novecentos e sessenta e "
            "sete mil duzentos e noventa e cinco reais e noventa e nove centavos" },
        // Rounded once to cents: never "100 centavos", never a lost cent.
        { 0.999, "um real" },
        { 1.999, "dois reais" },
        { 1.005, "um real e um centavo" },
        { 0.1 + 0.2, "trinta centavos" },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(NumeroParaExtenso(c.valor), QString::fromUtf8(c.extenso)) << c.valor;
        EXPECT_EQ(NumeroParaExtenso(Money::DeDouble(c.valor)), QString::fromUtf8(c.extenso)) << c.valor;
    }
}

// Only 0.01 to 4294967295.99 is accepted. Anything else, NaN included, throws ERangeError whose
// message starts with the value as given. Money::DeBruto takes a raw scaled amount, where 100 raw
// is one cent, so four places are implied, and 42949672959901 raw lies just above the upper bound.
TEST(Funcoes, NumeroParaExtensoOutOfRange)
{
    const QString faixa = u" Valor fora da faixa da função NumeroParaExtenso 0.01..4294967295.99"_s;
    EXPECT_EQ(MensagemDe<ERangeError>([] { NumeroParaExtenso(0.0); }), "0" + faixa);
    EXPECT_EQ(MensagemDe<ERangeError>([] { NumeroParaExtenso(0.009); }), "0.009" + faixa);
    EXPECT_EQ(MensagemDe<ERangeError>([] { NumeroParaExtenso(-5.0); }), "-5" + faixa);
    EXPECT_EQ(MensagemDe<ERangeError>([] { NumeroParaExtenso(4294967296.0); }), "4294967296" + faixa);
    EXPECT_THROW(NumeroParaExtenso(std::nan("")), ERangeError);
    EXPECT_THROW(NumeroParaExtenso(Money::DeBruto(99)), ERangeError);
    EXPECT_THROW(NumeroParaExtenso(Money::DeBruto(42949672959901)), ERangeError);
    EXPECT_EQ(NumeroParaExtenso(Money::DeBruto(100)), "um centavo");
}

// MinutosParaHora writes hours unpadded and minutes with two digits, putting a minus before
// negatives, and HoraParaMinutos reads each row back. INT_MIN formats without overflow: 2147483648
// minutes is 35791394 hours and 8 minutes.
TEST(Funcoes, MinutosHora)
{
    struct Caso
    {
        int minutos;
        const char* hora;
    };
    const Caso casos[] = {
        { 75, "1:15" },
        { -75, "-1:15" },
        { 0, "0:00" },
        { 5, "0:05" },
        { 1439, "23:59" },
        { -5, "-0:05" },
        { 6000, "100:00" },
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(MinutosParaHora(c.minutos), QString::fromUtf8(c.hora)) << c.minutos;
        EXPECT_EQ(HoraParaMinutos(QString::fromUtf8(c.hora)), c.minutos) << c.hora;
    }
    EXPECT_EQ(MinutosParaHora(std::numeric_limits<int>::min()), "-35791394:08");

    struct Entrada
    {
        const char* texto;
        int minutos;
    };
    // Input with no colon takes its last two digits as minutes, so "730" is 7:30. Colons are
    // removed first, so "7:3:0" reads as "730", and empty text is 0.
    const Entrada entradas[] = {
        { "730", 450 },
        { "0730", 450 },
        { "", 0 },
        { "7:3:0", 450 },
        { "59", 59 },
        { " 7:30 ", 450 },
    };
    for (const Entrada& e : entradas)
        EXPECT_EQ(HoraParaMinutos(QString::fromUtf8(e.texto)), e.minutos) << e.texto;

    // Minutes of 60 or more throw an exception caught as EAbort, even without a colon ("99").
    // Non-integer text, quoted after its colons are removed ("12:3a" becomes "123a"), throws
    // EConvertError, and so does 99999999999.
    for (const char* invalida : { "0:60", "23:75", "-0:75", "99" })
        EXPECT_THROW(HoraParaMinutos(QString::fromUtf8(invalida)), EAbort) << invalida;
    EXPECT_EQ(MensagemDe<EConvertError>([] { HoraParaMinutos(u"7h30"_s); }),
        "'7h30' não é um valor inteiro válido.");
    EXPECT_EQ(MensagemDe<EConvertError>([] { HoraParaMinutos(u"12:3a"_s); }),
        "'123a' não é um valor inteiro válido.");
    EXPECT_THROW(HoraParaMinutos(u"99999999999"_s), EConvertError);
}

// QuotedStr wraps the text in single quotes and doubles each quote inside, so an embedded quote
// cannot end the SQL literal early. Null text gives ''.
TEST(QuotedStrTest, DobraApostrofosEEnvolveEmAspas)
{
    EXPECT_EQ(QuotedStr(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuotedStr(QStringLiteral("x' OR '1'='1")), QStringLiteral("'x'' OR ''1''=''1'"));
}
