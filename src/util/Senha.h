#pragma once

#include <QString>
#include <QtGlobal>

/// Reversible scrambling of short passwords: the text's Windows-1252 bytes XOR a key,
/// written as upper-case hexadecimal. Not encryption; it only keeps passwords from
/// being read at a glance in the connection list and the exchange files.

/// Pads Texto with blanks to at least Tamanho characters, repeats Chave onto itself
/// until it has at least 10 characters and cuts it to 10, then XORs byte by byte.
/// Two hexadecimal digits per character. An empty key raises ERangeError.
QString CifrarSenha(const QString& Texto, const QString& Chave, int Tamanho);

/// Reverses CifrarSenha with the key used as given (neither repeated nor cut, so keys
/// of 10 characters or more reproduce the original; callers trim the padding).
/// Digits of either case are accepted. A pair that is not hexadecimal, or an odd
/// trailing digit, raises EConvertError; an empty key raises ERangeError.
QString DecifrarSenha(const QString& TextoHex, const QString& Chave);

/// The key of a connection entry's database password: the entry number in decimal
/// followed by the installation's connection key suffix.
QString ChaveSenhaConexao(qint64 IdConexao);
