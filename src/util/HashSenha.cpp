#include "util/HashSenha.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace HashSenha {

namespace {
const QString Prefixo = QStringLiteral("PBKDF2-SHA256");
constexpr int Iteracoes = 60000;
constexpr int TamanhoChave = 32;

QByteArray Derivar(const QString& senha, const QByteArray& sal, int iteracoes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal,
                                              iteracoes, TamanhoChave);
}
} // namespace

QString Gerar(const QString& senha)
{
    QByteArray sal(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), sal.size() / 4);
    return Prefixo + QLatin1Char('$') + QString::number(Iteracoes) + QLatin1Char('$')
           + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
           + QString::fromLatin1(Derivar(senha, sal, Iteracoes).toBase64());
}

bool EhHash(const QString& armazenado)
{
    return armazenado.startsWith(Prefixo + QLatin1Char('$')) && armazenado.count(QLatin1Char('$')) == 3;
}

bool Verificar(const QString& senha, const QString& armazenado)
{
    if (!EhHash(armazenado))
        return false;
    const QStringList partes = armazenado.split(QLatin1Char('$'));
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    if (!ok || iteracoes <= 0 || iteracoes > 10000000)
        return false;
    const QByteArray sal = QByteArray::fromBase64(partes.at(2).toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes.at(3).toLatin1());
    const QByteArray obtido = Derivar(senha, sal, iteracoes);
    if (esperado.size() != obtido.size() || esperado.isEmpty())
        return false;
    // Constant time: no early exit that would tell how many bytes matched.
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < esperado.size(); ++i)
        diferenca |= static_cast<unsigned char>(esperado[i] ^ obtido[i]);
    return diferenca == 0;
}

} // namespace HashSenha
