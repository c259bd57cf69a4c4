#pragma once

#include <QString>
#include <memory>

class TLista;
class TRelatorioGeral;

/// What the catalogue asks of the report engine binding for one operation.
class IGerenciadorRelatorio
{
public:
    virtual ~IGerenciadorRelatorio() = default;
    /// Runs the descriptor's template with the parameters and shows it in the preview.
    virtual void Executar(const TRelatorioGeral& Descritor, const TLista* Parametros) = 0;
};
