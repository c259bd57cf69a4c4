#pragma once

/// Registers what the cash subsystem offers the others: the dot-matrix consumption receipt
/// printed by the consumption module, the supervisor's authorisation of a cash reversal, the
/// cash receipt every money operation prints and the cash control window of the main menu.
/// Called once by start-up.
void RegistrarCaixa();
