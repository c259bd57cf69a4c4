#pragma once

/// The global parameters window, opened from the main menu. Called once by start-up.
void RegistrarParametros();
