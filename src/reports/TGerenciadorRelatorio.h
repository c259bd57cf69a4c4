#pragma once

#include "data/TLista.h"
#include "reports/IGerenciadorRelatorio.h"

class T_DmModeloConexao;

/// The binding of the catalogue to our report engine (templates of format "FR3"): loads the
/// template, hands it the run's parameters (names in upper case) and shows the preview.
class TGerenciadorRelatorio : public IGerenciadorRelatorio
{
public:
    explicit TGerenciadorRelatorio(T_DmModeloConexao* conexao);

    void Executar(const TRelatorioGeral& Descritor, const TLista* Parametros) override;
    void ExportarParaArquivo(const TRelatorioGeral& Descritor, const QString& Arquivo) override;
    void ObterScript(const TRelatorioGeral& Descritor, bool SomenteCarregar, QString& Script) override;
    /// Evaluates in the current report run when called from one, else with the parameters
    /// of this manager's last run.
    void ResolverExpressoes(const QString& Texto, QString& Resultado) override;
    const TLista& ListaParametros() const { return m_parametros; }

private:
    T_DmModeloConexao* m_conexao;
    TLista m_parametros;
};
