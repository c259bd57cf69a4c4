#pragma once

#include "util/Money.h"

#include <optional>

/// "Conceder desconto": asks the discount with the current one prefilled (",0.00"), reads
/// "." as the decimal comma, and refuses a text that is not a value (or is negative) and a
/// discount above the amount it applies to, each with its message. The discount granted, or
/// nothing when the operator cancelled or the value was refused.
std::optional<Money> PedirDesconto(const Money& Atual, const Money& Maximo);
