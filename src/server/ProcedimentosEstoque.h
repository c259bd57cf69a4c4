#pragma once

/// Stock documents: concluding one moves the stock of its items (see
/// RegistrarProcedimentosServidor). Internal to the server layer.
void RegistrarProcedimentosEstoque();
