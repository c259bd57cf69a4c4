#include "util/HashSenha.h"

#include <gtest/gtest.h>

TEST(HashSenha, VerificaSoASenhaCertaESalDiferenteACadaVez)
{
    const QString a = HashSenha::Gerar(QStringLiteral("cantina123"));
    const QString b = HashSenha::Gerar(QStringLiteral("cantina123"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(QLatin1String("cantina123")));
    EXPECT_TRUE(HashSenha::EhHash(a));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("cantina123"), a));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("cantina123"), b));
    for (const char* errada : {"cantina124", "Cantina123", "", "cantina123 "})
        EXPECT_FALSE(HashSenha::Verificar(QString::fromLatin1(errada), a)) << errada;
    const QString acentuada = HashSenha::Gerar(QStringLiteral("ação"));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("ação"), acentuada));
}

TEST(HashSenha, ValoresQueNaoSaoHashNuncaConferem)
{
    for (const char* valor : {"", "0A1B2C3D", "PBKDF2-SHA256$abc$x$y", "PBKDF2-SHA256$100$$",
                              "PBKDF2-SHA256$999999999$AAAA$AAAA"}) {
        EXPECT_FALSE(HashSenha::Verificar(QStringLiteral("x"), QString::fromLatin1(valor))) << valor;
    }
    EXPECT_FALSE(HashSenha::EhHash(QStringLiteral("0A1B2C3D4E5F60718293")));
}
