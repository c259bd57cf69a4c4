#pragma once

#include "util/TaluIni.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

/// Writes keys of the printer's section of TALU.INI (the test points KELVORA_HOME at a
/// throw-away folder first).
inline void ConfigurarImpressora(std::initializer_list<std::pair<const char*, QString>> valores)
{
    for (const auto& [chave, valor] : valores)
        GravarTextoIni(QStringLiteral("ImpressoraMatricial"), QString::fromLatin1(chave), valor);
}

/// The printed text as its lines, each having ended with CR LF.
inline QStringList LinhasImpressas(const QString& texto)
{
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

/// Golden lines as the printer sends them: CR LF after each, then the blank lines fed.
inline QByteArray BytesEsperados(const QStringList& linhas, int linhasAPular)
{
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += linha.toLatin1() + "\r\n";
    for (int i = 0; i < linhasAPular; ++i)
        bytes += " \r\n";
    return bytes;
}
