#pragma once

#include <QString>

/// Prints the receipt of a cash movement that is already committed. The money stays booked
/// whatever the printer does: a failure only tells the operator why and where to print the
/// second copy, and never reaches the caller (which must not redo the operation).
/// Returns whether the receipt was printed.
bool ImprimirComprovanteGravado(int IdCaixaMovimentacao, bool Compacto, const QString& Titulo);
