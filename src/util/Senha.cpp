#include "util/Senha.h"

#include "util/Ansi.h"
#include "util/Configuracao.h"
#include "util/Excecoes.h"

#include <QByteArray>

namespace {

constexpr int TamanhoChaveCifragem = 10;

QByteArray BytesChave(const QString& Chave)
{
    QByteArray chave = ParaAnsi(Chave);
    // An empty key would leave the text in clear (and make the modulo divide by zero).
    if (chave.isEmpty())
        throw ERangeError(QStringLiteral("A chave de cifragem da senha não pode ser vazia."));
    return chave;
}

int ValorHexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

[[noreturn]] void FalharHexa()
{
    // The scrambled text is not shown: it reveals the password to anyone who knows the key.
    throw EConvertError(QStringLiteral("A senha cifrada não é um texto hexadecimal válido."));
}

} // namespace

QString CifrarSenha(const QString& Texto, const QString& Chave, int Tamanho)
{
    QByteArray chave = BytesChave(Chave);
    while (chave.size() < TamanhoChaveCifragem)
        chave += chave;
    chave.truncate(TamanhoChaveCifragem);

    QByteArray bytes = ParaAnsi(Texto);
    if (bytes.size() < Tamanho)
        bytes.append(Tamanho - bytes.size(), ' ');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ chave[i % TamanhoChaveCifragem]);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString DecifrarSenha(const QString& TextoHex, const QString& Chave)
{
    const QByteArray chave = BytesChave(Chave);
    // Scrambled text always has an even length; an odd digit means a damaged value, and
    // guessing would only produce a wrong password.
    if (TextoHex.size() % 2 != 0)
        FalharHexa();

    QByteArray bytes(TextoHex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int alto = ValorHexa(TextoHex[2 * i]);
        const int baixo = ValorHexa(TextoHex[2 * i + 1]);
        if (alto < 0 || baixo < 0)
            FalharHexa();
        bytes[i]
            = static_cast<char>(((alto << 4) | baixo) ^ static_cast<unsigned char>(chave[i % chave.size()]));
    }
    return DeAnsi(bytes);
}

QString ChaveSenhaConexao(qint64 IdConexao)
{
    return QString::number(IdConexao) + Configuracao::ChaveConexaoSufixo();
}
