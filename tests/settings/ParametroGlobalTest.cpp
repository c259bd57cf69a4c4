/*
 * Tests the global parameters against each database engine. The fixture connects to a test
 * database with the real schema and points the globals DmConexao and DmControleAcesso2 at its own
 * connection and access module. Each test edits the single TbParametroGlobal row through
 * TDmParametroGlobal or one of the two logo modules. It then checks the stored columns with raw
 * SQL and the session copies held in `acesso`. The last test needs no database: it writes and
 * reads the "ImpressoraMatricial" ini section through TConfiguracaoComprovante while a
 * TPastaKelvoraTemporaria is in scope.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TDataSet.h"
#include "data/TDmConexao.h"
#include "settings/TConfiguracaoComprovante.h"
#include "settings/TDmParametroGlobal.h"
#include "settings/TDmParametroGlobalLogotipoDireita.h"
#include "settings/TDmParametroGlobalLogotipoEsquerda.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "support/JanelasRoteiro.h"
#include "util/Ansi.h"
#include "util/Excecoes.h"
#include "util/TaluIni.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

// The global parameters' modules on both engines, and the receipt printer settings.

namespace {

// Each test runs once per Motor value given at the instantiation below.
class ParametroGlobalTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The data modules reach the connection and the session through these globals, so they
        // must point at this test's objects before any module is built. TearDown resets only
        // DmConexao.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
    }
    void TearDown() override { DmConexao = nullptr; }

    // The query has no WHERE, so it relies on TbParametroGlobal holding one row; the tests assert
    // that count. The column name is pasted into the SQL, so pass only fixed column names.
    QVariant Valor(const QString& coluna)
    {
        return conexao.ObterValor(QStringLiteral("SELECT %1 FROM TbParametroGlobal").arg(coluna));
    }
    // The null test is done in SQL and comes back as 1 or 0, so the test compares a plain integer
    // rather than the null state of a driver-built QVariant.
    bool Nulo(const QString& coluna)
    {
        return conexao
                   .ObterValor(
                       QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN 1 ELSE 0 END FROM TbParametroGlobal")
                           .arg(coluna))
                   .toInt()
            == 1;
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    // `conexao` is declared above `acesso`, so it is constructed first and destroyed last, and the
    // pointer handed to `acesso` stays valid for its whole life.
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
};

// Each case edits the row, posts it and checks three things: the stored columns, their null state
// and the session's copy of the parameters.
TEST_P(ParametroGlobalTest, GravaTodasAsColunasEAnulaOProxyVazio)
{
    TDmParametroGlobal modulo(nullptr, &conexao);
    TDataSet* dts = modulo.dts;
    dts->Open();
    ASSERT_EQ(dts->RecordCount(), 1);
    // A fresh schema holds the row with Id 1 and the default title "Ano de ensino".
    EXPECT_EQ(dts->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
    EXPECT_EQ(dts->FieldByName(QStringLiteral("TituloCampoClienteAgrupamento2"))->AsString(),
        QStringLiteral("Ano de ensino"));

    struct Caso
    {
        const char* servidor;
        QVariant porta;
        const char* usuario;
        const char* senha;
        // True when all four proxy columns are expected to be null after posting.
        bool nulos;
    };
    // Empty texts and port 0 become null; filled values are stored as typed.
    const Caso casos[] = {
        { "proxy.escola.br", 3128, "cantina", "s3gredo", false },
        { "", 0, "", "", true },
        { "", QVariant(), "", "", true },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.servidor);
        dts->Edit();
        dts->FieldByName(QStringLiteral("AtualizadorProxyServidor"))
            ->SetValue(QString::fromLatin1(caso.servidor));
        dts->FieldByName(QStringLiteral("AtualizadorProxyPorta"))->SetValue(caso.porta);
        dts->FieldByName(QStringLiteral("AtualizadorProxyUsername"))
            ->SetValue(QString::fromLatin1(caso.usuario));
        dts->FieldByName(QStringLiteral("AtualizadorProxySenha"))->SetValue(QString::fromLatin1(caso.senha));
        dts->FieldByName(QStringLiteral("TituloCampoClienteAgrupamento2"))->SetValue(QStringLiteral("Série"));
        // The flag follows `nulos` only so that it changes between cases: it is true in the first
        // case and false in the other two.
        dts->FieldByName(QStringLiteral("StImprimirComprovantePosEntregaProduto"))->SetAsBoolean(!caso.nulos);
        dts->Post();
        for (const char* coluna : { "AtualizadorProxyServidor", "AtualizadorProxyPorta",
                 "AtualizadorProxyUsername", "AtualizadorProxySenha" })
            EXPECT_EQ(Nulo(QString::fromLatin1(coluna)), caso.nulos) << coluna;
        // Only the filled case has typed values to compare; in the other cases the columns are
        // null.
        if (!caso.nulos) {
            EXPECT_EQ(Valor(QStringLiteral("AtualizadorProxyPorta")).toInt(), 3128);
            EXPECT_EQ(Valor(QStringLiteral("AtualizadorProxySenha")).toString(), QStringLiteral("s3gredo"));
        }
        EXPECT_EQ(
            Valor(QStringLiteral("TituloCampoClienteAgrupamento2")).toString(), QStringLiteral("Série"));
        EXPECT_EQ(Valor(QStringLiteral("StImprimirComprovantePosEntregaProduto")).toBool(), !caso.nulos);
        // The session reads the saved row at once.
        EXPECT_EQ(acesso.ParametroGlobal.TituloCampoClienteAgrupamento2, QStringLiteral("Série"));
        // In the empty cases the session holds an empty text while the column is null; QString
        // treats null and empty as equal here.
        EXPECT_EQ(acesso.ParametroGlobal.AtualizadorProxyServidor, QString::fromLatin1(caso.servidor));
        EXPECT_EQ(acesso.ParametroGlobal.StImprimirComprovantePosEntregaProduto, !caso.nulos);
    }
    // The read-only columns go back as they were read.
    EXPECT_EQ(Valor(QStringLiteral("AtualizadorVersaoBD")).toInt(),
        dts->FieldByName(QStringLiteral("AtualizadorVersaoBD"))->AsInteger());
    // Posting updates the one row and never inserts a second.
    EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbParametroGlobal")).toInt(), 1);
}

// The header is written as bytes, stored as text and refused whole when it is over
// TamanhoMaximoCabecalho.
TEST_P(ParametroGlobalTest, CabecalhoGravadoComoTextoEComLimite)
{
    TDmParametroGlobal modulo(nullptr, &conexao);
    modulo.dts->Open();
    // RTF of Windows-1252 bytes (as a word processor may write it, 8-bit) survives the memo.
    const QByteArray rtf = QByteArray("{\\rtf1\\ansi\\ansicpg1252 Escola S\xe3o Jos\xe9 \\'80 }");
    modulo.GravarCabecalho(rtf);
    // Cabecalho gives back the same bytes that were written, while the column and the session hold
    // the decoded text checked below.
    EXPECT_EQ(modulo.Cabecalho(), rtf);
    EXPECT_EQ(Valor(QStringLiteral("CabecalhoPersonalizado")).toString(),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 Escola São José \\'80 }"));
    EXPECT_EQ(acesso.Operador.ParametroSessao.CabecalhoPersonalizado,
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 Escola São José \\'80 }"));

    // One byte over the limit is refused and nothing changes.
    const QByteArray grande = QByteArray("{\\rtf1 ")
        + QByteArray(TDmParametroGlobal::TamanhoMaximoCabecalho - 7, 'x') + QByteArray("}");
    // "{\\rtf1 " is 7 bytes, so 7 + (max − 7) + 1 for the closing brace gives max + 1 bytes.
    ASSERT_EQ(grande.size(), TDmParametroGlobal::TamanhoMaximoCabecalho + 1);
    EXPECT_THROW(modulo.GravarCabecalho(grande), EKelvora);
    // The refused write leaves no edit pending on the dataset.
    EXPECT_EQ(modulo.dts->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(modulo.Cabecalho(), rtf);
    // ParaAnsi turns the stored text back into bytes, so the check shows the earlier header is
    // still stored unchanged.
    EXPECT_EQ(ParaAnsi(Valor(QStringLiteral("CabecalhoPersonalizado")).toString()), rtf);
    // Dropping the last two bytes ("x}") and adding "}" gives max + 1 − 2 + 1 = max bytes, exactly
    // the limit, and this write is accepted.
    modulo.GravarCabecalho(grande.left(grande.size() - 2) + "}");
    // The header is all ASCII, so the stored text has as many characters as the header had bytes.
    EXPECT_EQ(Valor(QStringLiteral("CabecalhoPersonalizado")).toString().size(),
        TDmParametroGlobal::TamanhoMaximoCabecalho);
    EXPECT_EQ(TDmParametroGlobal::PerguntaTamanhoCabecalho(),
        QStringLiteral("Textos personalizados com tamanho superior a 64 KB podem implicar em lentidão no "
                       "sistema. Deseja gravar assim mesmo?"));
}

// The same steps run once for the left logo module and once for the right one.
TEST_P(ParametroGlobalTest, LogotiposGravadosApagadosERelidos)
{
    TDmParametroGlobalLogotipoEsquerda esquerda(nullptr, &conexao);
    TDmParametroGlobalLogotipoDireita direita(nullptr, &conexao);
    struct Caso
    {
        TDmParametroGlobalLogotipo* modulo;
        // A pointer to the member of TParametroSessao that mirrors this module's column.
        QByteArray TParametroSessao::*sessao;
        // The other logo column, which must stay null while this module writes.
        const char* outra;
    };
    const Caso casos[] = {
        { &esquerda, &TParametroSessao::LogotipoEsquerda, "LogotipoDireita" },
        { &direita, &TParametroSessao::LogotipoDireita, "LogotipoEsquerda" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modulo->Coluna().toStdString());
        TDataSet* dts = caso.modulo->dts;
        dts->Open();
        ASSERT_EQ(dts->RecordCount(), 1);
        EXPECT_EQ(dts->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
        EXPECT_TRUE(dts->FieldByName(caso.modulo->Coluna())->IsNull());

        // The bytes end with the column name, so the two modules store different values.
        const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0 logo ") + caso.modulo->Coluna().toLatin1();
        dts->Edit();
        dts->FieldByName(caso.modulo->Coluna())->SetValue(jpeg);
        dts->Post();
        EXPECT_EQ(Valor(caso.modulo->Coluna()).toByteArray(), jpeg);
        EXPECT_TRUE(Nulo(QString::fromLatin1(caso.outra)));
        // Posting refreshes the session's copy at once.
        EXPECT_EQ(acesso.Operador.ParametroSessao.*caso.sessao, jpeg);

        // Deleting clears the column; the row is read again and can take a new picture.
        dts->Delete();
        EXPECT_TRUE(Nulo(caso.modulo->Coluna()));
        EXPECT_EQ(conexao.ObterValor(QStringLiteral("SELECT COUNT(*) FROM TbParametroGlobal")).toInt(), 1);
        ASSERT_EQ(dts->RecordCount(), 1);
        EXPECT_EQ(dts->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
        // The session copy is emptied along with the column.
        EXPECT_TRUE((acesso.Operador.ParametroSessao.*caso.sessao).isEmpty());
    }
}

// The engine name is used as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Motores, ParametroGlobalTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

// ------------------------------------------------------------------------ receipt printer

const QString Secao = QStringLiteral("ImpressoraMatricial");

// A missing key reads as "(ausente)", so an absent key differs from a key stored empty. Driver is
// written empty for the local ports.
QString Chave(const char* chave)
{
    return LerTextoIni(Secao, QString::fromLatin1(chave), QStringLiteral("(ausente)"));
}

TEST(ConfiguracaoComprovanteTest, ListaEEscolhaDoDestino)
{
    TPastaKelvoraTemporaria pasta;
    const QStringList filas
        = { QStringLiteral("Balcao"), QStringLiteral("Cozinha"), QStringLiteral("Secretaria") };
    TConfiguracaoComprovante c(filas);
    // The printer queues come first, in the order given, followed by four local ports and the text
    // file. That makes eight entries, 0 to 7: Cozinha is 1, LPT2 is 4 and the file is 7.
    EXPECT_EQ(c.Destinos(),
        (QStringList { QStringLiteral("Impressora do Windows Balcao"),
            QStringLiteral("Impressora do Windows Cozinha"),
            QStringLiteral("Impressora do Windows Secretaria"), QStringLiteral("Impressora local via LPT1:"),
            QStringLiteral("Impressora local via LPT2:"), QStringLiteral("Impressora local via COM1:"),
            QStringLiteral("Impressora local via COM2:"),
            QStringLiteral("Arquivo texto (Teste de impressão.txt)") }));

    // Nothing written yet: type 1, spinners 0, the first entry.
    c.Ler();
    EXPECT_EQ(c.TipoImpressao, 1);
    EXPECT_EQ(c.IndiceDestino, 0);
    EXPECT_EQ(c.MargemEsquerda + c.Colunas + c.PularLinhas, 0);

    // An index into Destinos, with the Driver and Porta keys expected after Gravar. Queues store
    // their name as Driver and "REDE" as Porta; the other entries store an empty Driver and their
    // port or file name.
    struct Caso
    {
        int indice;
        const char* driver;
        const char* porta;
    };
    const Caso casos[] = {
        { 4, "", "LPT2:" },
        { 1, "Cozinha", "REDE" },
        { 3, "", "LPT1:" },
        { 5, "", "COM1:" },
        { 6, "", "COM2:" },
        { 7, "", "Teste de impressão.txt" },
        { 2, "Secretaria", "REDE" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.indice);
        c.IndiceDestino = caso.indice;
        c.TipoImpressao = 2;
        // The defaults give margin 0, 50 columns and 8 lines to skip, so the three keys joined
        // read "0" + "50" + "8" = "0508".
        c.AplicarValoresPadrao();
        c.Gravar();
        EXPECT_EQ(Chave("Driver"), QString::fromLatin1(caso.driver));
        // The file name has a non-ASCII letter, hence fromUtf8.
        EXPECT_EQ(Chave("Porta"), QString::fromUtf8(caso.porta));
        EXPECT_EQ(Chave("NumeroDriver"), QString::number(caso.indice));
        EXPECT_EQ(Chave("Matricial"), QStringLiteral("2"));
        EXPECT_EQ(Chave("MargemEsquerda") + Chave("Colunas") + Chave("PularLinhas"), QStringLiteral("0508"));
        // A new object reads the file just written, to show that Ler restores what Gravar stored.
        TConfiguracaoComprovante lida(filas);
        lida.Ler();
        EXPECT_EQ(lida.IndiceDestino, caso.indice);
        EXPECT_EQ(lida.TipoImpressao, 2);
        EXPECT_EQ(lida.Colunas, 50);
    }

    // A queue found again by name when another was added before it; a removed one falls
    // back to the number written.
    TConfiguracaoComprovante outraOrdem({ QStringLiteral("Almoxarifado"), QStringLiteral("Balcao"),
        QStringLiteral("Cozinha"), QStringLiteral("Secretaria") });
    // The last case wrote Driver "Secretaria" with NumeroDriver 2. In this list Secretaria sits at
    // index 3, so it is found by name and not by the number.
    outraOrdem.Ler();
    EXPECT_EQ(outraOrdem.IndiceDestino, 3);
    TConfiguracaoComprovante semFila({ QStringLiteral("Balcao") });
    semFila.Ler();
    // Without Secretaria the number 2 is used, and in this list entry 2 is LPT2 (Balcao is 0, LPT1
    // is 1).
    EXPECT_EQ(semFila.IndiceDestino, 2);
    EXPECT_EQ(semFila.Destinos().at(2), QStringLiteral("Impressora local via LPT2:"));

    // No entry chosen: the destination keys stay; an unknown type reads as the default.
    GravarTextoIni(Secao, QStringLiteral("Matricial"), QStringLiteral("9"));
    // The number 40 is beyond the eight entries. Driver still holds "Secretaria" from the loop,
    // and the read still finds no entry.
    GravarTextoIni(Secao, QStringLiteral("NumeroDriver"), QStringLiteral("40"));
    GravarTextoIni(Secao, QStringLiteral("Porta"), QStringLiteral("LPT1:"));
    TConfiguracaoComprovante fora(filas);
    fora.Ler();
    EXPECT_EQ(fora.TipoImpressao, 1);
    EXPECT_EQ(fora.IndiceDestino, -1);
    // With IndiceDestino at −1, Gravar leaves NumeroDriver and Porta as they were and rewrites
    // only the type, now 1.
    fora.Gravar();
    EXPECT_EQ(Chave("NumeroDriver"), QStringLiteral("40"));
    EXPECT_EQ(Chave("Porta"), QStringLiteral("LPT1:"));
    EXPECT_EQ(Chave("Matricial"), QStringLiteral("1"));
}

} // namespace
