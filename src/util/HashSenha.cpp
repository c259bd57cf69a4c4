/*
 * Makes and checks password hashes. Gerar always produces a libsodium Argon2id string. Verificar
 * accepts either that form or the older PBKDF2-SHA256 form, choosing the path with the format
 * tests EhArgon2id and EhPbkdf2. PrecisaAtualizar marks every value that is not an Argon2id string
 * with the current interactive limits. libsodium is started lazily through IniciarSodium before
 * each call that uses its password functions.
 */
#include "util/HashSenha.h"

#include "util/Excecoes.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>
#include <sodium.h>

namespace HashSenha {

namespace {

const QString PrefixoArgon2id = QStringLiteral(crypto_pwhash_argon2id_STRPREFIX);
const QString PrefixoPbkdf2 = QStringLiteral("PBKDF2-SHA256$");
constexpr int TamanhoChavePbkdf2 = 32;

void IniciarSodium()
{
    // The static is initialised once per process, thread-safely. A failed start is remembered, so
    // every later call throws again.
    static const bool iniciada = sodium_init() >= 0;
    if (!iniciada)
        throw EKelvora(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia (libsodium)."));
}

bool EhArgon2id(const QString& armazenado)
{
    // Besides the prefix, the value must be shorter than crypto_pwhash_STRBYTES, the size of
    // libsodium's string buffer including its terminator. Longer text is not treated as Argon2id.
    return armazenado.startsWith(PrefixoArgon2id) && armazenado.size() < qsizetype(crypto_pwhash_STRBYTES);
}

bool EhPbkdf2(const QString& armazenado)
{
    // Exactly three '$' means split yields four parts, so VerificarPbkdf2 can read parts 1 to 3
    // without further checks.
    return armazenado.startsWith(PrefixoPbkdf2) && armazenado.count(QLatin1Char('$')) == 3;
}

bool VerificarPbkdf2(const QString& senha, const QString& armazenado)
{
    const QStringList partes = armazenado.split(QLatin1Char('$'));
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    // An absurd count would make a stored value into a way to stall the login.
    if (!ok || iteracoes <= 0 || iteracoes > 10000000)
        return false;
    const QByteArray sal = QByteArray::fromBase64(partes.at(2).toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes.at(3).toLatin1());
    const QByteArray obtido = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, senha.toUtf8(), sal, iteracoes, TamanhoChavePbkdf2);
    // Lengths are compared first because sodium_memcmp takes a single length. An empty expected
    // key is rejected so that a stored value with no hash part never matches.
    if (esperado.size() != obtido.size() || esperado.isEmpty())
        return false;
    // sodium_memcmp compares in constant time, so timing does not reveal how many leading bytes
    // matched.
    return sodium_memcmp(esperado.constData(), obtido.constData(), size_t(esperado.size())) == 0;
}

} // namespace

QString Gerar(const QString& senha)
{
    IniciarSodium();
    const QByteArray texto = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw EKelvora(QStringLiteral("Memória insuficiente para proteger a senha. Feche outros programas e "
                                      "tente novamente."));
    // crypto_pwhash_str writes a NUL-terminated ASCII string into hash, so fromLatin1 reads it up
    // to the terminator.
    return QString::fromLatin1(hash);
}

bool EhHash(const QString& armazenado)
{
    return EhArgon2id(armazenado) || EhPbkdf2(armazenado);
}

bool Verificar(const QString& senha, const QString& armazenado)
{
    if (EhPbkdf2(armazenado))
        return VerificarPbkdf2(senha, armazenado);
    // Anything that is neither form, including old scrambled passwords, fails here.
    if (!EhArgon2id(armazenado))
        return false;
    IniciarSodium();
    const QByteArray hash = armazenado.toLatin1();
    const QByteArray texto = senha.toUtf8();
    // libsodium compares in constant time.
    return crypto_pwhash_str_verify(
               hash.constData(), texto.constData(), static_cast<unsigned long long>(texto.size()))
        == 0;
}

bool PrecisaAtualizar(const QString& armazenado)
{
    if (!EhArgon2id(armazenado))
        return true;
    IniciarSodium();
    // needs_rehash is nonzero both when the limits differ and when the string cannot be parsed.
    // Either case asks for a new hash.
    return crypto_pwhash_str_needs_rehash(armazenado.toLatin1().constData(),
               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0;
}

} // namespace HashSenha
