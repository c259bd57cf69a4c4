#pragma once

#include "data/TDmConexao.h"

#include <functional>

/// Registers the backup window of the main menu. `entradaAtual` gives the connection entry
/// in use when the window opens. Called once by start-up.
void RegistrarBackup(std::function<TEntradaConexao()> entradaAtual);
