/*
 * Shows one property form at a time for the scene's selection, chosen again on every
 * selectionChanged: objects first, then a band, otherwise the page. Each form's Alterado signal is
 * turned into the matching document call, and the scene's selection decides which object or band
 * it changes. Several selected objects share one form loaded from the first object, and its edits
 * go to the whole group.
 */
#include "reports/designer/TEditorPropriedades.h"

#include "reports/designer/TCenaDesigner.h"
#include "reports/designer/TFormBanda.h"
#include "reports/designer/TFormObjeto.h"
#include "reports/designer/TFormPagina.h"

#include <QLabel>
#include <QVBoxLayout>

TEditorPropriedades::TEditorPropriedades(TDocumentoDesigner* documento, TCenaDesigner* cena, QWidget* parent)
    : QScrollArea(parent), m_documento(documento), m_cena(cena)
{
    setWidgetResizable(true);
    // Only the form shown takes room (a stacked widget is as tall as its tallest page).
    m_pilha = new QWidget(this);
    auto* layout = new QVBoxLayout(m_pilha);
    m_formObjeto = new TFormObjeto(m_pilha);
    m_formBanda = new TFormBanda(m_pilha);
    m_formPagina = new TFormPagina(m_pilha);
    // This label sits above the forms and is shown only when more than one object is selected.
    m_rotuloVarios = new QLabel(m_pilha);
    m_rotuloVarios->setWordWrap(true);
    for (QWidget* form : { static_cast<QWidget*>(m_formObjeto), static_cast<QWidget*>(m_formBanda),
             static_cast<QWidget*>(m_formPagina) }) {
        layout->addWidget(form);
        form->hide();
    }
    // Inserted at index 0 so it sits above whichever form is showing.
    layout->insertWidget(0, m_rotuloVarios);
    m_rotuloVarios->hide();
    layout->addStretch();
    setWidget(m_pilha);
    setMinimumWidth(430);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(m_formObjeto, &TFormObjeto::Alterado, this, [this](const TObjetoModelo& novo) {
        // With several objects, the whole selection is passed along with the first object's stored
        // model and the edited one.
        if (m_varios.size() > 1)
            m_documento->AlterarObjetos(m_varios, m_documento->Objeto(m_objeto), novo);
        else
            m_documento->AlterarObjeto(m_objeto, novo);
    });
    connect(m_formBanda, &TFormBanda::Alterado, this, [this](const TBandaModelo& nova) {
        // m_banda is -1 while objects are selected or nothing is.
        if (m_banda >= 0)
            m_documento->AlterarBanda(m_banda, nova);
    });
    connect(m_formPagina, &TFormPagina::Alterado, this, [this] {
        // The page form applies its fields to a copy of the current model, and that copy becomes
        // the new model.
        m_documento->AlterarModelo(
            m_formPagina->Aplicar(m_documento->Modelo()), QStringLiteral("Alterar página"));
    });
    connect(cena, &TCenaDesigner::selectionChanged, this, &TEditorPropriedades::Atualizar);
    Atualizar();
}

QWidget* TEditorPropriedades::FormAtual() const
{
    return m_atual;
}

void TEditorPropriedades::Mostrar(QWidget* form)
{
    // Hides the previous form before showing the new one, so only one takes room in the layout.
    if (m_atual && m_atual != form)
        m_atual->hide();
    m_atual = form;
    form->show();
}

void TEditorPropriedades::Atualizar()
{
    const TModeloRelatorio& modelo = m_documento->Modelo();
    const QList<TRefObjeto> objetos = m_cena->Selecionados();
    m_banda = m_cena->BandaSelecionada();
    m_varios = objetos;
    // Several objects: the first one's properties; what is changed goes to all of them.
    m_rotuloVarios->setVisible(objetos.size() > 1);
    m_rotuloVarios->setText(
        QStringLiteral("%1 objetos selecionados: o que for alterado vale para todos.").arg(objetos.size()));
    if (!objetos.isEmpty()) {
        m_objeto = objetos.first();
        // The detail-band choices start with an empty entry, followed by the name of every
        // DadosDetalhe band.
        QStringList detalhes { QString() };
        for (const TBandaModelo& b : modelo.Bandas)
            if (b.Tipo == TTipoBanda::DadosDetalhe)
                detalhes << b.Nome;
        m_formObjeto->Carregar(m_documento->Objeto(m_objeto), detalhes);
        Mostrar(m_formObjeto);
    } else if (m_banda >= 0) {
        m_formBanda->Carregar(modelo.Bandas[m_banda], modelo);
        Mostrar(m_formBanda);
    } else {
        m_formPagina->Carregar(modelo);
        Mostrar(m_formPagina);
    }
}
