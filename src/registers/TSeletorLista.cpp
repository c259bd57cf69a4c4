/*
 * Keeps a combo box on the current row of a dataset through a DatasetModel. Model resets and row
 * changes call Sincronizar, and a user's choice moves the dataset to that row and then shows its
 * current row again.
 */
#include "registers/TSeletorLista.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "ui/DatasetModel.h"
#include "ui/TratamentoErros.h"

TSeletorLista::TSeletorLista(TDataSource* Fonte, const QString& CampoLista, QWidget* parent)
    : QComboBox(parent), m_modelo(new DatasetModel(Fonte, this)), m_campoLista(CampoLista)
{
    setModel(m_modelo);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TSeletorLista::Sincronizar);
    connect(m_modelo, &DatasetModel::LinhaAtualMudou, this, [this](int) { Sincronizar(); });
    connect(this, &QComboBox::activated, this, &TSeletorLista::Escolher);
}

void TSeletorLista::Sincronizar()
{
    const TDataSet* dts = m_modelo->DataSet();
    // With no dataset, an inactive one or an unknown field, coluna is -1 and the displayed column
    // is left as it is.
    const int coluna = dts && dts->Active() ? m_modelo->ColunaDoCampo(dts->FindField(m_campoLista)) : -1;
    if (coluna >= 0 && coluna != modelColumn())
        setModelColumn(coluna);
    // The previous blocking state is put back rather than forced off, so a caller that had blocked
    // signals keeps them blocked.
    const bool bloqueado = blockSignals(true);
    setCurrentIndex(m_modelo->LinhaAtual());
    blockSignals(bloqueado);
}

void TSeletorLista::Escolher(int Indice)
{
    ExecutarProtegido(this, [this, Indice] { m_modelo->IrParaLinha(Indice); });
    // Runs even when the move raised, so the box returns to the row the list actually stands on.
    Sincronizar();
}
