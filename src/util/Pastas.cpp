/*
 * Returns KELVORA_HOME, or else the executable's folder, cleaned with QDir::cleanPath and given
 * one trailing '/'.
 */
#include "util/Pastas.h"

#include <QCoreApplication>
#include <QDir>

QString PastaAplicacao()
{
    QString pasta = qEnvironmentVariable("KELVORA_HOME");
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    pasta = QDir::cleanPath(pasta);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}
