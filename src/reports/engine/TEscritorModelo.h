#pragma once

#include "reports/engine/TModeloRelatorio.h"

#include <QByteArray>

/// Writes a template in our XML format (the one TLeitorModelo reads back unchanged).
class TEscritorModelo
{
public:
    static QByteArray Escrever(const TModeloRelatorio& modelo);
};
