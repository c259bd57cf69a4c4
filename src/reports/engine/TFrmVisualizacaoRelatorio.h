#pragma once

#include "reports/engine/TRelatorioPreparado.h"

#include <QDialog>
#include <QRectF>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;

/// Preview of a prepared report: page navigation, zoom, find, print and export. Pages are
/// drawn by the same painter as the printer and the PDF.
class TFrmVisualizacaoRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmVisualizacaoRelatorio(TRelatorioPreparado relatorio, QWidget* parent = nullptr);

    const TRelatorioPreparado& Relatorio() const { return m_relatorio; }
    int PaginaAtual() const { return m_pagina; }
    double Zoom() const { return m_zoom; }
    void IrParaPagina(int pagina);
    void DefinirZoom(double zoom);
    /// Finds the next text holding `texto` (ignoring case) after the last one found,
    /// shows its page with the text outlined; false when there is none.
    bool Localizar(const QString& texto);
    /// Exports in the format of the file's extension (pdf, html, csv, txt, xlsx).
    void Exportar(const QString& caminho);
    void Imprimir();

private:
    void Atualizar();
    void PerguntarExportacao();

    TRelatorioPreparado m_relatorio;
    int m_pagina = 0;
    double m_zoom = 1.0;
    QRectF m_destaque;
    int m_achadoPagina = 0;
    int m_achadoPrimitiva = -1;
    QString m_ultimaBusca;

    QToolBar* m_barra;
    QSpinBox* m_spnPagina;
    QLabel* m_lblTotal;
    QComboBox* m_cmbZoom;
    QLineEdit* m_edtLocalizar;
    QScrollArea* m_rolagem;
    QLabel* m_lblPagina;
};
