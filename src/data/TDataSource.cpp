#include "data/TDataSource.h"

#include "data/TDataLink.h"
#include "data/TDataSet.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // Links outlive us in their controls: detach them so they never call back.
    const auto links = m_links;
    for (TDataLink* link : links)
        link->m_fonte = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoverFonte(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AdicionarFonte(this);
    Notificar(Evento::Ativo);
}

TDataSetState TDataSource::State() const
{
    return m_dataSet && m_habilitado ? m_dataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::SetEnabled(bool habilitado)
{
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
    const TDataSetState estado = m_dataSet->State();
    if (estado == TDataSetState::dsEdit || estado == TDataSetState::dsInsert)
        return true;
    if (!m_autoEdit || estado != TDataSetState::dsBrowse)
        return false;
    m_dataSet->Edit();
    return m_dataSet->State() == TDataSetState::dsEdit
           || m_dataSet->State() == TDataSetState::dsInsert;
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

void TDataSource::Notificar(Evento evento, TField* campo)
{
    if (!m_habilitado)
        return;
    const auto links = m_links;
    for (TDataLink* link : links) {
        if (!m_links.contains(link))
            continue; // removed by an earlier link's reaction
        switch (evento) {
        case Evento::Ativo: link->ActiveChanged(); break;
        case Evento::Conjunto: link->DataSetChanged(); break;
        case Evento::Rolagem: link->DataSetScrolled(); break;
        case Evento::Registro: link->RecordChanged(campo); break;
        case Evento::Estado: link->EditingChanged(); break;
        case Evento::Atualizar: link->UpdateData(); break;
        case Evento::Leiaute: link->LayoutChanged(); break;
        }
    }
    switch (evento) {
    case Evento::Ativo:
    case Evento::Conjunto:
    case Evento::Rolagem:
        OnDataChange(nullptr);
        Q_EMIT DataChange(nullptr);
        break;
    case Evento::Registro:
        OnDataChange(campo);
        Q_EMIT DataChange(campo);
        break;
    case Evento::Estado:
        OnStateChange();
        Q_EMIT StateChange();
        break;
    case Evento::Atualizar:
        OnUpdateData();
        break;
    case Evento::Leiaute:
        break;
    }
    if (evento == Evento::Ativo) {
        OnStateChange();
        Q_EMIT StateChange();
    }
}
