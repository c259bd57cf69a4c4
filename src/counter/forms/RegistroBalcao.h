#pragma once

/// Registers the counter's windows in the main menu: the delivery, and the windows that take
/// or pay money at the cash register (direct sale, credit addition and return). Called once
/// by start-up.
void RegistrarBalcao();
