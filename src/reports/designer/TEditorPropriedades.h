#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QScrollArea>

class QLabel;
class TCenaDesigner;
class TFormBanda;
class TFormObjeto;
class TFormPagina;

/// The property editor beside the canvas: the form for what is selected (one object, a
/// band, or the page when nothing is). Each committed field is one undo step.
class TEditorPropriedades : public QScrollArea
{
    Q_OBJECT

public:
    TEditorPropriedades(TDocumentoDesigner* documento, TCenaDesigner* cena, QWidget* parent = nullptr);

    TFormObjeto* FormObjeto() const { return m_formObjeto; }
    TFormBanda* FormBanda() const { return m_formBanda; }
    TFormPagina* FormPagina() const { return m_formPagina; }
    QWidget* FormAtual() const;

    void Atualizar();

private:
    void Mostrar(QWidget* form);

    TDocumentoDesigner* m_documento;
    TCenaDesigner* m_cena;
    QWidget* m_pilha;
    QWidget* m_atual = nullptr;
    TFormObjeto* m_formObjeto;
    TFormBanda* m_formBanda;
    TFormPagina* m_formPagina;
    QLabel* m_rotuloVarios;
    QList<TRefObjeto> m_varios;
    TRefObjeto m_objeto;
    int m_banda = -1;
};
