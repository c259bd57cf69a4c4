#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QWidget>

class QTreeWidget;
class TFormControle;
class TFormDialogo;
class TPreviaDialogo;
class QStackedWidget;

/// The report's dialog pages: the list of pages with their controls, adding and removing
/// them, and the properties of the one selected.
class TEditorDialogos : public QWidget
{
    Q_OBJECT

public:
    TEditorDialogos(TDocumentoDesigner* documento, QWidget* parent = nullptr);

    int AdicionarDialogo();
    void RemoverDialogo(int dialogo);
    /// Adds a control to a page; its index there.
    int AdicionarControle(int dialogo, TTipoControleDialogo tipo);
    void RemoverControle(int dialogo, int controle);
    /// Selects a page (controle -1) or one of its controls.
    void Selecionar(int dialogo, int controle = -1);

    QTreeWidget* Arvore() const { return m_arvore; }
    TFormDialogo* FormDialogo() const { return m_formDialogo; }
    TFormControle* FormControle() const { return m_formControle; }
    TPreviaDialogo* Previa() const { return m_previa; }

private:
    void Atualizar();
    void MostrarSelecionado();
    /// The selected page and control (-1 when a page itself is selected).
    QPair<int, int> Selecao() const;

    TDocumentoDesigner* m_documento;
    bool m_atualizando = false;
    QTreeWidget* m_arvore;
    QStackedWidget* m_propriedades;
    TFormDialogo* m_formDialogo;
    TFormControle* m_formControle;
    TPreviaDialogo* m_previa;
};
