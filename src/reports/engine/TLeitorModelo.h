#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QByteArray>
#include <QString>

/// Reads a template from our XML format. Anything wrong (XML cut short, a newer format, an
/// unknown band or object kind, a number that is not one, a band naming a dataset or band
/// that does not exist) raises ERelatorio with a Portuguese message naming the report and
/// the band or object.
class TLeitorModelo
{
public:
    /// `nomeRelatorio` names the report in messages (the catalogue's name); when empty the
    /// template's own name is used.
    static TModeloRelatorio Ler(const QByteArray& xml, const QString& nomeRelatorio = {});
    static TModeloRelatorio LerArquivo(const QString& caminho, const QString& nomeRelatorio = {});
    /// Checks the references between bands and datasets of a template built in memory.
    static void Validar(const TModeloRelatorio& modelo, const QString& nomeRelatorio = {});
};
