/*
 * Keeps server aliases in an INI file beside the application and turns them back into an address
 * and port. RegistrarEnderecoServidor writes the entry, LerAlias reads its raw text,
 * LerEnderecoServidor splits that text, and ResolverServidor builds "address,port" from the split
 * result.
 */
#include "platform/AliasServidor.h"

#include "util/Excecoes.h"
#include "util/Pastas.h"
#include "util/TaluIni.h"

namespace {

const QString SecaoAlias = QStringLiteral("ConnectTo");
const QString BibliotecaRede = QStringLiteral("DBMSSOCN");
constexpr int PortaMaxima = 65535;

} // namespace

QString CaminhoArquivoAlias()
{
    return PastaAplicacao() + QStringLiteral("Aliases.ini");
}

void RegistrarEnderecoServidor(const QString& Servidor, const QString& Endereco, int Porta)
{
    if (Servidor.isEmpty() || Endereco.isEmpty() || Porta <= 0)
        Abortar();
    if (Endereco.contains(QLatin1Char(',')))
        throw EKelvora(QStringLiteral("Endereço do servidor inválido."));
    if (Porta > PortaMaxima)
        throw EKelvora(QStringLiteral("Porta do servidor inválida."));
    const QString valor
        = BibliotecaRede + QLatin1Char(',') + Endereco + QLatin1Char(',') + QString::number(Porta);
    TArquivoIni(CaminhoArquivoAlias()).GravarTexto(SecaoAlias, Servidor, valor);
}

QString LerAlias(const QString& Servidor)
{
    if (Servidor.trimmed().isEmpty())
        return QString();
    return TArquivoIni(CaminhoArquivoAlias()).LerTexto(SecaoAlias, Servidor, QString());
}

TEnderecoServidor LerEnderecoServidor(const QString& Servidor)
{
    const QString alias = LerAlias(Servidor);
    const qsizetype primeira = alias.indexOf(QLatin1Char(','));
    const qsizetype segunda = primeira < 0 ? -1 : alias.indexOf(QLatin1Char(','), primeira + 1);
    if (segunda < 0)
        return {};
    bool ok = false;
    const int porta = alias.mid(segunda + 1).trimmed().toInt(&ok);
    if (!ok)
        return {};
    // For "DBMSSOCN,srv,1433" the commas sit at 8 and 12, so the address is the 3 characters from
    // 9, "srv", and the port is the text after 12, "1433".
    return { alias.mid(primeira + 1, segunda - primeira - 1), porta };
}

QString ResolverServidor(const QString& Servidor)
{
    const TEnderecoServidor endereco = LerEnderecoServidor(Servidor);
    // A blank address or a port not above 0 gives an empty result; the address is trimmed, so "
    // srv " with port 1433 gives "srv,1433".
    if (endereco.Endereco.trimmed().isEmpty() || endereco.Porta <= 0)
        return QString();
    return endereco.Endereco.trimmed() + QLatin1Char(',') + QString::number(endereco.Porta);
}
