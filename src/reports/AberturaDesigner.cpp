/*
 * Holds one process-wide designer opener, installed by Definir and called by Abrir, which raises
 * instead of calling when none is installed.
 */
#include "reports/AberturaDesigner.h"

#include "util/Excecoes.h"

namespace {

TAbridorDesigner& Abridor()
{
    // A function-local static exists on first use, whatever order start-up code runs in.
    static TAbridorDesigner abridor;
    return abridor;
}

} // namespace

void AberturaDesigner::Definir(TAbridorDesigner Novo)
{
    Abridor() = std::move(Novo);
}

bool AberturaDesigner::Disponivel()
{
    return bool(Abridor());
}

void AberturaDesigner::Abrir(
    const QByteArray& Modelo, const QString& NomeRelatorio, const TGanchosDesigner& Ganchos)
{
    if (!Abridor())
        throw EKelvora(QStringLiteral("O editor de relatórios não está disponível nesta instalação."));
    Abridor()(Modelo, NomeRelatorio, Ganchos);
}
