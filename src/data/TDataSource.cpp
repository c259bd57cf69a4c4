/*
 * Fans dataset events out to every registered data link, then raises the source's own events and
 * Qt signals. The dataset calls Notificar; links register through AdicionarLink and RemoverLink.
 * The list of links is copied before each loop, so a link may remove itself during a callback.
 */
#include "data/TDataSource.h"

#include "data/TDataLink.h"
#include "data/TDataSet.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent)
{
}

TDataSource::~TDataSource()
{
    // Unregisters from the dataset and tells links that the source became inactive before they are
    // detached.
    SetDataSet(nullptr);
    // Links outlive us in their controls: detach them so they never call back.
    const auto links = m_links;
    for (TDataLink* link : links)
        link->m_fonte = nullptr;
}

// Assigning the current dataset again does nothing. Otherwise the source moves its registration
// from the old dataset to the new one and sends Ativo, which refreshes links and raises both data
// and state change.
void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoverFonte(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AdicionarFonte(this);
    Notificar(TEventoFonte::Ativo);
}

TDataSetState TDataSource::State() const
{
    // A disabled source reports dsInactive, even when its dataset is open.
    return m_dataSet && m_habilitado ? m_dataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::SetEnabled(bool habilitado)
{
    // SetEnabled calls ActiveChanged on the links directly, because Notificar returns early while
    // the source is disabled.
    if (habilitado == m_habilitado)
        return;
    m_habilitado = habilitado;
    const auto links = m_links;
    for (TDataLink* link : links)
        link->ActiveChanged();
}

bool TDataSource::Edit()
{
    if (!m_dataSet || !m_dataSet->Active())
        return false;
    // A dataset that is already editing counts as success, even when AutoEdit is off.
    if (m_dataSet->EmEdicao())
        return true;
    // Edit mode can start only from browse state. Insert or other states fail here.
    if (!m_autoEdit || m_dataSet->State() != TDataSetState::dsBrowse)
        return false;
    m_dataSet->Edit();
    // The result is read back from the dataset, so a dataset that refuses to enter edit mode
    // returns false.
    return m_dataSet->EmEdicao();
}

void TDataSource::AdicionarLink(TDataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void TDataSource::RemoverLink(TDataLink* link)
{
    m_links.removeAll(link);
}

void TDataSource::Notificar(TEventoFonte evento, TField* campo)
{
    // A disabled source drops the event completely: no link callbacks, events or signals.
    if (!m_habilitado)
        return;
    const auto links = m_links;
    for (TDataLink* link : links) {
        if (!m_links.contains(link))
            continue; // removed by an earlier link's reaction
        switch (evento) {
        case TEventoFonte::Ativo:
            link->ActiveChanged();
            break;
        case TEventoFonte::Conjunto:
            link->DataSetChanged();
            break;
        case TEventoFonte::Rolagem:
            link->DataSetScrolled();
            break;
        case TEventoFonte::Registro:
            link->RecordChanged(campo);
            break;
        case TEventoFonte::Estado:
            link->EditingChanged();
            break;
        case TEventoFonte::Atualizar:
            link->UpdateData();
            break;
        case TEventoFonte::Leiaute:
            link->LayoutChanged();
            break;
        }
    }
    // The source's own events run after every link has reacted. Leiaute reaches only the links.
    switch (evento) {
    case TEventoFonte::Ativo:
    case TEventoFonte::Conjunto:
    case TEventoFonte::Rolagem:
        OnDataChange(nullptr);
        Q_EMIT DataChange(nullptr);
        break;
    case TEventoFonte::Registro:
        OnDataChange(campo);
        Q_EMIT DataChange(campo);
        break;
    case TEventoFonte::Estado:
        OnStateChange();
        Q_EMIT StateChange();
        break;
    case TEventoFonte::Atualizar:
        OnUpdateData();
        break;
    case TEventoFonte::Leiaute:
        break;
    }
    // Activation also changes the visible state, so Ativo raises both the data change and the
    // state change.
    if (evento == TEventoFonte::Ativo) {
        OnStateChange();
        Q_EMIT StateChange();
    }
}
