#pragma once

#include "data/TLista.h"
#include "reports/IGerenciadorRelatorio.h"
#include "reports/TRelatorioGeral.h"

#include <QByteArray>
#include <optional>

class TRelatorio;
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
    void EditarRelatorio(
        TRelatorioGeral& Descritor, bool PerguntarDados, TPassoGravacao PassoGravacao) override;
    void NovoRelatorio(bool PerguntarDados, TPassoGravacao PassoGravacao) override;
    /// The designer's save hook: asks for the report's data on a save-as or while the
    /// ask-data flag is set (cancelled: not saved), then runs the save step.
    bool SalvarDesigner(const QByteArray& Modelo, bool SalvarComo);
    /// The designer's open hook: a template file chosen by the user; nothing when cancelled
    /// or when the file cannot be read as a template (the user is told).
    std::optional<QByteArray> AbrirDesigner();
    /// Evaluates in the current report run when called from one, else with the parameters
    /// of this manager's last run.
    void ResolverExpressoes(const QString& Texto, QString& Resultado) override;
    const TLista& ListaParametros() const { return m_parametros; }

    /// Hands the run the logged-in canteen's logos (what LOGOTIPO_ESQUERDA/DIREITA show).
    static void DefinirLogos(TRelatorio& relatorio);

private:
    void AbrirEdicao(
        TRelatorioGeral& Descritor, bool PerguntarDados, bool Novo, TPassoGravacao PassoGravacao);

    T_DmModeloConexao* m_conexao;
    TLista m_parametros;
    /// While the designer is open: the report designed, the flags and the save step.
    TRelatorioGeral* m_descritor = nullptr;
    bool m_perguntarDados = false;
    bool m_novo = false;
    TPassoGravacao m_passoGravacao;
};
