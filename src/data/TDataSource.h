#pragma once

#include "data/TEvento.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TDataSet;
class TDataLink;
class TField;
enum class TDataSetState;
enum class TEventoFonte : int;

/// Connects one dataset to any number of controls (data links). Controls learn of
/// scrolling, edits and state changes through their links; windows can also hook the
/// OnDataChange / OnStateChange / OnUpdateData events (which may raise) or the Qt
/// signals of the same meaning (which must not).
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    /// The dataset's state (inactive when there is none).
    TDataSetState State() const;
    /// Controls put the dataset into edit mode by themselves when the user types.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    /// A disabled source tells its links nothing and they show an inactive dataset.
    bool Enabled() const { return m_habilitado; }
    void SetEnabled(bool habilitado);
    /// Puts the dataset into edit mode when AutoEdit allows it; true if it is editing now.
    bool Edit();

    TEvento<TField*> OnDataChange;
    TEvento<> OnStateChange;
    TEvento<> OnUpdateData;

Q_SIGNALS:
    void DataChange(TField* campo);
    void StateChange();

private:
    friend class TDataSet;
    friend class TDataLink;
    void AdicionarLink(TDataLink* link);
    void RemoverLink(TDataLink* link);
    /// Called by the dataset.
    void Notificar(TEventoFonte evento, TField* campo = nullptr);

    TDataSet* m_dataSet = nullptr;
    QList<TDataLink*> m_links;
    bool m_autoEdit = true;
    bool m_habilitado = true;
};
