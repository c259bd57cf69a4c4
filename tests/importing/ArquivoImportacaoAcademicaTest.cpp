/*
 * Tests how the academic import file is read and checked. TArquivoImportacaoAcademica::Ler turns
 * the raw bytes into a TLeituraArquivo, which holds the reason each rejected line was refused, the
 * numbers of the accepted lines and the parsed clients. InterpretarLinha, Decodificar and Linhas
 * test the single steps of that reading. Input files are built with the GeradorArquivoAcademico
 * helpers, written to a temporary directory and read back. The last test checks that the layout
 * dataset of TDmImportacaoAcademica ends with only the grouping titles that were configured.
 */
#include "importing/ArquivoImportacaoAcademica.h"
#include "data/TDataSet.h"
#include "importing/GeradorArquivoAcademico.h"
#include "importing/TDmImportacaoAcademica.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace G = GeradorArquivoAcademico;

// Reads the whole file and passes its bytes to Ler. EXPECT_TRUE is used here because gtest's
// ASSERT macros can only be used in functions that return void.
TLeituraArquivo LerArquivo(const QString& Caminho)
{
    QFile arquivo(Caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    return TArquivoImportacaoAcademica::Ler(arquivo.readAll());
}

TEST(ArquivoImportacaoAcademicaTest, LinhasComProblemaSaoListadasComSeuNumero)
{
    // Each case produces one file line, and its position in casos gives its 1-based line number. A
    // null Motivo means the line must be accepted.
    struct TCaso
    {
        const char* Nome;
        std::function<QString()> Linha;
        const char* Motivo; // nullptr: the line is imported
    };
    // Builds client n, changes one field and renders the line, so each case differs from a good
    // line only in that field. The client numbers only need to be distinct so that the logins do
    // not collide.
    const auto com = [](int n, const std::function<void(TCliente&)>& mudar) {
        TCliente c = G::Cliente(n);
        mudar(c);
        return G::Linha(c);
    };
    const std::vector<TCaso> casos = {
        { "boa", [&] { return G::Linha(G::Cliente(1)); }, nullptr },
        { "curta", [&] { return G::Linha(G::Cliente(2)).left(300); },
            "linha com 300 caracteres; o mínimo é 395." },
        { "sem agrupamento", [&] { return G::Linha(G::Cliente(3)).left(395); }, nullptr },
        { "data impossível", [&] { return com(4, [](TCliente& c) { c.DataNascimento = "31/02/2010"; }); },
            "data de nascimento inválida (\"31/02/2010\")." },
        { "data em outro formato",
            [&] { return com(5, [](TCliente& c) { c.DataNascimento = "2010-02-01"; }); },
            "data de nascimento inválida (\"2010-02-01\")." },
        { "data vazia", [&] { return com(6, [](TCliente& c) { c.DataNascimento.clear(); }); }, nullptr },
        { "cartão sem dígitos", [&] { return com(7, [](TCliente& c) { c.NumeroCartaoPermanente = "ABC"; }); },
            "número do cartão permanente inválido (\"ABC\")." },
        { "cartão com letras e dígitos",
            [&] { return com(8, [](TCliente& c) { c.NumeroCartaoPermanente = "12A4"; }); }, nullptr },
        { "cartão vazio", [&] { return com(9, [](TCliente& c) { c.NumeroCartaoPermanente.clear(); }); },
            nullptr },
        { "login repetido", [&] { return com(10, [](TCliente& c) { c.Login = G::Cliente(1).Login; }); },
            "login 100001 repetido (já na linha 1)." },
        { "sem login", [&] { return com(11, [](TCliente& c) { c.Login = "000"; }); },
            "login não informado." },
        { "sem nome", [&] { return com(14, [](TCliente& c) { c.Nome = QStringLiteral("   "); }); },
            "nome não informado." },
        { "nome longo demais", [&] { return com(12, [](TCliente& c) { c.Nome = QString(51, 'x'); }); },
            "Nome com mais de 50 caracteres." },
        { "e-mail longo demais", [&] { return com(13, [](TCliente& c) { c.Email = QString(41, 'e'); }); },
            "Email com mais de 40 caracteres." },
    };
    QStringList linhas;
    for (const TCaso& caso : casos)
        linhas << caso.Linha();

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("alunos.txt"));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The file is written in UTF-8 with CR LF line breaks.
    arquivo.write(G::Arquivo(linhas, true));
    arquivo.close();

    const TLeituraArquivo leitura = LerArquivo(caminho);
    // TotalLinhas counts rejected lines as well as accepted ones.
    EXPECT_EQ(leitura.TotalLinhas, int(casos.size()));
    // Reasons are keyed by line number so that each case can look up its own reason.
    QMap<int, QString> problemas;
    for (const TProblemaLinha& p : leitura.Problemas)
        problemas.insert(p.Linha, p.Motivo);
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].Nome);
        const int numero = int(i) + 1;
        if (!casos[i].Motivo) {
            // The unexpected reason is streamed into the failure message so the cause is visible.
            EXPECT_FALSE(problemas.contains(numero)) << problemas.value(numero).toStdString();
            EXPECT_TRUE(leitura.Linhas.contains(numero));
            continue;
        }
        EXPECT_EQ(problemas.value(numero), QString::fromUtf8(casos[i].Motivo));
        EXPECT_FALSE(leitura.Linhas.contains(numero));
    }
    // Clientes and Linhas are parallel lists, and the lookup below relies on that.
    ASSERT_EQ(leitura.Clientes.size(), leitura.Linhas.size());

    // What the imported lines carry.
    const auto cliente = [&](int linha) {
        // This is called only for line numbers that the loop above expected to be imported.
        return leitura.Clientes[leitura.Linhas.indexOf(linha)];
    };
    // The generator pads the login to 15 characters with zeros, and reading gives back the
    // unpadded login.
    EXPECT_EQ(cliente(1).Login, G::Cliente(1).Login); // leading zeros dropped
    EXPECT_EQ(cliente(1).Nome, G::Cliente(1).Nome);
    EXPECT_EQ(cliente(1).CampoAgrupamento[2], G::Cliente(1).CampoAgrupamento[2]);
    EXPECT_EQ(cliente(3).CampoAgrupamento[0], QString());
    EXPECT_EQ(cliente(3).Cep, G::Cliente(3).Cep);
    // An empty birth date is imported as this value rather than being rejected.
    EXPECT_EQ(cliente(6).DataNascimento, QStringLiteral("01/01/2000"));
    // A card number that mixes letters and digits keeps only its digits: "12A4" becomes "124".
    EXPECT_EQ(cliente(8).NumeroCartaoPermanente, QStringLiteral("124"));
    EXPECT_EQ(cliente(9).NumeroCartaoPermanente, QString());
}

TEST(ArquivoImportacaoAcademicaTest, LoginComZerosEBrancosAEsquerdaEADireita)
{
    // The login field "000123" plus 9 blanks yields "123", so both the leading zeros and the
    // trailing blanks are dropped.
    const QString linha = QStringLiteral("000123         ") + QString(400, QLatin1Char(' '));
    EXPECT_EQ(TArquivoImportacaoAcademica::InterpretarLinha(linha).Login, QStringLiteral("123"));
    // A 15-character line, far below the minimum, still yields a login. Ten zeros are dropped and
    // the inner '/' is kept.
    EXPECT_EQ(TArquivoImportacaoAcademica::InterpretarLinha(QStringLiteral("000000000012/34")).Login,
        QStringLiteral("12/34"));
}

// The same 20 clients, written once in UTF-8 and once in Windows-1252, must read identically.
TEST(ArquivoImportacaoAcademicaTest, ArquivosEmUtf8EEmWindows1252DaoOsMesmosClientes)
{
    QStringList linhas;
    for (int n = 1; n <= 20; ++n)
        linhas << G::Linha(G::Cliente(n));
    QTemporaryDir pasta;
    QList<TLeituraArquivo> leituras;
    for (const bool utf8 : { true, false }) {
        const QString caminho
            = pasta.filePath(utf8 ? QStringLiteral("utf8.txt") : QStringLiteral("cp1252.txt"));
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(G::Arquivo(linhas, utf8));
        arquivo.close();
        leituras << LerArquivo(caminho);
    }
    for (const TLeituraArquivo& leitura : leituras) {
        EXPECT_TRUE(leitura.Problemas.isEmpty());
        ASSERT_EQ(leitura.Clientes.size(), 20);
        for (int n = 1; n <= 20; ++n) {
            const TCliente& lido = leitura.Clientes[n - 1];
            const TCliente esperado = G::Cliente(n);
            EXPECT_EQ(lido.Nome, esperado.Nome);
            // The accented "Funcionários" exposes any wrong decoding.
            EXPECT_EQ(lido.Bairro, QStringLiteral("Funcionários"));
            EXPECT_EQ(lido.CampoAgrupamento[1], esperado.CampoAgrupamento[1]);
            EXPECT_EQ(lido.Cep, esperado.Cep);
        }
    }
}

TEST(ArquivoImportacaoAcademicaTest, DecodificacaoWindows1252EBomUtf8)
{
    // "Ação “1” – €" in Windows-1252: the 0x80-0x9F range is not Latin-1.
    const QByteArray cp1252("A\xE7\xE3o \x93"
                            "1\x94 \x96 \x80");
    EXPECT_EQ(TArquivoImportacaoAcademica::Decodificar(cp1252), QStringLiteral("Ação “1” – €"));
    // A leading UTF-8 byte order mark is removed before the text is decoded.
    EXPECT_EQ(TArquivoImportacaoAcademica::Decodificar(
                  QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ação").toUtf8()),
        QStringLiteral("Ação"));
    // A line break of either kind; no line after the last break.
    EXPECT_EQ(TArquivoImportacaoAcademica::Linhas("a\r\nb\nc\r\n"),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    // Empty input gives no lines at all.
    EXPECT_TRUE(TArquivoImportacaoAcademica::Linhas(QByteArray()).isEmpty());
}

// Five grouping titles are given, and only two of them are non-empty.
TEST(ArquivoImportacaoAcademicaTest, LeiauteTerminaComOsTitulosDeAgrupamentoConfigurados)
{
    TDmImportacaoAcademica modulo(nullptr, nullptr,
        { QString(), QStringLiteral("Curso"), QString(), QStringLiteral("Turma"), QString() });
    // Each layout row holds a field name in column 0 and its width in column 1.
    TDataSet& leiaute = *modulo.MemDadosImportacao;
    QStringList campos;
    for (int linha = 0; linha < leiaute.RecordCount(); ++linha)
        campos << leiaute.ValorNaLinha(linha, 0).toString() + QLatin1Char(' ')
                + leiaute.ValorNaLinha(linha, 1).toString();
    // Rows 0 to 13 are the 14 fixed fields, ending with CEP. After them only the titled groupings
    // follow, each 100 wide, and the empty titles get no row.
    EXPECT_EQ(campos.mid(13),
        (QStringList { QStringLiteral("CEP 9"), QStringLiteral("Curso 100"), QStringLiteral("Turma 100") }));
    EXPECT_EQ(campos.first(), QStringLiteral("Login 15"));
}

} // namespace
