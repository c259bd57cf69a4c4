#include "data/TKelvoDominio.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

namespace {
struct ComboFalso : IComboCodigoDescricao
{
    void DefinirItensCodigoDescricao(const QStringList& d, const QStringList& c) override
    {
        descricoes = d;
        codigos = c;
    }
    QStringList descricoes{QStringLiteral("antigo")};
    QStringList codigos{QStringLiteral("X")};
};
} // namespace

TEST(Dominio, DescricaoPorCodigoSemCaixa)
{
    const auto& tipo = KelvoDominio_ProdutoTipo();
    EXPECT_EQ(tipo.Descricao(QStringLiteral("fin")), QStringLiteral("Final"));
    EXPECT_EQ(tipo.Descricao(QStringLiteral("PRE")), QStringLiteral("Preparado na cantina"));
    EXPECT_EQ(tipo.Descricao(QStringLiteral("XYZ")), QString());
    EXPECT_EQ(KelvoDominio_BackupTipo().Descricao(QStringLiteral("c")), QStringLiteral("Completo"));
}

TEST(Dominio, PreencherComboSubstituiOsItensNaOrdem)
{
    ComboFalso combo;
    KelvoDominio_ProdutoTipo().PreencherCombo(combo);
    EXPECT_EQ(combo.descricoes, (QStringList{QStringLiteral("Ingrediente"), QStringLiteral("Final"),
                                             QStringLiteral("Preparado na cantina")}));
    EXPECT_EQ(combo.codigos, (QStringList{QStringLiteral("ING"), QStringLiteral("FIN"), QStringLiteral("PRE")}));
}

TEST(Dominio, SemListaFalha)
{
    try {
        TKelvoDominio dominio(std::nullopt);
        FAIL();
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista de domínio não definida."));
    }
}
