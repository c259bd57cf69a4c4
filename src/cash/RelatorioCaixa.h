#pragma once

#include <QString>
#include <functional>

class TLista;

/// The stored reports the cash windows print ("ComprovanteDeCaixa",
/// "RelacaoMovimentacaoAberturaCaixa") through the report catalogue, which sits above this
/// layer: the reports subsystem installs the executor at start-up.
namespace RelatorioCaixa {

using TExecutor = std::function<void(const QString& NomeRelatorio, const TLista& Parametros)>;

void Registrar(TExecutor executor);
/// Prints the report; an error when no report catalogue is installed.
void Executar(const QString& NomeRelatorio, const TLista& Parametros);

} // namespace RelatorioCaixa
