#pragma once

#include <QString>

/// User passwords are kept as salted, slow hashes (PBKDF2-HMAC-SHA256), never as text
/// that can be turned back into the password. Stored form:
/// "PBKDF2-SHA256$<iterations>$<salt, base64>$<hash, base64>".
namespace HashSenha {

QString Gerar(const QString& senha);
/// Constant-time comparison; false for anything that is not a stored hash.
bool Verificar(const QString& senha, const QString& armazenado);
/// The value is in the stored-hash form (and not an old scrambled password).
bool EhHash(const QString& armazenado);

} // namespace HashSenha
