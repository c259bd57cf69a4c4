#pragma once

/// Registers what the cash subsystem offers the others: the dot-matrix consumption receipt
/// printed by the consumption module, and the supervisor's authorisation of a cash reversal.
/// Called once by start-up.
void RegistrarCaixa();
