#pragma once

#include "util/Excecoes.h"

/// A report that cannot be read or run. The message names the report and, where there is
/// one, the band or object at fault, so the user can tell the support what to fix.
KELVORA_DECLARAR_ERRO(ERelatorio, EKelvora)

/// A run the user cancelled in one of the report's dialog pages: it ends with no report
/// and no message (an EAbort, which the application's error handler swallows).
class ERelatorioCancelado : public EAbort
{
public:
    const char* what() const noexcept override { return "Report run cancelled"; }
};
