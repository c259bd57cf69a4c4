#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The system's print queues (CUPS), reached through its command-line client: the queue
/// list from "lpstat -e", and a raw job through "lp -d <fila> -o raw" with the bytes on its
/// standard input. Programs are started with argument lists, never through a shell.
class TFilaImpressao
{
public:
    /// The queue names in the order the system lists them; empty when there is no print
    /// system or it does not answer.
    static QStringList Filas();
    /// Sends the bytes as one raw job; false when the queue refuses it or lp cannot run.
    static bool EnviarTrabalhoBruto(const QString& Fila, const QByteArray& Dados);
};
