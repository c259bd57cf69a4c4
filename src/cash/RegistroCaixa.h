#pragma once

/// Registers what the cash subsystem offers the others: the dot-matrix consumption receipt
/// printed by the consumption module. Called once by start-up.
void RegistrarCaixa();
