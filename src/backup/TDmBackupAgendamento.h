#pragma once

#include "data/IAutoRefreshOnPost.h"
#include "data/T_DmModeloDataset.h"

/// The times of day at which the server's backup runs, each with the weekdays it applies to.
/// Every row the program creates is a complete backup ("C").
class TDmBackupAgendamento : public T_DmModeloDataset, public IAutoRefreshOnPost
{
    Q_OBJECT

public:
    explicit TDmBackupAgendamento(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// The day flags in grid order, Monday first.
    static const QStringList& CamposDias();

    void ConfigurarAutoRefreshOnPost() override;
};
