#include "access/TDmControleAcesso2.h"
#include "data/TDmConexao.h"
#include "reports/RegistroRelatorios.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TextoRico.h"
#include "settings/TDmParametroGlobal.h"
#include "support/BancoTeste.h"
#include "support/ControleAcessoTeste.h"
#include "support/EsquemaTeste.h"
#include "ui/TFrmRichEdit.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

// The header made in the text editor and saved with the global parameters is what the next
// report reads as CABECALHO and lays out as rich text, formatting included, without a new
// login.

namespace {

class CabecalhoRelatorioTest : public ::testing::TestWithParam<Motor>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*banco);
        ConectarComEsquemaReal(conexao, *banco);
        DmConexao = &conexao;
        DmControleAcesso2 = &acesso;
        RegistrarRelatorios();
    }
    void TearDown() override { DmConexao = nullptr; }

    /// CABECALHO as a report run reads it, laid out as the report's rich text lays it out.
    static TTextoRico Cabecalho()
    {
        for (const TVariavelScript& v : RegistroScript::Variaveis())
            if (v.Nome == QStringLiteral("CABECALHO"))
                return TTextoRico(v.Valor().toString().toUtf8(), 150);
        ADD_FAILURE() << "CABECALHO não registrada";
        return {};
    }

    std::unique_ptr<BancoTeste> banco;
    TDmConexao conexao;
    TDmControleAcesso2 acesso { nullptr, &conexao };
    TGuardaControleAcesso guardaAcesso;
};

TEST_P(CabecalhoRelatorioTest, CabecalhoDoEditorChegaAoRelatorio)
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
    parametros.dts->Open();
    parametros.GravarCabecalho(TFrmRichEdit::GerarTextoRtf(documento));

    const TTextoRico relatorio = Cabecalho();
    const QString texto = relatorio.Texto();
    EXPECT_TRUE(texto.contains(QStringLiteral("Colégio Santa Helena"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Rua das Flores, 120 — Curitiba"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("\\rtf"))) << "printed as text, not as its code";
    const QString html = relatorio.Html();
    const qsizetype titulo = html.indexOf(QStringLiteral("Colégio Santa Helena"));
    ASSERT_GE(titulo, 0);
    EXPECT_GE(html.lastIndexOf(QStringLiteral("font-weight:bold"), titulo), 0) << html.toStdString();

    // Changed again: the next report prints the new header.
    QTextDocument outro;
    outro.setPlainText(QStringLiteral("Escola Nova"));
    parametros.GravarCabecalho(TFrmRichEdit::GerarTextoRtf(outro));
    const QString depois = Cabecalho().Texto();
    EXPECT_TRUE(depois.contains(QStringLiteral("Escola Nova")));
    EXPECT_FALSE(depois.contains(QStringLiteral("Santa Helena")));
}

INSTANTIATE_TEST_SUITE_P(Motores, CabecalhoRelatorioTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
