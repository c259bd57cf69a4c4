#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QWidget>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TCampoTextoLongo;

/// The report's script, with the tree of what scripts may call: the program's functions by
/// category ("Funções Kelvora"), its variables, the report's variables and datasets. The
/// declaration and description of an entry are its tooltip; a double-click inserts it.
class TEditorScript : public QWidget
{
    Q_OBJECT

public:
    TEditorScript(TDocumentoDesigner* documento, QWidget* parent = nullptr);

    QPlainTextEdit* Texto() const;
    QTreeWidget* Arvore() const { return m_arvore; }
    /// Inserts an entry of the tree at the cursor (what a double-click does).
    void Inserir(QTreeWidgetItem* item);
    void Aplicar();

private:
    void Atualizar();
    void MontarArvore();

    TDocumentoDesigner* m_documento;
    TCampoTextoLongo* m_texto;
    QTreeWidget* m_arvore;
};
