#pragma once

#include "data/TLista.h"
#include "reports/engine/TModeloRelatorio.h"
#include "reports/engine/TRelatorioPreparado.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

class T_DmModeloConexao;
class QWidget;

/// Whether a run shows the template's dialog pages. Hidden, each of their parameters takes
/// the run parameter of that name or the control's initial value.
enum class TDialogosExecucao { Ocultar, Mostrar };

/// A report ready to run: its template, the logos the caller supplies and the script time
/// limit. A run takes a connection and the named parameter list and gives the prepared
/// report that the preview, the printer and the exports read.
class TRelatorio
{
public:
    explicit TRelatorio(TModeloRelatorio modelo, QString nome = {});
    /// Reads the template; ERelatorio names the report (`nome`) when it cannot be read.
    static TRelatorio DeXml(const QByteArray& xml, const QString& nome = {});

    const TModeloRelatorio& Modelo() const { return m_modelo; }
    const QString& Nome() const { return m_nome; }
    QByteArray ParaXml() const;

    /// A picture named by the template's logo objects.
    void DefinirLogo(const QString& nome, const QImage& imagem) { m_logos.insert(nome, imagem); }
    void DefinirLimiteTempo(int ms) { m_limiteMs = ms; }

    /// Raises ERelatorio with a message naming the report and the band, object or dataset.
    /// With the dialogs shown, a cancelled dialog raises ERelatorioCancelado (silent).
    TRelatorioPreparado Executar(T_DmModeloConexao* conexao, const TLista& parametros,
        TDialogosExecucao dialogos = TDialogosExecucao::Ocultar, QWidget* pai = nullptr) const;
    /// Shows the dialog pages, runs and shows the preview window (modal, through
    /// ExecutarModal). A cancelled dialog ends it quietly.
    void Visualizar(T_DmModeloConexao* conexao, const TLista& parametros, QWidget* pai = nullptr) const;

private:
    TModeloRelatorio m_modelo;
    QString m_nome;
    QHash<QString, QImage> m_logos;
    int m_limiteMs = 0;
};
