#pragma once

/// Registers the stock windows of the main menu (entries, transfers and adjustments).
/// Called once by start-up.
void RegistrarEstoque();
