/*
 * Checks that a header built in a QTextDocument, turned into RTF and stored through the global
 * parameters data module, is what a freshly prepared report prints for the "[CABECALHO]" rich text
 * object. The fixture connects to the real schema on each engine and installs the connection and
 * access module as the globals the report code reads. It then registers the reports. Executar
 * builds a one-band model on every call, so each call reads the header as it is stored at that
 * moment. The test checks the plain text and HTML exports, then stores a second header and checks
 * that the first is gone.
 */
#include "access/TDmControleAcesso2.h"
#include "data/TDmConexao.h"
#include "reports/RegistroRelatorios.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/TPreparador.h"
#include "settings/TDmParametroGlobal.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "ui/TFrmRichEdit.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

// The header made in the text editor and saved with the global parameters is what the next
// report prints as CABECALHO, formatting included, without a new login.

namespace {

class CabecalhoRelatorioTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        // The globals are set before RegistrarRelatorios and before any report is prepared;
        // TearDown clears DmConexao so the pointer does not outlive the member connection.
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        RegistrarRelatorios();
    }
    void TearDown() override { DmConexao = nullptr; }

    /// A report whose title is the rich text object "[CABECALHO]", run now.
    TRelatorioPreparado Executar()
    {
        TObjetoModelo cabecalho;
        cabecalho.Tipo = TTipoObjeto::TextoRico;
        cabecalho.Nome = QStringLiteral("Cabecalho");
        cabecalho.Largura = 150;
        cabecalho.Altura = 20;
        cabecalho.Crescer = true;
        cabecalho.Texto = QStringLiteral("[CABECALHO]");
        TBandaModelo titulo;
        titulo.Tipo = TTipoBanda::Titulo;
        titulo.Nome = QStringLiteral("Titulo");
        titulo.Altura = 20;
        titulo.Objetos = { cabecalho };
        TModeloRelatorio modelo;
        modelo.Nome = QStringLiteral("Teste");
        modelo.Bandas = { titulo };
        // Prepared against the live connection on every call, which is what lets the second call
        // in the test see a header stored after the first.
        return TPreparador(modelo, &conexao, {}).Preparar();
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
};

TEST_P(CabecalhoRelatorioTest, CabecalhoDoEditorSaiNoRelatorio)
{
    // A header as the editor writes it: a bold title, centred, and an address line.
    QTextDocument documento;
    QTextCursor c(&documento);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    negrito.setFontPointSize(14);
    c.insertText(QStringLiteral("Colégio Santa Helena"), negrito);
    c.insertBlock();
    c.insertText(QStringLiteral("Rua das Flores, 120 — Curitiba"), QTextCharFormat());
    TDmParametroGlobal parametros(nullptr, &conexao);
    // The data set is opened before GravarCabecalho writes through it.
    parametros.dts->Open();
    parametros.GravarCabecalho(TFrmRichEdit::GerarTextoRtf(documento));

    const TRelatorioPreparado relatorio = Executar();
    const QString texto = ExportacaoRelatorio::TextoSimples(relatorio);
    EXPECT_TRUE(texto.contains(QStringLiteral("Colégio Santa Helena"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Rua das Flores, 120 — Curitiba"))) << texto.toStdString();
    // The RTF control words must not reach the output, so the stored RTF has to be converted to
    // text rather than printed as it is stored.
    EXPECT_FALSE(texto.contains(QStringLiteral("\\rtf"))) << "printed as text, not as its code";
    const QString html = ExportacaoRelatorio::Html(relatorio);
    const qsizetype titulo = html.indexOf(QStringLiteral("Colégio Santa Helena"));
    ASSERT_GE(titulo, 0);
    // Searching backwards from the title's position finds a bold style placed at or before it, so
    // the character formatting survives into the HTML export.
    EXPECT_GE(html.lastIndexOf(QStringLiteral("font-weight:bold"), titulo), 0) << html.toStdString();

    // Changed again: the next report prints the new header.
    QTextDocument outro;
    outro.setPlainText(QStringLiteral("Escola Nova"));
    // Same data module, not reopened, and no new login: only the stored value changes between the
    // two reports.
    parametros.GravarCabecalho(TFrmRichEdit::GerarTextoRtf(outro));
    const QString depois = ExportacaoRelatorio::TextoSimples(Executar());
    EXPECT_TRUE(depois.contains(QStringLiteral("Escola Nova")));
    EXPECT_FALSE(depois.contains(QStringLiteral("Santa Helena")));
}

// Every test runs once per engine, and each instance is named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, CabecalhoRelatorioTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
