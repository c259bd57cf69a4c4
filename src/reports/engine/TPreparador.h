#pragma once

#include "data/TLista.h"
#include "reports/engine/TModeloRelatorio.h"
#include "reports/engine/TRelatorioPreparado.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

class T_DmModeloConexao;
class QWidget;

/// Lays a template out into a prepared report: runs the datasets, evaluates expressions and
/// events, measures growing text once and places bands on pages. Page breaks always make
/// progress: a band goes to a new page only from a page that holds something else, and a
/// band taller than an empty page is split (or cut, when nothing in it can be split).
/// When an expression uses TotalPages the layout runs twice, the second time knowing it.
class TPreparador
{
public:
    TPreparador(const TModeloRelatorio& modelo, T_DmModeloConexao* conexao, const TLista& parametros,
        const QString& nomeRelatorio = {});
    ~TPreparador();

    void DefinirLogo(const QString& nome, const QImage& imagem);
    void DefinirLimiteTempo(int ms);
    /// The template's dialog pages are shown (parented to `pai`) when `mostrar`; otherwise
    /// (the default) each of their parameters takes the run parameter or its initial value.
    /// A dialog the user cancels ends Preparar with ERelatorioCancelado.
    void DefinirDialogos(bool mostrar, QWidget* pai = nullptr);
    /// Raises ERelatorio (template, expression, dataset or script at fault, by name), or
    /// ERelatorioCancelado when a dialog was cancelled.
    TRelatorioPreparado Preparar();

private:
    class TExecucao;
    std::unique_ptr<TExecucao> m_execucao;
};
