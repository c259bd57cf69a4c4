#include "reports/engine/CodigoBarras.h"
#include "RelatorioTeste.h"
#include "reports/engine/PintorRelatorio.h"

#include <gtest/gtest.h>

namespace {

int Soma(const QList<int>& modulos)
{
    int total = 0;
    for (int m : modulos)
        total += m;
    return total;
}

/// The bars as a page of their own (saved for a scanner when KELVORA_RELATORIO_PNG names a folder).
void Salvar(const TBarras& barras, const QString& nome)
{
    if (!qEnvironmentVariableIsSet("KELVORA_RELATORIO_PNG"))
        return;
    TPaginaPreparada pagina;
    pagina.Largura = 80;
    pagina.Altura = 30;
    TPrimitiva p;
    p.Tipo = TTipoPrimitiva::CodigoBarras;
    p.Retangulo = QRectF(10, 5, 60, 20);
    p.Modulos = barras.Modulos;
    p.Linhas = { barras.Legenda };
    pagina.Primitivas.append(p);
    PintorRelatorio::Imagem(pagina, 3).save(
        qEnvironmentVariable("KELVORA_RELATORIO_PNG") + QLatin1Char('/') + nome);
}

} // namespace

TEST(CodigoBarrasTest, Ean13CalculaOuConfereODigito)
{
    struct TCaso
    {
        QString Entrada;
        QString Legenda; ///< empty: refused
    };
    const QList<TCaso> casos = {
        { "590123412345", "5901234123457" },
        { "5901234123457", "5901234123457" },
        { "400638133393", "4006381333931" },
        { "978020137962", "9780201379624" },
        { "5901234123450", {} }, // wrong check digit
        { "59012341234", {} },
        { "59012341234X", {} },
        { "", {} },
    };
    for (const TCaso& caso : casos) {
        const auto barras = CodigoBarras::Ean13(caso.Entrada);
        SCOPED_TRACE(caso.Entrada.toStdString());
        if (caso.Legenda.isEmpty()) {
            EXPECT_FALSE(barras.has_value());
            continue;
        }
        ASSERT_TRUE(barras.has_value());
        EXPECT_EQ(barras->Legenda, caso.Legenda);
        // Guards 3 + 6 digits of 7 + middle 5 + 6 digits of 7 + guard 3.
        EXPECT_EQ(Soma(barras->Modulos), 95);
        EXPECT_EQ(barras->Modulos.mid(0, 3), (QList<int> { 1, 1, 1 }));
        Salvar(*barras, QStringLiteral("ean13-%1.png").arg(caso.Entrada));
    }
}

TEST(CodigoBarrasTest, Code128UsaOConjuntoCParaDigitosEBParaTexto)
{
    struct TCaso
    {
        QString Entrada;
        int Simbolos; ///< start + data + check, each 11 modules (0: refused)
        int Inicio; ///< first bar widths of the start symbol
    };
    const QList<TCaso> casos = {
        { "Kelvora 1.0", 13, 2 }, // set B: one symbol per character
        { "12345678", 6, 2 }, // set C: two digits per symbol
        { "123", 5, 2 }, // odd digits stay in set B
        { "Ação", 0, 0 }, // outside printable ASCII
        { "", 0, 0 },
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Entrada.toStdString());
        const auto barras = CodigoBarras::Code128(caso.Entrada);
        if (caso.Simbolos == 0) {
            EXPECT_FALSE(barras.has_value());
            continue;
        }
        ASSERT_TRUE(barras.has_value());
        EXPECT_EQ(Soma(barras->Modulos), caso.Simbolos * 11 + 13);
        EXPECT_EQ(barras->Modulos.mid(barras->Modulos.size() - 7), (QList<int> { 2, 3, 3, 1, 1, 1, 2 }));
        Salvar(*barras, QStringLiteral("code128-%1.png").arg(caso.Simbolos));
    }
}
