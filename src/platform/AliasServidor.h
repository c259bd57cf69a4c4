#pragma once

#include <QString>

/// The workstation's server aliases: a server name stands for a network address and port.
/// They live in PastaAplicacao() + "Aliases.ini", section "ConnectTo", one key per server
/// name (letter case ignored), with the value "DBMSSOCN," + address + "," + port.

/// Address and port of a server alias; an empty address and port 0 when there is none.
struct TEnderecoServidor
{
    QString Endereco;
    int Porta = 0;
};

/// The alias store file.
QString CaminhoArquivoAlias();

/// Writes the alias of Servidor. An empty server name or address, or a port not above 0,
/// aborts silently (Abortar); an address with a comma or a port above 65535 raises
/// EKelvora, since either would make the stored text unreadable.
void RegistrarEnderecoServidor(const QString& Servidor, const QString& Endereco, int Porta);

/// The stored value text of the alias, or empty when there is none.
QString LerAlias(const QString& Servidor);

/// The alias split at its first and second commas: the address lies between them and the
/// port after the second. A port that is not a whole number, or no alias, gives an
/// empty address and port 0.
TEnderecoServidor LerEnderecoServidor(const QString& Servidor);

/// "address,port" for a server name that is an alias with an address and a port;
/// empty otherwise. This is what the connection asks before it dials a server.
QString ResolverServidor(const QString& Servidor);
