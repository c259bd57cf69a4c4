/*
 * Tests the password hashing helpers. Gerar makes a salted Argon2id string, and Verificar checks a
 * password against a stored value. EhHash tells whether a stored value is a recognised hash, and
 * PrecisaAtualizar flags values in a weaker or older form. Fresh hashes are checked, and so are
 * two older stored forms built here by hand: PBKDF2-SHA256 through Qt, and weak Argon2id through
 * libsodium. So are malformed values that must never verify.
 */
#include "util/HashSenha.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <gtest/gtest.h>
#include <sodium.h>

TEST(HashSenha, VerificaSoASenhaCertaESalDiferenteACadaVez)
{
    const QString a = HashSenha::Gerar(QStringLiteral("cantina123"));
    const QString b = HashSenha::Gerar(QStringLiteral("cantina123"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains(QLatin1String("cantina123")));
    EXPECT_TRUE(HashSenha::EhHash(a));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("cantina123"), a));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("cantina123"), b));
    // Each wrong password differs in one way: a digit, the case of one letter, nothing at all, or
    // a trailing blank. So Verificar neither trims nor folds case.
    for (const char* errada : { "cantina124", "Cantina123", "", "cantina123 " })
        EXPECT_FALSE(HashSenha::Verificar(QString::fromLatin1(errada), a)) << errada;
    // A non-ASCII password must hash and verify the same way, so text is encoded consistently on
    // both sides.
    const QString acentuada = HashSenha::Gerar(QStringLiteral("ação"));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("ação"), acentuada));
}

TEST(HashSenha, NovoHashEhArgon2idComOsLimitesInterativos)
{
    const QString hash = HashSenha::Gerar(QStringLiteral("cantina123"));
    // The prefix fixes the algorithm, version 19, 65536 KiB of memory, two passes and one lane,
    // which are libsodium's interactive limits.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << hash.toStdString();
    EXPECT_FALSE(HashSenha::PrecisaAtualizar(hash));
}

TEST(HashSenha, FormasAnterioresConferemUmaVezEPedemAtualizacao)
{
    // libsodium must be initialised before crypto_pwhash_str is called below.
    ASSERT_GE(sodium_init(), 0);
    const QString senha = QStringLiteral("cantina123");
    // PBKDF2-SHA256 with 60 000 iterations, exactly as the previous version stored it.
    const QByteArray sal = QByteArrayLiteral("0123456789abcdef");
    // Stored layout is the scheme, the iteration count, the Base64 salt and the Base64 32-byte
    // derived key, separated by '$'.
    const QString pbkdf2 = QStringLiteral("PBKDF2-SHA256$60000$") + QString::fromLatin1(sal.toBase64())
        + QLatin1Char('$')
        + QString::fromLatin1(
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal, 60000, 32)
                .toBase64());
    // Argon2id, but with the smallest limits libsodium allows.
    char fraco[crypto_pwhash_STRBYTES];
    const QByteArray texto = senha.toUtf8();
    ASSERT_EQ(crypto_pwhash_str(fraco, texto.constData(), static_cast<unsigned long long>(texto.size()),
                  crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
        0);
    for (const QString& armazenado : { pbkdf2, QString::fromLatin1(fraco) }) {
        SCOPED_TRACE(armazenado.toStdString());
        EXPECT_TRUE(HashSenha::EhHash(armazenado));
        EXPECT_TRUE(HashSenha::Verificar(senha, armazenado));
        EXPECT_FALSE(HashSenha::Verificar(QStringLiteral("cantina124"), armazenado));
        // Both older forms still verify but are flagged, so a caller can replace them with a fresh
        // Gerar hash.
        EXPECT_TRUE(HashSenha::PrecisaAtualizar(armazenado));
    }
    // The old scrambled form is no hash: the login checks it on its own, and replaces it.
    EXPECT_FALSE(HashSenha::EhHash(QStringLiteral("0A1B2C3D4E5F60718293")));
    EXPECT_TRUE(HashSenha::PrecisaAtualizar(QStringLiteral("0A1B2C3D4E5F60718293")));
}

TEST(HashSenha, ValoresQueNaoSaoHashNuncaConferem)
{
    for (const char* valor :
        { "", "0A1B2C3D", "PBKDF2-SHA256$abc$x$y", "PBKDF2-SHA256$100$$", "PBKDF2-SHA256$999999999$AAAA$AAAA",
            "$argon2id$", "$argon2id$v=19$m=65536,t=2,p=1$AAAA$AAAA", "$argon2i$v=19$m=4096,t=3,p=1$x$y" }) {
        // The inputs include a non-numeric and a huge iteration count, an empty salt and key, a
        // truncated Argon2id string, a full Argon2id header with four-character salt and hash, and
        // the argon2i variant. Each must give false rather than throw.
        EXPECT_FALSE(HashSenha::Verificar(QStringLiteral("x"), QString::fromLatin1(valor))) << valor;
    }
    EXPECT_FALSE(HashSenha::EhHash(QStringLiteral("0A1B2C3D4E5F60718293")));
}
