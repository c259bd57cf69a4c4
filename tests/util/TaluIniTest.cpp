/*
 * Tests TArquivoIni, which reads and edits an INI file on disk, and the free functions that work
 * on TALU.INI in the folder named by an environment variable. Section and key lookups ignore case
 * and surrounding blanks, quotes around values are stripped, and a section name that appears twice
 * is searched in file order. Each read opens the file afresh. Each write goes under a lock file
 * and keeps every other byte, the line endings and the encoding: UTF-8 with or without BOM, or
 * Windows-1252. Names or values that would break the file's structure are refused.
 */
#include "util/TaluIni.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <ostream>

using namespace Qt::StringLiterals;

// Lets gtest print QString values as quoted text in failure messages.
static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Fixture giving each test its own empty temporary folder, which is removed with the fixture.
class TaluIniTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pasta.isValid()); }

    QString Caminho(const QString& nome = u"teste.ini"_s) const { return m_pasta.filePath(nome); }

    // Writes raw bytes so each test controls the encoding and line endings exactly.
    static void Escrever(const QString& caminho, const QByteArray& bytes)
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // Returns an empty array when the file cannot be opened, for instance after it was removed.
    static QByteArray Ler(const QString& caminho)
    {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return QByteArray();
        return arquivo.readAll();
    }

    QTemporaryDir m_pasta;
};

// Written by another program: CRLF, odd spacing and case, comments, quotes, and
// Windows-1252 bytes (\xE7 = ç, \xE3 = ã, \x80 = €).
const QByteArray ArquivoLegado = "; Arquivo de configura\xE7\xE3o\r\n"
                                 "\r\n"
                                 "  [ Config ]  \r\n"
                                 "NumeroServidorAtivo = 3\r\n"
                                 "03NomeBD=Cantina\r\n"
                                 "# comentario=nao e chave\r\n"
                                 "linha solta sem igual\r\n"
                                 "   03NomeServidor   =   servidor\\inst   \r\n"
                                 "Descricao=\"  com brancos  \"\r\n"
                                 "Moeda=\x80 e a\xE7\xFA"
                                 "car\r\n"
                                 "\r\n"
                                 "[ImpressoraMatricial]\r\n"
                                 "Porta=LPT1\r\n"
                                 "Colunas= 48\r\n"
                                 "PularLinhas=dez\r\n"
                                 "\r\n"
                                 "[Config]\r\n"
                                 "Extra=segunda secao\r\n";

// Names match regardless of case and surrounding blanks, and quotes keep the blanks inside them.
// Keys from both [Config] sections are found and listed in file order. Colunas= 48 reads as 48,
// while PularLinhas=dez falls back to the default 7.
TEST_F(TaluIniTest, ReadsAFileWrittenByAnotherProgram)
{
    Escrever(Caminho(), ArquivoLegado);
    const TArquivoIni ini(Caminho());
    EXPECT_EQ(ini.LerInteiro(u"config"_s, u"NUMEROSERVIDORATIVO"_s, 0), 3);
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"03nomebd"_s, QString()), "Cantina");
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"03NomeServidor"_s, QString()), "servidor\\inst");
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"Descricao"_s, QString()), "  com brancos  ");
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"Moeda"_s, QString()), "€ e açúcar");
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"Extra"_s, QString()), "segunda secao");
    EXPECT_EQ(ini.LerTexto(u" Config "_s, u" Extra "_s, QString()), "segunda secao");
    EXPECT_EQ(ini.LerInteiro(u"ImpressoraMatricial"_s, u"Colunas"_s, 0), 48);
    EXPECT_EQ(ini.LerInteiro(u"ImpressoraMatricial"_s, u"PularLinhas"_s, 7), 7);
    EXPECT_EQ(ini.LerTexto(u"ImpressoraMatricial"_s, u"NomeBD"_s, u"x"_s), "x");
    // Comments and lines without "=" are not keys; keys belong to their own section only.
    EXPECT_FALSE(ini.ExisteChave(u"Config"_s, u"# comentario"_s));
    EXPECT_FALSE(ini.ExisteChave(u"Config"_s, u"Porta"_s));
    EXPECT_TRUE(ini.ExisteChave(u"CONFIG"_s, u"moeda"_s));
    EXPECT_EQ(ini.LerChaves(u"config"_s),
        (QStringList { "NumeroServidorAtivo", "03NomeBD", "03NomeServidor", "Descricao", "Moeda", "Extra" }));
    EXPECT_TRUE(ini.LerChaves(u"Nenhuma"_s).isEmpty());
}

// An updated key keeps its original spelling and place, a new key goes at the end of the first
// matching section, and a new section is appended at the end. All text is written in the file's
// own Windows-1252 with CRLF.
TEST_F(TaluIniTest, WritingKeepsEverythingElseByteForByte)
{
    Escrever(Caminho(), ArquivoLegado);
    TArquivoIni ini(Caminho());
    ini.GravarTexto(u"CONFIG"_s, u"03nomebd"_s, u"Padaria São José"_s);
    ini.GravarInteiro(u"ImpressoraMatricial"_s, u"MargemEsquerda"_s, 2);
    ini.GravarTexto(u"Login"_s, u"Cantina"_s, u"4"_s);
    ini.GravarTexto(u"Config"_s, u"Novo"_s, u"€"_s);

    QByteArray esperado = ArquivoLegado;
    esperado.replace("03NomeBD=Cantina", "03NomeBD=Padaria S\xE3o Jos\xE9");
    esperado.replace("Moeda=\x80 e a\xE7\xFA"
                     "car\r\n",
        "Moeda=\x80 e a\xE7\xFA"
        "car\r\nNovo=\x80\r\n");
    esperado.replace("PularLinhas=dez\r\n", "PularLinhas=dez\r\nMargemEsquerda=2\r\n");
    esperado += "[Login]\r\nCantina=4\r\n";
    EXPECT_EQ(Ler(Caminho()), esperado);
    EXPECT_EQ(ini.LerTexto(u"Config"_s, u"03NomeBD"_s, QString()), "Padaria São José");

    // No temporary or lock file is left behind.
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files), QStringList { "teste.ini" });
}

TEST_F(TaluIniTest, KeepsLineEndingsAndEncodingOfTheFile)
{
    // LF, UTF-8 with BOM, last line without a line break.
    Escrever(Caminho(), "\xEF\xBB\xBF[A]\nx=ção\ny=1");
    TArquivoIni ini(Caminho());
    EXPECT_EQ(ini.LerTexto(u"A"_s, u"x"_s, QString()), "ção");
    ini.GravarTexto(u"A"_s, u"z"_s, u"中"_s);
    // The BOM and LF endings are kept, and the missing final break is added before the new line.
    EXPECT_EQ(Ler(Caminho()), "\xEF\xBB\xBF[A]\nx=ção\ny=1\nz=中\n");

    // A new file: UTF-8 without BOM, CRLF.
    TArquivoIni novo(Caminho(u"novo.ini"_s));
    novo.GravarTexto(u"Sec"_s, u"Chave"_s, u"Não"_s);
    novo.GravarTexto(u"Sec"_s, u"Outra"_s, u"1"_s);
    EXPECT_EQ(Ler(novo.Caminho()), "[Sec]\r\nChave=Não\r\nOutra=1\r\n");

    // A Windows-1252 file stays Windows-1252; what it cannot hold becomes '?'.
    Escrever(Caminho(u"ansi.ini"_s), "[A]\r\nx=a\xE7\r\n");
    TArquivoIni ansi(Caminho(u"ansi.ini"_s));
    ansi.GravarTexto(u"A"_s, u"y"_s, u"é中"_s);
    EXPECT_EQ(Ler(ansi.Caminho()), "[A]\r\nx=a\xE7\r\ny=\xE9?\r\n");

    // A byte that only starts a UTF-8 sequence, at the very end, is Windows-1252 too.
    Escrever(Caminho(u"corte.ini"_s), "[A]\r\nx=a\xC3");
    EXPECT_EQ(TArquivoIni(Caminho(u"corte.ini"_s)).LerTexto(u"A"_s, u"x"_s, QString()), "aÃ");
}

// The same key is rewritten each time and must read back unchanged. This covers blanks at the
// ends, surrounding quotes, '=', ';', '#', bracketed text, an empty string, and in this new UTF-8
// file also 中. Only one key remains.
TEST_F(TaluIniTest, ValuesReadBackExactly)
{
    TArquivoIni ini(Caminho());
    const QString valores[] = {
        u"  brancos nas pontas "_s,
        u"\"entre aspas\""_s,
        u"a=b;c#d"_s,
        u"\""_s,
        u"[Secao]"_s,
        QString(),
        u"açúcar € 中"_s,
    };
    for (const QString& valor : valores) {
        ini.GravarTexto(u"S"_s, u"K"_s, valor);
        EXPECT_EQ(ini.LerTexto(u"S"_s, u"K"_s, u"padrão"_s), valor);
    }
    EXPECT_EQ(ini.LerChaves(u"S"_s), QStringList { "K" });
}

TEST_F(TaluIniTest, IntegersAndDefaults)
{
    TArquivoIni ini(Caminho());
    // Before the file exists, each read returns its default.
    EXPECT_EQ(ini.LerTexto(u"S"_s, u"K"_s, u"p"_s), "p");
    EXPECT_EQ(ini.LerInteiro(u"S"_s, u"K"_s, 9), 9);
    EXPECT_FALSE(ini.ExisteChave(u"S"_s, u"K"_s));
    EXPECT_TRUE(ini.LerChaves(u"S"_s).isEmpty());
    ini.ApagarChave(u"S"_s, u"K"_s);
    EXPECT_FALSE(QFile::exists(Caminho())) << "a delete must not create the file";

    Escrever(Caminho(), "[S]\nA= -7 \nB=12abc\nC=\nD=1.5\nE=\" 8 \"\nF=99999999999\nG=+3\n");
    struct Caso
    {
        const char* chave;
        int esperado;
    };
    // A trims to -7 and E loses its quotes and blanks to give 8, and +3 is accepted. 12abc, an
    // empty value, 1.5, 99999999999 (beyond int) and the missing H all give the default 5.
    const Caso casos[]
        = { { "A", -7 }, { "B", 5 }, { "C", 5 }, { "D", 5 }, { "E", 8 }, { "F", 5 }, { "G", 3 }, { "H", 5 } };
    for (const Caso& c : casos)
        EXPECT_EQ(ini.LerInteiro(u"S"_s, QString::fromUtf8(c.chave), 5), c.esperado) << c.chave;

    ini.GravarInteiro(u"S"_s, u"B"_s, -42);
    EXPECT_EQ(ini.LerInteiro(u"S"_s, u"B"_s, 0), -42);
}

// Two instances share one path and no contents are kept between calls. So the other instance's
// write, a direct edit and removal of the file all show on the next read.
TEST_F(TaluIniTest, NothingIsCached)
{
    TArquivoIni escritor(Caminho());
    const TArquivoIni leitor(Caminho());
    escritor.GravarTexto(u"S"_s, u"K"_s, u"1"_s);
    EXPECT_EQ(leitor.LerTexto(u"S"_s, u"K"_s, QString()), "1");
    Escrever(Caminho(), "[S]\r\nK=2\r\n");
    EXPECT_EQ(leitor.LerTexto(u"S"_s, u"K"_s, QString()), "2");
    QFile::remove(Caminho());
    EXPECT_EQ(leitor.LerTexto(u"S"_s, u"K"_s, u"sumiu"_s), "sumiu");
}

// Reads take the first match across same-named sections, so K gives 1 while L is found in the
// second [s]. A write changes only that first match, but ApagarChave removes every K in every S
// section and leaves [T] alone.
TEST_F(TaluIniTest, DuplicatesAndDeletion)
{
    Escrever(Caminho(), "[S]\nK=1\nk=2\n[T]\nK=t\n[s]\nK=3\nL=4\n");
    TArquivoIni ini(Caminho());
    EXPECT_EQ(ini.LerTexto(u"S"_s, u"K"_s, QString()), "1");
    EXPECT_EQ(ini.LerTexto(u"S"_s, u"L"_s, QString()), "4");
    ini.GravarTexto(u"S"_s, u"K"_s, u"novo"_s);
    EXPECT_EQ(Ler(Caminho()), "[S]\nK=novo\nk=2\n[T]\nK=t\n[s]\nK=3\nL=4\n");
    ini.ApagarChave(u"s"_s, u"k"_s);
    EXPECT_EQ(Ler(Caminho()), "[S]\n[T]\nK=t\n[s]\nL=4\n");
    EXPECT_FALSE(ini.ExisteChave(u"S"_s, u"K"_s));
    // A new key goes to the first section of that name, before its trailing blank lines.
    Escrever(Caminho(), "[S]\nA=1\n\n\n[T]\n");
    ini.GravarTexto(u"S"_s, u"B"_s, u"2"_s);
    ini.GravarTexto(u"T"_s, u"C"_s, u"3"_s);
    EXPECT_EQ(Ler(Caminho()), "[S]\nA=1\nB=2\n\n\n[T]\nC=3\n");
}

// A line break in a value, '=' in a key, ']' in a section name, and blank or empty names all
// throw, and the file stays untouched.
TEST_F(TaluIniTest, RefusesWhatWouldCorruptTheFile)
{
    Escrever(Caminho(), "[S]\r\nK=1\r\n");
    TArquivoIni ini(Caminho());
    EXPECT_THROW(ini.GravarTexto(u"S"_s, u"K"_s, u"1\r\n[X]\r\nY=2"_s), EKelvora);
    EXPECT_THROW(ini.GravarTexto(u"S"_s, u"A=B"_s, u"1"_s), EKelvora);
    EXPECT_THROW(ini.GravarTexto(u"S]"_s, u"A"_s, u"1"_s), EKelvora);
    EXPECT_THROW(ini.GravarTexto(u" "_s, u"A"_s, u"1"_s), EKelvora);
    EXPECT_THROW(ini.GravarTexto(u"S"_s, u""_s, u"1"_s), EKelvora);
    EXPECT_EQ(Ler(Caminho()), "[S]\r\nK=1\r\n");

    // A file in a folder that does not exist cannot be written: an error, not silence.
    TArquivoIni perdido(Caminho(u"nao/existe.ini"_s));
    EXPECT_THROW(perdido.GravarTexto(u"S"_s, u"K"_s, u"1"_s), EKelvora);
}

// While another holder keeps the .lock file beside the INI, a write throws with an in-use message
// and the file is unchanged. Reads ignore the lock, and once it is released the write goes
// through.
TEST_F(TaluIniTest, ConcurrentWriterHoldsTheLock)
{
    Escrever(Caminho(), "[S]\r\nK=1\r\n");
    QLockFile outro(Caminho() + u".lock"_s);
    ASSERT_TRUE(outro.tryLock(0));
    TArquivoIni ini(Caminho());
    try {
        ini.GravarTexto(u"S"_s, u"K"_s, u"2"_s);
        FAIL() << "no error while the file is locked";
    } catch (const EKelvora& e) {
        EXPECT_TRUE(e.Mensagem().contains(u"está em uso por outro programa"_s)) << e.Mensagem().toStdString();
    }
    EXPECT_EQ(Ler(Caminho()), "[S]\r\nK=1\r\n");
    // Reading never waits for the lock.
    EXPECT_EQ(ini.LerTexto(u"S"_s, u"K"_s, QString()), "1");
    outro.unlock();
    ini.GravarTexto(u"S"_s, u"K"_s, u"2"_s);
    EXPECT_EQ(ini.LerTexto(u"S"_s, u"K"_s, QString()), "2");
}

// Points the environment variable at the temporary folder. It then checks that the free functions
// use TALU.INI there, create it with CRLF and match names regardless of case. Finally it restores
// the variable's earlier state.
TEST_F(TaluIniTest, TaluIniLivesInTheProgramFolder)
{
    const QByteArray antigo = qgetenv("KELVORA_HOME");
    const bool existia = qEnvironmentVariableIsSet("KELVORA_HOME");
    qputenv("KELVORA_HOME", QFile::encodeName(m_pasta.path()));

    EXPECT_EQ(CaminhoTaluIni(), QDir(m_pasta.path()).filePath(u"TALU.INI"_s));
    EXPECT_EQ(LerInteiroIni(u"Config"_s, u"NumeroServidorAtivo"_s, 0), 0);
    GravarInteiroIni(u"Login"_s, u"Cantina"_s, 3);
    GravarTextoIni(u"Formulario_Persistencia"_s, u"TFrmCliente_Posicao"_s, u"10;20;640;480"_s);
    EXPECT_EQ(LerInteiroIni(u"login"_s, u"cantina"_s, 0), 3);
    EXPECT_EQ(
        LerTextoIni(u"Formulario_Persistencia"_s, u"TFrmCliente_Posicao"_s, QString()), "10;20;640;480");
    EXPECT_EQ(Ler(m_pasta.filePath(u"TALU.INI"_s)),
        "[Login]\r\nCantina=3\r\n[Formulario_Persistencia]\r\nTFrmCliente_Posicao=10;20;640;480\r\n");

    if (existia)
        qputenv("KELVORA_HOME", antigo);
    else
        qunsetenv("KELVORA_HOME");
}

} // namespace
