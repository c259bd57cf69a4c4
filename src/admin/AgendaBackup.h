#pragma once

#include <QDateTime>
#include <QList>

#include <array>

/// One row of the backup schedule: minutes after midnight and the weekdays, Monday first.
struct TAgendamentoBackup
{
    int Hora = 0;
    std::array<bool, 7> Dias {};
};

/// When the scheduled backup is due. The command runs often (a timer every few minutes);
/// a backup is due when a scheduled moment has passed since the newest backup file, so a
/// run missed while the server was off is made up once at the next run.
class AgendaBackup
{
public:
    /// The latest scheduled moment at or before `agora`, looking back one week; invalid when
    /// the schedule has no day set.
    static QDateTime UltimoHorario(const QList<TAgendamentoBackup>& agenda, const QDateTime& agora);
    /// Whether a backup is due; `ultimoBackup` is invalid when there is none yet.
    static bool Devido(
        const QList<TAgendamentoBackup>& agenda, const QDateTime& agora, const QDateTime& ultimoBackup);
};
