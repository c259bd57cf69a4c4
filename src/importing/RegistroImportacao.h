#pragma once

/// Registers the data import windows under their menu actions.
void RegistrarImportacao();
