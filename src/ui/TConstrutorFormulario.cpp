/*
 * Turns a list of field definitions into a form layout of data-aware controls, all bound to one
 * data source. Construir creates each control through CriarControle, gives it a caption and sizes
 * it. It also records each control, and each caption label, under the lower-cased field name.
 * Controle and Rotulo only read those maps, so they return nullptr for any field that Construir
 * has not built yet.
 */
#include "ui/TConstrutorFormulario.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/ControlesDados.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>

namespace {

template<typename T>
T* Ligar(T* controle, TDataSource* fonte, const QString& campo)
{
    // Every control is bound the same way: source first, then field name.
    controle->SetDataSource(fonte);
    controle->SetDataField(campo);
    return controle;
}

} // namespace

TConstrutorFormulario::TConstrutorFormulario(TDataSource* fonte) : m_fonte(fonte)
{
}

QWidget* TConstrutorFormulario::CriarControle(const TDefinicaoCampo& definicao, const QString& rotulo) const
{
    const QString& campo = definicao.Campo;
    switch (definicao.Tipo) {
    case TTipoControle::Edit:
        return Ligar(new TDBEdit, m_fonte, campo);
    case TTipoControle::NumberEdit:
        return Ligar(new TDBNumberEdit, m_fonte, campo);
    case TTipoControle::DateEdit:
        return Ligar(new TDBDateEdit, m_fonte, campo);
    case TTipoControle::Memo:
        return Ligar(new TDBMemo, m_fonte, campo);
    case TTipoControle::CheckBox:
        // Only the check box receives the caption, which it shows as its own text.
        return Ligar(new TDBCheckBox(rotulo), m_fonte, campo);
    case TTipoControle::ComboBox:
        return Ligar(new TDBComboBox, m_fonte, campo);
    case TTipoControle::LookupCombo:
        return Ligar(new TDBLookupCombo, m_fonte, campo);
    }
    return nullptr;
}

QFormLayout* TConstrutorFormulario::Construir(const QList<TDefinicaoCampo>& campos, QWidget* container)
{
    auto* layout = new QFormLayout;
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Without a source or dataset, an empty caption falls back to the field name.
    const TDataSet* dts = m_fonte ? m_fonte->DataSet() : nullptr;
    for (const TDefinicaoCampo& definicao : campos) {
        QString rotulo = definicao.Rotulo;
        if (rotulo.isEmpty()) {
            const TField* campo = dts ? dts->FindField(definicao.Campo) : nullptr;
            // Example: with Rotulo empty and a field "valor" whose display label is "Valor total",
            // the caption is "Valor total". If the dataset has no such field, the caption is
            // "valor".
            rotulo = campo ? campo->DisplayLabel() : definicao.Campo;
        }
        QWidget* controle = CriarControle(definicao, rotulo);
        // The object name keeps the field name exactly as written in the definition.
        controle->setObjectName(definicao.Campo);
        if (definicao.Largura > 0)
            controle->setFixedWidth(LarguraCaracteres(controle, definicao.Largura));
        // Lower-casing makes "Cliente" and "CLIENTE" the same key. If a field is listed twice, the
        // map keeps only the control built last.
        const QString chave = definicao.Campo.toLower();
        m_controles.insert(chave, controle);
        if (definicao.Tipo == TTipoControle::CheckBox) {
            // A check box takes the whole row with no label column and gets no entry in m_rotulos,
            // so Rotulo returns nullptr for it.
            layout->addRow(QString(), controle);
            continue;
        }
        auto* label = new QLabel(rotulo);
        // The buddy lets a mnemonic in the caption move focus to the control.
        label->setBuddy(controle);
        layout->addRow(label, controle);
        m_rotulos.insert(chave, label);
    }
    // A container that already has a layout is left untouched. The caller must then place the
    // returned layout itself.
    if (container && !container->layout())
        container->setLayout(layout);
    return layout;
}

QWidget* TConstrutorFormulario::Controle(const QString& campo) const
{
    return m_controles.value(campo.toLower());
}

QLabel* TConstrutorFormulario::Rotulo(const QString& campo) const
{
    return m_rotulos.value(campo.toLower());
}

int TConstrutorFormulario::LarguraCaracteres(const QWidget* controle, int caracteres)
{
    const QFontMetrics metricas(controle->font());
    // Frame, margins and (for combos) the arrow: about two more characters.
    return metricas.averageCharWidth() * (caracteres + 2);
}
