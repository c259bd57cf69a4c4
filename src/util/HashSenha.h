#pragma once

#include <QString>

/// User passwords are kept as salted, slow hashes, never as text that can be turned back
/// into the password. New hashes are Argon2id (libsodium's crypto_pwhash_str with its
/// interactive limits), stored in the usual "$argon2id$v=19$m=...,t=...,p=...$salt$hash"
/// form. The earlier form "PBKDF2-SHA256$<iterations>$<salt, base64>$<hash, base64>" is
/// still checked, so that the password can be upgraded at the next login.
namespace HashSenha {

/// Raises EKelvora when the hash cannot be made (memory).
QString Gerar(const QString& senha);
/// Constant-time check against either form; false for anything that is not a stored hash.
bool Verificar(const QString& senha, const QString& armazenado);
/// The value is a stored hash of either form (and not an old scrambled password).
bool EhHash(const QString& armazenado);
/// The value should be replaced by Gerar at the next login that proves the password: an
/// old scrambled password, a PBKDF2 hash, or an Argon2id hash made with weaker limits.
bool PrecisaAtualizar(const QString& armazenado);

} // namespace HashSenha
