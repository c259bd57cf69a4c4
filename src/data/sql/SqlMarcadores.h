#pragma once

#include "data/sql/SqlDialeto.h"

#include <QString>
#include <QStringList>

namespace DialetoInterno {

/// Turns a generated statement into the engine's: every "$k" mark becomes "?" and the name of
/// parameter k (of `nomes`) joins the list. The text is read the way the engine will read it
/// (strings, quoted names, comments), so nothing inside a literal is ever taken for a mark,
/// and a text the engine would read as more than one statement is refused. `original` is the
/// client's text, for the error message.
TInstrucaoTraduzida SubstituirMarcadores(
    const QString& texto, const QStringList& nomes, TMotor motor, const QString& original);

} // namespace DialetoInterno
