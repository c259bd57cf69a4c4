#pragma once

/// The client register's procedures (see RegistrarProcedimentosServidor). Internal to the
/// server layer.
void RegistrarProcedimentosCliente();
