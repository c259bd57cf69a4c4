#pragma once

/// Accounts, credit and consumption postings, stock moved by sales (see
/// RegistrarProcedimentosServidor). Internal to the server layer.
void RegistrarProcedimentosConta();
