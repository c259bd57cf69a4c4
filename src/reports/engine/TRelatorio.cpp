/*
 * Runs a report template. The constructor, DeXml and ParaXml move the template to and from XML.
 * Executar builds a fresh TPreparador for each run and hands it the dialog choice, the logos and
 * any time limit before calling Preparar. Visualizar runs with dialogs shown and opens the result
 * in a modal preview.
 */
#include "reports/engine/TRelatorio.h"

#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/TEscritorModelo.h"
#include "reports/engine/TFrmVisualizacaoRelatorio.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TPreparador.h"
#include "ui/ExecucaoModal.h"

// An empty name takes the template's own Nome. This reads m_modelo, which is declared before
// m_nome and so already holds the moved template.
TRelatorio::TRelatorio(TModeloRelatorio modelo, QString nome)
    : m_modelo(std::move(modelo)), m_nome(nome.isEmpty() ? m_modelo.Nome : std::move(nome))
{
}

TRelatorio TRelatorio::DeXml(const QByteArray& xml, const QString& nome)
{
    return TRelatorio(TLeitorModelo::Ler(xml, nome), nome);
}

QByteArray TRelatorio::ParaXml() const
{
    return TEscritorModelo::Escrever(m_modelo);
}

TRelatorioPreparado TRelatorio::Executar(
    T_DmModeloConexao* conexao, const TLista& parametros, TDialogosExecucao dialogos, QWidget* pai) const
{
    TPreparador preparador(m_modelo, conexao, parametros, m_nome);
    preparador.DefinirDialogos(dialogos == TDialogosExecucao::Mostrar, pai);
    for (auto it = m_logos.cbegin(); it != m_logos.cend(); ++it)
        preparador.DefinirLogo(it.key(), it.value());
    // A limit of zero or below is never passed on, so the preparer keeps its own setting.
    if (m_limiteMs > 0)
        preparador.DefinirLimiteTempo(m_limiteMs);
    return preparador.Preparar();
}

void TRelatorio::Visualizar(T_DmModeloConexao* conexao, const TLista& parametros, QWidget* pai) const
{
    TRelatorioPreparado preparado;
    try {
        preparado = Executar(conexao, parametros, TDialogosExecucao::Mostrar, pai);
    } catch (const ERelatorioCancelado&) {
        return;
    }
    TFrmVisualizacaoRelatorio janela(std::move(preparado), pai);
    ExecutarModal(janela);
}
