#pragma once

/// The register windows the main menu can open. Called once by start-up.
void RegistrarCadastros();
