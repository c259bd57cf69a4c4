#pragma once

#include "importing/ArquivoImportacaoAcademica.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// Writes files in the academic system's fixed-width layout, for tests and benchmarks.
/// Header-only.
namespace GeradorArquivoAcademico {

/// Texto left-aligned in Tamanho characters (cut when longer).
inline QString Fixo(const QString& Texto, int Tamanho)
{
    return Texto.left(Tamanho).leftJustified(Tamanho, QLatin1Char(' '));
}

/// The line of a client; the login is written with leading zeros, as the academic system does.
inline QString Linha(const TCliente& c)
{
    QString l = QString(c.Login).rightJustified(15, QLatin1Char('0')) + Fixo(c.Nome, 100)
        + Fixo(c.NumeroCartaoPermanente, 8) + Fixo(c.DataNascimento, 10) + Fixo(c.Sexo, 1) + Fixo(c.Email, 50)
        + Fixo(c.Fone, 20) + Fixo(c.Celular, 20) + Fixo(c.Logradouro, 50) + Fixo(c.Complemento, 30)
        + Fixo(c.Bairro, 40) + Fixo(c.Cidade, 40) + Fixo(c.UF, 2) + Fixo(c.Cep, 9);
    for (const QString& g : c.CampoAgrupamento)
        l += Fixo(g, 100);
    return l;
}

/// Client number n with accented texts, so the encodings matter.
inline TCliente Cliente(int n)
{
    TCliente c;
    c.Login = QString::number(100000 + n);
    c.Nome = QStringLiteral("Aluno %1 João Conceição").arg(n);
    c.NumeroCartaoPermanente = QString::number(50000 + n);
    c.DataNascimento = QStringLiteral("%1/%2/20%3")
                           .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                           .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                           .arg(5 + n % 10, 2, 10, QLatin1Char('0'));
    c.Sexo = n % 2 ? QStringLiteral("M") : QStringLiteral("F");
    c.Email = QStringLiteral("aluno%1@escola.edu.br").arg(n);
    c.Fone = QStringLiteral("(31) 3333-%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
    c.Celular = QStringLiteral("(31) 98888-%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
    c.Logradouro = QStringLiteral("Rua São José, %1").arg(n);
    c.Complemento = n % 3 ? QString() : QStringLiteral("Apto %1").arg(n % 100);
    c.Bairro = QStringLiteral("Funcionários");
    c.Cidade = QStringLiteral("Belo Horizonte");
    c.UF = QStringLiteral("MG");
    c.Cep = QStringLiteral("30130-%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
    c.CampoAgrupamento[0] = QStringLiteral("Ensino Médio");
    c.CampoAgrupamento[1] = QStringLiteral("%1º ano").arg(1 + n % 3);
    c.CampoAgrupamento[2] = QStringLiteral("Turma %1").arg(QChar(u'A' + n % 4));
    return c;
}

/// The lines joined by CR LF, in UTF-8 or Windows-1252.
inline QByteArray Arquivo(const QStringList& Linhas, bool Utf8)
{
    const QString texto = Linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (Utf8)
        return texto.toUtf8();
    QByteArray dados;
    dados.reserve(texto.size());
    for (const QChar ch : texto) {
        // The generated texts use Latin-1 letters only, which Windows-1252 writes as they are.
        Q_ASSERT(ch.unicode() < 0x100 && (ch.unicode() < 0x80 || ch.unicode() >= 0xA0));
        dados.append(char(ch.unicode()));
    }
    return dados;
}

} // namespace GeradorArquivoAcademico
