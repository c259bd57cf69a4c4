/*
 * Attaches a link to one TDataSource and keeps that source's link list in step. Switching sources
 * unregisters from the old one first, and the destructor unregisters so no source keeps a pointer
 * to a destroyed link.
 */
#include "data/TDataLink.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"

TDataLink::~TDataLink()
{
    if (m_fonte)
        m_fonte->RemoverLink(this);
}

void TDataLink::SetDataSource(TDataSource* fonte)
{
    if (fonte == m_fonte)
        return;
    if (m_fonte)
        m_fonte->RemoverLink(this);
    m_fonte = fonte;
    if (m_fonte)
        m_fonte->AdicionarLink(this);
    // Also fires when the new source is nullptr, so a detached control can react.
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const
{
    return m_fonte ? m_fonte->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    const TDataSet* dts = DataSet();
    return dts && dts->Active();
}
