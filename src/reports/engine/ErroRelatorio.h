#pragma once

#include "util/Excecoes.h"

/// A report that cannot be read or run. The message names the report and, where there is
/// one, the band or object at fault, so the user can tell the support what to fix.
KELVORA_DECLARAR_ERRO(ERelatorio, EKelvora)
