/*
 * Checks the fixed code-and-description lists of the domain module. Descriptions are looked up by
 * code regardless of case, an unknown code gives an empty text, a combo's items are replaced in
 * list order, a missing list is refused at construction, and the UF list stores state
 * abbreviations as its values.
 */
#include "data/TKelvoDominio.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

namespace {
// Records the last lists it was given. It starts with non-empty placeholders, so the test can tell
// that they were replaced and not appended to.
struct ComboFalso : IComboCodigoDescricao
{
    void DefinirItensCodigoDescricao(const QStringList& d, const QStringList& c) override
    {
        descricoes = d;
        codigos = c;
    }
    QStringList descricoes { QStringLiteral("antigo") };
    QStringList codigos { QStringLiteral("X") };
};
} // namespace

TEST(Dominio, DescricaoPorCodigoSemCaixa)
{
    const auto& tipo = KelvoDominio_ProdutoTipo();
    EXPECT_EQ(tipo.Descricao(QStringLiteral("fin")), QStringLiteral("Final"));
    EXPECT_EQ(tipo.Descricao(QStringLiteral("PRE")), QStringLiteral("Preparado na cantina"));
    // An unknown code returns an empty string, not an exception.
    EXPECT_EQ(tipo.Descricao(QStringLiteral("XYZ")), QString());
    EXPECT_EQ(KelvoDominio_BackupTipo().Descricao(QStringLiteral("c")), QStringLiteral("Completo"));
}

TEST(Dominio, PreencherComboSubstituiOsItensNaOrdem)
{
    ComboFalso combo;
    KelvoDominio_ProdutoTipo().PreencherCombo(combo);
    EXPECT_EQ(combo.descricoes,
        (QStringList { QStringLiteral("Ingrediente"), QStringLiteral("Final"),
            QStringLiteral("Preparado na cantina") }));
    EXPECT_EQ(
        combo.codigos, (QStringList { QStringLiteral("ING"), QStringLiteral("FIN"), QStringLiteral("PRE") }));
}

TEST(Dominio, SemListaFalha)
{
    try {
        // Constructing with nullopt throws at once, so FAIL is reached only if construction
        // succeeds.
        TKelvoDominio dominio(std::nullopt);
        FAIL();
    } catch (const EKelvora& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista de domínio não definida."));
    }
}

TEST(Dominio, UnidadesFederativasGuardamASigla)
{
    const TLista& lista = KelvoDominio_UF().Lista();
    ASSERT_EQ(lista.Count(), 27);
    QStringList siglas;
    for (int i = 0; i < lista.Count(); ++i) {
        siglas << lista.Value(i).toString();
        // Each display name starts with its abbreviation followed by " - ", which ties every value
        // to its own name and not to a neighbour's.
        EXPECT_TRUE(lista.getNome(i).startsWith(siglas.last() + QStringLiteral(" - ")))
            << lista.getNome(i).toStdString();
    }
    EXPECT_EQ(siglas.join(u','),
        QStringLiteral("AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MT,MS,PA,PB,PE,PI,PR,RJ,"
                       "RN,RO,RR,RS,SC,SE,SP,TO"));
    EXPECT_EQ(KelvoDominio_UF().Descricao(QStringLiteral("ms")), QStringLiteral("MS - Mato Grosso do Sul"));
}
