#pragma once

#include <QString>
#include <functional>
#include <memory>

class TLista;
class TRelatorioGeral;

/// The catalogue's save step: stores the descriptor's template (a new row when Novo).
using TPassoGravacao = std::function<void(TRelatorioGeral& Descritor, bool Novo)>;

/// What the catalogue asks of the report engine binding for one operation.
class IGerenciadorRelatorio
{
public:
    virtual ~IGerenciadorRelatorio() = default;
    /// Runs the descriptor's template with the parameters and shows it in the preview.
    virtual void Executar(const TRelatorioGeral& Descritor, const TLista* Parametros) = 0;
    /// Writes the descriptor's template, as stored, to a file.
    virtual void ExportarParaArquivo(const TRelatorioGeral& Descritor, const QString& Arquivo) = 0;
    /// Loads the descriptor's template; Script receives the report's script unless
    /// SomenteCarregar is set (then it is emptied).
    virtual void ObterScript(const TRelatorioGeral& Descritor, bool SomenteCarregar, QString& Script) = 0;
    /// Opens the designer modally on the descriptor's template; every save of the designer
    /// goes through PassoGravacao. PerguntarDados: the first save asks for the report's data.
    virtual void EditarRelatorio(
        TRelatorioGeral& Descritor, bool PerguntarDados, TPassoGravacao PassoGravacao)
        = 0;
    /// Opens the designer modally on a new report; its first save asks for the report's data
    /// when PerguntarDados and stores a new row.
    virtual void NovoRelatorio(bool PerguntarDados, TPassoGravacao PassoGravacao) = 0;
    /// Replaces the [expressions] of a text by their values.
    virtual void ResolverExpressoes(const QString& Texto, QString& Resultado) = 0;
};
