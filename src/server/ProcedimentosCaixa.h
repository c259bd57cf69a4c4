#pragma once

/// Cash register openings, movements, postings, adjustments and reversals (see
/// RegistrarProcedimentosServidor). Internal to the server layer.
void RegistrarProcedimentosCaixa();
