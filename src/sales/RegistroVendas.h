#pragma once

/// Registers the counter's money windows (direct sale, credit addition and return) in the
/// main menu. Called once by start-up.
void RegistrarVendas();
