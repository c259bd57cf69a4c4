#pragma once

/// Registers the meal windows under their menu actions.
void RegistrarRefeicoes();
