#include "cash/RelatorioCaixa.h"

#include "util/Excecoes.h"

namespace {

// A function-local static exists from its first use, whatever the start-up order; a later
// Registrar replaces the earlier executor.
RelatorioCaixa::TExecutor& Executor()
{
    static RelatorioCaixa::TExecutor executor;
    return executor;
}

} // namespace

void RelatorioCaixa::Registrar(TExecutor executor)
{
    Executor() = std::move(executor);
}

void RelatorioCaixa::Executar(const QString& NomeRelatorio, const TLista& Parametros)
{
    // An empty executor means nothing was registered, so the call fails with the report's name in
    // the message.
    if (!Executor())
        throw EKelvora(
            QStringLiteral("O relatório ") + NomeRelatorio + QStringLiteral(" não está disponível."));
    Executor()(NomeRelatorio, Parametros);
}
